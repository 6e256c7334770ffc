#include "case_text/column_names.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace {

// ---- The text, made plain ----------------------------------------------------

char lower_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_letter(char c)
{
    return c >= 'a' && c <= 'z';
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// A degree sign in any of its spellings is one byte here, '@'; the
// letterlike signs for deg C and deg F become '@' and their letter.
struct Spelling {
    std::string_view text;
    std::string_view plain;
};

constexpr Spelling degree_spellings[] = {
    {"\xc2\xb0", "@"},       // DEGREE SIGN
    {"\xc2\xba", "@"},       // MASCULINE ORDINAL INDICATOR, typed for one
    {"\xe2\x84\x83", "@c"},  // DEGREE CELSIUS
    {"\xe2\x84\x89", "@f"},  // DEGREE FAHRENHEIT
};

// Lower case, blanks around it dropped, degree signs made plain. A field is
// a short name; one longer than this names nothing veldran reads.
constexpr std::size_t longest_name = 256;

std::string plain_text(std::string_view field)
{
    while (!field.empty() && is_blank(field.front())) {
        field.remove_prefix(1);
    }
    while (!field.empty() && is_blank(field.back())) {
        field.remove_suffix(1);
    }
    std::string plain;
    for (std::size_t at = 0; at < field.size() && plain.size() < longest_name;) {
        bool replaced = false;
        for (const Spelling& degree : degree_spellings) {
            if (field.substr(at, degree.text.size()) == degree.text) {
                plain += degree.plain;
                at += degree.text.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            plain += lower_ascii(field[at++]);
        }
    }
    return plain;
}

// A comma too: inside quotes a field may hold one ("Temperature, °F").
bool is_word_separator(char c)
{
    return c == ' ' || c == '_' || c == '-' || c == '.' || c == '\t' || c == ',';
}

// The text without any of the characters that only part words.
std::string without_separators(std::string_view text)
{
    std::string joined;
    for (const char c : text) {
        if (!is_word_separator(c)) {
            joined += c;
        }
    }
    return joined;
}

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> names)
{
    // Not std::ranges: the web build's C++ library (emscripten's) lacks its
    // algorithms.
    return std::any_of(names.begin(), names.end(), [text](std::string_view name) { return text == name; });
}

// ---- The units -----------------------------------------------------------------

std::optional<TemperatureUnit> temperature_unit_named(std::string_view unit)
{
    std::string text;
    for (const char c : unit) {
        if (c != '@' && !is_word_separator(c)) {
            text += c;
        }
    }
    for (const std::string_view degrees : {"degrees", "degree", "deg"}) {
        if (text.starts_with(degrees) && text.size() > degrees.size()) {
            text.erase(0, degrees.size());
            break;
        }
    }
    if (is_one_of(text, {"f", "fahrenheit"})) {
        return TemperatureUnit::fahrenheit;
    }
    if (is_one_of(text, {"c", "celsius", "centigrade"})) {
        return TemperatureUnit::celsius;
    }
    if (is_one_of(text, {"k", "kelvin"})) {
        return TemperatureUnit::kelvin;
    }
    if (is_one_of(text, {"r", "rankine"})) {
        return TemperatureUnit::rankine;
    }
    return std::nullopt;
}

// A bar alone is an absolute one, as --pressure-unit bar is; psi alone
// could be either, and is not read.
std::optional<PressureUnit> pressure_unit_named(std::string_view unit)
{
    const std::string text = without_separators(unit);
    if (is_one_of(text, {"psia", "psi(a)"})) {
        return PressureUnit::psia;
    }
    if (is_one_of(text, {"psig", "psi(g)"})) {
        return PressureUnit::psig;
    }
    if (is_one_of(text, {"bar", "bara", "bar(a)"})) {
        return PressureUnit::bara;
    }
    if (is_one_of(text, {"barg", "bar(g)"})) {
        return PressureUnit::barg;
    }
    if (is_one_of(text, {"kpa", "kpaa", "kpa(a)"})) {
        return PressureUnit::kpa;
    }
    if (is_one_of(text, {"mpa", "mpaa", "mpa(a)"})) {
        return PressureUnit::mpa;
    }
    return std::nullopt;
}

// ---- The quantity ----------------------------------------------------------------

// The words that name the temperature and the pressure. A letter alone
// ("T_C", "P") is a name only with a unit veldran reads or with nothing
// after it: "p_over_z" is no pressure.
bool is_header_name(std::string_view text, std::size_t input)
{
    const auto& names = case_inputs[input].header_names;
    return std::any_of(names.begin(), names.end(), [text](std::string_view name) { return text == name; });
}

bool is_temperature_word(std::string_view word)
{
    return is_header_name(word, input_temperature);
}

bool is_pressure_word(std::string_view word)
{
    return is_header_name(word, input_pressure);
}

bool is_gravity_name(std::string_view plain)
{
    std::string text = without_separators(plain);
    // A note of what the gravity is relative to says no unit.
    for (const std::string_view note : {"(air=1)", "(air)", "(-)"}) {
        if (text.ends_with(note) && text.size() > note.size()) {
            text.erase(text.size() - note.size());
            break;
        }
    }
    return is_header_name(text, input_gravity);
}

// The marks that say a mole fraction's column holds percent, at the end of
// its name with the separators taken out: "H2S %", "CO2 (mol%)", "N2_pct".
constexpr std::string_view percent_marks[] = {"(mol%)", "[mol%]",     "(%)",     "[%]", "mol%",
                                              "%",      "molpercent", "percent", "pct"};
// And those that say it holds the fraction itself.
constexpr std::string_view fraction_marks[] = {"(molfraction)", "(fraction)", "(-)", "molfraction", "fraction", "frac"};

bool strip_mark(std::string& text, std::string_view mark)
{
    if (text.size() > mark.size() && text.ends_with(mark)) {
        text.erase(text.size() - mark.size());
        return true;
    }
    return false;
}

// A field that names one of the mole fractions, with its mark; one that
// names it with a bracketed unit veldran does not read ("H2S (ppm)") is
// refused rather than guessed at.
std::optional<ColumnName> fraction_column(std::string_view plain)
{
    const std::string joined = without_separators(plain);
    for (std::size_t input = case_own_inputs; input < case_input_count; ++input) {
        if (case_inputs[input].unit_kind != InputUnitKind::mole_fraction) {
            continue;
        }
        ColumnName name;
        name.input = static_cast<int>(input);
        std::string text = joined;
        if (is_header_name(text, input)) {
            return name;
        }
        if (take_percent_mark(text) && is_header_name(text, input)) {
            name.percent = true;
            return name;
        }
        text = joined;
        const bool fraction = std::any_of(std::begin(fraction_marks), std::end(fraction_marks),
                                          [&text](std::string_view mark) { return strip_mark(text, mark); });
        if (fraction && is_header_name(text, input)) {
            return name;
        }
        for (const std::string_view word : case_inputs[input].header_names) {
            if (joined.size() > word.size() && joined.starts_with(word) &&
                (joined[word.size()] == '(' || joined[word.size()] == '[')) {
                name.unknown_unit = true;
                return name;
            }
        }
    }
    return std::nullopt;
}

// What follows the quantity's word: nothing, or a unit after separators, "in"
// or inside brackets ("_c", " (°C)", "[barg]", " in deg F", "°C").
std::string_view unit_text(std::string_view rest)
{
    while (!rest.empty() && is_word_separator(rest.front())) {
        rest.remove_prefix(1);
    }
    if (rest.starts_with("in ") || rest.starts_with("in_")) {
        rest.remove_prefix(3);
    }
    while (!rest.empty() && is_word_separator(rest.front())) {
        rest.remove_prefix(1);
    }
    constexpr std::string_view brackets[] = {"()", "[]", "{}"};
    for (const std::string_view pair : brackets) {
        if (rest.size() >= 2 && rest.front() == pair[0] && rest.back() == pair[1]) {
            rest = rest.substr(1, rest.size() - 2);
            break;
        }
    }
    while (!rest.empty() && is_word_separator(rest.front())) {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && is_word_separator(rest.back())) {
        rest.remove_suffix(1);
    }
    return rest;
}

// A single letter's unit must be one word: "p_over_z" names something else.
bool is_one_token(std::string_view unit)
{
    return std::none_of(unit.begin(), unit.end(), is_word_separator);
}

ColumnName temperature_column(std::string_view unit, bool whole_word)
{
    ColumnName name;
    if (unit.empty()) {
        name.input = static_cast<int>(input_temperature);
        return name;
    }
    name.temperature_unit = temperature_unit_named(unit);
    if (name.temperature_unit || (whole_word && !unit.empty()) || is_one_token(unit)) {
        name.input = static_cast<int>(input_temperature);
        name.unknown_unit = !name.temperature_unit;
    }
    return name;
}

bool is_psi(std::string_view unit)
{
    return without_separators(unit) == "psi";
}

ColumnName pressure_column(std::string_view unit, bool whole_word)
{
    ColumnName name;
    if (unit.empty()) {
        name.input = static_cast<int>(input_pressure);
        return name;
    }
    name.pressure_unit = pressure_unit_named(unit);
    if (name.pressure_unit || (whole_word && !unit.empty()) || is_one_token(unit)) {
        name.input = static_cast<int>(input_pressure);
        name.unknown_unit = !name.pressure_unit;
        name.psi = is_psi(unit);
    }
    return name;
}

// The unit a field that names no input shows: what its last brackets hold
// ("BHT (°C)", "M (g/mol)"), what follows a degree sign ("Tsurf°C"), or its
// last word ("BHP bar", "bhp_barg").
ColumnName shown_unit(std::string_view plain)
{
    ColumnName name;
    std::string_view unit;
    bool marked = false;  // in brackets or after a degree sign: a unit, whatever it is
    const char close = plain.empty() ? '\0' : plain.back();
    const char open = close == ')' ? '(' : close == ']' ? '[' : close == '}' ? '{' : '\0';
    if (const std::size_t at = open != '\0' ? plain.rfind(open) : std::string_view::npos;
        at != std::string_view::npos) {
        unit = plain.substr(at + 1, plain.size() - at - 2);
        marked = true;
    } else if (const std::size_t degree = plain.find('@'); degree != std::string_view::npos) {
        unit = plain.substr(degree);
        marked = true;
    } else if (const std::size_t space = plain.find_last_of(" _-"); space != std::string_view::npos) {
        unit = plain.substr(space + 1);
    } else {
        // A pressure unit run on from a word, as "Pbar" or "WHPpsig" write it.
        for (const std::string_view glued : {"psia", "psig", "bara", "barg", "bar", "kpa", "mpa"}) {
            if (plain.size() > glued.size() && plain.ends_with(glued)) {
                unit = plain.substr(plain.size() - glued.size());
                break;
            }
        }
    }
    if (unit.empty()) {
        return name;
    }
    name.temperature_unit = temperature_unit_named(unit);
    name.pressure_unit = pressure_unit_named(unit);
    name.psi = is_psi(unit);
    if (name.temperature_unit) {
        name.shown = ShownUnit::temperature;
    } else if (name.pressure_unit || name.psi) {
        name.shown = ShownUnit::pressure;
    } else if (marked) {
        name.shown = ShownUnit::other;
    }
    return name;
}

}  // namespace

bool take_percent_mark(std::string& text)
{
    return std::any_of(std::begin(percent_marks), std::end(percent_marks),
                       [&text](std::string_view mark) { return strip_mark(text, mark); });
}

ColumnName read_column_name(std::string_view field)
{
    const std::string plain = plain_text(field);
    if (is_gravity_name(plain)) {
        ColumnName name;
        name.input = static_cast<int>(input_gravity);
        return name;
    }
    if (const std::optional<ColumnName> fraction = fraction_column(plain)) {
        return *fraction;
    }
    std::string_view text = plain;
    // "Gas temperature", "gas_pressure": the gas is what every column is of.
    if (text.starts_with("gas") && text.size() > 3 && is_word_separator(text[3])) {
        text.remove_prefix(4);
    }
    std::size_t word_end = 0;
    while (word_end < text.size() && is_letter(text[word_end])) {
        ++word_end;
    }
    const std::string_view word = text.substr(0, word_end);
    const std::string_view rest = text.substr(word_end);
    // A word runs on into a unit only through a degree sign ("temp°c");
    // other letters after it make another word ("temperatures", "tc").
    const std::string_view unit = unit_text(rest);
    if (is_temperature_word(word)) {
        return temperature_column(unit, true);
    }
    if (is_pressure_word(word)) {
        return pressure_column(unit, true);
    }
    // A letter alone is a name only before a separator, a bracket or a
    // degree sign: "T1" or "P/Z" is something else.
    const bool unit_follows = rest.empty() || is_word_separator(rest.front()) || rest.front() == '(' ||
                              rest.front() == '[' || rest.front() == '{' || rest.front() == '@';
    if (word == "t" && unit_follows) {
        if (ColumnName name = temperature_column(unit, false); name.input != no_input) {
            return name;
        }
    }
    if (word == "p" && unit_follows) {
        if (ColumnName name = pressure_column(unit, false); name.input != no_input) {
            return name;
        }
    }
    // Naming no input, it may still show a unit.
    return shown_unit(plain);
}

std::string_view temperature_unit_forms()
{
    return "F, C, K or R, written C, degC, deg C, °C, (C), [C], _C, Celsius (and the same for F, K and R)";
}

std::string_view pressure_unit_forms()
{
    return "psia, psig, bara, barg, bar (absolute), bar(a), bar(g), kPa or MPa, in any case, with or without "
           "brackets";
}
