// A figure's text, as the report and the table print it.
#pragma once

#include <cstddef>

// Writes value the way the report's "%5.<decimals>f" fields show it: first
// rounded to 16 significant digits, then that digit string rounded half away
// from zero at the last place shown; right-aligned in at least 5 characters.
// A zero of either sign has no sign; inf, -inf and nan are spelled out.
// Returns the length written; out needs room for format_capacity characters.
constexpr std::size_t format_capacity = 400;
std::size_t format_number(char* out, double value, int decimals);

// The same digits without the padding, as table mode writes them.
std::size_t format_figure(char* out, double value, int decimals);

// A figure as a column shows it: in fixed notation with its decimals where
// its magnitude is below 10^15 and it does not round to zero there (the
// bytes of format_figure); otherwise, for any value but zero, in exponent
// notation with six significant digits (1.49233e-43, -3.36100e+61), so that
// no figure but a zero prints as zero and none is longer than
// column_figure_limit characters with at most six decimals (18 and the
// decimals with more). No padding.
constexpr double fixed_notation_limit = 1e15;
constexpr int exponent_digits = 6;
constexpr std::size_t column_figure_limit = 24;
std::size_t format_column_figure(char* out, double value, int decimals);

// A figure of six significant digits given by decimals
// (significant_decimals): in fixed notation from 10^-9 to below 10^15, with
// at most 14 decimals, and outside that range with an exponent.
constexpr int most_fixed_significant_decimals = 14;
std::size_t format_significant_figure(char* out, double value, int decimals);

// value with digits significant digits and an exponent of at least two
// digits: its 16 significant digits rounded half away from zero, as every
// figure is rounded. "1.49233e-43".
std::size_t format_exponent(char* out, double value, int digits);
