// Text to double through std::from_chars wherever the standard library has
// it for double. libc++ gained it in 20, so the libc++ 13 that emscripten
// ships has it for integers only. There a number of at most 15 significant
// digits and a power of ten within 10^22 is one exact division or product
// of two exact doubles, so one rounding gives the correctly rounded value;
// every other number goes to strtod, which is correctly rounded in the C
// locale, which the program never leaves. strtod alone would do, but it
// works in the binary128 long double that wasm emulates, and took half of a
// table's time there.
#pragma once

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#if defined(_LIBCPP_VERSION)
// libc++ numbered its releases 13000, 14000, 15000, then 160000 onwards.
#define VELDRAN_LIBCPP_MAJOR (_LIBCPP_VERSION >= 100000 ? _LIBCPP_VERSION / 10000 : _LIBCPP_VERSION / 1000)
#define VELDRAN_HAS_DOUBLE_FROM_CHARS (VELDRAN_LIBCPP_MAJOR >= 20)
#else
#define VELDRAN_HAS_DOUBLE_FROM_CHARS 1
#endif

// The stand-in's two parts are built everywhere, so that the unit tests hold
// them to from_chars where that exists.

// The value of a plain decimal text ("0.123e4", "-56.7") when it has at
// most 15 significant digits and its power of ten lies within 10^22, so the
// value is one correctly rounded operation on exact doubles; false for any
// other text. The products and quotients are double ones only where double
// arithmetic is not carried out wider.
inline bool exact_short_decimal(const char* first, const char* last, double& value)
{
#if FLT_EVAL_METHOD != 0
    (void)first;
    (void)last;
    (void)value;
    return false;
#else
    constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+')) {
        ++p;
    }
    std::uint64_t digits = 0;
    int significant = 0;
    int scale = 0;  // the value is digits * 10^scale before the exponent
    bool any_digit = false;
    bool after_point = false;
    for (; p != last && (*p == '.' || (*p >= '0' && *p <= '9')); ++p) {
        if (*p == '.') {
            if (after_point) {
                return false;
            }
            after_point = true;
            continue;
        }
        any_digit = true;
        if (significant > 0 || *p != '0') {
            if (++significant > 15) {
                return false;
            }
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        }
        if (after_point) {
            --scale;
        }
    }
    if (!any_digit) {
        return false;
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool exponent_negative = p != last && *p == '-';
        if (p != last && (*p == '-' || *p == '+')) {
            ++p;
        }
        int exponent = 0;
        if (p == last) {
            return false;
        }
        for (; p != last && *p >= '0' && *p <= '9'; ++p) {
            if (exponent > 1000) {
                return false;
            }
            exponent = exponent * 10 + (*p - '0');
        }
        scale += exponent_negative ? -exponent : exponent;
    }
    if (p != last || scale < -22 || scale > 22) {
        return false;
    }
    const auto magnitude = static_cast<double>(digits);  // exact: below 10^15
    const double scaled = scale < 0 ? magnitude / powers_of_ten[-scale] : magnitude * powers_of_ten[scale];
    value = negative ? -scaled : scaled;
    return true;
#endif
}

// The longest text double_from_text takes.
constexpr std::size_t double_text_capacity = 2047;

// What double_from_text does where the library has no from_chars for double.
inline bool double_from_text_without_from_chars(const char* first, const char* last, double& value)
{
    if (exact_short_decimal(first, last, value)) {
        return true;
    }
    char text[double_text_capacity + 1];
    const auto length = static_cast<std::size_t>(last - first);
    if (length > double_text_capacity) {
        return false;  // outside what callers may pass; never cut a number short
    }
    bool any_nonzero_digit = false;  // in the significand: the exponent's digits do not count
    bool in_exponent = false;
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = first[i];
        in_exponent = in_exponent || first[i] == 'e' || first[i] == 'E';
        any_nonzero_digit = any_nonzero_digit || (!in_exponent && first[i] >= '1' && first[i] <= '9');
    }
    text[length] = '\0';
    const double converted = std::strtod(text, nullptr);
    if (std::isinf(converted) || (converted == 0.0 && any_nonzero_digit)) {
        return false;
    }
    value = converted;
    return true;
}

// Reads the decimal text [first, last), which holds a number and nothing
// else and at most double_text_capacity characters, into value. Returns
// false, leaving value alone, when the number lies beyond the double range
// (above it, or so small that it reads as zero).
inline bool double_from_text(const char* first, const char* last, double& value)
{
#if VELDRAN_HAS_DOUBLE_FROM_CHARS
    return std::from_chars(first, last, value).ec != std::errc::result_out_of_range;
#else
    return double_from_text_without_from_chars(first, last, value);
#endif
}
