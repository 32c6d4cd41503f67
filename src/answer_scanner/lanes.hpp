// The thin layer of vector operations that the answer scanner's kernels are written over, one
// namespace to an instruction set: a `Vector` of `vector_bytes` byte lanes and the few operations
// the kernels need, each one instruction or a short fixed sequence. A test's answer in a lane is
// its high bit, which all_set, bits_of_64 and the comparisons' all-ones lanes agree on.
//
// - lanes::ssse3: 16 bytes, on x86-64 where the machine has SSSE3.
// - lanes::avx2: 32 bytes, on x86-64 where the machine has AVX2; lookups and byte shifts work in
//   each 128-bit half alone.
// - lanes::neon: 16 bytes, the 64-bit ARM baseline.
// - lanes::word: a word of 8 bytes in an integer, on every target, for the portable code.
//
// The white-space runs and the UTF-8 kernel look bytes up in tables of 16, which SSE2, the x86-64
// baseline, cannot do; as a set's kernels go together (kernels.hpp), a machine without SSSE3 runs
// the portable set, which has no vectors, as do processors without a set here. The x86-64 sets are
// compiled for their own instruction set alone, in a target region (TARVELLE_BEGIN_TARGET ...
// TARVELLE_END_TARGET), and so must be every kernel that uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#define TARVELLE_LANES_X86 1
#include <immintrin.h>
#elif defined(__aarch64__)
#define TARVELLE_LANES_NEON 1
#include <arm_neon.h>
#endif

#define TARVELLE_PRAGMA_TEXT(...) #__VA_ARGS__
#if defined(__clang__)
#define TARVELLE_BEGIN_TARGET(set) \
    _Pragma(TARVELLE_PRAGMA_TEXT(  \
        clang attribute push(__attribute__((target(set))), apply_to = function)))
#define TARVELLE_END_TARGET _Pragma("clang attribute pop")
#else
#define TARVELLE_BEGIN_TARGET(set) \
    _Pragma("GCC push_options") _Pragma(TARVELLE_PRAGMA_TEXT(GCC target(set)))
#define TARVELLE_END_TARGET _Pragma("GCC pop_options")
#endif

// Eight bytes in an integer, on every target, for the portable code that compares them a word at a
// time.
namespace lanes::word {

inline std::uint64_t load(const unsigned char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

}  // namespace lanes::word

#if TARVELLE_LANES_X86

TARVELLE_BEGIN_TARGET("ssse3")
namespace lanes::ssse3 {

struct Vector {
    __m128i v;
};
constexpr std::size_t vector_bytes = 16;

inline Vector load(const unsigned char* at) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))};
}
inline Vector splat(std::uint8_t byte) {
    return {_mm_set1_epi8(static_cast<char>(byte))};
}
inline Vector zero() {
    return {_mm_setzero_si128()};
}
// The entries of a table of 16, for lookup, wherever they lie.
inline Vector table(const std::uint8_t (&entries)[16]) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(entries))};
}
inline Vector operator&(Vector a, Vector b) {
    return {_mm_and_si128(a.v, b.v)};
}
inline Vector operator|(Vector a, Vector b) {
    return {_mm_or_si128(a.v, b.v)};
}
inline Vector operator^(Vector a, Vector b) {
    return {_mm_xor_si128(a.v, b.v)};
}
// Wraps around.
inline Vector operator-(Vector a, Vector b) {
    return {_mm_sub_epi8(a.v, b.v)};
}
inline Vector saturating_add(Vector a, Vector b) {
    return {_mm_adds_epu8(a.v, b.v)};
}
inline Vector saturating_sub(Vector a, Vector b) {
    return {_mm_subs_epu8(a.v, b.v)};
}
// All ones where a equals b, all zeros elsewhere.
inline Vector equal(Vector a, Vector b) {
    return {_mm_cmpeq_epi8(a.v, b.v)};
}
// All ones where a <= b, unsigned.
inline Vector at_most(Vector a, Vector b) {
    return {_mm_cmpeq_epi8(_mm_min_epu8(a.v, b.v), a.v)};
}
inline Vector low_nibbles(Vector a) {
    return a & splat(0x0F);
}
inline Vector high_nibbles(Vector a) {
    return Vector{_mm_srli_epi16(a.v, 4)} & splat(0x0F);
}
// The entry of `table` that each lane's value, 0 to 15, picks.
inline Vector lookup(Vector table, Vector nibbles) {
    return {_mm_shuffle_epi8(table.v, nibbles.v)};
}
// Each lane's n-th predecessor: the last n bytes of `previous`, then those of `input`.
template <int n>
Vector shifted_in(Vector input, Vector previous) {
    return {_mm_alignr_epi8(input.v, previous.v, 16 - n)};
}
inline bool all_set(Vector a) {
    return _mm_movemask_epi8(a.v) == 0xFFFF;
}
inline bool any_set(Vector a) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(a.v, _mm_setzero_si128())) != 0xFFFF;
}
inline bool is_ascii(Vector a) {
    return _mm_movemask_epi8(a.v) == 0;
}
// The lanes' high bits over 64 bytes, four vectors, the lanes of `a[0]` lowest.
inline std::uint64_t bits_of_64(const Vector* a) {
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < 64 / vector_bytes; ++k)
        bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(a[k].v))}
                << (k * vector_bytes);
    return bits;
}

}  // namespace lanes::ssse3
TARVELLE_END_TARGET

TARVELLE_BEGIN_TARGET("avx2")
namespace lanes::avx2 {

struct Vector {
    __m256i v;
};
constexpr std::size_t vector_bytes = 32;

inline Vector load(const unsigned char* at) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))};
}
inline Vector splat(std::uint8_t byte) {
    return {_mm256_set1_epi8(static_cast<char>(byte))};
}
inline Vector zero() {
    return {_mm256_setzero_si256()};
}
// The entries of a table of 16, for lookup, wherever they lie, in both halves, as each half looks
// up its own lanes.
inline Vector table(const std::uint8_t (&entries)[16]) {
    return {
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entries)))};
}
inline Vector operator&(Vector a, Vector b) {
    return {_mm256_and_si256(a.v, b.v)};
}
inline Vector operator|(Vector a, Vector b) {
    return {_mm256_or_si256(a.v, b.v)};
}
inline Vector operator^(Vector a, Vector b) {
    return {_mm256_xor_si256(a.v, b.v)};
}
// Wraps around.
inline Vector operator-(Vector a, Vector b) {
    return {_mm256_sub_epi8(a.v, b.v)};
}
inline Vector saturating_add(Vector a, Vector b) {
    return {_mm256_adds_epu8(a.v, b.v)};
}
inline Vector saturating_sub(Vector a, Vector b) {
    return {_mm256_subs_epu8(a.v, b.v)};
}
// All ones where a equals b, all zeros elsewhere.
inline Vector equal(Vector a, Vector b) {
    return {_mm256_cmpeq_epi8(a.v, b.v)};
}
// All ones where a <= b, unsigned.
inline Vector at_most(Vector a, Vector b) {
    return {_mm256_cmpeq_epi8(_mm256_min_epu8(a.v, b.v), a.v)};
}
inline Vector low_nibbles(Vector a) {
    return a & splat(0x0F);
}
inline Vector high_nibbles(Vector a) {
    return Vector{_mm256_srli_epi16(a.v, 4)} & splat(0x0F);
}
// The entry of `table` that each lane's value, 0 to 15, picks.
inline Vector lookup(Vector table, Vector nibbles) {
    return {_mm256_shuffle_epi8(table.v, nibbles.v)};
}
// Each lane's n-th predecessor: the last n bytes of `previous`, then those of `input`; the bytes
// before the upper half come from the lower one.
template <int n>
Vector shifted_in(Vector input, Vector previous) {
    const __m256i halves_before = _mm256_permute2x128_si256(previous.v, input.v, 0x21);
    return {_mm256_alignr_epi8(input.v, halves_before, 16 - n)};
}
inline bool all_set(Vector a) {
    return _mm256_movemask_epi8(a.v) == -1;
}
inline bool any_set(Vector a) {
    return _mm256_testz_si256(a.v, a.v) == 0;
}
inline bool is_ascii(Vector a) {
    return _mm256_movemask_epi8(a.v) == 0;
}
// The lanes' high bits over 64 bytes, two vectors, the lanes of `a[0]` lowest.
inline std::uint64_t bits_of_64(const Vector* a) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(a[0].v))} |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(a[1].v))} << 32;
}

}  // namespace lanes::avx2
TARVELLE_END_TARGET

#elif TARVELLE_LANES_NEON

namespace lanes::neon {

struct Vector {
    uint8x16_t v;
};
constexpr std::size_t vector_bytes = 16;

inline Vector load(const unsigned char* at) {
    return {vld1q_u8(at)};
}
inline Vector splat(std::uint8_t byte) {
    return {vdupq_n_u8(byte)};
}
inline Vector zero() {
    return {vdupq_n_u8(0)};
}
// The entries of a table of 16, for lookup, wherever they lie.
inline Vector table(const std::uint8_t (&entries)[16]) {
    return {vld1q_u8(entries)};
}
inline Vector operator&(Vector a, Vector b) {
    return {vandq_u8(a.v, b.v)};
}
inline Vector operator|(Vector a, Vector b) {
    return {vorrq_u8(a.v, b.v)};
}
inline Vector operator^(Vector a, Vector b) {
    return {veorq_u8(a.v, b.v)};
}
// Wraps around.
inline Vector operator-(Vector a, Vector b) {
    return {vsubq_u8(a.v, b.v)};
}
inline Vector saturating_add(Vector a, Vector b) {
    return {vqaddq_u8(a.v, b.v)};
}
inline Vector saturating_sub(Vector a, Vector b) {
    return {vqsubq_u8(a.v, b.v)};
}
// All ones where a equals b, all zeros elsewhere.
inline Vector equal(Vector a, Vector b) {
    return {vceqq_u8(a.v, b.v)};
}
// All ones where a <= b, unsigned.
inline Vector at_most(Vector a, Vector b) {
    return {vcleq_u8(a.v, b.v)};
}
inline Vector low_nibbles(Vector a) {
    return a & splat(0x0F);
}
inline Vector high_nibbles(Vector a) {
    return {vshrq_n_u8(a.v, 4)};
}
// The entry of `table` that each lane's value, 0 to 15, picks.
inline Vector lookup(Vector table, Vector nibbles) {
    return {vqtbl1q_u8(table.v, nibbles.v)};
}
// Each lane's n-th predecessor: the last n bytes of `previous`, then those of `input`.
template <int n>
Vector shifted_in(Vector input, Vector previous) {
    return {vextq_u8(previous.v, input.v, 16 - n)};
}
inline bool all_set(Vector a) {
    return vminvq_u8(a.v) >= 0x80;
}
inline bool any_set(Vector a) {
    return vmaxvq_u8(a.v) != 0;
}
inline bool is_ascii(Vector a) {
    return vmaxvq_u8(a.v) < 0x80;
}
// The lanes' high bits over 64 bytes, four vectors, the lanes of `a[0]` lowest: each lane's high
// bit spread over its byte, which keeps its bit of a weight, and three pairwise additions gather
// the bits of eight lanes into a byte.
inline std::uint64_t bits_of_64(const Vector* a) {
    const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    uint8x16_t weighed[4];
    for (int k = 0; k < 4; ++k) {
        const int8x16_t spread = vshrq_n_s8(vreinterpretq_s8_u8(a[k].v), 7);
        weighed[k] = vandq_u8(vreinterpretq_u8_s8(spread), weights);
    }
    const uint8x16_t low = vpaddq_u8(weighed[0], weighed[1]);
    const uint8x16_t high = vpaddq_u8(weighed[2], weighed[3]);
    const uint8x16_t quarters = vpaddq_u8(low, high);
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(quarters, quarters)), 0);
}

}  // namespace lanes::neon

#endif
