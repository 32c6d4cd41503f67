// A finite double taken apart into its integer significand and binary exponent, so that its
// magnitude is exactly significand × 2^exponent. The sign is the callers' business.
#pragma once

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

struct DoubleParts {
    std::uint64_t significand;  // below 2^53; the hidden bit is set for normal values
    int exponent;               // from -1074 (subnormals and the smallest normals) to 971
};

inline DoubleParts take_apart(double x) {
    assert(std::isfinite(x));
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0) return {fraction, -1074};
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}
