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
// the complex QR (m >= n) or RQ (m < n) factorisation.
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
#include "frame/platform.h"
#include "frame/report.h"
#include "linalg/bidiag_driver.h"
#include "linalg/complex_rq.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"
#include "zorvane/p01.h"

namespace {

using std::ptrdiff_t;

constexpr Complex kZero{0.0, 0.0};
constexpr Complex kOne{1.0, 0.0};

// Element (i, j), numbered from 1, of a row-major matrix.
class Elements {
public:
    Elements(Complex *a, Integer td) noexcept : a_(a), td_(td) {}
    Complex &operator()(ptrdiff_t i, ptrdiff_t j) const noexcept { return a_[(i - 1) * td_ + (j - 1)]; }
    Complex *at(ptrdiff_t i, ptrdiff_t j) const noexcept { return a_ + (i - 1) * td_ + (j - 1); }

private:
    Complex *a_;
    ptrdiff_t td_;
};

// The checks f02uwc and f02uxc share; true when one failed (reported).
bool triangle_arguments_bad(const char *name, Integer n, Integer tda, Integer ncoly, Integer tdy,
                            ZorError *fail) noexcept {
    if (n < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return true;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return true;
    }
    if (ncoly < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "ncoly", "0", "ncoly", ncoly);
        return true;
    }
    if (tdy < ncoly) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdy", tdy, "ncoly", ncoly, "tdy", "ncoly");
        return true;
    }
    return false;
}

// Passes an inner routine's report on under name.
void pass_on(const ZorError &inner, const char *name, ZorError *fail) noexcept {
    p01acc(inner.message, inner.code, name, fail);
}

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
    if (triangle_arguments_bad(name, n, tda, ncoly, tdy, fail)) return;
    if (wantq && tdq < n) {
        zor::report(fail, name, ZE_TDQ_LT_N, "tdq", tdq, "n", n, "tdq", "n");
        return;
    }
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
    const Elements A(a, tda);
    const Elements Q(q, tdq);
    const Elements Y(y, tdy);

    for (Integer t = 1; t <= n - 2; ++t) {
        const Integer len = n - t - 1;  // planes (t+1, t+2) .. (n-1, n)
        double *const c = e + t;
        Complex *const s = sn + t;
        f06hqc(Zor_VariablePivot, Zor_Backward, len, A.at(t, t + 1), A.at(t, t + 2), 1, c, s);
        // Made for row t as a vector; conjugated they act on the columns.
        for (Integer k = 0; k < len; ++k) s[k] = zor::cx::conj(s[k]);
        f06ttc(Zor_RightSide, n - t, 1, n - t, c, s, A.at(t + 1, t + 1), tda);
        if (ncoly > 0)
            f06txc(Zor_LeftSide, Zor_VariablePivot, Zor_Backward, n - t, ncoly, 1, n - t, c, s,
                   Y.at(t + 1, 1), tdy);
        if (wantq) {
            // Kept where Q's own elements go only when Q is formed.
            f06kfc(len, c, 1, Q.at(t, t + 2), 1);
            f06gfc(len, s, 1, Q.at(t + 2, t), tdq);
        }
    }

    // The unit scalings that make the bidiagonal matrix real.
    for (Integer i = 1; i <= n; ++i) {
        double r;
        const Complex u = real_phase(A(i, i), &r);
        if (ncoly > 0) f06gdc(ncoly, zor::cx::conj(u), Y.at(i, 1), 1);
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
                   Q.at(t + 1, t + 1), tdq);
        }
        for (Integer i = 1; i <= n; ++i) d[i - 1] = A(i, i).re;
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f02uxc(Integer n, Complex a[], Integer tda, Integer ncoly, Complex y[],
                               Integer tdy, ZorError *fail) {
    static const char name[] = "f02uxc";
    if (triangle_arguments_bad(name, n, tda, ncoly, tdy, fail)) return;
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
    const Elements A(a, tda);

    if (ncoly > 0) {
        // P_t^H y = diag(1, u') S(n-2) ... S(1) y: the steps in the order
        // they were made, each rotation rebuilt from the conjugate of its
        // tangent (a is only read), then the phases.
        const Elements Y(y, tdy);
        for (Integer t = 1; t <= n - 2; ++t) {
            for (Integer j = t + 1; j <= n - 1; ++j)
                f06ccc(zor::cx::conj(A(t, j + 1)), &c[j - 1], &s[j - 1]);
            f06txc(Zor_LeftSide, Zor_VariablePivot, Zor_Backward, n - t, ncoly, 1, n - t, c + t, s + t,
                   Y.at(t + 1, 1), tdy);
        }
        for (Integer i = 1; i <= n - 1; ++i) f06gdc(ncoly, A(i, i + 1), Y.at(i + 1, 1), 1);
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
        f06hbc(n - t, kZero, A.at(t + 1, t), tda);
        f06txc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, n - t, n - t, 1, n - t, c + t, s + t,
               A.at(t + 1, t + 1), tda);
    }
    A(1, 1) = kOne;
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f02uyc(Integer n, double d[], double e[], Integer ncolb, Complex b[],
                               Integer tdb, Integer nrowy, Complex y[], Integer tdy,
                               Integer ncolz, Complex z[], Integer tdz, Integer *iter,
                               Integer *failinfo, ZorError *fail) {
    zor::bidiag_svd("f02uyc", n, d, e, ncolb, b, tdb, nrowy, y, tdy, ncolz, z, tdz, iter, failinfo,
                    fail);
}

extern "C" ZOR_API void f02xuc(Integer n, Complex a[], Integer tda, Integer ncolb, Complex b[],
                               Integer tdb, Zor_Boolean wantq, Complex q[], Integer tdq,
                               double sv[], Zor_Boolean wantp, Integer *iter, double e[],
                               Integer *failinfo, ZorError *fail) {
    static const char name[] = "f02xuc";
    if (n == 0) {
        zor::report_success(fail, name);
        return;
    }
    if (n < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    if (ncolb < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "ncolb", "0", "ncolb", ncolb);
        return;
    }
    if (tdb < ncolb) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "ncolb", ncolb, "tdb", "ncolb");
        return;
    }
    if (wantq && tdq < n) {
        zor::report(fail, name, ZE_TDQ_LT_N, "tdq", tdq, "n", n, "tdq", "n");
        return;
    }

    ZorError inner = zor::quiet_record();
    f02uwc(n, a, tda, sv, e, ncolb, b, tdb, wantq, q, tdq, &inner);
    if (inner.code != ZE_NOERROR) {
        pass_on(inner, name, fail);
        return;
    }
    if (wantp) {
        // Without P_t^H in a the iteration would rotate the tangents.
        f02uxc(n, a, tda, 0, nullptr, 0, &inner);
        if (inner.code != ZE_NOERROR) {
            pass_on(inner, name, fail);
            return;
        }
    }
    f02uyc(n, sv, e, ncolb, b, tdb, wantq ? n : 0, q, tdq, wantp ? n : 0, a, tda, iter, failinfo,
           &inner);
    if (inner.code == ZE_NOERROR) {
        zor::report_success(fail, name);
        return;
    }
    if (inner.code != ZE_QR_NOT_CONV) {
        char text[100];
        zor::format_text(text, sizeof text, "Error found during call to f02yuc from f02xuc\n");
        zor::platform::message_box(text, "", zor::platform::kBoxPlain);
    }
    pass_on(inner, name, fail);
}

extern "C" ZOR_API void f02xec(Integer m, Integer n, Complex a[], Integer tda, Integer ncolb,
                               Complex b[], Integer tdb, Zor_Boolean wantq, Complex q[],
                               Integer tdq, double sv[], Zor_Boolean wantp, Complex ph[],
                               Integer tdph, Integer *iter, double e[], Integer *failinfo,
                               ZorError *fail) {
    static const char name[] = "f02xec";
    zor::clear_code(fail);
    if (m == 0 || n == 0) {
        zor::report_success(fail, name);
        return;
    }
    if (m < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "0", "m", m);
        return;
    }
    if (n < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    if (ncolb < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "ncolb", "0", "ncolb", ncolb);
        return;
    }
    if (ncolb > 0 && tdb < ncolb) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "ncolb", ncolb, "tdb", "ncolb");
        return;
    }
    if (wantq && m < n && tdq < m) {
        zor::report(fail, name, ZE_TDQ_LT_M, "tdq", tdq, "m", m, "tdq", "m");
        return;
    }
    if (wantq && wantp && m >= n && tdph < n) {
        zor::report(fail, name, ZE_TDP_LT_N, "tdph", tdph, "n", n, "tdph", "n");
        return;
    }

    // The square block holds the small unitary factor (order n when
    // m >= n) or the copy of R (order m when m < n): min(m, n)^2 values.
    const Integer k = m < n ? m : n;
    std::size_t square_len = 0;
    if (!zor::size_product(static_cast<std::size_t>(k), static_cast<std::size_t>(k), &square_len)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<Complex> square(square_len);
    if (!square.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<Complex> theta(static_cast<std::size_t>(n));
    if (!theta.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<Complex> vec(static_cast<std::size_t>(m > n ? m : n));
    if (!vec.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    Complex *const sq = square.data();
    Complex *const w = vec.data();

    // b is not referenced without columns; its trailing dimension is then
    // of no account, and f02xuc must not reject it.
    const Integer tdb_used = ncolb > 0 ? tdb : 0;
    ZorError factor = zor::quiet_record();
    ZorError svd = zor::quiet_record();
    const Elements A(a, tda);

    if (m >= n) {
        f01rcc(m, n, a, tda, theta.data(), &factor);
        if (factor.code == ZE_NOERROR && ncolb > 0)
            f01rdc(Zor_ConjTrans, Zor_ScalarsSeparate, m, n, a, tda, theta.data(), ncolb, b, tdb,
                   &factor);
        if (factor.code != ZE_NOERROR) {
            pass_on(factor, name, fail);
            return;
        }
        if (wantq) {
            Complex *r = wantp ? ph : a;
            const Integer tdr = wantp ? tdph : tda;
            if (wantp) {
                f06tfc(Zor_UpperMatrix, n, n, a, tda, ph, tdph);
                f01rec(Zor_ScalarsSeparate, m, n, n, a, tda, theta.data(), &factor);
                if (factor.code != ZE_NOERROR) {
                    pass_on(factor, name, fail);
                    return;
                }
            }
            // With wantq alone R is decomposed in place; f02xuc leaves the
            // reflection vectors below the diagonal alone.
            f02xuc(n, r, tdr, ncolb, b, tdb_used, TRUE, sq, n, sv, wantp, iter, e, failinfo, &svd);
            if (svd.code != ZE_NOERROR && svd.code != ZE_QR_NOT_CONV) {
                pass_on(svd, name, fail);
                return;
            }
            if (!wantp) {
                f01rec(Zor_ScalarsSeparate, m, n, n, a, tda, theta.data(), &factor);
                if (factor.code != ZE_NOERROR) {
                    pass_on(factor, name, fail);
                    return;
                }
            }
            // Q = Q_a diag(Q_r, I): each row of the first n columns of Q_a
            // times Q_r.
            for (Integer i = 1; i <= m; ++i) {
                f06gfc(n, A.at(i, 1), 1, w, 1);
                f06sac(Zor_Trans, n, n, kOne, sq, n, w, 1, kZero, A.at(i, 1), 1);
            }
        } else {
            f02xuc(n, a, tda, ncolb, b, tdb_used, FALSE, q, tdq, sv, wantp, iter, e, failinfo, &svd);
        }
    } else {
        f01rjc(m, n, a, tda, theta.data(), &factor);
        if (factor.code != ZE_NOERROR) {
            pass_on(factor, name, fail);
            return;
        }
        if (wantp) {
            f06tfc(Zor_UpperMatrix, m, m, a, tda, sq, m);
            f01rkc(Zor_ScalarsSeparate, m, n, m, a, tda, theta.data(), &factor);
            if (factor.code != ZE_NOERROR) {
                pass_on(factor, name, fail);
                return;
            }
            f02xuc(m, sq, m, ncolb, b, tdb_used, wantq, q, tdq, sv, TRUE, iter, e, failinfo, &svd);
            if (svd.code != ZE_NOERROR && svd.code != ZE_QR_NOT_CONV) {
                pass_on(svd, name, fail);
                return;
            }
            // P^H = P_r^H times the first m rows of Q_a, a column at a time.
            for (Integer j = 1; j <= n; ++j) {
                f06gfc(m, A.at(1, j), tda, w, 1);
                f06sac(Zor_NoTrans, m, m, kOne, sq, m, w, 1, kZero, A.at(1, j), tda);
            }
        } else {
            f02xuc(m, a, tda, ncolb, b, tdb_used, wantq, q, tdq, sv, FALSE, iter, e, failinfo, &svd);
        }
    }

    if (svd.code != ZE_NOERROR) {
        pass_on(svd, name, fail);
        return;
    }
    zor::report_success(fail, name);
}
