#include "number_entry.hpp"

#include "answer_scanner.hpp"
#include "console_input.hpp"
#include "console_output.hpp"
#include "io_failure.hpp"

namespace {

// Hands the unread input to a scanner until its line is complete or the input ends. At the end
// of input with no byte of the line taken, the dialogue ends.
Answer read_answer(SourceLocation where) {
    AnswerScanner scanner;
    while (!scanner.complete()) {
        const std::string_view bytes = unread_input(where);
        if (bytes.empty()) {
            if (scanner.nothing_taken()) exit_at_end_of_input();
            break;
        }
        take_input(scanner.take(bytes));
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
