// veldran's software extended type: the x87's extended format (a 64-bit
// significand with an explicit integer bit, a 15-bit exponent, round to
// nearest with ties to even) in plain integer arithmetic, for targets whose
// long double is another format. Every operation rounds its exact result once,
// as an x87 instruction with precision control at 64 bits does, so a build
// with this type prints the digits of a build with the x87's long double:
//  - subnormal results are rounded once at their own position, and results
//    beyond the range become infinities;
//  - infinities and NaNs follow the x87's rules: an invalid operation gives
//    the default NaN (negative, significand 0xC000000000000000), a NaN operand
//    is passed on quiet, and of two NaNs a quiet one before a signalling one,
//    then the larger significand, then the positive one;
//  - the conversions to float and to double round once, directly, as the
//    x87's stores do; a NaN keeps its sign and the top of its significand.
// The value is held as the x87 holds it (the significand, and the 16 bits of
// sign and biased exponent, here in a word of their own), so on x86 it
// converts to and from long double bit for bit; the tests hold it against the
// x87 that way.
//
// The 64x64-bit products use unsigned __int128 where the target multiplies
// it in instructions, and 32-bit halves of their own elsewhere (wasm, whose
// every 128-bit product is a library call). The 128/64-bit quotients use
// x86-64's divq, and elsewhere two 64-bit divides of the halves: no other
// target divides 128 bits in an instruction, and unsigned __int128's
// division is then the compiler's __udivti3, a general 128/128-bit routine,
// a call where the quotient here is known to fit 64 bits.
// VELDRAN_EXTENDED_NO_ASM (no divq) and VELDRAN_EXTENDED_PORTABLE_WIDE (the
// halves for both) choose the other targets' ways, which the tests build.
#pragma once

#include <algorithm>
#include <bit>
#include <cfloat>
#include <compare>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SIZEOF_INT128__) && !defined(__wasm__) && !defined(VELDRAN_EXTENDED_PORTABLE_WIDE)
#define VELDRAN_EXTENDED_HAS_INT128 1
#endif

// The fast paths inline into their callers; the rare ones (special values,
// subnormals, overflow) stay out of the way.
#if defined(__GNUC__) || defined(__clang__)
#define VELDRAN_EXTENDED_INLINE [[gnu::always_inline]] inline
#define VELDRAN_EXTENDED_RARE [[gnu::noinline, gnu::cold]]
#else
#define VELDRAN_EXTENDED_INLINE inline
#define VELDRAN_EXTENDED_RARE
#endif

namespace software_extended {

// std::bit_cast where the standard library has it; emscripten's libc++
// lacks it, and the compilers' builtin behind it is as constexpr.
template <class To, class From>
constexpr To bits_as(const From& from)
{
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

#ifdef VELDRAN_EXTENDED_HAS_INT128
__extension__ using Uint128 = unsigned __int128;  // a GCC and Clang extension, so not pedantic
#endif

// A 128-bit unsigned number as two halves.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

// The full product of two 64-bit numbers from four 32-bit products.
constexpr Wide multiply_portable(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t mask = 0xffffffffU;
    const std::uint64_t low_low = (a & mask) * (b & mask);
    const std::uint64_t low_high = (a & mask) * (b >> 32);
    const std::uint64_t high_low = (a >> 32) * (b & mask);
    const std::uint64_t high_high = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (low_low >> 32) + (low_high & mask) + (high_low & mask);
    return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32), (middle << 32) | (low_low & mask)};
}

struct Quotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (high:low) / divisor for a divisor with its top bit set and high < divisor,
// so that the quotient fits 64 bits: two steps of schoolbook division in
// 32-bit digits (Knuth's Algorithm D; Hacker's Delight, divlu).
constexpr Quotient divide_portable(std::uint64_t high, std::uint64_t low, std::uint64_t divisor)
{
    const std::uint64_t base = 1ULL << 32;
    const std::uint64_t divisor_high = divisor >> 32;
    const std::uint64_t divisor_low = divisor & (base - 1);
    const std::uint64_t low_high = low >> 32;
    const std::uint64_t low_low = low & (base - 1);

    std::uint64_t q1 = high / divisor_high;
    std::uint64_t estimate_rest = high - q1 * divisor_high;
    while (q1 >= base || q1 * divisor_low > ((estimate_rest << 32) | low_high)) {
        --q1;
        estimate_rest += divisor_high;
        if (estimate_rest >= base) {
            break;
        }
    }
    const std::uint64_t partial = (high << 32) + low_high - q1 * divisor;  // modulo 2^64, as the algorithm needs
    std::uint64_t q0 = partial / divisor_high;
    estimate_rest = partial - q0 * divisor_high;
    while (q0 >= base || q0 * divisor_low > ((estimate_rest << 32) | low_low)) {
        --q0;
        estimate_rest += divisor_high;
        if (estimate_rest >= base) {
            break;
        }
    }
    return {(q1 << 32) + q0, (partial << 32) + low_low - q0 * divisor};
}

constexpr Wide multiply(std::uint64_t a, std::uint64_t b)
{
#ifdef VELDRAN_EXTENDED_HAS_INT128
    const Uint128 product = static_cast<Uint128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    return multiply_portable(a, b);
#endif
}

constexpr Quotient divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor)
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(VELDRAN_EXTENDED_PORTABLE_WIDE) && \
    !defined(VELDRAN_EXTENDED_NO_ASM)
    // The one instruction, where __udivti3 would be a call and tests.
    if (!std::is_constant_evaluated()) {
        std::uint64_t quotient = 0;
        std::uint64_t remainder = 0;
        __asm__("divq %[divisor]" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), [divisor] "rm"(divisor));
        return {quotient, remainder};
    }
#endif
    return divide_portable(high, low, divisor);
}

constexpr int exponent_bias = 16383;
constexpr int special_exponent = 0x7fff;  // infinities and NaNs
constexpr std::uint64_t integer_bit = 1ULL << 63;
constexpr std::uint64_t quiet_bit = 1ULL << 62;
constexpr std::uint64_t half = 1ULL << 63;  // of a rest word: half a unit in the last place

// A sign as it stands in the sign-and-exponent word: 0 or sign_bit.
using Sign = std::uint64_t;
constexpr Sign sign_bit = 0x8000;

// A finite non-zero value unpacked: significand * 2^(exponent - bias - 63),
// with the significand's top bit set; a subnormal's exponent is below 1.
struct Unpacked {
    Sign sign;
    int exponent;
    std::uint64_t significand;
};

class Extended {
public:
    constexpr Extended() = default;

    // Exact, as the x87 loads them; a signalling NaN arrives quiet.
    constexpr Extended(double value)  // NOLINT(google-explicit-constructor): widens as long double does
    {
        const auto bits = bits_as<std::uint64_t>(value);
        *this = from_binary(bits >> 63, static_cast<int>((bits >> 52) & 0x7ff), bits & ((1ULL << 52) - 1), 52, 1023);
    }
    constexpr Extended(float value)  // NOLINT(google-explicit-constructor): widens as long double does
    {
        const auto bits = bits_as<std::uint32_t>(value);
        *this = from_binary(bits >> 31, static_cast<int>((bits >> 23) & 0xff), bits & ((1U << 23) - 1), 23, 127);
    }
    // Exact for every integer up to 64 bits.
    template <std::integral Integer>
    constexpr Extended(Integer value)  // NOLINT(google-explicit-constructor): widens as long double does
    {
        bool negative = false;
        if constexpr (std::is_signed_v<Integer>) {
            negative = value < 0;
        }
        const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        if (magnitude != 0) {
            const int shift = std::countl_zero(magnitude);
            *this = from_fields(negative, exponent_bias + 63 - shift, magnitude << shift);
        }
    }

    // Rounded once to the nearest float or double, ties to even, beyond the
    // range to infinity, below it to a subnormal or a signed zero.
    explicit constexpr operator double() const { return bits_as<double>(to_binary<52, 1023>()); }
    explicit constexpr operator float() const
    {
        return bits_as<float>(static_cast<std::uint32_t>(to_binary<23, 127>()));
    }

    // The raw fields, as the x87 stores them in memory.
    static constexpr Extended from_fields(bool negative, int exponent, std::uint64_t significand)
    {
        return pack(negative ? sign_bit : 0, exponent, significand);
    }
    [[nodiscard]] constexpr std::uint64_t significand() const { return significand_; }
    [[nodiscard]] constexpr std::uint16_t sign_exponent() const { return static_cast<std::uint16_t>(sign_exponent_); }
    [[nodiscard]] constexpr int exponent() const { return static_cast<int>(sign_exponent_ & special_exponent); }
    [[nodiscard]] constexpr bool negative() const { return (sign_exponent_ & sign_bit) != 0; }
    [[nodiscard]] constexpr Sign sign() const { return sign_exponent_ & sign_bit; }
    [[nodiscard]] constexpr bool is_nan() const { return exponent() == special_exponent && (significand_ << 1) != 0; }
    [[nodiscard]] constexpr bool is_zero() const { return exponent() == 0 && significand_ == 0; }
    // A normal number: the operands of every fast path.
    [[nodiscard]] constexpr bool is_normal() const
    {
        return static_cast<unsigned>(exponent() - 1) < static_cast<unsigned>(special_exponent - 1);
    }

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
    // Where long double is this format, bit for bit both ways (for the tests).
    Extended(long double value)  // NOLINT(google-explicit-constructor): as exact as the others
    {
        std::uint16_t sign_exponent = 0;
        std::memcpy(&significand_, &value, sizeof significand_);
        std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&value) + sizeof significand_, sizeof sign_exponent);
        sign_exponent_ = sign_exponent;
    }
    explicit operator long double() const
    {
        long double value = 0;
        std::memcpy(&value, &significand_, sizeof significand_);
        const std::uint16_t sign_exponent = this->sign_exponent();
        std::memcpy(reinterpret_cast<char*>(&value) + sizeof significand_, &sign_exponent, sizeof sign_exponent);
        return value;
    }
#endif

    friend constexpr Extended operator-(const Extended& value)
    {
        return pack(value.sign() ^ sign_bit, value.exponent(), value.significand_);
    }
    VELDRAN_EXTENDED_INLINE friend constexpr Extended operator+(const Extended& a, const Extended& b)
    {
        return add(a, b, false);
    }
    VELDRAN_EXTENDED_INLINE friend constexpr Extended operator-(const Extended& a, const Extended& b)
    {
        return add(a, b, true);
    }
    VELDRAN_EXTENDED_INLINE friend constexpr Extended operator*(const Extended& a, const Extended& b)
    {
        if (a.is_normal() && b.is_normal()) [[likely]] {
            return multiply_unpacked(a.sign() ^ b.sign(), a.exponent(), a.significand_, b.exponent(), b.significand_);
        }
        return multiply_special(a, b);
    }
    VELDRAN_EXTENDED_INLINE friend constexpr Extended operator/(const Extended& a, const Extended& b)
    {
        if (a.is_normal() && b.is_normal()) [[likely]] {
            return divide_unpacked(a.sign() ^ b.sign(), a.exponent(), a.significand_, b.exponent(), b.significand_);
        }
        return divide_special(a, b);
    }
    Extended& operator+=(const Extended& other)
    {
        return *this = *this + other;
    }
    Extended& operator-=(const Extended& other)
    {
        return *this = *this - other;
    }
    Extended& operator*=(const Extended& other)
    {
        return *this = *this * other;
    }
    Extended& operator/=(const Extended& other)
    {
        return *this = *this / other;
    }

    // As the x87 compares: a NaN is unordered, and -0 equals +0.
    friend constexpr bool operator==(const Extended& a, const Extended& b)
    {
        if (a.is_nan() || b.is_nan()) {
            return false;
        }
        return (a.significand_ == b.significand_ && a.sign_exponent_ == b.sign_exponent_) ||
               (a.is_zero() && b.is_zero());
    }
    friend constexpr std::partial_ordering operator<=>(const Extended& a, const Extended& b)
    {
        if (a.is_nan() || b.is_nan()) {
            return std::partial_ordering::unordered;
        }
        const OrderKey x = order_key(a);
        const OrderKey y = order_key(b);
        return x.high != y.high ? x.high <=> y.high : x.low <=> y.low;
    }

private:
    // A value's place in the order as a signed 80-bit integer: canonical
    // encodings order as (exponent, significand), subnormals (exponent 0)
    // below the normals, so the magnitude is that pair, negated for a
    // negative value (and -0 is 0). No branch on the signs.
    struct OrderKey {
        std::int64_t high;
        std::uint64_t low;
    };
    static constexpr OrderKey order_key(const Extended& value)
    {
        const std::uint64_t negative_mask = 0 - (value.sign() >> 15);
        const std::uint64_t low = (value.significand_ ^ negative_mask) + (negative_mask & 1);
        const std::uint64_t carry = low == 0 && negative_mask != 0 ? 1 : 0;
        const std::uint64_t high = (static_cast<std::uint64_t>(value.exponent()) ^ negative_mask) + carry;
        return {static_cast<std::int64_t>(high), low};
    }

    std::uint64_t significand_ = 0;
    // The x87's 16 bits of sign and exponent, in a full word: a value then
    // travels in two whole registers, with nothing to merge or mask.
    std::uint64_t sign_exponent_ = 0;

    static constexpr Extended pack(Sign sign, int exponent, std::uint64_t significand)
    {
        Extended result;
        result.significand_ = significand;
        result.sign_exponent_ = sign | static_cast<std::uint64_t>(static_cast<unsigned>(exponent));
        return result;
    }
    static constexpr Extended infinity(Sign sign)
    {
        return pack(sign, special_exponent, integer_bit);
    }
    // The x87's default NaN, the result of an invalid operation.
    static constexpr Extended default_nan()
    {
        return from_fields(true, special_exponent, integer_bit | quiet_bit);
    }
    static constexpr Extended quiet(const Extended& nan)
    {
        return pack(nan.sign(), special_exponent, nan.significand_ | quiet_bit);
    }
    // The NaN an operation with a NaN operand gives: a quiet one before a
    // signalling one, else the larger significand (the positive one on a tie).
    VELDRAN_EXTENDED_RARE static constexpr Extended propagate_nan(Extended a, Extended b)
    {
        if (!b.is_nan()) {
            return quiet(a);
        }
        if (!a.is_nan()) {
            return quiet(b);
        }
        const bool a_quiet = (a.significand_ & quiet_bit) != 0;
        const bool b_quiet = (b.significand_ & quiet_bit) != 0;
        if (a_quiet != b_quiet) {
            return a_quiet ? a : b;
        }
        if (a.significand_ == b.significand_) {
            return quiet(a.negative() ? b : a);
        }
        return quiet(b.significand_ > a.significand_ ? b : a);
    }

    // A finite non-zero value with its subnormal significand shifted up.
    static constexpr Unpacked unpack(const Extended& value)
    {
        if (value.exponent() != 0) {
            return {value.sign(), value.exponent(), value.significand_};
        }
        const int shift = std::countl_zero(value.significand_);
        return {value.sign(), 1 - shift, value.significand_ << shift};
    }

    // Rounds significand + rest / 2^64 (in units of the significand's last
    // place; its top bit set) at the given biased exponent: to nearest, ties
    // to even, at the last place of a normal number, at a subnormal's own
    // last place below exponent 1, and to infinity beyond the range.
    VELDRAN_EXTENDED_INLINE static constexpr Extended round_and_pack(Sign sign, int exponent, std::uint64_t significand,
                                                                     std::uint64_t rest)
    {
        if (static_cast<unsigned>(exponent - 1) >= static_cast<unsigned>(special_exponent - 1)) [[unlikely]] {
            return round_beyond_normal(sign, exponent, significand, rest);
        }
        // Adding just under half (or exactly half when the significand is odd)
        // carries exactly when the rest rounds up.
        const std::uint64_t rest_sum = rest + (half - 1 + (significand & 1));
        significand += rest_sum < rest ? 1 : 0;
        if (significand == 0) [[unlikely]] {
            ++exponent;
            if (exponent == special_exponent) {
                return infinity(sign);
            }
            significand = integer_bit;
        }
        return pack(sign, exponent, significand);
    }

    VELDRAN_EXTENDED_RARE static constexpr Extended round_beyond_normal(Sign sign, int exponent,
                                                                        std::uint64_t significand, std::uint64_t rest)
    {
        if (exponent >= special_exponent) {
            return infinity(sign);
        }
        // Subnormal: shift right to exponent 1, the bits shifted out of the
        // rest kept as a sticky bit at its bottom.
        const int shift = 1 - exponent;
        if (shift >= 128) {
            rest = 1;
            significand = 0;
        } else if (shift >= 64) {
            const int within = shift - 64;
            const std::uint64_t lost = (within == 0 ? 0 : significand << (64 - within)) | rest;
            rest = (within == 0 ? significand : significand >> within) | (lost != 0 ? 1 : 0);
            significand = 0;
        } else {
            const std::uint64_t lost = rest << (64 - shift);
            rest = (significand << (64 - shift)) | (rest >> shift) | (lost != 0 ? 1 : 0);
            significand >>= shift;
        }
        const std::uint64_t rest_sum = rest + (half - 1 + (significand & 1));
        significand += rest_sum < rest ? 1 : 0;
        // Rounded up to 2^63 it is the smallest normal number, exponent 1.
        return pack(sign, static_cast<int>(significand >> 63), significand);
    }

    VELDRAN_EXTENDED_INLINE static constexpr Extended multiply_unpacked(Sign sign, int a_exponent,
                                                                        std::uint64_t a_significand, int b_exponent,
                                                                        std::uint64_t b_significand)
    {
        const Wide product = multiply(a_significand, b_significand);
        // The product is in [2^126, 2^128): shift it up one place unless its
        // top bit is set.
        const auto top = static_cast<int>(product.high >> 63);
        const int shift = 1 - top;
        const std::uint64_t high = (product.high << shift) | ((product.low >> 63) & static_cast<std::uint64_t>(shift));
        const std::uint64_t low = product.low << shift;
        return round_and_pack(sign, a_exponent + b_exponent - exponent_bias + top, high, low);
    }

    VELDRAN_EXTENDED_INLINE static constexpr Extended divide_unpacked(Sign sign, int a_exponent,
                                                                      std::uint64_t a_significand, int b_exponent,
                                                                      std::uint64_t b_significand)
    {
        // The numerator a * 2^63 or a * 2^64, whichever gives a quotient in
        // [2^63, 2^64).
        // With no branch: which of the two is the case depends on the data.
        const std::uint64_t not_less = a_significand >= b_significand ? 1 : 0;
        const std::uint64_t high = a_significand >> not_less;
        const std::uint64_t low = (a_significand << 63) & (0 - not_less);
        const Quotient division = divide(high, low, b_significand);
        // The rest as zero, below, at or above half: only its comparison with
        // half and whether it is zero matter.
        const std::uint64_t remainder = division.remainder;
        const std::uint64_t other = b_significand - remainder;
        const std::uint64_t rest = (static_cast<std::uint64_t>(remainder >= other ? 1 : 0) << 63) |
                                   static_cast<std::uint64_t>(remainder != 0 && remainder != other ? 1 : 0);
        return round_and_pack(sign, a_exponent - b_exponent + exponent_bias - 1 + static_cast<int>(not_less),
                              division.quotient, rest);
    }

    // a + b for finite non-zero operands, exact before the one rounding.
    VELDRAN_EXTENDED_INLINE static constexpr Extended add_unpacked(Unpacked a, Unpacked b)
    {
        if (b.exponent > a.exponent || (b.exponent == a.exponent && b.significand > a.significand)) {
            const Unpacked larger = b;
            b = a;
            a = larger;
        }
        // b shifted to a's exponent in 128 bits, what falls off kept as a
        // sticky bit. From 66 places on b is below a quarter of a's last
        // place either way, and rounds as it does at 66.
        const int distance = std::min(a.exponent - b.exponent, 66);
        std::uint64_t b_high = 0;
        std::uint64_t b_low = 0;
        if (distance < 64) [[likely]] {
            b_high = b.significand >> distance;
            b_low = (b.significand << (63 - distance)) << 1;
        } else {
            const int beyond = distance - 64;
            const std::uint64_t lost = b.significand & ((1ULL << beyond) - 1);
            b_low = (b.significand >> beyond) | (lost != 0 ? 1 : 0);
        }
        if (a.sign == b.sign) {
            const std::uint64_t sum = a.significand + b_high;
            // A carry into bit 64 shifts the sum down a place, the bit shifted
            // out kept as a sticky bit.
            const std::uint64_t carry = sum < a.significand ? 1 : 0;
            const std::uint64_t low = (b_low >> carry) | ((sum << 63) & (0 - carry)) | (b_low & carry);
            const std::uint64_t high = (sum >> carry) | (carry << 63);
            return round_and_pack(a.sign, a.exponent + static_cast<int>(carry), high, low);
        }
        const std::uint64_t low = 0 - b_low;
        std::uint64_t high = a.significand - b_high - (b_low != 0 ? 1 : 0);
        if (high == 0) [[unlikely]] {
            if (low == 0) {
                return {};  // exact cancellation: +0
            }
            const int shift = std::countl_zero(low);
            return round_and_pack(a.sign, a.exponent - 64 - shift, low << shift, 0);
        }
        const int shift = std::countl_zero(high);
        high = (high << shift) | ((low >> 1) >> (63 - shift));
        return round_and_pack(a.sign, a.exponent - shift, high, low << shift);
    }

    VELDRAN_EXTENDED_INLINE static constexpr Extended add(const Extended& a, const Extended& b_operand, bool subtract)
    {
        const Extended b = subtract ? -b_operand : b_operand;
        if (a.is_normal() && b.is_normal()) [[likely]] {
            return add_unpacked({a.sign(), a.exponent(), a.significand_}, {b.sign(), b.exponent(), b.significand_});
        }
        return add_special(a, b_operand, b);
    }

    // b is b_operand, negated for a subtraction: a NaN is passed on as it came.
    VELDRAN_EXTENDED_RARE static constexpr Extended add_special(Extended a, Extended b_operand, Extended b)
    {
        if (a.is_nan() || b_operand.is_nan()) {
            return propagate_nan(a, b_operand);
        }
        if (a.exponent() == special_exponent || b.exponent() == special_exponent) {
            if (a.exponent() == special_exponent && b.exponent() == special_exponent && a.negative() != b.negative()) {
                return default_nan();
            }
            return a.exponent() == special_exponent ? a : b;
        }
        if (a.is_zero() || b.is_zero()) {
            if (a.is_zero() && b.is_zero()) {
                return pack(a.sign() & b.sign(), 0, 0);
            }
            return a.is_zero() ? b : a;
        }
        return add_unpacked(unpack(a), unpack(b));
    }

    VELDRAN_EXTENDED_RARE static constexpr Extended multiply_special(Extended a, Extended b)
    {
        const Sign sign = a.sign() ^ b.sign();
        if (a.is_nan() || b.is_nan()) {
            return propagate_nan(a, b);
        }
        if (a.exponent() == special_exponent || b.exponent() == special_exponent) {
            return a.is_zero() || b.is_zero() ? default_nan() : infinity(sign);
        }
        if (a.is_zero() || b.is_zero()) {
            return pack(sign, 0, 0);
        }
        const Unpacked x = unpack(a);
        const Unpacked y = unpack(b);
        return multiply_unpacked(sign, x.exponent, x.significand, y.exponent, y.significand);
    }

    VELDRAN_EXTENDED_RARE static constexpr Extended divide_special(Extended a, Extended b)
    {
        const Sign sign = a.sign() ^ b.sign();
        if (a.is_nan() || b.is_nan()) {
            return propagate_nan(a, b);
        }
        if (a.exponent() == special_exponent) {
            return b.exponent() == special_exponent ? default_nan() : infinity(sign);
        }
        if (b.exponent() == special_exponent) {
            return pack(sign, 0, 0);
        }
        if (b.is_zero()) {
            return a.is_zero() ? default_nan() : infinity(sign);
        }
        if (a.is_zero()) {
            return pack(sign, 0, 0);
        }
        const Unpacked x = unpack(a);
        const Unpacked y = unpack(b);
        return divide_unpacked(sign, x.exponent, x.significand, y.exponent, y.significand);
    }

    // From a binary format with the given fraction width and exponent bias.
    static constexpr Extended from_binary(std::uint64_t sign, int exponent, std::uint64_t fraction, int fraction_bits,
                                          int bias)
    {
        const Sign sign_word = sign << 15;
        const int all_ones = 2 * bias + 1;
        const int shift = 63 - fraction_bits;
        if (exponent != 0 && exponent != all_ones) [[likely]] {
            return pack(sign_word, exponent - bias + exponent_bias, integer_bit | (fraction << shift));
        }
        if (exponent == all_ones) {
            const std::uint64_t nan_bits = fraction != 0 ? quiet_bit : 0;
            return pack(sign_word, special_exponent, integer_bit | nan_bits | (fraction << shift));
        }
        if (fraction == 0) {
            return pack(sign_word, 0, 0);
        }
        const int normalize = std::countl_zero(fraction);
        // fraction * 2^(1 - bias - fraction_bits), its top bit moved to bit 63.
        return pack(sign_word, 63 - normalize + 1 - bias - fraction_bits + exponent_bias, fraction << normalize);
    }

    // To a binary format with the given fraction width and exponent bias:
    // its bits, sign at bit fraction_bits + exponent width.
    template <int fraction_bits, int bias>
    [[nodiscard]] VELDRAN_EXTENDED_INLINE constexpr std::uint64_t to_binary() const
    {
        constexpr int all_ones = 2 * bias + 1;
        constexpr int drop = 63 - fraction_bits;  // significand bits below the target's last place
        constexpr int sign_position = fraction_bits + std::bit_width(static_cast<unsigned>(all_ones));
        // The target's biased exponent; in its normal range this is normal too.
        const int exponent = this->exponent() - exponent_bias + bias;
        if (static_cast<unsigned>(exponent - 1) < static_cast<unsigned>(all_ones - 1)) [[likely]] {
            const std::uint64_t kept = significand_ >> drop;
            const std::uint64_t rest = significand_ << (64 - drop);
            const std::uint64_t rest_sum = rest + (half - 1 + (kept & 1));
            const std::uint64_t rounded = kept + (rest_sum < rest ? 1 : 0);
            // Rounding may carry into the next exponent, and so to infinity.
            std::uint64_t bits = (static_cast<std::uint64_t>(exponent - 1) << fraction_bits) + rounded;
            const std::uint64_t infinity_bits = static_cast<std::uint64_t>(all_ones) << fraction_bits;
            bits = bits >= infinity_bits ? infinity_bits : bits;
            return bits | (sign() << (sign_position - 15));
        }
        return to_binary_rare(*this, fraction_bits, bias);
    }

    // The same for the rest: infinities, NaNs, zeros, and values beyond the
    // target's normal range.
    VELDRAN_EXTENDED_RARE static constexpr std::uint64_t to_binary_rare(Extended extended, int fraction_bits, int bias)
    {
        const int all_ones = 2 * bias + 1;
        const auto exponent_bits = static_cast<int>(std::bit_width(static_cast<unsigned>(all_ones)));
        const std::uint64_t sign = static_cast<std::uint64_t>(extended.negative()) << (fraction_bits + exponent_bits);
        const std::uint64_t infinity_bits = sign | (static_cast<std::uint64_t>(all_ones) << fraction_bits);
        const int drop = 63 - fraction_bits;  // significand bits below the target's last place
        if (extended.exponent() == special_exponent) {
            if ((extended.significand_ << 1) == 0) {
                return infinity_bits;
            }
            const std::uint64_t target_quiet = 1ULL << (fraction_bits - 1);
            const std::uint64_t fraction = ((extended.significand_ << 1) >> (drop + 1)) | target_quiet;
            return infinity_bits | fraction;
        }
        if (extended.significand_ == 0) {
            return sign;
        }
        const Unpacked value = unpack(extended);
        // The target's biased exponent for this value if it were normal.
        const int exponent = value.exponent - exponent_bias + bias;
        if (exponent >= all_ones) {
            return infinity_bits;
        }
        // Below the normal range the target's last place is higher up.
        const int shift = exponent >= 1 ? drop : drop + 1 - exponent;
        if (shift >= 65) {
            return sign;  // below half the least subnormal
        }
        const std::uint64_t kept = shift == 64 ? 0 : value.significand >> shift;
        const std::uint64_t rest = shift == 64 ? value.significand : value.significand << (64 - shift);
        const std::uint64_t rest_sum = rest + (half - 1 + (kept & 1));
        const std::uint64_t rounded = kept + (rest_sum < rest ? 1 : 0);
        if (exponent < 1) {
            // A subnormal, or rounded up to the least normal: its bits as they stand.
            return sign | rounded;
        }
        // Rounding may carry into the next exponent, and so to infinity.
        const std::uint64_t bits = (static_cast<std::uint64_t>(exponent - 1) << fraction_bits) + rounded;
        return (bits >> fraction_bits) >= static_cast<std::uint64_t>(all_ones) ? infinity_bits : sign | bits;
    }
};

}  // namespace software_extended
