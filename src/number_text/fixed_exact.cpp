/*
 * Hands the fixed form to one bounded std::to_chars call.
 */
#include "number_text/fixed_exact.hpp"

#include <cassert>
#include <charconv>
#include <cmath>

char* fixed_exact(double magnitude, int places, char* out) {
    assert(std::isfinite(magnitude) && magnitude >= 0 && places >= 0);
    // 309 digits, the point and the places just fit the bound; no terminator is written.
    return std::to_chars(out, out + fixed_exact_length(places), magnitude, std::chars_format::fixed,
                         places)
        .ptr;
}
