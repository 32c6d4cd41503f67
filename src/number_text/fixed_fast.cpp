#include "number_text/fixed_fast.hpp"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "number_text/decimal_digits.hpp"
#include "number_text/double_parts.hpp"

namespace {

// value / 2^shift rounded half to even, for 0 < shift < the width of Unsigned (64 or 128).
template <typename Unsigned>
Unsigned round_shifted(Unsigned value, int shift) {
    assert(shift > 0 && shift < static_cast<int>(sizeof(Unsigned)) * 8);
    const Unsigned kept = value >> shift;
    const Unsigned remainder = value - (kept << shift);
    const Unsigned half = Unsigned{1} << (shift - 1);
    return kept + (remainder > half || (remainder == half && (kept & 1) != 0) ? 1 : 0);
}

// At most three places of a magnitude below 2^52: significand × 10^places stays below
// 2^53 × 2^10, and the units inside 64 bits. Below 2^-11 the scaled magnitude is under half a
// unit. Rows whose ends take this way rather than the 128-bit one cost fewer instructions
// (bench/README.md, row `fixed-without-small-path`).
bool is_small(DoubleParts parts, int places) {
    return places <= 3 && parts.exponent < 0;
}

std::uint64_t small_units(DoubleParts parts, int places) {
    assert(is_small(parts, places));
    if (parts.exponent <= -64) return 0;
    return round_shifted(parts.significand * power_of_ten(places), -parts.exponent);
}

// units / 10^places with the point in place, and at least one digit before it.
char* write_places_backwards(char* end, std::uint64_t units, int places) {
    assert(places > 0);
    end = write_low_digits_backwards(end, units, places);
    *--end = '.';
    return write_digits_backwards(end, units);
}

char* write_small_backwards(char* end, std::uint64_t units, int places) {
    if (places == 0) return write_digits_backwards(end, units);
    // The table's two places, by divisions by the constant 100 rather than through
    // write_places_backwards, which takes any count (bench/README.md, row `two-places-as-any`).
    if (places == 2) {
        end = write_two_digits_backwards(end, units % 100);
        *--end = '.';
        return write_digits_backwards(end, units / 100);
    }
    return write_places_backwards(end, units, places);
}

// The same for units of any size.
char* write_units_backwards(char* end, UInt128 units, int places) {
    assert(places <= max_fast_places);
    if (units <= UINT64_MAX)
        return write_small_backwards(end, static_cast<std::uint64_t>(units), places);
    // One 128-bit division leaves 19 digits below and at least one above, the point among the
    // lower ones (or just above them with 19 places).
    QuotientAndRemainder split = divide_by_ten_to_19(units);
    end = write_low_digits_backwards(end, split.remainder, places);
    *--end = '.';
    end = write_low_digits_backwards(end, split.remainder, 19 - places);
    return write_digits_backwards(end, split.quotient);
}

// An integral magnitude: its digits, then the point and as many zeros as there are places.
char* write_integral_backwards(char* end, UInt128 value, int places) {
    if (places > 0) {
        end -= places;
        std::memset(end, '0', static_cast<std::size_t>(places));
        *--end = '.';
    }
    return write_digits_backwards(end, value);
}

}  // namespace

char* fixed_fast_backwards(double magnitude, int places, char* end) {
    assert(std::isfinite(magnitude) && magnitude >= 0 && places >= 0);
    if (places > max_fast_places) return nullptr;
    const DoubleParts parts = take_apart(magnitude);
    if (parts.exponent >= 0) {
        if (std::bit_width(parts.significand) + parts.exponent > 128) return nullptr;
        return write_integral_backwards(end, UInt128{parts.significand} << parts.exponent, places);
    }
    if (is_small(parts, places))
        return write_small_backwards(end, small_units(parts, places), places);
    if (parts.exponent <= -118) return write_small_backwards(end, 0, places);  // under half a unit
    // significand < 2^53 and 10^19 < 2^64, so the product stays below 2^117.
    const UInt128 scaled = UInt128{parts.significand} * power_of_ten(places);
    return write_units_backwards(end, round_shifted(scaled, -parts.exponent), places);
}
