#include "sequence_rules.hpp"

#include <cmath>
#include <string>

#include "console_output.hpp"
#include "continuation.hpp"
#include "number_text.hpp"

Rule classify(Int128 first, Int128 second, Int128 third) {
    // Both distances wrap on purpose: one that wraps to a negative value counts as the nearer,
    // so 2^127 - 1, 1, 0 (whose sum wraps to -2^127) is additive. Callers rely on this.
    Int128 from_sum = wrapping_abs(wrapping_sub(wrapping_add(first, second), third));
    Int128 from_difference = wrapping_abs(wrapping_sub(first, wrapping_add(second, third)));
    return from_difference >= from_sum ? Rule::additive : Rule::subtractive;
}

double deviation(Rule rule, Int128 first, Int128 second, Int128 third) {
    // IEEE division: a nonzero value over zero is an infinity, zero over zero is NaN.
    double result;
    if (rule == Rule::additive) {
        Int128 sum = wrapping_add(first, second);
        result = std::fabs(to_double(wrapping_sub(sum, third)) / to_double(sum));
    } else {
        double ratio = std::fabs(to_double(third)) / to_double(wrapping_sub(first, second));
        result = std::fabs(ratio) - 1.0;
    }
    return std::isnan(result) ? 0.0 : result;
}

void report_variance(CycleInput input) {
    Rule rule = classify(input.first, input.second, input.third);
    double fraction = deviation(rule, input.first, input.second, input.third);
    if (rule == Rule::additive) write_text("First condition\n");
    write_text("The variance is " + shortest_text(round_places(fraction * 100.0, 2)) + "%\n");
    write_text("Continuing the sequence, we get...\n");
    continue_sequence(rule, input.first, input.second, input.quantity, fraction);
}
