// The white space that an answer is trimmed of: one table of its code points, and the tests that
// the scanner and its runs make of it, derived from the table when compiled, the lane tables of
// the vector runs among them. The line feed, which ends a line before any test sees it, is left
// out.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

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
    // Most answers are ASCII: one bit test each (bench/README.md, the long answers' later
    // variants: the rows of short answers and of short rejected answers beside
    // `white-space-by-search`).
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

// The white-space forms as the vector runs tell them, a lane at a time, from its byte and the two
// after it. The forms are gathered in groups of one length, each with a bit: a group is any set of
// forms that is exactly the product, byte by byte, of the high and the low halves its forms take
// there, so that a form's bit survives the AND of one table lookup for each half of each byte
// where the bytes make one of the group's forms, and nowhere else. A two-byte form takes any third
// byte. The ASCII forms but one, which a comparison tells (`lone_ascii`, the space, the commonest),
// are the group of the high bit, told by their first byte alone.
struct WhiteSpaceLanes {
    // By the byte of a form, first to third, then its high (0) or low (1) half, then that half's
    // value: the bits of the groups whose forms may have it there.
    std::uint8_t nibble_groups[3][2][16];
    unsigned char lone_ascii;
    // The lowest bit of a three-byte group; every two-byte group's lies below it, so that the bits
    // of a lane tell by their sum alone whether a three-byte form begins there.
    std::uint8_t lowest_three_byte_group;
    std::size_t multi_byte_groups;
};

namespace white_space_detail {

inline constexpr std::uint8_t ascii_group = 0x80;
inline constexpr std::size_t most_multi_byte_groups = 7;

// A group of forms of one length: the halves that its forms take at each byte, a bit to each value.
struct FormGroup {
    std::size_t length = 0;
    std::size_t forms = 0;
    std::uint16_t halves[3][2] = {};

    constexpr void add(const unsigned char* bytes) {
        for (std::size_t k = 0; k < length; ++k) {
            halves[k][0] |= static_cast<std::uint16_t>(1u << (bytes[k] >> 4));
            halves[k][1] |= static_cast<std::uint16_t>(1u << (bytes[k] & 0x0F));
        }
        ++forms;
    }
    // Whether the product of its halves holds its forms alone: as its forms differ, when the
    // product has no more members than it has forms.
    constexpr bool is_exact() const {
        std::size_t product = 1;
        for (std::size_t k = 0; k < length; ++k)
            product *= static_cast<std::size_t>(std::popcount(halves[k][0])) *
                       static_cast<std::size_t>(std::popcount(halves[k][1]));
        return product == forms;
    }
    // Puts `bit` where the group's forms may have each half of their bytes and, up to the
    // `spanned` bytes that a lane is told by, any half past them.
    constexpr void mark(std::uint8_t (&nibble_groups)[3][2][16], std::uint8_t bit,
                        std::size_t spanned) const {
        for (std::size_t k = 0; k < spanned; ++k) {
            for (std::size_t half = 0; half < 2; ++half) {
                for (unsigned value = 0; value < 16; ++value) {
                    if (k >= length || (halves[k][half] >> value & 1) != 0)
                        nibble_groups[k][half][value] |= bit;
                }
            }
        }
    }
};

constexpr std::size_t utf8_form(char32_t c, unsigned char (&bytes)[4]) {
    const std::size_t length = utf8_length(c);
    bytes[0] = utf8_lead(c);
    for (std::size_t k = 1; k < length; ++k)
        bytes[k] = static_cast<unsigned char>(0x80 | ((c >> (6 * (length - 1 - k))) & 0x3F));
    return length;
}

// The lanes, and what the checks below ask of them.
struct LaneDerivation {
    WhiteSpaceLanes lanes{};
    std::size_t longest_form = 1;
    bool ascii_exact = false;
    bool two_bytes_first = true;
};

// The groups of the multi-byte forms, each form in the first group of its length that it keeps
// exact, else in a group of its own.
struct MultiByteGroups {
    FormGroup groups[white_space_code_points.size()];
    std::size_t count = 0;

    constexpr void add(const unsigned char* bytes, std::size_t length) {
        for (std::size_t g = 0; g < count; ++g) {
            if (groups[g].length != length) continue;
            FormGroup joined = groups[g];
            joined.add(bytes);
            if (!joined.is_exact()) continue;
            groups[g] = joined;
            return;
        }
        groups[count] = FormGroup{length};
        groups[count++].add(bytes);
    }
};

// The lanes of `code_points`, a table such as white_space_code_points, in order, and no longer.
// The tests derive them from the table less one code point, too.
constexpr LaneDerivation derive_lanes(std::span<const char32_t> code_points) {
    LaneDerivation d;
    d.lanes.lone_ascii =
        std::find(code_points.begin(), code_points.end(), U' ') != code_points.end() ? ' ' : 0;
    FormGroup ascii{1};
    MultiByteGroups multi_byte;
    for (char32_t c : code_points) {
        unsigned char bytes[4] = {};
        const std::size_t length = utf8_form(c, bytes);
        d.longest_form = std::max(d.longest_form, length);
        if (length > 3) continue;
        if (length > 1) {
            multi_byte.add(bytes, length);
            continue;
        }
        if (d.lanes.lone_ascii == 0) d.lanes.lone_ascii = bytes[0];
        if (bytes[0] != d.lanes.lone_ascii) ascii.add(bytes);
    }
    d.ascii_exact = ascii.is_exact();
    ascii.mark(d.lanes.nibble_groups, ascii_group, 1);
    d.lanes.multi_byte_groups = multi_byte.count;
    d.lanes.lowest_three_byte_group = ascii_group;
    for (std::size_t g = multi_byte.count; g-- > 0;) {
        const FormGroup& group = multi_byte.groups[g];
        const auto bit = static_cast<std::uint8_t>(1u << g);
        group.mark(d.lanes.nibble_groups, bit, 3);
        if (group.length == 3) d.lanes.lowest_three_byte_group = bit;
        if (g > 0 && multi_byte.groups[g - 1].length > group.length) d.two_bytes_first = false;
    }
    return d;
}

inline constexpr LaneDerivation lane_derivation = derive_lanes(white_space_code_points);

// A window reads two bytes past its end, for the forms that begin in it.
static_assert(lane_derivation.longest_form <= 3, "white-space forms of four bytes do not fit");
static_assert(lane_derivation.lanes.multi_byte_groups <= most_multi_byte_groups,
              "the multi-byte white-space forms need more groups than a lane has bits");
static_assert(lane_derivation.two_bytes_first,
              "a two-byte group's bit lies above a three-byte one's");
static_assert(lane_derivation.ascii_exact, "the ASCII white space but one needs more than its bit");
static_assert(lane_derivation.lanes.lone_ascii != 0, "the vector runs need ASCII white space");

}  // namespace white_space_detail

inline constexpr WhiteSpaceLanes white_space_lanes = white_space_detail::lane_derivation.lanes;
