// Singular value decompositions of a real upper triangular matrix and of a
// real general matrix.
//
// A triangular R is reduced to bidiagonal form by plane rotations, R =
// Q_t B P_t^T (f02swc): step t folds row t beyond its super-diagonal into
// the super-diagonal by right rotations, passes them through the trailing
// triangle (each fill below the diagonal removed at once by a left
// rotation) and keeps each right rotation as its tangent in the element it
// zeroed. f02sxc rebuilds those rotations to form P_t^T or apply it; the
// bidiagonal QR iteration (f02syc) finishes R = Q S P^T. A general matrix
// is first reduced to a triangle by Householder QR (m >= n) or RQ (m < n).
//
// Inner routines report into records of the caller's own; any failure of
// theirs is reported under the caller's name, and the caller stops there.
// Rows and columns are numbered from 1 in this file (A(i, j) is
// a[(i-1) tda + (j-1)]).
#include <cstddef>

#include "frame/alloc.h"
#include "frame/platform.h"
#include "frame/report.h"
#include "linalg/rq.h"
#include "linalg/svd.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"
#include "zorvane/p01.h"

namespace {

using std::ptrdiff_t;

// Element (i, j), numbered from 1, of a row-major matrix.
class Elements {
public:
    Elements(double *a, Integer td) noexcept : a_(a), td_(td) {}
    double &operator()(ptrdiff_t i, ptrdiff_t j) const noexcept { return a_[(i - 1) * td_ + (j - 1)]; }
    double *at(ptrdiff_t i, ptrdiff_t j) const noexcept { return a_ + (i - 1) * td_ + (j - 1); }

private:
    double *a_;
    ptrdiff_t td_;
};

// The checks f02swc and f02sxc share; true when one failed (reported).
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

}  // namespace

extern "C" void f02swc(Integer n, double a[], Integer tda, double d[], double e[], Integer ncoly,
                       double y[], Integer tdy, Zor_Boolean wantq, double q[], Integer tdq,
                       ZorError *fail) {
    static const char name[] = "f02swc";
    if (triangle_arguments_bad(name, n, tda, ncoly, tdy, fail)) return;
    if (wantq && tdq < n) {
        zor::report(fail, name, ZE_TDQ_LT_N, "tdq", tdq, "n", n, "tdq", "n");
        return;
    }
    if (n == 0) {
        zor::report_success(fail, name);
        return;
    }
    const Elements A(a, tda);
    const Elements Q(q, tdq);
    const Elements Y(y, tdy);

    // During step t the rotation in plane (j, j+1) has its cosine in e_j
    // and its sine in d_j (elements j-1).
    for (Integer t = 1; t <= n - 2; ++t) {
        const Integer len = n - t - 1;  // planes (t+1, t+2) .. (n-1, n)
        double *const c = e + t;
        double *const s = d + t;
        f06fqc(Zor_VariablePivot, Zor_Backward, len, A.at(t, t + 1), A.at(t, t + 2), 1, c, s);
        f06qtc(Zor_RightSide, n - t, 1, n - t, c, s, A.at(t + 1, t + 1), tda);
        if (ncoly > 0)
            f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Backward, n - t, ncoly, 1, n - t, c, s,
                   Y.at(t + 1, 1), tdy);
        if (wantq) {
            // Kept where Q's own elements go only when Q is formed.
            for (Integer j = t + 1; j <= n - 1; ++j) {
                Q(t, j + 1) = e[j - 1];
                Q(j + 1, t) = d[j - 1];
            }
        }
    }

    if (wantq) {
        // Q_t = G(1)^T ... G(n-2)^T, accumulated from the last step: the
        // transposed rotations of step t act on rows t+1 .. n, in the order
        // opposite to the one they were made in.
        if (n > 1) {
            Q(n, n) = 1.0;
            Q(n - 1, n) = 0.0;
            Q(n, n - 1) = 0.0;
        }
        for (Integer t = n - 2; t >= 1; --t) {
            Q(t + 1, t + 1) = 1.0;
            Q(t, t + 1) = 0.0;
            for (Integer j = t + 1; j <= n - 1; ++j) {
                d[j - 1] = Q(t, j + 1);
                e[j - 1] = -Q(j + 1, t);
                Q(t, j + 1) = 0.0;
                Q(j + 1, t) = 0.0;
            }
            Q(t + 1, t) = 0.0;
            f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, n - t, n - t, 1, n - t, d + t, e + t,
                   Q.at(t + 1, t + 1), tdq);
        }
        Q(1, 1) = 1.0;
    }

    for (Integer i = 1; i <= n; ++i) d[i - 1] = A(i, i);
    for (Integer i = 1; i <= n - 1; ++i) e[i - 1] = A(i, i + 1);
    zor::report_success(fail, name);
}

extern "C" void f02sxc(Integer n, double a[], Integer tda, Integer ncoly, double y[], Integer tdy,
                       ZorError *fail) {
    static const char name[] = "f02sxc";
    if (triangle_arguments_bad(name, n, tda, ncoly, tdy, fail)) return;
    if (n == 0) {
        zor::report_success(fail, name);
        return;
    }
    const std::size_t len = static_cast<std::size_t>(n) - 1;
    zor::Buffer<double> work(len > 0 ? 2 * len : 1);
    if (!work.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double *const c = work.data();  // plane (j, j+1) at element j-1
    double *const s = c + len;
    const Elements A(a, tda);

    if (ncoly > 0) {
        // P_t^T y takes the steps in the order they were made.
        const Elements Y(y, tdy);
        for (Integer t = 1; t <= n - 2; ++t) {
            for (Integer j = t + 1; j <= n - 1; ++j) f06bcc(A(t, j + 1), &c[j - 1], &s[j - 1]);
            f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Backward, n - t, ncoly, 1, n - t, c + t, s + t,
                   Y.at(t + 1, 1), tdy);
        }
        zor::report_success(fail, name);
        return;
    }

    // P_t^T = S(n-2) ... S(1), S(t) the rotations of step t; accumulated
    // from the right starting with the last step, each rotation rebuilt
    // from the negated tangent, which gives its transpose.
    if (n > 1) {
        A(n, n) = 1.0;
        A(n - 1, n) = 0.0;
        A(n, n - 1) = 0.0;
    }
    for (Integer t = n - 2; t >= 1; --t) {
        A(t + 1, t + 1) = 1.0;
        A(t, t + 1) = 0.0;
        for (Integer j = t + 1; j <= n - 1; ++j) {
            f06bcc(-A(t, j + 1), &c[j - 1], &s[j - 1]);
            A(t, j + 1) = 0.0;
        }
        f06fbc(n - t, 0.0, A.at(t + 1, t), tda);
        f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, n - t, n - t, 1, n - t, c + t, s + t,
               A.at(t + 1, t + 1), tda);
    }
    A(1, 1) = 1.0;
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f02wuc(Integer n, double a[], Integer tda, Integer ncolb, double b[],
                               Integer tdb, Zor_Boolean wantq, double q[], Integer tdq,
                               double sv[], Zor_Boolean wantp, Integer *iter, double e[],
                               Integer *failinfo, ZorError *fail) {
    static const char name[] = "f02wuc";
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
    f02swc(n, a, tda, sv, e, ncolb, b, tdb, wantq, q, tdq, &inner);
    if (inner.code != ZE_NOERROR) {
        pass_on(inner, name, fail);
        return;
    }
    if (wantp) {
        // Without P_t^T in a the iteration would rotate the tangents.
        f02sxc(n, a, tda, 0, nullptr, 0, &inner);
        if (inner.code != ZE_NOERROR) {
            pass_on(inner, name, fail);
            return;
        }
    }
    f02syc(n, sv, e, ncolb, b, tdb, wantq ? n : 0, q, tdq, wantp ? n : 0, a, tda, iter, failinfo,
           &inner);
    if (inner.code == ZE_NOERROR) {
        zor::report_success(fail, name);
        return;
    }
    if (inner.code != ZE_QR_NOT_CONV) {
        char text[100];
        zor::format_text(text, sizeof text, "Error found during call to f02syc from f02wuc\n");
        zor::platform::message_box(text, "", zor::platform::kBoxPlain);
    }
    pass_on(inner, name, fail);
}

extern "C" ZOR_API void f02wec(Integer m, Integer n, double a[], Integer tda, Integer ncolb,
                               double b[], Integer tdb, Zor_Boolean wantq, double q[],
                               Integer tdq, double sv[], Zor_Boolean wantp, double pt[],
                               Integer tdpt, Integer *iter, double e[], Integer *failinfo,
                               ZorError *fail) {
    static const char name[] = "f02wec";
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
    if (wantq && wantp && m >= n && tdpt < n) {
        zor::report(fail, name, ZE_TDP_LT_N, "tdpt", tdpt, "n", n, "tdpt", "n");
        return;
    }

    // The square block holds the small orthogonal factor (order n when
    // m >= n) or the copy of R (order m when m < n): min(m, n)^2 doubles.
    const Integer k = m < n ? m : n;
    std::size_t square_len = 0;
    if (!zor::size_product(static_cast<std::size_t>(k), static_cast<std::size_t>(k), &square_len)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> square(square_len);
    if (!square.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> zeta(static_cast<std::size_t>(n));
    if (!zeta.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> vec(static_cast<std::size_t>(m > n ? m : n));
    if (!vec.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double *const sq = square.data();
    double *const w = vec.data();

    // b is not referenced without columns; its trailing dimension is then
    // of no account, and f02wuc must not reject it.
    const Integer tdb_used = ncolb > 0 ? tdb : 0;
    ZorError factor = zor::quiet_record();
    ZorError svd = zor::quiet_record();
    const Elements A(a, tda);

    if (m >= n) {
        f01qcc(m, n, a, tda, zeta.data(), &factor);
        if (factor.code == ZE_NOERROR && ncolb > 0)
            f01qdc(Zor_Trans, Zor_ScalarsSeparate, m, n, a, tda, zeta.data(), ncolb, b, tdb, &factor);
        if (factor.code != ZE_NOERROR) {
            pass_on(factor, name, fail);
            return;
        }
        if (wantq) {
            double *r = wantp ? pt : a;
            const Integer tdr = wantp ? tdpt : tda;
            if (wantp) f06qfc(Zor_UpperMatrix, n, n, a, tda, pt, tdpt);
            // With wantq alone R is decomposed in place; f02wuc leaves the
            // reflection vectors below the diagonal alone.
            if (wantp) {
                f01qec(Zor_ScalarsSeparate, m, n, n, a, tda, zeta.data(), &factor);
                if (factor.code != ZE_NOERROR) {
                    pass_on(factor, name, fail);
                    return;
                }
            }
            f02wuc(n, r, tdr, ncolb, b, tdb_used, TRUE, sq, n, sv, wantp, iter, e, failinfo, &svd);
            if (svd.code != ZE_NOERROR && svd.code != ZE_QR_NOT_CONV) {
                pass_on(svd, name, fail);
                return;
            }
            if (!wantp) {
                f01qec(Zor_ScalarsSeparate, m, n, n, a, tda, zeta.data(), &factor);
                if (factor.code != ZE_NOERROR) {
                    pass_on(factor, name, fail);
                    return;
                }
            }
            // Q = Q_a diag(Q_r, I): each row of the first n columns of Q_a
            // times Q_r.
            for (Integer i = 1; i <= m; ++i) {
                f06efc(n, A.at(i, 1), 1, w, 1);
                f06pac(Zor_Trans, n, n, 1.0, sq, n, w, 1, 0.0, A.at(i, 1), 1);
            }
        } else {
            f02wuc(n, a, tda, ncolb, b, tdb_used, FALSE, q, tdq, sv, wantp, iter, e, failinfo, &svd);
        }
    } else {
        f01qjc(m, n, a, tda, zeta.data(), &factor);
        if (factor.code != ZE_NOERROR) {
            pass_on(factor, name, fail);
            return;
        }
        if (wantp) {
            f06qfc(Zor_UpperMatrix, m, m, a, tda, sq, m);
            f01qkc(Zor_ScalarsSeparate, m, n, m, a, tda, zeta.data(), &factor);
            if (factor.code != ZE_NOERROR) {
                pass_on(factor, name, fail);
                return;
            }
            f02wuc(m, sq, m, ncolb, b, tdb_used, wantq, q, tdq, sv, TRUE, iter, e, failinfo, &svd);
            if (svd.code != ZE_NOERROR && svd.code != ZE_QR_NOT_CONV) {
                pass_on(svd, name, fail);
                return;
            }
            // P^T = P_r^T times the first m rows of Q_a, a column at a time.
            for (Integer j = 1; j <= n; ++j) {
                f06efc(m, A.at(1, j), tda, w, 1);
                f06pac(Zor_NoTrans, m, m, 1.0, sq, m, w, 1, 0.0, A.at(1, j), tda);
            }
        } else {
            f02wuc(m, a, tda, ncolb, b, tdb_used, wantq, q, tdq, sv, FALSE, iter, e, failinfo, &svd);
        }
    }

    if (svd.code != ZE_NOERROR) {
        pass_on(svd, name, fail);
        return;
    }
    zor::report_success(fail, name);
}
