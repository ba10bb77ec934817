// Singular value decompositions of a complex upper triangular matrix and of
// a complex general matrix.
//
// A triangular R is reduced to a real bidiagonal matrix in two stages
// (f02uwc). First complex plane rotations: step t folds row t beyond its
// super-diagonal into the super-diagonal by right rotations, passes them
// through the trailing triangle (each fill below the diagonal removed at
// once by a left rotation) and keeps each right rotation as its complex
// tangent in the element it zeroed. Then unit scalings make the result
// real: row i is scaled by conj(u_i) to make the diagonal element real and
// column i+1 by conj(u'_i) to make the super-diagonal element real, so that
// R = Q_t B P_t^H with Q_t = G^H diag(u) and P_t^H = diag(1, u') S, G the
// left and S the right rotations. f02uxc rebuilds S from the tangents and
// the phases u' kept on the super-diagonal; the real bidiagonal QR
// iteration (f02uyc) finishes R = Q S P^H, applying its real rotations to
// the complex factors. A general matrix is first reduced to a triangle by
// the complex QR (m >= n) or RQ (m < n) factorisation. f02xuc and f02xec
// run the drivers of svd_driver.h, which the real decompositions share.
//
// A rotation has a real cosine c and a complex sine s; from the left it is
// A := G A with G = [[c, conj(s)], [-s, c]], from the right A := A G^H.
//
// Inner routines report into records of the caller's own; any failure of
// theirs is reported under the caller's name, and the caller stops there.
// Rows and columns are numbered from 1 in this file (A(i, j) is
// a[(i-1) tda + (j-1)]).
#include <cstddef>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/bidiag_driver.h"
#include "linalg/svd_driver.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"

namespace {

constexpr Complex kZero{0.0, 0.0};
constexpr Complex kOne{1.0, 0.0};

// The unit u = c + i s with z = r u, r real (|r| = |z|), from the rotation
// that maps (Re z, Im z) to (r, 0); a real z gives u = 1 and r = z.
Complex real_phase(Complex z, double *r) noexcept {
    double x = z.re, y = z.im, c, s;
    f06bac(&x, &y, &c, &s);
    *r = x;
    return Complex{c, s};
}

}  // namespace

extern "C" ZOR_API void f02uwc(Integer n, Complex a[], Integer tda, double d[], double e[],
                               Integer ncoly, Complex y[], Integer tdy, Zor_Boolean wantq,
                               Complex q[], Integer tdq, ZorError *fail) {
    static const char name[] = "f02uwc";
    if (zor::linalg::reduction_arguments_bad(name, n, tda, ncoly, "ncoly", tdy, "tdy", wantq, tdq,
                                             fail))
        return;
    if (n == 0) {
        zor::report_success(fail, name);
        return;
    }
    // The complex sines of the current step: plane (j, j+1) at element j-1,
    // its cosine in e_j.
    zor::Buffer<Complex> sines(static_cast<std::size_t>(n > 1 ? n - 1 : 1));
    if (!sines.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    Complex *const sn = sines.data();
    const auto A = zor::Matrix<Complex>::from_one(a, tda);
    const auto Q = zor::Matrix<Complex>::from_one(q, tdq);
    const auto Y = zor::Matrix<Complex>::from_one(y, tdy);

    for (Integer t = 1; t <= n - 2; ++t) {
        const Integer len = n - t - 1;  // planes (t+1, t+2) .. (n-1, n)
        double *const c = e + t;
        Complex *const s = sn + t;
        f06hqc(Zor_VariablePivot, Zor_Backward, len, A.ptr(t, t + 1), A.ptr(t, t + 2), 1, c, s);
        // Made for row t as a vector; conjugated they act on the columns.
        for (Integer k = 0; k < len; ++k) s[k] = zor::cx::conj(s[k]);
        f06ttc(Zor_RightSide, n - t, 1, n - t, c, s, A.ptr(t + 1, t + 1), tda);
        if (ncoly > 0)
            f06txc(Zor_LeftSide, Zor_VariablePivot, Zor_Backward, n - t, ncoly, 1, n - t, c, s,
                   Y.ptr(t + 1, 1), tdy);
        if (wantq) {
            // Kept where Q's own elements go only when Q is formed.
            f06kfc(len, c, 1, Q.ptr(t, t + 2), 1);
            f06gfc(len, s, 1, Q.ptr(t + 2, t), tdq);
        }
    }

    // The unit scalings that make the bidiagonal matrix real.
    for (Integer i = 1; i <= n; ++i) {
        double r;
        const Complex u = real_phase(A(i, i), &r);
        if (ncoly > 0) f06gdc(ncoly, zor::cx::conj(u), Y.ptr(i, 1), 1);
        if (wantq) {
            Q(i, i) = u;
            A(i, i) = Complex{r, 0.0};
        } else {
            d[i - 1] = r;
        }
        if (i < n) {
            const Complex sup = zor::cx::mul(zor::cx::conj(u), A(i, i + 1));
            double rs;
            const Complex us = real_phase(sup, &rs);
            e[i - 1] = rs;
            A(i, i + 1) = us;
            A(i + 1, i + 1) = zor::cx::mul(A(i + 1, i + 1), zor::cx::conj(us));
        }
    }

    if (wantq) {
        // Q_t = G(1)^H ... G(n-2)^H diag(u), accumulated from the last step:
        // the conjugate transposed rotations of step t (sines negated) act
        // on rows t+1 .. n in the order opposite to the one they were made
        // in. The phases stay on the diagonal. d holds the cosines meanwhile.
        if (n > 1) {
            Q(n - 1, n) = kZero;
            Q(n, n - 1) = kZero;
        }
        for (Integer t = n - 2; t >= 1; --t) {
            Q(t, t + 1) = kZero;
            for (Integer j = t + 1; j <= n - 1; ++j) {
                d[j - 1] = Q(t, j + 1).re;
                sn[j - 1] = zor::cx::neg(Q(j + 1, t));
                Q(t, j + 1) = kZero;
                Q(j + 1, t) = kZero;
            }
            Q(t + 1, t) = kZero;
            f06txc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, n - t, n - t, 1, n - t, d + t, sn + t,
                   Q.ptr(t + 1, t + 1), tdq);
        }
        for (Integer i = 1; i <= n; ++i) d[i - 1] = A(i, i).re;
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f02uxc(Integer n, Complex a[], Integer tda, Integer ncoly, Complex y[],
                               Integer tdy, ZorError *fail) {
    static const char name[] = "f02uxc";
    if (zor::linalg::triangle_arguments_bad(name, n, tda, ncoly, "ncoly", tdy, "tdy", false, fail))
        return;
    if (n == 0) {
        zor::report_success(fail, name);
        return;
    }
    const std::size_t len = static_cast<std::size_t>(n > 1 ? n - 1 : 1);
    zor::Buffer<Complex> sines(len);
    if (!sines.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> cosines(len);
    if (!cosines.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double *const c = cosines.data();  // plane (j, j+1) at element j-1
    Complex *const s = sines.data();
    const auto A = zor::Matrix<Complex>::from_one(a, tda);

    if (ncoly > 0) {
        // P_t^H y = diag(1, u') S(n-2) ... S(1) y: the steps in the order
        // they were made, each rotation rebuilt from the conjugate of its
        // tangent (a is only read), then the phases.
        const auto Y = zor::Matrix<Complex>::from_one(y, tdy);
        for (Integer t = 1; t <= n - 2; ++t) {
            for (Integer j = t + 1; j <= n - 1; ++j)
                f06ccc(zor::cx::conj(A(t, j + 1)), &c[j - 1], &s[j - 1]);
            f06txc(Zor_LeftSide, Zor_VariablePivot, Zor_Backward, n - t, ncoly, 1, n - t, c + t, s + t,
                   Y.ptr(t + 1, 1), tdy);
        }
        for (Integer i = 1; i <= n - 1; ++i) f06gdc(ncoly, A(i, i + 1), Y.ptr(i + 1, 1), 1);
        zor::report_success(fail, name);
        return;
    }

    // P_t^H accumulated from the right starting with the last step; each
    // rotation is rebuilt from the negated conjugate of its tangent, which
    // applied as A G^H multiplies by the rotation itself. The phase u'_t
    // moves from the super-diagonal to the diagonal element (t+1, t+1).
    if (n > 1) {
        A(n, n) = A(n - 1, n);
        A(n - 1, n) = kZero;
        A(n, n - 1) = kZero;
    }
    for (Integer t = n - 2; t >= 1; --t) {
        A(t + 1, t + 1) = A(t, t + 1);
        A(t, t + 1) = kZero;
        for (Integer j = t + 1; j <= n - 1; ++j) {
            f06ccc(zor::cx::neg(zor::cx::conj(A(t, j + 1))), &c[j - 1], &s[j - 1]);
            A(t, j + 1) = kZero;
        }
        f06hbc(n - t, kZero, A.ptr(t + 1, t), tda);
        f06txc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, n - t, n - t, 1, n - t, c + t, s + t,
               A.ptr(t + 1, t + 1), tda);
    }
    A(1, 1) = kOne;
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f02uyc(Integer n, double d[], double e[], Integer ncolb, Complex b[],
                               Integer tdb, Integer nrowy, Complex y[], Integer tdy,
                               Integer ncolz, Complex z[], Integer tdz, Integer *iter,
                               Integer *failinfo, ZorError *fail) {
    zor::linalg::bidiag_svd("f02uyc", n, d, e, ncolb, b, tdb, nrowy, y, tdy, ncolz, z, tdz, iter,
                            failinfo, fail);
}

extern "C" ZOR_API void f02xuc(Integer n, Complex a[], Integer tda, Integer ncolb, Complex b[],
                               Integer tdb, Zor_Boolean wantq, Complex q[], Integer tdq,
                               double sv[], Zor_Boolean wantp, Integer *iter, double e[],
                               Integer *failinfo, ZorError *fail) {
    zor::linalg::svd_of_triangle(n, a, tda, ncolb, b, tdb, wantq, q, tdq, sv, wantp,
                                 iter, e, failinfo, fail);
}

extern "C" ZOR_API void f02xec(Integer m, Integer n, Complex a[], Integer tda, Integer ncolb,
                               Complex b[], Integer tdb, Zor_Boolean wantq, Complex q[],
                               Integer tdq, double sv[], Zor_Boolean wantp, Complex ph[],
                               Integer tdph, Integer *iter, double e[], Integer *failinfo,
                               ZorError *fail) {
    zor::linalg::svd_of_general(m, n, a, tda, ncolb, b, tdb, wantq, q, tdq, sv, wantp, ph, tdph,
                                iter, e, failinfo, fail);
}
