// The white space that an answer is trimmed of: one table of its code points, and the tests that
// the scanner and its runs make of it, derived from the table when compiled. The line feed, which
// ends a line before any test sees it, is left out.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// Unicode's white space but the line feed, in order.
inline constexpr std::array<char32_t, 24> white_space_code_points = {
    0x09,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
    0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};

namespace white_space_detail {

constexpr std::size_t utf8_length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

constexpr unsigned char utf8_lead(char32_t c) {
    constexpr unsigned char marks[] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    const std::size_t length = utf8_length(c);
    return static_cast<unsigned char>(marks[length] | c >> (6 * (length - 1)));
}

// One bit for each byte value, set for the first bytes of the code points' UTF-8 forms.
constexpr std::array<std::uint64_t, 4> first_bytes() {
    std::array<std::uint64_t, 4> bits{};
    for (char32_t c : white_space_code_points) {
        const unsigned char lead = utf8_lead(c);
        bits[lead / 64] |= std::uint64_t{1} << (lead % 64);
    }
    return bits;
}

inline constexpr std::array<std::uint64_t, 4> first_byte_bits = first_bytes();

static_assert(std::is_sorted(white_space_code_points.begin(), white_space_code_points.end()));

}  // namespace white_space_detail

constexpr bool is_white_space(char32_t c) {
    using namespace white_space_detail;
    // Most answers are ASCII: one bit test each.
    if (c < 0x80) return (first_byte_bits[c / 64] >> (c % 64) & 1) != 0;
    return std::binary_search(white_space_code_points.begin(), white_space_code_points.end(), c);
}

// Whether a byte may begin a white-space code point: its ASCII forms and the leads of the others
// (C2, E1, E2, E3). Any other byte from 0x80 on begins a character that is no white space, or
// bytes that are not UTF-8.
constexpr bool may_begin_white_space(unsigned char byte) {
    return (white_space_detail::first_byte_bits[byte / 64] >> (byte % 64) & 1) != 0;
}

// The bytes of the white-space code point at `at` if its UTF-8 lies whole before `end`, or 0.
constexpr std::size_t white_space_length(const unsigned char* at, const unsigned char* end) {
    const unsigned char lead = *at;
    if (!may_begin_white_space(lead)) return 0;
    if (lead < 0x80) return 1;
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (static_cast<std::size_t>(end - at) < length) return 0;
    char32_t c = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((at[k] & 0xC0) != 0x80) return 0;
        c = c << 6 | (at[k] & 0x3Fu);
    }
    // The shortest form alone: an overlong one is not UTF-8.
    return white_space_detail::utf8_length(c) == length && is_white_space(c) ? length : 0;
}
