// The continuation table: the terms after the second under the chosen rule, one row each,
// widened into a range by the deviation, until the quantity is reached or a term leaves the
// signed 128-bit range.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common.hpp"
#include "number_text.hpp"

// Writes the rows and the end of the table (the closing rule, the overflow message, or both).
void continue_sequence(Rule rule, Int128 first, Int128 second, Int128 quantity, double deviation);

// Room for the widest row: the counter and both ends at their widest, the separators and the
// line feed (the padded widths, 2 and 36, are narrower than those texts can be).
inline constexpr std::size_t max_row_length = max_integer_text + 2 + 2 * max_fixed_text(2) + 3 + 1;
using RowBuffer = std::array<char, max_row_length>;

// One row: the counter, the lower and the upper end of the range, laid out in fixed columns
// that wider texts push to the right. Returns the row's text, which lives in `row`.
std::string_view format_row(RowBuffer& row, Int128 counter, double lower, double upper);
