// The white-space table and every test derived from it, the lane tables of the runs too, on every
// set of kernels, against the reference list over every code point and every byte.
#include "answer_scanner/white_space.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "answer_scanner/runs.hpp"
#include "kernel_sets.hpp"
#include "utf8_reference.hpp"
#include "white_space_reference.hpp"

namespace {

TEST(WhiteSpace, MayBeginWithTheFirstBytesOfItsFormsAlone) {
    std::vector<bool> first_bytes(256, false);
    for (char32_t c : reference_white_space())
        first_bytes[static_cast<unsigned char>(utf8(c)[0])] = true;
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(may_begin_white_space(static_cast<unsigned char>(byte)), first_bytes[byte])
            << byte;
}

class WhiteSpaceOfEverySet : public testing::TestWithParam<ScannerKernels> {};
INSTANTIATE_TEST_SUITE_P(EverySet, WhiteSpaceOfEverySet, every_set(), set_name);

// Each code point alone, by the scalar test and as a whole form, and in the lanes of a window of
// spaces, where the runs test it a window at a time: at its second lane, and across the window's
// end. The set's kernel alone must take the run as far as the whole run goes, since more than
// four bytes follow the window.
TEST_P(WhiteSpaceOfEverySet, EveryCodePointIsToldAsTheReferenceSays) {
    const ScannerKernels& set = GetParam();
    constexpr std::size_t window = 64;
    std::vector<unsigned char> bytes(2 * window + 8, ' ');
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const bool expected = is_reference_white_space(c);
        ASSERT_EQ(is_white_space(c), expected) << std::hex << static_cast<std::uint32_t>(c);
        const std::string form = utf8(c);
        const auto* const first = reinterpret_cast<const unsigned char*>(form.data());
        ASSERT_EQ(white_space_length(first, first + form.size()), expected ? form.size() : 0)
            << std::hex << static_cast<std::uint32_t>(c);
        for (std::size_t lane : {std::size_t{1}, window - 2}) {
            std::copy(form.begin(), form.end(), bytes.begin() + static_cast<long>(lane));
            const unsigned char* const end = bytes.data() + bytes.size();
            const std::size_t run = expected ? bytes.size() : lane;
            ASSERT_EQ(white_space_run_length(bytes.data(), end, set), run)
                << std::hex << static_cast<std::uint32_t>(c) << std::dec << " at " << lane;
            ASSERT_EQ(set.white_space_run(bytes.data(), end), set.vector_bytes == 0 ? 0 : run)
                << "the kernel alone, " << std::hex << static_cast<std::uint32_t>(c) << std::dec
                << " at " << lane;
            std::fill(bytes.begin(), bytes.end(), ' ');
        }
    }
}

}  // namespace
