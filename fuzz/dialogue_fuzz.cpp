// Arbitrary bytes as the whole standard input of the real binary, run as a child process. Whatever
// arrives, the dialogue ends by itself with status 0 (end of input, nothing on standard error) or
// 101 (one fatal report line), never by a signal and never by hanging.
//
// Some answers legitimately ask for endless output (a table of 2^100 rows of zeros), so standard
// output is read up to a bound and then closed: from there on the program must notice the broken
// pipe and end with its fatal report like for any vanished reader.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern char** environ;

namespace {

constexpr std::size_t output_bound = std::size_t{1} << 20;
constexpr std::size_t report_bound = std::size_t{1} << 16;
// Far above any real run (milliseconds); only a program that stopped making progress gets here.
constexpr long time_limit_ms = 30000;

struct Outcome {
    int wait_status = 0;
    std::string err;
    bool timed_out = false;
};

void require(bool holds, const char* what, const Outcome& outcome) {
    if (holds) return;
    std::fprintf(stderr, "dialogue: %s (wait status %#x)\nstandard error:\n%s\n", what,
                 static_cast<unsigned>(outcome.wait_status), outcome.err.c_str());
    std::abort();
}

long now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

Pipe make_pipe() {
    std::array<int, 2> fds{};
    if (pipe2(fds.data(), O_CLOEXEC) != 0) std::abort();
    return {fds[0], fds[1]};
}

void close_if_open(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

pid_t spawn(const Pipe& in, const Pipe& out, const Pipe& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read_end, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write_end, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write_end, 2);
    // The harness ignores SIGPIPE; the program must set that up itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    char name[] = "tarvelle";
    char* argv[] = {name, nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, TARVELLE_BINARY, &actions, &attributes, argv, environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// Reads what is there; returns false at the end of the stream.
bool drain(int fd, std::string* keep, std::size_t bound, std::size_t& total) {
    std::array<char, 65536> chunk{};
    ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    total += static_cast<std::size_t>(n);
    if (keep != nullptr && keep->size() < bound)
        keep->append(chunk.data(), static_cast<std::size_t>(n));
    return true;
}

Outcome run(std::string_view input) {
    Pipe in = make_pipe();
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    pid_t pid = spawn(in, out, err);
    close_if_open(in.read_end);
    close_if_open(out.write_end);
    close_if_open(err.write_end);
    fcntl(in.write_end, F_SETFL, O_NONBLOCK);
    if (input.empty()) close_if_open(in.write_end);

    Outcome outcome;
    std::size_t output_total = 0;
    std::size_t report_total = 0;
    long deadline = now_ms() + time_limit_ms;
    while (out.read_end >= 0 || err.read_end >= 0) {
        std::array<pollfd, 3> fds{
            {{in.write_end, POLLOUT, 0}, {out.read_end, POLLIN, 0}, {err.read_end, POLLIN, 0}}};
        long left = deadline - now_ms();
        if (left <= 0) {
            outcome.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds.data(), fds.size(), static_cast<int>(left)) < 0) continue;
        if (fds[0].revents != 0) {
            ssize_t n = write(in.write_end, input.data(), input.size());
            if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || input.empty())
                close_if_open(in.write_end);  // all given, or the program stopped reading
        }
        if (fds[1].revents != 0 &&
            (!drain(out.read_end, nullptr, 0, output_total) || output_total > output_bound))
            close_if_open(out.read_end);
        if (fds[2].revents != 0 && !drain(err.read_end, &outcome.err, report_bound, report_total))
            close_if_open(err.read_end);
    }
    close_if_open(in.write_end);
    close_if_open(out.read_end);
    close_if_open(err.read_end);
    while (waitpid(pid, &outcome.wait_status, 0) < 0 && errno == EINTR) {
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    signal(SIGPIPE, SIG_IGN);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Outcome outcome = run({reinterpret_cast<const char*>(data), size});
    require(!outcome.timed_out, "no end in sight", outcome);
    require(!WIFSIGNALED(outcome.wait_status), "ended by a signal", outcome);
    int status = WEXITSTATUS(outcome.wait_status);
    require(status == 0 || status == 101, "exit status neither 0 nor 101", outcome);
    if (status == 0) {
        require(outcome.err.empty(), "status 0 with something on standard error", outcome);
    } else {
        const std::string& report = outcome.err;
        require(report.starts_with("tarvelle: ") && report.ends_with(")\n") &&
                    report.find('\n') == report.size() - 1,
                "status 101 without exactly one report line", outcome);
    }
    return 0;
}
