// The process entry and the cycle: the banner once, then cycles without end of four questions,
// the variance report and the table, which only fatal, the end of input or prepare_streams's
// abort (console_output.hpp) end. The rules only compute; the cycle writes what they decide.
#include <array>
#include <string_view>

#include "console_output.hpp"
#include "continuation.hpp"
#include "int128.hpp"
#include "number_entry.hpp"
#include "number_text.hpp"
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

// The four answers of one cycle, in prompt order.
struct CycleInput {
    Int128 first = 0;
    Int128 second = 0;
    Int128 third = 0;
    Int128 quantity = 0;
};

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

// The variance report, the deviation as a percentage, then the table. Only the additive rule is
// announced, by "First condition".
void report_variance(CycleInput input) {
    const Rule rule = classify(input.first, input.second, input.third);
    const double deviation = deviation_from(rule, input.first, input.second, input.third);
    if (rule == Rule::additive) write_text("First condition\n");
    write_text("The variance is " + shortest_text(round_places(deviation * 100.0, 2)) + "%\n");
    write_text("Continuing the sequence, we get...\n");
    continue_sequence(rule, input.first, input.second, input.quantity, deviation);
}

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
