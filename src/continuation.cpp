#include "continuation.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "console_output.hpp"

using namespace row_layout;

namespace {

constexpr std::string_view out_of_numbers = "Ran out of numbers \U0001F641\n";
// Two hyphens, a bar, 38 hyphens, a bar, 38 hyphens: the line above and below every table.
constexpr std::string_view table_rule =
    "--|--------------------------------------|--------------------------------------\n";

std::optional<Int128> next_term(Rule rule, Int128 earlier, Int128 later) {
    return rule == Rule::additive ? checked_add(earlier, later) : checked_sub(earlier, later);
}

// A short text's field is copied in one block together with the spaces around the text; a
// longer text, which fills more than its field, alone.
bool is_short(std::string_view text) {
    return text.size() <= block_size;
}

// Places a staged text left-aligned at `field`, then the line feed; returns the row's end.
char* place_left_aligned(char* field, std::string_view staged) {
    if (is_short(staged)) {
        std::memcpy(field, staged.data(), block_size);
    } else {
        std::memcpy(field, staged.data(), staged.size());
    }
    char* const end = field + std::max(staged.size(), plus_width);
    *end = '\n';
    return end + 1;
}

// Places a staged text right-aligned to end at `field_end`; returns where its field begins.
char* place_right_aligned(char* field_end, std::string_view staged) {
    char* const begin = field_end - std::max(staged.size(), minus_width);
    if (is_short(staged)) {
        std::memcpy(field_end - block_size, staged.data() + staged.size() - block_size, block_size);
    } else {
        std::memcpy(begin, staged.data(), staged.size());
    }
    return begin;
}

// Writes the minus end right-aligned to end at `field_end`; returns where its field begins. The
// block of spaces before the text covers both the field's padding and the text's scratch.
char* write_right_aligned(char* field_end, double minus) {
    char* const text = write_fixed_text_backwards(field_end, minus, 2);
    std::memset(text - block_size, ' ', block_size);
    return std::min(text, field_end - minus_width);
}

bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// What a term is multiplied by for the ends of its range.
struct RangeFactors {
    double minus;
    double plus;
    bool equal_ends;  // a deviation too small to move them off 1: every minus end is the plus one
};

RangeFactors range_factors(double deviation) {
    const double minus = rounded_sum(1.0, -deviation);
    const double plus = rounded_sum(1.0, deviation);
    return {minus, plus, same_bits(minus, plus)};
}

std::string_view term_row(TableRows& rows, Int128 term, const RangeFactors& factors) {
    const double value = to_double(term);
    const double minus = round_places(value * factors.minus, 2);
    const double plus = factors.equal_ends ? minus : round_places(value * factors.plus, 2);
    return rows.next_row(minus, plus);
}

}  // namespace

void continue_sequence(Rule rule, Int128 first, Int128 second, Int128 quantity, double deviation) {
    // The rule's own third term, from `first` and `second`: the rows continue from it, while the
    // third answer only chose the rule. Made before the table's top line is written, which suits
    // the register allocation of the loop below: a zero row costs fewer instructions, a real or
    // unequal row a little more (bench/README.md, row `rule-term-after-top-line`), and zero terms
    // make the tables that run long.
    const std::optional<Int128> rule_term = next_term(rule, first, second);
    write_text(table_rule);
    if (!rule_term) {
        write_text(out_of_numbers);
        return;
    }
    const RangeFactors factors = range_factors(deviation);
    TableRows rows(1);
    Int128 previous = second;
    Int128 current = *rule_term;
    bool has_row = false;
    for (Int128 rows_left = quantity; rows_left > 0; --rows_left) {
        const std::optional<Int128> next = next_term(rule, previous, current);
        if (!next) {
            write_text(out_of_numbers);
            break;
        }
        // The same term has the same ends, once a row has been laid out.
        const bool repeated = has_row && *next == current;
        write_line(repeated ? rows.repeat_row() : term_row(rows, *next, factors));
        has_row = true;
        previous = std::exchange(current, *next);
    }
    write_text(table_rule);
}

TableRows::TableRows(Int128 first_counter) {
    assert(first_counter > 0);
    counter_.fill(' ');
    char* const digits_end = counter_.end() - after_counter.size();
    std::memcpy(digits_end, after_counter.data(), after_counter.size());
    char digits[max_integer_text];
    counter_digits_ = static_cast<std::size_t>(write_integer_text(digits, first_counter) - digits);
    std::memcpy(digits_end - counter_digits_, digits, counter_digits_);
    std::memcpy(line_.data() + separator_offset, separator.data(), separator.size());
    plus_staging_.fill(' ');
    assert(invariants_hold());
}

std::string_view TableRows::next_row(double minus, double plus) {
    lay_out_ends(minus, plus);
    return repeat_row();
}

std::string_view TableRows::repeat_row() {
    assert(ends_end_ != 0 && invariants_hold());
    // The counter goes before the ends, wherever they begin; it never reaches into them.
    char* const ends_begin = line_.data() + ends_begin_;
    std::memcpy(ends_begin - counter_.size(), counter_.data(), counter_.size());
    const std::size_t begin =
        ends_begin_ - after_counter.size() - std::max(counter_digits_, counter_width);
    count_up();
    return {line_.data() + begin, ends_end_ - begin};
}

// Where a text in the staging buffer ends: a block of spaces follows.
char* TableRows::staging_text_end() {
    return plus_staging_.data() + staged_text_end;
}

// The plus end's text, written backwards into the staging buffer, all spaces around it.
std::string_view TableRows::stage_plus_end(double plus) {
    char* const text = write_fixed_text_backwards(staging_text_end(), plus, 2);
    std::memset(text - text_scratch, ' ', text_scratch);
    return {text, static_cast<std::size_t>(staging_text_end() - text)};
}

// Lines the staging buffer with spaces again where a text from it was.
void TableRows::clear_staging(std::string_view staged) {
    if (is_short(staged)) {
        std::memset(staging_text_end() - block_size, ' ', block_size);
    } else {
        std::memset(staging_text_end() - staged.size(), ' ', staged.size());
    }
}

// Lays out both ends of a row around the separator and records where they begin and end.
void TableRows::lay_out_ends(double minus, double plus) {
    char* const middle = line_.data() + separator_offset;
    const std::string_view upper_text = stage_plus_end(plus);
    char* const end = place_left_aligned(line_.data() + plus_offset, upper_text);
    // Ends equal bit for bit share one text: every term's under a deviation too small to move
    // the factors off 1, and a zero term's where both factors have one sign. Under a deviation
    // above 1 a zero term's ends are -0 and +0, two texts ("-0.00 - 0.00").
    char* const begin = same_bits(minus, plus) ? place_right_aligned(middle, upper_text)
                                               : write_right_aligned(middle, minus);
    clear_staging(upper_text);
    ends_begin_ = static_cast<std::size_t>(begin - line_.data());
    ends_end_ = static_cast<std::size_t>(end - line_.data());
}

void TableRows::count_up() {
    char* digit = counter_.end() - after_counter.size() - 1;
    while (*digit == '9')
        *digit-- = '0';
    if (*digit == ' ') {
        *digit = '1';
        ++counter_digits_;
    } else {
        ++*digit;
    }
}

bool TableRows::invariants_hold() const {
    const auto all_spaces = [](auto begin, auto end) {
        return std::all_of(begin, end, [](char c) { return c == ' '; });
    };
    const char* const digits_end = counter_.end() - after_counter.size();
    return counter_digits_ >= 1 && counter_digits_ < counter_.size() - after_counter.size() &&
           all_spaces(counter_.begin(), digits_end - counter_digits_) &&
           std::string_view(digits_end, after_counter.size()) == after_counter &&
           all_spaces(plus_staging_.begin(), plus_staging_.end()) &&
           std::string_view(line_.data() + separator_offset, separator.size()) == separator &&
           (ends_end_ == 0 || (ends_begin_ >= counter_.size() && ends_begin_ < separator_offset &&
                               ends_end_ > separator_offset && ends_end_ <= line_.size() &&
                               line_[ends_end_ - 1] == '\n'));
}
