#include "reference.h"

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr mpfr_prec_t extended_bits = 64;
constexpr mpfr_prec_t double_bits = 53;
constexpr mpfr_prec_t single_bits = 24;
constexpr mpfr_rnd_t nearest = MPFR_RNDN;

// Single precision in MPFR's terms (significand in [0.5, 1)): the largest
// finite value is just below 2^128, the smallest subnormal is 2^-149.
constexpr mpfr_exp_t single_emax = 128;
constexpr mpfr_exp_t single_emin = -148;

// A constant of the correlation: the double nearest its decimal text.
struct Constant {
    const char* text;
    mpfr_t value;
};

struct Rule {
    Constant a, b, c, d;
};

struct Constants {
    Constant tpc_slope{"332.5754", {}};
    Constant tpc_intercept{"158.051", {}};
    Constant ppc_square{"-33.61", {}};
    Constant ppc_linear{"19.733", {}};
    Constant ppc_intercept{"671.468", {}};
    Constant bound_02{"0.2", {}};
    Constant bound_105{"1.05", {}};
    Constant bound_12{"1.2", {}};
    Constant bound_14{"1.4", {}};
    Constant bound_20{"2.0", {}};
    Constant bound_28{"2.8", {}};
    Constant bound_30{"3.0", {}};
    Constant bound_54{"5.4", {}};
    Constant base_slope{"3.66", {}};
    Constant base_intercept{"0.711", {}};
    Constant exponent{"-1.4667", {}};
    Constant numerator{"1.637", {}};
    Constant divisor_slope{"0.319", {}};
    Constant divisor_intercept{"0.522", {}};
    Constant offset{"2.071", {}};
    // Pressure bands A, B, C by temperature bands 1 to 4.
    Rule rules[3][4] = {
        {{{"1.6643", {}}, {"-2.2114", {}}, {"-0.3647", {}}, {"1.4385", {}}},
         {{"0.5222", {}}, {"-0.8511", {}}, {"-0.0364", {}}, {"1.049", {}}},
         {{"0.1391", {}}, {"-0.2988", {}}, {"0.0007", {}}, {"0.9969", {}}},
         {{"0.0295", {}}, {"-0.0825", {}}, {"0.0009", {}}, {"0.9967", {}}}},
        {{{"-1.357", {}}, {"1.4942", {}}, {"4.6315", {}}, {"-4.7009", {}}},
         {{"0.1717", {}}, {"-0.3232", {}}, {"0.5869", {}}, {"0.1229", {}}},
         {{"0.0984", {}}, {"-0.2053", {}}, {"0.0621", {}}, {"0.858", {}}},
         {{"0.0211", {}}, {"-0.0527", {}}, {"0.0127", {}}, {"0.9549", {}}}},
        {{{"-0.3278", {}}, {"0.4752", {}}, {"1.8223", {}}, {"-1.9036", {}}},
         {{"-0.2521", {}}, {"0.3871", {}}, {"1.6087", {}}, {"-1.6635", {}}},
         {{"-0.0284", {}}, {"0.0625", {}}, {"0.4714", {}}, {"-0.0011", {}}},
         {{"0.0041", {}}, {"0.00391", {}}, {"0.0607", {}}, {"0.7927", {}}}},
    };
};

void set_constant(Constant& constant)
{
    mpfr_init2(constant.value, double_bits);
    if (mpfr_set_str(constant.value, constant.text, 10, nearest) != 0) {
        std::abort();  // a malformed constant text
    }
}

Constants& constants()
{
    static Constants* all = [] {
        auto* made = new Constants;
        Constant* plain[] = {&made->tpc_slope,     &made->tpc_intercept, &made->ppc_square,        &made->ppc_linear,
                             &made->ppc_intercept, &made->bound_02,      &made->bound_105,         &made->bound_12,
                             &made->bound_14,      &made->bound_20,      &made->bound_28,          &made->bound_30,
                             &made->bound_54,      &made->base_slope,    &made->base_intercept,    &made->exponent,
                             &made->numerator,     &made->divisor_slope, &made->divisor_intercept, &made->offset};
        for (Constant* constant : plain) {
            set_constant(*constant);
        }
        for (auto& band : made->rules) {
            for (auto& rule : band) {
                set_constant(rule.a);
                set_constant(rule.b);
                set_constant(rule.c);
                set_constant(rule.d);
            }
        }
        return made;
    }();
    return *all;
}

const mpfr_t& k(const Constant& constant)
{
    return constant.value;
}

// Working registers, made once: the checks run millions of cases.
struct Registers {
    mpfr_t input_t, input_p, input_g;  // the stored inputs, widened exactly
    mpfr_t x1, x2, x3, q;              // extended intermediates
    mpfr_t tr, pr, z;                  // stored values, 24 bits
    mpfr_t rankine;                    // the single-precision 460
    mpfr_t one;                        // the single-precision 1
    mpfr_t wide;                       // a double handed to MPFR
};

Registers& registers()
{
    static Registers* made = [] {
        auto* r = new Registers;
        mpfr_inits2(extended_bits, r->input_t, r->input_p, r->input_g, r->x1, r->x2, r->x3, r->q,
                    static_cast<mpfr_ptr>(nullptr));
        mpfr_inits2(single_bits, r->tr, r->pr, r->z, r->rankine, r->one, static_cast<mpfr_ptr>(nullptr));
        mpfr_init2(r->wide, double_bits);
        mpfr_set_ui(r->rankine, 460, nearest);
        mpfr_set_ui(r->one, 1, nearest);
        return r;
    }();
    return *made;
}

// A store: the extended value rounded once to single precision, with
// subnormals and overflow to infinity. mpfr_subnormalize uses the first
// rounding's direction, so the result is one correct rounding of `value`.
void store(mpfr_t destination, const mpfr_t value)
{
    int direction = mpfr_set(destination, value, nearest);
    const mpfr_exp_t old_emin = mpfr_get_emin();
    const mpfr_exp_t old_emax = mpfr_get_emax();
    mpfr_set_emin(single_emin);
    mpfr_set_emax(single_emax);
    direction = mpfr_check_range(destination, direction, nearest);
    mpfr_subnormalize(destination, direction, nearest);
    mpfr_set_emin(old_emin);
    mpfr_set_emax(old_emax);
}

float as_float(const mpfr_t stored)
{
    // Exact: the value already has 24 bits and the single range.
    return mpfr_get_flt(stored, nearest);
}

// Each returns whether its pseudo-critical value is above 0.
bool tr_from_inputs(Registers& r)
{
    const Constants& c = constants();
    mpfr_add(r.x1, r.input_t, r.rankine, nearest);       // Ta
    mpfr_mul(r.x2, r.input_g, k(c.tpc_slope), nearest);  // g * slope
    mpfr_add(r.x2, r.x2, k(c.tpc_intercept), nearest);   // Tpc
    const bool positive = mpfr_sgn(r.x2) > 0;
    mpfr_div(r.x1, r.x1, r.x2, nearest);  // Ta / Tpc
    store(r.tr, r.x1);
    return positive;
}

bool pr_from_inputs(Registers& r)
{
    const Constants& c = constants();
    mpfr_mul(r.x1, r.input_g, k(c.ppc_square), nearest);
    mpfr_add(r.x1, r.x1, k(c.ppc_linear), nearest);
    mpfr_mul(r.x1, r.x1, r.input_g, nearest);
    mpfr_add(r.x1, r.x1, k(c.ppc_intercept), nearest);  // Ppc
    const bool positive = mpfr_sgn(r.x1) > 0;
    mpfr_div(r.q, r.input_p, r.x1, nearest);  // q
    store(r.pr, r.q);
    return positive;
}

bool within(const mpfr_t value, const Constant& low, bool low_included, const Constant& high)
{
    const bool above_low = low_included ? mpfr_greaterequal_p(value, k(low)) != 0 : mpfr_greater_p(value, k(low)) != 0;
    return above_low && mpfr_lessequal_p(value, k(high)) != 0;
}

void linear_rule(Registers& r, const Rule& rule)
{
    mpfr_mul(r.x1, r.tr, k(rule.a), nearest);
    mpfr_add(r.x1, r.x1, k(rule.b), nearest);
    mpfr_mul(r.x1, r.x1, r.pr, nearest);
    mpfr_mul(r.x2, r.tr, k(rule.c), nearest);
    mpfr_add(r.x1, r.x1, r.x2, nearest);
    mpfr_add(r.x1, r.x1, k(rule.d), nearest);
    store(r.z, r.x1);
}

void power_rule(Registers& r)
{
    const Constants& c = constants();
    mpfr_mul(r.x1, r.tr, k(c.base_slope), nearest);
    mpfr_add(r.x1, r.x1, k(c.base_intercept), nearest);
    const double base = mpfr_get_d(r.x1, nearest);
    mpfr_set_d(r.x1, reference_pow(base, mpfr_get_d(k(c.exponent), nearest)), nearest);
    mpfr_mul(r.x1, r.x1, r.pr, nearest);  // m
    mpfr_mul(r.x2, r.tr, k(c.divisor_slope), nearest);
    mpfr_add(r.x2, r.x2, k(c.divisor_intercept), nearest);
    mpfr_div(r.x2, k(c.numerator), r.x2, nearest);  // v
    mpfr_sub(r.x1, r.x1, r.x2, nearest);
    mpfr_add(r.x1, r.x1, k(c.offset), nearest);
    store(r.z, r.x1);
}

// Returns the last rule that wrote Z, or -1.
int correlation(Registers& r, bool quotient_below)
{
    const Constants& c = constants();
    int rule = -1;
    if (quotient_below) {
        mpfr_set(r.z, r.one, nearest);
        rule = 0;
    }
    const Constant* pressure_low[3] = {&c.bound_02, &c.bound_12, &c.bound_28};
    const Constant* pressure_high[3] = {&c.bound_12, &c.bound_28, &c.bound_54};
    const Constant* temperature_low[4] = {&c.bound_105, &c.bound_12, &c.bound_14, &c.bound_20};
    const Constant* temperature_high[4] = {&c.bound_12, &c.bound_14, &c.bound_20, &c.bound_30};
    for (int band = 0; band < 3; ++band) {
        if (!within(r.pr, *pressure_low[band], band == 0, *pressure_high[band])) {
            continue;
        }
        for (int cell = 0; cell < 4; ++cell) {
            if (within(r.tr, *temperature_low[cell], cell == 0, *temperature_high[cell])) {
                linear_rule(r, c.rules[band][cell]);
                rule = 1 + band * 4 + cell;
            }
        }
    }
    if (mpfr_greater_p(r.pr, k(c.bound_54)) != 0 && within(r.tr, c.bound_105, true, c.bound_30)) {
        power_rule(r);
        rule = rule_count - 1;
    }
    return rule;
}

}  // namespace

const char* const rule_names[rule_count] = {"low-pressure", "A1", "A2", "A3", "A4", "B1", "B2",
                                            "B3",           "B4", "C1", "C2", "C3", "C4", "power"};

ReferenceCase reference_case(float temperature_f, float pressure_psia, float gravity)
{
    Registers& r = registers();
    mpfr_set_flt(r.input_t, temperature_f, nearest);
    mpfr_set_flt(r.input_p, pressure_psia, nearest);
    mpfr_set_flt(r.input_g, gravity, nearest);
    ReferenceCase result{};
    result.positive_tpc = tr_from_inputs(r);
    result.positive_ppc = pr_from_inputs(r);
    result.reduced_temperature = as_float(r.tr);
    result.reduced_pressure = as_float(r.pr);
    result.quotient_below_bound = mpfr_less_p(r.q, k(constants().bound_02)) != 0;
    result.rule = correlation(r, result.quotient_below_bound);
    result.has_z = result.rule >= 0;
    result.z_factor = result.has_z ? as_float(r.z) : 0.0F;
    return result;
}

float reference_reduced_temperature(float temperature_f, float gravity)
{
    Registers& r = registers();
    mpfr_set_flt(r.input_t, temperature_f, nearest);
    mpfr_set_flt(r.input_g, gravity, nearest);
    tr_from_inputs(r);
    return as_float(r.tr);
}

float reference_reduced_pressure(float pressure_psia, float gravity)
{
    Registers& r = registers();
    mpfr_set_flt(r.input_p, pressure_psia, nearest);
    mpfr_set_flt(r.input_g, gravity, nearest);
    pr_from_inputs(r);
    return as_float(r.pr);
}

void set_reference_extended_bits(int bits)
{
    Registers& r = registers();
    for (mpfr_ptr x : {r.input_t, r.input_p, r.input_g, r.x1, r.x2, r.x3, r.q}) {
        mpfr_set_prec(x, bits);
    }
}

double reference_pow(double x, double y)
{
    // The double range in MPFR's terms: 2^-1074 is 0.5 * 2^-1073.
    constexpr mpfr_exp_t double_emin = -1073;
    constexpr mpfr_exp_t double_emax = 1024;
    static mpfr_t base, exponent, power;
    static const bool made = [] {
        mpfr_inits2(double_bits, base, exponent, power, static_cast<mpfr_ptr>(nullptr));
        return true;
    }();
    (void)made;
    mpfr_set_d(base, x, nearest);
    mpfr_set_d(exponent, y, nearest);
    const mpfr_exp_t old_emin = mpfr_get_emin();
    const mpfr_exp_t old_emax = mpfr_get_emax();
    mpfr_set_emin(double_emin);
    mpfr_set_emax(double_emax);
    int direction = mpfr_pow(power, base, exponent, nearest);
    direction = mpfr_check_range(power, direction, nearest);
    mpfr_subnormalize(power, direction, nearest);
    const double result = mpfr_get_d(power, nearest);
    mpfr_set_emin(old_emin);
    mpfr_set_emax(old_emax);
    return result;
}

float reference_store(long double value)
{
    Registers& r = registers();
    mpfr_set_ld(r.x1, value, nearest);
    store(r.z, r.x1);
    return as_float(r.z);
}

namespace {

std::string right_aligned(std::string text)
{
    constexpr std::size_t width = 5;
    if (text.size() < width) {
        text.insert(0, width - text.size(), ' ');
    }
    return text;
}

// |value| as 16 significant digits, rounded to nearest by MPFR, then as a
// whole number of units of 10^-decimals, halves rounded up (the sign is
// written apart, so that is half away from zero).
std::string magnitude_digits(double magnitude, int decimals)
{
    constexpr int digits = 16;
    Registers& r = registers();
    mpfr_set_d(r.wide, magnitude, nearest);
    mpfr_exp_t exponent = 0;
    char text[digits + 2];
    mpfr_get_str(text, &exponent, 10, digits, r.wide, nearest);
    // magnitude ~= 0.text * 10^exponent = n * 10^(exponent - 16)
    const std::uint64_t n = std::strtoull(text, nullptr, 10);
    const long shift = static_cast<long>(exponent) - digits + decimals;
    std::string units;
    if (shift >= 0) {
        units = std::string(text) + std::string(static_cast<std::size_t>(shift), '0');
    } else if (shift < -digits) {
        units = "0";  // n < 10^16 <= 10^-shift / 10: below half a unit
    } else {
        std::uint64_t unit = 1;
        for (long i = 0; i < -shift; ++i) {
            unit *= 10;
        }
        units = std::to_string((2 * n + unit) / (2 * unit));
    }
    const auto minimum = static_cast<std::size_t>(decimals) + 1;
    if (units.size() < minimum) {
        units.insert(0, minimum - units.size(), '0');
    }
    if (decimals > 0) {
        units.insert(units.size() - static_cast<std::size_t>(decimals), ".");
    }
    return units;
}

std::string report_line(const char* label, const std::string& number)
{
    std::string line = "\n" + std::string(21, ' ') + label;
    line.append(20 - std::string(label).size(), ' ');
    return line + "= " + number;
}

double double_of(const mpfr_t value)
{
    return mpfr_get_d(value, nearest);
}

}  // namespace

std::string reference_number(double value, int decimals)
{
    if (std::isnan(value)) {
        return right_aligned("nan");
    }
    if (std::isinf(value)) {
        return right_aligned(value < 0 ? "-inf" : "inf");
    }
    if (value == 0) {
        return right_aligned(magnitude_digits(0.0, decimals));
    }
    const std::string sign = value < 0 ? "-" : "";
    return right_aligned(sign + magnitude_digits(std::fabs(value), decimals));
}

// A column's figure: fixed as reference_number writes it, or for a value of
// 10^15 or more, or one that would show only zeros, six significant digits
// and an exponent: the value's 16 digits as printf's %.15e gives them, then
// rounded half away from zero.
std::string reference_column_figure(double value, int decimals)
{
    const std::string fixed = reference_number(value, decimals);
    const bool shows_a_digit = fixed.find_first_of("123456789") != std::string::npos;
    if (std::fabs(value) < 1e15 && (shows_a_digit || value == 0)) {
        return fixed;
    }
    char sixteen[40];
    std::snprintf(sixteen, sizeof sixteen, "%.15e", std::fabs(value));
    std::string digits = std::string(1, sixteen[0]) + std::string(sixteen + 2, 15);
    int exponent = std::atoi(std::strchr(sixteen, 'e') + 1);
    long long kept = std::stoll(digits.substr(0, 6));
    if (digits[6] >= '5') {
        ++kept;
    }
    if (kept == 1000000) {
        kept = 100000;
        ++exponent;
    }
    const std::string shown = std::to_string(kept);
    char text[40];
    std::snprintf(text, sizeof text, "%s%c.%se%c%02d", value < 0 ? "-" : "", shown[0], shown.substr(1).c_str(),
                  exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return text;
}

std::string reference_report(float pressure_psia, const ReferenceCase& result)
{
    // A figure that is not finite, or a reduced value whose pseudo-critical
    // is not above 0, is "none"; the first says why.
    bool said_why = false;
    const auto none = [&said_why](const char* why) {
        const std::string text = said_why ? "none" : std::string("none: ") + why;
        said_why = true;
        return text;
    };
    const auto figure = [&none](double value, int decimals) {
        return std::isfinite(value) ? reference_column_figure(value, decimals) : none("beyond single precision");
    };
    std::string text = report_line(
        "Reduced pressure", result.positive_ppc ? figure(result.reduced_pressure, 6) : none("Ppc is not positive"));
    text += report_line("Reduced temperature",
                        result.positive_tpc ? figure(result.reduced_temperature, 6) : none("Tpc is not positive"));
    if (!result.positive_tpc || !result.positive_ppc || !result.has_z || !std::isfinite(result.z_factor)) {
        const bool possible = result.positive_tpc && result.positive_ppc;
        // A Tr printed within the fit's bounds, stored just outside them.
        const double printed_tr = std::strtod(reference_number(result.reduced_temperature, 6).c_str(), nullptr);
        const bool at_bound = printed_tr >= 1.05 && printed_tr <= 3.0;
        text += report_line("Z factor", possible && result.has_z ? figure(result.z_factor, 6)
                                                                 : none(at_bound ? "Tr is just outside 1.05 to 3.0"
                                                                                 : "Tr is outside 1.05 to 3.0"));
        text += report_line("Supercomp.", "none");
        return text + report_line("P/Z", "none");
    }
    text += report_line("Z factor", figure(result.z_factor, 6));

    Registers& r = registers();
    // sqrt(1 / Z): the quotient at 64 bits, rounded to a double, then a
    // correctly rounded double square root.
    mpfr_set_flt(r.x1, result.z_factor, nearest);
    mpfr_ui_div(r.x2, 1, r.x1, nearest);
    mpfr_set_d(r.wide, double_of(r.x2), nearest);
    mpfr_sqrt(r.wide, r.wide, nearest);
    text += report_line("Supercomp.", figure(double_of(r.wide), 6));

    mpfr_set_flt(r.x2, pressure_psia, nearest);
    mpfr_div(r.x2, r.x2, r.x1, nearest);
    return text + report_line("P/Z", figure(double_of(r.x2), 0));
}
