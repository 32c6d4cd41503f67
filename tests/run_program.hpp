// Runs the built tarvelle binary as a child process with chosen standard streams and returns
// what it wrote and how it ended.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// True under CI=true, where every test must run: a test that cannot run on the machine fails
// there, and elsewhere it is skipped. tests/skips_by_design lists the only skips CI accepts.
bool running_in_ci();

// Ends the test as one that cannot run here, for the reason given: skipped, or failed under CI.
#define CANNOT_RUN_HERE(reason)                                        \
    do {                                                               \
        if (running_in_ci()) GTEST_FAIL() << "under CI: " << (reason); \
        GTEST_SKIP() << (reason);                                      \
    } while (false)

// The emulator that runs the program, or nothing: its words, space-separated, the first a full
// path, from TARVELLE_EMULATOR in the environment where that is set, even empty, else those of a
// build for another architecture. A test binary that itself runs under an emulator is given that
// one: a process that an emulated one starts runs natively unless the emulator starts it too.
std::vector<std::string> emulator_words();

// Why the program cannot be given a pseudo-terminal here, or empty when it can.
std::string why_no_terminal();

// What the child finds on a standard descriptor.
enum class Stream {
    pipe,         // a pipe the test feeds (stdin) or drains (stdout)
    closed,       // the descriptor is not open at all
    directory,    // stdin only: "/" opened for reading, so read fails with EISDIR
    dev_full,     // stdout only: every write fails with ENOSPC
    reader_gone,  // stdout only: a pipe whose read end is already closed
    terminal,     // a pseudo-terminal without output processing or echo; as stdin, only in a
                  // conversation, whose `feed` is then its master
    wrong_way,    // "/dev/null" opened only for the other direction, so the call fails with EBADF
    with_output,  // stderr only: the same pipe as standard output, whose text then holds both
};

// How the test's side of a pipe keeps pace: it starts late, then moves at most `piece` bytes at a
// time (0: as many as it can) with a pause after each.
struct Pacing {
    std::chrono::milliseconds start{0};
    std::size_t piece = 0;
    std::chrono::milliseconds pause{0};
};

struct RunSetup {
    Stream input = Stream::pipe;
    Stream output = Stream::pipe;
    Stream error = Stream::pipe;  // or wrong_way, or with_output when output is a pipe
    // O_NONBLOCK on the child's ends of its pipes, set before the fork, so that the child shares
    // file descriptions that are already non-blocking.
    bool nonblocking = false;
    // Standard error starts as a full pipe of full stops (requires nonblocking).
    bool full_error_pipe = false;
    Pacing feeding;   // of standard input
    Pacing draining;  // of standard output and standard error
    std::vector<std::string> arguments;
    // When not empty, a command that runs the binary, such as a tracer: its words (the first a
    // full path), then the binary, then the arguments. The words "{stdin}" and "{stdout}" become
    // what the kernel names the child's descriptor 0 or 1, such as "pipe:[1234]". The emulator's
    // words (emulator_words) come between the launcher and the binary.
    std::vector<std::string> launcher;
};

// The read(2) and write(2) calls a process made, failed ones included (/proc/PID/io's syscr and
// syscw): what a wait asks of the kernel, which, unlike processor time, a loaded machine does not
// change. A wait that sleeps in poll makes one failed call for each time the peer kept it waiting;
// one that spins makes them without end.
struct KernelCalls {
    std::uint64_t reads = 0;
    std::uint64_t writes = 0;
};

struct RunResult {
    std::string out;
    std::string err;
    int exit_status = -1;  // the exit code, or -1 when a signal ended the child
    int signal = 0;
    // The child's calls, with those of the children it waited for, such as a tracer's.
    KernelCalls calls;
    // How often the test's side moved bytes: writes into standard input, reads from either output.
    std::size_t feeds = 0;
    std::size_t drains = 0;
};

RunResult run_program(std::string_view input, RunSetup setup = {});

// A running program whose dialogue a test conducts step by step through pipes, as a script
// that waits for each prompt before it answers would. The child is killed if it is still
// running when the conversation is dropped.
struct Conversation {
    pid_t pid = -1;
    bool launched = false;  // pid is a launcher's, whose child runs the program
    int feed = -1;          // the child's standard input
    int drain = -1;         // the child's standard output
    int err = -1;           // the child's standard error
    std::string out;        // everything read from standard output so far

    Conversation() = default;
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;
    ~Conversation();
};

// How long a conversation waits for the program's next output or for its read before the test
// fails: far beyond any healthy wait, even under an emulator or strace on a loaded machine.
inline constexpr std::chrono::milliseconds answer_limit{10000};
// How long a test leaves the program waiting while it watches the program's calls (waits_asleep).
inline constexpr std::chrono::milliseconds watched{200};

// Starts the program with a pipe on each standard descriptor, or a terminal on standard input;
// of the setup only `input`, `nonblocking`, `full_error_pipe` and `launcher` apply.
void start_conversation(Conversation& c, const RunSetup& setup = {});

// Reads standard output until everything read so far is exactly `expected`. False as soon as it
// stops being the beginning of `expected`, when the output ends, or when the limit passes.
bool await_output(Conversation& c, std::string_view expected, std::chrono::milliseconds limit);

// Collects standard output for `span`; true when nothing arrived.
bool stays_quiet(Conversation& c, std::chrono::milliseconds span);

// Whether the running program, left waiting by the test for `span` with its streams untouched,
// sleeps in a call such as poll(2) and makes no read or write call meanwhile (KernelCalls). A
// wait that spins, on its read or write or in a poll that does not sleep, never sleeps, however
// little processor time a loaded machine leaves it; it is given 10 seconds to fall asleep.
testing::AssertionResult waits_asleep(const Conversation& c, std::chrono::milliseconds span);

// False when the program no longer reads its input.
bool send_input(Conversation& c, std::string_view text);

// Waits until the program has read everything sent so far: what it does next comes after that
// read. False when the limit passes first.
bool await_input_taken(Conversation& c, std::chrono::milliseconds limit);

// Fills the pipe of the program's standard output from the test's side, through a write end of
// its own, until the pipe takes no more, as if a peer had stopped reading. Returns what it put in,
// which then arrives among the program's output.
std::string fill_output(Conversation& c);

// Closes standard input, collects the rest of both outputs and waits for the program's end.
RunResult end_conversation(Conversation& c);

// The same with standard input left open, for a program that ends by itself.
RunResult await_end(Conversation& c);

// The pieces of an expected text, joined.
std::string cat(std::initializer_list<std::string_view> pieces);

// The output after the banner's closing empty line; the whole output when there is no banner.
std::string after_banner(const std::string& out);

// The fatal report without its trailing source location: "tarvelle: <message>".
std::string report_message(const std::string& err);
