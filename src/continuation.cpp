#include "continuation.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "console_output.hpp"
#include "number_text.hpp"

namespace {

constexpr std::string_view out_of_numbers = "Ran out of numbers \U0001F641\n";

// The fields: the counter right-aligned, the lower end right-aligned, the upper end
// left-aligned, each padded to its width and pushing the rest of the row right when wider.
constexpr std::size_t counter_width = 2;
constexpr std::size_t lower_width = 36;
constexpr std::size_t upper_width = 36;
constexpr std::string_view between = " - ";
constexpr std::string_view after_counter = ": ";
// Where the separator between the columns stands: after room for the counter and the widest
// lower text.
constexpr std::size_t between_place = max_integer_text + 2 + max_fixed_text(2);
// A piece copied with a short text carries all of its field's padding, and stays in the row.
static_assert(TableRows::piece >= lower_width && TableRows::piece >= upper_width);
static_assert(TableRows::piece <= between_place &&
              between_place + between.size() + TableRows::piece <= sizeof(TableRows::row));

std::optional<Int128> next_term(Rule rule, Int128 earlier, Int128 later) {
    return rule == Rule::additive ? checked_add(earlier, later) : checked_sub(earlier, later);
}

void count_up(TableRows& rows) {
    char* digit = rows.counter.end() - 3;  // the last digit, before ": "
    while (*digit == '9')
        *digit-- = '0';
    if (*digit == ' ') {
        *digit = '1';
        ++rows.counter_digits;
    } else {
        ++*digit;
    }
}

}  // namespace

void start_rows(TableRows& rows, Int128 first) {
    rows.counter.fill(' ');
    char* const digits_end = rows.counter.end() - 2;
    std::memcpy(digits_end, after_counter.data(), after_counter.size());
    char digits[max_integer_text];
    rows.counter_digits = static_cast<std::size_t>(write_integer_text(digits, first) - digits);
    std::memcpy(digits_end - rows.counter_digits, digits, rows.counter_digits);
    std::memcpy(rows.row.data() + between_place, between.data(), between.size());
    rows.spare.fill(' ');
}

namespace {

// Lays out both ends of a row around the separator and records where they begin and end.
void lay_out_ends(TableRows& rows, double lower, double upper) {
    constexpr std::size_t piece = TableRows::piece;
    char* const middle = rows.row.data() + between_place;
    char* const spare_end = rows.spare.end() - piece;  // spaces from here on
    char* const upper_text = write_fixed_text_backwards(spare_end, upper, 2);
    const auto upper_length = static_cast<std::size_t>(spare_end - upper_text);
    const bool short_upper = upper_length <= piece;
    char* const upper_begin = middle + between.size();
    if (short_upper) {
        std::memcpy(upper_begin, upper_text, piece);  // with the spaces after it
    } else {
        std::memcpy(upper_begin, upper_text, upper_length);
    }
    char* end = upper_begin + std::max(upper_length, upper_width);
    *end++ = '\n';
    char* lower_begin = middle - std::max(upper_length, lower_width);
    if (std::bit_cast<std::uint64_t>(lower) == std::bit_cast<std::uint64_t>(upper)) {
        // A deviation of 0, and every zero term, give both ends the same text: the text with
        // the spaces before it, or the text alone.
        if (short_upper) {
            std::memcpy(middle - piece, spare_end - piece, piece);
        } else {
            std::memcpy(lower_begin, upper_text, upper_length);
        }
    } else {
        std::memset(middle - lower_width, ' ', lower_width);
        lower_begin = std::min(write_fixed_text_backwards(middle, lower, 2), middle - lower_width);
    }
    if (short_upper) {
        std::memset(spare_end - piece, ' ', piece);
    } else {
        std::memset(upper_text, ' ', upper_length);
    }
    rows.ends_begin = lower_begin;
    rows.ends_end = end;
}

}  // namespace

std::string_view next_row(TableRows& rows, double lower, double upper) {
    lay_out_ends(rows, lower, upper);
    return repeat_row(rows);
}

std::string_view repeat_row(TableRows& rows) {
    // The counter goes before the ends, wherever they begin; it never reaches into them.
    char* const lower_begin = rows.ends_begin;
    std::memcpy(lower_begin - rows.counter.size(), rows.counter.data(), rows.counter.size());
    char* const begin =
        lower_begin - after_counter.size() - std::max(rows.counter_digits, counter_width);
    count_up(rows);
    return {begin, static_cast<std::size_t>(rows.ends_end - begin)};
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
    TableRows rows;
    start_rows(rows, 1);
    for (Int128 counter = 1;; ++counter) {
        std::optional<Int128> next = next_term(rule, previous, current);
        if (!next) {
            write_text(out_of_numbers);
            write_text(table_rule);
            return;
        }
        if (counter > 1 && *next == current) {
            write_line(repeat_row(rows));  // the same term has the same ends
        } else {
            const double term = to_double(*next);
            write_line(next_row(rows, round_places(term * lower_factor, 2),
                                round_places(term * upper_factor, 2)));
        }
        if (counter >= quantity) {
            write_text(table_rule);
            return;
        }
        previous = current;
        current = *next;
    }
}
