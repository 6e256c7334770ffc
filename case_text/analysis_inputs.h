// The components of a gas analysis as entries of the input description's
// own kind (CaseInput, case_inputs.h), in the components' order: each one's
// name, the header names a column gives it by (lower case, without the
// characters that only part words, as case_inputs' are), its kind (a mole
// fraction, or percent where a column or value is marked so), its range and
// refusal, and the setter that puts its value into a case's analysis. A
// reader that takes a row's component columns sets each through its entry
// and then settles the analysis by settle_analysis, the same rule as
// --composition's.
//
// H2S, CO2 and N2 are entries of the description already (h2s, co2, n2):
// where a case has an analysis, their values are its own. The other
// eighteen are not entries of case_inputs: table mode reads a row's
// analysis from their columns only where a header names at least two of
// them (table/header_line), so a lone "Water" or "C1" column of a field
// file is carried through as it has always been.
#pragma once

#include <cstddef>
#include <string_view>

#include "case_text/analysis_text.h"
#include "case_text/case_inputs.h"
#include "gas/gas_components.h"

namespace analysis_entries {

// The names of analysis_text.h's component_names, folded as header names
// are: the ones every reader matches (a test holds the two lists alike).
inline constexpr std::string_view methane[] = {"methane", "ch4", "c1"};
inline constexpr std::string_view nitrogen[] = {"nitrogen", "n2"};
inline constexpr std::string_view carbon_dioxide[] = {"carbondioxide", "co2"};
inline constexpr std::string_view ethane[] = {"ethane", "c2h6", "c2"};
inline constexpr std::string_view propane[] = {"propane", "c3h8", "c3"};
inline constexpr std::string_view isobutane[] = {"isobutane", "ibutane", "ic4"};
inline constexpr std::string_view n_butane[] = {"nbutane", "nc4"};
inline constexpr std::string_view isopentane[] = {"isopentane", "ipentane", "ic5"};
inline constexpr std::string_view n_pentane[] = {"npentane", "nc5"};
inline constexpr std::string_view n_hexane[] = {"nhexane", "nc6"};
inline constexpr std::string_view n_heptane[] = {"nheptane", "nc7"};
inline constexpr std::string_view n_octane[] = {"noctane", "nc8"};
inline constexpr std::string_view n_nonane[] = {"nnonane", "nc9"};
inline constexpr std::string_view n_decane[] = {"ndecane", "nc10"};
inline constexpr std::string_view hydrogen[] = {"hydrogen", "h2"};
inline constexpr std::string_view oxygen[] = {"oxygen", "o2"};
inline constexpr std::string_view carbon_monoxide[] = {"carbonmonoxide", "co"};
inline constexpr std::string_view water[] = {"water", "h2o"};
inline constexpr std::string_view hydrogen_sulfide[] = {"hydrogensulfide", "h2s"};
inline constexpr std::string_view helium[] = {"helium", "he"};
inline constexpr std::string_view argon[] = {"argon", "ar"};

// A component's value goes into the case's analysis, which it starts.
template <Component component>
constexpr void set_component(CaseSettings& settings, double value)
{
    if (!settings.composition) {
        settings.composition = Composition{};
    }
    (*settings.composition)[index_of(component)] = value;
}

template <Component component>
constexpr double component_of(const CaseSettings& settings)
{
    return settings.composition ? (*settings.composition)[index_of(component)] : 0.0;
}

template <Component component>
constexpr CaseInput entry(std::string_view name, std::span<const std::string_view> header_names)
{
    return {name,
            header_names,
            InputUnitKind::mole_fraction,
            input_entries::is_mole_fraction,
            input_entries::mole_fraction_text,
            {},
            set_component<component>,
            component_of<component>};
}

}  // namespace analysis_entries

inline constexpr CaseInput analysis_inputs[component_count] = {
    analysis_entries::entry<Component::methane>("methane", analysis_entries::methane),
    analysis_entries::entry<Component::nitrogen>("nitrogen", analysis_entries::nitrogen),
    analysis_entries::entry<Component::carbon_dioxide>("carbon_dioxide", analysis_entries::carbon_dioxide),
    analysis_entries::entry<Component::ethane>("ethane", analysis_entries::ethane),
    analysis_entries::entry<Component::propane>("propane", analysis_entries::propane),
    analysis_entries::entry<Component::isobutane>("isobutane", analysis_entries::isobutane),
    analysis_entries::entry<Component::n_butane>("n_butane", analysis_entries::n_butane),
    analysis_entries::entry<Component::isopentane>("isopentane", analysis_entries::isopentane),
    analysis_entries::entry<Component::n_pentane>("n_pentane", analysis_entries::n_pentane),
    analysis_entries::entry<Component::n_hexane>("n_hexane", analysis_entries::n_hexane),
    analysis_entries::entry<Component::n_heptane>("n_heptane", analysis_entries::n_heptane),
    analysis_entries::entry<Component::n_octane>("n_octane", analysis_entries::n_octane),
    analysis_entries::entry<Component::n_nonane>("n_nonane", analysis_entries::n_nonane),
    analysis_entries::entry<Component::n_decane>("n_decane", analysis_entries::n_decane),
    analysis_entries::entry<Component::hydrogen>("hydrogen", analysis_entries::hydrogen),
    analysis_entries::entry<Component::oxygen>("oxygen", analysis_entries::oxygen),
    analysis_entries::entry<Component::carbon_monoxide>("carbon_monoxide", analysis_entries::carbon_monoxide),
    analysis_entries::entry<Component::water>("water", analysis_entries::water),
    analysis_entries::entry<Component::hydrogen_sulfide>("hydrogen_sulfide", analysis_entries::hydrogen_sulfide),
    analysis_entries::entry<Component::helium>("helium", analysis_entries::helium),
    analysis_entries::entry<Component::argon>("argon", analysis_entries::argon),
};

// The analysis a case's entries set, settled by the one rule: the H2S, CO2
// and N2 that the h2s, co2 and n2 entries gave join it (a component given
// both ways is refused), then its sum is checked (normalised within 1 %,
// with composition_sum set; refused beyond) and it gives the case's H2S, CO2
// and N2; the rule becomes Kay's unless rule_named. No analysis: nothing to
// do. Returns the problem (AnalysisProblem::none when it is settled).
AnalysisProblem settle_analysis(CaseSettings& settings, bool rule_named);
