#include "io_failure.hpp"

#include <poll.h>

#include <array>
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

std::string error_text(int error_number) {
    std::array<char, 256> message{};
    // The GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = strerror_r(error_number, message.data(), message.size());
    return text;
}
