// The coefficients of GERG-2008, the wide-range equation of state for natural
// gases of O. Kunz and W. Wagner, "The GERG-2008 Wide-Range Equation of State
// for Natural Gases and Other Mixtures: An Expansion of GERG-2004", J. Chem.
// Eng. Data 57 (2012) 3032-3091, which AGA Report No. 8 Part 2 (2017) adopts.
// Every number is a published fact, written here in veldran's own tables; the
// code that evaluates them is gas/gerg2008.cpp.
//
// Where they come from: the paper's appendix tables, which for the 18
// components GERG-2004 already had repeat the GERG-2004 monograph (O. Kunz,
// R. Klimeck, W. Wagner and M. Jaeschke, GERG Technical Monograph 15, 2007,
// Tables A3.2 and A3.5-A3.8). They were transcribed from NIST's
// public-domain tables of the same equation (github.com/usnistgov/AGA8,
// AGA8CODE/C/GERG2008.cpp, SetupGERG), and every value was then compared
// with a second transcription made from the monograph and the paper
// (github.com/usnistgov/teqp, include/teqp/models/GERG/GERG.hpp): the two
// agree in every digit, isopentane's residual terms being its own (not
// isobutane's) in both. tests/test_gerg2008.cpp holds the tables against
// NIST's published values and binary-mixture data.
//
// Components are in veldran's order (gas/gas_components.h), which is AGA8's.
#pragma once

#include <array>
#include <cstddef>

#include "gas/gas_components.h"

namespace gerg2008 {

// The universal gas constant of GERG-2008, J/(mol K) (Kunz and Wagner 2012).
inline constexpr double gas_constant = 8.314472;

// Molar mass (g/mol), critical density (mol/dm3) and critical temperature (K)
// of each pure component, which are also its reducing density and
// temperature: Kunz and Wagner (2012), appendix table of the pure
// components' critical parameters and molar masses (GERG-2004 monograph,
// Table A3.5, for the components GERG-2004 had; isopentane and carbon
// monoxide were revised in GERG-2008, nonane, decane and hydrogen sulfide
// were added).
struct PureFluid {
    double molar_mass;
    double critical_density;
    double critical_temperature;
};

inline constexpr std::array<PureFluid, component_count> pure_fluids = {{
    {16.04246, 10.139342719, 190.564},  // methane
    {28.0134, 11.1839, 126.192},        // nitrogen
    {44.0095, 10.624978698, 304.1282},  // carbon_dioxide
    {30.06904, 6.87085454, 305.322},    // ethane
    {44.09562, 5.000043088, 369.825},   // propane
    {58.1222, 3.86014294, 407.817},     // isobutane
    {58.1222, 3.920016792, 425.125},    // n_butane
    {72.14878, 3.271, 460.35},          // isopentane
    {72.14878, 3.215577588, 469.7},     // n_pentane
    {86.17536, 2.705877875, 507.82},    // n_hexane
    {100.20194, 2.315324434, 540.13},   // n_heptane
    {114.22852, 2.056404127, 569.32},   // n_octane
    {128.2551, 1.81, 594.55},           // n_nonane
    {142.28168, 1.64, 617.7},           // n_decane
    {2.01588, 14.94, 33.19},            // hydrogen
    {31.9988, 13.63, 154.595},          // oxygen
    {28.0101, 10.85, 132.86},           // carbon_monoxide
    {18.01528, 17.87371609, 647.096},   // water
    {34.08088, 10.19, 373.1},           // hydrogen_sulfide
    {4.002602, 17.399, 5.1953},         // helium
    {39.948, 13.407429659, 150.687},    // argon
}};

// One term of a pure component's residual Helmholtz energy,
//   n * tau^t * delta^d,                 c = 0,
//   n * tau^t * delta^d * exp(-delta^c), c > 0,
// in the component's own reduced variables.
struct ResidualTerm {
    double n;
    double t;
    int d;
    int c;
};

// The residual terms of every component, one after another; a component's
// terms run from first_residual_term[i] to first_residual_term[i + 1].
// Kunz and Wagner (2012), appendix tables of the pure substances' equations
// (GERG-2004 monograph, Table A3.2, for the components GERG-2004 had):
// 24 terms for methane, nitrogen and ethane, 22 for carbon dioxide, 14 for
// hydrogen, 16 for water, and 12 of one common form for the others (helium's
// own exponents; the rest share theirs).
inline constexpr std::array<ResidualTerm, 304> residual_terms = {{
    // methane
    {0.57335704239162, 0.125, 1, 0},
    {-1.676068752373, 1.125, 1, 0},
    {0.23405291834916, 0.375, 2, 0},
    {-0.21947376343441, 1.125, 2, 0},
    {0.016369201404128, 0.625, 4, 0},
    {0.01500440638928, 1.5, 4, 0},
    {0.098990489492918, 0.625, 1, 1},
    {0.58382770929055, 2.625, 1, 1},
    {-0.7478686756039, 2.75, 1, 1},
    {0.30033302857974, 2.125, 2, 1},
    {0.20985543806568, 2.0, 3, 1},
    {-0.018590151133061, 1.75, 6, 1},
    {-0.15782558339049, 4.5, 2, 2},
    {0.12716735220791, 4.75, 3, 2},
    {-0.032019743894346, 5.0, 3, 2},
    {-0.068049729364536, 4.0, 4, 2},
    {0.024291412853736, 4.5, 4, 2},
    {5.1440451639444e-03, 7.5, 2, 3},
    {-0.019084949733532, 14.0, 3, 3},
    {5.5229677241291e-03, 11.5, 4, 3},
    {-4.4197392976085e-03, 26.0, 5, 6},
    {0.040061416708429, 28.0, 6, 6},
    {-0.033752085907575, 30.0, 6, 6},
    {-2.5127658213357e-03, 16.0, 7, 6},
    // nitrogen
    {0.59889711801201, 0.125, 1, 0},
    {-1.6941557480731, 1.125, 1, 0},
    {0.24579736191718, 0.375, 2, 0},
    {-0.23722456755175, 1.125, 2, 0},
    {0.017954918715141, 0.625, 4, 0},
    {0.014592875720215, 1.5, 4, 0},
    {0.10008065936206, 0.625, 1, 1},
    {0.73157115385532, 2.625, 1, 1},
    {-0.88372272336366, 2.75, 1, 1},
    {0.31887660246708, 2.125, 2, 1},
    {0.20766491728799, 2.0, 3, 1},
    {-0.019379315454158, 1.75, 6, 1},
    {-0.16936641554983, 4.5, 2, 2},
    {0.13546846041701, 4.75, 3, 2},
    {-0.033066712095307, 5.0, 3, 2},
    {-0.060690817018557, 4.0, 4, 2},
    {0.012797548292871, 4.5, 4, 2},
    {5.8743664107299e-03, 7.5, 2, 3},
    {-0.018451951971969, 14.0, 3, 3},
    {4.7226622042472e-03, 11.5, 4, 3},
    {-5.2024079680599e-03, 26.0, 5, 6},
    {0.043563505956635, 28.0, 6, 6},
    {-0.036251690750939, 30.0, 6, 6},
    {-2.8974026866543e-03, 16.0, 7, 6},
    // carbon_dioxide
    {0.52646564804653, 0.0, 1, 0},
    {-1.4995725042592, 1.25, 1, 0},
    {0.27329786733782, 1.625, 2, 0},
    {0.12949500022786, 0.375, 3, 0},
    {0.15404088341841, 0.375, 3, 1},
    {-0.58186950946814, 1.375, 3, 1},
    {-0.18022494838296, 1.125, 4, 1},
    {-0.095389904072812, 1.375, 5, 1},
    {-8.0486819317679e-03, 0.125, 6, 1},
    {-0.03554775127309, 1.625, 6, 1},
    {-0.28079014882405, 3.75, 1, 2},
    {-0.082435890081677, 3.5, 4, 2},
    {0.010832427979006, 7.5, 1, 3},
    {-6.7073993161097e-03, 8.0, 1, 3},
    {-4.6827907600524e-03, 6.0, 3, 3},
    {-0.028359911832177, 16.0, 3, 3},
    {0.019500174744098, 11.0, 4, 3},
    {-0.21609137507166, 24.0, 5, 5},
    {0.43772794926972, 26.0, 5, 5},
    {-0.22130790113593, 28.0, 5, 5},
    {0.015190189957331, 24.0, 5, 6},
    {-0.0153809489533, 26.0, 5, 6},
    // ethane
    {0.63596780450714, 0.125, 1, 0},
    {-1.7377981785459, 1.125, 1, 0},
    {0.28914060926272, 0.375, 2, 0},
    {-0.33714276845694, 1.125, 2, 0},
    {0.022405964699561, 0.625, 4, 0},
    {0.015715424886913, 1.5, 4, 0},
    {0.11450634253745, 0.625, 1, 1},
    {1.0612049379745, 2.625, 1, 1},
    {-1.2855224439423, 2.75, 1, 1},
    {0.39414630777652, 2.125, 2, 1},
    {0.31390924682041, 2.0, 3, 1},
    {-0.021592277117247, 1.75, 6, 1},
    {-0.21723666564905, 4.5, 2, 2},
    {-0.28999574439489, 4.75, 3, 2},
    {0.42321173025732, 5.0, 3, 2},
    {0.04643410025926, 4.0, 4, 2},
    {-0.13138398329741, 4.5, 4, 2},
    {0.011492850364368, 7.5, 2, 3},
    {-0.033387688429909, 14.0, 3, 3},
    {0.015183171583644, 11.5, 4, 3},
    {-4.7610805647657e-03, 26.0, 5, 6},
    {0.046917166277885, 28.0, 6, 6},
    {-0.039401755804649, 30.0, 6, 6},
    {-3.2569956247611e-03, 16.0, 7, 6},
    // propane
    {1.0403973107358, 0.25, 1, 0},
    {-2.8318404081403, 1.125, 1, 0},
    {0.84393809606294, 1.5, 1, 0},
    {-0.076559591850023, 1.375, 2, 0},
    {0.09469737305728, 0.25, 3, 0},
    {2.4796475497006e-04, 0.875, 7, 0},
    {0.2774376042287, 0.625, 2, 1},
    {-0.043846000648377, 1.75, 5, 1},
    {-0.2699106478435, 3.625, 1, 2},
    {-0.06931341308986, 3.625, 4, 2},
    {-0.029632145981653, 14.5, 3, 3},
    {0.01404012675138, 12.0, 4, 3},
    // isobutane
    {1.04293315891, 0.25, 1, 0},
    {-2.8184272548892, 1.125, 1, 0},
    {0.8617623239785, 1.5, 1, 0},
    {-0.10613619452487, 1.375, 2, 0},
    {0.098615749302134, 0.25, 3, 0},
    {2.3948208682322e-04, 0.875, 7, 0},
    {0.3033000485695, 0.625, 2, 1},
    {-0.041598156135099, 1.75, 5, 1},
    {-0.29991937470058, 3.625, 1, 2},
    {-0.080369342764109, 3.625, 4, 2},
    {-0.029761373251151, 14.5, 3, 3},
    {0.01305963030314, 12.0, 4, 3},
    // n_butane
    {1.0626277411455, 0.25, 1, 0},
    {-2.862095182835, 1.125, 1, 0},
    {0.88738233403777, 1.5, 1, 0},
    {-0.12570581155345, 1.375, 2, 0},
    {0.10286308708106, 0.25, 3, 0},
    {2.5358040602654e-04, 0.875, 7, 0},
    {0.32325200233982, 0.625, 2, 1},
    {-0.037950761057432, 1.75, 5, 1},
    {-0.32534802014452, 3.625, 1, 2},
    {-0.079050969051011, 3.625, 4, 2},
    {-0.020636720547775, 14.5, 3, 3},
    {0.005705380933475, 12.0, 4, 3},
    // isopentane
    {1.0963, 0.25, 1, 0},
    {-3.0402, 1.125, 1, 0},
    {1.0317, 1.5, 1, 0},
    {-0.1541, 1.375, 2, 0},
    {0.11535, 0.25, 3, 0},
    {0.00029809, 0.875, 7, 0},
    {0.39571, 0.625, 2, 1},
    {-0.045881, 1.75, 5, 1},
    {-0.35804, 3.625, 1, 2},
    {-0.10107, 3.625, 4, 2},
    {-0.035484, 14.5, 3, 3},
    {0.018156, 12.0, 4, 3},
    // n_pentane
    {1.0968643098001, 0.25, 1, 0},
    {-2.9988888298061, 1.125, 1, 0},
    {0.99516886799212, 1.5, 1, 0},
    {-0.16170708558539, 1.375, 2, 0},
    {0.11334460072775, 0.25, 3, 0},
    {2.6760595150748e-04, 0.875, 7, 0},
    {0.40979881986931, 0.625, 2, 1},
    {-0.040876423083075, 1.75, 5, 1},
    {-0.38169482469447, 3.625, 1, 2},
    {-0.10931956843993, 3.625, 4, 2},
    {-0.03207322332799, 14.5, 3, 3},
    {0.016877016216975, 12.0, 4, 3},
    // n_hexane
    {1.0553238013661, 0.25, 1, 0},
    {-2.6120615890629, 1.125, 1, 0},
    {0.7661388296726, 1.5, 1, 0},
    {-0.29770320622459, 1.375, 2, 0},
    {0.11879907733358, 0.25, 3, 0},
    {2.7922861062617e-04, 0.875, 7, 0},
    {0.46347589844105, 0.625, 2, 1},
    {0.011433196980297, 1.75, 5, 1},
    {-0.48256968738131, 3.625, 1, 2},
    {-0.093750558924659, 3.625, 4, 2},
    {-6.7273247155994e-03, 14.5, 3, 3},
    {-5.1141583585428e-03, 12.0, 4, 3},
    // n_heptane
    {1.0543747645262, 0.25, 1, 0},
    {-2.6500681506144, 1.125, 1, 0},
    {0.81730047827543, 1.5, 1, 0},
    {-0.30451391253428, 1.375, 2, 0},
    {0.122538687108, 0.25, 3, 0},
    {2.7266472743928e-04, 0.875, 7, 0},
    {0.4986582568167, 0.625, 2, 1},
    {-7.1432815084176e-04, 1.75, 5, 1},
    {-0.5423689552545, 3.625, 1, 2},
    {-0.13801821610756, 3.625, 4, 2},
    {-6.1595287380011e-03, 14.5, 3, 3},
    {4.8602510393022e-04, 12.0, 4, 3},
    // n_octane
    {1.0722544875633, 0.25, 1, 0},
    {-2.4632951172003, 1.125, 1, 0},
    {0.65386674054928, 1.5, 1, 0},
    {-0.36324974085628, 1.375, 2, 0},
    {0.12713269626764, 0.25, 3, 0},
    {3.071357277793e-04, 0.875, 7, 0},
    {0.5265685698754, 0.625, 2, 1},
    {0.019362862857653, 1.75, 5, 1},
    {-0.58939426849155, 3.625, 1, 2},
    {-0.14069963991934, 3.625, 4, 2},
    {-7.8966330500036e-03, 14.5, 3, 3},
    {3.3036597968109e-03, 12.0, 4, 3},
    // n_nonane
    {1.1151, 0.25, 1, 0},
    {-2.702, 1.125, 1, 0},
    {0.83416, 1.5, 1, 0},
    {-0.38828, 1.375, 2, 0},
    {0.1376, 0.25, 3, 0},
    {0.00028185, 0.875, 7, 0},
    {0.62037, 0.625, 2, 1},
    {0.015847, 1.75, 5, 1},
    {-0.61726, 3.625, 1, 2},
    {-0.15043, 3.625, 4, 2},
    {-0.012982, 14.5, 3, 3},
    {0.0044325, 12.0, 4, 3},
    // n_decane
    {1.0461, 0.25, 1, 0},
    {-2.4807, 1.125, 1, 0},
    {0.74372, 1.5, 1, 0},
    {-0.52579, 1.375, 2, 0},
    {0.15315, 0.25, 3, 0},
    {0.00032865, 0.875, 7, 0},
    {0.84178, 0.625, 2, 1},
    {0.055424, 1.75, 5, 1},
    {-0.73555, 3.625, 1, 2},
    {-0.18507, 3.625, 4, 2},
    {-0.020775, 14.5, 3, 3},
    {0.012335, 12.0, 4, 3},
    // hydrogen
    {5.3579928451252, 0.5, 1, 0},
    {-6.2050252530595, 0.625, 1, 0},
    {0.13830241327086, 0.375, 2, 0},
    {-0.071397954896129, 0.625, 2, 0},
    {0.015474053959733, 1.125, 4, 0},
    {-0.14976806405771, 2.625, 1, 1},
    {-0.026368723988451, 0.0, 5, 1},
    {0.056681303156066, 0.25, 5, 1},
    {-0.060063958030436, 1.375, 5, 1},
    {-0.45043942027132, 4.0, 1, 2},
    {0.424788402445, 4.25, 1, 2},
    {-0.021997640827139, 5.0, 2, 3},
    {-0.01049952137453, 8.0, 5, 3},
    {-2.8955902866816e-03, 8.0, 1, 5},
    // oxygen
    {0.88878286369701, 0.25, 1, 0},
    {-2.4879433312148, 1.125, 1, 0},
    {0.59750190775886, 1.5, 1, 0},
    {9.6501817061881e-03, 1.375, 2, 0},
    {0.07197042871277, 0.25, 3, 0},
    {2.2337443000195e-04, 0.875, 7, 0},
    {0.18558686391474, 0.625, 2, 1},
    {-0.03812936803576, 1.75, 5, 1},
    {-0.15352245383006, 3.625, 1, 2},
    {-0.026726814910919, 3.625, 4, 2},
    {-0.025675298677127, 14.5, 3, 3},
    {9.5714302123668e-03, 12.0, 4, 3},
    // carbon_monoxide
    {0.90554, 0.25, 1, 0},
    {-2.4515, 1.125, 1, 0},
    {0.53149, 1.5, 1, 0},
    {0.024173, 1.375, 2, 0},
    {0.072156, 0.25, 3, 0},
    {0.00018818, 0.875, 7, 0},
    {0.19405, 0.625, 2, 1},
    {-0.043268, 1.75, 5, 1},
    {-0.12778, 3.625, 1, 2},
    {-0.027896, 3.625, 4, 2},
    {-0.034154, 14.5, 3, 3},
    {0.016329, 12.0, 4, 3},
    // water
    {0.82728408749586, 0.5, 1, 0},
    {-1.8602220416584, 1.25, 1, 0},
    {-1.1199009613744, 1.875, 1, 0},
    {0.15635753976056, 0.125, 2, 0},
    {0.87375844859025, 1.5, 2, 0},
    {-0.36674403715731, 1.0, 3, 0},
    {0.053987893432436, 0.75, 4, 0},
    {1.0957690214499, 1.5, 1, 1},
    {0.053213037828563, 0.625, 5, 1},
    {0.013050533930825, 2.625, 5, 1},
    {-0.41079520434476, 5.0, 1, 2},
    {0.1463744334412, 4.0, 2, 2},
    {-0.055726838623719, 4.5, 4, 2},
    {-0.0112017741438, 3.0, 4, 3},
    {-6.6062758068099e-03, 4.0, 1, 5},
    {4.6918522004538e-03, 6.0, 1, 5},
    // hydrogen_sulfide
    {0.87641, 0.25, 1, 0},
    {-2.0367, 1.125, 1, 0},
    {0.21634, 1.5, 1, 0},
    {-0.050199, 1.375, 2, 0},
    {0.066994, 0.25, 3, 0},
    {0.00019076, 0.875, 7, 0},
    {0.20227, 0.625, 2, 1},
    {-0.0045348, 1.75, 5, 1},
    {-0.2223, 3.625, 1, 2},
    {-0.034714, 3.625, 4, 2},
    {-0.014885, 14.5, 3, 3},
    {0.0074154, 12.0, 4, 3},
    // helium
    {-0.45579024006737, 0.0, 1, 0},
    {1.2516390754925, 0.125, 1, 0},
    {-1.5438231650621, 0.75, 1, 0},
    {0.020467489707221, 1.0, 4, 0},
    {-0.34476212380781, 0.75, 1, 1},
    {-0.020858459512787, 2.625, 3, 1},
    {0.016227414711778, 0.125, 5, 1},
    {-0.057471818200892, 1.25, 5, 1},
    {0.019462416430715, 2.0, 5, 1},
    {-0.03329568012302, 1.0, 2, 2},
    {-0.010863577372367, 4.5, 1, 3},
    {-0.022173365245954, 5.0, 2, 3},
    // argon
    {0.85095714803969, 0.25, 1, 0},
    {-2.400322294348, 1.125, 1, 0},
    {0.54127841476466, 1.5, 1, 0},
    {0.016919770692538, 1.375, 2, 0},
    {0.068825965019035, 0.25, 3, 0},
    {2.1428032815338e-04, 0.875, 7, 0},
    {0.17429895321992, 0.625, 2, 1},
    {-0.033654495604194, 1.75, 5, 1},
    {-0.13526799857691, 3.625, 1, 2},
    {-0.016387350791552, 3.625, 4, 2},
    {-0.024987666851475, 14.5, 3, 3},
    {8.8769204815709e-03, 12.0, 4, 3},
}};

inline constexpr std::array<std::size_t, component_count + 1> first_residual_term = {
    0, 24, 48, 70, 94, 106, 118, 130, 142, 154, 166, 178, 190, 202, 214, 228, 240, 252, 268, 280, 292, 304,
};

// The binary parameters of the reducing functions,
//   T_r = sum_i x_i^2 T_c,i + sum_i<j 2 x_i x_j beta_T gamma_T (x_i + x_j) / (beta_T^2 x_i + x_j) (T_c,i T_c,j)^0.5,
//   1/rho_r = sum_i x_i^2 / rho_c,i
//           + sum_i<j 2 x_i x_j beta_v gamma_v (x_i + x_j) / (beta_v^2 x_i + x_j) (rho_c,i^-1/3 + rho_c,j^-1/3)^3 / 8,
// for every pair, i being `first`: Kunz and Wagner (2012), Table A8 (GERG-2004
// monograph, Table A3.8, for the pairs GERG-2004 had). The betas are not
// symmetric: a pair read the other way round has their reciprocals. Every
// pair is in veldran's component order except n-butane + isobutane, kept in
// the publication's order with its published betas.
struct BinaryReducing {
    Component first;
    Component second;
    double beta_v;
    double gamma_v;
    double beta_t;
    double gamma_t;
};

inline constexpr std::array<BinaryReducing, 210> binary_reducing = {{
    {Component::methane, Component::nitrogen, 0.998721377, 1.013950311, 0.99809883, 0.979273013},
    {Component::methane, Component::carbon_dioxide, 0.999518072, 1.002806594, 1.02262449, 0.975665369},
    {Component::methane, Component::ethane, 0.997547866, 1.006617867, 0.996336508, 1.049707697},
    {Component::methane, Component::propane, 1.00482707, 1.038470657, 0.989680305, 1.098655531},
    {Component::methane, Component::isobutane, 1.011240388, 1.054319053, 0.980315756, 1.161117729},
    {Component::methane, Component::n_butane, 0.979105972, 1.045375122, 0.99417491, 1.171607691},
    {Component::methane, Component::isopentane, 1.0, 1.343685343, 1.0, 1.188899743},
    {Component::methane, Component::n_pentane, 0.94833012, 1.124508039, 0.992127525, 1.249173968},
    {Component::methane, Component::n_hexane, 0.958015294, 1.052643846, 0.981844797, 1.330570181},
    {Component::methane, Component::n_heptane, 0.962050831, 1.156655935, 0.977431529, 1.379850328},
    {Component::methane, Component::n_octane, 0.994740603, 1.116549372, 0.957473785, 1.449245409},
    {Component::methane, Component::n_nonane, 1.002852287, 1.141895355, 0.947716769, 1.528532478},
    {Component::methane, Component::n_decane, 1.033086292, 1.146089637, 0.937777823, 1.568231489},
    {Component::methane, Component::hydrogen, 1.0, 1.018702573, 1.0, 1.352643115},
    {Component::methane, Component::oxygen, 1.0, 1.0, 1.0, 0.95},
    {Component::methane, Component::carbon_monoxide, 0.997340772, 1.006102927, 0.987411732, 0.987473033},
    {Component::methane, Component::water, 1.012783169, 1.585018334, 1.063333913, 0.775810513},
    {Component::methane, Component::hydrogen_sulfide, 1.012599087, 1.040161207, 1.011090031, 0.961155729},
    {Component::methane, Component::helium, 1.0, 0.881405683, 1.0, 3.159776855},
    {Component::methane, Component::argon, 1.034630259, 1.014678542, 0.990954281, 0.989843388},
    {Component::nitrogen, Component::carbon_dioxide, 0.977794634, 1.047578256, 1.005894529, 1.107654104},
    {Component::nitrogen, Component::ethane, 0.978880168, 1.042352891, 1.007671428, 1.098650964},
    {Component::nitrogen, Component::propane, 0.974424681, 1.081025408, 1.002677329, 1.201264026},
    {Component::nitrogen, Component::isobutane, 0.98641583, 1.100576129, 0.99286813, 1.284462634},
    {Component::nitrogen, Component::n_butane, 0.99608261, 1.146949309, 0.994515234, 1.304886838},
    {Component::nitrogen, Component::isopentane, 1.0, 1.154135439, 1.0, 1.38177077},
    {Component::nitrogen, Component::n_pentane, 1.0, 1.078877166, 1.0, 1.419029041},
    {Component::nitrogen, Component::n_hexane, 1.0, 1.195952177, 1.0, 1.472607971},
    {Component::nitrogen, Component::n_heptane, 1.0, 1.40455409, 1.0, 1.520975334},
    {Component::nitrogen, Component::n_octane, 1.0, 1.186067025, 1.0, 1.733280051},
    {Component::nitrogen, Component::n_nonane, 1.0, 1.100405929, 0.95637945, 1.749119996},
    {Component::nitrogen, Component::n_decane, 1.0, 1.0, 0.957934447, 1.822157123},
    {Component::nitrogen, Component::hydrogen, 0.972532065, 0.970115357, 0.946134337, 1.175696583},
    {Component::nitrogen, Component::oxygen, 0.99952177, 0.997082328, 0.997190589, 0.995157044},
    {Component::nitrogen, Component::carbon_monoxide, 1.0, 1.008690943, 1.0, 0.993425388},
    {Component::nitrogen, Component::water, 1.0, 1.094749685, 1.0, 0.968808467},
    {Component::nitrogen, Component::hydrogen_sulfide, 0.910394249, 1.256844157, 1.004692366, 0.9601742},
    {Component::nitrogen, Component::helium, 0.969501055, 0.932629867, 0.692868765, 1.47183158},
    {Component::nitrogen, Component::argon, 1.004166412, 1.002212182, 0.999069843, 0.990034831},
    {Component::carbon_dioxide, Component::ethane, 1.002525718, 1.032876701, 1.013871147, 0.90094953},
    {Component::carbon_dioxide, Component::propane, 0.996898004, 1.047596298, 1.033620538, 0.908772477},
    {Component::carbon_dioxide, Component::isobutane, 1.076551882, 1.081909003, 1.023339824, 0.929982936},
    {Component::carbon_dioxide, Component::n_butane, 1.174760923, 1.222437324, 1.018171004, 0.911498231},
    {Component::carbon_dioxide, Component::isopentane, 1.060793104, 1.116793198, 1.019180957, 0.961218039},
    {Component::carbon_dioxide, Component::n_pentane, 1.024311498, 1.068406078, 1.027000795, 0.979217302},
    {Component::carbon_dioxide, Component::n_hexane, 1.0, 0.851343711, 1.0, 1.038675574},
    {Component::carbon_dioxide, Component::n_heptane, 1.205469976, 1.164585914, 1.011806317, 1.046169823},
    {Component::carbon_dioxide, Component::n_octane, 1.026169373, 1.104043935, 1.02969078, 1.074455386},
    {Component::carbon_dioxide, Component::n_nonane, 1.0, 0.973386152, 1.00768862, 1.140671202},
    {Component::carbon_dioxide, Component::n_decane, 1.000151132, 1.183394668, 1.02002879, 1.145512213},
    {Component::carbon_dioxide, Component::hydrogen, 0.904142159, 1.15279255, 0.942320195, 1.782924792},
    {Component::carbon_dioxide, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::carbon_dioxide, Component::carbon_monoxide, 1.0, 1.0, 1.0, 1.0},
    {Component::carbon_dioxide, Component::water, 0.949055959, 1.542328793, 0.997372205, 0.775453996},
    {Component::carbon_dioxide, Component::hydrogen_sulfide, 0.906630564, 1.024085837, 1.016034583, 0.92601888},
    {Component::carbon_dioxide, Component::helium, 0.846647561, 0.864141549, 0.76837763, 3.207456948},
    {Component::carbon_dioxide, Component::argon, 1.008392428, 1.029205465, 0.996512863, 1.050971635},
    {Component::ethane, Component::propane, 0.997607277, 1.00303472, 0.996199694, 1.01473019},
    {Component::ethane, Component::isobutane, 1.0, 1.006616886, 1.0, 1.033283811},
    {Component::ethane, Component::n_butane, 0.999157205, 1.006179146, 0.999130554, 1.034832749},
    {Component::ethane, Component::isopentane, 1.0, 1.045439935, 1.0, 1.021150247},
    {Component::ethane, Component::n_pentane, 0.993851009, 1.026085655, 0.998688946, 1.066665676},
    {Component::ethane, Component::n_hexane, 1.0, 1.169701102, 1.0, 1.092177796},
    {Component::ethane, Component::n_heptane, 1.0, 1.057666085, 1.0, 1.134532014},
    {Component::ethane, Component::n_octane, 1.007469726, 1.071917985, 0.984068272, 1.168636194},
    {Component::ethane, Component::n_nonane, 1.0, 1.14353473, 1.0, 1.05603303},
    {Component::ethane, Component::n_decane, 0.995676258, 1.098361281, 0.970918061, 1.237191558},
    {Component::ethane, Component::hydrogen, 0.925367171, 1.10607204, 0.932969831, 1.902008495},
    {Component::ethane, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::ethane, Component::carbon_monoxide, 1.0, 1.201417898, 1.0, 1.069224728},
    {Component::ethane, Component::water, 1.0, 1.0, 1.0, 1.0},
    {Component::ethane, Component::hydrogen_sulfide, 1.010817909, 1.030988277, 0.990197354, 0.90273666},
    {Component::ethane, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::ethane, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::propane, Component::isobutane, 0.999243146, 1.001156119, 0.998012298, 1.005250774},
    {Component::propane, Component::n_butane, 0.999795868, 1.003264179, 1.000310289, 1.007392782},
    {Component::propane, Component::isopentane, 1.040459289, 0.999432118, 0.994364425, 1.0032695},
    {Component::propane, Component::n_pentane, 1.044919431, 1.019921513, 0.996484021, 1.008344412},
    {Component::propane, Component::n_hexane, 1.0, 1.057872566, 1.0, 1.025657518},
    {Component::propane, Component::n_heptane, 1.0, 1.079648053, 1.0, 1.050044169},
    {Component::propane, Component::n_octane, 1.0, 1.102764612, 1.0, 1.063694129},
    {Component::propane, Component::n_nonane, 1.0, 1.199769134, 1.0, 1.109973833},
    {Component::propane, Component::n_decane, 0.984104227, 1.053040574, 0.985331233, 1.140905252},
    {Component::propane, Component::hydrogen, 1.0, 1.07400611, 1.0, 2.308215191},
    {Component::propane, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::propane, Component::carbon_monoxide, 1.0, 1.108143673, 1.0, 1.197564208},
    {Component::propane, Component::water, 1.0, 1.011759763, 1.0, 0.600340961},
    {Component::propane, Component::hydrogen_sulfide, 0.936811219, 1.010593999, 0.992573556, 0.905829247},
    {Component::propane, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::propane, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::n_butane, Component::isobutane, 1.000880464, 1.00041444, 1.000077547, 1.001432824},
    {Component::isobutane, Component::isopentane, 1.0, 1.002284353, 1.0, 1.001835788},
    {Component::isobutane, Component::n_pentane, 1.0, 1.002779804, 1.0, 1.002495889},
    {Component::isobutane, Component::n_hexane, 1.0, 1.010493989, 1.0, 1.006018054},
    {Component::isobutane, Component::n_heptane, 1.0, 1.021668316, 1.0, 1.00988576},
    {Component::isobutane, Component::n_octane, 1.0, 1.032807063, 1.0, 1.013945424},
    {Component::isobutane, Component::n_nonane, 1.0, 1.047298475, 1.0, 1.017817492},
    {Component::isobutane, Component::n_decane, 1.0, 1.060243344, 1.0, 1.021624748},
    {Component::isobutane, Component::hydrogen, 1.0, 1.147595688, 1.0, 1.895305393},
    {Component::isobutane, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::isobutane, Component::carbon_monoxide, 1.0, 1.087272232, 1.0, 1.161390082},
    {Component::isobutane, Component::water, 1.0, 1.0, 1.0, 1.0},
    {Component::isobutane, Component::hydrogen_sulfide, 1.012994431, 0.988591117, 0.974550548, 0.937130844},
    {Component::isobutane, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::isobutane, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::n_butane, Component::isopentane, 1.0, 1.002728434, 1.0, 1.000792201},
    {Component::n_butane, Component::n_pentane, 1.0, 1.01815965, 1.0, 1.00214364},
    {Component::n_butane, Component::n_hexane, 1.0, 1.034995284, 1.0, 1.00915706},
    {Component::n_butane, Component::n_heptane, 1.0, 1.019174227, 1.0, 1.021283378},
    {Component::n_butane, Component::n_octane, 1.0, 1.046905515, 1.0, 1.033180106},
    {Component::n_butane, Component::n_nonane, 1.0, 1.049219137, 1.0, 1.014096448},
    {Component::n_butane, Component::n_decane, 0.976951968, 1.027845529, 0.993688386, 1.076466918},
    {Component::n_butane, Component::hydrogen, 1.0, 1.232939523, 1.0, 2.509259945},
    {Component::n_butane, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::n_butane, Component::carbon_monoxide, 1.0, 1.084740904, 1.0, 1.173916162},
    {Component::n_butane, Component::water, 1.0, 1.223638763, 1.0, 0.615512682},
    {Component::n_butane, Component::hydrogen_sulfide, 0.908113163, 1.033366041, 0.985962886, 0.926156602},
    {Component::n_butane, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::n_butane, Component::argon, 1.0, 1.214638734, 1.0, 1.245039498},
    {Component::isopentane, Component::n_pentane, 1.0, 1.000024335, 1.0, 1.000050537},
    {Component::isopentane, Component::n_hexane, 1.0, 1.002995876, 1.0, 1.001204174},
    {Component::isopentane, Component::n_heptane, 1.0, 1.009928206, 1.0, 1.003194615},
    {Component::isopentane, Component::n_octane, 1.0, 1.017880545, 1.0, 1.00564748},
    {Component::isopentane, Component::n_nonane, 1.0, 1.028994325, 1.0, 1.008191499},
    {Component::isopentane, Component::n_decane, 1.0, 1.039372957, 1.0, 1.010825138},
    {Component::isopentane, Component::hydrogen, 1.0, 1.184340443, 1.0, 1.996386669},
    {Component::isopentane, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::isopentane, Component::carbon_monoxide, 1.0, 1.116694577, 1.0, 1.199326059},
    {Component::isopentane, Component::water, 1.0, 1.0, 1.0, 1.0},
    {Component::isopentane, Component::hydrogen_sulfide, 1.0, 0.835763343, 1.0, 0.982651529},
    {Component::isopentane, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::isopentane, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::n_pentane, Component::n_hexane, 1.0, 1.002480637, 1.0, 1.000761237},
    {Component::n_pentane, Component::n_heptane, 1.0, 1.008972412, 1.0, 1.002441051},
    {Component::n_pentane, Component::n_octane, 1.0, 1.069223964, 1.0, 1.016422347},
    {Component::n_pentane, Component::n_nonane, 1.0, 1.034910633, 1.0, 1.103421755},
    {Component::n_pentane, Component::n_decane, 1.0, 1.016370338, 1.0, 1.049035838},
    {Component::n_pentane, Component::hydrogen, 1.0, 1.188334783, 1.0, 2.013859174},
    {Component::n_pentane, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::n_pentane, Component::carbon_monoxide, 1.0, 1.119954454, 1.0, 1.206043295},
    {Component::n_pentane, Component::water, 1.0, 0.95667731, 1.0, 0.447666011},
    {Component::n_pentane, Component::hydrogen_sulfide, 0.984613203, 1.076539234, 0.962006651, 0.959065662},
    {Component::n_pentane, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::n_pentane, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::n_hexane, Component::n_heptane, 1.0, 1.001508227, 1.0, 0.999762786},
    {Component::n_hexane, Component::n_octane, 1.0, 1.006268954, 1.0, 1.001633952},
    {Component::n_hexane, Component::n_nonane, 1.0, 1.02076168, 1.0, 1.055369591},
    {Component::n_hexane, Component::n_decane, 1.001516371, 1.013511439, 0.99764101, 1.028939539},
    {Component::n_hexane, Component::hydrogen, 1.0, 1.243461678, 1.0, 3.021197546},
    {Component::n_hexane, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::n_hexane, Component::carbon_monoxide, 1.0, 1.155145836, 1.0, 1.233272781},
    {Component::n_hexane, Component::water, 1.0, 1.170217596, 1.0, 0.569681333},
    {Component::n_hexane, Component::hydrogen_sulfide, 0.754473958, 1.339283552, 0.985891113, 0.956075596},
    {Component::n_hexane, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::n_hexane, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::n_heptane, Component::n_octane, 1.0, 1.006767176, 1.0, 0.998793111},
    {Component::n_heptane, Component::n_nonane, 1.0, 1.001370076, 1.0, 1.001150096},
    {Component::n_heptane, Component::n_decane, 1.0, 1.002972346, 1.0, 1.002229938},
    {Component::n_heptane, Component::hydrogen, 1.0, 1.159131722, 1.0, 3.169143057},
    {Component::n_heptane, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::n_heptane, Component::carbon_monoxide, 1.0, 1.190354273, 1.0, 1.256123503},
    {Component::n_heptane, Component::water, 1.0, 1.0, 1.0, 1.0},
    {Component::n_heptane, Component::hydrogen_sulfide, 0.828967164, 1.087956749, 0.988937417, 1.013453092},
    {Component::n_heptane, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::n_heptane, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::n_octane, Component::n_nonane, 1.0, 1.001357085, 1.0, 1.000235044},
    {Component::n_octane, Component::n_decane, 1.0, 1.002553544, 1.0, 1.007186267},
    {Component::n_octane, Component::hydrogen, 1.0, 1.305249405, 1.0, 2.191555216},
    {Component::n_octane, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::n_octane, Component::carbon_monoxide, 1.0, 1.219206702, 1.0, 1.276565536},
    {Component::n_octane, Component::water, 1.0, 0.599484191, 1.0, 0.662072469},
    {Component::n_octane, Component::hydrogen_sulfide, 1.0, 1.0, 1.0, 1.0},
    {Component::n_octane, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::n_octane, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::n_nonane, Component::n_decane, 1.0, 1.00081052, 1.0, 1.000182392},
    {Component::n_nonane, Component::hydrogen, 1.0, 1.342647661, 1.0, 2.23435404},
    {Component::n_nonane, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::n_nonane, Component::carbon_monoxide, 1.0, 1.252151449, 1.0, 1.294070556},
    {Component::n_nonane, Component::water, 1.0, 1.0, 1.0, 1.0},
    {Component::n_nonane, Component::hydrogen_sulfide, 1.0, 1.082905109, 1.0, 1.086557826},
    {Component::n_nonane, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::n_nonane, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::n_decane, Component::hydrogen, 1.695358382, 1.120233729, 1.064818089, 3.786003724},
    {Component::n_decane, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::n_decane, Component::carbon_monoxide, 1.0, 0.87018496, 1.049594632, 1.803567587},
    {Component::n_decane, Component::water, 1.0, 0.551405318, 0.897162268, 0.740416402},
    {Component::n_decane, Component::hydrogen_sulfide, 0.975187766, 1.171714677, 0.973091413, 1.103693489},
    {Component::n_decane, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::n_decane, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::hydrogen, Component::oxygen, 1.0, 1.0, 1.0, 1.0},
    {Component::hydrogen, Component::carbon_monoxide, 1.0, 1.121416201, 1.0, 1.377504607},
    {Component::hydrogen, Component::water, 1.0, 1.0, 1.0, 1.0},
    {Component::hydrogen, Component::hydrogen_sulfide, 1.0, 1.0, 1.0, 1.0},
    {Component::hydrogen, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::hydrogen, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::oxygen, Component::carbon_monoxide, 1.0, 1.0, 1.0, 1.0},
    {Component::oxygen, Component::water, 1.0, 1.143174289, 1.0, 0.964767932},
    {Component::oxygen, Component::hydrogen_sulfide, 1.0, 1.0, 1.0, 1.0},
    {Component::oxygen, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::oxygen, Component::argon, 0.999746847, 0.993907223, 1.000023103, 0.990430423},
    {Component::carbon_monoxide, Component::water, 1.0, 1.0, 1.0, 1.0},
    {Component::carbon_monoxide, Component::hydrogen_sulfide, 0.795660392, 1.101731308, 1.025536736, 1.022749748},
    {Component::carbon_monoxide, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::carbon_monoxide, Component::argon, 1.0, 1.159720623, 1.0, 0.954215746},
    {Component::water, Component::hydrogen_sulfide, 1.0, 1.014832832, 1.0, 0.940587083},
    {Component::water, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::water, Component::argon, 1.0, 1.038993495, 1.0, 1.070941866},
    {Component::hydrogen_sulfide, Component::helium, 1.0, 1.0, 1.0, 1.0},
    {Component::hydrogen_sulfide, Component::argon, 1.0, 1.0, 1.0, 1.0},
    {Component::helium, Component::argon, 1.0, 1.0, 1.0, 1.0},
}};

// One term of a departure function,
//   n * tau^t * delta^d,                                                      polynomial,
//   n * tau^t * delta^d * exp(-eta (delta - epsilon)^2 - beta (delta - gamma)),  exponential,
// a polynomial term having eta = epsilon = beta = gamma = 0.
struct DepartureTerm {
    double n;
    double t;
    int d;
    double eta;
    double epsilon;
    double beta;
    double gamma;
};

// The departure functions: Kunz and Wagner (2012), appendix table of the
// departure functions' coefficients and parameters (GERG-2004 monograph,
// Table A3.7): seven binary-specific ones and the generalized one.
inline constexpr std::array<DepartureTerm, 62> departure_terms = {{
    // methane + nitrogen
    {-9.8038985517335e-03, 0.0, 1, 0.0, 0.0, 0.0, 0.0},
    {4.2487270143005e-04, 1.85, 4, 0.0, 0.0, 0.0, 0.0},
    {-0.034800214576142, 7.85, 1, 1.0, 0.5, 1.0, 0.5},
    {-0.13333813013896, 5.4, 2, 1.0, 0.5, 1.0, 0.5},
    {-0.011993694974627, 0.0, 2, 0.25, 0.5, 2.5, 0.5},
    {0.069243379775168, 0.75, 2, 0.0, 0.5, 3.0, 0.5},
    {-0.31022508148249, 2.8, 2, 0.0, 0.5, 3.0, 0.5},
    {0.24495491753226, 4.45, 2, 0.0, 0.5, 3.0, 0.5},
    {0.22369816716981, 4.25, 3, 0.0, 0.5, 3.0, 0.5},
    // methane + carbon dioxide
    {-0.10859387354942, 2.6, 1, 0.0, 0.0, 0.0, 0.0},
    {0.080228576727389, 1.95, 2, 0.0, 0.0, 0.0, 0.0},
    {-9.3303985115717e-03, 0.0, 3, 0.0, 0.0, 0.0, 0.0},
    {0.040989274005848, 3.95, 1, 1.0, 0.5, 1.0, 0.5},
    {-0.24338019772494, 7.95, 2, 0.5, 0.5, 2.0, 0.5},
    {0.23855347281124, 8.0, 3, 0.0, 0.5, 3.0, 0.5},
    // methane + ethane
    {-8.0926050298746e-04, 0.65, 3, 0.0, 0.0, 0.0, 0.0},
    {-7.5381925080059e-04, 1.55, 4, 0.0, 0.0, 0.0, 0.0},
    {-0.041618768891219, 3.1, 1, 1.0, 0.5, 1.0, 0.5},
    {-0.23452173681569, 5.9, 2, 1.0, 0.5, 1.0, 0.5},
    {0.14003840584586, 7.05, 2, 1.0, 0.5, 1.0, 0.5},
    {0.063281744807738, 3.35, 2, 0.875, 0.5, 1.25, 0.5},
    {-0.034660425848809, 1.2, 2, 0.75, 0.5, 1.5, 0.5},
    {-0.23918747334251, 5.8, 2, 0.5, 0.5, 2.0, 0.5},
    {1.9855255066891e-03, 2.7, 2, 0.0, 0.5, 3.0, 0.5},
    {6.1777746171555, 0.45, 3, 0.0, 0.5, 3.0, 0.5},
    {-6.9575358271105, 0.55, 3, 0.0, 0.5, 3.0, 0.5},
    {1.0630185306388, 1.95, 3, 0.0, 0.5, 3.0, 0.5},
    // methane + propane
    {0.013746429958576, 1.85, 3, 0.0, 0.0, 0.0, 0.0},
    {-7.4425012129552e-03, 3.95, 3, 0.0, 0.0, 0.0, 0.0},
    {-4.5516600213685e-03, 0.0, 4, 0.0, 0.0, 0.0, 0.0},
    {-5.4546603350237e-03, 1.85, 4, 0.0, 0.0, 0.0, 0.0},
    {2.3682016824471e-03, 3.85, 4, 0.0, 0.0, 0.0, 0.0},
    {0.18007763721438, 5.25, 1, 0.25, 0.5, 0.75, 0.5},
    {-0.44773942932486, 3.85, 1, 0.25, 0.5, 1.0, 0.5},
    {0.0193273748882, 0.2, 1, 0.0, 0.5, 2.0, 0.5},
    {-0.30632197804624, 6.5, 2, 0.0, 0.5, 3.0, 0.5},
    // nitrogen + carbon dioxide
    {0.28661625028399, 1.85, 2, 0.0, 0.0, 0.0, 0.0},
    {-0.10919833861247, 1.4, 3, 0.0, 0.0, 0.0, 0.0},
    {-1.137403208227, 3.2, 1, 0.25, 0.5, 0.75, 0.5},
    {0.76580544237358, 2.5, 1, 0.25, 0.5, 1.0, 0.5},
    {4.2638000926819e-03, 8.0, 1, 0.0, 0.5, 2.0, 0.5},
    {0.17673538204534, 3.75, 2, 0.0, 0.5, 3.0, 0.5},
    // nitrogen + ethane
    {-0.47376518126608, 0.0, 2, 0.0, 0.0, 0.0, 0.0},
    {0.48961193461001, 0.05, 2, 0.0, 0.0, 0.0, 0.0},
    {-5.7011062090535e-03, 0.0, 3, 0.0, 0.0, 0.0, 0.0},
    {-0.1996682004132, 3.65, 1, 1.0, 0.5, 1.0, 0.5},
    {-0.69411103101723, 4.9, 2, 1.0, 0.5, 1.0, 0.5},
    {0.69226192739021, 4.45, 2, 0.875, 0.5, 1.25, 0.5},
    // methane + hydrogen
    {-0.25157134971934, 2.0, 1, 0.0, 0.0, 0.0, 0.0},
    {-6.2203841111983e-03, -1.0, 3, 0.0, 0.0, 0.0, 0.0},
    {0.088850315184396, 1.75, 3, 0.0, 0.0, 0.0, 0.0},
    {-0.035592212573239, 1.4, 4, 0.0, 0.0, 0.0, 0.0},
    // generalized: methane + n-butane, methane + isobutane, ethane + propane, ethane + n-butane, ethane + isobutane,
    // propane + n-butane, propane + isobutane, n-butane + isobutane
    {2.5574776844118, 1.0, 1, 0.0, 0.0, 0.0, 0.0},
    {-7.9846357136353, 1.55, 1, 0.0, 0.0, 0.0, 0.0},
    {4.7859131465806, 1.7, 1, 0.0, 0.0, 0.0, 0.0},
    {-0.73265392369587, 0.25, 2, 0.0, 0.0, 0.0, 0.0},
    {1.3805471345312, 1.35, 2, 0.0, 0.0, 0.0, 0.0},
    {0.28349603476365, 0.0, 3, 0.0, 0.0, 0.0, 0.0},
    {-0.49087385940425, 1.25, 3, 0.0, 0.0, 0.0, 0.0},
    {-0.10291888921447, 0.0, 4, 0.0, 0.0, 0.0, 0.0},
    {0.11836314681968, 0.7, 4, 0.0, 0.0, 0.0, 0.0},
    {5.5527385721943e-05, 5.4, 4, 0.0, 0.0, 0.0, 0.0},
}};

inline constexpr std::size_t departure_function_count = 8;
inline constexpr std::array<std::size_t, departure_function_count + 1> first_departure_term = {
    0, 9, 15, 27, 36, 42, 48, 52, 62,
};

// The pairs that have a departure function, with its factor F_ij:
// Kunz and Wagner (2012), appendix table of the binary mixtures with a
// departure function (GERG-2004 monograph, Table A3.6). Every other pair has
// F_ij = 0.
struct BinaryDeparture {
    Component first;
    Component second;
    double f;
    std::size_t function;  // index into first_departure_term
};

inline constexpr std::array<BinaryDeparture, 15> binary_departures = {{
    {Component::methane, Component::nitrogen, 1.0, 0},
    {Component::methane, Component::carbon_dioxide, 1.0, 1},
    {Component::methane, Component::ethane, 1.0, 2},
    {Component::methane, Component::propane, 1.0, 3},
    {Component::methane, Component::isobutane, 0.771035405688, 7},
    {Component::methane, Component::n_butane, 1.0, 7},
    {Component::methane, Component::hydrogen, 1.0, 6},
    {Component::nitrogen, Component::carbon_dioxide, 1.0, 4},
    {Component::nitrogen, Component::ethane, 1.0, 5},
    {Component::ethane, Component::propane, 0.13042476515, 7},
    {Component::ethane, Component::isobutane, 0.260632376098, 7},
    {Component::ethane, Component::n_butane, 0.281570073085, 7},
    {Component::propane, Component::isobutane, -0.0551609771024, 7},
    {Component::propane, Component::n_butane, 0.0312572600489, 7},
    {Component::isobutane, Component::n_butane, -0.0551240293009, 7},
}};

}  // namespace gerg2008
