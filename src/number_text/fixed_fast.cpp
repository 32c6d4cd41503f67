#include "number_text/fixed_fast.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "number_text/decimal_digits.hpp"
#include "number_text/double_parts.hpp"

namespace {

// value / 2^shift rounded half to even, for 0 < shift < 64.
std::uint64_t round_shifted(std::uint64_t value, int shift) {
    const std::uint64_t kept = value >> shift;
    const std::uint64_t remainder = value - (kept << shift);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return kept + (remainder > half || (remainder == half && (kept & 1) != 0) ? 1 : 0);
}

// The same for 0 < shift < 128.
UInt128 round_shifted(UInt128 value, int shift) {
    const UInt128 kept = value >> shift;
    const UInt128 remainder = value - (kept << shift);
    const UInt128 half = UInt128{1} << (shift - 1);
    return kept + (remainder > half || (remainder == half && (kept & 1) != 0) ? 1 : 0);
}

// A magnitude's fixed text decided but not yet written.
struct Decided {
    UInt128 value;  // the magnitude itself when integral, else in units of the last place
    bool integral;
};

// At most three places of a magnitude below 2^52: significand × 10^places stays below
// 2^53 × 2^10, and the units inside 64 bits. Below 2^-11 the scaled magnitude is under half a
// unit.
bool is_small(DoubleParts parts, int places) {
    return places <= 3 && parts.exponent < 0;
}

std::uint64_t small_units(DoubleParts parts, int places) {
    if (parts.exponent <= -64) return 0;
    return round_shifted(parts.significand * power_of_ten(places), -parts.exponent);
}

int small_length(std::uint64_t units, int places) {
    const int digits = digit_count(units);
    if (places == 0) return digits;
    return (digits > places ? digits : places + 1) + 1;
}

char* write_small_backwards(char* end, std::uint64_t units, int places) {
    if (places == 0) return write_digits_backwards(end, units);
    if (places == 2) {  // the table's: divisions by a constant
        end = write_two_digits_backwards(end, units % 100);
        *--end = '.';
        return write_digits_backwards(end, units / 100);
    }
    end = write_low_digits_backwards(end, units, places);
    *--end = '.';
    return write_digits_backwards(end, units);
}

std::optional<Decided> decide(DoubleParts parts, int places) {
    if (places > max_fast_places) return std::nullopt;
    if (parts.exponent >= 0) {
        if (std::bit_width(parts.significand) + parts.exponent > 128) return std::nullopt;
        return Decided{UInt128{parts.significand} << parts.exponent, true};
    }
    if (parts.exponent <= -118) return Decided{0, false};  // below 2^117 × 2^-118: under half
    // significand < 2^53 and 10^19 < 2^64, so the product stays below 2^117.
    return Decided{
        round_shifted(UInt128{parts.significand} * power_of_ten(places), -parts.exponent), false};
}

int length(Decided decided, int places) {
    const int digits = digit_count(decided.value);
    const int point = places > 0 ? 1 : 0;
    if (decided.integral) return digits + point + places;
    return (digits > places ? digits : places + 1) + point;
}

// units / 10^places with the point in place, and at least one digit before it.
char* write_units_backwards(char* end, UInt128 units, int places) {
    if (units <= UINT64_MAX)
        return write_small_backwards(end, static_cast<std::uint64_t>(units), places);
    // One 128-bit division leaves 19 digits below and at least one above, the point among the
    // lower ones (or just above them with 19 places).
    const std::uint64_t ten_to_19 = power_of_ten(19);
    const UInt128 high = divide_by_ten_to_19(units);
    auto low = static_cast<std::uint64_t>(units - high * ten_to_19);
    end = write_low_digits_backwards(end, low, places);
    *--end = '.';
    end = write_low_digits_backwards(end, low, 19 - places);
    return write_digits_backwards(end, high);
}

char* write_backwards(char* end, Decided decided, int places) {
    if (places == 0) return write_digits_backwards(end, decided.value);
    if (!decided.integral) return write_units_backwards(end, decided.value, places);
    end -= places;
    std::memset(end, '0', static_cast<std::size_t>(places));
    *--end = '.';
    return write_digits_backwards(end, decided.value);
}

// The table's two places, with divisions by constants. Below 2^52 significand × 100 stays below
// 2^60, and below 2^-11 the magnitude is under half a hundredth; above, it is an integer.
char* two_places_backwards(DoubleParts parts, char* end) {
    if (parts.exponent < 0) {
        const std::uint64_t units =
            parts.exponent <= -64 ? 0 : round_shifted(parts.significand * 100, -parts.exponent);
        end = write_two_digits_backwards(end, units % 100);
        *--end = '.';
        return write_digits_backwards(end, units / 100);
    }
    if (std::bit_width(parts.significand) + parts.exponent > 128) return nullptr;
    constexpr std::string_view no_hundredths = ".00";
    end -= no_hundredths.size();
    std::memcpy(end, no_hundredths.data(), no_hundredths.size());
    return write_digits_backwards(end, UInt128{parts.significand} << parts.exponent);
}

// Any other count of places. Out of line, so that the table's two places need neither its
// stack frame nor the guard that comes with it.
[[gnu::noinline]] char* other_places_backwards(double magnitude, int places, char* end) {
    const DoubleParts parts = take_apart(magnitude);
    if (is_small(parts, places))
        return write_small_backwards(end, small_units(parts, places), places);
    const std::optional<Decided> decided = decide(parts, places);
    if (!decided) return nullptr;
    return write_backwards(end, *decided, places);
}

}  // namespace

char* fixed_fast_backwards(double magnitude, int places, char* end) {
    if (places == 2) return two_places_backwards(take_apart(magnitude), end);
    return other_places_backwards(magnitude, places, end);
}

char* fixed_fast(double magnitude, int places, char* out) {
    const DoubleParts parts = take_apart(magnitude);
    if (is_small(parts, places)) {
        const std::uint64_t units = small_units(parts, places);
        char* const end = out + small_length(units, places);
        write_small_backwards(end, units, places);
        return end;
    }
    const std::optional<Decided> decided = decide(parts, places);
    if (!decided) return nullptr;
    char* const end = out + length(*decided, places);
    write_backwards(end, *decided, places);
    return end;
}
