#include "number_entry.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>

#include "console_output.hpp"
#include "os_calls.hpp"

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

struct ErrorClass {
    int error_number;
    const char* name;
};

constexpr std::array<ErrorClass, 10> error_classes{{
    {ENOENT, "NotFound"},
    {EACCES, "PermissionDenied"},
    {EPERM, "PermissionDenied"},
    {EINTR, "Interrupted"},
    {EINVAL, "InvalidInput"},
    {EISDIR, "IsADirectory"},
    {EAGAIN, "WouldBlock"},
    {ENOMEM, "OutOfMemory"},
    {ECONNRESET, "ConnectionReset"},
    {ETIMEDOUT, "TimedOut"},
}};

const char* error_class_name(int error_number) {
    for (const ErrorClass& c : error_classes) {
        if (c.error_number == error_number) return c.name;
    }
    return "Other";
}

std::string os_record(int error_number) {
    std::string message = os_error_text(error_number);
    message.erase(message.rfind(" (os error "));
    return "Os { code: " + std::to_string(error_number) +
           ", kind: " + error_class_name(error_number) + ", message: \"" + message + "\" }";
}

[[noreturn]] void read_failure(std::string_view description, SourceLocation where) {
    fatal("Did not enter a correct string: " + std::string(description), where);
}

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
                read_failure(os_record(error_number), where);
        }
    }
}

struct CodePoint {
    char32_t value;
    std::size_t length;  // in bytes
};

// Code points of a validated UTF-8 text: the one at a given byte, and the start of the last one.
CodePoint decode_at(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    if (lead < 0xE0) return {char32_t(lead & 0x1F) << 6 | (byte(1) & 0x3F), 2};
    if (lead < 0xF0)
        return {char32_t(lead & 0x0F) << 12 | char32_t(byte(1) & 0x3F) << 6 | (byte(2) & 0x3F), 3};
    return {char32_t(lead & 0x07) << 18 | char32_t(byte(1) & 0x3F) << 12 |
                char32_t(byte(2) & 0x3F) << 6 | (byte(3) & 0x3F),
            4};
}

std::size_t last_code_point_start(std::string_view text) {
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The length of the UTF-8 sequence that a lead byte starts, or 0 for a byte that cannot lead
// one: a stray continuation byte, the overlong leads 0xC0 and 0xC1, or a lead above 0xF4.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The second byte bounds what the lead alone cannot: overlong three- and four-byte forms,
// surrogates, and code points above U+10FFFF.
bool second_byte_fits(unsigned char lead, unsigned char second) {
    return !((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
             (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F));
}

// Whether `length` bytes from `at` are one strict UTF-8 sequence; a length of 0 never is.
bool is_valid_sequence(std::string_view bytes, std::size_t at, std::size_t length) {
    if (length == 0 || at + length > bytes.size()) return false;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return false;
    }
    return length == 1 || second_byte_fits(byte(0), byte(1));
}

// The last value that one more digit may follow, and the largest digit it may be, toward each end
// of the range: the limits of value × 10 ± digit.
constexpr Int128 last_before_max = int128_max / 10;
constexpr int last_digit_to_max = static_cast<int>(int128_max % 10);
constexpr Int128 last_before_min = int128_min / 10;
constexpr int last_digit_to_min = -static_cast<int>(int128_min % 10);

// Accumulates digits toward the sign, so that -2^127 is reachable.
std::variant<Int128, Rejection> accumulate(std::string_view digits, bool negative) {
    for (char c : digits) {
        if (c < '0' || c > '9') return Rejection::invalid_digit;
    }
    Int128 value = 0;
    for (char c : digits) {
        const int digit = c - '0';
        if (negative) {
            if (value < last_before_min || (value == last_before_min && digit > last_digit_to_min))
                return Rejection::below_minimum;
            value = value * 10 - digit;
        } else {
            if (value > last_before_max || (value == last_before_max && digit > last_digit_to_max))
                return Rejection::above_maximum;
            value = value * 10 + digit;
        }
    }
    return value;
}

}  // namespace

InputLine read_line(SourceLocation where) {
    InputLine line;
    for (;;) {
        if (reader.begin == reader.end && !refill(where)) {
            line.at_end = true;
            break;
        }
        std::string_view available(reader.buffer.data() + reader.begin, reader.end - reader.begin);
        std::size_t line_feed = available.find('\n');
        std::size_t taken = line_feed == std::string_view::npos ? available.size() : line_feed + 1;
        line.bytes.append(available.substr(0, taken));
        reader.begin += taken;
        if (line_feed != std::string_view::npos) break;
    }
    if (!is_valid_utf8(line.bytes)) {
        read_failure(
            R"(Error { kind: InvalidData, message: "stream did not contain valid UTF-8" })", where);
    }
    return line;
}

bool is_valid_utf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t length = sequence_length(static_cast<unsigned char>(bytes[at]));
        if (!is_valid_sequence(bytes, at, length)) return false;
        at += length;
    }
    return true;
}

std::string_view trim_white_space(std::string_view text) {
    assert(is_valid_utf8(text));  // the decoding below trusts every lead byte's length
    while (!text.empty()) {
        CodePoint first = decode_at(text, 0);
        if (!is_white_space(first.value)) break;
        text.remove_prefix(first.length);
    }
    while (!text.empty()) {
        std::size_t start = last_code_point_start(text);
        if (!is_white_space(decode_at(text, start).value)) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

std::variant<Int128, Rejection> parse_number(std::string_view text) {
    if (text.empty()) return Rejection::empty;
    if (text == "+" || text == "-") return Rejection::invalid_digit;
    bool negative = text.front() == '-';
    if (negative || text.front() == '+') text.remove_prefix(1);
    return accumulate(text, negative);
}

Int128 read_number(std::string_view prompt, SourceLocation where) {
    for (;;) {
        write_text(prompt);
        flush_output();  // a prompt that cannot be shown yet does not stop the dialogue
        InputLine line = read_line(where);
        if (line.at_end && line.bytes.empty()) exit_at_end_of_input();
        auto parsed = parse_number(trim_white_space(line.bytes));
        if (const Int128* value = std::get_if<Int128>(&parsed)) return *value;
        write_text("That is not a valid number\n");
    }
}
