#include "common.hpp"

#include <cmath>

double to_double(Int128 x) {
    // The compiler's conversion rounds to nearest under the default rounding mode, ties to even,
    // with the bits below the 53rd counted as sticky: exactly the rounding asked for.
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
