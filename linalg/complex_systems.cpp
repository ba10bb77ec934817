// Complex general and Hermitian positive-definite systems: the Crout LU
// factorisation with its determinant (f03ahc), the solve with its factors
// (f04akc), the one-call solver (f04adc), the Cholesky factorisation
// A = U^H U (f01bnc) and the solve with its factor (f04awc).
//
// Method. f03ahc follows the real Crout factorisation (real_lu.cpp) with
// two differences: the row scales are the sums of squared moduli of the
// rows (not reciprocal norms), and a pivot is rejected only when the
// determinant's larger part becomes exactly zero, so there is no 8 eps
// tolerance. f01bnc works row by row: row i of U is the conjugated row of
// the lower triangle minus one conjugate-transposed matrix-vector product
// with the finished rows, scaled by 1/u_ii; A's diagonal and lower triangle
// are left as they were.
#include <cfloat>
#include <cmath>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/factor_common.h"
#include "zorvane/f01.h"
#include "zorvane/f03.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"

namespace {

constexpr Complex kMinusOne{-1.0, 0.0};
constexpr Complex kOne{1.0, 0.0};

void swap_rows(Complex *r1, Complex *r2, Integer len) {
    for (Integer j = 0; j < len; ++j) {
        const Complex t = r1[j];
        r1[j] = r2[j];
        r2[j] = t;
    }
}

}  // namespace

extern "C" ZOR_API void f03ahc(Integer n, Complex a[], Integer tda, Integer pivot[], Complex *d1,
                               Integer *id, ZorError *fail) {
    static const char *const name = "f03ahc";
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    // s[i] is row i's sum of squared moduli and f[i] the factor its
    // elements are measured at: 1, unless the squares of the row underflow
    // the sum (every element below about 1e-154 in modulus) or overflow it
    // (an element above about 1e154), where the row is measured at 2^600 or
    // 2^-600 times its size. Powers of two scale exactly, so the pivot
    // ratios |a_ik f_i|^2 / s_i are those of unscaled arithmetic, and rows
    // with a normal sum (f = 1) keep every bit.
    zor::Buffer<double> s(zor::linalg::count(n) * 2);
    if (!s.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double *const f = s.data() + n;
    for (Integer i = 0; i < n; ++i) {
        s[i] = 0.0;
        f[i] = 1.0;
    }
    const zor::Matrix<Complex> A(a, tda);
    for (Integer j = 0; j < n; ++j)
        for (Integer i = 0; i < n; ++i) {
            const Complex v = A(i, j);
            s[i] = s[i] + v.re * v.re + v.im * v.im;
        }
    for (Integer i = 0; i < n; ++i) {
        if (s[i] < DBL_MIN || s[i] == HUGE_VAL) {
            f[i] = s[i] < DBL_MIN ? 0x1p600 : 0x1p-600;
            s[i] = 0.0;
            for (Integer j = 0; j < n; ++j) {
                const Complex v = A(i, j);
                const double re = v.re * f[i], im = v.im * f[i];
                s[i] = s[i] + re * re + im * im;
            }
        }
        if (s[i] == 0.0) {
            zor::report(fail, name, ZE_SINGULAR);
            return;
        }
    }

    Complex det{1.0, 0.0};
    Integer exponent = 0;
    for (Integer k = 0; k < n; ++k) {
        double best = 0.0;
        Integer p = k;
        for (Integer i = k; i < n; ++i) {
            const Complex c = A(i, k);
            const double re = c.re * f[i], im = c.im * f[i];
            const double v = (re * re + im * im) / s[i];
            if (v > best) {
                best = v;
                p = i;
            }
        }
        if (p != k) {
            det = zor::cx::neg(det);
            swap_rows(A.row(k), A.row(p), n);
            s[p] = s[k];
            f[p] = f[k];
        }
        pivot[k] = p + 1;
        det = zor::cx::mul(det, A(k, k));
        const double m = std::fabs(det.re) <= std::fabs(det.im) ? det.im : det.re;
        if (m == 0.0) {
            *d1 = det;
            *id = exponent;
            zor::report(fail, name, ZE_SINGULAR);
            return;
        }
        zor::linalg::normalise_det(det, exponent);
        if (k + 1 < n) {
            Complex *u = A.ptr(0, k + 1);
            f06sjc(Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, k + 1, a, tda, u, tda);
            f06sac(Zor_NoTrans, n - k - 1, k + 1, kMinusOne, A.row(k + 1), tda, u, tda,
                   kOne, A.ptr(k + 1, k + 1), tda);
        }
    }
    *d1 = det;
    *id = exponent;
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f04akc(Integer n, Integer nrhs, const Complex a[], Integer tda,
                               const Integer pivot[], Complex b[], Integer tdb, ZorError *fail) {
    static const char *const name = "f04akc";
    if (!zor::linalg::check_system(fail, name, n, tda, nrhs, tdb)) return;
    zor::clear_code(fail);
    const zor::Matrix<Complex> B(b, tdb);
    for (Integer i = 0; i < n; ++i) {
        const Integer p = pivot[i] - 1;
        if (p != i) swap_rows(B.row(i), B.row(p), nrhs);
    }
    zor::linalg::solve_columns_rescued(n, nrhs, b, tdb, [&](Complex *column) {
        f06sjc(Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n, a, tda, column, tdb);
        f06sjc(Zor_Upper, Zor_NoTrans, Zor_UnitDiag, n, a, tda, column, tdb);
    });
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}

extern "C" ZOR_API void f04adc(Integer n, Integer nrhs, Complex a[], Integer tda, const Complex b[],
                               Integer tdb, Complex x[], Integer tdx, ZorError *fail) {
    static const char *const name = "f04adc";
    if (!zor::linalg::check_system(fail, name, n, tda, nrhs, tdb, tdx)) return;
    const zor::Matrix<Complex> X(x, tdx);
    const zor::Matrix<const Complex> B(b, tdb);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < nrhs; ++j) X(i, j) = B(i, j);
    zor::Buffer<Integer> pivot(zor::linalg::count(n));
    if (!pivot.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    Complex d1;
    Integer id;
    ZorError inner = zor::quiet_record();
    f03ahc(n, a, tda, pivot.data(), &d1, &id, &inner);
    if (inner.code == ZE_SINGULAR) {
        zor::report(fail, name, ZE_SINGULAR);
        return;
    }
    if (inner.code != ZE_NOERROR) {
        zor::report_inner(fail, name, inner);
        return;
    }
    inner = zor::quiet_record();
    f04akc(n, nrhs, a, tda, pivot.data(), x, tdx, &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report_inner(fail, name, inner);
        return;
    }
    // f03ahc accepts any pivot that is not exactly 0, so a matrix singular
    // to working precision gets here; a column that still overflows (or
    // holds NaN) after the rescaled solve is reported as singular.
    for (Integer j = 0; j < nrhs; ++j) {
        if (!zor::linalg::rescue_overflowed_solve(n, b + j, tdb, x + j, tdx, [&] {
                f04akc(n, 1, a, tda, pivot.data(), x + j, tdx, &inner);
            })) {
            zor::report(fail, name, ZE_SINGULAR);
            return;
        }
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f01bnc(Integer n, Complex a[], Integer tda, double rdiag[], ZorError *fail) {
    static const char *const name = "f01bnc";
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    const zor::Matrix<Complex> A(a, tda);
    for (Integer i = 0; i < n; ++i) {
        // Row i takes column i of the lower triangle unconjugated, so it
        // holds the conjugates of A's elements until the scaling below.
        for (Integer j = i + 1; j < n; ++j) A(i, j) = A(j, i);
        Complex *aii = A.ptr(i, i);
        if (aii->im != 0.0) {
            char element[32];
            zor::format_text(element, sizeof element, "a[%ld][%ld]", i, i);
            zor::report(fail, name, ZE_DIAG_IMAG_NON_ZERO, static_cast<const char *>(element));
            return;
        }
        const Complex t = *aii;
        f06sac(Zor_ConjTrans, i, n - i, kMinusOne, A.ptr(0, i), tda, A.ptr(0, i), tda,
               kOne, aii, 1);
        const double x = aii->re;
        *aii = t;
        if (!(x > 0.0)) {  // NaN fails too
            rdiag[i] = x;
            zor::report(fail, name, ZE_NOT_POS_DEF);
            return;
        }
        const double r = 1.0 / std::sqrt(x);
        rdiag[i] = r;
        for (Integer j = i + 1; j < n; ++j) {
            Complex &e = A(i, j);
            e = Complex{e.re * r, e.im * -r};
        }
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f04awc(Integer n, Integer nrhs, Complex a[], Integer tda, double rdiag[],
                               const Complex b[], Integer tdb, Complex x[], Integer tdx,
                               ZorError *fail) {
    static const char *const name = "f04awc";
    zor::clear_code(fail);
    if (!zor::linalg::check_system(fail, name, n, tda, nrhs, tdb, tdx)) return;
    const zor::Matrix<Complex> A(a, tda);
    const zor::Matrix<Complex> X(x, tdx);
    const zor::Matrix<const Complex> B(b, tdb);
    // U's real diagonal goes onto the diagonal of a for the kernels, A's
    // into rdiag meanwhile; both are put back at the end.
    for (Integer i = 0; i < n; ++i) {
        const double t = 1.0 / rdiag[i];
        rdiag[i] = A(i, i).re;
        A(i, i) = Complex{t, 0.0};
    }
    for (Integer j = 0; j < nrhs; ++j) {
        for (Integer i = 0; i < n; ++i) X(i, j) = B(i, j);
        f06sjc(Zor_Upper, Zor_ConjTrans, Zor_NonUnitDiag, n, a, tda, x + j, tdx);
        f06sjc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, n, a, tda, x + j, tdx);
    }
    for (Integer i = 0; i < n; ++i) {
        const double t = rdiag[i];
        rdiag[i] = zor::cx::div(kOne, A(i, i)).re;
        A(i, i) = Complex{t, 0.0};
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}
