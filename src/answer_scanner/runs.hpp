// Runs of bytes that leave an answer's decision as it is, measured without deciding each byte:
// white space around the number, zeros before its first significant digit, digits once it has
// left the range, and repeats of a multi-byte white-space code point.
//
// On x86-64 (SSE2) and 64-bit ARM (NEON), both in the baseline, the runs are measured in vectors
// of 16 bytes, four of them, a window of 64 bytes, to a test, and the bytes after the last whole
// window 16 at a time, then one by one (white space a code point at a time); elsewhere, or where
// TARVELLE_SCALAR_ANSWERS is defined, a byte at a time, and white space a code point at a time.
#pragma once

#include <cstddef>

enum class AsciiRun { zeros, digits };

// How many bytes from `at` on are zeros, or digits.
std::size_t ascii_run_length(const unsigned char* at, const unsigned char* end, AsciiRun run);

// How many bytes from `at`, which begins a code point, on are whole white-space code points of
// any mix: the ASCII ones but the line feed, which ends a line (tab, vertical tab, form feed,
// carriage return, space), and the multi-byte ones (U+0085, U+00A0, U+1680, U+2000 to U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000). It never takes part of a sequence, so a form cut by
// `end` is left whole to the caller. A run that begins with a multi-byte code point measures 0:
// repeats of one are measured faster by repeated_length.
std::size_t white_space_run_length(const unsigned char* at, const unsigned char* end);

// How many of the bytes from `at` on repeat the `period` bytes before them, counted in whole
// periods: as every byte in the run equals the one a period before it, the run is copies of
// those bytes. The `period` bytes before `at` must be readable.
std::size_t repeated_length(const unsigned char* at, const unsigned char* end, std::size_t period);
