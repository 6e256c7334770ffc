#include "gas/aga8_detail.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "gas/aga8_detail_coefficients.h"
#include "gas/correctly_rounded_pow.h"

namespace {

// ---------------------------------------------------------------------------
// Arithmetic the compiler can do while it builds the tables below. Every
// step is an IEEE operation in double, so the tables have the same bits on
// every target and with every compiler.

// The square root by Newton's method from a scaled start: within an ulp
// of the exact root.
constexpr double table_sqrt(double x)
{
    if (x <= 0.0) {
        return 0.0;
    }
    double scale = 1.0;
    while (x >= 4.0) {
        x /= 4.0;
        scale *= 2.0;
    }
    while (x < 1.0) {
        x *= 4.0;
        scale /= 2.0;
    }
    double y = (1.0 + x) / 2.0;
    for (int i = 0; i < 8; ++i) {
        y = (y + x / y) / 2.0;
    }
    return y * scale;
}

constexpr double table_power(double x, int n)
{
    double result = 1.0;
    for (int i = 0; i < n; ++i) {
        result *= x;
    }
    return result;
}

// e^-y for y >= 0: y split as m ln 2 + r with ln 2 in two parts (the first
// with trailing zeros, so that m times it is exact), e^-r by its series.
constexpr double table_exp_minus(double y)
{
    constexpr double ln2_high = 0.693145751953125;
    constexpr double ln2_low = 1.42860682030941723212e-06;
    const int m = static_cast<int>(y / (ln2_high + ln2_low));
    const double r = (y - m * ln2_high) - m * ln2_low;
    double term = 1.0;
    double sum = 1.0;
    for (int i = 1; i < 25; ++i) {
        term *= -r / i;
        sum += term;
    }
    double half = 0.5;
    for (int e = m; e != 0; e /= 2) {
        if (e % 2 != 0) {
            sum *= half;
        }
        half *= half;
    }
    return sum;
}

// ---------------------------------------------------------------------------
// Tables that depend on the coefficients alone.

constexpr std::size_t pair_count = component_count * (component_count + 1) / 2;

// Where the pairs (i, j), j >= i, start in a row-by-row upper triangle.
constexpr std::size_t pair_row_start(std::size_t i)
{
    return i * component_count - (i * (i - 1)) / 2;
}

struct BinaryParameters {
    double energy = 1.0;
    double conformal_energy = 1.0;
    double size = 1.0;
    double orientation = 1.0;
};

constexpr BinaryParameters binary_parameters(std::size_t i, std::size_t j)
{
    for (const DetailBinary& binary : detail_binaries) {
        const std::size_t first = index_of(binary.first);
        const std::size_t second = index_of(binary.second);
        if ((first == i && second == j) || (first == j && second == i)) {
            return {binary.energy, binary.conformal_energy, binary.size, binary.orientation};
        }
    }
    return {};
}

// x^(n/2) for a square root s of x.
constexpr double half_power(double s, int twice_n)
{
    return twice_n >= 0 ? table_power(s, twice_n) : 1.0 / table_power(s, -twice_n);
}

using VirialRow = std::array<double, detail_virial_term_count>;

// For the pair (i, j) and each virial term n:
//   a_n E_ij^u_n (K_i K_j)^(3/2) B*_nij, twice for i != j,
// so that B(T) = sum over pairs of x_i x_j sum over n of this T^-u_n.
constexpr VirialRow virial_pair_row(std::size_t i, std::size_t j)
{
    const DetailComponent& ci = detail_components[i];
    const DetailComponent& cj = detail_components[j];
    const BinaryParameters binary = binary_parameters(i, j);
    const double energy = binary.energy * table_sqrt(ci.energy * cj.energy);
    const double root_energy = table_sqrt(energy);
    const double sizes = ci.size * cj.size;
    const double size_factor = sizes * table_sqrt(sizes);
    const double orientation = binary.orientation * (ci.orientation + cj.orientation) / 2.0;
    const double symmetry = i == j ? 1.0 : 2.0;
    VirialRow row{};
    for (std::size_t n = 0; n < detail_virial_term_count; ++n) {
        const DetailTerm& term = detail_terms[n];
        double b_star = 1.0;
        if (term.g != 0) {
            b_star *= orientation;
        }
        if (term.q != 0) {
            b_star *= ci.quadrupole * cj.quadrupole;
        }
        if (term.f != 0) {
            b_star *= table_sqrt(ci.high_temperature * cj.high_temperature);
        }
        if (term.s != 0) {
            b_star *= ci.dipole * cj.dipole;
        }
        if (term.w != 0) {
            b_star *= ci.association * cj.association;
        }
        row[n] = symmetry * term.a * half_power(root_energy, term.twice_u) * size_factor * b_star;
    }
    return row;
}

constexpr std::array<VirialRow, pair_count> make_virial_pairs()
{
    std::array<VirialRow, pair_count> rows{};
    for (std::size_t i = 0; i < component_count; ++i) {
        for (std::size_t j = i; j < component_count; ++j) {
            rows[pair_row_start(i) + (j - i)] = virial_pair_row(i, j);
        }
    }
    return rows;
}

constexpr std::array<VirialRow, pair_count> virial_pairs = make_virial_pairs();

// Each component's K_i^(5/2) and E_i^(5/2), the terms of the mixture's
// size and energy parameters.
struct FiveHalves {
    double size;
    double energy;
};

constexpr std::array<FiveHalves, component_count> make_five_halves()
{
    std::array<FiveHalves, component_count> out{};
    for (std::size_t i = 0; i < component_count; ++i) {
        const DetailComponent& c = detail_components[i];
        out[i] = {c.size * c.size * table_sqrt(c.size), c.energy * c.energy * table_sqrt(c.energy)};
    }
    return out;
}

constexpr std::array<FiveHalves, component_count> five_halves = make_five_halves();

// A listed pair's share of the mixture's K^5, U^5 and G beyond the
// one-fluid sums, per x_i x_j:
//   2 (K_ij^5 - 1)(K_i K_j)^(5/2), 2 (U_ij^5 - 1)(E_i E_j)^(5/2), (G*_ij - 1)(G_i + G_j).
struct MixingCorrection {
    std::size_t first;
    std::size_t second;
    double size;
    double energy;
    double orientation;
};

constexpr std::size_t binary_count = std::size(detail_binaries);

constexpr std::array<MixingCorrection, binary_count> make_mixing_corrections()
{
    std::array<MixingCorrection, binary_count> out{};
    for (std::size_t b = 0; b < binary_count; ++b) {
        const DetailBinary& binary = detail_binaries[b];
        const std::size_t i = index_of(binary.first);
        const std::size_t j = index_of(binary.second);
        const DetailComponent& ci = detail_components[i];
        const DetailComponent& cj = detail_components[j];
        out[b] = {i, j, 2.0 * (table_power(binary.size, 5) - 1.0) * five_halves[i].size * five_halves[j].size,
                  2.0 * (table_power(binary.conformal_energy, 5) - 1.0) * five_halves[i].energy * five_halves[j].energy,
                  (binary.orientation - 1.0) * (ci.orientation + cj.orientation)};
    }
    return out;
}

constexpr std::array<MixingCorrection, binary_count> mixing_corrections = make_mixing_corrections();

// ---------------------------------------------------------------------------
// The density terms, 13 to 58.

constexpr std::size_t density_term_count = detail_term_count - detail_first_density_term;
constexpr std::size_t density_virial_overlap = detail_virial_term_count - detail_first_density_term;  // 13 to 18
using DensityRow = std::array<double, density_term_count>;

// A grid of reduced densities over which the isotherm is looked at as a
// whole: where the pressure first reaches the case's (the gas root's
// bracket), whether it falls anywhere below that (a two-phase loop) and
// whether it reaches it again above (another root). Its step is 1/16 up to
// D = 1, where the gas roots of the normal range lie, and 1/8 from there to
// D = 4, past the densest state in the extended range (D is about 3.2 for
// methane at 40,000 psia). Point p is D(p + 1); D(0) is zero density.
constexpr std::size_t fine_grid_points = 16;
constexpr std::size_t grid_points = fine_grid_points + 24;

constexpr double grid_d(std::size_t point)
{
    return point <= fine_grid_points ? static_cast<double>(point) / 16.0
                                     : 1.0 + static_cast<double>(point - fine_grid_points) / 8.0;
}

// Per density term and grid point, with g_n = b_n - c_n k_n D^k_n and
// e_n = exp(-c_n D^k_n):
//   z_part = g_n D^b_n e_n, the term's share of Z,
//   slope_part = (g_n + g_n^2 - c_n k_n^2 D^k_n) D^b_n e_n, its share of
//   d(rho Z)/d rho, whose sign is that of dP/drho.
// Stored term by term, so that the sums over the terms run for all grid
// points side by side.
using GridRow = std::array<double, grid_points>;
struct GridTables {
    std::array<GridRow, density_term_count> z_part;
    std::array<GridRow, density_term_count> slope_part;
};

constexpr GridTables make_grid_tables()
{
    GridTables tables{};
    for (std::size_t p = 0; p < grid_points; ++p) {
        const double d = grid_d(p + 1);
        std::array<double, 5> exponential{1.0, 0.0, 0.0, 0.0, 0.0};
        for (std::size_t k = 1; k < exponential.size(); ++k) {
            exponential[k] = table_exp_minus(table_power(d, static_cast<int>(k)));
        }
        for (std::size_t n = 0; n < density_term_count; ++n) {
            const DetailTerm& term = detail_terms[detail_first_density_term + n];
            const double dk = term.k > 0 ? table_power(d, term.k) : 0.0;
            const double e = exponential[static_cast<std::size_t>(term.k)];
            const double g = term.b - term.k * dk;
            const double db = table_power(d, term.b) * e;
            tables.z_part[n][p] = g * db;
            tables.slope_part[n][p] = (g + g * g - term.k * term.k * dk) * db;
        }
    }
    return tables;
}

constexpr GridTables grid_tables = make_grid_tables();

// ---------------------------------------------------------------------------
// A mixture and an isotherm.

// x^n for an integer n of either sign.
double integer_power(double x, int n)
{
    double base = n >= 0 ? x : 1.0 / x;
    unsigned e = static_cast<unsigned>(n >= 0 ? n : -n);
    double result = 1.0;
    while (e != 0) {
        if ((e & 1U) != 0) {
            result *= base;
        }
        base *= base;
        e >>= 1U;
    }
    return result;
}

// What depends on the composition alone, summed once over the components
// present.
struct Mixture {
    VirialRow virial;         // sum over pairs of x_i x_j times each pair's row
    double size_cubed;        // K^3, dm3/mol
    double energy;            // U, K
    double orientation;       // G
    double quadrupole;        // Q
    double high_temperature;  // F
};

Mixture mixture_of(const Composition& x)
{
    std::array<std::size_t, component_count> present{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < component_count; ++i) {
        if (x[i] != 0.0) {
            present[count++] = i;
        }
    }
    Mixture m{};
    double size_sum = 0.0;
    double energy_sum = 0.0;
    for (std::size_t a = 0; a < count; ++a) {
        const std::size_t i = present[a];
        const DetailComponent& c = detail_components[i];
        size_sum += x[i] * five_halves[i].size;
        energy_sum += x[i] * five_halves[i].energy;
        m.orientation += x[i] * c.orientation;
        m.quadrupole += x[i] * c.quadrupole;
        m.high_temperature += x[i] * x[i] * c.high_temperature;
        const VirialRow* row = &virial_pairs[pair_row_start(i)];
        for (std::size_t b = a; b < count; ++b) {
            const std::size_t j = present[b];
            const double xx = x[i] * x[j];
            const VirialRow& pair = row[j - i];
            for (std::size_t n = 0; n < detail_virial_term_count; ++n) {
                m.virial[n] += xx * pair[n];
            }
        }
    }
    double size5 = size_sum * size_sum;
    double energy5 = energy_sum * energy_sum;
    for (const MixingCorrection& binary : mixing_corrections) {
        const double xx = x[binary.first] * x[binary.second];
        size5 += xx * binary.size;
        energy5 += xx * binary.energy;
        m.orientation += xx * binary.orientation;
    }
    m.size_cubed = correctly_rounded_pow(size5, 0.6);
    m.energy = correctly_rounded_pow(energy5, 0.2);
    return m;
}

// What depends on the temperature too.
struct Isotherm {
    double temperature;
    double size_cubed;
    double virial;           // B, dm3/mol
    DensityRow coefficient;  // C_n (U/T)^u_n for n = 13 to 58
    double overlap;          // the sum of those for n = 13 to 18
};

// T^-u for the virial terms and (U/T)^u for the density terms, from a
// square root and integer powers: every u_n is a multiple of 1/2.
Isotherm isotherm_of(const Mixture& m, double temperature)
{
    Isotherm iso{};
    iso.temperature = temperature;
    iso.size_cubed = m.size_cubed;
    const double root_inverse_t = 1.0 / std::sqrt(temperature);
    for (std::size_t n = 0; n < detail_virial_term_count; ++n) {
        iso.virial += m.virial[n] * integer_power(root_inverse_t, detail_terms[n].twice_u);
    }
    const double root_u_over_t = std::sqrt(m.energy / temperature);
    const double q2 = m.quadrupole * m.quadrupole;
    for (std::size_t n = 0; n < density_term_count; ++n) {
        const DetailTerm& term = detail_terms[detail_first_density_term + n];
        double c = term.a * integer_power(root_u_over_t, term.twice_u);
        if (term.g != 0) {
            c *= m.orientation;
        }
        if (term.q != 0) {
            c *= q2;
        }
        if (term.f != 0) {
            c *= m.high_temperature;
        }
        iso.coefficient[n] = c;
    }
    for (std::size_t n = 0; n < density_virial_overlap; ++n) {
        iso.overlap += iso.coefficient[n];
    }
    return iso;
}

// The equation at a molar density: Z, rho dZ/drho, and the residual
// Helmholtz energy over RT (for the comparison of two roots' Gibbs
// energies).
struct EquationValues {
    double z;
    double rho_dz_drho;
    double residual_helmholtz;
};

EquationValues equation_at(const Isotherm& iso, double rho)
{
    const double d = iso.size_cubed * rho;
    std::array<double, 10> d_power{};
    d_power[0] = 1.0;
    for (std::size_t b = 1; b < d_power.size(); ++b) {
        d_power[b] = d_power[b - 1] * d;
    }
    std::array<double, 5> exponential{1.0, 0.0, 0.0, 0.0, 0.0};
    for (std::size_t k = 1; k < exponential.size(); ++k) {
        exponential[k] = portable_exp(-d_power[k]);
    }
    const double common = iso.virial * rho - d * iso.overlap;
    double z_sum = 0.0;
    double slope_sum = 0.0;
    double helmholtz_sum = 0.0;
    for (std::size_t n = 0; n < density_term_count; ++n) {
        const DetailTerm& term = detail_terms[detail_first_density_term + n];
        const auto k = static_cast<std::size_t>(term.k);
        const double dk = k > 0 ? d_power[k] : 0.0;
        const double g = term.b - term.k * dk;
        const double part = iso.coefficient[n] * d_power[static_cast<std::size_t>(term.b)] * exponential[k];
        z_sum += g * part;
        slope_sum += (g * g - term.k * term.k * dk) * part;
        helmholtz_sum += part;
    }
    return {1.0 + common + z_sum, common + slope_sum, common + helmholtz_sum};
}

struct PressureValues {
    double pressure;
    double slope;  // dP/drho
    EquationValues equation;
};

PressureValues pressure_at(const Isotherm& iso, double rho)
{
    const EquationValues e = equation_at(iso, rho);
    const double rt = detail_gas_constant * iso.temperature;
    return {rho * rt * e.z, rt * (e.z + e.rho_dz_drho), e};
}

// The isotherm along the grid: the pressure at each point, and where the
// first point above the case's pressure is, whether the pressure falls
// anywhere below it (dP/drho is only needed there).
struct GridView {
    GridRow pressure;
    std::size_t first_above;  // grid_points where none is
    bool falls_below_first;
};

GridView grid_view(const Isotherm& iso, double pressure)
{
    GridView view{};
    const double rt = detail_gas_constant * iso.temperature;
    GridRow sums{};
    for (std::size_t n = 0; n < density_term_count; ++n) {
        const double c = iso.coefficient[n];
        const GridRow& part = grid_tables.z_part[n];
        for (std::size_t p = 0; p < grid_points; ++p) {
            sums[p] += c * part[p];
        }
    }
    GridRow common{};
    for (std::size_t p = 0; p < grid_points; ++p) {
        const double d = grid_d(p + 1);
        const double rho = d / iso.size_cubed;
        common[p] = iso.virial * rho - d * iso.overlap;
        view.pressure[p] = rho * rt * (1.0 + common[p] + sums[p]);
    }
    std::size_t first = 0;
    while (first < grid_points && !(view.pressure[first] > pressure)) {
        ++first;
    }
    view.first_above = first;
    GridRow slopes{};
    for (std::size_t n = 0; n < density_term_count; ++n) {
        const double c = iso.coefficient[n];
        const GridRow& part = grid_tables.slope_part[n];
        for (std::size_t p = 0; p < first; ++p) {
            slopes[p] += c * part[p];
        }
    }
    for (std::size_t p = 0; p < first; ++p) {
        view.falls_below_first = view.falls_below_first || 1.0 + 2.0 * common[p] + slopes[p] <= 0.0;
    }
    return view;
}

// A root of P(rho) = pressure in [low, high], where P(low) is below it and
// P(high) above: Newton's method, with a bisection wherever a step would
// leave the bracket or the slope is not positive. Once a Newton step is
// below 1e-9 of the density, the next point is within rounding of the
// root (the convergence is quadratic), and the values are taken there.
struct Root {
    bool found;
    double rho;
    PressureValues values;
};

Root root_between(const Isotherm& iso, double pressure, double low, double high, double start)
{
    double rho = start > low && start < high ? start : (low + high) / 2.0;
    for (int i = 0; i < 100; ++i) {
        const PressureValues v = pressure_at(iso, rho);
        const double excess = v.pressure - pressure;
        if (excess == 0.0) {
            return {true, rho, v};
        }
        if (excess > 0.0) {
            high = rho;
        } else {
            low = rho;
        }
        const double newton = v.slope > 0.0 ? rho - excess / v.slope : low - 1.0;
        if (newton > low && newton < high && std::fabs(newton - rho) <= 1e-9 * rho) {
            return {true, newton, pressure_at(iso, newton)};
        }
        rho = newton > low && newton < high ? newton : (low + high) / 2.0;
        if (high - low <= 1e-15 * high) {
            return {true, rho, pressure_at(iso, rho)};
        }
    }
    return {false, rho, pressure_at(iso, rho)};
}

// Whether the root at rho2 has a lower Gibbs energy than the one at rho1,
// both at the same temperature and pressure: G/RT = ln rho + a_r + Z plus
// a function of temperature alone, so the test is
// exp(a_r2 + Z2 - a_r1 - Z1) rho2/rho1 < 1, with no logarithm.
bool lower_gibbs_energy(const Root& candidate, const Root& gas)
{
    const double difference = (candidate.values.equation.residual_helmholtz + candidate.values.equation.z) -
                              (gas.values.equation.residual_helmholtz + gas.values.equation.z);
    return portable_exp(difference) * candidate.rho / gas.rho < 1.0;
}

struct Solution {
    DetailStatus status;
    Root gas;
};

double grid_rho(const Isotherm& iso, std::size_t point)
{
    return grid_d(point) / iso.size_cubed;
}

// The root's first estimate: the inverse quadratic through the bracket's
// two grid points and the next one up (zero density and pressure standing
// for the point below the first), or the straight line where there is no
// next one.
double interpolated_rho(const Isotherm& iso, const GridView& view, std::size_t upper, double pressure)
{
    const double p0 = upper == 0 ? 0.0 : view.pressure[upper - 1];
    const double p1 = view.pressure[upper];
    const double rho0 = grid_rho(iso, upper);
    const double rho1 = grid_rho(iso, upper + 1);
    if (upper + 1 >= grid_points || !(view.pressure[upper + 1] > p1)) {
        return rho0 + (rho1 - rho0) * (pressure - p0) / (p1 - p0);
    }
    const double p2 = view.pressure[upper + 1];
    const double rho2 = grid_rho(iso, upper + 2);
    return rho0 * (pressure - p1) * (pressure - p2) / ((p0 - p1) * (p0 - p2)) +
           rho1 * (pressure - p0) * (pressure - p2) / ((p1 - p0) * (p1 - p2)) +
           rho2 * (pressure - p0) * (pressure - p1) / ((p2 - p0) * (p2 - p1));
}

// The gas root: the first bracket along the grid, unless the pressure
// falls somewhere below it (then the root lies past a two-phase loop, on
// a liquid-like branch). Then every later bracket where the pressure
// rises through the case's is another root; one of lower Gibbs energy is
// the stable state, and the gas root only a metastable one.
Solution solve(const Isotherm& iso, double pressure)
{
    const GridView view = grid_view(iso, pressure);
    const std::size_t first = view.first_above;
    if (first == grid_points) {
        return {DetailStatus::no_gas_root, {}};
    }
    if (view.falls_below_first) {
        return {DetailStatus::liquid_like, {}};
    }
    const Root gas = root_between(iso, pressure, grid_rho(iso, first), grid_rho(iso, first + 1),
                                  interpolated_rho(iso, view, first, pressure));
    if (!gas.found) {
        return {DetailStatus::no_gas_root, gas};
    }
    for (std::size_t p = first + 1; p < grid_points; ++p) {
        if (view.pressure[p] > pressure && !(view.pressure[p - 1] > pressure)) {
            const Root other = root_between(iso, pressure, grid_rho(iso, p), grid_rho(iso, p + 1),
                                            interpolated_rho(iso, view, p, pressure));
            if (other.found && lower_gibbs_energy(other, gas)) {
                return {DetailStatus::liquid_like, gas};
            }
        }
    }
    return {DetailStatus::ok, gas};
}

// ---------------------------------------------------------------------------
// The ranges, as mole fractions.

constexpr double rankine_to_kelvin = 5.0 / 9.0;
constexpr double kpa_per_psi = 6.894757293168361;
constexpr double normal_lowest_k = (17.0 + 459.67) * rankine_to_kelvin;
constexpr double normal_highest_k = (143.0 + 459.67) * rankine_to_kelvin;
constexpr double normal_highest_kpa = 1750.0 * kpa_per_psi;
constexpr double extended_lowest_k = (-200.0 + 459.67) * rankine_to_kelvin;
constexpr double extended_highest_k = (400.0 + 459.67) * rankine_to_kelvin;
constexpr double extended_highest_kpa = 40000.0 * kpa_per_psi;

// One line of the report's ranges of gas mixture characteristics: the
// summed fractions of the listed components, with the normal and the
// extended range's bounds. Hexanes plus and water reach "the dew point" in
// the extended range: no bound of a fraction, the liquid test stands for it.
struct FractionRange {
    std::array<Component, 5> components;
    std::size_t count;
    double normal_lowest;
    double normal_highest;
    double extended_highest;
};

using C = Component;
constexpr FractionRange fraction_ranges[] = {
    {{C::methane}, 1, 0.45, 1.0, 1.0},
    {{C::nitrogen}, 1, 0.0, 0.50, 1.0},
    {{C::carbon_dioxide}, 1, 0.0, 0.30, 1.0},
    {{C::ethane}, 1, 0.0, 0.10, 1.0},
    {{C::propane}, 1, 0.0, 0.035, 0.12},
    {{C::isobutane, C::n_butane}, 2, 0.0, 0.015, 0.06},
    {{C::isopentane, C::n_pentane}, 2, 0.0, 0.005, 0.04},
    {{C::n_hexane, C::n_heptane, C::n_octane, C::n_nonane, C::n_decane}, 5, 0.0, 0.001, 1.0},
    {{C::helium}, 1, 0.0, 0.002, 0.03},
    {{C::hydrogen}, 1, 0.0, 0.10, 1.0},
    {{C::carbon_monoxide}, 1, 0.0, 0.03, 0.03},
    {{C::argon}, 1, 0.0, 0.0, 0.01},
    {{C::oxygen}, 1, 0.0, 0.0, 0.21},
    {{C::water}, 1, 0.0, 0.0005, 1.0},
    {{C::hydrogen_sulfide}, 1, 0.0, 0.0002, 1.0},
};

DetailRange wider(DetailRange a, DetailRange b)
{
    return a > b ? a : b;
}

DetailRange range_of(double value, double normal_lowest, double normal_highest, double extended_lowest,
                     double extended_highest)
{
    if (!(value >= extended_lowest && value <= extended_highest)) {
        return DetailRange::beyond_extended;
    }
    return value >= normal_lowest && value <= normal_highest ? DetailRange::normal : DetailRange::extended;
}

}  // namespace

DetailRange detail_range(const Composition& fractions, double temperature_k, double pressure_kpa)
{
    DetailRange range =
        range_of(temperature_k, normal_lowest_k, normal_highest_k, extended_lowest_k, extended_highest_k);
    range = wider(range, range_of(pressure_kpa, 0.0, normal_highest_kpa, 0.0, extended_highest_kpa));
    if (!(pressure_kpa > 0.0)) {
        range = DetailRange::beyond_extended;
    }
    for (const FractionRange& line : fraction_ranges) {
        double sum = 0.0;
        for (std::size_t i = 0; i < line.count; ++i) {
            sum += fractions[index_of(line.components[i])];
        }
        range = wider(range, range_of(sum, line.normal_lowest, line.normal_highest, 0.0, line.extended_highest));
    }
    return range;
}

double detail_molar_mass(const Composition& fractions)
{
    double mass = 0.0;
    for (std::size_t i = 0; i < component_count; ++i) {
        mass += fractions[i] * detail_components[i].molar_mass;
    }
    return mass;
}

DetailGasState detail_gas_state(const Composition& fractions, double temperature_k, double pressure_kpa)
{
    DetailGasState state{};
    state.molar_mass = detail_molar_mass(fractions);
    state.range = detail_range(fractions, temperature_k, pressure_kpa);
    if (state.range == DetailRange::beyond_extended) {
        state.status = DetailStatus::beyond_extended_range;
        return state;
    }
    const Isotherm iso = isotherm_of(mixture_of(fractions), temperature_k);
    const Solution solution = solve(iso, pressure_kpa);
    state.status = solution.status;
    if (solution.status != DetailStatus::ok) {
        return state;
    }
    const Root& gas = solution.gas;
    state.molar_density = gas.rho;
    state.z = gas.values.equation.z;
    state.dz_dp = gas.values.equation.rho_dz_drho / gas.rho / gas.values.slope;
    state.density = gas.rho * state.molar_mass;
    return state;
}

DetailPressure detail_pressure(const Composition& fractions, double temperature_k, double molar_density)
{
    const PressureValues v = pressure_at(isotherm_of(mixture_of(fractions), temperature_k), molar_density);
    return {v.pressure, v.equation.z, v.slope};
}

double detail_second_virial(const Composition& fractions, double temperature_k)
{
    return isotherm_of(mixture_of(fractions), temperature_k).virial;
}
