// One case as a row, for every front end: its figures, its notes and its
// columns. The columns are one description (row_columns, then each chosen
// reference method's reference_columns, then with the properties
// property_columns): a column's name, the unit its name
// carries, its decimals, what supplies its value and its line in the
// dialogue's report. Table mode's CSV, the dialogue's report and the
// library's whole-row call are all written from a CaseRow through it, so
// a new column is one entry there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "case_text/case_properties.h"
#include "case_text/case_settings.h"
#include "case_text/figure_text.h"
#include "case_text/reference_methods.h"
#include "gas/gas_case.h"
#include "gas/report_figures.h"

// The notes a row may carry, one bit each, in the order a row writes them:
// the inputs' own, the fit's, then each reference method's own notes, in
// the methods' order.
using NoteFlags = std::uint32_t;
constexpr NoteFlags note_below_absolute_zero = 1U << 0;
constexpr NoteFlags note_pressure_below_zero = 1U << 1;
constexpr NoteFlags note_no_rule = 1U << 2;
constexpr int first_method_note = 3;
// Note number note of the method (reference_methods[method].notes[note]).
constexpr NoteFlags note_reference(std::size_t method, std::size_t note)
{
    return 1U << (static_cast<std::size_t>(first_method_note) + method_note_start(method) + note);
}
// All of the method's notes.
constexpr NoteFlags method_notes(std::size_t method)
{
    NoteFlags notes = 0;
    for (std::size_t i = 0; i < reference_methods[method].note_count; ++i) {
        notes |= note_reference(method, i);
    }
    return notes;
}
// Then the pseudo-criticals', the sour-gas correction's and the properties'.
constexpr int first_property_note = first_method_note + static_cast<int>(method_note_total);
constexpr NoteFlags note_sutton_gravity = 1U << first_property_note;
constexpr NoteFlags note_sour_fractions = 1U << (first_property_note + 1);  // no figures: the case is not run
constexpr NoteFlags note_wichert_aziz_range = 1U << (first_property_note + 2);
constexpr NoteFlags note_viscosity_range = 1U << (first_property_note + 3);
constexpr NoteFlags note_property_inputs = 1U << (first_property_note + 4);
constexpr NoteFlags note_nitrogen_rule = 1U << (first_property_note + 5);  // no figures: the case is not run
// A gas analysis's: these two carry a figure in a row's text (row_notes_text).
constexpr NoteFlags note_analysis_normalised = 1U << (first_property_note + 6);
constexpr NoteFlags note_gravity_differs = 1U << (first_property_note + 7);
constexpr NoteFlags note_kay_needs_analysis = 1U << (first_property_note + 8);  // no figures
// No figures from pseudo-criticals that are not above 0: Ppc's first, so
// that the report's first missing figure, Pr, names its own reason.
constexpr NoteFlags note_ppc_not_positive = 1U << (first_property_note + 9);
constexpr NoteFlags note_tpc_not_positive = 1U << (first_property_note + 10);
constexpr NoteFlags note_pseudo_pressure_range = 1U << (first_property_note + 11);
// The fit has no rule for a Tr that prints at one of its bounds (1.050000
// for the float just below 1.05): the fit's own note would contradict the
// figure, so this one says what happened.
constexpr NoteFlags note_no_rule_at_bound = 1U << (first_property_note + 12);
// DAK, the properties' Z by default, has none here, the fit has: the
// properties are the fit's.
constexpr NoteFlags note_properties_from_fit = 1U << (first_property_note + 13);
constexpr int note_count = first_property_note + 14;
static_assert(note_count <= 32);

// The text of note bit number bit (0 to note_count - 1).
std::string_view note_text(int bit);

struct CaseRow {
    GasInputs inputs;  // as stored
    GasCase result;
    ReportFigures figures;
    MethodZ references[reference_method_count];  // of the methods chosen
    NoteFlags notes;
    // False when the case could not be run (fractions that are not mole
    // fractions, or nitrogen under a rule with no term for it): every
    // figure is then empty, and the note says why.
    bool computed;
    SourFractions sour;                // the case's, from the settings or its row
    PseudoCriticals pseudo_criticals;  // those Tr and Pr were made with (set with the properties)
    PropertyFigures properties;        // with the settings' properties
    // With a gas analysis: its M/M_air and its sum as given (1 unless it
    // was normalised); 0 and 1 without one.
    double analysis_gravity;
    double analysis_sum;
    // m(p) in psia^2/cp with the settings' pseudo-pressure; NaN where it has none.
    double pseudo_pressure_psia2_cp;
};

// The notes that only the inputs as written can tell, before their
// conversion to deg F and psia.
NoteFlags notes_on_given_inputs(double temperature, double pressure, const UnitChoice& units);

// The row of a case from its stored inputs: the fit, its figures, the
// chosen reference methods and the notes (given_notes are the inputs' own).
CaseRow fill_row(const GasInputs& inputs, NoteFlags given_notes, const CaseSettings& settings);
// The same with the case's own H2S, CO2 and N2 fractions, as a table's
// columns or a library call give them.
CaseRow fill_row_with_fractions(const GasInputs& inputs, NoteFlags given_notes, const CaseSettings& settings,
                                const SourFractions& sour);

// What a column's name says of its unit.
enum class ColumnUnit : std::uint8_t {
    none,
    absolute_pressure,  // "_" and the pressure unit's absolute form, but for psia, the calculator's own
};

// Where a column's value comes from, for a front end that shows values.
enum class ColumnSource : std::uint8_t { chart_fit, notes, reference_method };

// A column's decimals that depend on the pressure unit: P/Z's.
constexpr int pressure_unit_decimals = -1;

struct RowColumn {
    std::string_view name;
    ColumnUnit unit;
    int decimals;  // or pressure_unit_decimals
    ColumnSource source;
    // The value, in the settings' units; none where the row has none.
    std::optional<double> (*value)(const CaseRow& row, const UnitChoice& units);
    // Its line in the dialogue's report, or empty where it has none.
    std::string_view report_label;
};

// The chart fit's columns and the note, in their order.
extern const RowColumn row_columns[6];

// The two columns of each chosen reference method, after those: named by
// the method (ReferenceMethod's z_column and difference_column).
struct ReferenceColumn {
    std::string_view ReferenceMethod::*name;
    int decimals;
    std::optional<double> (*value)(const CaseRow& row, std::size_t method);
    // Its label in a sentence, around the method's title: "DAK's Z".
    std::string_view label_before;
    std::string_view label_after;
};
extern const ReferenceColumn reference_columns[2];

// The properties' columns, after the methods': their names carry the unit
// system of the settings' units (tpc_r or tpc_k, ppc_psia or ppc_bara, ...),
// and each figure has six significant digits.
struct PropertyColumn {
    std::size_t (*name)(char* out, const UnitChoice& units);
    std::optional<double> (*value)(const CaseRow& row, const UnitChoice& units);
    std::string_view report_label;                            // its line on the dialogue's case page
    std::string_view (*unit_label)(const UnitChoice& units);  // the unit that line names: "lb/ft3"
    // A column of text rather than a figure (value gives none): its text.
    std::string_view (*text)(const CaseRow& row) = nullptr;
};
extern const PropertyColumn property_columns[6];
// The pseudo-pressure's column, after the properties' (CaseSettings::pseudo_pressure).
extern const PropertyColumn pseudo_pressure_column;
// After the properties' columns, which Z they were worked out from: "dak",
// "fit" (where DAK has none), "hy" ..., or empty where they have none.
extern const PropertyColumn z_from_column;
constexpr int property_digits = 6;

// One column of a row with given settings: a chart-fit column, a method's or
// a property's.
struct ColumnChoice {
    const RowColumn* column;           // or nullptr for a method's or a property's column
    const ReferenceColumn* of_method;  // a method's, when column is nullptr
    std::size_t method;
    const PropertyColumn* property = nullptr;  // a property's, when both are nullptr
};

// The columns of a row with these settings, in their order: at most every
// method's, every property's, the z_from column and the pseudo-pressure's.
constexpr std::size_t most_row_columns =
    std::size(row_columns) + std::size(reference_columns) * reference_method_count + std::size(property_columns) + 2;
struct RowLayout {
    ColumnChoice columns[most_row_columns];
    std::size_t count;
};
RowLayout row_layout(const CaseSettings& settings);

// Calls visit(choice) for each column of a row with these settings, in
// their order, as row_layout lists them, without building the list: table
// mode's path for every row.
template <typename Visit>
void for_each_column(const CaseSettings& settings, Visit&& visit)
{
    for (const RowColumn& column : row_columns) {
        visit(ColumnChoice{&column, nullptr, 0});
    }
    for (std::size_t method = 0; method < reference_method_count; ++method) {
        if (settings.references.has(method)) {
            for (const ReferenceColumn& column : reference_columns) {
                visit(ColumnChoice{nullptr, &column, method});
            }
        }
    }
    if (settings.properties) {
        for (const PropertyColumn& column : property_columns) {
            visit(ColumnChoice{nullptr, nullptr, 0, &column});
        }
        visit(ColumnChoice{nullptr, nullptr, 0, &z_from_column});
    }
    if (settings.pseudo_pressure) {
        visit(ColumnChoice{nullptr, nullptr, 0, &pseudo_pressure_column});
    }
}

// A column's name, value and text. The text is the report's digits with
// the given decimal mark, empty where the value is none; the note column's
// text is the notes joined by joiner.
constexpr std::size_t column_name_capacity = 64;
std::size_t column_name(char* out, const ColumnChoice& choice, const UnitChoice& units);
// The column as a reader is shown it beside a case: its report line's label
// ("Reduced pressure"), a method's ("DAK's Z", "Fit − DAK (%)") or a
// property's with its unit ("Density (lb/ft3)"); the name where it has none.
std::size_t column_label(char* out, const ColumnChoice& choice, const UnitChoice& units);
// A value that is not finite (an infinite input carried through, a
// quotient beyond the double range) is none, as a missing one is;
// column_value_as_computed gives it as it came, to tell the two apart.
std::optional<double> column_value(const ColumnChoice& choice, const CaseRow& row, const UnitChoice& units);
std::optional<double> column_value_as_computed(const ColumnChoice& choice, const CaseRow& row, const UnitChoice& units);
// A property's decimals depend on its value: significant_decimals(value,
// property_digits) (case_text/significant_decimals.h); column_decimals gives
// significant_digits_decimals for them.
constexpr int significant_digits_decimals = -2;
int column_decimals(const ColumnChoice& choice, const UnitChoice& units);
constexpr std::size_t notes_capacity = 64 * note_count;
constexpr std::size_t column_text_capacity = format_capacity > notes_capacity ? format_capacity : notes_capacity;
std::size_t column_text(char* out, const ColumnChoice& choice, const CaseRow& row, const UnitChoice& units,
                        char decimal_mark, std::string_view joiner);

// The row's notes, joined by joiner ("; ", or ", " where ';' splits fields).
std::size_t notes_text(char* out, NoteFlags notes, std::string_view joiner);
// The same with the figures of the notes that carry one: "analysis
// normalised from its sum of 99.6200 %", "gravity as given and not the
// analysis's M/M_air 0.612450 (given +1.23 %)". The note column's text.
std::size_t row_notes_text(char* out, const CaseRow& row, NoteFlags notes, std::string_view joiner);
