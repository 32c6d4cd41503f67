#include "answer_scanner/utf8_blocks.hpp"

#include <cstddef>
#include <cstdint>

#if !defined(TARVELLE_SCALAR_ANSWERS) && defined(__x86_64__)
#define TARVELLE_UTF8_KERNELS 1
#include <immintrin.h>
#elif !defined(TARVELLE_SCALAR_ANSWERS) && defined(__aarch64__)
#define TARVELLE_UTF8_KERNELS 1
#include <arm_neon.h>
#endif

#if TARVELLE_UTF8_KERNELS

namespace {

// What a pair of bytes, the first then the second, can break; a table's entry holds the errors
// that its half of the pair allows, so the three entries' AND holds those the pair commits.
constexpr std::uint8_t too_short = 1 << 0;          // a lead, then no continuation
constexpr std::uint8_t too_long = 1 << 1;           // ASCII, then a continuation
constexpr std::uint8_t overlong_3 = 1 << 2;         // E0, then 80-9F
constexpr std::uint8_t too_large = 1 << 3;          // F4, then 90-BF; F5-FF, then 90-BF
constexpr std::uint8_t surrogate = 1 << 4;          // ED, then A0-BF
constexpr std::uint8_t overlong_2 = 1 << 5;         // C0 or C1, then a continuation
constexpr std::uint8_t too_large_1000 = 1 << 6;     // F5-FF, then 80-8F
constexpr std::uint8_t overlong_4 = 1 << 6;         // F0, then 80-8F
constexpr std::uint8_t two_continuations = 1 << 7;  // a continuation, then another
// Errors decided by the second byte alone, whatever the first byte's low half.
constexpr std::uint8_t carry = too_short | too_long | two_continuations;

// By the first byte's high half.
alignas(16) constexpr std::uint8_t first_high[16] = {
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,  // ASCII
    two_continuations,
    two_continuations,
    two_continuations,
    two_continuations,                                    // continuation
    too_short | overlong_2,                               // C0-CF
    too_short,                                            // D0-DF
    too_short | overlong_3 | surrogate,                   // E0-EF
    too_short | too_large | too_large_1000 | overlong_4,  // F0-FF
};

// By the first byte's low half.
alignas(16) constexpr std::uint8_t first_low[16] = {
    carry | overlong_3 | overlong_2 | overlong_4,    // x0
    carry | overlong_2,                              // x1
    carry,                                           // x2
    carry,                                           // x3
    carry | too_large,                               // x4
    carry | too_large | too_large_1000,              // x5
    carry | too_large | too_large_1000,              // x6
    carry | too_large | too_large_1000,              // x7
    carry | too_large | too_large_1000,              // x8
    carry | too_large | too_large_1000,              // x9
    carry | too_large | too_large_1000,              // xA
    carry | too_large | too_large_1000,              // xB
    carry | too_large | too_large_1000,              // xC
    carry | too_large | too_large_1000 | surrogate,  // xD
    carry | too_large | too_large_1000,              // xE
    carry | too_large | too_large_1000,              // xF
};

// By the second byte's high half.
alignas(16) constexpr std::uint8_t second_high[16] = {
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_long | overlong_2 | two_continuations | overlong_3 | too_large_1000 | overlong_4,  // 8x
    too_long | overlong_2 | two_continuations | overlong_3 | too_large,                    // 9x
    too_long | overlong_2 | two_continuations | surrogate | too_large,                     // Ax
    too_long | overlong_2 | two_continuations | surrogate | too_large,                     // Bx
    too_short,
    too_short,
    too_short,
    too_short,  // leads
};

// Subtracted with saturation from the last three bytes of a block, it leaves them nonzero where
// a lead needs more bytes than the block has left: one from C0 on, two from E0, three from F0. A
// 16-byte block takes the last 16.
// clang-format off
alignas(32) constexpr std::uint8_t unfinished_bounds[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xDF, 0xBF,
};
// clang-format on

// A continuation two bytes after a lead from E0 on, or three after one from F0 on, is the one
// pair of continuations that may follow one another: saturating subtraction leaves the high bit
// set exactly there.
constexpr std::uint8_t third_byte_offset = 0xE0 - 0x80;
constexpr std::uint8_t fourth_byte_offset = 0xF0 - 0x80;

#if defined(__x86_64__)

__m128i load(const std::uint8_t* table) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(table));
}

__attribute__((target("ssse3"))) bool check_ssse3(const unsigned char*& at,
                                                  const unsigned char* end) {
    constexpr std::ptrdiff_t block = 16;
    const __m128i low_half = _mm_set1_epi8(0x0F);
    const __m128i by_first_high = load(first_high);
    const __m128i by_first_low = load(first_low);
    const __m128i by_second_high = load(second_high);
    const __m128i bounds = load(unfinished_bounds + 16);
    const __m128i high_bit = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i third = _mm_set1_epi8(third_byte_offset);
    const __m128i fourth = _mm_set1_epi8(fourth_byte_offset);
    __m128i previous = _mm_setzero_si128();
    __m128i previous_unfinished = _mm_setzero_si128();
    __m128i errors = _mm_setzero_si128();
    for (; end - at >= block; at += block) {
        const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        if (_mm_movemask_epi8(input) == 0) {
            // All ASCII, which only a sequence cut by the block before can break.
            errors = _mm_or_si128(errors, previous_unfinished);
            previous_unfinished = _mm_setzero_si128();
        } else {
            const __m128i first = _mm_alignr_epi8(input, previous, 15);
            const __m128i pairs = _mm_and_si128(
                _mm_and_si128(_mm_shuffle_epi8(by_first_high,
                                               _mm_and_si128(_mm_srli_epi16(first, 4), low_half)),
                              _mm_shuffle_epi8(by_first_low, _mm_and_si128(first, low_half))),
                _mm_shuffle_epi8(by_second_high,
                                 _mm_and_si128(_mm_srli_epi16(input, 4), low_half)));
            const __m128i two_back = _mm_alignr_epi8(input, previous, 14);
            const __m128i three_back = _mm_alignr_epi8(input, previous, 13);
            const __m128i later_continuation = _mm_and_si128(
                _mm_or_si128(_mm_subs_epu8(two_back, third), _mm_subs_epu8(three_back, fourth)),
                high_bit);
            errors = _mm_or_si128(errors, _mm_xor_si128(later_continuation, pairs));
            previous_unfinished = _mm_subs_epu8(input, bounds);
        }
        previous = input;
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(errors, _mm_setzero_si128())) == 0xFFFF;
}

// The SSSE3 kernel on two blocks at once, one in each 128-bit lane; the bytes before a lane come
// from the lane before it.
__attribute__((target("avx2"))) bool check_avx2(const unsigned char*& at,
                                                const unsigned char* end) {
    constexpr std::ptrdiff_t block = 32;
    const __m256i low_half = _mm256_set1_epi8(0x0F);
    const __m256i by_first_high = _mm256_broadcastsi128_si256(load(first_high));
    const __m256i by_first_low = _mm256_broadcastsi128_si256(load(first_low));
    const __m256i by_second_high = _mm256_broadcastsi128_si256(load(second_high));
    const __m256i bounds = _mm256_load_si256(reinterpret_cast<const __m256i*>(unfinished_bounds));
    const __m256i high_bit = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i third = _mm256_set1_epi8(third_byte_offset);
    const __m256i fourth = _mm256_set1_epi8(fourth_byte_offset);
    __m256i previous = _mm256_setzero_si256();
    __m256i previous_unfinished = _mm256_setzero_si256();
    __m256i errors = _mm256_setzero_si256();
    for (; end - at >= block; at += block) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        if (_mm256_movemask_epi8(input) == 0) {
            errors = _mm256_or_si256(errors, previous_unfinished);
            previous_unfinished = _mm256_setzero_si256();
        } else {
            const __m256i before = _mm256_permute2x128_si256(previous, input, 0x21);
            const __m256i first = _mm256_alignr_epi8(input, before, 15);
            const __m256i pairs = _mm256_and_si256(
                _mm256_and_si256(
                    _mm256_shuffle_epi8(by_first_high,
                                        _mm256_and_si256(_mm256_srli_epi16(first, 4), low_half)),
                    _mm256_shuffle_epi8(by_first_low, _mm256_and_si256(first, low_half))),
                _mm256_shuffle_epi8(by_second_high,
                                    _mm256_and_si256(_mm256_srli_epi16(input, 4), low_half)));
            const __m256i two_back = _mm256_alignr_epi8(input, before, 14);
            const __m256i three_back = _mm256_alignr_epi8(input, before, 13);
            const __m256i later_continuation =
                _mm256_and_si256(_mm256_or_si256(_mm256_subs_epu8(two_back, third),
                                                 _mm256_subs_epu8(three_back, fourth)),
                                 high_bit);
            errors = _mm256_or_si256(errors, _mm256_xor_si256(later_continuation, pairs));
            previous_unfinished = _mm256_subs_epu8(input, bounds);
        }
        previous = input;
    }
    return _mm256_testz_si256(errors, errors) != 0;
}

bool check_none(const unsigned char*&, const unsigned char*) {
    return true;
}

// A test build of the SSSE3 kernel passes AVX2 over.
#ifdef TARVELLE_ANSWERS_WITHOUT_AVX2
constexpr bool may_choose_avx2 = false;
#else
constexpr bool may_choose_avx2 = true;
#endif

struct Kernels {
    Utf8Kernel list[2];
    std::size_t count = 0;
};

Kernels kernels_of_this_machine() {
    __builtin_cpu_init();
    Kernels kernels{};
    if (may_choose_avx2 && __builtin_cpu_supports("avx2"))
        kernels.list[kernels.count++] = {"AVX2", 32, check_avx2};
    if (__builtin_cpu_supports("ssse3")) kernels.list[kernels.count++] = {"SSSE3", 16, check_ssse3};
    return kernels;
}

Utf8BlocksCheck kernel_for_this_machine() {
    const std::span<const Utf8Kernel> kernels = utf8_kernels();
    return kernels.empty() ? check_none : kernels.front().check;
}

}  // namespace

std::span<const Utf8Kernel> utf8_kernels() {
    static const Kernels kernels = kernels_of_this_machine();
    return {kernels.list, kernels.count};
}

bool check_utf8_blocks(const unsigned char*& at, const unsigned char* end) {
    static const Utf8BlocksCheck kernel = kernel_for_this_machine();
    return kernel(at, end);
}

#else  // 64-bit ARM

bool check_neon(const unsigned char*& at, const unsigned char* end) {
    constexpr std::ptrdiff_t block = 16;
    const uint8x16_t low_half = vdupq_n_u8(0x0F);
    const uint8x16_t by_first_high = vld1q_u8(first_high);
    const uint8x16_t by_first_low = vld1q_u8(first_low);
    const uint8x16_t by_second_high = vld1q_u8(second_high);
    const uint8x16_t bounds = vld1q_u8(unfinished_bounds + 16);
    const uint8x16_t high_bit = vdupq_n_u8(0x80);
    const uint8x16_t third = vdupq_n_u8(third_byte_offset);
    const uint8x16_t fourth = vdupq_n_u8(fourth_byte_offset);
    uint8x16_t previous = vdupq_n_u8(0);
    uint8x16_t previous_unfinished = vdupq_n_u8(0);
    uint8x16_t errors = vdupq_n_u8(0);
    for (; end - at >= block; at += block) {
        const uint8x16_t input = vld1q_u8(at);
        if (vmaxvq_u8(input) < 0x80) {
            errors = vorrq_u8(errors, previous_unfinished);
            previous_unfinished = vdupq_n_u8(0);
        } else {
            const uint8x16_t first = vextq_u8(previous, input, 15);
            const uint8x16_t pairs =
                vandq_u8(vandq_u8(vqtbl1q_u8(by_first_high, vshrq_n_u8(first, 4)),
                                  vqtbl1q_u8(by_first_low, vandq_u8(first, low_half))),
                         vqtbl1q_u8(by_second_high, vshrq_n_u8(input, 4)));
            const uint8x16_t two_back = vextq_u8(previous, input, 14);
            const uint8x16_t three_back = vextq_u8(previous, input, 13);
            const uint8x16_t later_continuation = vandq_u8(
                vorrq_u8(vqsubq_u8(two_back, third), vqsubq_u8(three_back, fourth)), high_bit);
            errors = vorrq_u8(errors, veorq_u8(later_continuation, pairs));
            previous_unfinished = vqsubq_u8(input, bounds);
        }
        previous = input;
    }
    return vmaxvq_u8(errors) == 0;
}

constexpr Utf8Kernel neon_kernel[] = {{"NEON", 16, check_neon}};

}  // namespace

std::span<const Utf8Kernel> utf8_kernels() {
    return neon_kernel;
}

bool check_utf8_blocks(const unsigned char*& at, const unsigned char* end) {
    return check_neon(at, end);
}

#endif

#else  // no kernel

std::span<const Utf8Kernel> utf8_kernels() {
    return {};
}

bool check_utf8_blocks(const unsigned char*&, const unsigned char*) {
    return true;
}

#endif
