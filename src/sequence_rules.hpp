// Rule choice and the variance report.
//
// The third answer decides the rule: additive when it lies at least as close to first + second
// as to first - second. The deviation measures how far it strays from the chosen rule, as a
// fraction. All 128-bit arithmetic here wraps around and never reports overflow; the table that
// follows detects overflow itself.
#pragma once

#include "common.hpp"

Rule classify(Int128 first, Int128 second, Int128 third);

// Additive: |(first + second - third) / (first + second)|, from 0 to +infinity.
// Subtractive: |third / (first - second)| - 1, from -1 to +infinity. Never NaN: NaN becomes 0.
double deviation(Rule rule, Int128 first, Int128 second, Int128 third);

// Writes the variance report and the table's header rule, then the table itself.
void report_variance(CycleInput input);
