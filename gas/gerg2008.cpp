#include "gas/gerg2008.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "gas/correctly_rounded_pow.h"
#include "gas/gerg2008_coefficients.h"

namespace {

using gerg2008::gas_constant;

// ---------------------------------------------------------------------------
// Tables made at compile time from the coefficients.

// sqrt and cube root for the compile-time tables: Newton's method to a fixed
// point in double, evaluated by the compiler with IEEE arithmetic, so the
// tables are the same on every build.
constexpr double compile_time_root(double x, int k)
{
    double y = x > 1.0 ? x : 1.0;
    for (int i = 0; i < 200; ++i) {
        double power = 1.0;
        for (int j = 1; j < k; ++j) {
            power *= y;
        }
        const double next = ((k - 1) * y + x / power) / k;
        if (next == y) {
            break;
        }
        y = next;
    }
    return y;
}

// A pair's share of the reducing functions,
//   factor * x_a x_b (x_a + x_b) / (beta2 x_a + x_b),
// for T_r and for 1/rho_r, a being the pair's first component as published.
struct PairReducing {
    double t_factor;
    double t_beta2;
    double v_factor;
    double v_beta2;
    bool reversed;  // the published first component is the later one in veldran's order
};

using PairTable = std::array<std::array<PairReducing, component_count>, component_count>;

constexpr PairTable make_pair_table()
{
    PairTable table{};
    for (const gerg2008::BinaryReducing& pair : gerg2008::binary_reducing) {
        const std::size_t a = index_of(pair.first);
        const std::size_t b = index_of(pair.second);
        const gerg2008::PureFluid& fa = gerg2008::pure_fluids[a];
        const gerg2008::PureFluid& fb = gerg2008::pure_fluids[b];
        const double volume_root =
            1.0 / compile_time_root(fa.critical_density, 3) + 1.0 / compile_time_root(fb.critical_density, 3);
        PairReducing entry{};
        entry.t_factor =
            2.0 * pair.beta_t * pair.gamma_t * compile_time_root(fa.critical_temperature * fb.critical_temperature, 2);
        entry.t_beta2 = pair.beta_t * pair.beta_t;
        entry.v_factor = 2.0 * pair.beta_v * pair.gamma_v * volume_root * volume_root * volume_root / 8.0;
        entry.v_beta2 = pair.beta_v * pair.beta_v;
        entry.reversed = a > b;
        table[a < b ? a : b][a < b ? b : a] = entry;
    }
    return table;
}

constexpr PairTable pair_table = make_pair_table();

// Every exponent t of tau in the tables is a multiple of 1/40 (the pure
// fluids' of 1/8, the departure functions' of 1/20), so tau^t is made from a
// table of tau^q, q whole, and one of tau^(r/40), 0 <= r < 40.
constexpr int tau_steps = 40;
constexpr int lowest_tau_power = -1;
constexpr int highest_tau_power = 30;

struct TauExponent {
    int whole;     // q
    int fraction;  // r
};

constexpr TauExponent tau_exponent_of(double t)
{
    const double scaled = t * tau_steps;
    const int k = static_cast<int>(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
    const int whole = k >= 0 ? k / tau_steps : -((-k + tau_steps - 1) / tau_steps);
    return {whole, k - whole * tau_steps};
}

constexpr bool every_tau_exponent_fits()
{
    auto fits = [](double t) {
        const TauExponent e = tau_exponent_of(t);
        const double back = e.whole + static_cast<double>(e.fraction) / tau_steps;
        return e.whole >= lowest_tau_power && e.whole <= highest_tau_power && back - t < 1e-12 && t - back < 1e-12;
    };
    // std::all_of, not std::ranges::all_of, which the wasm build's C++ library lacks.
    const auto term_fits = [&](const auto& term) { return fits(term.t); };
    return std::all_of(std::begin(gerg2008::residual_terms), std::end(gerg2008::residual_terms), term_fits) &&
           std::all_of(std::begin(gerg2008::departure_terms), std::end(gerg2008::departure_terms), term_fits);
}
static_assert(every_tau_exponent_fits());

// The shapes of the density dependence: a term is coefficient * delta^d *
// exp(u(delta)), and terms of one shape share u and so one exp. Shape 0 is
// the polynomial (u = 0); shapes 1 to 6 are the pure fluids' exp(-delta^c);
// the rest are the departure functions' exp(-eta (delta - epsilon)^2 -
// beta (delta - gamma)), one for each set of the four parameters.
constexpr std::size_t polynomial_shape = 0;
constexpr int highest_c = 6;
constexpr std::size_t first_departure_shape = highest_c + 1;
constexpr std::size_t shape_capacity = 24;
constexpr int highest_d = 7;

struct DepartureShape {
    double eta;
    double epsilon;
    double beta;
    double gamma;
};

struct DepartureShapes {
    std::array<DepartureShape, shape_capacity> shapes;
    std::size_t count;
};

constexpr bool is_polynomial(const gerg2008::DepartureTerm& term)
{
    return term.eta == 0.0 && term.beta == 0.0;
}

// A polynomial term is written with all four parameters 0, as published:
// an epsilon or gamma there would change nothing, so one that is not 0 is
// a slip in the table.
constexpr bool polynomial_terms_are_plain()
{
    return std::all_of(std::begin(gerg2008::departure_terms), std::end(gerg2008::departure_terms),
                       [](const gerg2008::DepartureTerm& term) {
                           return !is_polynomial(term) || (term.epsilon == 0.0 && term.gamma == 0.0);
                       });
}
static_assert(polynomial_terms_are_plain());

constexpr DepartureShapes make_departure_shapes()
{
    DepartureShapes found{};
    found.count = first_departure_shape;
    for (const gerg2008::DepartureTerm& term : gerg2008::departure_terms) {
        if (is_polynomial(term)) {
            continue;
        }
        bool known = false;
        for (std::size_t s = first_departure_shape; s < found.count; ++s) {
            const DepartureShape& shape = found.shapes[s];
            known = known || (shape.eta == term.eta && shape.epsilon == term.epsilon && shape.beta == term.beta &&
                              shape.gamma == term.gamma);
        }
        if (!known) {
            found.shapes[found.count] = {term.eta, term.epsilon, term.beta, term.gamma};
            ++found.count;
        }
    }
    return found;
}

constexpr DepartureShapes departure_shapes = make_departure_shapes();
constexpr std::size_t shape_count = departure_shapes.count;
static_assert(shape_count <= shape_capacity);

constexpr std::size_t shape_of(const gerg2008::DepartureTerm& term)
{
    if (is_polynomial(term)) {
        return polynomial_shape;
    }
    for (std::size_t s = first_departure_shape; s < shape_count; ++s) {
        const DepartureShape& shape = departure_shapes.shapes[s];
        if (shape.eta == term.eta && shape.epsilon == term.epsilon && shape.beta == term.beta &&
            shape.gamma == term.gamma) {
            return s;
        }
    }
    return shape_capacity;
}

// Each term's place in the per-case sums, worked out once.
struct TermPlace {
    std::uint8_t shape;
    std::uint8_t d;
    std::int8_t tau_whole;
    std::uint8_t tau_fraction;
};

constexpr bool place_fits(std::size_t shape, int d)
{
    return shape < shape_count && d >= 0 && d <= highest_d;
}

constexpr std::array<TermPlace, gerg2008::residual_terms.size()> make_residual_places()
{
    std::array<TermPlace, gerg2008::residual_terms.size()> places{};
    for (std::size_t k = 0; k < places.size(); ++k) {
        const gerg2008::ResidualTerm& term = gerg2008::residual_terms[k];
        const TauExponent e = tau_exponent_of(term.t);
        const std::size_t shape = term.c == 0 ? polynomial_shape : static_cast<std::size_t>(term.c);
        places[k] = {static_cast<std::uint8_t>(shape), static_cast<std::uint8_t>(term.d),
                     static_cast<std::int8_t>(e.whole), static_cast<std::uint8_t>(e.fraction)};
    }
    return places;
}

constexpr std::array<TermPlace, gerg2008::departure_terms.size()> make_departure_places()
{
    std::array<TermPlace, gerg2008::departure_terms.size()> places{};
    for (std::size_t k = 0; k < places.size(); ++k) {
        const gerg2008::DepartureTerm& term = gerg2008::departure_terms[k];
        const TauExponent e = tau_exponent_of(term.t);
        places[k] = {static_cast<std::uint8_t>(shape_of(term)), static_cast<std::uint8_t>(term.d),
                     static_cast<std::int8_t>(e.whole), static_cast<std::uint8_t>(e.fraction)};
    }
    return places;
}

constexpr auto residual_places = make_residual_places();
constexpr auto departure_places = make_departure_places();

constexpr bool every_place_fits()
{
    for (std::size_t k = 0; k < gerg2008::residual_terms.size(); ++k) {
        const int c = gerg2008::residual_terms[k].c;
        if (!place_fits(residual_places[k].shape, residual_places[k].d) || c < 0 || c > highest_c ||
            residual_places[k].d < 1) {
            return false;
        }
    }
    return std::all_of(std::begin(departure_places), std::end(departure_places),
                       [](const TermPlace& place) { return place_fits(place.shape, place.d) && place.d >= 1; });
}
static_assert(every_place_fits());

constexpr std::array<double, component_count> make_inverse_critical_densities()
{
    std::array<double, component_count> inverse{};
    for (std::size_t i = 0; i < component_count; ++i) {
        inverse[i] = 1.0 / gerg2008::pure_fluids[i].critical_density;
    }
    return inverse;
}
constexpr auto inverse_critical_density = make_inverse_critical_densities();

// ---------------------------------------------------------------------------
// One case: a composition at a temperature.

struct PresentComponents {
    std::array<std::uint8_t, component_count> index;
    std::size_t count;
};

PresentComponents present_in(const Composition& x)
{
    PresentComponents present{};
    for (std::size_t i = 0; i < component_count; ++i) {
        if (x[i] > 0.0) {
            present.index[present.count] = static_cast<std::uint8_t>(i);
            ++present.count;
        }
    }
    return present;
}

struct Reducing {
    double temperature;
    double density;
};

// T_r and rho_r over the components present only.
Reducing reducing_of(const Composition& x, const PresentComponents& present)
{
    double temperature = 0.0;
    double volume = 0.0;
    for (std::size_t p = 0; p < present.count; ++p) {
        const std::size_t i = present.index[p];
        const double xi = x[i];
        temperature += xi * xi * gerg2008::pure_fluids[i].critical_temperature;
        volume += xi * xi * inverse_critical_density[i];
        for (std::size_t q = p + 1; q < present.count; ++q) {
            const std::size_t j = present.index[q];
            const PairReducing& pair = pair_table[i][j];
            const double xa = pair.reversed ? x[j] : xi;
            const double xb = pair.reversed ? xi : x[j];
            const double product = xa * xb * (xa + xb);
            temperature += pair.t_factor * product / (pair.t_beta2 * xa + xb);
            volume += pair.v_factor * product / (pair.v_beta2 * xa + xb);
        }
    }
    return {temperature, 1.0 / volume};
}

// tau^(1/40): three square roots give tau^(1/8), and Newton's method on
// y^5 = tau^(1/8), from 1 until a step changes nothing (at most twelve; tau
// is within 0.007 to 11 in the extended range), the fifth root: only
// additions, multiplications and divisions of doubles, and sqrt, which are
// correctly rounded on every platform. No logarithm is needed.
double fortieth_root(double tau)
{
    const double eighth = std::sqrt(std::sqrt(std::sqrt(tau)));
    double y = 1.0;
    for (int i = 0; i < 12; ++i) {
        const double y2 = y * y;
        const double y4 = y2 * y2;
        const double next = y - (y4 * y - eighth) / (5.0 * y4);
        if (next == y) {
            break;
        }
        y = next;
    }
    return y;
}

struct TauPowers {
    std::array<double, highest_tau_power - lowest_tau_power + 1> whole;
    std::array<double, tau_steps> fraction;

    double of(const TermPlace& place) const
    {
        return whole[static_cast<std::size_t>(place.tau_whole - lowest_tau_power)] * fraction[place.tau_fraction];
    }
};

TauPowers tau_powers_of(double tau)
{
    TauPowers powers{};
    powers.whole[0] = 1.0 / tau;
    powers.whole[1] = 1.0;
    for (std::size_t q = 2; q < powers.whole.size(); ++q) {
        powers.whole[q] = powers.whole[q - 1] * tau;
    }
    const double step = fortieth_root(tau);
    powers.fraction[0] = 1.0;
    for (std::size_t r = 1; r < powers.fraction.size(); ++r) {
        powers.fraction[r] = powers.fraction[r - 1] * step;
    }
    return powers;
}

// The terms of one shape at one case: coefficient_d * delta^d for the d used.
struct ShapeGroup {
    std::size_t shape;
    std::size_t count;
    std::array<int, highest_d + 1> d;
    std::array<double, highest_d + 1> coefficient;
};

// Everything that depends on the composition and the temperature but not on
// the density, worked out once per case.
struct CaseTerms {
    double reducing_density;
    double rt;  // R T, kPa dm3/mol
    std::array<ShapeGroup, shape_capacity> groups;
    std::size_t group_count;
    bool has_departure_shapes;
};

using CoefficientGrid = std::array<std::array<double, highest_d + 1>, shape_capacity>;

void add_pure_terms(const Composition& x, const PresentComponents& present, const TauPowers& powers,
                    CoefficientGrid& grid)
{
    for (std::size_t p = 0; p < present.count; ++p) {
        const std::size_t i = present.index[p];
        for (std::size_t k = gerg2008::first_residual_term[i]; k < gerg2008::first_residual_term[i + 1]; ++k) {
            const TermPlace& place = residual_places[k];
            grid[place.shape][place.d] += x[i] * gerg2008::residual_terms[k].n * powers.of(place);
        }
    }
}

void add_departure_terms(const Composition& x, const TauPowers& powers, CoefficientGrid& grid)
{
    for (const gerg2008::BinaryDeparture& pair : gerg2008::binary_departures) {
        const double weight = x[index_of(pair.first)] * x[index_of(pair.second)] * pair.f;
        if (weight == 0.0) {
            continue;
        }
        const std::size_t end = gerg2008::first_departure_term[pair.function + 1];
        for (std::size_t k = gerg2008::first_departure_term[pair.function]; k < end; ++k) {
            const TermPlace& place = departure_places[k];
            grid[place.shape][place.d] += weight * gerg2008::departure_terms[k].n * powers.of(place);
        }
    }
}

CaseTerms case_terms(const Composition& x, const PresentComponents& present, const Reducing& reducing,
                     double temperature)
{
    const TauPowers powers = tau_powers_of(reducing.temperature / temperature);
    CoefficientGrid grid{};
    add_pure_terms(x, present, powers, grid);
    add_departure_terms(x, powers, grid);
    CaseTerms terms{};
    terms.reducing_density = reducing.density;
    terms.rt = gas_constant * temperature;
    for (std::size_t s = 0; s < shape_count; ++s) {
        ShapeGroup group{};
        group.shape = s;
        for (int d = 1; d <= highest_d; ++d) {
            const double coefficient = grid[s][static_cast<std::size_t>(d)];
            if (coefficient != 0.0) {
                group.d[group.count] = d;
                group.coefficient[group.count] = coefficient;
                ++group.count;
            }
        }
        if (group.count > 0) {
            terms.groups[terms.group_count] = group;
            ++terms.group_count;
            terms.has_departure_shapes = terms.has_departure_shapes || s >= first_departure_shape;
        }
    }
    return terms;
}

// ---------------------------------------------------------------------------
// The equation at one reduced density.

struct Residual {
    double alpha;      // alpha^r
    double delta_d1;   // delta * d(alpha^r)/d(delta)
    double delta2_d2;  // delta^2 * d2(alpha^r)/d(delta)2
};

// The departure functions' exponentials share one epsilon = gamma, and
// their eta and beta are multiples of 1/8, so that
//   exp(-eta s^2 - beta s) = a^(8 eta) b^(8 beta),  s = delta - epsilon,
//   a = exp(-s^2 / 8), b = exp(-s / 8):
// two exps serve all of them, the rest being products.
constexpr double departure_offset = departure_shapes.shapes[first_departure_shape].epsilon;

constexpr bool departure_shapes_share_powers()
{
    for (std::size_t s = first_departure_shape; s < shape_count; ++s) {
        const DepartureShape& shape = departure_shapes.shapes[s];
        const double eta8 = 8.0 * shape.eta;
        const double beta8 = 8.0 * shape.beta;
        if (shape.epsilon != departure_offset || shape.gamma != departure_offset ||
            eta8 != static_cast<double>(static_cast<int>(eta8)) ||
            beta8 != static_cast<double>(static_cast<int>(beta8)) || eta8 < 0.0 || beta8 < 0.0 || beta8 >= 32.0) {
            return false;
        }
    }
    return true;
}
static_assert(departure_shapes_share_powers());

// base^k for 0 <= k < 32 from base^1, base^2, base^4, base^8, base^16.
double power_from_squares(const std::array<double, 5>& squares, int k)
{
    double power = 1.0;
    for (std::size_t bit = 0; bit < squares.size(); ++bit) {
        if ((k >> bit) & 1) {
            power *= squares[bit];
        }
    }
    return power;
}

std::array<double, 5> squares_of(double base)
{
    std::array<double, 5> squares{};
    squares[0] = base;
    for (std::size_t i = 1; i < squares.size(); ++i) {
        squares[i] = squares[i - 1] * squares[i - 1];
    }
    return squares;
}

// A shape's exp(u) with delta u' and delta^2 u''.
struct Damping {
    double value;
    double delta_d1;
    double delta2_d2;
};

struct DepartureBases {
    std::array<double, 5> a;
    std::array<double, 5> b;
};

DepartureBases departure_bases_at(double delta)
{
    const double s = delta - departure_offset;
    return {squares_of(portable_exp(-s * s / 8.0)), squares_of(portable_exp(-s / 8.0))};
}

Damping pure_damping(std::size_t c, const std::array<double, highest_d + 1>& delta_power)
{
    const auto cc = static_cast<double>(c);
    const double delta_c = delta_power[c];
    return {portable_exp(-delta_c), -cc * delta_c, -cc * (cc - 1.0) * delta_c};
}

Damping departure_damping(std::size_t shape, double delta, const DepartureBases& bases)
{
    const DepartureShape& s = departure_shapes.shapes[shape];
    const double offset = delta - s.epsilon;
    const double value = power_from_squares(bases.a, static_cast<int>(8.0 * s.eta)) *
                         power_from_squares(bases.b, static_cast<int>(8.0 * s.beta));
    return {value, delta * (-2.0 * s.eta * offset - s.beta), -2.0 * s.eta * delta * delta};
}

Residual residual_at(const CaseTerms& terms, double delta)
{
    std::array<double, highest_d + 1> delta_power{};
    delta_power[0] = 1.0;
    for (std::size_t d = 1; d < delta_power.size(); ++d) {
        delta_power[d] = delta_power[d - 1] * delta;
    }
    const DepartureBases bases = terms.has_departure_shapes ? departure_bases_at(delta) : DepartureBases{};
    Residual sum{};
    for (std::size_t g = 0; g < terms.group_count; ++g) {
        const ShapeGroup& group = terms.groups[g];
        Damping u{1.0, 0.0, 0.0};
        if (group.shape >= first_departure_shape) {
            u = departure_damping(group.shape, delta, bases);
        } else if (group.shape != polynomial_shape) {
            u = pure_damping(group.shape, delta_power);
        }
        for (std::size_t k = 0; k < group.count; ++k) {
            const int d = group.d[k];
            const double term = group.coefficient[k] * delta_power[static_cast<std::size_t>(d)] * u.value;
            const double a = d + u.delta_d1;
            sum.alpha += term;
            sum.delta_d1 += term * a;
            sum.delta2_d2 += term * (a * a - d + u.delta2_d2);
        }
    }
    return sum;
}

// The pressure and its slope in delta at one reduced density.
struct Isotherm {
    double delta;
    double pressure;   // kPa
    double dp_ddelta;  // kPa
    Residual residual;
};

Isotherm isotherm_at(const CaseTerms& terms, double delta)
{
    const Residual r = residual_at(terms, delta);
    const double scale = terms.reducing_density * terms.rt;
    return {delta, delta * scale * (1.0 + r.delta_d1), scale * (1.0 + 2.0 * r.delta_d1 + r.delta2_d2), r};
}

// ---------------------------------------------------------------------------
// Roots of P(delta) = P.

enum class RootOutcome {
    found,
    // dP/d(delta) fell to 0 or below before the pressure was reached.
    folded,
    // Newton's steps left the side they started on: the isotherm is not of
    // the simple shape this search assumes there.
    crossed,
    not_settled,
};

struct RootSearch {
    RootOutcome outcome;
    Isotherm at;
    Isotherm previous;  // the point before, on the other side when the steps crossed
};

constexpr int newton_limit = 60;
constexpr double settled_step = 1e-12;

// Newton's method from one side of a root, where the isotherm rises and
// bends away from the start (concave from below, convex from above), so
// that each step lands between the last point and the root: the steps then
// never cross it. A step that crosses, or a slope of 0 or less, is reported
// instead of being followed.
RootSearch newton_from_one_side(const CaseTerms& terms, double pressure, double delta)
{
    Isotherm at = isotherm_at(terms, delta);
    const bool from_below = at.pressure < pressure;
    for (int i = 0; i < newton_limit; ++i) {
        if (!(at.dp_ddelta > 0.0)) {
            return {RootOutcome::folded, at, at};
        }
        const double step = (pressure - at.pressure) / at.dp_ddelta;
        const double next = at.delta + step;
        if (!(next > 0.0)) {
            return {RootOutcome::crossed, at, at};
        }
        if (std::fabs(step) <= settled_step * at.delta) {
            // The root is within a step of 1e-12 of this point: its Z is
            // this point's to about that, and no evaluation more is needed.
            return {RootOutcome::found, at, at};
        }
        const Isotherm previous = at;
        at = isotherm_at(terms, next);
        if ((at.pressure < pressure) != from_below && at.pressure != pressure) {
            return {RootOutcome::crossed, at, previous};
        }
    }
    return {RootOutcome::not_settled, at, at};
}

struct Bracket {
    double low;
    double high;
};

// Newton's method kept inside a bracket [low, high] of the root, halving
// the bracket whenever a step would leave it: for an isotherm that rises
// throughout the bracket this always settles.
RootSearch newton_in_bracket(const CaseTerms& terms, double pressure, Bracket bracket, Isotherm at)
{
    for (int i = 0; i < 4 * newton_limit; ++i) {
        if (at.pressure < pressure) {
            bracket.low = at.delta;
        } else {
            bracket.high = at.delta;
        }
        const bool rising = at.dp_ddelta > 0.0;
        const double step = rising ? (pressure - at.pressure) / at.dp_ddelta : 0.0;
        if (rising && std::fabs(step) <= settled_step * at.delta) {
            return {RootOutcome::found, at, at};
        }
        double next = at.delta + step;
        if (!rising || !(next > bracket.low && next < bracket.high)) {
            next = 0.5 * (bracket.low + bracket.high);
        }
        if (bracket.high - bracket.low <= settled_step * bracket.high) {
            const Isotherm settled = isotherm_at(terms, next);
            return {settled.dp_ddelta > 0.0 ? RootOutcome::found : RootOutcome::folded, settled, at};
        }
        at = isotherm_at(terms, next);
    }
    return {RootOutcome::not_settled, at, at};
}

// A start near the gas root: the ideal gas's reduced density corrected by
// the second virial coefficient of the polynomial and pure-fluid terms,
// delta (1 + b delta) = P / (rho_r R T).
double gas_start(const CaseTerms& terms, double pressure)
{
    const double ideal = pressure / (terms.reducing_density * terms.rt);
    double b = 0.0;
    for (std::size_t g = 0; g < terms.group_count; ++g) {
        const ShapeGroup& group = terms.groups[g];
        if (group.shape < first_departure_shape && group.count > 0 && group.d[0] == 1) {
            b += group.coefficient[0];
        }
    }
    const double discriminant = 1.0 + 4.0 * b * ideal;
    if (!(discriminant > 0.0)) {
        return ideal;
    }
    return 2.0 * ideal / (1.0 + std::sqrt(discriminant));
}

// ---------------------------------------------------------------------------
// Telling the gas root and the phase.

// Above this multiple of the mixture's reducing temperature the isotherm
// rises throughout the densities a fluid can have, so the gas root is its
// only root. Scanning the isotherms shows folds up to 1.002 T_r for the pure
// fluids and up to 1.034 T_r for their binary mixtures (methane + hydrogen);
// tests/test_gerg2008.cpp checks that none folds at this ratio. Below it
// the isotherm is scanned for a fold and a liquid root beyond it.
constexpr double folding_temperature_ratio = 1.25;

// The densest reduced density scanned: denser than any liquid of the
// components in the extended range.
constexpr double densest_delta = 3.5;

// The scan's step in reduced density.
constexpr double scan_step = 0.02;

struct Phase {
    Gerg2008State state;
    Isotherm at;
};

bool denser_root_is_stable(const Isotherm& gas, const Isotherm& liquid)
{
    // G/RT differs between two roots at one T, P and x by
    // ln(rho_l / rho_g) + (alpha^r_l - alpha^r_g) + (Z_l - Z_g): the liquid
    // is the stable one when that is below zero.
    const double rest =
        (liquid.residual.alpha - gas.residual.alpha) + (liquid.residual.delta_d1 - gas.residual.delta_d1);
    return liquid.delta / gas.delta < portable_exp(-rest);
}

// Walks the isotherm up from delta = 0 in steps of scan_step. The gas root
// is a crossing of the pressure while the isotherm has risen all the way
// from zero density. Past a fold, the equation may swing far above and
// below any real pressure inside the two-phase region, so the liquid root
// is the last upward crossing, on the dense branch; it takes the state when
// its Gibbs energy is the lower.
Phase scanned_phase(const CaseTerms& terms, double pressure)
{
    Isotherm before{};
    before.dp_ddelta = terms.reducing_density * terms.rt;
    Bracket gas{0.0, 0.0};
    Bracket liquid{0.0, 0.0};
    Isotherm gas_top{};
    Isotherm liquid_top{};
    bool have_gas = false;
    bool have_liquid = false;
    bool folded = false;
    for (int k = 1; k * scan_step <= densest_delta; ++k) {
        const Isotherm now = isotherm_at(terms, k * scan_step);
        folded = folded || !(now.dp_ddelta > 0.0);
        if (before.pressure < pressure && now.pressure >= pressure) {
            if (!folded && !have_gas) {
                gas = {before.delta, now.delta};
                gas_top = now;
                have_gas = true;
            } else if (folded) {
                liquid = {before.delta, now.delta};
                liquid_top = now;
                have_liquid = true;
            }
        }
        before = now;
    }
    if (!have_gas) {
        return {folded ? Gerg2008State::liquid_like : Gerg2008State::no_root, before};
    }
    const RootSearch gas_root = newton_in_bracket(terms, pressure, gas, gas_top);
    if (gas_root.outcome != RootOutcome::found) {
        return {Gerg2008State::no_convergence, gas_root.at};
    }
    if (have_liquid) {
        const RootSearch liquid_root = newton_in_bracket(terms, pressure, liquid, liquid_top);
        if (liquid_root.outcome == RootOutcome::found && denser_root_is_stable(gas_root.at, liquid_root.at)) {
            return {Gerg2008State::liquid_like, liquid_root.at};
        }
    }
    return {Gerg2008State::ok, gas_root.at};
}

// Where the isotherm cannot fold, Newton's method from near the gas root
// settles in a few steps; where it may fold, or the steps meet an isotherm
// of another shape than expected, the scan decides.
Phase phase_at(const CaseTerms& terms, double pressure, bool may_fold)
{
    if (may_fold) {
        return scanned_phase(terms, pressure);
    }
    const RootSearch gas = newton_from_one_side(terms, pressure, gas_start(terms, pressure));
    if (gas.outcome == RootOutcome::found) {
        return {Gerg2008State::ok, gas.at};
    }
    if (gas.outcome == RootOutcome::crossed && gas.at.delta != gas.previous.delta) {
        // The isotherm rises throughout, so the two points either side of
        // the root bracket it alone.
        const Bracket bracket = gas.at.delta < gas.previous.delta ? Bracket{gas.at.delta, gas.previous.delta}
                                                                  : Bracket{gas.previous.delta, gas.at.delta};
        const RootSearch root = newton_in_bracket(terms, pressure, bracket, gas.at);
        if (root.outcome == RootOutcome::found) {
            return {Gerg2008State::ok, root.at};
        }
    }
    return scanned_phase(terms, pressure);
}

// ---------------------------------------------------------------------------

bool valid_composition(const Composition& x)
{
    bool any = false;
    for (const double xi : x) {
        if (!(xi >= 0.0) || !std::isfinite(xi)) {
            return false;
        }
        any = any || xi > 0.0;
    }
    return any;
}

bool inside(double value, double lowest, double highest)
{
    return value >= lowest && value <= highest;
}

Gerg2008Result empty_result(Gerg2008State state)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    return {state, false, none, none, none, none, none};
}

}  // namespace

double gerg2008_molar_mass(const Composition& x)
{
    double mass = 0.0;
    for (std::size_t i = 0; i < component_count; ++i) {
        mass += x[i] * gerg2008::pure_fluids[i].molar_mass;
    }
    return mass;
}

Gerg2008Reducing gerg2008_reducing(const Composition& x)
{
    const Reducing reducing = reducing_of(x, present_in(x));
    return {reducing.temperature, reducing.density};
}

Gerg2008Point gerg2008_point(const Composition& x, double temperature_k, double molar_density)
{
    const PresentComponents present = present_in(x);
    const CaseTerms terms = case_terms(x, present, reducing_of(x, present), temperature_k);
    const Isotherm at = isotherm_at(terms, molar_density / terms.reducing_density);
    return {at.pressure, 1.0 + at.residual.delta_d1, at.dp_ddelta / terms.reducing_density, at.residual.alpha};
}

Gerg2008Result gerg2008_at(const Composition& x, double temperature_k, double pressure_kpa)
{
    if (!valid_composition(x)) {
        return empty_result(Gerg2008State::invalid_composition);
    }
    Gerg2008Result result = empty_result(Gerg2008State::ok);
    result.molar_mass = gerg2008_molar_mass(x);
    if (!inside(temperature_k, gerg2008_extended_lowest_temperature_k, gerg2008_extended_highest_temperature_k) ||
        !(pressure_kpa > 0.0 && pressure_kpa <= gerg2008_extended_highest_pressure_kpa)) {
        result.state = Gerg2008State::outside_extended_range;
        return result;
    }
    result.outside_normal_range =
        !inside(temperature_k, gerg2008_normal_lowest_temperature_k, gerg2008_normal_highest_temperature_k) ||
        pressure_kpa > gerg2008_normal_highest_pressure_kpa;

    const PresentComponents present = present_in(x);
    const Reducing reducing = reducing_of(x, present);
    const CaseTerms terms = case_terms(x, present, reducing, temperature_k);
    const bool may_fold = temperature_k < folding_temperature_ratio * reducing.temperature;
    const Phase phase = phase_at(terms, pressure_kpa, may_fold);
    result.state = phase.state;
    if (phase.state != Gerg2008State::ok) {
        return result;
    }
    const Isotherm& at = phase.at;
    const double rho = at.delta * terms.reducing_density;
    result.molar_density = rho;
    result.z = 1.0 + at.residual.delta_d1;
    result.dz_dp = (at.residual.delta_d1 + at.residual.delta2_d2) / (at.delta * at.dp_ddelta);
    result.density = rho * result.molar_mass;
    return result;
}
