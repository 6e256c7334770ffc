// The DETAIL equation against NIST's published values: Z of the report's
// five example gases, the 21-component check state, and the pressures of
// every equimolar binary of the 21 components, which between them use every
// component's parameters and every binary parameter; then the states that
// give no figure, each with its reason.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aga8_detail_binary_values.h"
#include "aga8_detail_pure_values.h"
#include "gas/aga8_detail.h"
#include "gas/aga8_detail_coefficients.h"

namespace {

// Mole percents in the components' order, as fractions.
Composition from_percent(std::initializer_list<double> percents)
{
    Composition x{};
    std::size_t i = 0;
    for (const double p : percents) {
        x[i++] = p / 100.0;
    }
    return x;
}

Composition pure(Component c)
{
    Composition x{};
    x[index_of(c)] = 1.0;
    return x;
}

// The example gases of AGA Report No. 8, as NIST's TESTDATA/Tables.xls
// gives them (mol %: methane, nitrogen, CO2, ethane, propane, isobutane,
// n-butane, isopentane, n-pentane, n-hexane).
const Composition gulf_coast =
    from_percent({96.5222, 0.2595, 0.5956, 1.8186, 0.4596, 0.0977, 0.1007, 0.0473, 0.0324, 0.0664});
const Composition amarillo =
    from_percent({90.6724, 3.1284, 0.4676, 4.5279, 0.828, 0.1037, 0.1563, 0.0321, 0.0443, 0.0393});
const Composition ekofisk = from_percent({85.9063, 1.0068, 1.4954, 8.4919, 2.3015, 0.3486, 0.3506, 0.0509, 0.048, 0.0});
const Composition high_n2 = from_percent({81.441, 13.465, 0.985, 3.3, 0.605, 0.1, 0.104, 0.0, 0.0, 0.0});
const Composition high_co2 = from_percent({81.212, 5.702, 7.585, 4.303, 0.895, 0.151, 0.152, 0.0, 0.0, 0.0});

struct ExampleZ {
    double temperature_k;
    double pressure_mpa;
    double z[5];  // Gulf Coast, Amarillo, Ekofisk, High N2, High CO2
};

// DETAIL's Z as printed in the same sheet ("Compressibilities", SI units).
const ExampleZ example_z[] = {
    {273.15, 0.101325, {0.997412, 0.997308, 0.996787, 0.997675, 0.997214}},
    {273.15, 6.0, {0.847589, 0.840933, 0.803397, 0.866943, 0.834033}},
    {273.15, 12.0, {0.734037, 0.723739, 0.657514, 0.774260, 0.709585}},
    {293.15, 0.101325, {0.997975, 0.997893, 0.997469, 0.998197, 0.997818}},
    {293.15, 6.0, {0.885078, 0.880119, 0.852050, 0.900309, 0.875026}},
    {293.15, 12.0, {0.802268, 0.794318, 0.743111, 0.833366, 0.783867}},
    {313.15, 0.101325, {0.998409, 0.998343, 0.997994, 0.998599, 0.998283}},
    {313.15, 6.0, {0.912380, 0.908558, 0.886634, 0.924793, 0.904631}},
    {313.15, 12.0, {0.851843, 0.845670, 0.805678, 0.876739, 0.837684}},
    {333.15, 0.101325, {0.998749, 0.998695, 0.998405, 0.998913, 0.998646}},
    {333.15, 6.0, {0.932930, 0.929919, 0.912304, 0.943293, 0.926803}},
    {333.15, 12.0, {0.888883, 0.884020, 0.852060, 0.909387, 0.877727}},
};

TEST(Aga8Detail, ExampleGasesMatchTheirPrintedSixDecimals)
{
    const Composition* gases[5] = {&gulf_coast, &amarillo, &ekofisk, &high_n2, &high_co2};
    for (const ExampleZ& row : example_z) {
        for (int g = 0; g < 5; ++g) {
            const DetailGasState state = detail_gas_state(*gases[g], row.temperature_k, row.pressure_mpa * 1000.0);
            SCOPED_TRACE("gas " + std::to_string(g) + " at " + std::to_string(row.temperature_k) + " K, " +
                         std::to_string(row.pressure_mpa) + " MPa");
            ASSERT_EQ(state.status, DetailStatus::ok);
            EXPECT_EQ(state.range, DetailRange::normal);
            EXPECT_NEAR(state.z, row.z[g], 5e-7);
        }
    }
}

// NIST's check state: all 21 components at 400 K and 50 MPa
// (AGA8CODE/C/Detail_test_01.cpp's reference values).
const Composition twenty_one = {0.77824, 0.02,    0.06,    0.08,    0.03,    0.0015,  0.003,
                                0.0005,  0.00165, 0.00215, 0.00088, 0.00024, 0.00015, 0.00009,
                                0.004,   0.005,   0.002,   0.0001,  0.0025,  0.007,   0.001};

TEST(Aga8Detail, TwentyOneComponentCheckStateToOneInABillion)
{
    const DetailGasState state = detail_gas_state(twenty_one, 400.0, 50000.0);
    ASSERT_EQ(state.status, DetailStatus::ok);
    EXPECT_EQ(state.range, DetailRange::extended);  // 400 K is above the normal range
    EXPECT_NEAR(state.molar_mass, 20.54333051, 1e-9);
    EXPECT_NEAR(state.molar_density, 12.80792403648801, 1e-9);
    EXPECT_NEAR(state.z, 1.173801364147326, 1e-9);
    const DetailPressure at_root = detail_pressure(twenty_one, 400.0, 12.80792403648801);
    EXPECT_NEAR(at_root.pressure_kpa, 50000.0, 1e-7);
    EXPECT_NEAR(at_root.dp_drho, 6971.387690924090, 1e-9);
    EXPECT_NEAR(state.density, state.molar_density * state.molar_mass, 0.0);
}

// Half a unit in the eighth significant digit of the printed value.
double half_unit_of_eight_digits(double printed)
{
    return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(printed))) - 7.0);
}

TEST(Aga8Detail, EveryEquimolarBinaryMatchesNistsPressures)
{
    int compared = 0;
    for (const DetailBinaryValue& value : detail_binary_values) {
        Composition x{};
        x[index_of(value.first)] += 0.5;
        x[index_of(value.second)] += 0.5;
        const DetailPressure p = detail_pressure(x, value.temperature_k, value.molar_density);
        ASSERT_NEAR(p.pressure_kpa / 1000.0, value.pressure_mpa, half_unit_of_eight_digits(value.pressure_mpa))
            << index_of(value.first) << "-" << index_of(value.second) << " at " << value.temperature_k << " K, "
            << value.molar_density << " mol/dm3";
        ++compared;
    }
    EXPECT_EQ(compared, 3645);
}

// Every pure component against an independent evaluation in 40-digit
// arithmetic from a second transcription of the tables (NIST's FORTRAN
// source; tests/aga8_detail_reference.py), at densities up to the liquid's,
// where every term weighs (term 35, with its F, only for hydrogen and only
// when dense): Z = P/(rho R T) within 1e-12.
TEST(Aga8Detail, EveryPureComponentMatchesAnIndependentEvaluation)
{
    int compared = 0;
    for (const DetailPureValue& value : detail_pure_values) {
        const DetailPressure p = detail_pressure(pure(value.component), value.temperature_k, value.molar_density);
        const double ideal = value.molar_density * detail_gas_constant * value.temperature_k;
        const double z_reference = value.pressure_kpa / ideal;
        EXPECT_NEAR(p.pressure_kpa / ideal, z_reference, 1e-12 * std::fmax(1.0, std::fabs(z_reference)))
            << index_of(value.component) << " at " << value.temperature_k << " K, " << value.molar_density
            << " mol/dm3";
        ++compared;
    }
    EXPECT_EQ(compared, 21 * 12);
}

// The tables built at compile time against the equation written out
// directly in long double from the same coefficients: B of every pure
// component and every equimolar pair, at three temperatures.
long double direct_second_virial(const Composition& x, long double t)
{
    long double b = 0.0L;
    for (std::size_t i = 0; i < component_count; ++i) {
        for (std::size_t j = 0; j < component_count; ++j) {
            if (x[i] == 0.0 || x[j] == 0.0) {
                continue;
            }
            const DetailComponent& ci = detail_components[i];
            const DetailComponent& cj = detail_components[j];
            long double e_star = 1.0L;
            long double g_star = 1.0L;
            for (const DetailBinary& pair : detail_binaries) {
                const std::size_t f = index_of(pair.first);
                const std::size_t s = index_of(pair.second);
                if ((f == i && s == j) || (f == j && s == i)) {
                    e_star = pair.energy;
                    g_star = pair.orientation;
                }
            }
            const long double eij = e_star * std::sqrt(static_cast<long double>(ci.energy) * cj.energy);
            const long double gij = g_star * (static_cast<long double>(ci.orientation) + cj.orientation) / 2.0L;
            for (std::size_t n = 0; n < detail_virial_term_count; ++n) {
                const DetailTerm& term = detail_terms[n];
                long double b_star = 1.0L;
                b_star *= term.g != 0 ? gij : 1.0L;
                b_star *= term.q != 0 ? static_cast<long double>(ci.quadrupole) * cj.quadrupole : 1.0L;
                b_star *=
                    term.f != 0 ? std::sqrt(static_cast<long double>(ci.high_temperature) * cj.high_temperature) : 1.0L;
                b_star *= term.s != 0 ? static_cast<long double>(ci.dipole) * cj.dipole : 1.0L;
                b_star *= term.w != 0 ? static_cast<long double>(ci.association) * cj.association : 1.0L;
                b += static_cast<long double>(x[i]) * x[j] * term.a * std::pow(eij / t, term.twice_u / 2.0L) *
                     std::pow(static_cast<long double>(ci.size) * cj.size, 1.5L) * b_star;
            }
        }
    }
    return b;
}

TEST(Aga8Detail, SecondVirialOfEveryComponentAndPairAsWrittenOutDirectly)
{
    for (std::size_t i = 0; i < component_count; ++i) {
        for (std::size_t j = i; j < component_count; ++j) {
            Composition x{};
            x[i] += 0.5;
            x[j] += 0.5;
            for (const double t : {150.0, 300.0, 450.0}) {
                const double mine = detail_second_virial(x, t);
                const long double direct = direct_second_virial(x, t);
                EXPECT_NEAR(mine, static_cast<double>(direct), 1e-12 * std::fabs(static_cast<double>(direct)) + 1e-15)
                    << i << "-" << j << " at " << t << " K";
            }
        }
    }
}

// What the evaluation reads of a term's row by its place, as the report
// prints it: the density terms (19 to 58) use no dipole or association
// parameter, and the virial terms alone (1 to 12) are density to the first
// power with no exponential. A value the evaluation does not read could
// otherwise be mistyped unseen.
TEST(Aga8Detail, TermsHaveTheShapeTheirPlaceGivesThem)
{
    for (std::size_t n = detail_virial_term_count; n < detail_term_count; ++n) {
        EXPECT_EQ(detail_terms[n].s, 0) << n + 1;
        EXPECT_EQ(detail_terms[n].w, 0) << n + 1;
    }
    for (std::size_t n = 0; n < detail_first_density_term; ++n) {
        EXPECT_EQ(detail_terms[n].b, 1) << n + 1;
        EXPECT_EQ(detail_terms[n].k, 0) << n + 1;
    }
}

TEST(Aga8Detail, SlopeOfZIsTheEquationsOwn)
{
    const double t = 293.15;
    const double p = 6000.0;
    const DetailGasState mid = detail_gas_state(ekofisk, t, p);
    const DetailGasState up = detail_gas_state(ekofisk, t, p + 1.0);
    const DetailGasState down = detail_gas_state(ekofisk, t, p - 1.0);
    EXPECT_NEAR(mid.dz_dp, (up.z - down.z) / 2.0, 1e-10);
    EXPECT_LT(mid.dz_dp, 0.0);
}

// Pure CO2 at -40 deg F and 260 psia: the equation has a gas-like root at
// 1.32 mol/dm3 (3.6 lb/ft3), but a denser root of lower Gibbs energy; the
// gas there is at most metastable, and the state is CO2's liquid.
TEST(Aga8Detail, PureCo2AtMinus40FAnd260PsiaIsLiquidLike)
{
    const double t = (-40.0 + 459.67) * 5.0 / 9.0;
    const double p = 260.0 * 6.894757293168361;
    const DetailGasState state = detail_gas_state(pure(Component::carbon_dioxide), t, p);
    EXPECT_EQ(state.status, DetailStatus::liquid_like);
    EXPECT_EQ(state.range, DetailRange::extended);
    // The equation's own two-phase pressure there lies between 0.1 and
    // 0.3 MPa, far below CO2's real vapour pressure (1.0 MPa): below it the
    // gas root is the equation's stable state, above it the test refuses,
    // which between the two is the cautious side.
    const DetailGasState vapour = detail_gas_state(pure(Component::carbon_dioxide), t, 100.0);
    ASSERT_EQ(vapour.status, DetailStatus::ok);
    EXPECT_NEAR(vapour.molar_density, 0.0522, 1e-4);
    EXPECT_EQ(detail_gas_state(pure(Component::carbon_dioxide), t, 300.0).status, DetailStatus::liquid_like);
}

TEST(Aga8Detail, PureCo2PastItsLoopIsLiquidLike)
{
    const DetailGasState state = detail_gas_state(pure(Component::carbon_dioxide), 233.15, 5000.0);
    EXPECT_EQ(state.status, DetailStatus::liquid_like);
}

// Pure n-decane (hexanes plus reach the dew point in the extended range)
// at 477 K and 100 MPa: the equation's pressure stays below the case's
// up to the densest state it is looked at (D = 4), so it has no gas root.
TEST(Aga8Detail, NoGasRootGivesNoFigure)
{
    const DetailGasState state = detail_gas_state(pure(Component::n_decane), 477.0, 100000.0);
    EXPECT_EQ(state.status, DetailStatus::no_gas_root);
    EXPECT_EQ(state.range, DetailRange::extended);
    EXPECT_NEAR(state.molar_mass, 142.285, 1e-12);
}

TEST(Aga8Detail, BeyondTheExtendedRangeGivesNoFigure)
{
    struct Case {
        const char* what;
        Composition x;
        double t;
        double p;
    };
    Composition propane_rich = gulf_coast;
    propane_rich[index_of(Component::methane)] -= 0.15;
    propane_rich[index_of(Component::propane)] += 0.15;
    const Case cases[] = {
        {"above 400 deg F", gulf_coast, 480.0, 6000.0},      {"below -200 deg F", gulf_coast, 140.0, 100.0},
        {"above 40,000 psia", gulf_coast, 300.0, 280000.0},  {"no pressure", gulf_coast, 300.0, 0.0},
        {"propane above 12 %", propane_rich, 300.0, 6000.0},
    };
    for (const Case& c : cases) {
        const DetailGasState state = detail_gas_state(c.x, c.t, c.p);
        EXPECT_EQ(state.status, DetailStatus::beyond_extended_range) << c.what;
        EXPECT_EQ(state.range, DetailRange::beyond_extended) << c.what;
        EXPECT_GT(state.molar_mass, 0.0) << c.what;
    }
}

TEST(Aga8Detail, NormalAndExtendedRangesFollowTheReport)
{
    EXPECT_EQ(detail_range(gulf_coast, 300.0, 12000.0), DetailRange::normal);
    EXPECT_EQ(detail_range(gulf_coast, 300.0, 12100.0), DetailRange::extended);  // 1750 psia is 12065.8 kPa
    EXPECT_EQ(detail_range(gulf_coast, 264.0, 6000.0), DetailRange::extended);   // 17 deg F is 264.82 K
    EXPECT_EQ(detail_range(gulf_coast, 335.0, 6000.0), DetailRange::extended);   // 143 deg F is 334.82 K
    EXPECT_EQ(detail_range(twenty_one, 300.0, 6000.0), DetailRange::extended);   // argon and oxygen
    Composition helium_rich = gulf_coast;
    helium_rich[index_of(Component::methane)] -= 0.04;
    helium_rich[index_of(Component::helium)] += 0.04;
    EXPECT_EQ(detail_range(helium_rich, 300.0, 6000.0), DetailRange::beyond_extended);  // helium above 3 %
    EXPECT_EQ(detail_range(pure(Component::carbon_dioxide), 300.0, 6000.0), DetailRange::extended);
}

}  // namespace
