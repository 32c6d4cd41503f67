// The decision of one answer line, from bytes that come whole or in pieces, by the scanner on each
// set of kernels that this machine runs; and the table of well-formed UTF-8 that the tests take
// their bounds from.
#include "answer_scanner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "answer_reference.hpp"
#include "kernel_sets.hpp"
#include "utf8_reference.hpp"
#include "white_space_reference.hpp"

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

Decided decide_in_pieces(const ScannerKernels& set, std::string_view bytes,
                         const std::vector<std::size_t>& cuts = {}) {
    AnswerScanner scanner(set);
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

Answer decide(const ScannerKernels& set, std::string_view line) {
    return decide_in_pieces(set, line).answer;
}

struct AnswerCase {
    std::string text;  // a line feed follows it
    Answer expected;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.text) << " gives " << describe(c.expected);
}

class LineAnswer : public testing::TestWithParam<std::tuple<AnswerCase, ScannerKernels>> {};

TEST_P(LineAnswer, IsTheValueTheRejectionOrAFailure) {
    const auto& [c, set] = GetParam();
    const Answer answer = decide(set, c.text + "\n");
    EXPECT_TRUE(answer == c.expected) << describe(answer);
}

// The syntax at its edges: the signs, the characters beside the digits, the ends of the range and
// the values one step past them, those that fail one digit before their last included.
INSTANTIATE_TEST_SUITE_P(
    Syntax, LineAnswer,
    on_every_set(testing::Values(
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
        AnswerCase{"", Rejection::blank}, AnswerCase{"+", Rejection::not_a_number},
        AnswerCase{"-", Rejection::not_a_number}, AnswerCase{"+-1", Rejection::not_a_number},
        AnswerCase{"--1", Rejection::not_a_number}, AnswerCase{"1-", Rejection::not_a_number},
        AnswerCase{"1 2", Rejection::not_a_number}, AnswerCase{"- 1", Rejection::not_a_number},
        AnswerCase{"1_000", Rejection::not_a_number}, AnswerCase{"1.5", Rejection::not_a_number},
        AnswerCase{"1e3", Rejection::not_a_number}, AnswerCase{"0x10", Rejection::not_a_number},
        AnswerCase{"1/", Rejection::not_a_number}, AnswerCase{"/1", Rejection::not_a_number},
        AnswerCase{"1:", Rejection::not_a_number}, AnswerCase{":1", Rejection::not_a_number},
        AnswerCase{"\u0664", Rejection::not_a_number},
        AnswerCase{"\u0967", Rejection::not_a_number},
        AnswerCase{"1\u0800", Rejection::not_a_number},
        AnswerCase{"\u0800" + std::string("1"), Rejection::not_a_number},
        AnswerCase{std::string(60, '9') + "x", Rejection::not_a_number},
        AnswerCase{"-" + std::string(60, '9') + " ", Rejection::below_minimum})),
    case_on_set<AnswerCase>);

const std::string every_white_space = [] {
    const std::vector<char32_t> all = reference_white_space();
    return utf8(std::u32string(all.begin(), all.end()));
}();

// Every white-space code point is trimmed at both ends and kept inside; each code point beside
// one of them, and the look-alikes, is not white space.
INSTANTIATE_TEST_SUITE_P(WhiteSpace, LineAnswer,
                         on_every_set(testing::Values(
                             AnswerCase{every_white_space + "42" + every_white_space, Int128{42}},
                             AnswerCase{every_white_space + "-7\r", Int128{-7}},
                             AnswerCase{" \r", Rejection::blank},
                             AnswerCase{every_white_space, Rejection::blank},
                             AnswerCase{"4" + every_white_space + "2", Rejection::not_a_number},
                             AnswerCase{"+" + every_white_space + "2", Rejection::not_a_number})),
                         case_on_set<AnswerCase>);

std::vector<AnswerCase> beside_white_space() {
    const std::vector<std::string> neighbours = {
        "\u0008", "\u000e", "\u001c", "\u001f", "!",      "\u0084", "\u0086", "\u009f",
        "\u00a1", "\u167f", "\u1681", "\u1fff", "\u200b", "\u2027", "\u202a", "\u202e",
        "\u2030", "\u205e", "\u2060", "\u2fff", "\u3001", "\ufeff", "\u180e", std::string(1, '\0')};
    std::vector<AnswerCase> cases;
    for (const std::string& n : neighbours) {
        cases.push_back({n + "1", Rejection::not_a_number});
        cases.push_back({" 1" + n + " ", Rejection::not_a_number});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BesideWhiteSpace, LineAnswer,
                         on_every_set(testing::ValuesIn(beside_white_space())),
                         case_on_set<AnswerCase>);

// Strict UTF-8 at the bounds of its lead bytes and of the second bytes that E0, ED, F0 and F4
// narrow, on both sides: the valid ones are no digits, the others fail the read.
INSTANTIATE_TEST_SUITE_P(
    Utf8Bounds, LineAnswer,
    on_every_set(testing::Values(
        AnswerCase{"\x7f", Rejection::not_a_number}, AnswerCase{"\x80", NotUtf8{}},
        AnswerCase{"\xc1\xbf", NotUtf8{}}, AnswerCase{"\xc2\x80", Rejection::not_a_number},
        AnswerCase{"\xdf\xbf", Rejection::not_a_number}, AnswerCase{"\xc2\x7f", NotUtf8{}},
        AnswerCase{"\xc2\xc0", NotUtf8{}}, AnswerCase{"\xe0\x9f\xbf", NotUtf8{}},
        AnswerCase{"\xe0\xa0\x80", Rejection::not_a_number},
        AnswerCase{"\xe0\xbf\xbf", Rejection::not_a_number},
        AnswerCase{"\xe1\x80\x80", Rejection::not_a_number},
        AnswerCase{"\xed\x9f\xbf", Rejection::not_a_number}, AnswerCase{"\xed\xa0\x80", NotUtf8{}},
        AnswerCase{"\xed\xbf\xbf", NotUtf8{}}, AnswerCase{"\xee\x80\x80", Rejection::not_a_number},
        AnswerCase{"\xf0\x8f\xbf\xbf", NotUtf8{}}, AnswerCase{"\xf0\x88\x80\x80", NotUtf8{}},
        AnswerCase{"\xf0\x90\x80\x80", Rejection::not_a_number},
        AnswerCase{"\xf3\xbf\xbf\xbf", Rejection::not_a_number},
        AnswerCase{"\xf4\x8f\xbf\xbf", Rejection::not_a_number},
        AnswerCase{"\xf4\x90\x80\x80", NotUtf8{}}, AnswerCase{"\xf5\x80\x80\x80", NotUtf8{}},
        AnswerCase{"\xff", NotUtf8{}}, AnswerCase{"\xe2\x82", NotUtf8{}},
        AnswerCase{"\xe2\x82\xac\xac", NotUtf8{}}, AnswerCase{"\xf0\x90\x80", NotUtf8{}})),
    case_on_set<AnswerCase>);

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

INSTANTIATE_TEST_SUITE_P(InvalidUtf8Anywhere, LineAnswer,
                         on_every_set(testing::ValuesIn(misplaced_utf8())),
                         case_on_set<AnswerCase>);

// Checks a line fed whole, cut in two at every offset and in single bytes: each way it comes to
// `expected` and takes exactly `line_size` bytes of `input`, whose rest belongs to the next line.
void expect_in_pieces(const ScannerKernels& set, const std::string& input, std::size_t line_size,
                      const Answer& expected) {
    const bool complete = line_size != 0 && input[line_size - 1] == '\n';
    std::vector<std::vector<std::size_t>> feeds = {{}};
    std::vector<std::size_t> every_byte;
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
        feeds.push_back({cut});
        every_byte.push_back(cut);
    }
    feeds.push_back(every_byte);
    for (const std::vector<std::size_t>& cuts : feeds) {
        const Decided d = decide_in_pieces(set, input, cuts);
        const bool right = d.answer == expected && d.taken == line_size && d.complete == complete;
        EXPECT_TRUE(right) << testing::PrintToString(input) << " in " << cuts.size() + 1
                           << " pieces, the first cut at " << (cuts.empty() ? 0 : cuts[0]) << ": "
                           << describe(d.answer) << " after " << d.taken << " bytes, expected "
                           << describe(expected) << " after " << line_size;
        if (!right) return;
    }
}

// A line feed ends the case's text, and another line follows, which must be left untaken.
void expect_line_in_pieces(const ScannerKernels& set, const std::string& text,
                           const Answer& expected) {
    expect_in_pieces(set, text + "\n42\n", text.size() + 1, expected);
}

class Scanner : public testing::TestWithParam<ScannerKernels> {};
INSTANTIATE_TEST_SUITE_P(EverySet, Scanner, every_set(), set_name);

// Lines cut into pieces at every offset, in two pieces and in single bytes, come to what the
// reference makes of them, and each takes exactly its own bytes: inside multi-byte white space,
// inside a sequence, between the sign and the digits, before the line feed.
TEST_P(Scanner, DecidesLinesCutAnywhereAsWhole) {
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
        expect_in_pieces(GetParam(), input, line.size(), reference_answer_of_line(line));
    }
}

// The input may end inside a sequence, a white-space code point included: the line is not UTF-8.
// Ended after whole code points, the line is decided as it stands.
TEST_P(Scanner, InputThatEndsInsideASequenceIsNotUtf8) {
    for (std::string_view ended : {"1\xe3\x80", "1\xe3", " \xc2", "\xf0\x9f\x99", "-\xe2\x80"}) {
        const Decided d = decide_in_pieces(GetParam(), ended);
        EXPECT_FALSE(d.complete);
        EXPECT_TRUE(d.answer == Answer{NotUtf8{}}) << testing::PrintToString(ended);
    }
    EXPECT_TRUE(decide(GetParam(), "1\u3000") == Answer{Int128{1}});
    EXPECT_TRUE(decide(GetParam(), "-") == Answer{Rejection::not_a_number});
    AnswerScanner untouched(GetParam());
    EXPECT_TRUE(untouched.nothing_taken());
    EXPECT_TRUE(untouched.decide() == Answer{Rejection::blank});
}

// Runs long enough to be skipped a word at a time, cut at every offset within a few words and
// ended by what changes the decision: the run's length and phase must not matter.
TEST_P(Scanner, DecidesLongRunsAsTheirFirstCodePoint) {
    struct Run {
        std::string unit;
        std::string before;
        std::string after;
        Answer expected;
    };
    const std::vector<Run> runs = {
        {" ", "", "7", Int128{7}},
        {"\u3000", "", "-7", Int128{-7}},
        {"\U0001F641", "", "7", Rejection::not_a_number},
        {"0", "", "7", Int128{7}},
        {"0", "-", "7 ", Int128{-7}},
        {"9", std::string(39, '9'), "", Rejection::above_maximum},
        {"9", "-" + std::string(39, '9'), "\u00a0", Rejection::below_minimum},
        {"\u00a0", "5", "", Int128{5}},
        {std::string(1, '\0'), "", "7", Rejection::not_a_number},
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
                const Decided d = decide_in_pieces(GetParam(), line, {cut});
                EXPECT_TRUE(d.answer == run.expected)
                    << testing::PrintToString(run.unit) << " " << count << " times, cut at " << cut
                    << ": " << describe(d.answer);
                EXPECT_EQ(d.taken, line.size());
            }
        }
    }
}

// White space of every multi-byte form mixed with ASCII white space, long enough to be measured
// in 64-byte windows, around a number or a sign or nothing.
std::string mixed_white_space(std::size_t forms) {
    std::vector<std::string> ascii;
    std::vector<std::string> multi_byte;
    for (char32_t c : reference_white_space())
        (c < 0x80 ? ascii : multi_byte).push_back(utf8(c));
    std::string text;
    for (std::size_t i = 0; i < forms; ++i)
        text += ascii[i % ascii.size()] + multi_byte[i % multi_byte.size()];
    return text;
}

// A line fed whole and a byte at a time, where no run is measured, comes to the same decision
// and takes the same bytes.
void expect_as_a_byte_at_a_time(const ScannerKernels& set, const std::string& line) {
    const std::string input = line + "\n9\n";
    std::vector<std::size_t> every_byte;
    for (std::size_t cut = 1; cut < input.size(); ++cut)
        every_byte.push_back(cut);
    const Decided whole = decide_in_pieces(set, input);
    const Decided bytes = decide_in_pieces(set, input, every_byte);
    ASSERT_TRUE(whole.answer == bytes.answer && whole.taken == bytes.taken)
        << testing::PrintToString(line) << ": " << describe(whole.answer) << " after "
        << whole.taken << " bytes, a byte at a time " << describe(bytes.answer) << " after "
        << bytes.taken;
}

// The same line fed whole and a byte at a time, where no run is measured: the same decision
// and the same bytes taken, with every byte of it changed to each of a few that matter.
TEST_P(Scanner, DecidesMixedWhiteSpaceAsItsCodePointsOneByOne) {
    struct Line {
        std::string before;
        std::string after;
        Answer expected;
    };
    const std::vector<Line> lines = {
        {mixed_white_space(40), "7" + mixed_white_space(40), Int128{7}},
        {mixed_white_space(40) + "-12", mixed_white_space(19), Int128{-12}},
        {mixed_white_space(60), "", Rejection::blank},
        {"+", mixed_white_space(30) + "5", Rejection::not_a_number},
    };
    // Every byte value in every lane of a 64-byte window of ASCII white space.
    const std::string ascii = " \t\v\f\r";
    std::string spaces;
    for (std::size_t i = 0; i < 70; ++i)
        spaces += ascii[i % ascii.size()];
    for (std::size_t at = 0; at < spaces.size(); ++at) {
        for (int value = 0; value < 256; ++value) {
            std::string changed = spaces;
            changed[at] = static_cast<char>(value);
            expect_as_a_byte_at_a_time(GetParam(), changed + "5");
        }
    }
    const std::string replacements =
        std::string("\n\x85\xa0\x80\x9a\x81\x9f\xc2\xe1\xe2\xe3") + '\0' + "7 \xff";
    for (const Line& l : lines) {
        const std::string line = l.before + l.after;
        for (std::size_t at = 0; at <= line.size(); ++at) {
            for (char replacement : replacements) {
                std::string changed = line;
                if (at < line.size()) changed[at] = replacement;
                expect_as_a_byte_at_a_time(GetParam(), changed);
            }
        }
        expect_line_in_pieces(GetParam(), line, l.expected);
    }
}

class LineInPieces : public testing::TestWithParam<std::tuple<AnswerCase, ScannerKernels>> {};

TEST_P(LineInPieces, IsDecidedAsWholeWhereverItIsCut) {
    const auto& [c, set] = GetParam();
    expect_line_in_pieces(set, c.text, c.expected);
}

const std::string above = "170141183460469231731687303715884105728";
const std::string below = "-170141183460469231731687303715884105729";

// Digits after the one that leaves the range, one or many, toward either end: the answer stays
// out of the range whatever they are, never a value that the digit before wrapped or that ignores
// the digit. The edges themselves, with the signs, zeros and white space beside them.
INSTANTIATE_TEST_SUITE_P(
    PastTheRange, LineInPieces,
    on_every_set(
        testing::Values(AnswerCase{above + "1", Rejection::above_maximum},
                        AnswerCase{above + "0", Rejection::above_maximum},
                        AnswerCase{above + "7", Rejection::above_maximum},
                        AnswerCase{above + "12345", Rejection::above_maximum},
                        AnswerCase{above + "0000000", Rejection::above_maximum},
                        AnswerCase{above + std::string(70, '1'), Rejection::above_maximum},
                        AnswerCase{"+" + above + "31415926535897932384626433832795028841971",
                                   Rejection::above_maximum},
                        AnswerCase{"17014118346046923173168730371588410572"
                                   "9"
                                   "1",
                                   Rejection::above_maximum},
                        AnswerCase{"17014118346046923173168730371588410573"
                                   "0",
                                   Rejection::above_maximum},
                        AnswerCase{"17014118346046923173168730371588410580"
                                   "0"
                                   "0",
                                   Rejection::above_maximum},
                        AnswerCase{"99999999999999999999999999999999999999"
                                   "9"
                                   "1",
                                   Rejection::above_maximum},
                        AnswerCase{"1" + std::string(39, '0'), Rejection::above_maximum},
                        AnswerCase{"1" + std::string(38, '0'), nines(38) + 1},
                        AnswerCase{"\u3000" + above + "1\u3000", Rejection::above_maximum},
                        AnswerCase{above + "1 ", Rejection::above_maximum},
                        AnswerCase{above + "1 2", Rejection::not_a_number},
                        AnswerCase{above + "1x", Rejection::not_a_number},
                        AnswerCase{above + "1-", Rejection::not_a_number},
                        AnswerCase{below + "1", Rejection::below_minimum},
                        AnswerCase{below + "0", Rejection::below_minimum},
                        AnswerCase{below + "8", Rejection::below_minimum},
                        AnswerCase{below + "2468013579", Rejection::below_minimum},
                        AnswerCase{below + std::string(70, '0'), Rejection::below_minimum},
                        AnswerCase{"-17014118346046923173168730371588410572"
                                   "9"
                                   "0",
                                   Rejection::below_minimum},
                        AnswerCase{"-17014118346046923173168730371588410573"
                                   "0"
                                   "1",
                                   Rejection::below_minimum},
                        AnswerCase{"-" + std::string(39, '9') + "123", Rejection::below_minimum},
                        AnswerCase{"-1" + std::string(39, '0'), Rejection::below_minimum},
                        AnswerCase{"-1" + std::string(38, '0'), -nines(38) - 1},
                        AnswerCase{"\u00a0" + below + "12\u2029", Rejection::below_minimum},
                        AnswerCase{below + "1\t3", Rejection::not_a_number},
                        AnswerCase{below + "1\u00e9", Rejection::not_a_number},
                        AnswerCase{"170141183460469231731687303715884105727", max},
                        AnswerCase{"+000170141183460469231731687303715884105727 ", max},
                        AnswerCase{"170141183460469231731687303715884105726", max - 1},
                        AnswerCase{"-170141183460469231731687303715884105728", min},
                        AnswerCase{"\u2000-00170141183460469231731687303715884105728\u3000", min},
                        AnswerCase{"-170141183460469231731687303715884105727", min + 1},
                        AnswerCase{"17014118346046923173168730371588410572", max / 10},
                        AnswerCase{"-17014118346046923173168730371588410572", min / 10})),
    case_on_set<AnswerCase>);

// None of the characters the rows' bounds make is white space or a digit: where one stands, the
// answer is rejected, alone, beside a number, among white space and in a run.
void expect_character_decided(const ScannerKernels& set, const std::string& c,
                              const Answer& expected) {
    std::string run;
    for (int i = 0; i < 20; ++i)
        run += c;
    for (const std::string& line : {c, "5" + c, c + "5", " -5 " + c + " ", "\u3000" + c + "\u00a0",
                                    "x" + run, "1" + run + "1", " " + run + "7 "}) {
        expect_line_in_pieces(set, line, expected);
    }
}

// Every lead at the ends of each multi-byte row of well-formed sequences, with each byte after it
// at its lowest and highest bound and one past each, the others at their lowest or highest.
TEST_P(Scanner, DecidesEachRowOfUtf8AtItsBounds) {
    for (const WellFormedRow& row : well_formed_rows) {
        for (unsigned char lead : row.bytes[0]) {
            for (std::size_t position = 1; position < row.length; ++position) {
                for (std::size_t others : {0, 1}) {
                    const auto [lowest, highest] = row.bytes[position];
                    for (int byte : {lowest - 1, +lowest, +highest, highest + 1}) {
                        std::string c(1, static_cast<char>(lead));
                        for (std::size_t k = 1; k < row.length; ++k)
                            c += static_cast<char>(k == position ? byte : row.bytes[k][others]);
                        expect_character_decided(
                            GetParam(), c,
                            decode(c) ? Answer{Rejection::not_a_number} : Answer{NotUtf8{}});
                    }
                }
            }
        }
    }
}

// The table of well-formed sequences is the encoding's: its rows cover every code point but the
// surrogates, in order, and each row's first and last code point encode to its lowest and highest
// bytes.
TEST(Utf8Reference, WellFormedRowsAreTheEncodingOfTheirCodePoints) {
    char32_t next = 0;
    for (const WellFormedRow& row : well_formed_rows) {
        EXPECT_EQ(row.first, next == 0xD800 ? char32_t{0xE000} : next);
        next = row.last + 1;
        const std::string lowest = utf8(row.first);
        const std::string highest = utf8(row.last);
        ASSERT_EQ(lowest.size(), row.length);
        ASSERT_EQ(highest.size(), row.length);
        for (std::size_t k = 0; k < row.length; ++k) {
            EXPECT_EQ(static_cast<unsigned char>(lowest[k]), row.bytes[k][0])
                << static_cast<unsigned>(row.first);
            EXPECT_EQ(static_cast<unsigned char>(highest[k]), row.bytes[k][1])
                << static_cast<unsigned>(row.last);
        }
    }
    EXPECT_EQ(next, 0x110000u);
}

// The bytes that lead no sequence: the leads just outside the rows, those above them and the
// continuation bytes, each also followed by continuation bytes that a lead could have taken.
TEST_P(Scanner, FailsOnBytesThatLeadNoSequence) {
    std::vector<int> bytes = {0x80, 0x81, 0xBE, 0xBF, 0xC0, 0xC1};
    for (int byte = 0xF5; byte <= 0xFF; ++byte)
        bytes.push_back(byte);
    for (int byte : bytes) {
        const std::string alone(1, static_cast<char>(byte));
        for (const std::string& c : {alone, alone + "\x80", alone + "\xbf\xbf",
                                     alone + "\x80\x80\x80", alone + "\x8f\xbf\xbf\xbf"}) {
            expect_character_decided(GetParam(), c, NotUtf8{});
        }
    }
}

// Every character one bit away from a white-space code point, a digit or a sign that is encoded
// in as many bytes (so that a lead or continuation byte decoded with a bit too few or too many
// would meet it), before and after a number: decided as what it is.
TEST_P(Scanner, DecidesCharactersOneBitFromThoseThatMatter) {
    std::vector<char32_t> matter = reference_white_space();
    for (char32_t c : U"0123456789+-\n")
        if (c != 0) matter.push_back(c);
    std::size_t checked = 0;
    for (char32_t original : matter) {
        for (int bit = 0; bit < 21; ++bit) {
            const char32_t c = original ^ (char32_t{1} << bit);
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == U'\n') continue;
            if (utf8(c).size() != utf8(original).size()) continue;
            ++checked;
            for (const std::u32string& text :
                 {std::u32string{c} + U"5", U"5" + std::u32string{c},
                  U" " + std::u32string{c} + U"-42 ", U"\u3000-42" + std::u32string{c} + U"\u00a0",
                  std::u32string{c, c} + U"+7", U"+7" + std::u32string{c, c}}) {
                expect_line_in_pieces(GetParam(), utf8(text), reference_answer(text));
            }
        }
    }
    EXPECT_GT(checked, 300u);
}

// Continuation bytes with no lead after a multi-byte character, white space or not, alone, in
// runs and beside digits: the line is not UTF-8, even where the bytes repeat the character's own.
TEST_P(Scanner, FailsOnContinuationBytesAfterMultiByteCharacters) {
    for (char32_t c : {U'\u0085', U'\u00a0', U'\u00e9', U'\u07ff', U'\u1680', U'\u2028', U'\u3000',
                       U'\u4e2d', U'\uffff', U'\U00010000', U'\U0001f641', U'\U0010ffff'}) {
        const std::string character = utf8(c);
        const std::string tail = character.substr(1);
        const std::string last = character.substr(character.size() - 1);
        std::string run;
        for (int i = 0; i < 20; ++i)
            run += character;
        for (const std::string& stray :
             {std::string("\x80"), std::string("\xbf"), last, last + last, last + last + last, tail,
              tail + tail, tail + "\x80"}) {
            for (const std::string& line :
                 {"5" + character + stray, character + stray + "5", " " + character + stray + " 5",
                  "-5 " + character + stray + " ", "5" + run + stray, run + stray + "7",
                  "x" + run + stray, "00" + character + stray + "1"}) {
                expect_line_in_pieces(GetParam(), line, NotUtf8{});
            }
        }
    }
}

// Where a block of the line may start or end, each byte that can change the decision, at every
// offset of the first blocks, after text that leaves the line in each stage: white space before
// the text, digits in the range and past it, and a line already rejected. Fed in one piece and
// cut at every multiple of a block's size.
struct Surrounding {
    std::u32string before;  // repeated, then cut to the offset
    std::u32string after;   // what the line holds after the byte, when it goes on
};

const std::vector<Surrounding> surroundings = {
    {U" \t\u3000\u00a0\r\u2028\u0085\u205f", U"-7\u3000 \t"},
    {U"+17014118346046923173168730371588410572"
     "7"
     "0123456789",
     U"31415926535\u00a0"},
    {U"-00170141183460469231731687303715884105728"
     "9"
     "876543210",
     U"2718281828459045"},
    {U"0000000000",
     U"12 x"
     U"\u00e9\u4e2d\U0001f641abc"},
    {U"x\u00e9yz\u4e2d.,\U0001f641-1 \u3000", U"text \u0416\u0436 \u4e2d\U0001f641 9"},
};

// The byte that matters, with the bytes that come with it.
struct Mark {
    std::string bytes;
    bool valid;
    bool ends_line;             // a line feed or the end of input comes with it
    std::u32string text = U"";  // a valid character's code point
};

std::vector<Mark> marks() {
    std::vector<Mark> all = {
        {"\n", true, true},
        {"", true, true},
        {"\xff", false, false},
        {"\x80", false, false},
        {"\xbf", false, false},
        {"\xc0\x80", false, false},
        {"\xed\xa0\x80", false, false},
        {"\xf4\x90\x80\x80", false, false},
    };
    for (std::string truncated : {"\xc3", "\xe3\x80", "\xf0\x9f\x99"}) {
        all.push_back({truncated + "\n", false, true});
        all.push_back({truncated, false, true});
    }
    for (char32_t c : {U'\u00e9', U'\u00a0', U'\u0085', U'\u20ac', U'\u3000', U'\u2029', U'\ufffd',
                       U'\U0001f641', U'\U0010ffff'}) {
        all.push_back({utf8(c), true, false, {c}});
    }
    return all;
}

// The first `size` bytes that `pattern`, repeated, makes, with spaces for a character that would
// not fit whole.
std::u32string cut_to(const std::u32string& pattern, std::size_t size) {
    std::u32string text;
    std::size_t bytes = 0;
    for (std::size_t i = 0; bytes < size; ++i) {
        char32_t c = pattern[i % pattern.size()];
        if (bytes + utf8(c).size() > size) c = U' ';
        text += c;
        bytes += utf8(c).size();
    }
    return text;
}

class AtEveryOffset : public testing::TestWithParam<std::tuple<std::size_t, ScannerKernels>> {};

TEST_P(AtEveryOffset, TheByteThatMattersIsDecidedInEveryPhaseOfTheBlocks) {
    const auto& [block, set] = GetParam();
    const std::vector<Mark> all_marks = marks();
    for (const Surrounding& s : surroundings) {
        for (std::size_t offset = 0; offset <= 130; ++offset) {
            const std::u32string before = cut_to(s.before, offset);
            for (const Mark& mark : all_marks) {
                std::string line = utf8(before) + mark.bytes;
                std::u32string text = before + mark.text;
                if (!mark.ends_line) {
                    // Long enough to reach blocks beyond the mark's.
                    const std::u32string after = cut_to(s.after, 80);
                    line += utf8(after) + "\n";
                    text += after;
                }
                const bool complete = !line.empty() && line.back() == '\n';
                // The next line leads with white space, which no run may take past the line feed.
                const std::string input = complete ? line + std::string(40, ' ') + "99\n" : line;
                const Answer expected = mark.valid ? reference_answer(text) : Answer{NotUtf8{}};
                std::vector<std::size_t> cuts;
                for (std::size_t cut = block; block != 0 && cut < input.size(); cut += block)
                    cuts.push_back(cut);
                const Decided d = decide_in_pieces(set, input, cuts);
                ASSERT_TRUE(d.answer == expected && d.taken == line.size() &&
                            d.complete == complete)
                    << testing::PrintToString(input) << " in pieces of " << block << ": "
                    << describe(d.answer) << " after " << d.taken << " bytes, expected "
                    << describe(expected) << " after " << line.size();
            }
        }
    }
}

// 0: one piece.
INSTANTIATE_TEST_SUITE_P(BlockSizes, AtEveryOffset,
                         on_every_set(testing::Values<std::size_t>(0, 8, 16, 32, 64)),
                         case_on_set<std::size_t>);

}  // namespace
