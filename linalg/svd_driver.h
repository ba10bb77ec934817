// The two drivers of a singular value decomposition, for real and for
// complex matrices: that of an upper triangular matrix (f02wuc, f02xuc)
// and that of a general matrix (f02wec, f02xec). Each pair is one template,
// so the real and the complex routines check, call and report in the same
// order; the routines below them differ only in their element type, and
// the overloads below name them for each type, as bidiag_driver.h does for
// the iteration.
//
// A triangle R is reduced to bidiagonal form (f02swc, f02uwc), its right
// factor is formed in a when P is wanted (f02sxc, f02uxc), and the
// bidiagonal QR iteration finishes R = Q S P^T (f02syc, f02uyc), applying
// its rotations to b, q and a. A general matrix is first reduced to a
// triangle by Householder QR (m >= n) or RQ (m < n); the triangle's factors
// are then joined with the reflections'.
//
// Inner routines report into records of the caller's own; any failure of
// theirs is reported under the caller's name, and the caller stops there.
// Rows and columns are numbered from 1 here.
#pragma once

#include <cstddef>
#include <type_traits>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/platform.h"
#include "frame/report.h"
#include "linalg/complex_rq.h"
#include "linalg/real_rq.h"
#include "linalg/real_svd.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"
#include "zorvane/types.h"

namespace zor::linalg {

// The checks the triangle routines share, in their order: n >= 0, tda >= n,
// ncol >= 0 and td >= ncol (with only_with_columns, only when ncol > 0),
// the last two naming the arguments ncol_name and td_name. True when one
// failed (reported under name).
inline bool triangle_arguments_bad(const char *name, Integer n, Integer tda, Integer ncol,
                                   const char *ncol_name, Integer td, const char *td_name,
                                   bool only_with_columns, ZorError *fail) noexcept {
    if (n < 0) {
        report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return true;
    }
    if (tda < n) {
        report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return true;
    }
    if (ncol < 0) {
        report(fail, name, ZE_INT_ARG_LT, ncol_name, "0", ncol_name, ncol);
        return true;
    }
    if ((ncol > 0 || !only_with_columns) && td < ncol) {
        report(fail, name, ZE_2_INT_ARG_LT, td_name, td, ncol_name, ncol, td_name, ncol_name);
        return true;
    }
    return false;
}

// The same checks with td >= ncol always, then wantq and tdq >= n: those
// of the reductions (f02swc, f02uwc) and of the triangle driver.
inline bool reduction_arguments_bad(const char *name, Integer n, Integer tda, Integer ncol,
                                    const char *ncol_name, Integer td, const char *td_name,
                                    Zor_Boolean wantq, Integer tdq, ZorError *fail) noexcept {
    if (triangle_arguments_bad(name, n, tda, ncol, ncol_name, td, td_name, false, fail))
        return true;
    if (wantq && tdq < n) {
        report(fail, name, ZE_TDQ_LT_N, "tdq", tdq, "n", n, "tdq", "n");
        return true;
    }
    return false;
}

// The routines each driver calls, for either element type.
inline void svd_triangle(Integer n, double a[], Integer tda, Integer ncolb, double b[],
                         Integer tdb, Zor_Boolean wantq, double q[], Integer tdq, double sv[],
                         Zor_Boolean wantp, Integer *iter, double e[], Integer *failinfo,
                         ZorError *fail) noexcept {
    f02wuc(n, a, tda, ncolb, b, tdb, wantq, q, tdq, sv, wantp, iter, e, failinfo, fail);
}
inline void svd_triangle(Integer n, Complex a[], Integer tda, Integer ncolb, Complex b[],
                         Integer tdb, Zor_Boolean wantq, Complex q[], Integer tdq, double sv[],
                         Zor_Boolean wantp, Integer *iter, double e[], Integer *failinfo,
                         ZorError *fail) noexcept {
    f02xuc(n, a, tda, ncolb, b, tdb, wantq, q, tdq, sv, wantp, iter, e, failinfo, fail);
}
inline void bidiag_reduce(Integer n, double a[], Integer tda, double d[], double e[], Integer ncoly,
                          double y[], Integer tdy, Zor_Boolean wantq, double q[], Integer tdq,
                          ZorError *fail) noexcept {
    f02swc(n, a, tda, d, e, ncoly, y, tdy, wantq, q, tdq, fail);
}
inline void bidiag_reduce(Integer n, Complex a[], Integer tda, double d[], double e[],
                          Integer ncoly, Complex y[], Integer tdy, Zor_Boolean wantq, Complex q[],
                          Integer tdq, ZorError *fail) noexcept {
    f02uwc(n, a, tda, d, e, ncoly, y, tdy, wantq, q, tdq, fail);
}
inline void bidiag_right_factor(Integer n, double a[], Integer tda, ZorError *fail) noexcept {
    f02sxc(n, a, tda, 0, nullptr, 0, fail);
}
inline void bidiag_right_factor(Integer n, Complex a[], Integer tda, ZorError *fail) noexcept {
    f02uxc(n, a, tda, 0, nullptr, 0, fail);
}
inline void bidiag_iterate(Integer n, double d[], double e[], Integer ncolb, double b[],
                           Integer tdb, Integer nrowy, double y[], Integer tdy, Integer ncolz,
                           double z[], Integer tdz, Integer *iter, Integer *failinfo,
                           ZorError *fail) noexcept {
    f02syc(n, d, e, ncolb, b, tdb, nrowy, y, tdy, ncolz, z, tdz, iter, failinfo, fail);
}
inline void bidiag_iterate(Integer n, double d[], double e[], Integer ncolb, Complex b[],
                           Integer tdb, Integer nrowy, Complex y[], Integer tdy, Integer ncolz,
                           Complex z[], Integer tdz, Integer *iter, Integer *failinfo,
                           ZorError *fail) noexcept {
    f02uyc(n, d, e, ncolb, b, tdb, nrowy, y, tdy, ncolz, z, tdz, iter, failinfo, fail);
}
// QR: factorise; b := Q^T b (Q^H b); Q formed over the factorisation.
inline void qr_factor(Integer m, Integer n, double a[], Integer tda, double zeta[],
                      ZorError *fail) noexcept {
    f01qcc(m, n, a, tda, zeta, fail);
}
inline void qr_factor(Integer m, Integer n, Complex a[], Integer tda, Complex theta[],
                      ZorError *fail) noexcept {
    f01rcc(m, n, a, tda, theta, fail);
}
inline void qr_apply_qt(Integer m, Integer n, double a[], Integer tda, const double zeta[],
                        Integer ncolb, double b[], Integer tdb, ZorError *fail) noexcept {
    f01qdc(Zor_Trans, Zor_ScalarsSeparate, m, n, a, tda, zeta, ncolb, b, tdb, fail);
}
inline void qr_apply_qt(Integer m, Integer n, Complex a[], Integer tda, const Complex theta[],
                        Integer ncolb, Complex b[], Integer tdb, ZorError *fail) noexcept {
    f01rdc(Zor_ConjTrans, Zor_ScalarsSeparate, m, n, a, tda, theta, ncolb, b, tdb, fail);
}
inline void qr_form_q(Integer m, Integer n, double a[], Integer tda, const double zeta[],
                      ZorError *fail) noexcept {
    f01qec(Zor_ScalarsSeparate, m, n, n, a, tda, zeta, fail);
}
inline void qr_form_q(Integer m, Integer n, Complex a[], Integer tda, const Complex theta[],
                      ZorError *fail) noexcept {
    f01rec(Zor_ScalarsSeparate, m, n, n, a, tda, theta, fail);
}
// RQ: factorise; the first m rows of Q formed over the factorisation.
inline void rq_factor(Integer m, Integer n, double a[], Integer tda, double zeta[],
                      ZorError *fail) noexcept {
    f01qjc(m, n, a, tda, zeta, fail);
}
inline void rq_factor(Integer m, Integer n, Complex a[], Integer tda, Complex theta[],
                      ZorError *fail) noexcept {
    f01rjc(m, n, a, tda, theta, fail);
}
inline void rq_form_rows(Integer m, Integer n, double a[], Integer tda, const double zeta[],
                         ZorError *fail) noexcept {
    f01qkc(Zor_ScalarsSeparate, m, n, m, a, tda, zeta, fail);
}
inline void rq_form_rows(Integer m, Integer n, Complex a[], Integer tda, const Complex theta[],
                         ZorError *fail) noexcept {
    f01rkc(Zor_ScalarsSeparate, m, n, m, a, tda, theta, fail);
}
// The upper triangle of the n x n a copied to b; x copied to y; y := op(A) x.
inline void copy_upper(Integer n, const double a[], Integer tda, double b[], Integer tdb) noexcept {
    f06qfc(Zor_UpperMatrix, n, n, a, tda, b, tdb);
}
inline void copy_upper(Integer n, const Complex a[], Integer tda, Complex b[],
                       Integer tdb) noexcept {
    f06tfc(Zor_UpperMatrix, n, n, a, tda, b, tdb);
}
inline void copy_vector(Integer n, const double x[], Integer incx, double y[],
                        Integer incy) noexcept {
    f06efc(n, x, incx, y, incy);
}
inline void copy_vector(Integer n, const Complex x[], Integer incx, Complex y[],
                        Integer incy) noexcept {
    f06gfc(n, x, incx, y, incy);
}
// y := op(A) x for the rows x cols a: y has cols elements with Zor_Trans,
// rows with Zor_NoTrans.
inline void times_vector(Integer trans, Integer rows, Integer cols, const double a[], Integer tda,
                         const double x[], double y[], Integer incy) noexcept {
    f06pac(trans, rows, cols, 1.0, a, tda, x, 1, 0.0, y, incy);
}
inline void times_vector(Integer trans, Integer rows, Integer cols, const Complex a[], Integer tda,
                         const Complex x[], Complex y[], Integer incy) noexcept {
    f06sac(trans, rows, cols, Complex{1.0, 0.0}, a, tda, x, 1, Complex{0.0, 0.0}, y, incy);
}

// The joining of the small factor with the reflections' is a product of
// vectors with the square factor sq, one vector per row (or column) of a.
// Each element of the product is formed by the matrix-vector kernel from
// its own vector and one column (row) of sq alone, so the products of a
// block of kJoinVectors vectors go together over a strip of kJoinStrip
// columns (rows) of sq, which stays in cache while the block passes; the
// vectors are copied out first, as the one-at-a-time form copies each.
constexpr Integer kJoinVectors = 32;
constexpr Integer kJoinStrip = 32;

// Rows 1 .. m of a, n columns: A(i, 1:n) := A(i, 1:n) sq (sq n x n, its
// trailing dimension n); w holds kJoinVectors x n elements.
template <class T>
void join_rows(Integer m, Integer n, const Matrix<T> &A, const T *sq, T *w) noexcept {
    for (Integer i0 = 1; i0 <= m; i0 += kJoinVectors) {
        const Integer r = m - i0 + 1 < kJoinVectors ? m - i0 + 1 : kJoinVectors;
        for (Integer t = 0; t < r; ++t)
            copy_vector(n, A.ptr(i0 + t, 1), 1, w + static_cast<std::ptrdiff_t>(t) * n, 1);
        for (Integer j0 = 1; j0 <= n; j0 += kJoinStrip) {
            const Integer c = n - j0 + 1 < kJoinStrip ? n - j0 + 1 : kJoinStrip;
            for (Integer t = 0; t < r; ++t)
                times_vector(Zor_Trans, n, c, sq + (j0 - 1), n,
                             w + static_cast<std::ptrdiff_t>(t) * n, A.ptr(i0 + t, j0), 1);
        }
    }
}

// Columns 1 .. n of a, m rows: A(1:m, j) := sq A(1:m, j) (sq m x m, its
// trailing dimension m); w holds kJoinVectors x m elements.
template <class T>
void join_columns(Integer m, Integer n, Integer tda, const Matrix<T> &A, const T *sq,
                  T *w) noexcept {
    for (Integer j0 = 1; j0 <= n; j0 += kJoinVectors) {
        const Integer c = n - j0 + 1 < kJoinVectors ? n - j0 + 1 : kJoinVectors;
        for (Integer t = 0; t < c; ++t)
            copy_vector(m, A.ptr(1, j0 + t), tda, w + static_cast<std::ptrdiff_t>(t) * m, 1);
        for (Integer i0 = 1; i0 <= m; i0 += kJoinStrip) {
            const Integer r = m - i0 + 1 < kJoinStrip ? m - i0 + 1 : kJoinStrip;
            const T *const strip = sq + static_cast<std::ptrdiff_t>(i0 - 1) * m;
            for (Integer t = 0; t < c; ++t)
                times_vector(Zor_NoTrans, r, m, strip, m, w + static_cast<std::ptrdiff_t>(t) * m,
                             A.ptr(i0, j0 + t), tda);
        }
    }
}

// The decomposition of the n x n upper triangle of a: f02wuc (T = double)
// or f02xuc (T = Complex).
template <class T>
void svd_of_triangle(Integer n, T a[], Integer tda, Integer ncolb, T b[], Integer tdb,
                     Zor_Boolean wantq, T q[], Integer tdq, double sv[], Zor_Boolean wantp,
                     Integer *iter, double e[], Integer *failinfo, ZorError *fail) noexcept {
    constexpr bool real = std::is_same_v<T, double>;
    const char *const name = real ? "f02wuc" : "f02xuc";
    if (n == 0) {
        report_success(fail, name);
        return;
    }
    if (reduction_arguments_bad(name, n, tda, ncolb, "ncolb", tdb, "tdb", wantq, tdq, fail)) return;

    ZorError inner = quiet_record();
    bidiag_reduce(n, a, tda, sv, e, ncolb, b, tdb, wantq, q, tdq, &inner);
    if (inner.code != ZE_NOERROR) {
        report_inner(fail, name, inner);
        return;
    }
    if (wantp) {
        // Without P_t^T in a the iteration would rotate the tangents.
        bidiag_right_factor(n, a, tda, &inner);
        if (inner.code != ZE_NOERROR) {
            report_inner(fail, name, inner);
            return;
        }
    }
    bidiag_iterate(n, sv, e, ncolb, b, tdb, wantq ? n : 0, q, tdq, wantp ? n : 0, a, tda, iter,
                   failinfo, &inner);
    if (inner.code == ZE_NOERROR) {
        report_success(fail, name);
        return;
    }
    if (inner.code != ZE_QR_NOT_CONV) {
        char text[100];
        format_text(text, sizeof text,
                    real ? "Error found during call to f02syc from f02wuc\n"
                         : "Error found during call to f02yuc from f02xuc\n");
        platform::message_box(text, "", platform::kBoxPlain);
    }
    report_inner(fail, name, inner);
}

// The decomposition of the m x n matrix a: f02wec (T = double; pt is P^T,
// its trailing dimension named tdpt) or f02xec (T = Complex; pt is P^H, its
// trailing dimension named tdph).
template <class T>
void svd_of_general(Integer m, Integer n, T a[], Integer tda, Integer ncolb, T b[], Integer tdb,
                    Zor_Boolean wantq, T q[], Integer tdq, double sv[], Zor_Boolean wantp, T pt[],
                    Integer tdpt, Integer *iter, double e[], Integer *failinfo,
                    ZorError *fail) noexcept {
    constexpr bool real = std::is_same_v<T, double>;
    const char *const name = real ? "f02wec" : "f02xec";
    const char *const tdpt_name = real ? "tdpt" : "tdph";
    clear_code(fail);
    if (m == 0 || n == 0) {
        report_success(fail, name);
        return;
    }
    if (m < 0) {
        report(fail, name, ZE_INT_ARG_LT, "m", "0", "m", m);
        return;
    }
    if (triangle_arguments_bad(name, n, tda, ncolb, "ncolb", tdb, "tdb", true, fail)) return;
    if (wantq && m < n && tdq < m) {
        report(fail, name, ZE_TDQ_LT_M, "tdq", tdq, "m", m, "tdq", "m");
        return;
    }
    if (wantq && wantp && m >= n && tdpt < n) {
        report(fail, name, ZE_TDP_LT_N, tdpt_name, tdpt, "n", n, tdpt_name, "n");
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
    // The vectors of a joining block: kJoinVectors of order k, and never
    // fewer than max(m, n) elements.
    const std::size_t block_len = static_cast<std::size_t>(k) * kJoinVectors;
    const std::size_t longer = static_cast<std::size_t>(m > n ? m : n);
    Buffer<T> vec(block_len > longer ? block_len : longer);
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
        qr_factor(m, n, a, tda, zeta, &factor);
        if (factor.code == ZE_NOERROR && ncolb > 0)
            qr_apply_qt(m, n, a, tda, zeta, ncolb, b, tdb, &factor);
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
                copy_upper(n, a, tda, pt, tdpt);
                qr_form_q(m, n, a, tda, zeta, &factor);
                if (factor.code != ZE_NOERROR) {
                    report_inner(fail, name, factor);
                    return;
                }
            }
            svd_triangle(n, r, tdr, ncolb, b, tdb_used, TRUE, sq, n, sv, wantp, iter, e, failinfo,
                         &svd);
            if (svd.code != ZE_NOERROR && svd.code != ZE_QR_NOT_CONV) {
                report_inner(fail, name, svd);
                return;
            }
            if (!wantp) {
                qr_form_q(m, n, a, tda, zeta, &factor);
                if (factor.code != ZE_NOERROR) {
                    report_inner(fail, name, factor);
                    return;
                }
            }
            // Q = Q_a diag(Q_r, I): each row of the first n columns of Q_a
            // times Q_r.
            join_rows(m, n, A, sq, w);
        } else {
            svd_triangle(n, a, tda, ncolb, b, tdb_used, FALSE, q, tdq, sv, wantp, iter, e, failinfo,
                         &svd);
        }
    } else {
        rq_factor(m, n, a, tda, zeta, &factor);
        if (factor.code != ZE_NOERROR) {
            report_inner(fail, name, factor);
            return;
        }
        if (wantp) {
            copy_upper(m, a, tda, sq, m);
            rq_form_rows(m, n, a, tda, zeta, &factor);
            if (factor.code != ZE_NOERROR) {
                report_inner(fail, name, factor);
                return;
            }
            svd_triangle(m, sq, m, ncolb, b, tdb_used, wantq, q, tdq, sv, TRUE, iter, e, failinfo,
                         &svd);
            if (svd.code != ZE_NOERROR && svd.code != ZE_QR_NOT_CONV) {
                report_inner(fail, name, svd);
                return;
            }
            // P^T = P_r^T times the first m rows of Q_a, a column at a time.
            join_columns(m, n, tda, A, sq, w);
        } else {
            svd_triangle(m, a, tda, ncolb, b, tdb_used, wantq, q, tdq, sv, FALSE, iter, e, failinfo,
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
