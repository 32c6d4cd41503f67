// The real binary waiting for a slow peer on non-blocking pipes and a non-blocking terminal, for
// its answers, for room to write, and for room for the fatal report, also with faults injected by
// strace into the waits (under_strace.hpp). A wait is judged by what the
// program asks of the kernel while it waits: it sleeps, and it makes a failed read or write only
// as often as the peer kept it waiting. Processor time would not do: a loaded machine starves a
// wait that spins of it as it does any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "expected_text.hpp"
#include "run_program.hpp"
#include "under_strace.hpp"

namespace {

using std::chrono::milliseconds;

// A cycle, then a table of 3000 rows that fills the output pipe several times over.
constexpr std::string_view slow_session = "1\n1\n2\n3\n0\n0\n0\n3000\n";

struct SlowPeer {
    std::string name;
    Pacing feeding;
    Pacing draining;
};

class NonBlockingPipes : public testing::TestWithParam<SlowPeer> {};

// The same bytes as behind blocking pipes, and no more failed calls than the peer gave reasons
// for: a read that finds no answer sleeps in poll until the peer's next feed, after which one read
// takes what came; a write that finds the pipe full sleeps until the peer's next drain.
TEST_P(NonBlockingPipes, KeepPaceWithASlowPeer) {
    RunSetup setup;
    setup.nonblocking = true;
    setup.feeding = GetParam().feeding;
    setup.draining = GetParam().draining;
    RunResult plain = run_program(slow_session);
    RunResult run = run_program(slow_session, setup);
    ASSERT_GT(plain.out.size(), 3 * 65536);
    EXPECT_EQ(run.out.size(), plain.out.size());
    EXPECT_TRUE(run.out == plain.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_LE(run.calls.reads, plain.calls.reads + 2 * run.feeds);
    EXPECT_LE(run.calls.writes, plain.calls.writes + run.drains);
}

// Answers come three bytes at a time, so most of them are split between reads.
const Pacing late_answers{milliseconds(200), 3, milliseconds(20)};
const Pacing late_slow_reader{milliseconds(500), 1024, milliseconds(1)};

INSTANTIATE_TEST_SUITE_P(Paced, NonBlockingPipes,
                         testing::Values(SlowPeer{"LateSlowReader", {}, late_slow_reader},
                                         SlowPeer{"LateAnswersInPieces", late_answers, {}},
                                         SlowPeer{"Both", late_answers, late_slow_reader}),
                         case_name);

// A peer that keeps the program waiting finds it asleep, making no read or write until the peer
// moves: for the answers, and for room in an output pipe that the peer does not drain. Behind
// non-blocking pipes; the output is, in the end, what the same session sent at once brings.
class WaitForASlowPeer : public testing::Test {
  protected:
    void SetUp() override {
        RunSetup setup;
        setup.nonblocking = true;
        start_conversation(c, setup);
    }

    void expect_the_whole_session() {
        RunResult run = end_conversation(c);
        EXPECT_TRUE(run.out == run_program(slow_session).out);
        EXPECT_EQ(run.exit_status, 0);
    }

    Conversation c;
};

TEST_F(WaitForASlowPeer, SleepsUntilTheAnswersCome) {
    ASSERT_TRUE(await_output(c, run_program("").out, answer_limit)) << c.out;
    EXPECT_TRUE(waits_asleep(c, watched));
    ASSERT_TRUE(send_input(c, slow_session));
    expect_the_whole_session();
}

TEST_F(WaitForASlowPeer, SleepsUntilTheReaderMakesRoom) {
    ASSERT_TRUE(send_input(c, slow_session) && await_input_taken(c, answer_limit));
    EXPECT_TRUE(waits_asleep(c, watched));
    expect_the_whole_session();
}

// On a non-blocking terminal, which is always ready for writing, a wait for input that also
// asked to write would return at once and spin.
TEST(WaitForATerminal, SleepsUntilTheAnswerComes) {
    if (std::string reason = why_no_terminal(); !reason.empty()) CANNOT_RUN_HERE(reason);
    RunSetup setup;
    setup.input = Stream::terminal;
    setup.nonblocking = true;
    Conversation c;
    start_conversation(c, setup);
    ASSERT_TRUE(await_output(c, run_program("").out, answer_limit)) << c.out;
    EXPECT_TRUE(waits_asleep(c, watched));
    ASSERT_TRUE(send_input(c, "7\n"));
    EXPECT_TRUE(await_output(c, run_program("").out + second, answer_limit)) << after_banner(c.out);
}

// The report waits for room on a full standard error as the dialogue waits for its peers: it
// sleeps, and each failed write sleeps until the reader's next drain.
TEST(NonBlockingReport, SleepsUntilTheReaderMakesRoom) {
    RunSetup setup;
    setup.nonblocking = true;
    setup.full_error_pipe = true;
    Conversation c;
    start_conversation(c, setup);
    ASSERT_TRUE(send_input(c, "\xff\n") && await_input_taken(c, answer_limit));
    EXPECT_TRUE(waits_asleep(c, watched));
    RunResult run = await_end(c);
    const std::size_t report = std::min(run.err.size(), run.err.find_first_not_of('.'));
    EXPECT_GE(report, 4096u);
    EXPECT_EQ(run.err.substr(report), run_program("\xff\n").err);
    EXPECT_EQ(run.exit_status, 101);
}

TEST(NonBlockingReport, WaitsForAFullStandardError) {
    RunSetup setup;
    setup.nonblocking = true;
    setup.full_error_pipe = true;
    setup.draining = late_slow_reader;
    RunResult plain = run_program("\xff\n");
    RunResult run = run_program("\xff\n", setup);
    std::size_t report = run.err.find_first_not_of('.');
    ASSERT_NE(report, std::string::npos);
    EXPECT_GE(report, 4096u);
    EXPECT_EQ(run.err.substr(report), plain.err);
    EXPECT_EQ(report_message(plain.err), not_utf8_report);
    EXPECT_EQ(after_banner(run.out), first);
    EXPECT_EQ(run.exit_status, 101);
    EXPECT_LE(run.calls.writes, plain.calls.writes + run.drains);
}

// Faults injected into the waits, on non-blocking pipes: for each answer, and for room in a pipe
// that the test has filled. Where the program waits, it still sleeps.

struct InputWaitCase {
    std::string name;
    std::string injection;  // into the waits on standard input
    std::vector<std::string> answers;
    int exit_status;
    std::string report;
};

class InputWaitUnderFaults : public UnderStrace<testing::TestWithParam<InputWaitCase>> {};

// The answers one at a time, each after the output it answers; what arrives is what the same
// answers bring without faults.
TEST_P(InputWaitUnderFaults, SleepsThenEndsWithItsStatusAndReport) {
    const InputWaitCase& c = GetParam();
    RunSetup setup = traced_on("{stdin}", {c.injection});
    setup.nonblocking = true;
    Conversation talk;
    start_conversation(talk, setup);
    std::string answered;
    bool on_time = await_output(talk, run_program(answered).out, answer_limit);
    for (const std::string& answer : c.answers) {
        if (!on_time) break;
        EXPECT_TRUE(waits_asleep(talk, watched)) << "before " << testing::PrintToString(answer);
        answered += answer;
        on_time =
            send_input(talk, answer) && await_output(talk, run_program(answered).out, answer_limit);
    }
    EXPECT_TRUE(on_time) << "after the answers " << testing::PrintToString(answered) << ": "
                         << after_banner(talk.out);
    RunResult run = c.exit_status == 0 ? end_conversation(talk) : await_end(talk);
    EXPECT_EQ(run.out, run_program(answered).out);
    EXPECT_EQ(report_message(run.err), c.report);
    EXPECT_EQ(run.exit_status, c.exit_status);
}

// The first poll (#1) is the check of the standard descriptors at the start. The injections also
// take ppoll, which is what the program's poll reaches the kernel as under an emulator.
INSTANTIATE_TEST_SUITE_P(
    Strace, InputWaitUnderFaults,
    testing::Values(
        // The first poll of every wait is interrupted; the wait goes on.
        InputWaitCase{"InterruptedWaits",
                      "poll,ppoll:error=EINTR:when=2+2",
                      {"1\n", "1\n", "2\n", "3\n"},
                      0,
                      ""},
        // The report names the error of the read that had to wait, not the poll's.
        InputWaitCase{
            "FailingWait",
            "poll,ppoll:error=ENOMEM:when=2",
            {},
            101,
            fatal_report(read_failure(11, "WouldBlock", "Resource temporarily unavailable"))}),
    case_name);

class OutputWaitUnderFaults : public UnderStrace<testing::Test> {};

// A prompt partly sent, then a failure: the rest stays pending and goes out once, in its place.
// strace fakes the short write: the call is skipped and reports 17 of the second prompt's 22
// bytes written, which therefore never arrive. The write of the rest finds the pipe full, and
// the wait for room fails; the prompt's flush lets that pass. The answer read after it proves it
// over, and the third prompt then waits for room behind the rest of the second.
TEST_F(OutputWaitUnderFaults, APartSentBeforeAFailureIsNotSentAgain) {
    RunSetup setup =
        traced_on("{stdout}", {"write:retval=17:when=3", "poll,ppoll:error=ENOMEM:when=2"});
    setup.nonblocking = true;
    Conversation talk;
    start_conversation(talk, setup);
    std::string expected = run_program("").out;
    ASSERT_TRUE(await_output(talk, expected, answer_limit));
    expected += fill_output(talk);
    ASSERT_TRUE(send_input(talk, "1\n") && await_input_taken(talk, answer_limit));
    ASSERT_TRUE(send_input(talk, "1\n") && await_input_taken(talk, answer_limit));
    EXPECT_TRUE(waits_asleep(talk, watched));
    expected += "fib: " + std::string(third);
    EXPECT_TRUE(await_output(talk, expected, answer_limit))
        << talk.out.substr(talk.out.find_last_of('.') + 1);
    RunResult run = end_conversation(talk);
    EXPECT_TRUE(run.out == expected);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
}

}  // namespace
