// Arbitrary bytes cut into arbitrary reads, decided by the scanner the reader uses and compared
// with a whole-line reference written another way: UTF-8 decoded by the bit patterns and then
// checked by code point values instead of lead and second bytes, the trimming on decoded code
// points, the number by comparing its digit string with the range limits and accumulating the
// magnitude unsigned. The first byte of the input chooses where the reads end; the next two
// repeat a piece of the rest, so that lines run to thousands of bytes, past the blocks in which
// the scanner may check a line, with the byte that decides them at any offset.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "answer_scanner.hpp"
#include "white_space_reference.hpp"

namespace {

struct Decoded {
    char32_t value;
    std::size_t start;
    std::size_t length;
};

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes by the bit patterns alone, then rejects by value what strict UTF-8 forbids.
std::optional<std::vector<Decoded>> reference_decode(std::string_view bytes) {
    std::vector<Decoded> code_points;
    std::size_t at = 0;
    while (at < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[at]);
        std::size_t length = lead < 0x80         ? 1
                             : lead >> 5 == 0x6  ? 2
                             : lead >> 4 == 0xE  ? 3
                             : lead >> 3 == 0x1E ? 4
                                                 : 0;
        if (length == 0 || at + length > bytes.size()) return std::nullopt;
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto byte = static_cast<unsigned char>(bytes[at + k]);
            if (!is_continuation(byte)) return std::nullopt;
            value = value << 6 | (byte & 0x3F);
        }
        constexpr char32_t smallest_of_length[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < smallest_of_length[length]) return std::nullopt;  // overlong
        if (value >= 0xD800 && value <= 0xDFFF) return std::nullopt;  // surrogate
        if (value > 0x10FFFF) return std::nullopt;
        code_points.push_back({value, at, length});
        at += length;
    }
    return code_points;
}

std::string_view reference_trim(std::string_view bytes, const std::vector<Decoded>& code_points) {
    std::size_t first = 0;
    std::size_t last = code_points.size();
    while (first < last && is_reference_white_space(code_points[first].value))
        ++first;
    while (last > first && is_reference_white_space(code_points[last - 1].value))
        --last;
    if (first == last) return bytes.substr(0, 0);
    std::size_t start = code_points[first].start;
    return bytes.substr(start, code_points[last - 1].start + code_points[last - 1].length - start);
}

Answer reference_parse(std::string_view text) {
    if (text.empty()) return Rejection::blank;
    bool negative = text.front() == '-';
    if (negative || text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return Rejection::not_a_number;
    std::size_t significant = text.find_first_not_of('0');
    std::string_view digits = significant == std::string_view::npos ? "" : text.substr(significant);
    // 2^127 - 1 and 2^127: equal lengths, so a string comparison orders them like numbers.
    std::string_view limit = negative ? "170141183460469231731687303715884105728"
                                      : "170141183460469231731687303715884105727";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return negative ? Rejection::below_minimum : Rejection::above_maximum;
    UInt128 magnitude = 0;
    for (char c : digits)
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    return static_cast<Int128>(negative ? 0 - magnitude : magnitude);
}

std::string decimal(Int128 value) {
    UInt128 magnitude = value < 0 ? 0 - static_cast<UInt128>(value) : static_cast<UInt128>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return value < 0 ? "-" + digits : digits;
}

std::string describe(const Answer& answer) {
    if (const Int128* value = std::get_if<Int128>(&answer)) return decimal(*value);
    if (const Rejection* rejection = std::get_if<Rejection>(&answer))
        return "rejection " + std::to_string(static_cast<int>(*rejection));
    return "not UTF-8";
}

// The line's answer found from all of it at once: its line feed, which only ends it, left off,
// then decoded, trimmed, then parsed.
Answer reference_answer(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    std::optional<std::vector<Decoded>> code_points = reference_decode(line);
    if (!code_points) return NotUtf8{};
    return reference_parse(reference_trim(line, *code_points));
}

// The text the input stands for: the bytes after the first three, with a piece of them repeated.
// The second byte gives where the piece starts (its high half) and its length less one (its low
// half), the third the copies of it less one; 0 and 0 leave the bytes as they are.
std::string expanded(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::size_t start = std::min<std::size_t>(data[1] >> 4, bytes.size());
    const std::string_view piece = bytes.substr(start, (data[1] & 0x0F) + 1u);
    std::string text(bytes.substr(0, start));
    for (unsigned copies = data[2] + 1u; copies != 0; --copies)
        text += piece;
    text += bytes.substr(start + piece.size());
    return text;
}

// Lengths of reads from a seed's bits: from 1 to 16 bytes, or one time in four up to 256, which
// holds several blocks; a whole read for a seed of 0.
struct ReadLengths {
    std::uint32_t state;

    std::size_t next(std::size_t left) {
        if (state == 0) return left;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::uint32_t longest = state % 4 == 0 ? 256 : 16;
        return std::min<std::size_t>(left, 1 + (state >> 2) % longest);
    }
};

void require(bool holds, const char* what, const std::string& detail = "") {
    if (holds) return;
    std::fprintf(stderr, "number entry: %s %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    ReadLengths lengths{data[0]};
    const std::string text = expanded(data, size);
    const std::string_view input = text;
    // A line is everything up to and including the first line feed, or up to the end of input.
    std::size_t line_feed = input.find('\n');
    std::string_view line =
        line_feed == std::string_view::npos ? input : input.substr(0, line_feed + 1);
    AnswerScanner scanner;
    std::size_t taken = 0;
    while (!scanner.complete() && taken < input.size()) {
        std::size_t length = lengths.next(input.size() - taken);
        // Each read's bytes in a buffer of their own, so that a look before them is caught.
        const std::vector<char> read(input.begin() + taken, input.begin() + taken + length);
        std::size_t took = scanner.take(std::string_view(read.data(), read.size()));
        require(took == length || scanner.complete(), "a read was taken only in part");
        taken += took;
    }
    require(taken == line.size(), "the line's bytes were not taken exactly");
    require(scanner.complete() == (line_feed != std::string_view::npos), "completion differs");
    Answer answer = scanner.decide();
    Answer expected = reference_answer(line);
    require(answer == expected, "answers differ:", describe(answer) + " | " + describe(expected));
    return 0;
}
