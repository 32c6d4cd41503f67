// The number texts against independent references: a table of worked cases, millions of seeded
// random values against the C library's printf and the standard library's to_chars, and
// constructed exact ties against a big-integer reference, where the libraries decide otherwise.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "number_text.hpp"
#include "number_text/decimal_digits.hpp"
#include "number_text_reference.hpp"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// The text, `count` zeros, then the tail. (Concatenating a literal with a temporary string trips a
// false -Wrestrict in g++ 12 once the library's calls are fortified.)
std::string with_zeros(std::string text, std::size_t count, std::string_view tail = "") {
    text.append(count, '0');
    text.append(tail);
    return text;
}

// The fixed text as the table writes it: backwards, to end at its field's end.
std::string fixed_text(double x, int places) {
    std::string buffer(max_fixed_text(places), '\0');
    char* const end = buffer.data() + buffer.size();
    return std::string(write_fixed_text_backwards(end, x, places), end);
}

struct Case {
    double x;
    std::string expected;
};

class Shortest : public testing::TestWithParam<Case> {};
TEST_P(Shortest, WritesTheExpectedText) {
    EXPECT_EQ(shortest_text(GetParam().x), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Examples, Shortest,
    testing::Values(Case{0.0, "0"}, Case{-0.0, "-0"}, Case{12.5, "12.5"}, Case{100, "100"},
                    Case{0.1, "0.1"}, Case{0.5, "0.5"}, Case{25, "25"}, Case{-28.57, "-28.57"},
                    Case{1e21, with_zeros("1", 21)}, Case{1e300, with_zeros("1", 300)},
                    Case{1e-7, "0.0000001"}, Case{5e-324, with_zeros("0.", 323, "5")},
                    Case{0x1p49 + 0.25, "562949953421312.3"},
                    Case{-(0x1p49 + 0.25), "-562949953421312.3"}, Case{0x1p53, "9007199254740992"},
                    Case{0x1p54 + 4, "18014398509481988"},
                    Case{std::numeric_limits<double>::max(), with_zeros("17976931348623157", 292)},
                    Case{0.3, "0.3"}, Case{1.0 / 3, "0.3333333333333333"},
                    Case{2.2250738585072014e-308, with_zeros("0.", 307, "22250738585072014")},
                    Case{inf, "inf"}, Case{-inf, "-inf"}, Case{nan, "NaN"}, Case{-nan, "NaN"}));

class Fixed : public testing::TestWithParam<Case> {};
TEST_P(Fixed, WritesTheExpectedText) {
    EXPECT_EQ(fixed_text(GetParam().x, 2), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Examples, Fixed,
    testing::Values(Case{3, "3.00"}, Case{11.375, "11.38"}, Case{0.125, "0.12"},
                    Case{0.375, "0.38"}, Case{9.999, "10.00"}, Case{2.675, "2.67"},
                    Case{-0.001, "-0.00"}, Case{-0.0, "-0.00"}, Case{0.0, "0.00"},
                    Case{0.005, "0.01"}, Case{-14.625, "-14.62"}, Case{5e-324, "0.00"},
                    Case{0x1p127, "170141183460469231731687303715884105728.00"},
                    Case{-0x1p127, "-170141183460469231731687303715884105728.00"},
                    Case{0x1p128, "340282366920938463463374607431768211456.00"},
                    Case{1e23, "99999999999999991611392.00"},
                    Case{std::numeric_limits<double>::max(),
                         "17976931348623157081452742373170435679807056752584499659891747680315726"
                         "07800285387605895586327668781715404589535143824642343213268894641827684"
                         "67546703537516986049910576551282076245490090389328944075868508455133942"
                         "30458323690322294816580855933212334827479782620414472316873817718091929"
                         "9881250404026184124858368.00"},
                    Case{inf, "inf"}, Case{-inf, "-inf"}, Case{nan, "NaN"}, Case{-nan, "NaN"}));

TEST(FixedPlaces, OtherCountsOfPlaces) {
    EXPECT_EQ(fixed_text(2.5, 0), "2");
    EXPECT_EQ(fixed_text(3.5, 0), "4");
    EXPECT_EQ(fixed_text(0.0625, 3), "0.062");
    EXPECT_EQ(fixed_text(1.5, 19), "1.5000000000000000000");
    EXPECT_EQ(fixed_text(0.1, 25), "0.1000000000000000055511151");
    EXPECT_EQ(fixed_text(0x1.fffffffffffffp-65, 19), "0.0000000000000000001");
}

// Every count of places up to beyond the fast path's 19, on values from far below one unit of
// the last place to far above the 128-bit range, and around the bounds of the fast path's ways:
// 2^52, where the scaled magnitudes end and the integers begin, and 2^128, where the fast path
// gives up; of either sign.
TEST(FixedPlaces, EqualsPrintfForEveryCount) {
    std::mt19937_64 random(20261219);
    for (int places = 0; places <= 24; ++places) {
        for (int i = 0; i < 40'000; ++i) {
            const double x = std::ldexp(static_cast<double>(random() >> 11),
                                        static_cast<int>(random() % 300) - 200);
            const std::string text = fixed_text(x, places);
            ASSERT_EQ(text, printf_fixed(x, places)) << std::hexfloat << x;
            ASSERT_EQ(fixed_text(-x, places), "-" + text) << std::hexfloat << x;
        }
        for (const double bound : {0x1p52, 0x1p128}) {
            double x = bound;
            for (int i = 0; i < 50; ++i)
                x = std::nextafter(x, 0.0);
            for (int i = 0; i < 100; ++i, x = std::nextafter(x, inf)) {
                ASSERT_EQ(fixed_text(-x, places), printf_fixed(-x, places)) << std::hexfloat << x;
            }
        }
    }
}

TEST(IntegerText, WritesEveryDigit) {
    EXPECT_EQ(integer_text(0), "0");
    EXPECT_EQ(integer_text(1), "1");
    EXPECT_EQ(integer_text(-1), "-1");
    EXPECT_EQ(integer_text(Int128{1} << 64), "18446744073709551616");
    EXPECT_EQ(integer_text(int128_max), "170141183460469231731687303715884105727");
    EXPECT_EQ(integer_text(int128_min), "-170141183460469231731687303715884105728");
}

TEST(IntegerText, EveryDigitCountAtItsBoundaries) {
    Int128 power = 1;
    for (std::size_t digits = 1; digits <= 38; ++digits) {
        power *= 10;
        EXPECT_EQ(integer_text(power - 1), std::string(digits, '9'));
        std::string text = "1";
        text.append(digits, '0');
        EXPECT_EQ(integer_text(power), text);
        EXPECT_EQ(integer_text(-power), "-" + text);
    }
}

// The stated preconditions are asserted in the builds that keep assertions: the debug build and
// the sanitizer builds.
TEST(NumberTextContracts, AreCheckedWhereAssertionsAreOn) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#else
    std::array<char, max_fixed_text(0)> text;
    EXPECT_DEATH(write_fixed_text_backwards(text.end(), 1.0, -1), "places >= 0");
    std::uint64_t n = 1;
    EXPECT_DEATH(write_low_digits_backwards(text.end(), n, 20), "count <= 19");
#endif
}

// Three kinds of value, a third each: uniform random bit patterns, table-like terms (integers
// up to 2^128 times factors near 1) and values with two decimals.
double random_value(std::mt19937_64& random, std::uint64_t index) {
    switch (index % 3) {
        case 0:
            return std::bit_cast<double>(random());
        case 1: {
            const double term = std::ldexp(static_cast<double>(random() >> 11), random() % 76);
            const double factor = 1.0 + std::ldexp(static_cast<double>(random() >> 11), -60);
            return (random() & 1) ? -term * factor : term * factor;
        }
        default:
            return static_cast<double>(static_cast<std::int64_t>(random() >> (random() % 64))) /
                   100.0;
    }
}

// Under an emulator, which runs these ten to thirty times slower, a sixth as many.
#ifdef TARVELLE_EMULATOR
constexpr std::uint64_t property_count = 500'000;
#else
constexpr std::uint64_t property_count = 3'000'000;
#endif

TEST(FixedProperty, EqualsPrintfOnMillionsOfValues) {
    std::mt19937_64 random(20261215);
    std::uint64_t mismatches = 0;
    for (std::uint64_t i = 0; i < property_count; ++i) {
        const double x = random_value(random, i);
        const std::string ours = fixed_text(x, 2);
        if (ours != printf_fixed(x, 2) && ++mismatches <= 5)
            ADD_FAILURE() << std::hexfloat << x << ": " << ours << " vs " << printf_fixed(x, 2);
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST(ShortestProperty, ReadsBackAndMatchesToCharsBarTies) {
    std::mt19937_64 random(20261216);
    std::uint64_t mismatches = 0;
    std::uint64_t ties = 0;
    for (std::uint64_t i = 0; i < property_count; ++i) {
        const double x = random_value(random, i);
        if (!std::isfinite(x) || x == 0) continue;
        const std::string ours = shortest_text(x);
        const std::string sign = x < 0 ? "-" : "";
        const std::string library = sign + library_shortest(std::fabs(x));
        bool good = std::strtod(ours.c_str(), nullptr) == x && ours.size() == library.size();
        if (good && ours != library) {
            // Only an exact tie may differ, and then towards the larger magnitude.
            const ShortestReference reference = reference_shortest(std::fabs(x));
            good = reference.tie && ours == sign + reference.text;
            ++ties;
        }
        if (!good && ++mismatches <= 5)
            ADD_FAILURE() << std::hexfloat << x << ": " << ours << " vs " << library;
    }
    EXPECT_EQ(mismatches, 0u);
    RecordProperty("ties", static_cast<int>(ties));
}

TEST(ShortestProperty, EqualsTheBigIntegerReference) {
    std::mt19937_64 random(20261217);
    for (std::uint64_t i = 0; i < 20'000; ++i) {
        const double x = std::fabs(random_value(random, i));
        if (!std::isfinite(x) || x == 0) continue;
        ASSERT_EQ(shortest_text(x), reference_shortest(x).text) << std::hexfloat << x;
    }
}

// Values odd × 2^-k whose exact decimal, odd × 5^k × 10^-k, has 14 to 19 digits ending in 5:
// many lie exactly halfway between the two nearest shortest candidates, and the rest border on
// that case from both sides.
TEST(ShortestTies, GoToTheLargerMagnitude) {
    std::mt19937_64 random(20261218);
    int ties = 0;
    for (int k = 1; k <= 30; ++k) {
        const double five_power = std::pow(5.0, k);
        const double lowest = std::max(1e13 / five_power, 1.0);
        const double highest = std::min(1e19 / five_power, 0x1p53);
        if (lowest >= highest) continue;
        std::uniform_real_distribution<double> range(std::log(lowest), std::log(highest));
        for (int i = 0; i < 400; ++i) {
            const auto odd = static_cast<std::uint64_t>(std::exp(range(random))) | 1;
            const double x = std::ldexp(static_cast<double>(odd), -k);
            const ShortestReference reference = reference_shortest(x);
            ties += reference.tie;
            ASSERT_EQ(shortest_text(x), reference.text) << std::hexfloat << x;
            ASSERT_EQ(shortest_text(-x), "-" + reference.text) << std::hexfloat << x;
        }
    }
    EXPECT_GT(ties, 1000);
}

}  // namespace
