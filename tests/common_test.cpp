#include "common.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Every product and quotient is rounded to a double where it is made, as on x86-64, whatever unit
// computes it: (1 + 2^-30)^2 = 1 + 2^-29 + 2^-60 keeps its last term only in a wider format.
TEST(DoubleArithmetic, RoundsEveryResultToADouble) {
    volatile double factor = 1.0 + 0x1p-30;
    const double product = factor * factor;
    EXPECT_EQ(product - 1.0, 0x1p-29);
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
