// The vector runs of kernels.hpp, written once: kernels.cpp includes this inside a namespace for
// each set of lanes.hpp, after a using-directive for that set, and under its target where the set
// is not in the baseline. The set gives `Vector`, `vector_bytes` and the operations: load, splat,
// table, lookup, high_nibbles, low_nibbles, &, |, -, saturating_add, equal, at_most, all_set and
// bits_of_64; white_space.hpp gives the lane tables of the white-space forms.
//
// A window of 64 bytes, of two or four vectors, is tested with one branch, which a long run takes
// in fewer instructions than a branch to each vector (bench/README.md, the long answers'
// instructions per byte: the rows of spaces and of zeros beside `runs-vector-per-branch`).

constexpr std::size_t window = 64;
constexpr std::size_t window_vectors = window / vector_bytes;

Vector in_run_lanes(Vector v, AsciiRun run) {
    switch (run) {
        case AsciiRun::zeros:
            return equal(v, splat('0'));
        case AsciiRun::digits:
            return at_most(v - splat('0'), splat(9));
    }
    return equal(v, splat('0'));
}

// Bytes from `at` up to the first vector not wholly in the run.
std::size_t ascii_run(const unsigned char* at, const unsigned char* end, AsciiRun run) {
    const unsigned char* const start = at;
    while (static_cast<std::size_t>(end - at) >= window) {
        Vector in = in_run_lanes(load(at), run);
        for (std::size_t k = 1; k < window_vectors; ++k)
            in = in & in_run_lanes(load(at + k * vector_bytes), run);
        if (!all_set(in)) break;
        at += window;
    }
    while (static_cast<std::size_t>(end - at) >= vector_bytes &&
           all_set(in_run_lanes(load(at), run)))
        at += vector_bytes;
    return static_cast<std::size_t>(at - start);
}

// The lane tables of the forms (white_space.hpp) in vectors, loaded once for a run.
struct FormTables {
    Vector first_high, first_low, second_high, second_low, third_high, third_low;
    Vector lone_ascii;
};

FormTables load_form_tables() {
    const auto& groups = white_space_lanes.nibble_groups;
    return {table(groups[0][0]),
            table(groups[0][1]),
            table(groups[1][0]),
            table(groups[1][1]),
            table(groups[2][0]),
            table(groups[2][1]),
            splat(white_space_lanes.lone_ascii)};
}

// The groups of forms that the byte in each lane may begin, as their first byte tells: the bits of
// the multi-byte groups it leads, and the high bit where it is ASCII white space but the lone one.
Vector first_byte_forms(const FormTables& t, Vector first) {
    return lookup(t.first_high, high_nibbles(first)) & lookup(t.first_low, low_nibbles(first));
}

// The high bit set in the lanes that hold ASCII white space.
Vector ascii_white_space_lanes(const FormTables& t, Vector first) {
    return first_byte_forms(t, first) | equal(first, t.lone_ascii);
}

// The bits of the groups of multi-byte forms that begin whole in each lane, given the bytes of the
// lanes and those one and two after them: each byte's two tables hold the groups whose forms may
// have it at its place, so that their AND over the three bytes holds the group of the form they
// make.
Vector form_leads(const FormTables& t, Vector first, Vector second, Vector third) {
    return first_byte_forms(t, first) & lookup(t.second_high, high_nibbles(second)) &
           lookup(t.second_low, low_nibbles(second)) & lookup(t.third_high, high_nibbles(third)) &
           lookup(t.third_low, low_nibbles(third));
}

// The white space of a window of 64 bytes from `at`, which begins a code point, a bit to each
// byte: the bytes of the white-space code points that begin in the window, and how many bytes past
// it the last of them takes. The forms that begin in the window are read whole, up to two bytes
// past it. Where the bits are not all set, the run of set bits from the lowest ends where a code
// point does: no byte is both a lead and a continuation, or ASCII, so the forms and the ASCII white
// space never overlap.
struct WindowWhiteSpace {
    std::uint64_t covered;
    std::size_t crossing;
};

WindowWhiteSpace white_space_in_window(const FormTables& t, const unsigned char* at) {
    Vector ascii[window_vectors];
    Vector any_form[window_vectors];
    Vector three_bytes[window_vectors];
    for (std::size_t k = 0; k < window_vectors; ++k) {
        const unsigned char* const lanes = at + k * vector_bytes;
        const Vector first = load(lanes);
        const Vector leads = form_leads(t, first, load(lanes + 1), load(lanes + 2));
        ascii[k] = ascii_white_space_lanes(t, first);
        // The high bit set where any group's bit is, and where a three-byte group's is: the
        // two-byte groups' bits add up to less than the lowest three-byte group's.
        any_form[k] = saturating_add(leads, splat(0x7F));
        three_bytes[k] =
            saturating_add(leads, splat(0x80 - white_space_lanes.lowest_three_byte_group));
    }
    const std::uint64_t forms = bits_of_64(any_form);
    const std::uint64_t three = bits_of_64(three_bytes);
    const std::uint64_t two = forms & ~three;
    return {bits_of_64(ascii) | forms | forms << 1 | three << 2,
            static_cast<std::size_t>(two >> 63) + static_cast<std::size_t>(three >> 62)};
}

// The bytes of a window's white space from its first, those past it included where all of its
// bytes are.
std::size_t run_in_window(const WindowWhiteSpace& w) {
    if (w.covered != ~std::uint64_t{0}) return static_cast<std::size_t>(std::countr_one(w.covered));
    return window + w.crossing;
}

struct MixedRun {
    std::size_t length;
    bool ended;  // at a byte that is no white space, or a form cut by the window's end
};

// White space of any mix from `at`, which begins a code point, a window at a time, while two bytes
// past the window are there to be read. The window moves on by its own width, whatever forms cross
// its end, so that the next window's loads need not wait for this one's bits, which takes less time
// for a few more instructions; the bytes that a form takes past it are carried over as covered
// (bench/README.md, the long answers: the times at 2bdf4f5, whose windows waited, against the
// first table's column "as it is", and in the instructions per byte the rows of mixed white space
// beside `windows-after-their-runs`).
MixedRun mixed_white_space_run(const FormTables& tables, const unsigned char* at,
                               const unsigned char* end) {
    const unsigned char* const start = at;
    std::size_t carried = 0;
    while (static_cast<std::size_t>(end - at) >= window + 2) {
        WindowWhiteSpace w = white_space_in_window(tables, at);
        w.covered |= (std::uint64_t{1} << carried) - 1;
        if (w.covered != ~std::uint64_t{0})
            return {static_cast<std::size_t>(at - start) + run_in_window(w), true};
        carried = w.crossing;
        at += window;
    }
    return {static_cast<std::size_t>(at - start) + carried, false};
}

// Bytes from `at`, which begins a code point, on that are whole white-space code points of any
// mix, measured a window at a time. A window of ASCII white space alone is told by one test before
// its other forms are looked for, in fewer instructions than a window that looks for every form
// (bench/README.md, the long answers' later variants: the rows of spaces and of space and tab
// beside `white-space-windows-of-every-form`). At the first window that is not ASCII white space
// alone, the rest of the run is measured with every form. The last bytes, too few for a window and
// the two bytes past it, are measured in a copy padded with NUL bytes, which are no white space,
// rather than a code point at a time after every read of a long line (bench/README.md, the long
// answers' instructions per byte: the rows of mixed white space beside `last-bytes-by-code-point`).
std::size_t white_space_run(const unsigned char* at, const unsigned char* end) {
    const unsigned char* const start = at;
    const FormTables tables = load_form_tables();
    while (static_cast<std::size_t>(end - at) >= window) {
        Vector ascii = ascii_white_space_lanes(tables, load(at));
        for (std::size_t k = 1; k < window_vectors; ++k)
            ascii = ascii & ascii_white_space_lanes(tables, load(at + k * vector_bytes));
        if (all_set(ascii)) {
            at += window;
            continue;
        }
        const MixedRun mixed = mixed_white_space_run(tables, at, end);
        at += mixed.length;
        if (mixed.ended) return static_cast<std::size_t>(at - start);
        break;
    }
    // Fewer bytes than this, such as the one or two of a form that a read cut after a run of one
    // three-byte code point, the code-point loop of runs.cpp takes for fewer instructions than a
    // window (bench/README.md, the long answers' later variants: the row of U+3000 beside
    // `few-last-bytes-in-a-window`).
    constexpr std::size_t fewest_for_a_window = 4;
    if (static_cast<std::size_t>(end - at) < fewest_for_a_window)
        return static_cast<std::size_t>(at - start);
    unsigned char last[window + 2] = {};
    std::memcpy(last, at, static_cast<std::size_t>(end - at));
    at += run_in_window(white_space_in_window(tables, last));
    return static_cast<std::size_t>(at - start);
}
