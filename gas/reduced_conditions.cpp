#include <cfloat>
#include <limits>

#include "gas/gas_state.h"
#include "gas/steps.h"

GasState gas_state{};

float store_single(long double value)
{
    // Halfway between FLT_MAX and the next binade: from here on, round to
    // nearest (ties to even, and FLT_MAX is odd) gives infinity.
    const long double overflow_edge = static_cast<long double>(FLT_MAX) + 0x1p103L;
    if (value >= overflow_edge) {
        return std::numeric_limits<float>::infinity();
    }
    if (value <= -overflow_edge) {
        return -std::numeric_limits<float>::infinity();
    }
    if (value > static_cast<long double>(FLT_MAX)) {
        return FLT_MAX;
    }
    if (value < -static_cast<long double>(FLT_MAX)) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

// The constants are the doubles nearest their decimals, widened exactly;
// only the Rankine offset is a single-precision 460.
long double compute_reduced_conditions()
{
    const long double rankine_offset = static_cast<long double>(460.0F);
    const long double tpc_slope = 332.5754;
    const long double tpc_intercept = 158.051;
    const long double ppc_square = -33.61;
    const long double ppc_linear = 19.733;
    const long double ppc_intercept = 671.468;

    const long double gravity = gas_state.gravity;
    const long double absolute_temperature = gas_state.temperature_f + rankine_offset;
    const long double pseudo_critical_temperature = gravity * tpc_slope + tpc_intercept;
    gas_state.reduced_temperature = store_single(absolute_temperature / pseudo_critical_temperature);

    const long double pseudo_critical_pressure = (gravity * ppc_square + ppc_linear) * gravity + ppc_intercept;
    const long double pressure_quotient = gas_state.pressure_psia / pseudo_critical_pressure;
    gas_state.reduced_pressure = store_single(pressure_quotient);
    return pressure_quotient;
}

void compute_gas_state()
{
    const long double pressure_quotient = compute_reduced_conditions();
    compute_z_factor(pressure_quotient);
}
