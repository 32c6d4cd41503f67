// The lookup kernel of utf8_blocks.hpp, written once with its tables: kernels.cpp includes it
// inside a namespace for each set of lanes.hpp that has lookups, after a using-directive for that
// set, and under its target where the set is not in the baseline, so that every function here is
// compiled for that set alone. A block is one vector. The set gives `Vector`, `vector_bytes` and
// the operations: load, table, splat, zero, lookup, high_nibbles, low_nibbles, shifted_in<N>,
// saturating_sub, &, |, ^, is_ascii and any_set.

// What a pair of bytes, the first then the second, can break; a table's entry holds the errors
// that its half of the pair allows, so the three entries' AND holds those the pair commits.
constexpr std::uint8_t too_short = 1 << 0;          // a lead, then no continuation
constexpr std::uint8_t too_long = 1 << 1;           // ASCII, then a continuation
constexpr std::uint8_t overlong_3 = 1 << 2;         // E0, then 80-9F
constexpr std::uint8_t too_large = 1 << 3;          // F4, then 90-BF; F5-FF, then 90-BF
constexpr std::uint8_t surrogate = 1 << 4;          // ED, then A0-BF
constexpr std::uint8_t overlong_2 = 1 << 5;         // C0 or C1, then a continuation
constexpr std::uint8_t too_large_1000 = 1 << 6;     // F5-FF, then 80-8F
constexpr std::uint8_t overlong_4 = 1 << 6;         // F0, then 80-8F
constexpr std::uint8_t two_continuations = 1 << 7;  // a continuation, then another
// Errors decided by the second byte alone, whatever the first byte's low half.
constexpr std::uint8_t carry = too_short | too_long | two_continuations;

// By the first byte's high half.
constexpr std::uint8_t first_high[16] = {
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,
    too_long,  // ASCII
    two_continuations,
    two_continuations,
    two_continuations,
    two_continuations,                                    // continuation
    too_short | overlong_2,                               // C0-CF
    too_short,                                            // D0-DF
    too_short | overlong_3 | surrogate,                   // E0-EF
    too_short | too_large | too_large_1000 | overlong_4,  // F0-FF
};

// By the first byte's low half.
constexpr std::uint8_t first_low[16] = {
    carry | overlong_3 | overlong_2 | overlong_4,    // x0
    carry | overlong_2,                              // x1
    carry,                                           // x2
    carry,                                           // x3
    carry | too_large,                               // x4
    carry | too_large | too_large_1000,              // x5
    carry | too_large | too_large_1000,              // x6
    carry | too_large | too_large_1000,              // x7
    carry | too_large | too_large_1000,              // x8
    carry | too_large | too_large_1000,              // x9
    carry | too_large | too_large_1000,              // xA
    carry | too_large | too_large_1000,              // xB
    carry | too_large | too_large_1000,              // xC
    carry | too_large | too_large_1000 | surrogate,  // xD
    carry | too_large | too_large_1000,              // xE
    carry | too_large | too_large_1000,              // xF
};

// By the second byte's high half.
constexpr std::uint8_t second_high[16] = {
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_short,
    too_long | overlong_2 | two_continuations | overlong_3 | too_large_1000 | overlong_4,  // 8x
    too_long | overlong_2 | two_continuations | overlong_3 | too_large,                    // 9x
    too_long | overlong_2 | two_continuations | surrogate | too_large,                     // Ax
    too_long | overlong_2 | two_continuations | surrogate | too_large,                     // Bx
    too_short,
    too_short,
    too_short,
    too_short,  // leads
};

// Subtracted with saturation from the last three bytes of a block, it leaves them nonzero where
// a lead needs more bytes than the block has left: one from C0 on, two from E0, three from F0. A
// block takes the last of these as many as its bytes.
// clang-format off
constexpr std::uint8_t unfinished_bounds[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0xDF, 0xBF,
};
// clang-format on

// A continuation two bytes after a lead from E0 on, or three after one from F0 on, is the one
// pair of continuations that may follow one another: subtracted with saturation from the bytes
// two and three back, these leave the high bit set exactly there.
constexpr std::uint8_t third_byte_offset = 0xE0 - 0x80;
constexpr std::uint8_t fourth_byte_offset = 0xF0 - 0x80;

// The three tables, and the bounds of a block's last bytes, in vectors, loaded once per call.
struct Tables {
    Vector by_first_high;
    Vector by_first_low;
    Vector by_second_high;
    Vector last_bounds;
};

Tables load_tables() {
    return {table(first_high), table(first_low), table(second_high),
            load(unfinished_bounds + sizeof unfinished_bounds - vector_bytes)};
}

// The errors of each byte as the second of a pair, `one_back` holding the bytes before: each
// table's entry holds the errors its half of the pair allows, so their AND holds those the pair
// commits. A continuation after a continuation shows as two_continuations, also where it is the
// third or fourth byte of a sequence and allowed.
Vector pair_errors(const Tables& tables, Vector input, Vector one_back) {
    return lookup(tables.by_first_high, high_nibbles(one_back)) &
           lookup(tables.by_first_low, low_nibbles(one_back)) &
           lookup(tables.by_second_high, high_nibbles(input));
}

// The high bit set where a byte must be the third byte of a sequence led from E0 on, or the
// fourth of one led from F0 on, told from the bytes two and three back: saturating subtraction
// leaves the high bit set exactly there. XORed with the pair errors, it cancels the allowed pairs
// of continuations, and marks as an error a byte due there that is not a continuation after one.
Vector later_continuations(Vector two_back, Vector three_back) {
    return (saturating_sub(two_back, splat(third_byte_offset)) |
            saturating_sub(three_back, splat(fourth_byte_offset))) &
           splat(0x80);
}

// Nonzero in a block's last three bytes where a lead needs more bytes than the block has left:
// an error if the next block is ASCII, which takes no pair test.
Vector unfinished_at_end(const Tables& tables, Vector input) {
    return saturating_sub(input, tables.last_bounds);
}

// The errors of one block that is not all ASCII, after `previous`.
Vector block_errors(const Tables& tables, Vector input, Vector previous) {
    return later_continuations(shifted_in<2>(input, previous), shifted_in<3>(input, previous)) ^
           pair_errors(tables, input, shifted_in<1>(input, previous));
}

// Checks the whole blocks from `at` up to `end` as utf8_blocks.hpp says, and moves `at` past
// them. Before the first, the bytes count as ASCII.
bool check_utf8_blocks(const unsigned char*& at, const unsigned char* end) {
    const Tables tables = load_tables();
    const unsigned char* next = at;
    Vector previous = zero();
    Vector previous_unfinished = zero();
    Vector errors = zero();
    for (; end - next >= static_cast<std::ptrdiff_t>(vector_bytes); next += vector_bytes) {
        const Vector input = load(next);
        if (is_ascii(input)) {
            // Only a sequence cut by the block before can break a block of ASCII.
            errors = errors | previous_unfinished;
            previous_unfinished = zero();
        } else {
            errors = errors | block_errors(tables, input, previous);
            previous_unfinished = unfinished_at_end(tables, input);
        }
        previous = input;
    }
    at = next;
    return !any_set(errors);
}
