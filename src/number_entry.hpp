// Number entry: asks one question until the answer is a signed 128-bit decimal integer.
//
// Standard input is read through one process-wide 8192-byte buffer, so lines that arrive
// together answer successive questions. Each line must be strict UTF-8; it is trimmed of
// Unicode white space and parsed in base 10. A malformed answer asks the same question again.
// At the end of standard input the process sends its pending output, closes standard output and
// ends with status 0, or with status 101 when the close fails.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "console_output.hpp"
#include "int128.hpp"

enum class Rejection { empty, invalid_digit, above_maximum, below_minimum };

// A line as read: its bytes (with the line feed, if any) and whether input ended before one.
struct InputLine {
    std::string bytes;
    bool at_end = false;
};

// Writes the prompt and returns the first accepted answer. Ends the process on a read failure
// (reported at `where`) and at the end of input.
Int128 read_number(std::string_view prompt, SourceLocation where = SourceLocation::current());

// Reads one line from standard input; ends the process on a read failure.
InputLine read_line(SourceLocation where);

bool is_valid_utf8(std::string_view bytes);

// Removes leading and trailing Unicode White_Space; the text must be valid UTF-8.
std::string_view trim_white_space(std::string_view text);

std::variant<Int128, Rejection> parse_number(std::string_view text);
