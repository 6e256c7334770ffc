#include "table/plain_row.h"

#include <cstdint>

namespace {

// 10^k for k <= 22 is exact in a double, and a whole number up to 2^53 is
// too; their quotient, one correctly rounded division, is then the double
// nearest the decimal, as the strict reader's conversion gives it.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int most_fraction_digits = 22;
constexpr std::uint64_t most_exact_whole = std::uint64_t{1} << 53;

bool is_digit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// Reads one field from p up to the separator (or the end), its decimal
// point moved left by shift places (2 for a percent); returns where the
// field ended, or nullptr when it is not a plain decimal.
// Inlined into the row's loop, where it is most of the cost; the field reader
// below calls it too.
[[gnu::always_inline]] inline const char* read_field(const char* p, const char* end, double& value, int shift = 0)
{
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // Past 2^53 the digits stop being exact; one more digit still fits.
    std::uint64_t whole = 0;
    const char* const digits_start = p;
    while (p < end && is_digit(*p) && whole <= most_exact_whole) {
        whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
        ++p;
    }
    bool any_digit = p > digits_start;
    int fraction_digits = 0;
    if (p < end && *p == '.') {
        ++p;
        const char* const fraction_start = p;
        while (p < end && is_digit(*p) && whole <= most_exact_whole) {
            whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        }
        fraction_digits = static_cast<int>(p - fraction_start);
        any_digit = any_digit || fraction_digits > 0;
    }
    fraction_digits += shift;
    if (!any_digit || whole > most_exact_whole || fraction_digits > most_fraction_digits) {
        return nullptr;
    }
    // A zero has no sign, as the strict reader's scan gives it.
    value = whole == 0 ? 0.0 : static_cast<double>(whole) / exact_powers_of_ten[fraction_digits];
    if (negative && whole != 0) {
        value = -value;
    }
    return p;
}

}  // namespace

bool read_plain_row(const char* begin, const char* end, PlainRow& row)
{
    const char* p = begin;
    for (int column = 0; column < 3; ++column) {
        const char* field_end = read_field(p, end, row.value[column]);
        if (field_end == nullptr) {
            return false;
        }
        row.text[column] = p;
        row.length[column] = static_cast<std::size_t>(field_end - p);
        const bool last = column == 2;
        if (last ? field_end != end : (field_end == end || *field_end != ',')) {
            return false;
        }
        p = field_end + 1;
    }
    return true;
}

bool read_plain_field(const char* begin, const char* end, double& value)
{
    return begin < end && read_field(begin, end, value) == end;
}

bool read_plain_percent_field(const char* begin, const char* end, double& value)
{
    return begin < end && read_field(begin, end, value, 2) == end;
}
