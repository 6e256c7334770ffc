// The first phase of the correctly rounded pow, as templates on whether the
// exact products use the fused multiply-add instruction. Only
// pow_first_phase_plain.cpp and pow_first_phase_fused.cpp include this,
// each with its own flag, and every function is a template on that flag, so
// no function compiled for the fused CPUs can stand in for a plain one.
//
// x^y = exp(y log x). log x = e ln2 - log(inverse) + log(1 + r) with
// r = m inverse - 1, |r| <= 2^-8, the table's point nearest the significand
// m; log(1 + r) by its series to r^9. exp t = 2^k 2^(j/128) exp(s) with
// |s| <= ln2/256; exp(s) by its series to s^6. The products whose rounding
// would matter (m inverse, r^2, y log x, 2^(j/128) s) are kept exact as two
// doubles; the rest is plain double arithmetic whose errors the bound
// covers.
//
// The bound, as a relative error of the value before its final rounding:
// - exp and the final sums: below 2^-66, taken as 2^-65;
// - log x: below |r|^3 2^-50 (the series' roundings and truncation, and
//   r's own low part), taken as |r|^3 2^-48 + |e| 2^-84 (the low part of e ln2) + 2^-93 (the
//   tables), which y multiplies, and y log x's own rounding, |t| 2^-98.
// fidelity_tests checks the value against mpfr_pow on both kernels with
// the bound a quarter of what is allowed.
#pragma once

#include <cstdint>
#include <cstring>

#include "gas/pow_first_phase.h"

namespace pow_kernel {

struct Dd {
    double hi;
    double lo;
};

template <bool Fused>
inline double multiply_add(double a, double b, double c)
{
    if constexpr (Fused) {
        return __builtin_fma(a, b, c);
    } else {
        return a * b + c;
    }
}

// The exact product: one fused operation, or Dekker's split.
template <bool Fused>
inline Dd exact_product(double a, double b)
{
    const double p = a * b;
    if constexpr (Fused) {
        return {p, __builtin_fma(a, b, -p)};
    } else {
        constexpr double splitter = 134217729.0;  // 2^27 + 1
        const double ca = splitter * a;
        const double a_hi = ca - (ca - a);
        const double a_lo = a - a_hi;
        const double cb = splitter * b;
        const double b_hi = cb - (cb - b);
        const double b_lo = b - b_hi;
        return {p, ((a_hi * b_hi - p) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo};
    }
}

// The exact sum when |a| >= |b| or a is 0.
template <bool Fused>
inline Dd exact_sum_ordered(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

template <bool Fused>
inline std::uint64_t bits_of(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

template <bool Fused>
inline double double_of(std::uint64_t bits)
{
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

template <bool Fused>
inline double magnitude(double v)
{
    return __builtin_fabs(v);
}

struct LogValue {
    Dd value;
    double r3;        // the reduced argument cubed, for the bound
    double exponent;  // e, for the bound
};

// log x for a positive, finite, non-zero x.
// Inlined whole into each kernel, so its parts stay in registers.
#define POW_KERNEL_INLINE [[gnu::always_inline]] inline

template <bool Fused>
POW_KERNEL_INLINE LogValue log_of(double x)
{
    const PowFirstPhaseTables& t = pow_first_phase_tables;
    double exponent = 0;
    if (x < 0x1p-1022) {
        x *= 0x1p54;  // a subnormal, made normal
        exponent = -54;
    }
    const std::uint64_t bits = bits_of<Fused>(x);
    const std::uint64_t fraction = bits & 0x000fffffffffffffULL;
    exponent += static_cast<double>(static_cast<int>(bits >> 52) - 1023);
    const double m = double_of<Fused>(fraction | 0x3ff0000000000000ULL);
    const PowLogEntry& entry = t.log[(fraction + (std::uint64_t{1} << 44)) >> 45];

    // r = m inverse - 1 = r_hi + r_lo exactly; r_lo is 0 where inverse is 1 or 1/2.
    const Dd product = exact_product<Fused>(m, entry.inverse);
    const double r = product.hi - 1.0;
    const double r_lo = product.lo;
    const Dd r2 = exact_product<Fused>(r, r);
    const double r3 = r2.hi * r;
    // log(1 + r) - r + r^2/2 = r^3 (1/3 - r/4 + ... + r^6/9), then the low
    // part's share, r_lo (1 - r + r^2).
    // In pairs (Estrin's scheme), so that the terms are worked out side by side.
    const double r4 = r2.hi * r2.hi;
    const double p34 = multiply_add<Fused>(r, -1.0 / 4, 1.0 / 3);
    const double p56 = multiply_add<Fused>(r, -1.0 / 6, 1.0 / 5);
    const double p78 = multiply_add<Fused>(r, -1.0 / 8, 1.0 / 7);
    const double p789 = multiply_add<Fused>(r2.hi, 1.0 / 9, p78);
    const double series = multiply_add<Fused>(r4, p789, multiply_add<Fused>(r2.hi, p56, p34));
    const double low_share = r_lo * ((1.0 - r) + r2.hi);

    // e ln2 + log_hi is exact: both are multiples of 2^-42 below 2^10.
    const double whole = multiply_add<Fused>(exponent, t.ln2_hi, entry.minus_log_hi);
    const double whole_lo = multiply_add<Fused>(exponent, t.ln2_lo, entry.minus_log_lo);
    const Dd a = exact_sum_ordered<Fused>(whole, r);
    const Dd b = exact_sum_ordered<Fused>(a.hi, -0.5 * r2.hi);
    const double low = ((((b.lo + a.lo) + whole_lo) - 0.5 * r2.lo) + low_share) + r3 * series;
    return {exact_sum_ordered<Fused>(b.hi, low), r3, exponent};
}

struct ExpValue {
    Dd scaled;  // in [0.99, 2.01]
    int k;      // exp t = scaled 2^k
};

// exp t for |t.hi| < 708.
template <bool Fused>
POW_KERNEL_INLINE ExpValue exp_of(Dd t)
{
    const PowFirstPhaseTables& table = pow_first_phase_tables;
    constexpr double to_steps = 0x1.71547652b82fep7;  // 128 / ln 2
    constexpr double shifter = 0x1.8p52;
    const double n = (t.hi * to_steps + shifter) - shifter;  // the whole number nearest, ties to even
    // s = t - n ln2/128: the first difference is exact (n step_hi has under
    // 53 bits, and lies within a factor of 2 of t.hi or is 0).
    const double s_hi = t.hi - n * table.step_hi;
    const double s_lo = t.lo - n * table.step_lo;
    const double s = s_hi + s_lo;
    // exp(s) - 1 - s_hi = s_lo + s^2 (1/2 + s/6 + ... + s^4/720)
    const double s2 = s * s;
    const double p45 = multiply_add<Fused>(s, 1.0 / 120, 1.0 / 24);
    const double p456 = multiply_add<Fused>(s2, 1.0 / 720, p45);
    const double p23 = multiply_add<Fused>(s, 1.0 / 6, 0.5);
    const double series = multiply_add<Fused>(s2, p456, p23);
    const double rest = multiply_add<Fused>(s2, series, s_lo);

    const auto whole = static_cast<int>(n);
    const int j = whole & 127;
    const PowExpEntry& power = table.exp[j];
    const Dd p = exact_product<Fused>(power.hi, s_hi);
    const Dd sum = exact_sum_ordered<Fused>(power.hi, p.hi);
    const double low = sum.lo + (p.lo + multiply_add<Fused>(power.hi, rest, power.lo * (1.0 + s_hi)));
    return {{sum.hi, low}, whole >> 7};  // (whole - j) / 128, as C++20 shifts negative numbers
}

template <bool Fused>
POW_KERNEL_INLINE PowFirstPhaseValue value_of(double x, double y)
{
    const LogValue log_x = log_of<Fused>(x);
    const Dd product = exact_product<Fused>(y, log_x.value.hi);
    const Dd t = {product.hi, multiply_add<Fused>(y, log_x.value.lo, product.lo)};
    if (!(magnitude<Fused>(t.hi) < 708.0)) {
        return {0, 0, 0, 0, false};
    }
    const ExpValue e = exp_of<Fused>(t);
    const double log_bound =
        magnitude<Fused>(log_x.r3) * 0x1p-48 + magnitude<Fused>(log_x.exponent) * 0x1p-84 + 0x1p-93;
    const double bound = 0x1p-65 + magnitude<Fused>(y) * log_bound + magnitude<Fused>(t.hi) * 0x1p-98;
    return {e.scaled.hi, e.scaled.lo, e.k, bound, true};
}

template <bool Fused>
inline bool first_phase(double x, double y, double& result)
{
    const PowFirstPhaseValue v = value_of<Fused>(x, y);
    if (!v.valid) {
        return false;
    }
    // Every value within the bound rounds alike: the double nearest x^y.
    const double margin = v.bound * v.hi;
    const double low = v.hi + (v.lo - margin);
    const double high = v.hi + (v.lo + margin);
    if (low != high) {
        return false;
    }
    // Exact: the result is a normal double, as e^-708 is.
    result = low * double_of<Fused>(static_cast<std::uint64_t>(v.exponent + 1023) << 52);
    return true;
}

// e^t for |t| < 708 from the same exp kernel: the nearest double, or false
// when the bound does not decide it. The bound is the kernel's 2^-65 and
// 2^-90 beside it, so that a decided t has no point halfway between two
// doubles within 2^-90 of the exact value either: portable_exp's own
// double-double value, within 2^-92 of it, then rounds to the same double.
template <bool Fused>
inline bool exp_first_phase(double t, double& result)
{
    if (!(magnitude<Fused>(t) < 708.0)) {
        return false;
    }
    const ExpValue e = exp_of<Fused>(Dd{t, 0.0});
    const double margin = (0x1p-65 + 0x1p-90) * e.scaled.hi;
    const double low = e.scaled.hi + (e.scaled.lo - margin);
    const double high = e.scaled.hi + (e.scaled.lo + margin);
    if (low != high) {
        return false;
    }
    // Exact: e^-708 is a normal double.
    result = low * double_of<Fused>(static_cast<std::uint64_t>(e.k + 1023) << 52);
    return true;
}

}  // namespace pow_kernel

#undef POW_KERNEL_INLINE
