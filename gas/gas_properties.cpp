#include "gas/gas_properties.h"

#include "gas/correctly_rounded_pow.h"

namespace {

double absolute_temperature(const PropertyInputs& in)
{
    return in.temperature_f + properties_rankine_offset;
}

double molecular_weight(const PropertyInputs& in)
{
    return air_molecular_weight * in.gravity;
}

}  // namespace

double gas_density_lb_ft3(const PropertyInputs& in)
{
    if (in.own_density_lb_ft3 > 0.0) {
        return in.own_density_lb_ft3;
    }
    return in.pressure_psia * molecular_weight(in) / (in.z * gas_constant_field * absolute_temperature(in));
}

double gas_formation_volume_factor(const PropertyInputs& in)
{
    const double standard_ratio = in.standard.pressure_psia / in.standard.temperature_r;
    return standard_ratio * in.z * absolute_temperature(in) / in.pressure_psia;
}

double gas_compressibility_1_psi(const PropertyInputs& in)
{
    if (in.own_density_lb_ft3 > 0.0) {
        return 1.0 / in.pressure_psia - in.own_dz_dp_1_psi / in.z;
    }
    const double z_per_psi = in.z_slope / in.pseudo_criticals.pressure_psia;
    return 1.0 / in.pressure_psia - z_per_psi / in.z;
}

double lee_gonzalez_eakin_viscosity_cp(double temperature_r, double molecular_weight, double density_g_cm3)
{
    const double t = temperature_r;
    const double m = molecular_weight;
    const double k = (9.4 + 0.02 * m) * correctly_rounded_pow(t, 1.5) / (209.0 + 19.0 * m + t);
    const double x = 3.5 + 986.0 / t + 0.01 * m;
    const double y = 2.4 - 0.2 * x;
    return 1e-4 * k * portable_exp(x * correctly_rounded_pow(density_g_cm3, y));
}

bool lee_gonzalez_eakin_covers(double temperature_f, double pressure_psia)
{
    return temperature_f >= lge_lowest_f && temperature_f <= lge_highest_f && pressure_psia >= lge_lowest_psia &&
           pressure_psia <= lge_highest_psia;
}

GasProperties compute_properties(const PropertyInputs& in)
{
    GasProperties properties{};
    properties.density_lb_ft3 = gas_density_lb_ft3(in);
    properties.bg_ft3_scf = gas_formation_volume_factor(in);
    properties.cg_1_psi = gas_compressibility_1_psi(in);
    properties.viscosity_cp = lee_gonzalez_eakin_viscosity_cp(absolute_temperature(in), molecular_weight(in),
                                                              properties.density_lb_ft3 * lb_ft3_in_g_cm3);
    return properties;
}
