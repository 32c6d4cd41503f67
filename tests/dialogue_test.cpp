// The real binary behind pipes: exact bytes of both outputs and the exit status.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "expected_text.hpp"
#include "run_program.hpp"

namespace {

using std::chrono::milliseconds;

TEST(Dialogue, OpensWithTheBannerAndAsksTheFourQuestionsInOrder) {
    RunResult run = run_program("1\n2\n3\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(run.out.starts_with("\n"));
    std::string art = run.out.substr(1, run.out.find("\n\n") - 1);
    EXPECT_GE(std::count(art.begin(), art.end(), '\n'), 3);
    EXPECT_EQ(art.find_first_not_of(" _|/\\()',.\n"), std::string::npos) << art;
    for (std::size_t line = 0; line < art.size(); line = art.find('\n', line) + 1) {
        EXPECT_EQ(art[line], ' ');
        if (art.find('\n', line) == std::string::npos) break;
    }
    std::string rest = run.out.substr(art.size() + 1);
    EXPECT_EQ(rest, cat({"\n\n", slogan, "\n", first, second, third, quantity}));
}

TEST(Dialogue, ArgumentsChangeNothing) {
    RunSetup with_arguments;
    with_arguments.arguments = {"--help", "-v", "42"};
    RunResult plain = run_program("1\n2\n");
    RunResult run = run_program("1\n2\n", with_arguments);
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(run.exit_status, 0);
}

struct AnswerCase {
    std::string answer;
    bool accepted;
};

class FirstAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(FirstAnswer, IsAcceptedOrAskedAgain) {
    RunResult run = run_program(GetParam().answer);
    std::string expected =
        GetParam().accepted ? cat({first, second}) : cat({first, rejected, first});
    EXPECT_EQ(after_banner(run.out), expected);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FirstAnswer,
    testing::Values(AnswerCase{"42\n", true}, AnswerCase{"  42 \t\n", true},
                    AnswerCase{"+42\n", true}, AnswerCase{"00042\n", true},
                    AnswerCase{"-0\n", true}, AnswerCase{"42\r\n", true},
                    AnswerCase{"42", true},  // the last line needs no line feed
                    AnswerCase{"\u00a042\u3000\n", true}, AnswerCase{"\u2028-7\u205f\n", true},
                    AnswerCase{"170141183460469231731687303715884105727\n", true},
                    AnswerCase{"-170141183460469231731687303715884105728\n", true},
                    AnswerCase{"170141183460469231731687303715884105728\n", false},
                    AnswerCase{"-170141183460469231731687303715884105729\n", false},
                    AnswerCase{"\n", false}, AnswerCase{"4 2\n", false}, AnswerCase{"4_2\n", false},
                    AnswerCase{"1e3\n", false}, AnswerCase{"0x10\n", false},
                    AnswerCase{"4.0\n", false}, AnswerCase{"+-4\n", false},
                    AnswerCase{"--4\n", false}, AnswerCase{"+\n", false}, AnswerCase{"-\n", false},
                    AnswerCase{"abc\n", false}, AnswerCase{"\ufeff42\n", false},
                    AnswerCase{"42\u200b\n", false}, AnswerCase{"\u180e42\n", false},
                    AnswerCase{"42\u2060\n", false}, AnswerCase{std::string("42\0\n", 4), false},
                    AnswerCase{"\x1f"
                               "42\n",
                               false},
                    AnswerCase{"\u0664\u0662\n", false}));

TEST(Dialogue, ARejectedSecondAnswerAsksTheSecondQuestionAgain) {
    RunResult run = run_program("5\nfive\n5\n");
    EXPECT_EQ(after_banner(run.out), cat({first, second, rejected, second, third}));
}

TEST(Dialogue, SeveralAnswersInOneWriteAnswerSuccessiveQuestions) {
    RunResult run = run_program("1\n\n2\n3");
    EXPECT_EQ(after_banner(run.out), cat({first, second, rejected, second, third, quantity}));
    EXPECT_EQ(run.exit_status, 0);
}

TEST(EndOfInput, EndsQuietlyWithStatusZero) {
    RunSetup closed_input;
    closed_input.input = Stream::closed;
    for (const RunResult& run : {run_program(""), run_program("", closed_input)}) {
        EXPECT_EQ(after_banner(run.out), first);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.exit_status, 0);
    }
}

TEST(EndOfInput, OnATerminalStartsAFreshLine) {
    if (std::string reason = why_no_terminal(); !reason.empty()) CANNOT_RUN_HERE(reason);
    RunSetup terminal;
    terminal.output = Stream::terminal;
    RunResult run = run_program("7\n", terminal);
    EXPECT_EQ(after_banner(run.out), cat({first, second, "\n"}));
    EXPECT_EQ(run.exit_status, 0);
}

// A failed read ends the process after the prompt it answers, with the fatal report of the
// failure and the place of the question it answered.
struct ReadFailureCase {
    std::string name;
    RunSetup setup;
    std::string input;
    std::string output;  // after the banner
    std::string report;  // without its location
};

class ReadFailure : public testing::TestWithParam<ReadFailureCase> {};

TEST_P(ReadFailure, EndsTheProcessAfterShowingThePrompt) {
    const ReadFailureCase& c = GetParam();
    RunResult run = run_program(c.input, c.setup);
    EXPECT_EQ(after_banner(run.out), c.output);
    EXPECT_EQ(report_message(run.err), c.report);
    EXPECT_NE(run.err.find("(src/main.cpp:"), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with(")\n")) << run.err;
    EXPECT_EQ(run.exit_status, 101);
}

RunSetup directory_as_input() {
    RunSetup setup;
    setup.input = Stream::directory;
    return setup;
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ReadFailure,
    testing::Values(
        ReadFailureCase{
            "InvalidUtf8", {}, "1\n\xc0\xaf\n3\n", cat({first, second}), not_utf8_report},
        // An operating system's error is reported as its record.
        ReadFailureCase{"OperatingSystemError", directory_as_input(), "", first,
                        fatal_report(read_failure(21, "IsADirectory", "Is a directory"))}),
    case_name);

// A failed write ends the process with its report, never through a signal; a closed standard
// output is no failure.
struct WriteFailureCase {
    std::string name;
    Stream output;
    std::string report;  // without its location; empty for none
    int exit_status;
};

class WriteFailure : public testing::TestWithParam<WriteFailureCase> {};

TEST_P(WriteFailure, EndsWithItsStatusAndReport) {
    const WriteFailureCase& c = GetParam();
    RunSetup setup;
    setup.output = c.output;
    RunResult run = run_program("1\n2\n3\n4\n5\n", setup);
    EXPECT_EQ(report_message(run.err), c.report);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, c.exit_status);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WriteFailure,
    testing::Values(WriteFailureCase{"FullDevice", Stream::dev_full,
                                     fatal_report(write_failure(28, "No space left on device")),
                                     101},
                    WriteFailureCase{"VanishedReader", Stream::reader_gone,
                                     fatal_report(write_failure(32, "Broken pipe")), 101},
                    WriteFailureCase{"ClosedStandardOutputIsNoFailure", Stream::closed, "", 0}),
    case_name);

// A standard stream open only the other way fails its calls with EBADF: standard input then
// counts as ended, and what goes to standard output or to standard error is discarded, the
// status staying what it would be.
struct WrongWayCase {
    std::string name;
    RunSetup setup;
    std::string input;
    std::string output;  // after the banner
    int exit_status;
};

class WrongWay : public testing::TestWithParam<WrongWayCase> {};

TEST_P(WrongWay, CountsAsClosed) {
    RunResult run = run_program(GetParam().input, GetParam().setup);
    EXPECT_EQ(after_banner(run.out), GetParam().output);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, GetParam().exit_status);
}

RunSetup wrong_way(Stream RunSetup::*stream) {
    RunSetup setup;
    setup.*stream = Stream::wrong_way;
    return setup;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, WrongWay,
    testing::Values(WrongWayCase{"Input", wrong_way(&RunSetup::input), "", cat({first}), 0},
                    WrongWayCase{"Output", wrong_way(&RunSetup::output), "1\n1\n2\n3\n", "", 0},
                    WrongWayCase{"Error", wrong_way(&RunSetup::error), "\xff\n", cat({first}),
                                 101}),
    case_name);

// Answer by answer, as a script that waits for each prompt before it answers: every prompt, with
// all output before it, must arrive while the program waits for its answer, also when the
// program's ends of the pipes are non-blocking and it must wait for the answer itself.
class PromptByPrompt : public testing::TestWithParam<bool> {};

TEST_P(PromptByPrompt, EachPromptArrivesBeforeItsAnswerIsSent) {
    struct Step {
        std::string_view answer;
        std::string output;  // what the answer brings, up to the next prompt
    };
    const std::vector<Step> steps{
        {"1\n", std::string(second)},
        {"one\n", cat({rejected, second})},
        {"1\n", std::string(third)},
        {"2\n", std::string(quantity)},
        {"3\n", first_condition + variance_report("0") + rule_line + row("1", "3.00", "3.00") +
                    row("2", "5.00", "5.00") + row("3", "8.00", "8.00") + rule_line + first},
    };
    std::string expected = run_program("").out;  // the banner and the first prompt
    Conversation c;
    RunSetup setup;
    setup.nonblocking = GetParam();
    start_conversation(c, setup);
    bool on_time = await_output(c, expected, answer_limit);
    EXPECT_TRUE(on_time) << "before the first answer: " << c.out;
    for (std::size_t i = 0; on_time && i < steps.size(); ++i) {
        expected += steps[i].output;
        on_time = send_input(c, steps[i].answer) && await_output(c, expected, answer_limit);
        EXPECT_TRUE(on_time) << "after answer " << i + 1 << ": " << after_banner(c.out);
    }
    RunResult run = end_conversation(c);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(Pipes, PromptByPrompt, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "NonBlocking" : "Blocking";
                         });

}  // namespace
