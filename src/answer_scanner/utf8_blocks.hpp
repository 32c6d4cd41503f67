// Strict UTF-8 checked 16 bytes at a time with vector instructions, by the lookup method of
// Keiser and Lemire ("Validating UTF-8 in less than one instruction per byte", Software: Practice
// and Experience, 2021): every byte is classified by three table lookups, on the high and low
// halves of the byte before it and on its own high half, whose bitwise AND is nonzero exactly
// where the pair of bytes cannot follow one another; a byte that must be the second or third
// continuation of a three- or four-byte sequence is told from the lead two or three bytes back.
//
// One kernel per instruction set: SSSE3 on x86-64, where it is not in the baseline and the kernel
// is chosen at run time, and NEON on 64-bit ARM, where it is. Where neither is built
// (TARVELLE_UTF8_BLOCKS is 0), the caller checks all bytes itself.
#pragma once

#include <cstddef>

#if !defined(TARVELLE_SCALAR_ANSWERS) && (defined(__x86_64__) || defined(__aarch64__))
#define TARVELLE_UTF8_BLOCKS 1
#else
#define TARVELLE_UTF8_BLOCKS 0
#endif

#if TARVELLE_UTF8_BLOCKS
constexpr std::size_t utf8_block_size = 16;

// Whether this machine runs the kernel.
bool have_utf8_block_kernel();

// Whether the `blocks` blocks from `at`, which begins a code point, are UTF-8 up to their end,
// where a sequence may be cut short: its bytes so far are checked, its missing ones are not.
// Only where have_utf8_block_kernel().
bool blocks_are_utf8(const unsigned char* at, std::size_t blocks);
#endif
