#include "table/csv_writer.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "gas/dak.h"
#include "gas/notes.h"

namespace {

// RFC 4180 ends every record, the header's too, with CR LF.
constexpr std::string_view record_end = "\r\n";
constexpr std::string_view header =
    "temperature_f,pressure_psia,gravity,reduced_pressure,reduced_temperature,z_factor,supercompressibility,p_over_z,"
    "note";
constexpr std::string_view reference_header = ",z_dak,fit_minus_dak_percent";

struct RowText {
    char* text;
    std::size_t length;
};

RowText start_row(char* out)
{
    out[0] = '\0';  // an empty row, until something is added
    return {out, 0};
}

void add_text(RowText& row, std::string_view text)
{
    std::memcpy(row.text + row.length, text.data(), text.size());
    row.length += text.size();
}

void add_char(RowText& row, char c)
{
    row.text[row.length++] = c;
}

void add_figure(RowText& row, double value, int decimals)
{
    row.length += format_figure(row.text + row.length, value, decimals);
}

void add_note(RowText& row, bool& first_note, std::string_view note)
{
    if (!first_note) {
        add_text(row, "; ");
    }
    first_note = false;
    add_text(row, note);
}

void add_reference(RowText& row, const CsvRowValues& values, bool& first_note)
{
    if (!values.dak_covers_tr) {
        add_note(row, first_note, dak_tr_note);
    }
    if (!values.dak_covers_pr) {
        add_note(row, first_note, dak_pr_note);
    }
    add_char(row, ',');
    if (values.dak_covers_tr && values.dak_covers_pr) {
        add_figure(row, values.z_reference, 6);
        add_char(row, ',');
        if (values.figures.has_z) {
            add_figure(row, (values.figures.z_factor - values.z_reference) / values.z_reference * 100.0, 2);
        }
    } else {
        add_char(row, ',');
    }
}

}  // namespace

CsvRowValues csv_row_values(const GasInputs& inputs, bool reference_dak)
{
    CsvRowValues values{};
    values.result = compute_case(inputs);
    values.figures = report_figures(inputs, values.result);
    if (reference_dak) {
        const double tr = values.result.reduced_temperature;
        const double pr = values.result.reduced_pressure;
        values.dak_covers_tr = dak_covers_tr(tr);
        values.dak_covers_pr = dak_covers_pr(pr);
        if (values.dak_covers_tr && values.dak_covers_pr) {
            values.z_reference = z_dak(tr, pr);
        }
    }
    return values;
}

std::size_t csv_header(char* out, bool reference_dak)
{
    RowText row = start_row(out);
    add_text(row, header);
    if (reference_dak) {
        add_text(row, reference_header);
    }
    add_text(row, record_end);
    return row.length;
}

std::size_t csv_row(char* out, const CsvField (&fields)[3], const CsvRowValues& values, bool reference_dak)
{
    RowText row = start_row(out);
    for (const CsvField& field : fields) {
        add_text(row, {field.text, field.length});
        add_char(row, ',');
    }
    const ReportFigures& figures = values.figures;
    add_figure(row, figures.reduced_pressure, 6);
    add_char(row, ',');
    add_figure(row, figures.reduced_temperature, 6);
    add_char(row, ',');
    if (figures.has_z) {
        add_figure(row, figures.z_factor, 6);
        add_char(row, ',');
        add_figure(row, figures.supercompressibility, 6);
        add_char(row, ',');
        add_figure(row, figures.p_over_z, 0);
    } else {
        add_char(row, ',');
        add_char(row, ',');
    }
    add_char(row, ',');
    bool first_note = true;
    if (!figures.has_z) {
        add_note(row, first_note, no_rule_note);
    }
    if (reference_dak) {
        add_reference(row, values, first_note);
    }
    add_text(row, record_end);
    return row.length;
}
