#include "io_failure.hpp"

#include <poll.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>

namespace {

// Sleeps in poll until `fd` is ready for `events`, or has hung up or failed, which the retried
// call then reports itself. False when poll itself fails.
bool wait_until_ready(int fd, short events) {
    pollfd ready{fd, events, 0};
    int outcome;
    do {
        outcome = poll(&ready, 1, -1);
    } while (outcome == -1 && errno == EINTR);
    return outcome > 0;
}

struct ErrorClass {
    int error_number;
    std::string_view name;
};

constexpr std::array<ErrorClass, 10> error_classes{{
    {ENOENT, "NotFound"},
    {EACCES, "PermissionDenied"},
    {EPERM, "PermissionDenied"},
    {EINTR, "Interrupted"},
    {EINVAL, "InvalidInput"},
    {EISDIR, "IsADirectory"},
    {EAGAIN, "WouldBlock"},
    {ENOMEM, "OutOfMemory"},
    {ECONNRESET, "ConnectionReset"},
    {ETIMEDOUT, "TimedOut"},
}};

std::string_view error_class(int error_number) {
    for (const ErrorClass& c : error_classes) {
        if (c.error_number == error_number) return c.name;
    }
    return "Other";
}

// The C library's message for an error number, bare: each report adds the number as it needs.
std::string error_text(int error_number) {
    std::array<char, 256> message{};
    // The GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = strerror_r(error_number, message.data(), message.size());
    return text;
}

constexpr std::string_view read_failure_prefix = "Did not enter a correct string: ";

}  // namespace

AfterFailure after_failure(int fd, short events, int error_number) {
    switch (error_number) {
        case EINTR:
            return AfterFailure::try_again;
        case EBADF:
            return AfterFailure::closed;
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return wait_until_ready(fd, events) ? AfterFailure::try_again : AfterFailure::failed;
        default:
            return AfterFailure::failed;
    }
}

std::string read_failure_text(int error_number) {
    return std::string(read_failure_prefix) + "Os { code: " + std::to_string(error_number) +
           ", kind: " + std::string(error_class(error_number)) + ", message: \"" +
           error_text(error_number) + "\" }";
}

std::string not_utf8_failure_text() {
    return std::string(read_failure_prefix) +
           R"(Error { kind: InvalidData, message: "stream did not contain valid UTF-8" })";
}

std::string write_failure_text(int failure, std::string_view took_nothing) {
    assert(failure != 0);
    std::string text = "failed printing to stdout: ";
    if (failure == accepted_nothing) return text + std::string(took_nothing);
    return text + error_text(failure) + " (os error " + std::to_string(failure) + ")";
}
