#include "number_text/fixed_fast.hpp"

#include <bit>
#include <cstdint>

#include "number_text/decimal_digits.hpp"
#include "number_text/double_parts.hpp"

namespace {

int bit_width(UInt128 n) {
    const auto high = static_cast<std::uint64_t>(n >> 64);
    return static_cast<int>(high != 0 ? 64 + std::bit_width(high)
                                      : std::bit_width(static_cast<std::uint64_t>(n)));
}

// units / 10^places with the point in place, and at least one digit before it.
char* write_units(char* out, UInt128 units, int places) {
    if (places == 0) return write_digits(out, units);
    const std::uint64_t unit = power_of_ten(places);
    UInt128 whole;
    std::uint64_t fraction;
    if (units <= UINT64_MAX) {  // a 64-bit division is several times cheaper
        const auto small = static_cast<std::uint64_t>(units);
        whole = small / unit;
        fraction = small % unit;
    } else {
        whole = units / unit;
        fraction = static_cast<std::uint64_t>(units - whole * unit);
    }
    out = write_digits(out, whole);
    *out++ = '.';
    return write_digits_padded(out, fraction, places);
}

}  // namespace

char* fixed_fast(double magnitude, int places, char* out) {
    if (places > max_fast_places) return nullptr;
    const DoubleParts parts = take_apart(magnitude);
    // significand < 2^53 and 10^19 < 2^64, so the product stays below 2^117.
    const UInt128 scaled = UInt128{parts.significand} * power_of_ten(places);
    UInt128 units;  // the magnitude in units of the last place, rounded
    if (parts.exponent >= 0) {
        if (bit_width(scaled) + parts.exponent > 128) return nullptr;
        units = scaled << parts.exponent;  // an integer: nothing to round
    } else if (parts.exponent <= -118) {
        units = 0;  // below 2^117 × 2^-118, under half a unit
    } else {
        const int shift = -parts.exponent;
        units = scaled >> shift;
        const UInt128 remainder = scaled - (units << shift);
        const UInt128 half = UInt128{1} << (shift - 1);
        if (remainder > half || (remainder == half && (units & 1) != 0)) ++units;
    }
    return write_units(out, units, places);
}
