// Crout LU factorisation of a real square matrix with partial pivoting on
// implicitly scaled rows (f03afc), the solve with its factors (f04ajc) and
// the one-call solver built from the two (f04arc).
//
// Method. Row i is given the scale s_i = 1/||row i||_2 of the matrix as
// passed; the pivot of column k is the candidate of largest |a_ik| s_i, so
// that rows of very different size compete fairly, but the matrix itself is
// never scaled. A scaled pivot below 8 eps marks the matrix singular. The
// factors are formed in Crout order: column k+1 of U by a forward
// substitution with the finished part of L, then column k+1 of L by one
// matrix-vector product. Row interchanges move whole rows, so P A = L U with
// L (its diagonal included) in the lower triangle and the unit upper
// triangular U above it.
//
// The column-by-column loops (factor_by_columns) define every element:
// element (i, j) of U is
//     t := a_ij;  t := t - l_im*u_mj for m = 0 .. i-1;  u_ij := t / l_ii,
// element (i, j) of L (i >= j) is
//     t := +0.0;  t := t + l_im*u_mj for m = 0 .. j-1;  l_ij := a_ij + (-1)*t,
// each with the rows as the interchanges up to step j-1 left them. The
// blocked form (factor_by_panels) forms the same chains, term by term in the
// same order, many at a time, for a panel of columns C0 .. C1-1:
//   - rows 0 .. C0-1 are final before the panel (later interchanges move
//     only rows from C0 on), so their elements of U in the panel are one
//     triangular solve with many right-hand sides;
//   - for the rows from C0 on, the terms m < C0 of the L chains are one
//     product, carried in a work panel whose rows move with the
//     interchanges; a row that a pivot brings up into the panel becomes a
//     row of U there, and its U chains are formed whole once its place is
//     final;
//   - inside the panel the L chains take their terms m = C0, C0+1, ... one
//     rank-one step at a time, as soon as row m of U is known.
// A column right of the pivot column is written only when its turn comes, so
// a factorisation stopped by a small pivot leaves it as the loops do:
// interchanged, otherwise untouched. Every NaN these chains can meet is made
// by them (a NaN in the matrix stops the factorisation before the first
// step), so all of them are the one default NaN and the order of the
// operands of a product cannot show.
#include <algorithm>
#include <cmath>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/crout_tiles.h"
#include "linalg/factor_common.h"
#include "zorvane/f03.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"
#include "zorvane/p01.h"
#include "zorvane/x02.h"

namespace {

using zor::linalg::idx;

// Columns of one panel of the blocked form (a multiple of the tiles' column
// step), and the order from which it is taken.
constexpr idx kPanel = 16;

// The determinant so far, as d1 * 2^exponent.
struct Det {
    double d1 = 1.0;
    Integer exponent = 0;
};

// The pivot step of column k: choice, interchange of the whole rows,
// determinant and the test for a singular matrix. Returns the pivot row, or
// -1 when the factorisation stops here (det then holds the failing pivot,
// unnormalised).
Integer pivot_step(const zor::Matrix<double> &A, Integer n, Integer k, double *s,
                   Integer pivot[], double eps, Det &det) {
    double best = 0.0;
    Integer p = k;
    for (Integer i = k; i < n; ++i) {
        const double v = std::fabs(A(i, k) * s[i]);
        if (v > best) {
            best = v;
            p = i;
        }
    }
    if (p != k) {
        det.d1 = -det.d1;
        double *rk = A.row(k);
        double *rp = A.row(p);
        for (Integer j = 0; j < n; ++j) {
            const double t = rk[j];
            rk[j] = rp[j];
            rp[j] = t;
        }
        s[p] = s[k];
    }
    pivot[k] = p + 1;
    det.d1 = A(k, k) * det.d1;
    if (best < 8.0 * eps) return -1;
    zor::linalg::normalise_det(det.d1, det.exponent);
    return p;
}

// The defining loops: after the pivot step of column k, column k+1 of U by a
// forward substitution and column k+1 of L by one matrix-vector product.
bool factor_by_columns(double a[], Integer tda, Integer n, double *s, Integer pivot[],
                       double eps, Det &det) {
    const zor::Matrix<double> A(a, tda);
    for (Integer k = 0; k < n; ++k) {
        if (pivot_step(A, n, k, s, pivot, eps, det) < 0) return false;
        if (k + 1 < n) {
            double *u = A.ptr(0, k + 1);
            f06pjc(Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, k + 1, a, tda, u, tda);
            f06pac(Zor_NoTrans, n - k - 1, k + 1, -1.0, A.row(k + 1), tda, u, tda, 1.0,
                   A.ptr(k + 1, k + 1), tda);
        }
    }
    return true;
}

// The blocked form (see the opening comment). work holds 2*n*kPanel
// doubles: the panel's rows of U (row i for row i of the matrix) and the
// L chains of the rows from C0 on (row i - C0 for row i).
bool factor_by_panels(double a[], Integer tda, Integer n, double *s, Integer pivot[],
                      double eps, Det &det, double *work) {
    using zor::linalg::CroutChainArgs;
    using zor::linalg::kCroutColumnStep;
    const zor::Matrix<double> A(a, tda);
    const zor::linalg::CroutTiles &tiles = zor::linalg::kCroutTiles.in_use();
    const idx nn = n;
    double *const up = work;                // U(i, C0 + j) at up[i*kPanel + j]
    double *const lt = work + nn * kPanel;  // chain of (C0 + i, C0 + j) at lt[i*kPanel + j]
    std::fill(work, work + 2 * nn * kPanel, 0.0);
    auto U = [&](idx i, idx j) -> double & { return up[i * kPanel + j]; };
    auto T = [&](idx i, idx j) -> double & { return lt[i * kPanel + j]; };
    // c(r, j) -/+= q(r, l)*p(l, j) over l < kk for r < rows, j < cols.
    auto chains = [](void (*run)(const CroutChainArgs &), idx rows, idx cols, idx kk,
                     const double *q, idx ldq, const double *p, double *c) {
        if (rows <= 0 || kk <= 0 || cols <= 0) return;
        run(CroutChainArgs{rows, cols, kk, q, ldq, p, kPanel, c, kPanel});
    };
    // Row m of U for the panel's columns from j0 on (j0 a multiple of the
    // column step): the whole chain from a_mj, then the division.
    auto u_row = [&](idx m, idx c0, idx j0, idx width) {
        for (idx j = j0; j < width; ++j) U(m, j) = A(m, c0 + j);
        chains(tiles.sub, 1, width - j0, m, A.row(m), tda, &U(0, j0), &U(m, j0));
        tiles.divide(width - j0, &U(m, j0), A(m, m));
    };
    // The panel's finished columns c0 .. c_end-1 of U into the matrix, row
    // by row (row i holds U in the columns right of i).
    auto write_u = [&](idx c0, idx c_end) {
        for (idx i = 0; i + 1 < c_end; ++i)
            for (idx c = std::max(c0, i + 1); c < c_end; ++c) A(i, c) = U(i, c - c0);
    };
    const idx ld = tda;
    for (idx c0 = 0; c0 < nn; c0 += kPanel) {
        const idx width = std::min(kPanel, nn - c0);
        // Rows 0 .. c0-1 of U: blocks of rows, each taking the terms of the
        // rows above it in one product, then its own triangle row by row.
        constexpr idx kRows = 64;
        for (idx i0 = 0; i0 < c0; i0 += kRows) {
            const idx i1 = std::min(c0, i0 + kRows);
            for (idx i = i0; i < i1; ++i)
                for (idx j = 0; j < width; ++j) U(i, j) = A(i, c0 + j);
            chains(tiles.sub, i1 - i0, width, i0, A.row(i0), ld, &U(0, 0), &U(i0, 0));
            for (idx i = i0; i < i1; ++i) {
                chains(tiles.sub, 1, width, i - i0, A.ptr(i, i0), ld, &U(i0, 0), &U(i, 0));
                tiles.divide(width, &U(i, 0), A(i, i));
            }
        }
        // The L chains of the rows from c0 on over the terms m < c0.
        std::fill(lt, lt + (nn - c0) * kPanel, 0.0);
        chains(tiles.add, nn - c0, width, c0, A.row(c0), ld, &U(0, 0), &T(0, 0));
        for (idx c = c0; c < c0 + width; ++c) {
            const idx j = c - c0;
            if (c > c0) {
                // Row m = c-1 is final: its row of U, then its terms of the
                // L chains of the columns from c on.
                const idx m = c - 1;
                const idx js = j / kCroutColumnStep * kCroutColumnStep;
                u_row(m, c0, js, width);
                chains(tiles.add, nn - c, width - js, 1, A.ptr(c, m), ld, &U(m, js),
                       &T(c - c0, js));
            }
            // Column c of L now; its part in U goes into the matrix with the
            // panel's (rows above c are final and no longer interchanged).
            if (c > 0)
                for (idx i = c; i < nn; ++i) A(i, c) = A(i, c) + -1.0 * T(i - c0, j);
            const Integer p = pivot_step(A, n, static_cast<Integer>(c), s, pivot, eps, det);
            if (p < 0) {
                write_u(c0, c + 1);
                return false;
            }
            if (p != c) std::swap_ranges(&T(c - c0, 0), &T(c - c0, 0) + kPanel, &T(p - c0, 0));
        }
        write_u(c0, c0 + width);
    }
    return true;
}

}  // namespace

extern "C" ZOR_API void f03afc(Integer n, double a[], Integer tda, Integer pivot[], double *d1,
                               Integer *id, ZorError *fail) {
    static const char *const name = "f03afc";
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    zor::Buffer<double> s(zor::linalg::count(n));
    if (!s.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    const double eps = x02ajc();
    for (Integer i = 0; i < n; ++i) {
        s[i] = 0.0;
        pivot[i] = 0;
    }
    const zor::Matrix<double> A(a, tda);
    // Each row summed in column order.
    for (Integer j = 0; j < n; ++j)
        for (Integer i = 0; i < n; ++i) s[i] += A(i, j) * A(i, j);
    for (Integer i = 0; i < n; ++i) {
        s[i] = zor::linalg::reciprocal_row_norm(n, A.row(i), 1, s[i]);
        if (!(s[i] > 0.0)) {  // a zero row, or a row holding NaN
            zor::report(fail, name, ZE_SINGULAR);
            return;
        }
    }

    // The blocked form needs a work panel; without it the loops give the
    // same factors.
    Det det;
    zor::Buffer<double> work(2 * zor::linalg::count(n) * static_cast<std::size_t>(kPanel));
    const bool done = work.ok()
                          ? factor_by_panels(a, tda, n, s.data(), pivot, eps, det, work.data())
                          : factor_by_columns(a, tda, n, s.data(), pivot, eps, det);
    *d1 = det.d1;
    *id = det.exponent;
    if (!done) {
        // The failing pivot is part of d1, which is left unnormalised.
        zor::report(fail, name, ZE_SINGULAR);
        return;
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f04ajc(Integer n, Integer nrhs, const double a[], Integer tda,
                               const Integer pivot[], double b[], Integer tdb, ZorError *fail) {
    static const char *const name = "f04ajc";
    zor::clear_code(fail);
    if (!zor::linalg::check_system(fail, name, n, tda, nrhs, tdb)) return;
    const zor::Matrix<double> B(b, tdb);
    // The interchanges in the order the factorisation made them.
    for (Integer i = 0; i < n; ++i) {
        const Integer p = pivot[i] - 1;
        if (p == i) continue;
        double *ri = B.row(i);
        double *rp = B.row(p);
        for (Integer j = 0; j < nrhs; ++j) {
            const double t = ri[j];
            ri[j] = rp[j];
            rp[j] = t;
        }
    }
    zor::linalg::solve_columns_rescued(n, nrhs, b, tdb, [&](double *column) {
        f06pjc(Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n, a, tda, column, tdb);
        f06pjc(Zor_Upper, Zor_NoTrans, Zor_UnitDiag, n, a, tda, column, tdb);
    });
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}

extern "C" ZOR_API void f04arc(Integer n, double a[], Integer tda, const double b[], double x[],
                               ZorError *fail) {
    static const char *const name = "f04arc";
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    // x holds b from here on, also when the pivot vector cannot be had.
    for (Integer i = 0; i < n; ++i) x[i] = b[i];
    zor::Buffer<Integer> pivot(zor::linalg::count(n));
    if (!pivot.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double d1;
    Integer id;
    ZorError inner = zor::quiet_record();
    f03afc(n, a, tda, pivot.data(), &d1, &id, &inner);
    if (inner.code != ZE_NOERROR) {
        // No solve after a failed factorisation: the pivot vector may not
        // have been written.
        zor::report(fail, name, inner.code == ZE_ALLOC_FAIL ? ZE_ALLOC_FAIL : ZE_SINGULAR);
        return;
    }
    inner = zor::quiet_record();
    f04ajc(n, 1, a, tda, pivot.data(), x, 1, &inner);
    if (!zor::linalg::rescue_overflowed_solve(n, b, 1, x, 1, [&] {
            f04ajc(n, 1, a, tda, pivot.data(), x, 1, &inner);
        })) {
        zor::report(fail, name, ZE_SINGULAR);
        return;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}
