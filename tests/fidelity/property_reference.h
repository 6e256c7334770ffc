// A second, independent evaluation of the reference methods and the gas
// properties, in long double (a 64-bit significand or more). It shares no
// code with the calculator: Hall-Yarborough and DAK are solved here by
// scanning for the first sign change and bisecting it to the last bit, not
// by Newton's method, and each formula is written out again from its source.
#pragma once

// Z by Hall-Yarborough and by DAK at tr and pr.
long double reference_z_hy(long double tr, long double pr);
long double reference_z_dak(long double tr, long double pr);

// dZ/dPr by a central difference of the references above.
long double reference_z_hy_slope(long double tr, long double pr);
long double reference_z_dak_slope(long double tr, long double pr);

// Wichert-Aziz's epsilon and corrected pseudo-criticals.
struct ReferencePseudoCriticals {
    long double temperature_r;
    long double pressure_psia;
};
long double reference_wichert_aziz_epsilon(long double h2s, long double co2);
ReferencePseudoCriticals reference_wichert_aziz(ReferencePseudoCriticals sweet, long double h2s, long double co2);
ReferencePseudoCriticals reference_sutton(long double gravity);
ReferencePseudoCriticals reference_piper(long double gravity, long double h2s, long double co2, long double n2);

// The properties of one case, field units, from its Z and dZ/dPr.
struct ReferenceProperties {
    long double density_lb_ft3;
    long double bg_ft3_scf;
    long double cg_1_psi;
    long double viscosity_cp;
};
struct ReferencePropertyInputs {
    long double temperature_f;
    long double pressure_psia;
    long double gravity;
    long double z;
    long double z_slope;
    long double ppc_psia;
    long double standard_temperature_r;
    long double standard_pressure_psia;
};
ReferenceProperties reference_properties(const ReferencePropertyInputs& in);
