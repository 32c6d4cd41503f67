#include "number_text/shortest_fast.hpp"

#include <cassert>
#include <cmath>
#include <cstdint>

#include "number_text/decimal_digits.hpp"

char* shortest_fast(double magnitude, char* out) {
    assert(std::isfinite(magnitude) && magnitude > 0);
    // Neither kind below lies outside these bounds (a two-decimal value is at least 0.01).
    if (magnitude < 0.005 || magnitude >= 0x1p53) return nullptr;
    if (magnitude == std::floor(magnitude)) {
        // The exact integer is a candidate, and no other decimal with as few significant digits
        // comes within a half unit: other integers are a whole unit away, and a decimal with a
        // fraction and no more digits lies below the integer's leading power of ten, at least a
        // unit away, or a tenth of the integer away when the integer is that power itself. The
        // interval reaches at most half a unit, and at most magnitude × 2^-53, to either side.
        return write_digits(out, static_cast<std::uint64_t>(magnitude));
    }
    if (magnitude >= 0x1p46) return nullptr;
    // Below 2^46 the whole interval is at most 2^-7 wide, less than 0.01. If the double nearest
    // to k/100 is x, then k/100 lies in x's interval (the nearest-even rounding of a point on the
    // interval's end goes to x exactly when the end belongs to the interval). Every other decimal
    // with at most as many significant digits either is a multiple of 0.01, so at least 0.01
    // away, or has finer digits and so lies below k/100's leading power of ten: more than 0.01
    // away, or a tenth of k/100 away when k/100 is that power. So k/100 is the only candidate.
    const double scaled = magnitude * 100.0;  // below 2^53, so k is exact in a double
    auto k = static_cast<std::uint64_t>(std::llround(scaled));
    if (k == 0 || static_cast<double>(k) / 100.0 != magnitude) return nullptr;
    int exponent = -2;
    while (exponent < 0 && k % 10 == 0) {
        k /= 10;
        ++exponent;
    }
    return write_positional(out, k, exponent);
}
