// The text forms in which numbers reach the user: the shortest and the fixed form of a double,
// the decimal form of a signed 128-bit integer, and the padding of a field. All are exact
// functions of the binary value; none ever uses an exponent.
//
// Both double forms write "NaN" for every NaN, "-" before every other value whose sign bit is
// set (negative zero and small negatives that round to zero included), and "inf" for an
// infinity. The shortest form has the fewest significant digits that read back as the same
// double, the nearest such decimal, and on an exact tie the one of larger magnitude; the fixed
// form rounds the exact binary value half to even and writes every digit of the integer part.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common.hpp"

enum class Alignment { right, left };

std::string shortest_text(double x);
// `places` decimals; a negative count counts as none. The dialogue always asks for two.
std::string fixed_text(double x, int places);
std::string integer_text(Int128 n);
// The text with spaces added before (right) or after (left) it up to `width`; never cut.
std::string pad_field(std::string_view text, std::size_t width, Alignment alignment);

// The same padded field appended to `out`, for callers that reuse one buffer.
void append_padded(std::string& out, std::string_view text, std::size_t width, Alignment alignment);
