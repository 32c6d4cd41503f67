// Strict UTF-8 checked a block of 16 or 32 bytes at a time with vector instructions, by the
// lookup method of Keiser and Lemire ("Validating UTF-8 in less than one instruction per byte",
// Software: Practice and Experience, 2021): every byte is classified by three table lookups, on
// the high and low halves of the byte before it and on its own high half, whose bitwise AND holds
// the errors of the pair of bytes; one of them, a continuation after a continuation, is allowed
// where the byte must be the third or fourth of a sequence, which the lead two or three bytes
// back tells, and is cancelled there by an XOR.
//
// The method is written once (utf8_lookup.inl) over the thin layer of lanes.hpp, a kernel to each
// set of lanes, on blocks of its vector's size, which kernels.cpp compiles into each set's record
// of kernels.hpp.
#pragma once

// Checks the whole blocks from `at`, which begins a code point, up to `end`, and moves `at` past
// them: not at all where no whole block fits, nor in the portable set, which has none. False when
// they are not UTF-8. A sequence cut short by the blocks' end counts as UTF-8 as far as it goes:
// its bytes so far are checked, its missing ones are not. So does a last byte that cannot lead a
// sequence (C0, C1, F5-FF) where none is under way: only the byte after it tells it apart from a
// lead.
using Utf8BlocksCheck = bool (*)(const unsigned char*& at, const unsigned char* end);
