// What a gas analysis gives: its molar mass, its gravity as the ideal-gas
// relative density M/M_air, its H2S, CO2 and N2 fractions for the gravity
// rules, and Kay's pseudo-criticals; and the rule for its sum. Each
// component's constants are one row of one table, in the components' order
// (gas_components.h).
#pragma once

#include <cstddef>
#include <span>

#include "gas/gas_components.h"
#include "gas/pseudo_criticals.h"

struct ComponentConstants {
    // g/mol: the molar masses of AGA Report No. 8, Part 1 (DETAIL), as NIST's
    // public AGA8 repository tabulates them.
    double molar_mass;
    // K and bar: B. E. Poling, J. M. Prausnitz and J. P. O'Connell, The
    // Properties of Gases and Liquids, 5th ed. (McGraw-Hill, 2001),
    // appendix A, section A.
    double critical_temperature_k;
    double critical_pressure_bar;
};

// In the components' order. Molar masses: AGA Report No. 8 Part 1; critical
// points: Poling, Prausnitz and O'Connell, appendix A (gas_analysis.h).
inline constexpr ComponentConstants component_constants[component_count] = {
    {16.043, 190.56, 45.99},    // methane
    {28.0135, 126.20, 33.98},   // nitrogen
    {44.01, 304.12, 73.74},     // carbon dioxide
    {30.07, 305.32, 48.72},     // ethane
    {44.097, 369.83, 42.48},    // propane
    {58.123, 407.85, 36.40},    // isobutane
    {58.123, 425.12, 37.96},    // n-butane
    {72.15, 460.39, 33.81},     // isopentane
    {72.15, 469.70, 33.70},     // n-pentane
    {86.177, 507.60, 30.25},    // n-hexane
    {100.204, 540.20, 27.40},   // n-heptane
    {114.231, 568.70, 24.90},   // n-octane
    {128.258, 594.60, 22.90},   // n-nonane
    {142.285, 617.70, 21.10},   // n-decane
    {2.0159, 33.19, 13.13},     // hydrogen
    {31.9988, 154.58, 50.43},   // oxygen
    {28.01, 132.85, 34.94},     // carbon monoxide
    {18.0153, 647.14, 220.64},  // water
    {34.082, 373.40, 89.63},    // hydrogen sulfide
    {4.0026, 5.19, 2.27},       // helium
    {39.948, 150.86, 48.98},    // argon
};

// The molar mass of air that AGA Report No. 8 Part 1 relates a gas's molar
// mass to (its gross method's relative density, Gr = M*Zref/(Mref*Z) with
// Mref = 28.9625 g/mol), which is also GPA 2145's: the relative density of
// an ideal gas is then M/28.9625.
constexpr double air_molar_mass = 28.9625;

// sum(yi*Mi), in g/mol, added in the components' order.
double molar_mass(const Composition& composition);

// M/M_air: the ideal-gas relative density, as a gravity (air = 1).
double ideal_gas_gravity(const Composition& composition);

// The analysis's H2S, CO2 and N2, for Wichert-Aziz and Piper's rule.
SourFractions analysis_fractions(const Composition& composition);

// Kay's rule (W. B. Kay, "Density of hydrocarbon gases and vapors at high
// temperature and pressure", Ind. Eng. Chem. 28 (1936) 1014-1019): the
// mole-fraction average of the components' critical temperatures and of
// their critical pressures, each the sum in the order given.
PseudoCriticals kay_mix(std::span<const double> fractions, std::span<const PseudoCriticals> criticals);

// Kay's rule over the analysis with component_constants' critical points,
// in deg R and psia; sweet (Wichert-Aziz corrects it as the other rules).
PseudoCriticals kay_pseudo_criticals(const Composition& composition);

// The sum of an analysis. Within 1 % of the whole it is normalised (each
// fraction divided by the sum); further off the analysis is refused, as is
// a negative fraction or one that is no number: an analysis is never
// guessed into shape.
constexpr double analysis_sum_tolerance = 0.01;
constexpr double analysis_whole_tolerance = 1e-9;
enum class CompositionCheck {
    valid,         // the sum is 1, to within analysis_whole_tolerance
    normalised,    // the sum is within 1 % of 1 but not 1: divide by it
    not_a_number,  // a fraction that is no number or infinite
    negative,      // a fraction below 0
    sum_off,       // the sum is further than 1 % from 1
};
double composition_sum(const Composition& composition);
CompositionCheck check_composition(const Composition& composition);

// Each fraction divided by the sum (for a check of normalised).
Composition normalised_composition(const Composition& composition);
