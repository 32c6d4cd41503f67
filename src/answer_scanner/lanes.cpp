/*
 * On x86-64, picks the widest vector set the processor and build allow, on the first call, and
 * keeps it.
 */
#include "answer_scanner/lanes.hpp"

#if TARVELLE_LANES_X86

namespace {

#ifdef TARVELLE_ANSWERS_WITHOUT_AVX2
constexpr bool may_choose_avx2 = false;
#else
constexpr bool may_choose_avx2 = true;
#endif

lanes::Set set_of_this_machine() {
    __builtin_cpu_init();
    // Tested before SSSE3, which machines with AVX2 also have and would otherwise match first.
    if (may_choose_avx2 && __builtin_cpu_supports("avx2")) return lanes::Set::avx2;
    if (__builtin_cpu_supports("ssse3")) return lanes::Set::ssse3;
    return lanes::Set::none;
}

}  // namespace

lanes::Set lanes::chosen_set() {
    static const Set chosen = set_of_this_machine();
    return chosen;
}

#endif
