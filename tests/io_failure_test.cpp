// The texts of read and write failures, as the fatal report shows them after the program's name,
// against the C library's own messages.
#include "io_failure.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "expected_text.hpp"

namespace {

struct ErrorClassCase {
    const char* name;
    int error_number;
    const char* kind;
};

void PrintTo(const ErrorClassCase& c, std::ostream* out) {
    *out << c.name;
}

std::string os_record(int error_number, const char* kind) {
    return "Did not enter a correct string: Os { code: " + std::to_string(error_number) +
           ", kind: " + kind + ", message: \"" + std::strerror(error_number) + "\" }";
}

class ReadFailureText : public testing::TestWithParam<ErrorClassCase> {};
TEST_P(ReadFailureText, NamesTheClassOfTheError) {
    const ErrorClassCase& c = GetParam();
    EXPECT_EQ(read_failure_text(c.error_number), os_record(c.error_number, c.kind));
}
// Every row of the table of classes, then errors that are in none of them.
INSTANTIATE_TEST_SUITE_P(
    ErrorClasses, ReadFailureText,
    testing::Values(ErrorClassCase{"NotFound", ENOENT, "NotFound"},
                    ErrorClassCase{"AccessDenied", EACCES, "PermissionDenied"},
                    ErrorClassCase{"NotPermitted", EPERM, "PermissionDenied"},
                    ErrorClassCase{"Interrupted", EINTR, "Interrupted"},
                    ErrorClassCase{"InvalidInput", EINVAL, "InvalidInput"},
                    ErrorClassCase{"IsADirectory", EISDIR, "IsADirectory"},
                    ErrorClassCase{"WouldBlock", EAGAIN, "WouldBlock"},
                    ErrorClassCase{"OutOfMemory", ENOMEM, "OutOfMemory"},
                    ErrorClassCase{"ConnectionReset", ECONNRESET, "ConnectionReset"},
                    ErrorClassCase{"TimedOut", ETIMEDOUT, "TimedOut"},
                    ErrorClassCase{"InputOutputIsOther", EIO, "Other"},
                    ErrorClassCase{"BrokenPipeIsOther", EPIPE, "Other"},
                    ErrorClassCase{"UnknownNumberIsOther", 9999, "Other"}),
    [](const testing::TestParamInfo<ErrorClassCase>& info) { return info.param.name; });

TEST(NotUtf8FailureText, NamesInvalidData) {
    EXPECT_EQ(not_utf8_failure_text(), not_utf8_text);
}

struct WriteFailureCase {
    const char* name;
    int failure;
    std::string_view took_nothing;
    std::string expected;
};

void PrintTo(const WriteFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class WriteFailureText : public testing::TestWithParam<WriteFailureCase> {};
TEST_P(WriteFailureText, NamesTheErrorOrWhatWasSent) {
    const WriteFailureCase& c = GetParam();
    EXPECT_EQ(write_failure_text(c.failure, c.took_nothing), c.expected);
}
// An error's text is the same whatever was being sent; a write that accepted nothing says what.
INSTANTIATE_TEST_SUITE_P(
    Failures, WriteFailureText,
    testing::Values(
        WriteFailureCase{"BrokenPipe", EPIPE, pending_took_nothing,
                         "failed printing to stdout: Broken pipe (os error 32)"},
        WriteFailureCase{"NoSpace", ENOSPC, direct_took_nothing,
                         "failed printing to stdout: No space left on device (os error 28)"},
        WriteFailureCase{"PendingTookNothing", accepted_nothing, pending_took_nothing,
                         "failed printing to stdout: failed to write the buffered data"},
        WriteFailureCase{"DirectTookNothing", accepted_nothing, direct_took_nothing,
                         "failed printing to stdout: failed to write whole buffer"}),
    [](const testing::TestParamInfo<WriteFailureCase>& info) { return info.param.name; });

}  // namespace
