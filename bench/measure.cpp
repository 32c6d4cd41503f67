// Runs a shell command, or with "--" a program itself, and prints its wall-clock seconds and the
// peak resident memory, in KiB, of the largest process it waited for: "SECONDS KIB". A program
// run itself is measured alone, without a shell whose own memory could be the larger, and its
// standard output and error go to /dev/null.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    const bool direct = argc >= 3 && std::string_view(argv[1]) == "--";
    if (argc != 2 && !direct) {
        std::fprintf(stderr, "usage: measure 'SHELL COMMAND' | measure -- PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        if (direct) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execv(argv[2], argv + 2);
        } else {
            execl("/bin/sh", "sh", "-c", argv[1], static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("%.6f %ld\n", elapsed.count(), usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
