#include "number_text.hpp"

// Placeholder until the exact conversions land.
std::string shortest_text(double) {
    return "?";
}
std::string fixed_text(double, int) {
    return "?";
}
std::string integer_text(Int128) {
    return "?";
}
std::string pad_field(std::string_view text, std::size_t width, Alignment alignment) {
    std::string out(text);
    if (out.size() < width) {
        std::string spaces(width - out.size(), ' ');
        out = alignment == Alignment::right ? spaces + out : out + spaces;
    }
    return out;
}
