// Runs of bytes that leave an answer's decision as it is, measured without deciding each byte:
// white space around the number, zeros before its first significant digit, digits once it has
// left the range, and repeats of a multi-byte white-space code point.
//
// A run is measured by the kernels of the set its caller gives (kernels.hpp), as far as they take
// it, and the rest here: zeros and digits a byte at a time, white space a code point at a time. A
// run that begins with a multi-byte code point has its copies compared with it first
// (repeated_length), on every set.
#pragma once

#include <cstddef>

#include "answer_scanner/kernels.hpp"

// How many bytes from `at` on are zeros, or digits.
std::size_t ascii_run_length(const unsigned char* at, const unsigned char* end, AsciiRun run,
                             const ScannerKernels& kernels);

// How many bytes from `at`, which begins a code point, on are whole white-space code points of
// any mix (white_space.hpp), ASCII or not: a run may begin with any of them. It never takes part
// of a sequence, nor reads a byte from `end` on, so a form cut by `end` is left whole to the
// caller.
std::size_t white_space_run_length(const unsigned char* at, const unsigned char* end,
                                   const ScannerKernels& kernels);

// How many of the bytes from `at` on repeat the `period` bytes before them, counted in whole
// periods: as every byte in the run equals the one a period before it, the run is copies of
// those bytes. The `period` bytes before `at` must be readable.
std::size_t repeated_length(const unsigned char* at, const unsigned char* end, std::size_t period);
