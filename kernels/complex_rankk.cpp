// Complex rank-k and rank-2k updates (Hermitian and complex symmetric) on
// row-major storage.
//
// The updates read and write only the triangle of C that uplo names: the
// row part of row i is columns i .. n-1 (upper) or 0 .. i (lower). They run
// in inner-product form for Zor_NoTrans (sums from zero over ascending l)
// and in row-update form otherwise (a multiplier per row l of A, skipped
// when its source element is zero). The Hermitian updates keep the diagonal
// real wherever beta is applied: the element becomes (beta * Re C(i,i), 0).
// The rank-2k inner-product forms group their last two additions one way
// for the upper triangle and the other way for the lower, so C(i,j) of an
// upper call may differ in its last bits from C(j,i) of a lower one.
#include "kernels/complex_level3.h"
#include "zorvane/f06.h"

using zor::idx;
using zor::l3::CMat;
using zor::l3::kOne;
using zor::l3::kZero;
using zor::l3::Mat;
namespace cx = zor::cx;

namespace {

// Columns [lo, hi) of row i's part of the triangle.
struct RowPart {
    idx lo, hi;
};
inline RowPart row_part(bool upper, idx n, idx i) { return upper ? RowPart{i, n} : RowPart{0, i + 1}; }

// The Hermitian diagonal under beta: (beta * Re C(i,i), 0), the imaginary
// part not read.
inline Complex real_diag(Complex cii, double beta) { return cx::make(beta * cii.re, 0.0); }

// Prepares the triangle's part of row i of a Hermitian update for beta:
// zeros for beta 0; otherwise the diagonal made real and scaled (beta 1
// included) and the other elements scaled unless beta is 1.
void hermitian_row_prepare(Complex *ci, idx i, RowPart p, double beta) {
    if (beta == 0.0) {
        for (idx j = p.lo; j < p.hi; ++j) ci[j] = kZero;
        return;
    }
    for (idx j = p.lo; j < p.hi; ++j) {
        if (j == i)
            ci[j] = real_diag(ci[j], beta);
        else if (beta != 1.0)
            ci[j] = cx::scale(ci[j], beta);
    }
}

// The same for a complex symmetric update: zeros for beta zero, beta*C
// unless beta is one.
void symmetric_row_prepare(Complex *ci, RowPart p, Complex beta) {
    if (cx::eq(beta, kZero)) {
        for (idx j = p.lo; j < p.hi; ++j) ci[j] = kZero;
    } else if (cx::ne(beta, kOne)) {
        for (idx j = p.lo; j < p.hi; ++j) ci[j] = cx::mul(beta, ci[j]);
    }
}

// The alpha = 0 step of the Hermitian updates: the triangle zeroed for
// beta 0, else scaled with a real diagonal.
void hermitian_scale_only(bool upper, idx n, double beta, const Mat &C) {
    for (idx i = 0; i < n; ++i) {
        const RowPart p = row_part(upper, n, i);
        Complex *ci = C.row(i);
        for (idx j = p.lo; j < p.hi; ++j) {
            if (beta == 0.0)
                ci[j] = kZero;
            else
                ci[j] = j == i ? real_diag(ci[j], beta) : cx::scale(ci[j], beta);
        }
    }
}

// The trailing-dimension check of A (and B): ka columns as stored.
inline Integer stored_columns(bool notrans, Integer n, Integer k) { return notrans ? k : n; }

}  // namespace

extern "C" ZOR_API void f06zpc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k,
                               double alpha, const Complex a[], Integer tda, double beta,
                               Complex c[], Integer tdc) {
    static const char name[] = "f06zpc/zherk";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (trans != Zor_NoTrans && trans != Zor_ConjTrans) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (k < 0) return f06aaz(name, 4);
    const bool notrans = trans == Zor_NoTrans, upper = uplo == Zor_Upper;
    if (tda < zor::min_trailing(stored_columns(notrans, n, k))) return f06aaz(name, 7);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 10);

    if (n == 0 || ((alpha == 0.0 || k == 0) && beta == 1.0)) return;
    const CMat A{a, tda};
    const Mat C{c, tdc};
    if (alpha == 0.0) return hermitian_scale_only(upper, n, beta, C);

    if (notrans) {
        for (idx i = 0; i < n; ++i) {
            Complex *ci = C.row(i);
            const Complex *ai = A.row(i);
            auto element = [&](idx j) {
                const Complex *aj = A.row(j);
                Complex s = kZero;
                for (idx l = 0; l < k; ++l) s = cx::add(s, cx::mul(ai[l], cx::conj(aj[l])));
                const Complex sa = cx::scale(s, alpha);
                if (beta == 0.0)
                    ci[j] = sa;
                else
                    ci[j] = cx::add(sa, j == i ? real_diag(ci[j], beta) : cx::scale(ci[j], beta));
            };
            // The off-diagonal elements of the row first, then the diagonal.
            if (upper) {
                for (idx j = i + 1; j < n; ++j) element(j);
            } else {
                for (idx j = 0; j < i; ++j) element(j);
            }
            element(i);
        }
        return;
    }
    for (idx i = 0; i < n; ++i) {
        const RowPart p = row_part(upper, n, i);
        Complex *ci = C.row(i);
        hermitian_row_prepare(ci, i, p, beta);
        for (idx l = 0; l < k; ++l) {
            const Complex *al = A.row(l);
            if (cx::eq(al[i], kZero)) continue;
            const Complex t = cx::scale(cx::conj(al[i]), alpha);
            for (idx j = p.lo; j < p.hi; ++j) ci[j] = cx::add(ci[j], cx::mul(t, al[j]));
        }
    }
}

extern "C" ZOR_API void f06zrc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k,
                               Complex alpha, const Complex a[], Integer tda, const Complex b[],
                               Integer tdb, double beta, Complex c[], Integer tdc) {
    static const char name[] = "f06zrc/zher2k";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (trans != Zor_NoTrans && trans != Zor_ConjTrans) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (k < 0) return f06aaz(name, 4);
    const bool notrans = trans == Zor_NoTrans, upper = uplo == Zor_Upper;
    const Integer ka = zor::min_trailing(stored_columns(notrans, n, k));
    if (tda < ka) return f06aaz(name, 7);
    if (tdb < ka) return f06aaz(name, 9);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 12);

    if (n == 0 || ((cx::eq(alpha, kZero) || k == 0) && beta == 1.0)) return;
    const CMat A{a, tda}, B{b, tdb};
    const Mat C{c, tdc};
    if (cx::eq(alpha, kZero)) return hermitian_scale_only(upper, n, beta, C);
    const Complex calpha = cx::conj(alpha);

    if (notrans) {
        for (idx i = 0; i < n; ++i) {
            const RowPart p = row_part(upper, n, i);
            Complex *ci = C.row(i);
            const Complex *ai = A.row(i), *bi = B.row(i);
            for (idx j = p.lo; j < p.hi; ++j) {
                const Complex *aj = A.row(j), *bj = B.row(j);
                Complex s1 = kZero, s2 = kZero;
                for (idx l = 0; l < k; ++l) {
                    s1 = cx::add(s1, cx::mul(ai[l], cx::conj(bj[l])));
                    s2 = cx::add(s2, cx::mul(bi[l], cx::conj(aj[l])));
                }
                const Complex t1 = cx::mul(alpha, s1), t2 = cx::mul(calpha, s2);
                if (beta == 0.0) {
                    ci[j] = cx::add(t1, t2);
                    continue;
                }
                const Complex bc = j == i ? real_diag(ci[j], beta) : cx::scale(ci[j], beta);
                ci[j] = upper ? cx::add(cx::add(t1, t2), bc) : cx::add(t1, cx::add(t2, bc));
            }
        }
        return;
    }
    for (idx i = 0; i < n; ++i) {
        const RowPart p = row_part(upper, n, i);
        Complex *ci = C.row(i);
        hermitian_row_prepare(ci, i, p, beta);
        for (idx l = 0; l < k; ++l) {
            const Complex *al = A.row(l), *bl = B.row(l);
            if (cx::eq(al[i], kZero) && cx::eq(bl[i], kZero)) continue;
            const Complex t1 = cx::mul(alpha, cx::conj(al[i]));
            const Complex t2 = cx::mul(calpha, cx::conj(bl[i]));
            for (idx j = p.lo; j < p.hi; ++j)
                ci[j] = cx::add(ci[j], cx::add(cx::mul(t1, bl[j]), cx::mul(t2, al[j])));
        }
    }
}

extern "C" ZOR_API void f06zuc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k,
                               Complex alpha, const Complex a[], Integer tda, Complex beta,
                               Complex c[], Integer tdc) {
    static const char name[] = "f06zuc/zsyrk";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (trans != Zor_NoTrans && trans != Zor_Trans) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (k < 0) return f06aaz(name, 4);
    const bool notrans = trans == Zor_NoTrans, upper = uplo == Zor_Upper;
    if (tda < zor::min_trailing(stored_columns(notrans, n, k))) return f06aaz(name, 7);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 10);

    if (n == 0 || ((cx::eq(alpha, kZero) || k == 0) && cx::eq(beta, kOne))) return;
    const CMat A{a, tda};
    const Mat C{c, tdc};
    if (cx::eq(alpha, kZero)) {
        for (idx i = 0; i < n; ++i) {
            const RowPart p = row_part(upper, n, i);
            zor::l3::fill_or_scale(C.row(i), p.lo, p.hi, beta);
        }
        return;
    }
    const bool beta_zero = cx::eq(beta, kZero);

    if (notrans) {
        for (idx i = 0; i < n; ++i) {
            const RowPart p = row_part(upper, n, i);
            Complex *ci = C.row(i);
            const Complex *ai = A.row(i);
            for (idx j = p.lo; j < p.hi; ++j) {
                const Complex *aj = A.row(j);
                Complex s = kZero;
                for (idx l = 0; l < k; ++l) s = cx::add(s, cx::mul(ai[l], aj[l]));
                const Complex as = cx::mul(alpha, s);
                ci[j] = beta_zero ? as : cx::add(as, cx::mul(beta, ci[j]));
            }
        }
        return;
    }
    for (idx i = 0; i < n; ++i) {
        const RowPart p = row_part(upper, n, i);
        Complex *ci = C.row(i);
        symmetric_row_prepare(ci, p, beta);
        for (idx l = 0; l < k; ++l) {
            const Complex *al = A.row(l);
            if (cx::eq(al[i], kZero)) continue;
            const Complex t = cx::mul(alpha, al[i]);
            for (idx j = p.lo; j < p.hi; ++j) ci[j] = cx::add(ci[j], cx::mul(t, al[j]));
        }
    }
}

extern "C" ZOR_API void f06zwc(Zor_UploType uplo, Zor_TransType trans, Integer n, Integer k,
                               Complex alpha, const Complex a[], Integer tda, const Complex b[],
                               Integer tdb, Complex beta, Complex c[], Integer tdc) {
    static const char name[] = "f06zwc/zsyr2k";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (trans != Zor_NoTrans && trans != Zor_Trans) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (k < 0) return f06aaz(name, 4);
    const bool notrans = trans == Zor_NoTrans, upper = uplo == Zor_Upper;
    const Integer ka = zor::min_trailing(stored_columns(notrans, n, k));
    if (tda < ka) return f06aaz(name, 7);
    if (tdb < ka) return f06aaz(name, 9);
    if (tdc < zor::min_trailing(n)) return f06aaz(name, 12);

    if (n == 0 || ((cx::eq(alpha, kZero) || k == 0) && cx::eq(beta, kOne))) return;
    const CMat A{a, tda}, B{b, tdb};
    const Mat C{c, tdc};
    if (cx::eq(alpha, kZero)) {
        for (idx i = 0; i < n; ++i) {
            const RowPart p = row_part(upper, n, i);
            zor::l3::fill_or_scale(C.row(i), p.lo, p.hi, beta);
        }
        return;
    }
    const bool beta_zero = cx::eq(beta, kZero);

    if (notrans) {
        for (idx i = 0; i < n; ++i) {
            const RowPart p = row_part(upper, n, i);
            Complex *ci = C.row(i);
            const Complex *ai = A.row(i), *bi = B.row(i);
            for (idx j = p.lo; j < p.hi; ++j) {
                const Complex *aj = A.row(j), *bj = B.row(j);
                Complex s1 = kZero, s2 = kZero;
                for (idx l = 0; l < k; ++l) {
                    s1 = cx::add(s1, cx::mul(ai[l], bj[l]));
                    s2 = cx::add(s2, cx::mul(bi[l], aj[l]));
                }
                const Complex t1 = cx::mul(alpha, s1), t2 = cx::mul(alpha, s2);
                if (beta_zero) {
                    ci[j] = cx::add(t1, t2);
                    continue;
                }
                const Complex bc = cx::mul(beta, ci[j]);
                ci[j] = upper ? cx::add(cx::add(t1, t2), bc) : cx::add(t1, cx::add(t2, bc));
            }
        }
        return;
    }
    for (idx i = 0; i < n; ++i) {
        const RowPart p = row_part(upper, n, i);
        Complex *ci = C.row(i);
        symmetric_row_prepare(ci, p, beta);
        for (idx l = 0; l < k; ++l) {
            const Complex *al = A.row(l), *bl = B.row(l);
            if (cx::eq(al[i], kZero) && cx::eq(bl[i], kZero)) continue;
            const Complex t1 = cx::mul(alpha, al[i]), t2 = cx::mul(alpha, bl[i]);
            for (idx j = p.lo; j < p.hi; ++j)
                ci[j] = cx::add(ci[j], cx::add(cx::mul(t1, bl[j]), cx::mul(t2, al[j])));
        }
    }
}
