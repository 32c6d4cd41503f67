#include "number_text/fixed_exact.hpp"

#include <charconv>
#include <cstddef>

void append_fixed_exact(std::string& text, double magnitude, int places) {
    // The largest double has 309 integer digits; add the point and the places.
    const std::size_t start = text.size();
    text.resize(start + 310 + static_cast<std::size_t>(places));
    char* const begin = text.data() + start;
    char* const end =
        std::to_chars(begin, text.data() + text.size(), magnitude, std::chars_format::fixed, places)
            .ptr;
    text.resize(static_cast<std::size_t>(end - text.data()));
}
