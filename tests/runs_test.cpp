// The run lengths of the answer scanner against their plain twins, byte at a time or code point at
// a time, over whole classes of input: every byte value at every lane of a run, runs that cross the
// 16- and 64-byte steps of the vector code and end at each offset, and each multi-byte white-space
// form cut across them or one bit away.
#include "answer_scanner/runs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

const std::array<RunKind, 2> run_kinds = {{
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

// The white-space code points, decoded from strict UTF-8 one at a time: the twin of the vector
// run, which never decodes.
bool is_white_space(char32_t c) {
    constexpr std::array<char32_t, 23> white_space = {
        0x09,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
        0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007,
        0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F,
    };
    return c == 0x3000 || std::find(white_space.begin(), white_space.end(), c) != white_space.end();
}

// The code point at `at` and its bytes, or none where the bytes there are not a whole sequence.
struct Decoded {
    char32_t code_point;
    std::size_t length;
};

Decoded decode(const std::vector<unsigned char>& bytes, std::size_t at) {
    const unsigned char lead = bytes[at];
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > bytes.size()) return {0, 0};
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((bytes[at + k] & 0xC0) != 0x80) return {0, 0};
        c = c << 6 | (bytes[at + k] & 0x3F);
    }
    constexpr std::array<char32_t, 5> lowest = {0, 0, 0x80, 0x800, 0x10000};
    if (c < lowest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
    return {c, length};
}

std::size_t plain_white_space_run_length(const std::vector<unsigned char>& bytes) {
    if (bytes.empty() || bytes[0] >= 0x80) return 0;  // a run begins with ASCII white space
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Decoded d = decode(bytes, at);
        if (d.length == 0 || !is_white_space(d.code_point)) break;
        at += d.length;
    }
    return at;
}

std::size_t white_space_run_length_of(const std::vector<unsigned char>& bytes) {
    const Buffer buffer(bytes);
    return white_space_run_length(buffer.begin(), buffer.end());
}

// Runs of ASCII white space, each of its forms in every lane.
std::vector<unsigned char> ascii_white_space(std::size_t length) {
    const std::string fill = "\t \v\f \r  ";
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(fill[i % fill.size()]);
    return bytes;
}

TEST(WhiteSpaceRuns, EndAtEveryByteValueInEveryLane) {
    std::vector<unsigned char> bytes = ascii_white_space(run_bytes);
    for (std::size_t lane = 0; lane < run_bytes; ++lane) {
        const unsigned char kept = bytes[lane];
        for (int value = 0; value < 256; ++value) {
            bytes[lane] = static_cast<unsigned char>(value);
            ASSERT_EQ(white_space_run_length_of(bytes), plain_white_space_run_length(bytes))
                << "byte " << value << " at " << lane;
        }
        bytes[lane] = kept;
    }
}

TEST(WhiteSpaceRuns, EndAtEveryOffsetByEveryByteValue) {
    for (std::size_t length = 0; length <= run_bytes; ++length) {
        std::vector<unsigned char> bytes = ascii_white_space(length);
        ASSERT_EQ(white_space_run_length_of(bytes), length);
        for (int value = 0; length > 0 && value < 256; ++value) {
            bytes[length - 1] = static_cast<unsigned char>(value);
            ASSERT_EQ(white_space_run_length_of(bytes), plain_white_space_run_length(bytes))
                << "byte " << value << " ending " << length << " bytes";
        }
    }
}

// The UTF-8 of every multi-byte white-space code point.
std::vector<std::string> multi_byte_forms() {
    std::vector<std::string> forms = {"\u0085", "\u00a0", "\u1680", "\u2028",
                                      "\u2029", "\u202f", "\u205f", "\u3000"};
    for (char32_t c = 0x2000; c <= 0x200A; ++c)
        forms.push_back({'\xe2', '\x80', static_cast<char>(0x80 + (c - 0x2000))});
    return forms;
}

// ASCII white space and `form` mixed, long enough to cross two 64-byte windows, in a phase that
// moves with each form so that forms cross the windows' ends at each of their bytes.
std::vector<unsigned char> mixed_run(const std::string& form, std::size_t length) {
    const std::string unit = " " + form + "\t" + form + form + "\r \v" + form + "\f";
    std::vector<unsigned char> bytes;
    while (bytes.size() < length)
        bytes.insert(bytes.end(), unit.begin(), unit.end());
    bytes.resize(length);
    return bytes;
}

constexpr std::size_t mixed_bytes = 2 * 64 + 24;

TEST(WhiteSpaceRuns, OfMixedFormsEndAtEveryByteValueAtEveryPosition) {
    for (const std::string& form : multi_byte_forms()) {
        std::vector<unsigned char> bytes = mixed_run(form, mixed_bytes);
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            const unsigned char kept = bytes[at];
            for (int value = 0; value < 256; ++value) {
                bytes[at] = static_cast<unsigned char>(value);
                ASSERT_EQ(white_space_run_length_of(bytes), plain_white_space_run_length(bytes))
                    << testing::PrintToString(form) << ": byte " << value << " at " << at;
            }
            bytes[at] = kept;
        }
    }
}

// Ended at every offset, a run of mixed forms has forms cut by the end of its bytes.
TEST(WhiteSpaceRuns, OfMixedFormsEndWhereTheirBytesEnd) {
    for (const std::string& form : multi_byte_forms()) {
        const std::vector<unsigned char> whole = mixed_run(form, mixed_bytes);
        for (std::size_t length = 0; length <= whole.size(); ++length) {
            const std::vector<unsigned char> bytes(whole.begin(),
                                                   whole.begin() + static_cast<long>(length));
            ASSERT_EQ(white_space_run_length_of(bytes), plain_white_space_run_length(bytes))
                << testing::PrintToString(form) << ", " << length << " bytes";
        }
    }
}

// Each form at every offset around the end of the first and the second 64-byte window, after
// spaces, whole or cut by the end of the bytes at each of its own, then more spaces or not.
TEST(WhiteSpaceRuns, TakeEachFormAcrossTheWindowsEndsWholeOrNotAtAll) {
    for (const std::string& form : multi_byte_forms()) {
        for (std::size_t at = 56; at < 2 * 64 + 8; at = at == 72 ? 120 : at + 1) {
            std::vector<unsigned char> bytes = ascii_white_space(at);
            bytes.insert(bytes.end(), form.begin(), form.end());
            const std::vector<unsigned char> after = ascii_white_space(70);
            bytes.insert(bytes.end(), after.begin(), after.end());
            for (std::size_t length = at; length <= bytes.size(); ++length) {
                const std::vector<unsigned char> cut(bytes.begin(),
                                                     bytes.begin() + static_cast<long>(length));
                ASSERT_EQ(white_space_run_length_of(cut), plain_white_space_run_length(cut))
                    << testing::PrintToString(form) << " at " << at << ", " << length << " bytes";
            }
        }
    }
}

// Every form with one bit of one of its bytes flipped, at every offset of a run of mixed forms.
TEST(WhiteSpaceRuns, StopAtEveryFormOneBitAway) {
    const std::vector<std::string> forms = multi_byte_forms();
    for (const std::string& form : forms) {
        for (std::size_t byte = 0; byte < form.size(); ++byte) {
            for (int bit = 0; bit < 8; ++bit) {
                std::string flipped = form;
                flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
                for (std::size_t at = 1; at < mixed_bytes; ++at) {
                    std::vector<unsigned char> bytes = mixed_run(forms[at % forms.size()], at);
                    bytes.insert(bytes.end(), flipped.begin(), flipped.end());
                    const std::vector<unsigned char> after = mixed_run(form, 80);
                    bytes.insert(bytes.end(), after.begin(), after.end());
                    ASSERT_EQ(white_space_run_length_of(bytes), plain_white_space_run_length(bytes))
                        << testing::PrintToString(flipped) << " after " << at << " bytes";
                }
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
