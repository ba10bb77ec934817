// Complex matrix-vector products: general, general band and Hermitian (full,
// band and packed row by row).
//
// Every complex product, sum, conjugate and comparison goes through the
// library's complex arithmetic (zor::cx, the operations behind a02), in the
// order each loop form fixes. An untransposed general product runs in
// dot-product form along rows with no element skipped; a transposed one in
// axpy form along rows, skipping rows whose multiplier is zero. The general
// product handles up to four rows in one sweep; each row keeps its own
// accumulator (or each y_j receives the rows' terms in row order), so the
// results are those of the one-row loops bit for bit.
#include <algorithm>

#include "frame/complex.h"
#include "kernels/matrix_operands.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

constexpr Complex kZero{0.0, 0.0};
constexpr Complex kUnit{1.0, 0.0};

// The shortcut shared by every product: alpha zero and beta one leave y as
// it is without reading anything.
bool nothing_to_do(Complex alpha, Complex beta) {
    return cx::eq(alpha, kZero) != 0 && cx::eq(beta, kUnit) != 0;
}

// y := y*beta over len logical elements; beta zero stores zero without
// reading y. Called only when beta is not one.
template <class Y>
void scale_by_beta(idx len, Complex beta, Y y) {
    if (cx::eq(beta, kZero)) {
        for (idx p = 0; p < len; ++p) y[p] = kZero;
    } else {
        for (idx p = 0; p < len; ++p) y[p] = cx::mul(y[p], beta);
    }
}

// Steps 2 to 5 of every product: y := beta*y, then, unless alpha is zero,
// body(x, y) adds alpha*op(A)*x with the vectors viewed by the start rule.
template <class Body>
void product(Integer lenx, Integer leny, Complex alpha, const Complex *x, Integer incx,
             Complex beta, Complex *y, Integer incy, Body body) {
    with_vectors(x, lenx, incx, y, leny, incy, [&](auto xv, auto yv) {
        if (cx::ne(beta, kUnit)) scale_by_beta(leny, beta, yv);
        if (cx::eq(alpha, kZero)) return;
        body(xv, yv);
    });
}

// a(i,j) or its conjugate, as the transposed forms read it.
template <bool Conj>
Complex op(Complex a) {
    if constexpr (Conj) {
        return cx::conj(a);
    } else {
        return a;
    }
}

// y_i := y_i + t*alpha with t the sum over j of x_j*a(i,j), formed from zero
// in ascending j. Four rows share one pass over x.
template <class X, class Y>
void gemv_dot_rows(idx m, idx n, Complex alpha, const Complex *a, idx tda, X x, Y y) {
    idx i = 0;
    for (; i + 4 <= m; i += 4) {
        const Complex *r0 = a + i * tda;
        const Complex *r1 = r0 + tda;
        const Complex *r2 = r1 + tda;
        const Complex *r3 = r2 + tda;
        Complex t0 = kZero, t1 = kZero, t2 = kZero, t3 = kZero;
        for (idx j = 0; j < n; ++j) {
            const Complex xj = x[j];
            t0 = cx::add(t0, cx::mul(xj, r0[j]));
            t1 = cx::add(t1, cx::mul(xj, r1[j]));
            t2 = cx::add(t2, cx::mul(xj, r2[j]));
            t3 = cx::add(t3, cx::mul(xj, r3[j]));
        }
        y[i] = cx::add(y[i], cx::mul(t0, alpha));
        y[i + 1] = cx::add(y[i + 1], cx::mul(t1, alpha));
        y[i + 2] = cx::add(y[i + 2], cx::mul(t2, alpha));
        y[i + 3] = cx::add(y[i + 3], cx::mul(t3, alpha));
    }
    for (; i < m; ++i) {
        const Complex *r = a + i * tda;
        Complex t = kZero;
        for (idx j = 0; j < n; ++j) t = cx::add(t, cx::mul(x[j], r[j]));
        y[i] = cx::add(y[i], cx::mul(t, alpha));
    }
}

// y_j := y_j + (alpha*x_i)*op(a(i,j)) for each row i with x_i not zero, rows
// in ascending order. Up to four such rows are applied in one pass over y,
// each y_j receiving their terms in row order.
template <bool Conj, class X, class Y>
void gemv_axpy_rows(idx m, idx n, Complex alpha, const Complex *a, idx tda, X x, Y y) {
    const Complex *rows[4];
    Complex mult[4];
    int held = 0;
    for (idx i = 0; i < m; ++i) {
        const Complex xi = x[i];
        if (!cx::ne(xi, kZero)) continue;
        rows[held] = a + i * tda;
        mult[held] = cx::mul(alpha, xi);
        if (++held < 4) continue;
        const Complex *r0 = rows[0], *r1 = rows[1], *r2 = rows[2], *r3 = rows[3];
        const Complex s0 = mult[0], s1 = mult[1], s2 = mult[2], s3 = mult[3];
        for (idx j = 0; j < n; ++j) {
            Complex v = y[j];
            v = cx::add(v, cx::mul(s0, op<Conj>(r0[j])));
            v = cx::add(v, cx::mul(s1, op<Conj>(r1[j])));
            v = cx::add(v, cx::mul(s2, op<Conj>(r2[j])));
            v = cx::add(v, cx::mul(s3, op<Conj>(r3[j])));
            y[j] = v;
        }
        held = 0;
    }
    for (int h = 0; h < held; ++h) {
        const Complex *r = rows[h];
        const Complex s = mult[h];
        for (idx j = 0; j < n; ++j) y[j] = cx::add(y[j], cx::mul(s, op<Conj>(r[j])));
    }
}

// The band product over each row's window max(0, i-kl) .. min(n-1, i+ku).
// A row with an empty window still adds zero times alpha in the dot form.
template <class X, class Y>
void gbmv_rows(Integer trans, idx m, idx n, idx kl, idx ku, Complex alpha, const Complex *a,
               idx tda, X x, Y y) {
    for (idx i = 0; i < m; ++i) {
        const idx jbeg = std::max<idx>(0, i - kl);
        const idx jend = std::min<idx>(n - 1, i + ku);
        // a(i,j) lies at a[shift + j] for j inside the window.
        const idx shift = i * tda + kl - i;
        if (trans == Zor_NoTrans) {
            Complex t = kZero;
            for (idx j = jbeg; j <= jend; ++j) t = cx::add(t, cx::mul(x[j], a[shift + j]));
            y[i] = cx::add(y[i], cx::mul(t, alpha));
            continue;
        }
        const Complex xi = x[i];
        if (!cx::ne(xi, kZero)) continue;
        const Complex t = cx::mul(alpha, xi);
        if (trans == Zor_Trans) {
            for (idx j = jbeg; j <= jend; ++j) y[j] = cx::add(y[j], cx::mul(t, a[shift + j]));
        } else {
            for (idx j = jbeg; j <= jend; ++j)
                y[j] = cx::add(y[j], cx::mul(t, cx::conj(a[shift + j])));
        }
    }
}

// How a Hermitian kernel forms the diagonal term t1*re(a(i,i)).
enum class Diagonal {
    real_factor,  // the real-times-complex product (a02eic)
    full_product  // the built value (re, 0) and the full complex product (a02bac, a02ccc)
};

// The Hermitian product row by row over the stored triangle: each stored
// off-diagonal element serves for a(i,j) and, conjugated, for a(j,i). pos(i,j)
// gives the position of a stored element; k bounds the band (n-1 for full and
// packed matrices). The diagonal term and the row's sum are added together
// before they reach y_i.
template <class Pos, class X, class Y>
void hemv_rows(Integer uplo, Diagonal diag, idx n, idx k, Complex alpha, const Complex *a, Pos pos,
               X x, Y y) {
    for (idx i = 0; i < n; ++i) {
        const Complex t1 = cx::mul(alpha, x[i]);
        Complex t2 = kZero;
        const idx jbeg = uplo == Zor_Upper ? i + 1 : std::max<idx>(0, i - k);
        const idx jend = uplo == Zor_Upper ? std::min(n - 1, i + k) : i - 1;
        for (idx j = jbeg; j <= jend; ++j) {
            const Complex aij = a[pos(i, j)];
            y[j] = cx::add(y[j], cx::mul(t1, cx::conj(aij)));
            t2 = cx::add(t2, cx::mul(aij, x[j]));
        }
        const double aii = a[pos(i, i)].re;
        const Complex d = diag == Diagonal::real_factor ? cx::scale(t1, aii)
                                                        : cx::mul(t1, cx::make(aii, 0.0));
        y[i] = cx::add(y[i], cx::add(d, cx::mul(alpha, t2)));
    }
}

// The steps shared by the Hermitian products after their checks.
template <class Pos>
void hemv(Integer uplo, Diagonal diag, Integer n, idx k, Complex alpha, const Complex *a, Pos pos,
          const Complex *x, Integer incx, Complex beta, Complex *y, Integer incy) {
    if (n == 0 || nothing_to_do(alpha, beta)) return;
    product(n, n, alpha, x, incx, beta, y, incy,
            [&](auto xv, auto yv) { hemv_rows(uplo, diag, n, k, alpha, a, pos, xv, yv); });
}

}  // namespace
}  // namespace zor

using zor::idx;

extern "C" ZOR_API void f06sac(Zor_TransType trans, Integer m, Integer n, Complex alpha,
                               const Complex a[], Integer tda, const Complex x[], Integer incx,
                               Complex beta, Complex y[], Integer incy) {
    static const char name[] = "f06sac/zgemv";
    if (zor::bad_trans(trans)) return f06aaz(name, 1);
    if (m < 0) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 6);
    if (incx == 0) return f06aaz(name, 8);
    if (incy == 0) return f06aaz(name, 11);
    if (m == 0 || n == 0 || zor::nothing_to_do(alpha, beta)) return;

    const bool notrans = trans == Zor_NoTrans;
    const Integer lenx = notrans ? n : m;
    const Integer leny = notrans ? m : n;
    zor::product(lenx, leny, alpha, x, incx, beta, y, incy, [&](auto xv, auto yv) {
        if (notrans) {
            zor::gemv_dot_rows(m, n, alpha, a, tda, xv, yv);
        } else if (trans == Zor_Trans) {
            zor::gemv_axpy_rows<false>(m, n, alpha, a, tda, xv, yv);
        } else {
            zor::gemv_axpy_rows<true>(m, n, alpha, a, tda, xv, yv);
        }
    });
}

extern "C" ZOR_API void f06sbc(Zor_TransType trans, Integer m, Integer n, Integer kl, Integer ku,
                               Complex alpha, const Complex a[], Integer tda, const Complex x[],
                               Integer incx, Complex beta, Complex y[], Integer incy) {
    static const char name[] = "f06sbc/zgbmv";
    if (zor::bad_trans(trans)) return f06aaz(name, 1);
    if (m < 0) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (kl < 0) return f06aaz(name, 4);
    if (ku < 0) return f06aaz(name, 5);
    if (idx{tda} < idx{kl} + idx{ku} + 1) return f06aaz(name, 8);
    if (incx == 0) return f06aaz(name, 10);
    if (incy == 0) return f06aaz(name, 13);
    if (m == 0 || n == 0 || zor::nothing_to_do(alpha, beta)) return;

    const bool notrans = trans == Zor_NoTrans;
    const Integer lenx = notrans ? n : m;
    const Integer leny = notrans ? m : n;
    zor::product(lenx, leny, alpha, x, incx, beta, y, incy, [&](auto xv, auto yv) {
        zor::gbmv_rows(trans, m, n, kl, ku, alpha, a, tda, xv, yv);
    });
}

extern "C" ZOR_API void f06scc(Zor_UploType uplo, Integer n, Complex alpha, const Complex a[],
                               Integer tda, const Complex x[], Integer incx, Complex beta,
                               Complex y[], Integer incy) {
    static const char name[] = "f06scc/zhemv";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 5);
    if (incx == 0) return f06aaz(name, 7);
    if (incy == 0) return f06aaz(name, 10);
    const idx ld = tda;
    zor::hemv(uplo, zor::Diagonal::real_factor, n, idx{n} - 1, alpha, a,
              [ld](idx i, idx j) { return i * ld + j; }, x, incx, beta, y, incy);
}

extern "C" ZOR_API void f06sdc(Zor_UploType uplo, Integer n, Integer k, Complex alpha,
                               const Complex a[], Integer tda, const Complex x[], Integer incx,
                               Complex beta, Complex y[], Integer incy) {
    static const char name[] = "f06sdc/zhbmv";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (k < 0) return f06aaz(name, 3);
    if (idx{tda} < idx{k} + 1) return f06aaz(name, 6);
    if (incx == 0) return f06aaz(name, 8);
    if (incy == 0) return f06aaz(name, 11);
    const idx ld = tda;
    const idx kk = k;
    if (uplo == Zor_Upper) {
        // Diagonal first, at position 0 of its row.
        zor::hemv(uplo, zor::Diagonal::real_factor, n, kk, alpha, a,
                  [ld](idx i, idx j) { return i * ld + j - i; }, x, incx, beta, y, incy);
    } else {
        // Diagonal last, at position k of its row.
        zor::hemv(uplo, zor::Diagonal::real_factor, n, kk, alpha, a,
                  [ld, kk](idx i, idx j) { return i * ld + kk + j - i; }, x, incx, beta, y, incy);
    }
}

extern "C" ZOR_API void f06sec(Zor_UploType uplo, Integer n, Complex alpha, const Complex ap[],
                               const Complex x[], Integer incx, Complex beta, Complex y[],
                               Integer incy) {
    static const char name[] = "f06sec/zhpmv";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 6);
    if (incy == 0) return f06aaz(name, 9);
    const idx nn = n;
    if (uplo == Zor_Upper) {
        zor::hemv(uplo, zor::Diagonal::full_product, n, nn - 1, alpha, ap,
                  [nn](idx i, idx j) { return zor::packed_upper_row(nn, i) + j; }, x, incx, beta,
                  y, incy);
    } else {
        zor::hemv(uplo, zor::Diagonal::full_product, n, nn - 1, alpha, ap,
                  [](idx i, idx j) { return zor::packed_lower_row(i) + j; }, x, incx, beta, y,
                  incy);
    }
}
