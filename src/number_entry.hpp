// Number entry: asks one question until the answer is a signed 128-bit decimal integer.
//
// Each answer is decided as its bytes arrive from standard input (console_input), by an
// AnswerScanner, so that no line, however long, makes memory grow. A malformed answer asks the
// same question again. A line that is not UTF-8 ends the process with status 101, but only once
// its line feed, or the end of input, has arrived. At the end of standard input with no byte of a
// line pending, the process sends its pending output, closes standard output and ends with status
// 0, or with status 101 when the close fails.
#pragma once

#include <string_view>

#include "int128.hpp"
#include "source_location.hpp"

// Writes the prompt and returns the first accepted answer. Ends the process on a read failure
// (reported at `where`) and at the end of input.
Int128 read_number(std::string_view prompt, SourceLocation where = SourceLocation::current());
