// Answer scanner: decides one answer line from its bytes, with no input or output of its own.
//
// A line must be strict UTF-8; it is trimmed of Unicode white space and read in base 10 as a
// signed 128-bit integer, with an optional sign. The bytes may come in pieces of any size, split
// anywhere: inside a UTF-8 sequence, a white-space code point or a number. Nothing the scanner
// holds grows with the line: the UTF-8 sequence under way, how far the text has got and the value
// so far.
//
// Only the ten digits, the two signs and the white-space code points can change how a line is
// decided; any other character rejects it, and so does a sign or a digit in the wrong place.
// Those few are told by their bytes: white space by its ASCII bytes or by the leads of its
// multi-byte forms (white_space.hpp), whose code points alone are decoded. Once a line is rejected,
// only UTF-8 and the line feed still matter, and the rest of the line is checked, in blocks where
// the set of kernels the scanner is given has a kernel for them.
// Runs that change nothing (white space around the number, its ASCII and multi-byte forms in any
// mix, zeros before it, digits past the range) are measured as runs (runs.hpp), in the vectors of
// the set of kernels the scanner is given where it has them.
#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "answer_scanner/kernels.hpp"
#include "answer_scanner/utf8_check.hpp"
#include "int128.hpp"

// Why a line is asked for again.
enum class Rejection {
    blank,          // nothing but white space
    not_a_number,   // any other character, or a sign or a digit out of place
    above_maximum,  // a number above 2^127 - 1
    below_minimum,  // a number below -2^127
};

// A line whose bytes are not strict UTF-8: a read failure, not a rejection.
struct NotUtf8 {
    friend bool operator==(NotUtf8, NotUtf8) = default;
};

// What a line comes to: an accepted value, a rejection that asks again, or a read failure.
using Answer = std::variant<Int128, Rejection, NotUtf8>;

class AnswerScanner {
  public:
    // Decides with the given set's kernels.
    explicit AnswerScanner(const ScannerKernels& kernels = chosen_kernels()) : kernels_(&kernels) {}

    // Takes bytes up to and including the first line feed and returns how many it took; the
    // bytes after it belong to the next line. Only before the line is complete.
    std::size_t take(std::string_view bytes);

    // Whether the line feed has been taken.
    bool complete() const { return complete_; }

    // Whether no byte of the line has been taken.
    bool nothing_taken() const { return nothing_taken_; }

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

    // Whether a character could still change the decision: the line is neither rejected nor
    // known not to be UTF-8.
    bool undecided() const { return stage_ != Stage::rejected && !not_utf8_; }

    const unsigned char* take_undecided(const unsigned char* at, const unsigned char* end);
    const unsigned char* take_multi_byte(const unsigned char* at);
    std::size_t take_rest_of_line(const unsigned char* at, const unsigned char* end);
    std::size_t unchanging_run(const unsigned char* at, const unsigned char* end) const;
    void take_code_point(char32_t c);
    void take_digit(int digit);

    const ScannerKernels* kernels_;
    Utf8Check utf8_;
    // The bits so far of a multi-byte code point whose lead may be white space.
    char32_t code_point_ = 0;
    bool not_utf8_ = false;
    bool complete_ = false;
    bool nothing_taken_ = true;

    Stage stage_ = Stage::leading;
    bool negative_ = false;
    bool out_of_range_ = false;
    // Digits from the first that is not 0 on, counted up to the last that needs no range test.
    unsigned char significant_digits_ = 0;
    Int128 value_ = 0;
};
