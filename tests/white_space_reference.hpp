// Unicode's White_Space property as its property list gives it, in ranges, with the line feed,
// which ends a line, left out: the reference that the tests and the fuzz targets hold the
// scanner's own table, its tests and its lane forms to.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

inline bool is_reference_white_space(char32_t c) {
    constexpr std::pair<char32_t, char32_t> ranges[] = {
        {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0}, {0x1680, 0x1680},
        {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
    };
    return c != U'\n' && std::any_of(std::begin(ranges), std::end(ranges),
                                     [c](const auto& r) { return c >= r.first && c <= r.second; });
}

// Every code point of the reference, in order.
inline std::vector<char32_t> reference_white_space() {
    std::vector<char32_t> all;
    for (char32_t c = 0; c <= 0x3000; ++c)
        if (is_reference_white_space(c)) all.push_back(c);
    return all;
}
