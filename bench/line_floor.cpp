// The floor for line-at-a-time output: writes the bytes of a file to standard output with one
// write(2) per line and does nothing else.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: line_floor FILE\n");
        return 2;
    }
    int fd = open(argv[1], O_RDONLY);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) return 1;
    if (info.st_size == 0) return 0;
    auto* bytes = static_cast<const char*>(
        mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0));
    if (bytes == MAP_FAILED) return 1;
    const char* end = bytes + info.st_size;
    for (const char* line = bytes; line < end;) {
        const void* line_feed = std::memchr(line, '\n', static_cast<size_t>(end - line));
        const char* next = line_feed ? static_cast<const char*>(line_feed) + 1 : end;
        if (write(1, line, static_cast<size_t>(next - line)) != next - line) return 1;
        line = next;
    }
    return 0;
}
