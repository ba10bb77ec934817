// Products and sums with a fixed operand order, on doubles and on vectors of
// doubles. Where both operands are NaN, x86 returns the first source
// operand's NaN; the compiler takes x*y and x + y as commutative and picks
// the order itself, so loops that must give the NaN of the same operand as
// a plain loop's compiled code write their products and sums through these:
// mul_first(x, y) is x*y and add_first(x, y) is x + y, the NaN of x where
// both are NaN, each one instruction.
//
// Two forms, each defined at most once per translation unit:
//  - in a per-level body (frame/isa_unit.h came first): namespace
//    zor::ZOR_ISA_NS, the level's instructions (SSE2 mulsd/mulpd, the VEX
//    forms on AVX2, on AVX-512 the same with any of the 32 vector registers
//    for vectors), and splat, a vector with every lane one double;
//  - in a plain file, compiled for the baseline: namespace zor::pinned, the
//    SSE2 forms, the same instructions as level 0.
// Built with clang every level compiles for the baseline (frame/isa_unit.h)
// and wide vectors are no register operands: plain x*y and x + y there, in
// clang's own order, as in the plain loops.
//
// No include guard of its own: a file may take the plain form before
// frame/isa_unit.h and the level's form after it.

#include <cstddef>
#include <utility>

#include "frame/simd.h"

#if defined(ZOR_ISA_NS)
#ifndef ZOR_PINNED_OPS_LEVEL_DONE
#define ZOR_PINNED_OPS_LEVEL_DONE
#define ZOR_PIN_NS ZOR_ISA_NS
#define ZOR_PIN_LEVEL ZOR_ISA_LEVEL
#endif
#else
#ifndef ZOR_PINNED_OPS_BASE_DONE
#define ZOR_PINNED_OPS_BASE_DONE
#define ZOR_PIN_NS pinned
#define ZOR_PIN_LEVEL 0
#endif
#endif

#ifdef ZOR_PIN_NS

#if defined(__clang__) || !defined(__x86_64__)
#define ZOR_PIN_PLAIN 1
#else
#define ZOR_PIN_PLAIN 0
#endif

namespace zor::ZOR_PIN_NS {
namespace {

// x*y, the NaN of x where both are NaN.
template <class T>
ZOR_INLINE T mul_first(T x, T y) {
#if ZOR_PIN_PLAIN
    return x * y;
#else
    if constexpr (sizeof(T) == sizeof(double)) {
#if ZOR_PIN_LEVEL == 0
        __asm__("mulsd %1, %0" : "+x"(x) : "x"(y));
        return x;
#else
        T r;
        __asm__("vmulsd %2, %1, %0" : "=x"(r) : "x"(x), "x"(y));
        return r;
#endif
    } else {
#if ZOR_PIN_LEVEL == 0
        __asm__("mulpd %1, %0" : "+x"(x) : "x"(y));
        return x;
#elif ZOR_PIN_LEVEL == 1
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
#if ZOR_PIN_PLAIN
    return x + y;
#else
    if constexpr (sizeof(T) == sizeof(double)) {
#if ZOR_PIN_LEVEL == 0
        __asm__("addsd %1, %0" : "+x"(x) : "x"(y));
        return x;
#else
        T r;
        __asm__("vaddsd %2, %1, %0" : "=x"(r) : "x"(x), "x"(y));
        return r;
#endif
    } else {
#if ZOR_PIN_LEVEL == 0
        __asm__("addpd %1, %0" : "+x"(x) : "x"(y));
        return x;
#elif ZOR_PIN_LEVEL == 1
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

#if defined(ZOR_ISA_NS)
template <class V, std::size_t... L>
ZOR_INLINE V splat_lanes(double a, std::index_sequence<L...>) {
    return V{((void)L, a)...};
}
// a in every lane of V, the level's vector unless named (a itself for a
// plain double).
template <class V = VecOf<ZOR_ISA_WIDTH>::type>
ZOR_INLINE V splat(double a) {
    if constexpr (sizeof(V) == sizeof(double))
        return a;
    else
        return splat_lanes<V>(a, std::make_index_sequence<sizeof(V) / sizeof(double)>{});
}
#endif

}  // namespace
}  // namespace zor::ZOR_PIN_NS

#undef ZOR_PIN_PLAIN
#undef ZOR_PIN_LEVEL
#undef ZOR_PIN_NS
#endif
