#include "case_text/case_pseudo_pressure.h"

#include <cmath>
#include <string_view>

#include "case_text/reference_methods.h"
#include "gas/gas_properties.h"
#include "gas/pseudo_pressure.h"

namespace {

constexpr double kelvin_per_rankine = 5.0 / 9.0;
constexpr double kpa_per_psi = 6.894757293168361;

// The equations of Tr and Pr whose range starts above Pr 0: below it the
// equation itself is used.
struct LowPressureEquation {
    std::string_view method;
    double (*z)(double tr, double pr);
    double lowest_pr;
};
constexpr LowPressureEquation low_pressure_equations[] = {
    {"dak", z_dak, dak_lowest_pr},
    {"hy", z_hy, hy_lowest_pr},
};

const LowPressureEquation* low_pressure_equation(const ReferenceMethod& method)
{
    for (const LowPressureEquation& equation : low_pressure_equations) {
        if (equation.method == method.name) {
            return &equation;
        }
    }
    return nullptr;
}

// The Z along one case's isotherm: the fit's (no method), or a method's at
// the case with its pressure and Pr changed.
struct IsothermZ {
    const ReferenceMethod* method;
    const LowPressureEquation* low;
    MethodCase at;
    double ppc_psia;
};

double z_on_isotherm(const void* context, double pressure_psia)
{
    const IsothermZ& isotherm = *static_cast<const IsothermZ*>(context);
    const double pr = pressure_psia / isotherm.ppc_psia;
    if (isotherm.method == nullptr) {
        return fit_z_at(isotherm.at.tr, pr);
    }
    if (isotherm.low != nullptr && pr < isotherm.low->lowest_pr) {
        return isotherm.low->z(isotherm.at.tr, pr);
    }
    MethodCase c = isotherm.at;
    c.pr = pr;
    c.pressure_kpa = pressure_psia * kpa_per_psi;
    const MethodZ z = method_z(*isotherm.method, c, false);
    return z.has_z ? z.z : std::nan("");
}

}  // namespace

double fit_z_at(double tr, double pr)
{
    const auto single_tr = static_cast<float>(tr);
    const auto single_pr = static_cast<float>(pr);
    return static_cast<double>(compute_z_factor(single_tr, single_pr, static_cast<Extended>(pr)));
}

PseudoPressureCheck check_pseudo_pressure(const GasInputs& inputs, const ChosenCase& chosen,
                                          const CaseSettings& settings)
{
    const double absolute_temperature = static_cast<double>(inputs.temperature_f) + properties_rankine_offset;
    const double ppc = chosen.pseudo_criticals.pressure_psia;
    if (!(inputs.pressure_psia > 0.0F && absolute_temperature > 0.0 && inputs.gravity > 0.0F && ppc > 0.0)) {
        return {std::nan(""), false};
    }
    IsothermZ isotherm{
        nullptr,
        nullptr,
        {chosen.result.reduced_temperature, chosen.result.reduced_pressure, absolute_temperature * kelvin_per_rankine,
         inputs.pressure_psia * kpa_per_psi, settings.composition ? &*settings.composition : nullptr},
        ppc};
    if (settings.z_from != z_from_fit) {
        isotherm.method = &reference_methods[static_cast<std::size_t>(settings.z_from)];
        isotherm.low = low_pressure_equation(*isotherm.method);
        if (isotherm.low != nullptr) {
            // The equation is taken below its lowest Pr only at a Tr it covers.
            MethodCase lowest = isotherm.at;
            lowest.pr = isotherm.low->lowest_pr;
            lowest.pressure_kpa = isotherm.low->lowest_pr * ppc * kpa_per_psi;
            if (!method_z(*isotherm.method, lowest, false).has_z) {
                return {std::nan(""), true};
            }
        }
    }
    const PseudoPressureInputs in{inputs.temperature_f, inputs.pressure_psia, inputs.gravity, ppc, &isotherm,
                                  z_on_isotherm};
    const double m = pseudo_pressure_psia2_cp(in);
    return {m, std::isnan(m)};
}
