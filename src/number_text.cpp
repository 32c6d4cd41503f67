#include "number_text.hpp"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "number_text/decimal_digits.hpp"
#include "number_text/fixed_exact.hpp"
#include "number_text/fixed_fast.hpp"
#include "number_text/shortest_exact.hpp"
#include "number_text/shortest_fast.hpp"

// The fast path's text is at most max_fast_fixed_text characters long and is preceded by the
// digits' scratch, all inside the room; a sign before it takes one of the scratch's places.
static_assert(fixed_text_scratch >= digits_scratch);
static_assert(max_fast_fixed_text + 1 + digits_scratch <= max_fixed_text(0));

namespace {

constexpr std::string_view not_a_number = "NaN";
constexpr std::string_view infinity = "inf";

// Every double text but NaN's begins with the sign; returns the buffer's next free place.
char* write_sign(char* out, double x) {
    if (std::signbit(x)) *out++ = '-';
    return out;
}

char* copy_word(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* copy_word_backwards(char* end, std::string_view text) {
    return static_cast<char*>(std::memcpy(end - text.size(), text.data(), text.size()));
}

// The exact method's text, which it writes forwards, written apart and copied to end at `end`.
char* fixed_exact_backwards(char* end, double magnitude, int places) {
    if (places <= max_fast_places) {
        char text[fixed_exact_length(max_fast_places)];
        return copy_word_backwards(end, {text, fixed_exact(magnitude, places, text)});
    }
    std::string text(fixed_exact_length(places), '\0');
    return copy_word_backwards(end, {text.data(), fixed_exact(magnitude, places, text.data())});
}

}  // namespace

std::string shortest_text(double x) {
    if (std::isnan(x)) return std::string(not_a_number);
    char buffer[1 + max_shortest_length];
    char* out = write_sign(buffer, x);
    const double magnitude = std::fabs(x);
    if (std::isinf(magnitude)) {
        out = copy_word(out, infinity);
    } else if (magnitude == 0) {
        *out++ = '0';
    } else if (char* end = shortest_fast(magnitude, out)) {
        out = end;
    } else {
        out = shortest_exact(magnitude, out);
    }
    return std::string(buffer, out);
}

char* write_fixed_text_backwards(char* end, double x, int places) {
    assert(places >= 0);
    if (std::isnan(x)) return copy_word_backwards(end, not_a_number);
    const double magnitude = std::fabs(x);
    if (std::isinf(magnitude)) {
        end = copy_word_backwards(end, infinity);
    } else if (char* begin = fixed_fast_backwards(magnitude, places, end)) {
        end = begin;
    } else {
        end = fixed_exact_backwards(end, magnitude, places);
    }
    if (std::signbit(x)) *--end = '-';
    return end;
}

char* write_integer_text(char* out, Int128 n) {
    if (n < 0) *out++ = '-';
    // Negating in unsigned arithmetic gives |n| even for -2^127.
    const UInt128 magnitude =
        n < 0 ? UInt128{0} - static_cast<UInt128>(n) : static_cast<UInt128>(n);
    return write_digits(out, magnitude);
}
