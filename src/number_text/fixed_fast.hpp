// The fast path of the fixed form, in integer arithmetic. A magnitude of 2^52 or more is an
// integer, and its places are all zeros; it is written from its integer value, and the fast path
// gives up where that is 2^128 or more. Any smaller magnitude is scaled by 10^places and rounded,
// half to even on the exact remainder, which never fails: its significand, below 2^53, times at
// most 10^19 stays below 2^117. That covers every magnitude below 2^128, the table's whole range of
// ordinary terms, with up to 19 places; the fast path gives up on more places. It is kept for the
// table's ends, which cost far fewer instructions this way than by the exact method
// (bench/README.md, Number texts, rows "fixed, ours" and "fixed, exact").
#pragma once

inline constexpr int max_fast_places = 19;
// The longest text of the fast path: 39 digits, the point and the places.
inline constexpr int max_fast_fixed_text = 39 + 1 + max_fast_places;

// Writes the magnitude (finite, zero included) with `places` decimals backwards, so that it
// ends just before `end`, at most max_fast_fixed_text characters; returns where it begins, or
// nullptr. May change the digits' scratch before the text, as the digit writers do.
char* fixed_fast_backwards(double magnitude, int places, char* end);
