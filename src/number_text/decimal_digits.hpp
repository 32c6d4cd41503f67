// Writing decimal digits into a caller's buffer, to_chars style: each function writes at `out`
// and returns the end of what it wrote, or, for the backwards writers, writes so that the text
// ends just before `end` and returns where it begins. Nothing here rounds; the callers have
// decided the digits.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "int128.hpp"

// The digits of n without leading zeros, "0" for zero: at most 20 characters.
char* write_digits(char* out, std::uint64_t n);
// The digits of n without leading zeros, "0" for zero: at most 39 characters.
char* write_digits(char* out, UInt128 n);

// The same backwards, for callers that place a text by where it ends. They may also change the
// scratch, the digits_scratch characters before the text, which the caller's room must hold:
// sixteen digits at a time are stored whole, leading zeros and all.
inline constexpr std::size_t digits_scratch = 16;
char* write_digits_backwards(char* end, std::uint64_t n);
char* write_digits_backwards(char* end, UInt128 n);
// The last `count` digits (0 to 19) of n backwards, leading zeros included; n keeps the rest.
char* write_low_digits_backwards(char* end, std::uint64_t& n, int count);

// digits × 10^exponent in positional notation, never with an exponent: "0.0025", "12.5", "3400".
// The digits are above zero and end in a zero only if the exponent is 0 or more.
char* write_positional(char* out, std::uint64_t digits, int exponent);

// n / 10^19 and n % 10^19, without a division instruction.
struct QuotientAndRemainder {
    UInt128 quotient;
    std::uint64_t remainder;
};
QuotientAndRemainder divide_by_ten_to_19(UInt128 n);

// The number of decimal digits of n; 1 for zero.
int digit_count(std::uint64_t n);

// 10^0 to 10^19, every power of ten a 64-bit integer holds.
inline constexpr std::array<std::uint64_t, 20> powers_of_ten = [] {
    std::array<std::uint64_t, 20> table{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : table) {
        entry = power;
        power *= 10;  // wraps only after the last entry
    }
    return table;
}();

inline std::uint64_t power_of_ten(int exponent) {
    assert(exponent >= 0 && exponent < static_cast<int>(powers_of_ten.size()));
    return powers_of_ten[static_cast<std::size_t>(exponent)];
}

// "00" "01" ... "99": two digits per division halves the divisions. A digit at a time costs every
// row whose digits are written more instructions (bench/README.md, row `digit-at-a-time`).
inline constexpr std::array<char, 200> two_digit_table = [] {
    std::array<char, 200> table{};
    for (std::size_t i = 0; i < 100; ++i) {
        table[2 * i] = static_cast<char>('0' + i / 10);
        table[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return table;
}();

// Both digits of n < 100, backwards.
inline char* write_two_digits_backwards(char* end, std::uint64_t n) {
    assert(n < 100);
    end -= 2;
    std::memcpy(end, &two_digit_table[2 * n], 2);
    return end;
}
