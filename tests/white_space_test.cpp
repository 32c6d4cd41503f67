// The white-space table and every test derived from it, the lane tables of the runs too, on every
// set of kernels, against the reference list over every code point and every byte.
#include "answer_scanner/white_space.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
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

// The groups of the multi-byte forms that the windows of the runs find at three bytes, by the
// lanes' tables alone, and whether they find ASCII white space at the first.
std::uint8_t multi_byte_groups_at(const WhiteSpaceLanes& lanes, const unsigned char (&bytes)[3]) {
    std::uint8_t groups = 0x7F;
    for (std::size_t k = 0; k < 3; ++k)
        groups &=
            lanes.nibble_groups[k][0][bytes[k] >> 4] & lanes.nibble_groups[k][1][bytes[k] & 0xF];
    return groups;
}

bool is_ascii_lane(const WhiteSpaceLanes& lanes, unsigned char byte) {
    return byte == lanes.lone_ascii || (lanes.nibble_groups[0][0][byte >> 4] &
                                        lanes.nibble_groups[0][1][byte & 0xF] & 0x80) != 0;
}

// Whether the lanes derived from `code_points` find their forms and nothing else: each ASCII byte
// alone, and at any three bytes led by one from 0x80 on, a form that begins there whole, with a
// group's bit that tells two bytes from three.
testing::AssertionResult lanes_find_their_forms_alone(std::span<const char32_t> code_points) {
    const white_space_detail::LaneDerivation derived =
        white_space_detail::derive_lanes(code_points);
    const WhiteSpaceLanes& lanes = derived.lanes;
    if (lanes.multi_byte_groups > 7) return testing::AssertionFailure() << "too many groups";
    // The forms by their bytes, the first byte highest.
    std::vector<bool> ascii_forms(0x80), two_byte_forms(1 << 16), three_byte_forms(1 << 24);
    std::vector<bool> leads(0x100);
    for (char32_t c : code_points) {
        const std::string form = utf8(c);
        unsigned bytes = 0;
        for (char byte : form)
            bytes = bytes << 8 | static_cast<unsigned char>(byte);
        (form.size() == 1   ? ascii_forms
         : form.size() == 2 ? two_byte_forms
                            : three_byte_forms)
            .at(bytes) = true;
        leads[static_cast<unsigned char>(form[0])] = true;
    }
    for (unsigned byte = 0; byte < 0x80; ++byte) {
        if (is_ascii_lane(lanes, static_cast<unsigned char>(byte)) != ascii_forms[byte])
            return testing::AssertionFailure() << "ASCII byte " << byte;
    }
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        // A lead that no group has leaves no bit whatever follows it.
        const bool has_group = (lanes.nibble_groups[0][0][lead >> 4] &
                                lanes.nibble_groups[0][1][lead & 0xF] & 0x7F) != 0;
        if (!has_group) {
            if (leads[lead]) return testing::AssertionFailure() << "no group for lead " << lead;
            continue;
        }
        for (unsigned second = 0; second < 0x100; ++second) {
            for (unsigned third = 0; third < 0x100; ++third) {
                const unsigned char bytes[3] = {static_cast<unsigned char>(lead),
                                                static_cast<unsigned char>(second),
                                                static_cast<unsigned char>(third)};
                const bool two = two_byte_forms[lead << 8 | second];
                const bool three = three_byte_forms[lead << 16 | second << 8 | third];
                const std::uint8_t groups = multi_byte_groups_at(lanes, bytes);
                if ((groups != 0) != (two || three) ||
                    (groups != 0 && (groups >= lanes.lowest_three_byte_group) != three))
                    return testing::AssertionFailure()
                           << "bytes " << lead << " " << second << " " << third << ": groups "
                           << static_cast<unsigned>(groups);
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST(WhiteSpaceLanes, FindTheFormsOfTheTableAndNothingElse) {
    EXPECT_TRUE(lanes_find_their_forms_alone(white_space_code_points));
}

// Whatever code point the table lost, the windows would no longer take it.
TEST(WhiteSpaceLanes, LoseEachCodePointLeftOutOfTheTable) {
    for (std::size_t left_out = 0; left_out < white_space_code_points.size(); ++left_out) {
        std::vector<char32_t> table(white_space_code_points.begin(), white_space_code_points.end());
        table.erase(table.begin() + static_cast<long>(left_out));
        EXPECT_TRUE(lanes_find_their_forms_alone(table))
            << std::hex << static_cast<std::uint32_t>(white_space_code_points[left_out]);
    }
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
