// The fast path of the fixed form: the exact value scaled by 10^places is rounded in 128-bit
// integer arithmetic, half to even on the exact remainder, whenever the rounded result fits in
// 128 bits. That covers every magnitude below 2^128 / 10^places, the table's whole range of
// ordinary terms. It gives up, returning nullptr, on larger magnitudes and on more than 19
// places.
#pragma once

inline constexpr int max_fast_places = 19;

// Writes the magnitude (finite, zero included) with `places` decimals and returns the end, at
// most 40 characters; or returns nullptr.
char* fixed_fast(double magnitude, int places, char* out);
