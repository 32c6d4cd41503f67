// The arithmetic helpers of the rules: rounding to places and the sum rounded once, and the
// compiler flags that the rules' doubles rely on.
#include "sequence_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ios>
#include <limits>
#include <random>

#include "number_text_reference.hpp"

namespace {

// The link flags make every product and quotient a double where it is made, as on x86-64, also
// where the x87 unit computes them (-mpc64 on 32-bit x86 without SSE2):
// (1 + 2^-30)^2 = 1 + 2^-29 + 2^-60 keeps its last term only in a wider format.
TEST(ToolchainFlags, RoundEveryProductToADouble) {
    volatile double factor = 1.0 + 0x1p-30;
    const double product = factor * factor;
    EXPECT_EQ(product - 1.0, 0x1p-29);
}

// 1 - x for x from 2^-33 to 2^-32, a sum whose operands' exponents lie 33 apart and that falls
// below the larger one's binade, in every order and sign: rounded once, as the exact difference of
// integers 2^85 - X rounded by another road.
TEST(RoundedSum, RoundsOnceAcrossAGapOf33Exponents) {
    std::mt19937_64 random(20261230);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t significand = random() >> 11 | std::uint64_t{1} << 52;
        volatile double x = std::ldexp(static_cast<double>(significand), -85);
        const double expected =
            std::ldexp(reference_double((Int128{1} << 85) - Int128{significand}), -85);
        ASSERT_EQ(rounded_sum(1.0, -x), expected) << std::hexfloat << x;
        ASSERT_EQ(rounded_sum(-x, 1.0), expected) << std::hexfloat << x;
        ASSERT_EQ(rounded_sum(x, -1.0), -expected) << std::hexfloat << x;
        ASSERT_EQ(rounded_sum(-1.0, x), -expected) << std::hexfloat << x;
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

}  // namespace
