#include "common.hpp"

#include <cmath>
#include <cstdint>

double to_double(Int128 x) {
    // Both conversions round to nearest under the default rounding mode, ties to even, with the
    // bits below the 53rd counted as sticky: exactly the rounding asked for. The 64-bit one is a
    // single instruction where the 128-bit one is a library call.
    if (x >= INT64_MIN && x <= INT64_MAX) return static_cast<double>(static_cast<std::int64_t>(x));
    return static_cast<double>(x);
}

double round_places(double x, int places) {
    double scale = 1.0;
    for (int i = 0; i < places; ++i)
        scale *= 10.0;  // exactly 100.0 for two places
    // std::round rounds halves away from zero and keeps the sign of a zero result, so a negative
    // x that rounds to zero comes back as -0.0; NaN and infinities pass through unchanged.
    return std::round(x * scale) / scale;
}
