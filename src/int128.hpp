// Signed and unsigned 128-bit integers, and the two kinds of arithmetic the program does on them.
//
// Terms and answers are signed 128-bit integers. Where the compiler has a 128-bit integer type
// (g++ and clang on every 64-bit target) Int128 and UInt128 are that type; elsewhere (32-bit ARM
// and x86, among others) they are the two-word integers below, which give the same result for
// every operation the program and its tests use: two's complement, modulo 2^128, with C++'s
// truncating division and its conversions.
//
// Two kinds of arithmetic exist on purpose: the rule choice wraps around (modulo 2^128) and never
// fails, while the table detects every overflow and stops there.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace two_word {

// An unsigned integer modulo 2^128 in two 64-bit words. Every operation is exact modulo 2^128,
// as the native type's is; a shift takes a count from 0 to 127 and a division a nonzero divisor.
class Unsigned {
  public:
    constexpr Unsigned() = default;
    // Like a conversion to the native type: a negative value is taken modulo 2^128.
    template <std::integral T>
    constexpr Unsigned(T value)  // NOLINT(google-explicit-constructor): as the native type
        : low_(static_cast<std::uint64_t>(value)) {
        if constexpr (std::is_signed_v<T>) high_ = value < 0 ? ~std::uint64_t{0} : 0;
    }
    static constexpr Unsigned from_words(std::uint64_t high, std::uint64_t low) {
        Unsigned n;
        n.high_ = high;
        n.low_ = low;
        return n;
    }
    constexpr std::uint64_t high_word() const { return high_; }
    constexpr std::uint64_t low_word() const { return low_; }

    // The low bits, as a conversion to a narrower native type keeps them.
    template <std::integral T>
    explicit constexpr operator T() const {
        return static_cast<T>(low_);
    }
    explicit constexpr operator bool() const { return (high_ | low_) != 0; }

    friend constexpr bool operator==(const Unsigned&, const Unsigned&) = default;
    friend constexpr std::strong_ordering operator<=>(const Unsigned& a, const Unsigned& b) {
        return a.high_ != b.high_ ? a.high_ <=> b.high_ : a.low_ <=> b.low_;
    }

    friend constexpr Unsigned operator+(Unsigned a, Unsigned b) {
        const std::uint64_t low = a.low_ + b.low_;
        return from_words(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr Unsigned operator-(Unsigned a, Unsigned b) {
        return from_words(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    friend constexpr Unsigned operator*(Unsigned a, Unsigned b) {
        const Unsigned low_product = multiply_words(a.low_, b.low_);
        return from_words(low_product.high_ + a.high_ * b.low_ + a.low_ * b.high_,
                          low_product.low_);
    }

    friend constexpr Unsigned operator<<(Unsigned a, int shift) {
        if (shift == 0) return a;
        if (shift >= 64) return from_words(a.low_ << (shift - 64), 0);
        return from_words(a.high_ << shift | a.low_ >> (64 - shift), a.low_ << shift);
    }
    friend constexpr Unsigned operator>>(Unsigned a, int shift) {
        if (shift == 0) return a;
        if (shift >= 64) return from_words(0, a.high_ >> (shift - 64));
        return from_words(a.high_ >> shift, a.low_ >> shift | a.high_ << (64 - shift));
    }
    friend constexpr Unsigned operator|(Unsigned a, Unsigned b) {
        return from_words(a.high_ | b.high_, a.low_ | b.low_);
    }
    friend constexpr Unsigned operator&(Unsigned a, Unsigned b) {
        return from_words(a.high_ & b.high_, a.low_ & b.low_);
    }
    friend constexpr Unsigned operator^(Unsigned a, Unsigned b) {
        return from_words(a.high_ ^ b.high_, a.low_ ^ b.low_);
    }
    constexpr Unsigned operator~() const { return from_words(~high_, ~low_); }
    constexpr Unsigned operator-() const { return Unsigned{} - *this; }

    constexpr Unsigned& operator+=(Unsigned b) { return *this = *this + b; }
    constexpr Unsigned& operator-=(Unsigned b) { return *this = *this - b; }
    constexpr Unsigned& operator*=(Unsigned b) { return *this = *this * b; }
    constexpr Unsigned& operator<<=(int shift) { return *this = *this << shift; }
    constexpr Unsigned& operator>>=(int shift) { return *this = *this >> shift; }
    constexpr Unsigned& operator|=(Unsigned b) { return *this = *this | b; }
    constexpr Unsigned& operator++() { return *this += 1; }
    constexpr Unsigned& operator--() { return *this -= 1; }

    // The whole product of two words, in 32-bit halves so that no target needs more than a
    // 64-bit product of 32-bit factors.
    static constexpr Unsigned multiply_words(std::uint64_t a, std::uint64_t b) {
        constexpr std::uint64_t half = 0xFFFF'FFFF;
        const std::uint64_t low_low = (a & half) * (b & half);
        const std::uint64_t high_low = (a >> 32) * (b & half);
        const std::uint64_t low_high = (a & half) * (b >> 32);
        const std::uint64_t high_high = (a >> 32) * (b >> 32);
        // Each partial product is below 2^64 and the middle sum below 3 × 2^32: no step carries
        // out of its word.
        const std::uint64_t middle = (low_low >> 32) + (high_low & half) + (low_high & half);
        return from_words(high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
                          middle << 32 | (low_low & half));
    }

  private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

struct Division {
    Unsigned quotient;
    Unsigned remainder;
};

// Bit by bit: the program divides only by constants, folded at compile time, and by 10^19 through
// a path of its own; this serves those constants and the tests.
constexpr Division divide(Unsigned dividend, Unsigned divisor) {
    Division result;
    const int width = dividend.high_word() != 0 ? 128 - std::countl_zero(dividend.high_word())
                                                : 64 - std::countl_zero(dividend.low_word());
    for (int bit = width - 1; bit >= 0; --bit) {
        result.remainder = result.remainder << 1 | (dividend >> bit & 1);
        result.quotient <<= 1;
        if (result.remainder >= divisor) {
            result.remainder -= divisor;
            result.quotient |= 1;
        }
    }
    return result;
}
constexpr Unsigned operator/(Unsigned a, Unsigned b) {
    return divide(a, b).quotient;
}
constexpr Unsigned operator%(Unsigned a, Unsigned b) {
    return divide(a, b).remainder;
}

// A signed integer from -2^127 to 2^127 - 1, in the two's complement bits of an Unsigned.
// Arithmetic wraps modulo 2^128 where the native type's overflow would be undefined; the program
// never relies on either outside the wrapping and checked functions below.
class Signed {
  public:
    constexpr Signed() = default;
    template <std::integral T>
    constexpr Signed(T value)  // NOLINT(google-explicit-constructor): as the native type
        : bits_(value) {}
    explicit constexpr Signed(Unsigned bits) : bits_(bits) {}
    explicit constexpr operator Unsigned() const { return bits_; }
    template <std::integral T>
    explicit constexpr operator T() const {
        return static_cast<T>(bits_);
    }
    constexpr bool is_negative() const { return bits_.high_word() >> 63 != 0; }

    friend constexpr bool operator==(const Signed&, const Signed&) = default;
    friend constexpr std::strong_ordering operator<=>(const Signed& a, const Signed& b) {
        if (a.is_negative() != b.is_negative())
            return a.is_negative() ? std::strong_ordering::less : std::strong_ordering::greater;
        return a.bits_ <=> b.bits_;  // the same sign: two's complement orders as unsigned
    }

    friend constexpr Signed operator+(Signed a, Signed b) { return Signed(a.bits_ + b.bits_); }
    friend constexpr Signed operator-(Signed a, Signed b) { return Signed(a.bits_ - b.bits_); }
    friend constexpr Signed operator*(Signed a, Signed b) { return Signed(a.bits_ * b.bits_); }
    // Truncating toward zero, the remainder taking the dividend's sign.
    friend constexpr Signed operator/(Signed a, Signed b) {
        const Signed quotient(a.magnitude() / b.magnitude());
        return a.is_negative() != b.is_negative() ? -quotient : quotient;
    }
    friend constexpr Signed operator%(Signed a, Signed b) {
        const Signed remainder(a.magnitude() % b.magnitude());
        return a.is_negative() ? -remainder : remainder;
    }
    friend constexpr Signed operator<<(Signed a, int shift) { return Signed(a.bits_ << shift); }
    constexpr Signed operator-() const { return Signed(-bits_); }

    constexpr Signed& operator+=(Signed b) { return *this = *this + b; }
    constexpr Signed& operator-=(Signed b) { return *this = *this - b; }
    constexpr Signed& operator*=(Signed b) { return *this = *this * b; }
    constexpr Signed& operator++() { return *this += 1; }
    constexpr Signed& operator--() { return *this -= 1; }

  private:
    // |x| modulo 2^128: 2^127 for -2^127.
    constexpr Unsigned magnitude() const { return is_negative() ? -bits_ : bits_; }

    Unsigned bits_;
};

// Overflow-detecting sums and differences: an overflow shows as a result whose sign neither
// operand's sign allows.
constexpr std::optional<Signed> checked_add(Signed a, Signed b) {
    const Signed sum = a + b;
    if (a.is_negative() == b.is_negative() && sum.is_negative() != a.is_negative())
        return std::nullopt;
    return sum;
}
constexpr std::optional<Signed> checked_sub(Signed a, Signed b) {
    const Signed difference = a - b;
    if (a.is_negative() != b.is_negative() && difference.is_negative() != a.is_negative())
        return std::nullopt;
    return difference;
}

}  // namespace two_word

#if defined(__SIZEOF_INT128__) && !defined(TARVELLE_TWO_WORD_INT128)
#define TARVELLE_NATIVE_INT128 1
__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;
#else
#define TARVELLE_NATIVE_INT128 0
using Int128 = two_word::Signed;
using UInt128 = two_word::Unsigned;
#endif

inline constexpr Int128 int128_max = static_cast<Int128>(~UInt128{0} >> 1);
inline constexpr Int128 int128_min = -int128_max - 1;

// Wrap-around arithmetic: results modulo 2^128. The absolute value of -2^127 is -2^127.
// Unsigned arithmetic is exact modulo 2^128, and since C++20 the conversion back to signed is
// the two's complement reading of the bits.
constexpr Int128 wrapping_add(Int128 a, Int128 b) {
    return static_cast<Int128>(static_cast<UInt128>(a) + static_cast<UInt128>(b));
}
constexpr Int128 wrapping_sub(Int128 a, Int128 b) {
    return static_cast<Int128>(static_cast<UInt128>(a) - static_cast<UInt128>(b));
}
constexpr Int128 wrapping_abs(Int128 a) {
    return a < 0 ? wrapping_sub(0, a) : a;
}

// Overflow-detecting arithmetic: no value when the exact result leaves the signed 128-bit range.
#if TARVELLE_NATIVE_INT128
inline std::optional<Int128> checked_add(Int128 a, Int128 b) {
    Int128 sum;
    if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
    return sum;
}
inline std::optional<Int128> checked_sub(Int128 a, Int128 b) {
    Int128 difference;
    if (__builtin_sub_overflow(a, b, &difference)) return std::nullopt;
    return difference;
}
#else
using two_word::checked_add;
using two_word::checked_sub;
#endif

// The nearest double, ties to even.
double to_double(Int128 x);

namespace int128_detail {

// x as a double in memory. The x87 unit (32-bit x86 without SSE2) converts a 64-bit integer
// exactly, into its 64-bit significand, and rounds it to a double only when it is stored; until
// then a product or quotient of it would round once where every other machine rounds twice.
// -mpc64 rounds the unit's arithmetic, not its loads, so the store is made here, through volatile.
inline double stored_as_double(double x) {
#if defined(__i386__) && !defined(__SSE2_MATH__)
    volatile double stored = x;
    return stored;
#else
    return x;
#endif
}

// to_double for either representation, so that the tests can hold the two-word one to the
// native conversion.
template <typename Signed, typename Unsigned>
double to_double(Signed x) {
    // The conversions below round to nearest under the default rounding mode, ties to even:
    // exactly the rounding asked for. Those from 64 bits take an instruction or a few.
    const auto narrow = static_cast<std::int64_t>(x);
    if (narrow == x) return stored_as_double(static_cast<double>(narrow));
    const Unsigned magnitude =
        x < 0 ? Unsigned{0} - static_cast<Unsigned>(x) : static_cast<Unsigned>(x);
    const auto high = static_cast<std::uint64_t>(magnitude >> 64);
    const auto low = static_cast<std::uint64_t>(magnitude);
    double rounded;
    if (high == 0) {
        rounded = stored_as_double(static_cast<double>(low));
    } else {
        // A magnitude of 64 + shift bits, shift from 1 to 64, keeps its upper 64 bits, the lowest
        // of them set when any bit below is: that sticky bit stands for everything dropped, which
        // lies below the 54th bit, so the 64-bit value rounds to 53 bits as the whole does.
        // Scaling by 2^shift is then exact. (low >> shift is taken in two steps, each below 64.)
        const auto shift = static_cast<int>(std::bit_width(high));
        const std::uint64_t upper = high << (64 - shift) | low >> (shift - 1) >> 1;
        const std::uint64_t sticky = low << (64 - shift) != 0 ? 1 : 0;
        const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + shift) << 52);
        rounded = static_cast<double>(upper | sticky) * scale;
    }
    return x < 0 ? -rounded : rounded;
}

}  // namespace int128_detail
