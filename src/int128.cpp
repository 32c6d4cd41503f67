/*
 * Binds the header's rounding template to whichever 128-bit types the build selects.
 */
#include "int128.hpp"

double to_double(Int128 x) {
    return int128_detail::to_double<Int128, UInt128>(x);
}
