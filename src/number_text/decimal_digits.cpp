#include "number_text/decimal_digits.hpp"

#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t ten_to_19 = powers_of_ten[19];

// n / 10^19 = (n >> 19) / 5^19, and (n >> 19) < 2^109. With the reciprocal R = ceil(2^154 / 5^19)
// the quotient is (n >> 19) × R >> 154 for every such n, because R × 5^19 exceeds 2^154 by less
// than 5^19 < 2^45 = 2^(154 - 109) (Granlund and Montgomery, theorem 4.2). R < 2^110.
constexpr std::uint64_t five_to_19 = 19'073'486'328'125;
constexpr UInt128 reciprocal_of_five_to_19 = [] {
    // 2^154 = 2^26 × 2^128, divided in two steps that stay inside 128 bits.
    const UInt128 all_ones = ~UInt128{0};
    UInt128 quotient = all_ones / five_to_19;
    UInt128 remainder = all_ones % five_to_19 + 1;  // of 2^128
    if (remainder == five_to_19) {
        ++quotient;
        remainder = 0;
    }
    const UInt128 shifted = remainder << 26;  // below 2^71
    const bool exact = shifted % five_to_19 == 0;
    return (quotient << 26) + shifted / five_to_19 + (exact ? 0 : 1);
}();

// The upper 128 bits of a × b.
UInt128 multiply_high(UInt128 a, UInt128 b) {
    const auto a0 = static_cast<std::uint64_t>(a);
    const auto a1 = static_cast<std::uint64_t>(a >> 64);
    const auto b0 = static_cast<std::uint64_t>(b);
    const auto b1 = static_cast<std::uint64_t>(b >> 64);
    const UInt128 low = UInt128{a0} * b0;
    const UInt128 cross0 = UInt128{a1} * b0;
    const UInt128 cross1 = UInt128{a0} * b1;
    const UInt128 middle = (low >> 64) + static_cast<std::uint64_t>(cross0) +
                           static_cast<std::uint64_t>(cross1);  // below 3 × 2^64
    return UInt128{a1} * b1 + (cross0 >> 64) + (cross1 >> 64) + (middle >> 64);
}

// 10^0 to 10^38, every power of ten below 2^128.
constexpr std::array<UInt128, 39> wide_powers_of_ten = [] {
    std::array<UInt128, 39> table{};
    UInt128 power = 1;
    for (UInt128& entry : table) {
        entry = power;
        power *= 10;
    }
    return table;
}();

constexpr std::uint64_t eight_digit_unit = 100'000'000;

// The eight digits of n < 10^8, leading zeros included, at `out`. The digits are split into
// halves, quarters and eighths in all lanes of one 64-bit word at once, each division by 100 or
// 10 a multiplication and a shift that is exact over the lane's range and never carries into
// the next lane; the lanes are ordered so that the word's bytes are the characters in memory.
void store_eight_digits(char* out, std::uint32_t n) {
    const std::uint64_t halves = n / 10000 | std::uint64_t{n % 10000} << 32;
    const std::uint64_t upper_quarters = (halves * 10486 >> 20) & 0x0000007F'0000007F;
    const std::uint64_t quarters = upper_quarters | (halves - 100 * upper_quarters) << 16;
    const std::uint64_t upper_eighths = (quarters * 103 >> 10) & 0x000F000F'000F000F;
    std::uint64_t characters =
        (upper_eighths | (quarters - 10 * upper_eighths) << 8) + 0x30303030'30303030;
    if constexpr (std::endian::native == std::endian::big)
        characters = __builtin_bswap64(characters);
    std::memcpy(out, &characters, 8);
}

constexpr std::uint64_t sixteen_digit_unit = 10'000'000'000'000'000;

// Sixteen digits of n < 10^16, leading zeros included, both halves at once.
char* write_sixteen_digits_backwards(char* end, std::uint64_t n) {
    const std::uint64_t high = n / eight_digit_unit;
    store_eight_digits(end - 8, static_cast<std::uint32_t>(n - high * eight_digit_unit));
    store_eight_digits(end - 16, static_cast<std::uint32_t>(high));
    return end - 16;
}

// The digits of n < 10^8 without leading zeros, "0" for zero.
char* write_head_backwards(char* end, std::uint64_t n) {
    while (n >= 100) {
        end = write_two_digits_backwards(end, n % 100);
        n /= 100;
    }
    if (n >= 10) return write_two_digits_backwards(end, n);
    *--end = static_cast<char>('0' + n);
    return end;
}

char* write_zeros(char* out, int count) {
    if (count <= 0) return out;
    std::memset(out, '0', static_cast<std::size_t>(count));
    return out + count;
}

}  // namespace

int digit_count(std::uint64_t n) {
    // 1233/4096 is just below log10(2): for every bit width from 1 to 128 the estimate is the
    // count or one less, and one comparison settles which. Zero counts as one digit; setting the
    // lowest bit changes nothing else, as the powers of ten it is compared with are even.
    const std::uint64_t odd = n | 1;
    const auto estimate = static_cast<std::size_t>(std::bit_width(odd) * 1233 >> 12);
    return static_cast<int>(estimate) + (odd >= powers_of_ten[estimate] ? 1 : 0);
}

int digit_count(UInt128 n) {
    if (n <= UINT64_MAX) return digit_count(static_cast<std::uint64_t>(n));
    const auto width = 64 + std::bit_width(static_cast<std::uint64_t>(n >> 64));
    const auto estimate = static_cast<std::size_t>(width * 1233 >> 12);
    return static_cast<int>(estimate) + (n >= wide_powers_of_ten[estimate] ? 1 : 0);
}

char* write_digits_backwards(char* end, std::uint64_t n) {
    if (n >= sixteen_digit_unit) {
        const std::uint64_t top = n / sixteen_digit_unit;  // at most 1844
        end = write_sixteen_digits_backwards(end, n - top * sixteen_digit_unit);
        return write_head_backwards(end, top);
    }
    if (n >= eight_digit_unit) {
        const std::uint64_t high = n / eight_digit_unit;
        end -= 8;
        store_eight_digits(end, static_cast<std::uint32_t>(n - high * eight_digit_unit));
        n = high;
    }
    return write_head_backwards(end, n);
}

char* write_low_digits_backwards(char* end, std::uint64_t& n, int count) {
    std::uint64_t rest = n;  // a local, which the character stores cannot change
    for (; count >= 8; count -= 8) {
        const std::uint64_t high = rest / eight_digit_unit;
        end -= 8;
        store_eight_digits(end, static_cast<std::uint32_t>(rest - high * eight_digit_unit));
        rest = high;
    }
    for (; count >= 2; count -= 2) {
        end = write_two_digits_backwards(end, rest % 100);
        rest /= 100;
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    n = rest;
    return end;
}

UInt128 divide_by_ten_to_19(UInt128 n) {
    return multiply_high(n >> 19, reciprocal_of_five_to_19) >> 26;
}

char* write_digits_backwards(char* end, UInt128 n) {
    // 19 digits at a time in 64-bit arithmetic: 2^128 < 10^39 leaves at most three pieces.
    while (n > UINT64_MAX) {
        const UInt128 high = divide_by_ten_to_19(n);
        const auto low = static_cast<std::uint64_t>(n - high * ten_to_19);
        const std::uint64_t top = low / sixteen_digit_unit;  // below 1000
        end = write_sixteen_digits_backwards(end, low - top * sixteen_digit_unit);
        end = write_two_digits_backwards(end, top % 100);
        *--end = static_cast<char>('0' + top / 100);
        n = high;
    }
    return write_digits_backwards(end, static_cast<std::uint64_t>(n));
}

char* write_digits(char* out, std::uint64_t n) {
    char* end = out + digit_count(n);
    write_digits_backwards(end, n);
    return end;
}

char* write_digits(char* out, UInt128 n) {
    char* end = out + digit_count(n);
    write_digits_backwards(end, n);
    return end;
}

char* write_digits_padded(char* out, std::uint64_t n, int count) {
    write_low_digits_backwards(out + count, n, count);
    return out + count;
}

char* write_positional(char* out, std::string_view digits, int exponent) {
    const auto count = static_cast<int>(digits.size());
    if (exponent >= 0) {
        std::memcpy(out, digits.data(), digits.size());
        return write_zeros(out + count, exponent);
    }
    const int fraction = -exponent;
    if (count > fraction) {
        const auto whole = static_cast<std::size_t>(count - fraction);
        std::memcpy(out, digits.data(), whole);
        out[whole] = '.';
        std::memcpy(out + whole + 1, digits.data() + whole, static_cast<std::size_t>(fraction));
        return out + count + 1;
    }
    *out++ = '0';
    *out++ = '.';
    out = write_zeros(out, fraction - count);
    std::memcpy(out, digits.data(), digits.size());
    return out + count;
}

char* write_positional(char* out, std::uint64_t digits, int exponent) {
    if (exponent >= 0) return write_zeros(write_digits(out, digits), exponent);
    const int count = digit_count(digits);
    const int fraction = -exponent;
    if (count > fraction) {
        // Straight from the number, without a detour through characters: the fast path's case.
        const std::uint64_t unit = power_of_ten(fraction);
        char* point = write_digits(out, digits / unit);
        *point = '.';
        return write_digits_padded(point + 1, digits % unit, fraction);
    }
    *out++ = '0';
    *out++ = '.';
    out = write_zeros(out, fraction - count);
    return write_digits(out, digits);
}
