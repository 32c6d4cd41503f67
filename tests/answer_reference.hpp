// The decision of an answer line found another way than the scanner's, from all of it at once:
// its code points decoded (utf8_reference.hpp), trimmed of the white space that Unicode lists
// (white_space_reference.hpp), then a sign and digits, whose magnitude is compared with the
// range's as a string of the same length and then built unsigned, where the scanner builds the
// value toward its sign. The reference of the scanner's tests and fuzz target.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "answer_scanner.hpp"
#include "utf8_reference.hpp"
#include "white_space_reference.hpp"

// The decision of a line of valid code points, its line feed left off.
inline Answer reference_answer(std::u32string_view text) {
    while (!text.empty() && is_reference_white_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_reference_white_space(text.back()))
        text.remove_suffix(1);
    if (text.empty()) return Rejection::blank;
    const bool negative = text.front() == U'-';
    if (negative || text.front() == U'+') text.remove_prefix(1);
    if (text.empty()) return Rejection::not_a_number;
    std::string digits;
    for (char32_t c : text) {
        if (c < U'0' || c > U'9') return Rejection::not_a_number;
        if (!digits.empty() || c != U'0') digits += static_cast<char>(c);
    }
    // 2^127 and 2^127 - 1: of one length, so that a string comparison orders them as numbers.
    const std::string_view limit = negative ? "170141183460469231731687303715884105728"
                                            : "170141183460469231731687303715884105727";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return negative ? Rejection::below_minimum : Rejection::above_maximum;
    UInt128 magnitude = 0;
    for (char digit : digits)
        magnitude = magnitude * 10 + static_cast<unsigned>(digit - '0');
    return static_cast<Int128>(negative ? 0 - magnitude : magnitude);
}

// The decision of a line's bytes, its line feed, which only ends it, included or not.
inline Answer reference_answer_of_line(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    const std::optional<std::u32string> text = decode(line);
    if (!text) return NotUtf8{};
    return reference_answer(*text);
}
