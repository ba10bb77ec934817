// Real vector kernels: the level-1 operations and the library's own vector
// routines.
//
// Two-vector routines place both vectors by the start rule, single-vector
// routines by the origin rule; every loop counts its n elements, so a stride
// of 0 visits element 0 n times. Offsets are formed in ptrdiff_t.
//
// The unit-stride paths of the element-wise operations work in blocks whose
// elements are independent, so the compiler can use vector instructions;
// each element still gets exactly the operations of the scalar loop, so no
// result bit changes. Sums keep one accumulator in vector order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernels/blas1.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

using std::ptrdiff_t;

// Elements per block of the unit-stride paths.
constexpr int kBlock = 8;

// True when n doubles at a and n doubles at b share no byte; the blocked
// paths load several elements before storing any, which only the element-
// by-element loop does right for overlapping vectors.
bool disjoint(const void *a, const void *b, ptrdiff_t n) noexcept {
    const auto pa = reinterpret_cast<std::uintptr_t>(a);
    const auto pb = reinterpret_cast<std::uintptr_t>(b);
    const auto bytes = static_cast<std::uintptr_t>(n) * sizeof(double);
    return pa + bytes <= pb || pb + bytes <= pa;
}

ZOR_VECTOR_CLONES
void axpy_unit(ptrdiff_t n, double alpha, const double *__restrict x, double *__restrict y) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) y[i + j] = x[i + j] * alpha + y[i + j];
    }
    for (; i < n; ++i) y[i] = x[i] * alpha + y[i];
}

ZOR_VECTOR_CLONES
void scale_unit(ptrdiff_t n, double alpha, double *__restrict x) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) x[i + j] = alpha * x[i + j];
    }
    for (; i < n; ++i) x[i] = alpha * x[i];
}

ZOR_VECTOR_CLONES
void negate_unit(ptrdiff_t n, double *__restrict x) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) x[i + j] = -x[i + j];
    }
    for (; i < n; ++i) x[i] = -x[i];
}

ZOR_VECTOR_CLONES
void copy_scaled_unit(ptrdiff_t n, double alpha, const double *__restrict x,
                      double *__restrict y) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) y[i + j] = x[i + j] * alpha;
    }
    for (; i < n; ++i) y[i] = x[i] * alpha;
}

ZOR_VECTOR_CLONES
void diag_scale_unit(ptrdiff_t n, const double *__restrict d, double *__restrict x) {
    ptrdiff_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (int j = 0; j < kBlock; ++j) x[i + j] = x[i + j] * d[i + j];
    }
    for (; i < n; ++i) x[i] = x[i] * d[i];
}

ZOR_VECTOR_CLONES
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

ZOR_VECTOR_CLONES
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
ZOR_VECTOR_CLONES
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
ZOR_VECTOR_CLONES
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

}  // namespace

Integer count_nonnegligible(Integer n, const double x[], Integer incx, double tol) noexcept {
    if (n < 1) return 0;
    const double factor = tol >= 0.0 ? tol : kMachEps;
    double m = std::fabs(x[0]);
    Integer k = 0;
    ptrdiff_t ix = 0;
    while (k < n) {
        const double a = std::fabs(x[ix]);
        if (!(a > factor * m)) break;
        if (a > m) m = a;
        ++k;
        ix += incx;
    }
    return k;
}

}  // namespace zor

using std::ptrdiff_t;
using zor::start_offset;

extern "C" ZOR_API double f06eac(Integer n, const double x[], Integer incx, const double y[],
                                 Integer incy) {
    double sum = 0.0;
    if (n < 1) return sum;
    if (incx == 1 && incy == 1) {
        for (ptrdiff_t i = 0; i < n; ++i) sum = sum + x[i] * y[i];
        return sum;
    }
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) sum = sum + x[ix] * y[iy];
    return sum;
}

extern "C" ZOR_API void f06ecc(Integer n, double alpha, const double x[], Integer incx,
                               double y[], Integer incy) {
    if (n < 1 || alpha == 0.0) return;
    if (incx == 1 && incy == 1 && zor::disjoint(x, y, n)) {
        zor::axpy_unit(n, alpha, x, y);
        return;
    }
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) y[iy] = x[ix] * alpha + y[iy];
}

extern "C" ZOR_API void f06edc(Integer n, double alpha, double x[], Integer incx) {
    if (n < 1 || alpha == 1.0) return;
    if (alpha == 0.0) {
        f06fbc(n, 0.0, x, incx);
        return;
    }
    if (alpha == -1.0) {
        f06fgc(n, x, incx);
        return;
    }
    if (incx == 1) {
        zor::scale_unit(n, alpha, x);
        return;
    }
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) x[ix] = alpha * x[ix];
}

extern "C" ZOR_API void f06efc(Integer n, const double x[], Integer incx, double y[],
                               Integer incy) {
    if (n < 1) return;
    if (incx == 1 && incy == 1 && zor::disjoint(x, y, n)) {
        std::memcpy(y, x, static_cast<std::size_t>(n) * sizeof(double));
        return;
    }
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) y[iy] = x[ix];
}

extern "C" ZOR_API void f06egc(Integer n, double x[], Integer incx, double y[], Integer incy) {
    if (n < 1) return;
    if (incx == 1 && incy == 1 && zor::disjoint(x, y, n)) {
        zor::swap_unit(n, x, y);
        return;
    }
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) {
        const double t = x[ix];
        x[ix] = y[iy];
        y[iy] = t;
    }
}

extern "C" ZOR_API double f06ejc(Integer n, const double x[], Integer incx) {
    if (n < 1) return 0.0;
    if (n == 1) return std::fabs(x[0]);
    double scale = 0.0, sumsq = 1.0;
    f06fjc(n, x, incx, &scale, &sumsq);
    return zor::ssq_norm(scale, sumsq);
}

extern "C" ZOR_API double f06ekc(Integer n, const double x[], Integer incx) {
    double sum = 0.0;
    if (n < 1) return sum;
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) sum = sum + std::fabs(x[ix]);
    return sum;
}

extern "C" ZOR_API void f06epc(Integer n, double x[], Integer incx, double y[], Integer incy,
                               double c, double s) {
    if (n < 1) return;
    if (s == 0.0 && c == 1.0) return;
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    if (c == 0.0 && s == 1.0) {
        for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) {
            const double t = x[ix];
            x[ix] = y[iy];
            y[iy] = -t;
        }
        return;
    }
    if (c == 0.0 && s == -1.0) {
        for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) {
            const double t = x[ix];
            x[ix] = -y[iy];
            y[iy] = t;
        }
        return;
    }
    if (incx == 1 && incy == 1 && zor::disjoint(x, y, n)) {
        zor::rot_unit(n, x, y, c, s);
        return;
    }
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) {
        const double t = c * x[ix] + s * y[iy];
        y[iy] = c * y[iy] - s * x[ix];
        x[ix] = t;
    }
}

extern "C" ZOR_API Integer f06jlc(Integer n, const double x[], Integer incx) {
    if (n < 1) return 0;
    if (n == 1) return 1;
    if (incx == 1) return zor::amax_unit(n, x);
    double dmax = std::fabs(x[0]);
    Integer imax = 1;
    ptrdiff_t ix = incx;
    for (Integer k = 1; k < n; ++k, ix += incx) {
        const double a = std::fabs(x[ix]);
        if (a > dmax) {
            dmax = a;
            imax = k + 1;
        }
    }
    return imax;
}

extern "C" ZOR_API void f06aac(double *a, double *b, double *c, double *s) {
    if (*b == 0.0) {
        *c = 1.0;
        *s = 0.0;
        *b = 0.0;
        return;
    }
    double r = f06bnc(*a, *b);
    if (std::fabs(*a) <= std::fabs(*b)) {
        r = std::copysign(r, *b);
        *c = *a / r;
        if (*c == 0.0) {
            *s = 1.0;
            *b = 1.0;
        } else {
            *s = *b / r;
            *b = 1.0 / *c;
        }
    } else {
        r = std::copysign(r, *a);
        *c = *a / r;
        *s = *b / r;
        *b = *s;
    }
    *a = r;
}

extern "C" ZOR_API void f06fbc(Integer n, double alpha, double x[], Integer incx) {
    if (n < 1) return;
    const double v = alpha == 0.0 ? 0.0 : alpha;
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) x[ix] = v;
}

extern "C" ZOR_API void f06fcc(Integer n, const double d[], Integer incd, double x[],
                               Integer incx) {
    if (n < 1) return;
    if (incd == 0 && incx != 0) {
        f06edc(n, d[0], x, incx < 0 ? -incx : incx);
        return;
    }
    if (incd == 1 && incx == 1 && zor::disjoint(d, x, n)) {
        zor::diag_scale_unit(n, d, x);
        return;
    }
    ptrdiff_t id = start_offset(n, incd), ix = start_offset(n, incx);
    for (Integer k = 0; k < n; ++k, id += incd, ix += incx) x[ix] = x[ix] * d[id];
}

extern "C" ZOR_API void f06fdc(Integer n, double alpha, const double x[], Integer incx,
                               double y[], Integer incy) {
    if (n < 1) return;
    if (alpha == 0.0 && incy != 0) {
        f06fbc(n, 0.0, y, incy < 0 ? -incy : incy);
        return;
    }
    if (incx == 1 && incy == 1 && zor::disjoint(x, y, n)) {
        zor::copy_scaled_unit(n, alpha, x, y);
        return;
    }
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) y[iy] = x[ix] * alpha;
}

extern "C" ZOR_API void f06fgc(Integer n, double x[], Integer incx) {
    if (n < 1) return;
    if (incx == 1) {
        zor::negate_unit(n, x);
        return;
    }
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) x[ix] = -x[ix];
}

extern "C" ZOR_API void f06dbc(Integer n, Integer ialpha, Integer x[], Integer incx) {
    if (n < 1) return;
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) x[ix] = ialpha;
}

extern "C" ZOR_API void f06dfc(Integer n, const Integer x[], Integer incx, Integer y[],
                               Integer incy) {
    if (n < 1) return;
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) y[iy] = x[ix];
}

extern "C" ZOR_API void f06flc(Integer n, const double x[], Integer incx, double *xmax,
                               double *xmin) {
    if (n < 1) {
        *xmax = 0.0;
        *xmin = 0.0;
        return;
    }
    double hi = std::fabs(x[0]), lo = hi;
    ptrdiff_t ix = incx;
    for (Integer k = 1; k < n; ++k, ix += incx) {
        const double a = std::fabs(x[ix]);
        if (a > hi) hi = a;
        if (a < lo) lo = a;
    }
    *xmax = hi;
    *xmin = lo;
}

extern "C" ZOR_API void f06fjc(Integer n, const double x[], Integer incx, double *scale,
                               double *sumsq) {
    if (n < 1) return;
    if (incx == 1) {
        zor::ssq_unit(n, x, *scale, *sumsq);
        return;
    }
    double sc = *scale, sq = *sumsq;
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) zor::ssq_add(x[ix], sc, sq);
    *scale = sc;
    *sumsq = sq;
}

extern "C" ZOR_API double f06bmc(double scale, double sumsq) {
    return zor::ssq_norm(scale, sumsq);
}

extern "C" ZOR_API double f06bnc(double a, double b) { return zor::safe_hypot(a, b); }
