// What the reader of standard input and the writer of standard output decide alike when a
// read(2) or write(2) fails: whether to try again, to treat the stream as closed, or to report
// the error, and the error's text.
#pragma once

#include <string>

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

// The C library's message for an error number, bare: each report adds the number as it needs.
std::string error_text(int error_number);
