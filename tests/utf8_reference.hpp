// UTF-8 as the tests and the fuzz targets know it: the encoding of code points and their decoding,
// by arithmetic on the bytes' values rather than the scanner's masks and lead table; Unicode's
// table of well-formed byte sequences; and, for the vector kernels of utf8_blocks, what their
// scalar twin, the check of one byte at a time (Utf8Check::take_byte), makes of a range, and so
// what a kernel must answer for it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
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

// A code point and the bytes of its form.
struct DecodedCodePoint {
    char32_t value;
    std::size_t length;
};

// The code point that the bytes from `at` begin with, and its length: its length told by the range
// its lead lies in, its value the lead's less the lead's marker, then each continuation's less
// 0x80 in base 64; then refused by value where strict UTF-8 forbids it (an overlong form, a
// surrogate, past U+10FFFF). None where the bytes there are not a whole sequence.
inline std::optional<DecodedCodePoint> decode_at(std::string_view bytes, std::size_t at) {
    const unsigned lead = static_cast<unsigned char>(bytes[at]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC0 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF8 ? 4
                                             : 0;
    if (length == 0 || at + length > bytes.size()) return std::nullopt;
    constexpr std::array<unsigned, 5> marker = {0, 0, 0xC0, 0xE0, 0xF0};
    char32_t value = lead - marker[length];
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned byte = static_cast<unsigned char>(bytes[at + k]);
        if (byte < 0x80 || byte > 0xBF) return std::nullopt;
        value = value * 64 + (byte - 0x80);
    }
    constexpr std::array<char32_t, 5> smallest_of_length = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest_of_length[length]) return std::nullopt;
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return std::nullopt;
    return DecodedCodePoint{value, length};
}

// The code points of `bytes`, or none where they are not strict UTF-8.
inline std::optional<std::u32string> decode(std::string_view bytes) {
    std::u32string text;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::optional<DecodedCodePoint> c = decode_at(bytes, at);
        if (!c) return std::nullopt;
        text += c->value;
        at += c->length;
    }
    return text;
}

// The Unicode Standard's table of well-formed UTF-8 byte sequences (its Table 3-7): each row's
// code points, and the bounds of each of their bytes.
struct WellFormedRow {
    char32_t first;
    char32_t last;
    std::size_t length;
    std::array<std::array<unsigned char, 2>, 4> bytes;  // lowest and highest, in order
};

inline constexpr std::array<WellFormedRow, 9> well_formed_rows = {{
    {0x0000, 0x007F, 1, {{{0x00, 0x7F}}}},
    {0x0080, 0x07FF, 2, {{{0xC2, 0xDF}, {0x80, 0xBF}}}},
    {0x0800, 0x0FFF, 3, {{{0xE0, 0xE0}, {0xA0, 0xBF}, {0x80, 0xBF}}}},
    {0x1000, 0xCFFF, 3, {{{0xE1, 0xEC}, {0x80, 0xBF}, {0x80, 0xBF}}}},
    {0xD000, 0xD7FF, 3, {{{0xED, 0xED}, {0x80, 0x9F}, {0x80, 0xBF}}}},
    {0xE000, 0xFFFF, 3, {{{0xEE, 0xEF}, {0x80, 0xBF}, {0x80, 0xBF}}}},
    {0x10000, 0x3FFFF, 4, {{{0xF0, 0xF0}, {0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}}},
    {0x40000, 0xFFFFF, 4, {{{0xF1, 0xF3}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}}},
    {0x100000, 0x10FFFF, 4, {{{0xF4, 0xF4}, {0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}}},
}};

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
