// The table reader: bytes in, one line of fields out at a time. It is fed
// whatever a read returned, so a line may arrive in pieces of any size, and
// it keeps only a bounded part of each field, so memory stays the same
// whatever the length of a line or of the input.
//
// A field in double quotes, as spreadsheets export them, is its content:
// separators and blanks inside the quotes belong to it and "" stands for one
// quote. A line end always ends the line, even inside quotes, so that one
// stray quote cannot take the rest of a file into one field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "case_text/number_scanner.h"
#include "gas/units.h"

// A number in a table is a measurement; no measurement is written with more
// characters than this, and a longer field is rejected rather than cut.
constexpr std::size_t table_field_capacity = 1024;
constexpr int table_columns = 3;

// How a field was quoted.
enum class Quoting : std::uint8_t {
    none,
    quoted,         // its content in quotes, nothing after the closing one
    unclosed,       // the line ended inside the quotes
    trailing_text,  // more text came after the closing quote
};

struct TableField {
    std::size_t length;  // every character of the content, kept or not
    bool is_number;      // the strict grammar holds for every character so far
    Quoting quoting;
    NumberScan scan;  // the dialogue's own scan, so a value is the same double
    double value;     // for the three columns, once the field has ended as a number
    char text[table_field_capacity];
};

struct TableLine {
    long number;        // counted from 1 in its source
    bool blank;         // nothing but spaces and tabs
    bool comment;       // the first character that is neither is '#'
    bool all_numbers;   // every field, kept or not, a number by the strict grammar
    bool number_start;  // a field begins as a number does: a data line, even if a bad one
    long field_count;   // every field, past the kept ones too, but empty ones after the three
    long filled_count;  // the fields up to the last with any content, or quotes
    // Signs of a row written with decimal commas, for a hint in its message:
    // a ';' between fields, and a comma with a digit on each side.
    bool semicolons;
    bool digits_around_comma;
    bool last_was_digit;
    bool comma_after_digit;
    // The three columns, the first field too many (for its message), and one
    // that every later field passes through, scanned but not kept.
    TableField fields[table_columns + 2];
};

struct TableReader {
    enum class Split : std::uint8_t {
        line_start,
        in_field,
        after_spaces,
        after_separator,
        in_comment,
        in_quotes,
        quote_in_quotes,  // a quote inside quotes: the closing one, or the first of ""
    };
    Split split;
    bool decimal_comma;  // ';', tabs and spaces split fields, and ',' is the decimal mark
    bool after_cr;       // a CR ended the last line; an LF right after it belongs to it
    bool line_open;      // a line has begun and its end has not come
    TableLine line;
};

void table_reader_start(TableReader& reader, bool decimal_comma = false);

// Between two lines: the next line fed is numbered lines_before + 1. For a
// reader that is handed only some of a source's lines, each one whole.
void table_reader_resume(TableReader& reader, long lines_before);

// Takes bytes up to and including the end of one line. Returns how many it
// took; line_ready is set when reader.line then holds that whole line.
std::size_t table_reader_feed(TableReader& reader, const unsigned char* data, std::size_t size, bool& line_ready);

// At the end of the input: true when a last line with no line end is left
// in reader.line.
bool table_reader_finish(TableReader& reader);

// A kept field's text, as far as it was kept.
std::string_view table_field_text(const TableField& field);

// The field names used in messages, by column.
const char* table_field_name(int column);

// Why a line cannot be a row of the table, as the message's text after
// "FILE:LINE: "; 0 when it can. out needs table_reason_capacity characters.
constexpr std::size_t table_reason_capacity = 384;
// The hint a reason may end with, which a run gives once for each source.
constexpr std::string_view decimal_comma_hint_text = "; if its commas are decimal marks, give --decimal-comma";
std::size_t table_rejection_reason(const TableLine& line, char* out);
