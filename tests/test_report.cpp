// Report formatting: two-step rounding, signs, widths, and the five lines.
#include <gtest/gtest.h>
#include <cmath>
#include <string>

#include "case_text/report.h"
#include "gas/report_figures.h"
#include "near_midpoint_cases.h"

namespace {

std::string formatted(double value, int decimals)
{
    char out[format_capacity];
    return {out, format_number(out, value, decimals)};
}

// A figure as the report shows it: padded as format_number pads, in the
// notation a column gives it.
std::string column_formatted(double value, int decimals)
{
    char out[format_capacity];
    const std::size_t length = format_column_figure(out, value, decimals);
    const std::string text(out, length);
    return length < 5 ? std::string(5 - length, ' ') + text : text;
}

std::string report(const GasInputs& inputs)
{
    char out[report_capacity];
    return {out, format_report(out, fill_row(inputs, 0, {}))};
}

struct FormatCase {
    double value;
    int decimals;
    const char* text;
};

TEST(FormatNumber, TheFormatTable)
{
    const FormatCase cases[] = {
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
        {99.5, 0, "  100"},
        {-0.4, 0, "   -0"},
        {0.5, 0, "    1"},
        {0.49, 0, "    0"},
        {99.9999995, 6, "100.000000"},
        {-1.0000005, 6, "-1.000001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatted(c.value, c.decimals), c.text) << c.value;
    }
}

// The first rounding is to 16 significant digits: 0.1234565 is stored as
// 0.12345649999999999..., which those 16 digits turn into ...6500, and the
// second rounding takes that half upwards. One rounding would give 0.123456.
TEST(FormatNumber, RoundsTwiceThroughSixteenDigits)
{
    ASSERT_LT(0.1234565, 0.12345650000000000L);
    EXPECT_EQ(formatted(0.1234565, 6), "0.123457");
    EXPECT_EQ(formatted(1.0000004999999998, 6), "1.000001") << "16 digits make it exactly ...5";
    EXPECT_EQ(formatted(9.9999995, 6), "9.999999") << "16 digits make it ...4999999";
    EXPECT_EQ(formatted(5e-7, 6), "0.000001");
    EXPECT_EQ(formatted(-5e-7, 6), "-0.000001");
    EXPECT_EQ(formatted(1e20, 0), "100000000000000000000");
    EXPECT_EQ(formatted(123456789012345678.0, 0), "123456789012345700");
    EXPECT_EQ(formatted(3.4028234663852886e38, 6).size(), 39U + 7U);
}

TEST(FormatNumber, InfinitiesAndNanAreSpelledOutRightAligned)
{
    EXPECT_EQ(formatted(INFINITY, 6), "  inf");
    EXPECT_EQ(formatted(-INFINITY, 6), " -inf");
    EXPECT_EQ(formatted(NAN, 0), "  nan");
    EXPECT_EQ(formatted(-NAN, 6), "  nan");
}

TEST(Report, WorkedExample)
{
    EXPECT_EQ(report({100, 1000, 0.65F}),
              "\n                     Reduced pressure    = 1.492327"
              "\n                     Reduced temperature = 1.496426"
              "\n                     Z factor            = 0.864296"
              "\n                     Supercomp.          = 1.075644"
              "\n                     P/Z                 =  1157");
}

TEST(Report, NoRuleSaysZHasNoValue)
{
    EXPECT_EQ(report({-100, 1000, 0.65F}),
              "\n                     Reduced pressure    = 1.492327"
              "\n                     Reduced temperature = 0.961988"
              "\n                     Z factor            = none: Tr is outside 1.05 to 3.0"
              "\n                     Supercomp.          = none"
              "\n                     P/Z                 = none");
}

TEST(Report, EmptyPressureAndNegativeZero)
{
    EXPECT_EQ(report({100, 0, 0.65F}),
              "\n                     Reduced pressure    = 0.000000"
              "\n                     Reduced temperature = 1.496426"
              "\n                     Z factor            = 1.000000"
              "\n                     Supercomp.          = 1.000000"
              "\n                     P/Z                 =     0");
    ASSERT_TRUE(std::signbit(compute_case({100, -0.0F, 0.65F}).reduced_pressure));
    EXPECT_NE(report({100, -0.0F, 0.65F}).find("Reduced pressure    = 0.000000\n"), std::string::npos);
}

TEST(Report, ExactHalfOfPOverZRoundsUp)
{
    ASSERT_EQ(compute_case({100, 100.5F, 0.65F}).z_factor, 1.0F);
    EXPECT_NE(report({100, 100.5F, 0.65F}).find("P/Z                 =   101"), std::string::npos);
}

// An infinite pressure is carried through, but no infinity is shown, nor
// anything worked out from the infinite Z it gives.
TEST(Report, InfinitePressureGivesNoInfiniteFigure)
{
    EXPECT_EQ(report({170, INFINITY, 0.65F}),
              "\n                     Reduced pressure    = none: beyond single precision"
              "\n                     Reduced temperature = 1.683479"
              "\n                     Z factor            = none"
              "\n                     Supercomp.          = none"
              "\n                     P/Z                 = none");
}

// P/Z in the absolute form of the pressure unit, its label in the report's
// 20 columns and the "=" in column 41 still; "none" labelled the same way.
// At P/Z exactly 100.5 psia (Z = 1): 692.923 kPa, 0.693 MPa, 6.93 bar.
TEST(Report, POverZInEachUnitKeepsTheColumns)
{
    const GasInputs half{100, 100.5F, 0.65F};
    const struct {
        PressureUnit unit;
        const char* line;
    } cases[] = {
        {PressureUnit::psia, "\n                     P/Z                 =   101"},
        {PressureUnit::psig, "\n                     P/Z (psia)          =   101"},
        {PressureUnit::bara, "\n                     P/Z (bar(a))        =  6.93"},
        {PressureUnit::barg, "\n                     P/Z (bar(a))        =  6.93"},
        {PressureUnit::kpa, "\n                     P/Z (kPa)           =   693"},
        {PressureUnit::mpa, "\n                     P/Z (MPa)           = 0.693"},
    };
    for (const auto& c : cases) {
        char out[report_capacity];
        const std::string text(out, format_report(out, fill_row(half, 0, {}), c.unit));
        const std::string last = text.substr(text.rfind('\n'));
        EXPECT_EQ(last, c.line);
        EXPECT_EQ(last.find('='), 42u);  // after the line's newline
        const GasInputs cold{-100, 1000, 0.65F};
        const std::string none(out, format_report(out, fill_row(cold, 0, {}), c.unit));
        EXPECT_EQ(none.substr(none.rfind('\n')), std::string(c.line).substr(0, 44) + "none");
    }
}

// Cases next to a rounding midpoint, where plain double or binary128
// arithmetic prints other digits: every build must print the 64-bit type's.
TEST(NearMidpoint, EveryBuildPrintsTheDigitsOfThe64BitType)
{
    for (const NearMidpointCase& c : near_midpoint_cases) {
        const GasInputs inputs{c.temperature_f, c.pressure_psia, c.gravity};
        const ReportFigures figures = report_figures(inputs, compute_case(inputs));
        ASSERT_TRUE(figures.has_z) << c.temperature_f << " deg F, " << c.pressure_psia << " psia, " << c.gravity;
        const double values[5] = {figures.reduced_pressure, figures.reduced_temperature, figures.z_factor,
                                  figures.supercompressibility, figures.p_over_z};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(column_formatted(values[i], i == 4 ? 0 : 6), c.figures[i])
                << "figure " << i << " of " << c.temperature_f << " deg F, " << c.pressure_psia << " psia, gravity "
                << c.gravity;
        }
    }
}

}  // namespace
