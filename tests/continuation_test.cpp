// Table rows as the row writer lays them out, against rows laid out with the C library's printf,
// which shares no code with the program's number texts: every kind of end a table can show,
// from zero terms to terms of every width widened by every kind of deviation, and counters
// carrying into new digits up to the largest quantity.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "continuation.hpp"
#include "expected_text.hpp"
#include "number_text.hpp"
#include "number_text_reference.hpp"
#include "sequence_rules.hpp"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

std::string printf_row(Int128 counter, double minus, double plus) {
    return row(integer_text(counter), printf_fixed(minus, 2), printf_fixed(plus, 2));
}

TEST(TableRows, RepeatedEndsKeepTheirPlaceAsTheCounterWidens) {
    TableRows rows(8);
    const double wide = 0x1p127;
    EXPECT_EQ(rows.next_row(wide, -wide), printf_row(8, wide, -wide));
    for (Int128 counter = 9; counter <= 12; ++counter)
        EXPECT_EQ(rows.repeat_row(), printf_row(counter, wide, -wide));
    EXPECT_EQ(rows.next_row(0.0, 0.0), printf_row(13, 0.0, 0.0));
    for (Int128 counter = 14; counter <= 101; ++counter)
        EXPECT_EQ(rows.repeat_row(), printf_row(counter, 0.0, 0.0));
    EXPECT_EQ(rows.next_row(-0.0, 0.0), printf_row(102, -0.0, 0.0));
    EXPECT_EQ(rows.repeat_row(), printf_row(103, -0.0, 0.0));
}

TEST(TableRows, LayOutTheSampleRows) {
    TableRows rows(1);
    EXPECT_EQ(rows.next_row(3, 3),
              " 1:" + std::string(33, ' ') + "3.00 - 3.00" + std::string(32, ' ') + "\n");
    EXPECT_EQ(rows.next_row(11.38, 14.63), printf_row(2, 11.38, 14.63));
    EXPECT_EQ(rows.next_row(-0.0, 0x1p128), printf_row(3, -0.0, 0x1p128));
    EXPECT_EQ(rows.next_row(nan, -inf), printf_row(4, nan, -inf));
    const double largest = std::numeric_limits<double>::max();
    TableRows widest(int128_max);  // the widest row of all
    EXPECT_EQ(widest.next_row(-largest, -largest), printf_row(int128_max, -largest, -largest));
}

// A random end of a range: mostly a term of any width, both signs, widened by a deviation of
// any kind and rounded as the table rounds it; sometimes any double at all.
struct EndPair {
    double minus;
    double plus;
};

EndPair random_ends(std::mt19937_64& random) {
    if (random() % 8 == 0) {
        const double minus = std::bit_cast<double>(random());
        return {minus, random() % 2 ? minus : std::bit_cast<double>(random())};
    }
    const auto magnitude = (UInt128{random()} << 64 | random()) >> (random() % 128);
    const Int128 term = random() % 16 == 0 ? 0
                        : random() % 2     ? static_cast<Int128>(magnitude >> 1)
                                           : -static_cast<Int128>(magnitude >> 1);
    const double value = to_double(term);
    const double deviations[] = {0,
                                 0.125,
                                 -1,
                                 1,
                                 inf,
                                 -inf,
                                 nan,
                                 std::ldexp(static_cast<double>(random() % 2000) - 1000, -12),
                                 std::ldexp(static_cast<double>(random() >> 11), -53),
                                 static_cast<double>(random() % 20000) / 100.0 - 100.0};
    const double deviation = deviations[random() % std::size(deviations)];
    return {round_places(value * (1.0 - deviation), 2), round_places(value * (1.0 + deviation), 2)};
}

TEST(TableRows, EqualPrintfOnRandomEndsAndCounters) {
    std::mt19937_64 random(20261220);
    // Counters from the table's first row, from below each carry into a new digit, and from
    // below the largest quantity.
    std::vector<Int128> starts = {1, int128_max - 40};
    for (Int128 power = 10; power <= int128_max / 10; power *= 10)
        starts.push_back(power - 3);
    int mismatches = 0;
    for (Int128 start : starts) {
        const int count = start == 1 ? 150'000 : start == int128_max - 40 ? 41 : 2'000;
        TableRows rows(start);
        EndPair ends{};
        for (int i = 0; i < count; ++i) {
            // A row often repeats the ends of the row before it, laid out anew or kept.
            const bool repeat = i > 0 && random() % 4 == 0;
            if (!repeat) ends = random_ends(random);
            const std::string expected = printf_row(start + i, ends.minus, ends.plus);
            const std::string row(repeat && random() % 2 == 0
                                      ? rows.repeat_row()
                                      : rows.next_row(ends.minus, ends.plus));
            if (row != expected && ++mismatches <= 5)
                ADD_FAILURE() << std::hexfloat << ends.minus << " " << ends.plus << "\n"
                              << row << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
