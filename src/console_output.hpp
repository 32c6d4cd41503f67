// Standard output and the fatal report.
//
// All dialogue text goes through one process-wide writer on descriptor 1 that keeps up to 1024
// bytes pending. The completed lines of one call are sent at once, in one write together with
// the text pending before them where they fit (the banner's nine lines are one write, a table
// row one); text without a line feed waits for more or for flush_output. A failure to send ends
// the process through fatal with exit status 101; apart from the end of standard input
// (exit_at_end_of_input, status 0), nothing else ends the process on its own.
#pragma once

#include <string>
#include <string_view>
#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

// Where a call was made, captured through a defaulted argument. std::source_location needs a
// builtin that clang 14 lacks, so clang's own builtins stand in where the library has none.
struct SourceLocation {
    const char* file;
    unsigned line;
    unsigned column;

#ifdef __cpp_lib_source_location
    static constexpr SourceLocation current(
        std::source_location where = std::source_location::current()) {
        return {where.file_name(), where.line(), where.column()};
    }
#else
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            unsigned line = __builtin_LINE(),
                                            unsigned column = __builtin_COLUMN()) {
        return {file, line, column};
    }
#endif
};

// Makes sure descriptors 0, 1 and 2 are open (closed ones become "/dev/null") and ignores
// SIGPIPE, so that a vanished reader shows up as a failed write. Aborts when it cannot.
void prepare_streams();

// Hands text to the writer; a failure to send ends the process.
void write_text(std::string_view text, SourceLocation where = SourceLocation::current());

// The same for one completed line, whose only line feed is its last character: it goes out at
// once without being searched for line feeds.
void write_line(std::string_view line, SourceLocation where = SourceLocation::current());

// What a flush came to: everything pending went out, or a write failed or took nothing, and what
// it did not take stays pending.
enum class FlushOutcome { sent, kept_pending };

// Sends the pending text. Its failure is not fatal: the caller decides what it comes to.
FlushOutcome flush_output();

// One line on standard error with the message and the location, then the pending output, then
// exit status 101.
[[noreturn]] void fatal(std::string_view message, SourceLocation where);

// Ends the dialogue at the end of standard input: on a terminal a line feed first, so that the
// shell's prompt starts on a fresh line; then the pending output; then standard output is closed
// and the exit status is 0. A failure to send or to close is still fatal.
[[noreturn]] void exit_at_end_of_input(SourceLocation where = SourceLocation::current());
