// The C interface as a caller sees it, through its header alone: the worked
// case, each bad input with its status, the text buffers' rules, the report
// text and the DAK reference's range.
#include <veldran/veldran.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <set>
#include <string>

namespace {

// Programs built against libveldran.so.1 were compiled with this layout and
// these values; changing one breaks them without a new soname.
static_assert(sizeof(veldran_figures) == 5 * sizeof(double));
static_assert(offsetof(veldran_figures, reduced_pressure) == 0 &&
              offsetof(veldran_figures, reduced_temperature) == sizeof(double) &&
              offsetof(veldran_figures, z_factor) == 2 * sizeof(double) &&
              offsetof(veldran_figures, supercompressibility) == 3 * sizeof(double) &&
              offsetof(veldran_figures, p_over_z) == 4 * sizeof(double));
static_assert(VELDRAN_OK == 0 && VELDRAN_NO_RULE == 1 && VELDRAN_NOT_A_NUMBER == 2 && VELDRAN_INFINITE == 3 &&
              VELDRAN_BEYOND_SINGLE == 4 && VELDRAN_REDUCED_BEYOND_SINGLE == 5 && VELDRAN_NULL_POINTER == 6 &&
              VELDRAN_BUFFER_TOO_SMALL == 7 && VELDRAN_BAD_DECIMALS == 8 && VELDRAN_DAK_TR_OUTSIDE == 9 &&
              VELDRAN_DAK_PR_OUTSIDE == 10 && VELDRAN_DAK_TR_AND_PR_OUTSIDE == 11);
static_assert(sizeof(veldran_status) == sizeof(int), "the status travels as an int");

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

std::string text_of(double value, int decimals)
{
    char text[VELDRAN_FIGURE_TEXT_CAPACITY];
    std::size_t length = 0;
    const veldran_status status = veldran_figure_text(value, decimals, text, sizeof text, &length);
    EXPECT_EQ(status, VELDRAN_OK);
    EXPECT_EQ(length, std::strlen(text));
    return text;
}

bool all_nan(const veldran_figures& f)
{
    return std::isnan(f.reduced_pressure) && std::isnan(f.reduced_temperature) && std::isnan(f.z_factor) &&
           std::isnan(f.supercompressibility) && std::isnan(f.p_over_z);
}

TEST(Compute, TheWorkedCaseGivesTheReportsDigits)
{
    veldran_figures f{};
    ASSERT_EQ(veldran_compute(100, 1000, 0.65, &f), VELDRAN_OK);
    EXPECT_EQ(f.reduced_pressure, static_cast<double>(static_cast<float>(f.reduced_pressure))) << "a stored value";
    EXPECT_EQ(text_of(f.reduced_pressure, VELDRAN_FIGURE_DECIMALS), "1.492327");
    EXPECT_EQ(text_of(f.reduced_temperature, VELDRAN_FIGURE_DECIMALS), "1.496426");
    EXPECT_EQ(text_of(f.z_factor, VELDRAN_FIGURE_DECIMALS), "0.864296");
    EXPECT_EQ(text_of(f.supercompressibility, VELDRAN_FIGURE_DECIMALS), "1.075644");
    EXPECT_EQ(text_of(f.p_over_z, VELDRAN_P_OVER_Z_DECIMALS), "1157");
}

TEST(Compute, InputsAreStoredToSinglePrecisionFirst)
{
    // 0.65 and the double nearest its single are the same answer once stored.
    veldran_figures a{};
    veldran_figures b{};
    ASSERT_EQ(veldran_compute(100, 1000, 0.65, &a), VELDRAN_OK);
    ASSERT_EQ(veldran_compute(100, 1000, static_cast<double>(0.65F), &b), VELDRAN_OK);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(Compute, NoRuleGivesTheReducedFiguresAndNaNForTheRest)
{
    veldran_figures f{};
    ASSERT_EQ(veldran_compute(-100, 1000, 0.65, &f), VELDRAN_NO_RULE);
    EXPECT_EQ(text_of(f.reduced_pressure, 6), "1.492327");
    EXPECT_EQ(text_of(f.reduced_temperature, 6), "0.961988");
    EXPECT_TRUE(std::isnan(f.z_factor));
    EXPECT_TRUE(std::isnan(f.supercompressibility));
    EXPECT_TRUE(std::isnan(f.p_over_z));
    EXPECT_STREQ(veldran_status_text(VELDRAN_NO_RULE), "Tr is outside 1.05 to 3.0");
}

TEST(Compute, ZeroTemperatureIsACase)
{
    veldran_figures f{};
    EXPECT_EQ(veldran_compute(0, 500, 0.65, &f), VELDRAN_OK);
    EXPECT_EQ(text_of(f.reduced_temperature, 6), "1.229207");
}

// The nearest single-precision gravity to a root of the pseudo-critical
// temperature (or pressure) leaves a divisor so small that a large but
// storable temperature (or pressure) overflows its reduced value.
float gravity_near_tpc_root()
{
    return static_cast<float>(-158.051 / 332.5754);
}

float gravity_near_ppc_root()
{
    const double a = -33.61;
    const double b = 19.733;
    const double c = 671.468;
    return static_cast<float>((-b - std::sqrt(b * b - 4 * a * c)) / (2 * a));
}

struct BadCase {
    double temperature_f;
    double pressure_psia;
    double gravity;
    veldran_status status;
    const char* what;
};

TEST(Compute, EveryBadInputGetsItsStatusAndNoFigures)
{
    const double halfway_beyond = 0x1.ffffffp127;  // FLT_MAX and 2^128 have this halfway
    const BadCase cases[] = {
        {nan_value, 1000, 0.65, VELDRAN_NOT_A_NUMBER, "NaN temperature"},
        {100, nan_value, 0.65, VELDRAN_NOT_A_NUMBER, "NaN pressure"},
        {100, 1000, nan_value, VELDRAN_NOT_A_NUMBER, "NaN gravity"},
        {-nan_value, 1000, 0.65, VELDRAN_NOT_A_NUMBER, "negative NaN"},
        {inf, 1000, 0.65, VELDRAN_INFINITE, "infinite temperature"},
        {100, -inf, 0.65, VELDRAN_INFINITE, "negative infinite pressure"},
        {100, 1000, inf, VELDRAN_INFINITE, "infinite gravity"},
        {1e39, 1000, 0.65, VELDRAN_BEYOND_SINGLE, "temperature beyond single"},
        {100, -1e39, 0.65, VELDRAN_BEYOND_SINGLE, "pressure beyond single"},
        {100, 1000, DBL_MAX, VELDRAN_BEYOND_SINGLE, "the largest double"},
        {halfway_beyond, 1000, 0.65, VELDRAN_BEYOND_SINGLE, "halfway above FLT_MAX rounds up"},
        {nan_value, inf, 1e39, VELDRAN_NOT_A_NUMBER, "the first bad input decides"},
        {100, 1e39, nan_value, VELDRAN_BEYOND_SINGLE, "the first bad input decides"},
        {1e38, 1000, gravity_near_tpc_root(), VELDRAN_REDUCED_BEYOND_SINGLE, "Tr beyond single"},
        {100, 1e38, gravity_near_ppc_root(), VELDRAN_REDUCED_BEYOND_SINGLE, "Pr beyond single"},
    };
    for (const BadCase& c : cases) {
        veldran_figures f{1, 2, 3, 4, 5};
        EXPECT_EQ(veldran_compute(c.temperature_f, c.pressure_psia, c.gravity, &f), c.status) << c.what;
        EXPECT_TRUE(all_nan(f)) << c.what;
    }
    EXPECT_EQ(veldran_compute(100, 1000, 0.65, nullptr), VELDRAN_NULL_POINTER);
}

TEST(Compute, TheSingleRangeEndsWhereAStoreWouldOverflow)
{
    veldran_figures f{};
    const double below_halfway = std::nextafter(0x1.ffffffp127, 0.0);
    ASSERT_EQ(veldran_compute(-100, below_halfway, 0.65, &f), VELDRAN_NO_RULE) << "stored as FLT_MAX, not infinity";
    EXPECT_EQ(text_of(f.reduced_pressure, 0), "5.07813e+35") << "beyond 10^15, six digits and an exponent";
    EXPECT_EQ(veldran_compute(-100, FLT_MAX, 0.65, &f), VELDRAN_NO_RULE);
    EXPECT_EQ(veldran_compute(170, 1e37, 0.65, &f), VELDRAN_OK) << "the power rule has no upper limit";
    EXPECT_EQ(veldran_compute(1e-50, 1e-320, 1e-45, &f), VELDRAN_OK) << "underflow stores as zero, silently";
    EXPECT_EQ(text_of(f.z_factor, 6), "1.000000");
}

TEST(FigureText, TheTableDigitsWithoutPadding)
{
    EXPECT_EQ(text_of(1157.4, 0), "1157");
    EXPECT_EQ(text_of(0.5, 0), "1") << "half away from zero";
    EXPECT_EQ(text_of(-0.0, 6), "0.000000") << "no sign on a zero";
    EXPECT_EQ(text_of(-0.0000001, 6), "-1.00000e-07") << "a value that would round to zero shows its digits";
    EXPECT_EQ(text_of(0.0000005, 6), "0.000001") << "one that rounds up is fixed";
    EXPECT_EQ(text_of(999999999999999.4, 0), "999999999999999");
    EXPECT_EQ(text_of(1e15, 0), "1.00000e+15");
    EXPECT_EQ(text_of(9.999995e-200, 6), "1.00000e-199") << "the digits rounded half away from zero";
    EXPECT_EQ(text_of(-2.5, 0), "-3");
    EXPECT_EQ(text_of(0.65, 2), "0.65");
    EXPECT_EQ(text_of(inf, 6), "inf");
    EXPECT_EQ(text_of(-inf, 0), "-inf");
    EXPECT_EQ(text_of(nan_value, 6), "nan");
}

TEST(FigureText, TheCapacityHoldsTheLongestText)
{
    char text[VELDRAN_FIGURE_TEXT_CAPACITY];
    std::size_t length = 0;
    // The capacity is what it was when every digit was written; a figure is
    // now at most 24 characters: below 10^15 in fixed notation, beyond it
    // with an exponent.
    ASSERT_EQ(veldran_figure_text(-DBL_MAX, VELDRAN_MOST_DECIMALS, text, sizeof text, &length), VELDRAN_OK);
    EXPECT_STREQ(text, "-1.79769e+308");
    ASSERT_EQ(veldran_figure_text(-999999999999999.9, VELDRAN_MOST_DECIMALS, text, sizeof text, &length), VELDRAN_OK);
    EXPECT_LE(length, 40u) << text;
    ASSERT_EQ(veldran_figure_text(-999999999999999.9, 6, text, sizeof text, &length), VELDRAN_OK);
    EXPECT_STREQ(text, "-999999999999999.900000");
    EXPECT_LE(length + 1, sizeof text);
}

TEST(FigureText, ABufferTooSmallIsRefusedAndNothingIsCut)
{
    char text[16];
    std::memset(text, 'x', sizeof text);
    std::size_t length = 0;
    // "1.492327" needs 8 characters and its NUL.
    EXPECT_EQ(veldran_figure_text(1.4923267364501953, 6, text, 8, &length), VELDRAN_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 8U) << "the length a caller must make room for";
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(text[1], 'x') << "nothing past the empty string";
    EXPECT_EQ(veldran_figure_text(1.4923267364501953, 6, text, 9, &length), VELDRAN_OK);
    EXPECT_STREQ(text, "1.492327");

    length = 0;
    EXPECT_EQ(veldran_figure_text(1157.4, 0, nullptr, 0, &length), VELDRAN_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 4U) << "a size query with no buffer";
    EXPECT_EQ(veldran_figure_text(1157.4, 0, text, sizeof text, nullptr), VELDRAN_OK) << "length is optional";
    EXPECT_EQ(veldran_figure_text(1157.4, 0, nullptr, 5, &length), VELDRAN_NULL_POINTER);
}

TEST(FigureText, DecimalsOutsideTheirRangeAreRefused)
{
    char text[VELDRAN_FIGURE_TEXT_CAPACITY] = "x";
    for (int decimals : {-1, VELDRAN_MOST_DECIMALS + 1, 400, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(veldran_figure_text(1.0, decimals, text, sizeof text, nullptr), VELDRAN_BAD_DECIMALS) << decimals;
        EXPECT_EQ(text[0], '\0');
    }
}

std::string report_of(double temperature_f, double pressure_psia, double gravity, veldran_status expected)
{
    char text[VELDRAN_REPORT_TEXT_CAPACITY];
    std::size_t length = 0;
    EXPECT_EQ(veldran_report_text(temperature_f, pressure_psia, gravity, text, sizeof text, &length), expected);
    EXPECT_EQ(length, std::strlen(text));
    return text;
}

TEST(ReportText, TheDialoguesRowsEachEndedByALineFeed)
{
    EXPECT_EQ(report_of(100, 1000, 0.65, VELDRAN_OK),
              "                     Reduced pressure    = 1.492327\n"
              "                     Reduced temperature = 1.496426\n"
              "                     Z factor            = 0.864296\n"
              "                     Supercomp.          = 1.075644\n"
              "                     P/Z                 =  1157\n");
    EXPECT_EQ(report_of(-100, 1000, 0.65, VELDRAN_NO_RULE),
              "                     Reduced pressure    = 1.492327\n"
              "                     Reduced temperature = 0.961988\n"
              "                     Z factor            = none: Tr is outside 1.05 to 3.0\n"
              "                     Supercomp.          = none\n"
              "                     P/Z                 = none\n");
}

TEST(ReportText, BadInputGivesItsStatusAndAnEmptyText)
{
    EXPECT_EQ(report_of(nan_value, 1000, 0.65, VELDRAN_NOT_A_NUMBER), "");
    EXPECT_EQ(report_of(100, inf, 0.65, VELDRAN_INFINITE), "");
    EXPECT_EQ(report_of(100, 1000, 1e39, VELDRAN_BEYOND_SINGLE), "");
    EXPECT_EQ(report_of(1e38, 1000, gravity_near_tpc_root(), VELDRAN_REDUCED_BEYOND_SINGLE), "");
}

TEST(ReportText, ABufferTooSmallIsRefusedAndNothingIsCut)
{
    char text[300];
    std::memset(text, 'x', sizeof text);
    std::size_t length = 0;
    EXPECT_EQ(veldran_report_text(100, 1000, 0.65, text, 100, &length), VELDRAN_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 4U * 52 + 49) << "the length a caller must make room for";
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(text[1], 'x');
    EXPECT_EQ(veldran_report_text(100, 1000, 0.65, text, length + 1, nullptr), VELDRAN_OK);
    EXPECT_EQ(std::strlen(text), length);
    EXPECT_EQ(veldran_report_text(100, 1000, 0.65, nullptr, 0, &length), VELDRAN_BUFFER_TOO_SMALL);
    EXPECT_EQ(veldran_report_text(100, 1000, 0.65, nullptr, 10, &length), VELDRAN_NULL_POINTER);
}

struct DakCase {
    double tr;
    double pr;
    veldran_status status;
};

TEST(ZDak, TheTablesReferenceInsideItsRangeAndAStatusOutside)
{
    double z = 0;
    ASSERT_EQ(veldran_z_dak(1.4964259862899780, 1.4923267364501953, &z), VELDRAN_OK);
    EXPECT_EQ(text_of(z, 6), "0.858677") << "table mode's z_dak for the worked case";

    const DakCase cases[] = {
        {1.0, 0.2, VELDRAN_OK},  // both lowest bounds are inside (0.2 stores above 0.2)
        {3.0, 30.0, VELDRAN_OK},
        {0.999, 1.5, VELDRAN_DAK_TR_OUTSIDE},
        {3.01, 1.5, VELDRAN_DAK_TR_OUTSIDE},
        {1.5, 0.19, VELDRAN_DAK_PR_OUTSIDE},
        {1.5, 30.01, VELDRAN_DAK_PR_OUTSIDE},
        {0.5, 31, VELDRAN_DAK_TR_AND_PR_OUTSIDE},
        {nan_value, 1.5, VELDRAN_NOT_A_NUMBER},
        {1.5, -inf, VELDRAN_INFINITE},
        {1.5, 1e39, VELDRAN_BEYOND_SINGLE},
    };
    for (const DakCase& c : cases) {
        z = 0;
        EXPECT_EQ(veldran_z_dak(c.tr, c.pr, &z), c.status) << c.tr << " " << c.pr;
        EXPECT_EQ(std::isnan(z), c.status != VELDRAN_OK) << c.tr << " " << c.pr;
    }
    EXPECT_EQ(veldran_z_dak(1.5, 1.5, nullptr), VELDRAN_NULL_POINTER);
    EXPECT_STREQ(veldran_status_text(VELDRAN_DAK_TR_AND_PR_OUTSIDE),
                 "Tr is outside 1.0 to 3.0 for DAK; Pr is outside 0.2 to 30 for DAK");
}

TEST(StatusText, EveryStatusHasItsOwnText)
{
    std::set<std::string> texts;
    for (int status = VELDRAN_OK; status <= VELDRAN_BAD_ANALYSIS; ++status) {
        const char* text = veldran_status_text(static_cast<veldran_status>(status));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(texts.insert(text).second) << "status " << status << " repeats " << text;
    }
    EXPECT_STREQ(veldran_status_text(static_cast<veldran_status>(19)), "an unknown status");
}

TEST(Version, IsTheProjectsVersion)
{
    EXPECT_STREQ(veldran_version(), PROJECT_VERSION);
}

}  // namespace
