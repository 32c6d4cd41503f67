// The cases of a table of tests go by their `name` member, whatever else their record holds: in
// the test's name (case_name, the last argument of INSTANTIATE_TEST_SUITE_P) and where a failure
// shows the parameter (PrintTo), rather than as the bytes of the record.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

template <typename Case>
concept NamedCase = requires(const Case& c) {
    std::string(c.name);
};

inline constexpr auto case_name = []<NamedCase Case>(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.name);
};

// In the unnamed namespace that each test file keeps its records in, so that GoogleTest's printer
// finds it by argument-dependent lookup; a record with a PrintTo of its own keeps it.
namespace {

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace
