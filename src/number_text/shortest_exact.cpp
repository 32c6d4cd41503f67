#include "number_text/shortest_exact.hpp"

#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "number_text/decimal_digits.hpp"
#include "number_text/double_parts.hpp"

namespace {

// The exact value of a magnitude written as digits × 10^exponent.
struct ExactDecimal {
    std::uint64_t digits;
    int exponent;
    int count;  // significant digits
};

// The exact value when it could lie halfway between two shortest candidates that both belong
// to the interval. Write the magnitude as odd × 2^power and its significand as m × 2^e. Such a
// value has a last digit 5 at the place of 10^power, so it is N × 10^power with N ending in 5,
// which is N × 5^power × 2^power; by unique factorisation N = odd × 5^-power, with power < 0.
// The candidates lie 5 × 10^power away, within half an ulp, 2^(e-1) <= 2^(power-1), which
// needs power <= -2; and half an ulp is at most the magnitude × 2^-53 (m >= 2^52: a subnormal's
// N is far too long), so N >= 5 × 2^53 and has 17 digits or, the candidates having at most 17,
// 18.
std::optional<ExactDecimal> halfway_decimal(double magnitude) {
    const DoubleParts parts = take_apart(magnitude);
    const int twos = std::countr_zero(parts.significand);
    const int power = parts.exponent + twos;
    if (power > -2 || power < -25) return std::nullopt;          // 5^26 alone has 19 digits
    constexpr std::uint64_t limit = 1'000'000'000'000'000'000u;  // 10^18
    std::uint64_t digits = parts.significand >> twos;
    for (int i = 0; i < -power; ++i) {
        if (digits > limit / 5) return std::nullopt;
        digits *= 5;
    }
    const int count = digit_count(digits);
    if (count < 17) return std::nullopt;
    return ExactDecimal{digits, power, count};
}

// The significant digits and the exponent of the library's scientific form, "d.ddde+XX".
struct ScientificText {
    std::uint64_t digits;  // at most 17 of them
    int count;
    int exponent;  // of the last digit
};

ScientificText read_scientific(const char* text) {
    ScientificText result{};
    for (; *text != 'e'; ++text) {
        if (*text == '.') continue;
        result.digits = result.digits * 10 + static_cast<std::uint64_t>(*text - '0');
        ++result.count;
    }
    ++text;
    const bool negative = *text == '-';
    int exponent = 0;
    for (++text; *text != '\0'; ++text)
        exponent = exponent * 10 + (*text - '0');
    result.exponent = (negative ? -exponent : exponent) - (result.count - 1);
    return result;
}

}  // namespace

char* shortest_exact(double magnitude, char* out) {
    assert(std::isfinite(magnitude) && magnitude > 0);
    // The fixed notation of to_chars would write large integers with all their exact digits,
    // so the digits come from the scientific one and are laid out here.
    char scientific[32];
    *std::to_chars(scientific, scientific + sizeof scientific - 1, magnitude,
                   std::chars_format::scientific)
         .ptr = '\0';
    ScientificText shortest = read_scientific(scientific);
    const std::optional<ExactDecimal> halfway = halfway_decimal(magnitude);
    if (halfway && shortest.count == halfway->count - 1) {
        // The result is one of the two candidates equally near the exact value. The upper one
        // also lies in the interval: the interval reaches at least as far above the value as
        // below (it is only narrower below, at a power of two), and both ends follow the same
        // parity rule. Having as many digits as the shortest, it ends in no zero.
        return write_positional(out, (halfway->digits + 5) / 10, halfway->exponent + 1);
    }
    // The magnitude is above zero, and so are its digits.
    while (shortest.digits % 10 == 0) {
        shortest.digits /= 10;
        ++shortest.exponent;
    }
    return write_positional(out, shortest.digits, shortest.exponent);
}
