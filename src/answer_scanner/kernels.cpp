#include "answer_scanner/kernels.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#include "answer_scanner/lanes.hpp"
#include "answer_scanner/white_space.hpp"

namespace {

// The portable set: its runs take no byte and its check no block.
std::size_t no_ascii_run(const unsigned char*, const unsigned char*, AsciiRun) {
    return 0;
}
std::size_t no_white_space_run(const unsigned char*, const unsigned char*) {
    return 0;
}
bool no_utf8_blocks(const unsigned char*&, const unsigned char*) {
    return true;
}
constexpr ScannerKernels portable{"portable", 0, no_ascii_run, no_white_space_run, no_utf8_blocks};

// Each set below is compiled in a namespace of its own from the kernels written once over
// lanes.hpp, with their tables.

#if TARVELLE_LANES_X86

TARVELLE_BEGIN_TARGET("avx2")
namespace avx2_kernels {
using namespace lanes::avx2;
#include "answer_scanner/runs_lanes.inl"
#include "answer_scanner/utf8_lookup.inl"
}  // namespace avx2_kernels
TARVELLE_END_TARGET

TARVELLE_BEGIN_TARGET("ssse3")
namespace ssse3_kernels {
using namespace lanes::ssse3;
#include "answer_scanner/runs_lanes.inl"
#include "answer_scanner/utf8_lookup.inl"
}  // namespace ssse3_kernels
TARVELLE_END_TARGET

constexpr ScannerKernels avx2{"AVX2", avx2_kernels::vector_bytes, avx2_kernels::ascii_run,
                              avx2_kernels::white_space_run, avx2_kernels::check_utf8_blocks};
constexpr ScannerKernels ssse3{"SSSE3", ssse3_kernels::vector_bytes, ssse3_kernels::ascii_run,
                               ssse3_kernels::white_space_run, ssse3_kernels::check_utf8_blocks};

// The sets whose instructions this machine has, the widest first: a wider set takes fewer
// instructions a byte of most long answers (bench/README.md, the long answers' budgets: the
// program as it is beside `without-avx2`, its SSSE3 kernels, and `portable-only`, the portable
// set).
struct MachineSets {
    ScannerKernels list[3];
    std::size_t count = 0;
};

MachineSets sets_of_this_machine() {
    __builtin_cpu_init();
    MachineSets sets{};
    if (__builtin_cpu_supports("avx2")) sets.list[sets.count++] = avx2;
    if (__builtin_cpu_supports("ssse3")) sets.list[sets.count++] = ssse3;
    sets.list[sets.count++] = portable;
    return sets;
}

}  // namespace

std::span<const ScannerKernels> kernels_of_this_machine() {
    static const MachineSets sets = sets_of_this_machine();
    return {sets.list, sets.count};
}

#elif TARVELLE_LANES_NEON

namespace neon_kernels {
using namespace lanes::neon;
#include "answer_scanner/runs_lanes.inl"
#include "answer_scanner/utf8_lookup.inl"
}  // namespace neon_kernels

constexpr ScannerKernels sets[] = {
    {"NEON", neon_kernels::vector_bytes, neon_kernels::ascii_run, neon_kernels::white_space_run,
     neon_kernels::check_utf8_blocks},
    portable,
};

}  // namespace

std::span<const ScannerKernels> kernels_of_this_machine() {
    return sets;
}

#else

constexpr ScannerKernels sets[] = {portable};

}  // namespace

std::span<const ScannerKernels> kernels_of_this_machine() {
    return sets;
}

#endif

const ScannerKernels& chosen_kernels() {
    return kernels_of_this_machine().front();
}
