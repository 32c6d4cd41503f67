// Runs of bytes that leave an answer's decision as it is, measured without deciding each byte:
// white space around the number, zeros before its first significant digit, digits once it has
// left the range, and repeats of a multi-byte white-space code point.
#pragma once

#include <cstddef>

enum class AsciiRun { white_space, zeros, digits };

// How many bytes from `at` on are ASCII white space other than the line feed, which ends a line
// (tab, vertical tab, form feed, carriage return, space), zeros or digits. Tested 16 at a time
// with SSE2 on x86-64 and NEON on 64-bit ARM, both in the baseline, and a byte at a time elsewhere
// or where TARVELLE_SCALAR_ANSWERS is defined; a byte at a time, a long run takes two to five
// times as long to read (bench/README.md).
std::size_t ascii_run_length(const unsigned char* at, const unsigned char* end, AsciiRun run);

// How many of the bytes from `at` on repeat the `period` bytes before them, counted in whole
// periods: as every byte in the run equals the one a period before it, the run is copies of
// those bytes. The `period` bytes before `at` must be readable.
std::size_t repeated_length(const unsigned char* at, const unsigned char* end, std::size_t period);
