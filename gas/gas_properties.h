// The properties a gas engineer works out from Z: density, the formation
// volume factor Bg, the isothermal compressibility cg and the viscosity. All
// in field units and in double, with the portable exp and pow, so that every
// platform gives the same bits.
#pragma once

#include "gas/pseudo_criticals.h"

// The standard conditions Bg refers to, absolute.
struct StandardConditions {
    double temperature_r;  // degrees Rankine
    double pressure_psia;
};

// 60 degrees F and 14.696 psia, the field units' standard.
constexpr StandardConditions field_standard_conditions = {60.0 + 459.67, 14.696};
// 15 degrees C and 101.325 kPa, the SI standard, in Rankine and psia.
constexpr StandardConditions si_standard_conditions = {(15.0 + 273.15) * 1.8, 101325.0 / 6894.757293168362};

// One case's inputs to the properties: the stored inputs, widened, the Z and
// dZ/dPr of the method chosen, and the pseudo-criticals its Pr was made with.
struct PropertyInputs {
    double temperature_f;
    double pressure_psia;
    double gravity;
    double z;
    double z_slope;  // dZ/dPr at constant Tr
    PseudoCriticals pseudo_criticals;
    StandardConditions standard;
    // An equation of state of the gas itself has its own density and
    // dZ/dP at constant temperature: where own_density_lb_ft3 is above 0,
    // the density and cg are these rather than worked out from Z.
    double own_density_lb_ft3 = 0.0;
    double own_dz_dp_1_psi = 0.0;
};

struct GasProperties {
    double density_lb_ft3;
    double bg_ft3_scf;  // reservoir volume per standard volume
    double cg_1_psi;
    double viscosity_cp;
};

// The absolute temperature of the properties: T + 459.67 degrees Rankine,
// exactly (the chart fit keeps its own T + 460).
constexpr double properties_rankine_offset = 459.67;

// Apparent molecular weight 28.97*gravity and the gas constant
// 10.7316 psia ft^3/(lb-mol R).
constexpr double air_molecular_weight = 28.97;
constexpr double gas_constant_field = 10.7316;

// rho = P*M / (Z*R*T).
double gas_density_lb_ft3(const PropertyInputs& in);
// Bg = (Psc/Tsc)*Z*T/P.
double gas_formation_volume_factor(const PropertyInputs& in);
// cg = 1/P - (1/Z)*dZ/dP, with dZ/dP = (dZ/dPr)/Ppc.
double gas_compressibility_1_psi(const PropertyInputs& in);

// A. L. Lee, M. H. Gonzalez and B. E. Eakin, "The viscosity of natural
// gases", JPT 18 (August 1966), pp. 997-1000, with the paper's own
// coefficients (not the later refits): T in Rankine, rho in g/cm^3,
//   K = (9.4 + 0.02*M)*T^1.5 / (209 + 19*M + T), X = 3.5 + 986/T + 0.01*M,
//   Y = 2.4 - 0.2*X, viscosity = 1e-4 * K * exp(X * rho^Y) centipoise.
double lee_gonzalez_eakin_viscosity_cp(double temperature_r, double molecular_weight, double density_g_cm3);

// The conditions of the paper's measurements: 100 to 340 degrees F and 100
// to 8000 psia.
constexpr double lge_lowest_f = 100.0;
constexpr double lge_highest_f = 340.0;
constexpr double lge_lowest_psia = 100.0;
constexpr double lge_highest_psia = 8000.0;
bool lee_gonzalez_eakin_covers(double temperature_f, double pressure_psia);

// One pound per cubic foot in grams per cubic centimetre: the pound is
// 453.59237 g and the cubic foot 28316.846592 cm^3, both exactly.
constexpr double lb_ft3_in_g_cm3 = 453.59237 / 28316.846592;

// Every property of one case.
GasProperties compute_properties(const PropertyInputs& in);
