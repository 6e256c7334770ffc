// The library's C interface (include/veldran/veldran.h): it checks what C
// callers may pass, then fills a case's row (case_text/case_row.h) as table
// mode and the dialogue do, so every figure, note and digit is theirs.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "case_text/analysis_inputs.h"
#include "case_text/analysis_text.h"
#include "case_text/case_inputs.h"
#include "case_text/case_row.h"
#include "case_text/column_names.h"
#include "case_text/figure_text.h"
#include "case_text/notes.h"
#include "case_text/reference_methods.h"
#include "case_text/report.h"
#include "gas/dak.h"
#include "gas/gas_analysis.h"
#include "gas/gas_case.h"
#include "gas/gas_components.h"
#include "gas/report_figures.h"
#include "gas/units.h"
#include "veldran/veldran.h"

namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// Why a double as given cannot be an input, or VELDRAN_OK.
veldran_status given_status(double value)
{
    if (std::isnan(value)) {
        return VELDRAN_NOT_A_NUMBER;
    }
    if (std::isinf(value)) {
        return VELDRAN_INFINITE;
    }
    return beyond_single(value) ? VELDRAN_BEYOND_SINGLE : VELDRAN_OK;
}

veldran_status store_input(double value, float& stored)
{
    const veldran_status status = given_status(value);
    if (status == VELDRAN_OK) {
        stored = store_single(value);
    }
    return status;
}

// The inputs as the one conversion stores them. Each input as given is
// judged first, so NaN and the infinities keep their statuses, then what
// its conversion took beyond single precision, input by input.
veldran_status store_inputs(double temperature, double pressure, double gravity, const UnitChoice& units,
                            GasInputs& inputs)
{
    const GasInputs stored = stored_inputs(temperature, pressure, gravity, units);
    const int converted_beyond = input_beyond_single(stored);
    const double given[] = {temperature, pressure, gravity};
    for (int column = 0; column < 3; ++column) {
        const veldran_status status = given_status(given[column]);
        if (status != VELDRAN_OK) {
            return status;
        }
        if (converted_beyond == column) {
            return VELDRAN_BEYOND_SINGLE;
        }
    }
    inputs = stored;
    return VELDRAN_OK;
}

// The case's row, as table mode fills it, or the status of a bad input.
veldran_status computed_case(double temperature, double pressure, double gravity, const CaseSettings& settings,
                             CaseRow& row)
{
    GasInputs inputs{};
    const veldran_status status = store_inputs(temperature, pressure, gravity, settings.units, inputs);
    if (status != VELDRAN_OK) {
        return status;
    }
    row = fill_row(inputs, notes_on_given_inputs(temperature, pressure, settings.units), settings);
    if (!std::isfinite(row.result.reduced_pressure) || !std::isfinite(row.result.reduced_temperature)) {
        return VELDRAN_REDUCED_BEYOND_SINGLE;
    }
    return VELDRAN_OK;
}

// Hands a text to the caller's buffer whole, or refuses it, leaving an empty
// string where there is room for one.
veldran_status give_text(const char* text, std::size_t text_length, char* buffer, size_t size, size_t* length)
{
    if (length != nullptr) {
        *length = text_length;
    }
    if (text_length >= size) {
        if (size > 0) {
            buffer[0] = '\0';
        }
        return VELDRAN_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, text, text_length);
    buffer[text_length] = '\0';
    return VELDRAN_OK;
}

// The header's unit values are the core's, so one cast maps them.
static_assert(static_cast<int>(TemperatureUnit::fahrenheit) == VELDRAN_DEG_F &&
              static_cast<int>(TemperatureUnit::celsius) == VELDRAN_DEG_C &&
              static_cast<int>(TemperatureUnit::kelvin) == VELDRAN_KELVIN &&
              static_cast<int>(TemperatureUnit::rankine) == VELDRAN_DEG_R);
static_assert(static_cast<int>(PressureUnit::psia) == VELDRAN_PSIA &&
              static_cast<int>(PressureUnit::psig) == VELDRAN_PSIG &&
              static_cast<int>(PressureUnit::bara) == VELDRAN_BARA &&
              static_cast<int>(PressureUnit::barg) == VELDRAN_BARG &&
              static_cast<int>(PressureUnit::kpa) == VELDRAN_KPA && static_cast<int>(PressureUnit::mpa) == VELDRAN_MPA);

// The C caller's units, as the ints a C caller may have stored in their
// enums, as the core's, or the status that refuses them.
veldran_status unit_choice_of_values(int temperature, int pressure, double atmosphere, UnitChoice& units)
{
    if (temperature < VELDRAN_DEG_F || temperature > VELDRAN_DEG_R || pressure < VELDRAN_PSIA ||
        pressure > VELDRAN_MPA) {
        return VELDRAN_UNKNOWN_UNIT;
    }
    units.temperature = static_cast<TemperatureUnit>(temperature);
    units.pressure = static_cast<PressureUnit>(pressure);
    if (is_gauge(units.pressure)) {
        if (!std::isfinite(atmosphere) || atmosphere <= 0.0) {
            return VELDRAN_BAD_ATMOSPHERE;
        }
        units.atmosphere = atmosphere;
    }
    return VELDRAN_OK;
}

veldran_status unit_choice(veldran_temperature_unit temperature_unit, veldran_pressure_unit pressure_unit,
                           double atmosphere, UnitChoice& units)
{
    return unit_choice_of_values(static_cast<int>(temperature_unit), static_cast<int>(pressure_unit), atmosphere,
                                 units);
}

// An enum field of a caller's struct read as the int it holds: C lets any
// int be stored there, and a load of such a value as the C++ enum type is
// undefined.
template <typename Enum>
int stored_enum_value(const Enum& field)
{
    static_assert(sizeof(Enum) == sizeof(int));
    int value = 0;
    std::memcpy(&value, &field, sizeof value);
    return value;
}

// DAK's notes as its statuses give them; where neither Tr nor Pr is covered,
// both, joined as a row joins them.
constexpr const ReferenceMethod& dak = reference_methods[0];
static_assert(dak.name == "dak");
static_assert(reference_method_count == VELDRAN_REFERENCE_METHOD_COUNT &&
              method_note_total == VELDRAN_REFERENCE_NOTE_COUNT && note_sutton_gravity == VELDRAN_NOTE_SUTTON_GRAVITY &&
              note_property_inputs == VELDRAN_NOTE_PROPERTY_INPUTS &&
              note_reference(1, 1) == VELDRAN_NOTE_REFERENCE_PR(1) &&
              VELDRAN_NOTE_PPC_NOT_POSITIVE == note_ppc_not_positive &&
              VELDRAN_NOTE_TPC_NOT_POSITIVE == note_tpc_not_positive &&
              VELDRAN_NOTE_NO_RULE_AT_BOUND == note_no_rule_at_bound &&
              VELDRAN_NOTE_PROPERTIES_FROM_FIT == note_properties_from_fit);

struct JoinedNotes {
    char text[128];
};

constexpr JoinedNotes join_notes(std::string_view first, std::string_view second)
{
    JoinedNotes joined{};
    std::size_t at = 0;
    for (const std::string_view part : {first, std::string_view("; "), second}) {
        for (const char c : part) {
            joined.text[at++] = c;
        }
    }
    return joined;
}

constexpr JoinedNotes dak_tr_and_pr_note = join_notes(dak.notes[0], dak.notes[1]);

veldran_figures no_figures()
{
    return {not_a_number, not_a_number, not_a_number, not_a_number, not_a_number};
}

// The fit's figures of a computed row, P/Z in the unit's absolute form.
veldran_figures figures_of(const CaseRow& row, const UnitChoice& units)
{
    veldran_figures figures = no_figures();
    if (row.figures.has_reduced_pressure) {
        figures.reduced_pressure = row.figures.reduced_pressure;
    }
    if (row.figures.has_reduced_temperature) {
        figures.reduced_temperature = row.figures.reduced_temperature;
    }
    if (row.figures.has_z) {
        figures.z_factor = row.figures.z_factor;
        figures.supercompressibility = row.figures.supercompressibility;
        figures.p_over_z = absolute_from_psia(row.figures.p_over_z, units.pressure);
    }
    return figures;
}

// A caller's veldran_settings as the row's: the case settings and the
// decimal mark. The fields past the size the caller knows keep their defaults.
struct RowSettings {
    CaseSettings cases;
    char decimal_mark;
};

// Whether the caller's settings reach to the end of a field.
#define VELDRAN_CALLER_HAS(settings, field) \
    ((settings).size >= offsetof(veldran_settings, field) + sizeof((settings).field))

// veldran_settings as the library first gave it: a caller's size is at
// least this one's, on each platform's own layout. A smaller one was never
// a veldran_settings (the units without a reference list are no version),
// so it is refused, not read field by field.
struct FirstSettings {
    size_t size;
    veldran_temperature_unit temperature_unit;
    veldran_pressure_unit pressure_unit;
    double atmosphere;
    const char* references;
    char decimal_mark;
};
static_assert(offsetof(FirstSettings, decimal_mark) == offsetof(veldran_settings, decimal_mark),
              "later versions keep the first one's fields where they were");
constexpr std::size_t first_settings_size = sizeof(FirstSettings);

bool empty_name(const char* name)
{
    return name == nullptr || name[0] == '\0';
}

// The gas analysis, by the rule --composition's is read and settled by; the
// nitrogen rule and Kay's need of an analysis, as the options refuse them.
veldran_status read_analysis_settings(const veldran_settings& settings, CaseSettings& cases)
{
    const bool rule_named = !empty_name(settings.pseudo_critical);
    if (!empty_name(settings.composition)) {
        const AnalysisReading reading = read_analysis(settings.composition, false);
        if (reading.problem != AnalysisProblem::none || is_sour(cases.sour) || cases.sour.n2 != 0.0) {
            return VELDRAN_BAD_SETTINGS;
        }
        cases.composition = reading.composition;
        if (settle_analysis(cases, rule_named) != AnalysisProblem::none) {
            return VELDRAN_BAD_SETTINGS;
        }
    } else if (cases.pseudo_critical == PseudoCriticalRule::kay) {
        return VELDRAN_BAD_SETTINGS;
    }
    if (cases.sour.n2 > 0.0 && !rule_takes_nitrogen(cases.pseudo_critical)) {
        return VELDRAN_BAD_SETTINGS;
    }
    return VELDRAN_OK;
}

// The pseudo-critical rule, the sour gas, the properties, their Z and Bg's
// standard conditions, as the options take them.
veldran_status read_property_settings(const veldran_settings& settings, CaseSettings& cases)
{
    if (!empty_name(settings.pseudo_critical)) {
        const std::optional<PseudoCriticalRule> rule = parse_pseudo_critical(settings.pseudo_critical);
        if (!rule) {
            return VELDRAN_BAD_SETTINGS;
        }
        cases.pseudo_critical = *rule;
    }
    // The fractions are checked with the case: bad ones give a row that says so.
    cases.sour = {settings.h2s, settings.co2, settings.n2};
    if (const veldran_status status = read_analysis_settings(settings, cases); status != VELDRAN_OK) {
        return status;
    }
    cases.properties = settings.properties != 0;
    cases.pseudo_pressure = settings.pseudo_pressure != 0;
    if (!empty_name(settings.z_from)) {
        const std::optional<int> z_from = parse_z_from(settings.z_from);
        if (!z_from) {
            return VELDRAN_UNKNOWN_REFERENCE;
        }
        cases.z_from = *z_from;
    }
    // +0 is no standard given; -0 is a pressure of 0 given, read by the rule.
    if (settings.standard_pressure != 0.0 || std::signbit(settings.standard_pressure)) {
        cases.standard = standard_conditions_in(settings.standard_temperature, settings.standard_pressure, cases.units);
        if (!cases.standard) {
            return VELDRAN_BAD_SETTINGS;
        }
    }
    return VELDRAN_OK;
}

veldran_status read_settings(const veldran_settings& given, RowSettings& chosen)
{
    veldran_settings settings = VELDRAN_SETTINGS_INIT;
    if (given.size < first_settings_size) {
        return VELDRAN_BAD_SETTINGS;
    }
    const int temperature_unit = stored_enum_value(given.temperature_unit);
    const int pressure_unit = stored_enum_value(given.pressure_unit);
    settings.atmosphere = given.atmosphere;
    settings.references = given.references;
    settings.decimal_mark = given.decimal_mark == '\0' ? '.' : given.decimal_mark;
    if (VELDRAN_CALLER_HAS(given, standard_pressure)) {
        settings.pseudo_critical = given.pseudo_critical;
        settings.h2s = given.h2s;
        settings.co2 = given.co2;
        settings.properties = given.properties;
        settings.z_from = given.z_from;
        settings.standard_temperature = given.standard_temperature;
        settings.standard_pressure = given.standard_pressure;
    }
    if (VELDRAN_CALLER_HAS(given, composition)) {
        settings.n2 = given.n2;
        settings.composition = given.composition;
    }
    if (VELDRAN_CALLER_HAS(given, pseudo_pressure)) {
        settings.pseudo_pressure = given.pseudo_pressure;
    }
    const bool gauge_standard = settings.atmosphere == 0.0;
    veldran_status status = unit_choice_of_values(temperature_unit, pressure_unit,
                                                  gauge_standard ? 1.0 : settings.atmosphere, chosen.cases.units);
    if (status != VELDRAN_OK) {
        return status;
    }
    if (gauge_standard) {
        chosen.cases.units.atmosphere.reset();
    }
    if (settings.decimal_mark != '.' && settings.decimal_mark != ',') {
        return VELDRAN_BAD_SETTINGS;
    }
    chosen.decimal_mark = settings.decimal_mark;
    if (settings.references != nullptr && settings.references[0] != '\0') {
        const std::optional<ReferenceSet> references = parse_reference_list(settings.references);
        if (!references) {
            return VELDRAN_UNKNOWN_REFERENCE;
        }
        chosen.cases.references = *references;
    }
    return read_property_settings(settings, chosen.cases);
}

// Each column's value and text, or for a case not computed, NaN and empty.
veldran_status give_row(const RowSettings& chosen, const CaseRow* row, veldran_row& given, double* values,
                        size_t value_count, char* text, size_t text_size)
{
    const UnitChoice& units = chosen.cases.units;
    const RowLayout layout = row_layout(chosen.cases);
    const std::string_view joiner = chosen.decimal_mark == ',' ? ", " : "; ";
    char texts[most_row_columns * (column_text_capacity + 1)];
    std::size_t at = 0;
    for (std::size_t i = 0; i < layout.count; ++i) {
        const ColumnChoice& column = layout.columns[i];
        std::optional<double> value;
        if (row != nullptr) {
            value = column_value(column, *row, units);
            at += column_text(texts + at, column, *row, units, chosen.decimal_mark, joiner);
        }
        texts[at++] = '\0';
        if (i < value_count) {
            values[i] = value.value_or(not_a_number);
        }
    }
    given.column_count = layout.count;
    given.text_length = at;
    if (text == nullptr) {
        return VELDRAN_OK;  // values alone were asked for
    }
    if (at > text_size) {
        give_text("", 0, text, text_size, nullptr);
        return VELDRAN_BUFFER_TOO_SMALL;
    }
    std::memcpy(text, texts, at);
    return VELDRAN_OK;
}

veldran_status dak_range_status(float tr, float pr)
{
    const bool tr_covered = dak_covers_tr(tr);
    const bool pr_covered = dak_covers_pr(pr);
    if (!tr_covered && !pr_covered) {
        return VELDRAN_DAK_TR_AND_PR_OUTSIDE;
    }
    if (!tr_covered) {
        return VELDRAN_DAK_TR_OUTSIDE;
    }
    return pr_covered ? VELDRAN_OK : VELDRAN_DAK_PR_OUTSIDE;
}

veldran_status compute_figures(double temperature, double pressure, double gravity, const UnitChoice& units,
                               veldran_figures* figures)
{
    if (figures == nullptr) {
        return VELDRAN_NULL_POINTER;
    }
    *figures = no_figures();
    CaseRow row{};
    const veldran_status status = computed_case(temperature, pressure, gravity, CaseSettings{units, {}}, row);
    if (status != VELDRAN_OK) {
        return status;
    }
    *figures = figures_of(row, units);
    return row.figures.has_z ? VELDRAN_OK : VELDRAN_NO_RULE;
}

veldran_status report_text(double temperature, double pressure, double gravity, const UnitChoice& units, char* buffer,
                           size_t size, size_t* length)
{
    if (buffer == nullptr && size > 0) {
        return VELDRAN_NULL_POINTER;
    }
    CaseRow row{};
    const veldran_status status = computed_case(temperature, pressure, gravity, CaseSettings{units, {}}, row);
    if (status != VELDRAN_OK) {
        give_text("", 0, buffer, size, length);
        return status;
    }
    // The dialogue writes each row after a line feed; here each row ends
    // with one, as lines of text do.
    char report[report_capacity + 1];
    const std::size_t report_length = format_report(report, row, units.pressure);
    report[report_length] = '\n';
    const veldran_status given = give_text(report + 1, report_length, buffer, size, length);
    if (given != VELDRAN_OK) {
        return given;
    }
    return row.figures.has_z ? VELDRAN_OK : VELDRAN_NO_RULE;
}

// One case of the settings as a row: its figures, notes, values and texts,
// or the status of a bad input.
veldran_status give_case_row(const RowSettings& chosen, const CaseSettings& cases, const double (&inputs)[3],
                             veldran_row& row, double* values, size_t value_count, char* text, size_t text_size)
{
    CaseRow case_row{};
    veldran_status status = computed_case(inputs[0], inputs[1], inputs[2], cases, case_row);
    const bool computed = status == VELDRAN_OK;
    if (computed && !case_row.computed) {
        status = VELDRAN_BAD_FRACTIONS;
    } else if (computed && !case_row.figures.has_z) {
        status = VELDRAN_NO_RULE;
    }
    if (computed) {
        row.figures = case_row.computed ? figures_of(case_row, cases.units) : no_figures();
        row.notes = case_row.notes;
    }
    const veldran_status given =
        give_row(chosen, computed ? &case_row : nullptr, row, values, value_count, text, text_size);
    // A bad input's status comes first; then a buffer too small for the texts.
    return !computed || given == VELDRAN_OK ? status : given;
}

int unit_value(const auto& unit)
{
    return unit ? static_cast<int>(*unit) : -1;
}

// A name as table mode's header reads a field: an input of the
// description, or else a gas analysis's component.
veldran_status read_input_name(std::string_view name, veldran_input_name& read)
{
    read = {no_input, -1, -1, -1, 0, -1};
    const ColumnName column = read_column_name(name);
    if (column.input != no_input) {
        if (column.unknown_unit || column.psi) {
            return VELDRAN_UNKNOWN_UNIT;
        }
        read.input = column.input;
        read.temperature_unit = unit_value(column.temperature_unit);
        read.pressure_unit = unit_value(column.pressure_unit);
        read.percent = column.percent ? 1 : 0;
        return VELDRAN_OK;
    }
    if (const std::optional<ComponentColumn> component = component_column(name)) {
        read.component = static_cast<int>(index_of(component->component));
        read.percent = component->percent ? 1 : 0;
        return VELDRAN_OK;
    }
    if (column.shown == ShownUnit::temperature || column.shown == ShownUnit::pressure) {
        read.by_unit = column.shown == ShownUnit::temperature ? static_cast<int>(input_temperature)
                                                              : static_cast<int>(input_pressure);
        read.temperature_unit = unit_value(column.temperature_unit);
        read.pressure_unit = unit_value(column.pressure_unit);
    }
    return VELDRAN_UNKNOWN_INPUT;
}

// A percent column's value as table mode reads its digits: the value's
// shortest decimal moved two places, so that 6.6 (%) is the double 0.066
// is, where dividing by 100 may land on its neighbour.
double percent_as_fraction(double percent)
{
    if (!std::isfinite(percent)) {
        return percent;
    }
    char digits[64];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, percent, std::chars_format::scientific);
    char* exponent_at = std::find(digits, written.ptr, 'e');
    int exponent = 0;
    std::from_chars(exponent_at + (exponent_at[1] == '+' ? 2 : 1), written.ptr, exponent);
    const std::to_chars_result moved = std::to_chars(exponent_at + 1, digits + sizeof digits, exponent - 2);
    double fraction = 0.0;
    std::from_chars(digits, moved.ptr, fraction);
    return fraction;
}

// What a row's named inputs gave: the case's own three and which inputs and
// components were named.
struct NamedInputs {
    double own[3] = {0.0, 0.0, 0.0};
    InputSet inputs = 0;
    // Fields that name the temperature or pressure by their unit alone:
    // taken where no name gives it, and refused where two would.
    InputSet by_unit = 0;
    double by_unit_value[2] = {0.0, 0.0};
    bool by_unit_twice = false;
    std::uint32_t components = 0;
};

// Whether the units a name gives, if any, are the settings'.
bool same_units(const veldran_input_name& read, const UnitChoice& units)
{
    return (read.temperature_unit < 0 || read.temperature_unit == static_cast<int>(units.temperature)) &&
           (read.pressure_unit < 0 || read.pressure_unit == static_cast<int>(units.pressure));
}

// The temperature and pressure named by their unit alone, where no name gives them.
veldran_status take_by_unit(NamedInputs& named)
{
    for (const std::size_t input : {input_temperature, input_pressure}) {
        const InputSet bit = input_bit(input);
        if ((named.by_unit & bit) != 0 && (named.inputs & bit) == 0) {
            if (named.by_unit_twice) {
                return VELDRAN_UNKNOWN_INPUT;
            }
            named.inputs |= bit;
            named.own[input] = named.by_unit_value[input];
        }
    }
    return VELDRAN_OK;
}

veldran_status take_named_input(const veldran_input& input, const UnitChoice& units, NamedInputs& named,
                                CaseSettings& cases)
{
    if (input.name == nullptr) {
        return VELDRAN_NULL_POINTER;
    }
    veldran_input_name read{};
    if (const veldran_status status = read_input_name(input.name, read); status != VELDRAN_OK) {
        if (read.by_unit < 0 || !same_units(read, units)) {
            return status;
        }
        const InputSet bit = input_bit(static_cast<std::size_t>(read.by_unit));
        named.by_unit_twice = named.by_unit_twice || (named.by_unit & bit) != 0;
        named.by_unit |= bit;
        named.by_unit_value[read.by_unit] = input.value;
        return VELDRAN_OK;
    }
    // A component's percent is divided by 100, as --composition's are; an
    // input's column in percent is read as table mode reads its digits.
    const bool component = read.input == no_input;
    const double value =
        read.percent == 0 ? input.value : (component ? input.value / 100.0 : percent_as_fraction(input.value));
    if (component) {
        const std::uint32_t bit = std::uint32_t{1} << read.component;
        if ((named.components & bit) != 0 || given_status(value) != VELDRAN_OK) {
            return (named.components & bit) != 0 ? VELDRAN_UNKNOWN_INPUT : given_status(value);
        }
        named.components |= bit;
        analysis_inputs[read.component].set(cases, value);
        return VELDRAN_OK;
    }
    const auto input_index = static_cast<std::size_t>(read.input);
    if (!same_units(read, units) || (named.inputs & input_bit(input_index)) != 0) {
        return VELDRAN_UNKNOWN_INPUT;
    }
    named.inputs |= input_bit(input_index);
    if (input_index < case_own_inputs) {
        named.own[input_index] = value;
    } else {
        case_inputs[input_index].set(cases, value);
    }
    return VELDRAN_OK;
}

// The H2S, CO2 and N2 a row's analysis settles with: the row's own, and
// none of the settings' beside it (as a column beside its option).
bool sour_beside_analysis(const NamedInputs& named, const CaseSettings& cases)
{
    for (std::size_t input = case_own_inputs; input < case_input_count; ++input) {
        if ((named.inputs & input_bit(input)) == 0 && case_inputs[input].from_settings(cases) != 0.0) {
            return true;
        }
    }
    return false;
}

// A row's named inputs into its case settings, by the rules table mode's
// columns follow; the analysis settled as --composition's.
veldran_status take_named_inputs(const veldran_input* inputs, size_t count, bool rule_named, NamedInputs& named,
                                 CaseSettings& cases)
{
    const bool settings_analysis = cases.composition.has_value();
    for (size_t i = 0; i < count; ++i) {
        if (const veldran_status status = take_named_input(inputs[i], cases.units, named, cases);
            status != VELDRAN_OK) {
            return status;
        }
    }
    if (const veldran_status status = take_by_unit(named); status != VELDRAN_OK) {
        return status;
    }
    const InputSet row_fractions = ~InputSet{0} << case_own_inputs;
    const bool row_analysis = named.components != 0;
    if (settings_analysis && (row_analysis || (named.inputs & row_fractions) != 0)) {
        return VELDRAN_UNKNOWN_INPUT;
    }
    if ((named.inputs & input_bit(input_temperature)) == 0 || (named.inputs & input_bit(input_pressure)) == 0) {
        return VELDRAN_UNKNOWN_INPUT;
    }
    if (row_analysis) {
        if (sour_beside_analysis(named, cases)) {
            return VELDRAN_UNKNOWN_INPUT;
        }
        if (settle_analysis(cases, rule_named) != AnalysisProblem::none) {
            return VELDRAN_BAD_ANALYSIS;
        }
    }
    if ((named.inputs & input_bit(input_gravity)) == 0) {
        if (!cases.composition) {
            return VELDRAN_UNKNOWN_INPUT;
        }
        named.own[input_gravity] = ideal_gas_gravity(*cases.composition);
    }
    return VELDRAN_OK;
}

}  // namespace

extern "C" {

veldran_status veldran_compute(double temperature_f, double pressure_psia, double gravity, veldran_figures* figures)
{
    return compute_figures(temperature_f, pressure_psia, gravity, UnitChoice{}, figures);
}

veldran_status veldran_compute_in_units(double temperature, veldran_temperature_unit temperature_unit, double pressure,
                                        veldran_pressure_unit pressure_unit, double atmosphere, double gravity,
                                        veldran_figures* figures)
{
    if (figures == nullptr) {
        return VELDRAN_NULL_POINTER;
    }
    UnitChoice units;
    const veldran_status status = unit_choice(temperature_unit, pressure_unit, atmosphere, units);
    if (status != VELDRAN_OK) {
        *figures = no_figures();
        return status;
    }
    return compute_figures(temperature, pressure, gravity, units, figures);
}

veldran_status veldran_figure_text(double value, int decimals, char* buffer, size_t size, size_t* length)
{
    if (buffer == nullptr && size > 0) {
        return VELDRAN_NULL_POINTER;
    }
    if (decimals < 0 || decimals > VELDRAN_MOST_DECIMALS) {
        if (size > 0) {
            buffer[0] = '\0';
        }
        return VELDRAN_BAD_DECIMALS;
    }
    char text[format_capacity];
    return give_text(text, format_column_figure(text, value, decimals), buffer, size, length);
}

veldran_status veldran_report_text(double temperature_f, double pressure_psia, double gravity, char* buffer,
                                   size_t size, size_t* length)
{
    return report_text(temperature_f, pressure_psia, gravity, UnitChoice{}, buffer, size, length);
}

veldran_status veldran_report_text_in_units(double temperature, veldran_temperature_unit temperature_unit,
                                            double pressure, veldran_pressure_unit pressure_unit, double atmosphere,
                                            double gravity, char* buffer, size_t size, size_t* length)
{
    if (buffer == nullptr && size > 0) {
        return VELDRAN_NULL_POINTER;
    }
    UnitChoice units;
    const veldran_status status = unit_choice(temperature_unit, pressure_unit, atmosphere, units);
    if (status != VELDRAN_OK) {
        give_text("", 0, buffer, size, length);
        return status;
    }
    return report_text(temperature, pressure, gravity, units, buffer, size, length);
}

double veldran_standard_atmosphere(veldran_pressure_unit unit)
{
    UnitChoice units;
    if (unit_choice(VELDRAN_DEG_F, unit, 1.0, units) != VELDRAN_OK) {
        return not_a_number;
    }
    return standard_atmosphere(units.pressure);
}

int veldran_p_over_z_decimals(veldran_pressure_unit unit)
{
    UnitChoice units;
    if (unit_choice(VELDRAN_DEG_F, unit, 1.0, units) != VELDRAN_OK) {
        return -1;
    }
    return p_over_z_decimals(units.pressure);
}

veldran_status veldran_temperature_unit_from_name(const char* name, veldran_temperature_unit* unit)
{
    if (name == nullptr || unit == nullptr) {
        return VELDRAN_NULL_POINTER;
    }
    const std::optional<TemperatureUnit> parsed = parse_temperature_unit(name);
    if (!parsed) {
        return VELDRAN_UNKNOWN_UNIT;
    }
    *unit = static_cast<veldran_temperature_unit>(*parsed);
    return VELDRAN_OK;
}

veldran_status veldran_pressure_unit_from_name(const char* name, veldran_pressure_unit* unit)
{
    if (name == nullptr || unit == nullptr) {
        return VELDRAN_NULL_POINTER;
    }
    const std::optional<PressureUnit> parsed = parse_pressure_unit(name);
    if (!parsed) {
        return VELDRAN_UNKNOWN_UNIT;
    }
    *unit = static_cast<veldran_pressure_unit>(*parsed);
    return VELDRAN_OK;
}

veldran_status veldran_z_dak(double reduced_temperature, double reduced_pressure, double* z)
{
    if (z == nullptr) {
        return VELDRAN_NULL_POINTER;
    }
    *z = not_a_number;
    float tr = 0;
    float pr = 0;
    veldran_status status = store_input(reduced_temperature, tr);
    if (status == VELDRAN_OK) {
        status = store_input(reduced_pressure, pr);
    }
    if (status == VELDRAN_OK) {
        status = dak_range_status(tr, pr);
    }
    if (status == VELDRAN_OK) {
        *z = z_dak(tr, pr);
    }
    return status;
}

const char* veldran_status_text(veldran_status status)
{
    // A C caller may pass any int; the switch takes it as one.
    switch (static_cast<int>(status)) {
    case VELDRAN_OK:
        return "the figures are given";
    case VELDRAN_NO_RULE:
        return no_rule_note.data();
    case VELDRAN_NOT_A_NUMBER:
        return "an input is not a number";
    case VELDRAN_INFINITE:
        return "an input is infinite";
    case VELDRAN_BEYOND_SINGLE:
        return "an input is beyond the single-precision range";
    case VELDRAN_REDUCED_BEYOND_SINGLE:
        return reduced_beyond_single_text.data();
    case VELDRAN_NULL_POINTER:
        return "a pointer that must be given is null";
    case VELDRAN_BUFFER_TOO_SMALL:
        return "the buffer is too small for the text";
    case VELDRAN_BAD_DECIMALS:
        return "the decimals are outside 0 to 20";
    case VELDRAN_DAK_TR_OUTSIDE:
        return dak.notes[0].data();
    case VELDRAN_DAK_PR_OUTSIDE:
        return dak.notes[1].data();
    case VELDRAN_DAK_TR_AND_PR_OUTSIDE:
        return dak_tr_and_pr_note.text;
    case VELDRAN_UNKNOWN_UNIT:
        return "a unit is not one of the units there are";
    case VELDRAN_UNKNOWN_REFERENCE:
        return "a reference list names no reference method there is";
    case VELDRAN_BAD_SETTINGS:
        return "the settings are of no size the library knows, their decimal mark is neither '.' nor ',', their "
               "pseudo-critical rule is not chart, sutton, piper or kay (kay with a gas analysis, and an N2 above "
               "0 only with piper or kay), their gas analysis is not one veldran reads (an unknown name or plus "
               "fraction, a name twice, a negative value, a sum more than 1 % from the whole, or one beside H2S, "
               "CO2 or N2 fractions), or their standard conditions are not a "
               "temperature above absolute zero and a positive pressure";
    case VELDRAN_BAD_ATMOSPHERE:
        return "the atmosphere is not a positive finite number";
    case VELDRAN_BAD_FRACTIONS:
        return sour_fractions_note.data();
    case VELDRAN_UNKNOWN_INPUT:
        return "an input's name is no input's or component's, one is named twice or beside the settings' gas "
               "analysis, its unit is not the settings', or the temperature, the pressure or the gravity (which "
               "a gas analysis may give) is missing";
    case VELDRAN_BAD_ANALYSIS:
        return "the row's gas analysis has a negative fraction, a component given twice, or a sum more than "
               "1 % from the whole";
    }
    return "an unknown status";
}

veldran_status veldran_case_row(const veldran_settings* settings, double temperature, double pressure, double gravity,
                                veldran_row* row, double* values, size_t value_count, char* text, size_t text_size)
{
    if (settings == nullptr || row == nullptr || (values == nullptr && value_count > 0) ||
        (text == nullptr && text_size > 0)) {
        return VELDRAN_NULL_POINTER;
    }
    *row = {no_figures(), 0, 0, 0};
    RowSettings chosen{};
    const veldran_status status = read_settings(*settings, chosen);
    if (status != VELDRAN_OK) {
        give_text("", 0, text, text_size, nullptr);
        return status;
    }
    const double inputs[3] = {temperature, pressure, gravity};
    return give_case_row(chosen, chosen.cases, inputs, *row, values, value_count, text, text_size);
}

veldran_status veldran_column_names(const veldran_settings* settings, char* buffer, size_t size, size_t* length,
                                    size_t* count)
{
    if (settings == nullptr || (buffer == nullptr && size > 0)) {
        return VELDRAN_NULL_POINTER;
    }
    RowSettings chosen{};
    const veldran_status status = read_settings(*settings, chosen);
    if (status != VELDRAN_OK) {
        give_text("", 0, buffer, size, length);
        return status;
    }
    const UnitChoice& units = chosen.cases.units;
    const RowLayout layout = row_layout(chosen.cases);
    char names[(3 + most_row_columns) * (column_name_capacity + 1)];
    std::size_t at = 0;
    for (std::size_t column = 0; column < case_own_inputs; ++column) {
        at += input_column_name(names + at, column, units);
        names[at++] = '\0';
    }
    for (std::size_t i = 0; i < layout.count; ++i) {
        at += column_name(names + at, layout.columns[i], units);
        names[at++] = '\0';
    }
    if (count != nullptr) {
        *count = 3 + layout.count;
    }
    // The last NUL is the terminator give_text adds.
    return give_text(names, at - 1, buffer, size, length);
}

const char* veldran_note_text(unsigned bit)
{
    if (bit >= static_cast<unsigned>(note_count)) {
        return nullptr;
    }
    // Every note's text is a literal, so it ends with a NUL.
    return note_text(static_cast<int>(bit)).data();
}

const char* veldran_reference_name(size_t i)
{
    return i < reference_method_count ? reference_methods[i].name.data() : nullptr;
}

const char* veldran_component_name(size_t component, size_t name)
{
    if (component >= component_count || name >= component_names[component].accepted.size()) {
        return nullptr;
    }
    // Every name is a literal, so it ends with a NUL.
    return component_names[component].accepted[name].data();
}

veldran_status veldran_read_input_name(const char* name, veldran_input_name* read)
{
    if (name == nullptr || read == nullptr) {
        return VELDRAN_NULL_POINTER;
    }
    return read_input_name(name, *read);
}

veldran_status veldran_case_row_by_name(const veldran_settings* settings, const veldran_input* inputs,
                                        size_t input_count, veldran_row* row, double* values, size_t value_count,
                                        char* text, size_t text_size)
{
    if (settings == nullptr || row == nullptr || (inputs == nullptr && input_count > 0) ||
        (values == nullptr && value_count > 0) || (text == nullptr && text_size > 0)) {
        return VELDRAN_NULL_POINTER;
    }
    *row = {no_figures(), 0, 0, 0};
    RowSettings chosen{};
    veldran_status status = read_settings(*settings, chosen);
    NamedInputs named;
    CaseSettings cases = chosen.cases;
    if (status == VELDRAN_OK) {
        const bool rule_named =
            VELDRAN_CALLER_HAS(*settings, pseudo_critical) && !empty_name(settings->pseudo_critical);
        status = take_named_inputs(inputs, input_count, rule_named, named, cases);
    }
    if (status != VELDRAN_OK) {
        give_text("", 0, text, text_size, nullptr);
        return status;
    }
    return give_case_row(chosen, cases, named.own, *row, values, value_count, text, text_size);
}

const char* veldran_version(void)
{
    return VELDRAN_LIBRARY_VERSION;
}

}  // extern "C"
