// The correctly rounded pow's first and quickest attempt, in two builds of
// the same code: one that forms exact products with the fused multiply-add
// instruction, for CPUs that have it, and one with Dekker's products for the
// rest. Each gives an approximation of x^y with an error bound worked out
// for its operands, and keeps it only when every value within that bound
// rounds to the same double, so both give the correctly rounded result or
// none, and then the same bits. The choice between them is made once.
#pragma once

// Tables worked out by the compiler (in correctly_rounded_pow.cpp).
// log: for a significand m in [1, 2), entry i = round(128 (m - 1)) holds a
// double near 1 / (1 + i/128) (exactly 1 for i = 0 and 1/2 for i = 128) and
// -log of it in two parts, the first a multiple of 2^-42.
// exp: 2^(j/128) for j = 0 to 127 in two parts.
struct PowLogEntry {
    double inverse;
    double minus_log_hi;
    double minus_log_lo;
};
struct PowExpEntry {
    double hi;
    double lo;
};
struct PowFirstPhaseTables {
    PowLogEntry log[129];
    PowExpEntry exp[128];
    double ln2_hi;  // ln 2 to a multiple of 2^-42, so e ln2_hi is exact for every exponent e
    double ln2_lo;
    double step_hi;  // ln 2 / 128 to 35 bits, so k step_hi is exact for |k| < 2^17
    double step_lo;
};
extern const PowFirstPhaseTables pow_first_phase_tables;

// The approximation before its rounding test: x^y = (hi + lo) 2^exponent
// within a relative bound, for a base above 0 and a finite exponent with
// |y log x| below 708; valid is false otherwise.
struct PowFirstPhaseValue {
    double hi;
    double lo;
    int exponent;
    double bound;
    bool valid;
};

enum class PowKernel { plain, fused };

// True when this CPU (and this build) can run the kernel.
bool pow_kernel_available(PowKernel kernel);
// The kernel chosen for this CPU: fused where it can run.
PowKernel pow_kernel_for_this_cpu();

// The correctly rounded x^y, or false when the bound does not decide it.
bool pow_first_phase(PowKernel kernel, double x, double y, double& result);
PowFirstPhaseValue pow_first_phase_value(PowKernel kernel, double x, double y);

// Each kernel by itself (pow_first_phase_fused only where it is available).
bool pow_first_phase_plain(double x, double y, double& result);
bool pow_first_phase_fused(double x, double y, double& result);
PowFirstPhaseValue pow_first_phase_value_plain(double x, double y);
PowFirstPhaseValue pow_first_phase_value_fused(double x, double y);
// e^t by the same kernels' exp alone, for |t| below 708: the nearest
// double, or false when the bound does not decide it (about one t in 2^12);
// portable_exp (gas/correctly_rounded_pow.h) gives the same double wherever
// this decides.
bool exp_first_phase(PowKernel kernel, double t, double& result);
bool exp_first_phase_plain(double t, double& result);
bool exp_first_phase_fused(double t, double& result);

// Whether this build has a fused kernel at all: on x86-64, where
// pow_first_phase_fused.cpp is compiled for FMA, and on aarch64.
#if defined(__x86_64__) || defined(__aarch64__)
constexpr bool pow_fused_kernel_built = true;
#else
constexpr bool pow_fused_kernel_built = false;
#endif
