#include "number_text/decimal_digits.hpp"

#include <array>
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

constexpr std::uint64_t ten_to_19 = 10'000'000'000'000'000'000u;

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
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

char* write_digits(char* out, std::uint64_t n) {
    char scratch[20];
    char* end = scratch + sizeof scratch;
    char* begin = write_backwards(end, n);
    const auto length = static_cast<std::size_t>(end - begin);
    std::memcpy(out, begin, length);
    return out + length;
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

char* write_positional(char* out, std::uint64_t digits, int exponent) {
    if (exponent >= 0) return write_zeros(write_digits(out, digits), exponent);
    const int count = digit_count(digits);
    const int fraction = -exponent;
    if (count > fraction) {
        char* end = write_digits(out, digits);
        // Shift the fraction's digits one place right to open room for the point.
        std::memmove(end - fraction + 1, end - fraction, static_cast<std::size_t>(fraction));
        end[-fraction] = '.';
        return end + 1;
    }
    *out++ = '0';
    *out++ = '.';
    out = write_zeros(out, fraction - count);
    return write_digits(out, digits);
}
