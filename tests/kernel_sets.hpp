// The sets of kernels this machine runs (kernels.hpp), as the parameter of the tests that run on
// each: `INSTANTIATE_TEST_SUITE_P(EverySet, Suite, every_set(), set_name)`.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "answer_scanner/kernels.hpp"

inline auto every_set() {
    return testing::ValuesIn(kernels_of_this_machine().begin(), kernels_of_this_machine().end());
}

inline std::string set_name(const testing::TestParamInfo<ScannerKernels>& info) {
    return info.param.name;
}

// Names the set where a test fails.
inline void PrintTo(const ScannerKernels& set, std::ostream* out) {
    *out << set.name;
}
