// Weighted sums of stage derivatives for the Runge-Kutta suite, computed a
// block of components at a time: the partial sums of a block stay in
// registers while the terms are added one after the other, so that each
// component still adds its terms in the order given (lane by lane, the
// vector operations round as the scalar ones), in one pass over memory.
#pragma once

#include <cstddef>

#include "frame/simd.h"

namespace zor::ode {

// A block of components: four vectors of two, the width every x86-64
// processor has, so that the partial sums stay in registers.
inline constexpr std::ptrdiff_t kSumBlock = 8;
struct SumBlock {
    using V = zor::VecOf<2>::type;
    V v[4];
};
ZOR_INLINE SumBlock operator*(double a, const SumBlock &x) {
    return {{a * x.v[0], a * x.v[1], a * x.v[2], a * x.v[3]}};
}
ZOR_INLINE SumBlock operator+(const SumBlock &x, const SumBlock &y) {
    return {{x.v[0] + y.v[0], x.v[1] + y.v[1], x.v[2] + y.v[2], x.v[3] + y.v[3]}};
}
ZOR_INLINE SumBlock operator-(const SumBlock &x, const SumBlock &y) {
    return {{x.v[0] - y.v[0], x.v[1] - y.v[1], x.v[2] - y.v[2], x.v[3] - y.v[3]}};
}
ZOR_INLINE SumBlock &operator+=(SumBlock &x, const SumBlock &y) {
    x = x + y;
    return x;
}

// Loads and stores of a block or of one component.
ZOR_INLINE SumBlock::V get2(const double *p) {
    SumBlock::V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
ZOR_INLINE void put2(double *p, SumBlock::V v) { __builtin_memcpy(p, &v, sizeof v); }
ZOR_INLINE void get(SumBlock &b, const double *p) { b = SumBlock{{get2(p), get2(p + 2), get2(p + 4), get2(p + 6)}}; }
ZOR_INLINE void get(double &v, const double *p) { v = *p; }
ZOR_INLINE void put(double *p, const SumBlock &b) {
    put2(p, b.v[0]);
    put2(p + 2, b.v[1]);
    put2(p + 4, b.v[2]);
    put2(p + 6, b.v[3]);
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
// whole blocks and a double for the components left over; nterms >= 1.
template <class Finish>
ZOR_INLINE void weighted_sums(const double *w, const double *const *K, int nterms, std::ptrdiff_t n,
                              Finish &&finish) {
    std::ptrdiff_t i = 0;
    for (; i + kSumBlock <= n; i += kSumBlock) finish(i, weighted_sum_at<SumBlock>(w, K, nterms, i));
    for (; i < n; ++i) finish(i, weighted_sum_at<double>(w, K, nterms, i));
}

}  // namespace zor::ode
