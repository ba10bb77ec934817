// Rank-revealing linear least squares: min ||b - A x|| for a real m x n A,
// m >= n, by a Householder QR factorisation, a condition number of R formed
// exactly, and then either back-substitution with R (cond * tol' <= 1) or a
// singular value decomposition of R giving the minimal-norm solution over
// the numerical rank.
//
// tol' = tol when eps <= tol < 1, otherwise eps. The auxiliaries report
// through Integer indicators holding a code number (51 allocation failure,
// 283 a quotient that would overflow, 10 and 15 argument errors), written
// only on failure, or, for f04jgz, a small status of its own.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

using std::ptrdiff_t;

// Zero, negative and NaN tolerances fail the comparisons and give eps. Applying the function to
// its own result changes nothing, so f02wdy can safely receive the tolp that f02wdc has already
// adjusted.
inline double effective_tol(double tol) noexcept {
    const double eps = x02ajc();
    return (tol >= eps && tol < 1.0) ? tol : eps;
}

}  // namespace

// Solves R x = b from the last row up, by columns: once x[i] is known, its multiple of column i is
// taken out of the rows above. *ind and *col stay untouched on success, so the caller must set
// them first.
extern "C" ZOR_API void f04jgy(Integer n, const double r[], Integer tdr, const double b[],
                               double x[], Integer *col, Integer *ind) {
    if (tdr < n) {
        *ind = ZE_2_INT_ARG_LT;
        return;
    }
    if (n < 1) {
        *ind = ZE_INT_ARG_LT;
        return;
    }
    zor::Buffer<double> w(static_cast<std::size_t>(n));
    if (!w.ok()) {
        *ind = ZE_ALLOC_FAIL;
        return;
    }
    const double sfmin = x02amc();
    // The copy runs element by element at equal indices, so x may be the same array as b, as it is
    // when called through f04jgc.
    for (Integer i = 0; i < n; ++i) x[i] = b[i];
    const zor::Matrix<const double> R(r, tdr);
    for (Integer i = n - 1; i >= 0; --i) {
        const double rii = R(i, i);
        // Tested before dividing. On failure *col is i + 2, so a bad pivot in the first row gives
        // 2, and x is left partly solved.
        if (f04jgx(x[i], rii, sfmin) != 0) {
            *col = i + 2;
            *ind = ZE_SVD_NOT_CONV;
            return;
        }
        x[i] = x[i] / rii;
        if (i > 0) {
            // A column of R is strided in row storage, so its part above the diagonal is gathered
            // into contiguous w.
            for (Integer t = 0; t < i; ++t) w[t] = R(t, i);
            f01qaw(i, x, x[i], w.data(), 0);
        }
    }
}

// Minimal-norm solution: the first k elements of c are divided by the singular values, then
// combined with the first k rows of pt. The caller must pass non-zero sv[0..k-1]; a rank from
// f02wdy ensures this.
extern "C" ZOR_API void f04jay(Integer n, Integer k, const double sv[], const double c[],
                               const double pt[], Integer tdpt, double x[], double w[]) {
    if (k == 0) {
        for (Integer i = 0; i < n; ++i) x[i] = 0.0;
        return;
    }
    // The quotients go to w because x may share storage with c and is overwritten by the product.
    for (Integer i = 0; i < k; ++i) w[i] = c[i] / sv[i];
    f06pac(Zor_Trans, k, n, 1.0, pt, tdpt, w, 1, 0.0, x, 1);
}

extern "C" ZOR_API void f04jaz(Integer m, Integer n, Integer k, const double sv[],
                               const double c[], const double pt[], Integer tdpt, double x[],
                               double *sigma, double w[]) {
    *sigma = 0.0;
    // With m = 5, k = 3 and trailing elements 3 and 4, sigma = 5 / sqrt(2), about 3.54. The test
    // avoids 0 / 0 when k = m.
    if (k != m) *sigma = f06ejc(m - k, c + k, 1) / std::sqrt(static_cast<double>(m - k));
    f04jay(n, k, sv, c, pt, tdpt, x, w);
}

// Counts leading values above the threshold and stops at the first that is not, so sv must be in
// descending order. For sv = {4, 1, 1e-9} and tol = 1e-6 the threshold is 4e-6 and the rank 2. If
// all are zero, the strict comparison gives 0.
extern "C" ZOR_API Integer f02wdy(Integer n, const double sv[], double tol) {
    if (n < 1) return 0;
    const double threshold = sv[0] * effective_tol(tol);
    Integer rank = 0;
    while (rank < n && sv[rank] > threshold) ++rank;
    return rank;
}

// The meaning of a depends on *svd: the rows of P^T when true, R when false. Status 1 is an
// argument error, 2 an overflowing quotient, 3 an allocation failure, 4 anything else.
extern "C" ZOR_API void f04jgz(Integer m, Integer n, const Zor_Boolean *svd, Integer k,
                               const double c[], const double a[], Integer tda,
                               const double sv[], double x[], double *sigma, double w[],
                               Integer *ind) {
    *ind = 1;
    if (n > m || n < 1 || k < 0 || k > n || tda < n) return;
    // sigma first: x may be the same array as c.
    *sigma = 0.0;
    if (k < m) *sigma = f04jgw(m - k, c + k) / std::sqrt(static_cast<double>(m - k));
    if (*svd != FALSE) {
        f04jay(n, k, sv, c, a, tda, x, w);
        *ind = 0;
        return;
    }
    Integer inner = 0, col = 0;
    f04jgy(n, a, tda, c, x, &col, &inner);
    *ind = inner == 0 ? 0 : inner == ZE_ALLOC_FAIL ? 3 : inner == ZE_SVD_NOT_CONV ? 2 : 4;
}

// On entry a true *svd skips the condition test and forces the decomposition; on exit it tells
// which form was produced. z may share storage with sv, since the reflector scalars are last
// needed before sv is written.
extern "C" ZOR_API void f02wdc(Integer m, Integer n, double a[], Integer tda, Zor_Boolean wantb,
                               double b[], double tol, Zor_Boolean *svd, Integer *rank,
                               double z[], double sv[], Zor_Boolean wantr, double r[],
                               Integer tdr, Zor_Boolean wantpt, double pt[], Integer tdpt,
                               double work[], Integer lwork, ZorError *fail) {
    static const char name[] = "f02wdc";
    static_cast<void>(lwork);
    zor::clear_code(fail);
    if (n < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
    if (m < n) return zor::report(fail, name, ZE_2_INT_ARG_LT, "m", m, "n", n, "m", "n");
    if (tda < n) return zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
    // Checked even when wantpt is false, because pt is handed to f01lzc in either case.
    if (tdpt < n)
        return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdpt", tdpt, "n", n, "tdpt", "n");
    if (wantr != FALSE && tdr < n)
        return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdr", tdr, "n", n, "tdr", "n");
    const double tolp = effective_tol(tol);

    ZorError inner = zor::quiet_record();
    f01qac(m, n, a, tda, a, tda, z, &inner);
    if (inner.code == ZE_ALLOC_FAIL) return zor::report(fail, name, ZE_ALLOC_FAIL);
    if (inner.code != ZE_NOERROR) return zor::report(fail, name, ZE_INTERNAL_ERROR);

    Integer ind = 0;
    if (wantb != FALSE) {
        // Must precede f01lzc: the reflectors in a and z are needed here, and pt or sv may
        // overwrite them later.
        f02waz(m, n, a, tda, z, b, b, &ind);
        if (ind == ZE_ALLOC_FAIL) return zor::report(fail, name, ZE_ALLOC_FAIL);
    }

    if (*svd == FALSE) {
        ind = 0;
        const double cond = f02wdz(n, a, tda, work, &ind);
        if (ind == ZE_ALLOC_FAIL) return zor::report(fail, name, ZE_ALLOC_FAIL);
        // With tolp = 1e-10, cond = 1e8 gives 0.01 and back-substitution, cond = 1e12 gives 100
        // and the decomposition. A NaN cond fails the test and also takes the decomposition.
        if (cond * tolp <= 1.0) {
            // Full rank: the caller goes on with back-substitution. No
            // success report on this path; the code is 0.
            *rank = n;
            *svd = FALSE;
            work[0] = cond;
            return;
        }
    }

    *svd = TRUE;
    inner = zor::quiet_record();
    f01lzc(n, a, tda, pt, tdpt, wantb, b, wantr, FALSE, nullptr, 0, 0, FALSE, nullptr, 0, 0,
           sv, work, &inner);
    if (inner.code == ZE_ALLOC_FAIL) return zor::report(fail, name, ZE_ALLOC_FAIL);
    if (inner.code != ZE_NOERROR) return zor::report(fail, name, ZE_INTERNAL_ERROR);

    ind = 0;
    if (wantr != FALSE) {
        // Scratch starts at work + n because work[0..n-1] still carries part of the reduced form
        // to f02szc. This step reads pt before f02way rewrites it in place.
        f02wcy(n, pt, tdpt, r, tdr, work + n, work + 2 * static_cast<ptrdiff_t>(n), &ind);
        if (ind != 0) return zor::report(fail, name, ZE_ALLOC_FAIL);
    }
    if (wantpt != FALSE) {
        f02way(n, pt, tdpt, pt, tdpt, &ind);
        if (ind != 0) return zor::report(fail, name, ZE_ALLOC_FAIL);
    }

    inner = zor::quiet_record();
    f02szc(n, sv, work, sv, wantb, b, wantr, r, tdr, n, wantpt, pt, tdpt, n, work, &inner);
    if (inner.code == ZE_ALLOC_FAIL) return zor::report(fail, name, ZE_ALLOC_FAIL);
    if (inner.code == ZE_QR_FAIL_CONV) {
        if (fail != nullptr) fail->errnum = inner.errnum;
        return zor::report(fail, name, ZE_QR_FAIL_CONV, 50L * n);
    }
    if (inner.code != ZE_NOERROR) return zor::report(fail, name, ZE_INTERNAL_ERROR);

    *rank = f02wdy(n, sv, tolp);
    if (fail == nullptr || fail->code == ZE_NOERROR) zor::report_success(fail, name);
}

// Least-squares driver: f02wdc factorises and transforms b, then f04jgz turns b into the solution
// in place. a is overwritten.
extern "C" ZOR_API void f04jgc(Integer m, Integer n, double a[], Integer tda, double b[],
                               double tol, Zor_Boolean *svd, double *sigma, Integer *rank,
                               double work[], Integer lwork, ZorError *fail) {
    static const char name[] = "f04jgc";
    zor::clear_code(fail);
    // Repeated from f02wdc so that bad arguments keep their own codes; from the inner call they
    // would come back as an internal error.
    if (n < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
    if (m < n) return zor::report(fail, name, ZE_2_INT_ARG_LT, "m", m, "n", n, "m", "n");
    if (tda < n) return zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
    *svd = FALSE;

    // work[0 .. n-1]: the reflector scalars, then the singular values;
    // work[n ..]: the workspace of f02wdc, then of f04jgz from work[n+1].
    ZorError inner = zor::quiet_record();
    // work serves as both z and sv, and a as pt, so a ends up holding whichever matrix f04jgz
    // needs. The r argument is a placeholder, as wantr is false.
    f02wdc(m, n, a, tda, TRUE, b, tol, svd, rank, work, work, FALSE, work, 1, TRUE, a, tda,
           work + n, lwork - n, &inner);
    if (inner.code == ZE_ALLOC_FAIL) return zor::report(fail, name, ZE_ALLOC_FAIL);
    if (inner.code == ZE_QR_FAIL_CONV) {
        if (fail != nullptr) fail->errnum = inner.errnum;
        return zor::report(fail, name, ZE_QR_FAIL_CONV, 50L * n);
    }
    if (inner.code != ZE_NOERROR) return zor::report(fail, name, ZE_INTERNAL_ERROR);

    Integer ind = 0;
    // Starting at work[n + 1] preserves work[n], where f02wdc leaves the condition number on the
    // back-substitution path.
    f04jgz(m, n, svd, *rank, b, a, tda, work, b, sigma, work + n + 1, &ind);
    if (ind == 3) return zor::report(fail, name, ZE_ALLOC_FAIL);
    if (ind == 2) return zor::report(fail, name, ZE_SINGULAR);
    if (ind != 0) return zor::report(fail, name, ZE_INTERNAL_ERROR);
    if (fail == nullptr || fail->code == ZE_NOERROR) zor::report_success(fail, name);
}
