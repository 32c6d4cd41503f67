#include "number_entry.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "console_output.hpp"
#include "io_failure.hpp"

namespace {

constexpr std::size_t reader_capacity = 8192;

// Bytes read beyond a line feed wait here for the next answer.
struct Reader {
    std::array<char, reader_capacity> buffer{};
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The one reader, constant-initialised at namespace scope like the writer.
constinit Reader reader{};

// Refills the reader's buffer. Returns false at the end of input.
bool refill(SourceLocation where) {
    for (;;) {
        const ssize_t n = read(0, reader.buffer.data(), reader.buffer.size());
        if (n >= 0) {
            reader.begin = 0;
            reader.end = static_cast<std::size_t>(n);
            return n > 0;
        }
        const int error_number = errno;
        switch (after_failure(0, POLLIN, error_number)) {
            case AfterFailure::try_again:
                break;
            case AfterFailure::closed:  // an empty standard input
                return false;
            case AfterFailure::failed:
                fatal(read_failure_text(error_number), where);
        }
    }
}

// Reads bytes into `scanner` until its line is complete or the input ends. At the end of input
// with no byte of the line taken, the dialogue ends.
Answer read_answer(SourceLocation where) {
    AnswerScanner scanner;
    while (!scanner.complete()) {
        if (reader.begin == reader.end && !refill(where)) {
            if (scanner.empty()) exit_at_end_of_input();
            break;
        }
        reader.begin += scanner.take(
            std::string_view(reader.buffer.data() + reader.begin, reader.end - reader.begin));
    }
    return scanner.decide();
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The lead bytes of strict UTF-8's multi-byte sequences, with the continuation bytes each takes
// and the bounds of its second byte, which exclude what the lead alone cannot: overlong three-
// and four-byte forms, surrogates and code points above U+10FFFF. Every other byte that is not
// ASCII cannot lead a sequence: a stray continuation byte, the overlong leads 0xC0 and 0xC1, or a
// lead above 0xF4.
struct Lead {
    unsigned char first;
    unsigned char last;
    unsigned char continuations;
    unsigned char second_lowest;
    unsigned char second_highest;
};

constexpr std::array<Lead, 8> leads{{
    {0xC2, 0xDF, 1, 0x80, 0xBF},
    {0xE0, 0xE0, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F},
    {0xEE, 0xEF, 2, 0x80, 0xBF},
    {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF},
    {0xF4, 0xF4, 3, 0x80, 0x8F},
}};

// The last value that one more digit may follow, and the largest digit it may be, toward each end
// of the range: the limits of value × 10 ± digit.
constexpr Int128 last_before_max = int128_max / 10;
constexpr int last_digit_to_max = static_cast<int>(int128_max % 10);
constexpr Int128 last_before_min = int128_min / 10;
constexpr int last_digit_to_min = -static_cast<int>(int128_min % 10);

// A number of at most 38 significant digits lies below 10^38, inside the range on either side
// (2^127 is about 1.7 × 10^38), so its steps need no range test; only a 39th digit and any after
// it are tested.
constexpr unsigned char untested_digits = 38;

std::uint64_t word_at(const unsigned char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// How many of the bytes from `at` on repeat the `period` bytes before them, counted in whole
// periods: as every byte in the run equals the one a period before it, the run is copies of
// those bytes. A long line is mostly such runs, so this is what its bytes cost: compared a word
// at a time, a run is read five to nine times as fast as byte by byte, and four words in one test
// save about a tenth more (bench/README.md).
std::size_t repeated_length(const unsigned char* at, const unsigned char* end, std::size_t period) {
    constexpr std::size_t word = sizeof(std::uint64_t);
    const unsigned char* run = at;
    while (static_cast<std::size_t>(end - run) >= 4 * word) {
        std::uint64_t differences = 0;
        for (std::size_t k = 0; k < 4 * word; k += word)
            differences |= word_at(run + k) ^ word_at(run + k - period);
        if (differences != 0) break;
        run += 4 * word;
    }
    while (static_cast<std::size_t>(end - run) >= word && word_at(run) == word_at(run - period))
        run += word;
    while (run != end && *run == *(run - period))
        ++run;
    return static_cast<std::size_t>(run - at) / period * period;
}

}  // namespace

std::size_t AnswerScanner::take(std::string_view bytes) {
    assert(!complete_);
    if (!bytes.empty()) empty_ = false;
    const auto* const first = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = first + bytes.size();
    const unsigned char* at = first;
    while (at != end) {
        const auto taken = static_cast<std::size_t>(at - first);
        if (not_utf8_) return taken + skip_to_line_end(bytes.substr(taken));
        const unsigned char byte = *at;
        if (byte == '\n' && continuations_ == 0) {
            complete_ = true;
            return taken + 1;
        }
        // A byte that breaks the UTF-8 stays for the search for the line feed: it may be one.
        if (!take_utf8_byte(byte)) continue;
        ++at;
        if (continuations_ != 0) continue;
        take_code_point(code_point_);
        // A run is measured against a code point that came whole in these bytes.
        if (taken + 1 >= length_ && absorbs(code_point_)) at += repeated_length(at, end, length_);
    }
    return bytes.size();
}

bool AnswerScanner::take_utf8_byte(unsigned char byte) {
    if (continuations_ == 0) {
        if (byte >= 0x80) return start_sequence(byte);
        code_point_ = byte;
        length_ = 1;
        return true;
    }
    if (byte < next_lowest_ || byte > next_highest_) {
        not_utf8_ = true;
        return false;
    }
    code_point_ = code_point_ << 6 | (byte & 0x3F);
    next_lowest_ = 0x80;
    next_highest_ = 0xBF;
    --continuations_;
    return true;
}

bool AnswerScanner::start_sequence(unsigned char lead) {
    for (const Lead& l : leads) {
        if (lead < l.first || lead > l.last) continue;
        continuations_ = l.continuations;
        length_ = static_cast<unsigned char>(l.continuations + 1);
        next_lowest_ = l.second_lowest;
        next_highest_ = l.second_highest;
        code_point_ = lead & (0x7F >> length_);
        return true;
    }
    not_utf8_ = true;
    return false;
}

// Once the line is known not to be UTF-8, only its end matters.
std::size_t AnswerScanner::skip_to_line_end(std::string_view bytes) {
    const std::size_t line_feed = bytes.find('\n');
    if (line_feed == std::string_view::npos) return bytes.size();
    complete_ = true;
    return line_feed + 1;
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
    if (significant_digits_ < untested_digits) {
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

// Whether another `c`, just taken, would leave the decision as it is: then a run of it can be
// skipped unread. Never asked of a line feed, which ends the line.
bool AnswerScanner::absorbs(char32_t c) const {
    switch (stage_) {
        case Stage::leading:
        case Stage::trailing:
            return is_white_space(c);
        case Stage::digits:
            return out_of_range_ || (value_ == 0 && c == '0');
        case Stage::sign:
            return false;
        case Stage::rejected:
            return true;
    }
    return false;
}

Answer AnswerScanner::decide() const {
    if (not_utf8_ || continuations_ != 0) return NotUtf8{};
    switch (stage_) {
        case Stage::leading:
            return Rejection::empty;
        case Stage::sign:
        case Stage::rejected:
            return Rejection::invalid_digit;
        case Stage::digits:
        case Stage::trailing:
            break;
    }
    if (!out_of_range_) return value_;
    return negative_ ? Rejection::below_minimum : Rejection::above_maximum;
}

Int128 read_number(std::string_view prompt, SourceLocation where) {
    for (;;) {
        write_text(prompt);
        flush_output();  // a prompt that cannot be shown yet does not stop the dialogue
        const Answer answer = read_answer(where);
        if (const Int128* value = std::get_if<Int128>(&answer)) return *value;
        if (std::holds_alternative<NotUtf8>(answer)) fatal(not_utf8_failure_text(), where);
        write_text("That is not a valid number\n");
    }
}
