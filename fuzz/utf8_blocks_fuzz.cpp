// Arbitrary bytes checked by every UTF-8 kernel of this machine alone, and by Utf8Check::take_bytes
// with each set's, the portable one's included, which takes no block, and compared with the check
// of one byte at a time. The input is checked after each count of ASCII bytes from 0 to 31, so that
// each of its pairs meets every lane of a block and every block boundary, and both alone and
// followed by a block of ASCII, so that a sequence it leaves unfinished is cut by a block's end
// too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "answer_scanner/kernels.hpp"
#include "answer_scanner/utf8_check.hpp"
#include "utf8_reference.hpp"

namespace {

void expect(bool holds, const char* kernel, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "%s: %s differs from the check of one byte at a time\n", kernel, what);
    std::abort();
}

// The bytes from `begin` to `end`, which begins a code point.
void check_everywhere(const unsigned char* begin, const unsigned char* end) {
    const auto size = static_cast<std::size_t>(end - begin);
    const std::size_t valid = valid_prefix(Utf8Check{}, begin, size);
    const bool all_valid = valid == size;
    for (const ScannerKernels& set : kernels_of_this_machine()) {
        expect(Utf8Check{}.take_bytes(begin, end, set.check_utf8_blocks) == all_valid, set.name,
               "take_bytes");
        if (set.vector_bytes == 0) continue;
        const KernelVerdict expected = expected_of_kernel(begin, size, set.vector_bytes, valid);
        const unsigned char* at = begin;
        const bool found_valid = set.check_utf8_blocks(at, end);
        expect(static_cast<std::size_t>(at - begin) == expected.taken, set.name, "the bytes taken");
        expect(found_valid == expected.valid, set.name, "the kernel's verdict");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t widest_block = 32;
    for (std::size_t before = 0; before < widest_block; ++before) {
        std::vector<unsigned char> bytes(before, 'a');
        bytes.insert(bytes.end(), data, data + size);
        check_everywhere(bytes.data(), bytes.data() + bytes.size());
        bytes.insert(bytes.end(), widest_block, 'a');
        check_everywhere(bytes.data(), bytes.data() + bytes.size());
    }
    return 0;
}
