// The run lengths of the answer scanner against their plain byte-at-a-time twins, over whole
// classes of input: every byte value at every lane of a run, runs that cross the 16- and 64-byte
// steps of the vector code and end at each offset.
#include "answer_scanner/runs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

// Longer than two 64-byte steps and a 16-byte one, so that every step is taken, then ended.
constexpr std::size_t run_bytes = 64 * 2 + 16 + 7;

bool in_ascii_run(unsigned char byte, AsciiRun run) {
    switch (run) {
        case AsciiRun::white_space:
            return byte == '\t' || byte == '\v' || byte == '\f' || byte == '\r' || byte == ' ';
        case AsciiRun::zeros:
            return byte == '0';
        case AsciiRun::digits:
            return byte >= '0' && byte <= '9';
    }
    return false;
}

std::size_t plain_ascii_run_length(const std::vector<unsigned char>& bytes, AsciiRun run) {
    std::size_t length = 0;
    while (length < bytes.size() && in_ascii_run(bytes[length], run))
        ++length;
    return length;
}

std::size_t plain_repeated_length(const std::vector<unsigned char>& bytes, std::size_t period) {
    std::size_t length = period;
    while (length < bytes.size() && bytes[length] == bytes[length - period])
        ++length;
    return (length - period) / period * period;
}

// The bytes in a buffer of their own size, so that a read past either end is out of bounds.
struct Buffer {
    explicit Buffer(const std::vector<unsigned char>& bytes)
        : size(bytes.size()), data(std::make_unique<unsigned char[]>(bytes.size())) {
        std::copy(bytes.begin(), bytes.end(), data.get());
    }
    const unsigned char* begin() const { return data.get(); }
    const unsigned char* end() const { return data.get() + size; }
    std::size_t size;
    std::unique_ptr<unsigned char[]> data;
};

std::size_t ascii_run_length_of(const std::vector<unsigned char>& bytes, AsciiRun run) {
    const Buffer buffer(bytes);
    return ascii_run_length(buffer.begin(), buffer.end(), run);
}

std::size_t repeated_length_of(const std::vector<unsigned char>& bytes, std::size_t period) {
    const Buffer buffer(bytes);
    return repeated_length(buffer.begin() + period, buffer.end(), period);
}

struct RunKind {
    AsciiRun run;
    const char* name;
    std::string fill;  // the bytes of a run, repeated, so that each lane sees each of them
};

const std::array<RunKind, 3> run_kinds = {{
    {AsciiRun::white_space, "white space", "\t \v\f \r  "},
    {AsciiRun::zeros, "zeros", "0"},
    {AsciiRun::digits, "digits", "0123456789"},
}};

std::vector<unsigned char> filled(const RunKind& kind, std::size_t length) {
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(kind.fill[i % kind.fill.size()]);
    return bytes;
}

TEST(AsciiRuns, EndAtEveryByteValueInEveryLane) {
    for (const RunKind& kind : run_kinds) {
        for (std::size_t lane = 0; lane < run_bytes; ++lane) {
            std::vector<unsigned char> bytes = filled(kind, run_bytes);
            for (int value = 0; value < 256; ++value) {
                bytes[lane] = static_cast<unsigned char>(value);
                ASSERT_EQ(ascii_run_length_of(bytes, kind.run),
                          plain_ascii_run_length(bytes, kind.run))
                    << kind.name << ", byte " << value << " at " << lane;
            }
        }
    }
}

TEST(AsciiRuns, EndWhereTheirBytesEnd) {
    for (const RunKind& kind : run_kinds) {
        for (std::size_t length = 0; length <= run_bytes; ++length) {
            const std::vector<unsigned char> bytes = filled(kind, length);
            ASSERT_EQ(ascii_run_length_of(bytes, kind.run), length) << kind.name;
        }
    }
}

// A run that ends at every offset, by every byte value, wherever its bytes end after it.
TEST(AsciiRuns, EndAtEveryOffsetBeforeTheirBytesEnd) {
    for (const RunKind& kind : run_kinds) {
        for (std::size_t length = 1; length <= run_bytes; ++length) {
            for (int value = 0; value < 256; ++value) {
                std::vector<unsigned char> bytes = filled(kind, length);
                bytes[length - 1] = static_cast<unsigned char>(value);
                ASSERT_EQ(ascii_run_length_of(bytes, kind.run),
                          plain_ascii_run_length(bytes, kind.run))
                    << kind.name << ", byte " << value << " ending " << length << " bytes";
            }
        }
    }
}

// The copies of a period of two, three and four bytes, and every byte value that differs from
// the one a period before it, at every offset, in runs that end at every length.
TEST(RepeatedRuns, EndAtEveryByteThatDiffersAtEveryOffset) {
    const std::vector<unsigned char> period_bytes = {0xE3, 0x80, 0x80, 0xA0};
    for (std::size_t period = 2; period <= 4; ++period) {
        std::vector<unsigned char> copies(period + run_bytes);
        for (std::size_t i = 0; i < copies.size(); ++i)
            copies[i] = period_bytes[i % period];
        for (std::size_t length = period; length <= copies.size(); ++length) {
            const std::vector<unsigned char> bytes(copies.begin(),
                                                   copies.begin() + static_cast<long>(length));
            ASSERT_EQ(repeated_length_of(bytes, period), plain_repeated_length(bytes, period))
                << "period " << period << ", " << length << " bytes";
        }
        for (std::size_t offset = period; offset < copies.size(); ++offset) {
            std::vector<unsigned char> bytes = copies;
            for (int value = 0; value < 256; ++value) {
                if (value == copies[offset]) continue;
                bytes[offset] = static_cast<unsigned char>(value);
                ASSERT_EQ(repeated_length_of(bytes, period), plain_repeated_length(bytes, period))
                    << "period " << period << ", byte " << value << " at " << offset;
            }
        }
    }
}

}  // namespace
