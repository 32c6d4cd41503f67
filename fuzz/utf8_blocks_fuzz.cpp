// Arbitrary bytes checked by every UTF-8 kernel of this machine alone, by Utf8Check::take_bytes
// with each kernel and with none (the portable path), and compared with the check of one byte at
// a time. The first byte of the input chooses how many ASCII bytes go before the rest (0 to 63),
// so that each pair of the rest meets every lane of a block and its boundary.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "answer_scanner/utf8_blocks.hpp"
#include "answer_scanner/utf8_check.hpp"
#include "utf8_reference.hpp"

namespace {

bool no_blocks(const unsigned char*&, const unsigned char*) {
    return true;
}

void expect(bool holds, const char* kernel, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "%s: %s differs from the check of one byte at a time\n", kernel, what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<unsigned char> bytes(data[0] % 64, 'a');
    bytes.insert(bytes.end(), data + 1, data + size);
    const unsigned char* const begin = bytes.data();
    const unsigned char* const end = begin + bytes.size();
    const std::size_t valid = valid_prefix(Utf8Check{}, begin, bytes.size());
    const bool all_valid = valid == bytes.size();
    for (const Utf8Kernel& kernel : utf8_kernels()) {
        const KernelVerdict expected =
            expected_of_kernel(begin, bytes.size(), static_cast<std::size_t>(kernel.block), valid);
        const unsigned char* at = begin;
        const bool found_valid = kernel.check(at, end);
        expect(static_cast<std::size_t>(at - begin) == expected.taken, kernel.name,
               "the bytes taken");
        expect(found_valid == expected.valid, kernel.name, "the kernel's verdict");
        expect(Utf8Check{}.take_bytes(begin, end, kernel.check) == all_valid, kernel.name,
               "take_bytes");
    }
    expect(Utf8Check{}.take_bytes(begin, end, no_blocks) == all_valid, "portable", "take_bytes");
    return 0;
}
