// The continuation table: the terms after the second under the chosen rule, one row each,
// widened into a range by the deviation, until the quantity is reached or a term leaves the
// signed 128-bit range.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common.hpp"
#include "number_text.hpp"

// Writes the rows and the end of the table (the closing rule, the overflow message, or both).
void continue_sequence(Rule rule, Int128 first, Int128 second, Int128 quantity, double deviation);

// The rows of one table, laid out in a buffer that lives as long as the table, each field
// written once at its final place or copied there in fixed-size pieces. A row is built around
// the " - " between its columns, which never moves: the lower column is written backwards from
// it, so that it ends up right-aligned without being moved. The upper column is written
// backwards into a spare buffer lined with spaces and copied with the spaces after it. The
// counter is kept as decimal text and counted up in place, and goes before the lower column
// wherever that begins.
struct TableRows {
    // Texts up to this length (every fast-path text, a sign and 39 digits and the places) are
    // copied with the spaces around them in one fixed-size piece.
    static constexpr std::size_t piece = 48;
    // Spaces, then the counter's digits, then ": ". A counter never needs more than the 39
    // digits of 2^127, so the first place always holds a space.
    std::array<char, max_integer_text + 2> counter;
    std::size_t counter_digits;
    // Room for a piece before the widest lower text (the counter, or the padding written over
    // the text's scratch), the widest texts of both columns, the separator and the line feed.
    std::array<char, piece + 2 * max_fixed_text(2) + 3 + 1> row;
    // Room for the scratch before the widest text, the text, then a piece of spaces; all spaces
    // between rows.
    std::array<char, fixed_text_scratch + max_fixed_text(2) + piece> spare;
    // The ends of the last row stay laid out in `row`, from offset ends_begin to ends_end (the
    // line feed included), until the next row's ends replace them.
    std::size_t ends_begin;
    std::size_t ends_end;
};

// Prepares the rows of a table whose first row carries the counter `first`, which is above zero
// (1 in the dialogue's tables).
void start_rows(TableRows& rows, Int128 first);

// The row of the current counter with the two ends of its range, then counts up. The text lives
// in `rows` until the next call.
std::string_view next_row(TableRows& rows, double lower, double upper);

// The row of the current counter with the ends of the last row, then counts up: for a term
// equal to the one before it. A table of zero terms, the only kind that runs long, is all such
// rows but its first.
std::string_view repeat_row(TableRows& rows);
