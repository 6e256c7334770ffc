// The two halves of compute_case, visible to each other and to tests.
#pragma once

#include "gas/extended.h"
#include "gas/gas_case.h"

struct ReducedConditions {
    float reduced_temperature;
    float reduced_pressure;
    Extended pressure_quotient;  // Pr before it was rounded to single
};

ReducedConditions compute_reduced_conditions(const GasInputs& inputs);

// Z from the stored Tr and Pr and the unrounded pressure quotient; NaN when
// no rule applies.
float compute_z_factor(float reduced_temperature, float reduced_pressure, const Extended& pressure_quotient);
