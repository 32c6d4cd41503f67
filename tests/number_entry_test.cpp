/*
 * Checks how text becomes an Int128 or a reason for refusing it, and the trimming and UTF-8
 * validation of text. Parsing is driven by a table that pairs each text with a value or a
 * Rejection, while the other two functions are called directly on lists of characters and byte
 * sequences.
 */
#include "number_entry.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
    std::string text;
    // The alternatives must stand in the same order as in parse_number's result, because the test
    // compares the two index() values.
    std::variant<Int128, Rejection> expected;
};

const Int128 max = int128_max;
const Int128 min = int128_min;

// Works up to a count of 38; 39 nines exceed the maximum, about 1.7 × 10^38, and would overflow.
Int128 nines(int count) {
    Int128 value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + 9;
    return value;
}

class ParseNumber : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumber, GivesTheValueOrTheRejection) {
    auto parsed = parse_number(GetParam().text);
    // Stops the test when one side is a value and the other a rejection; std::get below would
    // otherwise throw.
    ASSERT_EQ(parsed.index(), GetParam().expected.index());
    if (auto* value = std::get_if<Int128>(&parsed)) {
        EXPECT_TRUE(*value == std::get<Int128>(GetParam().expected));
    } else {
        EXPECT_EQ(std::get<Rejection>(parsed), std::get<Rejection>(GetParam().expected));
    }
}

// Leading zeros must not count towards the length, so forty of them before a 7 still give 7. Both
// limits are paired with the number one step beyond. Sixty nines followed by x expect
// invalid_digit: a bad character outranks overflow, even when it comes after the digits that
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseNumber,
    testing::Values(
        ParseCase{"42", Int128{42}}, ParseCase{"+42", Int128{42}}, ParseCase{"-42", Int128{-42}},
        ParseCase{"-0", Int128{0}}, ParseCase{"0000042", Int128{42}},
        ParseCase{std::string(40, '0') + "7", Int128{7}},
        ParseCase{std::string("-") + std::string(40, '0') + "7", Int128{-7}},
        ParseCase{"170141183460469231731687303715884105727", max},
        ParseCase{"-170141183460469231731687303715884105728", min},
        ParseCase{"0170141183460469231731687303715884105727", max},
        ParseCase{"170141183460469231731687303715884105728", Rejection::above_maximum},
        ParseCase{"-170141183460469231731687303715884105729", Rejection::below_minimum},
        ParseCase{std::string(31, '9'), nines(31)}, ParseCase{std::string(32, '9'), nines(32)},
        ParseCase{std::string("-") + std::string(31, '9'), -nines(31)},
        ParseCase{"", Rejection::empty}, ParseCase{"+", Rejection::invalid_digit},
        ParseCase{"-", Rejection::invalid_digit}, ParseCase{"+-1", Rejection::invalid_digit},
        ParseCase{"--1", Rejection::invalid_digit}, ParseCase{"1 2", Rejection::invalid_digit},
        ParseCase{"1_000", Rejection::invalid_digit}, ParseCase{"1.5", Rejection::invalid_digit},
        ParseCase{"1e3", Rejection::invalid_digit}, ParseCase{"0x10", Rejection::invalid_digit},
        ParseCase{"\u0664", Rejection::invalid_digit},
        ParseCase{std::string(60, '9') + "x", Rejection::invalid_digit}));

TEST(TrimWhiteSpace, RemovesExactlyTheUnicodeWhiteSpaceAtBothEnds) {
    const std::string every_white_space =
        "\t\n\v\f\r \u0085\u00a0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008"
        "\u2009\u200a\u2028\u2029\u202f\u205f\u3000";
    EXPECT_EQ(trim_white_space(every_white_space + "4 2" + every_white_space), "4 2");
    // None of these has the Unicode White_Space property, though several are invisible, so
    // trimming must stop at them. The NUL is built with a count because a "\0" literal would
    // convert to an empty string.
    for (std::string kept : std::initializer_list<std::string>{
             "\ufeff", "\u200b", "\u180e", "\u2060", "\x1c", "\x1f", std::string(1, '\0')}) {
        EXPECT_EQ(trim_white_space(" " + kept + "1" + kept + "\n"), kept + "1" + kept);
    }
    EXPECT_EQ(trim_white_space(" \r\n"), "");
}

TEST(Utf8, AcceptsOnlyTheStrictForm) {
    for (std::string valid :
         {"", "plain", "\u00e9\u20ac\U0001F641", "\U0010FFFF", "\uD7FF", "\uE000"}) {
        EXPECT_TRUE(is_valid_utf8(valid)) << valid;
    }
    // Stray continuation bytes, overlong forms, a surrogate, values above U+10FFFF, bytes that
    // never occur in UTF-8, and sequences cut short or broken by another character.
    for (std::string invalid :
         {"\x80", "\xc0\xaf", "\xc1\xbf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf0\x80\x80\xaf",
          "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff", "\xe2\x82", "a\xc3", "\xc3("}) {
        EXPECT_FALSE(is_valid_utf8(invalid)) << testing::PrintToString(invalid);
    }
}

}  // namespace
