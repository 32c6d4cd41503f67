// The decision of one answer line, from bytes that come whole or in pieces.
#include "number_entry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const Int128 max = int128_max;
const Int128 min = int128_min;

Int128 nines(int count) {
    Int128 value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + 9;
    return value;
}

std::string describe(const Answer& answer) {
    if (std::holds_alternative<NotUtf8>(answer)) return "not UTF-8";
    if (const Rejection* r = std::get_if<Rejection>(&answer))
        return "rejection " + std::to_string(static_cast<int>(*r));
    const Int128 value = std::get<Int128>(answer);
    if (value == max) return "the maximum";
    if (value == min) return "the minimum";
    return "a value near " + std::to_string(to_double(value));
}

// The answer of a line fed in pieces that end at the given offsets, with the bytes it took;
// without offsets, in one piece. At the end the input is taken as ended. Each piece comes in a
// buffer of its own, as a read's bytes do, so that a look before its start is out of bounds.
struct Decided {
    Answer answer;
    std::size_t taken;
    bool complete;
};

Decided decide_in_pieces(std::string_view bytes, const std::vector<std::size_t>& cuts = {}) {
    AnswerScanner scanner;
    std::size_t taken = 0;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(bytes.size());
    for (std::size_t to : ends) {
        if (scanner.complete()) break;
        const std::vector<char> piece(bytes.begin() + from, bytes.begin() + to);
        std::size_t took = scanner.take(std::string_view(piece.data(), piece.size()));
        EXPECT_TRUE(took == to - from || scanner.complete()) << "stopped early at " << from + took;
        taken += took;
        from = to;
    }
    return {scanner.decide(), taken, scanner.complete()};
}

Answer decide(std::string_view line) {
    return decide_in_pieces(line).answer;
}

struct AnswerCase {
    std::string text;  // a line feed follows it
    Answer expected;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.text) << " gives " << describe(c.expected);
}

class LineAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(LineAnswer, IsTheValueTheRejectionOrAFailure) {
    const Answer answer = decide(GetParam().text + "\n");
    EXPECT_TRUE(answer == GetParam().expected) << describe(answer);
}

// The syntax at its edges: the signs, the characters beside the digits, the ends of the range and
// the values one step past them, those that fail one digit before their last included.
INSTANTIATE_TEST_SUITE_P(
    Syntax, LineAnswer,
    testing::Values(
        AnswerCase{"42", Int128{42}}, AnswerCase{"+42", Int128{42}}, AnswerCase{"-42", Int128{-42}},
        AnswerCase{"-0", Int128{0}}, AnswerCase{"0000042", Int128{42}}, AnswerCase{"0", Int128{0}},
        AnswerCase{"09", Int128{9}}, AnswerCase{"1000", Int128{1000}},
        AnswerCase{"-100", Int128{-100}}, AnswerCase{std::string(40, '0') + "7", Int128{7}},
        AnswerCase{"-" + std::string(40, '0') + "7", Int128{-7}},
        AnswerCase{"170141183460469231731687303715884105727", max},
        AnswerCase{"-170141183460469231731687303715884105728", min},
        AnswerCase{"0170141183460469231731687303715884105727", max},
        AnswerCase{"170141183460469231731687303715884105728", Rejection::above_maximum},
        AnswerCase{"-170141183460469231731687303715884105729", Rejection::below_minimum},
        AnswerCase{"170141183460469231731687303715884105730", Rejection::above_maximum},
        AnswerCase{"-170141183460469231731687303715884105730", Rejection::below_minimum},
        AnswerCase{"1701411834604692317316873037158841057270", Rejection::above_maximum},
        AnswerCase{"-1701411834604692317316873037158841057280", Rejection::below_minimum},
        AnswerCase{std::string(38, '9'), nines(38)},
        AnswerCase{std::string(39, '9'), Rejection::above_maximum},
        AnswerCase{"-" + std::string(38, '9'), -nines(38)},
        AnswerCase{std::string(31, '9'), nines(31)}, AnswerCase{std::string(32, '9'), nines(32)},
        AnswerCase{"", Rejection::empty}, AnswerCase{"+", Rejection::invalid_digit},
        AnswerCase{"-", Rejection::invalid_digit}, AnswerCase{"+-1", Rejection::invalid_digit},
        AnswerCase{"--1", Rejection::invalid_digit}, AnswerCase{"1-", Rejection::invalid_digit},
        AnswerCase{"1 2", Rejection::invalid_digit}, AnswerCase{"- 1", Rejection::invalid_digit},
        AnswerCase{"1_000", Rejection::invalid_digit}, AnswerCase{"1.5", Rejection::invalid_digit},
        AnswerCase{"1e3", Rejection::invalid_digit}, AnswerCase{"0x10", Rejection::invalid_digit},
        AnswerCase{"1/", Rejection::invalid_digit}, AnswerCase{"/1", Rejection::invalid_digit},
        AnswerCase{"1:", Rejection::invalid_digit}, AnswerCase{":1", Rejection::invalid_digit},
        AnswerCase{"\u0664", Rejection::invalid_digit},
        AnswerCase{"\u0967", Rejection::invalid_digit},
        AnswerCase{"1\u0800", Rejection::invalid_digit},
        AnswerCase{"\u0800" + std::string("1"), Rejection::invalid_digit},
        AnswerCase{std::string(60, '9') + "x", Rejection::invalid_digit},
        AnswerCase{"-" + std::string(60, '9') + " ", Rejection::below_minimum}));

const std::string every_white_space =
    "\t\v\f\r \u0085\u00a0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008"
    "\u2009\u200a\u2028\u2029\u202f\u205f\u3000";

// Every white-space code point is trimmed at both ends and kept inside; each code point beside
// one of them, and the look-alikes, is not white space.
INSTANTIATE_TEST_SUITE_P(
    WhiteSpace, LineAnswer,
    testing::Values(AnswerCase{every_white_space + "42" + every_white_space, Int128{42}},
                    AnswerCase{every_white_space + "-7\r", Int128{-7}},
                    AnswerCase{" \r", Rejection::empty},
                    AnswerCase{every_white_space, Rejection::empty},
                    AnswerCase{"4" + every_white_space + "2", Rejection::invalid_digit},
                    AnswerCase{"+" + every_white_space + "2", Rejection::invalid_digit}));

std::vector<AnswerCase> beside_white_space() {
    const std::vector<std::string> neighbours = {
        "\u0008", "\u000e", "\u001c", "\u001f", "!",      "\u0084", "\u0086", "\u009f",
        "\u00a1", "\u167f", "\u1681", "\u1fff", "\u200b", "\u2027", "\u202a", "\u202e",
        "\u2030", "\u205e", "\u2060", "\u2fff", "\u3001", "\ufeff", "\u180e", std::string(1, '\0')};
    std::vector<AnswerCase> cases;
    for (const std::string& n : neighbours) {
        cases.push_back({n + "1", Rejection::invalid_digit});
        cases.push_back({" 1" + n + " ", Rejection::invalid_digit});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BesideWhiteSpace, LineAnswer, testing::ValuesIn(beside_white_space()));

// Strict UTF-8 at the bounds of its lead bytes and of the second bytes that E0, ED, F0 and F4
// narrow, on both sides: the valid ones are no digits, the others fail the read.
INSTANTIATE_TEST_SUITE_P(
    Utf8Bounds, LineAnswer,
    testing::Values(
        AnswerCase{"\x7f", Rejection::invalid_digit}, AnswerCase{"\x80", NotUtf8{}},
        AnswerCase{"\xc1\xbf", NotUtf8{}}, AnswerCase{"\xc2\x80", Rejection::invalid_digit},
        AnswerCase{"\xdf\xbf", Rejection::invalid_digit}, AnswerCase{"\xc2\x7f", NotUtf8{}},
        AnswerCase{"\xc2\xc0", NotUtf8{}}, AnswerCase{"\xe0\x9f\xbf", NotUtf8{}},
        AnswerCase{"\xe0\xa0\x80", Rejection::invalid_digit},
        AnswerCase{"\xe0\xbf\xbf", Rejection::invalid_digit},
        AnswerCase{"\xe1\x80\x80", Rejection::invalid_digit},
        AnswerCase{"\xed\x9f\xbf", Rejection::invalid_digit}, AnswerCase{"\xed\xa0\x80", NotUtf8{}},
        AnswerCase{"\xed\xbf\xbf", NotUtf8{}}, AnswerCase{"\xee\x80\x80", Rejection::invalid_digit},
        AnswerCase{"\xf0\x8f\xbf\xbf", NotUtf8{}}, AnswerCase{"\xf0\x88\x80\x80", NotUtf8{}},
        AnswerCase{"\xf0\x90\x80\x80", Rejection::invalid_digit},
        AnswerCase{"\xf3\xbf\xbf\xbf", Rejection::invalid_digit},
        AnswerCase{"\xf4\x8f\xbf\xbf", Rejection::invalid_digit},
        AnswerCase{"\xf4\x90\x80\x80", NotUtf8{}}, AnswerCase{"\xf5\x80\x80\x80", NotUtf8{}},
        AnswerCase{"\xff", NotUtf8{}}, AnswerCase{"\xe2\x82", NotUtf8{}},
        AnswerCase{"\xe2\x82\xac\xac", NotUtf8{}}, AnswerCase{"\xf0\x90\x80", NotUtf8{}}));

// Each kind of invalid UTF-8 fails the read wherever it stands, even where the line was rejected
// already.
std::vector<AnswerCase> misplaced_utf8() {
    const std::vector<std::string> invalid = {"\xc0\xaf",         "\xe0\x80\xaf", "\xed\xa0\x80",
                                              "\xf4\x90\x80\x80", "\x80",         "\xc3"};
    std::vector<AnswerCase> cases;
    for (const std::string& bad : invalid) {
        for (const std::string& line :
             {bad + "12", "1" + bad + "2", "12" + bad, " " + bad + " ", "x" + bad, "12 " + bad}) {
            cases.push_back({line, NotUtf8{}});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(InvalidUtf8Anywhere, LineAnswer, testing::ValuesIn(misplaced_utf8()));

// Lines cut into pieces at every offset, in two pieces and in single bytes, come to what they
// come to whole, and each takes exactly its own bytes: inside multi-byte white space, inside a
// sequence, between the sign and the digits, before the line feed.
TEST(AnswerScanner, DecidesLinesCutAnywhereAsWhole) {
    const std::vector<std::string> lines = {
        "\u3000\u00a0-42\u2029\r\n",
        "+\u30007\n",
        "\u3000\u3000\u3000\u30001\u3000\u3000\n",
        "-170141183460469231731687303715884105728\u205f\n",
        "170141183460469231731687303715884105728\n",
        "00000000000000000000000000000000000000000000000000000000000009\n",
        "1\u0800\n",
        "\xf0\x9f\x99\x81 5\n",
        "12\xed\xa0\x80 3\n",
        "7\xe3\x80\n",
        "     \n",
    };
    for (const std::string& line : lines) {
        const std::string input = line + "99\n";  // the next line's bytes are left untaken
        const Decided whole = decide_in_pieces(input);
        EXPECT_EQ(whole.taken, line.size());
        EXPECT_TRUE(whole.complete);
        std::vector<std::size_t> every_byte;
        for (std::size_t cut = 1; cut < input.size(); ++cut) {
            every_byte.push_back(cut);
            const Decided split = decide_in_pieces(input, {cut});
            EXPECT_TRUE(split.answer == whole.answer)
                << testing::PrintToString(line) << " cut at " << cut << ": "
                << describe(split.answer) << " against " << describe(whole.answer);
            EXPECT_EQ(split.taken, line.size()) << testing::PrintToString(line) << " at " << cut;
        }
        EXPECT_TRUE(decide_in_pieces(input, every_byte).answer == whole.answer)
            << testing::PrintToString(line);
    }
}

// The input may end inside a sequence, a white-space code point included: the line is not UTF-8.
// Ended after whole code points, the line is decided as it stands.
TEST(AnswerScanner, InputThatEndsInsideASequenceIsNotUtf8) {
    for (std::string_view ended : {"1\xe3\x80", "1\xe3", " \xc2", "\xf0\x9f\x99", "-\xe2\x80"}) {
        const Decided d = decide_in_pieces(ended);
        EXPECT_FALSE(d.complete);
        EXPECT_TRUE(d.answer == Answer{NotUtf8{}}) << testing::PrintToString(ended);
    }
    EXPECT_TRUE(decide("1\u3000") == Answer{Int128{1}});
    EXPECT_TRUE(decide("-") == Answer{Rejection::invalid_digit});
    AnswerScanner untouched;
    EXPECT_TRUE(untouched.empty());
    EXPECT_TRUE(untouched.decide() == Answer{Rejection::empty});
}

// Runs long enough to be skipped a word at a time, cut at every offset within a few words and
// ended by what changes the decision: the run's length and phase must not matter.
TEST(AnswerScanner, DecidesLongRunsAsTheirFirstCodePoint) {
    struct Run {
        std::string unit;
        std::string before;
        std::string after;
        Answer expected;
    };
    const std::vector<Run> runs = {
        {" ", "", "7", Int128{7}},
        {"\u3000", "", "-7", Int128{-7}},
        {"\U0001F641", "", "7", Rejection::invalid_digit},
        {"0", "", "7", Int128{7}},
        {"0", "-", "7 ", Int128{-7}},
        {"9", std::string(39, '9'), "", Rejection::above_maximum},
        {"9", "-" + std::string(39, '9'), "\u00a0", Rejection::below_minimum},
        {"\u00a0", "5", "", Int128{5}},
        {std::string(1, '\0'), "", "7", Rejection::invalid_digit},
        {"a", "", "\xff", NotUtf8{}},
        {"\u0800", "1", "\xed\xa0\x80", NotUtf8{}},
    };
    for (const Run& run : runs) {
        for (std::size_t count : {1, 2, 3, 7, 8, 9, 31, 33, 100, 1000}) {
            std::string line = run.before;
            for (std::size_t i = 0; i < count; ++i)
                line += run.unit;
            line += run.after + "\n";
            for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{5}, line.size() / 2,
                                    line.size() - 3}) {
                const Decided d = decide_in_pieces(line, {cut});
                EXPECT_TRUE(d.answer == run.expected)
                    << testing::PrintToString(run.unit) << " " << count << " times, cut at " << cut
                    << ": " << describe(d.answer);
                EXPECT_EQ(d.taken, line.size());
            }
        }
    }
}

}  // namespace
