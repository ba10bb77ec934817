// Real rank-one and rank-two updates: general (row-major), symmetric full,
// symmetric packed by rows and by columns.
//
// Every update runs row by row (column by column for the column-ordered
// packed twin) and skips a row whose multiplier is zero without reading it.
#include "kernels/matrix_operands.h"
#include "zorvane/f06.h"

namespace zor {
namespace {

// A(i,j) := A(i,j) + x_j*(alpha*x_i) over the triangle uplo names, rows in
// ascending order, row i starting at a[row(i)] (so A(i,j) is a[row(i) + j]).
template <class Row>
void syr_rows(Integer uplo, Integer n, double alpha, const double *x, Integer incx, double *a,
              Row row) {
    with_vector(x, n, incx, [&](auto xv) {
        for (idx i = 0; i < n; ++i) {
            const double xi = xv[i];
            if (xi == 0.0) continue;
            const double t = alpha * xi;
            double *r = a + row(i);
            if (uplo == Zor_Upper) {
                for (idx j = i; j < n; ++j) r[j] = r[j] + xv[j] * t;
            } else {
                for (idx j = 0; j <= i; ++j) r[j] = r[j] + xv[j] * t;
            }
        }
    });
}

// A(i,j) := (A(i,j) + x_j*(alpha*y_i)) + y_j*(alpha*x_i) over the named
// triangle; a row is skipped only when both x_i and y_i are zero.
template <class Row>
void syr2_rows(Integer uplo, Integer n, double alpha, const double *x, Integer incx,
               const double *y, Integer incy, double *a, Row row) {
    with_vectors(x, n, incx, y, n, incy, [&](auto xv, auto yv) {
        for (idx i = 0; i < n; ++i) {
            const double xi = xv[i], yi = yv[i];
            if (xi == 0.0 && yi == 0.0) continue;
            const double t1 = alpha * yi;
            const double t2 = alpha * xi;
            double *r = a + row(i);
            const idx jbeg = uplo == Zor_Upper ? i : 0;
            const idx jend = uplo == Zor_Upper ? idx{n} - 1 : i;
            for (idx j = jbeg; j <= jend; ++j) r[j] = (r[j] + xv[j] * t1) + yv[j] * t2;
        }
    });
}

// The packed rank-one update by rows under a given name: the column-ordered
// twin runs it on the exchanged triangle.
void spr_rows(const char *name, Integer uplo, Integer n, double alpha, const double *x,
              Integer incx, double *ap) {
    if (bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 5);
    if (n == 0 || alpha == 0.0) return;
    const idx nn = n;
    if (uplo == Zor_Upper) {
        syr_rows(uplo, n, alpha, x, incx, ap, [nn](idx i) { return packed_upper_row(nn, i); });
    } else {
        syr_rows(uplo, n, alpha, x, incx, ap, [](idx i) { return packed_lower_row(i); });
    }
}

}  // namespace
}  // namespace zor

using zor::idx;

extern "C" ZOR_API void f06pmc(Integer m, Integer n, double alpha, const double x[], Integer incx,
                               const double y[], Integer incy, double a[], Integer tda) {
    static const char name[] = "f06pmc/dger";
    if (m < 0) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 5);
    if (incy == 0) return f06aaz(name, 7);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 9);
    if (m == 0 || n == 0 || alpha == 0.0) return;
    zor::with_vectors(x, m, incx, y, n, incy, [&](auto xv, auto yv) {
        for (idx i = 0; i < m; ++i) {
            const double xi = xv[i];
            if (xi == 0.0) continue;
            const double t = alpha * xi;
            double *r = a + i * tda;
            for (idx j = 0; j < n; ++j) r[j] = r[j] + yv[j] * t;
        }
    });
}

extern "C" ZOR_API void f06ppc(Zor_UploType uplo, Integer n, double alpha, const double x[],
                               Integer incx, double a[], Integer tda) {
    static const char name[] = "f06ppc/dsyr";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 5);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 7);
    if (n == 0 || alpha == 0.0) return;
    const idx ld = tda;
    zor::syr_rows(uplo, n, alpha, x, incx, a, [ld](idx i) { return i * ld; });
}

extern "C" ZOR_API void f06pqc(Zor_UploType uplo, Integer n, double alpha, const double x[],
                               Integer incx, double ap[]) {
    zor::spr_rows("f06pqc/dspr", uplo, n, alpha, x, incx, ap);
}

// Column by column: the upper triangle packed by columns is the lower one
// packed by rows, and the column loops are the row loops of that triangle.
// Reports go out under the row-wise twin's name, padded with two blanks.
extern "C" ZOR_API void f06pqf(Zor_UploType uplo, Integer n, double alpha, const double x[],
                               Integer incx, double ap[]) {
    static const char name[] = "f06pqc/dspr  ";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    const Integer swapped = uplo == Zor_Upper ? Zor_Lower : Zor_Upper;
    zor::spr_rows(name, swapped, n, alpha, x, incx, ap);
}

extern "C" ZOR_API void f06prc(Zor_UploType uplo, Integer n, double alpha, const double x[],
                               Integer incx, const double y[], Integer incy, double a[],
                               Integer tda) {
    static const char name[] = "f06prc/dsyr2";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 5);
    if (incy == 0) return f06aaz(name, 7);
    if (tda < zor::min_trailing(n)) return f06aaz(name, 9);
    if (n == 0 || alpha == 0.0) return;
    const idx ld = tda;
    zor::syr2_rows(uplo, n, alpha, x, incx, y, incy, a, [ld](idx i) { return i * ld; });
}

extern "C" ZOR_API void f06psc(Zor_UploType uplo, Integer n, double alpha, const double x[],
                               Integer incx, const double y[], Integer incy, double ap[]) {
    static const char name[] = "f06psc/dspr2";
    if (zor::bad_uplo(uplo)) return f06aaz(name, 1);
    if (n < 0) return f06aaz(name, 2);
    if (incx == 0) return f06aaz(name, 5);
    if (incy == 0) return f06aaz(name, 7);
    if (n == 0 || alpha == 0.0) return;
    const idx nn = n;
    if (uplo == Zor_Upper) {
        zor::syr2_rows(uplo, n, alpha, x, incx, y, incy, ap,
                       [nn](idx i) { return zor::packed_upper_row(nn, i); });
    } else {
        zor::syr2_rows(uplo, n, alpha, x, incx, y, incy, ap,
                       [](idx i) { return zor::packed_lower_row(i); });
    }
}
