// The unit-stride vector loops for the level that frame/isa_unit.h opened;
// included only by kernels/vector_loops_*.cpp, one file per level. Defines
// that level's row of kernels/vector_loops.h.
//
// The element-wise loops work in blocks whose elements are independent, so
// the compiler can use vector instructions; each element still gets exactly
// the operations of the scalar loop, so no result bit depends on the level.
// Sums keep one accumulator in vector order.
#pragma once

#ifndef ZOR_ISA_NS
#error "kernels/vector_loops_body.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include "frame/matrix.h"
#include "frame/simd.h"
#include "kernels/blas1.h"
#include "kernels/complex_lanes.h"
#include "frame/pinned_ops.h"
#include "kernels/vector_loops.h"

namespace zor::ZOR_ISA_NS {
namespace {

using std::ptrdiff_t;

// Elements per block of the real loops.
constexpr int kBlock = 8;
// Columns a rotation loop carries at most.
constexpr ptrdiff_t kLanes = kRotationLanes;

void axpy_unit(ptrdiff_t n, double alpha, const double *__restrict x, double *__restrict y) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) y[i + j] = x[i + j] * alpha + y[i + j];
    }
    for (; i < n; ++i) y[i] = x[i] * alpha + y[i];
}
void sub_scaled_unit(ptrdiff_t n, double alpha, const double *__restrict x, double *__restrict y) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) y[i + j] = y[i + j] - x[i + j] * alpha;
    }
    for (; i < n; ++i) y[i] = y[i] - x[i] * alpha;
}
void scale_unit(ptrdiff_t n, double alpha, double *__restrict x) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) x[i + j] = alpha * x[i + j];
    }
    for (; i < n; ++i) x[i] = alpha * x[i];
}
void negate_unit(ptrdiff_t n, double *__restrict x) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) x[i + j] = -x[i + j];
    }
    for (; i < n; ++i) x[i] = -x[i];
}
void copy_scaled_unit(ptrdiff_t n, double alpha, const double *__restrict x,
                      double *__restrict y) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) y[i + j] = x[i + j] * alpha;
    }
    for (; i < n; ++i) y[i] = x[i] * alpha;
}
void diag_scale_unit(ptrdiff_t n, const double *__restrict d, double *__restrict x) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) x[i + j] = x[i + j] * d[i + j];
    }
    for (; i < n; ++i) x[i] = x[i] * d[i];
}
void swap_unit(ptrdiff_t n, double *__restrict x, double *__restrict y) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) {
            const double t = x[i + j];
            x[i + j] = y[i + j];
            y[i + j] = t;
        }
    }
    for (; i < n; ++i) {
        const double t = x[i];
        x[i] = y[i];
        y[i] = t;
    }
}
void rot_unit(ptrdiff_t n, double *__restrict x, double *__restrict y, double c, double s) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) {
            const double xv = x[i + j], yv = y[i + j];
            x[i + j] = c * xv + s * yv;
            y[i + j] = c * yv - s * xv;
        }
    }
    for (; i < n; ++i) {
        const double t = c * x[i] + s * y[i];
        y[i] = c * y[i] - s * x[i];
        x[i] = t;
    }
}
// Adds a contiguous vector to the scaled sum of squares. While scale is
// positive and finite, a block none of whose elements exceeds it leaves
// scale alone, so its ratios t/scale are independent and formed together;
// they are then added one by one in vector order. A zero element adds
// exactly 0 and an element equal to scale exactly 1, as in ssq_add, so every
// bit matches the element-by-element update.
void ssq_unit(ptrdiff_t n, const double *__restrict x, double &scale, double &sumsq) {
    constexpr double inf = __builtin_inf();
    double sc = scale, sq = sumsq;
    ptrdiff_t i = 0;
    while (i < n) {
        if (i + kBlock <= n && sc > 0.0 && sc < inf) {
            bool grows = false;
            for (int j = 0; j < kBlock; ++j) grows |= sc < std::fabs(x[i + j]);
            if (!grows) {
                double r2[kBlock];
                for (int j = 0; j < kBlock; ++j) {
                    const double r = std::fabs(x[i + j]) / sc;
                    r2[j] = r * r;
                }
                for (int j = 0; j < kBlock; ++j) sq = sq + r2[j];
                i += kBlock;
                continue;
            }
        }
        // A block that raises scale, the tail, or no usable scale yet.
        const ptrdiff_t end = i + kBlock <= n ? i + kBlock : n;
        for (; i < end; ++i) ssq_add(x[i], sc, sq);
    }
    scale = sc;
    sumsq = sq;
}
// Index (1-based) of the first largest |x_i| over a contiguous vector,
// n >= 2. A block's lanes keep the strict-greater running maximum, which a
// NaN never replaces; only a block whose maximum beats the current one is
// scanned element by element, so the first largest element wins as in the
// plain loop.
Integer amax_unit(ptrdiff_t n, const double *__restrict x) {
    double dmax = std::fabs(x[0]);
    ptrdiff_t imax = 0;
    if (std::isnan(dmax)) return 1;  // nothing compares greater than NaN
    ptrdiff_t i = 1;
    for (; i + kBlock <= n; i += kBlock) {
        double lane[kBlock];
        for (int j = 0; j < kBlock; ++j) {
            const double a = std::fabs(x[i + j]);
            lane[j] = a > dmax ? a : dmax;
        }
        double bmax = dmax;
        for (int j = 0; j < kBlock; ++j) bmax = lane[j] > bmax ? lane[j] : bmax;
        if (bmax > dmax) {
            for (int j = 0; j < kBlock; ++j) {
                const double a = std::fabs(x[i + j]);
                if (a > dmax) {
                    dmax = a;
                    imax = i + j;
                }
            }
        }
    }
    for (; i < n; ++i) {
        const double a = std::fabs(x[i]);
        if (a > dmax) {
            dmax = a;
            imax = i;
        }
    }
    return static_cast<Integer>(imax + 1);
}
// The complex loops, written out on the parts of each element in the order
// that defines each routine.
// y_k := y_k + alpha*x_k on contiguous vectors; a plain loop, so that a
// y that overlaps x is updated element by element.
void zaxpy_unit(ptrdiff_t n, Complex a, const Complex *x, Complex *y) {
    for (ptrdiff_t i = 0; i < n; ++i) {
        const Complex xv = x[i];
        y[i].re = y[i].re + (xv.re * a.re - xv.im * a.im);
        y[i].im = y[i].im + (xv.im * a.re + xv.re * a.im);
    }
}
void zscale_unit(ptrdiff_t n, Complex a, Complex *x) {
    for (ptrdiff_t i = 0; i < n; ++i) {
        const Complex xv = x[i];
        x[i].re = xv.re * a.re - xv.im * a.im;
        x[i].im = xv.im * a.re + xv.re * a.im;
    }
}
// y_k := y_k - t*x_k, re = y.re - (t.re x.re - t.im x.im) and
// im = y.im - (t.re x.im + t.im x.re), on W elements at a time held as
// separate parts.
void zsub_scaled_unit(ptrdiff_t n, Complex t, const Complex *__restrict x,
                      Complex *__restrict y) {
    using V = VecOf<ZOR_ISA_WIDTH>::type;
    constexpr ptrdiff_t W = ZOR_ISA_WIDTH;
    const double tre = t.re, tim = t.im;
    ptrdiff_t i = 0;
    for (; i + W <= n; i += W) {
        V xr, xi, yr, yi;
        load_split(xr, xi, &x[i].re);
        load_split(yr, yi, &y[i].re);
        const V pr = xr * tre - xi * tim;
        const V pi = xi * tre + xr * tim;
        store_merged(&y[i].re, yr - pr, yi - pi);
    }
    for (; i < n; ++i) {
        const Complex xv = x[i];
        y[i].re = y[i].re - (xv.re * tre - xv.im * tim);
        y[i].im = y[i].im - (xv.im * tre + xv.re * tim);
    }
}
// The left-side forms of a rotation sequence on the columns j0 .. j0+w-1
// (0-based offsets within a row), w <= kLanes; every column carries its own
// running element r through rotations k1 .. k2-1 exactly as the
// column-by-column definition does. base is the address of row 1 at the
// block's first column.
//
// Each step forms two elements from two products each. The products and
// the sums take their operands in the order that these loops' scalar forms
// had when compiled for the level (the first result with the rotation's
// number first, c*e + s*f; the second with the element first on the
// baseline, e*c + f*s, with the number first on the wider levels), which
// decides whose NaN survives where two NaNs meet; full vectors across the
// columns, then the last columns one by one in the same order.
using V = VecOf<ZOR_ISA_WIDTH>::type;
constexpr ptrdiff_t W = ZOR_ISA_WIDTH;

// The second result's product of the rotation's number a and an element e.
template <class T>
ZOR_INLINE T mul_second(T a, T e) {
#if ZOR_ISA_LEVEL == 0
    return mul_first(e, a);
#else
    return mul_first(a, e);
#endif
}

// One step on the columns: first := F(c, s, ...), r := S(c, s, ...), for
// the four forms below.
struct VariableForward {  // (up, r) := (c*r + s*v, c*v - s*r), v the lower row
    template <class T>
    static ZOR_INLINE void step(T c, T s, T rl, T v, T &out, T &r) {
        out = add_first(mul_first(c, rl), mul_first(s, v));
        r = mul_second(c, v) - mul_second(s, rl);
    }
};
struct VariableBackward {  // (lo, r) := (c*r - s*v, c*v + s*r), v the upper row
    template <class T>
    static ZOR_INLINE void step(T c, T s, T rl, T v, T &out, T &r) {
        out = mul_first(c, rl) - mul_first(s, v);
        r = add_first(mul_second(c, v), mul_second(s, rl));
    }
};
struct Top {  // (lo, r) := (c*v - s*r, c*r + s*v), v the lower row
    template <class T>
    static ZOR_INLINE void step(T c, T s, T rl, T v, T &out, T &r) {
        out = mul_first(c, v) - mul_first(s, rl);
        r = add_first(mul_second(c, rl), mul_second(s, v));
    }
};
struct Bottom {  // (up, r) := (c*v + s*r, c*r - s*v), v the upper row
    template <class T>
    static ZOR_INLINE void step(T c, T s, T rl, T v, T &out, T &r) {
        out = add_first(mul_first(c, v), mul_first(s, rl));
        r = mul_second(c, rl) - mul_second(s, v);
    }
};

// One rotation on w columns: v from in, the first result to out (which may
// be in), r updated.
template <class Form>
ZOR_INLINE void step_row(double ck, double sk, const double *in, double *out, double *r,
                         ptrdiff_t w) {
    const V cv = splat(ck), sv = splat(sk);
    ptrdiff_t l = 0;
    for (; l + W <= w; l += W) {
        V v, rl, o, rn;
        load(v, in + l);
        load(rl, r + l);
        Form::step(cv, sv, rl, v, o, rn);
        store(out + l, o);
        store(r + l, rn);
    }
    for (; l < w; ++l) {
        double o, rn;
        Form::step(ck, sk, r[l], in[l], o, rn);
        out[l] = o;
        r[l] = rn;
    }
}

void left_variable_forward(double *base, Integer tda, const double *c, const double *s, Integer k1, Integer k2,
                           ptrdiff_t w) {
    const auto rows = Matrix<double>::from_one(base, tda);
    double r[kLanes];
    const double *first = rows.row(k1);
    for (ptrdiff_t l = 0; l < w; ++l) r[l] = first[l];
    for (Integer k = k1; k < k2; ++k)
        step_row<VariableForward>(c[k - 1], s[k - 1], rows.row(k + 1), rows.row(k), r, w);
    double *last = rows.row(k2);
    for (ptrdiff_t l = 0; l < w; ++l) last[l] = r[l];
}
void left_variable_backward(double *base, Integer tda, const double *c, const double *s, Integer k1, Integer k2,
                            ptrdiff_t w) {
    const auto rows = Matrix<double>::from_one(base, tda);
    double r[kLanes];
    const double *last = rows.row(k2);
    for (ptrdiff_t l = 0; l < w; ++l) r[l] = last[l];
    for (Integer k = k2 - 1; k >= k1; --k)
        step_row<VariableBackward>(c[k - 1], s[k - 1], rows.row(k), rows.row(k + 1), r, w);
    double *first = rows.row(k1);
    for (ptrdiff_t l = 0; l < w; ++l) first[l] = r[l];
}
// Top pivot: rotation k acts in rows (k1, k+1); k runs in the order of
// direct.
void left_top(double *base, Integer tda, const double *c, const double *s, Integer k1, Integer k2, bool forward,
              ptrdiff_t w) {
    const auto rows = Matrix<double>::from_one(base, tda);
    double r[kLanes];
    double *first = rows.row(k1);
    for (ptrdiff_t l = 0; l < w; ++l) r[l] = first[l];
    for (Integer t = 0; t < k2 - k1; ++t) {
        const Integer k = forward ? k1 + t : k2 - 1 - t;
        double *lo = rows.row(k + 1);
        step_row<Top>(c[k - 1], s[k - 1], lo, lo, r, w);
    }
    for (ptrdiff_t l = 0; l < w; ++l) first[l] = r[l];
}
// Bottom pivot: rotation k acts in rows (k, k2).
void left_bottom(double *base, Integer tda, const double *c, const double *s, Integer k1, Integer k2, bool forward,
                 ptrdiff_t w) {
    const auto rows = Matrix<double>::from_one(base, tda);
    double r[kLanes];
    double *last = rows.row(k2);
    for (ptrdiff_t l = 0; l < w; ++l) r[l] = last[l];
    for (Integer t = 0; t < k2 - k1; ++t) {
        const Integer k = forward ? k1 + t : k2 - 1 - t;
        double *up = rows.row(k);
        step_row<Bottom>(c[k - 1], s[k - 1], up, up, r, w);
    }
    for (ptrdiff_t l = 0; l < w; ++l) last[l] = r[l];
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS

namespace zor {

template <>
const VectorLoops LevelRow<VectorLoops, ZOR_ISA_LEVEL>::entries = {
    ZOR_ISA_NS::axpy_unit,
    ZOR_ISA_NS::scale_unit,
    ZOR_ISA_NS::negate_unit,
    ZOR_ISA_NS::copy_scaled_unit,
    ZOR_ISA_NS::diag_scale_unit,
    ZOR_ISA_NS::swap_unit,
    ZOR_ISA_NS::rot_unit,
    ZOR_ISA_NS::ssq_unit,
    ZOR_ISA_NS::amax_unit,
    ZOR_ISA_NS::zaxpy_unit,
    ZOR_ISA_NS::zscale_unit,
    ZOR_ISA_NS::left_variable_forward,
    ZOR_ISA_NS::left_variable_backward,
    ZOR_ISA_NS::left_top,
    ZOR_ISA_NS::left_bottom,
    ZOR_ISA_NS::sub_scaled_unit,
    ZOR_ISA_NS::zsub_scaled_unit};

}  // namespace zor
