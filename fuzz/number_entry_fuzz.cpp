// Arbitrary bytes cut into arbitrary reads, decided by the scanner the reader uses on every set of
// kernels this machine runs, and compared with the whole-line reference of the tests
// (answer_reference.hpp). The first byte of the input chooses where the reads end; the next two
// repeat a piece of the rest, so that lines run to thousands of bytes, past the blocks in which
// the scanner may check a line, with the byte that decides them at any offset.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "answer_reference.hpp"
#include "answer_scanner.hpp"
#include "answer_scanner/kernels.hpp"

namespace {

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

void require(bool holds, const char* set, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "number entry, %s: %s\n", set, what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::string text = expanded(data, size);
    const std::string_view input = text;
    // A line is everything up to and including the first line feed, or up to the end of input.
    std::size_t line_feed = input.find('\n');
    std::string_view line =
        line_feed == std::string_view::npos ? input : input.substr(0, line_feed + 1);
    const Answer expected = reference_answer_of_line(line);
    for (const ScannerKernels& set : kernels_of_this_machine()) {
        AnswerScanner scanner(set);
        ReadLengths lengths{data[0]};
        std::size_t taken = 0;
        while (!scanner.complete() && taken < input.size()) {
            std::size_t length = lengths.next(input.size() - taken);
            // Each read's bytes in a buffer of their own, so that a look before them is caught.
            const std::vector<char> read(input.begin() + taken, input.begin() + taken + length);
            std::size_t took = scanner.take(std::string_view(read.data(), read.size()));
            require(took == length || scanner.complete(), set.name, "took a read only in part");
            taken += took;
        }
        require(taken == line.size(), set.name, "did not take the line's bytes exactly");
        require(scanner.complete() == (line_feed != std::string_view::npos), set.name,
                "completed the line otherwise");
        const Answer answer = scanner.decide();
        require(answer == expected, set.name,
                "decided otherwise: " + describe(answer) + " | " + describe(expected));
    }
    return 0;
}
