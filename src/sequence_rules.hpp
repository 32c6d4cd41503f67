// The rules' arithmetic: the choice of rule, the deviation, and the two roundings of doubles. It
// computes only; the cycle (main.cpp) writes the report and hands over to the table.
//
// The third answer decides the rule: additive when its distance from first + second is no greater
// than its distance from first - second. The distances are computed as all 128-bit arithmetic
// here is, wrapping around modulo 2^128 and never reporting overflow, and one that wraps to a
// negative value counts as the smaller, so that 2^127 - 1, 1, 0, whose sum wraps to -2^127, counts
// as additive; the table that follows detects overflow itself.
//
// The deviation is what the report calls the variance, as a percentage. Under the additive rule it
// is how far the third answer strays from first + second, relative to it: 0.125 for 3, 5, 7, which
// the report shows as 12.5 %. Under the subtractive rule it is |third| / |first - second| - 1,
// which ignores the third answer's sign and is negative where |third| is the smaller: 10, 3, -7
// gives 0 and 10, 3, 5 gives -0.2857.
//
// The two roundings of doubles live here too, beside the deviation they round: round_places for
// the report's percentage and the table's ends, rounded_sum for the deviation and for the table's
// factors 1 - deviation and 1 + deviation. The table (continuation) reaches them through this
// header, as it reaches Rule.
#pragma once

#include <cmath>

#include "int128.hpp"

enum class Rule {
    additive,     // next = earlier + later
    subtractive,  // next = earlier - later
};

// x scaled by 10^places, rounded to an integer with halves away from zero, scaled back, all in
// double arithmetic. NaN and infinities pass through; a negative x that rounds to zero gives -0.
// Inline, so that the scale of a constant count of places is folded away: a table calls it for
// the ends of every row that is not a repeat, and out of line it costs such a row more
// instructions, even with link-time optimisation (bench/README.md, row `round-places-out-of-line`).
inline double round_places(double x, int places) {
    double scale = 1.0;
    for (int i = 0; i < places; ++i)
        scale *= 10.0;  // exactly 100.0 for two places
    // std::round rounds halves away from zero and keeps the sign of a zero result, so a negative
    // x that rounds to zero comes back as -0.0; NaN and infinities pass through unchanged.
    return std::round(x * scale) / scale;
}

// a + b rounded once to the nearest double, ties to even, as IEEE addition rounds it; the program
// adds and subtracts doubles only through it. Where doubles are computed in software on 32-bit ARM
// (Debian's armel), GCC's routine keeps only a sticky bit of the smaller operand's low word when
// the exponents lie exactly 33 apart, so that a sum that falls below the larger operand's binade,
// as 1 - x does for x from 2^-33 to 2^-32, loses the bit that rounds it. There such sums are made
// from the integer significands instead; everywhere else this is the plain sum, inline.
#if defined(__arm__) && defined(__SOFTFP__)
double rounded_sum(double a, double b);
#else
inline double rounded_sum(double a, double b) {
    return a + b;
}
#endif

Rule classify(Int128 first, Int128 second, Int128 third);

// Additive: |(first + second - third) / (first + second)|, from 0 to +infinity.
// Subtractive: |third / (first - second)| - 1, from -1 to +infinity. Never NaN: NaN becomes 0.
double deviation_from(Rule rule, Int128 first, Int128 second, Int128 third);
