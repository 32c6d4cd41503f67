// The continuation table: the terms that the chosen rule gives after its own third term, one row
// each, shown scaled by 1 - deviation and by 1 + deviation, until the quantity is reached or a
// term leaves the signed 128-bit range.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "int128.hpp"
#include "number_text.hpp"
#include "sequence_rules.hpp"

// Writes all of a table: the rule above it, a row for each of the `quantity` terms that follow
// `second` and the rule's term after it, and the rule below it. A term that leaves the range ends
// the table early with the overflow message before the closing rule; when even the rule's term
// after `second` does, the message closes the table alone.
void continue_sequence(Rule rule, Int128 first, Int128 second, Int128 quantity, double deviation);

// The rows of one table, made so that each field is written once, at its final place in one line
// buffer that lives as long as the table: a row costs its two number texts and a few copies of
// fixed size, and goes to the writer as it stands. A row whose ends repeat the row before costs
// only its counter.
//
// The separator " - " between the columns stands at a fixed offset. The lower end is written
// backwards from it, so that it ends right-aligned without being moved; the counter goes before
// the lower end's field, wherever that begins. The upper end is written backwards into a staging
// buffer lined with spaces, then copied after the separator together with the spaces that pad it
// to its field's width:
//
//     line_: | room for the widest lower end         | " - " | widest upper end  | '\n' |
//                 [ counter ": "][    lower end ]                [upper end   ]'\n'
//                 ^ the row begins  ^ ends_begin_  ^ separator               ^ ends_end_
//
// Every text up to copy_width characters (all but the widest ends) is copied as a block of
// exactly that many, its padding included, since a copy of a size known at compile time is a few
// stores; a longer text, which overflows its field, is copied as long as it is.
class TableRows {
  public:
    // Ready for the row whose counter is `first_counter`, which is above zero.
    explicit TableRows(Int128 first_counter);

    // The row of the current counter with the two ends of its range, then counts up. The text
    // lives in this object until the next call.
    std::string_view next_row(double lower, double upper);

    // The same with the ends of the row before: for a term equal to the one before it. A table of
    // zero terms, the only kind that runs long, is all such rows but its first.
    std::string_view repeat_row();

    // The size of the blocks in which short texts are copied with their padding: a sign, 39
    // digits, the point and the places fit, as does the counter with its ": ".
    static constexpr std::size_t copy_width = 48;

  private:
    std::string_view stage_upper_end(double upper);
    void clear_staging(std::string_view staged);
    char* staging_text_end();
    void lay_out_ends(double lower, double upper);
    void count_up();
    bool invariants_hold() const;

    // Spaces, then the counter's digits, then ": ". A counter never needs more than the 39 digits
    // of 2^127, so the first place always holds a space.
    std::array<char, max_integer_text + 2> counter_;
    std::size_t counter_digits_;
    // Room for a block before the widest lower text (the counter, or the spaces written over the
    // text's scratch), the widest texts of both columns, the separator and the line feed.
    std::array<char, copy_width + 2 * max_fixed_text(2) + 3 + 1> line_;
    // Room for the scratch before the widest text, the text, then a block of spaces; all spaces
    // between rows.
    std::array<char, fixed_text_scratch + max_fixed_text(2) + copy_width> upper_staging_;
    // The ends of the last row, laid out in line_ from ends_begin_ to ends_end_ (its line feed
    // included), until the next row's ends replace them.
    std::size_t ends_begin_ = 0;
    std::size_t ends_end_ = 0;
};
