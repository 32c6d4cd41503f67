// The text forms in which numbers reach the user: the shortest and the fixed form of a double and
// the decimal form of a signed 128-bit integer. All are exact functions of the binary value; none
// ever uses an exponent.
//
// Both double forms write "NaN" for every NaN, "-" before every other value whose sign bit is
// set (negative zero and small negatives that round to zero included), and "inf" for an
// infinity. The shortest form has the fewest significant digits that read back as the same
// double, the nearest such decimal, and on an exact tie the one of larger magnitude; the fixed
// form rounds the exact binary value half to even and writes every digit of the integer part.
#pragma once

#include <cstddef>
#include <string>

#include "int128.hpp"

std::string shortest_text(double x);

// The integer text written into a caller's buffer, to_chars style, at `out`; returns its end.
inline constexpr std::size_t max_integer_text = 40;  // a sign and 39 digits
char* write_integer_text(char* out, Int128 n);

// The fixed text with `places` decimals (0 or more; the table asks for two), written backwards
// so that it ends just before `end`, for callers that place a text by its end (a right-aligned
// field); returns where it begins. Needs max_fixed_text(places) characters of room before `end`,
// and may change the fixed_text_scratch characters before the text it writes (digits are stored
// many at a time, leading zeros and all).
constexpr std::size_t max_fixed_text(int places) {  // a sign, 309 digits, the point, the places
    return 311 + static_cast<std::size_t>(places);
}
inline constexpr std::size_t fixed_text_scratch = 16;
char* write_fixed_text_backwards(char* end, double x, int places);
