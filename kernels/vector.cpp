// Real vector kernels: the level-1 operations and the library's own vector
// routines.
//
// Two-vector routines place both vectors by the start rule, single-vector
// routines by the origin rule; every loop counts its n elements, so a stride
// of 0 visits element 0 n times. Offsets are formed in ptrdiff_t.
//
// The unit-stride paths run the loops of kernels/vector_loops.h for the
// instruction-set level in force; each element gets exactly the operations
// of the scalar loop, so no result bit depends on the level.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernels/blas1.h"
#include "kernels/vector_loops.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

using std::ptrdiff_t;

// True when n doubles at a and n doubles at b share no byte; the blocked
// paths load several elements before storing any, which only the element-
// by-element loop does right for overlapping vectors.
bool disjoint(const void *a, const void *b, ptrdiff_t n) noexcept {
    // The addresses are compared as integers because ordering pointers into unrelated arrays has
    // no defined result in C++.
    const auto pa = reinterpret_cast<std::uintptr_t>(a);
    const auto pb = reinterpret_cast<std::uintptr_t>(b);
    const auto bytes = static_cast<std::uintptr_t>(n) * sizeof(double);
    // Ranges are half-open, so vectors that only touch count as disjoint: with n = 4, a at address
    // 1000 ends at 1032 and b may start there. Identical pointers count as overlapping.
    return pa + bytes <= pb || pb + bytes <= pa;
}

}  // namespace

Integer count_nonnegligible(Integer n, const double x[], Integer incx, double tol) noexcept {
    if (n < 1) return 0;
    // A negative or NaN tol selects kMachEps, while a tol of exactly 0 is kept and ends the run at
    // the first zero element.
    const double factor = tol >= 0.0 ? tol : kMachEps;
    double m = std::fabs(x[0]);
    Integer k = 0;
    ptrdiff_t ix = 0;
    while (k < n) {
        const double a = std::fabs(x[ix]);
        // The negated comparison also stops at a NaN. A zero first element gives 0 > 0, hence a
        // count of 0.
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
        // Terms are added to one accumulator in index order, as in the strided loop; splitting the
        // sum into partial sums would change its rounding.
        for (ptrdiff_t i = 0; i < n; ++i) sum = sum + x[i] * y[i];
        return sum;
    }
    // For n = 3 and incx = -2 the walk starts at offset 4 and visits 4, 2, 0, so the caller passes
    // the lowest address in either direction.
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) sum = sum + x[ix] * y[iy];
    return sum;
}

extern "C" ZOR_API void f06ecc(Integer n, double alpha, const double x[], Integer incx,
                               double y[], Integer incy) {
    // A zero alpha leaves y untouched, so infinities and NaNs in x do not reach it.
    if (n < 1 || alpha == 0.0) return;
    if (incx == 1 && incy == 1 && zor::disjoint(x, y, n)) {
        zor::vector_loops().axpy(n, alpha, x, y);
        return;
    }
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) y[iy] = x[ix] * alpha + y[iy];
}

extern "C" ZOR_API void f06edc(Integer n, double alpha, double x[], Integer incx) {
    if (n < 1 || alpha == 1.0) return;
    // Zeros are stored instead of multiplied in, because 0 times an infinity or NaN would be NaN.
    if (alpha == 0.0) {
        f06fbc(n, 0.0, x, incx);
        return;
    }
    if (alpha == -1.0) {
        f06fgc(n, x, incx);
        return;
    }
    if (incx == 1) {
        zor::vector_loops().scale(n, alpha, x);
        return;
    }
    // The walk starts at x[0] whatever the sign of incx, so a negative stride moves to addresses
    // below x, unlike in the two-vector routines.
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) x[ix] = alpha * x[ix];
}

extern "C" ZOR_API void f06efc(Integer n, const double x[], Integer incx, double y[],
                               Integer incy) {
    if (n < 1) return;
    // memcpy requires separate ranges. Overlapping vectors take the loop below, where y = x + 1
    // spreads x[0] over all of y.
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
        zor::vector_loops().swap(n, x, y);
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
    // The pair stands for scale squared times sumsq, so (0, 1) is an empty sum that f06fjc then
    // extends in place.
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
    // Quarter turns are done as exchanges with one sign change, which avoids products such as 0
    // times infinity. Here (3, 5) becomes (5, -3).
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
        zor::vector_loops().rot(n, x, y, c, s);
        return;
    }
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) {
        // The new x waits in t because the next line still needs the old x.
        const double t = c * x[ix] + s * y[iy];
        y[iy] = c * y[iy] - s * x[ix];
        x[ix] = t;
    }
}

extern "C" ZOR_API Integer f06jlc(Integer n, const double x[], Integer incx) {
    if (n < 1) return 0;
    if (n == 1) return 1;
    if (incx == 1) return zor::vector_loops().amax(n, x);
    double dmax = std::fabs(x[0]);
    Integer imax = 1;
    ptrdiff_t ix = incx;
    for (Integer k = 1; k < n; ++k, ix += incx) {
        const double a = std::fabs(x[ix]);
        // The strict comparison keeps the first of equal magnitudes: {2, -7, 7} gives 2, counted
        // from 1. A NaN after the first element is passed over, while one in x[0] keeps the result
        // at 1.
        if (a > dmax) {
            dmax = a;
            imax = k + 1;
        }
    }
    return imax;
}

// Builds the rotation taking (a, b) to (r, 0), then overwrites a with r and b with one number from
// which c and s can be recovered. For (3, 4): r = 5, c = 0.6, s = 0.8 and b becomes 1/0.6; for (4,
// 3), b becomes s = 0.6.
extern "C" ZOR_API void f06aac(double *a, double *b, double *c, double *s) {
    if (*b == 0.0) {
        *c = 1.0;
        *s = 0.0;
        *b = 0.0;
        return;
    }
    double r = f06bnc(*a, *b);
    if (std::fabs(*a) <= std::fabs(*b)) {
        // Giving r the sign of the larger input makes that input's coefficient positive, so its
        // sign need not be stored in b.
        r = std::copysign(r, *b);
        *c = *a / r;
        // 1/c does not exist here, so the value 1 marks this case.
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
    // A negative zero alpha is stored as positive zero.
    const double v = alpha == 0.0 ? 0.0 : alpha;
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) x[ix] = v;
}

extern "C" ZOR_API void f06fcc(Integer n, const double d[], Integer incd, double x[],
                               Integer incx) {
    if (n < 1) return;
    // One factor serves every element, so f06edc does the work. It starts at x[0], so the stride
    // is made positive to cover the same elements: offsets 4, 2, 0 become 0, 2, 4.
    if (incd == 0 && incx != 0) {
        f06edc(n, d[0], x, incx < 0 ? -incx : incx);
        return;
    }
    if (incd == 1 && incx == 1 && zor::disjoint(d, x, n)) {
        zor::vector_loops().diag_scale(n, d, x);
        return;
    }
    ptrdiff_t id = start_offset(n, incd), ix = start_offset(n, incx);
    for (Integer k = 0; k < n; ++k, id += incd, ix += incx) x[ix] = x[ix] * d[id];
}

extern "C" ZOR_API void f06fdc(Integer n, double alpha, const double x[], Integer incx,
                               double y[], Integer incy) {
    if (n < 1) return;
    // x is not read in this case. The positive stride again matches the fill's start at y[0] to
    // the elements the start rule would reach.
    if (alpha == 0.0 && incy != 0) {
        f06fbc(n, 0.0, y, incy < 0 ? -incy : incy);
        return;
    }
    if (incx == 1 && incy == 1 && zor::disjoint(x, y, n)) {
        zor::vector_loops().copy_scaled(n, alpha, x, y);
        return;
    }
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) y[iy] = x[ix] * alpha;
}

extern "C" ZOR_API void f06fgc(Integer n, double x[], Integer incx) {
    if (n < 1) return;
    if (incx == 1) {
        zor::vector_loops().negate(n, x);
        return;
    }
    ptrdiff_t ix = 0;
    // With a stride of 0 the same element is negated n times, so an even n leaves it as it was.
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
    // With incy = 0 each store replaces the last, leaving the final element visited in y[0].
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
    // Both extremes start from the first magnitude, so a NaN there stays in both results; later
    // NaNs fail both comparisons.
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

// Folds x into the caller's pair without resetting it, so a sum of squares can be gathered over
// several calls. An empty vector leaves the pair unchanged.
extern "C" ZOR_API void f06fjc(Integer n, const double x[], Integer incx, double *scale,
                               double *sumsq) {
    if (n < 1) return;
    if (incx == 1) {
        zor::vector_loops().ssq(n, x, *scale, *sumsq);
        return;
    }
    double sc = *scale, sq = *sumsq;
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) zor::ssq_add(x[ix], sc, sq);
    *scale = sc;
    *sumsq = sq;
}

// Completes a pair gathered by f06fjc with the same final step that f06ejc uses.
extern "C" ZOR_API double f06bmc(double scale, double sumsq) {
    return zor::ssq_norm(scale, sumsq);
}

extern "C" ZOR_API double f06bnc(double a, double b) { return zor::safe_hypot(a, b); }
