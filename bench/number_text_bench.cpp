// Times the number texts against the standard library and against their own exact fallbacks
// alone, on the same arrays of doubles, every candidate producing a std::string, and prints each
// of ours as a ratio to the others. With --count CANDIDATE ARRAY N it only converts N values of
// the array, cycling through it, for bench/number_text_instructions.sh to count the
// instructions of a conversion with callgrind.
//   random    uniform random bit patterns (finite ones)
//   table     table-like values: integers up to 2^128 times factors near 1, with two decimals
//   decimals  values with two decimals, as the report's percentage is
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "number_text.hpp"
#include "number_text/fixed_exact.hpp"
#include "number_text/shortest_exact.hpp"
#include "sequence_rules.hpp"

namespace {

constexpr std::size_t value_count = 1 << 16;

std::vector<double> random_bits() {
    std::mt19937_64 random(1);
    std::vector<double> values;
    while (values.size() < value_count) {
        const double x = std::bit_cast<double>(random());
        if (std::isfinite(x)) values.push_back(x);
    }
    return values;
}

std::vector<double> table_like() {
    std::mt19937_64 random(2);
    std::vector<double> values;
    while (values.size() < value_count) {
        const double term = to_double(
            static_cast<Int128>((UInt128{random()} << 64 | random()) >> (random() % 128)));
        const double factor = 1.0 + std::ldexp(static_cast<double>(random() % 2000) - 1000, -12);
        values.push_back(round_places(term * factor, 2));
    }
    return values;
}

std::vector<double> two_decimals() {
    std::mt19937_64 random(3);
    std::vector<double> values;
    while (values.size() < value_count) {
        const auto hundredths = static_cast<std::int64_t>(random() % 2'000'000) - 1'000'000;
        values.push_back(static_cast<double>(hundredths) / 100.0);
    }
    return values;
}

const std::map<std::string, std::vector<double>>& arrays() {
    static const std::map<std::string, std::vector<double>> all = {
        {"random", random_bits()}, {"table", table_like()}, {"decimals", two_decimals()}};
    return all;
}

std::string chars_shortest(double x) {
    char text[400];
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}
std::string chars_fixed_shortest(double x) {
    char text[400];
    return std::string(text,
                       std::to_chars(text, text + sizeof text, x, std::chars_format::fixed).ptr);
}
std::string chars_fixed(double x) {
    char text[400];
    return std::string(text,
                       std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 2).ptr);
}
std::string printf_fixed(double x) {
    char text[400];
    const int length = std::snprintf(text, sizeof text, "%.2f", x);
    return std::string(text, static_cast<std::size_t>(length));
}
std::string ours_shortest(double x) {
    return shortest_text(x);
}
std::string ours_fixed(double x) {
    char text[max_fixed_text(2)];
    char* const end = text + sizeof text;
    return std::string(write_fixed_text_backwards(end, x, 2), end);
}

// The exact fallbacks on their own, as the number texts call them after the sign; the arrays hold
// finite values only.
std::string exact_shortest(double x) {
    char text[1 + max_shortest_length];
    char* out = text;
    if (std::signbit(x)) *out++ = '-';
    if (x == 0) return std::string(text, out) + "0";
    return std::string(text, shortest_exact(std::fabs(x), out));
}
std::string exact_fixed(double x) {
    char text[1 + fixed_exact_length(2)];
    char* out = text;
    if (std::signbit(x)) *out++ = '-';
    return std::string(text, fixed_exact(std::fabs(x), 2, out));
}

template <std::string (*convert)(double)>
void convert_many(const std::vector<double>& values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::string text = convert(values[i & (value_count - 1)]);
        benchmark::DoNotOptimize(text);
    }
}

template <std::string (*convert)(double)>
void run(benchmark::State& state, const std::vector<double>* values) {
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = convert((*values)[i++ & (value_count - 1)]);
        benchmark::DoNotOptimize(text);
    }
}

// Keeps each benchmark's time per conversion, by name, to print the ratios after the run: the
// median when the run is repeated (--benchmark_repetitions=N).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> nanoseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            nanoseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Each candidate, timed as a benchmark or only run to be counted.
struct Candidate {
    const char* name;
    void (*time)(benchmark::State&, const std::vector<double>*);
    void (*count)(const std::vector<double>&, std::size_t);
};

template <std::string (*convert)(double)>
constexpr Candidate candidate(const char* name) {
    return {name, run<convert>, convert_many<convert>};
}

constexpr Candidate candidates[] = {
    candidate<ours_shortest>("shortest/ours"),
    candidate<exact_shortest>("shortest/exact"),
    candidate<chars_shortest>("shortest/to_chars"),
    candidate<chars_fixed_shortest>("shortest/to_chars_fixed"),
    candidate<ours_fixed>("fixed/ours"),
    candidate<exact_fixed>("fixed/exact"),
    candidate<chars_fixed>("fixed/to_chars"),
    candidate<printf_fixed>("fixed/snprintf"),
};

// --count CANDIDATE ARRAY N: the conversions alone, no benchmark around them.
int count_conversions(const char* name, const char* array, const char* count) {
    const auto values = arrays().find(array);
    for (const Candidate& c : candidates) {
        if (std::strcmp(c.name, name) != 0 || values == arrays().end()) continue;
        c.count(values->second, std::strtoull(count, nullptr, 10));
        return 0;
    }
    std::fprintf(stderr, "no candidate %s on an array %s\n", name, array);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--count") == 0)
        return count_conversions(argv[2], argv[3], argv[4]);
    for (const auto& [array, values] : arrays()) {
        for (const Candidate& c : candidates)
            benchmark::RegisterBenchmark((std::string(c.name) + "/" + array).c_str(), c.time,
                                         &values);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // to_chars_fixed is the shortest form without a format of its own choosing: like ours it
    // never uses an exponent, though it writes large integers with all their exact digits.
    std::cout << "\nRatios, ours to the library and to our exact fallback alone on the same "
                 "values (goal: at most 1.0):\n";
    const char* pairs[][2] = {
        {"shortest/ours", "shortest/to_chars"}, {"shortest/ours", "shortest/to_chars_fixed"},
        {"shortest/ours", "shortest/exact"},    {"fixed/ours", "fixed/to_chars"},
        {"fixed/ours", "fixed/exact"},          {"fixed/ours", "fixed/snprintf"}};
    for (const auto& [array, values] : arrays()) {
        for (const auto& [ours_name, library_name] : pairs) {
            const double ours = reporter.nanoseconds[std::string(ours_name) + "/" + array];
            const double library = reporter.nanoseconds[std::string(library_name) + "/" + array];
            if (library > 0)
                std::printf("  %-9s %-14s against %-24s %.2f  (%.1f ns against %.1f ns)\n",
                            array.c_str(), ours_name, library_name, ours / library, ours, library);
        }
    }
    benchmark::Shutdown();
}
