#include "case_text/case_properties.h"

#include <cmath>

namespace {

// The chosen Z and its slope, or none.
bool chosen_z(const ChosenCase& chosen, const MethodZ* method, ZWithSlope& z)
{
    if (method == nullptr) {
        z = {chosen.result.z_factor, chosen.z_slope};
        return !std::isnan(chosen.result.z_factor);
    }
    z = {method->z, method->slope};
    return method->has_z;
}

}  // namespace

PropertyFigures property_figures(const GasInputs& inputs, const ChosenCase& chosen, const CaseSettings& settings,
                                 const MethodZ* method)
{
    PropertyFigures figures{};
    ZWithSlope z{};
    const bool possible = chosen.result.positive_tpc && chosen.result.positive_ppc;
    figures.has_z = possible && chosen_z(chosen, method, z);
    // A density, a Bg or a viscosity of a gas at no pressure, below absolute
    // zero or of no weight would be a figure of nothing: none is given.
    const double absolute_temperature = static_cast<double>(inputs.temperature_f) + properties_rankine_offset;
    figures.inputs_allow = inputs.pressure_psia > 0.0F && absolute_temperature > 0.0 && inputs.gravity > 0.0F;
    if (figures.has_z && figures.inputs_allow) {
        PropertyInputs in{inputs.temperature_f,
                          inputs.pressure_psia,
                          inputs.gravity,
                          z.z,
                          z.slope,
                          chosen.pseudo_criticals,
                          standard_conditions_in_force(settings)};
        if (method != nullptr && method->density_kg_m3 > 0.0) {
            constexpr double kg_m3_per_lb_ft3 = 453.59237 / 28.316846592;
            constexpr double kpa_per_psi = 6.894757293168361;
            in.own_density_lb_ft3 = method->density_kg_m3 / kg_m3_per_lb_ft3;
            in.own_dz_dp_1_psi = method->dz_dp_1_kpa * kpa_per_psi;
        }
        figures.properties = compute_properties(in);
    }
    return figures;
}
