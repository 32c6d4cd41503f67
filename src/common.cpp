#include "common.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

double to_double(Int128 x) {
    // The conversions below round to nearest under the default rounding mode, ties to even:
    // exactly the rounding asked for. Those from 64 bits take an instruction or a few.
    const auto narrow = static_cast<std::int64_t>(x);
    if (narrow == x) return static_cast<double>(narrow);
    const UInt128 magnitude =
        x < 0 ? UInt128{0} - static_cast<UInt128>(x) : static_cast<UInt128>(x);
    const auto high = static_cast<std::uint64_t>(magnitude >> 64);
    const auto low = static_cast<std::uint64_t>(magnitude);
    double rounded;
    if (high == 0) {
        rounded = static_cast<double>(low);
    } else {
        // A magnitude of 64 + shift bits, shift from 1 to 64, keeps its upper 64 bits, the lowest
        // of them set when any bit below is: that sticky bit stands for everything dropped, which
        // lies below the 54th bit, so the 64-bit value rounds to 53 bits as the whole does.
        // Scaling by 2^shift is then exact. (low >> shift is taken in two steps, each below 64.)
        const auto shift = static_cast<int>(std::bit_width(high));
        const std::uint64_t upper = high << (64 - shift) | low >> (shift - 1) >> 1;
        const std::uint64_t sticky = low << (64 - shift) != 0 ? 1 : 0;
        const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + shift) << 52);
        rounded = static_cast<double>(upper | sticky) * scale;
    }
    return x < 0 ? -rounded : rounded;
}
