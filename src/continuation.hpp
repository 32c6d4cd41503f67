// The continuation table: the terms after the second under the chosen rule, one row each,
// widened into a range by the deviation, until the quantity is reached or a term leaves the
// signed 128-bit range.
#pragma once

#include <string>

#include "common.hpp"

// Writes the rows and the end of the table (the closing rule, the overflow message, or both).
void continue_sequence(Rule rule, Int128 first, Int128 second, Int128 quantity, double deviation);

// One row: the counter, the lower and the upper end of the range, laid out in fixed columns
// that wider texts push to the right. Replaces the contents of `row`.
void format_row(std::string& row, Int128 counter, double lower, double upper);
