// The UTF-8 check of each set of kernels that this machine runs, its vector kernel alone and
// handing over to the portable tail, or the portable path alone, against the check of one byte at
// a time: on every pair of bytes anywhere in two blocks, on every three- and four-byte lead with
// the bounds of the bytes after it, on sequences cut by a block's end, and on random text that is
// nearly UTF-8. And the sets this machine runs, and the choice among them (KernelSets).
#include "answer_scanner/kernels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "answer_scanner/utf8_check.hpp"
#include "kernel_sets.hpp"
#include "utf8_reference.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

// One way to check bytes: a kernel alone, which takes whole blocks only, or Utf8Check::take_bytes
// with a kernel or with none (the portable path), which takes them all.
struct Checker {
    std::string name;
    std::size_t block;
    Utf8BlocksCheck kernel;
    bool whole_range;
};

// The set's kernel alone, where it has one.
std::vector<Checker> kernel_alone(const ScannerKernels& set) {
    if (set.vector_bytes == 0) return {};
    return {{set.name, set.vector_bytes, set.check_utf8_blocks, false}};
}

// Utf8Check::take_bytes with the set's kernel; the portable set's block is a nominal one, as long
// as the shortest kernel's.
Checker whole_range(const ScannerKernels& set) {
    if (set.vector_bytes == 0) return {set.name, 16, set.check_utf8_blocks, true};
    return {std::string(set.name) + " then the portable tail", set.vector_bytes,
            set.check_utf8_blocks, true};
}

// The kernel alone or, in the portable set, which has none, the portable path, for inputs that
// no tail follows.
Checker kernel_or_portable(const ScannerKernels& set) {
    return set.vector_bytes == 0 ? whole_range(set) : kernel_alone(set).front();
}

std::vector<Checker> every_checker(const ScannerKernels& set) {
    std::vector<Checker> checkers = kernel_alone(set);
    checkers.push_back(whole_range(set));
    return checkers;
}

// The bytes a checker took of a range that begins a code point, and whether they are UTF-8 as
// far as they go. The range is copied into a buffer of its size, so that a look past it is out
// of bounds under AddressSanitizer.
KernelVerdict check_with(const Checker& c, const unsigned char* at, std::size_t size) {
    const Bytes copy(at, at + size);
    const unsigned char* from = copy.data();
    const unsigned char* const end = from + size;
    if (c.whole_range) return {size, Utf8Check{}.take_bytes(from, end, c.kernel)};
    const bool valid = c.kernel(from, end);
    return {static_cast<std::size_t>(from - copy.data()), valid};
}

std::string hex(const unsigned char* at, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[at[i] >> 4];
        text += digits[at[i] & 15];
        text += ' ';
    }
    return text;
}

// Whether a checker's verdict on [at, at + size) is the exact one, given the bytes the check of
// one byte at a time takes there; reports a failure once when not.
bool agrees(const Checker& c, const unsigned char* at, std::size_t size, std::size_t valid_bytes) {
    const KernelVerdict verdict = check_with(c, at, size);
    const KernelVerdict expected = c.whole_range
                                       ? KernelVerdict{size, valid_bytes >= size}
                                       : expected_of_kernel(at, size, c.block, valid_bytes);
    if (verdict.taken == expected.taken && verdict.valid == expected.valid) return true;
    ADD_FAILURE() << c.name << " on " << hex(at, size) << "(" << size << " bytes): took "
                  << verdict.taken << ", " << (verdict.valid ? "valid" : "invalid") << "; expected "
                  << expected.taken << ", " << (expected.valid ? "valid" : "invalid");
    return false;
}

// Code points of each length, at the bounds of their ranges.
const std::array<std::vector<Bytes>, 5> code_points = {{
    {},
    {{'a'}, {0x7F}, {' '}},
    {{0xC2, 0x80}, {0xDF, 0xBF}, {0xD0, 0x96}},
    {{0xE0, 0xA0, 0x80}, {0xED, 0x9F, 0xBF}, {0xEE, 0x80, 0x80}, {0xEF, 0xBF, 0xBF}},
    {{0xF0, 0x90, 0x80, 0x80}, {0xF4, 0x8F, 0xBF, 0xBF}, {0xF3, 0xBF, 0xBF, 0xBF}},
}};

enum class Around { ascii, multi_byte };
constexpr std::array<Around, 2> both_surroundings = {Around::ascii, Around::multi_byte};

// UTF-8 of exactly `size` bytes, whole code points: ASCII, or code points of two to four bytes
// in turn, with one ASCII byte where only one is left.
Bytes text(std::size_t size, Around around) {
    Bytes bytes;
    for (std::size_t turn = 0; bytes.size() < size; ++turn) {
        const std::size_t left = size - bytes.size();
        const std::size_t length = around == Around::ascii ? 1 : std::min(2 + turn % 3, left);
        const std::vector<Bytes>& choices = code_points[length];
        const Bytes& c = choices[turn % choices.size()];
        bytes.insert(bytes.end(), c.begin(), c.end());
    }
    return bytes;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Utf8Check after(const Bytes& bytes) {
    Utf8Check check;
    for (unsigned char byte : bytes)
        EXPECT_TRUE(check.take_byte(byte));
    return check;
}

// Checks `marks` bytes at every place in `places` of a line of two blocks, between whole code
// points of valid text; `set_mark` writes one mark (0 to marks - 1) at a place. The verdict
// depends only on the mark and the byte after it, which is where a sequence that the mark leaves
// unfinished fails.
template <typename SetMark>
void expect_marks_everywhere(const ScannerKernels& set, std::size_t mark_size, std::size_t marks,
                             std::vector<std::size_t> (*places)(std::size_t block),
                             SetMark set_mark) {
    const Checker c = kernel_or_portable(set);
    const std::size_t size = 2 * c.block;
    for (Around around : both_surroundings) {
        for (std::size_t place : places(c.block)) {
            const Bytes before = text(place, around);
            const Utf8Check state = after(before);
            Bytes line = before + Bytes(mark_size) + text(size - place - mark_size, around);
            const std::size_t judged = std::min(mark_size + 1, size - place);
            for (std::size_t mark = 0; mark < marks; ++mark) {
                set_mark(&line[place], mark);
                const std::size_t valid =
                    valid_prefix(state, &line[place], judged) == judged ? size : place;
                if (!agrees(c, line.data(), size, valid)) break;
            }
        }
    }
}

std::vector<std::size_t> every_place_of_two_blocks(std::size_t block) {
    std::vector<std::size_t> places;
    for (std::size_t place = 0; place + 2 <= 2 * block; ++place)
        places.push_back(place);
    return places;
}

class Utf8Kernels : public testing::TestWithParam<ScannerKernels> {};
INSTANTIATE_TEST_SUITE_P(EverySet, Utf8Kernels, every_set(), set_name);

TEST_P(Utf8Kernels, AgreeOnEveryPairOfBytesAtEveryPlaceOfTwoBlocks) {
    expect_marks_everywhere(GetParam(), 2, 256 * 256, every_place_of_two_blocks,
                            [](unsigned char* at, std::size_t pair) {
                                at[0] = static_cast<unsigned char>(pair >> 8);
                                at[1] = static_cast<unsigned char>(pair);
                            });
}

// The first place of a block, its middle, and where a sequence of four crosses into the next.
std::vector<std::size_t> places_across_a_block_end(std::size_t block) {
    return {0, block / 2, block - 3, block - 2, block - 1};
}

TEST_P(Utf8Kernels, AgreeOnEveryLongLeadWithEverySecondByteAndTheBoundsOfTheRest) {
    constexpr std::array<unsigned char, 4> bounds = {0x7F, 0x80, 0xBF, 0xC0};
    constexpr std::size_t leads = 0xF4 - 0xE0 + 1;
    expect_marks_everywhere(GetParam(), 4, leads * 256 * 16, places_across_a_block_end,
                            [&](unsigned char* at, std::size_t mark) {
                                at[0] = static_cast<unsigned char>(0xE0 + mark / (256 * 16));
                                at[1] = static_cast<unsigned char>(mark / 16 % 256);
                                at[2] = bounds[mark / 4 % 4];
                                at[3] = bounds[mark % 4];
                            });
}

// Leads, the bytes that cannot lead among them, with second and third bytes at the bounds of
// every lead's ranges.
std::vector<Bytes> sequences_to_cut() {
    constexpr std::array<unsigned char, 8> seconds = {0x7F, 0x80, 0x8F, 0x90,
                                                      0x9F, 0xA0, 0xBF, 0xC0};
    constexpr std::array<unsigned char, 4> thirds = {0x7F, 0x80, 0xBF, 0xC0};
    std::vector<Bytes> sequences;
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned char second : seconds) {
            for (unsigned char third : thirds)
                sequences.push_back({static_cast<unsigned char>(lead), second, third, 0x80});
        }
    }
    return sequences;
}

// A sequence's first one to three bytes end the second block of a line; after them come the
// rest of the sequence or not, then ASCII or multi-byte text. Each line is checked whole, ended
// at the cut, and ended one to four bytes after it, where the portable tail takes over from a
// kernel.
TEST_P(Utf8Kernels, AgreeOnSequencesCutByABlockEnd) {
    for (const Checker& c : every_checker(GetParam())) {
        const std::size_t cut_at = 2 * c.block;
        const std::size_t size = 3 * c.block;
        const std::array<std::size_t, 6> ends = {cut_at,     cut_at + 1, cut_at + 2,
                                                 cut_at + 3, cut_at + 4, size};
        bool agreed = true;
        for (const Bytes& sequence : sequences_to_cut()) {
            for (std::size_t cut = 1; cut <= 3 && agreed; ++cut) {
                for (Around around : both_surroundings) {
                    for (bool rest_follows : {false, true}) {
                        const Bytes head(sequence.begin(), sequence.begin() + cut);
                        const Bytes rest =
                            rest_follows ? Bytes(sequence.begin() + cut, sequence.end()) : Bytes{};
                        const Bytes start = text(cut_at - cut, around) + head + rest;
                        const Bytes line = start + text(size - start.size(), around);
                        const std::size_t valid = valid_prefix(Utf8Check{}, line.data(), size);
                        for (std::size_t end : ends)
                            agreed = agreed && agrees(c, line.data(), end, std::min(valid, end));
                    }
                }
            }
        }
    }
}

// Valid UTF-8 of every length, often at the bounds of a length's range, then at most one fault:
// a byte replaced, removed or added.
Bytes nearly_utf8(std::mt19937& random) {
    const std::size_t code_points_in_line = random() % 48;
    Bytes line;
    for (std::size_t i = 0; i < code_points_in_line; ++i) {
        const std::size_t length = 1 + random() % 4;
        if (random() % 4 == 0) {
            const std::vector<Bytes>& choices = code_points[length];
            line = line + choices[random() % choices.size()];
            continue;
        }
        constexpr std::array<char32_t, 5> starts = {0, 0, 0x80, 0x800, 0x10000};
        constexpr std::array<char32_t, 5> ends = {0, 0x80, 0x800, 0x10000, 0x110000};
        char32_t c = starts[length] + random() % (ends[length] - starts[length]);
        if (c >= 0xD800 && c < 0xE000) c -= 0x800;
        const std::string bytes = utf8(c);
        line.insert(line.end(), bytes.begin(), bytes.end());
    }
    const std::size_t at = line.empty() ? 0 : random() % line.size();
    const auto byte = static_cast<unsigned char>(random());
    switch (random() % 4) {
        case 0:
            if (!line.empty()) line[at] = byte;
            break;
        case 1:
            if (!line.empty()) line.erase(line.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 2:
            line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), byte);
            break;
        default:
            break;
    }
    return line;
}

// Each line whole, cut short anywhere, and for Utf8Check split anywhere into two pieces.
TEST_P(Utf8Kernels, AgreeOnRandomTextThatIsNearlyUtf8) {
    std::mt19937 random(27);
    const std::vector<Checker> checkers = every_checker(GetParam());
    const Checker in_pieces = whole_range(GetParam());
    for (int line_number = 0; line_number < 200000; ++line_number) {
        const Bytes line = nearly_utf8(random);
        const std::size_t size = random() % (line.size() + 1);
        const std::size_t valid = valid_prefix(Utf8Check{}, line.data(), size);
        for (const Checker& c : checkers) {
            if (!agrees(c, line.data(), size, valid)) return;
        }
        const std::size_t split = random() % (size + 1);
        Utf8Check check;
        const Bytes first(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(split));
        const Bytes second(line.begin() + static_cast<std::ptrdiff_t>(split),
                           line.begin() + static_cast<std::ptrdiff_t>(size));
        const bool taken =
            check.take_bytes(first.data(), first.data() + first.size(), in_pieces.kernel) &&
            check.take_bytes(second.data(), second.data() + second.size(), in_pieces.kernel);
        ASSERT_EQ(taken, valid == size) << in_pieces.name << " in pieces of " << split << " and "
                                        << size - split << " on " << hex(line.data(), size);
    }
}

// The sets that the machine has are all there, and the program runs the widest, so that none of
// the tests of the sets passes for want of one that the build compiled in. Under an emulated
// processor, scripts/test-emulated-x86 names the sets that its model has (TARVELLE_EXPECTED_SETS,
// space-separated, empty for none named), so that the probe of the processor is tested too;
// elsewhere they are those the compiler's own probe finds.
TEST(KernelSets, ThisMachineHasItsSetsAndChoosesTheWidest) {
    std::vector<std::string> names;
    for (const ScannerKernels& k : kernels_of_this_machine())
        names.emplace_back(k.name);
    std::vector<std::string> expected;
    const char* const named = std::getenv("TARVELLE_EXPECTED_SETS");
    if (named != nullptr && *named != '\0') {
        std::istringstream words(named);
        for (std::string name; words >> name;)
            expected.push_back(name);
        EXPECT_EQ(names, expected);
        EXPECT_STREQ(chosen_kernels().name, names.front().c_str());
        return;
    }
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) expected.emplace_back("AVX2");
    if (__builtin_cpu_supports("ssse3")) expected.emplace_back("SSSE3");
#elif defined(__aarch64__)
    expected.emplace_back("NEON");
#endif
    expected.emplace_back("portable");
    EXPECT_EQ(names, expected);
    EXPECT_STREQ(chosen_kernels().name, expected.front().c_str());
}

}  // namespace
