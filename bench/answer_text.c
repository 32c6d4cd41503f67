/* Writes to standard output exactly BYTES bytes of one kind of ordinary text, with no line feed,
   for bench/long_answers.sh and bench/long_answer_instructions.sh to send as one long answer. The
   text is pseudo-random from a fixed seed, so that every run, and every machine, measures the same
   bytes. A character is never cut: where the next one would pass the end, spaces fill what is
   left. Memory stays that of one buffer.
   Usage: answer_text KIND BYTES, where KIND is one of the names in the table of kinds below. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint64_t state = 0x9e3779b97f4a7c15u;

/* splitmix64: fast, and good enough that no pattern of the text favours a decoder. */
static uint64_t next_random(void) {
    uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

/* A number below BOUND, by a multiplication rather than a division, which would cost more than the
   rest of a character; its bias is far below anything a reader could notice. */
static uint32_t below(uint32_t bound) {
    return (uint32_t)(((next_random() >> 32) * bound) >> 32);
}

static unsigned char buffer[1 << 16];
static size_t filled;
static uint64_t left;

static void flush(void) {
    if (fwrite(buffer, 1, filled, stdout) != filled) {
        perror("answer_text");
        exit(1);
    }
    filled = 0;
}

/* Returns 0 once the text is complete, so that a generator's loop can end on it. */
static int put(const unsigned char* bytes, size_t count) {
    if (count > left) {
        while (left > 0) {
            if (filled == sizeof buffer) flush();
            buffer[filled++] = ' ';
            --left;
        }
        return 0;
    }
    if (filled + count > sizeof buffer) flush();
    memcpy(buffer + filled, bytes, count);
    filled += count;
    left -= count;
    return left > 0;
}

static int put_text(const char* text) {
    return put((const unsigned char*)text, strlen(text));
}

static int put_code_point(uint32_t code_point) {
    unsigned char bytes[4];
    size_t count;
    if (code_point < 0x80) {
        bytes[0] = (unsigned char)code_point;
        count = 1;
    } else if (code_point < 0x800) {
        bytes[0] = (unsigned char)(0xc0 | code_point >> 6);
        bytes[1] = (unsigned char)(0x80 | (code_point & 0x3f));
        count = 2;
    } else if (code_point < 0x10000) {
        bytes[0] = (unsigned char)(0xe0 | code_point >> 12);
        bytes[1] = (unsigned char)(0x80 | (code_point >> 6 & 0x3f));
        bytes[2] = (unsigned char)(0x80 | (code_point & 0x3f));
        count = 3;
    } else {
        bytes[0] = (unsigned char)(0xf0 | code_point >> 18);
        bytes[1] = (unsigned char)(0x80 | (code_point >> 12 & 0x3f));
        bytes[2] = (unsigned char)(0x80 | (code_point >> 6 & 0x3f));
        bytes[3] = (unsigned char)(0x80 | (code_point & 0x3f));
        count = 4;
    }
    return put(bytes, count);
}

static const char* const words[] = {
    "the",    "of",       "and",   "a",     "to",     "in",     "is",     "you",    "that",
    "it",     "he",       "was",   "for",   "on",     "are",    "as",     "with",   "his",
    "they",   "at",       "be",    "this",  "have",   "from",   "or",     "one",    "had",
    "by",     "word",     "but",   "not",   "what",   "all",    "were",   "we",     "when",
    "your",   "can",      "said",  "there", "use",    "each",   "which",  "she",    "do",
    "how",    "their",    "if",    "will",  "up",     "other",  "about",  "out",    "many",
    "then",   "them",     "these", "so",    "some",   "her",    "would",  "make",   "like",
    "number", "sequence", "term",  "ratio", "golden", "spiral", "rabbit", "garden", "counting",
};

/* Writes VALUE's decimal digits, at least PLACES of them, ending just before END; returns where
   they begin. */
static char* digits_before(char* end, uint32_t value, long places) {
    char* begin = end;
    do {
        *--begin = (char)('0' + value % 10);
        value /= 10;
    } while (value > 0 || end - begin < places);
    return begin;
}

/* Words, their sentences begun with a capital and ended with a full stop or a question mark, and
   now and then a comma, a semicolon or a number. */
static void prose(void) {
    int capital = 1;
    for (;;) {
        char word[32];
        char* end = word + 16;
        char* begin;
        if (below(40) == 0) {
            begin = digits_before(end, below(2000), 1);
        } else {
            const char* chosen = words[below(sizeof words / sizeof words[0])];
            const size_t length = strlen(chosen);
            begin = end - length;
            memcpy(begin, chosen, length);
            if (capital) begin[0] = (char)(begin[0] - 'a' + 'A');
        }
        capital = 0;
        const uint32_t mark = below(24);
        if (mark < 2) {
            *end++ = ',';
        } else if (mark == 2) {
            *end++ = ';';
        } else if (mark < 5) {
            *end++ = mark == 3 ? '.' : '?';
            capital = 1;
        }
        *end++ = ' ';
        if (!put((const unsigned char*)begin, (size_t)(end - begin))) return;
    }
}

static void printable(void) {
    for (;;) {
        const unsigned char byte = (unsigned char)(' ' + below(95));
        if (!put(&byte, 1)) return;
    }
}

/* Rows of a table of figures on one line: integers and decimals, some negative, between commas. */
static void csv(void) {
    for (;;) {
        char field[32];
        char* end = field + sizeof field;
        *--end = ',';
        char* begin;
        if (below(2) == 0) {
            begin = digits_before(end, below(100000), 1);
        } else {
            begin = digits_before(end, below(100), 2);
            *--begin = '.';
            begin = digits_before(begin, below(1000), 1);
        }
        if (below(5) == 0) *--begin = '-';
        if (!put((const unsigned char*)begin, (size_t)(field + sizeof field - begin))) return;
    }
}

/* Words of LOWEST to LOWEST + SPAN - 1, of 1 to LONGEST letters, between spaces. */
static void script_words(uint32_t lowest, uint32_t span, uint32_t longest) {
    for (;;) {
        const uint32_t length = 1 + below(longest);
        for (uint32_t i = 0; i < length; ++i) {
            if (!put_code_point(lowest + below(span))) return;
        }
        if (!put_text(" ")) return;
    }
}

static void cyrillic(void) {
    script_words(0x0430, 32, 10);
}
static void cjk(void) {
    script_words(0x4e00, 0x9fff - 0x4e00 + 1, 4);
}
static void gothic(void) {
    script_words(0x10330, 0x1034a - 0x10330, 8);
}

/* Every length of character as often as the others, each any valid code point of its length:
   surrogates and the line feed left out, nothing above U+10FFFF. */
static void mixed(void) {
    for (;;) {
        uint32_t code_point;
        switch (below(4)) {
            case 0:
                code_point = below(0x7f);
                if (code_point >= '\n') ++code_point;
                break;
            case 1:
                code_point = 0x80 + below(0x800 - 0x80);
                break;
            case 2:
                code_point = 0x800 + below(0x10000 - 0x800 - 0x800);
                if (code_point >= 0xd800) code_point += 0x800;
                break;
            default:
                code_point = 0x10000 + below(0x110000 - 0x10000);
                break;
        }
        if (!put_code_point(code_point)) return;
    }
}

static void ones(void) {
    while (put_text("1 ")) {
    }
}

static void space_tab(void) {
    while (put_text(" \t")) {
    }
}

/* Every white-space code point but the line feed, at random, in any order and proportion. */
static void white_space(void) {
    static const uint32_t code_points[] = {
        0x09,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
        0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
    };
    while (put_code_point(code_points[below(sizeof code_points / sizeof code_points[0])])) {
    }
}

/* A first digit that is not zero, so that the number leaves the range early and stays out. */
static void digits(void) {
    unsigned char digit = (unsigned char)('1' + below(9));
    while (put(&digit, 1))
        digit = (unsigned char)('0' + below(10));
}

static const struct {
    const char* name;
    void (*write)(void);
} kinds[] = {
    {"prose", prose},
    {"printable", printable},
    {"csv", csv},
    {"cyrillic", cyrillic},
    {"cjk", cjk},
    {"gothic", gothic},
    {"mixed", mixed},
    {"ones", ones},
    {"space-tab", space_tab},
    {"white-space", white_space},
    {"digits", digits},
};

int main(int argc, char** argv) {
    char* end = NULL;
    if (argc == 3) left = strtoull(argv[2], &end, 10);
    for (size_t i = 0; argc == 3 && *end == '\0' && i < sizeof kinds / sizeof kinds[0]; ++i) {
        if (strcmp(argv[1], kinds[i].name) == 0) {
            if (left > 0) kinds[i].write();
            flush();
            return fflush(stdout) == 0 ? 0 : 1;
        }
    }
    fprintf(stderr, "usage: answer_text KIND BYTES, KIND one of:");
    for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i)
        fprintf(stderr, " %s", kinds[i].name);
    fprintf(stderr, "\n");
    return 2;
}
