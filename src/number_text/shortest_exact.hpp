// The exact method of the shortest form, for every finite magnitude above zero.
//
// std::to_chars, in scientific notation, finds the smallest number of significant digits that
// lands in the rounding interval and, among such decimals, the one nearest the exact value, all
// without error; but it breaks an exact tie towards the even last digit, and ours goes to the
// larger magnitude. A tie needs the exact value to be a decimal N × 10^k whose last digit is 5
// and which has one digit more than the result. The factors 2 and 5 of the significand decide
// that without big numbers, and only then is the result replaced by the upper candidate.
//
// The library takes the ends of a subnormal's interval by the significand's true parity, where
// ours counts every subnormal as even; that never shows, because those ends have hundreds of
// significant digits and so are never a shortest candidate.
#pragma once

#include <cstddef>

// The room the shortest text of a magnitude needs: 5e-324 takes 326 characters.
inline constexpr std::size_t max_shortest_length = 330;

// Writes the shortest digits of a finite magnitude above zero and returns the end; at most
// max_shortest_length characters.
char* shortest_exact(double magnitude, char* out);
