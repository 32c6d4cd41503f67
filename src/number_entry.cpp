#include "number_entry.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "answer_scanner.hpp"
#include "console_output.hpp"
#include "io_failure.hpp"

namespace {

constexpr std::size_t reader_capacity = 8192;

// Bytes read beyond a line feed wait here for the next answer.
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

// Reads bytes into `scanner` until its line is complete or the input ends. At the end of input
// with no byte of the line taken, the dialogue ends.
Answer read_answer(SourceLocation where) {
    AnswerScanner scanner;
    while (!scanner.complete()) {
        if (reader.begin == reader.end && !refill(where)) {
            if (scanner.nothing_taken()) exit_at_end_of_input();
            break;
        }
        reader.begin += scanner.take(
            std::string_view(reader.buffer.data() + reader.begin, reader.end - reader.begin));
    }
    return scanner.decide();
}

}  // namespace

Int128 read_number(std::string_view prompt, SourceLocation where) {
    for (;;) {
        write_text(prompt);
        flush_output();  // a prompt that cannot be shown yet does not stop the dialogue
        const Answer answer = read_answer(where);
        if (const Int128* value = std::get_if<Int128>(&answer)) return *value;
        if (std::holds_alternative<NotUtf8>(answer)) fatal(not_utf8_failure_text(), where);
        write_text("That is not a valid number\n");
    }
}
