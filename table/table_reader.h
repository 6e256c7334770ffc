// The table reader: bytes in, one line of fields out at a time. It is fed
// whatever a read returned, so a line may arrive in pieces of any size, and
// it keeps only a bounded part of each field, so memory stays the same
// whatever the length of a line or of the input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dialogue/number_scanner.h"

// A number in a table is a measurement; no measurement is written with more
// characters than this, and a longer field is rejected rather than cut.
constexpr std::size_t table_field_capacity = 1024;
constexpr int table_columns = 3;

struct TableField {
    std::size_t length;  // every character of the field, kept or not
    bool is_number;      // the strict grammar holds for every character so far
    NumberScan scan;     // the dialogue's own scan, so a value is the same double
    double value;        // for the three columns, once the field has ended as a number
    char text[table_field_capacity];
};

struct TableLine {
    long number;       // counted from 1 in its source
    bool blank;        // nothing but spaces and tabs
    bool comment;      // the first character that is neither is '#'
    bool all_numbers;  // every field, kept or not, a number by the strict grammar
    bool any_number;   // at least one field a number: a data line, even if a bad one
    long field_count;  // every field, past the kept ones too
    // The three columns, the first field too many (for its message), and one
    // that every later field passes through, scanned but not kept.
    TableField fields[table_columns + 2];
};

struct TableReader {
    enum class Split : std::uint8_t { line_start, in_field, after_spaces, after_separator, in_comment };
    Split split;
    bool after_cr;   // a CR ended the last line; an LF right after it belongs to it
    bool line_open;  // a line has begun and its end has not come
    TableLine line;
};

void table_reader_start(TableReader& reader);

// Between two lines: the next line fed is numbered lines_before + 1. For a
// reader that is handed only some of a source's lines, each one whole.
void table_reader_resume(TableReader& reader, long lines_before);

// Takes bytes up to and including the end of one line. Returns how many it
// took; line_ready is set when reader.line then holds that whole line.
std::size_t table_reader_feed(TableReader& reader, const unsigned char* data, std::size_t size, bool& line_ready);

// At the end of the input: true when a last line with no line end is left
// in reader.line.
bool table_reader_finish(TableReader& reader);

// The field names used in messages, by column.
const char* table_field_name(int column);

// Why a line cannot be a row of the table, as the message's text after
// "FILE:LINE: "; 0 when it can. out needs table_reason_capacity characters.
constexpr std::size_t table_reason_capacity = 256;
std::size_t table_rejection_reason(const TableLine& line, char* out);
