// A reduced value as the report prints it, for the ranges a note names: a
// value printed at a bound is inside it, so no note contradicts the figure
// beside it. The chart fit's own band tests stay on the stored values.
#pragma once

#include <cmath>

// Tr or Pr (a float widened) rounded half away from zero to the report's
// six decimals, as the nearest double: 1.04999995 is 1.05. The product with
// 10^6 is exact for a float's 24 bits, and std::round and the division are
// exact or correctly rounded on every platform.
inline double as_printed(double reduced)
{
    constexpr double scale = 1e6;
    if (!(std::fabs(reduced) < 1e15)) {
        return reduced;
    }
    return std::round(reduced * scale) / scale;
}
