// Vectors of W doubles, written with the compiler's vector extension so that
// one template body serves every instruction set (the translation unit that
// compiles a body for a level switches its target, frame/isa_unit.h). The
// one definition of the vector types for every fast path of the library.
#pragma once

#define ZOR_INLINE inline __attribute__((always_inline))

namespace zor {

template <int W>
struct VecOf;
template <>
struct VecOf<2> {
    typedef double type __attribute__((vector_size(16)));
};
template <>
struct VecOf<4> {
    typedef double type __attribute__((vector_size(32)));
};
template <>
struct VecOf<8> {
    typedef double type __attribute__((vector_size(64)));
};

// Integer lanes as wide as V, one 64-bit integer per double: the bits of a
// vector's lanes, or a lane mask (all bits set or none) for bitwise selects.
// Of a plain double, one integer.
template <class V>
struct LaneBits {
    typedef long long type __attribute__((vector_size(sizeof(V))));
};
template <>
struct LaneBits<double> {
    using type = long long;
};

// Unaligned loads and stores; the vector comes back through a reference so
// that no vector crosses a call boundary in a narrower instruction set.
template <class V>
ZOR_INLINE void load(V &v, const double *p) {
    __builtin_memcpy(&v, p, sizeof v);
}
template <class V>
ZOR_INLINE void store(double *p, V v) {
    __builtin_memcpy(p, &v, sizeof v);
}

}  // namespace zor
