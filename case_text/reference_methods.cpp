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
    MethodZ figures{};
    switch (state.status) {
    case DetailStatus::beyond_extended_range:
        figures.notes = 1U << 2;
        return figures;
    case DetailStatus::no_gas_root:
        figures.notes = 1U << 3;
        return figures;
    case DetailStatus::liquid_like:
        figures.notes = 1U << 4;
        return figures;
    case DetailStatus::ok:
        break;
    }
    figures.has_z = true;
    figures.notes = state.range == DetailRange::normal ? 0U : 1U << 1;
    figures.z = state.z;
    // dZ/dPr at constant Tr is dZ/dP at constant T times Ppc, P/Pr.
    figures.slope = with_slope ? state.dz_dp * c.pressure_kpa / c.pr : 0.0;
    figures.density_kg_m3 = state.density;
    figures.dz_dp_1_kpa = state.dz_dp;
    return figures;
}

MethodZ gerg_z_at(const MethodCase& c, bool with_slope)
{
    const Gerg2008Result state = gerg2008_at(*c.composition, c.temperature_k, c.pressure_kpa);
    MethodZ figures{};
    switch (state.state) {
    case Gerg2008State::invalid_composition:
        figures.notes = 1U << 0;
        return figures;
    case Gerg2008State::outside_extended_range:
        figures.notes = 1U << 2;
        return figures;
    case Gerg2008State::no_root:
    case Gerg2008State::no_convergence:
        figures.notes = 1U << 3;
        return figures;
    case Gerg2008State::liquid_like:
        figures.notes = 1U << 4;
        return figures;
    case Gerg2008State::ok:
        break;
    }
    figures.has_z = true;
    figures.notes = state.outside_normal_range ? 1U << 1 : 0U;
    figures.z = state.z;
    // dZ/dPr at constant Tr is dZ/dP at constant T times Ppc, P/Pr.
    figures.slope = with_slope ? state.dz_dp * c.pressure_kpa / c.pr : 0.0;
    figures.density_kg_m3 = state.density;
    figures.dz_dp_1_kpa = state.dz_dp;
    return figures;
}

MethodZ method_z(const ReferenceMethod& method, const MethodCase& c, bool with_slope)
{
    if (method.needs_composition && c.composition == nullptr) {
        MethodZ none{};
        none.notes = 1U;
        return none;
    }
    return method.z_at(c, with_slope);
}
