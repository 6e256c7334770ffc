// A gas analysis: its molar mass and ideal-gas gravity, Kay's rule, the
// rule for its sum; and Piper, McCain and Corredor's pseudo-criticals with
// the nitrogen they take.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include "gas/gas_analysis.h"
#include "gas/pseudo_criticals.h"
#include "gas/steps.h"

namespace {

Composition analysis_of(std::initializer_list<std::pair<Component, double>> parts)
{
    Composition composition{};
    for (const auto& [component, fraction] : parts) {
        composition[index_of(component)] = fraction;
    }
    return composition;
}

// SPE 26668's own check of its rule: gravity 0.7 with 15 % CO2 gives Tpc
// 363.9387708 R and Ppc 738.3190068 psia, to the digits printed.
TEST(Piper, ThePublishedCheckValue)
{
    const PseudoCriticals piper = piper_pseudo_criticals(0.7, {0.0, 0.15, 0.0});
    EXPECT_NEAR(piper.temperature_r, 363.9387708, 5e-8);
    EXPECT_NEAR(piper.pressure_psia, 738.3190068, 5e-8);
}

// Each of H2S and N2 moves J and K by its own coefficient: a sweet gas of
// gravity g gives the gravity terms alone, and each fraction's share
// appears as the paper's alpha_i*y*Tc/Pc and beta_i*y*Tc/sqrt(Pc).
TEST(Piper, EachFractionHasItsOwnTerm)
{
    const double g = 0.65;
    const double j0 = 0.11582 + 0.70729 * g - 0.099397 * g * g;
    const double k0 = 3.8216 + 17.438 * g - 3.2191 * g * g;
    const PseudoCriticals sweet = piper_pseudo_criticals(g, {0.0, 0.0, 0.0});
    EXPECT_NEAR(sweet.temperature_r, k0 * k0 / j0, 1e-10);
    EXPECT_NEAR(sweet.pressure_psia, k0 * k0 / (j0 * j0), 1e-9);

    const double j_h2s = j0 - 0.4582 * (0.2 * 672.35 / 1306.0);
    const double k_h2s = k0 - 0.06534 * (0.2 * 672.35 / std::sqrt(1306.0));
    const PseudoCriticals h2s = piper_pseudo_criticals(g, {0.2, 0.0, 0.0});
    EXPECT_NEAR(h2s.temperature_r, k_h2s * k_h2s / j_h2s, 1e-10);
    EXPECT_NEAR(h2s.pressure_psia, k_h2s * k_h2s / (j_h2s * j_h2s), 1e-9);

    const double j_n2 = j0 - 0.66026 * (0.1 * 227.16 / 493.1);
    const double k_n2 = k0 - 0.91249 * (0.1 * 227.16 / std::sqrt(493.1));
    const PseudoCriticals n2 = piper_pseudo_criticals(g, {0.0, 0.0, 0.1});
    EXPECT_NEAR(n2.temperature_r, k_n2 * k_n2 / j_n2, 1e-10);
    EXPECT_NEAR(n2.pressure_psia, k_n2 * k_n2 / (j_n2 * j_n2), 1e-9);
    // Nitrogen lowers both, as a lighter, lower-critical diluent does.
    EXPECT_LT(n2.temperature_r, sweet.temperature_r);
}

// Piper's rule corrects for the acid gases itself: reduce_case divides by
// its figures as they are, with no Wichert-Aziz after them.
TEST(Piper, ReduceCaseUsesItUncorrected)
{
    const GasInputs inputs{150.0F, 2000.0F, 0.8F};
    const SourFractions fractions{0.1, 0.05, 0.03};
    const ChosenConditions chosen = reduce_case(inputs, {PseudoCriticalRule::piper, fractions});
    const PseudoCriticals expected = piper_pseudo_criticals(static_cast<double>(0.8F), fractions);
    EXPECT_EQ(chosen.pseudo_criticals.temperature_r, expected.temperature_r);
    EXPECT_EQ(chosen.pseudo_criticals.pressure_psia, expected.pressure_psia);
}

// One rule for the three fractions: each 0 to 1, together at most 1.
TEST(GasFractions, NitrogenIsCheckedWithTheOthers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(check_sour_fractions({0.2, 0.3, 0.5}), SourFractionsCheck::valid);
    EXPECT_EQ(check_sour_fractions({0.2, 0.3, 0.51}), SourFractionsCheck::sum_above_one);
    EXPECT_EQ(check_sour_fractions({0.0, 0.0, -0.01}), SourFractionsCheck::negative);
    EXPECT_EQ(check_sour_fractions({0.0, 0.0, 3.0}), SourFractionsCheck::above_one);
    EXPECT_EQ(check_sour_fractions({0.0, 0.0, nan}), SourFractionsCheck::not_a_number);
    // Nitrogen alone is no sour gas: Wichert-Aziz has nothing to correct.
    EXPECT_FALSE(is_sour({0.0, 0.0, 0.2}));
    EXPECT_TRUE(rule_takes_nitrogen(PseudoCriticalRule::piper));
    EXPECT_TRUE(rule_takes_nitrogen(PseudoCriticalRule::kay));
    EXPECT_FALSE(rule_takes_nitrogen(PseudoCriticalRule::chart));
    EXPECT_FALSE(rule_takes_nitrogen(PseudoCriticalRule::sutton));
}

// The mixing-rule example of B. Guo, W. C. Lyons and A. Ghalambor,
// Petroleum Production Engineering: A Computer-Assisted Approach (Elsevier,
// 2007), chapter 2 (its spreadsheet MixingRule.xls): twelve components, with
// the book's own constants as printed, give MWa = 20.71, ppc = 661 psia and
// Tpc = 411 R. (The book's nitrogen and H2S rows carry their critical
// temperature and pressure in each other's columns, and its sums include
// them so; the figures are checked against the book as printed.)
TEST(Kay, TheTextbooksMixingRuleExample)
{
    const double fractions[] = {0.775, 0.083, 0.021, 0.006, 0.002, 0.003, 0.008, 0.001, 0.001, 0.050, 0.030, 0.020};
    const double masses[] = {16.04, 30.07, 44.10, 58.12, 58.12, 72.15, 72.15, 86.18, 114.23, 28.02, 44.01, 34.08};
    // {Tc R, pc psia} of C1, C2, C3, iC4, nC4, iC5, nC5, C6, C7+, N2, CO2, H2S.
    const PseudoCriticals book[] = {{344, 673}, {550, 709}, {666, 618},  {733, 530}, {766, 551},  {830, 482},
                                    {847, 485}, {915, 434}, {1024, 361}, {492, 227}, {548, 1073}, {1306, 672}};
    const PseudoCriticals mixed = kay_mix(fractions, book);
    EXPECT_NEAR(mixed.pressure_psia, 661.0, 0.5);
    EXPECT_NEAR(mixed.temperature_r, 411.0, 0.5);
    double mass = 0.0;
    for (std::size_t i = 0; i < std::size(masses); ++i) {
        mass += fractions[i] * masses[i];
    }
    EXPECT_NEAR(mass, 20.71, 0.005);
    // The book's gravity, MWa/28.97 = 0.715, is printed to two decimals as 0.71.
    EXPECT_EQ(std::floor(mass / 28.97 * 100.0), 71.0);
}

// The same gas by veldran's table (C6 as n-hexane and the C7+ as n-octane,
// whose molar mass it has): the molar mass and gravity agree with the
// book's to its printed digits; Kay's figures, made with the correct
// nitrogen and H2S constants, lie within 1 % of where the book's constants
// would put them with those two rows put right (Tpc 384.6 R, ppc 686.7
// psia): the spread of published critical constants, and far less than a
// unit or a row's slip would make.
TEST(Kay, TheSameGasByVeldransTable)
{
    const Composition gas = analysis_of({{Component::methane, 0.775},
                                         {Component::ethane, 0.083},
                                         {Component::propane, 0.021},
                                         {Component::isobutane, 0.006},
                                         {Component::n_butane, 0.002},
                                         {Component::isopentane, 0.003},
                                         {Component::n_pentane, 0.008},
                                         {Component::n_hexane, 0.001},
                                         {Component::n_octane, 0.001},
                                         {Component::nitrogen, 0.050},
                                         {Component::carbon_dioxide, 0.030},
                                         {Component::hydrogen_sulfide, 0.020}});
    EXPECT_NEAR(molar_mass(gas), 20.71, 0.01);
    EXPECT_NEAR(ideal_gas_gravity(gas), 20.71 / 28.9625, 0.0004);
    const PseudoCriticals kay = kay_pseudo_criticals(gas);
    EXPECT_NEAR(kay.temperature_r, 384.6, 0.01 * 384.6);
    EXPECT_NEAR(kay.pressure_psia, 686.7, 0.01 * 686.7);
    const SourFractions fractions = analysis_fractions(gas);
    EXPECT_EQ(fractions.h2s, 0.020);
    EXPECT_EQ(fractions.co2, 0.030);
    EXPECT_EQ(fractions.n2, 0.050);
}

// A pure component is its own critical point, converted exactly once:
// K*1.8 to deg R, bar*100000/6894.757293168362 to psia.
TEST(Kay, APureComponentIsItsCriticalPoint)
{
    const PseudoCriticals methane = kay_pseudo_criticals(analysis_of({{Component::methane, 1.0}}));
    EXPECT_EQ(methane.temperature_r, 190.56 * 1.8);
    EXPECT_EQ(methane.pressure_psia, 45.99 * (100000.0 / 6894.757293168362));
    EXPECT_EQ(molar_mass(analysis_of({{Component::argon, 1.0}})), 39.948);
    EXPECT_EQ(ideal_gas_gravity(analysis_of({{Component::nitrogen, 1.0}})), 28.0135 / 28.9625);
}

// Kay's rule goes through Wichert-Aziz as the gravity rules do.
TEST(Kay, ReduceCaseCorrectsTheAnalysisForItsAcidGases)
{
    const GasInputs inputs{150.0F, 2000.0F, 0.7F};
    const PseudoCriticals analysis{380.0, 680.0};
    const SourFractions sour{0.05, 0.1, 0.02};
    const ChosenConditions chosen = reduce_case(inputs, {PseudoCriticalRule::kay, sour, analysis});
    const PseudoCriticals expected = wichert_aziz_corrected(analysis, sour);
    EXPECT_EQ(chosen.pseudo_criticals.temperature_r, expected.temperature_r);
    EXPECT_EQ(chosen.pseudo_criticals.pressure_psia, expected.pressure_psia);
    const ChosenConditions sweet = reduce_case(inputs, {PseudoCriticalRule::kay, {0.0, 0.0, 0.02}, analysis});
    EXPECT_EQ(sweet.pseudo_criticals.temperature_r, 380.0);
}

TEST(AnalysisSum, WithinOnePercentIsNormalisedBeyondIsRefused)
{
    struct Case {
        double methane;
        double ethane;
        CompositionCheck check;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.9, 0.1, CompositionCheck::valid},
        {0.9, 0.095, CompositionCheck::normalised},
        {0.9, 0.09, CompositionCheck::normalised},
        {0.9, 0.11, CompositionCheck::normalised},
        {0.9, 0.0899, CompositionCheck::sum_off},
        {0.9, 0.1101, CompositionCheck::sum_off},
        {0.0, 0.0, CompositionCheck::sum_off},
        {96.5, 3.5, CompositionCheck::sum_off},
        {1.01, -0.01, CompositionCheck::negative},
        {nan, 0.1, CompositionCheck::not_a_number},
        {infinity, 0.1, CompositionCheck::not_a_number},
    };
    for (const Case& c : cases) {
        const Composition gas = analysis_of({{Component::methane, c.methane}, {Component::ethane, c.ethane}});
        EXPECT_EQ(check_composition(gas), c.check) << c.methane << " + " << c.ethane;
    }
    const Composition short_gas = analysis_of({{Component::methane, 0.9}, {Component::ethane, 0.095}});
    EXPECT_DOUBLE_EQ(composition_sum(short_gas), 0.995);
    const Composition normalised = normalised_composition(short_gas);
    EXPECT_NEAR(composition_sum(normalised), 1.0, 2e-16);
    EXPECT_EQ(normalised[index_of(Component::methane)], 0.9 / 0.995);
}

}  // namespace
