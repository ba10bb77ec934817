// Real symmetric eigenproblems A x = lambda x (f02aac, f02abc) and
// symmetric-definite pencils A x = lambda B x with B positive definite
// (f02adc, f02aec), with the two pieces of the pencil: the reduction to
// S y = lambda y, S = L^-1 A L^-T, B = L L^T (f01aec), and the
// back-transformation x = L^-T y (f01afc).
//
// Road of the drivers: the Householder tridiagonalisation (f01agc without
// vectors, f01ajc with Q formed) and the tridiagonal QL iteration (f02avc,
// f02amc), each inner routine given a quiet record of its own, a failure of
// it reported again under the driver's name.
//
// The pencil is read from the upper triangles of A and B; f01aec copies
// them into the lower triangles, factorises B in its lower triangle column
// by column (a pivot must be greater than 0, no tolerance) and forms S in
// the lower triangle of a, so the upper triangles and B's diagonal are left
// as the caller passed them. L's diagonal is kept in dl, exchanged with B's
// diagonal only while L is in use.
#include <cmath>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/factor_common.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

using zor::linalg::count;

namespace {

// The argument checks the four drivers share, in their order; tdb and tdv
// are checked only when the routine takes them (has_b, has_v). True when
// all pass.
bool check_args(ZorError *fail, const char *name, Integer n, Integer tda, bool has_b, Integer tdb,
                bool has_v, Integer tdv) {
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return false;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return false;
    }
    if (has_b && tdb < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "n", n, "tdb", "n");
        return false;
    }
    if (has_v && tdv < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdv", tdv, "n", n, "tdv", "n");
        return false;
    }
    return true;
}

void report_budget(ZorError *fail, const char *name, Integer n) {
    zor::report(fail, name, ZE_TOO_MANY_ITERATIONS, 30LL * n);
}

void finish(ZorError *fail, const char *name) {
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}

}  // namespace

extern "C" ZOR_API void f01aec(Integer n, double a[], Integer tda, double b[], Integer tdb,
                               double dl[], ZorError *fail) {
    static const char *const name = "f01aec";
    zor::clear_code(fail);
    const zor::Matrix<double> A(a, tda);
    const zor::Matrix<double> B(b, tdb);
    for (Integer i = 0; i < n; ++i) {
        for (Integer j = 0; j <= i; ++j) {
            A(i, j) = A(j, i);
            B(i, j) = B(j, i);
        }
        dl[i] = B(i, i);
    }
    // B = L L^T, left-looking: column i+1 is brought up to date as soon as
    // column i is finished.
    for (Integer i = 0; i < n; ++i) {
        const double x = B(i, i);
        if (!(x > 0.0)) {
            for (Integer j = 0; j < n; ++j) B(j, j) = dl[j];
            zor::report(fail, name, ZE_NOT_POS_DEF);
            return;
        }
        const double lii = std::sqrt(x);
        B(i, i) = lii;
        for (Integer k = i + 1; k < n; ++k) B(k, i) = B(k, i) / lii;
        if (i + 1 < n)
            f06pac(Zor_NoTrans, n - i - 1, i + 1, -1.0, B.row(i + 1), tdb,
                   B.row(i + 1), 1, 1.0, B.ptr(i + 1, i + 1), tdb);
    }
    // X = A L^-T in the lower triangle of a, column by column.
    for (Integer i = 0; i < n; ++i) {
        f06pac(Zor_NoTrans, n - i, i, -1.0, A.row(i), tda, B.row(i), 1, 1.0,
               A.ptr(i, i), tda);
        const double lii = B(i, i);
        for (Integer k = i; k < n; ++k) A(k, i) = A(k, i) / lii;
    }
    // S = L^-1 X: the part of column i above the diagonal is row i of S
    // (symmetry), the rest a triangular solve.
    for (Integer i = 0; i < n; ++i) {
        f06pac(Zor_NoTrans, n - i, i, -1.0, B.row(i), tdb, A.row(i), 1, 1.0,
               A.ptr(i, i), tda);
        f06pjc(Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n - i, B.ptr(i, i), tdb,
               A.ptr(i, i), tda);
    }
    f06egc(n, dl, 1, b, tdb + 1);
    finish(fail, name);
}

extern "C" ZOR_API void f01afc(Integer n, Integer m1, Integer m2, double b[], Integer tdb,
                               double dl[], double z[], Integer tdz) {
    f06egc(n, dl, 1, b, tdb + 1);
    for (Integer j = m1; j <= m2; ++j)
        f06pjc(Zor_Lower, Zor_Trans, Zor_NonUnitDiag, n, b, tdb, z + (j - 1), tdz);
    f06egc(n, dl, 1, b, tdb + 1);
}

extern "C" ZOR_API void f02aac(Integer n, double a[], Integer tda, double r[], ZorError *fail) {
    static const char *const name = "f02aac";
    zor::clear_code(fail);
    if (!check_args(fail, name, n, tda, false, 0, false, 0)) return;
    zor::Buffer<double> e(count(n));
    if (!e.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    // The squares of the off-diagonal are not wanted: e serves as e2 too.
    f01agc(n, a, tda, r, e.data(), e.data());
    ZorError inner = zor::quiet_record();
    f02avc(n, x02ajc(), r, e.data(), &inner);
    if (inner.code != ZE_NOERROR) {
        report_budget(fail, name, n);
        return;
    }
    finish(fail, name);
}

extern "C" ZOR_API void f02abc(Integer n, const double a[], Integer tda, double r[], double v[],
                               Integer tdv, ZorError *fail) {
    static const char *const name = "f02abc";
    zor::clear_code(fail);
    if (!check_args(fail, name, n, tda, false, 0, true, tdv)) return;
    zor::Buffer<double> e(count(n));
    if (!e.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    f01ajc(n, a, tda, r, e.data(), v, tdv);
    ZorError inner = zor::quiet_record();
    f02amc(n, x02ajc(), r, e.data(), v, tdv, &inner);
    if (inner.code != ZE_NOERROR) {
        report_budget(fail, name, n);
        return;
    }
    finish(fail, name);
}

extern "C" ZOR_API void f02adc(Integer n, double a[], Integer tda, double b[], Integer tdb,
                               double r[], ZorError *fail) {
    static const char *const name = "f02adc";
    zor::clear_code(fail);
    if (!check_args(fail, name, n, tda, true, tdb, false, 0)) return;
    // One array: L's diagonal first, the sub-diagonal of T once the
    // reduction no longer needs it.
    zor::Buffer<double> w(count(n));
    if (!w.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    ZorError inner = zor::quiet_record();
    f01aec(n, a, tda, b, tdb, w.data(), &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, name, ZE_NOT_POS_DEF);
        return;
    }
    f01agc(n, a, tda, r, w.data(), w.data());
    inner = zor::quiet_record();
    f02avc(n, x02ajc(), r, w.data(), &inner);
    if (inner.code != ZE_NOERROR) {
        report_budget(fail, name, n);
        return;
    }
    finish(fail, name);
}

extern "C" ZOR_API void f02aec(Integer n, double a[], Integer tda, double b[], Integer tdb,
                               double r[], double v[], Integer tdv, ZorError *fail) {
    static const char *const name = "f02aec";
    zor::clear_code(fail);
    if (!check_args(fail, name, n, tda, true, tdb, true, tdv)) return;
    zor::Buffer<double> dl(count(n));
    if (!dl.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    ZorError inner = zor::quiet_record();
    f01aec(n, a, tda, b, tdb, dl.data(), &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, name, ZE_NOT_POS_DEF);
        return;
    }
    // Obtained only now: on failure a and b already hold S and L.
    zor::Buffer<double> e(count(n));
    if (!e.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    f01ajc(n, a, tda, r, e.data(), v, tdv);
    inner = zor::quiet_record();
    f02amc(n, x02ajc(), r, e.data(), v, tdv, &inner);
    if (inner.code != ZE_NOERROR) {
        report_budget(fail, name, n);
        return;
    }
    f01afc(n, 1, n, b, tdb, dl.data(), v, tdv);
    finish(fail, name);
}
