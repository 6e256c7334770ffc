#include "gas/gas_case.h"
#include "gas/steps.h"

// One rounding to the nearest float, ties to even, and from halfway past
// FLT_MAX on to infinity: the x87's store, and the software type's
// conversion, which does the same.
float store_single(const Extended& value)
{
    return static_cast<float>(value);
}

// The constants are the doubles nearest their decimals, widened exactly;
// only the Rankine offset is a single-precision 460. They are made when the
// program is compiled: in the software extended type a conversion costs as
// much as an operation, and known operands let the compiler fold part of it.
ReducedConditions compute_reduced_conditions(const GasInputs& inputs)
{
    static constexpr Extended rankine_offset = 460.0F;
    static constexpr Extended tpc_slope = 332.5754;
    static constexpr Extended tpc_intercept = 158.051;
    static constexpr Extended ppc_square = -33.61;
    static constexpr Extended ppc_linear = 19.733;
    static constexpr Extended ppc_intercept = 671.468;
    static constexpr Extended zero = 0.0;

    const Extended gravity = inputs.gravity;
    const Extended absolute_temperature = Extended(inputs.temperature_f) + rankine_offset;
    const Extended pseudo_critical_temperature = gravity * tpc_slope + tpc_intercept;
    const float reduced_temperature = store_single(absolute_temperature / pseudo_critical_temperature);

    const Extended pseudo_critical_pressure = (gravity * ppc_square + ppc_linear) * gravity + ppc_intercept;
    const Extended pressure_quotient = Extended(inputs.pressure_psia) / pseudo_critical_pressure;
    return {reduced_temperature, store_single(pressure_quotient), pressure_quotient, pseudo_critical_temperature > zero,
            pseudo_critical_pressure > zero};
}

ReducedConditions reduce_by(const GasInputs& inputs, const PseudoCriticals& pseudo_criticals)
{
    static constexpr Extended rankine_offset = 460.0F;
    const Extended absolute_temperature = Extended(inputs.temperature_f) + rankine_offset;
    const float reduced_temperature = store_single(absolute_temperature / Extended(pseudo_criticals.temperature_r));
    const Extended pressure_quotient = Extended(inputs.pressure_psia) / Extended(pseudo_criticals.pressure_psia);
    return {reduced_temperature, store_single(pressure_quotient), pressure_quotient,
            pseudo_criticals.temperature_r > 0.0, pseudo_criticals.pressure_psia > 0.0};
}

namespace {

PseudoCriticals rule_pseudo_criticals(const GasInputs& inputs, const PseudoCriticalChoice& choice)
{
    switch (choice.rule) {
    case PseudoCriticalRule::sutton:
        return sutton_pseudo_criticals(inputs.gravity);
    case PseudoCriticalRule::piper:
        return piper_pseudo_criticals(inputs.gravity, choice.sour);
    case PseudoCriticalRule::kay:
        return choice.analysis;
    default:
        return chart_pseudo_criticals(inputs.gravity);
    }
}

}  // namespace

ChosenConditions reduce_case(const GasInputs& inputs, const PseudoCriticalChoice& choice)
{
    if (choice.rule == PseudoCriticalRule::chart && !is_sour(choice.sour)) {
        return {compute_reduced_conditions(inputs), chart_pseudo_criticals(inputs.gravity)};
    }
    PseudoCriticals pseudo_criticals = rule_pseudo_criticals(inputs, choice);
    if (choice.rule != PseudoCriticalRule::piper && is_sour(choice.sour)) {
        pseudo_criticals = wichert_aziz_corrected(pseudo_criticals, choice.sour);
    }
    return {reduce_by(inputs, pseudo_criticals), pseudo_criticals};
}

GasCase compute_case(const GasInputs& inputs)
{
    const ReducedConditions reduced = compute_reduced_conditions(inputs);
    const float z = compute_z_factor(reduced.reduced_temperature, reduced.reduced_pressure, reduced.pressure_quotient);
    return {reduced.reduced_pressure, reduced.reduced_temperature, z, reduced.positive_tpc, reduced.positive_ppc};
}

ChosenCase compute_chosen_case(const GasInputs& inputs, const PseudoCriticalChoice& choice)
{
    const ChosenConditions chosen = reduce_case(inputs, choice);
    const ReducedConditions& reduced = chosen.reduced;
    const float z = compute_z_factor(reduced.reduced_temperature, reduced.reduced_pressure, reduced.pressure_quotient);
    const double slope =
        compute_z_slope(reduced.reduced_temperature, reduced.reduced_pressure, reduced.pressure_quotient);
    return {{reduced.reduced_pressure, reduced.reduced_temperature, z, reduced.positive_tpc, reduced.positive_ppc},
            chosen.pseudo_criticals,
            slope};
}
