// Number entry: asks one question until the answer is a signed 128-bit decimal integer.
//
// Standard input is read through one process-wide 8192-byte buffer, so lines that arrive
// together answer successive questions. Each answer is decided as its bytes arrive, by an
// AnswerScanner that keeps only what the decision needs, so that no line, however long, makes
// memory grow. A line must be strict UTF-8; it is trimmed of Unicode white space and read in
// base 10. A malformed answer asks the same question again. A line that is not UTF-8 ends the
// process, but only once its line feed, or the end of input, has arrived. At the end of standard
// input with no byte of a line pending, the process sends its pending output, closes standard
// output and ends with status 0, or with status 101 when the close fails.
#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "console_output.hpp"
#include "int128.hpp"

enum class Rejection { empty, invalid_digit, above_maximum, below_minimum };

// A line whose bytes are not strict UTF-8: a read failure, not a rejection.
struct NotUtf8 {
    friend bool operator==(NotUtf8, NotUtf8) = default;
};

// What a line comes to: an accepted value, a rejection that asks again, or a read failure.
using Answer = std::variant<Int128, Rejection, NotUtf8>;

// Writes the prompt and returns the first accepted answer. Ends the process on a read failure
// (reported at `where`) and at the end of input.
Int128 read_number(std::string_view prompt, SourceLocation where = SourceLocation::current());

// Decides one answer line from its bytes, which may come in pieces of any size, split anywhere:
// inside a UTF-8 sequence, a white-space code point or a number. It holds the UTF-8 sequence
// under way, how far the text has got (white space before it, a sign, digits, white space after
// them, or a character that rejects it) and the value so far; nothing grows with the line.
//
// A long line is mostly runs of one code point: padding, zeros, or anything after a character
// that has rejected the line. Where another of the code point just taken would leave the
// decision as it is, the run that repeats it is skipped a word at a time, which keeps a long
// line's cost near that of reading it.
class AnswerScanner {
  public:
    // Takes bytes up to and including the first line feed and returns how many it took; the
    // bytes after it belong to the next line. Only before the line is complete.
    std::size_t take(std::string_view bytes);

    // Whether the line feed has been taken.
    bool complete() const { return complete_; }

    // Whether no byte of the line has been taken.
    bool empty() const { return empty_; }

    // What the line comes to, once it is complete or the input has ended.
    Answer decide() const;

  private:
    enum class Stage : unsigned char {
        leading,   // nothing but white space so far
        sign,      // a sign and nothing after it
        digits,    // a sign or none, then digits
        trailing,  // digits, then white space
        rejected,  // no number, whatever follows
    };

    // Takes one byte of a code point; false, the line marked as not UTF-8, for a byte that cannot
    // stand where it does.
    bool take_utf8_byte(unsigned char byte);
    bool start_sequence(unsigned char lead);
    void take_code_point(char32_t c);
    void take_digit(int digit);
    bool absorbs(char32_t c) const;
    std::size_t skip_to_line_end(std::string_view bytes);

    // The UTF-8 sequence under way: its bits so far, the bytes still to come and the bounds of
    // the next one (narrower than a continuation byte's only right after some leads).
    char32_t code_point_ = 0;
    unsigned char continuations_ = 0;
    unsigned char length_ = 0;
    unsigned char next_lowest_ = 0x80;
    unsigned char next_highest_ = 0xBF;
    bool not_utf8_ = false;
    bool complete_ = false;
    bool empty_ = true;

    Stage stage_ = Stage::leading;
    bool negative_ = false;
    bool out_of_range_ = false;
    // Digits from the first that is not 0 on, counted up to the last that needs no range test.
    unsigned char significant_digits_ = 0;
    Int128 value_ = 0;
};
