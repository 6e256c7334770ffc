// The real-gas pseudo-pressure of Al-Hussainy, Ramey and Crawford,
//   m(p) = 2 * integral from 0 to p of p' / (mu(p') Z(p')) dp',
// along the case's isotherm, in psia^2/cp: Z from a method given as a
// function of Tr and Pr, the viscosity from Lee-Gonzalez-Eakin
// (gas/gas_properties.h) at the density that Z gives. In double, with the
// portable exp and pow, so that every platform gives the same bits.
#pragma once

// One case's isotherm: the stored inputs, widened, the pseudo-critical
// pressure (where the fit's bands meet, in Pr), and the method's Z along
// the isotherm at a pressure in psia, given its context.
struct PseudoPressureInputs {
    double temperature_f;
    double pressure_psia;  // p, the upper limit
    double gravity;
    double ppc_psia;
    const void* z_context;
    double (*z_at)(const void* context, double pressure_psia);  // NaN where the method has no Z
};

// The integrand p / (mu Z) at a pressure p above 0, in psia/cp; NaN where
// the method has no Z.
double pseudo_pressure_integrand(const PseudoPressureInputs& in, double pressure_psia);

// m(p) by Gauss-Legendre's 8-point rule on panels halved until each panel's
// value and its two halves' agree within pseudo_pressure_panel_tolerance of
// the whole, and split where the chart fit's pressure bands meet, where its
// Z has a corner. NaN where the method has no Z somewhere on the way, or at
// a p that is not above 0.
double pseudo_pressure_psia2_cp(const PseudoPressureInputs& in);

// Each panel's agreement, relative to the whole integral: far inside the
// 1e-9 by which a further halving may change the result (the tests halve
// every panel once more and compare).
constexpr double pseudo_pressure_panel_tolerance = 1e-11;

// The same integral with every accepted panel halved once more: the tests'
// measure of what a refinement changes.
double pseudo_pressure_refined_psia2_cp(const PseudoPressureInputs& in);
