#include "gas/units.h"

#include <cmath>
#include <cstddef>

namespace {

// Every unit's names and constants, in the order of its enum.
struct TemperatureUnitData {
    std::string_view name;
    std::string_view label;
    std::string_view column;
    double absolute_zero;  // in the unit itself
};

constexpr TemperatureUnitData temperature_units[] = {
    {"F", "deg F", "f", -459.67},
    {"C", "deg C", "c", -273.15},
    {"K", "K", "k", 0.0},
    {"R", "deg R", "r", 0.0},
};

struct PressureUnitData {
    std::string_view name;
    std::string_view label;
    std::string_view column;
    double pascals;  // in one of the unit; 0 for psi, which passes unchanged
    bool gauge;
    PressureUnit absolute;
    int p_over_z_decimals;
};

constexpr PressureUnitData pressure_units[] = {
    {"psia", "psia", "psia", 0.0, false, PressureUnit::psia, 0},
    {"psig", "psig", "psig", 0.0, true, PressureUnit::psia, 0},
    {"bara", "bar(a)", "bara", 100000.0, false, PressureUnit::bara, 2},
    {"barg", "bar(g)", "barg", 100000.0, true, PressureUnit::bara, 2},
    {"kPa", "kPa", "kpa", 1000.0, false, PressureUnit::kpa, 0},
    {"MPa", "MPa", "mpa", 1000000.0, false, PressureUnit::mpa, 3},
};

// The double nearest 0.45359237 x 9.80665 / 0.0254^2, the pascals in a psi.
constexpr double pascals_per_psi = 6894.757293168362;
constexpr double standard_atmosphere_pascals = 101325.0;

const TemperatureUnitData& data_of(TemperatureUnit unit)
{
    return temperature_units[static_cast<std::size_t>(unit)];
}

const PressureUnitData& data_of(PressureUnit unit)
{
    return pressure_units[static_cast<std::size_t>(unit)];
}

char lower_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) {
            return false;
        }
    }
    return true;
}

// The unit whose name (or column suffix, by field) is this, in any case.
template <typename Unit, typename Data, std::size_t count>
std::optional<Unit> find_unit(const Data (&units)[count], std::string_view Data::*field, std::string_view name)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (same_ignoring_case(name, units[i].*field)) {
            return static_cast<Unit>(i);
        }
    }
    return std::nullopt;
}

// The unit a column name such as "pressure_barg" names, after its prefix.
template <typename Unit, typename Data, std::size_t count>
std::optional<Unit> find_column_unit(const Data (&units)[count], std::string_view prefix, std::string_view name)
{
    if (name.size() <= prefix.size() || !same_ignoring_case(name.substr(0, prefix.size()), prefix)) {
        return std::nullopt;
    }
    return find_unit<Unit>(units, &Data::column, name.substr(prefix.size()));
}

}  // namespace

std::optional<TemperatureUnit> parse_temperature_unit(std::string_view name)
{
    return find_unit<TemperatureUnit>(temperature_units, &TemperatureUnitData::name, name);
}

std::optional<PressureUnit> parse_pressure_unit(std::string_view name)
{
    // A bar with no letter after it is what a metric user types first; a
    // bar of pressure without "g" is an absolute one.
    if (same_ignoring_case(name, "bar")) {
        return PressureUnit::bara;
    }
    return find_unit<PressureUnit>(pressure_units, &PressureUnitData::name, name);
}

std::string_view unit_name(TemperatureUnit unit)
{
    return data_of(unit).name;
}

std::string_view unit_name(PressureUnit unit)
{
    return data_of(unit).name;
}

std::string_view unit_label(TemperatureUnit unit)
{
    return data_of(unit).label;
}

std::string_view unit_label(PressureUnit unit)
{
    return data_of(unit).label;
}

std::string_view column_suffix(TemperatureUnit unit)
{
    return data_of(unit).column;
}

std::string_view column_suffix(PressureUnit unit)
{
    return data_of(unit).column;
}

std::optional<TemperatureUnit> temperature_unit_of_column(std::string_view name)
{
    return find_column_unit<TemperatureUnit>(temperature_units, temperature_column_prefix, name);
}

std::optional<PressureUnit> pressure_unit_of_column(std::string_view name)
{
    return find_column_unit<PressureUnit>(pressure_units, pressure_column_prefix, name);
}

bool is_gauge(PressureUnit unit)
{
    return data_of(unit).gauge;
}

PressureUnit absolute_form(PressureUnit unit)
{
    return data_of(unit).absolute;
}

double standard_atmosphere(PressureUnit unit)
{
    const double pascals = data_of(unit).pascals;
    return standard_atmosphere_pascals / (pascals == 0.0 ? pascals_per_psi : pascals);
}

double atmosphere_in_force(const UnitChoice& units)
{
    return units.atmosphere.has_value() ? *units.atmosphere : standard_atmosphere(units.pressure);
}

double fahrenheit_from(double temperature, TemperatureUnit unit)
{
    switch (unit) {
    case TemperatureUnit::fahrenheit:
        return temperature;
    case TemperatureUnit::celsius:
        return temperature * 1.8 + 32.0;
    case TemperatureUnit::kelvin:
        return temperature * 1.8 - 459.67;
    case TemperatureUnit::rankine:
        return temperature - 459.67;
    }
    return temperature;
}

double psia_from(double pressure, PressureUnit unit, double atmosphere)
{
    const PressureUnitData& data = data_of(unit);
    const double absolute = data.gauge ? pressure + atmosphere : pressure;
    if (data.pascals == 0.0) {
        return absolute;
    }
    return absolute * data.pascals / pascals_per_psi;
}

double absolute_from_psia(double psia, PressureUnit unit)
{
    const double pascals = data_of(unit).pascals;
    if (pascals == 0.0) {
        return psia;
    }
    return psia * pascals_per_psi / pascals;
}

int p_over_z_decimals(PressureUnit unit)
{
    return data_of(unit).p_over_z_decimals;
}

bool below_absolute_zero(double temperature, TemperatureUnit unit)
{
    return temperature < data_of(unit).absolute_zero;
}

bool pressure_below_zero(double pressure, PressureUnit unit, double atmosphere)
{
    return (is_gauge(unit) ? pressure + atmosphere : pressure) < 0.0;
}

bool above_absolute_zero(double temperature, TemperatureUnit unit)
{
    return temperature > data_of(unit).absolute_zero;
}

bool pressure_above_zero(double pressure, PressureUnit unit, double atmosphere)
{
    return (is_gauge(unit) ? pressure + atmosphere : pressure) > 0.0;
}

GasInputs stored_inputs(double temperature, double pressure, double gravity, const UnitChoice& units)
{
    return {store_single(fahrenheit_from(temperature, units.temperature)),
            store_single(psia_from(pressure, units.pressure, atmosphere_in_force(units))), store_single(gravity)};
}

bool beyond_single(double value)
{
    return std::isfinite(value) && std::isinf(store_single(value));
}

int input_beyond_single(const GasInputs& stored)
{
    if (std::isinf(stored.temperature_f)) {
        return 0;
    }
    return std::isinf(stored.pressure_psia) ? 1 : -1;
}
