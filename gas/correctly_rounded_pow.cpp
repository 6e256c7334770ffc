#include "gas/correctly_rounded_pow.h"

#include <algorithm>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "gas/bit_copy.h"

// Ziv's strategy. The fast path evaluates x^y = exp(y log x) in
// double-double arithmetic, with tables worked out by the compiler: each of
// its operations errs by about 2^-104, and y log x, up to 2^10 in size,
// carries those errors into the result's relative error, so that it stays
// below 2^-92. It keeps the answer only when the interval of relative width
// 2^-80 around it holds no point halfway between two doubles, so that every
// value in it rounds to the same double. About one call in 2^26 misses that
// test; the slow path then works at 256 bits, and at 1024 if need be, and
// decides a value that lies exactly halfway (x^y can be one only for some
// whole and half-power y) by integer arithmetic. No step depends on the
// platform's libm.

namespace {

// An unevaluated sum hi + lo with |lo| <= half an ulp of hi.
struct Dd {
    double hi;
    double lo;
};

// The exact sum a + b as a double-double (Knuth).
constexpr Dd two_sum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// The same when |a| >= |b| (Dekker).
constexpr Dd fast_two_sum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

// The exact product a * b (Dekker's split; no fused multiply-add is
// assumed, so it gives the same bits on every target).
constexpr Dd two_prod(double a, double b)
{
    constexpr double splitter = 134217729.0;  // 2^27 + 1
    const double ca = splitter * a;
    const double a_hi = ca - (ca - a);
    const double a_lo = a - a_hi;
    const double cb = splitter * b;
    const double b_hi = cb - (cb - b);
    const double b_lo = b - b_hi;
    const double p = a * b;
    return {p, ((a_hi * b_hi - p) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo};
}

constexpr Dd add(Dd a, Dd b)
{
    const Dd s = two_sum(a.hi, b.hi);
    const Dd t = two_sum(a.lo, b.lo);
    Dd r = fast_two_sum(s.hi, s.lo + t.hi);
    return fast_two_sum(r.hi, r.lo + t.lo);
}

constexpr Dd add(Dd a, double b)
{
    const Dd s = two_sum(a.hi, b);
    return fast_two_sum(s.hi, s.lo + a.lo);
}

constexpr Dd mul(Dd a, Dd b)
{
    const Dd p = two_prod(a.hi, b.hi);
    return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr Dd mul(Dd a, double b)
{
    const Dd p = two_prod(a.hi, b);
    return fast_two_sum(p.hi, p.lo + a.lo * b);
}

constexpr Dd divide(double a, double b)
{
    const double q1 = a / b;
    const Dd p = two_prod(q1, b);
    const double q2 = ((a - p.hi) - p.lo) / b;
    return fast_two_sum(q1, q2);
}

constexpr Dd ln2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

// The tables are worked out by the compiler, in the same double-double
// arithmetic, by series that converge fast on their arguments and are
// summed far beyond 2^-104.

// log v for v in [2/3, 4/3]: 2 atanh s, s = (v - 1) / (v + 1), |s| <= 1/5.
constexpr Dd log_by_series(double v)
{
    // v - 1 is exact; v + 1 is carried as a double-double.
    const Dd denominator = two_sum(v, 1.0);
    const double q1 = (v - 1) / denominator.hi;
    const Dd p = two_prod(q1, denominator.hi);
    const Dd s = fast_two_sum(q1, (((v - 1) - p.hi) - p.lo - q1 * denominator.lo) / denominator.hi);
    const Dd z = mul(s, s);
    Dd sum = {0, 0};
    for (int k = 40; k >= 0; --k) {
        sum = add(mul(sum, z), divide(1.0, 2.0 * k + 1));
    }
    return mul(mul(s, sum), 2.0);
}

// exp a for 0 <= a < 0.7, by its Taylor series.
constexpr Dd exp_by_series(Dd a)
{
    Dd sum = {1, 0};
    for (int n = 40; n >= 1; --n) {
        // sum = 1 + a / n * sum, from the innermost term out.
        const Dd term = mul(sum, a);
        const double q1 = term.hi / n;
        const Dd p = two_prod(q1, n);
        const double q2 = (((term.hi - p.hi) - p.lo) + term.lo) / n;
        sum = add(fast_two_sum(q1, q2), 1.0);
    }
    return sum;
}

// log x = e ln 2 + log u with u in [0.75, 1.5). u is divided by the table
// point c = 0.75 + i/512 nearest it, by multiplying with the double
// inverse_c nearest 1/c: r = u inverse_c - 1 is then exact and
// |r| < 2^-9.5, and log u = log(1 + r) - log inverse_c. At c = 1 the inverse
// is 1 and the log 0, so a base next to 1 keeps its small log's relative
// accuracy.
constexpr int log_steps = 512;
constexpr int log_table_size = 3 * log_steps / 4 + 1;

struct LogTable {
    double inverse_c[log_table_size];
    Dd minus_log_inverse_c[log_table_size];
};

constexpr LogTable make_log_table()
{
    LogTable t{};
    for (int i = 0; i < log_table_size; ++i) {
        t.inverse_c[i] = 1.0 / (0.75 + static_cast<double>(i) / log_steps);
        const Dd log_inverse = log_by_series(t.inverse_c[i]);
        t.minus_log_inverse_c[i] = {-log_inverse.hi, -log_inverse.lo};
    }
    return t;
}

constexpr LogTable log_table = make_log_table();

// 2^(j/256) for j = 0 to 255.
constexpr int exp_steps = 256;

struct ExpTable {
    Dd power[exp_steps];
};

constexpr ExpTable make_exp_table()
{
    ExpTable t{};
    for (int j = 0; j < exp_steps; ++j) {
        t.power[j] = exp_by_series(mul(ln2, static_cast<double>(j) / exp_steps));
    }
    return t;
}

constexpr ExpTable exp_table = make_exp_table();

// The first phase's tables (gas/pow_first_phase.h).
constexpr double first_phase_unit = 0x1p-42;

// v to the nearest multiple of the unit, for |v| below 2^9.
constexpr double to_unit(double v)
{
    constexpr double shifter = 0x1.8p52;
    return ((v / first_phase_unit + shifter) - shifter) * first_phase_unit;
}

struct Split {
    double hi;
    double lo;
};

// hi to the unit, lo the rest rounded once.
constexpr Split split_at_unit(Dd v)
{
    const double hi = to_unit(v.hi);
    return {hi, (v.hi - hi) + v.lo};
}

constexpr Dd negated(Dd v)
{
    return {-v.hi, -v.lo};
}

constexpr PowFirstPhaseTables make_first_phase_tables()
{
    PowFirstPhaseTables t{};
    const Split ln2_parts = split_at_unit(ln2);
    t.ln2_hi = ln2_parts.hi;
    t.ln2_lo = ln2_parts.lo;
    const Split step = split_at_unit(Dd{ln2.hi / 128, ln2.lo / 128});
    t.step_hi = step.hi;
    t.step_lo = step.lo;
    for (int i = 0; i <= 128; ++i) {
        const double inverse = i == 0 ? 1.0 : (i == 128 ? 0.5 : 1.0 / (1.0 + i / 128.0));
        // -log inverse; below 2/3 as ln 2 - log(2 inverse), which keeps the
        // series' argument within [2/3, 4/3] and makes entry 128 ln 2 itself.
        const Dd minus_log =
            inverse >= 2.0 / 3 ? negated(log_by_series(inverse)) : add(ln2, negated(log_by_series(2 * inverse)));
        const Split parts = split_at_unit(minus_log);
        t.log[i] = {inverse, parts.hi, parts.lo};
    }
    for (std::size_t j = 0; j < 128; ++j) {
        t.exp[j] = {exp_table.power[2 * j].hi, exp_table.power[2 * j].lo};
    }
    return t;
}

constexpr Dd one_third = divide(1.0, 3.0);
constexpr Dd one_fifth = divide(1.0, 5.0);
constexpr Dd one_sixth = divide(1.0, 6.0);

// The whole number nearest v, ties to even, for |v| < 2^51: adding and
// taking away 1.5 * 2^52 leaves no bits below the units.
double nearest_whole(double v)
{
    constexpr double shifter = 0x1.8p52;
    return (v + shifter) - shifter;
}

// 2^k for k from -1022 to 1023, built from its bits.
double power_of_two(int k)
{
    return bit_copy<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

// log x for a positive normal or subnormal x, to a relative 2^-95.
Dd log_of(double x)
{
    // x = u 2^exponent, u in [1, 2); a subnormal x is scaled up first.
    int exponent = 0;
    if (x < 0x1p-1022) {
        x *= 0x1p54;
        exponent = -54;
    }
    const auto bits = bit_copy<std::uint64_t>(x);
    exponent += static_cast<int>(bits >> 52) - 1023;
    double u = bit_copy<double>((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
    if (u >= 1.5) {
        u /= 2;
        ++exponent;
    }
    const int i = static_cast<int>(nearest_whole((u - 0.75) * log_steps));
    const Dd product = two_prod(u, log_table.inverse_c[i]);
    const Dd r = fast_two_sum(product.hi - 1, product.lo);  // product.hi - 1 is exact
    // log(1 + r) = r - r^2/2 + r^3/3 - r^4/4 + r^5/5 + r^6 q(r): to r^5 in
    // double-double, the rest (below 2^-47 of r) in double, to r^11. A base
    // next to 1 has log x = log(1 + r), and a huge y can turn each part of
    // its relative error into the result's, so r^5/5 is in double-double too.
    const Dd r2 = mul(r, r);
    const Dd r3 = mul(r2, r);
    const Dd r4 = mul(r2, r2);
    const Dd r5 = mul(r4, r);
    const double rh = r.hi;
    const double q = -1.0 / 6 + rh * (1.0 / 7 + rh * (-1.0 / 8 + rh * (1.0 / 9 + rh * (-1.0 / 10 + rh / 11))));
    Dd log_u = add(mul(r5, one_fifth), r5.hi * rh * q);
    log_u = add(Dd{-r4.hi / 4, -r4.lo / 4}, log_u);
    log_u = add(mul(r3, one_third), log_u);
    log_u = add(Dd{-r2.hi / 2, -r2.lo / 2}, log_u);
    log_u = add(r, log_u);
    log_u = add(log_table.minus_log_inverse_c[i], log_u);
    return add(mul(ln2, static_cast<double>(exponent)), log_u);
}

// exp t = 2^k * the value returned, in [0.99, 2.01], for |t| < 708:
// t = (256 k + j) ln2/256 + r, |r| <= ln2/512 (a little more, from the
// rounding of n), and exp t = 2^k 2^(j/256) exp r.
Dd exp_of(Dd t, int& k)
{
    const double n = nearest_whole(t.hi * (exp_steps / ln2.hi));
    const Dd r = add(t, mul(ln2, -n / exp_steps));
    // exp r = 1 + r + r^2/2 + r^3/6 + r^4 e(r): to r^3 in double-double, the
    // rest (below 2^-42) in double, to r^9.
    const Dd r2 = mul(r, r);
    const Dd r3 = mul(r2, r);
    const double rh = r.hi;
    const double e =
        1.0 / 24 + rh * (1.0 / 120 + rh * (1.0 / 720 + rh * (1.0 / 5040 + rh * (1.0 / 40320 + rh / 362880))));
    Dd exp_r = add(mul(r3, one_sixth), r2.hi * r2.hi * e);
    exp_r = add(Dd{r2.hi / 2, r2.lo / 2}, exp_r);
    exp_r = add(r, exp_r);
    exp_r = add(exp_r, 1.0);
    const auto whole = static_cast<int>(n);
    const int j = whole & (exp_steps - 1);
    k = (whole - j) / exp_steps;
    return mul(exp_table.power[j], exp_r);
}

// The fast path's bound on its relative error: more than 2^10 times the
// error its steps can make (each double-double step about 2^-104, and
// y log x, at most 2^10 in size, turns those of the logarithm into
// relative errors of the result: below 2^-92 in all).
constexpr double fast_bound = 0x1p-80;

}  // namespace

constexpr PowFirstPhaseTables pow_first_phase_tables = make_first_phase_tables();

namespace {

// The C runtime finds the CPU's features once, at start-up; this reads
// what it found.
bool fused_kernel_runs_here()
{
#if defined(__aarch64__)
    return true;
#elif defined(__x86_64__)
    // The fused kernel is VEX-encoded, so the system must keep AVX state too.
    return __builtin_cpu_supports("avx") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

}  // namespace

bool pow_kernel_available(PowKernel kernel)
{
    return kernel == PowKernel::plain || fused_kernel_runs_here();
}

PowKernel pow_kernel_for_this_cpu()
{
    return fused_kernel_runs_here() ? PowKernel::fused : PowKernel::plain;
}

bool pow_first_phase(PowKernel kernel, double x, double y, double& result)
{
    return kernel == PowKernel::fused ? pow_first_phase_fused(x, y, result) : pow_first_phase_plain(x, y, result);
}

PowFirstPhaseValue pow_first_phase_value(PowKernel kernel, double x, double y)
{
    return kernel == PowKernel::fused ? pow_first_phase_value_fused(x, y) : pow_first_phase_value_plain(x, y);
}

PowApproximation pow_double_double(double x, double y)
{
    int k = 0;
    const Dd scaled = exp_of(mul(log_of(x), y), k);
    return {scaled.hi, scaled.lo, k};
}

bool exp_first_phase(PowKernel kernel, double t, double& result)
{
    return kernel == PowKernel::fused ? exp_first_phase_fused(t, result) : exp_first_phase_plain(t, result);
}

double portable_exp(double t)
{
    // The first phase decides nearly every t, at a fraction of the
    // double-double steps' cost, and gives the same double where it does.
    double result = 0;
    if (fused_kernel_runs_here() ? exp_first_phase_fused(t, result) : exp_first_phase_plain(t, result)) {
        return result;
    }
    return portable_exp_by_double_double(t);
}

double portable_exp_by_double_double(double t)
{
    if (std::isnan(t)) {
        return t;
    }
    if (t > 709.8) {
        return HUGE_VAL;
    }
    if (t < -745.2) {
        return 0.0;
    }
    int k = 0;
    const Dd scaled = exp_of(Dd{t, 0.0}, k);
    // 2^k in two halves, each a normal double: a k below -1022 then takes
    // the result into the subnormals by the last multiplication alone.
    const int first = k / 2;
    return (scaled.hi + scaled.lo) * power_of_two(first) * power_of_two(k - first);
}

bool pow_fast_path(double x, double y, double& result)
{
    const Dd t = mul(log_of(x), y);
    // Results beyond the normal range go to the slow path, which rounds
    // them to the subnormal grid or to infinity; so do huge exponents.
    if (!(std::fabs(t.hi) < 708.0)) {
        return false;
    }
    int k = 0;
    const Dd scaled = exp_of(t, k);  // in [0.99, 2.01]
    const double margin = fast_bound * scaled.hi;
    const double low = scaled.hi + (scaled.lo - margin);
    const double high = scaled.hi + (scaled.lo + margin);
    if (low != high) {
        return false;
    }
    // Exact: both the rounded value and 2^k are normal doubles here.
    result = low * power_of_two(k);
    return true;
}

namespace {

namespace mp = boost::multiprecision;
using Wide = mp::number<mp::cpp_bin_float<256, mp::digit_base_2>, mp::et_off>;
using Wider = mp::number<mp::cpp_bin_float<1024, mp::digit_base_2>, mp::et_off>;
// Fixed-size whole numbers, so that no path of the calculation allocates.
using Whole = mp::number<mp::cpp_int_backend<2048, 2048, mp::unsigned_magnitude, mp::unchecked, void>, mp::et_off>;

// value = odd * 2^exponent, for a finite non-zero double.
struct OddPart {
    std::uint64_t odd;
    int exponent;
};

OddPart odd_part(double value)
{
    int exponent = 0;
    const double m = std::frexp(std::fabs(value), &exponent);
    auto odd = static_cast<std::uint64_t>(std::ldexp(m, 64 - 11));
    exponent -= 64 - 11;
    while (odd % 2 == 0) {
        odd /= 2;
        ++exponent;
    }
    return {odd, exponent};
}

// True when x^y equals midpoint exactly (x > 0). With y = n / 2^k (n odd,
// or k = 0), that means x^n = midpoint^(2^k), odd parts and powers of two
// apart. It cannot hold for a k above 5: an odd number below 2^53 other than
// 1 is no 2^k-th power then, since 3^64 is above 2^53, and a power of two
// raised to such a y is a power of two or irrational.
bool is_exact_power(double x, double y, const OddPart& midpoint)
{
    int k = 0;
    double n = y;
    while (n != std::floor(n)) {
        if (++k > 5) {
            return false;
        }
        n *= 2;
    }
    const OddPart base = odd_part(x);
    const bool twos_match = static_cast<double>(base.exponent) * n == static_cast<double>(midpoint.exponent) * (1 << k);
    if (n < 0 || base.odd == 1) {
        // x^n has the odd part 1 / base.odd^|n|, a whole number only for 1.
        return base.odd == 1 && midpoint.odd == 1 && twos_match;
    }
    // midpoint^(2^k) has at most 54 * 32 bits, so larger powers differ.
    constexpr double bit_limit = 54.0 * 32 + 64;
    if (n * std::log2(static_cast<double>(base.odd)) > bit_limit) {
        return false;
    }
    const Whole base_power = mp::pow(Whole(base.odd), static_cast<unsigned>(n));
    const Whole midpoint_power = mp::pow(Whole(midpoint.odd), 1U << k);
    return twos_match && base_power == midpoint_power;
}

// The two doubles that every value within a relative `bound` of `value`
// rounds to; equal when the rounding is decided.
template <class Number>
bool rounds_alike(const Number& value, const Number& bound, double& result)
{
    const auto low = static_cast<double>(value - value * bound);
    const auto high = static_cast<double>(value + value * bound);
    result = low;
    return low == high;
}

template <class Number>
Number pow_in(double x, double y)
{
    return mp::exp(Number(y) * mp::log(Number(x)));
}

// exp t beyond e^710 is above every double; below e^-746 it is less than
// half the smallest subnormal. Boost's exp is not asked about those.
constexpr double overflow_log = 710;
constexpr double underflow_log = -746;

}  // namespace

double pow_slow_path(double x, double y)
{
    const Wide t = Wide(y) * mp::log(Wide(x));
    if (t > overflow_log) {
        return std::numeric_limits<double>::infinity();
    }
    if (t < underflow_log) {
        return 0;
    }
    double result = 0;
    // Boost's exp and log are good to a few units in their last place;
    // 2^32 of those is taken as the bound, with y log x up to 2^11 in size.
    const Wide wide = pow_in<Wide>(x, y);
    if (rounds_alike(wide, Wide(0x1p-210), result)) {
        return result;
    }
    const Wider wider = pow_in<Wider>(x, y);
    if (rounds_alike(wider, Wider(0x1p-970), result)) {
        return result;
    }
    // Within 2^-970 of a point halfway between two doubles: it is that
    // point itself, or no double input gets so close. Halfway goes to even.
    const double low = static_cast<double>(wider * (1 - Wider(0x1p-970)));
    const double high = std::nextafter(low, std::numeric_limits<double>::infinity());
    // low = significand * 2^lowest_bit, and the midpoint above it is
    // (2 significand + 1) * 2^(lowest_bit - 1).
    const int lowest_bit = low == 0 ? -1074 : std::max(std::ilogb(low) - 52, -1074);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(low, -lowest_bit));
    if (is_exact_power(x, y, {2 * significand + 1, lowest_bit - 1})) {
        return significand % 2 == 0 ? low : high;
    }
    return wider < (Wider(low) + Wider(high)) / 2 ? low : high;
}

double correctly_rounded_pow(double x, double y)
{
    // The common case straight to the first phase, by this CPU's kernel.
    constexpr double largest = std::numeric_limits<double>::max();
    if (x > 0 && x <= largest && x != 1 && y != 0 && y >= -largest && y <= largest) {
        double result = 0;
        const bool decided =
            fused_kernel_runs_here() ? pow_first_phase_fused(x, y, result) : pow_first_phase_plain(x, y, result);
        if (decided || pow_fast_path(x, y, result)) {
            return result;
        }
        return pow_slow_path(x, y);
    }
    return correctly_rounded_pow_using(pow_kernel_for_this_cpu(), x, y);
}

namespace {

double pow_of_positive(PowKernel kernel, double x, double y)
{
    double result = 0;
    if (pow_first_phase(kernel, x, y, result) || pow_fast_path(x, y, result)) {
        return result;
    }
    return pow_slow_path(x, y);
}

}  // namespace

double correctly_rounded_pow_using(PowKernel kernel, double x, double y)
{
    // The common case first: a finite base above 0 other than 1, and a
    // finite exponent other than 0.
    constexpr double largest = std::numeric_limits<double>::max();
    if (x > 0 && x <= largest && x != 1 && y != 0 && y >= -largest && y <= largest) {
        return pow_of_positive(kernel, x, y);
    }
    // The special operands as C's pow has them.
    if (y == 0 || x == 1) {
        return 1;
    }
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    const bool y_is_integer = std::isfinite(y) && y == std::floor(y);
    const bool y_is_odd = y_is_integer && std::fabs(y) < 0x1p53 && std::fmod(y, 2.0) != 0;
    if (x < 0 && std::isfinite(x)) {
        if (!y_is_integer && std::isfinite(y)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double magnitude = correctly_rounded_pow_using(kernel, -x, y);
        return y_is_odd ? -magnitude : magnitude;
    }
    if (std::isinf(y)) {
        const double size = std::fabs(x);
        if (size == 1) {
            return 1;
        }
        return (size > 1) == (y > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (x == 0 || std::isinf(x)) {
        // Zero and infinity of either sign, a finite y.
        const bool large = std::isinf(x) == (y > 0);
        const double magnitude = large ? std::numeric_limits<double>::infinity() : 0.0;
        return std::signbit(x) && y_is_odd ? -magnitude : magnitude;
    }
    return pow_of_positive(kernel, x, y);
}
