#include "answer_scanner/runs.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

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

// The vector runs, one kernel for each set of lanes this machine may run.
struct RunKernels {
    std::size_t (*ascii)(const unsigned char* at, const unsigned char* end, AsciiRun run);
    std::size_t (*white_space)(const unsigned char* at, const unsigned char* end);
};

#if !TARVELLE_LANES_NEON
// Where the machine has no set to run: the runs are left to the byte and code-point loops.
std::size_t no_ascii_run(const unsigned char*, const unsigned char*, AsciiRun) {
    return 0;
}
std::size_t no_white_space_run(const unsigned char*, const unsigned char*) {
    return 0;
}

#endif

#if TARVELLE_LANES_X86 || TARVELLE_LANES_NEON

// The white-space forms in lanes. Each multi-byte form, or group of forms that share their first
// two bytes, has a bit, and ASCII white space but the space, which its first byte alone tells,
// the high bit. A table of each byte of a form, by its high half and by its low half, holds the
// bits of the forms that it may stand in at its place; the bits that the six entries of three
// bytes share are the forms that the bytes make. The entries of the third byte hold the two-byte
// forms whatever it is. The tables agree with white_space.hpp: the tests check each code point.
constexpr std::uint8_t u0085 = 1 << 0;            // C2 85
constexpr std::uint8_t u00a0 = 1 << 1;            // C2 A0
constexpr std::uint8_t u1680 = 1 << 2;            // E1 9A 80
constexpr std::uint8_t u2000_to_200a = 1 << 3;    // E2 80, then 80 to 8A
constexpr std::uint8_t u2028_2029_202f = 1 << 4;  // E2 80, then A8, A9 or AF
constexpr std::uint8_t u205f = 1 << 5;            // E2 81 9F
constexpr std::uint8_t u3000 = 1 << 6;            // E3 80 80
constexpr std::uint8_t ascii_but_space = 1 << 7;  // tab, vertical tab, form feed, return
constexpr std::uint8_t two_bytes = u0085 | u00a0;
constexpr std::uint8_t form_three_bytes_lowest = u1680;
static_assert(two_bytes < form_three_bytes_lowest);
constexpr std::uint8_t led_by_e2 = u2000_to_200a | u2028_2029_202f | u205f;

// clang-format off
alignas(16) constexpr std::uint8_t form_first_high[16] = {
    ascii_but_space, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    two_bytes,                                  // Cx
    0,
    u1680 | led_by_e2 | u3000,                  // Ex
    0,
};
alignas(16) constexpr std::uint8_t form_first_low[16] = {
    0,
    u1680,                                      // x1
    two_bytes | led_by_e2,                      // x2
    u3000,                                      // x3
    0, 0, 0, 0, 0,
    ascii_but_space,                     // x9
    0,
    ascii_but_space,                     // xB
    ascii_but_space,                     // xC
    ascii_but_space,                     // xD
    0, 0,
};
alignas(16) constexpr std::uint8_t form_second_high[16] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    u0085 | u2000_to_200a | u2028_2029_202f | u205f | u3000,  // 8x
    u1680,                                                    // 9x
    u00a0,                                                    // Ax
    0, 0, 0, 0, 0,
};
alignas(16) constexpr std::uint8_t form_second_low[16] = {
    u00a0 | u2000_to_200a | u2028_2029_202f | u3000,  // x0
    u205f,                                            // x1
    0, 0, 0,
    u0085,                                            // x5
    0, 0, 0, 0,
    u1680,                                            // xA
    0, 0, 0, 0, 0,
};
alignas(16) constexpr std::uint8_t form_third_high[16] = {
    two_bytes, two_bytes, two_bytes, two_bytes, two_bytes, two_bytes, two_bytes, two_bytes,
    two_bytes | u1680 | u2000_to_200a | u3000,  // 8x
    two_bytes | u205f,                          // 9x
    two_bytes | u2028_2029_202f,                // Ax
    two_bytes, two_bytes, two_bytes, two_bytes, two_bytes,
};
alignas(16) constexpr std::uint8_t form_third_low[16] = {
    two_bytes | u1680 | u2000_to_200a | u3000,  // x0
    two_bytes | u2000_to_200a,                  // x1
    two_bytes | u2000_to_200a,                  // x2
    two_bytes | u2000_to_200a,                  // x3
    two_bytes | u2000_to_200a,                  // x4
    two_bytes | u2000_to_200a,                  // x5
    two_bytes | u2000_to_200a,                  // x6
    two_bytes | u2000_to_200a,                  // x7
    two_bytes | u2000_to_200a | u2028_2029_202f,  // x8
    two_bytes | u2000_to_200a | u2028_2029_202f,  // x9
    two_bytes | u2000_to_200a,                  // xA
    two_bytes, two_bytes, two_bytes, two_bytes,
    two_bytes | u2028_2029_202f | u205f,        // xF
};
// clang-format on

#endif

#if TARVELLE_LANES_X86

TARVELLE_BEGIN_TARGET("ssse3")
namespace ssse3_runs {
using namespace lanes::ssse3;
#include "answer_scanner/runs_lanes.inl"
}  // namespace ssse3_runs
TARVELLE_END_TARGET

TARVELLE_BEGIN_TARGET("avx2")
namespace avx2_runs {
using namespace lanes::avx2;
#include "answer_scanner/runs_lanes.inl"
}  // namespace avx2_runs
TARVELLE_END_TARGET

RunKernels kernels_of_this_machine() {
    switch (lanes::chosen_set()) {
        case lanes::Set::avx2:
            return {avx2_runs::ascii_run, avx2_runs::white_space_run};
        case lanes::Set::ssse3:
            return {ssse3_runs::ascii_run, ssse3_runs::white_space_run};
        case lanes::Set::none:
            break;
    }
    return {no_ascii_run, no_white_space_run};
}

const RunKernels& kernels() {
    static const RunKernels chosen = kernels_of_this_machine();
    return chosen;
}

#elif TARVELLE_LANES_NEON

namespace neon_runs {
using namespace lanes::neon;
#include "answer_scanner/runs_lanes.inl"
}  // namespace neon_runs

const RunKernels& kernels() {
    static constexpr RunKernels neon{neon_runs::ascii_run, neon_runs::white_space_run};
    return neon;
}

#else

const RunKernels& kernels() {
    static constexpr RunKernels none{no_ascii_run, no_white_space_run};
    return none;
}

#endif

std::uint64_t word_at(const unsigned char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

}  // namespace

std::size_t ascii_run_length(const unsigned char* at, const unsigned char* end, AsciiRun run) {
    // Most bytes of a short answer begin no run: they are told apart before any vector is loaded.
    if (at == end || !in_run(*at, run)) return 0;
    const unsigned char* const start = at;
    at += kernels().ascii(at, end, run);
    while (at != end && in_run(*at, run))
        ++at;
    return static_cast<std::size_t>(at - start);
}

std::size_t white_space_run_length(const unsigned char* at, const unsigned char* end) {
    if (at == end || !may_begin_white_space(*at)) return 0;
    const unsigned char* const start = at;
    if (*at >= 0x80) {
        // A run that begins with a multi-byte code point may be copies of it alone, which are
        // compared faster than they are measured (bench/README.md, the long answers'
        // instructions per byte: the row of U+3000 beside `repeats-not-skipped`).
        const std::size_t first = white_space_length(at, end);
        if (first == 0) return 0;
        at += first;
        at += repeated_length(at, end, first);
    }
    at += kernels().white_space(at, end);
    while (at != end) {
        const std::size_t length = white_space_length(at, end);
        if (length == 0) break;
        at += length;
    }
    return static_cast<std::size_t>(at - start);
}

// A long line of white space may be a run of one multi-byte code point. Compared a word at a time,
// such a run costs about what reading it does, and four words in one test take about half the
// instructions of one word (bench/README.md, the long answers' instructions per byte: the row of
// U+3000 beside `repeats-word-at-a-time`).
std::size_t repeated_length(const unsigned char* at, const unsigned char* end, std::size_t period) {
    constexpr std::size_t word = sizeof(std::uint64_t);
    const unsigned char* run = at;
    while (static_cast<std::size_t>(end - run) >= 4 * word) {
        std::uint64_t differences = 0;
        for (std::size_t k = 0; k < 4 * word; k += word)
            differences |= word_at(run + k) ^ word_at(run + k - period);
        if (differences != 0) break;
        run += 4 * word;
    }
    while (static_cast<std::size_t>(end - run) >= word && word_at(run) == word_at(run - period))
        run += word;
    while (run != end && *run == *(run - period))
        ++run;
    return static_cast<std::size_t>(run - at) / period * period;
}
