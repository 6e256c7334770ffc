// The calculator against an independent MPFR evaluation of the same
// arithmetic: Tr, Pr and Z bit for bit, and the report byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "fidelity.h"
#include "gas/gas_case.h"
#include "near_midpoint_cases.h"
#include "reference.h"

namespace {

constexpr std::uint64_t seed = 20261222;
constexpr int random_count = 1000000;

void expect_no_mismatch(const Tally& tally, const char* what)
{
    EXPECT_EQ(tally.mismatches, 0U) << tally.mismatches << " of " << tally.cases << " " << what << " differ";
    for (const std::string& difference : tally.first_mismatches) {
        ADD_FAILURE() << difference;
    }
}

// The published figures, which the reference must give too: it is checked
// against them before it is trusted as the judge of the calculator.
struct Published {
    float temperature_f;
    float pressure_psia;
    double tr;  // 0 when not published
    double pr;
    double z;  // -1 when no rule applies
};

constexpr double no_rule = -1;

// Gravity 0.65 throughout; values to four decimals.
constexpr Published published[] = {
    {100, 1000, 1.4964, 1.4923, 0.8643},
    {-40, 100, 1.1223, 0.1492, 1},
    {-40, 500, 0, 0.7462, 0.7729},
    {-40, 1300, 0, 1.9400, 0.4413},
    {-40, 2700, 0, 4.0293, 0.5740},
    {-40, 6000, 0, 8.9540, 1.1028},
    {-40, 12000, 0, 17.9079, 1.9948},
    {30, 100, 1.3094, 0, 1},
    {30, 500, 0, 0, 0.8765},
    {30, 1300, 0, 0, 0.7005},
    {30, 2700, 0, 0, 0.6726},
    {30, 6000, 0, 0, 1.0630},
    {30, 12000, 0, 0, 1.7971},
    {170, 100, 1.6835, 0, 1},
    {170, 500, 0, 0, 0.9499},
    {170, 1300, 0, 0, 0.8856},
    {170, 2700, 0, 0, 0.8517},
    {170, 6000, 0, 0, 1.0552},
    {170, 12000, 0, 0, 1.5851},
    {460, 100, 2.4584, 0, 1},
    {460, 500, 0, 0, 0.9915},
    {460, 1300, 0, 0, 0.9845},
    {460, 2700, 0, 0, 0.9983},
    {460, 6000, 0, 0, 1.1370},
    {460, 12000, 0, 0, 1.4563},
    {170, 100000, 0, 149.2327, 9.3574},
    {-100, 1000, 0.9620, 1.4923, no_rule},
    {800, 1000, 3.3670, 0, no_rule},
    {-100, 50, 0.9620, 0.0746, 1},
    {100, -500, 0, -0.7462, 1},
    {170, 804.1131F, 0, 1.2000, 0.9150},
    {170, 1876.2638F, 0, 2.8000, 0.8515},
    {170, 3618.509F, 0, 5.4000, 0.8448},
    {-10.93F, 1300, 1.2000, 0, 0.5999},
    {63.915F, 1300, 1.4000, 0, 0.7839},
    {288.45F, 1300, 2.0, 0, 0.9657},
    {662.675F, 1300, 3.0, 0, 1.0136},
    {662.675F, 6000, 0, 0, 1.2073},
    {-67.06376F, 1300, 1.0500, 0, no_rule},
    {170, 134.01884F, 0, 0.2000, 0.9852},
    {-100, 134.01884F, 0, 0, 1},
};

TEST(Reference, GivesThePublishedFigures)
{
    for (const Published& c : published) {
        const ReferenceCase r = reference_case(c.temperature_f, c.pressure_psia, 0.65F);
        const std::string where = std::to_string(c.temperature_f) + " deg F, " + std::to_string(c.pressure_psia);
        if (c.tr != 0) {
            EXPECT_NEAR(r.reduced_temperature, c.tr, 0.00005) << where;
        }
        if (c.pr != 0) {
            EXPECT_NEAR(r.reduced_pressure, c.pr, 0.00005) << where;
        }
        if (c.z == no_rule) {
            EXPECT_FALSE(r.has_z) << where;
        } else {
            ASSERT_TRUE(r.has_z) << where;
            EXPECT_NEAR(r.z_factor, c.z, 0.00005) << where;
        }
    }
}

TEST(Reference, LandsOnTheFloatsNextToTheBounds)
{
    EXPECT_EQ(reference_reduced_temperature(288.45F, 0.65F), 2.0F);
    EXPECT_EQ(reference_reduced_temperature(662.675F, 0.65F), 3.0F);
    EXPECT_EQ(reference_reduced_temperature(-10.93F, 0.65F), 1.2F);
    EXPECT_EQ(reference_reduced_temperature(63.915F, 0.65F), 1.4F);
    EXPECT_EQ(reference_reduced_temperature(-67.06376F, 0.65F), 1.05F);
    EXPECT_EQ(reference_reduced_pressure(804.1131F, 0.65F), 1.2F);
    EXPECT_EQ(reference_reduced_pressure(1876.2638F, 0.65F), 2.8F);
    EXPECT_EQ(reference_reduced_pressure(3618.509F, 0.65F), 5.4F);
    const ReferenceCase window = reference_case(-100, 134.01884F, 0.65F);
    EXPECT_EQ(window.reduced_pressure, 0.2F);
    EXPECT_TRUE(window.quotient_below_bound);
}

TEST(Reference, WorkedExampleReport)
{
    const ReferenceCase r = reference_case(100, 1000, 0.65F);
    EXPECT_EQ(reference_report(1000, r),
              "\n                     Reduced pressure    = 1.492327"
              "\n                     Reduced temperature = 1.496426"
              "\n                     Z factor            = 0.864296"
              "\n                     Supercomp.          = 1.075644"
              "\n                     P/Z                 =  1157");
}

TEST(Reference, FormatTable)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } table[] = {
        {1, 6, "1.000000"},
        {0.2454, 6, "0.245400"},
        {0.0, 6, "0.000000"},
        {-0.0, 6, "0.000000"},
        {-0.0000001, 6, "-0.000000"},
        {0.0, 0, "    0"},
        {-0.0, 0, "    0"},
        {100.5, 0, "  101"},
        {2.5, 0, "    3"},
        {-2.5, 0, "   -3"},
        {1234.4, 0, " 1234"},
        {99999.5, 0, "100000"},
        {123456, 0, "123456"},
        {900, 0, "  900"},
        {0.1234565, 6, "0.123457"},
        {std::numeric_limits<double>::infinity(), 6, "  inf"},
        {-std::numeric_limits<double>::infinity(), 0, " -inf"},
        {std::nan(""), 6, "  nan"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(reference_number(row.value, row.decimals), row.text) << row.value;
    }
}

// The near-midpoint table's figures are the reference's at 64 bits, and the
// arithmetic each row names does print other digits: the reference at 53
// bits (plain double) or 113 (binary128).
TEST(Reference, NearMidpointTableDefeatsTheArithmeticItNames)
{
    const auto report_at = [](int bits, const NearMidpointCase& c) {
        set_reference_extended_bits(bits);
        const std::string text =
            reference_report(c.pressure_psia, reference_case(c.temperature_f, c.pressure_psia, c.gravity));
        set_reference_extended_bits(64);
        return text;
    };
    for (const NearMidpointCase& c : near_midpoint_cases) {
        const std::string where = std::to_string(c.temperature_f) + " deg F, " + std::to_string(c.pressure_psia) +
                                  " psia, gravity " + std::to_string(c.gravity);
        const std::string extended = report_at(64, c);
        std::string figures;
        for (const char* figure : c.figures) {
            figures += std::string("= ") + figure;
        }
        std::string shown;
        for (std::size_t at = extended.find("= "); at != std::string::npos; at = extended.find("= ", at + 1)) {
            shown += extended.substr(at, extended.find('\n', at) - at);
        }
        EXPECT_EQ(shown, figures) << where;
        const bool by_double = c.defeats == Defeats::plain_double || c.defeats == Defeats::both;
        const bool by_binary128 = c.defeats == Defeats::binary128 || c.defeats == Defeats::both;
        EXPECT_EQ(report_at(53, c) != extended, by_double) << where;
        EXPECT_EQ(report_at(113, c) != extended, by_binary128) << where;
        EXPECT_EQ(compare_case({c.temperature_f, c.pressure_psia, c.gravity}), "") << where;
    }
}

TEST(Fidelity, PublishedCases)
{
    Tally tally;
    for (const Published& c : published) {
        count_case(tally, {c.temperature_f, c.pressure_psia, 0.65F});
    }
    // Gravity 0, where the pseudo-critical values are the intercepts.
    count_case(tally, {100, 1000, 0.0F});
    count_case(tally, {-460, 0, 0.65F});
    expect_no_mismatch(tally, "published cases");
}

TEST(Fidelity, EveryBoundAndItsNeighbours)
{
    const BoundSearch search = bound_cases(seed, 6);
    // Every target is reached, at the gravity or at one a few ulps away.
    for (const std::string& miss : search.misses) {
        ADD_FAILURE() << miss;
    }
    Tally tally;
    for (const Inputs& inputs : search.cases) {
        count_case(tally, inputs);
    }
    std::printf("  %d of %d bound targets reached at their gravity, %d more nearby; %llu cases\n  by rule: %s\n",
                search.targets_hit, search.targets_sought, search.targets_hit_nearby,
                static_cast<unsigned long long>(tally.cases), rule_histogram(tally).c_str());
    expect_no_mismatch(tally, "bound cases");
}

TEST(Fidelity, QuotientWindowBelowPointTwo)
{
    const std::vector<Inputs> cases = window_cases(seed, 300);
    EXPECT_GE(cases.size(), 100U);
    Tally tally;
    for (const Inputs& inputs : cases) {
        const ReferenceCase r = reference_case(inputs.temperature_f, inputs.pressure_psia, inputs.gravity);
        ASSERT_TRUE(r.quotient_below_bound && r.reduced_pressure >= 0.2) << inputs.pressure_psia;
        count_case(tally, inputs);
    }
    std::printf("  %llu window cases\n", static_cast<unsigned long long>(tally.cases));
    expect_no_mismatch(tally, "window cases");
}

TEST(Fidelity, SpecialInputs)
{
    Tally tally;
    for (const Inputs& inputs : special_cases()) {
        count_case(tally, inputs);
    }
    expect_no_mismatch(tally, "special cases");
}

TEST(Fidelity, StoreRounding)
{
    const long double flt_max = std::numeric_limits<float>::max();
    const long double half_ulp_at_max = 0x1p103L;
    const long double smallest = std::numeric_limits<float>::denorm_min();
    const long double values[] = {
        flt_max,
        flt_max + half_ulp_at_max,
        flt_max + half_ulp_at_max - 0x1p40L,
        flt_max + half_ulp_at_max + 0x1p40L,
        -(flt_max + half_ulp_at_max),
        -(flt_max + half_ulp_at_max - 0x1p40L),
        smallest,
        smallest / 2,
        smallest / 2 * (1 + 0x1p-60L),
        smallest * 1.5L,
        smallest * 2.5L,
        0x1p-126L * (1 - 0x1p-25L),
        1 + 0x1p-24L,
        1 + 0x1p-24L + 0x1p-63L,
        0.2L,
        -0.0L,
        std::numeric_limits<long double>::infinity(),
    };
    for (const long double value : values) {
        const float product = store_single(value);
        const float reference = reference_store(value);
        EXPECT_EQ(std::signbit(product), std::signbit(reference)) << static_cast<double>(value);
        EXPECT_EQ(product, reference) << static_cast<double>(value);
    }
}

TEST(Fidelity, NumberFormatting)
{
    std::mt19937_64 engine(seed);
    Tally tally;
    for (const double value : number_cases(engine, 200000)) {
        count_number(tally, value, 6);
        count_number(tally, value, 0);
    }
    expect_no_mismatch(tally, "numbers");
}

TEST(Fidelity, RandomCases)
{
    std::mt19937_64 engine(seed);
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < random_count; ++i) {
        count_case(tally, random_case(engine));
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("  %llu random cases in %.1f s\n  by rule: %s\n", static_cast<unsigned long long>(tally.cases),
                elapsed.count(), rule_histogram(tally).c_str());
    expect_no_mismatch(tally, "random cases");
    // Every rule, and the case of no rule, is exercised many times over.
    for (const std::uint64_t count : tally.by_rule) {
        EXPECT_GE(count, 1000U) << rule_histogram(tally);
    }
}

}  // namespace
