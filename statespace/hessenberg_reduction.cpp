// Reductions of a state-space system to observer (a, c) or controller (a, b)
// Hessenberg form by Householder reflections of state coordinates.
#include <cmath>
#include <cstdint>

#include "frame/report.h"
#include "statespace/finite_parts.h"
#include "zorvane/f06.h"
#include "zorvane/g13.h"

namespace {

using Idx = std::int64_t;

// A reflection P acting on state coordinate k0 and the nk coordinates from
// kk on, its vector z (nk elements, stride incz) with leading element z1.
struct Reflection {
    Integer k0, kk, nk;
    const double *z;
    Integer incz;
    double z1;
};

// M := P M on the columns col0 .. col1-1 of the n-row matrix m.
void apply_left(const Reflection &r, double *m, Integer tdm, Integer col0, Integer col1) {
    for (Integer col = col0; col < col1; ++col)
        f06fuc(r.nk, r.z, r.incz, r.z1, &m[Idx{r.k0} * tdm + col], &m[Idx{r.kk} * tdm + col], tdm);
}

// M := M P on the rows row0 .. row1-1 of the matrix m with n columns.
void apply_right(const Reflection &r, double *m, Integer tdm, Integer row0, Integer row1) {
    for (Integer row = row0; row < row1; ++row)
        f06fuc(r.nk, r.z, r.incz, r.z1, &m[Idx{row} * tdm + r.k0], &m[Idx{row} * tdm + r.kk], 1);
}

// The common checks; true when they pass.
bool checks(const char *name, Integer n, Integer m, const char *mname, Zor_HessenbergForm reduceto,
            Integer tda, Integer tdx, const char *tdxname, Integer tdxbound, const char *boundname,
            const double *u, Integer tdu, ZorError *fail) {
    zor::clear_code(fail);
    if (reduceto != Zor_UpperHessenberg && reduceto != Zor_LowerHessenberg) {
        zor::report(fail, name, ZE_BAD_PARAM, "reduceto");
    } else if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
    } else if (m < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, mname, "1", mname, m);
    } else if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
    } else if (tdx < tdxbound) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, tdxname, tdx, boundname, tdxbound, tdxname,
                    boundname);
    } else if (u != nullptr && tdu < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdu", tdu, "n", n, "tdu", "n");
    } else {
        return true;
    }
    return false;
}

// The data checks after the argument checks: a NaN or infinite element of a,
// of the second matrix (c of p x n or b of n x m) or of u is ZE_BAD_PARAM
// naming it, with nothing changed: the reflections would spread it over
// every element they touch.
using zor::statespace::all_finite;

bool finite_data(const char *name, Integer n, const double *a, Integer tda, const char *xname,
                 const double *x, Integer xrows, Integer xcols, Integer tdx, const double *u, Integer tdu,
                 ZorError *fail) {
    const char *bad = nullptr;
    if (!all_finite(a, n, n, tda)) {
        bad = "a";
    } else if (!all_finite(x, xrows, xcols, tdx)) {
        bad = xname;
    } else if (u != nullptr && !all_finite(u, n, n, tdu)) {
        bad = "u";
    }
    if (bad == nullptr) return true;
    zor::report(fail, name, ZE_BAD_PARAM, bad);
    return false;
}

void zero(double *v, Integer count, Integer inc) {
    for (Integer i = 0; i < count; ++i) v[Idx{i} * inc] = 0.0;
}

}  // namespace

extern "C" ZOR_API void g13ewc(Integer n, Integer p, Zor_HessenbergForm reduceto, double a[],
                               Integer tda, double c[], Integer tdc, double u[], Integer tdu,
                               ZorError *fail) {
    if (!checks("g13ewc", n, p, "p", reduceto, tda, tdc, "tdc", n, "n", u, tdu, fail)) return;
    if (!finite_data("g13ewc", n, a, tda, "c", c, p, n, tdc, u, tdu, fail)) return;
    const bool upper = reduceto == Zor_UpperHessenberg;

    // Phase 1: the rows of c, each turned into a single element by a
    // reflection of the columns (coordinates).
    const Integer steps1 = p < n - 1 ? p : n - 1;
    for (Integer j = 1; j <= steps1; ++j) {
        const Integer row = upper ? p - j : j - 1;
        Reflection r{upper ? n - j : j - 1, upper ? 0 : j, n - j, nullptr, 1, 0.0};
        double *crow = &c[Idx{row} * tdc];
        r.z = &crow[r.kk];
        f06fsc(r.nk, &crow[r.k0], &crow[r.kk], 1, 0.0, &r.z1);
        if (r.z1 != 0.0) {
            apply_left(r, a, tda, 0, n);
            apply_right(r, a, tda, 0, n);
            if (u != nullptr) apply_left(r, u, tdu, 0, n);
            if (j < p) {
                if (upper)
                    apply_right(r, c, tdc, 0, p - j);
                else
                    apply_right(r, c, tdc, j, p);
            }
        }
        zero(&crow[r.kk], r.nk, 1);
    }

    // Phase 2: the rows of a beyond the p-th off-diagonal.
    for (Integer j = p + 1; j <= n - 1; ++j) {
        const Integer row = upper ? n + p - j : j - p - 1;
        Reflection r{upper ? n - j : j - 1, upper ? 0 : j, n - j, nullptr, 1, 0.0};
        double *arow = &a[Idx{row} * tda];
        r.z = &arow[r.kk];
        f06fsc(r.nk, &arow[r.k0], &arow[r.kk], 1, 0.0, &r.z1);
        if (r.z1 != 0.0) {
            apply_left(r, a, tda, 0, n);
            if (upper)
                apply_right(r, a, tda, 0, n + p - j);
            else
                apply_right(r, a, tda, j - p, n);
            if (u != nullptr) apply_left(r, u, tdu, 0, n);
        }
        zero(&arow[r.kk], r.nk, 1);
    }
    zor::report_success(fail, "g13ewc");
}

extern "C" ZOR_API void g13exc(Integer n, Integer m, Zor_HessenbergForm reduceto, double a[],
                               Integer tda, double b[], Integer tdb, double u[], Integer tdu,
                               ZorError *fail) {
    if (!checks("g13exc", n, m, "m", reduceto, tda, tdb, "tdb", m, "m", u, tdu, fail)) return;
    if (!finite_data("g13exc", n, a, tda, "b", b, n, m, tdb, u, tdu, fail)) return;
    const bool upper = reduceto == Zor_UpperHessenberg;

    // Phase 1: the columns of b.
    const Integer steps1 = m < n - 1 ? m : n - 1;
    for (Integer j = 1; j <= steps1; ++j) {
        const Integer col = upper ? j - 1 : m - j;
        Reflection r{upper ? j - 1 : n - j, upper ? j : 0, n - j, nullptr, tdb, 0.0};
        double *bk = &b[Idx{r.kk} * tdb + col];
        r.z = bk;
        f06fsc(r.nk, &b[Idx{r.k0} * tdb + col], bk, tdb, 0.0, &r.z1);
        if (r.z1 != 0.0) {
            apply_left(r, a, tda, 0, n);
            apply_right(r, a, tda, 0, n);
            if (u != nullptr) apply_left(r, u, tdu, 0, n);
            if (j < m) {
                if (upper)
                    apply_left(r, b, tdb, j, m);
                else
                    apply_left(r, b, tdb, 0, m - j);
            }
        }
        zero(bk, r.nk, tdb);
    }

    // Phase 2: the columns of a beyond the m-th off-diagonal.
    for (Integer j = m + 1; j <= n - 1; ++j) {
        const Integer col = upper ? j - m - 1 : n + m - j;
        Reflection r{upper ? j - 1 : n - j, upper ? j : 0, n - j, nullptr, tda, 0.0};
        double *ak = &a[Idx{r.kk} * tda + col];
        r.z = ak;
        f06fsc(r.nk, &a[Idx{r.k0} * tda + col], ak, tda, 0.0, &r.z1);
        if (r.z1 != 0.0) {
            if (upper)
                apply_left(r, a, tda, j - m, n);
            else
                apply_left(r, a, tda, 0, n + m - j);
            apply_right(r, a, tda, 0, n);
            if (u != nullptr) apply_left(r, u, tdu, 0, n);
        }
        zero(ak, r.nk, tda);
    }
    zor::report_success(fail, "g13exc");
}
