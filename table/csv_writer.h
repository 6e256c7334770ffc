// The table's output format: RFC 4180 records, the header and one row per
// case, each column as the row description (case_text/case_row.h) names and
// writes it. It only formats, into a caller's buffer, so any number of
// threads may write rows at once; table mode decides where the bytes go.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "case_text/case_inputs.h"
#include "case_text/case_row.h"
#include "case_text/case_settings.h"

// A field of the input line, repeated as written in its place in the row.
// requote: written in double quotes with each quote doubled, for a field
// carried through that holds the output's separator or a quote outside
// quotes of its own, so that it stays one field.
struct CsvField {
    const char* text;
    std::size_t length;
    bool requote = false;
};

// How the table is written: the case settings in force (its units, in the
// columns' names and in P/Z, and its reference methods' columns). With
// decimal commas, ';' splits the fields and a comma is the decimal mark of
// every figure.
struct CsvLayout {
    const CaseSettings& cases;
    bool decimal_comma;
};

// The longest header and the longest row whose three fields together have
// at most field_text_total characters.
constexpr std::size_t csv_header_capacity = (3 + most_row_columns) * (column_name_capacity + 1) + 2;
constexpr std::size_t csv_row_capacity(std::size_t field_text_total)
{
    return field_text_total + 3 + most_row_columns * (column_text_capacity + 1) + 2;
}

// Each returns the length written, the record's CR LF included.
std::size_t csv_header(char* out, const CsvLayout& layout);
std::size_t csv_row(char* out, const CsvField (&fields)[3], const CaseRow& row, const CsvLayout& layout);

// The same with the fields of a row read by name, each in its place; the
// header's leading names are the input fields' names and every other
// field's as its header wrote it. A row needs csv_row_capacity of twice its
// fields' text and 2 more for each.
std::size_t csv_row_with(char* out, std::span<const CsvField> fields, const CaseRow& row, const CsvLayout& layout);
std::string csv_header_with(std::span<const CsvField> leading, const CsvLayout& layout);
