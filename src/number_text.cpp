#include "number_text.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "number_text/decimal_digits.hpp"
#include "number_text/fixed_exact.hpp"
#include "number_text/fixed_fast.hpp"
#include "number_text/shortest_exact.hpp"
#include "number_text/shortest_fast.hpp"

namespace {

constexpr std::string_view not_a_number = "NaN";
constexpr std::string_view infinity = "inf";

// Every double text but NaN's begins with the sign; returns the buffer's next free place.
char* write_sign(char* out, double x) {
    if (std::signbit(x)) *out++ = '-';
    return out;
}

char* write_text(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

std::string shortest_text(double x) {
    if (std::isnan(x)) return std::string(not_a_number);
    char buffer[400];
    char* out = write_sign(buffer, x);
    const double magnitude = std::fabs(x);
    if (std::isinf(magnitude)) {
        out = write_text(out, infinity);
    } else if (magnitude == 0) {
        *out++ = '0';
    } else if (char* end = shortest_fast(magnitude, out)) {
        out = end;
    } else {
        out = shortest_exact(magnitude, out);
    }
    return std::string(buffer, out);
}

std::string fixed_text(double x, int places) {
    if (std::isnan(x)) return std::string(not_a_number);
    if (places < 0) places = 0;
    const double magnitude = std::fabs(x);
    if (places > max_fast_places) {  // never in the dialogue, which asks for two places
        std::string text(1 + fixed_exact_length(places), '\0');
        char* out = write_sign(text.data(), x);
        char* end =
            std::isinf(magnitude) ? write_text(out, infinity) : fixed_exact(magnitude, places, out);
        text.resize(static_cast<std::size_t>(end - text.data()));
        return text;
    }
    char buffer[1 + fixed_exact_length(max_fast_places)];
    char* out = write_sign(buffer, x);
    if (std::isinf(magnitude)) {
        out = write_text(out, infinity);
    } else if (char* end = fixed_fast(magnitude, places, out)) {
        out = end;
    } else {
        out = fixed_exact(magnitude, places, out);
    }
    return std::string(buffer, out);
}

std::string integer_text(Int128 n) {
    char buffer[48];
    char* out = buffer;
    if (n < 0) *out++ = '-';
    // Negating in unsigned arithmetic gives |n| even for -2^127.
    const UInt128 magnitude =
        n < 0 ? UInt128{0} - static_cast<UInt128>(n) : static_cast<UInt128>(n);
    return std::string(buffer, write_digits(out, magnitude));
}

void append_padded(std::string& out, std::string_view text, std::size_t width,
                   Alignment alignment) {
    const std::size_t spaces = text.size() < width ? width - text.size() : 0;
    if (alignment == Alignment::right) out.append(spaces, ' ');
    out += text;
    if (alignment == Alignment::left) out.append(spaces, ' ');
}

std::string pad_field(std::string_view text, std::size_t width, Alignment alignment) {
    std::string out;
    out.reserve(text.size() < width ? width : text.size());
    append_padded(out, text, width, alignment);
    return out;
}
