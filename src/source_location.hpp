// Where a call was made, for the fatal report: the reader, the writer and the asking of a question
// each name the line that called them.
#pragma once

#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

// Captured through a defaulted argument. std::source_location needs a builtin that clang 14
// lacks, so clang's own builtins stand in where the library has none.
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
