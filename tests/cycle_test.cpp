// Whole cycles through the real binary: the variance report and the continuation table, byte for
// byte after the banner. Expected rows are laid out here with the C library's printf, which shares
// no code with the program's number texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "expected_text.hpp"
#include "number_text_reference.hpp"
#include "run_program.hpp"

namespace {

const std::string prompts = first + second + third + quantity;
const std::string& next_cycle = first;

std::string header(const std::string& variance) {
    return variance_report(variance) + rule_line;
}

struct Transcript {
    std::string name;
    std::string answers;
    std::string expected;  // everything between the last prompt and the next cycle's first one
};

class Cycle : public testing::TestWithParam<Transcript> {};

TEST_P(Cycle, WritesTheReportAndTheTable) {
    RunResult run = run_program(GetParam().answers);
    EXPECT_EQ(after_banner(run.out), prompts + GetParam().expected + next_cycle);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
}

const std::string max = "170141183460469231731687303715884105727";
const std::string min = "-170141183460469231731687303715884105728";

INSTANTIATE_TEST_SUITE_P(
    Examples, Cycle,
    testing::Values(
        Transcript{"Typical", "1\n1\n2\n3\n",
                   first_condition + header("0") + row("1", "3.00", "3.00") +
                       row("2", "5.00", "5.00") + row("3", "8.00", "8.00") + rule_line},
        Transcript{"HalvesRoundAwayFromZero", "3\n5\n7\n3\n",
                   first_condition + header("12.5") + row("1", "11.38", "14.63") +
                       row("2", "18.38", "23.63") + row("3", "29.75", "38.25") + rule_line},
        Transcript{"EqualDistancesChooseAdditive", "5\n0\n9\n0\n",
                   first_condition + header("80") + rule_line},
        Transcript{"Subtractive", "10\n3\n7\n4\n",
                   header("0") + row("1", "-4.00", "-4.00") + row("2", "11.00", "11.00") +
                       row("3", "-15.00", "-15.00") + row("4", "26.00", "26.00") + rule_line},
        // Below the second term, the first makes the ratio negative; only its magnitude counts.
        Transcript{"FirstBelowSecond", "0\n1\n-1\n0\n", header("0") + rule_line},
        Transcript{"FirstBelowSecondWidensNothing", "1\n3\n-2\n1\n",
                   header("0") + row("1", "5.00", "5.00") + rule_line},
        // A zero term is followed by two equal ones, whose rows are alike but for the counter.
        Transcript{"RepeatedTerm", "5\n-3\n3\n6\n",
                   first_condition + header("50") + row("1", "-0.50", "-1.50") +
                       row("2", "0.50", "1.50") + row("3", "0.00", "0.00") +
                       row("4", "0.50", "1.50") + row("5", "0.50", "1.50") +
                       row("6", "1.00", "3.00") + rule_line},
        Transcript{"NegativeVariance", "10\n3\n5\n1\n",
                   header("-28.57") + row("1", "-5.14", "-2.86") + rule_line},
        Transcript{
            "ColumnsAreNeverSwapped", "3\n7\n0\n2\n",
            header("-100") + row("1", "22.00", "0.00") + row("2", "-30.00", "-0.00") + rule_line},
        Transcript{"MagnitudesCompared", "100\n1\n50\n0\n", header("-49.49") + rule_line},
        Transcript{"VarianceRoundsToNegativeZero", "100001\n1\n99999\n-4\n",
                   header("-0") + rule_line},
        Transcript{"InfiniteVariance", "2\n-2\n1\n3\n",
                   first_condition + header("inf") + row("1", "inf", "-inf") +
                       row("2", "inf", "-inf") + row("3", "inf", "-inf") + rule_line},
        Transcript{"AllZero", "0\n0\n0\n3\n",
                   first_condition + header("0") + row("1", "0.00", "0.00") +
                       row("2", "0.00", "0.00") + row("3", "0.00", "0.00") + rule_line},
        Transcript{"ZeroTimesInfinityIsNaN", "0\n0\n5\n2\n",
                   first_condition + header("inf") + row("1", "NaN", "NaN") +
                       row("2", "NaN", "NaN") + rule_line},
        Transcript{"NegativeQuantityClosesAtOnce", "1\n1\n2\n-5\n",
                   first_condition + header("0") + rule_line},
        Transcript{"ThirdTermOverflows", max + "\n1\n0\n5\n",
                   first_condition + header("100") + out_of_numbers},
        Transcript{"ThirdTermOverflowsBeforeTheQuantityCounts", max + "\n1\n0\n0\n",
                   first_condition + header("100") + out_of_numbers},
        // Terms between 2^53 and 2^63 are rounded to doubles before they are scaled, on every
        // machine: otherwise the minus end would be 4150517416584649728.00.
        Transcript{"TermsRoundToDoublesBeforeTheyAreScaled",
                   "4611686018427388415\n1\n5072854620270127257\n1\n",
                   first_condition + header("10") +
                       row("1", "4150517416584650240.00", "5072854620270128128.00") + rule_line},
        // Sums of doubles whose exponents lie 33 apart round once, on every machine: otherwise
        // a deviation just above -1 (here |ratio| - 1 for a ratio between 2^-33 and 2^-32) could
        // end a last place off and the plus end be -1499999010887534.00,
        Transcript{"DeviationNearMinusOneRoundsOnce",
                   "10000000000000000000000000\n10000000000000000\n1500000000000000\n1\n",
                   header("-100") +
                       row("1", "-19999999958500000573423616.00", "-1500000121110556.25") +
                       rule_line},
        // and so could 1 - deviation for a deviation from 2^-33 to 2^-32, making the minus end
        // -99999989979998000.00.
        Transcript{"FactorJustBelowOneRoundsOnce",
                   "100000000000000000\n-99999994999999000\n5000000999\n1\n",
                   first_condition + header("0") +
                       row("1", "-99999989979998016.00", "-99999990019998000.00") + rule_line},
        Transcript{"OverflowMidTable", min + "\n1\n0\n2\n",
                   first_condition + header("100") +
                       row("1", "-0.00", "-340282366920938463463374607431768211456.00") +
                       out_of_numbers + rule_line}),
    case_name);

// Deviations whose 1 - v and 1 + v are inexact in doubles, beside terms large enough that the
// last place of a factor moves an end by a hundredth: a factor made the other way round, as
// 2 - (1 - v) for the plus end or 2 - (1 + v) for the minus one, shows. The ends were worked out
// apart from the program, in exact rational arithmetic on the doubles of each step.
INSTANTIATE_TEST_SUITE_P(
    FactorsThatRound, Cycle,
    testing::Values(Transcript{"OneSixth", "16816794599750\n33633589199500\n42041986499375\n1\n",
                               first_condition + header("16.67") +
                                   row("1", "70069977498958.34", "98097968498541.69") + rule_line},
                    Transcript{"FiveTwentyFourths",
                               "9498328731540\n13297660224156\n18046824589926\n1\n",
                               first_condition + header("20.83") +
                                   row("1", "28574138934049.50", "43613159425654.50") + rule_line},
                    Transcript{"SevenSixths", "893087897401\n4465439487005\n11610142666213\n1\n",
                               first_condition + header("116.67") +
                                   row("1", "-1637327811901.83", "21285261554723.84") + rule_line},
                    Transcript{"MinusOneSeventh",
                               "1479097926854\n6655940670843\n-4437293780562\n1\n",
                               header("-14.29") +
                                   row("1", "13523181045522.29", "10142385784141.71") + rule_line}),
    case_name);

// The rows of a sequence computed here with plain 128-bit arithmetic, widened by a deviation of
// zero: each column is the term rounded to two places through a scaling by 100.
std::string reference_rows(Int128 earlier, Int128 later, bool additive, int count) {
    std::string rows;
    for (int k = 1; k <= count; ++k) {
        Int128 next = additive ? earlier + later : earlier - later;
        double shown = std::round(reference_double(next) * 100.0) / 100.0;
        rows += row(std::to_string(k), printf_fixed(shown, 2), printf_fixed(shown, 2));
        earlier = later;
        later = next;
    }
    return rows;
}

struct RealTermsCase {
    std::string name;
    std::string answers;
    std::string header;  // the report and the table's top rule
    Int128 earlier;      // the rule's terms before the first row
    Int128 later;
    bool additive;
    int rows;  // before the next term would leave the range
};

class LongTableOfRealTerms : public testing::TestWithParam<RealTermsCase> {};

TEST_P(LongTableOfRealTerms, RunsUntilTheTermsLeaveTheRange) {
    const RealTermsCase& c = GetParam();
    RunResult run = run_program(c.answers);
    const std::string expected = c.header + reference_rows(c.earlier, c.later, c.additive, c.rows) +
                                 out_of_numbers + rule_line;
    EXPECT_EQ(after_banner(run.out), prompts + expected + next_cycle);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LongTableOfRealTerms,
    testing::Values(RealTermsCase{"Additive", "1\n1\n2\n1000\n", first_condition + header("0"), 1,
                                  2, true, 181},
                    RealTermsCase{"SubtractiveOneRowShorter", "10\n3\n7\n1000\n", header("0"), 3, 7,
                                  false, 180}),
    case_name);

// The 79th Fibonacci number, 14472334024676221, is beyond 2^53: the double and the scaling by 100
// inside the rounding move it to ...218, in the reference as in the program.
TEST(LongTable, TermsBeyond2To53AreRoundedAsDoubles) {
    EXPECT_NE(reference_rows(1, 2, true, 181)
                  .find(row("76", "14472334024676218.00", "14472334024676218.00")),
              std::string::npos);
}

TEST(LongTable, ZeroTermsRunForTheWholeQuantity) {
    RunResult run = run_program("0\n0\n0\n1500\n");
    std::string out = after_banner(run.out);
    EXPECT_NE(out.find(row("1500", "0.00", "0.00") + rule_line + next_cycle), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1500 + 5);
}

TEST(CycleAfterCycle, NothingCarriesOverAndTheNextPromptFollowsAtOnce) {
    RunResult run = run_program("3\n5\n7\n1\n10\n3\n7\n1\n");
    EXPECT_EQ(after_banner(run.out),
              prompts + first_condition + header("12.5") + row("1", "11.38", "14.63") + rule_line +
                  prompts + header("0") + row("1", "-4.00", "-4.00") + rule_line + next_cycle);
}

}  // namespace
