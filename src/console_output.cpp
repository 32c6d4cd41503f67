#include "console_output.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "io_failure.hpp"

namespace {

constexpr std::size_t writer_capacity = 1024;

struct Writer {
    std::array<char, writer_capacity> buffer{};
    std::size_t pending = 0;
};

// The one writer. Constant-initialised at namespace scope, it needs no guard that every line
// would check, as a static inside a function would.
constinit Writer writer{};

std::string_view pending_text() {
    return {writer.buffer.data(), writer.pending};
}

void reopen_on_dev_null(int fd) {
    // open returns the lowest free descriptor; the ones below fd are open by now.
    if (open("/dev/null", O_RDWR) != fd) std::abort();
}

void open_missing_with_fcntl() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        if (errno != EBADF) std::abort();
        reopen_on_dev_null(fd);
    }
}

struct SendResult {
    std::size_t written = 0;
    // What stopped the send before every byte was out: nothing (0), an error number, or
    // accepted_nothing. A number rather than a text, so that the common case builds no string;
    // the text is made only for a report.
    int failure = 0;
};

// The rest of a send after a first write that did not take the whole text; `n` is what that
// write returned, and errno still holds its error. Out of line, so that the common path of send,
// inlined into the table's loop, needs no stack frame of its own: inlined, this loop costs every
// table row more instructions (bench/README.md, row `finish-send-inlined`).
[[gnu::noinline]] SendResult finish_send(std::string_view text, ssize_t n) {
    SendResult result;
    for (;;) {
        if (n > 0) {
            result.written += static_cast<std::size_t>(n);
            if (result.written == text.size()) return result;
        } else if (n == 0) {
            result.failure = accepted_nothing;
            return result;
        } else {
            const int error_number = errno;
            switch (after_failure(1, POLLOUT, error_number)) {
                case AfterFailure::try_again:
                    break;
                case AfterFailure::closed:  // discards the text
                    result.written = text.size();
                    return result;
                case AfterFailure::failed:
                    result.failure = error_number;
                    return result;
            }
        }
        n = write(1, text.data() + result.written, text.size() - result.written);
    }
}

// Writes all of text to descriptor 1, or as much as it can before a failure. Almost always the
// first write takes it all; that case is kept apart from the loop that handles the others.
SendResult send(std::string_view text) {
    if (text.empty()) return {};
    const ssize_t n = write(1, text.data(), text.size());
    if (n == static_cast<ssize_t>(text.size())) return {text.size(), 0};
    return finish_send(text, n);
}

// Sends the pending text; what could not be sent stays pending. Returns the failure, 0 for none.
int send_pending() {
    Writer& w = writer;
    SendResult result = send(pending_text());
    std::memmove(w.buffer.data(), w.buffer.data() + result.written, w.pending - result.written);
    w.pending -= result.written;
    return result.failure;
}

[[noreturn]] void fail(int failure, std::string_view took_nothing, SourceLocation where) {
    fatal(write_failure_text(failure, took_nothing), where);
}

void send_pending_or_fail(SourceLocation where) {
    if (const int failure = send_pending(); failure != 0)
        fail(failure, pending_took_nothing, where);
}

void send_or_fail(std::string_view text, SourceLocation where) {
    if (const int failure = send(text).failure; failure != 0)
        fail(failure, direct_took_nothing, where);
}

// Adds a piece to the pending text, sending the pending text first when the piece does not fit.
// A piece of the writer's size or more bypasses the buffer.
void buffer_or_send(std::string_view piece, SourceLocation where) {
    Writer& w = writer;
    if (w.pending + piece.size() > writer_capacity) send_pending_or_fail(where);
    if (piece.size() >= writer_capacity) {
        send_or_fail(piece, where);
        return;
    }
    std::memcpy(w.buffer.data() + w.pending, piece.data(), piece.size());
    w.pending += piece.size();
}

// Completed lines after pending text: in the same write as it when they fit, else after it. Out
// of line for the same reason as finish_send: inlined, it costs every table row more instructions
// (bench/README.md, row `write-lines-after-pending-inlined`).
[[gnu::noinline]] void write_lines_after_pending(std::string_view lines, SourceLocation where) {
    if (writer.pending + lines.size() > writer_capacity) {
        send_pending_or_fail(where);
        send_or_fail(lines, where);
        return;
    }
    buffer_or_send(lines, where);
    send_pending_or_fail(where);
}

// Completed lines go out in the same write as the text pending before them when they fit. The
// usual case, nothing pending, is one write behind a test that needs no stack frame.
void write_lines(std::string_view lines, SourceLocation where) {
    if (writer.pending == 0) {
        send_or_fail(lines, where);
    } else {
        write_lines_after_pending(lines, where);
    }
}

}  // namespace

void prepare_streams() {
    std::array<pollfd, 3> fds{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}};
    int ready;
    do {
        ready = poll(fds.data(), fds.size(), 0);
    } while (ready == -1 && errno == EINTR);
    if (ready == -1) {
        if (errno != EAGAIN && errno != ENOMEM && errno != EINVAL) std::abort();
        open_missing_with_fcntl();
    } else {
        for (const pollfd& p : fds) {
            if ((p.revents & POLLNVAL) != 0) reopen_on_dev_null(p.fd);
        }
    }
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR) std::abort();
}

void write_text(std::string_view text, SourceLocation where) {
    // Completed lines never stay pending: they are sent at once, or the process ends.
    assert(!pending_text().ends_with('\n'));
    const std::size_t last_line_feed = text.rfind('\n');
    if (last_line_feed != std::string_view::npos) {
        write_lines(text.substr(0, last_line_feed + 1), where);
        text.remove_prefix(last_line_feed + 1);
    }
    if (!text.empty()) buffer_or_send(text, where);
}

void write_line(std::string_view line, SourceLocation where) {
    assert(!line.empty() && line.find('\n') == line.size() - 1);
    write_lines(line, where);
}

FlushOutcome flush_output() {
    return send_pending() == 0 ? FlushOutcome::sent : FlushOutcome::kept_pending;
}

void fatal(std::string_view message, SourceLocation where) {
    std::string report = "tarvelle: ";
    report += message;
    report += " (";
    report += where.file;
    report += ':';
    report += std::to_string(where.line);
    report += ':';
    report += std::to_string(where.column);
    report += ")\n";
    std::string_view rest = report;
    while (!rest.empty()) {
        ssize_t n = write(2, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
        } else if (n == 0 || after_failure(2, POLLOUT, errno) != AfterFailure::try_again) {
            break;  // nothing more can be said about a failing standard error
        }
    }
    send_pending();
    std::_Exit(101);
}

void exit_at_end_of_input(SourceLocation where) {
    if (isatty(1) == 1) write_text("\n", where);
    send_pending_or_fail(where);
    // Some files report a failed write only when they are closed (a full disk behind a network
    // file system, say), so only the close's result makes the status 0 true. Linux releases the
    // descriptor even when close fails, EINTR included: a second close could only fail, or close
    // a descriptor opened since, so an interrupted close is a failure like any other.
    if (close(1) != 0) fail(errno, pending_took_nothing, where);
    std::_Exit(0);
}
