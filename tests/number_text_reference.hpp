// The number texts' test helpers. The reference for the shortest form is built the slow way and
// shares no code with the program's: for each digit count it takes the library's correctly
// rounded decimal and its two neighbours as the only candidates that can be nearest, and decides
// with exact big-integer arithmetic which of them lie in the rounding interval, which is nearest,
// and whether two tie. Used by the tests on values where the library references break ties
// differently by design. integer_text is no reference: it wraps the program's own integer text.
#pragma once

#include <string>

#include "int128.hpp"

struct ShortestReference {
    std::string text;  // the magnitude's shortest form, without a sign
    bool tie = false;  // two candidates were exactly equally near
};

// x must be finite and above zero.
ShortestReference reference_shortest(double x);

// The standard library's shortest digits (to_chars in scientific notation, which breaks ties to
// even) laid out without an exponent; x must be finite and above zero.
std::string library_shortest(double x);

// The fixed text with `places` decimals as the C library's printf writes it, with "NaN" for every
// NaN as the program writes it.
std::string printf_fixed(double x, int places);

// The program's integer text as a string, for messages and for the tests of that text.
std::string integer_text(Int128 n);

// The double nearest x by another road than the program's: the compiler's own conversion where it
// has a 128-bit type, elsewhere the C library's correctly rounded reading of the decimal text.
double reference_double(Int128 x);
