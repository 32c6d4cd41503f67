// Standard output from the start of the process to its end: the standard streams made safe at the
// start, the writer, and the two ways out, the fatal report and the end of input, which both send
// what is pending.
//
// All dialogue text goes through one process-wide writer on descriptor 1 that keeps up to 1024
// bytes pending. The completed lines of one call are sent at once, in one write together with
// the text pending before them where they fit (the banner's nine lines are one write, a table
// row one); text without a line feed waits for more or for flush_output. A failure to send ends
// the process through fatal with exit status 101. The process ends on its own only through
// fatal, through exit_at_end_of_input (status 0), and through prepare_streams's abort at the
// start, when a standard stream is missing and cannot be opened on /dev/null, where no report
// could be sure of reaching anyone.
#pragma once

#include <string_view>

#include "source_location.hpp"

// Makes sure descriptors 0, 1 and 2 are open (closed ones become "/dev/null") and ignores
// SIGPIPE, so that a vanished reader shows up as a failed write. Aborts when it cannot, before
// anything is written.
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
