#include "common.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

double to_double(Int128 x) {
    // Both conversions below round to nearest under the default rounding mode, ties to even:
    // exactly the rounding asked for. The 64-bit one is a single instruction.
    const auto low = static_cast<std::int64_t>(x);
    if (low == x) return static_cast<double>(low);
    // A magnitude of 64 + shift bits, shift from 0 to 64, keeps its upper 64 bits, with the
    // lowest of them set when any bit below is: that sticky bit stands for everything dropped,
    // which lies below the 54th bit, so the 64-bit value rounds to 53 bits as the whole does.
    // Scaling by 2^shift is then exact.
    const UInt128 magnitude =
        x < 0 ? UInt128{0} - static_cast<UInt128>(x) : static_cast<UInt128>(x);
    const int shift = std::bit_width(static_cast<std::uint64_t>(magnitude >> 64));
    const UInt128 dropped = magnitude & ((UInt128{1} << shift) - 1);
    const auto kept = static_cast<std::uint64_t>(magnitude >> shift) | (dropped != 0 ? 1 : 0);
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + shift) << 52);
    const double rounded = static_cast<double>(kept) * scale;
    return x < 0 ? -rounded : rounded;
}
