// The real binary waiting for a slow peer on non-blocking pipes and a non-blocking terminal, for
// its answers, for room to write, and for room for the fatal report. A wait is judged by what the
// program asks of the kernel while it waits: it sleeps, and it makes a failed read or write only
// as often as the peer kept it waiting. Processor time would not do: a loaded machine starves a
// wait that spins of it as it does any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>

#include "expected_text.hpp"
#include "run_program.hpp"

namespace {

using std::chrono::milliseconds;

constexpr milliseconds limit(10000);
// How long a test leaves the program waiting while it watches the program's calls.
constexpr milliseconds watched(200);

// A cycle, then a table of 3000 rows that fills the output pipe several times over.
constexpr std::string_view slow_session = "1\n1\n2\n3\n0\n0\n0\n3000\n";

struct SlowPeer {
    std::string name;
    Pacing feeding;
    Pacing draining;
};

void PrintTo(const SlowPeer& peer, std::ostream* out) {
    *out << peer.name;
}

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
                         [](const testing::TestParamInfo<SlowPeer>& info) {
                             return info.param.name;
                         });

// A peer that keeps the program waiting finds it asleep, making no read or write until the peer
// moves: for the answers, and for room in an output pipe that the peer does not drain.
TEST(WaitForASlowPeer, SleepsUntilTheAnswersCome) {
    RunSetup setup;
    setup.nonblocking = true;
    Conversation c;
    start_conversation(c, setup);
    ASSERT_TRUE(await_output(c, run_program("").out, limit)) << c.out;
    EXPECT_TRUE(waits_asleep(c, watched));
    ASSERT_TRUE(send_input(c, slow_session));
    RunResult run = end_conversation(c);
    EXPECT_TRUE(run.out == run_program(slow_session).out);
    EXPECT_EQ(run.exit_status, 0);
}

TEST(WaitForASlowPeer, SleepsUntilTheReaderMakesRoom) {
    RunSetup setup;
    setup.nonblocking = true;
    Conversation c;
    start_conversation(c, setup);
    ASSERT_TRUE(send_input(c, slow_session) && await_input_taken(c, limit));
    EXPECT_TRUE(waits_asleep(c, watched));
    RunResult run = end_conversation(c);
    EXPECT_TRUE(run.out == run_program(slow_session).out);
    EXPECT_EQ(run.exit_status, 0);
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
    ASSERT_TRUE(await_output(c, run_program("").out, limit)) << c.out;
    EXPECT_TRUE(waits_asleep(c, watched));
    ASSERT_TRUE(send_input(c, "7\n"));
    EXPECT_TRUE(await_output(c, run_program("").out + second, limit)) << after_banner(c.out);
}

// The report waits for room on a full standard error as the dialogue waits for its peers: it
// sleeps, and each failed write sleeps until the reader's next drain.
TEST(NonBlockingReport, SleepsUntilTheReaderMakesRoom) {
    RunSetup setup;
    setup.nonblocking = true;
    setup.full_error_pipe = true;
    Conversation c;
    start_conversation(c, setup);
    ASSERT_TRUE(send_input(c, "\xff\n") && await_input_taken(c, limit));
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
    EXPECT_EQ(report_message(plain.err),
              "tarvelle: Did not enter a correct string: Error { kind: InvalidData, message: "
              "\"stream did not contain valid UTF-8\" }");
    EXPECT_EQ(after_banner(run.out), first);
    EXPECT_EQ(run.exit_status, 101);
    EXPECT_LE(run.calls.writes, plain.calls.writes + run.drains);
}

}  // namespace
