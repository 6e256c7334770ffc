// The calculation against the published figures: reduced conditions, the
// choice of rule at every bound, and the Z of every rule.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include "gas/gas_case.h"
#include "gas/steps.h"

namespace {

constexpr float gravity_065 = 0.65F;

class CaseTest : public ::testing::Test {
protected:
    void run_case(float temperature, float pressure, float gravity = gravity_065)
    {
        result = compute_case(GasInputs{temperature, pressure, gravity});
    }
    GasCase result{};
};

TEST_F(CaseTest, WorkedExampleGivesThePublishedFigures)
{
    run_case(100, 1000);
    EXPECT_FLOAT_EQ(result.reduced_pressure, 1.492327F);
    EXPECT_FLOAT_EQ(result.reduced_temperature, 1.496426F);
    EXPECT_FLOAT_EQ(result.z_factor, 0.864296F);
}

TEST_F(CaseTest, ZeroGravityUsesTheInterceptsAlone)
{
    run_case(100, 1000, 0.0F);
    EXPECT_NEAR(result.reduced_temperature, 3.5432, 0.00005);
    EXPECT_NEAR(result.reduced_pressure, 1.4893, 0.00005);
    EXPECT_EQ(result.reduced_temperature, store_single(560.0L / static_cast<long double>(158.051)));
    EXPECT_EQ(result.reduced_pressure, store_single(1000.0L / static_cast<long double>(671.468)));
}

TEST_F(CaseTest, AbsoluteZeroAndZeroPressureGiveExactZeros)
{
    run_case(-460, 0);
    EXPECT_EQ(result.reduced_temperature, 0.0F);
    EXPECT_EQ(result.reduced_pressure, 0.0F);
    EXPECT_EQ(result.z_factor, 1.0F);
}

struct ReducedCase {
    float input;
    double expected;
};

TEST_F(CaseTest, ReducedTemperatureDependsOnTemperatureAlone)
{
    const ReducedCase cases[] = {{-40, 1.1223}, {30, 1.3094}, {100, 1.4964}, {170, 1.6835}, {460, 2.4584}};
    for (const auto& c : cases) {
        run_case(c.input, 1000);
        EXPECT_NEAR(result.reduced_temperature, c.expected, 0.00005) << c.input << " deg F";
    }
}

TEST_F(CaseTest, ReducedPressureDependsOnPressureAlone)
{
    const ReducedCase cases[] = {{100, 0.1492},  {500, 0.7462},  {1000, 1.4923},   {1300, 1.9400},
                                 {2700, 4.0293}, {6000, 8.9540}, {12000, 17.9079}, {-500, -0.7462}};
    for (const auto& c : cases) {
        run_case(100, c.input);
        EXPECT_NEAR(result.reduced_pressure, c.expected, 0.00005) << c.input << " psia";
    }
}

// Inputs that land the stored values on the floats nearest the bounds.
TEST_F(CaseTest, StoredValuesLandOnTheFloatsNearestTheBounds)
{
    const struct {
        float temperature;
        float pressure;
        float tr;
        float pr;
    } cases[] = {
        {288.45F, 1300, 2.0F, 0},   {662.675F, 1300, 3.0F, 0},    {-10.93F, 1300, 1.2F, 0},
        {63.915F, 1300, 1.4F, 0},   {-67.06376F, 1300, 1.05F, 0}, {170, 804.1131F, 0, 1.2F},
        {170, 1876.2638F, 0, 2.8F}, {170, 3618.509F, 0, 5.4F},    {170, 134.01884F, 0, 0.2F},
    };
    for (const auto& c : cases) {
        run_case(c.temperature, c.pressure);
        if (c.tr != 0) {
            EXPECT_EQ(result.reduced_temperature, c.tr) << c.temperature << " deg F";
        }
        if (c.pr != 0) {
            EXPECT_EQ(result.reduced_pressure, c.pr) << c.pressure << " psia";
        }
    }
}

TEST_F(CaseTest, QuotientJustBelowPointTwoStoresJustAboveIt)
{
    const ReducedConditions reduced = compute_reduced_conditions(GasInputs{170, 134.01884F, gravity_065});
    const Extended q = reduced.pressure_quotient;
    EXPECT_LT(q, Extended(0.2));
    EXPECT_NEAR(to_double(q), 0.19999999924, 5e-12);
    EXPECT_GT(static_cast<double>(reduced.reduced_pressure), 0.2);
}

struct ZCase {
    float temperature;
    float pressure;
    double z;
};

// The grid of temperatures and pressures: every linear rule, the power rule
// and the low-pressure rule.
TEST_F(CaseTest, GridOfTemperaturesAndPressures)
{
    const ZCase cases[] = {
        {-40, 100, 1},         {-40, 500, 0.7729},  {-40, 1300, 0.4413},  {-40, 2700, 0.5740},  {-40, 6000, 1.1028},
        {-40, 12000, 1.9948},  {30, 100, 1},        {30, 500, 0.8765},    {30, 1300, 0.7005},   {30, 2700, 0.6726},
        {30, 6000, 1.0630},    {30, 12000, 1.7971}, {170, 100, 1},        {170, 500, 0.9499},   {170, 1300, 0.8856},
        {170, 2700, 0.8517},   {170, 6000, 1.0552}, {170, 12000, 1.5851}, {460, 100, 1},        {460, 500, 0.9915},
        {460, 1300, 0.9845},   {460, 2700, 0.9983}, {460, 6000, 1.1370},  {460, 12000, 1.4563}, {100, 1000, 0.8643},
        {170, 100000, 9.3574},
    };
    for (const auto& c : cases) {
        run_case(c.temperature, c.pressure);
        EXPECT_NEAR(result.z_factor, c.z, 0.00005) << c.temperature << " deg F, " << c.pressure << " psia";
    }
}

TEST_F(CaseTest, BoundsFallOnTheSideTheirFloatLies)
{
    const ZCase cases[] = {
        {170, 804.1131F, 0.9150},   // Pr just above 1.2: band B, B3
        {170, 1876.2638F, 0.8515},  // Pr just below 2.8: still band B
        {170, 3618.509F, 0.8448},   // Pr just above 5.4: power rule
        {-10.93F, 1300, 0.5999},    // Tr just above 1.2: B2
        {63.915F, 1300, 0.7839},    // Tr just below 1.4: B2
        {288.45F, 1300, 0.9657},    // Tr = 2 exactly: B3
        {662.675F, 1300, 1.0136},   // Tr = 3 exactly: B4
        {662.675F, 6000, 1.2073},   // Tr = 3 exactly: inside the power rule's range
        {170, 134.01884F, 0.9852},  // q below 0.2 sets 1, then A3 overrides it
        {-100, 134.01884F, 1},      // ... unless Tr is outside every band
        {-100, 50, 1},              // the low-pressure rule ignores Tr
        {100, -500, 1},
    };
    for (const auto& c : cases) {
        run_case(c.temperature, c.pressure);
        EXPECT_NEAR(result.z_factor, c.z, 0.00005) << c.temperature << " deg F, " << c.pressure << " psia";
    }
}

// No rule applies: Z is marked as having no value, never left from the case before.
TEST_F(CaseTest, NoRuleMarksZAsHavingNoValue)
{
    const ZCase outside[] = {{-100, 1000, 0}, {800, 1000, 0}, {-67.06376F, 1300, 0}, {-100, 6000, 0}};
    for (const auto& c : outside) {
        run_case(100, 1000);
        ASSERT_FLOAT_EQ(result.z_factor, 0.864296F);
        run_case(c.temperature, c.pressure);
        EXPECT_TRUE(std::isnan(result.z_factor)) << c.temperature << " deg F, " << c.pressure << " psia";
    }
    result = GasCase{};
    run_case(-100, 1000);
    EXPECT_TRUE(std::isnan(result.z_factor)) << "first case of a run";
    run_case(170, 500);
    EXPECT_NEAR(result.z_factor, 0.9499, 0.00005) << "a later case reports its own Z";
}

TEST_F(CaseTest, InfiniteInputsAreCarriedWithoutTrapping)
{
    const float inf = INFINITY;
    run_case(100, 1000, inf);
    EXPECT_EQ(result.reduced_temperature, 0.0F);
    EXPECT_EQ(result.reduced_pressure, 0.0F);
    EXPECT_TRUE(std::signbit(result.reduced_pressure));
    EXPECT_EQ(result.z_factor, 1.0F);

    run_case(170, inf);
    EXPECT_EQ(result.reduced_pressure, inf);
    EXPECT_EQ(result.z_factor, inf);

    // Infinity over infinity is an invalid operation: a NaN, quietly carried.
    run_case(inf, 1000, inf);
    EXPECT_TRUE(std::isnan(result.reduced_temperature));
    EXPECT_EQ(result.z_factor, 1.0F);
    run_case(inf, inf, inf);
    EXPECT_TRUE(std::isnan(result.reduced_pressure));
    EXPECT_TRUE(std::isnan(result.z_factor));
}

TEST(StoreSingle, RoundsToNearestAndOverflowsToInfinity)
{
    EXPECT_EQ(store_single(0.65L), 0.65F);
    EXPECT_EQ(store_single(1e39L), INFINITY);
    EXPECT_EQ(store_single(-1e39L), -INFINITY);
    EXPECT_EQ(store_single(1e-50L), 0.0F);
    const long double max = FLT_MAX;
    EXPECT_EQ(store_single(max + 0x1p102L), FLT_MAX) << "below the halfway point";
    EXPECT_EQ(store_single(max + 0x1p103L), INFINITY) << "the tie goes to the even side";
    EXPECT_EQ(store_single(-(max + 0x1p102L)), -FLT_MAX);
    EXPECT_TRUE(std::isnan(store_single(NAN)));
}

// The extended type's own rounding, on whichever type the build uses: ties
// to even at the 64th bit, subtractions whose operands' exponents differ by
// 64 to 66 (where Boost before 1.81 misrounded), and the one rounding to
// double that the square root and P/Z receive.
TEST(ExtendedType, RoundsLikeTheX87)
{
    const long double below_one = 0x1.fffffffffffffffep-1L;  // 1 - 2^-64
    const long double above_one = 0x1.0000000000000002p0L;   // 1 + 2^-63
    const struct {
        long double a;
        long double b;
        long double difference;
    } subtractions[] = {
        {1, 0x1p-65L, 1},                              // halfway: to the even 1
        {1, 0x1.0000000000000002p-65L, below_one},     // just past halfway
        {1, 0x1p-66L, 1},                              // below halfway
        {1, 0x1.0000000000000002p-64L, below_one},     // 1 - 2^-64 - 2^-127
        {above_one, 0x1p-65L, above_one},              // 1 + 3 * 2^-65: up
        {above_one, 0x1.8p-63L, below_one},            // exact
        {0x1p64L, 0x1.fffffffffffffffep-2L, 0x1p64L},  // exponents 66 apart
        {0x1p64L, 0x1p0L, 0x1.fffffffffffffffep63L},   // exact
    };
    for (const auto& row : subtractions) {
        const Extended difference = Extended(row.a) - Extended(row.b);
        EXPECT_TRUE(difference == Extended(row.difference))
            << static_cast<double>(row.a) << " - " << static_cast<double>(row.b);
    }
    EXPECT_TRUE(Extended(1) / Extended(3) * Extended(3) == Extended(1));
    EXPECT_TRUE(Extended(below_one) * Extended(below_one) == Extended(0x1.fffffffffffffffcp-1L));

    const double dmax = std::numeric_limits<double>::max();
    EXPECT_EQ(to_double(Extended(1) + Extended(0x1p-53)), 1.0) << "halfway: to the even 1";
    EXPECT_EQ(to_double(Extended(0x1.0000000000001p0) + Extended(0x1p-53)), 0x1.0000000000002p0) << "halfway, up";
    EXPECT_EQ(to_double(Extended(1) + Extended(0x1.004p-53)), 0x1.0000000000001p0) << "past halfway by 2^-63";
    EXPECT_EQ(to_double(Extended(dmax) * Extended(2)), INFINITY);
    EXPECT_EQ(to_double(Extended(dmax) + Extended(0x1p970)), INFINITY) << "halfway past the largest double";
    EXPECT_EQ(to_double(Extended(dmax) + Extended(0x1p969)), dmax);
}

}  // namespace
