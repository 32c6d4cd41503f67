#include "answer_scanner/utf8_blocks.hpp"

#include <cstddef>
#include <cstdint>

#include "answer_scanner/lanes.hpp"

#if TARVELLE_LANES_X86 || TARVELLE_LANES_NEON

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

#if TARVELLE_LANES_X86

TARVELLE_BEGIN_TARGET("ssse3")
namespace ssse3_kernel {
using namespace lanes::ssse3;
#include "answer_scanner/utf8_lookup.inl"
}  // namespace ssse3_kernel
TARVELLE_END_TARGET

TARVELLE_BEGIN_TARGET("avx2")
namespace avx2_kernel {
using namespace lanes::avx2;
#include "answer_scanner/utf8_lookup.inl"
}  // namespace avx2_kernel
TARVELLE_END_TARGET

bool check_none(const unsigned char*&, const unsigned char*) {
    return true;
}

struct Kernels {
    Utf8Kernel list[2];
    std::size_t count = 0;
};

// The chosen set's kernel first, then any narrower one that the machine runs too, for the tests.
Kernels kernels_of_this_machine() {
    Kernels kernels{};
    switch (lanes::chosen_set()) {
        case lanes::Set::avx2:
            kernels.list[kernels.count++] = {"AVX2", avx2_kernel::vector_bytes, avx2_kernel::check};
            [[fallthrough]];
        case lanes::Set::ssse3:
            kernels.list[kernels.count++] = {"SSSE3", ssse3_kernel::vector_bytes,
                                             ssse3_kernel::check};
            break;
        case lanes::Set::none:
            break;
    }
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

namespace neon_kernel {
using namespace lanes::neon;
#include "answer_scanner/utf8_lookup.inl"
}  // namespace neon_kernel

constexpr Utf8Kernel neon_kernels[] = {{"NEON", neon_kernel::vector_bytes, neon_kernel::check}};

}  // namespace

std::span<const Utf8Kernel> utf8_kernels() {
    return neon_kernels;
}

bool check_utf8_blocks(const unsigned char*& at, const unsigned char* end) {
    return neon_kernel::check(at, end);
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
