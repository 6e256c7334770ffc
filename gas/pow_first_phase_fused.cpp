// The first phase with fused multiply-adds. On x86-64 this file alone is
// compiled for CPUs that have them (-mfma); every aarch64 CPU has them.
// Elsewhere it is the plain kernel under this name, and never chosen.
#include "gas/pow_first_phase_kernel.h"

#if defined(__x86_64__) && !defined(__FMA__)
#error "this file is compiled with -mfma on x86-64 (CMakeLists.txt)"
#endif

bool pow_first_phase_fused(double x, double y, double& result)
{
    return pow_kernel::first_phase<pow_fused_kernel_built>(x, y, result);
}

PowFirstPhaseValue pow_first_phase_value_fused(double x, double y)
{
    return pow_kernel::value_of<pow_fused_kernel_built>(x, y);
}

bool exp_first_phase_fused(double t, double& result)
{
    return pow_kernel::exp_first_phase<pow_fused_kernel_built>(t, result);
}
