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
