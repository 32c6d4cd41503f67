#include "number_text/decimal_digits.hpp"

#include <array>
#include <bit>
#include <cstring>

namespace {

// "00" "01" ... "99": two digits per division halves the divisions.
constexpr std::array<char, 200> two_digit_table = [] {
    std::array<char, 200> table{};
    for (std::size_t i = 0; i < 100; ++i) {
        table[2 * i] = static_cast<char>('0' + i / 10);
        table[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return table;
}();

constexpr std::uint64_t ten_to_19 = powers_of_ten[19];

// Writes the digits of n backwards, ending just before `end`; returns where they begin.
char* write_backwards(char* end, std::uint64_t n) {
    while (n >= 100) {
        end -= 2;
        std::memcpy(end, &two_digit_table[2 * (n % 100)], 2);
        n /= 100;
    }
    if (n >= 10) {
        end -= 2;
        std::memcpy(end, &two_digit_table[2 * n], 2);
    } else {
        *--end = static_cast<char>('0' + n);
    }
    return end;
}

char* write_zeros(char* out, int count) {
    if (count <= 0) return out;
    std::memset(out, '0', static_cast<std::size_t>(count));
    return out + count;
}

}  // namespace

int digit_count(std::uint64_t n) {
    // 1233/4096 is just below log10(2): for every bit width from 1 to 64 the estimate is the
    // count or one less, and one comparison settles which. Zero counts as one digit; setting the
    // lowest bit changes nothing else, as the powers of ten it is compared with are even.
    const std::uint64_t odd = n | 1;
    const auto estimate = static_cast<std::size_t>(std::bit_width(odd) * 1233 >> 12);
    return static_cast<int>(estimate) + (odd >= powers_of_ten[estimate] ? 1 : 0);
}

char* write_digits(char* out, std::uint64_t n) {
    char* end = out + digit_count(n);
    write_backwards(end, n);
    return end;
}

char* write_digits_padded(char* out, std::uint64_t n, int count) {
    char* begin = write_backwards(out + count, n);
    std::memset(out, '0', static_cast<std::size_t>(begin - out));
    return out + count;
}

char* write_digits(char* out, UInt128 n) {
    if (n <= UINT64_MAX) return write_digits(out, static_cast<std::uint64_t>(n));
    // 2^128 < 10^39, so the high part has at most 20 digits (it may exceed 2^64, and then
    // splits once more) and the low part exactly 19.
    const UInt128 high = n / ten_to_19;
    out = write_digits(out, high);
    return write_digits_padded(out, static_cast<std::uint64_t>(n - high * ten_to_19), 19);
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
