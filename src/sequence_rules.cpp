#include "sequence_rules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "int128.hpp"

#if defined(__arm__) && defined(__SOFTFP__)
double rounded_sum(double a, double b) {
    int exponent_a = 0;
    int exponent_b = 0;
    const double fraction_a = std::frexp(a, &exponent_a);
    const double fraction_b = std::frexp(b, &exponent_b);
    const int gap = exponent_a - exponent_b;
    // The routine rounds every other sum right. A sum near the subnormal range would be rounded a
    // second time by the scaling below; the program's sums lie nowhere near it.
    if (!std::isfinite(a) || !std::isfinite(b) || a == 0 || b == 0 || (gap != 33 && gap != -33) ||
        std::min(exponent_a, exponent_b) < std::numeric_limits<double>::min_exponent + 53)
        return a + b;
    // Each operand is a 53-bit integer times a power of two. With the larger one's integer moved
    // up by the gap, the two add exactly in 87 bits, which to_double rounds once; scaling back by
    // a power of two is exact.
    const auto significand = [](double fraction) {
        return Int128{static_cast<std::int64_t>(std::ldexp(fraction, 53))};
    };
    const Int128 sum = gap > 0 ? (significand(fraction_a) << 33) + significand(fraction_b)
                               : significand(fraction_a) + (significand(fraction_b) << 33);
    return std::ldexp(to_double(sum), std::min(exponent_a, exponent_b) - 53);
}
#endif

Rule classify(Int128 first, Int128 second, Int128 third) {
    // Both distances wrap on purpose: one that wraps to a negative value counts as the nearer,
    // so 2^127 - 1, 1, 0 (whose sum wraps to -2^127) is additive: the cycle's report then writes
    // "First condition" and a table that runs out of numbers at once.
    Int128 from_sum = wrapping_abs(wrapping_sub(wrapping_add(first, second), third));
    Int128 from_difference = wrapping_abs(wrapping_sub(first, wrapping_add(second, third)));
    return from_difference >= from_sum ? Rule::additive : Rule::subtractive;
}

double deviation_from(Rule rule, Int128 first, Int128 second, Int128 third) {
    // IEEE division: a nonzero value over zero is an infinity, zero over zero is NaN.
    double result;
    if (rule == Rule::additive) {
        Int128 sum = wrapping_add(first, second);
        result = std::fabs(to_double(wrapping_sub(sum, third)) / to_double(sum));
    } else {
        double ratio = std::fabs(to_double(third)) / to_double(wrapping_sub(first, second));
        result = rounded_sum(std::fabs(ratio), -1.0);
    }
    return std::isnan(result) ? 0.0 : result;
}
