#include "continuation.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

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
// Where the separator between the columns stands: after room for a piece and the widest lower
// text.
constexpr std::size_t between_place = TableRows::piece + max_fixed_text(2);
// A piece copied with a short text carries all of its field's padding, and stays in the row; the
// spaces written before a lower text cover its field's padding and the text's scratch, and the
// counter before the ends fits in a piece.
static_assert(TableRows::piece >= lower_width && TableRows::piece >= upper_width);
static_assert(TableRows::piece >= fixed_text_scratch &&
              TableRows::piece >= sizeof(TableRows::counter));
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

// A short text's field is copied in one fixed-size piece together with the spare's spaces
// around the text; a longer text, which fills more than its field, alone.
bool is_short(std::string_view text) {
    return text.size() <= TableRows::piece;
}

// Where a text in the spare buffer ends: a piece of spaces follows.
char* spare_text_end(TableRows& rows) {
    return rows.spare.end() - TableRows::piece;
}

// The upper end's text, written backwards into the spare buffer, which is all spaces around it.
std::string_view write_to_spare(TableRows& rows, double upper) {
    char* const text = write_fixed_text_backwards(spare_text_end(rows), upper, 2);
    std::memset(text - fixed_text_scratch, ' ', fixed_text_scratch);
    return {text, static_cast<std::size_t>(spare_text_end(rows) - text)};
}

// Lines the spare buffer with spaces again where a text from it was.
void clear_spare(TableRows& rows, std::string_view spare_text) {
    if (is_short(spare_text)) {
        std::memset(spare_text_end(rows) - TableRows::piece, ' ', TableRows::piece);
    } else {
        std::memset(spare_text_end(rows) - spare_text.size(), ' ', spare_text.size());
    }
}

// Places a text from the spare left-aligned at `field`, then the line feed; returns the row's end.
char* place_left_aligned(char* field, std::string_view spare_text) {
    if (is_short(spare_text)) {
        std::memcpy(field, spare_text.data(), TableRows::piece);  // a size known here is cheap
    } else {
        std::memcpy(field, spare_text.data(), spare_text.size());
    }
    char* const end = field + std::max(spare_text.size(), upper_width);
    *end = '\n';
    return end + 1;
}

// Places a text from the spare right-aligned to end at `field_end`; returns where its field begins.
char* place_right_aligned(char* field_end, std::string_view spare_text) {
    char* const begin = field_end - std::max(spare_text.size(), lower_width);
    if (is_short(spare_text)) {
        constexpr std::size_t piece = TableRows::piece;
        std::memcpy(field_end - piece, spare_text.data() + spare_text.size() - piece, piece);
    } else {
        std::memcpy(begin, spare_text.data(), spare_text.size());
    }
    return begin;
}

// Writes the lower end right-aligned to end at `field_end`; returns where its field begins. The
// piece of spaces before the text covers both the field's padding and the text's scratch.
char* write_right_aligned(char* field_end, double lower) {
    char* const text = write_fixed_text_backwards(field_end, lower, 2);
    std::memset(text - TableRows::piece, ' ', TableRows::piece);
    return std::min(text, field_end - lower_width);
}

// Lays out both ends of a row around the separator and records where they begin and end.
void lay_out_ends(TableRows& rows, double lower, double upper) {
    char* const middle = rows.row.data() + between_place;
    const std::string_view upper_text = write_to_spare(rows, upper);
    char* const end = place_left_aligned(middle + between.size(), upper_text);
    // A deviation of 0, and every zero term, give both ends the same text.
    char* const begin = std::bit_cast<std::uint64_t>(lower) == std::bit_cast<std::uint64_t>(upper)
                            ? place_right_aligned(middle, upper_text)
                            : write_right_aligned(middle, lower);
    clear_spare(rows, upper_text);
    rows.ends_begin = static_cast<std::size_t>(begin - rows.row.data());
    rows.ends_end = static_cast<std::size_t>(end - rows.row.data());
}

// What a term is multiplied by for the ends of its range.
struct RangeFactors {
    double lower;
    double upper;
    bool one_end;  // a deviation of 0: both ends are one computation
};

RangeFactors range_factors(double deviation) {
    const double lower = 1.0 - deviation;
    const double upper = 1.0 + deviation;
    return {lower, upper,
            std::bit_cast<std::uint64_t>(lower) == std::bit_cast<std::uint64_t>(upper)};
}

std::string_view term_row(TableRows& rows, Int128 term, const RangeFactors& factors) {
    const double value = to_double(term);
    const double lower = round_places(value * factors.lower, 2);
    const double upper = factors.one_end ? lower : round_places(value * factors.upper, 2);
    return next_row(rows, lower, upper);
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

std::string_view next_row(TableRows& rows, double lower, double upper) {
    lay_out_ends(rows, lower, upper);
    return repeat_row(rows);
}

std::string_view repeat_row(TableRows& rows) {
    // The counter goes before the ends, wherever they begin; it never reaches into them.
    char* const ends_begin = rows.row.data() + rows.ends_begin;
    std::memcpy(ends_begin - rows.counter.size(), rows.counter.data(), rows.counter.size());
    const std::size_t begin =
        rows.ends_begin - after_counter.size() - std::max(rows.counter_digits, counter_width);
    count_up(rows);
    return {rows.row.data() + begin, rows.ends_end - begin};
}

void continue_sequence(Rule rule, Int128 first, Int128 second, Int128 quantity, double deviation) {
    const std::optional<Int128> third = next_term(rule, first, second);
    if (!third) {
        write_text(out_of_numbers);  // no rows, so no closing rule either
        return;
    }
    const RangeFactors factors = range_factors(deviation);
    TableRows rows;
    start_rows(rows, 1);
    Int128 previous = second;
    Int128 current = *third;
    bool laid_out = false;
    for (Int128 rows_left = quantity; rows_left > 0; --rows_left) {
        const std::optional<Int128> next = next_term(rule, previous, current);
        if (!next) {
            write_text(out_of_numbers);
            break;
        }
        // The same term has the same ends, once a row has been laid out.
        const bool repeated = laid_out && *next == current;
        write_line(repeated ? repeat_row(rows) : term_row(rows, *next, factors));
        laid_out = true;
        previous = std::exchange(current, *next);
    }
    write_text(table_rule);
}
