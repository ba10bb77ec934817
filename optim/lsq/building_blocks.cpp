// Building blocks of the nonlinear least-squares iteration: the start, the
// singular value decomposition of the Jacobian with the transformed
// residuals, the choice of the grade, the augmented system of the Newton
// correction, and two small matrix helpers.
#include <cmath>
#include <cstdint>

#include "linalg/real_svd.h"
#include "optim/lsq/lsq_blocks.h"
#include "frame/report.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace zor {

namespace optim {

// Takes a fit from its first evaluation to the linear system for the correction. e04gdz evaluates
// at the starting x and sets ratio and new_j so that the first e04gdy picks the full-rank grade.
// e04gdy gets s, v and the transformed residuals u from e04gdx, negates u, and settles the grade
// that splits the singular values; e04gds then builds its system from the entries of s and u past
// that split. A retry reuses s, v, u and irank, so they must survive between calls.
void lsq_evaluate(const lsq_evaluator *ev, Integer m, Integer n, double x[], double fvec[],
                  double fjac[], Integer tdj, Zor_Comm *comm) {
    if (ev->kind == 1)
        ev->res_wrapper(m, n, ev->res_fun, x, fvec, fjac, tdj, comm);
    else
        ev->jac_wrapper(m, n, ev->jac_fun, x, fvec, fjac, tdj, comm);
}

bool lsq_sizes_ok(ZorError *fail, const char *name, Integer m, Integer n,
                  const Integer *tdj) noexcept {
    if (n < 1) {
        report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return false;
    }
    if (m < n) {
        report(fail, name, ZE_2_INT_ARG_LT, "m", m, "n", n, "m", "n");
        return false;
    }
    // tdj comes as a pointer so that e04ycc, which has no Jacobian to pass, can give null and skip
    // this test.
    if (tdj != nullptr && *tdj < n) {
        report(fail, name, ZE_2_INT_ARG_LT, "tdj", *tdj, "n", n, "tdj", "n");
        return false;
    }
    return true;
}

}  // namespace optim

// Expects s in descending order. Each split k is scored by the spread inside the leading block
// plus that inside the trailing one, and the smallest score wins: for s = {100, 50, 1}, k = 1
// scores 1 + 50 = 51 and k = 2 scores 2 + 1 = 3, so the grade is 2.
void e04gdy_initial_grade(Integer irank, const double s[], Integer *grade) noexcept {
    *grade = 1;
    if (irank < 3) return;
    double best = 0.0;
    for (Integer k = 1; k < irank; ++k) {
        const double gap = s[0] / s[k - 1] + s[k] / s[irank - 1];
        if (k == 1 || gap < best) {
            best = gap;
            *grade = k;
        }
    }
}

}  // namespace zor

namespace {

// The service failed for want of workspace.
bool alloc_failed(const ZorError &e) { return e.code == ZE_ALLOC_FAIL; }

}  // namespace

extern "C" {

ZOR_API void e04gdr(Integer m, Integer n, const double a[], Integer tda, const double w[],
                    double y[]) {
    for (Integer i = 0; i < m; ++i) {
        const double *row = a + static_cast<std::int64_t>(i) * tda;
        double sum = 0.0;
        for (Integer j = 0; j < n; ++j) sum += row[j] * w[j];
        y[i] += sum;
    }
}

// Swaps pairs across the diagonal, so a second call restores v; e04ycc relies on this when it
// gives up.
ZOR_API void e04gdv(Integer n, double v[], Integer tdv) {
    for (Integer i = 1; i < n; ++i)
        for (Integer j = 0; j < i; ++j) {
            double &a = v[static_cast<std::int64_t>(i) * tdv + j];
            double &b = v[static_cast<std::int64_t>(j) * tdv + i];
            const double t = a;
            a = b;
            b = t;
        }
}

ZOR_API void e04gdu(const double s[], Integer *grade) {
    if (*grade <= 1) {
        *grade = 0;
        return;
    }
    // Kept in doubles: a zero value gives t = -inf and T = 0 rather than an
    // undefined integer conversion.
    const double t = std::trunc(std::log10(s[*grade - 1]));
    // The grade drops to the nearest earlier value at or above the next power of ten: with s =
    // {500, 40, 30} and grade 3, 30 gives T = 100, 40 is passed over and 500 makes the grade 1. If
    // none qualifies it becomes 0.
    const double big_t = std::pow(10.0, t + 1.0);
    Integer k = *grade - 1;
    while (k >= 1 && !(s[k - 1] >= big_t)) --k;
    *grade = k;
}

ZOR_API void e04gds(Integer nr, Integer grade, double eps, const double u[], const double s[],
                    double l[], double d[], double b[], Integer *k) {
    for (Integer i = 0; i < nr; ++i) {
        // Row i belongs to singular value grade + i. On entry d and b hold the second-order terms;
        // u is already negated, so the old b is subtracted from s * u.
        const Integer c = grade + i;
        d[i] += s[c] * s[c];
        b[i] = s[c] * u[c] - b[i];
    }
    double tol = eps;  // the factorisation overwrites its tolerance
    ZorError inner = zor::quiet_record();
    f01bqc(nr, &tol, l, d, k, &inner);  // a raised pivot is expected here
}

ZOR_API void e04gdx(Integer *ifail, Integer m, Integer n, const double fjac[], Integer tdj,
                    double v[], Integer tdv, const double fvec[], double s[], Integer wantb,
                    double u[], double w[]) {
    // w must hold n + m * n elements, the first n taking the reflector scalars of the QR step.
    double *r = w + n;  // copy of J, then its QR factorisation
    f06qfc(Zor_GeneralMatrix, m, n, fjac, tdj, r, n);
    ZorError inner = zor::quiet_record();
    f01qcc(m, n, r, n, w, &inner);
    const Integer ncoly = wantb != 0 ? 1 : 0;
    if (ncoly != 0) {
        f06efc(m, fvec, 1, u, 1);
        inner = zor::quiet_record();
        f01qdc(Zor_Trans, Zor_ScalarsSeparate, m, n, r, n, w, 1, u, 1, &inner);
        if (alloc_failed(inner)) {
            *ifail = ZE_ALLOC_FAIL;
            return;
        }
    }
    f06qfc(Zor_UpperMatrix, n, n, r, n, v, tdv);
    // The reflector scalars are no longer needed: w[0..n) takes the
    // super-diagonal.
    inner = zor::quiet_record();
    // v carries the details of this reduction to f02sxc, so it must stay untouched between the two
    // calls.
    f02swc(n, v, tdv, s, w, ncoly, u, 1, FALSE, nullptr, n, &inner);
    inner = zor::quiet_record();
    f02sxc(n, v, tdv, 0, nullptr, 0, &inner);
    if (alloc_failed(inner)) {
        *ifail = ZE_ALLOC_FAIL;
        return;
    }
    Integer iter = 0, failinfo = 0;
    inner = zor::quiet_record();
    f02syc(n, s, w, ncoly, u, 1, 0, nullptr, n, n, v, tdv, &iter, &failinfo, &inner);
    *ifail = inner.code;
}

ZOR_API void e04gdy(Integer m, Integer n, Integer *irank, Integer *grade, Integer *ifail,
                    double ratio, double eps, const double fvec[], const double fjac[],
                    Integer tdj, double s[], double v[], Integer tdv, double u[],
                    Zor_Boolean *new_j, Zor_Boolean retry, double w[]) {
    if (!retry) {
        *ifail = 4;
        Integer code = 0;
        e04gdx(&code, m, n, fjac, tdj, v, tdv, fvec, s, 1, u, w);
        if (code != 0) {
            // Other failures leave ifail at the 4 set above, which keeps a lack of memory
            // distinct.
            if (code == ZE_ALLOC_FAIL) *ifail = ZE_ALLOC_FAIL;
            return;
        }
        for (Integer i = 0; i < m; ++i) u[i] = -u[i];
        *ifail = 0;
        *irank = f02wdy(n, s, 10.0 * eps);
        if (*grade > *irank) *grade = *irank;
        if (ratio > 0.1) *new_j = TRUE;
    } else {
        *new_j = FALSE;
    }
    // Written so that a NaN ratio (residuals that turned NaN) lowers the
    // grade as a poor one does: each retry then ends nearer grade 0.
    if (!(ratio > 0.01)) {
        if (*new_j) {
            zor::e04gdy_initial_grade(*irank, s, grade);
            // With a zero Jacobian the gap rule's 1 would divide by s[0] = 0.
            if (*grade > *irank) *grade = *irank;
        } else {
            e04gdu(s, grade);
        }
        *new_j = FALSE;
    }
    // With ratio above 0.01 but new_j false, as on a retry, the grade carried in stands.
    if (*new_j) *grade = *irank;
}

ZOR_API void e04gdz(Integer m, Integer n, const lsq_evaluator *ev, Integer max_iter,
                    double linesearch_tol, double optim_tol, double step_max, double x[],
                    double *f, double fvec[], double fjac[], Integer tdj, Integer tdv,
                    Integer *iter, Integer *nf, Integer *ifail, double *xtol, Integer *grade,
                    double *e23, double g[], double *fprev, Zor_Boolean *new_j, double *ratio,
                    double *alpha, double *pnorm, double *eps, Zor_Boolean *retry,
                    Zor_Boolean skip_eval, Zor_Comm *comm) {
    *eps = x02ajc();
    *xtol = optim_tol;
    *iter = 0;
    *nf = 0;
    *grade = 0;
    *ifail = 1;
    if (n < 1 || m < n || optim_tol < 0.0 || optim_tol > step_max || linesearch_tol < 0.0 ||
        linesearch_tol >= 1.0 || max_iter < 0 || tdj < n || tdv < n)
        return;
    *ifail = 0;
    if (*xtol < 10.0 * *eps) *xtol = 10.0 * *eps;
    *grade = n;
    *e23 = std::pow(*eps, 0.6666);
    // Flag 2 asks for residuals and Jacobian together; with skip_eval both must already hold their
    // values at x.
    comm->flag = 2;
    if (!skip_eval) zor::optim::lsq_evaluate(ev, m, n, x, fvec, fjac, tdj, comm);
    *nf = 1;
    // A stop returns with ifail 0 and f not set, so the caller has to look at comm->flag.
    if (comm->flag < 0) return;
    *f = f06eac(m, fvec, 1, fvec, 1);
    f06pac(Zor_Trans, m, n, 2.0, fjac, tdj, fvec, 1, 0.0, g, 1);
    *fprev = *f;
    *retry = FALSE;
    *new_j = TRUE;
    *ratio = 10.0;
    *alpha = 0.0;
    *pnorm = 0.0;
}

}  // extern "C"
