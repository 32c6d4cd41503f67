/*
 * Checks 128-bit integer arithmetic and its conversion to double. Hand-worked values at the ends
 * of the range and at rounding ties come first, then random values whose conversion must equal
 * reference_double. Where the compiler has its own 128-bit type, the last test gives the same
 * operands to that type and to the two_word types, and two_word_of carries operands and results
 * across so that they can be compared. The generators have constant seeds, so a given build tries
 * the same values on each run.
 */
#include "int128.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "number_text.hpp"
#include "number_text_reference.hpp"

namespace {

// The shift is made in the unsigned type, where n may run from 0 to 127. A positive result needs n
// of at most 126, since 2^127 is the sign bit and turns into the minimum.
constexpr Int128 pow2(int n) {
    return static_cast<Int128>(UInt128{1} << n);
}

TEST(WrappingArithmetic, WrapsAtTheEndsOfTheRange) {
    EXPECT_TRUE(wrapping_add(int128_max, 1) == int128_min);
    EXPECT_TRUE(wrapping_sub(int128_min, 1) == int128_max);
    // The minimum's magnitude, 2^127, is one more than the maximum, so negating it wraps back to
    // itself.
    EXPECT_TRUE(wrapping_abs(int128_min) == int128_min);
    EXPECT_TRUE(wrapping_abs(-5) == 5);
    EXPECT_TRUE(wrapping_add(3, -7) == -4);
}

TEST(CheckedArithmetic, ReportsOverflowOnlyOutsideTheRange) {
    EXPECT_FALSE(checked_add(int128_max, 1).has_value());
    EXPECT_FALSE(checked_sub(int128_min, 1).has_value());
    // 0 - (-2^127) is 2^127, one above the maximum, while -1 - (2^127 - 1) below lands exactly on
    // the minimum.
    EXPECT_FALSE(checked_sub(0, int128_min).has_value());
    EXPECT_TRUE(checked_add(int128_max, int128_min) == Int128{-1});
    EXPECT_TRUE(checked_sub(-1, int128_max) == int128_min);
}

TEST(ToDouble, RoundsToNearestWithTiesToEven) {
    EXPECT_EQ(to_double(pow2(53) + 1), 9007199254740992.0);  // tie, even below
    EXPECT_EQ(to_double(pow2(53) + 3), 9007199254740996.0);  // tie, even above
    // Near 2^100 doubles are 2^48 apart, so 2^47 is half a step and the final 1 decides for
    // rounding up. A conversion that lost that low bit would see a tie and stay at the even 2^100.
    EXPECT_EQ(to_double(pow2(100) + pow2(47) + 1), std::ldexp(1.0, 100) + std::ldexp(1.0, 48));
    EXPECT_EQ(to_double(int128_min), -std::ldexp(1.0, 127));
    EXPECT_EQ(to_double(int128_max), std::ldexp(1.0, 127));
    EXPECT_EQ(to_double(-7), -7.0);
    // Around the ends of the 64-bit range, where the conversion changes method.
    EXPECT_EQ(to_double(pow2(63) - 1), std::ldexp(1.0, 63));
    EXPECT_EQ(to_double(pow2(63)), std::ldexp(1.0, 63));
    EXPECT_EQ(to_double(-pow2(63)), -std::ldexp(1.0, 63));
    EXPECT_EQ(to_double(-pow2(63) - 1), -std::ldexp(1.0, 63));
    // The same trap just above 64 bits: the step here is 2^11, 2^10 is half of it, and the 1 tips
    // it upwards.
    EXPECT_EQ(to_double(pow2(63) + pow2(10) + 1), std::ldexp(1.0, 63) + std::ldexp(1.0, 11));
}

// Every bit width, both signs, and exact ties of the rounding (a 53-bit significand and half a
// unit below it) with their neighbours.
TEST(ToDouble, AgreesWithAnIndependentConversion) {
    // ASSERT_EQ returns from this lambda only, so the loop goes on after a mismatch.
    const auto expect_agreement = [](Int128 x) {
        ASSERT_EQ(to_double(x), reference_double(x)) << integer_text(x);
    };
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 1'000'000; ++i) {
        const auto x =
            static_cast<Int128>((UInt128{random()} << 64 | random()) >> (random() % 128));
        const int unit = static_cast<int>(random() % 74) + 1;  // the last place's, up to 2^127
        // Forcing bit 52 makes the significand exactly 53 bits long. With unit at most 74, tie
        // stays below 2^127, so plain negation and steps of one cannot overflow; x can be at
        // either end of the range and needs the wrapping forms.
        const UInt128 significand = UInt128{random() >> 11 | std::uint64_t{1} << 52};
        const auto tie = static_cast<Int128>(significand << unit | UInt128{1} << (unit - 1));
        for (const Int128 y :
             {x, wrapping_sub(0, x), wrapping_add(x, 1), tie, tie - 1, tie + 1, -tie})
            expect_agreement(y);
    }
}

#ifdef __SIZEOF_INT128__
// The two-word integers against the native type, operation by operation, on operands of every
// width and at the ends of the range. This is where the two-word type meets a reference; on
// targets without the native type the rest of the suite runs on it.
__extension__ using Native = __int128;
__extension__ using NativeUnsigned = unsigned __int128;

two_word::Unsigned two_word_of(NativeUnsigned n) {
    return two_word::Unsigned::from_words(static_cast<std::uint64_t>(n >> 64),
                                          static_cast<std::uint64_t>(n));
}
// Going through the unsigned type hands over the bits unchanged: -1 becomes two words of all ones.
two_word::Signed two_word_of(Native n) {
    return two_word::Signed(two_word_of(static_cast<NativeUnsigned>(n)));
}
// std::to_string takes no 128-bit integer, so the halves are written as high:low, and 2^64 reads
// "1:0".
std::string words(NativeUnsigned n) {
    return std::to_string(static_cast<std::uint64_t>(n >> 64)) + ":" +
           std::to_string(static_cast<std::uint64_t>(n));
}
double two_word_to_double(two_word::Signed x) {
    return int128_detail::to_double<two_word::Signed, two_word::Unsigned>(x);
}
bool same(two_word::Unsigned a, NativeUnsigned b) {
    return a == two_word_of(b);
}
bool same(two_word::Signed a, Native b) {
    return a == two_word_of(b);
}

// One draw in eight takes an edge or the number after it, where carries between the words and sign
// changes happen; the others are shifted right by 0 to 127 bits to vary their width.
NativeUnsigned random_operand(std::mt19937_64& random) {
    constexpr NativeUnsigned edges[] = {0,
                                        1,
                                        2,
                                        10,
                                        ~std::uint64_t{0},
                                        NativeUnsigned{1} << 64,
                                        ~NativeUnsigned{0} >> 1,
                                        ~NativeUnsigned{0}};
    if (random() % 8 == 0) {
        const NativeUnsigned edge = edges[random() % std::size(edges)];
        // The largest edge plus one wraps to 0, and 2^127 - 1 plus one gives the bits of the
        // signed minimum.
        return random() % 2 ? edge : edge + 1;
    }
    return (NativeUnsigned{random()} << 64 | random()) >> (random() % 128);
}

TEST(TwoWordIntegers, AgreeWithTheNativeType) {
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 200'000; ++i) {
        const NativeUnsigned a = random_operand(random);
        const NativeUnsigned b = random_operand(random);
        const int shift = static_cast<int>(random() % 128);
        const two_word::Unsigned x = two_word_of(a);
        const two_word::Unsigned y = two_word_of(b);
        // The assertions below join several comparisons with &&, so this trace is what shows the
        // operands of a failure.
        SCOPED_TRACE(words(a) + " and " + words(b) + ", shift " + std::to_string(shift));
        ASSERT_TRUE(same(x + y, a + b) && same(x - y, a - b) && same(x * y, a * b));
        ASSERT_TRUE(same(x << shift, a << shift) && same(x >> shift, a >> shift));
        ASSERT_TRUE(same(x | y, a | b) && same(x & y, a & b) && same(x ^ y, a ^ b));
        ASSERT_TRUE(same(~x, ~a) && same(-x, -a));
        ASSERT_EQ(x < y, a < b);
        ASSERT_EQ(x == y, a == b);
        ASSERT_EQ(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(a));
        if (b != 0) {
            ASSERT_TRUE(same(x / y, a / b) && same(x % y, a % b));
        }

        const auto c = static_cast<Native>(a);
        const auto d = static_cast<Native>(b);
        const two_word::Signed p = two_word_of(c);
        const two_word::Signed q = two_word_of(d);
        ASSERT_EQ(p < q, c < d);
        ASSERT_EQ(static_cast<std::int64_t>(p), static_cast<std::int64_t>(c));
        // Minimum / -1 would be 2^127, which the native type cannot hold; that division and its
        // remainder are undefined, as is division by zero.
        if (d != 0 && !(d == -1 && c == static_cast<Native>(NativeUnsigned{1} << 127))) {
            ASSERT_TRUE(same(p / q, c / d) && same(p % q, c % d));
        }
        Native sum;
        const std::optional<two_word::Signed> checked_sum = two_word::checked_add(p, q);
        // The builtin returns true on overflow, hence the negation, and it also fills in sum,
        // which the next check reads.
        ASSERT_EQ(checked_sum.has_value(), !__builtin_add_overflow(c, d, &sum));
        if (checked_sum) {
            ASSERT_TRUE(same(*checked_sum, sum));
        }
        Native difference;
        const std::optional<two_word::Signed> checked_difference = two_word::checked_sub(p, q);
        ASSERT_EQ(checked_difference.has_value(), !__builtin_sub_overflow(c, d, &difference));
        if (checked_difference) {
            ASSERT_TRUE(same(*checked_difference, difference));
        }
        ASSERT_EQ(two_word_to_double(p), static_cast<double>(c));
    }
}
#endif

}  // namespace
