// The real binary reading answers: in pieces of any size, across its buffer's refill, at the end
// of input, decided only once the line has ended, and in memory that a long line does not grow.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "expected_text.hpp"
#include "run_program.hpp"

namespace {

using std::chrono::milliseconds;

// Answers cut, one byte per read, inside multi-byte white space, inside sequences, between a sign
// and its digits, before the line feed, and a line whose white space straddles the reader's
// 8192-byte buffer: each byte on its own comes to what the whole session comes to.
TEST(AnswersInPieces, AreDecidedAsWhole) {
    const std::string session = "\u3000\u00a0-4\u2029\r\n+\u30007\n\u0800\n\u2028 5\u205f\n" +
                                std::string(8190, ' ') + "\u30003\n+2\n";
    RunResult whole = run_program(session);
    ASSERT_EQ(whole.exit_status, 0);
    EXPECT_NE(whole.out.find("Continuing"), std::string::npos) << after_banner(whole.out);
    RunSetup bytewise;
    bytewise.feeding = {milliseconds(0), 1, milliseconds(0)};
    RunSetup paced;
    paced.feeding = {milliseconds(0), 3, milliseconds(1)};
    for (const RunSetup& setup : {bytewise, paced}) {
        RunResult run = run_program(session, setup);
        EXPECT_TRUE(run.out == whole.out) << after_banner(run.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.exit_status, 0);
    }
}

// The end of input inside a sequence, a white-space code point's included, fails the read; after
// whole code points it ends the last answer, and then the dialogue.
struct EndingCase {
    std::string input;
    std::string output;  // after the banner
    bool fails;
};

class InputEndingWithoutALineFeed : public testing::TestWithParam<EndingCase> {};

TEST_P(InputEndingWithoutALineFeed, EndsTheLastAnswer) {
    RunResult run = run_program(GetParam().input);
    EXPECT_EQ(after_banner(run.out), GetParam().output);
    EXPECT_EQ(report_message(run.err), GetParam().fails ? not_utf8_report : "");
    EXPECT_EQ(run.exit_status, GetParam().fails ? 101 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, InputEndingWithoutALineFeed,
                         testing::Values(EndingCase{"1\n\xe3\x80", cat({first, second}), true},
                                         EndingCase{"7\xe3", std::string(first), true},
                                         EndingCase{"\xf0\x9f\x99", std::string(first), true},
                                         EndingCase{"7\xe3\x80\x80", cat({first, second}), false},
                                         EndingCase{"\xe3\x80\x80", cat({first, rejected, first}),
                                                    false},
                                         EndingCase{"-", cat({first, rejected, first}), false}));

// A line is decided at its line feed, and not before: a script that sends an answer in pieces
// sees nothing until the answer ends, even when the line is already bound to be rejected or to
// fail.
TEST(AnswersInPieces, AreDecidedOnlyAtTheLineFeed) {
    struct Step {
        std::string_view piece;
        std::string output;  // empty: nothing comes of it
    };
    const std::vector<std::vector<Step>> dialogues = {
        {{"4", ""}, {"2", ""}, {"\u3000", ""}, {"\n", std::string(second)}},
        {{"x", ""}, {"1", ""}, {"\n", cat({rejected, first})}},
        {{"1\xff", ""}, {"2", ""}, {"\n", ""}},  // the report follows, on standard error
    };
    for (const std::vector<Step>& steps : dialogues) {
        Conversation c;
        start_conversation(c);
        std::string expected = run_program("").out;
        ASSERT_TRUE(await_output(c, expected, answer_limit));
        for (const Step& step : steps) {
            ASSERT_TRUE(send_input(c, step.piece));
            if (step.output.empty()) {
                EXPECT_TRUE(stays_quiet(c, milliseconds(200))) << after_banner(c.out);
                continue;
            }
            expected += step.output;
            EXPECT_TRUE(await_output(c, expected, answer_limit)) << after_banner(c.out);
        }
        RunResult run = end_conversation(c);
        const bool fails = steps.front().piece == "1\xff";
        EXPECT_EQ(report_message(run.err), fails ? not_utf8_report : "");
        EXPECT_EQ(run.exit_status, fails ? 101 : 0);
    }
}

// Why the program's memory cannot be limited here, or empty when it can: the limit would fall
// on an emulator running it, or on a sanitizer's shadow memory.
std::string why_memory_cannot_be_limited() {
    if (!emulator_words().empty())
        return "the limit would apply to the emulator, not to the program";
#if defined(__SANITIZE_ADDRESS__)
    return "AddressSanitizer reserves more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return "AddressSanitizer reserves more address space than the limit";
#endif
#endif
    return "";
}

// Lines longer than the address space the program may have are answered as short ones are.
TEST(LongAnswers, NeedNoMoreMemoryThanShortOnes) {
    if (std::string reason = why_memory_cannot_be_limited(); !reason.empty())
        GTEST_SKIP() << reason;
    // The launcher below sets the limit; a machine may forbid it.
    if (std::system("ulimit -v 65536 2>/dev/null") != 0)
        CANNOT_RUN_HERE("the address space cannot be limited to 64 MiB here");
    constexpr std::size_t long_line = 80 << 20;  // beyond the limit below
    RunSetup limited;
    limited.launcher = {"/bin/sh", "-c", "ulimit -v 65536 && exec \"$0\""};
    const std::string short_session("\0\n1\n1\n2\n3\n", 10);
    std::string long_session(long_line, '\0');
    long_session +=
        "\n" + std::string(long_line, '0') + "1\n1\n2\n" + std::string(long_line, ' ') + "3\n";
    RunResult expected = run_program(short_session);
    RunResult run = run_program(long_session, limited);
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
}

// Around the refill of the reader's 8192-byte buffer, each byte that can change a decision, from
// two bytes before the refill to two after it: a line feed, a byte that is no UTF-8, a sequence
// cut short by a line feed or by the end of input, and the lead of a character of two, three and
// four bytes. It comes after white space, after text that rejects the line, and after digits past
// the range; the answers after that line are taken as usual.
enum class Outcome { accepted, rejected, fails };

struct RefillCase {
    std::string head;  // then `unit` repeated, by whole characters, and spaces to the offset
    std::string unit;
    std::string mark;
    std::string after;              // when the input goes on: then a line feed, and a line "5"
    std::vector<Outcome> outcomes;  // of the lines taken, in order

    friend void PrintTo(const RefillCase& c, std::ostream* out) {
        *out << testing::PrintToString(c.head + c.unit) << " then "
             << testing::PrintToString(c.mark);
    }
};

std::string filled_to(const RefillCase& c, std::size_t size) {
    std::string text = c.head;
    while (text.size() + c.unit.size() <= size)
        text += c.unit;
    return text + std::string(size - text.size(), ' ');
}

// The output after the banner's prompt for the first answer, for answers that come to `outcomes`.
std::string dialogue_output(const std::vector<Outcome>& outcomes) {
    const std::string_view prompts[] = {first, second, third};
    std::size_t asked = 0;
    std::string out;
    for (Outcome outcome : outcomes) {
        if (outcome == Outcome::fails) break;
        if (outcome == Outcome::accepted) ++asked;
        if (outcome == Outcome::rejected) out += rejected;
        out += prompts[asked];
    }
    return out;
}

class AroundTheRefill : public testing::TestWithParam<RefillCase> {};

TEST_P(AroundTheRefill, ALineCutByTheRefillIsDecidedAsWhole) {
    const RefillCase& c = GetParam();
    const bool ends_in_failure = c.outcomes.back() == Outcome::fails;
    const std::string before_the_first_answer = run_program("").out;
    for (std::size_t offset = 8190; offset <= 8194; ++offset) {
        std::string input = filled_to(c, offset) + c.mark;
        if (!c.after.empty()) input += c.after + "\n5\n";
        RunResult run = run_program(input);
        EXPECT_EQ(run.out, before_the_first_answer + dialogue_output(c.outcomes)) << offset;
        EXPECT_EQ(report_message(run.err), ends_in_failure ? not_utf8_report : "") << offset;
        EXPECT_EQ(run.exit_status, ends_in_failure ? 101 : 0) << offset;
    }
}

constexpr Outcome accepted = Outcome::accepted;
constexpr Outcome rejects = Outcome::rejected;
constexpr Outcome fails = Outcome::fails;

std::vector<RefillCase> refill_cases() {
    struct Before {
        std::string head;
        std::string unit;
        std::string after;
        // The outcomes of the line whose line feed comes at the offset, and of that line with a
        // character of two bytes that is white space.
        std::vector<Outcome> at_line_feed;
        std::vector<Outcome> with_white_space;
    };
    const std::vector<Before> befores = {
        {"", "\u3000 \t", "7", {rejects, accepted, accepted}, {accepted, accepted}},
        {"x", "\u00e9\u4e2d ab", "text", {rejects, rejects, accepted}, {rejects, accepted}},
        {"-", "9876543210", "1234", {rejects, accepted, accepted}, {rejects, accepted}},
    };
    std::vector<RefillCase> cases;
    for (const Before& b : befores) {
        cases.push_back({b.head, b.unit, "\n", b.after, b.at_line_feed});
        cases.push_back({b.head, b.unit, "\u00a0", b.after, b.with_white_space});
        for (std::string_view character : {"\u4e2d", "\U0001f641"})
            cases.push_back({b.head, b.unit, std::string(character), b.after, {rejects, accepted}});
        for (std::string_view broken : {"\xff", "\x80", "\xe3\x80\n"})
            cases.push_back({b.head, b.unit, std::string(broken), b.after, {fails}});
        cases.push_back({b.head, b.unit, "\xf0\x9f\x99", "", {fails}});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Answers, AroundTheRefill, testing::ValuesIn(refill_cases()));

}  // namespace
