// Strict UTF-8, checked across pieces of any size split anywhere: no overlong form, no surrogate,
// nothing above U+10FFFF, no stray or missing continuation byte.
//
// The check keeps only the sequence under way: how many continuation bytes are still to come and
// the bounds of the next one. Bytes come one at a time where the caller decodes a code point from
// them, or as a whole range, which is checked in blocks by a set's vector kernel (utf8_blocks.hpp)
// and after them, or where the set has none, a word of ASCII or a whole sequence at a time.
#pragma once

#include "answer_scanner/utf8_blocks.hpp"

class Utf8Check {
  public:
    // Takes one byte; false, with nothing taken, for a byte that cannot stand where it does.
    bool take_byte(unsigned char byte);

    // Takes the bytes of [at, end), their whole blocks by `blocks`; false when one of them cannot
    // stand where it is, after which the check's state means nothing.
    bool take_bytes(const unsigned char* at, const unsigned char* end, Utf8BlocksCheck blocks);

    // Whether a sequence has begun and not ended.
    bool mid_sequence() const { return continuations_ != 0; }

    // The bytes of the sequence under way, or of the last one taken, lead included.
    unsigned char sequence_length() const { return length_; }

  private:
    bool take_lead(unsigned char lead);
    bool take_scalar(const unsigned char* at, const unsigned char* end);

    unsigned char continuations_ = 0;
    unsigned char length_ = 0;
    unsigned char next_lowest_ = 0x80;
    unsigned char next_highest_ = 0xBF;
};
