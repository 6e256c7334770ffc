// Z from a gas analysis by GERG-2008, the equation of state of AGA Report
// No. 8 Part 2 (2017): O. Kunz and W. Wagner, "The GERG-2008 Wide-Range
// Equation of State for Natural Gases and Other Mixtures: An Expansion of
// GERG-2004", J. Chem. Eng. Data 57 (2012) 3032-3091. Its coefficients are
// in gas/gerg2008_coefficients.h.
//
// The reduced Helmholtz energy of the mixture is
//   alpha^r(delta, tau, x) = sum_i x_i alpha^r_oi(delta, tau)
//                          + sum_i<j x_i x_j F_ij alpha^r_ij(delta, tau),
// with delta = rho / rho_r(x) and tau = T_r(x) / T from the reducing
// functions, and Z = 1 + delta d(alpha^r)/d(delta). Everything is worked out
// in double with the portable exp (gas/correctly_rounded_pow.h), square
// roots and the four operations, so every build gives the same bits.
#pragma once

#include "gas/gas_components.h"

// The ranges of validity of Kunz and Wagner (2012), section "Range of
// validity" (the same in AGA Report No. 8 Part 2): the normal range, where
// the uncertainty in gas-phase density is 0.1 % from 250 K to 450 K up to
// 35 MPa, and the extended range beyond it. GERG-2008 sets no limit on the
// composition of the 21 components: every binary mixture of them is
// described over its full composition range. Inside the extended range but
// outside the normal one the result is still given, with a note; outside
// the extended range there is none.
constexpr double gerg2008_normal_lowest_temperature_k = 90.0;
constexpr double gerg2008_normal_highest_temperature_k = 450.0;
constexpr double gerg2008_normal_highest_pressure_kpa = 35000.0;
constexpr double gerg2008_extended_lowest_temperature_k = 60.0;
constexpr double gerg2008_extended_highest_temperature_k = 700.0;
constexpr double gerg2008_extended_highest_pressure_kpa = 70000.0;

enum class Gerg2008State {
    ok,
    // No mole fraction below 0 or not finite, and at least one above 0:
    // otherwise there is no mixture to speak of.
    invalid_composition,
    // The temperature or pressure is outside the extended range (or not
    // above zero).
    outside_extended_range,
    // The state is no gas: the equation's isotherm has no gas root at this
    // pressure, or it has one but a denser root has the lower Gibbs energy
    // (a liquid, the gas root being only metastable).
    liquid_like,
    // No density with the given pressure was found.
    no_root,
    // The density was not settled within the iterations allowed.
    no_convergence,
};

struct Gerg2008Result {
    Gerg2008State state;
    // Inside the extended range but outside the normal one: the figures are
    // given and want a note.
    bool outside_normal_range;
    // g/mol, from the composition alone: given whenever the composition is
    // valid.
    double molar_mass;
    // The following are given only when state is ok, and are NaN otherwise,
    // so that no ideal-gas stand-in can pass for a result.
    double molar_density;  // mol/dm3, of the gas root
    double z;
    double dz_dp;    // dZ/dP at constant temperature, 1/kPa
    double density;  // kg/m3
};

// Z and the rest at a temperature in K and a pressure in kPa (absolute), for
// mole fractions that sum to 1 (normalising them is the caller's part).
Gerg2008Result gerg2008_at(const Composition& x, double temperature_k, double pressure_kpa);

// The molar mass of the mixture, g/mol.
double gerg2008_molar_mass(const Composition& x);

// The mixture's reducing temperature T_r(x) (K) and density rho_r(x)
// (mol/dm3): a pure component's critical point.
struct Gerg2008Reducing {
    double temperature_k;
    double molar_density;
};
Gerg2008Reducing gerg2008_reducing(const Composition& x);

// The equation evaluated at a temperature (K) and a molar density (mol/dm3)
// directly, with no root sought: the form in which published check values
// of the equation are given.
struct Gerg2008Point {
    double pressure_kpa;
    double z;
    double dp_drho;  // kPa per mol/dm3, at constant temperature
    double alpha_r;  // the reduced residual Helmholtz energy
};
Gerg2008Point gerg2008_point(const Composition& x, double temperature_k, double molar_density);
