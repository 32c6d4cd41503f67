// The exact method of the fixed form, for every finite magnitude and any number of places:
// std::to_chars with a precision rounds the exact binary value, half to even, and writes every
// digit of the integer part, which is what the fixed form asks for.
#pragma once

#include <string>

// Appends the magnitude with `places` decimals to `text`.
void append_fixed_exact(std::string& text, double magnitude, int places);
