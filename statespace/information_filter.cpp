// Square-root information Kalman filter steps: the general step and the one
// for a time-invariant system whose (a^-1, a^-1 b) is in upper controller
// Hessenberg form.
//
// Both triangularise a pre-array W (m+n+p rows, m+n+1 columns used, row
// stride m+n+2) by Householder reflections of its rows and read T_new from
// rows and columns m..m+n-1 and T_new x_new from column m+n. The noise mean
// enters as in the usual square-root information arrangement: the row block
// [Q^-1/2, 0, Q^-1/2 wbar] over [T a^-1 b, T a^-1, T x] makes the predicted
// mean a x - b wbar.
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

struct InformationArgs {
    Integer n, m, p;
    double *t;
    Integer tdt;
    const double *ainv;
    Integer tda;
    const double *ab;
    Integer tdb;
    const double *rinv;
    Integer tdr;
    const double *c;
    Integer tdc;
    const double *qinv;
    Integer tdq;
    double *x;
    const double *rinvy;
    const double *wbar;
    double tol;
};

// tdbname is the stride of ab as the routine calls it.
bool checks(const char *name, const char *tdbname, const InformationArgs &x, ZorError *fail) {
    if (x.n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", x.n);
    } else if (x.m < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "1", "m", x.m);
    } else if (x.p < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "p", "1", "p", x.p);
    } else if (x.tdt < x.n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdt", x.tdt, "n", x.n, "tdt", "n");
    } else if (x.tda < x.n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", x.tda, "n", x.n, "tda", "n");
    } else if (x.tdb < x.m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, tdbname, x.tdb, "m", x.m, tdbname, "m");
    } else if (x.tdc < x.n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdc", x.tdc, "n", x.n, "tdc", "n");
    } else if (x.tdq < x.m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdq", x.tdq, "m", x.m, "tdq", "m");
    } else if (x.rinv != nullptr && x.tdr < x.p) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdr", x.tdr, "p", x.p, "tdr", "p");
    } else {
        return true;
    }
    return false;
}

// Rows 0..m-1: [Q^-1/2, 0, Q^-1/2 wbar].
void put_noise_rows(const InformationArgs &x, double *w, Integer ldw) {
    const Integer m = x.m, col = x.m + x.n;
    for (Integer i = 0; i < m; ++i) {
        for (Integer j = i; j < m; ++j) w[Idx{i} * ldw + j] = x.qinv[Idx{i} * x.tdq + j];
        w[Idx{i} * ldw + col] = x.wbar[i];
    }
    f06pfc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, m, x.qinv, x.tdq, &w[col], ldw);
}

// The data checks after the argument checks: a NaN or infinite element of
// the part of t, ainv, ab, rinv, c, qinv, x, rinvy or wbar the step reads
// is ZE_BAD_PARAM naming the array (abname: ab as the routine calls it),
// with nothing written. The condensed step reads a^-1 only down to its
// m-th sub-diagonal and a^-1 b only on and above its diagonal.
bool finite_data(const char *name, const char *abname, const InformationArgs &x, bool condensed,
                 ZorError *fail) {
    using zor::statespace::band_finite;
    const Integer n = x.n, m = x.m, p = x.p;
    const char *bad = nullptr;
    if (!band_finite(x.t, n, n, x.tdt, 0, n)) {
        bad = "t";
    } else if (!band_finite(x.ainv, n, n, x.tda, condensed ? m : n, n)) {
        bad = "ainv";
    } else if (!band_finite(x.ab, n, m, x.tdb, condensed ? 0 : n, m)) {
        bad = abname;
    } else if (x.rinv != nullptr && !band_finite(x.rinv, p, p, x.tdr, 0, p)) {
        bad = "rinv";
    } else if (!band_finite(x.c, p, n, x.tdc, p, n)) {
        bad = "c";
    } else if (!band_finite(x.qinv, m, m, x.tdq, 0, m)) {
        bad = "qinv";
    } else if (!band_finite(x.x, 1, n, n, 1, n)) {
        bad = "x";
    } else if (!band_finite(x.rinvy, 1, p, p, 1, p)) {
        bad = "rinvy";
    } else if (!band_finite(x.wbar, 1, m, m, 1, m)) {
        bad = "wbar";
    }
    if (bad == nullptr) return true;
    zor::report(fail, name, ZE_BAD_PARAM, bad);
    return false;
}

// The checks, then W cleared and holding the noise rows; false after a
// report.
bool start(const char *name, const char *tdbname, const char *abname, const InformationArgs &x, bool condensed,
           zor::Scratch<double> &w, ZorError *fail) {
    if (!checks(name, tdbname, x, fail)) return false;
    if (!finite_data(name, abname, x, condensed, fail)) return false;
    std::size_t size = 0;
    const std::size_t rows = static_cast<std::size_t>(x.p) + x.m + x.n;
    const std::size_t cols = static_cast<std::size_t>(x.m) + x.n + 2;
    if (zor::size_product(rows, cols, &size)) w.take(size);
    if (size == 0 || !w.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return false;
    }
    for (std::size_t i = 0; i < size; ++i) w[i] = 0.0;
    put_noise_rows(x, w.data(), x.m + x.n + 2);
    return true;
}

// Rows row0..row0+p-1: [0, R^-1/2 c, R^-1/2 y].
void put_observation_rows(const InformationArgs &x, double *w, Integer ldw, Integer row0) {
    const Integer m = x.m, n = x.n, p = x.p;
    double *blk = &w[Idx{row0} * ldw];
    for (Integer i = 0; i < p; ++i) {
        for (Integer j = 0; j < n; ++j) blk[Idx{i} * ldw + m + j] = x.c[Idx{i} * x.tdc + j];
        blk[Idx{i} * ldw + m + n] = x.rinvy[i];
    }
    if (x.rinv != nullptr)
        for (Integer j = 0; j < n; ++j)
            f06pfc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, p, x.rinv, x.tdr, &blk[m + j], ldw);
}

// Column m+n of the T rows starting at row0: T x.
void put_tx(const InformationArgs &x, double *w, Integer ldw, Integer row0) {
    double *col = &w[Idx{row0} * ldw + x.m + x.n];
    for (Integer i = 0; i < x.n; ++i) col[Idx{i} * ldw] = x.x[i];
    f06pfc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, x.n, x.t, x.tdt, col, ldw);
}

// Reflection down column j of W from its pivot on row j: the len elements
// from row first on (stride ldw), applied to columns j+1..last.
void reduce_column(double *w, Integer ldw, Integer j, Integer first, Integer len, Integer last,
                   double tol_e) {
    double z1 = 0.0;
    double *z = &w[Idx{first} * ldw + j];
    f06fsc(len, &w[Idx{j} * ldw + j], z, ldw, tol_e, &z1);
    for (Integer col = j + 1; col <= last; ++col)
        f06fuc(len, z, ldw, z1, &w[Idx{j} * ldw + col], &w[Idx{first} * ldw + col], ldw);
}

// Writes T_new, tests it and solves for the new estimate.
void finish(const char *name, const InformationArgs &x, double *w, Integer ldw, double tol_e,
            ZorError *fail) {
    const Integer m = x.m, n = x.n;
    const double *tn = &w[Idx{m} * ldw + m];
    for (Integer j = 0; j < n; ++j)
        for (Integer i = 0; i <= j; ++i) x.t[Idx{i} * x.tdt + j] = tn[Idx{i} * ldw + j];
    double rcond = 0.0;
    Integer ifail = 0;
    g13exy(0, n, tn, ldw, &rcond, &ifail);
    if (ifail == 2) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    if (ifail != 0 || rcond < tol_e) {
        zor::report(fail, name, ZE_MAT_SINGULAR, "inverse(S)");
        return;
    }
    for (Integer i = 0; i < n; ++i) x.x[i] = tn[Idx{i} * ldw + n];
    f06pjc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, n, tn, ldw, x.x, 1);
    zor::report_success(fail, name);
}

double information_tolerance(const InformationArgs &x) {
    const double nn = static_cast<double>(x.n);
    const double floor = nn * nn * x02ajc();
    return x.tol > floor ? x.tol : floor;
}

}  // namespace

extern "C" ZOR_API void g13ecc(Integer n, Integer m, Integer p, Zor_ABInput inp_ab, double t[],
                               Integer tdt, const double ainv[], Integer tda, const double ab[],
                               Integer tdb, const double rinv[], Integer tdr, const double c[],
                               Integer tdc, const double qinv[], Integer tdq, double x[],
                               const double rinvy[], const double wbar[], double tol,
                               ZorError *fail) {
    static constexpr const char *kName = "g13ecc";
    zor::clear_code(fail);
    if (inp_ab != Zor_ABProduct && inp_ab != Zor_ABSeparate) {
        zor::report(fail, kName, ZE_BAD_PARAM, "inp_ab");
        return;
    }
    const InformationArgs v{n, m, p, t, tdt, ainv, tda, ab, tdb, rinv, tdr, c, tdc, qinv, tdq,
                            x, rinvy, wbar, tol};
    zor::Scratch<double> ws;
    if (!start(kName, "tdb", "ab", v, false, ws, fail)) return;
    double *w = ws.data();
    const Integer ldw = m + n + 2, last = m + n;
    const double tol_e = information_tolerance(v);

    // Rows m..m+n-1: [T a^-1 b, T a^-1, T x].
    double *blk = &w[Idx{m} * ldw];
    for (Integer j = 0; j < n; ++j) {
        for (Integer i = 0; i < n; ++i) blk[Idx{i} * ldw + m + j] = ainv[Idx{i} * tda + j];
        f06pfc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, n, t, tdt, &blk[m + j], ldw);
    }
    for (Integer j = 0; j < m; ++j) {
        if (inp_ab == Zor_ABProduct) {
            for (Integer i = 0; i < n; ++i) blk[Idx{i} * ldw + j] = ab[Idx{i} * tdb + j];
            f06pfc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, n, t, tdt, &blk[j], ldw);
        } else {
            f06pac(Zor_NoTrans, n, n, 1.0, &blk[m], ldw, &ab[j], tdb, 0.0, &blk[j], ldw);
        }
    }
    put_tx(v, w, ldw, m);
    put_observation_rows(v, w, ldw, m + n);

    for (Integer j = 0; j < m; ++j) reduce_column(w, ldw, j, m, n, last, tol_e);
    for (Integer j = 0; j < n; ++j) reduce_column(w, ldw, m + j, m + j + 1, n + p - 1 - j, last, tol_e);
    finish(kName, v, w, ldw, tol_e, fail);
}

extern "C" ZOR_API void g13edc(Integer n, Integer m, Integer p, double t[], Integer tdt,
                               const double ainv[], Integer tda, const double ainvb[],
                               Integer tdai, const double rinv[], Integer tdr, const double c[],
                               Integer tdc, const double qinv[], Integer tdq, double x[],
                               const double rinvy[], const double wbar[], double tol,
                               ZorError *fail) {
    static constexpr const char *kName = "g13edc";
    zor::clear_code(fail);
    const InformationArgs v{n, m, p, t, tdt, ainv, tda, ainvb, tdai, rinv, tdr, c, tdc, qinv, tdq,
                            x, rinvy, wbar, tol};
    zor::Scratch<double> ws;
    if (!start(kName, "tdai", "ainvb", v, true, ws, fail)) return;
    double *w = ws.data();
    const Integer ldw = m + n + 2, last = m + n, trow = m + p;
    const double tol_e = information_tolerance(v);

    put_observation_rows(v, w, ldw, m);
    // Rows m+p..m+p+n-1: [T a^-1 b, T a^-1, T x], reading a^-1 b as upper
    // trapezoidal and a^-1 as zero below its m-th sub-diagonal.
    double *blk = &w[Idx{trow} * ldw];
    for (Integer j = 0; j < m; ++j) {
        const Integer top = j < n - 1 ? j : n - 1;
        for (Integer i = 0; i <= top; ++i)
            f06ecc(i + 1, ainvb[Idx{i} * tdai + j], &t[i], tdt, &blk[j], ldw);
    }
    for (Integer j = 0; j < n; ++j) {
        const Integer top = m + j < n - 1 ? m + j : n - 1;
        for (Integer i = 0; i <= top; ++i)
            f06ecc(i + 1, ainv[Idx{i} * tda + j], &t[i], tdt, &blk[m + j], ldw);
    }
    put_tx(v, w, ldw, trow);

    for (Integer j = 0; j < m; ++j) {
        const Integer len = j + 1 < n ? j + 1 : n;
        reduce_column(w, ldw, j, trow, len, last, tol_e);
    }
    for (Integer j = 0; j < n; ++j) {
        const Integer all = p + n - 1 - j;
        const Integer len = all < p + m ? all : p + m;
        reduce_column(w, ldw, m + j, m + j + 1, len, last, tol_e);
    }
    finish(kName, v, w, ldw, tol_e, fail);
}
