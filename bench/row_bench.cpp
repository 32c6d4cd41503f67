// Times the making of one table row, without its write: the counter, both ends of the range as
// fixed texts, the padding and the separators, in the row's buffer. Each benchmark cycles
// through the ends of a whole table:
//   zero         the rows of 0, 0, 0: every end 0.00
//   fibonacci    the 181 rows of 1, 1, 2 (deviation 0), terms up to 2^127
//   deviation    the same terms widened by a deviation of 0.125, so that the ends differ
// "row" is the row alone from its two ends; "term" adds the term's conversion and the rounding
// of both ends, everything a row costs but the write and the term's addition. "repeat" is the
// row of a term equal to the one before, only a new counter before the ends already laid out:
// every row of a table of zero terms but its first.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "continuation.hpp"

namespace {

struct Table {
    std::vector<Int128> terms;
    double deviation;
};

Table zero_table() {
    return {std::vector<Int128>(181, 0), 0.0};
}

// The terms after 1, 1, 2 while they fit: the 4th to the 184th Fibonacci number.
std::vector<Int128> fibonacci_terms() {
    std::vector<Int128> terms;
    Int128 previous = 1;
    Int128 current = 2;
    while (auto next = checked_add(previous, current)) {
        terms.push_back(*next);
        previous = current;
        current = *next;
    }
    return terms;
}

struct Ends {
    double minus;
    double plus;
};

Ends ends_of(Int128 term, double deviation) {
    const double value = to_double(term);
    return {round_places(value * (1.0 - deviation), 2), round_places(value * (1.0 + deviation), 2)};
}

void row(benchmark::State& state, Table table) {
    std::vector<Ends> ends;
    for (Int128 term : table.terms)
        ends.push_back(ends_of(term, table.deviation));
    TableRows rows(1);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string_view text = rows.next_row(ends[i].minus, ends[i].plus);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
        if (++i == ends.size()) i = 0;
    }
}

void term(benchmark::State& state, Table table) {
    TableRows rows(1);
    std::size_t i = 0;
    for (auto _ : state) {
        const Ends ends = ends_of(table.terms[i], table.deviation);
        const std::string_view text = rows.next_row(ends.minus, ends.plus);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
        if (++i == table.terms.size()) i = 0;
    }
}

void repeat(benchmark::State& state) {
    TableRows rows(1);
    benchmark::DoNotOptimize(rows.next_row(0.0, 0.0).data());
    for (auto _ : state) {
        const std::string_view text = rows.repeat_row();
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, Table> tables[] = {{"zero", zero_table()},
                                                    {"fibonacci", {fibonacci_terms(), 0.0}},
                                                    {"deviation", {fibonacci_terms(), 0.125}}};
    for (const auto& [name, table] : tables) {
        benchmark::RegisterBenchmark((std::string("row/") + name).c_str(), row, table);
        benchmark::RegisterBenchmark((std::string("term/") + name).c_str(), term, table);
    }
    benchmark::RegisterBenchmark("repeat/zero", repeat);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
