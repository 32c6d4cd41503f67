#include "answer_scanner/utf8_check.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

#include "answer_scanner/lanes.hpp"

namespace {

// The lead bytes of strict UTF-8's multi-byte sequences, with the continuation bytes each takes
// and the bounds of its second byte, which exclude what the lead alone cannot: overlong three-
// and four-byte forms, surrogates and code points above U+10FFFF. Every other byte that is not
// ASCII cannot lead a sequence: a stray continuation byte, the overlong leads 0xC0 and 0xC1, or a
// lead above 0xF4.
struct LeadRow {
    unsigned char first;
    unsigned char last;
    unsigned char continuations;
    unsigned char second_lowest;
    unsigned char second_highest;
};

constexpr std::array<LeadRow, 8> lead_rows{{
    {0xC2, 0xDF, 1, 0x80, 0xBF},
    {0xE0, 0xE0, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F},
    {0xEE, 0xEF, 2, 0x80, 0xBF},
    {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF},
    {0xF4, 0xF4, 3, 0x80, 0x8F},
}};

// What a byte that is not ASCII does as the first of a sequence: continuations 0 where it
// cannot lead one.
struct Lead {
    unsigned char continuations = 0;
    unsigned char second_lowest = 0x80;
    unsigned char second_highest = 0xBF;
};

constexpr std::array<Lead, 256> leads = [] {
    std::array<Lead, 256> table{};
    for (const LeadRow& row : lead_rows) {
        for (unsigned byte = row.first; byte <= row.last; ++byte)
            table[byte] = {row.continuations, row.second_lowest, row.second_highest};
    }
    return table;
}();

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

constexpr std::uint64_t high_bits = 0x8080808080808080;

// Where the last sequence before `end` begins if it may be unfinished, its lead a valid one
// that needs more bytes or a byte that cannot lead at all; otherwise `end`. The bytes before
// `end` are at least three, and UTF-8 as far as the blocks' kernel can tell without the bytes
// after them.
const unsigned char* start_of_unfinished(const unsigned char* end) {
    for (std::ptrdiff_t back = 1; back <= 3; ++back) {
        const unsigned char byte = end[-back];
        if (byte < 0x80) return end;
        if (is_continuation(byte)) continue;
        const unsigned char continuations = leads[byte].continuations;
        return continuations == 0 || continuations >= back ? end - back : end;
    }
    return end;
}

}  // namespace

bool Utf8Check::take_byte(unsigned char byte) {
    if (continuations_ == 0) {
        if (byte >= 0x80) return take_lead(byte);
        length_ = 1;
        return true;
    }
    if (byte < next_lowest_ || byte > next_highest_) return false;
    next_lowest_ = 0x80;
    next_highest_ = 0xBF;
    --continuations_;
    return true;
}

bool Utf8Check::take_lead(unsigned char lead) {
    const Lead& l = leads[lead];
    if (l.continuations == 0) return false;
    continuations_ = l.continuations;
    length_ = static_cast<unsigned char>(l.continuations + 1);
    next_lowest_ = l.second_lowest;
    next_highest_ = l.second_highest;
    return true;
}

bool Utf8Check::take_bytes(const unsigned char* at, const unsigned char* end,
                           Utf8BlocksCheck blocks) {
    while (continuations_ != 0 && at != end) {
        if (!take_byte(*at++)) return false;
    }
    const unsigned char* const blocks_start = at;
    if (!blocks(at, end)) return false;
    // The kernel leaves a sequence cut by its blocks' end unchecked: it is taken again from its
    // lead, with the bytes after the blocks.
    if (at != blocks_start) at = start_of_unfinished(at);
    return take_scalar(at, end);
}

// From a code point's first byte: whole sequences in place, then the last, unfinished one into
// the state a byte at a time.
bool Utf8Check::take_scalar(const unsigned char* at, const unsigned char* end) {
    while (at != end) {
        // Most text is ASCII: a word of it is passed with one test, in fewer instructions than a
        // byte to a test where no kernel took the blocks (bench/README.md, the long answers'
        // later variants: the row of ASCII prose, `utf8-ascii-byte-at-a-time` beside
        // `utf8-without-vectors`).
        if (end - at >= 8 && (lanes::word::load(at) & high_bits) == 0) {
            at += 8;
            continue;
        }
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const Lead& l = leads[lead];
        if (l.continuations == 0) return false;
        if (end - at <= l.continuations) break;
        if (at[1] < l.second_lowest || at[1] > l.second_highest) return false;
        for (unsigned k = 2; k <= l.continuations; ++k) {
            if (!is_continuation(at[k])) return false;
        }
        at += l.continuations + 1;
    }
    while (at != end) {
        if (!take_byte(*at++)) return false;
    }
    return true;
}
