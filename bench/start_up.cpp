// Times whole short runs of two programs, taking turns, and prints the median wall-clock time of
// each and the median of the turns' ratios: "start-up: FIRST_US SECOND_US RATIO". Each run
// starts the program directly (no shell), with standard input and output on /dev/null, and waits
// for it to end.
// Usage: start_up RUNS FIRST SECOND (each a path to an executable run without arguments).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double run_once_us(const char* program) {
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_addopen(&streams, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&streams, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child;
    if (posix_spawn(&child, program, &streams, nullptr, argv, environ) != 0) {
        std::perror(program);
        std::exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&streams);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end with status 0\n", program);
        std::exit(1);
    }
    return elapsed.count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: start_up RUNS FIRST SECOND\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<double> first, second, ratios;
    for (int i = 0; i < runs; ++i) {
        first.push_back(run_once_us(argv[2]));
        second.push_back(run_once_us(argv[3]));
        ratios.push_back(first.back() / second.back());
    }
    std::printf("start-up: %.1f %.1f %.3f\n", median(first), median(second), median(ratios));
}
