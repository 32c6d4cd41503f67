/*
 * Builds the strace command line that launches the program, and probes whether strace works here.
 * A single injection goes through traced, which picks its descriptor, to traced_on, which adds the
 * options. The probe takes the same path with no injection, so it tests tracing alone.
 */
#include "under_strace.hpp"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>

namespace {

std::optional<std::string> find_strace() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::string candidate = folder + "/strace";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::string strace_path() {
    return find_strace().value_or("strace");
}

RunSetup traced_on(const std::string& descriptor,
                   std::initializer_list<std::string_view> injections) {
    RunSetup setup;
    // The trace itself is discarded, so standard error keeps only messages, which the probe below
    // reads.
    setup.launcher = {strace_path(), "-f", "-qq", "-o", "/dev/null"};
    if (injections.size() == 0) return setup;
    setup.launcher.insert(setup.launcher.end(), {"-P", descriptor});
    for (std::string_view injection : injections) {
        setup.launcher.emplace_back("-e");
        setup.launcher.emplace_back("inject=" + std::string(injection));
    }
    return setup;
}

RunSetup traced(std::string_view injection) {
    if (injection.empty()) return traced_on("", {});
    // For example, "read:error=EIO" goes to {stdin} and "write:error=EIO" to {stdout}.
    return traced_on(injection.starts_with("read") ? "{stdin}" : "{stdout}", {injection});
}

std::string why_strace_cannot_run() {
    if (!find_strace()) return "strace is not on PATH";
    RunResult run = run_program("1\n1\n2\n3\n", traced(""));
    // Any text on standard error counts as failure, even with exit status 0.
    if (run.exit_status != 0 || !run.err.empty()) {
        return "strace cannot trace here (is ptrace forbidden?): " + run.err;
    }
    return "";
}
