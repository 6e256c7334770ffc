#include "case_text/report.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "case_text/figure_text.h"
#include "case_text/notes.h"
#include "case_text/significant_decimals.h"

namespace {

std::size_t append_text(char* out, std::size_t at, std::string_view text)
{
    return at + text.copy(out + at, text.size());
}

// A figure right-aligned in the report's five characters, as format_number
// aligns one, in the notation a column gives it.
std::size_t right_aligned(char* out, const char* text, std::size_t length)
{
    constexpr std::size_t field_width = 5;
    const std::size_t pad = length < field_width ? field_width - length : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text, length);
    return pad + length;
}

std::size_t format_column_number(char* out, double value, int decimals)
{
    char text[format_capacity];
    return right_aligned(out, text, format_column_figure(text, value, decimals));
}

std::size_t format_significant_number(char* out, double value, int decimals)
{
    char text[format_capacity];
    return right_aligned(out, text, format_significant_figure(text, value, decimals));
}

// "Z factor", or "P/Z (bar(a))" for an absolute pressure that is not psia,
// filled out with spaces to the labels' 20 characters.
std::size_t append_label(char* out, std::size_t at, const RowColumn& column, PressureUnit unit)
{
    at = append_text(out, at, "\n                     ");
    const std::size_t start = at;
    at = append_text(out, at, column.report_label);
    if (column.unit == ColumnUnit::absolute_pressure && unit != PressureUnit::psia) {
        at = append_text(out, at, " (");
        at = append_text(out, at, unit_label(absolute_form(unit)));
        at = append_text(out, at, ")");
    }
    constexpr std::size_t label_width = 20;
    while (at - start < label_width) {
        out[at++] = ' ';
    }
    return append_text(out, at, "= ");
}

}  // namespace

std::size_t format_report(char* out, const CaseRow& row, PressureUnit unit)
{
    UnitChoice units;
    units.pressure = unit;
    std::size_t at = 0;
    bool said_why = false;
    for (const RowColumn& column : row_columns) {
        if (column.report_label.empty()) {
            continue;
        }
        at = append_label(out, at, column, unit);
        const ColumnChoice choice{&column, nullptr, 0};
        const std::optional<double> value = column_value(choice, row, units);
        if (value) {
            at += format_column_number(out + at, *value, column_decimals(choice, units));
            continue;
        }
        // The first figure that is missing says why: the first of its reasons,
        // or that it is beyond the range of the figures.
        at = append_text(out, at, "none");
        if (!said_why) {
            const NoteFlags why =
                row.notes & (note_no_rule | note_no_rule_at_bound | note_ppc_not_positive | note_tpc_not_positive);
            if (column_value_as_computed(choice, row, units)) {
                at = append_text(out, at, ": ");
                at = append_text(out, at, not_finite_text);
            } else if (why != 0) {
                at = append_text(out, at, ": ");
                at = append_text(out, at, note_text(std::countr_zero(why)));
            }
            said_why = true;
        }
    }
    return at;
}

namespace {

constexpr std::string_view page_indent = "\n                     ";

std::size_t append_page_label(char* out, std::size_t at, std::string_view label, std::string_view unit)
{
    at = append_text(out, at, page_indent);
    const std::size_t start = at;
    at = append_text(out, at, label);
    if (!unit.empty()) {
        at = append_text(out, at, " (");
        at = append_text(out, at, unit);
        at = append_text(out, at, ")");
    }
    constexpr std::size_t label_width = 20;
    while (at - start < label_width) {
        out[at++] = ' ';
    }
    return append_text(out, at, "= ");
}

// "none: " and the first of the notes given, or "none" where none is set.
std::size_t append_none(char* out, std::size_t at, NoteFlags why, bool without_method_name = false)
{
    at = append_text(out, at, "none");
    for (int bit = 0; bit < note_count; ++bit) {
        if ((why >> bit & 1U) != 0) {
            at = append_text(out, at, ": ");
            std::string_view text = note_text(bit);
            // On a method's own line its name is in the label already, and a
            // property's is --z-from's: "Pr is outside 0.2 to 15", so the
            // line keeps within 80 columns.
            if (const std::size_t name = text.rfind(" for "); without_method_name && name != std::string_view::npos) {
                text = text.substr(0, name);
            }
            return append_text(out, at, text);
        }
    }
    return at;
}

// Why the properties are missing: their inputs, or the fit's note or the
// method's where their Z is.
NoteFlags missing_z_notes(const CaseRow& row, const CaseSettings& settings)
{
    if ((row.notes & (note_ppc_not_positive | note_tpc_not_positive)) != 0) {
        return row.notes & (note_ppc_not_positive | note_tpc_not_positive);
    }
    if ((row.notes & note_property_inputs) != 0) {
        return note_property_inputs;
    }
    if (settings.z_from == z_from_fit) {
        return row.notes & (note_no_rule | note_no_rule_at_bound);
    }
    const auto method = static_cast<std::size_t>(settings.z_from);
    return row.notes & method_notes(method);
}

// The pseudo-pressure's line, with the reason where it has none.
std::size_t append_pseudo_pressure(char* out, std::size_t at, const CaseRow& row, const CaseSettings& settings)
{
    if (!settings.pseudo_pressure) {
        return at;
    }
    at = append_page_label(out, at, pseudo_pressure_column.report_label,
                           pseudo_pressure_column.unit_label(settings.units));
    const ColumnChoice choice{nullptr, nullptr, 0, &pseudo_pressure_column};
    const std::optional<double> value = column_value(choice, row, settings.units);
    if (value) {
        return at + format_number(out + at, *value, significant_decimals(*value, property_digits));
    }
    return append_none(out, at, row.notes & note_pseudo_pressure_range);
}

}  // namespace

std::size_t format_page_extras(char* out, const CaseRow& row, const CaseSettings& settings)
{
    std::size_t at = 0;
    for (std::size_t method = 0; method < reference_method_count; ++method) {
        if (!settings.references.has(method)) {
            continue;
        }
        at = append_page_label(out, at, reference_methods[method].page_label, "");
        const ColumnChoice choice{nullptr, &reference_columns[0], method};
        const std::optional<double> z = column_value(choice, row, settings.units);
        at = z ? at + format_column_number(out + at, *z, 6)
               : append_none(out, at, row.notes & method_notes(method), true);
    }
    // An analysis that was normalised says so, with its sum, on every page.
    if ((row.notes & note_analysis_normalised) != 0) {
        at = append_text(out, at, page_indent);
        at += row_notes_text(out + at, row, note_analysis_normalised, "");
    }
    if (!settings.properties) {
        return append_pseudo_pressure(out, at, row, settings);
    }
    bool said_why = false;
    for (const PropertyColumn& column : property_columns) {
        at = append_page_label(out, at, column.report_label, column.unit_label(settings.units));
        const ColumnChoice choice{nullptr, nullptr, 0, &column};
        const std::optional<double> value = column_value(choice, row, settings.units);
        if (value) {
            at += format_significant_number(out + at, *value, significant_decimals(*value, property_digits));
        } else {
            at = append_none(out, at, said_why ? 0 : missing_z_notes(row, settings), true);
            said_why = true;
        }
    }
    // The page keeps its rows: the properties are DAK's Z's (or --z-from's)
    // unless a note says they are the fit's; the table's z_from column says
    // which in every row.
    at = append_pseudo_pressure(out, at, row, settings);
    for (const NoteFlags range :
         {note_properties_from_fit, note_sutton_gravity, note_wichert_aziz_range, note_viscosity_range}) {
        if ((row.notes & range) != 0) {
            at = append_text(out, at, page_indent);
            at += notes_text(out + at, range, "");
        }
    }
    return at;
}
