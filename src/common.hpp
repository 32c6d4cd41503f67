// The records shared by the dialogue and the sequence analysis. Percentages and ranges are IEEE
// doubles.
#pragma once

#include <cmath>
#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif
#include <string_view>

#include "int128.hpp"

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
