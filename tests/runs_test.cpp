// The run lengths of the answer scanner against their plain twins, byte at a time or code point at
// a time, on every set of kernels this machine runs, over whole classes of input: every byte value
// at every lane of a run, runs that cross the windows and vectors of the kernels and end at each
// offset, and each multi-byte white-space form cut across them or one bit away. Each run is
// measured whole and by the set's kernel alone, which must reach as far as its contract says: a
// kernel that stops early leaves the rest to the byte loops, which would hide it in the whole run.
#include "answer_scanner/runs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel_sets.hpp"
#include "utf8_reference.hpp"
#include "white_space_reference.hpp"

namespace {

// Longer than two 64-byte windows and a 32-byte vector, so that every set takes each step of its
// runs, its windows and its vectors, then ends.
constexpr std::size_t run_bytes = 64 * 2 + 32 + 7;

// A run of zeros or of digits, told by the bytes it is made of.
struct RunKind {
    AsciiRun run;
    const char* name;
    std::string_view bytes;  // also repeated to fill a run
};

const std::array<RunKind, 2> run_kinds = {{
    {AsciiRun::zeros, "zeros", "0"},
    {AsciiRun::digits, "digits", "0123456789"},
}};

std::size_t plain_ascii_run_length(const std::vector<unsigned char>& bytes, const RunKind& kind) {
    std::size_t length = 0;
    while (length < bytes.size() &&
           kind.bytes.find(static_cast<char>(bytes[length])) != std::string_view::npos)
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

// Changes each byte of `bytes` in turn to every other value, and asks `agree` of each: the first
// failure, with the byte and its place.
template <typename Agree>
testing::AssertionResult agree_at_every_byte_value(std::vector<unsigned char> bytes,
                                                   std::size_t first, Agree agree) {
    for (std::size_t at = first; at < bytes.size(); ++at) {
        const unsigned char kept = bytes[at];
        for (int value = 0; value < 256; ++value) {
            bytes[at] = static_cast<unsigned char>(value);
            testing::AssertionResult result = agree(bytes);
            if (!result) return result << ", byte " << value << " at " << at;
        }
        bytes[at] = kept;
    }
    return testing::AssertionSuccess();
}

// The run of zeros or digits that `bytes` begin with, measured whole and by the set's kernel alone,
// against the plain run: the kernel takes its whole vectors.
testing::AssertionResult ascii_runs_agree(const std::vector<unsigned char>& bytes,
                                          const RunKind& kind, const ScannerKernels& set) {
    const Buffer buffer(bytes);
    const std::size_t plain = plain_ascii_run_length(bytes, kind);
    const std::size_t whole = ascii_run_length(buffer.begin(), buffer.end(), kind.run, set);
    const std::size_t kernel = set.ascii_run(buffer.begin(), buffer.end(), kind.run);
    const std::size_t vectors =
        set.vector_bytes == 0 ? 0 : plain / set.vector_bytes * set.vector_bytes;
    if (whole == plain && kernel == vectors) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << set.name << ": a run of " << plain << " " << kind.name << ", " << vectors
           << " of them in whole vectors, measured as " << whole << ", by the kernel " << kernel
           << ", in " << bytes.size() << " bytes";
}

std::size_t repeated_length_of(const std::vector<unsigned char>& bytes, std::size_t period) {
    const Buffer buffer(bytes);
    return repeated_length(buffer.begin() + period, buffer.end(), period);
}

std::vector<unsigned char> filled(const RunKind& kind, std::size_t length) {
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(kind.bytes[i % kind.bytes.size()]);
    return bytes;
}

class AsciiRuns : public testing::TestWithParam<ScannerKernels> {};
INSTANTIATE_TEST_SUITE_P(EverySet, AsciiRuns, every_set(), set_name);

TEST_P(AsciiRuns, EndAtEveryByteValueInEveryLane) {
    for (const RunKind& kind : run_kinds) {
        EXPECT_TRUE(agree_at_every_byte_value(filled(kind, run_bytes), 0,
                                              [&](const std::vector<unsigned char>& bytes) {
                                                  return ascii_runs_agree(bytes, kind, GetParam());
                                              }));
    }
}

TEST_P(AsciiRuns, EndWhereTheirBytesEnd) {
    for (const RunKind& kind : run_kinds) {
        for (std::size_t length = 0; length <= run_bytes; ++length)
            ASSERT_TRUE(ascii_runs_agree(filled(kind, length), kind, GetParam()));
    }
}

// A run that ends at every offset, by every byte value, which is the last of its bytes.
TEST_P(AsciiRuns, EndAtEveryOffsetBeforeTheirBytesEnd) {
    for (const RunKind& kind : run_kinds) {
        for (std::size_t length = 1; length <= run_bytes; ++length) {
            ASSERT_TRUE(agree_at_every_byte_value(
                filled(kind, length), length - 1, [&](const std::vector<unsigned char>& bytes) {
                    return ascii_runs_agree(bytes, kind, GetParam());
                }));
        }
    }
}

// Where the twin of the vector run, which never decodes, may end in `bytes`: 0, then after each
// white-space code point that it decodes from strict UTF-8 one at a time, up to the first that is
// not one or not whole.
std::vector<std::size_t> plain_white_space_ends(const std::vector<unsigned char>& bytes) {
    std::vector<std::size_t> ends = {0};
    while (ends.back() < bytes.size()) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const std::optional<DecodedCodePoint> c = decode_at(text, ends.back());
        if (!c || !is_reference_white_space(c->value)) break;
        ends.push_back(ends.back() + c->length);
    }
    return ends;
}

// The white space from `at` to `end`, measured whole and by the set's kernel alone, against the
// plain run, which may end at each of `ends` and ends at the last: the kernel takes the whole run
// but where it leaves fewer than four bytes before `end`, at the end of a code point.
testing::AssertionResult white_space_runs_agree(const unsigned char* at, const unsigned char* end,
                                                std::span<const std::size_t> ends,
                                                const ScannerKernels& set) {
    const std::size_t plain = ends.back();
    const std::size_t whole = white_space_run_length(at, end, set);
    const std::size_t kernel = set.white_space_run(at, end);
    const auto size = static_cast<std::size_t>(end - at);
    const bool kernel_agrees =
        set.vector_bytes == 0
            ? kernel == 0
            : kernel == plain || (kernel < plain && size - kernel < 4 &&
                                  std::binary_search(ends.begin(), ends.end(), kernel));
    if (whole == plain && kernel_agrees) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << set.name << ": a run of " << plain << " bytes measured as " << whole
           << ", by the kernel " << kernel << ", in " << size << " bytes";
}

testing::AssertionResult white_space_runs_agree(const std::vector<unsigned char>& bytes,
                                                const ScannerKernels& set) {
    const Buffer buffer(bytes);
    return white_space_runs_agree(buffer.begin(), buffer.end(), plain_white_space_ends(bytes), set);
}

// Runs of ASCII white space of all its forms.
std::vector<unsigned char> ascii_white_space(std::size_t length) {
    const std::string fill = "\t \v\f \r  ";
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(fill[i % fill.size()]);
    return bytes;
}

class WhiteSpaceRuns : public testing::TestWithParam<ScannerKernels> {
  protected:
    auto agree() const {
        return [set = GetParam()](const std::vector<unsigned char>& bytes) {
            return white_space_runs_agree(bytes, set);
        };
    }
};
INSTANTIATE_TEST_SUITE_P(EverySet, WhiteSpaceRuns, every_set(), set_name);

TEST_P(WhiteSpaceRuns, EndAtEveryByteValueInEveryLane) {
    EXPECT_TRUE(agree_at_every_byte_value(ascii_white_space(run_bytes), 0, agree()));
}

TEST_P(WhiteSpaceRuns, EndAtEveryOffsetByEveryByteValue) {
    for (std::size_t length = 0; length <= run_bytes; ++length) {
        ASSERT_TRUE(agree()(ascii_white_space(length)));
        if (length > 0) {
            ASSERT_TRUE(agree_at_every_byte_value(ascii_white_space(length), length - 1, agree()));
        }
    }
}

// The UTF-8 of every multi-byte white-space code point.
std::vector<std::string> multi_byte_forms() {
    std::vector<std::string> forms;
    for (char32_t c : reference_white_space())
        if (c >= 0x80) forms.push_back(utf8(c));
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

TEST_P(WhiteSpaceRuns, OfMixedFormsEndAtEveryByteValueAtEveryPosition) {
    for (const std::string& form : multi_byte_forms()) {
        ASSERT_TRUE(agree_at_every_byte_value(mixed_run(form, mixed_bytes), 0, agree()))
            << testing::PrintToString(form);
    }
}

// Ended at every offset, a run of mixed forms has forms cut by the end of its bytes.
TEST_P(WhiteSpaceRuns, OfMixedFormsEndWhereTheirBytesEnd) {
    for (const std::string& form : multi_byte_forms()) {
        const std::vector<unsigned char> whole = mixed_run(form, mixed_bytes);
        for (std::size_t length = 0; length <= whole.size(); ++length) {
            const std::vector<unsigned char> bytes(whole.begin(),
                                                   whole.begin() + static_cast<long>(length));
            ASSERT_TRUE(agree()(bytes)) << testing::PrintToString(form);
        }
    }
}

// Each form at every offset around the end of the first and the second 64-byte window, after
// spaces, whole or cut by the end of the bytes at each of its own, then more spaces or not.
TEST_P(WhiteSpaceRuns, TakeEachFormAcrossTheWindowsEndsWholeOrNotAtAll) {
    for (const std::string& form : multi_byte_forms()) {
        for (std::size_t at = 56; at < 2 * 64 + 8; at = at == 72 ? 120 : at + 1) {
            std::vector<unsigned char> bytes = ascii_white_space(at);
            bytes.insert(bytes.end(), form.begin(), form.end());
            const std::vector<unsigned char> after = ascii_white_space(70);
            bytes.insert(bytes.end(), after.begin(), after.end());
            for (std::size_t length = at; length <= bytes.size(); ++length) {
                const std::vector<unsigned char> cut(bytes.begin(),
                                                     bytes.begin() + static_cast<long>(length));
                ASSERT_TRUE(agree()(cut)) << testing::PrintToString(form) << " at " << at;
            }
        }
    }
}

// Every form with one bit of one of its bytes flipped, at every offset of a run of mixed forms.
TEST_P(WhiteSpaceRuns, StopAtEveryFormOneBitAway) {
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
                    ASSERT_TRUE(agree()(bytes))
                        << testing::PrintToString(flipped) << " after " << at << " bytes";
                }
            }
        }
    }
}

// The 64 bytes that the vector code tests at once, and the two past them that the forms begun in
// them are read to.
constexpr std::size_t window = 64;

// `length` bytes of white space, whole code points ending exactly there: ASCII, or the three-byte
// forms in turn, so that no run of one code point is skipped, after a U+00A0 or a space where
// the length is not a multiple of three.
std::vector<unsigned char> white_space_filler(bool ascii, std::size_t length) {
    if (ascii) return ascii_white_space(length);
    std::vector<std::string> three_bytes;
    for (const std::string& form : multi_byte_forms())
        if (form.size() == 3) three_bytes.push_back(form);
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; bytes.size() < length; ++i) {
        const std::size_t left = length - bytes.size();
        const std::string form = left % 3 == 0   ? three_bytes[i % three_bytes.size()]
                                 : left % 3 == 2 ? std::string("\u00a0")
                                                 : std::string(" ");
        bytes.insert(bytes.end(), form.begin(), form.end());
    }
    return bytes;
}

// A form and every form one bit away from it in any of its bytes.
std::vector<std::string> with_one_bit_neighbours(const std::string& form) {
    std::vector<std::string> all = {form};
    for (std::size_t byte = 0; byte < form.size(); ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = form;
            flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
            all.push_back(flipped);
        }
    }
    return all;
}

// Every white-space code point, and every form one bit away from one, at every lane of a window
// and across its end, after ASCII or multi-byte white space and before more, its bytes ended at
// every place from the form's first byte to past its last. The bytes past the end stay readable
// and would complete the form, so that a run which reads one of them comes out too long in every
// build, not only where a sanitizer watches.
TEST_P(WhiteSpaceRuns, TakeEveryFormAndItsNeighboursInEveryLaneWhereverTheBytesEnd) {
    constexpr std::size_t lanes = window + 3;
    std::vector<std::vector<unsigned char>> fillers[2];
    for (bool ascii : {true, false}) {
        for (std::size_t length = 0; length <= window + 8; ++length)
            fillers[ascii].push_back(white_space_filler(ascii, length));
    }
    for (char32_t c : reference_white_space()) {
        for (const std::string& form : with_one_bit_neighbours(utf8(c))) {
            for (bool ascii : {true, false}) {
                for (std::size_t lane = 0; lane < lanes; ++lane) {
                    std::vector<unsigned char> bytes = fillers[ascii][lane];
                    bytes.insert(bytes.end(), form.begin(), form.end());
                    const std::vector<unsigned char>& after = fillers[ascii][window + 8];
                    bytes.insert(bytes.end(), after.begin(), after.end());
                    // Cut anywhere, the plain run ends at the last code point it takes whole.
                    const std::vector<std::size_t> ends = plain_white_space_ends(bytes);
                    for (std::size_t end = lane; end <= lane + form.size() + 1; ++end) {
                        const std::span<const std::size_t> ends_before(
                            ends.begin(), std::upper_bound(ends.begin(), ends.end(), end));
                        ASSERT_TRUE(white_space_runs_agree(bytes.data(), bytes.data() + end,
                                                           ends_before, GetParam()))
                            << testing::PrintToString(form) << " at " << lane << " after "
                            << (ascii ? "ASCII" : "multi-byte") << " white space";
                    }
                }
            }
        }
    }
}

// The repeats of `bytes` after its first `period` against the plain twin's.
testing::AssertionResult repeated_runs_agree(const std::vector<unsigned char>& bytes,
                                             std::size_t period) {
    const std::size_t plain = plain_repeated_length(bytes, period);
    const std::size_t measured = repeated_length_of(bytes, period);
    if (measured == plain) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "period " << period << ": " << plain << " bytes of repeats measured as " << measured
           << ", in " << bytes.size() << " bytes";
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
            ASSERT_TRUE(
                repeated_runs_agree(std::vector<unsigned char>(
                                        copies.begin(), copies.begin() + static_cast<long>(length)),
                                    period));
        }
        ASSERT_TRUE(agree_at_every_byte_value(copies, period,
                                              [period](const std::vector<unsigned char>& bytes) {
                                                  return repeated_runs_agree(bytes, period);
                                              }));
    }
}

}  // namespace
