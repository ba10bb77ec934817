// Crout LU factorisation of a real square matrix with partial pivoting on
// implicitly scaled rows (f03afc), the solve with its factors (f04ajc) and
// the one-call solver built from the two (f04arc).
//
// Method. Row i is given the scale s_i = 1/||row i||_2 of the matrix as
// passed; the pivot of column k is the candidate of largest |a_ik| s_i, so
// that rows of very different size compete fairly, but the matrix itself is
// never scaled. A scaled pivot below 8 eps marks the matrix singular. The
// factors are formed column by column in Crout order: column k+1 of U by a
// forward substitution with the finished part of L, then column k+1 of L by
// one matrix-vector product, both in the level-2 kernels. Row interchanges
// move whole rows, so P A = L U with L (its diagonal included) in the lower
// triangle and the unit upper triangular U above it.
#include <cmath>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/factor_common.h"
#include "zorvane/f03.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"
#include "zorvane/p01.h"
#include "zorvane/x02.h"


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

    double det = 1.0;
    Integer exponent = 0;
    for (Integer k = 0; k < n; ++k) {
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
            det = -det;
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
        det = A(k, k) * det;
        if (best < 8.0 * eps) {
            // The failing pivot is part of d1, which is left unnormalised.
            *d1 = det;
            *id = exponent;
            zor::report(fail, name, ZE_SINGULAR);
            return;
        }
        zor::linalg::normalise_det(det, exponent);
        if (k + 1 < n) {
            double *u = A.ptr(0, k + 1);
            f06pjc(Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, k + 1, a, tda, u, tda);
            f06pac(Zor_NoTrans, n - k - 1, k + 1, -1.0, A.row(k + 1), tda, u, tda, 1.0,
                   A.ptr(k + 1, k + 1), tda);
        }
    }
    *d1 = det;
    *id = exponent;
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
    for (Integer j = 0; j < nrhs; ++j) {
        f06pjc(Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n, a, tda, b + j, tdb);
        f06pjc(Zor_Upper, Zor_NoTrans, Zor_UnitDiag, n, a, tda, b + j, tdb);
    }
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
