/*
 * Hands out standard input as views into one buffer: unread_input refills it only once take_input
 * has consumed every byte, so a view's contents last only until the next refill.
 */
#include "console_input.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>

#include "console_output.hpp"
#include "io_failure.hpp"

namespace {

constexpr std::size_t reader_capacity = 8192;

struct Reader {
    std::array<char, reader_capacity> buffer{};
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The one reader, constant-initialised at namespace scope like the writer.
constinit Reader reader{};

// Refills the reader's buffer. Returns false at the end of input.
bool refill(SourceLocation where) {
    for (;;) {
        const ssize_t n = read(0, reader.buffer.data(), reader.buffer.size());
        if (n >= 0) {
            // At the end of input n is 0, so both indices become 0 and the buffer counts as empty:
            // a later unread_input calls read again.
            reader.begin = 0;
            reader.end = static_cast<std::size_t>(n);
            return n > 0;
        }
        const int error_number = errno;
        switch (after_failure(0, POLLIN, error_number)) {
            case AfterFailure::try_again:
                break;
            case AfterFailure::closed:  // an empty standard input
                return false;
            case AfterFailure::failed:
                fatal(read_failure_text(error_number), where);
        }
    }
}

}  // namespace

std::string_view unread_input(SourceLocation where) {
    if (reader.begin == reader.end && !refill(where)) return {};
    return {reader.buffer.data() + reader.begin, reader.end - reader.begin};
}

void take_input(std::size_t count) {
    assert(count <= reader.end - reader.begin);
    // No bytes move: with begin 0 and end 10, taking 4 leaves 6 that the next unread_input returns
    // without a read.
    reader.begin += count;
}
