#include "answer_scanner/runs.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#if !defined(TARVELLE_SCALAR_ANSWERS) && defined(__SSE2__)
#define TARVELLE_RUNS_SSE2 1
#include <emmintrin.h>
#elif !defined(TARVELLE_SCALAR_ANSWERS) && defined(__aarch64__)
#define TARVELLE_RUNS_NEON 1
#include <arm_neon.h>
#endif

namespace {

bool is_ascii_white_space(unsigned char byte) {
    return (byte >= '\t' && byte <= '\r' && byte != '\n') || byte == ' ';
}

bool in_run(unsigned char byte, AsciiRun run) {
    switch (run) {
        case AsciiRun::zeros:
            return byte == '0';
        case AsciiRun::digits:
            return byte >= '0' && byte <= '9';
    }
    return false;
}

// The third byte of U+2000 to U+200A, U+2028, U+2029 and U+202F, after E2 80.
bool ends_e2_80_white_space(unsigned char byte) {
    return (byte >= 0x80 && byte <= 0x8A) || byte == 0xA8 || byte == 0xA9 || byte == 0xAF;
}

// The bytes of the white-space code point at `at` if it lies whole before `end`, or 0.
std::size_t white_space_length(const unsigned char* at, const unsigned char* end) {
    if (is_ascii_white_space(at[0])) return 1;
    const auto left = static_cast<std::size_t>(end - at);
    if (left >= 2 && at[0] == 0xC2 && (at[1] == 0x85 || at[1] == 0xA0)) return 2;
    if (left < 3) return 0;
    const bool whole = (at[0] == 0xE1 && at[1] == 0x9A && at[2] == 0x80) ||
                       (at[0] == 0xE2 && at[1] == 0x80 && ends_e2_80_white_space(at[2])) ||
                       (at[0] == 0xE2 && at[1] == 0x81 && at[2] == 0x9F) ||
                       (at[0] == 0xE3 && at[1] == 0x80 && at[2] == 0x80);
    return whole ? 3 : 0;
}

#if TARVELLE_RUNS_SSE2 || TARVELLE_RUNS_NEON
// The few operations the lane tests need, for each instruction set: 16 lanes of a byte each, a
// lane all ones where a test holds and all zeros where it does not.
#if TARVELLE_RUNS_SSE2
using Lanes = __m128i;

Lanes load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
Lanes equal(Lanes a, unsigned char byte) {
    return _mm_cmpeq_epi8(a, _mm_set1_epi8(static_cast<char>(byte)));
}
// Whether low <= a <= high, unsigned: a - low, wrapped, is at most high - low.
// From 0x80 on, a signed comparison alone does, as 0x80 is the least signed byte.
Lanes in_range(Lanes a, unsigned char low, unsigned char high) {
    if (low == 0x80) return _mm_cmplt_epi8(a, _mm_set1_epi8(static_cast<char>(high + 1)));
    const Lanes above_low = _mm_sub_epi8(a, _mm_set1_epi8(static_cast<char>(low)));
    return _mm_cmpeq_epi8(_mm_min_epu8(above_low, _mm_set1_epi8(static_cast<char>(high - low))),
                          above_low);
}
Lanes both(Lanes a, Lanes b) {
    return _mm_and_si128(a, b);
}
Lanes either(Lanes a, Lanes b) {
    return _mm_or_si128(a, b);
}
Lanes but_not(Lanes a, Lanes b) {
    return _mm_andnot_si128(b, a);
}
bool all_lanes(Lanes a) {
    return _mm_movemask_epi8(a) == 0xFFFF;
}
// One bit a lane, the lanes of `a[0]` lowest.
std::uint64_t bits_of(const Lanes (&a)[4]) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k)
        bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(a[k])))
                << (16 * k);
    return bits;
}
#else
using Lanes = uint8x16_t;

Lanes load(const unsigned char* at) {
    return vld1q_u8(at);
}
Lanes equal(Lanes a, unsigned char byte) {
    return vceqq_u8(a, vdupq_n_u8(byte));
}
// Whether low <= a <= high, unsigned: a - low, wrapped, is at most high - low.
Lanes in_range(Lanes a, unsigned char low, unsigned char high) {
    return vcleq_u8(vsubq_u8(a, vdupq_n_u8(low)),
                    vdupq_n_u8(static_cast<unsigned char>(high - low)));
}
Lanes both(Lanes a, Lanes b) {
    return vandq_u8(a, b);
}
Lanes either(Lanes a, Lanes b) {
    return vorrq_u8(a, b);
}
Lanes but_not(Lanes a, Lanes b) {
    return vbicq_u8(a, b);
}
bool all_lanes(Lanes a) {
    return vminvq_u8(a) != 0;
}
// One bit a lane, the lanes of `a[0]` lowest: each lane keeps its bit of a byte, and three
// pairwise additions gather the bits of eight lanes into a byte.
std::uint64_t bits_of(const Lanes (&a)[4]) {
    const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t low = vpaddq_u8(vandq_u8(a[0], weights), vandq_u8(a[1], weights));
    const uint8x16_t high = vpaddq_u8(vandq_u8(a[2], weights), vandq_u8(a[3], weights));
    const uint8x16_t quarters = vpaddq_u8(low, high);
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(quarters, quarters)), 0);
}
#endif

constexpr std::size_t lanes = 16;
// Four vectors, a window of 64 bytes, are tested with one branch: on a long run of zeros that takes
// half the instructions of a branch to each vector, and on white space a tenth fewer
// (bench/README.md, the long answers' instructions per byte).
constexpr std::size_t window = 4 * lanes;

Lanes ascii_white_space_lanes(Lanes a) {
    return either(equal(a, ' '), but_not(in_range(a, '\t', '\r'), equal(a, '\n')));
}

Lanes in_run_lanes(Lanes a, AsciiRun run) {
    switch (run) {
        case AsciiRun::zeros:
            return equal(a, '0');
        case AsciiRun::digits:
            return in_range(a, '0', '9');
    }
    return equal(a, '0');
}

// Bytes from `at` up to the first 16 not wholly in the run.
std::size_t vector_run_length(const unsigned char* at, const unsigned char* end, AsciiRun run) {
    const unsigned char* const start = at;
    while (static_cast<std::size_t>(end - at) >= window) {
        const Lanes in =
            both(both(in_run_lanes(load(at), run), in_run_lanes(load(at + 16), run)),
                 both(in_run_lanes(load(at + 32), run), in_run_lanes(load(at + 48), run)));
        if (!all_lanes(in)) break;
        at += window;
    }
    while (static_cast<std::size_t>(end - at) >= lanes && all_lanes(in_run_lanes(load(at), run)))
        at += lanes;
    return static_cast<std::size_t>(at - start);
}

// The lanes that begin a whole two-byte white-space form, U+0085 or U+00A0, given the bytes of
// the lanes and those one after them.
Lanes two_byte_leads(Lanes first, Lanes second) {
    return both(equal(first, 0xC2), either(equal(second, 0x85), equal(second, 0xA0)));
}

// The lanes that begin a whole three-byte white-space form, given the bytes of the lanes and
// those one and two after them: E1 9A 80, E2 80 then 80 to 8A, A8, A9 or AF, E2 81 9F, E3 80 80.
Lanes three_byte_leads(Lanes first, Lanes second, Lanes third) {
    const Lanes second_80 = equal(second, 0x80);
    const Lanes third_80 = equal(third, 0x80);
    const Lanes after_e2_80 = either(
        either(in_range(third, 0x80, 0x8A), in_range(third, 0xA8, 0xA9)), equal(third, 0xAF));
    const Lanes after_e2 =
        either(both(second_80, after_e2_80), both(equal(second, 0x81), equal(third, 0x9F)));
    return either(either(both(equal(first, 0xE1), both(equal(second, 0x9A), third_80)),
                         both(equal(first, 0xE2), after_e2)),
                  both(equal(first, 0xE3), both(second_80, third_80)));
}

// How many bytes from `at`, which begins a code point, on are whole white-space code points of
// any mix, given the lanes of its 64 bytes that are ASCII white space: up to the first that is
// not in these 64 bytes, or, where all are, to the end of the form that crosses their end. The
// forms that begin in the window are read whole, up to two bytes past it. Kept out of line, so
// that the test of a window of ASCII white space alone keeps its lanes in registers: inlined,
// they are stored for this on every window, which costs a run of spaces a fifth more
// instructions (bench/README.md).
[[gnu::noinline]] std::size_t mixed_white_space_in_window(const unsigned char* at,
                                                          const Lanes (&ascii)[4]) {
    Lanes two[4];
    Lanes three[4];
    for (std::size_t k = 0; k < 4; ++k) {
        const unsigned char* const lane = at + k * lanes;
        const Lanes first = load(lane);
        const Lanes second = load(lane + 1);
        two[k] = two_byte_leads(first, second);
        three[k] = three_byte_leads(first, second, load(lane + 2));
    }
    const std::uint64_t two_bits = bits_of(two);
    const std::uint64_t three_bits = bits_of(three);
    // No byte is both a lead and a continuation, or ASCII, so the forms and the ASCII white
    // space never overlap, and the run of covered bytes ends where a code point does.
    const std::uint64_t covered =
        bits_of(ascii) | two_bits | two_bits << 1 | three_bits | three_bits << 1 | three_bits << 2;
    if (covered != ~std::uint64_t{0}) return static_cast<std::size_t>(std::countr_one(covered));
    return window + static_cast<std::size_t>(two_bits >> 63) +
           static_cast<std::size_t>(three_bits >> 62);
}

// A window of ASCII white space alone is told by one test, as cheap as a run of zeros, before
// its forms are looked for; the last bytes, too few for a window, are tested for ASCII white
// space 16 at a time.
std::size_t vector_white_space_run_length(const unsigned char* at, const unsigned char* end) {
    const unsigned char* const start = at;
    while (static_cast<std::size_t>(end - at) >= window) {
        Lanes ascii[4];
        for (std::size_t k = 0; k < 4; ++k)
            ascii[k] = ascii_white_space_lanes(load(at + k * lanes));
        if (all_lanes(both(both(ascii[0], ascii[1]), both(ascii[2], ascii[3])))) {
            at += window;
            continue;
        }
        if (static_cast<std::size_t>(end - at) < window + 2) break;
        const std::size_t run = mixed_white_space_in_window(at, ascii);
        at += run;
        if (run < window) return static_cast<std::size_t>(at - start);
    }
    while (static_cast<std::size_t>(end - at) >= lanes &&
           all_lanes(ascii_white_space_lanes(load(at))))
        at += lanes;
    return static_cast<std::size_t>(at - start);
}
#else
std::size_t vector_run_length(const unsigned char*, const unsigned char*, AsciiRun) {
    return 0;
}

std::size_t vector_white_space_run_length(const unsigned char*, const unsigned char*) {
    return 0;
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
    at += vector_run_length(at, end, run);
    while (at != end && in_run(*at, run))
        ++at;
    return static_cast<std::size_t>(at - start);
}

std::size_t white_space_run_length(const unsigned char* at, const unsigned char* end) {
    if (at == end || !is_ascii_white_space(*at)) return 0;
    const unsigned char* const start = at;
    at += vector_white_space_run_length(at, end);
    while (at != end) {
        const std::size_t length = white_space_length(at, end);
        if (length == 0) break;
        at += length;
    }
    return static_cast<std::size_t>(at - start);
}

// A long line of white space may be a run of one multi-byte code point. Compared a word at a time,
// such a run costs about what reading it does, and four words in one test take about half the
// instructions of one word (bench/README.md: the row of U+3000 among the long answers'
// instructions per byte).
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
