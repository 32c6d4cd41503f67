// UTF-8 as the tests know it: the encoding of code points, and what the check of one byte at a
// time, Utf8Check::take_byte, makes of a range, and so what a kernel of utf8_blocks must answer
// for it: the reference of the kernels' tests and fuzz target.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "answer_scanner/utf8_check.hpp"

// The shortest form of a code point, surrogates too, which the tests use to make bytes that are
// not UTF-8.
inline std::string utf8(char32_t c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    std::string bytes;
    unsigned continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    constexpr char32_t lead_bits[] = {0, 0xC0, 0xE0, 0xF0};
    bytes += static_cast<char>(lead_bits[continuations] | (c >> (6 * continuations)));
    while (continuations-- != 0)
        bytes += static_cast<char>(0x80 | ((c >> (6 * continuations)) & 0x3F));
    return bytes;
}

inline std::string utf8(std::u32string_view text) {
    std::string bytes;
    for (char32_t c : text)
        bytes += utf8(c);
    return bytes;
}

// The bytes from `at` that the check takes, from the given state, before one cannot stand
// where it is.
inline std::size_t valid_prefix(Utf8Check check, const unsigned char* at, std::size_t size) {
    std::size_t taken = 0;
    while (taken < size && check.take_byte(at[taken]))
        ++taken;
    return taken;
}

// The one fault a kernel leaves to the bytes after its blocks, besides a sequence cut short: a
// last byte that cannot lead a sequence (C0, C1, F5-FF) where none is under way, which only the
// byte after it tells apart from a lead.
inline bool ends_in_a_byte_that_cannot_lead(const unsigned char* at, std::size_t size) {
    if (size == 0) return false;
    const unsigned char last = at[size - 1];
    if (last != 0xC0 && last != 0xC1 && last < 0xF5) return false;
    Utf8Check check;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (!check.take_byte(at[i])) return false;
    }
    return !check.mid_sequence();
}

// The bytes that a kernel on blocks of `block` bytes takes of [at, at + size), which begins a
// code point, and whether it finds them UTF-8, given the bytes the check takes there.
struct KernelVerdict {
    std::size_t taken;
    bool valid;
};

inline KernelVerdict expected_of_kernel(const unsigned char* at, std::size_t size,
                                        std::size_t block, std::size_t valid_bytes) {
    const std::size_t taken = size / block * block;
    return {taken, valid_bytes >= taken || ends_in_a_byte_that_cannot_lead(at, taken)};
}
