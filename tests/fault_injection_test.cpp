// The real binary under strace's fault injection: read(2) on standard input and write(2) on
// standard output interrupted, failing, accepting nothing or only part of the text, close(2) of
// standard output failing, and poll(2) interrupted or failing while the program waits for a slow
// peer.
//
// "-P {stdin}" or "-P {stdout}" limits the injection to the pipe on that descriptor, so the
// dynamic loader's reads and the fatal report on standard error are never hit, and "when=N"
// counts only the calls on that descriptor.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "expected_text.hpp"
#include "run_program.hpp"

namespace {

constexpr std::string_view session = "1\n1\n2\n3\n";

std::optional<std::string> find_strace() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::string candidate = folder + "/strace";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// The program under strace, each injection limited to one descriptor: "{stdin}" or "{stdout}".
RunSetup traced_on(const std::string& strace, const std::string& descriptor,
                   std::initializer_list<std::string_view> injections) {
    RunSetup setup;
    setup.launcher = {strace, "-f", "-qq", "-o", "/dev/null"};
    if (injections.size() == 0) return setup;
    setup.launcher.insert(setup.launcher.end(), {"-P", descriptor});
    for (std::string_view injection : injections) {
        setup.launcher.emplace_back("-e");
        setup.launcher.emplace_back("inject=" + std::string(injection));
    }
    return setup;
}

RunSetup traced(const std::string& strace, std::string_view injection) {
    if (injection.empty()) return traced_on(strace, "", {});
    return traced_on(strace, injection.starts_with("read") ? "{stdin}" : "{stdout}", {injection});
}

// Why the injection tests cannot run here, or empty when they can: strace must exist and be
// allowed to trace (containers often forbid ptrace).
std::string why_strace_cannot_run() {
    std::optional<std::string> strace = find_strace();
    if (!strace) return "strace is not on PATH";
    RunResult run = run_program(session, traced(*strace, ""));
    if (run.exit_status != 0 || !run.err.empty()) {
        return "strace cannot trace here (is ptrace forbidden?): " + run.err;
    }
    return "";
}

struct FaultCase {
    std::string name;
    std::string injection;
    std::string input;
    int exit_status;
    std::string report;  // the fatal report without its location; empty for none
    // The expected standard output, from that of the same input without faults.
    std::string (*output)(const std::string& plain);
};

std::string unchanged(const std::string& plain) {
    return plain;
}
std::string nothing(const std::string&) {
    return "";
}
std::string banner_only(const std::string& plain) {
    return plain.substr(0, plain.size() - after_banner(plain).size());
}
std::string banner_and_first_prompt(const std::string& plain) {
    return banner_only(plain) + std::string(first);
}
std::string banner_and_two_prompts(const std::string& plain) {
    return banner_only(plain) + std::string(first) + std::string(second);
}
// strace fakes a short write: the call is skipped and reports 5 bytes written. Writing on from
// the reported count loses exactly those 5 bytes and repeats nothing.
std::string without_first_five_bytes(const std::string& plain) {
    return plain.substr(5);
}

constexpr std::string_view eio_report =
    R"(tarvelle: Did not enter a correct string: Os { code: 5, kind: Other, message: "Input/output error" })";

constexpr std::string_view utf8_report =
    R"(tarvelle: Did not enter a correct string: Error { kind: InvalidData, message: "stream did not contain valid UTF-8" })";

template <typename Base>
class UnderStrace : public Base {
  protected:
    void SetUp() override {
        static const std::string reason = why_strace_cannot_run();
        if (!reason.empty()) CANNOT_RUN_HERE(reason);
    }
};

class Fault : public UnderStrace<testing::TestWithParam<FaultCase>> {};

TEST_P(Fault, EndsAsExpected) {
    const FaultCase& c = GetParam();
    RunResult plain = run_program(c.input);
    RunResult run = run_program(c.input, traced(*find_strace(), c.injection));
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.out, c.output(plain.out));
    EXPECT_EQ(report_message(run.err), c.report);
    if (!c.report.empty()) {
        EXPECT_TRUE(run.err.ends_with(")\n")) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strace, Fault,
    testing::Values(
        // Every other call interrupted: retried, and nothing of it shows.
        FaultCase{"InterruptedReads", "read:error=EINTR:when=1+2", std::string(session), 0, "",
                  unchanged},
        FaultCase{"InterruptedWrites", "write:error=EINTR:when=1+2", std::string(session), 0, "",
                  unchanged},
        // A failing read ends the dialogue after the prompt it answers, with the error's record.
        FaultCase{"FailingFirstRead", "read:error=EIO:when=1", std::string(session), 101,
                  std::string(eio_report), banner_and_first_prompt},
        FaultCase{"FailingSecondRead", "read:error=EIO:when=2", "1\n", 101, std::string(eio_report),
                  banner_and_two_prompts},
        // The banner is written directly, not through the buffer.
        FaultCase{"BannerWriteTakesNothing", "write:retval=0:when=1", std::string(session), 101,
                  "tarvelle: failed printing to stdout: failed to write whole buffer", nothing},
        // The prompt's flush fails unnoticed; the final flush at the end of input is fatal.
        FaultCase{"PendingPromptWriteTakesNothing", "write:retval=0:when=2+", "", 101,
                  "tarvelle: failed printing to stdout: failed to write the buffered data",
                  banner_only},
        // The first prompt's flush fails unnoticed and the prompt stays pending; the read failure
        // that follows sends it after the report.
        FaultCase{"PendingPromptFollowsAReadFailure", "write:error=EIO:when=2", "\xff\n", 101,
                  std::string(utf8_report), banner_and_first_prompt},
        FaultCase{"ShortWrite", "write:retval=5:when=1", std::string(session), 0, "",
                  without_first_five_bytes},
        // Standard output is closed at the end of input, after everything was sent: a failed close
        // is reported as a failed write is, and an interrupted one is not retried.
        FaultCase{"FailingClose", "close:error=EIO", std::string(session), 101,
                  "tarvelle: failed printing to stdout: Input/output error (os error 5)",
                  unchanged},
        FaultCase{"InterruptedClose", "close:error=EINTR", std::string(session), 101,
                  "tarvelle: failed printing to stdout: Interrupted system call (os error 4)",
                  unchanged}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

class SharedOutput : public UnderStrace<testing::Test> {};

// Both streams on one pipe, as on a terminal: when a prompt's write failed and left it pending, the
// fatal report of the read failure that follows comes first, and the prompt after it.
TEST_F(SharedOutput, TheReportComesBeforeThePendingPrompt) {
    RunSetup setup = traced(*find_strace(), "write:error=EIO:when=2");
    setup.error = Stream::with_output;
    RunResult run = run_program("\xff\n", setup);
    const std::string banner = banner_only(run_program("").out);
    ASSERT_TRUE(run.out.starts_with(banner)) << run.out;
    const std::string rest = run.out.substr(banner.size());
    const std::size_t report_end = rest.find('\n') + 1;
    EXPECT_EQ(report_message(rest.substr(0, report_end)), utf8_report) << rest;
    EXPECT_EQ(rest.substr(report_end), first);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 101);
}

// Conversations on non-blocking pipes, where the program itself waits in poll for its peer: for
// each answer, and for room in a pipe that the test has filled. Where it waits, it sleeps.
constexpr std::chrono::milliseconds limit(10000);
// How long a test leaves the program waiting while it watches the program's calls.
constexpr std::chrono::milliseconds watched(100);

struct InputWaitCase {
    std::string name;
    std::string injection;  // into the waits on standard input
    std::vector<std::string> answers;
    int exit_status;
    std::string report;
};

void PrintTo(const InputWaitCase& c, std::ostream* out) {
    *out << c.name;
}

class InputWait : public UnderStrace<testing::TestWithParam<InputWaitCase>> {};

// The answers one at a time, each after the output it answers; what arrives is what the same
// answers bring without faults.
TEST_P(InputWait, EndsAsExpected) {
    const InputWaitCase& c = GetParam();
    RunSetup setup = traced_on(*find_strace(), "{stdin}", {c.injection});
    setup.nonblocking = true;
    Conversation talk;
    start_conversation(talk, setup);
    std::string answered;
    bool on_time = await_output(talk, run_program(answered).out, limit);
    for (const std::string& answer : c.answers) {
        if (!on_time) break;
        EXPECT_TRUE(waits_asleep(talk, watched)) << "before " << testing::PrintToString(answer);
        answered += answer;
        on_time = send_input(talk, answer) && await_output(talk, run_program(answered).out, limit);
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
    Strace, InputWait,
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
            R"(tarvelle: Did not enter a correct string: Os { code: 11, kind: WouldBlock, message: "Resource temporarily unavailable" })"}),
    [](const testing::TestParamInfo<InputWaitCase>& info) { return info.param.name; });

class OutputWait : public UnderStrace<testing::Test> {};

// A prompt partly sent, then a failure: the rest stays pending and goes out once, in its place.
// strace fakes the short write: the call is skipped and reports 17 of the second prompt's 22
// bytes written, which therefore never arrive. The write of the rest finds the pipe full, and
// the wait for room fails; the prompt's flush lets that pass. The answer read after it proves it
// over, and the third prompt then waits for room behind the rest of the second.
TEST_F(OutputWait, APartSentBeforeAFailureIsNotSentAgain) {
    RunSetup setup = traced_on(*find_strace(), "{stdout}",
                               {"write:retval=17:when=3", "poll,ppoll:error=ENOMEM:when=2"});
    setup.nonblocking = true;
    Conversation talk;
    start_conversation(talk, setup);
    std::string expected = run_program("").out;
    ASSERT_TRUE(await_output(talk, expected, limit));
    expected += fill_output(talk);
    ASSERT_TRUE(send_input(talk, "1\n") && await_input_taken(talk, limit));
    ASSERT_TRUE(send_input(talk, "1\n") && await_input_taken(talk, limit));
    EXPECT_TRUE(waits_asleep(talk, watched));
    expected += "fib: " + std::string(third);
    EXPECT_TRUE(await_output(talk, expected, limit))
        << talk.out.substr(talk.out.find_last_of('.') + 1);
    RunResult run = end_conversation(talk);
    EXPECT_TRUE(run.out == expected);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
}

}  // namespace
