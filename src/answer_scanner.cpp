#include "answer_scanner.hpp"

#include <cassert>
#include <cstring>

#include "answer_scanner/runs.hpp"
#include "answer_scanner/white_space.hpp"

namespace {

// The last value that one more digit may follow, and the largest digit it may be, toward each end
// of the range: the limits of value × 10 ± digit.
constexpr Int128 last_before_max = int128_max / 10;
constexpr int last_digit_to_max = static_cast<int>(int128_max % 10);
constexpr Int128 last_before_min = int128_min / 10;
constexpr int last_digit_to_min = -static_cast<int>(int128_min % 10);

// A number of at most 38 significant digits lies below 10^38, inside the range on either side
// (2^127 is about 1.7 × 10^38), so its steps need no range test; only a 39th digit and any after
// it are tested.
constexpr unsigned char digits_that_cannot_overflow = 38;

}  // namespace

std::size_t AnswerScanner::take(std::string_view bytes) {
    assert(!complete_);
    if (!bytes.empty()) nothing_taken_ = false;
    const auto* const first = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = first + bytes.size();
    const unsigned char* const at = take_undecided(first, end);
    const auto taken = static_cast<std::size_t>(at - first);
    if (at == end) return taken;
    if (undecided()) {  // stopped at the line feed
        complete_ = true;
        return taken + 1;
    }
    return taken + take_rest_of_line(at, end);
}

// Takes bytes from `at` while the line is undecided. Stops at `end`, at the line feed, or at the
// byte from which only UTF-8 and the line feed matter, leaving it untaken.
const unsigned char* AnswerScanner::take_undecided(const unsigned char* at,
                                                   const unsigned char* end) {
    while (at != end && undecided()) {
        if (utf8_.mid_sequence()) {
            at = take_multi_byte(at);
            continue;
        }
        at += unchanging_run(at, end);
        if (at == end) break;
        const unsigned char byte = *at;
        if (byte == '\n') break;
        if (byte < 0x80) {
            take_code_point(byte);
            ++at;
        } else if (may_begin_white_space(byte)) {
            at = take_multi_byte(at);
        } else {
            // Any other byte from 0x80 on begins a character that rejects the line, or bytes
            // that are not UTF-8: either way only UTF-8 matters after it.
            stage_ = Stage::rejected;
        }
    }
    return at;
}

// Takes one byte of a code point whose lead may be white space; leaves a byte that breaks UTF-8
// untaken, as it may be the line feed.
const unsigned char* AnswerScanner::take_multi_byte(const unsigned char* at) {
    const bool lead = !utf8_.mid_sequence();
    if (!utf8_.take_byte(*at)) {
        not_utf8_ = true;
        return at;
    }
    const unsigned char length = utf8_.sequence_length();
    code_point_ = lead ? *at & (0x7F >> length) : code_point_ << 6 | (*at & 0x3F);
    ++at;
    if (utf8_.mid_sequence()) return at;
    take_code_point(code_point_);
    return at;
}

// Once the line is decided, only its line feed and whether it is UTF-8 up to there matter. Where
// the set has a vector kernel, it checks the blocks of such a rest in far fewer instructions than
// the check without one (bench/README.md, the long answers' instructions per byte: the rows of text
// beside `utf8-without-vectors`).
std::size_t AnswerScanner::take_rest_of_line(const unsigned char* at, const unsigned char* end) {
    const auto* const line_feed = static_cast<const unsigned char*>(
        std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    const unsigned char* const stop = line_feed != nullptr ? line_feed : end;
    if (!not_utf8_ && !utf8_.take_bytes(at, stop, kernels_->check_utf8_blocks)) not_utf8_ = true;
    if (line_feed == nullptr) return static_cast<std::size_t>(end - at);
    complete_ = true;
    return static_cast<std::size_t>(stop + 1 - at);
}

// How many bytes from `at` on would leave the decision as it is.
std::size_t AnswerScanner::unchanging_run(const unsigned char* at, const unsigned char* end) const {
    switch (stage_) {
        case Stage::leading:
        case Stage::trailing:
            return white_space_run_length(at, end, *kernels_);
        case Stage::digits:
            if (out_of_range_) return ascii_run_length(at, end, AsciiRun::digits, *kernels_);
            if (value_ == 0) return ascii_run_length(at, end, AsciiRun::zeros, *kernels_);
            return 0;
        case Stage::sign:
        case Stage::rejected:
            return 0;
    }
    return 0;
}

void AnswerScanner::take_code_point(char32_t c) {
    if (is_white_space(c)) {
        // Before the text it is trimmed; after digits it may only end the text; after a lone
        // sign it leaves the sign alone, which is no number.
        if (stage_ == Stage::digits) {
            stage_ = Stage::trailing;
        } else if (stage_ == Stage::sign) {
            stage_ = Stage::rejected;
        }
        return;
    }
    switch (stage_) {
        case Stage::leading:
            if (c == '+' || c == '-') {
                negative_ = c == '-';
                stage_ = Stage::sign;
                return;
            }
            [[fallthrough]];
        case Stage::sign:
        case Stage::digits:
            if (c >= '0' && c <= '9') {
                stage_ = Stage::digits;
                take_digit(static_cast<int>(c - '0'));
                return;
            }
            stage_ = Stage::rejected;
            return;
        case Stage::trailing:  // white space inside the text
            stage_ = Stage::rejected;
            return;
        case Stage::rejected:
            return;
    }
}

// Accumulates toward the sign, so that -2^127 is reachable.
void AnswerScanner::take_digit(int digit) {
    if (out_of_range_ || (value_ == 0 && digit == 0)) return;
    if (significant_digits_ < digits_that_cannot_overflow) {
        ++significant_digits_;
        value_ = negative_ ? value_ * 10 - digit : value_ * 10 + digit;
        return;
    }
    if (negative_) {
        out_of_range_ =
            value_ < last_before_min || (value_ == last_before_min && digit > last_digit_to_min);
        if (!out_of_range_) value_ = value_ * 10 - digit;
    } else {
        out_of_range_ =
            value_ > last_before_max || (value_ == last_before_max && digit > last_digit_to_max);
        if (!out_of_range_) value_ = value_ * 10 + digit;
    }
}

Answer AnswerScanner::decide() const {
    if (not_utf8_ || utf8_.mid_sequence()) return NotUtf8{};
    switch (stage_) {
        case Stage::leading:
            return Rejection::blank;
        case Stage::sign:
        case Stage::rejected:
            return Rejection::not_a_number;
        case Stage::digits:
        case Stage::trailing:
            break;
    }
    if (!out_of_range_) return value_;
    return negative_ ? Rejection::below_minimum : Rejection::above_maximum;
}
