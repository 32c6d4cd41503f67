// The digit stores against a decimal counter counted up by hand, over every value their lanes
// split, and the division by 10^19 against the compiler's. Where the target has SSE2 this is built
// twice: into the suite with the library, whose sixteen-digit store takes SSE2, and on its own with
// decimal_digits.cpp compiled for the scalar store, which elsewhere is the library's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string_view>

#include "number_text/decimal_digits.hpp"

namespace {

// Eight digits are split in lanes by multiplications and shifts that are exact only over the
// lanes' ranges: every value below 10^8, padded to eight digits, and through the sixteen-digit
// store, whose leading zeros the writer skips, as the lower half with zeros above it and as
// both halves at once.
TEST(DecimalDigits, EveryEightDigitValueIsExact) {
    std::array<char, 9> counter;  // a carry digit, then the eight
    counter.fill('0');
    const std::string_view padded(counter.data() + 1, 8);
    std::size_t first = 8;  // where the counter's text begins: its last digit at least
    std::array<char, digits_scratch + 16> room;
    char* const end = room.data() + room.size();
    for (std::uint64_t n = 0; n < 100'000'000; ++n) {
        const std::string_view text(counter.data() + first, counter.end());
        std::array<char, 8> written;
        std::uint64_t rest = n;
        write_low_digits_backwards(written.end(), rest, 8);
        if (std::string_view(written.data(), 8) != padded)
            FAIL() << n << " padded as " << std::string_view(written.data(), 8);
        const char* begin = write_digits_backwards(end, n);
        if (std::string_view(begin, end) != text)
            FAIL() << n << " written as " << std::string_view(begin, end);
        begin = write_digits_backwards(end, n * 100'000'000 + n);
        if (n > 0 &&
            (std::string_view(begin, end - 8) != text || std::string_view(end - 8, end) != padded))
            FAIL() << n << " twice written as " << std::string_view(begin, end);
        auto digit = counter.end();
        while (*--digit == '9')
            *digit = '0';
        ++*digit;
        first = std::min(first, static_cast<std::size_t>(digit - counter.begin()));
    }
}

// The digit writer's division by 10^19 through a precomputed inverse, against the compiler's
// division: every bit width, around every multiple of 10^19 where the quotient steps, and at the
// top, where the quotient needs more than a word.
TEST(DecimalDigits, DivisionByTenToTheNineteenIsExact) {
    const UInt128 ten_to_19 = power_of_ten(19);
    const auto expect_exact = [&](UInt128 n) {
        const QuotientAndRemainder split = divide_by_ten_to_19(n);
        ASSERT_TRUE(split.quotient == n / ten_to_19 && split.remainder == n % ten_to_19)
            << static_cast<std::uint64_t>(n >> 64) << " * 2^64 + " << static_cast<std::uint64_t>(n);
    };
    std::mt19937_64 random(20261221);
    for (int i = 0; i < 1'000'000; ++i) {
        const UInt128 n = (UInt128{random()} << 64 | random()) >> (random() % 128);
        expect_exact(n);
        const UInt128 step = n / ten_to_19 * ten_to_19;
        for (const UInt128 m : {step - 1, step, step + 1})
            expect_exact(m);
    }
    const UInt128 word_limit = UInt128{ten_to_19} << 64;  // the quotient's first value above a word
    for (const UInt128 n : {word_limit - 1, word_limit, word_limit + 1, ~UInt128{0}})
        expect_exact(n);
}

}  // namespace
