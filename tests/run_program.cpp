#include "run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

constexpr int child_time_limit_ms = 20000;

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + ": " + std::to_string(errno));
}

struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

Pipe make_pipe() {
    std::array<int, 2> fds;
    require(pipe2(fds.data(), O_CLOEXEC) == 0, "pipe2");
    return {fds[0], fds[1]};
}

// A pseudo-terminal: the parent keeps the master, the child gets the slave as standard output.
Pipe make_terminal() {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    require(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0, "posix_openpt");
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    require(slave >= 0, "open pts");
    termios settings;
    require(tcgetattr(slave, &settings) == 0, "tcgetattr");
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // keep line feeds as they are
    require(tcsetattr(slave, TCSANOW, &settings) == 0, "tcsetattr");
    return {master, slave};
}

// Child side: puts `fd` on `target`, or leaves `target` closed when fd is -1.
void place(int fd, int target) {
    if (fd < 0) {
        close(target);
    } else if (fd != target) {
        dup2(fd, target);
    } else {
        fcntl(fd, F_SETFD, 0);
    }
}

struct ChildStreams {
    int in = -1, out = -1;      // the child's ends
    int feed = -1, drain = -1;  // the parent's ends
};

ChildStreams open_streams(RunSetup setup) {
    ChildStreams s;
    if (setup.input == Stream::pipe) {
        Pipe p = make_pipe();
        s.in = p.read_end;
        s.feed = p.write_end;
    } else if (setup.input == Stream::directory) {
        s.in = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (setup.output == Stream::pipe || setup.output == Stream::reader_gone) {
        Pipe p = make_pipe();
        s.out = p.write_end;
        s.drain = p.read_end;
        if (setup.output == Stream::reader_gone) {
            close(s.drain);
            s.drain = -1;
        }
    } else if (setup.output == Stream::dev_full) {
        s.out = open("/dev/full", O_WRONLY | O_CLOEXEC);
    } else if (setup.output == Stream::terminal) {
        Pipe t = make_terminal();
        s.drain = t.read_end;
        s.out = t.write_end;
    }
    return s;
}

// Child side: what /proc shows as the target of one of the child's descriptors.
std::string descriptor_name(int fd) {
    std::array<char, 256> name{};
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    ssize_t n = readlink(link.c_str(), name.data(), name.size());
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

void close_if_open(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Feeds the input and collects both outputs without blocking on either side. Returns false when
// the program went quiet for too long.
bool exchange(std::string_view input, int feed, int drain, int err, RunResult& result) {
    if (feed >= 0) fcntl(feed, F_SETFL, O_NONBLOCK);
    std::vector<pollfd> fds;
    if (input.empty()) close_if_open(feed);
    for (;;) {
        fds.clear();
        if (feed >= 0) fds.push_back({feed, POLLOUT, 0});
        if (drain >= 0) fds.push_back({drain, POLLIN, 0});
        if (err >= 0) fds.push_back({err, POLLIN, 0});
        if (fds.empty()) return true;
        int ready = poll(fds.data(), fds.size(), child_time_limit_ms);
        if (ready == 0) return false;
        if (ready < 0 && errno == EINTR) continue;
        for (const pollfd& p : fds) {
            if (p.revents == 0) continue;
            if (p.fd == feed) {
                ssize_t n = write(feed, input.data(), input.size());
                if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
                if (n < 0 && errno != EAGAIN) input = {};  // the program stopped reading
                if (input.empty()) close_if_open(feed);
                continue;
            }
            std::array<char, 65536> chunk;
            ssize_t n = read(p.fd, chunk.data(), chunk.size());
            if (n > 0) {
                (p.fd == drain ? result.out : result.err).append(chunk.data(), n);
            } else if (n == 0 || errno != EINTR) {
                close_if_open(p.fd == drain ? drain : err);  // EIO: the terminal's slave closed
            }
        }
    }
}

}  // namespace

RunResult run_program(std::string_view input, RunSetup setup) {
    signal(SIGPIPE, SIG_IGN);
    ChildStreams s = open_streams(setup);
    Pipe err = make_pipe();
    pid_t pid = fork();
    require(pid >= 0, "fork");
    if (pid == 0) {
        place(s.in, 0);
        place(s.out, 1);
        place(err.write_end, 2);
        signal(SIGPIPE, SIG_DFL);
        std::vector<std::string> launcher = launcher_words(setup.launcher);
        std::string binary = TARVELLE_BINARY;
        std::vector<char*> argv;
        for (std::string& word : launcher)
            argv.push_back(word.data());
        argv.push_back(launcher.empty() ? const_cast<char*>("tarvelle") : binary.data());
        for (std::string& argument : setup.arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(launcher.empty() ? TARVELLE_BINARY : argv[0], argv.data());
        _exit(127);
    }
    close_if_open(s.in);
    close_if_open(s.out);
    close_if_open(err.write_end);
    RunResult result;
    bool finished = exchange(input, s.feed, s.drain, err.read_end, result);
    if (!finished) kill(pid, SIGKILL);
    int status = 0;
    require(waitpid(pid, &status, 0) == pid, "waitpid");
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    if (!finished) throw std::runtime_error("the program did not finish in time");
    return result;
}

std::string after_banner(const std::string& out) {
    constexpr std::string_view slogan_end = "********\n\n";
    std::size_t at = out.find(slogan_end);
    return at == std::string::npos ? out : out.substr(at + slogan_end.size());
}

std::string report_message(const std::string& err) {
    std::size_t location = err.rfind(" (");
    return location == std::string::npos ? err : err.substr(0, location);
}
