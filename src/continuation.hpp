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

// The sizes of a table row and of the buffers TableRows lays it out in, all in one place, and
// the drawing they make.
namespace row_layout {

// The fields: the counter right-aligned; the minus end, the term scaled by 1 - deviation,
// right-aligned; the plus end, scaled by 1 + deviation, left-aligned. Neither end is always the
// smaller. Each is padded to its width and pushes the rest of the row right when wider.
inline constexpr std::size_t counter_width = 2;
inline constexpr std::size_t minus_width = 36;
inline constexpr std::size_t plus_width = 36;
inline constexpr std::string_view after_counter = ": ";
inline constexpr std::string_view separator = " - ";

// The size of the blocks in which short texts are copied with their padding: a sign, 39
// digits, the point and the places fit, as does the counter with its ": ".
inline constexpr std::size_t block_size = 48;
// The widest end, a sign, 309 digits, the point and two places, and the characters before a
// text that writing it may change (as number_text.hpp has them).
inline constexpr std::size_t widest_end = max_fixed_text(2);
inline constexpr std::size_t text_scratch = fixed_text_scratch;
// Spaces, then the counter's digits, then ": ". A counter never needs more than the 39 digits
// of 2^127, so the first place always holds a space.
inline constexpr std::size_t counter_size = max_integer_text + after_counter.size();

// The line: a block's room, the minus end's, the separator, the plus end's, the line feed.
inline constexpr std::size_t separator_offset = block_size + widest_end;
inline constexpr std::size_t plus_offset = separator_offset + separator.size();
inline constexpr std::size_t line_size = plus_offset + widest_end + 1;
// The plus end's staging buffer: scratch, the text ending at staged_text_end, a block.
inline constexpr std::size_t staged_text_end = text_scratch + widest_end;
inline constexpr std::size_t staging_size = staged_text_end + block_size;

// TableRows's buffers at these sizes, by offset from their starts, the numbers checked below.
// The line, line_, has room for a block before the widest minus end, since a block of spaces
// goes before every minus text and the counter's whole array before every minus field:
//     0             48                           361  364                          677  678
//     [ block_size ][ widest_end: the minus end ][ - ][ widest_end: the plus end  ][\n ]
//
// A row whose ends fit their fields, here counter 1 with 11.38 and 14.63, where
// B = 361 - minus_width and L = 364 + plus_width:
//     B-42              B-4   B                  361  364                L   L+1       412
//     [     spaces     ][ 1: ][            11.38][ - ][14.63            ][\n][ spaces ]
//     '-- counter_ ----------''-- minus_width --'     '-- plus_width ---'
//                                                     '-- block_size: the plus block -'
//                       ^ the row begins                                     ^ ends_end_
//                             ^ ends_begin_
// The minus text, written in place, ends against the separator; the block_size spaces written
// before it cover its scratch and its field's padding, and lie under the counter. Equal ends
// take the plus end's block instead, copied to end at the separator. A wider end moves
// ends_begin_ back to its first character, or its line feed and ends_end_ on; a counter of more
// than counter_width digits moves the row's beginning back.
//
// The counter, counter_, right-aligned before its ": ", and the plus end's staging buffer,
// plus_staging_, all spaces between rows:
//     0                                 40  42
//     [   spaces    ][  1 to 39 digits ][: ]
//     0               16            329           377
//     [ text_scratch ][ widest_end ][ block_size ]
static_assert(block_size == 48 && widest_end == 313 && separator_offset == 361 &&
                  plus_offset == 364 && line_size == 678 && counter_size == 42 &&
                  text_scratch == 16 && staged_text_end == 329 && staging_size == 377,
              "the drawing above shows these sizes: redraw it");

// A block copied with a short text carries all of its field's padding and stays within the room
// of an end; the block of spaces written before a minus text covers its field's padding and the
// text's scratch; the counter's array before the ends fits in the block's room at the line's
// start and holds its field.
static_assert(block_size >= minus_width && block_size >= plus_width,
              "a field wider than a block would be copied short of its padding");
static_assert(block_size <= widest_end, "a block would reach past the room of an end");
static_assert(block_size >= text_scratch, "the spaces before a minus text would leave scratch");
static_assert(block_size >= counter_size, "the counter before the widest ends would not fit");
static_assert(counter_width + after_counter.size() <= counter_size,
              "the counter's field would begin before its array");

}  // namespace row_layout

// The rows of one table, made so that each field is written once, at its final place in one line
// buffer that lives as long as the table: a row costs its two number texts and a few copies of
// fixed size, and goes to the writer as it stands. A row whose ends repeat the row before costs
// only its counter (bench/README.md, the instructions per table row: the column Zero).
//
// The separator stands at a fixed offset in the line. The minus end is written backwards from
// it, so that it ends right-aligned against it without being moved; the counter goes before the
// minus end's field, wherever that begins. The plus end is written backwards into a staging
// buffer lined with spaces, then copied after the separator together with the spaces that pad it
// to its field's width. Every text up to block_size characters (all but the widest ends) is
// copied as a block of exactly that many, its padding included, since a copy of a size known at
// compile time takes fewer instructions than one of the text's own length and its padding apart
// (bench/README.md, row `texts-copied-at-their-length`); a longer text, which overflows its
// field, is copied as long as it is. row_layout above draws the buffers.
class TableRows {
  public:
    // Ready for the row whose counter is `first_counter`, which is above zero.
    explicit TableRows(Int128 first_counter);

    // The row of the current counter with the two ends of its range, then counts up. The text
    // lives in this object until the next call.
    std::string_view next_row(double minus, double plus);

    // The same with the ends of the row before: for a term equal to the one before it. A table of
    // zero terms, the only kind that runs long, is all such rows but its first.
    std::string_view repeat_row();

  private:
    std::string_view stage_plus_end(double plus);
    void clear_staging(std::string_view staged);
    char* staging_text_end();
    void lay_out_ends(double minus, double plus);
    void count_up();
    bool invariants_hold() const;

    std::array<char, row_layout::counter_size> counter_;
    std::size_t counter_digits_;
    std::array<char, row_layout::line_size> line_;
    std::array<char, row_layout::staging_size> plus_staging_;
    // The ends of the last row, laid out in line_ from ends_begin_ to ends_end_ (its line feed
    // included), until the next row's ends replace them.
    std::size_t ends_begin_ = 0;
    std::size_t ends_end_ = 0;
};
