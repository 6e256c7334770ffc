// GERG-2008 against NIST's published values of the same equation: the five
// example gases of AGA Report No. 8, the 21-component check, and the
// binary-mixture data that exercise every component and every pair.
#include <gtest/gtest.h>
#include <cmath>
#include <cstddef>

#include "gas/gerg2008.h"
#include "gerg2008_alpha_points.h"
#include "gerg2008_binary_points.h"
#include "gerg2008_reducing_points.h"

namespace {

constexpr std::size_t n = component_count;

Composition normalised(Composition x)
{
    double sum = 0.0;
    for (double xi : x) {
        sum += xi;
    }
    for (double& xi : x) {
        xi /= sum;
    }
    return x;
}

// The five example gases of AGA Report No. 8, mol %, in component order
// (methane, nitrogen, CO2, ethane, propane, isobutane, n-butane, isopentane,
// n-pentane, n-hexane): NIST's public AGA8 repository, TESTDATA/Tables.xls,
// sheet "Tables".
struct ExampleGas {
    const char* name;
    Composition x;
};

const ExampleGas example_gases[] = {
    {"Gulf Coast", normalised({96.5222, 0.2595, 0.5956, 1.8186, 0.4596, 0.0977, 0.1007, 0.0473, 0.0324, 0.0664})},
    {"Amarillo", normalised({90.6724, 3.1284, 0.4676, 4.5279, 0.828, 0.1037, 0.1563, 0.0321, 0.0443, 0.0393})},
    {"Ekofisk", normalised({85.9063, 1.0068, 1.4954, 8.4919, 2.3015, 0.3486, 0.3506, 0.0509, 0.048, 0.0})},
    {"High N2", normalised({81.441, 13.465, 0.985, 3.3, 0.605, 0.1, 0.104, 0.0, 0.0, 0.0})},
    {"High CO2", normalised({81.212, 5.702, 7.585, 4.303, 0.895, 0.151, 0.152, 0.0, 0.0, 0.0})},
};

// GERG-2008 Z of the example gases as NIST prints them to 6 decimals, in
// the same sheet's SI table "Compressibilities", columns GERG.
struct PublishedZ {
    double temperature_k;
    double pressure_mpa;
    double z[5];  // Gulf Coast, Amarillo, Ekofisk, High N2, High CO2
};

constexpr PublishedZ published_z[] = {
    {273.15, 0.101325, {0.997422, 0.997321, 0.996812, 0.997685, 0.997229}},
    {273.15, 6.0, {0.847953, 0.841063, 0.803646, 0.866770, 0.834221}},
    {273.15, 12.0, {0.734146, 0.723348, 0.657292, 0.773582, 0.709430}},
    {293.15, 0.101325, {0.997982, 0.997902, 0.997486, 0.998204, 0.997829}},
    {293.15, 6.0, {0.885386, 0.880267, 0.852280, 0.900248, 0.875260}},
    {293.15, 12.0, {0.802475, 0.794150, 0.742991, 0.833049, 0.783971}},
    {313.15, 0.101325, {0.998414, 0.998350, 0.998006, 0.998605, 0.998291}},
    {313.15, 6.0, {0.912631, 0.908703, 0.886855, 0.924798, 0.904868}},
    {313.15, 12.0, {0.852125, 0.845679, 0.805632, 0.876661, 0.837966}},
    {333.15, 0.101325, {0.998754, 0.998701, 0.998414, 0.998918, 0.998653}},
    {333.15, 6.0, {0.933136, 0.930057, 0.912515, 0.943347, 0.927027}},
    {333.15, 12.0, {0.889205, 0.884157, 0.852145, 0.909460, 0.878116}},
};

TEST(Gerg2008, ExampleGasesMatchNistToTheirSixDecimals)
{
    for (const PublishedZ& row : published_z) {
        for (std::size_t g = 0; g < 5; ++g) {
            const Gerg2008Result r = gerg2008_at(example_gases[g].x, row.temperature_k, 1000.0 * row.pressure_mpa);
            ASSERT_EQ(r.state, Gerg2008State::ok) << example_gases[g].name;
            EXPECT_FALSE(r.outside_normal_range);
            // Rounded to 6 decimals, Z is the printed figure.
            EXPECT_NEAR(r.z, row.z[g], 0.5e-6)
                << example_gases[g].name << " at " << row.temperature_k << " K, " << row.pressure_mpa << " MPa";
            EXPECT_EQ(std::round(r.z * 1e6), std::round(row.z[g] * 1e6)) << example_gases[g].name;
        }
    }
}

// NIST's check of all 21 components at 400 K and 50 MPa (the repository's
// AGA8CODE/C/GERG2008_test_01.cpp and its README's values).
const Composition all_components = {0.77824, 0.02,    0.06,    0.08,    0.03,    0.0015,  0.003,
                                    0.0005,  0.00165, 0.00215, 0.00088, 0.00024, 0.00015, 0.00009,
                                    0.004,   0.005,   0.002,   0.0001,  0.0025,  0.007,   0.001};

TEST(Gerg2008, TwentyOneComponentsAt400KAnd50MPaMatchNist)
{
    const Gerg2008Result r = gerg2008_at(all_components, 400.0, 50000.0);
    ASSERT_EQ(r.state, Gerg2008State::ok);
    EXPECT_TRUE(r.outside_normal_range);  // 50 MPa is above the normal 35
    EXPECT_NEAR(r.molar_mass, 20.5427445016, 1e-9);
    EXPECT_NEAR(r.molar_density, 12.79828626082062, 1e-9);
    EXPECT_NEAR(r.z, 1.174690666383717, 1e-9);
    EXPECT_NEAR(r.density, 12.79828626082062 * 20.5427445016, 1e-7);

    const Gerg2008Point p = gerg2008_point(all_components, 400.0, 12.79828626082062);
    EXPECT_NEAR(p.pressure_kpa, 50000.0, 1e-6);
    EXPECT_NEAR(p.dp_drho, 7000.694030193327, 1e-8);
}

// Every pure fluid's residual terms and critical point, and every pair's
// reducing parameters and departure function, at the densities where they
// count: NIST's binary-mixture pressures, each to its printed 8 significant
// digits. A pure fluid's own terms are held at liquid-like densities by
// each of its 20 pairs, and the example gases' 10 components are no
// special case. A printed pressure has 8 significant digits; a trailing
// zero is not printed, so the tolerance is half a unit in the 8th.
TEST(Gerg2008, EveryBinaryMixtureMatchesNistsPressuresToEightDigits)
{
    for (const BinaryPoint& point : gerg2008_binary_points) {
        Composition x{};
        x[index_of(point.first)] = 0.5;
        x[index_of(point.second)] = 0.5;
        const Gerg2008Point p = gerg2008_point(x, point.temperature_k, point.molar_density);
        const double magnitude = std::pow(10.0, std::floor(std::log10(std::fabs(point.pressure_mpa))));
        // In a cold liquid the pressure is a small difference of terms many
        // times rho R T, so rounding in either evaluation shows at a part in
        // 10^10 of rho R T, far below what any changed coefficient moves.
        const double rho_rt_mpa = point.molar_density * 8.314472 * point.temperature_k / 1000.0;
        EXPECT_NEAR(p.pressure_kpa / 1000.0, point.pressure_mpa, 0.51e-7 * magnitude + 1e-10 * rho_rt_mpa)
            << index_of(point.first) << " + " << index_of(point.second) << " at " << point.temperature_k << " K, "
            << point.molar_density << " mol/dm3";
    }
}

// Every pair's four reducing parameters, away from the equimolar mixture
// (where the betas do not count to first order), against the reducing
// functions worked out from a second transcription of the published tables.
TEST(Gerg2008, EveryPairsReducingFunctionsMatchASecondTranscription)
{
    for (const ReducingPoint& point : gerg2008_reducing_points) {
        Composition x{};
        x[index_of(point.first)] = point.x_first;
        x[index_of(point.second)] = 1.0 - point.x_first;
        const Gerg2008Reducing reducing = gerg2008_reducing(x);
        EXPECT_NEAR(reducing.temperature_k, point.temperature_k, 1e-13 * point.temperature_k)
            << index_of(point.first) << " + " << index_of(point.second) << " at " << point.x_first;
        EXPECT_NEAR(reducing.molar_density, point.molar_density, 1e-13 * point.molar_density)
            << index_of(point.first) << " + " << index_of(point.second) << " at " << point.x_first;
    }
}

// Every pure fluid's residual terms, and every departure function with its
// F_ij, at densities and temperatures where each term counts, against
// alpha^r worked out in 40 digits from a second transcription of the
// published tables: to 1e-13 of the sum of the terms' magnitudes, so that
// a coefficient changed in its sixth digit shows.
TEST(Gerg2008, AlphaOfEveryPureFluidAndDepartureFunctionMatchesASecondTranscription)
{
    for (const AlphaPoint& point : gerg2008_alpha_points) {
        Composition x{};
        x[index_of(point.first)] = point.x_first;
        if (point.second != point.first) {
            x[index_of(point.second)] = 1.0 - point.x_first;
        }
        const Gerg2008Point p = gerg2008_point(x, point.temperature_k, point.molar_density);
        EXPECT_NEAR(p.alpha_r, point.alpha_r, 1e-13 * point.scale)
            << index_of(point.first) << " + " << index_of(point.second) << " at " << point.temperature_k << " K, "
            << point.molar_density << " mol/dm3";
    }
}

Composition pure(Component c)
{
    Composition x{};
    x[index_of(c)] = 1.0;
    return x;
}

// Carbon dioxide at -40 F: its vapour pressure there is 1.0045 MPa (Span and
// Wagner, J. Phys. Chem. Ref. Data 25 (1996) 1509), which GERG-2008's own
// equation for it reproduces. Below it the gas root stands; just above it
// the gas root is only metastable, and at 260 psia (1792.64 kPa) the gas
// side has ended: both are liquid-like, with no figures.
TEST(Gerg2008, CarbonDioxideAtMinus40FIsGasBelowItsVapourPressureAndLiquidAbove)
{
    const double minus_40_f = 233.15;
    const Gerg2008Result gas = gerg2008_at(pure(Component::carbon_dioxide), minus_40_f, 980.0);
    ASSERT_EQ(gas.state, Gerg2008State::ok);
    EXPECT_GT(gas.z, 0.85);
    EXPECT_LT(gas.density, 30.0);  // kg/m3, a gas

    for (const double pressure_kpa : {1030.0, 1300.0, 1792.64}) {
        const Gerg2008Result liquid = gerg2008_at(pure(Component::carbon_dioxide), minus_40_f, pressure_kpa);
        EXPECT_EQ(liquid.state, Gerg2008State::liquid_like) << pressure_kpa;
        EXPECT_TRUE(std::isnan(liquid.z));
        EXPECT_TRUE(std::isnan(liquid.density));
        EXPECT_TRUE(std::isnan(liquid.molar_density));
    }
}

// Methane below its critical temperature: gas below its vapour pressure
// (1.0400 MPa at 150 K, Setzmann and Wagner 1991), liquid-like above; and
// above the critical temperature a dense fluid at any pressure is no
// liquid, though its Z is low.
TEST(Gerg2008, MethaneBelowAndAboveItsCriticalTemperature)
{
    EXPECT_EQ(gerg2008_at(pure(Component::methane), 150.0, 1000.0).state, Gerg2008State::ok);
    EXPECT_EQ(gerg2008_at(pure(Component::methane), 150.0, 1080.0).state, Gerg2008State::liquid_like);
    for (const double pressure_kpa : {1000.0, 5000.0, 10000.0, 30000.0, 70000.0}) {
        const Gerg2008Result r = gerg2008_at(pure(Component::methane), 200.0, pressure_kpa);
        EXPECT_EQ(r.state, Gerg2008State::ok) << pressure_kpa;
        EXPECT_GT(r.z, 0.3);
    }
}

// Above 1.25 T_r the root search takes the isotherm to rise throughout:
// scanned here for every pure fluid and every binary mixture at three
// compositions, from zero density to 3.5 rho_r.
TEST(Gerg2008, NoIsothermFoldsAboveTheRatioTheRootSearchAssumes)
{
    auto folds = [](const Composition& x) {
        const Gerg2008Reducing reducing = gerg2008_reducing(x);
        for (int k = 1; k <= 700; ++k) {
            const double rho = 0.005 * k * reducing.molar_density;
            if (!(gerg2008_point(x, 1.25 * reducing.temperature_k, rho).dp_drho > 0.0)) {
                return true;
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < n; ++i) {
        Composition x{};
        x[i] = 1.0;
        EXPECT_FALSE(folds(x)) << i;
        for (std::size_t j = i + 1; j < n; ++j) {
            for (const double share : {0.1, 0.5, 0.9}) {
                Composition y{};
                y[i] = share;
                y[j] = 1.0 - share;
                EXPECT_FALSE(folds(y)) << i << " + " << j << " at " << share;
            }
        }
    }
}

TEST(Gerg2008, RangesOfValidity)
{
    const Composition gas = example_gases[0].x;
    struct Case {
        double temperature_k;
        double pressure_kpa;
        Gerg2008State state;
        bool outside_normal;
    };
    const Case cases[] = {
        {300.0, 35000.0, Gerg2008State::ok, false},
        {300.0, 35001.0, Gerg2008State::ok, true},
        {300.0, 70000.0, Gerg2008State::ok, true},
        {300.0, 70001.0, Gerg2008State::outside_extended_range, false},
        {450.0, 1000.0, Gerg2008State::ok, false},
        {451.0, 1000.0, Gerg2008State::ok, true},
        {700.0, 1000.0, Gerg2008State::ok, true},
        {701.0, 1000.0, Gerg2008State::outside_extended_range, false},
        {59.9, 10.0, Gerg2008State::outside_extended_range, false},
        {300.0, 0.0, Gerg2008State::outside_extended_range, false},
        {300.0, -5.0, Gerg2008State::outside_extended_range, false},
        {std::nan(""), 1000.0, Gerg2008State::outside_extended_range, false},
        {300.0, std::nan(""), Gerg2008State::outside_extended_range, false},
    };
    for (const Case& c : cases) {
        const Gerg2008Result r = gerg2008_at(gas, c.temperature_k, c.pressure_kpa);
        EXPECT_EQ(r.state, c.state) << c.temperature_k << " K, " << c.pressure_kpa << " kPa";
        EXPECT_EQ(r.outside_normal_range, c.outside_normal) << c.temperature_k << " K, " << c.pressure_kpa << " kPa";
        EXPECT_EQ(std::isnan(r.z), c.state != Gerg2008State::ok);
        EXPECT_NEAR(r.molar_mass, 16.7989, 0.5e-4);  // Tables.xls: 16.7989 g/mol
    }
    // Nitrogen gas at 80 K, inside the extended range only: a figure and a note.
    const Gerg2008Result cold = gerg2008_at(pure(Component::nitrogen), 80.0, 100.0);
    EXPECT_EQ(cold.state, Gerg2008State::ok);
    EXPECT_TRUE(cold.outside_normal_range);
}

TEST(Gerg2008, RefusesACompositionWithNoMixture)
{
    Composition negative = example_gases[0].x;
    negative[1] = -0.001;
    Composition not_finite = example_gases[0].x;
    not_finite[3] = std::nan("");
    const Composition nothing{};
    for (const Composition& x : {negative, not_finite, nothing}) {
        const Gerg2008Result r = gerg2008_at(x, 300.0, 1000.0);
        EXPECT_EQ(r.state, Gerg2008State::invalid_composition);
        EXPECT_TRUE(std::isnan(r.z));
        EXPECT_TRUE(std::isnan(r.molar_mass));
    }
}

// The slope the properties' cg is made from, against Z's own change over a
// small step in pressure; and the density from the molar density.
TEST(Gerg2008, SlopeAndDensityAgreeWithZ)
{
    for (const ExampleGas& gas : example_gases) {
        for (const double pressure_kpa : {101.325, 6000.0, 12000.0, 30000.0}) {
            const double h = 1e-4 * pressure_kpa;
            const Gerg2008Result r = gerg2008_at(gas.x, 300.0, pressure_kpa);
            const Gerg2008Result above = gerg2008_at(gas.x, 300.0, pressure_kpa + h);
            const Gerg2008Result below = gerg2008_at(gas.x, 300.0, pressure_kpa - h);
            const double numeric = (above.z - below.z) / (2.0 * h);
            EXPECT_NEAR(r.dz_dp, numeric, 1e-6 * std::fabs(numeric) + 1e-12) << gas.name << " " << pressure_kpa;
            EXPECT_DOUBLE_EQ(r.density, r.molar_density * r.molar_mass);
            EXPECT_NEAR(pressure_kpa, r.z * r.molar_density * 8.314472 * 300.0, 1e-9 * pressure_kpa);
        }
    }
}

}  // namespace
