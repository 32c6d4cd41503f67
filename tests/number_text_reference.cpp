/*
 * Produces number texts and conversions for the tests to compare with, favouring exactness over
 * speed. For the shortest form, a double, the ends of its rounding interval and a few decimal
 * candidates are all multiplied by one common factor, which makes them Big integers that can be
 * compared without error. The candidates come from to_chars through read_scientific, and
 * positional lays out the chosen one without an exponent. The functions at the end mostly wrap
 * library calls.
 */
#include "number_text_reference.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "number_text.hpp"

namespace {

// A non-negative integer in base 2^32, least significant limb first, no leading zero limbs.
struct Big {
    std::vector<std::uint32_t> limbs;
};

// Restores the form compare relies on, where more limbs means a larger number; zero becomes an
// empty vector.
void trim(Big& a) {
    while (!a.limbs.empty() && a.limbs.back() == 0)
        a.limbs.pop_back();
}

Big from_u64(std::uint64_t n) {
    Big a{{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n >> 32)}};
    trim(a);
    return a;
}

void multiply(Big& a, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : a.limbs) {
        // Cannot overflow: (2^32 - 1)^2 plus a carry of at most 2^32 - 1 is still below 2^64.
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) a.limbs.push_back(static_cast<std::uint32_t>(carry));
}

// bits must not be negative. Whole limbs are inserted first, then the rest is shifted: 35 bits add
// one zero limb and move everything by 3. Zero returns early, since inserted limbs would break its
// empty form.
void shift_left(Big& a, int bits) {
    if (a.limbs.empty()) return;
    a.limbs.insert(a.limbs.begin(), static_cast<std::size_t>(bits / 32), 0);
    const int rest = bits % 32;
    // Without this return, the loop would shift a 32-bit limb by 32, which is undefined.
    if (rest == 0) return;
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : a.limbs) {
        const std::uint32_t next = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = next;
    }
    if (carry != 0) a.limbs.push_back(carry);
}

int compare(const Big& a, const Big& b) {
    if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
    for (std::size_t i = a.limbs.size(); i-- > 0;) {
        if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
    }
    return 0;
}

// a - b for a >= b.
Big subtract(const Big& a, const Big& b) {
    Big difference = a;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < difference.limbs.size(); ++i) {
        std::int64_t value = std::int64_t{difference.limbs[i]} - borrow -
                             (i < b.limbs.size() ? std::int64_t{b.limbs[i]} : 0);
        // A negative value borrows 2^32 from the next limb: 0 - 1 gives -1, stored as 2^32 - 1
        // with a borrow of 1.
        borrow = value < 0 ? 1 : 0;
        difference.limbs[i] = static_cast<std::uint32_t>(value + (borrow << 32));
    }
    trim(difference);
    return difference;
}

Big distance(const Big& a, const Big& b) {
    return compare(a, b) >= 0 ? subtract(a, b) : subtract(b, a);
}

// n × 2^twos × 5^fives.
Big make(std::uint64_t n, int twos, int fives) {
    Big a = from_u64(n);
    // 5^13 is the largest power of five that fits in 32 bits, so this takes the fewest
    // multiplications. Both exponents must be zero or more, as a negative fives would be ignored
    // silently.
    for (; fives >= 13; fives -= 13)
        multiply(a, 1220703125);  // 5^13
    for (; fives > 0; --fives)
        multiply(a, 5);
    shift_left(a, twos);
    return a;
}

// A decimal digits × 10^exponent.
struct Decimal {
    std::uint64_t digits;
    int exponent;
};

// A decimal in the library's scientific form, "d.ddde+XX".
Decimal read_scientific(const char* text) {
    std::uint64_t digits = 0;
    int significant = 0;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p == '.') continue;
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        ++significant;
    }
    return {digits, std::atoi(p + 1) - (significant - 1)};
}

// The library's correctly rounded decimal with `count` significant digits.
Decimal nearest_with_digits(double x, int count) {
    // to_chars writes no terminator, so one byte is held back for it.
    char text[64];
    *std::to_chars(text, text + sizeof text - 1, x, std::chars_format::scientific, count - 1).ptr =
        '\0';
    return read_scientific(text);
}

std::uint64_t power_of_ten(int n) {
    std::uint64_t power = 1;
    while (n-- > 0)
        power *= 10;
    return power;
}

// digits must not be zero, or the first loop would never end. {1250, -2} is reduced to {125, -1}
// and gives "12.5"; {5, -3} needs two zeros of padding and gives "0.005".
std::string positional(Decimal d) {
    while (d.digits % 10 == 0) {
        d.digits /= 10;
        ++d.exponent;
    }
    std::string digits = std::to_string(d.digits);
    if (d.exponent >= 0) return digits + std::string(static_cast<std::size_t>(d.exponent), '0');
    const auto fraction = static_cast<std::size_t>(-d.exponent);
    if (digits.size() > fraction)
        return digits.substr(0, digits.size() - fraction) + "." +
               digits.substr(digits.size() - fraction);
    return "0." + std::string(fraction - digits.size(), '0') + digits;
}

}  // namespace

ShortestReference reference_shortest(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    // From here x = m × 2^e. A subnormal has no hidden bit and the fixed exponent -1074; for other
    // values 1075 is the bias 1023 plus the 52 fraction bits.
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    const bool ends_belong = m % 2 == 0 || biased == 0;
    // Just below a power of two doubles lie half as far apart, so the interval reaches only a
    // quarter unit down. The smallest normal is excepted, because the subnormals beneath it have
    // the same spacing.
    const bool narrow_below = m == (std::uint64_t{1} << 52) && biased > 1;

    // Every value below is scaled by 2^twos × 5^fives so that all of them are integers.
    const int lowest_exponent = static_cast<int>(std::floor(std::log10(x))) - 20;
    // With 17 digits, a candidate's exponent can be as low as floor(log10(x)) - 17, so the margin
    // of 20 keeps the powers passed to make from going negative. For x = 0.1, fives is 21.
    const int fives = std::max(0, -lowest_exponent);
    const int twos = std::max({0, -lowest_exponent, 2 - e});
    // Counting in quarters of x's last place keeps the interval's ends whole: x is 4m, half a unit
    // is 2 and a quarter is 1.
    auto binary = [&](std::uint64_t quarters) { return make(quarters, e - 2 + twos, fives); };
    auto decimal = [&](Decimal d) { return make(d.digits, d.exponent + twos, d.exponent + fives); };
    const Big value = binary(4 * m);
    const Big low = binary(4 * m - (narrow_below ? 1 : 2));
    const Big high = binary(4 * m + 2);
    auto inside = [&](const Big& c) {
        const int below = compare(low, c);
        const int above = compare(c, high);
        return (below < 0 && above < 0) || (ends_belong && below <= 0 && above <= 0);
    };

    // Counts are tried upwards, so the first one with a candidate inside the interval is the
    // shortest.
    for (int count = 1; count <= 17; ++count) {
        const Decimal nearest = nearest_with_digits(x, count);
        const std::uint64_t smallest = power_of_ten(count - 1);
        Decimal below = {nearest.digits - 1, nearest.exponent};
        // Keeps the lower neighbour at count digits when nearest is a power of ten: for two
        // digits, 10 is followed downwards by 99 × 10^-1, not by 9.
        if (below.digits < smallest) below = {power_of_ten(count) - 1, nearest.exponent - 1};
        const Decimal above = {nearest.digits + 1, nearest.exponent};
        std::vector<std::pair<Decimal, Big>> candidates;
        for (Decimal d : {below, nearest, above}) {
            Big scaled = decimal(d);
            if (inside(scaled)) candidates.emplace_back(d, std::move(scaled));
        }
        if (candidates.empty()) continue;
        // Candidates are in increasing order, so on equal distance the later one is larger.
        ShortestReference best{positional(candidates[0].first)};
        Big best_distance = distance(candidates[0].second, value);
        for (std::size_t i = 1; i < candidates.size(); ++i) {
            Big d = distance(candidates[i].second, value);
            const int order = compare(d, best_distance);
            if (order > 0) continue;
            // Overwriting tie each time also clears an earlier tie when a strictly nearer
            // candidate turns up.
            best = {positional(candidates[i].first), order == 0};
            best_distance = std::move(d);
        }
        return best;
    }
    std::abort();  // 17 digits always suffice
}

std::string library_shortest(double x) {
    char text[64];
    *std::to_chars(text, text + sizeof text - 1, x, std::chars_format::scientific).ptr = '\0';
    return positional(read_scientific(text));
}

std::string integer_text(Int128 n) {
    char buffer[max_integer_text];
    return std::string(buffer, write_integer_text(buffer, n));
}

double reference_double(Int128 x) {
#if TARVELLE_NATIVE_INT128
    return static_cast<double>(x);
#else
    return std::strtod(integer_text(x).c_str(), nullptr);
#endif
}

std::string printf_fixed(double x, int places) {
    if (std::isnan(x)) return "NaN";
    // The largest double has 309 digits before the point, so 400 leaves ample room for sign, point
    // and terminator besides the decimals.
    std::vector<char> text(400 + static_cast<std::size_t>(places));
    std::snprintf(text.data(), text.size(), "%.*f", places, x);
    return text.data();
}
