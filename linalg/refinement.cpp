// Iterative refinement: solutions of A X = B to full working accuracy for a
// general matrix (f04ahc, and f04aec which factorises first) and for a
// positive-definite one (f04afc, and f04asc which factorises first), and the
// refined inverse of a positive-definite matrix (f01acc).
//
// Method. Starting from X = 0 and R = B, each step solves A D = R with the
// factors, adds D to X and forms the new residual R = B - A X with every
// inner product accumulated in double length (x03aac), then compares the
// correction with the solution column by column: ratio is the largest
// ||d_j||_inf / ||x_j||_inf. From the second step on, a ratio that is not
// below half of the previous one means the refinement cannot converge
// (the matrix is too ill-conditioned for the factors); it has converged
// once every correction is at most 2 eps times its column. There is no
// iteration limit: the halving test ends every run.
#include <cmath>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/factor_common.h"
#include "zorvane/f01.h"
#include "zorvane/f03.h"
#include "zorvane/f04.h"
#include "zorvane/x02.h"
#include "zorvane/x03.h"

namespace zor::linalg {
namespace {

// The double-length sum (hi, lo) + sum over k < len of x[k incx] y[k incy],
// continued in place. The strides are positive throughout this file, so
// x03aac reports nothing and takes no record.
void accumulate(Integer len, const double *x, Integer incx, const double *y, Integer incy,
                double &hi, double &lo) noexcept {
    if (len <= 0) return;
    double h = 0.0, l = 0.0;
    x03aac(x, len, y, len, len, incx, incy, hi, lo, &h, &l, TRUE, nullptr);
    hi = h;
    lo = l;
}

enum class Factors { General, PositiveDefinite };

// The refinement loop of f04ahc and f04afc. For a general matrix the
// correction is solved with the Crout factors lu/pivot and the residual
// takes whole rows of A; for a positive-definite one with the Cholesky
// factor in a/rdiag, and A is read from its upper triangle.
void refine(Factors kind, Integer n, Integer nrhs, const double *a, Integer tda, double *rdiag,
            const double *lu, Integer tdlu, const Integer *pivot, const double *b, Integer tdb,
            double *x, Integer tdx, double *r, Integer tdr, Integer *iter, ZorError *fail,
            const char *name) {
    const double eps = x02ajc();
    const zor::Matrix<double> X(x, tdx);
    const zor::Matrix<double> R(r, tdr);
    const zor::Matrix<const double> B(b, tdb);
    const zor::Matrix<const double> A(a, tda);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < nrhs; ++j) {
            X(i, j) = 0.0;
            R(i, j) = B(i, j);
        }
    *iter = 0;
    double prev = 0.0;
    for (;;) {
        ZorError inner = quiet_record();
        if (kind == Factors::General) {
            f04ajc(n, nrhs, lu, tdlu, pivot, r, tdr, &inner);
        } else {
            // The factor's diagonal is parked in a while the solve runs and
            // put back bit for bit.
            f04agc(n, nrhs, const_cast<double *>(a), tda, rdiag, r, tdr, r, tdr, &inner);
        }
        *iter += 1;
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < nrhs; ++j) X(i, j) += R(i, j);

        double ratio = 0.0;
        bool notdone = false, finite = true;
        for (Integer j = 0; j < nrhs; ++j) {
            double xmax = 0.0, dmax = 0.0;
            for (Integer i = 0; i < n; ++i) {
                xmax = std::fmax(xmax, std::fabs(X(i, j)));
                dmax = std::fmax(dmax, std::fabs(R(i, j)));
                if (!std::isfinite(R(i, j))) finite = false;
                double hi = -B(i, j), lo = 0.0;
                if (kind == Factors::General) {
                    accumulate(n, A.row(i), 1, x + j, tdx, hi, lo);
                } else {
                    accumulate(i, a + i, tda, x + j, tdx, hi, lo);
                    accumulate(n - i, A.ptr(i, i), 1, X.ptr(i, j), tdx, hi, lo);
                }
                R(i, j) = -hi;
            }
            if (xmax * ratio < dmax) ratio = dmax / xmax;
            if (2.0 * eps * xmax < dmax) notdone = true;
        }
        // A correction that is not finite (a residual whose products
        // overflow, or an infinity in the data) can never pass the tests
        // above, which would then take it for convergence.
        if (!finite || (*iter != 1 && ratio > 0.5 * prev)) {
            report(fail, name, ZE_ITER_FAIL_CONV);
            return;
        }
        prev = ratio;
        if (!notdone) {
            if (fail != nullptr && fail->code == ZE_NOERROR) report_success(fail, name);
            return;
        }
    }
}

}  // namespace
}  // namespace zor::linalg

extern "C" ZOR_API void f04ahc(Integer n, Integer nrhs, const double a[], Integer tda,
                               const double lu[], Integer tdlu, const Integer pivot[],
                               const double b[], Integer tdb, double x[], Integer tdx, double r[],
                               Integer tdr, Integer *iter, ZorError *fail) {
    zor::clear_code(fail);
    zor::linalg::refine(zor::linalg::Factors::General, n, nrhs, a, tda, nullptr, lu, tdlu, pivot,
                        b, tdb, x, tdx, r, tdr, iter, fail, "f04ahc");
}

extern "C" ZOR_API void f04afc(Integer n, Integer nrhs, double a[], Integer tda, double rdiag[],
                               const double b[], Integer tdb, double x[], Integer tdx, double r[],
                               Integer tdr, Integer *iter, ZorError *fail) {
    zor::clear_code(fail);
    zor::linalg::refine(zor::linalg::Factors::PositiveDefinite, n, nrhs, a, tda, rdiag, nullptr,
                        0, nullptr, b, tdb, x, tdx, r, tdr, iter, fail, "f04afc");
}

extern "C" ZOR_API void f04aec(Integer n, Integer nrhs, const double a[], Integer tda,
                               const double b[], Integer tdb, double x[], Integer tdx, double lu[],
                               Integer tdlu, double r[], Integer tdr, ZorError *fail) {
    static const char *const name = "f04aec";
    zor::Buffer<Integer> pivot(zor::linalg::count(n));
    if (!pivot.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::clear_code(fail);
    const zor::Matrix<double> LU(lu, tdlu);
    const zor::Matrix<const double> A(a, tda);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) LU(i, j) = A(i, j);
    double d1;
    Integer id;
    ZorError inner = zor::quiet_record();
    f03afc(n, lu, tdlu, pivot.data(), &d1, &id, &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, name, inner.code == ZE_ALLOC_FAIL ? ZE_ALLOC_FAIL : ZE_SINGULAR);
        return;
    }
    Integer iter;
    inner = zor::quiet_record();
    f04ahc(n, nrhs, a, tda, lu, tdlu, pivot.data(), b, tdb, x, tdx, r, tdr, &iter, &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, name, ZE_ITER_FAIL_CONV);
        return;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}

extern "C" ZOR_API void f04asc(double a[], Integer tda, const double b[], Integer n, double x[],
                               double rdiag[], double r[], ZorError *fail) {
    static const char *const name = "f04asc";
    zor::clear_code(fail);
    double d1;
    Integer id;
    ZorError inner = zor::quiet_record();
    f03aec(n, a, tda, rdiag, &d1, &id, &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, name, ZE_NOT_POS_DEF);
        return;
    }
    Integer iter;
    inner = zor::quiet_record();
    f04afc(n, 1, a, tda, rdiag, b, 1, x, 1, r, 1, &iter, &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, name, ZE_ITER_FAIL_CONV);
        return;
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f01acc(Integer n, double a[], Integer tda, double r[], Integer tdr,
                               double z[], Integer *iter, ZorError *fail) {
    static const char *const name = "f01acc";
    using zor::linalg::accumulate;
    zor::clear_code(fail);
    const double eps = x02ajc();
    double prev = 1.0;
    *iter = 0;
    ZorError inner = zor::quiet_record();
    f01adc(n, a, tda, &inner);
    if (inner.code != ZE_NOERROR) {
        zor::report(fail, name, ZE_NOT_POS_DEF);
        return;
    }
    // A_ij (i <= j) at a[i][j]; X_ij (i >= j) at a[i+1][j].
    const zor::Matrix<double> A(a, tda);
    const zor::Matrix<double> X(A.row(1), tda);
    double ratio;
    const zor::Matrix<double> R(r, tdr);
    do {
        // R = I - A X over the whole square, each term read where it is
        // stored: A by its upper triangle, X by its lower one.
        for (Integer i = 0; i < n; ++i) {
            for (Integer j = 0; j < n; ++j) {
                double hi = i == j ? -1.0 : 0.0, lo = 0.0;
                if (j < i) {
                    accumulate(j + 1, A.ptr(0, i), tda, X.row(j), 1, hi, lo);
                    accumulate(i - j, A.ptr(j + 1, i), tda, X.ptr(j + 1, j), tda, hi, lo);
                    accumulate(n - 1 - i, A.ptr(i, i + 1), 1, X.ptr(i + 1, j), tda, hi, lo);
                } else {
                    accumulate(i + 1, A.ptr(0, i), tda, X.row(j), 1, hi, lo);
                    accumulate(j - i, A.ptr(i, i + 1), 1, X.ptr(j, i + 1), 1, hi, lo);
                    accumulate(n - 1 - j, A.ptr(i, j + 1), 1, X.ptr(j + 1, j), tda, hi, lo);
                }
                R(i, j) = -hi;
            }
        }
        // X := X + X R on the lower triangle, row by row; row i's correction
        // reads only rows i and below, which are not yet corrected.
        double xmax = 0.0, dmax = 0.0;
        bool finite = true;
        for (Integer i = 0; i < n; ++i) {
            for (Integer j = 0; j <= i; ++j) {
                double hi = 0.0, lo = 0.0;
                accumulate(i + 1, X.row(i), 1, r + j, tdr, hi, lo);
                accumulate(n - 1 - i, X.ptr(i + 1, i), tda, R.ptr(i + 1, j), tdr, hi, lo);
                z[j] = hi;
            }
            for (Integer j = 0; j <= i; ++j) {
                xmax = std::fmax(xmax, std::fabs(X(i, j)));
                dmax = std::fmax(dmax, std::fabs(z[j]));
                if (!std::isfinite(z[j])) finite = false;
                X(i, j) += z[j];
            }
        }
        *iter += 1;
        ratio = dmax / xmax;
        if (!finite || ratio > prev / 2.0) {
            zor::report(fail, name, ZE_ITER_FAIL_CONV);
            return;
        }
        prev = ratio;
    } while (ratio > 2.0 * eps);
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, name);
}
