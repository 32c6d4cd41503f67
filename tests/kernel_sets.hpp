// The sets of kernels this machine runs (kernels.hpp), as the parameter of the tests that run on
// each: `INSTANTIATE_TEST_SUITE_P(EverySet, Suite, every_set(), set_name)`, or for a table of
// cases, each on every set, `INSTANTIATE_TEST_SUITE_P(Table, Suite, on_every_set(cases),
// case_on_set<Case>)`.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "answer_scanner/kernels.hpp"

inline auto every_set() {
    return testing::ValuesIn(kernels_of_this_machine().begin(), kernels_of_this_machine().end());
}

inline std::string set_name(const testing::TestParamInfo<ScannerKernels>& info) {
    return info.param.name;
}

template <typename Cases>
auto on_every_set(Cases cases) {
    return testing::Combine(cases, every_set());
}

// The case's place in its table, then the set: `3_SSSE3`.
template <typename Case>
std::string case_on_set(const testing::TestParamInfo<std::tuple<Case, ScannerKernels>>& info) {
    return std::to_string(info.index / kernels_of_this_machine().size()) + "_" +
           std::get<1>(info.param).name;
}

// Names the set where a test fails.
inline void PrintTo(const ScannerKernels& set, std::ostream* out) {
    *out << set.name;
}
