#include "answer_scanner/runs.hpp"

#include <cstdint>
#include <cstring>

#if !defined(TARVELLE_SCALAR_ANSWERS) && defined(__SSE2__)
#define TARVELLE_ASCII_RUNS_SSE2 1
#include <emmintrin.h>
#elif !defined(TARVELLE_SCALAR_ANSWERS) && defined(__aarch64__)
#define TARVELLE_ASCII_RUNS_NEON 1
#include <arm_neon.h>
#endif

namespace {

bool in_run(unsigned char byte, AsciiRun run) {
    switch (run) {
        case AsciiRun::white_space:
            return (byte >= 0x09 && byte <= 0x0D && byte != '\n') || byte == 0x20;
        case AsciiRun::zeros:
            return byte == '0';
        case AsciiRun::digits:
            return byte >= '0' && byte <= '9';
    }
    return false;
}

constexpr std::size_t vector_size = 16;

#if TARVELLE_ASCII_RUNS_SSE2
// The lanes of `input` in the run, all ones. The signed comparisons hold bytes from 0x80 on,
// which are negative, out of every range.
__m128i in_run_lanes(__m128i input, AsciiRun run) {
    switch (run) {
        case AsciiRun::white_space:
            return _mm_or_si128(
                _mm_cmpeq_epi8(input, _mm_set1_epi8(0x20)),
                _mm_andnot_si128(_mm_cmpeq_epi8(input, _mm_set1_epi8('\n')),
                                 _mm_and_si128(_mm_cmpgt_epi8(input, _mm_set1_epi8(0x08)),
                                               _mm_cmplt_epi8(input, _mm_set1_epi8(0x0E)))));
        case AsciiRun::zeros:
            return _mm_cmpeq_epi8(input, _mm_set1_epi8('0'));
        case AsciiRun::digits:
            return _mm_and_si128(_mm_cmpgt_epi8(input, _mm_set1_epi8('0' - 1)),
                                 _mm_cmplt_epi8(input, _mm_set1_epi8('9' + 1)));
    }
    return _mm_setzero_si128();
}

__m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Bytes from `at` up to the first vector not wholly in the run. A long run is tested four vectors
// at a time, with one branch.
std::size_t vector_run_length(const unsigned char* at, const unsigned char* end, AsciiRun run) {
    const unsigned char* const start = at;
    while (static_cast<std::size_t>(end - at) >= 4 * vector_size) {
        const __m128i in = _mm_and_si128(
            _mm_and_si128(in_run_lanes(load(at), run), in_run_lanes(load(at + 16), run)),
            _mm_and_si128(in_run_lanes(load(at + 32), run), in_run_lanes(load(at + 48), run)));
        if (_mm_movemask_epi8(in) != 0xFFFF) break;
        at += 4 * vector_size;
    }
    while (static_cast<std::size_t>(end - at) >= vector_size) {
        if (_mm_movemask_epi8(in_run_lanes(load(at), run)) != 0xFFFF) break;
        at += vector_size;
    }
    return static_cast<std::size_t>(at - start);
}
#elif TARVELLE_ASCII_RUNS_NEON
uint8x16_t in_run_lanes(uint8x16_t input, AsciiRun run) {
    switch (run) {
        case AsciiRun::white_space:
            return vorrq_u8(
                vceqq_u8(input, vdupq_n_u8(0x20)),
                vbicq_u8(vcleq_u8(vsubq_u8(input, vdupq_n_u8(0x09)), vdupq_n_u8(0x0D - 0x09)),
                         vceqq_u8(input, vdupq_n_u8('\n'))));
        case AsciiRun::zeros:
            return vceqq_u8(input, vdupq_n_u8('0'));
        case AsciiRun::digits:
            return vcleq_u8(vsubq_u8(input, vdupq_n_u8('0')), vdupq_n_u8(9));
    }
    return vdupq_n_u8(0);
}

std::size_t vector_run_length(const unsigned char* at, const unsigned char* end, AsciiRun run) {
    const unsigned char* const start = at;
    while (static_cast<std::size_t>(end - at) >= vector_size) {
        if (vminvq_u8(in_run_lanes(vld1q_u8(at), run)) == 0) break;
        at += vector_size;
    }
    return static_cast<std::size_t>(at - start);
}
#else
std::size_t vector_run_length(const unsigned char*, const unsigned char*, AsciiRun) {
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

// A long line of white space may be a run of one multi-byte code point. Compared a word at a time,
// such a run costs about what reading it does, and four words in one test take about half the
// instructions of one word (bench/README.md).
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
