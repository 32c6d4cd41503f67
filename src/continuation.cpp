#include "continuation.hpp"

#include <optional>

#include "console_output.hpp"
#include "number_text.hpp"

namespace {

constexpr std::string_view out_of_numbers = "Ran out of numbers \U0001F641\n";

std::optional<Int128> next_term(Rule rule, Int128 earlier, Int128 later) {
    return rule == Rule::additive ? checked_add(earlier, later) : checked_sub(earlier, later);
}

}  // namespace

void format_row(std::string& row, Int128 counter, double lower, double upper) {
    // The row keeps its capacity from one line to the next, so a table allocates once.
    row.clear();
    append_padded(row, integer_text(counter), 2, Alignment::right);
    row += ": ";
    append_padded(row, fixed_text(lower, 2), 36, Alignment::right);
    row += " - ";
    append_padded(row, fixed_text(upper, 2), 36, Alignment::left);
    row += '\n';
}

void continue_sequence(Rule rule, Int128 first, Int128 second, Int128 quantity, double deviation) {
    std::optional<Int128> third = next_term(rule, first, second);
    if (!third) {
        write_text(out_of_numbers);  // no rows, so no closing rule either
        return;
    }
    if (quantity < 1) {
        write_text(table_rule);
        return;
    }
    const double lower_factor = 1.0 - deviation;
    const double upper_factor = 1.0 + deviation;
    Int128 previous = second;
    Int128 current = *third;
    std::string row;
    for (Int128 counter = 1;; ++counter) {
        std::optional<Int128> next = next_term(rule, previous, current);
        if (!next) {
            write_text(out_of_numbers);
            write_text(table_rule);
            return;
        }
        double term = to_double(*next);
        format_row(row, counter, round_places(term * lower_factor, 2),
                   round_places(term * upper_factor, 2));
        write_text(row);
        if (counter >= quantity) {
            write_text(table_rule);
            return;
        }
        previous = current;
        current = *next;
    }
}
