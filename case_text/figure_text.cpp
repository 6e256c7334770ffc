#include "case_text/figure_text.h"

#include <cstdint>
#include <cstring>

// Both roundings are done on integers. A double is m * 2^e exactly, so its
// 16 significant digits are the integer m * 2^e * 10^s, s = 15 - E, rounded
// half to even (what printf's "%.15e" gives); in the report's range that
// product fits in 128 bits. The second rounding then drops whole decimal
// digits of that integer, half away from zero. A value the 128-bit path
// cannot hold (beyond 2^128, or below 10^-17 with many decimals shown) takes
// a path that writes out all of the double's decimal digits in a big integer.
// In the usual range (at most 10 decimals, under 10^15 units shown) the two
// roundings give what one rounding of the exact value gives, except just
// below a halfway point, so that range is done by one, in two 64-bit
// words, and the rest by the two.

namespace {

__extension__ using Wide = unsigned __int128;

constexpr int significant_digits = 16;
constexpr int field_width = 5;
constexpr std::uint64_t ten_to_15 = 1000000000000000ULL;
constexpr std::uint64_t ten_to_16 = 10000000000000000ULL;

// The value's 16 significant digits: digits * 10^(exponent - 15), with
// digits in [10^15, 10^16), or 0 for zero.
struct Decimal16 {
    std::uint64_t digits;
    int exponent;
};

constexpr Wide wide_power(unsigned base, int n)
{
    Wide p = 1;
    for (int i = 0; i < n; ++i) {
        p *= base;
    }
    return p;
}

constexpr int most_scale = 32;  // 5^32 * 2^53 is below 2^128
struct Powers {
    Wide of_5[most_scale + 1];
    Wide of_10[40];
};
constexpr Powers make_powers()
{
    Powers p{};
    for (int i = 0; i <= most_scale; ++i) {
        p.of_5[i] = wide_power(5, i);
    }
    for (int i = 0; i < 40; ++i) {
        p.of_10[i] = wide_power(10, i);
    }
    return p;
}
constexpr Powers powers = make_powers();

struct Binary {
    std::uint64_t m;  // the significand, a whole number below 2^53
    int e;            // value = m * 2^e
};

Binary binary_of(double magnitude)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) {
        return {fraction, -1074};
    }
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

int bit_length(std::uint64_t v)
{
    return 64 - __builtin_clzll(v);
}

// floor(log10 |value|), give or take one: from the binary exponent alone.
int estimated_exponent(const Binary& b)
{
    const int binary_exponent = b.e + bit_length(b.m) - 1;
    // 78913 / 2^18 is just below log10 2; exact enough for |x| < 1650.
    return (binary_exponent * 78913) >> 18;
}

// round_half_even(m * 2^e * 10^s) for 0 <= s <= most_scale; false when it
// does not fit in the 128-bit path.
bool scaled_up(const Binary& b, int s, Wide& whole, bool& round_up)
{
    const Wide product = static_cast<Wide>(b.m) * powers.of_5[s];
    const int shift = s + b.e;  // product * 2^shift
    if (shift >= 0) {
        if (shift >= 64) {
            return false;
        }
        whole = product << shift;
        round_up = false;
        return (whole >> shift) == product;
    }
    if (shift <= -128) {
        return false;
    }
    const int right = -shift;
    whole = product >> right;
    const Wide rest = product - (whole << right);
    const Wide half = static_cast<Wide>(1) << (right - 1);
    round_up = rest > half || (rest == half && (whole & 1) != 0);
    return true;
}

// round_half_even(m * 2^e / 10^d) for a whole value below 2^128.
bool scaled_down(const Binary& b, int d, Wide& whole, bool& round_up)
{
    if (b.e < 0 || b.e > 64 || bit_length(b.m) + b.e > 128 || d >= 40) {
        return false;
    }
    const Wide value = static_cast<Wide>(b.m) << b.e;
    const Wide divisor = powers.of_10[d];
    whole = value / divisor;
    const Wide rest = value - whole * divisor;
    const Wide twice = rest * 2;
    round_up = twice > divisor || (twice == divisor && (whole & 1) != 0);
    return true;
}

// The 128-bit path; false when the value is beyond it.
bool digits_by_wide(double magnitude, Decimal16& out)
{
    const Binary b = binary_of(magnitude);
    int exponent = estimated_exponent(b);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int s = significant_digits - 1 - exponent;
        Wide whole = 0;
        bool round_up = false;
        const bool fits =
            s >= 0 ? s <= most_scale && scaled_up(b, s, whole, round_up) : scaled_down(b, -s, whole, round_up);
        if (!fits) {
            return false;
        }
        if (whole >= ten_to_16) {
            ++exponent;
            continue;
        }
        if (whole < ten_to_15) {
            --exponent;
            continue;
        }
        auto digits = static_cast<std::uint64_t>(whole) + (round_up ? 1 : 0);
        if (digits == ten_to_16) {
            digits = ten_to_15;
            ++exponent;
        }
        out = {digits, exponent};
        return true;
    }
    return false;
}

// ---- Every digit, for values beyond the 128-bit path ----------------------

// A whole number in base 10^9, least significant limb first. A double's
// significand times 5^1074 has under 800 digits.
constexpr std::uint32_t limb_base = 1000000000;
constexpr int limb_capacity = 90;
struct BigDecimal {
    std::uint32_t limb[limb_capacity];
    int count;
};

void multiply(BigDecimal& n, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < n.count; ++i) {
        const std::uint64_t v = static_cast<std::uint64_t>(n.limb[i]) * factor + carry;
        n.limb[i] = static_cast<std::uint32_t>(v % limb_base);
        carry = v / limb_base;
    }
    while (carry > 0) {
        n.limb[n.count++] = static_cast<std::uint32_t>(carry % limb_base);
        carry /= limb_base;
    }
}

// Writes the decimal digits of n, most significant first; returns how many.
int decimal_digits(const BigDecimal& n, char* out)
{
    int length = 0;
    char limb_text[9];
    for (int i = n.count - 1; i >= 0; --i) {
        std::uint32_t v = n.limb[i];
        for (int k = 8; k >= 0; --k) {
            limb_text[k] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        int start = 0;
        if (length == 0) {
            while (start < 8 && limb_text[start] == '0') {
                ++start;
            }
        }
        std::memcpy(out + length, limb_text + start, static_cast<std::size_t>(9 - start));
        length += 9 - start;
    }
    return length;
}

Decimal16 digits_by_big_integer(double magnitude)
{
    const Binary b = binary_of(magnitude);
    BigDecimal n{};
    n.limb[0] = static_cast<std::uint32_t>(b.m % limb_base);
    n.limb[1] = static_cast<std::uint32_t>(b.m / limb_base % limb_base);
    n.limb[2] = static_cast<std::uint32_t>(b.m / limb_base / limb_base);
    n.count = n.limb[2] != 0 ? 3 : (n.limb[1] != 0 ? 2 : 1);
    // value = m * 2^e, or m * 5^-e * 10^e for a negative e.
    const bool up = b.e >= 0;
    for (int left = up ? b.e : -b.e; left > 0;) {
        const int step = left < 13 ? left : 13;  // 5^13 and 2^13 keep a limb's product in 64 bits
        std::uint32_t factor = 1;
        for (int i = 0; i < step; ++i) {
            factor *= up ? 2 : 5;
        }
        multiply(n, factor);
        left -= step;
    }
    char text[limb_capacity * 9];
    const int length = decimal_digits(n, text);
    const int exponent = length - 1 + (up ? 0 : b.e);
    std::uint64_t digits = 0;
    for (int i = 0; i < significant_digits; ++i) {
        digits = digits * 10 + static_cast<std::uint64_t>(i < length ? text[i] - '0' : 0);
    }
    bool round_up = false;
    if (length > significant_digits) {
        const char first_dropped = text[significant_digits];
        bool rest_nonzero = false;
        for (int i = significant_digits + 1; i < length; ++i) {
            rest_nonzero = rest_nonzero || text[i] != '0';
        }
        round_up = first_dropped > '5' || (first_dropped == '5' && (rest_nonzero || digits % 2 != 0));
    }
    digits += round_up ? 1 : 0;
    if (digits == ten_to_16) {
        return {ten_to_15, exponent + 1};
    }
    return {digits, exponent};
}

// ---- The second rounding and the text ---------------------------------------

std::uint64_t ten_to(int n)
{
    return static_cast<std::uint64_t>(powers.of_10[n]);
}

// v / 10^n for n from 1 to 16, each a division by a constant, which the
// compiler turns into a multiplication: a division by a variable costs
// more than the rest of a figure's digits.
std::uint64_t without_last_digits(std::uint64_t v, int n)
{
    switch (n) {
    case 1:
        return v / 10ULL;
    case 2:
        return v / 100ULL;
    case 3:
        return v / 1000ULL;
    case 4:
        return v / 10000ULL;
    case 5:
        return v / 100000ULL;
    case 6:
        return v / 1000000ULL;
    case 7:
        return v / 10000000ULL;
    case 8:
        return v / 100000000ULL;
    case 9:
        return v / 1000000000ULL;
    case 10:
        return v / 10000000000ULL;
    case 11:
        return v / 100000000000ULL;
    case 12:
        return v / 1000000000000ULL;
    case 13:
        return v / 10000000000000ULL;
    case 14:
        return v / 100000000000000ULL;
    case 15:
        return v / 1000000000000000ULL;
    default:
        return v / 10000000000000000ULL;
    }
}

// Writes v with exactly count digits (leading zeros); count >= its length.
void write_digits(char* out, std::uint64_t v, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

int digit_count(std::uint64_t v)
{
    int count = 1;
    while (count < 20 && v >= ten_to(count)) {
        ++count;
    }
    return count;
}

// The digits of |value| in units of 10^-decimals, at least decimals + 1 of
// them: the 16 digits rounded half away from zero at that place, or, when
// they all stay, followed by zeros. Returns their count.
std::size_t units_at_last_place(const Decimal16& d, int decimals, char* digits)
{
    const int kept = d.exponent + decimals + 1;
    const int minimum = decimals + 1;
    if (d.digits == 0 || kept < 0) {
        std::memset(digits, '0', static_cast<std::size_t>(minimum));
        return static_cast<std::size_t>(minimum);
    }
    if (kept >= significant_digits) {
        // Nothing dropped: the digits, then zeros down to the last place.
        const int zeros = kept - significant_digits;
        const int lead = minimum > kept ? minimum - kept : 0;
        std::memset(digits, '0', static_cast<std::size_t>(lead));
        write_digits(digits + lead, d.digits, significant_digits);
        std::memset(digits + lead + significant_digits, '0', static_cast<std::size_t>(zeros));
        const int count = lead + kept;
        return static_cast<std::size_t>(count);
    }
    const int dropped = significant_digits - kept;
    std::uint64_t units = without_last_digits(d.digits, dropped);
    if (d.digits - units * ten_to(dropped) >= ten_to(dropped) / 2) {
        ++units;
    }
    const int length = digit_count(units);
    const int count = length > minimum ? length : minimum;
    write_digits(digits, units, count);
    return static_cast<std::size_t>(count);
}

Decimal16 sixteen_digits(double magnitude, int decimals)
{
    if (magnitude == 0) {
        return {0, 0};
    }
    Decimal16 d{};
    if (digits_by_wide(magnitude, d)) {
        return d;
    }
    // Below 10^-17, 15 or fewer decimals show only zeros.
    if (magnitude < 1e-17 && decimals <= 15) {
        return {0, 0};
    }
    return digits_by_big_integer(magnitude);
}

std::size_t right_align(char* out, const char* text, std::size_t length)
{
    const std::size_t pad = length < field_width ? field_width - length : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text, length);
    return pad + length;
}

std::size_t format_finite(char* text, double value, int decimals)
{
    std::size_t length = 0;
    double magnitude = value;
    if (value < 0) {
        text[length++] = '-';
        magnitude = -value;
    }
    char digits[format_capacity];
    const std::size_t count = units_at_last_place(sixteen_digits(magnitude, decimals), decimals, digits);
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

// ---- The usual range, by one rounding ---------------------------------------

// Two digits at a time, as the figures' digits are written in the usual range.
struct DigitPairs {
    char text[200];
};
constexpr DigitPairs make_digit_pairs()
{
    DigitPairs p{};
    for (std::size_t i = 0; i < 100; ++i) {
        p.text[2 * i] = static_cast<char>('0' + i / 10);
        p.text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return p;
}
constexpr DigitPairs digit_pairs = make_digit_pairs();

// The digits of v, 0 < v <= 10^15, from its bit length: no loop.
int usual_digit_count(std::uint64_t v)
{
    // 1233 / 4096 is just above log10 2: t is the count or one less.
    const int t = (bit_length(v) * 1233) >> 12;
    return t + (v >= ten_to(t) ? 1 : 0);
}

// Writes the last count digits (at most 8) of v, leading zeros as needed,
// ending at end: in 32 bits, whose divisions by 100 cost least.
void write_few_digits_back(char* end, std::uint32_t v, int count)
{
    while (count >= 2) {
        const std::uint32_t pair = (v % 100) * 2;
        v /= 100;
        end -= 2;
        end[0] = digit_pairs.text[pair];
        end[1] = digit_pairs.text[pair + 1];
        count -= 2;
    }
    if (count == 1) {
        end[-1] = static_cast<char>('0' + v % 10);
    }
}

// Writes the last count digits of v (leading zeros as needed), ending at end.
void write_digits_back(char* end, std::uint64_t v, int count)
{
    constexpr std::uint64_t ten_to_8 = 100000000;
    while (count > 8) {
        write_few_digits_back(end, static_cast<std::uint32_t>(v % ten_to_8), 8);
        v /= ten_to_8;
        end -= 8;
        count -= 8;
    }
    write_few_digits_back(end, static_cast<std::uint32_t>(v), count);
}

constexpr int usual_most_decimals = 10;  // 5^10 is below 2^24, so m 5^decimals below 2^77
constexpr int usual_most_shift = 63;     // the units and their rest in one 64-bit word each
constexpr std::uint64_t usual_units_limit = ten_to_15;

// a b as the high and low 64-bit words of the product, from 32-bit halves:
// here, where the 128-bit type's products and shifts are library calls on
// some targets (wasm), its words cost less.
struct TwoWords {
    std::uint64_t high;
    std::uint64_t low;
};
TwoWords product_of(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t mask = 0xffffffffU;
    const std::uint64_t low_low = (a & mask) * (b & mask);
    const std::uint64_t low_high = (a & mask) * (b >> 32);
    const std::uint64_t high_low = (a >> 32) * (b & mask);
    const std::uint64_t high_high = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (low_low >> 32) + (low_high & mask) + (high_low & mask);
    return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32), (middle << 32) | (low_low & mask)};
}

// magnitude x 10^decimals = q + f exactly: the integer m 5^decimals shifted by
// e + decimals. When q has k digits (1 <= k <= 15), the 16 significant digits
// are a grid of 10^(k-16) units, with 1/2 on it, so rounding to them and then
// rounding half away from zero at the unit gives q + 1 when f >= 1/2, and q
// when f lies more than one step of the grid below 1/2; in between, and
// outside this range, the two roundings are done as they are written. A
// normal double's m is at least 2^52, above 10^15, so a whole number of
// units (e + decimals >= 0) is outside it; so is a shift of more than 63,
// which only values below 2^-11 / 10^decimals have.
bool units_by_one_rounding(double magnitude, int decimals, std::uint64_t& units)
{
    if (decimals > usual_most_decimals) {
        return false;
    }
    const Binary b = binary_of(magnitude);
    const int right = -(b.e + decimals);
    if (right <= 0 || right > usual_most_shift) {
        return false;
    }
    // m 5^decimals as high:low, from m's two 32-bit halves.
    const auto five_to = static_cast<std::uint64_t>(powers.of_5[decimals]);
    const std::uint64_t upper = (b.m >> 32) * five_to;  // below 2^45
    const std::uint64_t lower = (b.m & 0xffffffffU) * five_to;
    const std::uint64_t low = (upper << 32) + lower;
    const std::uint64_t high = (upper >> 32) + (low < lower ? 1 : 0);
    // q = high:low >> right, which must be below 10^15 (so high >> right is 0).
    if ((high >> right) != 0) {
        return false;
    }
    const std::uint64_t below = (std::uint64_t{1} << right) - 1;
    const std::uint64_t q = (low >> right) | (high << (64 - right));
    if (q == 0 || q >= usual_units_limit) {
        return false;
    }
    const std::uint64_t rest = low & below;
    const std::uint64_t half = std::uint64_t{1} << (right - 1);
    if (rest >= half) {
        units = q + 1;
        return true;
    }
    // (1/2 - f) 10^(16-k) <= 1: near enough to 1/2 for the first rounding to reach it.
    const int k = usual_digit_count(q);
    const TwoWords near = product_of(half - rest, ten_to(significant_digits - k));
    if (near.high == 0 && near.low <= (std::uint64_t{1} << right)) {
        return false;
    }
    units = q;
    return true;
}

// The report's field for a value of the usual range, or 0 for any other.
std::size_t format_usual(char* out, double value, int decimals)
{
    const bool negative = value < 0;
    std::uint64_t units = 0;
    if (!units_by_one_rounding(negative ? -value : value, decimals, units)) {
        return 0;
    }
    const int length = usual_digit_count(units);
    const int count = length > decimals ? length : decimals + 1;
    const int whole = count - decimals;
    const int text_length = (negative ? 1 : 0) + count + (decimals > 0 ? 1 : 0);
    const int pad = text_length < field_width ? field_width - text_length : 0;
    std::memset(out, ' ', static_cast<std::size_t>(pad));
    char* at = out + pad;
    if (negative) {
        *at++ = '-';
    }
    const std::uint64_t whole_units = decimals > 0 ? without_last_digits(units, decimals) : units;
    write_digits_back(at + whole, whole_units, whole);
    if (decimals > 0) {
        at[whole] = '.';
        write_digits_back(at + whole + 1 + decimals, units - whole_units * ten_to(decimals), decimals);
    }
    return static_cast<std::size_t>(pad) + static_cast<std::size_t>(text_length);
}

}  // namespace

std::size_t format_number(char* out, double value, int decimals)
{
    if (value != value) {
        return right_align(out, "nan", 3);
    }
    if (value > 1.7976931348623157e308 || value < -1.7976931348623157e308) {
        return value < 0 ? right_align(out, "-inf", 4) : right_align(out, "inf", 3);
    }
    if (const std::size_t length = format_usual(out, value, decimals); length > 0) {
        return length;
    }
    // A zero of either sign is all zeros, with no sign.
    char text[format_capacity];
    const std::size_t length = format_finite(text, value == 0 ? 0.0 : value, decimals);
    return right_align(out, text, length);
}

std::size_t format_figure(char* out, double value, int decimals)
{
    const std::size_t length = format_number(out, value, decimals);
    std::size_t start = 0;
    while (start < length && out[start] == ' ') {
        ++start;
    }
    if (start > 0) {
        std::memmove(out, out + start, length - start);
    }
    return length - start;
}

// ---- A column's figure: fixed where it can show itself, an exponent where not

namespace {

// Whether a fixed text shows a digit other than 0.
bool shows_a_digit(const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] >= '1' && text[i] <= '9') {
            return true;
        }
    }
    return false;
}

}  // namespace

std::size_t format_exponent(char* out, double value, int digits)
{
    std::size_t at = 0;
    double magnitude = value;
    if (value < 0) {
        out[at++] = '-';
        magnitude = -value;
    }
    // The 16 significant digits, then rounded half away from zero to the
    // digits shown: the two roundings of every fixed figure.
    const Decimal16 d = sixteen_digits(magnitude, significant_digits);
    int exponent = d.exponent;
    std::uint64_t kept = d.digits;
    if (d.digits != 0) {
        const int dropped = significant_digits - digits;
        kept = without_last_digits(d.digits, dropped);
        if (d.digits - kept * ten_to(dropped) >= ten_to(dropped) / 2) {
            ++kept;
        }
        if (kept == ten_to(digits)) {
            kept = ten_to(digits - 1);
            ++exponent;
        }
    }
    char text[significant_digits] = {};
    write_digits(text, kept, digits);
    out[at++] = text[0];
    if (digits > 1) {
        out[at++] = '.';
        std::memcpy(out + at, text + 1, static_cast<std::size_t>(digits - 1));
        at += static_cast<std::size_t>(digits - 1);
    }
    out[at++] = 'e';
    out[at++] = exponent < 0 ? '-' : '+';
    const int e = exponent < 0 ? -exponent : exponent;
    if (e >= 100) {
        out[at++] = static_cast<char>('0' + e / 100);
    }
    out[at++] = static_cast<char>('0' + e / 10 % 10);
    out[at++] = static_cast<char>('0' + e % 10);
    return at;
}

std::size_t format_column_figure(char* out, double value, int decimals)
{
    const double magnitude = value < 0 ? -value : value;
    // The usual figures take format_figure's path and bytes unchanged.
    if (magnitude >= 1.0 && magnitude < fixed_notation_limit) {
        return format_figure(out, value, decimals);
    }
    if (magnitude >= fixed_notation_limit && magnitude <= 1.7976931348623157e308) {
        return format_exponent(out, value, exponent_digits);
    }
    const std::size_t length = format_figure(out, value, decimals);
    if (value == 0 || !(magnitude <= 1.7976931348623157e308) || shows_a_digit(out, length)) {
        return length;
    }
    return format_exponent(out, value, exponent_digits);
}

std::size_t format_significant_figure(char* out, double value, int decimals)
{
    const double magnitude = value < 0 ? -value : value;
    if (decimals > most_fixed_significant_decimals && magnitude > 0) {
        return format_exponent(out, value, exponent_digits);
    }
    return format_column_figure(out, value, decimals);
}
