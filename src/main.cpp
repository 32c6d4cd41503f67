// The process entry and the cycle driver: the banner once, then cycles of four questions without
// end, which only fatal, the end of input or prepare_streams's abort (console_output.hpp) end.
#include <array>
#include <string_view>

#include "console_output.hpp"
#include "number_entry.hpp"
#include "sequence_rules.hpp"

namespace {

constexpr std::string_view banner =
    "\n"
    "  _____                          _  _\n"
    " |_   _|__ _  _ __ __    __ ___ | || |  ___\n"
    "   | | / _' || '__|\\ \\  / // _ \\| || | / _ \\\n"
    "   | || (_| || |    \\ \\/ /|  __/| || ||  __/\n"
    "   |_| \\__,_||_|     \\__/  \\___||_||_| \\___|\n"
    "\n"
    "        ******** Now with 3% more Fib! ********\n"
    "\n";

struct Question {
    Int128 CycleInput::*field;
    std::string_view prompt;
};

// The prompts are all 22 characters, so the colons line up.
constexpr std::array<Question, 4> questions{{
    {&CycleInput::first, "Enter the first  fib: "},
    {&CycleInput::second, "Enter the second fib: "},
    {&CycleInput::third, "Enter the third  fib: "},
    {&CycleInput::quantity, "Enter the quantity  : "},
}};

}  // namespace

int main() {
    prepare_streams();
    write_text(banner);
    for (;;) {
        CycleInput input;
        for (const Question& question : questions)
            input.*question.field = read_number(question.prompt);
        report_variance(input);
    }
}
