/*
 * Forks the program with each standard stream set up as a test asks, then moves bytes and watches
 * the process from the outside. A one-shot run goes through open_streams, launch and finish, and
 * finish drives a poll loop until every test-side descriptor is closed, then reaps the child. A
 * conversation uses the same setup but keeps the pid and the descriptors in a Conversation between
 * steps, until await_end hands them to finish. A descriptor of -1 means "none" throughout, and pid
 * -1 means there is nothing left to kill or reap. System call failures in the parent's setup
 * surface as std::runtime_error through require.
 */
#include "run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Measured from the last activity, not from the start, so a long run that keeps moving bytes is
// not cut off. A pacing start or pause counts as silence too and has to stay below this.
constexpr milliseconds child_time_limit{20000};

// The number after the colon is errno at the time of the check, so it explains a failure only
// where the condition comes from a system call.
void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + ": " + std::to_string(errno));
}

struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

Pipe make_pipe() {
    std::array<int, 2> fds;
    // Close-on-exec keeps the test's ends out of the program. If it inherited the write end of its
    // own standard input, it would never see end of file there.
    require(pipe2(fds.data(), O_CLOEXEC) == 0, "pipe2");
    return {fds[0], fds[1]};
}

// A pseudo-terminal: the parent keeps the master, the child gets the slave as a standard stream.
Pipe make_terminal() {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    require(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0, "posix_openpt");
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    require(slave >= 0, "open pts");
    termios settings;
    require(tcgetattr(slave, &settings) == 0, "tcgetattr");
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // keep line feeds as they are
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);   // input is not output
    require(tcsetattr(slave, TCSANOW, &settings) == 0, "tcsetattr");
    // The master takes the place of the read end and the slave that of the write end; open_stream
    // relies on this order for both directions.
    return {master, slave};
}

// Child side: puts `fd` on `target`, or leaves `target` closed when fd is -1.
void place(int fd, int target) {
    if (fd < 0) {
        // The child has inherited the test's own descriptor here, so leaving the stream closed
        // takes an explicit close.
        close(target);
    } else if (fd != target) {
        // The copy made by dup2 does not carry close-on-exec, so it survives execv while the
        // original number goes away.
        dup2(fd, target);
    } else {
        // dup2 onto the same number does nothing and would leave close-on-exec set, so the flag is
        // cleared by hand.
        fcntl(fd, F_SETFD, 0);
    }
}

// launch closes the child's ends in the parent after the fork, while the parent's ends last until
// the exchange or the conversation closes them. Any of them may be -1.
struct ChildStreams {
    int in = -1, out = -1;      // the child's ends
    int feed = -1, drain = -1;  // the parent's ends
    int err = -1, err_drain = -1;
};

void add_nonblocking(int fd) {
    if (fd >= 0) require(fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) == 0, "fcntl");
}

// Writes full stops into a non-blocking pipe until it takes no more; returns how many.
std::size_t fill(int fd) {
    // 4096 bytes is PIPE_BUF on Linux, so each write goes in whole or fails with EAGAIN. An empty
    // pipe of 65536 bytes takes 16 of them.
    const std::string dots(4096, '.');
    std::size_t filled = 0;
    ssize_t n;
    while ((n = write(fd, dots.data(), dots.size())) > 0)
        filled += static_cast<std::size_t>(n);
    require(errno == EAGAIN, "fill");
    return filled;
}

// Resetting the variable to -1 makes a second call harmless and lets the other functions see that
// the stream is gone.
void close_if_open(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// One standard stream of the child, which reads it (standard input) or writes it: the child's end,
// and the test's end where the test has one.
struct Ends {
    int child = -1;
    int test = -1;
};

Ends open_stream(Stream kind, bool child_reads) {
    switch (kind) {
        case Stream::pipe:
        case Stream::reader_gone: {
            Pipe p = make_pipe();
            Ends ends = child_reads ? Ends{p.read_end, p.write_end} : Ends{p.write_end, p.read_end};
            // With the only read end closed before the fork, the child's first write already finds
            // no reader.
            if (kind == Stream::reader_gone) close_if_open(ends.test);
            return ends;
        }
        case Stream::terminal: {
            Pipe t = make_terminal();
            return {t.write_end, t.read_end};
        }
        case Stream::directory:
            return {open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        case Stream::dev_full:
            return {open("/dev/full", O_WRONLY | O_CLOEXEC)};
        case Stream::wrong_way:
            // The access mode is the opposite of what the child needs: write-only for a stream it
            // reads, read-only for one it writes.
            return {open("/dev/null", (child_reads ? O_WRONLY : O_RDONLY) | O_CLOEXEC)};
        // Both give no descriptor. For a closed stream place() then closes the target; for
        // with_output open_streams supplies a copy of the output's descriptor instead.
        case Stream::closed:
        case Stream::with_output:
            break;
    }
    return {};
}

ChildStreams open_streams(const RunSetup& setup) {
    ChildStreams s;
    const Ends in = open_stream(setup.input, true);
    const Ends out = open_stream(setup.output, false);
    s.in = in.child;
    s.feed = in.test;
    s.out = out.child;
    s.drain = out.test;
    if (setup.error == Stream::with_output) {
        require(setup.output == Stream::pipe, "standard error can share only a pipe");
        // A duplicate rather than the same number, so that launch can close s.out and s.err
        // separately. err_drain stays -1, which leaves result.err empty.
        s.err = fcntl(s.out, F_DUPFD_CLOEXEC, 0);
        require(s.err >= 0, "F_DUPFD_CLOEXEC");
    } else {
        const Ends err = open_stream(setup.error, false);
        s.err = err.child;
        s.err_drain = err.test;
    }
    if (setup.nonblocking) {
        add_nonblocking(s.in);
        add_nonblocking(s.out);
        add_nonblocking(s.err);
    }
    if (setup.full_error_pipe) {
        // On a blocking pipe fill would never return, since nothing reads the other end yet.
        require(setup.nonblocking, "a full standard error needs non-blocking pipes");
        fill(s.err);
    }
    return s;
}

// Child side: what /proc shows as the target of one of the child's descriptors.
std::string descriptor_name(int fd) {
    std::array<char, 256> name{};
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    ssize_t n = readlink(link.c_str(), name.data(), name.size());
    // readlink adds no terminating zero, so the length comes from its result. A closed descriptor
    // gives an empty name.
    return n > 0 ? std::string(name.data(), static_cast<std::size_t>(n)) : std::string();
}

// Child side: the launcher's words with the descriptor names put in.
std::vector<std::string> launcher_words(const std::vector<std::string>& launcher) {
    std::vector<std::string> words;
    for (const std::string& word : launcher) {
        words.push_back(word == "{stdin}"    ? descriptor_name(0)
                        : word == "{stdout}" ? descriptor_name(1)
                                             : word);
    }
    return words;
}

// One of the test's ends of the child's pipes, and when its pace lets it move bytes again.
struct Side {
    // Points into the ChildStreams, so a close made through it is seen by every later open()
    // check.
    int* fd;
    short events;
    Pacing pacing;
    Clock::time_point next;

    bool open() const { return *fd >= 0; }
    std::size_t size(std::size_t most) const {
        // With a piece of 3, 10 bytes on offer become 3 and 2 stay 2; a piece of 0 sets no limit.
        return pacing.piece == 0 ? most : std::min(most, pacing.piece);
    }
};

// Reads what is there from fd into text; closes fd at its end (EIO: a terminal's slave closed).
void collect(int& fd, std::size_t most, std::string& text) {
    std::array<char, 65536> chunk;
    ssize_t n = read(fd, chunk.data(), std::min(most, chunk.size()));
    if (n > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        close_if_open(fd);
    }
}

// Takes what was written off the front of `input` and closes the pipe once nothing is left, which
// is the program's end of file. With 10 bytes and a `most` of 4, three calls write 4, 4 and 2, and
// the third closes it.
void feed_some(int& feed, std::size_t most, std::string_view& input) {
    ssize_t n = write(feed, input.data(), std::min(most, input.size()));
    if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
    if (n < 0 && errno != EAGAIN) input = {};  // the program stopped reading
    if (input.empty()) close_if_open(feed);
}

// Feeds the input and collects both outputs without blocking on either side, keeping the pace
// of the setup. Returns false when the program went quiet for too long.
bool exchange(std::string_view input, ChildStreams& s, const RunSetup& setup, RunResult& result) {
    // POLLOUT promises only some room. A blocking write of more than that could wait on a program
    // that is itself waiting for its output to be drained.
    if (s.feed >= 0) fcntl(s.feed, F_SETFL, O_NONBLOCK);
    // No input means end of file at once; otherwise the side would stay open with nothing to
    // write.
    if (input.empty()) close_if_open(s.feed);
    Clock::time_point last_activity = Clock::now();
    std::array<Side, 3> sides{{
        {&s.feed, POLLOUT, setup.feeding, last_activity + setup.feeding.start},
        {&s.drain, POLLIN, setup.draining, last_activity + setup.draining.start},
        {&s.err_drain, POLLIN, setup.draining, last_activity + setup.draining.start},
    }};
    // The null entry marks the feeding side; the other two say where each output is collected.
    std::array<std::string*, 3> texts{nullptr, &result.out, &result.err};
    for (;;) {
        Clock::time_point now = Clock::now();
        std::array<pollfd, 3> fds{};
        milliseconds timeout = child_time_limit;
        bool any_open = false;
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const Side& side = sides[i];
            any_open = any_open || side.open();
            if (side.open() && now >= side.next) {
                fds[i] = {*side.fd, side.events, 0};
            } else {
                // poll skips negative descriptors, so a side whose pause is not over is left out
                // and only shortens the timeout. Rounding up matters: 0.4 ms cut to 0 would make
                // the loop spin until the pause ends.
                fds[i].fd = -1;
                if (side.open())
                    timeout = std::min(timeout, std::chrono::ceil<milliseconds>(side.next - now));
            }
        }
        if (!any_open) return true;
        int ready = poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            // A timeout may only mean that a pause has ended, so the run is given up only after a
            // full limit without activity.
            if (Clock::now() - last_activity >= child_time_limit) return false;
            continue;
        }
        last_activity = Clock::now();
        for (std::size_t i = 0; i < sides.size(); ++i) {
            Side& side = sides[i];
            // revents can also hold POLLHUP or POLLERR, which poll reports unasked. The read or
            // write that follows then finds the end or the error and closes the side.
            if (fds[i].revents == 0) continue;
            if (texts[i] == nullptr) {
                feed_some(*side.fd, side.size(input.size()), input);
                ++result.feeds;
            } else {
                collect(*side.fd, side.size(65536), *texts[i]);
                ++result.drains;
            }
            side.next = Clock::now() + side.pacing.pause;
        }
    }
}

pid_t launch(ChildStreams& s, const RunSetup& setup) {
    // A write to a program that has stopped reading must fail with EPIPE, which feed_some and
    // send_input handle, instead of killing the test process.
    signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    require(pid >= 0, "fork");
    if (pid == 0) {
        place(s.in, 0);
        place(s.out, 1);
        place(s.err, 2);
        // An ignored signal stays ignored across execv, so the default is restored for the program
        // to meet SIGPIPE as it normally would.
        signal(SIGPIPE, SIG_DFL);
        // Must follow the place calls: only then do descriptors 0 and 1 name the child's own
        // streams. The final order is launcher words, emulator words, binary, arguments.
        std::vector<std::string> launcher = launcher_words(setup.launcher);
        for (std::string& word : emulator_words())
            launcher.push_back(std::move(word));
        // argv only points into `binary`, `launcher` and the setup, so these must live until
        // execv. Under a launcher the binary's full path is needed as an argument; run directly,
        // argv[0] is just the short name.
        std::string binary = TARVELLE_BINARY;
        std::vector<char*> argv;
        for (std::string& word : launcher)
            argv.push_back(word.data());
        argv.push_back(launcher.empty() ? const_cast<char*>("tarvelle") : binary.data());
        for (const std::string& argument : setup.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(launcher.empty() ? TARVELLE_BINARY : argv[0], argv.data());
        // _exit skips the exit handlers and stream buffers copied from the test process, which
        // would otherwise run or be flushed twice.
        _exit(127);
    }
    // While the parent still held a write end, the drains would never reach end of file and
    // exchange would not finish.
    close_if_open(s.in);
    close_if_open(s.out);
    close_if_open(s.err);
    return pid;
}

// The fields of /proc/PID/stat after the command's name, which ends at the last ')': the state
// first, then the parent's pid.
std::istringstream status_fields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t name_end = text.rfind(')');
    // Searching from the back copes with names that hold a parenthesis: "42 (a) b) S 7" leaves " S
    // 7". A process that has gone yields an empty stream, from which every extraction fails.
    return std::istringstream(name_end == std::string::npos ? "" : text.substr(name_end + 1));
}

// Asleep in a system call until something wakes it, such as a poll(2) for a peer.
bool asleep(pid_t pid) {
    std::string state;
    return (status_fields(pid) >> state) && state == "S";
}

KernelCalls kernel_calls(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    KernelCalls calls;
    bool has_reads = false;
    bool has_writes = false;
    for (std::string key; io >> key;) {
        if (key == "syscr:") has_reads = static_cast<bool>(io >> calls.reads);
        if (key == "syscw:") has_writes = static_cast<bool>(io >> calls.writes);
    }
    require(has_reads && has_writes, "/proc/PID/io");
    return calls;
}

// The process that runs the program: under a launcher, such as a tracer, the launcher's child.
pid_t program_pid(const Conversation& c) {
    if (!c.launched) return c.pid;
    // Up to 1000 scans of /proc with 10 ms between them, so a launcher gets at least about 10
    // seconds to start its child.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::string state;
            pid_t parent = 0;
            if ((status_fields(std::stoi(name)) >> state >> parent) && parent == c.pid)
                return std::stoi(name);
        }
        poll(nullptr, 0, 10);  // the launcher has not started it yet
    }
    throw std::runtime_error("the launcher started no program");
}

// Waits for the child, killing it first when the exchange gave up on it. Its calls are counted
// when it has ended but is not yet reaped, after which /proc no longer shows them.
RunResult finish(pid_t pid, ChildStreams& s, std::string_view input, const RunSetup& setup,
                 RunResult result) {
    bool finished = exchange(input, s, setup, result);
    if (!finished) kill(pid, SIGKILL);
    siginfo_t ended{};
    int outcome;
    do {
        outcome = waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT);
    } while (outcome == -1 && errno == EINTR);
    require(outcome == 0, "waitid");
    result.calls = kernel_calls(pid);
    int status = 0;
    require(waitpid(pid, &status, 0) == pid, "waitpid");
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    // Thrown only after the killed child has been reaped, so a timeout leaves no zombie behind.
    if (!finished) throw std::runtime_error("the program did not finish in time");
    return result;
}

}  // namespace

std::vector<std::string> emulator_words() {
    const char* given = std::getenv("TARVELLE_EMULATOR");
#ifdef TARVELLE_EMULATOR
    if (given == nullptr) given = TARVELLE_EMULATOR;
#endif
    std::vector<std::string> words;
    std::istringstream text(given == nullptr ? "" : given);
    for (std::string word; text >> word;)
        words.push_back(word);
    return words;
}

bool running_in_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

std::string why_no_terminal() {
    try {
        // Takes the same path as a real run, so the answer covers each step of the setup, not just
        // the opening.
        Pipe terminal = make_terminal();
        close(terminal.read_end);
        close(terminal.write_end);
        return "";
    } catch (const std::runtime_error& failure) {
        return std::string("no pseudo-terminal can be opened: ") + failure.what();
    }
}

RunResult run_program(std::string_view input, RunSetup setup) {
    ChildStreams s = open_streams(setup);
    pid_t pid = launch(s, setup);
    return finish(pid, s, input, setup, {});
}

Conversation::~Conversation() {
    // await_end leaves -1 here once it has taken the process over. The guard is vital, as kill
    // with pid -1 signals every process the user may signal.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    for (int* fd : {&feed, &drain, &err})
        close_if_open(*fd);
}

void start_conversation(Conversation& c, const RunSetup& setup) {
    RunSetup pipes;
    pipes.input = setup.input;
    pipes.nonblocking = setup.nonblocking;
    pipes.full_error_pipe = setup.full_error_pipe;
    pipes.launcher = setup.launcher;
    ChildStreams s = open_streams(pipes);
    c.pid = launch(s, pipes);
    c.launched = !setup.launcher.empty();
    c.feed = s.feed;
    c.drain = s.drain;
    c.err = s.err_drain;
}

bool await_output(Conversation& c, std::string_view expected, milliseconds limit) {
    Clock::time_point deadline = Clock::now() + limit;
    while (c.out != expected) {
        Clock::time_point now = Clock::now();
        // c.out holds the whole conversation, so `expected` must too, not just the latest reply.
        // With "abc" expected, "ab" waits on, while "ax" and "abcd" fail at once.
        if (!expected.starts_with(c.out) || c.drain < 0 || now >= deadline) return false;
        pollfd p{c.drain, POLLIN, 0};
        int timeout = static_cast<int>(std::chrono::ceil<milliseconds>(deadline - now).count());
        if (poll(&p, 1, timeout) > 0) collect(c.drain, 65536, c.out);
    }
    return true;
}

bool stays_quiet(Conversation& c, milliseconds span) {
    const std::size_t before = c.out.size();
    Clock::time_point deadline = Clock::now() + span;
    // What arrives is kept in c.out, so a later await_output still sees it. The end of the output
    // stops the loop early and does not count as something arriving.
    for (Clock::time_point now; (now = Clock::now()) < deadline && c.drain >= 0;) {
        pollfd p{c.drain, POLLIN, 0};
        int timeout = static_cast<int>(std::chrono::ceil<milliseconds>(deadline - now).count());
        if (poll(&p, 1, timeout) > 0) collect(c.drain, 65536, c.out);
    }
    return c.out.size() == before;
}

testing::AssertionResult waits_asleep(const Conversation& c, milliseconds span) {
    // Under a launcher c.pid would show the launcher's own calls and sleep, not the program's.
    const pid_t program = program_pid(c);
    const Clock::time_point deadline = Clock::now() + milliseconds(10000);
    // The count starts only once the program sleeps, so the calls that led up to the wait are not
    // held against it.
    while (!asleep(program)) {
        if (Clock::now() >= deadline) {
            return testing::AssertionFailure() << "the program never slept: its wait spins";
        }
        poll(nullptr, 0, 1);
    }
    const KernelCalls before = kernel_calls(program);
    poll(nullptr, 0, static_cast<int>(span.count()));
    const KernelCalls after = kernel_calls(program);
    if (after.reads != before.reads || after.writes != before.writes) {
        return testing::AssertionFailure()
               << "while it waited, the program made " << after.reads - before.reads
               << " read calls and " << after.writes - before.writes << " write calls";
    }
    // The counters miss a loop that makes neither read nor write calls; this second look can catch
    // it running.
    if (!asleep(program)) return testing::AssertionFailure() << "the program woke by itself";
    return testing::AssertionSuccess();
}

bool send_input(Conversation& c, std::string_view text) {
    while (!text.empty()) {
        // The test's end is blocking in a conversation, so a text larger than the pipe waits here
        // until the program reads.
        ssize_t n = write(c.feed, text.data(), text.size());
        if (n < 0 && errno == EPIPE) return false;
        require(n > 0 || errno == EINTR, "write");
        if (n > 0) text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool await_input_taken(Conversation& c, milliseconds limit) {
    Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        int unread = 0;
        // On a pipe this counts the bytes still unread, and it can be asked at the write end as
        // well.
        require(ioctl(c.feed, FIONREAD, &unread) == 0, "FIONREAD");
        if (unread == 0) return true;
        if (Clock::now() >= deadline) return false;
        // Nothing tells the writer of a pipe that it was read, so it looks again a little later.
        poll(nullptr, 0, 1);
    }
}

std::string fill_output(Conversation& c) {
    // Opening the read end's name for writing gives another write end of the same pipe.
    std::string name = "/proc/self/fd/" + std::to_string(c.drain);
    // Opening by name creates a new file description, so O_NONBLOCK applies to this writer alone
    // and the program's own standard output keeps its mode.
    int writer = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    require(writer >= 0, "open a write end of the output");
    std::size_t filled = fill(writer);
    // Left open, this extra write end would keep the output from ever reaching end of file.
    close(writer);
    return std::string(filled, '.');
}

RunResult end_conversation(Conversation& c) {
    close_if_open(c.feed);
    return await_end(c);
}

RunResult await_end(Conversation& c) {
    ChildStreams s;
    // Ownership moves out of the conversation, so its destructor neither closes these descriptors
    // again nor signals a pid that has been reaped. c.feed stays behind and open.
    s.drain = std::exchange(c.drain, -1);
    s.err_drain = std::exchange(c.err, -1);
    RunResult result;
    // Starts from the text already read, so the result holds the output of the whole conversation
    // and not just its tail.
    result.out = c.out;
    return finish(std::exchange(c.pid, -1), s, "", {}, result);
}

std::string cat(std::initializer_list<std::string_view> pieces) {
    std::string all;
    for (std::string_view piece : pieces)
        all += piece;
    return all;
}

std::string after_banner(const std::string& out) {
    constexpr std::string_view slogan_end = "********\n\n";
    std::size_t at = out.find(slogan_end);
    // The first match counts, and a longer row of asterisks matches by its last eight:
    // "**********\n\nHello" gives "Hello".
    return at == std::string::npos ? out : out.substr(at + slogan_end.size());
}

std::string report_message(const std::string& err) {
    // The last " (" is taken so that parentheses within the message survive: "tarvelle: bad (x)
    // (a.cpp:3)" becomes "tarvelle: bad (x)". Whatever follows the location, such as a line feed,
    // goes with it.
    std::size_t location = err.rfind(" (");
    return location == std::string::npos ? err : err.substr(0, location);
}
