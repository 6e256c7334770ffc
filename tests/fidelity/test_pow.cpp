// correctly_rounded_pow against mpfr_pow: the power rule's own operands,
// operands over the whole double range, with each kernel of the first phase
// (plain, and fused where the CPU has FMA), each phase alone, the first
// phase's values against its bound, exact results and exact halfway cases,
// and the special operands.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "gas/correctly_rounded_pow.h"
#include "reference.h"

namespace {

constexpr double power_rule_exponent = -1.4667;
constexpr double inf = std::numeric_limits<double>::infinity();

// Bit for bit; any NaN equals any NaN.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

struct Operands {
    double x;
    double y;
};

// Five kinds, in turn: the power rule's bases; moderate bases and
// exponents; bases over the whole range with small exponents; whole
// exponents; bases next to 1 with huge exponents. Many land near overflow
// or in the subnormal range.
Operands random_operands(std::mt19937_64& engine, int kind)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    switch (kind % 5) {
    case 0:
        return {4.554 + unit(engine) * (11.691 - 4.554), power_rule_exponent};
    case 1:
        return {std::exp(unit(engine) * 40 - 20), (unit(engine) - 0.5) * 80};
    case 2:
        return {std::ldexp(1 + unit(engine), static_cast<int>(engine() % 2098) - 1074), (unit(engine) - 0.5) * 3};
    case 3:
        return {unit(engine) * 100, static_cast<double>(static_cast<std::int64_t>(engine() % 400) - 200)};
    default:
        return {1 + (unit(engine) - 0.5) * 1e-6, (unit(engine) - 0.5) * 2e9};
    }
}

std::string shown(const Operands& o)
{
    char text[80];
    std::snprintf(text, sizeof text, "pow(%a, %a)", o.x, o.y);
    return text;
}

// The kernels of the first phase this CPU can run: the plain one always,
// the fused one where the CPU has FMA (on this machine; a CPU without it
// tests the plain one alone, and says so).
std::vector<PowKernel> kernels_here()
{
    std::vector<PowKernel> kernels = {PowKernel::plain};
    if (pow_kernel_available(PowKernel::fused)) {
        kernels.push_back(PowKernel::fused);
    } else {
        std::printf("  this CPU has no fused multiply-add: the fused kernel is not tested here\n");
    }
    return kernels;
}

const char* kernel_name(PowKernel kernel)
{
    return kernel == PowKernel::fused ? "fused kernel" : "plain kernel";
}

TEST(CorrectlyRoundedPow, RandomOperandsGiveTheNearestDoubleWithEitherKernel)
{
    constexpr int count = 500000;
    const std::vector<PowKernel> kernels = kernels_here();
    int wrong = 0;
    int platform_differs[5] = {};
    std::mt19937_64 engine(20261223);
    for (int i = 0; i < count; ++i) {
        const Operands o = random_operands(engine, i);
        const double expected = reference_pow(o.x, o.y);
        for (const PowKernel kernel : kernels) {
            const double result = correctly_rounded_pow_using(kernel, o.x, o.y);
            if (!same(result, expected) && ++wrong <= 10) {
                ADD_FAILURE() << shown(o) << " gives " << result << " by the " << kernel_name(kernel)
                              << ", the nearest double is " << expected;
            }
        }
        platform_differs[i % 5] += same(std::pow(o.x, o.y), expected) ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(pow_kernel_for_this_cpu() == kernels.back());
    std::printf(
        "  the platform's pow differed from the nearest double in %d, %d, %d, %d and %d of %d cases of "
        "each kind\n",
        platform_differs[0], platform_differs[1], platform_differs[2], platform_differs[3], platform_differs[4],
        count / 5);
}

// The slow path alone must be right on its own, wherever the fast path
// would have answered; and the fast path, where it answers.
TEST(CorrectlyRoundedPow, EachPathAloneGivesTheNearestDouble)
{
    std::mt19937_64 engine(7);
    int fast_answers = 0;
    constexpr int count = 2000;
    for (int i = 0; i < count; ++i) {
        const Operands o = random_operands(engine, i);
        const double expected = reference_pow(o.x, o.y);
        EXPECT_TRUE(same(pow_slow_path(o.x, o.y), expected)) << shown(o);
        double fast = 0;
        if (pow_fast_path(o.x, o.y, fast)) {
            ++fast_answers;
            EXPECT_TRUE(same(fast, expected)) << shown(o);
        }
    }
    // It declines only results outside the normal range.
    EXPECT_GT(fast_answers, count / 2);
}

// The fast path keeps a result when the 2^-80 interval around its value
// rounds alike; that is sound only while the value itself is much closer.
TEST(CorrectlyRoundedPow, FastPathValueIsWithinItsBound)
{
    std::mt19937_64 engine(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    mpfr_t base;
    mpfr_t exponent;
    mpfr_t exact;
    mpfr_t approximation;
    mpfr_inits2(300, base, exponent, exact, approximation, static_cast<mpfr_ptr>(nullptr));
    double worst = 0;
    Operands worst_operands{};
    for (int i = 0; i < 200000; ++i) {
        Operands o = random_operands(engine, i);
        if (i % 5 == 4) {
            // Bases next to 1, with exponents that make y log x large.
            o = {1 + (unit(engine) - 0.5) * 1e-2, (unit(engine) - 0.5) * 2e5};
        }
        if (!(std::fabs(o.y * std::log(o.x)) < 700)) {
            continue;
        }
        const PowApproximation value = pow_double_double(o.x, o.y);
        mpfr_set_d(base, o.x, MPFR_RNDN);
        mpfr_set_d(exponent, o.y, MPFR_RNDN);
        mpfr_pow(exact, base, exponent, MPFR_RNDN);
        mpfr_set_d(approximation, value.hi, MPFR_RNDN);
        mpfr_add_d(approximation, approximation, value.lo, MPFR_RNDN);
        mpfr_mul_2si(approximation, approximation, value.exponent, MPFR_RNDN);
        mpfr_sub(approximation, approximation, exact, MPFR_RNDN);
        mpfr_div(approximation, approximation, exact, MPFR_RNDN);
        const double error = std::fabs(mpfr_get_d(approximation, MPFR_RNDN));
        if (error > worst) {
            worst = error;
            worst_operands = o;
        }
    }
    mpfr_clears(base, exponent, exact, approximation, static_cast<mpfr_ptr>(nullptr));
    std::printf("  the fast path's worst relative error: 2^%.1f\n", std::log2(worst));
    EXPECT_LT(worst, 0x1p-88) << shown(worst_operands);
}

// The first phase keeps a value when every value within its bound rounds
// alike; that is sound only while the value is within the bound. Each
// kernel's value is held to a quarter of its bound here, over the five kinds
// of operands and bases next to 1 with exponents that make y log x large.
TEST(CorrectlyRoundedPow, FirstPhaseValueIsWellWithinItsBoundOnEitherKernel)
{
    mpfr_t base;
    mpfr_t exponent;
    mpfr_t exact;
    mpfr_t approximation;
    mpfr_inits2(300, base, exponent, exact, approximation, static_cast<mpfr_ptr>(nullptr));
    for (const PowKernel kernel : kernels_here()) {
        std::mt19937_64 engine(13);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        double worst_share = 0;
        double worst_error = 0;
        double worst_power_rule = 0;
        Operands worst_operands{};
        for (int i = 0; i < 300000; ++i) {
            Operands o = random_operands(engine, i);
            if (i % 6 == 5) {
                o = {1 + (unit(engine) - 0.5) * 1e-2, (unit(engine) - 0.5) * 2e5};
            }
            const PowFirstPhaseValue value = pow_first_phase_value(kernel, o.x, o.y);
            if (!value.valid) {
                continue;
            }
            mpfr_set_d(base, o.x, MPFR_RNDN);
            mpfr_set_d(exponent, o.y, MPFR_RNDN);
            mpfr_pow(exact, base, exponent, MPFR_RNDN);
            mpfr_set_d(approximation, value.hi, MPFR_RNDN);
            mpfr_add_d(approximation, approximation, value.lo, MPFR_RNDN);
            mpfr_mul_2si(approximation, approximation, value.exponent, MPFR_RNDN);
            mpfr_sub(approximation, approximation, exact, MPFR_RNDN);
            mpfr_div(approximation, approximation, exact, MPFR_RNDN);
            const double error = std::fabs(mpfr_get_d(approximation, MPFR_RNDN));
            worst_error = std::max(worst_error, error);
            if (i % 5 == 0 && i % 6 != 5) {
                worst_power_rule = std::max(worst_power_rule, error);
            }
            if (error / value.bound > worst_share) {
                worst_share = error / value.bound;
                worst_operands = o;
            }
        }
        std::printf(
            "  %s: worst relative error 2^%.1f (2^%.1f on the power rule's bases), at most %.3f of its "
            "bound\n",
            kernel_name(kernel), std::log2(worst_error), std::log2(worst_power_rule), worst_share);
        EXPECT_LT(worst_share, 0.25) << kernel_name(kernel) << " " << shown(worst_operands);
    }
    mpfr_clears(base, exponent, exact, approximation, static_cast<mpfr_ptr>(nullptr));
}

// Where the first phase answers it gives the nearest double, and on the
// power rule's own bases it nearly always answers.
TEST(CorrectlyRoundedPow, FirstPhaseAloneGivesTheNearestDoubleAndDecidesThePowerRule)
{
    for (const PowKernel kernel : kernels_here()) {
        std::mt19937_64 engine(5);
        int answered_power_rule = 0;
        int power_rule_cases = 0;
        for (int i = 0; i < 50000; ++i) {
            const Operands o = random_operands(engine, i);
            double result = 0;
            if (pow_first_phase(kernel, o.x, o.y, result)) {
                ASSERT_TRUE(same(result, reference_pow(o.x, o.y))) << kernel_name(kernel) << " " << shown(o);
                answered_power_rule += i % 5 == 0 ? 1 : 0;
            }
            power_rule_cases += i % 5 == 0 ? 1 : 0;
        }
        EXPECT_GT(answered_power_rule, power_rule_cases * 999 / 1000) << kernel_name(kernel);
        std::printf("  %s: the first phase decided %d of %d power-rule cases\n", kernel_name(kernel),
                    answered_power_rule, power_rule_cases);
    }
}

// x^y exactly a double, or exactly halfway between two: the fast path
// cannot decide those, and the slow path must round halfway to even.
TEST(CorrectlyRoundedPow, ExactResultsAndExactHalfwayCases)
{
    const struct {
        Operands operands;
        double expected;
    } cases[] = {
        {{4, 0.5}, 2},
        {{9, 0.5}, 3},
        {{3, 33}, 5559060566555523.0},
        {{0x1p-1000, 0.5}, 0x1p-500},
        {{0.5, 1074}, 0x1p-1074},
        // Halfway cases, whose 54-bit odd results must go to the even side:
        // (2^27 - 1)^2 = 2^54 - 2^28 + 1 down to 2^54 - 2^28, and
        // 208067^3 = 9007610865436763 up to ...764.
        {{134217727, 2}, 18014398241046528.0},
        {{208067, 3}, 9007610865436764.0},
        // (3 * 2^-215)^5 = 121.5 * 2^-1074 up to 122 * 2^-1074, and
        // (5 * 2^-215)^5 = 1562.5 * 2^-1074 down to 1562 * 2^-1074;
        // 2^-1075, halfway between 0 and 2^-1074, to 0.
        {{3 * 0x1p-215, 5}, 122 * 0x1p-1074},
        {{5 * 0x1p-215, 5}, 1562 * 0x1p-1074},
        {{0x1p-43, 25}, 0},
        {{0x1p43, -25}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(same(reference_pow(c.operands.x, c.operands.y), c.expected)) << "reference " << shown(c.operands);
        EXPECT_TRUE(same(correctly_rounded_pow(c.operands.x, c.operands.y), c.expected)) << shown(c.operands);
        double fast = 0;
        EXPECT_FALSE(c.expected != 0 && std::fabs(c.expected) < 0x1p-1022 &&
                     pow_fast_path(c.operands.x, c.operands.y, fast))
            << shown(c.operands) << ": a subnormal result is the slow path's";
    }
}

TEST(CorrectlyRoundedPow, SpecialOperandsGiveWhatCsPowGives)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Operands cases[] = {
        {1, nan},   {nan, 0},      {nan, 1},        {2, nan},       {0, -1},         {-0.0, -3},
        {-0.0, -2}, {0, 3},        {-0.0, 3},       {-0.0, 0.5},    {inf, -2},       {inf, 0.5},
        {-inf, 3},  {-inf, 2},     {-inf, -3},      {-inf, -0.5},   {0.5, inf},      {0.5, -inf},
        {2, inf},   {2, -inf},     {-1, inf},       {-1, -inf},     {-2, 3},         {-2, 0.5},
        {-2, -3},   {-8, 1.0 / 3}, {-1e300, 1e300}, {1e300, 1e300}, {1e-300, 1e300}, {1.0000001, 1e300},
        {2, 1024},  {2, -1075},    {2, -1076},      {-2, 1025},     {1, inf},        {1, -inf},
    };
    for (const Operands& o : cases) {
        const double result = correctly_rounded_pow(o.x, o.y);
        EXPECT_TRUE(same(result, reference_pow(o.x, o.y)) || (std::isnan(result) && std::isnan(std::pow(o.x, o.y))))
            << shown(o) << " gives " << result;
        EXPECT_TRUE(same(result, std::pow(o.x, o.y))) << shown(o) << " gives " << result;
    }
}

}  // namespace

namespace {

// How far value lies from the exact e^t, in units of the last place of the
// double nearest e^t.
double ulps_from_exact_exp(double t, double value)
{
    mpfr_t exact;
    mpfr_t difference;
    mpfr_inits2(300, exact, difference, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(exact, t, MPFR_RNDN);
    mpfr_exp(exact, exact, MPFR_RNDN);
    const double nearest = mpfr_get_d(exact, MPFR_RNDN);
    mpfr_sub_d(difference, exact, value, MPFR_RNDN);
    const double ulp = std::nextafter(nearest, inf) - nearest;
    const double ulps = std::fabs(mpfr_get_d(difference, MPFR_RNDN)) / ulp;
    mpfr_clears(exact, difference, static_cast<mpfr_ptr>(nullptr));
    return ulps;
}

}  // namespace

// The DAK column's exponential: within one rounding of the exact value over
// the range it is used in and far beyond, and the limits of the double range
// as C's exp gives them.
TEST(PortableExp, StaysWithinOneRoundingOfTheExactValue)
{
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> dak_range(-26.0, 0.0);
    std::uniform_real_distribution<double> whole_range(-700.0, 700.0);
    // Its error before the rounding, 2^-92, leaves about one t in 2^40 that
    // is not given the nearest double; none of these is such a t.
    for (int i = 0; i < 100000; ++i) {
        const double t = i % 2 == 0 ? dak_range(engine) : whole_range(engine);
        ASSERT_LE(ulps_from_exact_exp(t, portable_exp(t)), 0.5) << "exp(" << t << ")";
    }
    const struct {
        double t;
        double expected;
    } limits[] = {{0.0, 1.0},  {-0.0, 1.0}, {1.0, std::numbers::e}, {710.0, inf}, {-746.0, 0.0},
                  {-inf, 0.0}, {inf, inf}};
    for (const auto& c : limits) {
        EXPECT_EQ(portable_exp(c.t), c.expected) << "exp(" << c.t << ")";
    }
    EXPECT_TRUE(std::isnan(portable_exp(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_GT(portable_exp(-740.0), 0.0);  // a subnormal, not zero
}

namespace {

// e^t to the nearest double by MPFR.
double nearest_exp(double t)
{
    mpfr_t exact;
    mpfr_init2(exact, 300);
    mpfr_set_d(exact, t, MPFR_RNDN);
    mpfr_exp(exact, exact, MPFR_RNDN);
    const double nearest = mpfr_get_d(exact, MPFR_RNDN);
    mpfr_clear(exact);
    return nearest;
}

}  // namespace

// The exp first phase, on either kernel: where it answers, the nearest
// double and the double-double steps' own double, bit for bit, so that
// portable_exp gives what it gave before the first phase; and it answers
// nearly every t, over the DAK column's range and the whole range.
TEST(PortableExp, FirstPhaseGivesTheDoubleDoubleStepsDoubleWhereItAnswers)
{
    for (const PowKernel kernel : kernels_here()) {
        std::mt19937_64 engine(11);
        std::uniform_real_distribution<double> dak_range(-26.0, 0.0);
        std::uniform_real_distribution<double> whole_range(-707.9, 707.9);
        int answered = 0;
        constexpr int cases = 1000000;
        for (int i = 0; i < cases; ++i) {
            const double t = i % 2 == 0 ? dak_range(engine) : whole_range(engine);
            double result = 0;
            if (!exp_first_phase(kernel, t, result)) {
                continue;
            }
            ++answered;
            ASSERT_TRUE(same(result, portable_exp_by_double_double(t))) << kernel_name(kernel) << " exp(" << t << ")";
            if (i % 10 == 0) {
                ASSERT_TRUE(same(result, nearest_exp(t))) << kernel_name(kernel) << " exp(" << t << ")";
            }
        }
        std::printf("  %s: the exp first phase answered %d of %d\n", kernel_name(kernel), answered, cases);
        EXPECT_GT(answered, cases / 1000 * 998) << kernel_name(kernel);
        // Beyond its range it leaves the limits to the double-double steps.
        double result = 0;
        EXPECT_FALSE(exp_first_phase(kernel, 708.0, result));
        EXPECT_FALSE(exp_first_phase(kernel, -708.0, result));
        EXPECT_FALSE(exp_first_phase(kernel, std::numeric_limits<double>::quiet_NaN(), result));
    }
}
