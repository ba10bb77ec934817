// Complex vector kernels: the complex level-1 operations and the library's
// own complex vector routines.
//
// The arithmetic is written out on the parts of each element, in the order
// that defines each routine; nothing goes through std::complex. Two-vector
// routines place both vectors by the start rule, single-vector routines by
// the origin rule; every loop counts its n elements, so a stride of 0
// visits element 0 n times. Offsets are formed in ptrdiff_t.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "kernels/blas1.h"
#include "kernels/vector_loops.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

using std::ptrdiff_t;

// The largest count of doubles handed to the real kernels in one call.
constexpr ptrdiff_t kChunk = ptrdiff_t{1} << 30;

// The conjugated dot product of contiguous vectors, one accumulator per
// part in vector order.
Complex dotc_unit(ptrdiff_t n, const Complex *x, const Complex *y) {
    double re = 0.0, im = 0.0;
    for (ptrdiff_t i = 0; i < n; ++i) {
        re = re + (y[i].re * x[i].re + y[i].im * x[i].im);
        im = im + (y[i].im * x[i].re - y[i].re * x[i].im);
    }
    return Complex{re, im};
}

// x := alpha*x on 2n contiguous doubles, through the real kernel in pieces
// whose length fits an Integer.
void real_scale_contiguous(ptrdiff_t n, double alpha, Complex *x) {
    double *d = &x[0].re;
    for (ptrdiff_t left = 2 * n; left > 0;) {
        const ptrdiff_t len = left < kChunk ? left : kChunk;
        f06edc(static_cast<Integer>(len), alpha, d, 1);
        d += len;
        left -= len;
    }
}

}  // namespace
}  // namespace zor

using std::ptrdiff_t;
using zor::start_offset;

extern "C" ZOR_API Complex f06gbc(Integer n, const Complex x[], Integer incx, const Complex y[],
                                  Integer incy) {
    double re = 0.0, im = 0.0;
    if (n < 1) return Complex{re, im};
    if (incx == 1 && incy == 1) return zor::dotc_unit(n, x, y);
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) {
        const Complex xv = x[ix], yv = y[iy];
        re = re + (yv.re * xv.re + yv.im * xv.im);
        im = im + (yv.im * xv.re - yv.re * xv.im);
    }
    return Complex{re, im};
}

extern "C" ZOR_API void f06gcc(Integer n, Complex alpha, const Complex x[], Integer incx,
                               Complex y[], Integer incy) {
    if (n < 1) return;
    if (alpha.re == 0.0 && alpha.im == 0.0) return;
    if (incx == 1 && incy == 1) {
        zor::vector_loops().zaxpy(n, alpha, x, y);
        return;
    }
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) {
        const Complex xv = x[ix];
        y[iy].re = y[iy].re + (xv.re * alpha.re - xv.im * alpha.im);
        y[iy].im = y[iy].im + (xv.im * alpha.re + xv.re * alpha.im);
    }
}

extern "C" ZOR_API void f06gdc(Integer n, Complex alpha, Complex x[], Integer incx) {
    if (n < 1) return;
    if (alpha.re == 0.0 && alpha.im == 0.0) {
        f06hbc(n, Complex{0.0, 0.0}, x, incx);
        return;
    }
    // No shortcut for alpha = 1: every element is multiplied.
    if (incx == 1) {
        zor::vector_loops().zscale(n, alpha, x);
        return;
    }
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) {
        const Complex xv = x[ix];
        x[ix].re = xv.re * alpha.re - xv.im * alpha.im;
        x[ix].im = xv.im * alpha.re + xv.re * alpha.im;
    }
}

extern "C" ZOR_API void f06jdc(Integer n, double alpha, Complex x[], Integer incx) {
    if (n < 1 || alpha == 1.0) return;
    if (alpha == 0.0) {
        f06hbc(n, Complex{0.0, 0.0}, x, incx);
        return;
    }
    if (alpha == -1.0) {
        f06hgc(n, x, incx);
        return;
    }
    if (incx == 1) {
        // The parts of a contiguous complex vector are one real vector.
        zor::real_scale_contiguous(n, alpha, x);
        return;
    }
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) {
        x[ix].re = alpha * x[ix].re;
        x[ix].im = alpha * x[ix].im;
    }
}

extern "C" ZOR_API void f06gfc(Integer n, const Complex x[], Integer incx, Complex y[],
                               Integer incy) {
    if (n < 1) return;
    if (incx == 1 && incy == 1) {
        // memmove keeps the element-by-element result when y lies below x;
        // a y above an overlapping x is copied element by element below.
        if (y <= x || y >= x + n) {
            std::memmove(y, x, static_cast<std::size_t>(n) * sizeof(Complex));
            return;
        }
    }
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) y[iy] = x[ix];
}

extern "C" ZOR_API void f06ggc(Integer n, Complex x[], Integer incx, Complex y[], Integer incy) {
    if (n < 1) return;
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) {
        const Complex t = x[ix];
        x[ix] = y[iy];
        y[iy] = t;
    }
}

extern "C" ZOR_API double f06jjc(Integer n, const Complex x[], Integer incx) {
    if (n < 1) return 0.0;
    // One element takes the same path as many.
    double scale = 0.0, sumsq = 1.0;
    f06kjc(n, x, incx, &scale, &sumsq);
    return zor::ssq_norm(scale, sumsq);
}

extern "C" ZOR_API double f06jkc(Integer n, const Complex x[], Integer incx) {
    double sum = 0.0;
    if (n < 1) return sum;
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) {
        sum = sum + (std::fabs(x[ix].re) + std::fabs(x[ix].im));
    }
    return sum;
}

extern "C" ZOR_API Integer f06jmc(Integer n, const Complex x[], Integer incx) {
    if (n < 1) return 0;
    if (n == 1) return 1;
    double dmax = std::fabs(x[0].re) + std::fabs(x[0].im);
    Integer imax = 1;
    ptrdiff_t ix = incx;
    for (Integer k = 1; k < n; ++k, ix += incx) {
        const double a = std::fabs(x[ix].re) + std::fabs(x[ix].im);
        if (a > dmax) {
            dmax = a;
            imax = k + 1;
        }
    }
    return imax;
}

extern "C" ZOR_API void f06hbc(Integer n, Complex alpha, Complex x[], Integer incx) {
    if (n < 1) return;
    const Complex v = (alpha.re == 0.0 && alpha.im == 0.0) ? Complex{0.0, 0.0} : alpha;
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) x[ix] = v;
}

extern "C" ZOR_API void f06hgc(Integer n, Complex x[], Integer incx) {
    if (n < 1) return;
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) {
        x[ix].re = -x[ix].re;
        x[ix].im = -x[ix].im;
    }
}

extern "C" ZOR_API void f06kfc(Integer n, const double x[], Integer incx, Complex y[],
                               Integer incy) {
    if (n < 1) return;
    ptrdiff_t ix = start_offset(n, incx), iy = start_offset(n, incy);
    for (Integer k = 0; k < n; ++k, ix += incx, iy += incy) y[iy] = Complex{x[ix], 0.0};
}

extern "C" ZOR_API void f06kjc(Integer n, const Complex x[], Integer incx, double *scale,
                               double *sumsq) {
    if (n < 1) return;
    if (incx == 1) {
        // A contiguous vector's parts, real then imaginary element by
        // element, are one real vector in the order of the update; the real
        // kernel takes it in pieces whose length fits an Integer.
        const double *d = &x[0].re;
        for (ptrdiff_t left = 2 * static_cast<ptrdiff_t>(n); left > 0;) {
            const ptrdiff_t len = left < zor::kChunk ? left : zor::kChunk;
            f06fjc(static_cast<Integer>(len), d, 1, scale, sumsq);
            d += len;
            left -= len;
        }
        return;
    }
    double sc = *scale, sq = *sumsq;
    ptrdiff_t ix = 0;
    for (Integer k = 0; k < n; ++k, ix += incx) {
        zor::ssq_add(x[ix].re, sc, sq);
        zor::ssq_add(x[ix].im, sc, sq);
    }
    *scale = sc;
    *sumsq = sq;
}
