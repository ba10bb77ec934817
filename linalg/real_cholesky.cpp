// Cholesky factorisation A = L L^T of a real symmetric positive-definite
// matrix (f03aec), the solve with its factor (f04agc), the determinant as a
// plain double (f03abc) and the in-place inverse in a shifted layout
// (f01adc).
//
// Method. f03aec is left-looking: column i of L is formed from the upper
// triangle of A (copied down into column i) minus one matrix-vector product
// with the finished columns, then scaled by 1/l_ii. The diagonal and upper
// triangle of A are left as they were, so the matrix can be used again (the
// refinement routines read A from there), and the reciprocals 1/l_ii go to
// rdiag. A pivot x is accepted only when x > 0 (so a NaN pivot fails);
// there is no tolerance.
#include <cmath>

#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/factor_common.h"
#include "zorvane/f01.h"
#include "zorvane/f03.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

extern "C" ZOR_API void f03aec(Integer n, double a[], Integer tda, double rdiag[], double *d1,
                               Integer *id, ZorError *fail) {
    static const char *const name = "f03aec";
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    double det = 1.0;
    Integer exponent = 0;
    const zor::Matrix<double> A(a, tda);
    for (Integer i = 0; i < n; ++i) {
        for (Integer j = i + 1; j < n; ++j) A(j, i) = A(i, j);
        double *aii = A.ptr(i, i);
        const double t = *aii;
        f06pac(Zor_NoTrans, n - i, i, -1.0, A.row(i), tda, A.row(i), 1, 1.0, aii,
               tda);
        const double x = *aii;
        *aii = t;
        det = det * x;
        if (!(x > 0.0)) {  // NaN fails too
            // The failing pivot is part of d1, which is left unnormalised.
            *d1 = det;
            *id = exponent;
            zor::report(fail, name, ZE_NOT_POS_DEF);
            return;
        }
        zor::linalg::normalise_det(det, exponent);
        const double r = 1.0 / std::sqrt(x);
        rdiag[i] = r;
        for (Integer j = i + 1; j < n; ++j) A(j, i) = A(j, i) * r;
    }
    *d1 = det;
    *id = exponent;
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f04agc(Integer n, Integer nrhs, double a[], Integer tda, double rdiag[],
                               const double b[], Integer tdb, double x[], Integer tdx,
                               ZorError *fail) {
    static const char *const name = "f04agc";
    zor::clear_code(fail);
    if (!zor::linalg::check_system(fail, name, n, tda, nrhs, tdb, tdx)) return;
    const zor::Matrix<double> A(a, tda);
    const zor::Matrix<double> X(x, tdx);
    const zor::Matrix<const double> B(b, tdb);
    // L's diagonal goes onto the diagonal of a for the kernels, A's diagonal
    // into rdiag meanwhile; both are put back at the end.
    for (Integer i = 0; i < n; ++i) {
        const double t = 1.0 / rdiag[i];
        rdiag[i] = A(i, i);
        A(i, i) = t;
    }
    // b and x may be the same array (the refinement passes its residuals as
    // both), so each column is copied element by element in place.
    for (Integer j = 0; j < nrhs; ++j) {
        for (Integer i = 0; i < n; ++i) X(i, j) = B(i, j);
        f06pjc(Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n, a, tda, x + j, tdx);
        f06pjc(Zor_Lower, Zor_Trans, Zor_NonUnitDiag, n, a, tda, x + j, tdx);
    }
    for (Integer i = 0; i < n; ++i) {
        const double t = rdiag[i];
        rdiag[i] = 1.0 / A(i, i);
        A(i, i) = t;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}

extern "C" ZOR_API void f03abc(double a[], Integer tda, Integer n, double *det, double rdiag[],
                               ZorError *fail) {
    static const char *const name = "f03abc";
    zor::clear_code(fail);
    double d1 = 0.0;
    Integer id = 0;
    ZorError inner = zor::quiet_record();
    f03aec(n, a, tda, rdiag, &d1, &id, &inner);
    if (inner.code == ZE_NOT_POS_DEF) {
        zor::report(fail, name, ZE_NOT_POS_DEF);
        return;
    }
    if (inner.code != ZE_NOERROR) {
        // Rejected arguments: d1 and id were never set.
        zor::report_inner(fail, name, inner);
        return;
    }
    // The exponent limit is log2 of the safe minimum, -1022; with id a
    // multiple of 4 the accepted range is -1016 <= id <= 1020. A d1 of 0
    // is a product of pivots that underflowed inside the factorisation.
    // An infinite pivot is positive and passes f03aec, leaving d1 infinite
    // with id where the normalisation stopped: an overflow too.
    const Integer limit = std::ilogb(x02amc());
    if (id > -limit || std::isinf(d1)) {
        zor::report(fail, name, ZE_DET_OVERFLOW);
        return;
    }
    if (id < limit + 4 || d1 == 0.0) {
        zor::report(fail, name, ZE_DET_UNDERFLOW);
        return;
    }
    *det = std::ldexp(d1, id);
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f01adc(Integer n, double a[], Integer tda, ZorError *fail) {
    static const char *const name = "f01adc";
    zor::clear_code(fail);
    // Element (i, j), i >= j, of the working triangle lives one row down.
    const zor::Matrix<double> A(a, tda);
    const zor::Matrix<double> W(A.row(1), tda);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j <= i; ++j) W(i, j) = A(j, i);

    // L L^T, left-looking: column k+1 is brought up to date with every
    // finished column just before it is factorised.
    for (Integer k = 0; k < n; ++k) {
        const double x = W(k, k);
        if (!(x > 0.0)) {  // NaN fails too
            zor::report(fail, name, ZE_NOT_POS_DEF);
            return;
        }
        const double l = std::sqrt(x);
        W(k, k) = l;
        if (k < n - 1) {
            for (Integer i = k + 1; i < n; ++i) W(i, k) = W(i, k) / l;
            f06pac(Zor_NoTrans, n - k - 1, k + 1, -1.0, W.row(k + 1), tda, W.row(k + 1), 1, 1.0,
                   W.ptr(k + 1, k + 1), tda);
        }
    }
    // L^-1 in place, column by column; the trailing triangle still holds L
    // when column k is solved.
    for (Integer k = 0; k < n; ++k) {
        const double d = 1.0 / W(k, k);
        W(k, k) = d;
        if (k + 1 < n) {
            for (Integer i = k + 1; i < n; ++i) W(i, k) = -(W(i, k) * d);
            f06pjc(Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n - k - 1, W.ptr(k + 1, k + 1), tda,
                   W.ptr(k + 1, k), tda);
        }
    }
    // A^-1 = L^-T L^-1, column by column; the columns right of k still hold
    // L^-1 when column k is formed.
    for (Integer k = 0; k < n; ++k)
        f06pfc(Zor_Lower, Zor_Trans, Zor_NonUnitDiag, n - k, W.ptr(k, k), tda, W.ptr(k, k), tda);
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}
