// The texts of read and write failures, as the fatal report shows them after the program's name,
// against the C library's own messages.
#include "io_failure.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "case_names.hpp"
#include "expected_text.hpp"

namespace {

// A row of the read table: error_number is the input and kind the class its text must name.
// Several numbers may share a kind, as EACCES and EPERM share PermissionDenied, and a number
// outside the classes, such as 9999, expects Other.
struct ErrorClassCase {
    const char* name;
    int error_number;
    const char* kind;
};

class ReadFailureText : public testing::TestWithParam<ErrorClassCase> {};
TEST_P(ReadFailureText, NamesTheClassOfTheError) {
    const ErrorClassCase& c = GetParam();
    // The message comes from strerror when the test runs, so the expectation follows the wording
    // of the C library in use; what the row itself fixes is the kind.
    EXPECT_EQ(read_failure_text(c.error_number),
              read_failure(c.error_number, c.kind, std::strerror(c.error_number)));
}
// Every row of the table of classes, then errors that are in none of them.
INSTANTIATE_TEST_SUITE_P(ErrorClasses, ReadFailureText,
                         testing::Values(ErrorClassCase{"NotFound", ENOENT, "NotFound"},
                                         ErrorClassCase{"AccessDenied", EACCES, "PermissionDenied"},
                                         ErrorClassCase{"NotPermitted", EPERM, "PermissionDenied"},
                                         ErrorClassCase{"Interrupted", EINTR, "Interrupted"},
                                         ErrorClassCase{"InvalidInput", EINVAL, "InvalidInput"},
                                         ErrorClassCase{"IsADirectory", EISDIR, "IsADirectory"},
                                         ErrorClassCase{"WouldBlock", EAGAIN, "WouldBlock"},
                                         ErrorClassCase{"OutOfMemory", ENOMEM, "OutOfMemory"},
                                         ErrorClassCase{"ConnectionReset", ECONNRESET,
                                                        "ConnectionReset"},
                                         ErrorClassCase{"TimedOut", ETIMEDOUT, "TimedOut"},
                                         ErrorClassCase{"InputOutputIsOther", EIO, "Other"},
                                         ErrorClassCase{"BrokenPipeIsOther", EPIPE, "Other"},
                                         ErrorClassCase{"UnknownNumberIsOther", 9999, "Other"}),
                         case_name);

TEST(NotUtf8FailureText, NamesInvalidData) {
    // No error number takes part here: the function has no argument, and its text is compared with
    // one constant.
    EXPECT_EQ(not_utf8_failure_text(), not_utf8_text);
}

struct WriteFailureCase {
    const char* name;
    // Either an errno value or accepted_nothing, which selects the took_nothing text in place of
    // an error's message.
    int failure;
    // Only a view, read when the test runs, so it must refer to text that outlives the table.
    std::string_view took_nothing;
    // Written out in full by the rows, number and message included: EPIPE must show as 32 with
    // "Broken pipe". These rows therefore depend on the platform's numbering and wording, unlike
    // the read cases.
    std::string expected;
};

class WriteFailureText : public testing::TestWithParam<WriteFailureCase> {};
TEST_P(WriteFailureText, NamesTheErrorOrWhatWasSent) {
    const WriteFailureCase& c = GetParam();
    // Rows with an errno value pass a took_nothing text as well, though expected has no trace of
    // it, so letting it slip into an error's text would fail here.
    EXPECT_EQ(write_failure_text(c.failure, c.took_nothing), c.expected);
}
// An error's text is the same whatever was being sent; a write that accepted nothing says what.
INSTANTIATE_TEST_SUITE_P(
    Failures, WriteFailureText,
    testing::Values(WriteFailureCase{"BrokenPipe", EPIPE, pending_took_nothing,
                                     write_failure(32, "Broken pipe")},
                    WriteFailureCase{"NoSpace", ENOSPC, direct_took_nothing,
                                     write_failure(28, "No space left on device")},
                    WriteFailureCase{"PendingTookNothing", accepted_nothing, pending_took_nothing,
                                     write_failure("failed to write the buffered data")},
                    WriteFailureCase{"DirectTookNothing", accepted_nothing, direct_took_nothing,
                                     write_failure("failed to write whole buffer")}),
    case_name);

}  // namespace
