// The real binary run under strace, whose fault injection makes system calls fail on purpose:
// shared by the tests of failures (fault_injection_test) and of waits (waiting_test).
//
// "-P {stdin}" or "-P {stdout}" limits the injection to the pipe on that descriptor, so the
// dynamic loader's reads and the fatal report on standard error are never hit, and "when=N"
// counts only the calls on that descriptor.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "run_program.hpp"

// strace's full path. Only once a test's fixture has found that strace can run (UnderStrace).
std::string strace_path();

// The program under strace, each injection limited to one descriptor: "{stdin}" or "{stdout}".
RunSetup traced_on(const std::string& descriptor,
                   std::initializer_list<std::string_view> injections);

// The same for one injection, limited to standard input for read(2), to standard output for the
// other calls; none for an empty one.
RunSetup traced(std::string_view injection);

// Why the injection tests cannot run here, or empty when they can: strace must exist and be
// allowed to trace (containers often forbid ptrace).
std::string why_strace_cannot_run();

// A fixture whose tests cannot run where strace cannot.
template <typename Base>
class UnderStrace : public Base {
  protected:
    void SetUp() override {
        static const std::string reason = why_strace_cannot_run();
        if (!reason.empty()) CANNOT_RUN_HERE(reason);
    }
};
