// Eight bytes as a double, through both double texts:
// - the fixed text with two places, written backwards as the table writes it, equals the C
//   library's "%.2f", which also rounds the exact binary value half to even and writes every
//   integer digit; only NaN is spelled differently ("NaN", never signed);
// - shortest_text(x) has no exponent and no trailing zeros after a point, reads back (strtod) as
//   the same double, sign of zero included, and has no more significant digits than the shortest
//   round trip of std::to_chars.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "number_text.hpp"

namespace {

void require(bool holds, const char* what, double x, const std::string& text) {
    if (holds) return;
    std::fprintf(stderr, "number text: %s for %a (%.17g): \"%s\"\n", what, x, x, text.c_str());
    std::abort();
}

std::string fixed_text(double x) {
    char text[max_fixed_text(2)];
    char* const end = text + sizeof text;
    return std::string(write_fixed_text_backwards(end, x, 2), end);
}

std::string reference_fixed(double x) {
    if (std::isnan(x)) return "NaN";
    // The largest double has 309 integer digits.
    char text[400];
    std::snprintf(text, sizeof text, "%.2f", x);
    return text;
}

// The digits from the first to the last nonzero one, ignoring sign, point and any exponent.
std::size_t significant_digits(std::string_view text) {
    text = text.substr(0, text.find_first_of("eE"));
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    return digits.find_last_not_of('0') - first + 1;
}

bool is_plain_decimal(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos)
        return false;
    std::size_t point = text.find('.');
    if (point == std::string_view::npos) return true;
    return point > 0 && text.find('.', point + 1) == std::string_view::npos && text.back() != '0' &&
           text.back() != '.';
}

bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void check_shortest(double x) {
    std::string text = shortest_text(x);
    if (std::isnan(x)) {
        require(text == "NaN", "NaN not written NaN", x, text);
        return;
    }
    if (std::isinf(x)) {
        require(text == (x < 0 ? "-inf" : "inf"), "infinity misspelled", x, text);
        return;
    }
    require(is_plain_decimal(text), "shortest text not a plain decimal", x, text);
    char* end = nullptr;
    double back = std::strtod(text.c_str(), &end);
    require(*end == '\0' && same_bits(back, x), "shortest text does not read back", x, text);
    char shortest[64];
    std::to_chars_result to_chars = std::to_chars(shortest, shortest + sizeof shortest, x);
    std::string_view reference(shortest, static_cast<std::size_t>(to_chars.ptr - shortest));
    require(significant_digits(text) <= significant_digits(reference),
            "more digits than the shortest round trip", x, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double x;
    if (size != sizeof x) return 0;
    std::memcpy(&x, data, sizeof x);
    std::string fixed = fixed_text(x);
    require(fixed == reference_fixed(x), "fixed text differs from %.2f", x, fixed);
    check_shortest(x);
    return 0;
}
