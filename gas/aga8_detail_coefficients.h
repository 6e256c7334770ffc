// The coefficients of the DETAIL characterization equation of AGA Report
// No. 8 Part 1 (Thermodynamic Properties of Natural Gas and Related Gases,
// DETAIL and GROSS Equations of State, 3rd ed., American Gas Association,
// April 2017), which are those of its 2nd edition (Compressibility Factors
// of Natural Gas and Other Related Hydrocarbon Gases, K. E. Starling and
// J. L. Savidge, AGA Report No. 8, 2nd ed., 1992, 2nd printing July 1994:
// its tables of parameters), as NIST publishes them in the public domain with its
// version 2.0 routines for the equation (E. W. Lemmon, April 2017,
// github.com/usnistgov/AGA8: AGA8CODE/C/Detail.cpp, SetupDetail, checked
// value by value against the same repository's AGA8CODE/FORTRAN/DETAIL.FOR
// DATA statements). Every value keeps its published digits. The components
// are in the order of gas/gas_components.h, which is the report's.
//
// Only what Z, its density derivatives and the molar mass need is here:
// the ideal-gas (heat capacity) coefficients are not.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gas/gas_components.h"

// The gas constant the equation was fitted with, J/(mol K), which is also
// kPa dm3/(mol K): the report's, kept so that its published values follow.
inline constexpr double detail_gas_constant = 8.31451;

// One of the 58 terms: the coefficient a_n,
// the density exponent b_n, the exponent k_n on density in the exponential
// (c_n, the exponential's own coefficient, is 1 where k_n is above 0 and 0
// where it is 0, so it is not stored), the temperature exponent u_n as
// twice its value (every u_n is a multiple of 1/2), and the flags g_n, q_n,
// f_n, s_n and w_n that choose the orientation, quadrupole, high
// temperature, dipole and association parameters. Terms 1 to 18 make the
// second virial coefficient; 13 to 58 the rest of the equation.
struct DetailTerm {
    double a;
    int b;
    int k;
    int twice_u;
    std::uint8_t g;
    std::uint8_t q;
    std::uint8_t f;
    std::uint8_t s;
    std::uint8_t w;
};

inline constexpr std::size_t detail_term_count = 58;
inline constexpr std::size_t detail_virial_term_count = 18;
inline constexpr std::size_t detail_first_density_term = 12;  // term 13, counted from 0

inline constexpr DetailTerm detail_terms[detail_term_count] = {
    // n: a_n, b_n, k_n, 2 u_n, g_n, q_n, f_n, s_n, w_n
    {0.1538326, 1, 0, 0, 0, 0, 0, 0, 0},           // 1
    {1.341953, 1, 0, 1, 0, 0, 0, 0, 0},            // 2
    {-2.998583, 1, 0, 2, 0, 0, 0, 0, 0},           // 3
    {-0.04831228, 1, 0, 7, 0, 0, 0, 0, 0},         // 4
    {0.3757965, 1, 0, -1, 1, 0, 0, 0, 0},          // 5
    {-1.589575, 1, 0, 9, 1, 0, 0, 0, 0},           // 6
    {-0.05358847, 1, 0, 1, 0, 1, 0, 0, 0},         // 7
    {0.88659463, 1, 0, 15, 0, 0, 0, 1, 0},         // 8
    {-0.71023704, 1, 0, 19, 0, 0, 0, 1, 0},        // 9
    {-1.471722, 1, 0, 12, 0, 0, 0, 0, 1},          // 10
    {1.32185035, 1, 0, 24, 0, 0, 0, 0, 1},         // 11
    {-0.78665925, 1, 0, 25, 0, 0, 0, 0, 1},        // 12
    {0.00000000229129, 1, 3, -12, 0, 0, 1, 0, 0},  // 13
    {0.1576724, 1, 2, 4, 0, 0, 0, 0, 0},           // 14
    {-0.4363864, 1, 2, 6, 0, 0, 0, 0, 0},          // 15
    {-0.04408159, 1, 2, 4, 0, 1, 0, 0, 0},         // 16
    {-0.003433888, 1, 4, 4, 0, 0, 0, 0, 0},        // 17
    {0.03205905, 1, 4, 22, 0, 0, 0, 0, 0},         // 18
    {0.02487355, 2, 0, -1, 0, 0, 0, 0, 0},         // 19
    {0.07332279, 2, 0, 1, 0, 0, 0, 0, 0},          // 20
    {-0.001600573, 2, 2, 0, 0, 0, 0, 0, 0},        // 21
    {0.6424706, 2, 2, 8, 0, 0, 0, 0, 0},           // 22
    {-0.4162601, 2, 2, 12, 0, 0, 0, 0, 0},         // 23
    {-0.06689957, 2, 4, 42, 0, 0, 0, 0, 0},        // 24
    {0.2791795, 2, 4, 46, 1, 0, 0, 0, 0},          // 25
    {-0.6966051, 2, 4, 44, 0, 1, 0, 0, 0},         // 26
    {-0.002860589, 2, 4, -2, 0, 0, 1, 0, 0},       // 27
    {-0.008098836, 3, 0, -1, 0, 1, 0, 0, 0},       // 28
    {3.150547, 3, 1, 14, 1, 0, 0, 0, 0},           // 29
    {0.007224479, 3, 1, -2, 0, 0, 1, 0, 0},        // 30
    {-0.7057529, 3, 2, 12, 0, 0, 0, 0, 0},         // 31
    {0.5349792, 3, 2, 8, 1, 0, 0, 0, 0},           // 32
    {-0.07931491, 3, 3, 2, 1, 0, 0, 0, 0},         // 33
    {-1.418465, 3, 3, 18, 1, 0, 0, 0, 0},          // 34
    {-5.99905e-17, 3, 4, -26, 0, 0, 1, 0, 0},      // 35
    {0.1058402, 3, 4, 42, 0, 0, 0, 0, 0},          // 36
    {0.03431729, 3, 4, 16, 0, 1, 0, 0, 0},         // 37
    {-0.007022847, 4, 0, -1, 0, 0, 0, 0, 0},       // 38
    {0.02495587, 4, 0, 0, 0, 0, 0, 0, 0},          // 39
    {0.04296818, 4, 2, 4, 0, 0, 0, 0, 0},          // 40
    {0.7465453, 4, 2, 14, 0, 0, 0, 0, 0},          // 41
    {-0.2919613, 4, 2, 18, 0, 1, 0, 0, 0},         // 42
    {7.294616, 4, 4, 44, 0, 0, 0, 0, 0},           // 43
    {-9.936757, 4, 4, 46, 0, 0, 0, 0, 0},          // 44
    {-0.005399808, 5, 0, 2, 0, 0, 0, 0, 0},        // 45
    {-0.2432567, 5, 2, 18, 0, 0, 0, 0, 0},         // 46
    {0.04987016, 5, 2, 6, 0, 1, 0, 0, 0},          // 47
    {0.003733797, 5, 4, 16, 0, 0, 0, 0, 0},        // 48
    {1.874951, 5, 4, 46, 0, 1, 0, 0, 0},           // 49
    {0.002168144, 6, 0, 3, 0, 0, 0, 0, 0},         // 50
    {-0.6587164, 6, 2, 10, 1, 0, 0, 0, 0},         // 51
    {0.000205518, 7, 0, -1, 0, 1, 0, 0, 0},        // 52
    {0.009776195, 7, 2, 8, 0, 0, 0, 0, 0},         // 53
    {-0.02048708, 8, 1, 14, 1, 0, 0, 0, 0},        // 54
    {0.01557322, 8, 2, 6, 0, 0, 0, 0, 0},          // 55
    {0.006862415, 8, 2, 0, 1, 0, 0, 0, 0},         // 56
    {-0.001226752, 9, 2, 2, 0, 0, 0, 0, 0},        // 57
    {0.002850908, 9, 2, 0, 0, 1, 0, 0, 0},         // 58
};

// One component's molar mass (g/mol) and
// characterization parameters: the energy E_i (K), the size K_i
// ((m3/kmol)^(1/3)), the orientation G_i, the quadrupole Q_i, the high
// temperature F_i, the dipole S_i and the association W_i.
struct DetailComponent {
    double molar_mass;
    double energy;
    double size;
    double orientation;
    double quadrupole;
    double high_temperature;
    double dipole;
    double association;
};

inline constexpr DetailComponent detail_components[component_count] = {
    // M_i (g/mol), E_i (K), K_i, G_i, Q_i, F_i, S_i, W_i
    {16.043, 151.3183, 0.4619255, 0.0, 0.0, 0.0, 0.0, 0.0},             // methane
    {28.0135, 99.73778, 0.4479153, 0.027815, 0.0, 0.0, 0.0, 0.0},       // nitrogen
    {44.01, 241.9606, 0.4557489, 0.189065, 0.69, 0.0, 0.0, 0.0},        // carbon_dioxide
    {30.07, 244.1667, 0.5279209, 0.0793, 0.0, 0.0, 0.0, 0.0},           // ethane
    {44.097, 298.1183, 0.583749, 0.141239, 0.0, 0.0, 0.0, 0.0},         // propane
    {58.123, 324.0689, 0.6406937, 0.256692, 0.0, 0.0, 0.0, 0.0},        // isobutane
    {58.123, 337.6389, 0.6341423, 0.281835, 0.0, 0.0, 0.0, 0.0},        // n_butane
    {72.15, 365.5999, 0.6738577, 0.332267, 0.0, 0.0, 0.0, 0.0},         // isopentane
    {72.15, 370.6823, 0.6798307, 0.366911, 0.0, 0.0, 0.0, 0.0},         // n_pentane
    {86.177, 402.636293, 0.7175118, 0.289731, 0.0, 0.0, 0.0, 0.0},      // n_hexane
    {100.204, 427.72263, 0.7525189, 0.337542, 0.0, 0.0, 0.0, 0.0},      // n_heptane
    {114.231, 450.325022, 0.784955, 0.383381, 0.0, 0.0, 0.0, 0.0},      // n_octane
    {128.258, 470.840891, 0.8152731, 0.427354, 0.0, 0.0, 0.0, 0.0},     // n_nonane
    {142.285, 489.558373, 0.8437826, 0.469659, 0.0, 0.0, 0.0, 0.0},     // n_decane
    {2.0159, 26.95794, 0.3514916, 0.034369, 0.0, 1.0, 0.0, 0.0},        // hydrogen
    {31.9988, 122.7667, 0.4186954, 0.021, 0.0, 0.0, 0.0, 0.0},          // oxygen
    {28.01, 105.5348, 0.4533894, 0.038953, 0.0, 0.0, 0.0, 0.0},         // carbon_monoxide
    {18.0153, 514.0156, 0.3825868, 0.3325, 1.06775, 0.0, 1.5822, 1.0},  // water
    {34.082, 296.355, 0.4618263, 0.0885, 0.633276, 0.0, 0.39, 0.0},     // hydrogen_sulfide
    {4.0026, 2.610111, 0.3589888, 0.0, 0.0, 0.0, 0.0, 0.0},             // helium
    {39.948, 119.6299, 0.4216551, 0.0, 0.0, 0.0, 0.0, 0.0},             // argon
};

// The binary interaction parameters that are
// not 1: the energy E*_ij, the conformal energy U_ij, the size K_ij and the
// orientation G*_ij, with first before second in the components' order.
// Every pair not listed has 1 for all four.
struct DetailBinary {
    Component first;
    Component second;
    double energy;
    double conformal_energy;
    double size;
    double orientation;
};

inline constexpr DetailBinary detail_binaries[] = {
    // i, j: E*_ij, U_ij, K_ij, G*_ij
    {Component::methane, Component::nitrogen, 0.97164, 0.886106, 1.00363, 1.0},
    {Component::methane, Component::carbon_dioxide, 0.960644, 0.963827, 0.995933, 0.807653},
    {Component::methane, Component::propane, 0.994635, 0.990877, 1.007619, 1.0},
    {Component::methane, Component::isobutane, 1.01953, 1.0, 1.0, 1.0},
    {Component::methane, Component::n_butane, 0.989844, 0.992291, 0.997596, 1.0},
    {Component::methane, Component::isopentane, 1.00235, 1.0, 1.0, 1.0},
    {Component::methane, Component::n_pentane, 0.999268, 1.00367, 1.002529, 1.0},
    {Component::methane, Component::n_hexane, 1.107274, 1.302576, 0.982962, 1.0},
    {Component::methane, Component::n_heptane, 0.88088, 1.191904, 0.983565, 1.0},
    {Component::methane, Component::n_octane, 0.880973, 1.205769, 0.982707, 1.0},
    {Component::methane, Component::n_nonane, 0.881067, 1.219634, 0.981849, 1.0},
    {Component::methane, Component::n_decane, 0.881161, 1.233498, 0.980991, 1.0},
    {Component::methane, Component::hydrogen, 1.17052, 1.15639, 1.02326, 1.95731},
    {Component::methane, Component::carbon_monoxide, 0.990126, 1.0, 1.0, 1.0},
    {Component::methane, Component::water, 0.708218, 1.0, 1.0, 1.0},
    {Component::methane, Component::hydrogen_sulfide, 0.931484, 0.736833, 1.00008, 1.0},
    {Component::nitrogen, Component::carbon_dioxide, 1.02274, 0.835058, 0.982361, 0.982746},
    {Component::nitrogen, Component::ethane, 0.97012, 0.816431, 1.00796, 1.0},
    {Component::nitrogen, Component::propane, 0.945939, 0.915502, 1.0, 1.0},
    {Component::nitrogen, Component::isobutane, 0.946914, 1.0, 1.0, 1.0},
    {Component::nitrogen, Component::n_butane, 0.973384, 0.993556, 1.0, 1.0},
    {Component::nitrogen, Component::isopentane, 0.95934, 1.0, 1.0, 1.0},
    {Component::nitrogen, Component::n_pentane, 0.94552, 1.0, 1.0, 1.0},
    {Component::nitrogen, Component::hydrogen, 1.08632, 0.408838, 1.03227, 1.0},
    {Component::nitrogen, Component::oxygen, 1.021, 1.0, 1.0, 1.0},
    {Component::nitrogen, Component::carbon_monoxide, 1.00571, 1.0, 1.0, 1.0},
    {Component::nitrogen, Component::water, 0.746954, 1.0, 1.0, 1.0},
    {Component::nitrogen, Component::hydrogen_sulfide, 0.902271, 0.993476, 0.942596, 1.0},
    {Component::carbon_dioxide, Component::ethane, 0.925053, 0.96987, 1.00851, 0.370296},
    {Component::carbon_dioxide, Component::propane, 0.960237, 1.0, 1.0, 1.0},
    {Component::carbon_dioxide, Component::isobutane, 0.906849, 1.0, 1.0, 1.0},
    {Component::carbon_dioxide, Component::n_butane, 0.897362, 1.0, 1.0, 1.0},
    {Component::carbon_dioxide, Component::isopentane, 0.726255, 1.0, 1.0, 1.0},
    {Component::carbon_dioxide, Component::n_pentane, 0.859764, 1.0, 1.0, 1.0},
    {Component::carbon_dioxide, Component::n_hexane, 0.855134, 1.066638, 0.910183, 1.0},
    {Component::carbon_dioxide, Component::n_heptane, 0.831229, 1.077634, 0.895362, 1.0},
    {Component::carbon_dioxide, Component::n_octane, 0.80831, 1.088178, 0.881152, 1.0},
    {Component::carbon_dioxide, Component::n_nonane, 0.786323, 1.098291, 0.86752, 1.0},
    {Component::carbon_dioxide, Component::n_decane, 0.765171, 1.108021, 0.854406, 1.0},
    {Component::carbon_dioxide, Component::hydrogen, 1.28179, 1.0, 1.0, 1.0},
    {Component::carbon_dioxide, Component::carbon_monoxide, 1.5, 0.9, 1.0, 1.0},
    {Component::carbon_dioxide, Component::water, 0.849408, 1.0, 1.0, 1.67309},
    {Component::carbon_dioxide, Component::hydrogen_sulfide, 0.955052, 1.04529, 1.00779, 1.0},
    {Component::ethane, Component::propane, 1.02256, 1.065173, 0.986893, 1.0},
    {Component::ethane, Component::isobutane, 1.0, 1.25, 1.0, 1.0},
    {Component::ethane, Component::n_butane, 1.01306, 1.25, 1.0, 1.0},
    {Component::ethane, Component::isopentane, 1.0, 1.25, 1.0, 1.0},
    {Component::ethane, Component::n_pentane, 1.00532, 1.25, 1.0, 1.0},
    {Component::ethane, Component::hydrogen, 1.16446, 1.61666, 1.02034, 1.0},
    {Component::ethane, Component::water, 0.693168, 1.0, 1.0, 1.0},
    {Component::ethane, Component::hydrogen_sulfide, 0.946871, 0.971926, 0.999969, 1.0},
    {Component::propane, Component::n_butane, 1.0049, 1.0, 1.0, 1.0},
    {Component::propane, Component::hydrogen, 1.034787, 1.0, 1.0, 1.0},
    {Component::isobutane, Component::hydrogen, 1.3, 1.0, 1.0, 1.0},
    {Component::n_butane, Component::hydrogen, 1.3, 1.0, 1.0, 1.0},
    {Component::n_hexane, Component::hydrogen_sulfide, 1.008692, 1.028973, 0.96813, 1.0},
    {Component::n_heptane, Component::hydrogen_sulfide, 1.010126, 1.033754, 0.96287, 1.0},
    {Component::n_octane, Component::hydrogen_sulfide, 1.011501, 1.038338, 0.957828, 1.0},
    {Component::n_nonane, Component::hydrogen_sulfide, 1.012821, 1.042735, 0.952441, 1.0},
    {Component::n_decane, Component::hydrogen_sulfide, 1.014089, 1.046966, 0.948338, 1.0},
    {Component::hydrogen, Component::carbon_monoxide, 1.1, 1.0, 1.0, 1.0},
};
