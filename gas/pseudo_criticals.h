// The pseudo-critical temperature and pressure of a gas from its gravity, by
// the chart's own rule, by Sutton's or by Piper, McCain and Corredor's (which
// takes the H2S, CO2 and N2 fractions too), and the Wichert-Aziz correction
// of the first two for hydrogen sulphide and carbon dioxide. Kay's rule over
// a gas analysis is in gas_analysis.h.
#pragma once

struct PseudoCriticals {
    double temperature_r;  // Tpc, degrees Rankine
    double pressure_psia;  // Ppc, psia
};

enum class PseudoCriticalRule {
    chart,   // the gravity rule the chart fit was made with
    sutton,  // Sutton (1985)
    piper,   // Piper, McCain and Corredor (1993), with the H2S, CO2 and N2 fractions
    kay,     // Kay's rule over a gas analysis, then Wichert-Aziz
};

// The gas's non-hydrocarbon mole fractions that the gravity rules take:
// H2S and CO2 for Wichert-Aziz (and Piper's rule), N2 for Piper's rule
// alone. Each from 0 to 1, and together at most 1.
struct SourFractions {
    double h2s;
    double co2;
    double n2 = 0.0;
};

// The chart's rule: Tpc = 332.5754*g + 158.051 and Ppc = (-33.61*g + 19.733)*g
// + 671.468, worked out in the extended type as the reduced conditions work
// them out, each then rounded once to double.
PseudoCriticals chart_pseudo_criticals(float gravity);

// R. P. Sutton, "Compressibility factors for high-molecular-weight reservoir
// gases", SPE 14265 (1985): Tpc = 169.2 + 349.5*g - 74.0*g^2 and
// Ppc = 756.8 - 131.0*g - 3.6*g^2, in double.
PseudoCriticals sutton_pseudo_criticals(double gravity);

// The gravities of the gases Sutton's rule was fitted to.
constexpr double sutton_lowest_gravity = 0.57;
constexpr double sutton_highest_gravity = 1.68;
bool sutton_covers_gravity(double gravity);

// E. Wichert and K. Aziz, "Calculate Z's for sour gases", Hydrocarbon
// Processing 51 (May 1972), pp. 119-122: with A = yH2S + yCO2 and B = yH2S,
// epsilon = 120*(A^0.9 - A^1.6) + 15*(B^0.5 - B^4) degrees Rankine.
double wichert_aziz_epsilon(const SourFractions& fractions);

// Tpc' = Tpc - epsilon and Ppc' = Ppc*Tpc' / (Tpc + B*(1 - B)*epsilon).
PseudoCriticals wichert_aziz_corrected(const PseudoCriticals& sweet, const SourFractions& fractions);

// What is wrong with the fractions, if anything; a case is run only from
// fractions that are valid. The one rule for H2S, CO2 and N2, whichever
// front end gives them.
enum class SourFractionsCheck {
    valid,
    not_a_number,
    negative,
    above_one,      // one fraction above 1: perhaps a percentage
    sum_above_one,  // yH2S + yCO2 + yN2 above 1
};
SourFractionsCheck check_sour_fractions(const SourFractions& fractions);

// The compositions of the gases the correction was fitted to: up to 73.8
// mole per cent H2S and 54.4 per cent CO2, at 154 to 7026 psia and 40 to
// 300 degrees F. Outside them the corrected figures are an extrapolation.
constexpr double wichert_aziz_highest_h2s = 0.738;
constexpr double wichert_aziz_highest_co2 = 0.544;
constexpr double wichert_aziz_lowest_psia = 154.0;
constexpr double wichert_aziz_highest_psia = 7026.0;
constexpr double wichert_aziz_lowest_f = 40.0;
constexpr double wichert_aziz_highest_f = 300.0;
bool wichert_aziz_covers(const SourFractions& fractions, double temperature_f, double pressure_psia);

// True when the fractions call for a correction at all: with no H2S and no
// CO2 the pseudo-criticals stay exactly as the rule gave them.
bool is_sour(const SourFractions& fractions);

// True when the rule has a term for nitrogen: Piper's does, and Kay's takes
// it from the analysis. The chart's and Sutton's have none, so a gas with
// nitrogen is refused with them rather than run as if it had none.
bool rule_takes_nitrogen(PseudoCriticalRule rule);

// L. D. Piper, W. D. McCain Jr. and J. H. Corredor, "Compressibility factors
// for naturally occurring petroleum gases", SPE 26668 (1993), equations 3 to
// 6 and table 2:
//   J = a0 + sum(ai*yi*Tci/Pci) + a4*g + a5*g^2,
//   K = b0 + sum(bi*yi*Tci/sqrt(Pci)) + b4*g + b5*g^2,
//   Tpc = K^2/J (deg R), Ppc = Tpc/J (psia),
// over i = H2S, CO2, N2, with the critical constants the paper uses. The
// correction for the acid gases is in J and K themselves: no Wichert-Aziz
// after it. In double, with sqrt, which is exact everywhere.
PseudoCriticals piper_pseudo_criticals(double gravity, const SourFractions& fractions);
