// The program's fixed texts as the tests expect them, written out here apart from the program's
// own: the prompts, the rejection, the report of a line that is not UTF-8, the table's rules, and
// the layout of a table row.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

inline const std::string first = "Enter the first  fib: ";
inline const std::string second = "Enter the second fib: ";
inline const std::string third = "Enter the third  fib: ";
inline const std::string quantity = "Enter the quantity  : ";
inline const std::string rejected = "That is not a valid number\n";
// The failure's text, and the fatal report of it without its source location (report_message).
inline const std::string not_utf8_text =
    R"(Did not enter a correct string: Error { kind: InvalidData, message: "stream did not contain valid UTF-8" })";
inline const std::string not_utf8_report = "tarvelle: " + not_utf8_text;
inline const std::string rule_line =
    "--|--------------------------------------|--------------------------------------\n";

// A table row laid out by the C library's printf: the counter, then each end right- and
// left-aligned in a field of 36.
inline std::string row(const std::string& counter, const std::string& minus,
                       const std::string& plus) {
    std::vector<char> line(counter.size() + minus.size() + plus.size() + 80);
    std::snprintf(line.data(), line.size(), "%2s: %36s - %-36s\n", counter.c_str(), minus.c_str(),
                  plus.c_str());
    return line.data();
}
