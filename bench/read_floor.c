/* The floor for reading long answers: standard input read 8192 bytes at a time, as the program
   reads it, and its line feeds found with memchr, and nothing else. It prints the number of line
   feeds, so that the search cannot be left out. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(void) {
    static char buffer[8192];
    unsigned long line_feeds = 0;
    ssize_t n;
    while ((n = read(0, buffer, sizeof buffer)) > 0) {
        const char* at = buffer;
        const char* end = buffer + n;
        while ((at = memchr(at, '\n', (size_t)(end - at))) != NULL) {
            ++line_feeds;
            ++at;
        }
    }
    printf("%lu\n", line_feeds);
    return n == 0 ? 0 : 1;
}
