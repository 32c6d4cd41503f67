// The text forms in which numbers reach the user: the shortest and the fixed form of a double,
// the decimal form of a signed 128-bit integer, and the padding of a field. All are exact
// functions of the binary value; none ever uses an exponent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common.hpp"

enum class Alignment { right, left };

std::string shortest_text(double x);
std::string fixed_text(double x, int places);
std::string integer_text(Int128 n);
std::string pad_field(std::string_view text, std::size_t width, Alignment alignment);
