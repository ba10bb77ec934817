// Square-root covariance Kalman filter steps: the general step and the one
// for a time-invariant system in lower observer Hessenberg form.
//
// Both triangularise a pre-array W of p+n rows by Householder reflections
// of its columns and read H^1/2 (rows 0..p-1, columns 0..p-1), G (rows p..,
// columns 0..p-1) and S_new (rows p.., columns p..p+n-1) from the result.
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/report.h"
#include "statespace/finite_parts.h"
#include "zorvane/f06.h"
#include "zorvane/g13.h"
#include "zorvane/x02.h"

namespace {

using Idx = std::int64_t;

struct CovarianceArgs {
    Integer n, m, p;
    double *s;
    Integer tds;
    const double *a;
    Integer tda;
    const double *b;
    Integer tdb;
    const double *q;
    Integer tdq;
    const double *c;
    Integer tdc;
    const double *r;
    Integer tdr;
    double *k;
    Integer tdk;
    double *h;
    Integer tdh;
    double tol;
};

bool checks(const char *name, const CovarianceArgs &x, ZorError *fail) {
    if (x.n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", x.n);
    } else if (x.m < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "1", "m", x.m);
    } else if (x.p < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "p", "1", "p", x.p);
    } else if (x.tds < x.n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tds", x.tds, "n", x.n, "tds", "n");
    } else if (x.tda < x.n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", x.tda, "n", x.n, "tda", "n");
    } else if (x.tdb < x.m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdb", x.tdb, "m", x.m, "tdb", "m");
    } else if (x.tdc < x.n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdc", x.tdc, "n", x.n, "tdc", "n");
    } else if (x.tdr < x.p) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdr", x.tdr, "p", x.p, "tdr", "p");
    } else if (x.q != nullptr && x.tdq < x.m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdq", x.tdq, "m", x.m, "tdq", "m");
    } else if (x.k != nullptr && x.tdk < x.p) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdk", x.tdk, "p", x.p, "tdk", "p");
    } else if (x.k != nullptr && x.h == nullptr) {
        zor::report(fail, name, ZE_NULL_ARRAY, "h");
    } else if (x.k != nullptr && x.tdh < x.p) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdh", x.tdh, "p", x.p, "tdh", "p");
    } else {
        return true;
    }
    return false;
}

// The bound below which the reciprocal condition number of H^1/2 counts as
// singular; the caller's tol matters only when the gain is wanted.
double covariance_tolerance(const CovarianceArgs &x) {
    const double pp = static_cast<double>(x.p);
    double tol_e = pp * pp * x02ajc();
    if (x.k != nullptr && x.tol > tol_e) tol_e = x.tol;
    return tol_e;
}

// Columns from col0 of W (rows p..p+n-1): b times the lower triangle of q,
// or b alone.
void put_bq(const CovarianceArgs &x, double *w, Integer ldw, Integer col0) {
    double *dst = &w[Idx{x.p} * ldw + col0];
    if (x.q == nullptr) {
        for (Integer i = 0; i < x.n; ++i)
            for (Integer j = 0; j < x.m; ++j) dst[Idx{i} * ldw + j] = x.b[Idx{i} * x.tdb + j];
        return;
    }
    for (Integer j = 0; j < x.m; ++j)
        f06pac(Zor_NoTrans, x.n, x.m - j, 1.0, &x.b[j], x.tdb, &x.q[Idx{j} * x.tdq + j], x.tdq, 0.0,
               &dst[j], ldw);
}

// Writes S_new and, when the gain is wanted, tests H^1/2 and writes h and k.
void finish(const char *name, const CovarianceArgs &x, const double *w, Integer ldw,
            double tol_e, ZorError *fail) {
    const Integer n = x.n, p = x.p;
    for (Integer j = 0; j < n; ++j)
        for (Integer i = j; i < n; ++i) x.s[Idx{i} * x.tds + j] = w[Idx{p + i} * ldw + p + j];
    if (x.k != nullptr) {
        double rcond = 0.0;
        Integer ifail = 0;
        g13exy(1, p, w, ldw, &rcond, &ifail);
        if (ifail == 2) {
            zor::report(fail, name, ZE_ALLOC_FAIL);
            return;
        }
        if (ifail != 0 || rcond < tol_e) {
            zor::report(fail, name, ZE_MAT_SINGULAR, "sqrt(H)");
            return;
        }
        for (Integer i = 0; i < p; ++i)
            for (Integer j = 0; j <= i; ++j) x.h[Idx{i} * x.tdh + j] = w[Idx{i} * ldw + j];
        // K = G H^-1/2: each row g of G gives the row z with (H^1/2)^T z^T = g^T.
        for (Integer i = 0; i < n; ++i) {
            double *krow = &x.k[Idx{i} * x.tdk];
            for (Integer j = 0; j < p; ++j) krow[j] = w[Idx{p + i} * ldw + j];
            f06pjc(Zor_Lower, Zor_Trans, Zor_NonUnitDiag, p, w, ldw, krow, 1);
        }
    }
    zor::report_success(fail, name);
}

// The data checks after the argument checks: a NaN or infinite element of
// the part of s, a, b, q, c or r the step reads is ZE_BAD_PARAM naming the
// matrix, with nothing written. The condensed step reads a only up to its
// p-th super-diagonal and c only on and below its diagonal.
bool finite_data(const char *name, const CovarianceArgs &x, bool condensed, ZorError *fail) {
    using zor::statespace::band_finite;
    const Integer n = x.n, m = x.m, p = x.p;
    const char *bad = nullptr;
    if (!band_finite(x.s, n, n, x.tds, n, 0)) {
        bad = "s";
    } else if (!band_finite(x.a, n, n, x.tda, n, condensed ? p : n)) {
        bad = "a";
    } else if (!band_finite(x.b, n, m, x.tdb, n, m)) {
        bad = "b";
    } else if (x.q != nullptr && !band_finite(x.q, m, m, x.tdq, m, 0)) {
        bad = "q";
    } else if (!band_finite(x.c, p, n, x.tdc, p, condensed ? 0 : n)) {
        bad = "c";
    } else if (!band_finite(x.r, p, p, x.tdr, p, 0)) {
        bad = "r";
    }
    if (bad == nullptr) return true;
    zor::report(fail, name, ZE_BAD_PARAM, bad);
    return false;
}

// The checks, then W of p+n rows and p+m+n columns, cleared and holding the
// lower triangle of r in its first p columns; false after a report.
bool start(const char *name, const CovarianceArgs &x, bool condensed, zor::Scratch<double> &w, ZorError *fail) {
    zor::clear_code(fail);
    if (!checks(name, x, fail)) return false;
    if (!finite_data(name, x, condensed, fail)) return false;
    std::size_t size = 0;
    const std::size_t rows = static_cast<std::size_t>(x.p) + x.n;
    const std::size_t cols = rows + static_cast<std::size_t>(x.m);
    if (zor::size_product(rows, cols, &size)) w.take(size);
    if (size == 0 || !w.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return false;
    }
    for (std::size_t i = 0; i < size; ++i) w[i] = 0.0;
    const Idx ldw = Idx{x.p} + x.m + x.n;
    for (Integer i = 0; i < x.p; ++i)
        for (Integer j = 0; j <= i; ++j) w[i * ldw + j] = x.r[Idx{i} * x.tdr + j];
    return true;
}

// Reflection folding the len elements after the pivot W[row][piv] into it,
// applied to rows row+1..last-1 on the pivot's column and the columns from
// col on (the columns that held the elements are col.. as well).
void reduce_row(double *w, Integer ldw, Integer row, Integer piv, Integer col, Integer len,
                Integer last, double tol_e) {
    double *rw = &w[Idx{row} * ldw];
    double z1 = 0.0;
    f06fsc(len, &rw[piv], &rw[col], 1, tol_e, &z1);
    for (Integer i = row + 1; i < last; ++i) {
        double *ri = &w[Idx{i} * ldw];
        f06fuc(len, &rw[col], 1, z1, &ri[piv], &ri[col], 1);
    }
}

}  // namespace

extern "C" ZOR_API void g13eac(Integer n, Integer m, Integer p, double s[], Integer tds,
                               const double a[], Integer tda, const double b[], Integer tdb,
                               const double q[], Integer tdq, const double c[], Integer tdc,
                               const double r[], Integer tdr, double k[], Integer tdk, double h[],
                               Integer tdh, double tol, ZorError *fail) {
    static constexpr const char *kName = "g13eac";
    const CovarianceArgs x{n, m, p, s, tds, a, tda, b, tdb, q, tdq, c, tdc, r, tdr, k, tdk, h, tdh, tol};
    zor::Scratch<double> ws;
    if (!start(kName, x, false, ws, fail)) return;
    double *w = ws.data();
    const Integer ldw = p + m + n;
    const double tol_e = covariance_tolerance(x);

    // [r, c S, 0; 0, a S, b q]
    for (Integer j = 0; j < n; ++j) {
        const double *scol = &s[Idx{j} * tds + j];
        f06pac(Zor_NoTrans, p, n - j, 1.0, &c[j], tdc, scol, tds, 0.0, &w[p + j], ldw);
        f06pac(Zor_NoTrans, n, n - j, 1.0, &a[j], tda, scol, tds, 0.0, &w[Idx{p} * ldw + p + j], ldw);
    }
    put_bq(x, w, ldw, p + n);

    // Rows 0..p-1: fold c S into the diagonal of the r block.
    for (Integer j = 0; j < p; ++j) reduce_row(w, ldw, j, j, p, n, p + n, tol_e);
    // Rows p..p+n-1: fold the rest of each row into its diagonal.
    for (Integer j = 0; j < n; ++j)
        reduce_row(w, ldw, p + j, p + j, p + j + 1, m + n - 1 - j, p + n, tol_e);
    finish(kName, x, w, ldw, tol_e, fail);
}

extern "C" ZOR_API void g13ebc(Integer n, Integer m, Integer p, double s[], Integer tds,
                               const double a[], Integer tda, const double b[], Integer tdb,
                               const double q[], Integer tdq, const double c[], Integer tdc,
                               const double r[], Integer tdr, double k[], Integer tdk, double h[],
                               Integer tdh, double tol, ZorError *fail) {
    static constexpr const char *kName = "g13ebc";
    const CovarianceArgs x{n, m, p, s, tds, a, tda, b, tdb, q, tdq, c, tdc, r, tdr, k, tdk, h, tdh, tol};
    zor::Scratch<double> ws;
    if (!start(kName, x, true, ws, fail)) return;
    double *w = ws.data();
    const Integer ldw = p + m + n;
    const Integer cs = p + m;  // first column of c S and a S
    const double tol_e = covariance_tolerance(x);

    // [r, 0, c S; 0, b q, a S], reading c as lower trapezoidal and a as zero
    // above its p-th super-diagonal.
    put_bq(x, w, ldw, p);
    const Integer pn = p < n ? p : n;
    for (Integer j = 0; j < n; ++j) {
        for (Integer i = j; i < pn; ++i)
            f06ecc(p - i, s[Idx{i} * tds + j], &c[Idx{i} * tdc + i], tdc,
                   &w[Idx{i} * ldw + cs + j], ldw);
        for (Integer i = j; i < n; ++i) {
            const Integer r0 = i - p > 0 ? i - p : 0;
            f06ecc(n - r0, s[Idx{i} * tds + j], &a[Idx{r0} * tda + i], tda,
                   &w[Idx{p + r0} * ldw + cs + j], ldw);
        }
    }

    // Rows 0..p-1: row j of c S is non-zero in its first j+1 columns only.
    for (Integer j = 0; j < p; ++j) reduce_row(w, ldw, j, j, cs, j + 1 < n ? j + 1 : n, p + n, tol_e);
    // Rows p..p+n-1: at most p+m elements beyond each pivot can be non-zero.
    for (Integer j = 0; j < n; ++j) {
        const Integer all = m + n - 1 - j;
        reduce_row(w, ldw, p + j, p + j, p + j + 1, all < p + m ? all : p + m, p + n, tol_e);
    }
    finish(kName, x, w, ldw, tol_e, fail);
}
