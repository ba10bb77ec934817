// Complex vectors as separate real and imaginary parts, for the per-level
// bodies of the complex loops and tiles (included after frame/isa_unit.h,
// so everything here lives in the level's namespace).
//
// Two vectors of W/2 interleaved elements each become one vector of W real
// parts and one of W imaginary parts, lane k of both holding the same
// element. The lanes come in the order of the in-lane unpacks (elements
// 0, W/2, 1, W/2+1, ... for W = 4), which costs one shuffle per vector; the
// same pattern puts them back. Moving values changes no bit.
#pragma once

#ifndef ZOR_ISA_NS
#error "kernels/complex_lanes.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include "frame/simd.h"

namespace zor::ZOR_ISA_NS {

// The in-lane unpacks of vectors of 2, 4 or 8 doubles: low takes the first
// double of each pair of a and of b in turn, high the second.
template <class V>
ZOR_INLINE V unpack_low(V a, V b) {
    if constexpr (sizeof(V) == 16)
        return __builtin_shufflevector(a, b, 0, 2);
    else if constexpr (sizeof(V) == 32)
        return __builtin_shufflevector(a, b, 0, 4, 2, 6);
    else
        return __builtin_shufflevector(a, b, 0, 8, 2, 10, 4, 12, 6, 14);
}
template <class V>
ZOR_INLINE V unpack_high(V a, V b) {
    if constexpr (sizeof(V) == 16)
        return __builtin_shufflevector(a, b, 1, 3);
    else if constexpr (sizeof(V) == 32)
        return __builtin_shufflevector(a, b, 1, 5, 3, 7);
    else
        return __builtin_shufflevector(a, b, 1, 9, 3, 11, 5, 13, 7, 15);
}

// W interleaved complex elements at p into parts re, im (W = lanes of V).
template <class V>
ZOR_INLINE void load_split(V &re, V &im, const double *p) {
    constexpr int W = static_cast<int>(sizeof(V) / sizeof(double));
    V a, b;
    load(a, p);
    load(b, p + W);
    re = unpack_low(a, b);
    im = unpack_high(a, b);
}

// The parts back to W interleaved complex elements at p.
template <class V>
ZOR_INLINE void store_merged(double *p, V re, V im) {
    constexpr int W = static_cast<int>(sizeof(V) / sizeof(double));
    store<V>(p, unpack_low(re, im));
    store<V>(p + W, unpack_high(re, im));
}

}  // namespace zor::ZOR_ISA_NS
