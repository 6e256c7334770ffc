// The two halves of compute_case, visible to each other and to tests.
#pragma once

#include "gas/extended.h"
#include "gas/gas_case.h"
#include "gas/pseudo_criticals.h"

struct ReducedConditions {
    float reduced_temperature;
    float reduced_pressure;
    Extended pressure_quotient;  // Pr before it was rounded to single
    bool positive_tpc = true;    // the pseudo-critical temperature divided by is above 0
    bool positive_ppc = true;    // and the pseudo-critical pressure
};

ReducedConditions compute_reduced_conditions(const GasInputs& inputs);

// Z from the stored Tr and Pr and the unrounded pressure quotient; NaN when
// no rule applies.
float compute_z_factor(float reduced_temperature, float reduced_pressure, const Extended& pressure_quotient);

// dZ/dPr at constant Tr of the rule that gave compute_z_factor's Z: a*Tr + b
// for a linear rule, (3.66*Tr + 0.711)^-1.4667 for the power rule, 0 for the
// low-pressure rule; NaN when no rule applies. In double.
double compute_z_slope(float reduced_temperature, float reduced_pressure, const Extended& pressure_quotient);

// Tr and Pr from pseudo-criticals given as doubles; the absolute temperature
// is still the fit's T + 460, as for compute_reduced_conditions.
ReducedConditions reduce_by(const GasInputs& inputs, const PseudoCriticals& pseudo_criticals);

// Which pseudo-criticals a case uses, and the sour-gas fractions that
// correct them (both 0 for a sweet gas); with Kay's rule, the analysis's
// own (kay_pseudo_criticals, gas_analysis.h), before the correction.
struct PseudoCriticalChoice {
    PseudoCriticalRule rule;
    SourFractions sour;
    PseudoCriticals analysis{0.0, 0.0};
};

struct ChosenConditions {
    ReducedConditions reduced;
    PseudoCriticals pseudo_criticals;  // the ones Tr and Pr were divided by
};

// With the chart's rule and a sweet gas, exactly compute_reduced_conditions:
// the same bits as ever. Otherwise the rule's doubles, corrected by
// Wichert-Aziz for a sour gas (whose fractions the caller has checked);
// Piper's rule takes the acid gases in itself and is not corrected again.
ChosenConditions reduce_case(const GasInputs& inputs, const PseudoCriticalChoice& choice);

// One case with a choice of pseudo-criticals: the fit's Tr, Pr and Z as
// compute_case gives them (the same bits with the chart's rule and a sweet
// gas), the pseudo-criticals used and the slope of the rule that gave Z.
struct ChosenCase {
    GasCase result;
    PseudoCriticals pseudo_criticals;
    double z_slope;  // dZ/dPr of the fit's rule; NaN with Z
};
ChosenCase compute_chosen_case(const GasInputs& inputs, const PseudoCriticalChoice& choice);
