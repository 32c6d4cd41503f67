#include "number_text/shortest_exact.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>

#include "number_text/decimal_digits.hpp"
#include "number_text/double_parts.hpp"

namespace {

constexpr int max_shortest_length = 330;

// The exact value of a magnitude written as digits × 10^exponent.
struct ExactDecimal {
    std::uint64_t digits;
    int exponent;
    int count;  // significant digits
};

// The exact value when it could lie halfway between two shortest candidates: a last digit 5,
// and 16 to 18 significant digits. With 15 or fewer digits no shorter decimal shares its double
// (any two decimals of up to 15 digits round to different doubles), and with more than 18 the
// candidates would need more than the 17 digits that always suffice.
std::optional<ExactDecimal> halfway_decimal(double magnitude) {
    const DoubleParts parts = take_apart(magnitude);
    const int twos = std::countr_zero(parts.significand);
    std::uint64_t digits = parts.significand >> twos;
    const int power = parts.exponent + twos;
    // magnitude = odd × 2^power. A decimal N × 10^power with N ending in 5 (so odd) is
    // N × 5^power × 2^power; by unique factorisation it equals the magnitude exactly when
    // N = odd / 5^power for power >= 0, or N = odd × 5^-power for power < 0.
    constexpr std::uint64_t limit = 1'000'000'000'000'000'000u;  // 10^18: no more than 18 digits
    if (power >= 0) {
        for (int i = 0; i <= power; ++i) {  // one factor 5 more, for the last digit 5
            if (digits % 5 != 0) return std::nullopt;
            if (i < power) digits /= 5;
        }
    } else {
        if (power < -25) return std::nullopt;  // 5^26 alone has 19 digits
        for (int i = 0; i < -power; ++i) {
            if (digits > limit / 5) return std::nullopt;
            digits *= 5;
        }
    }
    const int count = digit_count(digits);
    if (count < 16 || count > 18) return std::nullopt;
    return ExactDecimal{digits, power, count};
}

// The significant digits of a positional text: no leading zeros, and in an integer no trailing
// zeros.
int significant_digits(const char* begin, const char* end) {
    while (begin != end && (*begin == '0' || *begin == '.'))
        ++begin;
    const bool has_point = std::find(begin, end, '.') != end;
    if (!has_point) {
        while (end != begin && end[-1] == '0')
            --end;
    }
    return static_cast<int>(end - begin) - (has_point ? 1 : 0);
}

}  // namespace

char* shortest_exact(double magnitude, char* out) {
    char* end =
        std::to_chars(out, out + max_shortest_length, magnitude, std::chars_format::fixed).ptr;
    const std::optional<ExactDecimal> halfway = halfway_decimal(magnitude);
    if (!halfway || significant_digits(out, end) != halfway->count - 1) return end;
    // The result is one of the two candidates equally near the exact value. The upper one also
    // lies in the interval: the interval reaches at least as far above the value as below (it
    // is only narrower below, at a power of two), and both ends follow the same parity rule.
    std::uint64_t upper = (halfway->digits + 5) / 10;
    int exponent = halfway->exponent + 1;
    while (upper % 10 == 0) {
        upper /= 10;
        ++exponent;
    }
    return write_positional(out, upper, exponent);
}
