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
// block takes the last of these as many as its bytes.
// clang-format off
alignas(32) constexpr std::uint8_t unfinished_bounds[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xDF, 0xBF,
};
// clang-format on

// A continuation two bytes after a lead from E0 on, or three after one from F0 on, is the one
// pair of continuations that may follow one another: subtracted with saturation from the bytes
// two and three back, these leave the high bit set exactly there.
constexpr std::uint8_t third_byte_offset = 0xE0 - 0x80;
constexpr std::uint8_t fourth_byte_offset = 0xF0 - 0x80;

// A table of 16 entries is loaded into every 128-bit lane of a vector, where lookup picks an
// entry by each byte's value 0 to 15.
#if defined(__x86_64__)

// SSSE3: 16 bytes a block.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("ssse3"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("ssse3")
#endif
namespace ssse3 {

using Vector = __m128i;
constexpr std::ptrdiff_t block = 16;

Vector load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
Vector table(const std::uint8_t (&entries)[16]) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(entries));
}
Vector splat(std::uint8_t byte) {
    return _mm_set1_epi8(static_cast<char>(byte));
}
Vector zero() {
    return _mm_setzero_si128();
}
Vector lookup(Vector table, Vector nibbles) {
    return _mm_shuffle_epi8(table, nibbles);
}
Vector low_nibbles(Vector v) {
    return _mm_and_si128(v, splat(0x0F));
}
Vector high_nibbles(Vector v) {
    return low_nibbles(_mm_srli_epi16(v, 4));
}
// Each byte's n-th predecessor: the last n bytes of `previous`, then those of `input`.
template <int n>
Vector shifted_in(Vector input, Vector previous) {
    return _mm_alignr_epi8(input, previous, 16 - n);
}
Vector saturating_sub(Vector a, Vector b) {
    return _mm_subs_epu8(a, b);
}
Vector bits_and(Vector a, Vector b) {
    return _mm_and_si128(a, b);
}
Vector bits_or(Vector a, Vector b) {
    return _mm_or_si128(a, b);
}
Vector bits_xor(Vector a, Vector b) {
    return _mm_xor_si128(a, b);
}
bool is_ascii(Vector v) {
    return _mm_movemask_epi8(v) == 0;
}
bool any_set(Vector v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, zero())) != 0xFFFF;
}

#include "answer_scanner/utf8_lookup.inl"

}  // namespace ssse3
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// AVX2: 32 bytes a block, two 16-byte halves in the vector's two 128-bit lanes, whose lookups and
// byte shifts work in each lane alone; the bytes before the upper lane come from the lower one.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {

using Vector = __m256i;
constexpr std::ptrdiff_t block = 32;

Vector load(const unsigned char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}
Vector table(const std::uint8_t (&entries)[16]) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(entries)));
}
Vector splat(std::uint8_t byte) {
    return _mm256_set1_epi8(static_cast<char>(byte));
}
Vector zero() {
    return _mm256_setzero_si256();
}
Vector lookup(Vector table, Vector nibbles) {
    return _mm256_shuffle_epi8(table, nibbles);
}
Vector low_nibbles(Vector v) {
    return _mm256_and_si256(v, splat(0x0F));
}
Vector high_nibbles(Vector v) {
    return low_nibbles(_mm256_srli_epi16(v, 4));
}
// Each byte's n-th predecessor: the last n bytes of `previous`, then those of `input`.
template <int n>
Vector shifted_in(Vector input, Vector previous) {
    const Vector lanes_before = _mm256_permute2x128_si256(previous, input, 0x21);
    return _mm256_alignr_epi8(input, lanes_before, 16 - n);
}
Vector saturating_sub(Vector a, Vector b) {
    return _mm256_subs_epu8(a, b);
}
Vector bits_and(Vector a, Vector b) {
    return _mm256_and_si256(a, b);
}
Vector bits_or(Vector a, Vector b) {
    return _mm256_or_si256(a, b);
}
Vector bits_xor(Vector a, Vector b) {
    return _mm256_xor_si256(a, b);
}
bool is_ascii(Vector v) {
    return _mm256_movemask_epi8(v) == 0;
}
bool any_set(Vector v) {
    return _mm256_testz_si256(v, v) == 0;
}

#include "answer_scanner/utf8_lookup.inl"

}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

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
        kernels.list[kernels.count++] = {"AVX2", avx2::block, avx2::check};
    if (__builtin_cpu_supports("ssse3"))
        kernels.list[kernels.count++] = {"SSSE3", ssse3::block, ssse3::check};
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

// NEON: 16 bytes a block.
namespace neon {

using Vector = uint8x16_t;
constexpr std::ptrdiff_t block = 16;

Vector load(const unsigned char* at) {
    return vld1q_u8(at);
}
Vector table(const std::uint8_t (&entries)[16]) {
    return vld1q_u8(entries);
}
Vector splat(std::uint8_t byte) {
    return vdupq_n_u8(byte);
}
Vector zero() {
    return vdupq_n_u8(0);
}
Vector lookup(Vector table, Vector nibbles) {
    return vqtbl1q_u8(table, nibbles);
}
Vector low_nibbles(Vector v) {
    return vandq_u8(v, splat(0x0F));
}
Vector high_nibbles(Vector v) {
    return vshrq_n_u8(v, 4);
}
// Each byte's n-th predecessor: the last n bytes of `previous`, then those of `input`.
template <int n>
Vector shifted_in(Vector input, Vector previous) {
    return vextq_u8(previous, input, 16 - n);
}
Vector saturating_sub(Vector a, Vector b) {
    return vqsubq_u8(a, b);
}
Vector bits_and(Vector a, Vector b) {
    return vandq_u8(a, b);
}
Vector bits_or(Vector a, Vector b) {
    return vorrq_u8(a, b);
}
Vector bits_xor(Vector a, Vector b) {
    return veorq_u8(a, b);
}
bool is_ascii(Vector v) {
    return vmaxvq_u8(v) < 0x80;
}
bool any_set(Vector v) {
    return vmaxvq_u8(v) != 0;
}

#include "answer_scanner/utf8_lookup.inl"

}  // namespace neon

constexpr Utf8Kernel neon_kernel[] = {{"NEON", neon::block, neon::check}};

}  // namespace

std::span<const Utf8Kernel> utf8_kernels() {
    return neon_kernel;
}

bool check_utf8_blocks(const unsigned char*& at, const unsigned char* end) {
    return neon::check(at, end);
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
