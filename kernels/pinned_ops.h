// Products and sums with a fixed operand order for the level that
// frame/isa_unit.h opened, on doubles and on the level's vectors. Where both
// operands are NaN, x86 returns the first source operand's NaN; the compiler
// takes x*y and x + y as commutative and picks the order itself, so loops
// that must give the NaN of the same operand as a plain loop's compiled code
// write their products and sums through these. Included only by the body
// headers of per-level families.
#pragma once

#ifndef ZOR_ISA_NS
#error "kernels/pinned_ops.h belongs to a per-level body: include frame/isa_unit.h first"
#endif

#include "frame/simd.h"

namespace zor::ZOR_ISA_NS {
namespace {

// x*y, the NaN of x where both are NaN.
template <class T>
ZOR_INLINE T mul_first(T x, T y) {
#if defined(__clang__)
    // Built with clang every level compiles for the baseline (frame/isa_unit.h)
    // and wide vectors are no register operands: clang's own order.
    return x * y;
#else
    if constexpr (sizeof(T) == sizeof(double)) {
#if ZOR_ISA_LEVEL == 0
        __asm__("mulsd %1, %0" : "+x"(x) : "x"(y));
        return x;
#else
        T r;
        __asm__("vmulsd %2, %1, %0" : "=x"(r) : "x"(x), "x"(y));
        return r;
#endif
    } else {
#if ZOR_ISA_LEVEL == 0
        __asm__("mulpd %1, %0" : "+x"(x) : "x"(y));
        return x;
#elif ZOR_ISA_LEVEL == 1
        T r;
        __asm__("vmulpd %2, %1, %0" : "=x"(r) : "x"(x), "x"(y));
        return r;
#else
        T r;
        __asm__("vmulpd %2, %1, %0" : "=v"(r) : "v"(x), "v"(y));
        return r;
#endif
    }
#endif
}

// x + y, the NaN of x where both are NaN.
template <class T>
ZOR_INLINE T add_first(T x, T y) {
#if defined(__clang__)
    return x + y;
#else
    if constexpr (sizeof(T) == sizeof(double)) {
#if ZOR_ISA_LEVEL == 0
        __asm__("addsd %1, %0" : "+x"(x) : "x"(y));
        return x;
#else
        T r;
        __asm__("vaddsd %2, %1, %0" : "=x"(r) : "x"(x), "x"(y));
        return r;
#endif
    } else {
#if ZOR_ISA_LEVEL == 0
        __asm__("addpd %1, %0" : "+x"(x) : "x"(y));
        return x;
#elif ZOR_ISA_LEVEL == 1
        T r;
        __asm__("vaddpd %2, %1, %0" : "=x"(r) : "x"(x), "x"(y));
        return r;
#else
        T r;
        __asm__("vaddpd %2, %1, %0" : "=v"(r) : "v"(x), "v"(y));
        return r;
#endif
    }
#endif
}

// The level's vector with every lane a.
ZOR_INLINE VecOf<ZOR_ISA_WIDTH>::type splat(double a) {
    using V = VecOf<ZOR_ISA_WIDTH>::type;
#if ZOR_ISA_WIDTH == 2
    return V{a, a};
#elif ZOR_ISA_WIDTH == 4
    return V{a, a, a, a};
#else
    return V{a, a, a, a, a, a, a, a};
#endif
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS
