// Minimal-norm solution of an upper triangular band least-squares system
// whose small diagonal elements make it numerically rank deficient (e02ddy).
//
// R(i, j), 0 <= i <= j <= i+w-1 (0-based), is held at (w-1+i-j)*L + j: band
// row w-1 the diagonal, a step of 1-L along a row, of -L up a column. Only
// elements inside the matrix are read or written.
//
// The rows with diagonal <= tol are eliminated into the rows below them
// (their residual goes to sq); the retained rows B, of full row rank, are
// compacted and reduced by rotations from the right, B Q = [T 0], so that
// B B^T = T T^T and the minimal-norm solution is B^T (T T^T)^{-1} g.
// sq ends as |R c - g|^2 for the R and g given: the residual of each
// deficient row left over by its elimination, the last row's (its whole
// right-hand side) included, plus what the solution leaves in those rows.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "zorvane/e02.h"
#include "zorvane/f06.h"

namespace {

// The rotation that takes the pivot p into the diagonal element *d: the
// generator gets the magnitudes, cos carries the sign of d, sin that of p.
void rotation_into(double p, double *d, double *cos, double *sin) {
    double a = std::fabs(*d), b = std::fabs(p), c = 0.0, s = 0.0;
    f06aac(&a, &b, &c, &s);
    *cos = *d > 0.0 ? c : -c;
    *sin = p > 0.0 ? s : -s;
    *d = a;
}

struct Band {
    double *a;
    std::int64_t w, len;
    double &at(std::int64_t i, std::int64_t j) const { return a[(w - 1 + i - j) * len + j]; }
};

}  // namespace

extern "C" ZOR_API void e02ddy(double band[], double rhs[], Integer n, Integer w, Integer L, double tol,
                               double coef[], double *sq, Integer *rank, double wband[], double wrhs[],
                               double wrow[]) {
    const std::int64_t nn = n, ww = w, ld = L;
    const Band R{band, ww, ld};
    const Band T{wband, ww, nn};
    const auto retained = [&](std::int64_t i) { return R.at(i, i) > tol; };

    // Row elimination: a deficient row, its diagonal dropped, is rotated into
    // the rows below; what is left of its right-hand side adds to sq.
    double sum = 0.0;
    std::int64_t deficient = 0;
    for (std::int64_t i = 0; i < nn; ++i) {
        if (retained(i)) continue;
        ++deficient;
        double y = rhs[i];
        for (std::int64_t l = 0; l + 1 < ww; ++l) wrow[l] = i + 1 + l < nn ? R.at(i, i + 1 + l) : 0.0;
        wrow[ww - 1] = 0.0;
        for (std::int64_t i1 = i + 1; i1 < nn; ++i1) {
            const std::int64_t i2 = std::min<std::int64_t>(nn - 1 - i1, ww - 1);
            if (wrow[0] != 0.0) {
                double c = 0.0, s = 0.0;
                rotation_into(wrow[0], &R.at(i1, i1), &c, &s);
                f06epc(1, &y, 1, &rhs[i1], 1, c, -s);
                if (i2 > 0)
                    f06epc(static_cast<Integer>(i2), wrow + 1, 1, &R.at(i1, i1 + i2),
                           static_cast<Integer>(1 - ld), c, -s);
            }
            for (std::int64_t l = 0; l < i2; ++l) wrow[l] = wrow[l + 1];
            wrow[i2] = 0.0;
        }
        sum += y * y;
    }
    const std::int64_t nr = nn - deficient;
    *rank = static_cast<Integer>(nr);

    // Compaction of the retained rows and columns into T (row length n).
    for (std::int64_t k = 0; k < nn * ww; ++k) wband[k] = 0.0;
    for (std::int64_t i = 0, ii = 0; i < nn; ++i) {
        if (!retained(i)) continue;
        wrhs[ii] = rhs[i];
        T.at(ii, ii) = R.at(i, i);
        std::int64_t jj = ii;
        for (std::int64_t j = i - 1; j >= i - std::min<std::int64_t>(i, ww - 1); --j)
            if (retained(j)) T.at(--jj, ii) = R.at(j, i);
        ++ii;
    }

    // Column elimination: the column of each deficient unknown, restricted
    // to the retained rows above it, is rotated into T from the right.
    for (std::int64_t i = 0, ii = 0; i < nn; ++i) {
        if (retained(i)) {
            ++ii;
            continue;
        }
        if (ii == 0) continue;
        std::int64_t k = 0;
        for (std::int64_t j = i - 1; j >= i - std::min<std::int64_t>(i, ww - 1); --j)
            if (retained(j)) wrow[k++] = R.at(j, i);
        for (; k < ww; ++k) wrow[k] = 0.0;
        for (std::int64_t jc = ii - 1; jc >= 0; --jc) {
            const std::int64_t j1 = std::min<std::int64_t>(jc, ww - 1);
            if (wrow[0] != 0.0) {
                double c = 0.0, s = 0.0;
                rotation_into(wrow[0], &T.at(jc, jc), &c, &s);
                if (j1 > 0)
                    f06epc(static_cast<Integer>(j1), wrow + 1, 1, &T.at(jc - j1, jc),
                           static_cast<Integer>(-nn), c, -s);
            }
            for (std::int64_t l = 0; l < j1; ++l) wrow[l] = wrow[l + 1];
            wrow[j1] = 0.0;
        }
    }

    // z' = (T T^T)^{-1} g by two band solves in place.
    if (nr > 0) {
        const Integer r = static_cast<Integer>(nr);
        f06pkf(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, r, w - 1, wband, n, wrhs, 1);
        f06pkf(Zor_Upper, Zor_Trans, Zor_NonUnitDiag, r, w - 1, wband, n, wrhs, 1);
    }

    // coef = B^T z': column i of the retained rows against z'.
    for (std::int64_t i = 0, k = -1; i < nn; ++i) {
        if (retained(i)) ++k;
        double v = 0.0;
        for (std::int64_t ij = i, kk = k; ij >= i - std::min<std::int64_t>(i + 1, ww) + 1; --ij) {
            if (!retained(ij)) continue;
            v += R.at(ij, i) * wrhs[kk];
            --kk;
        }
        coef[i] = v;
    }

    // The residual growth of the deficient rows, with R and g after the row
    // elimination.
    for (std::int64_t i = 0; i < nn; ++i) {
        if (retained(i)) continue;
        double store = rhs[i];
        for (std::int64_t l = 1; l <= std::min<std::int64_t>(nn - 1 - i, ww - 1); ++l)
            store -= R.at(i, i + l) * coef[i + l];
        const double t = R.at(i, i) * coef[i];
        sum += t * (t - 2.0 * store);
    }
    *sq = sum;
}
