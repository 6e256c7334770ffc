// Cases whose report digits lie next to a rounding midpoint, so that an
// arithmetic other than the 64-bit-significand type prints other digits.
// Found by a search over inputs, checked against the MPFR reference (the
// fidelity tests), and run through every build: the unit tests and the cross
// check of other builds' output.
#pragma once

#include <cstddef>

enum class Defeats {
    plain_double,  // the case prints other digits when computed in double
    binary128,     // ... when computed in IEEE binary128
    both,
};

struct NearMidpointCase {
    float temperature_f;
    float pressure_psia;
    float gravity;
    Defeats defeats;
    // The report's five numbers as the 64-bit type prints them: Pr, Tr, Z,
    // supercompressibility, P/Z.
    const char* figures[5];
};

// Rows from midpoint_search (tests/fidelity/midpoint_search.cpp): the
// comment names the stored value that lies next to a midpoint and the rule.
// At ordinary gravities binary128 differs from the 64-bit type only where a
// quotient lies within about 2^-40 ulp of a midpoint; the search met none in
// 1.9 * 10^11 pressures and temperatures, so its binary128 rows come from
// next to a sign change of Ppc, beside the first row's ordinary case.
inline constexpr NearMidpointCase near_midpoint_cases[] = {
    // Pr 14.3217535, a hair from the midpoint: binary128 stores the float above
    {100.0F, 9553.55371F, 0.759553254F, Defeats::binary128, {"14.321753", "1.363659", "1.475092", "0.823361", " 6477"}},
    // Pr 1.07616341, A1
    {100.0F, 703.206116F, 1.0826236F, Defeats::plain_double, {"1.076163", "1.080862", "0.600369", "1.290597", " 1171"}},
    // Pr 1.00865853, A2
    {100.0F,
     669.842407F,
     0.846390843F,
     Defeats::plain_double,
     {"1.008659", "1.274060", "0.815230", "1.107542", "  822"}},
    // Pr 0.936228216, A3
    {100.0F, 626.40686F, 0.69026655F, Defeats::plain_double, {"0.936228", "1.444726", "0.906312", "1.050415", "  691"}},
    // Pr 1.39359844, B1
    {100.0F,
     918.461975F,
     0.96840477F,
     Defeats::plain_double,
     {"1.393598", "1.166378", "0.577743", "1.315626", " 1590"}},
    // Tr 1.06920695, B1
    {116.207611F,
     1000.0F,
     1.14518464F,
     Defeats::plain_double,
     {"1.538490", "1.069207", "0.317727", "1.774078", " 3147"}},
    // Pr 1.49420106, B2
    {100.0F,
     998.172974F,
     0.727645755F,
     Defeats::plain_double,
     {"1.494201", "1.399832", "0.820668", "1.103865", " 1216"}},
    // Tr 1.20358145, B2
    {73.9862366F,
     1000.0F,
     0.858792841F,
     Defeats::plain_double,
     {"1.506872", "1.203581", "0.653663", "1.236867", " 1530"}},
    // Pr 1.21213853, B3
    {100.0F,
     809.847412F,
     0.724778175F,
     Defeats::plain_double,
     {"1.212139", "1.403177", "0.863648", "1.076048", "  938"}},
    // Tr 1.56923258, B3
    {207.502304F,
     1000.0F,
     0.803780556F,
     Defeats::plain_double,
     {"1.502370", "1.569233", "0.878997", "1.066611", " 1138"}},
    // Tr 2.02808595, B4
    {245.941864F,
     1000.0F,
     0.571394742F,
     Defeats::plain_double,
     {"1.488605", "2.028086", "0.965909", "1.017494", " 1035"}},
    // Pr 12.9113302, the power rule
    {100.0F,
     8628.66211F,
     0.718278527F,
     Defeats::plain_double,
     {"12.911330", "1.410818", "1.348790", "0.861049", " 6397"}},
    // Z 0.654412, C2: Z is the value next to a midpoint
    {87.3896637F,
     2218.54492F,
     0.754998744F,
     Defeats::plain_double,
     {"3.325118", "1.337887", "0.654412", "1.236159", " 3390"}},
    // Z 0.845378, C3
    {235.637512F,
     2541.61084F,
     0.773607254F,
     Defeats::plain_double,
     {"3.812688", "1.674888", "0.845378", "1.087614", " 3006"}},
    // Z 0.991454, C4
    {922.001221F,
     2047.88403F,
     1.166381F,
     Defeats::plain_double,
     {"3.156614", "2.531320", "0.991454", "1.004300", " 2066"}},
    // Z 0.474404, B1
    {-23.6428299F,
     1307.41724F,
     0.676469624F,
     Defeats::plain_double,
     {"1.953012", "1.139230", "0.474404", "1.451863", " 2756"}},
    // Next to the gravity where Ppc changes sign, Ppc is 8.8e-5, the small
    // difference of two numbers near 671, and the 64-bit type's own rounding of
    // it is large enough that binary128 stores another Pr, 46827756 here; P/Z,
    // 0.00118, is shown with an exponent rather than as a zero
    {2000.0F,
     4107.30664F,
     4.77288818F,
     Defeats::both,
     {"46827756.000000", "1.409422", "3492993.500000", "0.000535", "1.17587e-03"}},
    // The same, Pr 49688872
    {2000.0F,
     4358.25781F,
     4.77288818F,
     Defeats::both,
     {"49688872.000000", "1.409422", "3706410.750000", "0.000519", "1.17587e-03"}},
};
