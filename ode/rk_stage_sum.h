// Weighted sums of stage derivatives for the Runge-Kutta suite, computed a
// block of components at a time: the partial sums of a block stay in
// registers while the terms are added one after the other, so that each
// component still adds its terms in the order given (lane by lane, the
// vector operations round as the scalar ones), in one pass over memory.
#pragma once

#include <cstddef>

#include "frame/simd.h"

namespace zor::ode {

// A block of components: N vectors of two, the width every x86-64
// processor has, so that the partial sums stay in registers.
template <int N>
struct SumBlock {
    using V = zor::VecOf<2>::type;
    V v[N];
};
template <int N>
ZOR_INLINE SumBlock<N> operator*(double a, const SumBlock<N> &x) {
    SumBlock<N> r;
#pragma GCC unroll 4
    for (int j = 0; j < N; ++j) r.v[j] = a * x.v[j];
    return r;
}
template <int N>
ZOR_INLINE SumBlock<N> operator+(const SumBlock<N> &x, const SumBlock<N> &y) {
    SumBlock<N> r;
#pragma GCC unroll 4
    for (int j = 0; j < N; ++j) r.v[j] = x.v[j] + y.v[j];
    return r;
}
template <int N>
ZOR_INLINE SumBlock<N> operator-(const SumBlock<N> &x, const SumBlock<N> &y) {
    SumBlock<N> r;
#pragma GCC unroll 4
    for (int j = 0; j < N; ++j) r.v[j] = x.v[j] - y.v[j];
    return r;
}
template <int N>
ZOR_INLINE SumBlock<N> &operator+=(SumBlock<N> &x, const SumBlock<N> &y) {
#pragma GCC unroll 4
    for (int j = 0; j < N; ++j) x.v[j] = x.v[j] + y.v[j];
    return x;
}

// Loads and stores of a block or of one component.
template <int N>
ZOR_INLINE void get(SumBlock<N> &b, const double *p) {
#pragma GCC unroll 4
    for (int j = 0; j < N; ++j) {
        typename SumBlock<N>::V v;
        __builtin_memcpy(&v, p + 2 * j, sizeof v);
        b.v[j] = v;
    }
}
ZOR_INLINE void get(double &v, const double *p) { v = *p; }
template <int N>
ZOR_INLINE void put(double *p, const SumBlock<N> &b) {
#pragma GCC unroll 4
    for (int j = 0; j < N; ++j) {
        const typename SumBlock<N>::V v = b.v[j];
        __builtin_memcpy(p + 2 * j, &v, sizeof v);
    }
}
ZOR_INLINE void put(double *p, double v) { *p = v; }

// w[0] K[0] + w[1] K[1] + ... + w[nterms-1] K[nterms-1] at components
// i ... (V a block or a double); nterms >= 1.
template <class V>
ZOR_INLINE V weighted_sum_at(const double *w, const double *const *K, int nterms, std::ptrdiff_t i) {
    V k, s;
    get(k, K[0] + i);
    s = w[0] * k;
    for (int m = 1; m < nterms; ++m) {
        get(k, K[m] + i);
        s += w[m] * k;
    }
    return s;
}

// Calls finish(i, s) with the sums s of components i ..., a SumBlock for
// whole blocks of 8, 4 and 2 components and a double for a component left
// over; nterms >= 1.
template <class Finish>
ZOR_INLINE void weighted_sums(const double *w, const double *const *K, int nterms, std::ptrdiff_t n,
                              Finish &&finish) {
    std::ptrdiff_t i = 0;
    for (; i + 8 <= n; i += 8) finish(i, weighted_sum_at<SumBlock<4>>(w, K, nterms, i));
    if (i + 4 <= n) {
        finish(i, weighted_sum_at<SumBlock<2>>(w, K, nterms, i));
        i += 4;
    }
    if (i + 2 <= n) {
        finish(i, weighted_sum_at<SumBlock<1>>(w, K, nterms, i));
        i += 2;
    }
    if (i < n) finish(i, weighted_sum_at<double>(w, K, nterms, i));
}

}  // namespace zor::ode
