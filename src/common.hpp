// The records and arithmetic shared by the dialogue and the sequence analysis.
//
// Terms and answers are signed 128-bit integers. Two kinds of arithmetic exist on purpose: the
// rule choice wraps around (two's complement, modulo 2^128) and never fails, while the table
// detects every overflow and stops there. Percentages and ranges are IEEE doubles.
#pragma once

#include <cmath>
#include <optional>
#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif
#include <string_view>

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

inline constexpr Int128 int128_max = static_cast<Int128>(~UInt128{0} >> 1);
inline constexpr Int128 int128_min = -int128_max - 1;

// The four answers of one cycle, in prompt order.
struct CycleInput {
    Int128 first = 0;
    Int128 second = 0;
    Int128 third = 0;
    Int128 quantity = 0;
};

enum class Rule {
    additive,     // next = earlier + later
    subtractive,  // next = earlier - later
};

// Wrap-around arithmetic: results modulo 2^128. The absolute value of -2^127 is -2^127.
// Unsigned arithmetic is exact modulo 2^128, and since C++20 the conversion back to signed is
// the two's complement reading of the bits.
constexpr Int128 wrapping_add(Int128 a, Int128 b) {
    return static_cast<Int128>(static_cast<UInt128>(a) + static_cast<UInt128>(b));
}
constexpr Int128 wrapping_sub(Int128 a, Int128 b) {
    return static_cast<Int128>(static_cast<UInt128>(a) - static_cast<UInt128>(b));
}
constexpr Int128 wrapping_abs(Int128 a) {
    return a < 0 ? wrapping_sub(0, a) : a;
}

// Overflow-detecting arithmetic: no value when the exact result leaves the signed 128-bit range.
inline std::optional<Int128> checked_add(Int128 a, Int128 b) {
    Int128 sum;
    if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
    return sum;
}
inline std::optional<Int128> checked_sub(Int128 a, Int128 b) {
    Int128 difference;
    if (__builtin_sub_overflow(a, b, &difference)) return std::nullopt;
    return difference;
}

// The nearest double, ties to even.
double to_double(Int128 x);

// x scaled by 10^places, rounded to an integer with halves away from zero, scaled back, all in
// double arithmetic. NaN and infinities pass through; a negative x that rounds to zero gives -0.
// Inline, so that the scale of a constant count of places is folded away: a table calls it twice
// a row.
inline double round_places(double x, int places) {
    double scale = 1.0;
    for (int i = 0; i < places; ++i)
        scale *= 10.0;  // exactly 100.0 for two places
    // std::round rounds halves away from zero and keeps the sign of a zero result, so a negative
    // x that rounds to zero comes back as -0.0; NaN and infinities pass through unchanged.
    return std::round(x * scale) / scale;
}

// Where a call was made, captured through a defaulted argument. std::source_location needs a
// builtin that clang 14 lacks, so clang's own builtins stand in where the library has none.
struct SourceLocation {
    const char* file;
    unsigned line;
    unsigned column;

#ifdef __cpp_lib_source_location
    static constexpr SourceLocation current(
        std::source_location where = std::source_location::current()) {
        return {where.file_name(), where.line(), where.column()};
    }
#else
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE(),
                                            unsigned column = __builtin_COLUMN()) {
        return {file, line, column};
    }
#endif
};

// Two hyphens, a bar, 38 hyphens, a bar, 38 hyphens: the line above and below every table.
inline constexpr std::string_view table_rule =
    "--|--------------------------------------|--------------------------------------\n";
