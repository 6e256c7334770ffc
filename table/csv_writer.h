// The table's output format: RFC 4180 records, the header and one row per
// case. It only formats, into a caller's buffer, so any number of threads
// may write rows at once; table mode decides where the bytes go.
#pragma once

#include <cstddef>

#include "gas/figure_text.h"
#include "gas/gas_case.h"
#include "gas/report_figures.h"
#include "gas/units.h"

// A field of the input line, repeated as written at the start of its row.
struct CsvField {
    const char* text;
    std::size_t length;
};

// How the table is written: its columns, and its units in their names and
// in P/Z. With decimal commas, ';' splits the fields and a comma is the
// decimal mark of every figure.
struct CsvLayout {
    bool reference_dak = false;
    bool decimal_comma = false;
    TemperatureUnit temperature_unit = TemperatureUnit::fahrenheit;
    PressureUnit pressure_unit = PressureUnit::psia;
};

// Everything a row shows about its case.
struct CsvRowValues {
    GasCase result;
    ReportFigures figures;
    bool dak_covers_tr;
    bool dak_covers_pr;
    double z_reference;  // set only when both are covered
    // The inputs as written, before the conversion: the row notes them.
    bool below_absolute_zero;
    bool pressure_below_zero;
};

// The figures of one case, with the DAK reference when it is asked for.
CsvRowValues csv_row_values(const GasInputs& inputs, bool reference_dak);

// The longest header and the longest row whose three fields together have
// at most field_text_total characters.
constexpr std::size_t csv_header_capacity = 256;
constexpr std::size_t csv_row_capacity(std::size_t field_text_total)
{
    return field_text_total + 3 + 8 * (format_capacity + 1) + 256;
}

// Each returns the length written, the record's CR LF included.
std::size_t csv_header(char* out, const CsvLayout& layout);
std::size_t csv_row(char* out, const CsvField (&fields)[3], const CsvRowValues& values, const CsvLayout& layout);
