// One case of the calculation: the three stored inputs in, the stored
// results out. Every function here is a function of its arguments alone, so
// any number of threads and any front end may call them at once.
#pragma once

#include "gas/extended.h"

// The answers as the dialogue stores them: each rounded once to single
// precision (store_single of the double answer).
struct GasInputs {
    float temperature_f;  // degrees Fahrenheit
    float pressure_psia;  // psia
    float gravity;        // specific gravity, air = 1
};

struct GasCase {
    float reduced_pressure;     // Pr
    float reduced_temperature;  // Tr
    float z_factor;             // NaN when no rule of the correlation applied
    // Whether the pseudo-critical temperature and pressure the case was
    // reduced by are above 0. Where one is not, no gas has those conditions:
    // its reduced value and Z are still the fit's arithmetic, but a front end
    // shows neither (case_text/case_row.h).
    bool positive_tpc = true;
    bool positive_ppc = true;
};

// Derives Tr and Pr from the three inputs, then Z from the chart fit.
// When Pr >= 0.2 and Tr lies outside 1.05 to 3.0 no rule applies and
// z_factor is NaN.
GasCase compute_case(const GasInputs& inputs);

// Rounds an extended value to single precision, as a store does: to nearest,
// ties to even, and beyond the single range to infinity, without relying on
// an out-of-range conversion.
float store_single(const Extended& value);
