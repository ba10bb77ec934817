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
    if (n < 1) return;
    const bool unit = diag != Zor_NonUnitDiag;
    const Zor_DiagType kd = kernel_diag(diag);
    const auto un = static_cast<size_t>(n);
    if (uplo == Zor_Upper) {
        for (size_t j = un - 1; j >= 1; --j) {
            double *u = ap + j * (j + 1) / 2;
            double &d = ap[upper_diagonal(j)];
            d = (unit ? 1.0 : d * d) + sum_of_squares(j, u);
            f06phf(Zor_Upper, Zor_Trans, kd, static_cast<Integer>(j), ap, u, 1);
        }
        ap[0] = unit ? 1.0 : ap[0] * ap[0];
    } else {
        for (size_t j = 0; j + 1 < un; ++j) {
            const size_t dj = lower_diagonal(j, un);
            const size_t len = un - 1 - j;
            double *l = ap + dj + 1;
            ap[dj] = (unit ? 1.0 : ap[dj] * ap[dj]) + sum_of_squares(len, l);
            f06phf(Zor_Lower, Zor_Trans, kd, static_cast<Integer>(len), ap + dj + 1 + len, l, 1);
        }
        double &last = ap[un * (un + 1) / 2 - 1];
        last = unit ? 1.0 : last * last;
    }
}

extern "C" ZOR_API void g02aaz(Zor_UploType uplo, Zor_DiagType diag, Integer n, double ap[]) {
    if (n < 1) return;
    const bool unit = diag != Zor_NonUnitDiag;
    const Zor_DiagType kd = kernel_diag(diag);
    const auto un = static_cast<size_t>(n);
    if (uplo == Zor_Upper) {
        for (size_t j = un - 1; j >= 1; --j) {
            double *u = ap + j * (j + 1) / 2;
            double &dj = ap[upper_diagonal(j)];
            const double d = unit ? 1.0 : 1.0 / dj;
            dj = d;
            f06edc(static_cast<Integer>(j), -d, u, 1);
            f06plf(Zor_Upper, Zor_NoTrans, kd, static_cast<Integer>(j), ap, u, 1);
        }
        ap[0] = unit ? 1.0 : 1.0 / ap[0];
    } else {
        for (size_t j = 0; j + 1 < un; ++j) {
            const size_t dpos = lower_diagonal(j, un);
            const size_t len = un - 1 - j;
            double *l = ap + dpos + 1;
            const double d = unit ? 1.0 : 1.0 / ap[dpos];
            ap[dpos] = d;
            f06edc(static_cast<Integer>(len), -d, l, 1);
            f06plf(Zor_Lower, Zor_NoTrans, kd, static_cast<Integer>(len), ap + dpos + 1 + len, l, 1);
        }
        double &last = ap[un * (un + 1) / 2 - 1];
        last = unit ? 1.0 : 1.0 / last;
    }
}
