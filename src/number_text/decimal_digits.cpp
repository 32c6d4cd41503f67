#include "number_text/decimal_digits.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint64_t ten_to_19 = powers_of_ten[19];

// Division of a two-word number by 10^19 with a precomputed inverse (Moller and Granlund,
// "Improved division by invariant integers", algorithm 4). 10^19 lies between 2^63 and 2^64, so
// it is a normalised divisor, and v = floor((2^128 - 1) / 10^19) - 2^64 fits in a word. For
// high < 10^19 the quotient fits in a word; the estimate from v * high is at most one too large
// or too small, which the two corrections settle. The arithmetic is modulo 2^64 and 2^128 as the
// algorithm has it. The compiler's 128-bit division, a call, costs more instructions to every row
// whose ends pass 2^64 (bench/README.md, row `compiler-division`).
constexpr std::uint64_t inverse_of_ten_to_19 =
    static_cast<std::uint64_t>(~UInt128{0} / ten_to_19 - (UInt128{1} << 64));

struct WordDivision {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

WordDivision divide_words_by_ten_to_19(std::uint64_t high, std::uint64_t low) {
    assert(high < ten_to_19);
    const UInt128 estimate = UInt128{inverse_of_ten_to_19} * high + (UInt128{high} << 64 | low);
    std::uint64_t quotient = static_cast<std::uint64_t>(estimate >> 64) + 1;
    std::uint64_t remainder = low - quotient * ten_to_19;
    if (remainder > static_cast<std::uint64_t>(estimate)) {
        --quotient;
        remainder += ten_to_19;
    }
    if (remainder >= ten_to_19) {
        ++quotient;
        remainder -= ten_to_19;
    }
    return {quotient, remainder};
}

constexpr std::uint64_t eight_digit_unit = 100'000'000;

// The eight digits of n < 10^8, leading zeros included, at `out`. The digits are split into
// halves, quarters and eighths in all lanes of one 64-bit word at once, each division by 100 or
// 10 a multiplication and a shift that is exact over the lane's range and never carries into
// the next lane; the lanes are ordered so that the word's bytes are the characters in memory.
void store_eight_digits(char* out, std::uint32_t n) {
    assert(n < eight_digit_unit);
    const std::uint64_t halves = n / 10000 | std::uint64_t{n % 10000} << 32;
    const std::uint64_t upper_quarters = (halves * 10486 >> 20) & 0x0000007F'0000007F;
    const std::uint64_t quarters = upper_quarters | (halves - 100 * upper_quarters) << 16;
    const std::uint64_t upper_eighths = (quarters * 103 >> 10) & 0x000F000F'000F000F;
    std::uint64_t characters =
        (upper_eighths | (quarters - 10 * upper_eighths) << 8) + 0x30303030'30303030;
    if constexpr (std::endian::native == std::endian::big)
        characters = __builtin_bswap64(characters);
    std::memcpy(out, &characters, 8);
}

constexpr std::uint64_t sixteen_digit_unit = 10'000'000'000'000'000;

// The sixteen digits of n < 10^16, leading zeros included, at `out`. With SSE2 both halves take
// the steps of store_eight_digits at once: each 64-bit lane holds a half below 10^8, split into
// quarters below 10^4 in 32-bit lanes, eighths below 100 in 16-bit lanes and digits in bytes.
// Each split is a multiplication and a shift exact over its range (x / 10^4 is
// x * 0xd1b71759 >> 45 below 2^32, x / 100 is x * 5243 >> 19 below 43699, x / 10 is
// x * 103 >> 10 below 179), and the lanes come out in the order of the characters. Returns how
// many of the sixteen are leading zeros, at most fifteen: the last digit always counts. The two
// halves of store_eight_digits in turn cost every row whose digits are written more instructions
// (bench/README.md, row `scalar-sixteen-digits`).
int store_sixteen_digits(char* out, std::uint64_t n) {
    assert(n < sixteen_digit_unit);
    const std::uint64_t high = n / eight_digit_unit;
    const std::uint64_t low = n - high * eight_digit_unit;
#if defined(__SSE2__) && !defined(TARVELLE_SCALAR_DIGITS)
    const __m128i halves =
        _mm_set_epi64x(static_cast<long long>(low), static_cast<long long>(high));
    const __m128i upper_quarters =
        _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi64x(0xd1b71759)), 45);
    const __m128i lower_quarters =
        _mm_sub_epi64(halves, _mm_mul_epu32(upper_quarters, _mm_set1_epi64x(10000)));
    const __m128i quarters = _mm_or_si128(upper_quarters, _mm_slli_epi64(lower_quarters, 32));
    // The multiplier's upper 16 bits are 0, so the upper halves of the 32-bit lanes stay 0.
    const __m128i upper_eighths =
        _mm_srli_epi16(_mm_mulhi_epu16(quarters, _mm_set1_epi32(5243)), 3);
    const __m128i lower_eighths =
        _mm_sub_epi16(quarters, _mm_mullo_epi16(upper_eighths, _mm_set1_epi16(100)));
    const __m128i eighths = _mm_or_si128(upper_eighths, _mm_slli_epi32(lower_eighths, 16));
    const __m128i tens = _mm_srli_epi16(_mm_mullo_epi16(eighths, _mm_set1_epi16(103)), 10);
    const __m128i units = _mm_sub_epi16(eighths, _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
    const __m128i digits = _mm_or_si128(tens, _mm_slli_epi16(units, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(digits, _mm_set1_epi8('0')));
    // Bit i of the mask is set when the digit at out[i] is a zero, so the leading zeros are the
    // run of ones at its low end. Read from the digits at hand, they cost fewer instructions than
    // counted from n with digit_count (bench/README.md, row `leading-zeros-by-digit-count`).
    const auto zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(digits, __m128i{})));
    return std::countr_one(zeros & 0x7fffU);
#else
    store_eight_digits(out, static_cast<std::uint32_t>(high));
    store_eight_digits(out + 8, static_cast<std::uint32_t>(low));
    return 16 - digit_count(n);
#endif
}

// The nineteen digits of n < 10^19, leading zeros included.
char* write_nineteen_digits_backwards(char* end, std::uint64_t n) {
    assert(n < ten_to_19);
    const std::uint64_t top = n / sixteen_digit_unit;  // below 1000
    store_sixteen_digits(end - 16, n - top * sixteen_digit_unit);
    end = write_two_digits_backwards(end - 16, top % 100);
    *--end = static_cast<char>('0' + top / 100);
    return end;
}

// The forward writers: the text is written backwards at the end of room of their own, whose
// scratch may be changed, then copied to `out`.
template <typename Unsigned, std::size_t max_digits>
char* write_digits_forwards(char* out, Unsigned n) {
    char room[digits_scratch + max_digits];
    char* const room_end = room + sizeof room;
    const char* const begin = write_digits_backwards(room_end, n);
    const auto length = static_cast<std::size_t>(room_end - begin);
    std::memcpy(out, begin, length);
    return out + length;
}

// Exactly `count` digits (1 to 19) of n < 10^count, with leading zeros.
char* write_digits_padded(char* out, std::uint64_t n, int count) {
    assert(count >= 1 && count <= 19 && n < power_of_ten(count));
    write_low_digits_backwards(out + count, n, count);
    return out + count;
}

char* write_zeros(char* out, int count) {
    if (count <= 0) return out;
    std::memset(out, '0', static_cast<std::size_t>(count));
    return out + count;
}

}  // namespace

int digit_count(std::uint64_t n) {
    // 1233/4096 is just below log10(2): for every bit width from 1 to 64 the estimate is the
    // count or one less, and one comparison settles which. Zero counts as one digit; setting the
    // lowest bit changes nothing else, as the powers of ten it is compared with are even.
    const std::uint64_t odd = n | 1;
    const auto estimate = static_cast<std::size_t>(std::bit_width(odd) * 1233 >> 12);
    return static_cast<int>(estimate) + (odd >= powers_of_ten[estimate] ? 1 : 0);
}

char* write_digits_backwards(char* end, std::uint64_t n) {
    if (n < sixteen_digit_unit)  // the leading zeros fall in the scratch
        return end - 16 + store_sixteen_digits(end - 16, n);
    const std::uint64_t top = n / sixteen_digit_unit;  // at most 1844: four digits
    store_sixteen_digits(end - 16, n - top * sixteen_digit_unit);
    write_two_digits_backwards(write_two_digits_backwards(end - 16, top % 100), top / 100);
    return end - digit_count(n);
}

char* write_low_digits_backwards(char* end, std::uint64_t& n, int count) {
    assert(count >= 0 && count <= 19);
    for (; count >= 8; count -= 8) {
        const std::uint64_t high = n / eight_digit_unit;
        end -= 8;
        store_eight_digits(end, static_cast<std::uint32_t>(n - high * eight_digit_unit));
        n = high;
    }
    for (; count >= 2; count -= 2) {
        end = write_two_digits_backwards(end, n % 100);
        n /= 100;
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    return end;
}

QuotientAndRemainder divide_by_ten_to_19(UInt128 n) {
    auto high = static_cast<std::uint64_t>(n >> 64);
    // Only above 10^19 × 2^64, about 1.8 × 10^38, does the quotient need a second word: its
    // upper word is then 1, as high < 2^64 < 2 × 10^19.
    const bool above_a_word = high >= ten_to_19;
    if (above_a_word) high -= ten_to_19;
    const WordDivision lower = divide_words_by_ten_to_19(high, static_cast<std::uint64_t>(n));
    return {static_cast<UInt128>(above_a_word) << 64 | lower.quotient, lower.remainder};
}

char* write_digits_backwards(char* end, UInt128 n) {
    // 19 digits at a time in 64-bit arithmetic: 2^128 < 10^39 leaves at most three pieces.
    // Written out rather than as a loop, which would keep its constants in registers saved at
    // every call for the sake of the rare third piece, at a cost to every row whose digits are
    // written (bench/README.md, row `digits-as-loop`).
    if (n <= UINT64_MAX) return write_digits_backwards(end, static_cast<std::uint64_t>(n));
    const QuotientAndRemainder lower = divide_by_ten_to_19(n);
    end = write_nineteen_digits_backwards(end, lower.remainder);
    if (lower.quotient <= UINT64_MAX)
        return write_digits_backwards(end, static_cast<std::uint64_t>(lower.quotient));
    const QuotientAndRemainder upper = divide_by_ten_to_19(lower.quotient);  // above 1.8 × 10^38
    end = write_nineteen_digits_backwards(end, upper.remainder);
    return write_digits_backwards(end, static_cast<std::uint64_t>(upper.quotient));
}

char* write_digits(char* out, std::uint64_t n) {
    return write_digits_forwards<std::uint64_t, 20>(out, n);
}

char* write_digits(char* out, UInt128 n) {
    return write_digits_forwards<UInt128, 39>(out, n);
}

char* write_positional(char* out, std::uint64_t digits, int exponent) {
    assert(digits != 0 && (exponent >= 0 || digits % 10 != 0));
    if (exponent >= 0) return write_zeros(write_digits(out, digits), exponent);
    const int count = digit_count(digits);
    const int fraction = -exponent;
    if (count > fraction) {
        const std::uint64_t unit = power_of_ten(fraction);
        char* point = write_digits(out, digits / unit);
        *point = '.';
        return write_digits_padded(point + 1, digits % unit, fraction);
    }
    *out++ = '0';
    *out++ = '.';
    out = write_zeros(out, fraction - count);
    return write_digits(out, digits);
}
