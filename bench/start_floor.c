/* The floor for a short run: the bytes the program writes before its first answer, in the same
   two writes (the banner, then the first prompt), then standard input read to its end, and
   nothing else. start_bytes.h, made by bench/start_up.sh from the program's own output, defines
   the two texts as string literals. */
#include <unistd.h>

#include "start_bytes.h"

int main(void) {
    char buffer[8192];
    if (write(1, banner, sizeof banner - 1) != sizeof banner - 1) return 1;
    if (write(1, prompt, sizeof prompt - 1) != sizeof prompt - 1) return 1;
    while (read(0, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
