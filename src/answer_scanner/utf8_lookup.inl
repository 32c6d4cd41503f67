// The lookup kernel of utf8_blocks, written once: utf8_blocks.cpp includes it inside a namespace
// for each set of lanes.hpp that has lookups, after a using-directive for that set, and under its
// target where the set is not in the baseline, so that every function here is compiled for that
// set alone. A block is one vector. The set gives `Vector`, `vector_bytes` and the operations:
// load, table, splat, zero, lookup, high_nibbles, low_nibbles, shifted_in<N>, saturating_sub, &,
// |, ^, is_ascii and any_set.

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

// Checks the whole blocks from `at`, which begins a code point, up to `end`, as
// check_utf8_blocks does, and moves `at` past them. Before the first, the bytes count as ASCII.
bool check(const unsigned char*& at, const unsigned char* end) {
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
