// The two drivers of a singular value decomposition, for real and for
// complex matrices: that of an upper triangular matrix (f02wuc, f02xuc)
// and that of a general matrix (f02wec, f02xec). Each pair is one template,
// so the real and the complex routines check, call and report in the same
// order; the routines below them differ only in their element type, and a
// kind (RealSvd in real_svd.cpp, ComplexSvd in complex_svd.cpp) names them.
//
// A triangle R is reduced to bidiagonal form (Kind::reduce), its right
// factor is formed in a when P is wanted (Kind::right_factor), and the
// bidiagonal QR iteration finishes R = Q S P^T (Kind::iterate), applying
// its rotations to b, q and a. A general matrix is first reduced to a
// triangle by Householder QR (m >= n) or RQ (m < n); the triangle's factors
// are then joined with the reflections'.
//
// A kind provides, besides `using T` (the element type):
//   kTriangle, kGeneral        the two routines' names
//   kTdpt                      the name of the right factor's trailing
//                              dimension in the general routine's message
//   kIterationFailed           the text shown when the iteration rejects
//                              its arguments
//   triangle(...)              the exported triangle routine itself
//   reduce, right_factor, iterate
//   qr, apply_qt, form_q       QR factorisation, Q^T (Q^H) b, Q formed
//   rq, form_rows              RQ factorisation, the rows of Q formed
//   copy_upper, copy, times    copy of an upper triangle, of a vector, and
//                              y := op(A) x with alpha 1 and beta 0
//
// Inner routines report into records of the caller's own; any failure of
// theirs is reported under the caller's name, and the caller stops there.
// Rows and columns are numbered from 1 here.
#pragma once

#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/platform.h"
#include "frame/report.h"
#include "zorvane/types.h"

namespace zor::linalg {

// The checks the reduction of a triangle and its right factor share, in
// their order; true when one failed (reported under name).
inline bool triangle_arguments_bad(const char *name, Integer n, Integer tda, Integer ncoly,
                                   Integer tdy, ZorError *fail) noexcept {
    if (n < 0) {
        report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return true;
    }
    if (tda < n) {
        report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return true;
    }
    if (ncoly < 0) {
        report(fail, name, ZE_INT_ARG_LT, "ncoly", "0", "ncoly", ncoly);
        return true;
    }
    if (tdy < ncoly) {
        report(fail, name, ZE_2_INT_ARG_LT, "tdy", tdy, "ncoly", ncoly, "tdy", "ncoly");
        return true;
    }
    return false;
}

// The decomposition of the n x n upper triangle of a: f02wuc (Kind =
// RealSvd) or f02xuc (ComplexSvd).
template <class Kind, class T = typename Kind::T>
void svd_of_triangle(Integer n, T a[], Integer tda, Integer ncolb, T b[], Integer tdb,
                     Zor_Boolean wantq, T q[], Integer tdq, double sv[], Zor_Boolean wantp,
                     Integer *iter, double e[], Integer *failinfo, ZorError *fail) noexcept {
    const char *const name = Kind::kTriangle;
    if (n == 0) {
        report_success(fail, name);
        return;
    }
    if (n < 0) {
        report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (tda < n) {
        report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    if (ncolb < 0) {
        report(fail, name, ZE_INT_ARG_LT, "ncolb", "0", "ncolb", ncolb);
        return;
    }
    if (tdb < ncolb) {
        report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "ncolb", ncolb, "tdb", "ncolb");
        return;
    }
    if (wantq && tdq < n) {
        report(fail, name, ZE_TDQ_LT_N, "tdq", tdq, "n", n, "tdq", "n");
        return;
    }

    ZorError inner = quiet_record();
    Kind::reduce(n, a, tda, sv, e, ncolb, b, tdb, wantq, q, tdq, &inner);
    if (inner.code != ZE_NOERROR) {
        report_inner(fail, name, inner);
        return;
    }
    if (wantp) {
        // Without P_t^T in a the iteration would rotate the tangents.
        Kind::right_factor(n, a, tda, 0, nullptr, 0, &inner);
        if (inner.code != ZE_NOERROR) {
            report_inner(fail, name, inner);
            return;
        }
    }
    Kind::iterate(n, sv, e, ncolb, b, tdb, wantq ? n : 0, q, tdq, wantp ? n : 0, a, tda, iter,
                  failinfo, &inner);
    if (inner.code == ZE_NOERROR) {
        report_success(fail, name);
        return;
    }
    if (inner.code != ZE_QR_NOT_CONV) {
        char text[100];
        format_text(text, sizeof text, Kind::kIterationFailed);
        platform::message_box(text, "", platform::kBoxPlain);
    }
    report_inner(fail, name, inner);
}

// The decomposition of the m x n matrix a: f02wec (Kind = RealSvd; pt is
// P^T) or f02xec (ComplexSvd; pt is P^H).
template <class Kind, class T = typename Kind::T>
void svd_of_general(Integer m, Integer n, T a[], Integer tda, Integer ncolb, T b[], Integer tdb,
                    Zor_Boolean wantq, T q[], Integer tdq, double sv[], Zor_Boolean wantp, T pt[],
                    Integer tdpt, Integer *iter, double e[], Integer *failinfo,
                    ZorError *fail) noexcept {
    const char *const name = Kind::kGeneral;
    clear_code(fail);
    if (m == 0 || n == 0) {
        report_success(fail, name);
        return;
    }
    if (m < 0) {
        report(fail, name, ZE_INT_ARG_LT, "m", "0", "m", m);
        return;
    }
    if (n < 0) {
        report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (tda < n) {
        report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    if (ncolb < 0) {
        report(fail, name, ZE_INT_ARG_LT, "ncolb", "0", "ncolb", ncolb);
        return;
    }
    if (ncolb > 0 && tdb < ncolb) {
        report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "ncolb", ncolb, "tdb", "ncolb");
        return;
    }
    if (wantq && m < n && tdq < m) {
        report(fail, name, ZE_TDQ_LT_M, "tdq", tdq, "m", m, "tdq", "m");
        return;
    }
    if (wantq && wantp && m >= n && tdpt < n) {
        report(fail, name, ZE_TDP_LT_N, Kind::kTdpt, tdpt, "n", n, Kind::kTdpt, "n");
        return;
    }

    // The square block holds the small orthogonal (unitary) factor (order n
    // when m >= n) or the copy of R (order m when m < n): min(m, n)^2
    // elements.
    const Integer k = m < n ? m : n;
    std::size_t square_len = 0;
    if (!size_product(static_cast<std::size_t>(k), static_cast<std::size_t>(k), &square_len)) {
        report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    Buffer<T> square(square_len);
    if (!square.ok()) {
        report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    Buffer<T> scalars(static_cast<std::size_t>(n));
    if (!scalars.ok()) {
        report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    Buffer<T> vec(static_cast<std::size_t>(m > n ? m : n));
    if (!vec.ok()) {
        report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    T *const sq = square.data();
    T *const w = vec.data();
    T *const zeta = scalars.data();

    // b is not referenced without columns; its trailing dimension is then
    // of no account, and the triangle routine must not reject it.
    const Integer tdb_used = ncolb > 0 ? tdb : 0;
    ZorError factor = quiet_record();
    ZorError svd = quiet_record();
    const auto A = Matrix<T>::from_one(a, tda);

    if (m >= n) {
        Kind::qr(m, n, a, tda, zeta, &factor);
        if (factor.code == ZE_NOERROR && ncolb > 0) Kind::apply_qt(m, n, a, tda, zeta, ncolb, b, tdb, &factor);
        if (factor.code != ZE_NOERROR) {
            report_inner(fail, name, factor);
            return;
        }
        if (wantq) {
            T *r = wantp ? pt : a;
            const Integer tdr = wantp ? tdpt : tda;
            // With wantq alone R is decomposed in place; the triangle
            // routine leaves the reflection vectors below the diagonal
            // alone.
            if (wantp) {
                Kind::copy_upper(n, n, a, tda, pt, tdpt);
                Kind::form_q(m, n, n, a, tda, zeta, &factor);
                if (factor.code != ZE_NOERROR) {
                    report_inner(fail, name, factor);
                    return;
                }
            }
            Kind::triangle(n, r, tdr, ncolb, b, tdb_used, TRUE, sq, n, sv, wantp, iter, e, failinfo,
                           &svd);
            if (svd.code != ZE_NOERROR && svd.code != ZE_QR_NOT_CONV) {
                report_inner(fail, name, svd);
                return;
            }
            if (!wantp) {
                Kind::form_q(m, n, n, a, tda, zeta, &factor);
                if (factor.code != ZE_NOERROR) {
                    report_inner(fail, name, factor);
                    return;
                }
            }
            // Q = Q_a diag(Q_r, I): each row of the first n columns of Q_a
            // times Q_r.
            for (Integer i = 1; i <= m; ++i) {
                Kind::copy(n, A.ptr(i, 1), 1, w, 1);
                Kind::times(Zor_Trans, n, n, sq, n, w, 1, A.ptr(i, 1), 1);
            }
        } else {
            Kind::triangle(n, a, tda, ncolb, b, tdb_used, FALSE, q, tdq, sv, wantp, iter, e, failinfo,
                           &svd);
        }
    } else {
        Kind::rq(m, n, a, tda, zeta, &factor);
        if (factor.code != ZE_NOERROR) {
            report_inner(fail, name, factor);
            return;
        }
        if (wantp) {
            Kind::copy_upper(m, m, a, tda, sq, m);
            Kind::form_rows(m, n, m, a, tda, zeta, &factor);
            if (factor.code != ZE_NOERROR) {
                report_inner(fail, name, factor);
                return;
            }
            Kind::triangle(m, sq, m, ncolb, b, tdb_used, wantq, q, tdq, sv, TRUE, iter, e, failinfo,
                           &svd);
            if (svd.code != ZE_NOERROR && svd.code != ZE_QR_NOT_CONV) {
                report_inner(fail, name, svd);
                return;
            }
            // P^T = P_r^T times the first m rows of Q_a, a column at a time.
            for (Integer j = 1; j <= n; ++j) {
                Kind::copy(m, A.ptr(1, j), tda, w, 1);
                Kind::times(Zor_NoTrans, m, m, sq, m, w, 1, A.ptr(1, j), tda);
            }
        } else {
            Kind::triangle(m, a, tda, ncolb, b, tdb_used, wantq, q, tdq, sv, FALSE, iter, e, failinfo,
                           &svd);
        }
    }

    if (svd.code != ZE_NOERROR) {
        report_inner(fail, name, svd);
        return;
    }
    report_success(fail, name);
}

}  // namespace zor::linalg
