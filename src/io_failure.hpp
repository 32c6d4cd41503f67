// What the reader of standard input and the writer of standard output decide alike when a
// read(2) or write(2) fails: whether to try again, to treat the stream as closed, or to report
// the error; and every text the program reports on such a failure, which fatal (console_output)
// then prefixes with the program's name and follows with the source location.
#pragma once

#include <string>
#include <string_view>

// What a failed read or write on a standard descriptor comes to.
enum class AfterFailure {
    try_again,  // interrupted, or the peer was slow and is ready now
    closed,     // the descriptor is not open for this direction
    failed,     // an error to report
};

// Decides what a read or write on `fd` that failed with `error_number` comes to, waiting in
// poll(2) for `events` (POLLIN or POLLOUT) when the call would have blocked: a descriptor may be
// non-blocking, and its flags are left as they are, since its file description may be shared
// with other processes. An interrupted wait is waited again; a wait that fails leaves the call's
// own error to be reported. EBADF, a descriptor open only the other way (standard input opened
// for writing, say), makes standard input an empty one and standard output a discarding one.
AfterFailure after_failure(int fd, short events, int error_number);

// The report of a read that failed with `error_number`, which names the error's class (Other
// for an error in none of the classes):
//     Did not enter a correct string: Os { code: 5, kind: Other, message: "Input/output error" }
std::string read_failure_text(int error_number);

// The report of a line that is not strict UTF-8, a read failure too.
std::string not_utf8_failure_text();

// A failed write: an error number, or accepted_nothing for a write that returned 0.
inline constexpr int accepted_nothing = -1;

// What a write that accepted nothing is called, after what it was sending: the text pending in
// the writer, or text handed to write(2) without passing through it.
constexpr std::string_view pending_took_nothing = "failed to write the buffered data";
constexpr std::string_view direct_took_nothing = "failed to write whole buffer";

// The report of a failed write, naming the error, or `took_nothing` for accepted_nothing:
//     failed printing to stdout: Broken pipe (os error 32)
std::string write_failure_text(int failure, std::string_view took_nothing);
