// The exact method of the fixed form, for every finite magnitude and any number of places:
// std::to_chars with a precision rounds the exact binary value, half to even, and writes every
// digit of the integer part, which is what the fixed form asks for.
#pragma once

#include <cstddef>

// The room the text of a finite magnitude needs: the largest double has 309 integer digits.
constexpr std::size_t fixed_exact_length(int places) {
    return 310 + static_cast<std::size_t>(places);
}

// Writes the magnitude with `places` decimals, at most fixed_exact_length(places) characters,
// and returns the end.
char* fixed_exact(double magnitude, int places, char* out);
