// Which field of a table's rows gives which of the case's inputs (the
// description's, case_text/case_inputs.h), as a source's header or
// --columns settles it once, before its first row; and the one rule that
// splits a row into its fields as written, so that every field no input
// takes is carried through to the output unchanged.
//
// A header naming a gas analysis gives each row's components too, each by
// its entry in case_text/analysis_inputs.h.
//
// A table by position is today's: three fields, temperature, pressure and
// gravity, read by the table reader's own rules. Any other layout names its
// fields: each row is split as its header was, by the separators other
// than blanks outside double quotes (commas, semicolons, tabs; with decimal
// commas only semicolons and tabs), or by blanks where the header had none
// of those.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case_text/case_inputs.h"
#include "gas/gas_components.h"

// --columns: for each input, the column that gives it, by a header's name
// or by its 1-based position.
struct ColumnRef {
    std::string_view name;  // empty when by position
    long position = 0;      // 0 when by name
};

struct ColumnsOption {
    bool given = false;
    ColumnRef of[case_input_count];
    InputSet chosen = 0;
};

// Reads --columns's LIST: comma-separated entries, each INPUT=COLUMN or a
// COLUMN alone, which gives the next input in the description's order
// (temperature, pressure, gravity, ...); a COLUMN of digits is a position.
// Returns the reason it is refused, or nullptr.
const char* parse_columns(std::string_view list, ColumnsOption& columns);

struct InputLayout {
    // Today's three fields, read by position; nothing below is used.
    bool by_position = true;
    bool blank_split = false;  // fields split by blanks: the header had no other separator
    bool decimal_comma = false;
    std::size_t field_count = 0;      // the header's fields
    int column_of[case_input_count];  // each input's field, or -1
    bool percent[case_input_count];   // a mole fraction's column in percent
    std::vector<int> input_at;        // each field's input, or no_input
    std::vector<std::string> names;   // each field as the header wrote it, for the output's header
    std::size_t needed_fields = 0;    // one past the last input's field
    bool needs_row_settings = false;  // a settings' input (a mole fraction) is a column
    // A gas analysis row by row: the header named at least two components
    // other than H2S, CO2 and N2 (whose columns are the h2s, co2 and n2
    // inputs, and join the analysis). Each component's field, or -1, and
    // whether its column is in percent (analysis_inputs.h's entries).
    bool has_analysis = false;
    int component_column_of[component_count];
    bool component_percent[component_count];
};

// A field of a row as written, quotes and all.
struct RowField {
    const char* begin;
    const char* end;
    // A quote inside it that opens no quotes (5" line): it must be quoted
    // to be written as one field.
    bool literal_quote = false;
};

// A field separator other than a blank: ';', a tab, and ',' unless commas
// are the decimal mark.
bool is_strong_separator(char c, bool decimal_comma);
// Whether one stands outside quotes in line: if none does, blanks split it.
bool has_strong_separator(std::string_view line, bool decimal_comma);

// The fields of [begin, end), a line without its line end, split by the
// layout's rule; trailing empty fields past the layout's count dropped.
void split_row(const char* begin, const char* end, const InputLayout& layout, std::vector<RowField>& fields);
// The same rule on a header line: blank_split says which rule it took.
void split_header(std::string_view line, bool decimal_comma, bool& blank_split, std::vector<RowField>& fields);

// A field's content: blanks around it dropped, and in quotes what they hold
// with "" as a quote; how it was quoted is returned.
enum class FieldQuoting : unsigned char { plain, quoted, unclosed, trailing_text };
FieldQuoting field_content(RowField field, std::string& content);
