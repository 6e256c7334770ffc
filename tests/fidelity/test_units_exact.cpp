// The unit rule against exact arithmetic: each input's decimal text, the
// atmosphere's and the unit's constants as exact rationals (GMP), the
// conversion done without rounding, and the one rounding to single
// precision that a store makes (MPFR at 24 bits). The calculator's double
// arithmetic must give the same stored value. Where a case names the deg F
// or psia text that it stands for, the stored value must also be that
// text's own: a band edge stays the same edge in any unit.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <optional>
#include <string>

#include "gas/units.h"

namespace {

// An exact rational, freed at the end of its scope.
struct Exact {
    mpq_t q;
    Exact() { mpq_init(q); }
    explicit Exact(const std::string& decimal) : Exact() { set_decimal(decimal); }
    ~Exact() { mpq_clear(q); }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;

    // "-12.345" as -12345/1000, exactly.
    void set_decimal(const std::string& text)
    {
        std::string digits;
        long decimals = 0;
        bool after_point = false;
        for (const char c : text) {
            if (c == '.') {
                after_point = true;
            } else {
                digits += c;
                decimals += after_point ? 1 : 0;
            }
        }
        mpz_t denominator;
        mpz_init(denominator);
        mpz_ui_pow_ui(denominator, 10, static_cast<unsigned long>(decimals));
        mpz_set_str(mpq_numref(q), digits.c_str(), 10);
        mpz_set(mpq_denref(q), denominator);
        mpq_canonicalize(q);
        mpz_clear(denominator);
    }
};

void multiply(Exact& x, const std::string& decimal)
{
    const Exact factor(decimal);
    mpq_mul(x.q, x.q, factor.q);
}

void divide(Exact& x, const std::string& decimal)
{
    const Exact divisor(decimal);
    mpq_div(x.q, x.q, divisor.q);
}

void add(Exact& x, const std::string& decimal)
{
    const Exact term(decimal);
    mpq_add(x.q, x.q, term.q);
}

// The exact rational rounded once to single precision, to nearest.
float stored(const Exact& x)
{
    mpfr_t single;
    mpfr_init2(single, 24);
    mpfr_set_q(single, x.q, MPFR_RNDN);
    const float value = mpfr_get_flt(single, MPFR_RNDN);
    mpfr_clear(single);
    return value;
}

// The pascals in a psi, exactly: 0.45359237 kg x 9.80665 m/s^2 / 0.0254^2 m^2.
void pascals_to_psi(Exact& x)
{
    divide(x, "0.45359237");
    divide(x, "9.80665");
    multiply(x, "0.0254");
    multiply(x, "0.0254");
}

float exact_fahrenheit(const std::string& text, TemperatureUnit unit)
{
    Exact x(text);
    switch (unit) {
    case TemperatureUnit::fahrenheit:
        break;
    case TemperatureUnit::celsius:
        multiply(x, "1.8");
        add(x, "32");
        break;
    case TemperatureUnit::kelvin:
        multiply(x, "1.8");
        add(x, "-459.67");
        break;
    case TemperatureUnit::rankine:
        add(x, "-459.67");
        break;
    }
    return stored(x);
}

const char* pascals_of(PressureUnit unit)
{
    switch (unit) {
    case PressureUnit::bara:
    case PressureUnit::barg:
        return "100000";
    case PressureUnit::kpa:
        return "1000";
    case PressureUnit::mpa:
        return "1000000";
    case PressureUnit::psia:
    case PressureUnit::psig:
        break;
    }
    return nullptr;
}

// The gauge's atmosphere is its text, or without one exactly 101325 Pa.
float exact_psia(const std::string& text, PressureUnit unit, const std::string& atmosphere)
{
    Exact x(text);
    if (unit == PressureUnit::psig || unit == PressureUnit::barg) {
        if (atmosphere.empty()) {
            Exact standard("101325");
            if (const char* pascals = pascals_of(unit); pascals != nullptr) {
                divide(standard, pascals);
            } else {
                pascals_to_psi(standard);
            }
            mpq_add(x.q, x.q, standard.q);
        } else {
            add(x, atmosphere);
        }
    }
    if (const char* pascals = pascals_of(unit); pascals != nullptr) {
        multiply(x, pascals);
        pascals_to_psi(x);
    }
    return stored(x);
}

double as_double(const std::string& text)
{
    return std::stod(text);
}

struct TemperatureCase {
    std::string text;
    TemperatureUnit unit;
    std::string fahrenheit;  // the deg F text it stands for, or empty
};

constexpr TemperatureUnit F = TemperatureUnit::fahrenheit;
constexpr TemperatureUnit C = TemperatureUnit::celsius;
constexpr TemperatureUnit K = TemperatureUnit::kelvin;
constexpr TemperatureUnit R = TemperatureUnit::rankine;

TEST(UnitRule, TemperaturesAreStoredAsTheExactConversionRoundedOnce)
{
    const TemperatureCase cases[] = {
        {"100", F, "100"},
        {"-459.67", F, "-459.67"},
        // Water freezes and boils; absolute zero.
        {"0", C, "32"},
        {"100", C, "212"},
        {"273.15", K, "32"},
        {"373.15", K, "212"},
        {"491.67", R, "32"},
        {"671.67", R, "212"},
        {"-273.15", C, "-459.67"},
        {"0", K, "-459.67"},
        {"0", R, "-459.67"},
        {"-40", C, "-40"},
        // The worked case, 100 deg F.
        {"37.77777777777778", C, "100"},
        {"37.7777778", C, ""},
        {"310.92777777777778", K, "100"},
        {"559.67", R, "100"},
        // The single-precision neighbours of Tr's bounds at gravity 0.65:
        // 288.45 F gives Tr 2, 662.675 F Tr 3, -10.93 F 1.2, 63.915 F 1.4
        // and -67.06376 F 1.05.
        {"142.47222222222222", C, "288.45"},
        {"415.62222222222222", K, "288.45"},
        {"748.12", R, "288.45"},
        {"350.375", C, "662.675"},
        {"-23.85", C, "-10.93"},
        {"17.730555555555556", C, "63.915"},
        {"290.88055555555556", K, "63.915"},
        {"523.585", R, "63.915"},
        {"-55.035422222222222", C, "-67.06376"},
        {"218.11457777777778", K, "-67.06376"},
        {"392.60624", R, "-67.06376"},
        // Beyond the ordinary: below absolute zero, large and tiny values.
        {"-300", C, ""},
        {"-1", K, ""},
        {"1e-30", C, "32"},
        {"12345.678", K, ""},
        {"0.001", R, ""},
    };
    for (const TemperatureCase& c : cases) {
        const float stored_value = store_single(fahrenheit_from(as_double(c.text), c.unit));
        EXPECT_EQ(stored_value, exact_fahrenheit(c.text, c.unit)) << c.text << " " << unit_name(c.unit);
        if (!c.fahrenheit.empty()) {
            EXPECT_EQ(stored_value, static_cast<float>(as_double(c.fahrenheit))) << c.text << " " << unit_name(c.unit);
        }
    }
}

struct PressureCase {
    std::string text;
    PressureUnit unit;
    std::string atmosphere;  // empty: one standard atmosphere
    std::string psia;        // the psia text it stands for, or empty
};

constexpr PressureUnit psia = PressureUnit::psia;
constexpr PressureUnit psig = PressureUnit::psig;
constexpr PressureUnit bara = PressureUnit::bara;
constexpr PressureUnit barg = PressureUnit::barg;
constexpr PressureUnit kpa = PressureUnit::kpa;
constexpr PressureUnit mpa = PressureUnit::mpa;

TEST(UnitRule, PressuresAreStoredAsTheExactConversionRoundedOnce)
{
    const PressureCase cases[] = {
        {"1000", psia, "", "1000"},
        {"1000", kpa, "", ""},
        {"1", bara, "", ""},
        {"1", mpa, "", ""},
        // The worked case's 1000 psia in every unit.
        {"68.947572931683613", bara, "", "1000"},
        {"6894.7572931683613", kpa, "", "1000"},
        {"6.8947572931683613", mpa, "", "1000"},
        {"985.30405122448655", psig, "", "1000"},
        {"67.934322931683613", barg, "", "1000"},
        {"68.9476", bara, "", ""},
        // Gauge pressures at several atmospheres.
        {"0", psig, "", ""},
        {"0", barg, "", ""},
        {"985.3", psig, "14.7", "1000"},
        {"985.3", psig, "14.696", "999.996"},
        {"10", barg, "1", ""},
        {"10", barg, "0.95", ""},
        {"10", barg, "0.8", ""},
        {"100", psig, "12.2", ""},
        {"-1.01325", barg, "", "0"},
        {"-14.7", psig, "14.7", "0"},
        {"-2", barg, "", ""},
        // The neighbours of Pr's bounds at gravity 0.65: 804.1131 psia gives
        // Pr 1.2, 1876.2638 2.8, 3618.509 5.4, and 134.01884 a quotient just
        // below 0.2 that is stored just above it.
        {"55.441646607572199", bara, "", "804.1131"},
        {"5544.1646607572199", kpa, "", "804.1131"},
        {"54.428396607572199", barg, "", "804.1131"},
        {"789.41715122448655", psig, "", "804.1131"},
        {"129.36383518957784", bara, "", "1876.2638"},
        {"12.936383518957784", mpa, "", "1876.2638"},
        {"249.48741318145354", bara, "", "3618.509"},
        {"24948.741318145354", kpa, "", "3618.509"},
        {"9.2402737451196371", bara, "", "134.01884"},
        {"0.92402737451196371", mpa, "", "134.01884"},
        {"8.2270237451196371", barg, "", "134.01884"},
    };
    for (const PressureCase& c : cases) {
        UnitChoice units;
        units.pressure = c.unit;
        if (!c.atmosphere.empty()) {
            units.atmosphere = as_double(c.atmosphere);
        }
        const float stored_value = store_single(psia_from(as_double(c.text), c.unit, atmosphere_in_force(units)));
        EXPECT_EQ(stored_value, exact_psia(c.text, c.unit, c.atmosphere))
            << c.text << " " << unit_name(c.unit) << " at " << c.atmosphere;
        if (!c.psia.empty()) {
            EXPECT_EQ(stored_value, static_cast<float>(as_double(c.psia))) << c.text << " " << unit_name(c.unit);
        }
    }
}

}  // namespace
