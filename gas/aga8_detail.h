// Z of a gas from its analysis by the DETAIL characterization equation of
// AGA Report No. 8 Part 1 (3rd ed., American Gas Association, 2017; the
// equation and its parameters are those of the 2nd ed., K. E. Starling and
// J. L. Savidge, 1992, 2nd printing 1994), with the coefficients of
// gas/aga8_detail_coefficients.h. The equation gives Z as a function of
// temperature, molar density and composition:
//
//   Z = 1 + B rho - D sum(n=13..18) C_n + sum(n=13..58) C_n (b_n - c_n k_n D^k_n) D^b_n exp(-c_n D^k_n),
//
// with D = K^3 rho the reduced density, B the second virial coefficient
// from the components' pair parameters (terms 1 to 18), C_n the mixture's
// one-fluid coefficients times (U/T)^u_n, and K, U, G, Q and F the
// mixture's size, energy, orientation, quadrupole and high-temperature
// parameters. At a given pressure the molar density is the gas root of
// P = rho R T Z.
//
// Everything is computed in double with the project's portable functions
// (square roots, integer powers, portable_exp and correctly_rounded_pow),
// so that every build gives the same bits.
#pragma once

#include <cstdint>

#include "gas/gas_components.h"

// The ranges of application of the report's 2nd edition (1992, 2nd
// printing 1994: its normal and expanded ranges of gas mixture
// characteristics, and its regions of uncertainty). Within the normal range
// its stated uncertainty in Z is 0.1 %: 17 to 143 deg F (264.8 to
// 334.8 K), pressures up to 1750 psia (12.07 MPa), and the normal range of
// every component (detail_range's table). The extended range reaches -200
// to 400 deg F (144.3 to 477.6 K) and 40,000 psia (275.8 MPa), with the
// expanded range of each component and uncertainties up to 1 %; outside it
// the equation is no reference. The 3rd edition (2017) restated the
// regions of uncertainty (its 0.1 % region ends at 1450 psia); those are
// not what is checked here.
enum class DetailRange : std::uint8_t { normal, extended, beyond_extended };

DetailRange detail_range(const Composition& fractions, double temperature_k, double pressure_kpa);

// What a case comes to. Only ok carries figures.
enum class DetailStatus : std::uint8_t {
    ok,
    beyond_extended_range,  // temperature, pressure or composition outside the extended range
    no_gas_root,            // the equation has no gas root at this pressure, or it was not found
    liquid_like,            // the root is past a two-phase loop of the isotherm, or another root
                            // of lower Gibbs energy (a liquid-like one) is the stable state
};

struct DetailGasState {
    DetailStatus status;
    DetailRange range;
    double molar_mass;     // g/mol, of any composition
    double molar_density;  // mol/dm3: the gas root
    double z;
    double dz_dp;    // dZ/dP at constant temperature, 1/kPa
    double density;  // kg/m3: molar_density times molar_mass
};

// The mixture's molar mass from the components' molar masses, g/mol.
double detail_molar_mass(const Composition& fractions);

// The state at temperature_k (K) and pressure_kpa (kPa) of a gas of these
// mole fractions, which must sum to 1 (no normalisation is done here).
DetailGasState detail_gas_state(const Composition& fractions, double temperature_k, double pressure_kpa);

// The equation itself at a molar density (mol/dm3), no root involved: the
// pressure (kPa), Z and dP/drho (kPa dm3/mol).
struct DetailPressure {
    double pressure_kpa;
    double z;
    double dp_drho;
};
DetailPressure detail_pressure(const Composition& fractions, double temperature_k, double molar_density);

// The second virial coefficient B (dm3/mol) at temperature_k.
double detail_second_virial(const Composition& fractions, double temperature_k);
