// Standard input: one process-wide 8192-byte buffer, filled one read(2) at a time, whose bytes
// beyond one answer's line feed wait there for the next answer, so that lines that arrive together
// answer successive questions. A read that fails ends the process through fatal with status 101.
#pragma once

#include <cstddef>
#include <string_view>

#include "source_location.hpp"

// The bytes read and not yet taken, reading more when none are left; empty only at the end of
// standard input. A read failure is reported at `where`.
std::string_view unread_input(SourceLocation where);

// Takes the first `count` bytes of those unread_input returned.
void take_input(std::size_t count);
