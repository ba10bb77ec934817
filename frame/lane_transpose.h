// The square transpose of W vectors of W doubles in registers, for the level
// that frame/isa_unit.h opened: lane shuffles only, no arithmetic. Included
// by the body headers of per-level families.
#pragma once

#ifndef ZOR_ISA_NS
#error "frame/lane_transpose.h belongs to a per-level body: include frame/isa_unit.h first"
#endif

#include "frame/simd.h"

namespace zor::ZOR_ISA_NS {
namespace {

// Transposes W vectors of W lanes in place: lane j of v[i] goes to lane i
// of v[j]. Stage b pairs v[i] with v[i + b] and swaps their off-diagonal
// b-blocks; the transpose is its own inverse.
ZOR_INLINE void transpose(VecOf<ZOR_ISA_WIDTH>::type (&v)[ZOR_ISA_WIDTH]) {
    using V = VecOf<ZOR_ISA_WIDTH>::type;
#if ZOR_ISA_WIDTH == 2
    const V a = v[0], b = v[1];
    v[0] = __builtin_shufflevector(a, b, 0, 2);
    v[1] = __builtin_shufflevector(a, b, 1, 3);
#elif ZOR_ISA_WIDTH == 4
    V t[4];
    #pragma GCC unroll 8
    for (int i = 0; i < 4; i += 2) {
        t[i] = __builtin_shufflevector(v[i], v[i + 1], 0, 4, 2, 6);
        t[i + 1] = __builtin_shufflevector(v[i], v[i + 1], 1, 5, 3, 7);
    }
    #pragma GCC unroll 8
    for (int i = 0; i < 2; ++i) {
        v[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 4, 5);
        v[i + 2] = __builtin_shufflevector(t[i], t[i + 2], 2, 3, 6, 7);
    }
#else
    V t[8];
    #pragma GCC unroll 8
    for (int i = 0; i < 8; i += 2) {
        t[i] = __builtin_shufflevector(v[i], v[i + 1], 0, 8, 2, 10, 4, 12, 6, 14);
        t[i + 1] = __builtin_shufflevector(v[i], v[i + 1], 1, 9, 3, 11, 5, 13, 7, 15);
    }
    #pragma GCC unroll 8
    for (int g = 0; g < 8; g += 4)
        #pragma GCC unroll 8
        for (int i = g; i < g + 2; ++i) {
            v[i] = __builtin_shufflevector(t[i], t[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            v[i + 2] = __builtin_shufflevector(t[i], t[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        }
    #pragma GCC unroll 8
    for (int i = 0; i < 4; ++i) {
        t[i] = __builtin_shufflevector(v[i], v[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        t[i + 4] = __builtin_shufflevector(v[i], v[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
    #pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) v[i] = t[i];
#endif
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS
