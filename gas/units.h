// Units of the inputs as engineers write them, and the one rule that turns
// a value in them into the deg F and psia that the calculation takes.
//
// The rule, in double arithmetic, each operation rounded to nearest in the
// order written, with no fused multiply-add:
//   deg F = C x 1.8 + 32 = K x 1.8 - 459.67 = R - 459.67
//   absolute = gauge + atmosphere                 (in the gauge's own unit)
//   psia = (absolute x pascals per unit) / 6894.757293168362
// where a bar is 100000 Pa, a kPa 1000 Pa, an MPa 1000000 Pa, and
// 6894.757293168362 is the double nearest the exact pascals in a psi,
// 0.45359237 x 9.80665 / 0.0254^2 = 6894.757293168361336... The constants
// 1.8, 32 and 459.67 are the doubles nearest their decimals. deg F and psia
// (and psig, apart from the atmosphere) pass unchanged. The result is then
// stored to single precision as an answer in deg F or psia always was.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "gas/gas_case.h"

enum class TemperatureUnit : std::uint8_t { fahrenheit, celsius, kelvin, rankine };
enum class PressureUnit : std::uint8_t { psia, psig, bara, barg, kpa, mpa };

struct UnitChoice {
    TemperatureUnit temperature = TemperatureUnit::fahrenheit;
    PressureUnit pressure = PressureUnit::psia;
    // For a gauge unit, the atmosphere in that unit; none for one standard
    // atmosphere, 101.325 kPa, written in it.
    std::optional<double> atmosphere;
};

// The names a user writes (F, C, K, R; psia, psig, bara, barg, kPa, MPa,
// and bar for bara), read case-insensitively.
std::optional<TemperatureUnit> parse_temperature_unit(std::string_view name);
std::optional<PressureUnit> parse_pressure_unit(std::string_view name);
std::string_view unit_name(TemperatureUnit unit);
std::string_view unit_name(PressureUnit unit);

// How a page names the unit after a prompt or a label: "deg C", "bar(a)".
std::string_view unit_label(TemperatureUnit unit);
std::string_view unit_label(PressureUnit unit);
// The suffix of a table column named in the unit: "c" for temperature_c,
// "barg" for pressure_barg.
std::string_view column_suffix(TemperatureUnit unit);
std::string_view column_suffix(PressureUnit unit);
// The input columns' names are these and the unit's suffix.
constexpr std::string_view temperature_column_prefix = "temperature_";
constexpr std::string_view pressure_column_prefix = "pressure_";
// The unit a column name such as temperature_c or PRESSURE_KPA names, read
// case-insensitively; none for any other name.
std::optional<TemperatureUnit> temperature_unit_of_column(std::string_view name);
std::optional<PressureUnit> pressure_unit_of_column(std::string_view name);

bool is_gauge(PressureUnit unit);
// psig gives psia and barg bara; an absolute unit is its own.
PressureUnit absolute_form(PressureUnit unit);
// 101325 Pa divided by the unit's pascals, rounded once to double.
double standard_atmosphere(PressureUnit unit);
double atmosphere_in_force(const UnitChoice& units);

// The rule above, to the double before it is stored.
double fahrenheit_from(double temperature, TemperatureUnit unit);
double psia_from(double pressure, PressureUnit unit, double atmosphere);

// A pressure in psia written in the unit's absolute form (bara for barg),
// by the inverse rule: (psia x 6894.757293168362) / pascals per unit; psia
// unchanged.
double absolute_from_psia(double psia, PressureUnit unit);
// The decimals P/Z is shown with in the unit's absolute form: psia and kPa
// whole, bar 2, MPa 3.
int p_over_z_decimals(PressureUnit unit);

// Below absolute zero (-459.67 deg F, -273.15 deg C, 0 K, 0 deg R), judged
// on the value as written in its own unit, so that -273.15 deg C is not
// below it whatever the conversion's last bit.
bool below_absolute_zero(double temperature, TemperatureUnit unit);
// The absolute pressure, gauge + atmosphere for a gauge unit, below zero.
bool pressure_below_zero(double pressure, PressureUnit unit, double atmosphere);
// Above absolute zero, and an absolute pressure above 0, judged as written
// in the unit in the same way; false for a NaN.
bool above_absolute_zero(double temperature, TemperatureUnit unit);
bool pressure_above_zero(double pressure, PressureUnit unit, double atmosphere);

// The three answers, each converted by the rule and stored to single
// precision.
GasInputs stored_inputs(double temperature, double pressure, double gravity, const UnitChoice& units);

// The single-precision rule of table mode and the library: a finite value
// that single precision cannot hold (it would be stored as an infinity) is
// refused, whether as written or only once converted to deg F or psia, so
// that no infinity is carried on as an input.
bool beyond_single(double value);
// The first of the stored inputs (0 temperature, 1 pressure) that the
// conversion and the store took beyond single precision from a value that
// was within it as written; -1 when none. Gravity has no conversion.
int input_beyond_single(const GasInputs& stored);
