#include "number_text/fixed_exact.hpp"

#include <charconv>

char* fixed_exact(double magnitude, int places, char* out) {
    return std::to_chars(out, out + fixed_exact_length(places), magnitude, std::chars_format::fixed,
                         places)
        .ptr;
}
