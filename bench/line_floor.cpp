// The floor for a dialogue's output: writes the bytes of a file to standard output with the
// write(2) calls the dialogue makes, and does nothing else while it writes.
//
// The calls are found from the text alone, by the dialogue's own rule: one write per completed
// line and one per prompt (a prompt ends without a line feed, in "fib: " or "quantity  : "),
// except that the banner's lines, the first `--banner N` of the file, go out in one write.
// The file is read into memory and cut into its writes before the first write, so that none of
// that is charged to the writes; `--load-only` does all of that and the exit without writing,
// so that its time can be taken off a whole run's and leave the writes alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view prompt_ends[] = {"fib: ", "quantity  : "};

// The whole file, read at once into memory of its size.
std::vector<char> read_all(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) std::exit(1);
    std::vector<char> bytes(static_cast<std::size_t>(info.st_size));
    for (std::size_t size = 0; size < bytes.size();) {
        const ssize_t n = read(fd, bytes.data() + size, bytes.size() - size);
        if (n <= 0) std::exit(1);
        size += static_cast<std::size_t>(n);
    }
    return bytes;
}

// Whether a prompt ends just before `end` (every prompt ends in ": ").
bool prompt_ends_at(std::string_view text, std::size_t end) {
    for (std::string_view prompt_end : prompt_ends) {
        if (end <= text.size() && end >= prompt_end.size() &&
            text.substr(end - prompt_end.size(), prompt_end.size()) == prompt_end)
            return true;
    }
    return false;
}

// Where each write ends: after every line feed and every prompt, but not inside the banner.
std::vector<std::size_t> write_ends(std::string_view text, long banner_lines) {
    std::vector<std::size_t> ends;
    long line_feeds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            if (++line_feeds >= banner_lines) ends.push_back(i + 1);
        } else if (text[i] == ':' && prompt_ends_at(text, i + 2)) {
            ends.push_back(i + 2);
        }
    }
    if (ends.empty() || ends.back() != text.size()) ends.push_back(text.size());
    return ends;
}

}  // namespace

int main(int argc, char** argv) {
    bool load_only = false;
    long banner_lines = 1;
    int arg = 1;
    for (; arg < argc - 1; ++arg) {
        if (std::strcmp(argv[arg], "--load-only") == 0) {
            load_only = true;
        } else if (std::strcmp(argv[arg], "--banner") == 0 && arg + 1 < argc - 1) {
            banner_lines = std::strtol(argv[++arg], nullptr, 10);
        } else {
            break;
        }
    }
    if (arg != argc - 1) {
        std::fprintf(stderr, "usage: line_floor [--load-only] [--banner LINES] FILE\n");
        return 2;
    }
    const int fd = open(argv[arg], O_RDONLY);
    if (fd < 0) return 1;
    const std::vector<char> bytes = read_all(fd);
    const std::string_view text(bytes.data(), bytes.size());
    const std::vector<std::size_t> ends = write_ends(text, banner_lines);
    if (load_only) return 0;
    std::size_t begin = 0;
    for (std::size_t end : ends) {
        if (end == begin) continue;
        if (write(1, text.data() + begin, end - begin) != static_cast<ssize_t>(end - begin))
            return 1;
        begin = end;
    }
    return 0;
}
