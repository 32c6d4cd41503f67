// Strict UTF-8 checked a block of 16 or 32 bytes at a time with vector instructions, by the
// lookup method of Keiser and Lemire ("Validating UTF-8 in less than one instruction per byte",
// Software: Practice and Experience, 2021): every byte is classified by three table lookups, on
// the high and low halves of the byte before it and on its own high half, whose bitwise AND holds
// the errors of the pair of bytes; one of them, a continuation after a continuation, is allowed
// where the byte must be the third or fourth of a sequence, which the lead two or three bytes
// back tells, and is cancelled there by an XOR.
//
// The method is written once (utf8_lookup.inl) over the thin layer of lanes.hpp, one kernel for
// each of its sets, on blocks of its vector's size: on x86-64 AVX2 (32 bytes) or SSSE3 (16), as
// lanes::chosen_set() picks at run time; NEON (16) on 64-bit ARM. Elsewhere, or where
// TARVELLE_SCALAR_ANSWERS is defined, there is no kernel and the caller checks every byte itself.
// What the kernels save, and what AVX2 saves over SSSE3, is in bench/README.md: the long answers
// of text that is not ASCII, beside `utf8-without-vectors` and `without-avx2`.
#pragma once

#include <cstddef>
#include <span>

// Checks the whole blocks from `at`, which begins a code point, up to `end`, and moves `at` past
// them: not at all where no kernel runs on this machine or no whole block fits. False when they
// are not UTF-8. A sequence cut short by the blocks' end counts as UTF-8 as far as it goes: its
// bytes so far are checked, its missing ones are not. So does a last byte that cannot lead a
// sequence (C0, C1, F5-FF) where none is under way: only the byte after it tells it apart from
// a lead.
bool check_utf8_blocks(const unsigned char*& at, const unsigned char* end);

// One kernel, which checks as check_utf8_blocks does, on blocks of `block` bytes.
using Utf8BlocksCheck = bool (*)(const unsigned char*& at, const unsigned char* end);
struct Utf8Kernel {
    const char* name;
    std::ptrdiff_t block;
    Utf8BlocksCheck check;
};

// The kernels this machine runs, the fastest first, which check_utf8_blocks uses; none where
// there is no kernel.
std::span<const Utf8Kernel> utf8_kernels();
