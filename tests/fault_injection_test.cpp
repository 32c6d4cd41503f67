// The real binary under strace's fault injection (under_strace.hpp): read(2) on standard input
// and write(2) on standard output interrupted, failing, accepting nothing or only part of the
// text, and close(2) of standard output failing. The faults in the waits for a slow peer are
// among the waits' tests (waiting_test).
#include <gtest/gtest.h>

#include <string>

#include "case_names.hpp"
#include "expected_text.hpp"
#include "run_program.hpp"
#include "under_strace.hpp"

namespace {

constexpr std::string_view session = "1\n1\n2\n3\n";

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

const std::string eio_report = fatal_report(read_failure(5, "Other", "Input/output error"));

class Fault : public UnderStrace<testing::TestWithParam<FaultCase>> {};

TEST_P(Fault, EndsWithItsStatusOutputAndReport) {
    const FaultCase& c = GetParam();
    RunResult plain = run_program(c.input);
    RunResult run = run_program(c.input, traced(c.injection));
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
                  eio_report, banner_and_first_prompt},
        FaultCase{"FailingSecondRead", "read:error=EIO:when=2", "1\n", 101, eio_report,
                  banner_and_two_prompts},
        // The banner is written directly, not through the buffer.
        FaultCase{"BannerWriteTakesNothing", "write:retval=0:when=1", std::string(session), 101,
                  fatal_report(write_failure("failed to write whole buffer")), nothing},
        // The prompt's flush fails unnoticed; the final flush at the end of input is fatal.
        FaultCase{"PendingPromptWriteTakesNothing", "write:retval=0:when=2+", "", 101,
                  fatal_report(write_failure("failed to write the buffered data")), banner_only},
        // The first prompt's flush fails unnoticed and the prompt stays pending; the read failure
        // that follows sends it after the report.
        FaultCase{"PendingPromptFollowsAReadFailure", "write:error=EIO:when=2", "\xff\n", 101,
                  not_utf8_report, banner_and_first_prompt},
        FaultCase{"ShortWrite", "write:retval=5:when=1", std::string(session), 0, "",
                  without_first_five_bytes},
        // Standard output is closed at the end of input, after everything was sent: a failed close
        // is reported as a failed write is, and an interrupted one is not retried.
        FaultCase{"FailingClose", "close:error=EIO", std::string(session), 101,
                  fatal_report(write_failure(5, "Input/output error")), unchanged},
        FaultCase{"InterruptedClose", "close:error=EINTR", std::string(session), 101,
                  fatal_report(write_failure(4, "Interrupted system call")), unchanged}),
    case_name);

class SharedOutput : public UnderStrace<testing::Test> {};

// Both streams on one pipe, as on a terminal: when a prompt's write failed and left it pending, the
// fatal report of the read failure that follows comes first, and the prompt after it.
TEST_F(SharedOutput, TheReportComesBeforeThePendingPrompt) {
    RunSetup setup = traced("write:error=EIO:when=2");
    setup.error = Stream::with_output;
    RunResult run = run_program("\xff\n", setup);
    const std::string banner = banner_only(run_program("").out);
    ASSERT_TRUE(run.out.starts_with(banner)) << run.out;
    const std::string rest = run.out.substr(banner.size());
    const std::size_t report_end = rest.find('\n') + 1;
    EXPECT_EQ(report_message(rest.substr(0, report_end)), not_utf8_report) << rest;
    EXPECT_EQ(rest.substr(report_end), first);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 101);
}

}  // namespace
