// The report's figure text as veldran first wrote it: std::to_chars in
// scientific form to 16 significant digits, then the second rounding on that
// digit string. Kept as the reference that the integer formatter must match
// byte for byte.
#include "figure_text_by_to_chars.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int significant_digits = 16;
constexpr int field_width = 5;

std::size_t right_align(char* out, const char* text, std::size_t length)
{
    std::size_t pad = length < field_width ? field_width - length : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text, length);
    return pad + length;
}

// Rounds the 16 significant digits of |value| to a whole number of units of
// 10^-decimals. Returns the digit count; digits[] holds them, most
// significant first, with at least decimals + 1 digits (leading zeros added).
std::size_t units_at_last_place(double magnitude, int decimals, char* digits)
{
    // to_chars writes what "%.15e" writes, digit for digit, at a fraction of
    // printf's cost: the report's fields are most of the time of a batch run.
    char scientific[40];
    const char* scientific_end = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                               std::chars_format::scientific, significant_digits - 1)
                                     .ptr;
    char mantissa[significant_digits];
    mantissa[0] = scientific[0];
    std::memcpy(mantissa + 1, scientific + 2, significant_digits - 1);
    // "%.15e" always writes d.ddddddddddddddde, a sign and at least two digits.
    const char* exponent_text = scientific + significant_digits + 2;
    const bool exponent_negative = *exponent_text == '-';
    int exponent = 0;
    std::from_chars(exponent_text + 1, scientific_end, exponent);
    if (exponent_negative) {
        exponent = -exponent;
    }

    // Digit i of the mantissa has weight 10^(exponent - i); keep the ones
    // down to 10^-decimals, and round on the first one dropped.
    const int kept = exponent + decimals + 1;
    std::size_t count = 0;
    if (kept > 0) {
        for (int i = 0; i < kept; ++i) {
            digits[count++] = i < significant_digits ? mantissa[i] : '0';
        }
    }
    const char first_dropped = kept < 0 ? '0' : (kept < significant_digits ? mantissa[kept] : '0');
    if (first_dropped >= '5') {
        std::size_t i = count;
        while (i > 0 && digits[i - 1] == '9') {
            digits[--i] = '0';
        }
        if (i == 0) {
            std::memmove(digits + 1, digits, count++);
            digits[0] = '1';
        } else {
            ++digits[i - 1];
        }
    }
    const auto minimum = static_cast<std::size_t>(decimals) + 1;
    if (count < minimum) {
        const std::size_t shift = minimum - count;
        std::memmove(digits + shift, digits, count);
        std::memset(digits, '0', shift);
        count = minimum;
    }
    return count;
}

std::size_t format_finite(char* text, double value, int decimals)
{
    std::size_t length = 0;
    if (value < 0) {
        text[length++] = '-';
    }
    char digits[format_capacity];
    const std::size_t count = units_at_last_place(std::fabs(value), decimals, digits);
    const std::size_t whole = count - static_cast<std::size_t>(decimals);
    std::memcpy(text + length, digits, whole);
    length += whole;
    if (decimals > 0) {
        text[length++] = '.';
        std::memcpy(text + length, digits + whole, static_cast<std::size_t>(decimals));
        length += static_cast<std::size_t>(decimals);
    }
    return length;
}

}  // namespace

std::size_t format_number_by_to_chars(char* out, double value, int decimals)
{
    if (std::isnan(value)) {
        return right_align(out, "nan", 3);
    }
    if (std::isinf(value)) {
        return value < 0 ? right_align(out, "-inf", 4) : right_align(out, "inf", 3);
    }
    // A zero of either sign is all zeros, with no sign.
    char text[format_capacity];
    const std::size_t length = format_finite(text, value == 0 ? 0.0 : value, decimals);
    return right_align(out, text, length);
}
