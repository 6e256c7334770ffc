#include "gas/pseudo_criticals.h"

#include <cmath>

#include "gas/correctly_rounded_pow.h"
#include "gas/extended.h"

PseudoCriticals chart_pseudo_criticals(float gravity)
{
    const Extended g = gravity;
    const Extended temperature = g * Extended(332.5754) + Extended(158.051);
    const Extended pressure = (g * Extended(-33.61) + Extended(19.733)) * g + Extended(671.468);
    return {to_double(temperature), to_double(pressure)};
}

PseudoCriticals sutton_pseudo_criticals(double gravity)
{
    const double g = gravity;
    return {169.2 + 349.5 * g - 74.0 * g * g, 756.8 - 131.0 * g - 3.6 * g * g};
}

// The gravity is stored in single precision, as typed: its bounds are
// compared in the same precision, so a gravity typed 0.57 is inside.
bool sutton_covers_gravity(double gravity)
{
    const auto stored = static_cast<float>(gravity);
    return stored >= static_cast<float>(sutton_lowest_gravity) && stored <= static_cast<float>(sutton_highest_gravity);
}

double wichert_aziz_epsilon(const SourFractions& fractions)
{
    const double a = fractions.h2s + fractions.co2;
    const double b = fractions.h2s;
    const double acid = correctly_rounded_pow(a, 0.9) - correctly_rounded_pow(a, 1.6);
    const double sulphide = std::sqrt(b) - b * b * b * b;
    return 120.0 * acid + 15.0 * sulphide;
}

// The plus sign in the divisor is the authors': Tpc + B(1 - B)epsilon.
PseudoCriticals wichert_aziz_corrected(const PseudoCriticals& sweet, const SourFractions& fractions)
{
    const double epsilon = wichert_aziz_epsilon(fractions);
    const double b = fractions.h2s;
    const double temperature = sweet.temperature_r - epsilon;
    const double pressure = sweet.pressure_psia * temperature / (sweet.temperature_r + b * (1.0 - b) * epsilon);
    return {temperature, pressure};
}

SourFractionsCheck check_sour_fractions(const SourFractions& fractions)
{
    if (std::isnan(fractions.h2s) || std::isnan(fractions.co2)) {
        return SourFractionsCheck::not_a_number;
    }
    if (std::isnan(fractions.n2)) {
        return SourFractionsCheck::not_a_number;
    }
    if (fractions.h2s < 0.0 || fractions.co2 < 0.0 || fractions.n2 < 0.0) {
        return SourFractionsCheck::negative;
    }
    if (fractions.h2s > 1.0 || fractions.co2 > 1.0 || fractions.n2 > 1.0) {
        return SourFractionsCheck::above_one;
    }
    if (fractions.h2s + fractions.co2 + fractions.n2 > 1.0) {
        return SourFractionsCheck::sum_above_one;
    }
    return SourFractionsCheck::valid;
}

bool wichert_aziz_covers(const SourFractions& fractions, double temperature_f, double pressure_psia)
{
    return fractions.h2s <= wichert_aziz_highest_h2s && fractions.co2 <= wichert_aziz_highest_co2 &&
           pressure_psia >= wichert_aziz_lowest_psia && pressure_psia <= wichert_aziz_highest_psia &&
           temperature_f >= wichert_aziz_lowest_f && temperature_f <= wichert_aziz_highest_f;
}

bool is_sour(const SourFractions& fractions)
{
    return fractions.h2s != 0.0 || fractions.co2 != 0.0;
}

bool rule_takes_nitrogen(PseudoCriticalRule rule)
{
    return rule == PseudoCriticalRule::piper || rule == PseudoCriticalRule::kay;
}

namespace {

// SPE 26668, table 2: the coefficients of J (alpha) and K (beta), in the
// order 0, H2S, CO2, N2, g, g^2.
constexpr double piper_alpha[6] = {1.1582e-1, -4.5820e-1, -9.0348e-1, -6.6026e-1, 7.0729e-1, -9.9397e-2};
constexpr double piper_beta[6] = {3.8216e+0, -6.5340e-2, -4.2113e-1, -9.1249e-1, 1.7438e+1, -3.2191e+0};

// The critical temperatures (deg R) and pressures (psia) of H2S, CO2 and N2
// that SPE 26668 fitted its coefficients with.
constexpr double piper_tc[3] = {672.35, 547.58, 227.16};
constexpr double piper_pc[3] = {1306.0, 1071.0, 493.1};

}  // namespace

PseudoCriticals piper_pseudo_criticals(double gravity, const SourFractions& fractions)
{
    const double y[3] = {fractions.h2s, fractions.co2, fractions.n2};
    double j = piper_alpha[0];
    double k = piper_beta[0];
    for (int i = 0; i < 3; ++i) {
        const double yt = y[i] * piper_tc[i];
        j += piper_alpha[i + 1] * (yt / piper_pc[i]);
        k += piper_beta[i + 1] * (yt / std::sqrt(piper_pc[i]));
    }
    j += piper_alpha[4] * gravity + piper_alpha[5] * (gravity * gravity);
    k += piper_beta[4] * gravity + piper_beta[5] * (gravity * gravity);
    const double temperature = k * k / j;
    return {temperature, temperature / j};
}
