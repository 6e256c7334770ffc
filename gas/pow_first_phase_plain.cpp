// The first phase with Dekker's exact products, for every CPU.
#include "gas/pow_first_phase_kernel.h"

bool pow_first_phase_plain(double x, double y, double& result)
{
    return pow_kernel::first_phase<false>(x, y, result);
}

PowFirstPhaseValue pow_first_phase_value_plain(double x, double y)
{
    return pow_kernel::value_of<false>(x, y);
}

bool exp_first_phase_plain(double t, double& result)
{
    return pow_kernel::exp_first_phase<false>(t, result);
}
