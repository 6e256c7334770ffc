#include "case_text/reference_methods.h"

#include "case_text/printed_value.h"
#include "gas/aga8_detail.h"
#include "gas/gerg2008.h"

namespace {

char lower_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<std::size_t> method_named(std::string_view written)
{
    for (std::size_t i = 0; i < reference_method_count; ++i) {
        if (same_name_in_any_case(written, reference_methods[i].name)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

bool same_name_in_any_case(std::string_view written, std::string_view name)
{
    if (written.size() != name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (lower_ascii(written[i]) != name[i]) {
            return false;
        }
    }
    return true;
}

std::optional<ReferenceSet> parse_reference_list(std::string_view list)
{
    ReferenceSet set;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::optional<std::size_t> method = method_named(list.substr(0, comma));
        if (!method) {
            return std::nullopt;
        }
        set.bits |= 1U << *method;
        if (comma == std::string_view::npos) {
            return set;
        }
        list.remove_prefix(comma + 1);
    }
}

namespace {

// A method of Tr and Pr: its notes where either is outside its ranges,
// otherwise its Z, with the slope when asked.
MethodZ z_of_reduced_conditions(const MethodCase& c, bool with_slope, bool (*covers_tr)(double),
                                bool (*covers_pr)(double), double (*z)(double, double),
                                ZWithSlope (*z_with_slope)(double, double))
{
    MethodZ figures{};
    // The ranges as the report prints Tr and Pr: DAK's Tr 1.0 holds a Tr
    // printed 1.000000, whatever its seventh digit.
    const bool tr_covered = covers_tr(as_printed(c.tr));
    const bool pr_covered = covers_pr(as_printed(c.pr));
    figures.notes = static_cast<std::uint8_t>((tr_covered ? 0U : 1U) | (pr_covered ? 0U : 2U));
    if (figures.notes != 0) {
        return figures;
    }
    figures.has_z = true;
    if (with_slope) {
        const ZWithSlope zs = z_with_slope(c.tr, c.pr);
        figures.z = zs.z;
        figures.slope = zs.slope;
    } else {
        figures.z = z(c.tr, c.pr);
    }
    return figures;
}

// The note bits of an equation of state over a gas analysis, in the order of
// its notes (aga8_notes, gerg_notes): the first is also the one every
// method that needs an analysis gets without one.
constexpr std::uint8_t equation_note_no_analysis = 1U << 0;
constexpr std::uint8_t equation_note_outside_normal_range = 1U << 1;
constexpr std::uint8_t equation_note_beyond_extended_range = 1U << 2;
constexpr std::uint8_t equation_note_no_gas_root = 1U << 3;
constexpr std::uint8_t equation_note_liquid_like = 1U << 4;

MethodZ no_equation_figure(std::uint8_t note)
{
    MethodZ none{};
    none.notes = note;
    return none;
}

// An equation of state's figures where it found the gas root: its own
// density, and its dZ/dP as the slope the properties take.
MethodZ equation_figures(const MethodCase& c, bool with_slope, double z, double dz_dp, double density_kg_m3,
                         bool outside_normal_range)
{
    MethodZ figures{};
    figures.has_z = true;
    figures.notes = outside_normal_range ? equation_note_outside_normal_range : 0U;
    figures.z = z;
    // dZ/dPr at constant Tr is dZ/dP at constant T times Ppc, P/Pr.
    figures.slope = with_slope ? dz_dp * c.pressure_kpa / c.pr : 0.0;
    figures.density_kg_m3 = density_kg_m3;
    figures.dz_dp_1_kpa = dz_dp;
    return figures;
}

}  // namespace

MethodZ dak_z_at(const MethodCase& c, bool with_slope)
{
    return z_of_reduced_conditions(c, with_slope, dak_covers_tr, dak_covers_pr, z_dak, z_dak_with_slope);
}

MethodZ hy_z_at(const MethodCase& c, bool with_slope)
{
    return z_of_reduced_conditions(c, with_slope, hy_covers_tr, hy_covers_pr, z_hy, z_hy_with_slope);
}

MethodZ aga8_z_at(const MethodCase& c, bool with_slope)
{
    const DetailGasState state = detail_gas_state(*c.composition, c.temperature_k, c.pressure_kpa);
    switch (state.status) {
    case DetailStatus::beyond_extended_range:
        return no_equation_figure(equation_note_beyond_extended_range);
    case DetailStatus::no_gas_root:
        return no_equation_figure(equation_note_no_gas_root);
    case DetailStatus::liquid_like:
        return no_equation_figure(equation_note_liquid_like);
    case DetailStatus::ok:
        break;
    }
    return equation_figures(c, with_slope, state.z, state.dz_dp, state.density, state.range != DetailRange::normal);
}

MethodZ gerg_z_at(const MethodCase& c, bool with_slope)
{
    const Gerg2008Result state = gerg2008_at(*c.composition, c.temperature_k, c.pressure_kpa);
    switch (state.state) {
    case Gerg2008State::invalid_composition:
        return no_equation_figure(equation_note_no_analysis);
    case Gerg2008State::outside_extended_range:
        return no_equation_figure(equation_note_beyond_extended_range);
    case Gerg2008State::no_root:
    case Gerg2008State::no_convergence:
        return no_equation_figure(equation_note_no_gas_root);
    case Gerg2008State::liquid_like:
        return no_equation_figure(equation_note_liquid_like);
    case Gerg2008State::ok:
        break;
    }
    return equation_figures(c, with_slope, state.z, state.dz_dp, state.density, state.outside_normal_range);
}

MethodZ method_z(const ReferenceMethod& method, const MethodCase& c, bool with_slope)
{
    if (method.needs_composition && c.composition == nullptr) {
        return no_equation_figure(equation_note_no_analysis);
    }
    return method.z_at(c, with_slope);
}
