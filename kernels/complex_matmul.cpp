// Complex matrix-matrix kernels on row-major storage: the general product,
// the triangular product and the triangular solve with several right-hand
// sides (the products with a Hermitian or complex symmetric matrix are in
// complex_symmetric_matmul.cpp).
//
// The loop form of each kernel fixes the order of every complex operation,
// and so every result bit. Two forms occur: the row update, where a
// multiplier t is formed once per source row and added across a row of the
// result as C(i,j) + t*B(l,j), the step skipped when its stored element
// compares equal to zero; and the inner product, where each element's sum
// starts from zero and takes its terms in ascending l, nothing skipped.
// Transpose and conjugate transpose differ: op(e) is conj(e) only for the
// latter. The general product hands its large cases to the blocked form of
// complex_gemm_blocked.h, which keeps every bit of these loops.
#include "kernels/complex_gemm_blocked.h"
#include "kernels/complex_level3.h"
#include "kernels/complex_triangular_strips.h"
#include "kernels/vector_loops.h"
#include "zorvane/f06.h"

namespace zor {

using cx::kOne;

void zgemm_plain(bool a_notrans, bool a_conj, bool b_notrans, bool b_conj, idx m, idx n, idx k,
                 Complex alpha, const Complex *ap, idx tda, const Complex *bp, idx tdb,
                 Complex beta, Complex *cp, idx tdc) {
    const Matrix<const Complex> a{ap, tda}, b{bp, tdb};
    const Matrix<Complex> c{cp, tdc};
    if (b_notrans) {
        for (idx i = 0; i < m; ++i) {
            Complex *ci = c.row(i);
            if (cx::eq(beta, kZero)) {
                for (idx j = 0; j < n; ++j) ci[j] = kZero;
            } else if (cx::ne(beta, kOne)) {
                for (idx j = 0; j < n; ++j) ci[j] = cx::mul(beta, ci[j]);
            }
            for (idx l = 0; l < k; ++l) {
                const Complex e = a_notrans ? a(i, l) : a(l, i);
                if (cx::eq(e, kZero)) continue;
                const Complex t = cx::mul(alpha, op(e, a_conj));
                const Complex *bl = b.row(l);
                for (idx j = 0; j < n; ++j) ci[j] = cx::add(ci[j], cx::mul(t, bl[j]));
            }
        }
        return;
    }
    for (idx i = 0; i < m; ++i) {
        Complex *ci = c.row(i);
        for (idx j = 0; j < n; ++j) {
            const Complex *bj = b.row(j);
            Complex s = kZero;
            for (idx l = 0; l < k; ++l) {
                const Complex e = a_notrans ? a(i, l) : a(l, i);
                s = cx::add(s, cx::mul(op(e, a_conj), op(bj[l], b_conj)));
            }
            ci[j] = cx::eq(beta, kZero) ? cx::mul(alpha, s)
                                        : cx::add(cx::mul(alpha, s), cx::mul(beta, ci[j]));
        }
    }
}

}  // namespace zor

using zor::idx;
using zor::cx::kOne;
using zor::kZero;
using zor::Matrix;
namespace cx = zor::cx;

extern "C" ZOR_API void f06zac(Zor_TransType transa, Zor_TransType transb, Integer m, Integer n,
                               Integer k, Complex alpha, const Complex a[], Integer tda,
                               const Complex b[], Integer tdb, Complex beta, Complex c[],
                               Integer tdc) {
    static const char name[] = "f06zac/zgemm";
    if (zor::bad_trans(transa)) return f06aaz(name, 1);
    if (zor::bad_trans(transb)) return f06aaz(name, 2);
    if (m < 0) return f06aaz(name, 3);
    if (n < 0) return f06aaz(name, 4);
    if (k < 0) return f06aaz(name, 5);
    const bool a_notrans = transa == Zor_NoTrans, b_notrans = transb == Zor_NoTrans;
    if (tda < zor::min_trailing(a_notrans ? k : m)) return f06aaz(name, 8);
    if (tdb < zor::min_trailing(b_notrans ? n : k)) return f06aaz(name, 10);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 13);

    if (m == 0 || n == 0 || (cx::eq(beta, kOne) && (cx::eq(alpha, kZero) || k == 0))) return;
    const Matrix<Complex> C{c, tdc};
    if (cx::eq(alpha, kZero)) {
        for (idx i = 0; i < m; ++i) zor::fill_or_scale(C.row(i), 0, n, beta);
        return;
    }
    const bool a_conj = transa == Zor_ConjTrans, b_conj = transb == Zor_ConjTrans;
    if (zor::zgemm_blocked(a_notrans, a_conj, b_notrans, b_conj, m, n, k, alpha, a, tda, b, tdb,
                           beta, c, tdc))
        return;
    zor::zgemm_plain(a_notrans, a_conj, b_notrans, b_conj, m, n, k, alpha, a, tda, b, tdb, beta,
                     c, tdc);
}

namespace {

// Rows (left side) or columns (right side) of a triangular kernel in the
// order its loop takes them, with the range of the other index.
struct TriOrder {
    bool ascending;
    bool range_above;  // range idx+1 .. order-1, else 0 .. idx-1
};

// The zero fill of B for alpha zero.
void zero_b(idx m, idx n, const Matrix<Complex> &B) {
    for (idx i = 0; i < m; ++i) {
        Complex *bi = B.row(i);
        for (idx j = 0; j < n; ++j) bi[j] = kZero;
    }
}

template <class F>
void for_each_in_order(idx count, bool ascending, F &&f) {
    if (ascending) {
        for (idx i = 0; i < count; ++i) f(i);
    } else {
        for (idx i = count - 1; i >= 0; --i) f(i);
    }
}

}  // namespace

extern "C" ZOR_API void f06zfc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa,
                               Zor_DiagType diag, Integer m, Integer n, Complex alpha,
                               const Complex a[], Integer tda, Complex b[], Integer tdb) {
    static const char name[] = "f06zfc/ztrmm";
    if (zor::bad_side(side)) return f06aaz(name, 1);
    if (zor::bad_uplo(uplo)) return f06aaz(name, 2);
    if (zor::bad_trans(transa)) return f06aaz(name, 3);
    if (zor::bad_diag(diag)) return f06aaz(name, 4);
    if (m < 0) return f06aaz(name, 5);
    if (n < 0) return f06aaz(name, 6);
    const bool left = side == Zor_LeftSide, upper = uplo == Zor_Upper;
    if (tda < zor::min_trailing(left ? m : n)) return f06aaz(name, 9);
    if (tdb < zor::min_trailing(n)) return f06aaz(name, 11);

    if (m == 0 || n == 0) return;
    const Matrix<const Complex> A{a, tda};
    const Matrix<Complex> B{b, tdb};
    if (cx::eq(alpha, kZero)) return zero_b(m, n, B);
    const bool notrans = transa == Zor_NoTrans, conj = transa == Zor_ConjTrans;
    const bool nonunit = diag == Zor_NonUnitDiag;
    // Untransposed upper and transposed lower read the rows (columns) above
    // the current one in the range; the other two the ones below.
    const bool range_above = upper == notrans;

    if (left) {
        if (zor::ztrmm_left_strips(upper, notrans, conj, nonunit, m, n, alpha, a, tda, b, tdb))
            return;
        // Rows whose range lies above them are taken first, so that the rows
        // the range reads are still unchanged.
        const TriOrder ord{range_above, range_above};
        for_each_in_order(m, ord.ascending, [&](idx i) {
            Complex *bi = B.row(i);
            const Complex t = nonunit ? cx::mul(alpha, zor::op(A(i, i), conj)) : alpha;
            if (cx::ne(t, kOne))
                for (idx j = 0; j < n; ++j) bi[j] = cx::mul(bi[j], t);
            const idx k0 = ord.range_above ? i + 1 : 0, k1 = ord.range_above ? m : i;
            for (idx kk = k0; kk < k1; ++kk) {
                const Complex e = notrans ? A(i, kk) : A(kk, i);
                if (cx::eq(e, kZero)) continue;
                const Complex t2 = cx::mul(zor::op(e, conj), alpha);
                const Complex *bk = B.row(kk);
                for (idx j = 0; j < n; ++j) bi[j] = cx::add(bi[j], cx::mul(t2, bk[j]));
            }
        });
        return;
    }
    if (notrans ? zor::ztrmm_right_notrans_strips(upper, nonunit, m, n, alpha, a, tda, b, tdb)
                : zor::ztrmm_right_trans_strips(upper, conj, nonunit, m, n, alpha, a, tda, b, tdb))
        return;
    for (idx i = 0; i < m; ++i) {
        Complex *bi = B.row(i);
        if (notrans) {
            // Update form: column j spreads its multiplier over the range.
            for_each_in_order(n, !range_above, [&](idx j) {
                if (cx::eq(bi[j], kZero)) return;
                const Complex t = cx::mul(bi[j], alpha);
                const Complex *aj = A.row(j);
                bi[j] = nonunit ? cx::mul(t, aj[j]) : t;
                const idx k0 = range_above ? j + 1 : 0, k1 = range_above ? n : j;
                for (idx kk = k0; kk < k1; ++kk) bi[kk] = cx::add(bi[kk], cx::mul(t, aj[kk]));
            });
        } else {
            // Inner-product form over row j of A.
            const bool above = !range_above;  // transposed: upper reads j+1 .. n-1
            for_each_in_order(n, above, [&](idx j) {
                const Complex *aj = A.row(j);
                Complex s = bi[j];
                if (nonunit) s = cx::mul(s, zor::op(aj[j], conj));
                const idx k0 = above ? j + 1 : 0, k1 = above ? n : j;
                for (idx kk = k0; kk < k1; ++kk)
                    s = cx::add(s, cx::mul(bi[kk], zor::op(aj[kk], conj)));
                bi[j] = cx::mul(s, alpha);
            });
        }
    }
}

extern "C" ZOR_API void f06zjc(Zor_SideType side, Zor_UploType uplo, Zor_TransType transa,
                               Zor_DiagType diag, Integer m, Integer n, Complex alpha,
                               const Complex a[], Integer tda, Complex b[], Integer tdb) {
    static const char name[] = "f06zjc/ztrsm";
    if (zor::bad_side(side)) return f06aaz(name, 1);
    if (zor::bad_uplo(uplo)) return f06aaz(name, 2);
    if (zor::bad_trans(transa)) return f06aaz(name, 3);
    if (zor::bad_diag(diag)) return f06aaz(name, 4);
    if (m < 0) return f06aaz(name, 5);
    if (n < 0) return f06aaz(name, 6);
    const bool left = side == Zor_LeftSide, upper = uplo == Zor_Upper;
    if (tda < zor::min_trailing(left ? m : n)) return f06aaz(name, 9);
    if (tdb < zor::min_trailing(n)) return f06aaz(name, 11);

    if (n == 0) return;
    const Matrix<const Complex> A{a, tda};
    const Matrix<Complex> B{b, tdb};
    if (cx::eq(alpha, kZero)) return zero_b(m, n, B);
    const bool notrans = transa == Zor_NoTrans, conj = transa == Zor_ConjTrans;
    const bool nonunit = diag == Zor_NonUnitDiag;
    // Untransposed upper and transposed lower: the range of a row (column)
    // lies above it, so the solve runs from the far end.
    const bool range_above = upper == notrans;

    const zor::VectorLoops &loops = zor::vector_loops();
    if (left) {
        if (zor::ztrsm_left_strips(upper, notrans, conj, nonunit, m, n, alpha, a, tda, b, tdb))
            return;
        for_each_in_order(m, !range_above, [&](idx i) {
            Complex *bi = B.row(i);
            if (cx::ne(alpha, kOne))
                for (idx j = 0; j < n; ++j) bi[j] = cx::mul(bi[j], alpha);
            const idx k0 = range_above ? i + 1 : 0, k1 = range_above ? m : i;
            for (idx kk = k0; kk < k1; ++kk) {
                const Complex e = notrans ? A(i, kk) : A(kk, i);
                if (cx::eq(e, kZero)) continue;
                // bi[j] := bi[j] - t*bk[j]
                loops.zsub_scaled(n, zor::op(e, conj), B.row(kk), bi);
            }
            if (nonunit) {
                const Complex r = cx::div(kOne, zor::op(A(i, i), conj));
                for (idx j = 0; j < n; ++j) bi[j] = cx::mul(bi[j], r);
            }
        });
        return;
    }
    if (notrans ? zor::ztrsm_right_notrans_strips(upper, nonunit, m, n, alpha, a, tda, b, tdb)
                : zor::ztrsm_right_trans_strips(upper, conj, nonunit, m, n, alpha, a, tda, b, tdb))
        return;
    for (idx i = 0; i < m; ++i) {
        Complex *bi = B.row(i);
        if (notrans) {
            if (cx::ne(alpha, kOne))
                for (idx j = 0; j < n; ++j) bi[j] = cx::mul(bi[j], alpha);
            // Upper: X(i,j) feeds the columns after j, so j ascends.
            for_each_in_order(n, range_above, [&](idx j) {
                if (cx::eq(bi[j], kZero)) return;
                const Complex *aj = A.row(j);
                if (nonunit) bi[j] = cx::div(bi[j], aj[j]);
                const Complex t = bi[j];
                const idx k0 = range_above ? j + 1 : 0, k1 = range_above ? n : j;
                // bi[kk] := bi[kk] - t*aj[kk]
                loops.zsub_scaled(k1 - k0, t, aj + k0, bi + k0);
            });
        } else {
            // Transposed: column j needs the columns of its range solved.
            const bool above = !range_above;  // upper reads j+1 .. n-1
            for_each_in_order(n, !above, [&](idx j) {
                const Complex *aj = A.row(j);
                Complex s = cx::mul(bi[j], alpha);
                const idx k0 = above ? j + 1 : 0, k1 = above ? n : j;
                for (idx kk = k0; kk < k1; ++kk)
                    s = cx::sub(s, cx::mul(bi[kk], zor::op(aj[kk], conj)));
                bi[j] = s;
                if (nonunit) bi[j] = cx::mul(bi[j], cx::div(kOne, zor::op(aj[j], conj)));
            });
        }
    }
}
