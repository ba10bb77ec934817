// Complex Hermitian eigenproblems: eigenvalues (f02awc) and eigenvalues with
// eigenvectors (f02axc), through the reduction T = Q^H A Q of f01bcc with
// its two products (f01bcz: y = A x for a Hermitian A given by its lower
// triangle; f01bcy: y += A^H x), then the real QL iteration (f02avc) or its
// complex-vector twin (f02ayc).
//
// Method of f01bcc. Working from the last row upwards, the row part x left
// of the diagonal (held as real parts in d and imaginary parts in e) is
// scaled by the reciprocal of its largest part and reflected by
// I - u u^H / h, u being x with its last element pushed away from zero
// along that element's phase, so that e[L] = -sigma scale <= 0 is real. A
// row that has one element only, or whose largest part is below the safe
// minimum, makes no reflection: e[L] is then the modulus of the element.
// Either way the phase conj(z) / |z| of the element z next to the diagonal
// is recorded in wr[L] + i wi[L]; after Q has been accumulated in place of
// A, its columns are multiplied by the running products of those phases,
// which turns every off-diagonal element of Q^H A Q into the real e[i].
#include <cmath>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/factor_common.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

using zor::linalg::count;

extern "C" ZOR_API void f01bcz(Integer n, const Complex a[], Integer tda, const double xr[],
                               const double xi[], double yr[], double yi[]) {
    if (n < 1) return;
    for (Integer j = 0; j < n; ++j) {
        yr[j] = 0.0;
        yi[j] = 0.0;
    }
    const zor::Matrix<const Complex> A(a, tda);
    for (Integer k = 0; k + 1 < n; ++k) {
        const double pr = xr[k], pi = xi[k];
        for (Integer j = k; j < n; ++j) {
            const Complex v = A(j, k);
            yr[j] = yr[j] + (v.re * pr - v.im * pi);
            yi[j] = yi[j] + (v.re * pi + v.im * pr);
        }
        for (Integer j = k + 1; j < n; ++j) {
            const Complex v = A(j, k);
            yr[k] = yr[k] + (v.re * xr[j] + v.im * xi[j]);
            yi[k] = yi[k] + (v.re * xi[j] - v.im * xr[j]);
        }
    }
    const Complex v = A(n - 1, n - 1);
    yr[n - 1] = yr[n - 1] + (v.re * xr[n - 1] - v.im * xi[n - 1]);
    yi[n - 1] = yi[n - 1] + (v.re * xi[n - 1] + v.im * xr[n - 1]);
}

extern "C" ZOR_API void f01bcy(Integer m, Integer n, const Complex a[], Integer tda,
                               const Complex x[], Integer incx, double yr[], double yi[]) {
    const zor::Matrix<const Complex> A(a, tda);
    for (Integer j = 0; j < n; ++j) {
        double sr = yr[j], si = yi[j];
        for (Integer k = 0; k < m; ++k) {
            const Complex v = A(k, j);
            const Complex w = x[static_cast<std::ptrdiff_t>(k) * incx];
            sr = sr + (v.re * w.re + v.im * w.im);
            si = si + (v.re * w.im - v.im * w.re);
        }
        yr[j] = sr;
        yi[j] = si;
    }
}

extern "C" ZOR_API void f01bcc(Integer n, Complex a[], Integer tda, double d[], double e[],
                               double wr[], double wi[]) {
    if (n < 1) return;
    const double tol = x02amc();
    const zor::Matrix<Complex> A(a, tda);
    for (Integer j = 0; j < n; ++j) {
        d[j] = A(n - 1, j).re;
        e[j] = -A(n - 1, j).im;
    }
    for (Integer L = n - 1; L >= 1; --L) {
        // The phase of the element next to the diagonal, |z| without
        // overflow.
        const double zr = d[L - 1], zi = e[L - 1];
        double r = 0.0, cr = 1.0, ci = 0.0;
        if (std::fabs(zr) + std::fabs(zi) == 0.0) {
            wr[L] = 1.0;
            wi[L] = 0.0;
        } else {
            if (std::fabs(zi) > std::fabs(zr)) {
                const double t = zr / zi;
                r = std::fabs(zi) * std::sqrt(t * t + 1.0);
            } else {
                const double t = zi / zr;
                r = std::fabs(zr) * std::sqrt(t * t + 1.0);
            }
            cr = zr / r;
            ci = zi / r;
            wr[L] = cr;
            wi[L] = -ci;
        }
        double scale = 0.0;
        bool reflect = false;
        if (L >= 2) {
            const double sd = std::fabs(d[f06jlc(L, d, 1) - 1]);
            const double se = std::fabs(e[f06jlc(L, e, 1) - 1]);
            scale = sd >= se ? sd : se;
            reflect = !(scale < tol);
        }
        double h = 0.0;
        if (!reflect) {
            e[L] = r;
            for (Integer k = 0; k < L; ++k) A(k, L) = Complex{d[k], e[k]};
            for (Integer k = 0; k < L; ++k) {
                d[k] = A(L - 1, k).re;
                e[k] = -A(L - 1, k).im;
                A(L, k) = Complex{0.0, 0.0};
            }
        } else {
            f06edc(L, 1.0 / scale, d, 1);
            f06edc(L, 1.0 / scale, e, 1);
            h = f06eac(L, d, 1, d, 1);
            h = h + f06eac(L, e, 1, e, 1);
            const double g = -std::sqrt(h);
            e[L] = g * scale;
            const double rs = r / scale;
            h = h - rs * g;
            d[L - 1] = (rs - g) * cr;
            e[L - 1] = (rs - g) * ci;
            for (Integer k = 0; k < L; ++k) A(k, L) = Complex{d[k], e[k]};
            // p = A_L u / h, then q = p - (u^H p / 2h) u in wr, wi.
            f01bcz(L, a, tda, d, e, wr, wi);
            for (Integer k = 0; k < L; ++k) {
                wr[k] = wr[k] / h;
                wi[k] = wi[k] / h;
            }
            double kk = 0.0;
            for (Integer k = 0; k < L; ++k) kk = kk + (wr[k] * d[k] + wi[k] * e[k]);
            const double hh = kk / (h + h);
            for (Integer k = 0; k < L; ++k) {
                wr[k] = wr[k] - d[k] * hh;
                wi[k] = wi[k] - e[k] * hh;
            }
            // A_L := A_L - u q^H - q u^H on the lower triangle; each column,
            // once done, hands its element of the next row to d and e.
            for (Integer j = 0; j < L; ++j) {
                const double fr = d[j], fi = e[j], gr = wr[j], gi = wi[j];
                for (Integer k = j; k < L; ++k) {
                    Complex &v = A(k, j);
                    v.re = v.re - d[k] * gr - e[k] * gi - wr[k] * fr - wi[k] * fi;
                    v.im = v.im - e[k] * gr + d[k] * gi - wi[k] * fr + wr[k] * fi;
                }
                d[j] = A(L - 1, j).re;
                e[j] = -A(L - 1, j).im;
                A(L, j) = Complex{0.0, 0.0};
                A(j, j).im = 0.0;
            }
        }
        d[L] = h;
    }
    // Q from the stored reflections; the last row keeps T's diagonal (real
    // parts) and the sub-diagonal (imaginary parts) while d and e serve as
    // scratch.
    for (Integer i = 1; i < n; ++i) {
        A(n - 1, i - 1) = Complex{A(i - 1, i - 1).re, e[i - 1]};
        A(i - 1, i - 1) = Complex{1.0, 0.0};
        const double h = d[i];
        if (h != 0.0) {
            for (Integer k = 0; k < i; ++k) {
                d[k] = 0.0;
                e[k] = 0.0;
            }
            f01bcy(i, i, a, tda, a + i, tda, d, e);
            for (Integer j = 0; j < i; ++j) {
                d[j] = d[j] / h;
                e[j] = -(e[j] / h);
            }
            for (Integer k = 0; k < i; ++k) {
                const Complex w = A(k, i);
                for (Integer j = 0; j < i; ++j)
                    A(k, j) = zor::cx::sub(A(k, j),
                                                    zor::cx::mul(w, Complex{d[j], e[j]}));
            }
        }
        for (Integer k = 0; k < i; ++k) A(k, i) = Complex{0.0, 0.0};
    }
    if (n > 1) {
        A(n - 1, n - 1).im = e[n - 1];
        for (Integer j = 0; j < n; ++j) {
            d[j] = A(n - 1, j).re;
            e[j] = A(n - 1, j).im;
            A(n - 1, j) = Complex{0.0, 0.0};
        }
    } else {
        d[0] = a[0].re;
    }
    A(n - 1, n - 1) = Complex{1.0, 0.0};
    e[0] = 0.0;
    // The phase scaling that makes the off-diagonal of Q^H A Q real.
    Complex c{1.0, 0.0};
    for (Integer i = 1; i < n; ++i) {
        c = zor::cx::mul(c, Complex{wr[i], wi[i]});
        for (Integer k = 0; k < n; ++k) A(k, i) = zor::cx::mul(A(k, i), c);
    }
}

namespace {

void check_common(ZorError *fail, const char *name, Integer n, Integer tda, bool &ok) {
    ok = false;
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    ok = true;
}

// The three work arrays of n doubles, obtained in the order e, wr, wi.
struct Work {
    zor::Buffer<double> e, wr, wi;
    bool obtain(Integer n) {
        e = zor::Buffer<double>(count(n));
        if (!e.ok()) return false;
        wr = zor::Buffer<double>(count(n));
        if (!wr.ok()) return false;
        wi = zor::Buffer<double>(count(n));
        return wi.ok();
    }
};

}  // namespace

// The drivers do not clear the caller's code; every return of theirs goes
// through the error exit when a record is passed.
extern "C" ZOR_API void f02awc(Integer n, Complex a[], Integer tda, double r[], ZorError *fail) {
    static const char *const name = "f02awc";
    bool ok;
    check_common(fail, name, n, tda, ok);
    if (!ok) return;
    Work w;
    if (!w.obtain(n)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    f01bcc(n, a, tda, r, w.e.data(), w.wr.data(), w.wi.data());
    ZorError inner = zor::quiet_record();
    f02avc(n, x02ajc(), r, w.e.data(), &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, name, ZE_TOO_MANY_ITERATIONS, 30LL * n);
        return;
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f02axc(Integer n, const Complex a[], Integer tda, double r[], Complex v[],
                               Integer tdv, ZorError *fail) {
    static const char *const name = "f02axc";
    bool ok;
    check_common(fail, name, n, tda, ok);
    if (!ok) return;
    if (tdv < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdv", tdv, "n", n, "tdv", "n");
        return;
    }
    Work w;
    if (!w.obtain(n)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    const zor::Matrix<const Complex> A(a, tda);
    const zor::Matrix<Complex> V(v, tdv);
    // Checked and copied row by row: rows after a failing one are not copied.
    for (Integer i = 0; i < n; ++i) {
        if (A(i, i).im != 0.0) {
            char element[64];
            zor::format_text(element, sizeof element, "a[%ld][%ld]", i, i);
            zor::report(fail, name, ZE_DIAG_IMAG_NON_ZERO, static_cast<const char *>(element));
            return;
        }
        for (Integer j = 0; j <= i; ++j) V(i, j) = A(i, j);
    }
    f01bcc(n, v, tdv, r, w.e.data(), w.wr.data(), w.wi.data());
    ZorError inner = zor::quiet_record();
    f02ayc(n, x02ajc(), r, w.e.data(), v, tdv, &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, name, ZE_TOO_MANY_ITERATIONS, 30LL * n);
        return;
    }
    // Unit columns whose largest component (the first of equal largest
    // moduli) is real and positive.
    for (Integer j = 0; j < n; ++j) {
        double s = 0.0, big = 0.0;
        Integer m = 0;
        for (Integer k = 0; k < n; ++k) {
            const Complex t = V(k, j);
            const double q = t.re * t.re + t.im * t.im;
            s = s + q;
            if (q > big) {
                big = q;
                m = k;
            }
        }
        const Complex t = V(m, j);
        if (s != 0.0) {
            const double f = 1.0 / std::sqrt(s * (t.re * t.re + t.im * t.im));
            for (Integer k = 0; k < n; ++k)
                V(k, j) = zor::cx::scale(zor::cx::mul(V(k, j), zor::cx::conj(t)), f);
        }
    }
    zor::report_success(fail, name);
}
