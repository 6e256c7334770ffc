// The one description of a case's inputs, the mirror of the row's
// (case_row.h): an input's name, the header names a table's column may
// give it by, the kind of unit its values are in, its range and the words
// it is refused with, and the option that gives it for every case. The
// options, table mode's header and rows, and the library ask it; none keeps
// a list of its own, so a new input is one entry here and the code that
// uses its value.
//
// The first three entries are the case's own inputs, which every row has:
// the temperature, the pressure and the gravity, in that order (today's
// three fields). Those after them are the case settings' inputs (the H2S,
// CO2 and N2 mole fractions): an option gives one for every case, or a
// table's column row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "case_text/case_settings.h"

// The kind of unit an input's values are in, and so how a header names it.
enum class InputUnitKind : std::uint8_t {
    temperature,    // F, C, K or R, from the header, an option or the default
    pressure,       // psia, psig, bara, barg, kPa or MPa, the same way
    none,           // a ratio, as the gravity (air = 1)
    mole_fraction,  // 0 to 1; a column marked as percent ("H2S %") holds 100 times it
};

struct CaseInput {
    // Its name, in messages, in --columns and as its output column's stem.
    std::string_view name;
    // The names a header field gives it by, lower case and without the
    // characters that only part words (blanks, '_', '-', '.', ','): "h2s",
    // "hydrogensulfide". For the temperature and the pressure these are the
    // words a unit may follow ("Temp (°C)"), as case_text/column_names.h
    // reads them.
    std::span<const std::string_view> header_names;
    InputUnitKind unit_kind;
    // Whether a value, in its own unit, is one the input may take, and the
    // words that say what it may be ("a mole fraction from 0 to 1 (5 % is
    // 0.05)"). None where every number held in single precision serves.
    bool (*in_range)(double value);
    std::string_view range_text;
    // The option that gives it for every case ("--h2s"), or empty for the
    // case's own three, which only rows and answers give.
    std::string_view option;
    // Puts the value into the settings a case is computed with; nullptr for
    // the case's own three, which are the stored inputs.
    void (*set)(CaseSettings& settings, double value);
    // The value the settings give every case.
    double (*from_settings)(const CaseSettings& settings);
};

// The entries' parts are inline, as the table is: one object in every
// translation unit, so the table's pointers into them are the same
// everywhere (constexpr alone would give each unit its own, and a table
// shared between units pointing into one unit's copy).
namespace input_entries {

// A mole fraction is 0 to 1: 5 is refused, never read as 5 %.
constexpr bool is_mole_fraction(double value)
{
    return value >= 0.0 && value <= 1.0;
}
inline constexpr std::string_view mole_fraction_text = "a mole fraction from 0 to 1 (5 % is 0.05)";

inline constexpr std::string_view temperature_words[] = {"temperature", "temp"};
inline constexpr std::string_view pressure_words[] = {"pressure", "press", "pres"};
inline constexpr std::string_view gravity_names[] = {
    "gravity",        "g", "sg", "gassg", "gasgravity", "specificgravity", "gasspecificgravity", "spgr", "gravityair",
    "relativedensity"};
inline constexpr std::string_view h2s_names[] = {"h2s", "hydrogensulfide", "hydrogensulphide"};
inline constexpr std::string_view co2_names[] = {"co2", "carbondioxide"};
inline constexpr std::string_view n2_names[] = {"n2", "nitrogen"};

constexpr void set_h2s(CaseSettings& settings, double value)
{
    settings.sour.h2s = value;
}
constexpr void set_co2(CaseSettings& settings, double value)
{
    settings.sour.co2 = value;
}
constexpr void set_n2(CaseSettings& settings, double value)
{
    settings.sour.n2 = value;
}
constexpr double h2s_of(const CaseSettings& settings)
{
    return settings.sour.h2s;
}
constexpr double co2_of(const CaseSettings& settings)
{
    return settings.sour.co2;
}
constexpr double n2_of(const CaseSettings& settings)
{
    return settings.sour.n2;
}

}  // namespace input_entries

inline constexpr CaseInput case_inputs[] = {
    {"temperature", input_entries::temperature_words, InputUnitKind::temperature, nullptr, {}, {}, nullptr, nullptr},
    {"pressure", input_entries::pressure_words, InputUnitKind::pressure, nullptr, {}, {}, nullptr, nullptr},
    {"gravity", input_entries::gravity_names, InputUnitKind::none, nullptr, {}, {}, nullptr, nullptr},
    {"h2s", input_entries::h2s_names, InputUnitKind::mole_fraction, input_entries::is_mole_fraction,
     input_entries::mole_fraction_text, "--h2s", input_entries::set_h2s, input_entries::h2s_of},
    {"co2", input_entries::co2_names, InputUnitKind::mole_fraction, input_entries::is_mole_fraction,
     input_entries::mole_fraction_text, "--co2", input_entries::set_co2, input_entries::co2_of},
    {"n2", input_entries::n2_names, InputUnitKind::mole_fraction, input_entries::is_mole_fraction,
     input_entries::mole_fraction_text, "--n2", input_entries::set_n2, input_entries::n2_of},
};
constexpr std::size_t case_input_count = std::size(case_inputs);

// The case's own three, by their place in the description.
constexpr std::size_t input_temperature = 0;
constexpr std::size_t input_pressure = 1;
constexpr std::size_t input_gravity = 2;
constexpr std::size_t case_own_inputs = 3;

// An input by its place in the description, where there may be none.
constexpr int no_input = -1;

// A set of inputs, one bit each, by their place in the description.
using InputSet = std::uint64_t;
static_assert(case_input_count <= 64);
constexpr InputSet input_bit(std::size_t input)
{
    return InputSet{1} << input;
}

// The input of that name, in any case; none for any other name.
std::optional<std::size_t> input_named(std::string_view name);
// The input an option names ("--h2s"); none for any other option.
std::optional<std::size_t> input_of_option(std::string_view option);

// Whether the value is one the input may take.
bool input_in_range(const CaseInput& input, double value);

// The mole fractions are checked together too: those the settings carry
// add up to at most 1. The inputs whose sum is above it, or none.
InputSet inputs_over_one(const CaseSettings& settings);

// The name of an input's output column in these units, as a table's header
// writes it: temperature_f, pressure_psia, gravity, h2s; with percent, as
// a column marked so holds it, h2s_percent. out needs input_column_capacity.
constexpr std::size_t input_column_capacity = 64;
std::size_t input_column_name(char* out, std::size_t input, const UnitChoice& units, bool percent = false);
