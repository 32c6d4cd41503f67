// The rules: the choice of rule and the deviation under each, the roundings to places and the sum
// rounded once, and the compiler flags that the rules' doubles rely on.
#include "sequence_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ios>
#include <limits>
#include <random>

#include "case_names.hpp"
#include "number_text_reference.hpp"

namespace {

struct RuleCase {
    const char* name;
    Int128 first;
    Int128 second;
    Int128 third;
    Rule rule;
    double deviation;
};

const Int128 max = int128_max;
const Int128 min = int128_min;
const double inf = std::numeric_limits<double>::infinity();

class RuleChoice : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleChoice, PicksTheNearerRuleAndItsDeviation) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(classify(c.first, c.second, c.third), c.rule);
    EXPECT_EQ(deviation_from(c.rule, c.first, c.second, c.third), c.deviation);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RuleChoice,
    testing::Values(
        RuleCase{"Sum", 1, 1, 2, Rule::additive, 0.0},
        RuleCase{"NearTheSum", 3, 5, 7, Rule::additive, 0.125},
        RuleCase{"Difference", 10, 3, 7, Rule::subtractive, 0.0},
        // Equally near both: additive.
        RuleCase{"Tie", 5, 0, 5, Rule::additive, 0.0},
        // Under the subtractive rule the third term's sign does not count, and a third term
        // smaller than the difference gives a negative deviation, down to -1.
        RuleCase{"DifferenceNegated", 10, 3, -7, Rule::subtractive, 0.0},
        RuleCase{"BelowTheDifference", 10, 3, 5, Rule::subtractive, 5.0 / 7.0 - 1.0},
        RuleCase{"BelowANegativeDifference", 12, 34, 5, Rule::subtractive, 5.0 / 22.0 - 1.0},
        RuleCase{"ZeroThird", 9, 2, 0, Rule::subtractive, -1.0},
        // Over a zero sum or difference: an infinity, or 0 where IEEE division gives NaN.
        RuleCase{"ZeroSum", 2, -2, 1, Rule::additive, inf},
        RuleCase{"AllZero", 0, 0, 0, Rule::additive, 0.0},
        RuleCase{"ZeroDifference", 3, 3, 1, Rule::subtractive, inf},
        RuleCase{"ZeroDifferenceAndThird", 3, 3, 0, Rule::subtractive, 0.0},
        // The distances wrap around: a sum that leaves the range counts as the nearer, and its
        // deviation is taken from the wrapped sum.
        RuleCase{"SumWrapsAboveTheRange", max, 1, 0, Rule::additive, 1.0},
        RuleCase{"SumWrapsBelowTheRange", min, -1, 0, Rule::additive, 1.0},
        RuleCase{"DifferenceWrapsBelowTheRange", min, 1, 0, Rule::additive, 1.0}),
    case_name);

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
