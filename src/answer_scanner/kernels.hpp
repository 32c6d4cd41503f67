// The answer scanner's vector kernels, one record to each set of lanes.hpp, and the choice of the
// set that the program runs, made once for every kernel: the widest this machine has. The scanner,
// and through it the runs (runs.hpp) and the UTF-8 check (utf8_check.hpp), take the set they are
// given; the program gives them the chosen one, the tests each of kernels_of_this_machine().
//
// Every kernel takes bytes from `at`, which begins a code point, never reads a byte from `end` on,
// and leaves the bytes past where it stops to its caller's own loops: a kernel's job is only to
// leave them few. The portable set has no vectors and leaves them all: its runs take no byte and
// its check no block, so that the callers' loops are the portable code.
#pragma once

#include <cstddef>
#include <span>

#include "answer_scanner/utf8_blocks.hpp"

enum class AsciiRun { zeros, digits };

struct ScannerKernels {
    const char* name;
    // The bytes of a vector, and of a block of the UTF-8 check; 0 for the portable set.
    std::size_t vector_bytes;
    // The zeros or digits from `at`, in whole vectors: the run less its bytes past its last whole
    // vector, which are fewer than `vector_bytes`.
    std::size_t (*ascii_run)(const unsigned char* at, const unsigned char* end, AsciiRun run);
    // The whole white-space code points of any mix from `at`, as white_space_run_length measures
    // them: the whole run, unless the kernel stops with fewer than four bytes left before `end`,
    // which the caller takes a code point at a time, a form cut by `end` among them.
    std::size_t (*white_space_run)(const unsigned char* at, const unsigned char* end);
    Utf8BlocksCheck check_utf8_blocks;
};

// The sets this machine runs, the widest first, the portable one last.
std::span<const ScannerKernels> kernels_of_this_machine();

// The set the program runs: the first of kernels_of_this_machine().
const ScannerKernels& chosen_kernels();
