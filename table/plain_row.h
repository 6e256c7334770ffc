// The table reader's fast path: a line that is nothing but three plain
// decimals separated by commas, the form nearly every table is written in.
// It is read in one pass, each field converted as its digits go by. Any
// other line (a header, blanks, quotes, semicolons, exponents, more digits
// than a double holds exactly, anything to complain about) is left to the
// strict reader, which gives the same values for the lines taken here.
#pragma once

#include <cstddef>

struct PlainRow {
    const char* text[3];
    std::size_t length[3];
    double value[3];
};

// [begin, end) is the line without its line end. True when it is a plain
// row: each field [+-]? (digits [. digits*] | . digits) whose digits make a
// whole number up to 2^53, with at most 22 of them after the point, so that
// both parts of digits / 10^fraction_digits are exact.
bool read_plain_row(const char* begin, const char* end, PlainRow& row);

// One field [begin, end) by the same rule: true, with its value, when the
// whole field is such a plain decimal. A row read by name takes its input
// fields this way first.
bool read_plain_field(const char* begin, const char* end, double& value);
// The same for a field in percent: the decimal as written with its point
// moved two places, the double nearest it (6.6 gives 0.066's double).
bool read_plain_percent_field(const char* begin, const char* end, double& value);
