// The text of a gas analysis: the components' names as veldran accepts them
// and an analysis written as "CH4=96.5222%,N2=0.2595%,..." (--composition,
// and any front end that takes one as text). A name is read in any case,
// with '-', '_' and blanks counting for nothing ("i-C4", "IC4", "i_c4" are
// one name); a percent mark on the name or the value ("CH4 (mol %)=96.5",
// "CH4=96.5%", "CH4_pct=96.5") makes the value mol %, and otherwise it is a
// mole fraction. A name veldran does not know is refused, a plus fraction
// above all: it is never lumped into a component by guess.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "gas/gas_analysis.h"
#include "gas/gas_components.h"

struct ComponentName {
    std::string_view name;                       // in messages: "methane"
    std::span<const std::string_view> accepted;  // as written: "methane", "CH4", "C1"
};

namespace component_name_lists {
constexpr std::string_view methane[] = {"methane", "CH4", "C1"};
constexpr std::string_view nitrogen[] = {"nitrogen", "N2"};
constexpr std::string_view carbon_dioxide[] = {"carbon dioxide", "CO2"};
constexpr std::string_view ethane[] = {"ethane", "C2H6", "C2"};
constexpr std::string_view propane[] = {"propane", "C3H8", "C3"};
constexpr std::string_view isobutane[] = {"isobutane", "i-butane", "iC4"};
constexpr std::string_view n_butane[] = {"n-butane", "nC4"};
constexpr std::string_view isopentane[] = {"isopentane", "i-pentane", "iC5"};
constexpr std::string_view n_pentane[] = {"n-pentane", "nC5"};
constexpr std::string_view n_hexane[] = {"n-hexane", "nC6"};
constexpr std::string_view n_heptane[] = {"n-heptane", "nC7"};
constexpr std::string_view n_octane[] = {"n-octane", "nC8"};
constexpr std::string_view n_nonane[] = {"n-nonane", "nC9"};
constexpr std::string_view n_decane[] = {"n-decane", "nC10"};
constexpr std::string_view hydrogen[] = {"hydrogen", "H2"};
constexpr std::string_view oxygen[] = {"oxygen", "O2"};
constexpr std::string_view carbon_monoxide[] = {"carbon monoxide", "CO"};
constexpr std::string_view water[] = {"water", "H2O"};
constexpr std::string_view hydrogen_sulfide[] = {"hydrogen sulfide", "H2S"};
constexpr std::string_view helium[] = {"helium", "He"};
constexpr std::string_view argon[] = {"argon", "Ar"};
}  // namespace component_name_lists

// In the components' order (gas_components.h).
inline constexpr ComponentName component_names[component_count] = {
    {"methane", component_name_lists::methane},
    {"nitrogen", component_name_lists::nitrogen},
    {"carbon dioxide", component_name_lists::carbon_dioxide},
    {"ethane", component_name_lists::ethane},
    {"propane", component_name_lists::propane},
    {"isobutane", component_name_lists::isobutane},
    {"n-butane", component_name_lists::n_butane},
    {"isopentane", component_name_lists::isopentane},
    {"n-pentane", component_name_lists::n_pentane},
    {"n-hexane", component_name_lists::n_hexane},
    {"n-heptane", component_name_lists::n_heptane},
    {"n-octane", component_name_lists::n_octane},
    {"n-nonane", component_name_lists::n_nonane},
    {"n-decane", component_name_lists::n_decane},
    {"hydrogen", component_name_lists::hydrogen},
    {"oxygen", component_name_lists::oxygen},
    {"carbon monoxide", component_name_lists::carbon_monoxide},
    {"water", component_name_lists::water},
    {"hydrogen sulfide", component_name_lists::hydrogen_sulfide},
    {"helium", component_name_lists::helium},
    {"argon", component_name_lists::argon},
};

// A name as written, in any case and with '-', '_' and blanks counting for
// nothing; none for a name that is no component's ("C6+", "C7plus").
std::optional<Component> component_named(std::string_view text);

// The same for a name that may end in a percent mark ("CH4 %", "C1_pct",
// "CO2 (mol%)"): the component and whether the mark was there.
struct ComponentColumn {
    Component component;
    bool percent;
};
std::optional<ComponentColumn> component_column(std::string_view text);

// Every component with its names, for a refusal and the manual:
// "methane (CH4, C1), nitrogen (N2), ..., argon (Ar)".
std::string_view component_names_text();

// An analysis read from its text, or what is wrong with it and where.
enum class AnalysisProblem {
    none,
    unknown_name,  // part names no component
    named_twice,   // part names one already named
    no_value,      // part is no NAME=VALUE, or its value no number
    negative,      // part's value is below 0
    sum_off,       // the fractions add up to more than 1 % from the whole
};
struct AnalysisReading {
    AnalysisProblem problem = AnalysisProblem::none;
    std::string_view part;  // where the problem is: the name, or the whole part
    // The analysis as read, each percent divided by 100; its sum is checked
    // by settle_analysis (analysis_inputs.h), as any analysis's is.
    Composition composition{};
};

// Parts are split by ';' where there is one, and by ',' otherwise; with
// decimal_comma a value's decimal mark may be a comma (then split by ';').
AnalysisReading read_analysis(std::string_view text, bool decimal_comma);

// The words a problem is refused with, for every front end, each to be
// followed by the reading's part: "a gas analysis takes only these
// components: methane (CH4, C1), ...; a plus fraction ... so it refuses"
// 'C6+'. Null-terminated.
const char* analysis_problem_text(AnalysisProblem problem);
