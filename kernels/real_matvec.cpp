// Real matrix-vector products: general, general band, symmetric (full, band
// and packed row by row) and the symmetric product packed column by column.
//
// The loop forms fix the order of every floating-point sum: an untransposed
// general product runs in dot-product form along rows with no element
// skipped, a transposed one in axpy form along rows, skipping rows whose
// multiplier is zero. The general product handles several independent rows
// in one sweep; each row keeps its own accumulator, added to in strict
// column order, so the results are those of the one-row loops bit for bit.
#include <algorithm>

#include "kernels/matrix_operands.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

// y := beta*y over len logical elements; beta = 0 sets +0.0 without
// reading y. Called only when beta is not 1.
template <class Y>
void scale_by_beta(idx len, double beta, Y y) {
    if (beta == 0.0) {
        for (idx p = 0; p < len; ++p) y[p] = 0.0;
    } else {
        for (idx p = 0; p < len; ++p) y[p] = beta * y[p];
    }
}

// y_i := y_i + alpha * sum_j a(i,j)*x_j, each sum formed from 0 in
// ascending j. Four rows share one pass over x.
template <class X, class Y>
void gemv_dot_rows(idx m, idx n, double alpha, const double *a, idx tda, X x, Y y) {
    idx i = 0;
    for (; i + 4 <= m; i += 4) {
        const double *r0 = a + i * tda;
        const double *r1 = r0 + tda;
        const double *r2 = r1 + tda;
        const double *r3 = r2 + tda;
        double t0 = 0.0, t1 = 0.0, t2 = 0.0, t3 = 0.0;
        for (idx j = 0; j < n; ++j) {
            const double xj = x[j];
            t0 = t0 + r0[j] * xj;
            t1 = t1 + r1[j] * xj;
            t2 = t2 + r2[j] * xj;
            t3 = t3 + r3[j] * xj;
        }
        y[i] = y[i] + alpha * t0;
        y[i + 1] = y[i + 1] + alpha * t1;
        y[i + 2] = y[i + 2] + alpha * t2;
        y[i + 3] = y[i + 3] + alpha * t3;
    }
    for (; i < m; ++i) {
        const double *r = a + i * tda;
        double t = 0.0;
        for (idx j = 0; j < n; ++j) t = t + r[j] * x[j];
        y[i] = y[i] + alpha * t;
    }
}

// y_j := y_j + a(i,j)*(alpha*x_i) for each row i with x_i != 0, rows in
// ascending order. Up to four such rows are applied in one pass over y, each
// y_j receiving their terms in row order.
template <class X, class Y>
void gemv_axpy_rows(idx m, idx n, double alpha, const double *a, idx tda, X x, Y y) {
    const double *rows[4];
    double mult[4];
    int held = 0;
    for (idx i = 0; i < m; ++i) {
        const double xi = x[i];
        if (xi == 0.0) continue;
        rows[held] = a + i * tda;
        mult[held] = alpha * xi;
        if (++held < 4) continue;
        const double *r0 = rows[0], *r1 = rows[1], *r2 = rows[2], *r3 = rows[3];
        const double s0 = mult[0], s1 = mult[1], s2 = mult[2], s3 = mult[3];
        for (idx j = 0; j < n; ++j) {
            double v = y[j];
            v = v + r0[j] * s0;
            v = v + r1[j] * s1;
            v = v + r2[j] * s2;
            v = v + r3[j] * s3;
            y[j] = v;
        }
        held = 0;
    }
    for (int h = 0; h < held; ++h) {
        const double *r = rows[h];
        const double s = mult[h];
        for (idx j = 0; j < n; ++j) y[j] = y[j] + r[j] * s;
    }
}

// The symmetric product row by row over the stored triangle: each stored
// off-diagonal element serves for a(i,j) and a(j,i). pos(i,j) gives the
// position of a stored element; k bounds the band (n-1 for full matrices).
template <class Pos, class X, class Y>
void symv_rows(Integer uplo, idx n, idx k, double alpha, const double *a, Pos pos, X x, Y y) {
    for (idx i = 0; i < n; ++i) {
        const double t1 = alpha * x[i];
        double t2 = 0.0;
        if (uplo == Zor_Upper) {
            const idx jend = std::min(n - 1, i + k);
            for (idx j = i + 1; j <= jend; ++j) {
                const double aij = a[pos(i, j)];
                y[j] = y[j] + t1 * aij;
                t2 = t2 + aij * x[j];
            }
        } else {
            for (idx j = std::max<idx>(0, i - k); j < i; ++j) {
                const double aij = a[pos(i, j)];
                y[j] = y[j] + t1 * aij;
                t2 = t2 + aij * x[j];
            }
        }
        y[i] = (y[i] + t1 * a[pos(i, i)]) + alpha * t2;
    }
}

// The steps shared by the symmetric products after their checks.
template <class Pos>
void symv(Integer uplo, Integer n, idx k, double alpha, const double *a, Pos pos, const double *x,
          Integer incx, double beta, double *y, Integer incy) {
    if (n == 0 || (alpha == 0.0 && beta == 1.0)) return;
    with_vectors(x, n, incx, y, n, incy, [&](auto xv, auto yv) {
        if (beta != 1.0) scale_by_beta(n, beta, yv);
        if (alpha == 0.0) return;
        symv_rows(uplo, n, k, alpha, a, pos, xv, yv);
    });
}

// The packed symmetric product; the row-wise and column-ordered kernels
// share it (the column-ordered upper triangle is the row-wise lower one).
void spmv_rows(const char *name, Integer uplo, Integer n, double alpha, const double *ap,
               const double *x, Integer incx, double beta, double *y, Integer incy) {
    if (bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 6);
    if (incy == 0) return f06aaz(name, 9);
    const idx nn = n;
    if (uplo == Zor_Upper) {
        symv(uplo, n, nn - 1, alpha, ap, [nn](idx i, idx j) { return packed_upper_row(nn, i) + j; },
             x, incx, beta, y, incy);
    } else {
        symv(uplo, n, nn - 1, alpha, ap, [](idx i, idx j) { return packed_lower_row(i) + j; }, x,
             incx, beta, y, incy);
    }
}

}  // namespace
}  // namespace zor

using zor::idx;

extern "C" ZOR_API void f06pac(Zor_TransType trans, Integer m, Integer n, double alpha,
                               const double a[], Integer tda, const double x[], Integer incx,
                               double beta, double y[], Integer incy) {
    static const char name[] = "f06pac/dgemv";
    if (zor::bad_trans(trans)) return f06aaz(name, 1);
    if (m < 0) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 6);
    if (incx == 0) return f06aaz(name, 8);
    if (incy == 0) return f06aaz(name, 11);
    if (m == 0 || n == 0 || (alpha == 0.0 && beta == 1.0)) return;

    const bool notrans = trans == Zor_NoTrans;
    const Integer lenx = notrans ? n : m;
    const Integer leny = notrans ? m : n;
    zor::with_vectors(x, lenx, incx, y, leny, incy, [&](auto xv, auto yv) {
        if (beta != 1.0) zor::scale_by_beta(leny, beta, yv);
        if (alpha == 0.0) return;
        if (notrans) {
            zor::gemv_dot_rows(m, n, alpha, a, tda, xv, yv);
        } else {
            zor::gemv_axpy_rows(m, n, alpha, a, tda, xv, yv);
        }
    });
}

extern "C" ZOR_API void f06pbc(Zor_TransType trans, Integer m, Integer n, Integer kl, Integer ku,
                               double alpha, const double a[], Integer tda, const double x[],
                               Integer incx, double beta, double y[], Integer incy) {
    static const char name[] = "f06pbc/dgbmv";
    if (zor::bad_trans(trans)) return f06aaz(name, 1);
    if (m < 0) return f06aaz(name, 2);
    if (n < 0) return f06aaz(name, 3);
    if (kl < 0) return f06aaz(name, 4);
    if (ku < 0) return f06aaz(name, 5);
    if (static_cast<idx>(tda) < static_cast<idx>(kl) + ku + 1) return f06aaz(name, 8);
    if (incx == 0) return f06aaz(name, 10);
    if (incy == 0) return f06aaz(name, 13);
    if (m == 0 || n == 0 || (alpha == 0.0 && beta == 1.0)) return;

    const bool notrans = trans == Zor_NoTrans;
    const Integer lenx = notrans ? n : m;
    const Integer leny = notrans ? m : n;
    const idx last = static_cast<idx>(n) - 1;
    zor::with_vectors(x, lenx, incx, y, leny, incy, [&](auto xv, auto yv) {
        if (beta != 1.0) zor::scale_by_beta(leny, beta, yv);
        if (alpha == 0.0) return;
        for (idx i = 0; i < m; ++i) {
            const idx jbeg = std::max<idx>(0, i - kl);
            const idx jend = std::min<idx>(last, i + ku);
            // a(i,j) lies at row[j] for j inside the window.
            const idx shift = i * tda + kl - i;
            if (notrans) {
                double t = 0.0;
                for (idx j = jbeg; j <= jend; ++j) t = t + a[shift + j] * xv[j];
                yv[i] = yv[i] + alpha * t;
            } else {
                const double xi = xv[i];
                if (xi == 0.0) continue;
                const double t = alpha * xi;
                for (idx j = jbeg; j <= jend; ++j) yv[j] = yv[j] + a[shift + j] * t;
            }
        }
    });
}

extern "C" ZOR_API void f06pcc(Zor_UploType uplo, Integer n, double alpha, const double a[],
                               Integer tda, const double x[], Integer incx, double beta, double y[],
                               Integer incy) {
    static const char name[] = "f06pcc/dsymv";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 5);
    if (incx == 0) return f06aaz(name, 7);
    if (incy == 0) return f06aaz(name, 10);
    const idx ld = tda;
    zor::symv(uplo, n, static_cast<idx>(n) - 1, alpha, a, [ld](idx i, idx j) { return i * ld + j; },
              x, incx, beta, y, incy);
}

extern "C" ZOR_API void f06pdc(Zor_UploType uplo, Integer n, Integer k, double alpha,
                               const double a[], Integer tda, const double x[], Integer incx,
                               double beta, double y[], Integer incy) {
    static const char name[] = "f06pdc/dsbmv";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (k < 0) return f06aaz(name, 3);
    if (static_cast<idx>(tda) < static_cast<idx>(k) + 1) return f06aaz(name, 6);
    if (incx == 0) return f06aaz(name, 8);
    if (incy == 0) return f06aaz(name, 11);
    const idx ld = tda;
    const idx kk = k;
    if (uplo == Zor_Upper) {
        // Diagonal first, at position 0 of its row.
        zor::symv(uplo, n, kk, alpha, a, [ld](idx i, idx j) { return i * ld + j - i; }, x, incx,
                  beta, y, incy);
    } else {
        // Diagonal last, at position k of its row.
        zor::symv(uplo, n, kk, alpha, a, [ld, kk](idx i, idx j) { return i * ld + kk + j - i; }, x,
                  incx, beta, y, incy);
    }
}

extern "C" ZOR_API void f06pec(Zor_UploType uplo, Integer n, double alpha, const double ap[],
                               const double x[], Integer incx, double beta, double y[],
                               Integer incy) {
    zor::spmv_rows("f06pec/dspmv", uplo, n, alpha, ap, x, incx, beta, y, incy);
}

// Column by column: the upper triangle packed by columns is, element for
// element, the lower triangle packed by rows (and the other way round), and
// the column loops perform exactly the operations of the row loops of the
// exchanged triangle.
extern "C" ZOR_API void f06pef(Zor_UploType uplo, Integer n, double alpha, const double ap[],
                               const double x[], Integer incx, double beta, double y[],
                               Integer incy) {
    static const char name[] = "f06pef/dspmv";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    const Integer swapped = uplo == Zor_Upper ? Zor_Lower : Zor_Upper;
    zor::spmv_rows(name, swapped, n, alpha, ap, x, incx, beta, y, incy);
}
