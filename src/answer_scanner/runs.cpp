#include "answer_scanner/runs.hpp"

#include <cstdint>

#include "answer_scanner/lanes.hpp"
#include "answer_scanner/white_space.hpp"

namespace {

bool in_run(unsigned char byte, AsciiRun run) {
    switch (run) {
        case AsciiRun::zeros:
            return byte == '0';
        case AsciiRun::digits:
            return byte >= '0' && byte <= '9';
    }
    return false;
}

}  // namespace

// A set's vector kernels take a long run in far fewer instructions than a byte or a code point at
// a time (bench/README.md, the long answers' instructions per byte: the rows of spaces, zeros,
// nines and mixed white space beside `runs-byte-at-a-time`).
std::size_t ascii_run_length(const unsigned char* at, const unsigned char* end, AsciiRun run,
                             const ScannerKernels& kernels) {
    // Most bytes of a short answer begin no run: they are told apart before any vector is loaded
    // (bench/README.md, the long answers' later variants: the row of short answers beside
    // `runs-without-first-byte-test`).
    if (at == end || !in_run(*at, run)) return 0;
    const unsigned char* const start = at;
    at += kernels.ascii_run(at, end, run);
    while (at != end && in_run(*at, run))
        ++at;
    return static_cast<std::size_t>(at - start);
}

std::size_t white_space_run_length(const unsigned char* at, const unsigned char* end,
                                   const ScannerKernels& kernels) {
    // Most bytes of a short answer begin no run of white space either: they too are told apart
    // before any vector is loaded (bench/README.md, the long answers' later variants: the rows of
    // short answers and of short rejected answers beside `runs-without-first-byte-test`).
    if (at == end || !may_begin_white_space(*at)) return 0;
    const unsigned char* const start = at;
    if (*at >= 0x80) {
        // A run that begins with a multi-byte code point may be copies of it alone, which are
        // compared in fewer instructions than they are measured (bench/README.md, the long
        // answers' instructions per byte: the row of U+3000 beside `repeats-not-skipped`).
        const std::size_t first = white_space_length(at, end);
        if (first == 0) return 0;
        at += first;
        at += repeated_length(at, end, first);
    }
    at += kernels.white_space_run(at, end);
    while (at != end) {
        const std::size_t length = white_space_length(at, end);
        if (length == 0) break;
        at += length;
    }
    return static_cast<std::size_t>(at - start);
}

// A long line of white space may be a run of one multi-byte code point, whose copies are compared
// with the bytes a period before them: four words to a test take fewer instructions than a word to
// a test (bench/README.md, the long answers' instructions per byte: the row of U+3000 beside
// `repeats-word-at-a-time`).
std::size_t repeated_length(const unsigned char* at, const unsigned char* end, std::size_t period) {
    constexpr std::size_t word = sizeof(std::uint64_t);
    const unsigned char* run = at;
    while (static_cast<std::size_t>(end - run) >= 4 * word) {
        std::uint64_t differences = 0;
        for (std::size_t k = 0; k < 4 * word; k += word)
            differences |= lanes::word::load(run + k) ^ lanes::word::load(run + k - period);
        if (differences != 0) break;
        run += 4 * word;
    }
    while (static_cast<std::size_t>(end - run) >= word &&
           lanes::word::load(run) == lanes::word::load(run - period))
        run += word;
    while (run != end && *run == *(run - period))
        ++run;
    return static_cast<std::size_t>(run - at) / period * period;
}
