// What a table header's field names: one of the case's inputs (the
// description's, case_text/case_inputs.h) and the unit it gives its column,
// in the forms engineers and spreadsheets write them: "Temp (°C)", "T_C",
// "temperature_degC", "Pressure (barg)", "P_bar(g)", "pressure_kPa", "Gas
// SG", "H2S %", "CO2 (mol%)", "h2s_pct". A field that names no input may
// still show a unit ("BHT (°C)", "Density (kg/m3)"): the kind of it is told,
// so that a reader can take a field by its unit, and never take one whose
// unit is of another kind.
//
// A name is never guessed. A field that names an input and no unit
// ("temperature", "P", "gravity") leaves the unit to the options; one that
// names an input with a unit veldran does not read ("pressure_kpag",
// "pressure_psi", "temp_degX") says so, so that the file can be refused
// rather than read in a unit it is not in. Anything else ("well", "date",
// "p_over_z") names no input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "case_text/case_inputs.h"
#include "gas/units.h"

// The kind of unit a field that names no input shows.
enum class ShownUnit : std::uint8_t { none, temperature, pressure, other };

struct ColumnName {
    int input = no_input;  // by its place in case_inputs
    // The unit the name gives its column; none when it names no unit (and
    // always for the gravity, which has none). For a field that names no
    // input, the unit it shows, when that is a temperature or a pressure.
    std::optional<TemperatureUnit> temperature_unit;
    std::optional<PressureUnit> pressure_unit;
    // A mole fraction's column marked as percent: "H2S %", "CO2 (mol%)".
    bool percent = false;
    // It names its input with a unit veldran does not read.
    bool unknown_unit = false;
    // That unit is psi, which does not say whether it is absolute or gauge.
    bool psi = false;
    // Naming no input, the kind of unit it shows: "BHT (°C)" a temperature,
    // "M (g/mol)" another.
    ShownUnit shown = ShownUnit::none;
};

// Reads one header field's text (its content, quotes taken off), in any
// case and with blanks around it.
ColumnName read_column_name(std::string_view field);

// Takes a percent mark ("%", "mol%", "(mol%)", "pct", "percent", ...) off
// the end of a name or value written in lower case without blanks, '_' or
// '-' ("h2s%", "co2(mol%)", "n2pct", "96.5%"); true when there was one. The
// one rule for what says mol %, for header fields and a composition's parts.
bool take_percent_mark(std::string& text);

// The forms read_column_name takes, for messages and the manual: the
// temperature units, then the pressure units.
std::string_view temperature_unit_forms();
std::string_view pressure_unit_forms();
