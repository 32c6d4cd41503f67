// The program's fixed texts as the tests expect them, written out here apart from the program's
// own: the banner's slogan, the prompts, the rejection, the variance report, the table's rules and
// the layout of its rows, the end of a table that runs out of numbers, and the failures' texts and
// their fatal report.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The line under the banner's drawing; the drawing itself is checked only for its characters.
inline const std::string slogan = "        ******** Now with 3% more Fib! ********\n";
inline const std::string first = "Enter the first  fib: ";
inline const std::string second = "Enter the second fib: ";
inline const std::string third = "Enter the third  fib: ";
inline const std::string quantity = "Enter the quantity  : ";
inline const std::string rejected = "That is not a valid number\n";

// The fatal report of a failure's text, without its source location (report_message).
inline std::string fatal_report(std::string_view failure) {
    return "tarvelle: " + std::string(failure);
}
// A read that failed with the operating system's error `code`, of the class `kind`.
inline std::string read_failure(int code, std::string_view kind, std::string_view message) {
    return "Did not enter a correct string: Os { code: " + std::to_string(code) +
           ", kind: " + std::string(kind) + ", message: \"" + std::string(message) + "\" }";
}
// A line that is not UTF-8.
inline const std::string not_utf8_text =
    R"(Did not enter a correct string: Error { kind: InvalidData, message: "stream did not contain valid UTF-8" })";
inline const std::string not_utf8_report = fatal_report(not_utf8_text);
// A write that failed with the operating system's error `code`,
inline std::string write_failure(int code, std::string_view message) {
    return "failed printing to stdout: " + std::string(message) + " (os error " +
           std::to_string(code) + ")";
}
// or that accepted nothing, named by what it was sending.
inline std::string write_failure(std::string_view took_nothing) {
    return "failed printing to stdout: " + std::string(took_nothing);
}

// The report before a table: "First condition" under the additive rule alone, then the variance.
inline const std::string first_condition = "First condition\n";
inline std::string variance_report(const std::string& variance) {
    return "The variance is " + variance + "%\nContinuing the sequence, we get...\n";
}
inline const std::string rule_line =
    "--|--------------------------------------|--------------------------------------\n";
// The end of a table whose next term would leave the signed 128-bit range.
inline const std::string out_of_numbers = "Ran out of numbers \xF0\x9F\x99\x81\n";

// A table row laid out by the C library's printf: the counter, then each end right- and
// left-aligned in a field of 36.
inline std::string row(const std::string& counter, const std::string& minus,
                       const std::string& plus) {
    std::vector<char> line(counter.size() + minus.size() + plus.size() + 80);
    std::snprintf(line.data(), line.size(), "%2s: %36s - %-36s\n", counter.c_str(), minus.c_str(),
                  plus.c_str());
    return line.data();
}
