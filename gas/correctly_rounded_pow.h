// x raised to the power y, as the double nearest the exact value (ties to
// even), so that the power rule gives the same bits whatever libm a platform
// has. Special operands (zeros, infinities, NaNs, negative bases, results
// beyond the double range) give what C's pow gives for them.
#pragma once

#include "gas/pow_first_phase.h"

double correctly_rounded_pow(double x, double y);

// The same with the first phase's kernel named, so that tests can hold each
// kernel against the exact value; correctly_rounded_pow uses the one chosen
// for this CPU, and every kernel gives the same bits.
double correctly_rounded_pow_using(PowKernel kernel, double x, double y);

// After the first phase (gas/pow_first_phase.h), which decides nearly every
// case, come two more paths, for a base above 0 and a finite exponent. The fast one
// works in double-double arithmetic with a proven error bound, and gives
// false when that bound does not decide the rounding, or when the result is
// outside the normal double range. The slow one works in wide software
// arithmetic, with more bits each time the rounding is still undecided, and
// settles exact halfway cases exactly.
bool pow_fast_path(double x, double y, double& result);

// The fast path's unrounded value: x^y = (hi + lo) * 2^exponent, for a base
// above 0 and |y log x| below 708; its relative error must stay far inside
// the 2^-80 that the fast path allows for (the tests measure it).
struct PowApproximation {
    double hi;
    double lo;
    int exponent;
};
PowApproximation pow_double_double(double x, double y);
double pow_slow_path(double x, double y);

// e^t by the fast path's own double-double steps, rounded once: within a
// relative 2^-92 of the exact value before that rounding, and, since it uses
// only additions and multiplications of doubles, the same bits on every
// target, unlike the platform's exp. Not always the nearest double. The
// exp of the pow's first phase (gas/pow_first_phase.h) answers first, and
// gives the same double wherever it answers.
double portable_exp(double t);
// portable_exp by the double-double steps alone, so that tests can hold the
// first phase's answers against it.
double portable_exp_by_double_double(double t);
