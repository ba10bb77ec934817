// Triangles in packed storage (g02aax, g02aay, g02aaz): conversion between
// the column and row orders of an upper triangle, the product T^T T in
// place and the inverse in place.
//
// Positions (0-based): an upper triangle packed by columns holds (i, j),
// i <= j, at j(j+1)/2 + i, so column j's part above the diagonal is the j
// doubles from j(j+1)/2 and its diagonal is at j(j+3)/2; the leading
// triangle of order j is the first j(j+1)/2 doubles. A lower triangle
// packed by columns holds (i, j), i >= j, at j n - j(j-1)/2 + (i - j): the
// diagonal of column j is followed by the n-1-j elements below it, and the
// trailing triangle of order n-1-j starts at the next diagonal.
//
// The product and the inverse walk the columns from the end (upper) or the
// start (lower) so that every column is formed from a triangle that has not
// changed yet. They allocate nothing.
#include <cstddef>

#include "zorvane/f06.h"
#include "zorvane/g02.h"

namespace {

using std::size_t;

// Position of the diagonal of column j in an upper triangle packed by
// columns.
size_t upper_diagonal(size_t j) { return j * (j + 3) / 2; }

// Position of the diagonal of column j in a lower triangle of order n packed
// by columns.
size_t lower_diagonal(size_t j, size_t n) { return j * n - j * (j - 1) / 2; }

// The kernels' own value for the diagonal kind: any value other than
// Zor_NonUnitDiag means a unit diagonal.
Zor_DiagType kernel_diag(Zor_DiagType diag) { return diag == Zor_NonUnitDiag ? Zor_NonUnitDiag : Zor_UnitDiag; }

double sum_of_squares(size_t len, const double v[]) {
    double s = 0.0;
    for (size_t k = 0; k < len; ++k) s += v[k] * v[k];
    return s;
}

// Runs column(tri, kd, unit, diagonal, t, len, inner) for every column j
// of the triangle but the last one reached, in the order that reads each
// inner triangle before it changes: for an upper triangle from column n-1
// down to 1, t the j elements above the diagonal and inner the leading
// triangle of order j; for a lower one from column 0 up to n-2, t the
// n-1-j elements below the diagonal and inner the trailing triangle of
// that order. The remaining diagonal element (U(0,0), L(n-1,n-1)) is
// handed over last with len 0.
template <class Column>
void walk_columns(Zor_UploType uplo, Zor_DiagType diag, Integer n, double ap[], Column column) {
    if (n < 1) return;
    const bool unit = diag != Zor_NonUnitDiag;
    const Zor_DiagType kd = kernel_diag(diag);
    const auto un = static_cast<size_t>(n);
    if (uplo == Zor_Upper) {
        for (size_t j = un - 1; j >= 1; --j) column(Zor_Upper, kd, unit, ap[upper_diagonal(j)], ap + j * (j + 1) / 2, j, ap);
        column(Zor_Upper, kd, unit, ap[0], ap, 0, ap);
        return;
    }
    for (size_t j = 0; j + 1 < un; ++j) {
        const size_t dj = lower_diagonal(j, un), len = un - 1 - j;
        column(Zor_Lower, kd, unit, ap[dj], ap + dj + 1, len, ap + dj + 1 + len);
    }
    column(Zor_Lower, kd, unit, ap[un * (un + 1) / 2 - 1], ap, 0, ap);
}

}  // namespace

extern "C" ZOR_API void g02aax(Integer dir, Integer n, const double in[], double out[]) {
    if (n < 1 || (dir != 0 && dir != 1)) return;
    const auto un = static_cast<size_t>(n);
    size_t k = 0;
    if (dir == 0) {
        // out by rows: (i, j) taken from the column-packed position.
        for (size_t i = 0; i < un; ++i)
            for (size_t j = i; j < un; ++j) out[k++] = in[j * (j + 1) / 2 + i];
    } else {
        // out by columns: (i, j) taken from the row-packed position.
        for (size_t j = 0; j < un; ++j)
            for (size_t i = 0; i <= j; ++i) out[k++] = in[i * un - i * (i - 1) / 2 + (j - i)];
    }
}

extern "C" ZOR_API void g02aay(Zor_UploType uplo, Zor_DiagType diag, Integer n, double ap[]) {
    // Column j: the diagonal becomes T(j,j)^2 + t't, then t := T_j^T t.
    walk_columns(uplo, diag, n, ap, [](Zor_UploType tri, Zor_DiagType kd, bool unit, double &d, double t[],
                                        std::size_t len, const double inner[]) {
        d = (unit ? 1.0 : d * d) + sum_of_squares(len, t);
        f06phf(tri, Zor_Trans, kd, static_cast<Integer>(len), inner, t, 1);
    });
}

extern "C" ZOR_API void g02aaz(Zor_UploType uplo, Zor_DiagType diag, Integer n, double ap[]) {
    // Column j: the diagonal becomes its reciprocal, then t := -T_j^-1 t / T(j,j).
    walk_columns(uplo, diag, n, ap, [](Zor_UploType tri, Zor_DiagType kd, bool unit, double &d, double t[],
                                        std::size_t len, const double inner[]) {
        const double r = unit ? 1.0 : 1.0 / d;
        d = r;
        f06edc(static_cast<Integer>(len), -r, t, 1);
        f06plf(tri, Zor_NoTrans, kd, static_cast<Integer>(len), inner, t, 1);
    });
}
