#include "common.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

constexpr Int128 pow2(int n) {
    return static_cast<Int128>(UInt128{1} << n);
}

TEST(WrappingArithmetic, WrapsAtTheEndsOfTheRange) {
    EXPECT_TRUE(wrapping_add(int128_max, 1) == int128_min);
    EXPECT_TRUE(wrapping_sub(int128_min, 1) == int128_max);
    EXPECT_TRUE(wrapping_abs(int128_min) == int128_min);
    EXPECT_TRUE(wrapping_abs(-5) == 5);
    EXPECT_TRUE(wrapping_add(3, -7) == -4);
}

TEST(CheckedArithmetic, ReportsOverflowOnlyOutsideTheRange) {
    EXPECT_FALSE(checked_add(int128_max, 1).has_value());
    EXPECT_FALSE(checked_sub(int128_min, 1).has_value());
    EXPECT_FALSE(checked_sub(0, int128_min).has_value());
    EXPECT_TRUE(checked_add(int128_max, int128_min) == Int128{-1});
    EXPECT_TRUE(checked_sub(-1, int128_max) == int128_min);
}

TEST(ToDouble, RoundsToNearestWithTiesToEven) {
    EXPECT_EQ(to_double(pow2(53) + 1), 9007199254740992.0);  // tie, even below
    EXPECT_EQ(to_double(pow2(53) + 3), 9007199254740996.0);  // tie, even above
    EXPECT_EQ(to_double(pow2(100) + pow2(47) + 1), std::ldexp(1.0, 100) + std::ldexp(1.0, 48));
    EXPECT_EQ(to_double(int128_min), -std::ldexp(1.0, 127));
    EXPECT_EQ(to_double(int128_max), std::ldexp(1.0, 127));
    EXPECT_EQ(to_double(-7), -7.0);
    // Around the ends of the 64-bit range, where the conversion changes method.
    EXPECT_EQ(to_double(pow2(63) - 1), std::ldexp(1.0, 63));
    EXPECT_EQ(to_double(pow2(63)), std::ldexp(1.0, 63));
    EXPECT_EQ(to_double(-pow2(63)), -std::ldexp(1.0, 63));
    EXPECT_EQ(to_double(-pow2(63) - 1), -std::ldexp(1.0, 63));
    EXPECT_EQ(to_double(pow2(63) + pow2(10) + 1), std::ldexp(1.0, 63) + std::ldexp(1.0, 11));
}

// Against the compiler's own conversion of a 128-bit integer: every bit width, both signs, and
// exact ties of the rounding (a 53-bit significand and half a unit below it) with their
// neighbours.
TEST(ToDouble, AgreesWithTheCompilersConversion) {
    const auto expect_agreement = [](Int128 x) {
        ASSERT_EQ(to_double(x), static_cast<double>(x)) << static_cast<double>(x);
    };
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 1'000'000; ++i) {
        const auto x =
            static_cast<Int128>((UInt128{random()} << 64 | random()) >> (random() % 128));
        const int unit = static_cast<int>(random() % 74) + 1;  // the last place's, up to 2^127
        const UInt128 significand = UInt128{random() >> 11 | std::uint64_t{1} << 52};
        const auto tie = static_cast<Int128>(significand << unit | UInt128{1} << (unit - 1));
        for (const Int128 y :
             {x, wrapping_sub(0, x), wrapping_add(x, 1), tie, tie - 1, tie + 1, -tie})
            expect_agreement(y);
    }
}

TEST(RoundPlaces, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(round_places(11.375, 2), 11.38);
    EXPECT_EQ(round_places(-11.375, 2), -11.38);
    EXPECT_EQ(round_places(12.5, 0), 13.0);
    EXPECT_EQ(round_places(-28.571428571428573, 2), -28.57);
    EXPECT_EQ(round_places(1.0 / 3.0, 2), 0.33);
}

TEST(RoundPlaces, KeepsTheSignOfZeroAndPassesSpecialValues) {
    double tiny_negative = round_places(-0.001, 2);
    EXPECT_EQ(tiny_negative, 0.0);
    EXPECT_TRUE(std::signbit(tiny_negative));
    EXPECT_FALSE(std::signbit(round_places(0.001, 2)));
    EXPECT_TRUE(std::isnan(round_places(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(round_places(-std::numeric_limits<double>::infinity(), 2),
              -std::numeric_limits<double>::infinity());
}

TEST(TableRule, IsTheEightyOneByteLine) {
    ASSERT_EQ(table_rule.size(), 81u);
    EXPECT_EQ(table_rule.substr(0, 3), "--|");
    EXPECT_EQ(table_rule[41], '|');
    EXPECT_EQ(table_rule.back(), '\n');
}

}  // namespace
