#include "continuation.hpp"

#include <algorithm>
#include <optional>

#include "console_output.hpp"
#include "number_text.hpp"

namespace {

constexpr std::string_view out_of_numbers = "Ran out of numbers \U0001F641\n";

std::optional<Int128> next_term(Rule rule, Int128 earlier, Int128 later) {
    return rule == Rule::additive ? checked_add(earlier, later) : checked_sub(earlier, later);
}

}  // namespace

std::string_view format_row(RowBuffer& row, Int128 counter, double lower, double upper) {
    // Every field is written where it goes and padded there: no string is built per row.
    char* const begin = row.data();
    char* out = pad_in_place(begin, write_integer_text(begin, counter), 2, Alignment::right);
    out = std::copy_n(": ", 2, out);
    out = pad_in_place(out, write_fixed_text(out, lower, 2), 36, Alignment::right);
    out = std::copy_n(" - ", 3, out);
    out = pad_in_place(out, write_fixed_text(out, upper, 2), 36, Alignment::left);
    *out++ = '\n';
    return {begin, static_cast<std::size_t>(out - begin)};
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
    RowBuffer row;
    for (Int128 counter = 1;; ++counter) {
        std::optional<Int128> next = next_term(rule, previous, current);
        if (!next) {
            write_text(out_of_numbers);
            write_text(table_rule);
            return;
        }
        double term = to_double(*next);
        write_text(format_row(row, counter, round_places(term * lower_factor, 2),
                              round_places(term * upper_factor, 2)));
        if (counter >= quantity) {
            write_text(table_rule);
            return;
        }
        previous = current;
        current = *next;
    }
}
