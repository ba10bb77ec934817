// Feasibility measures of the active-set solvers: the sum of
// infeasibilities with its gradient, the periodic violation check, and the
// move of x onto the constraints of the working set.
#include <cmath>
#include <cstddef>

#include "frame/matrix.h"
#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

using std::ptrdiff_t;

// The value of constraint j (1-based): x_j for a bound, a_i.x (or the
// stored Ax(i)) for general constraint i = j - n.
inline double stored_value(Integer j, Integer n, const double x[], const double ax[]) noexcept {
    return j <= n ? x[j - 1] : ax[j - n - 1];
}

}  // namespace

extern "C" ZOR_API void e04mfh(Integer n, Integer nclin, Integer lda, Integer state[],
                               double bigbnd, Integer *numinf, double *suminf, const double bl[],
                               const double bu[], const double a[], const double featol[],
                               double grad[], const double x[], const double weights[]) {
    *numinf = 0;
    *suminf = 0.0;
    for (Integer i = 0; i < n; ++i) grad[i] = 0.0;
    const auto A = zor::Matrix<const double>::from_one(a, lda);
    const Integer nctotl = n + nclin;
    for (Integer j = 1; j <= nctotl; ++j) {
        if (state[j - 1] > 0) continue;
        const double value = j <= n ? x[j - 1] : f06eac(n, A.row(j - n), 1, x, 1);
        state[j - 1] = 0;
        double w, violation;
        if (bl[j - 1] > -bigbnd && bl[j - 1] - value > featol[j - 1]) {
            state[j - 1] = -2;
            w = -weights[j - 1];
            violation = bl[j - 1] - value;
        } else if (bu[j - 1] < bigbnd && value - bu[j - 1] > featol[j - 1]) {
            state[j - 1] = -1;
            w = weights[j - 1];
            violation = value - bu[j - 1];
        } else {
            continue;
        }
        ++*numinf;
        *suminf += std::fabs(w) * violation;
        if (j <= n)
            grad[j - 1] = w;
        else
            f06ecc(n, w, A.row(j - n), 1, grad, 1);
    }
}

extern "C" ZOR_API void e04mfq(Integer n, Integer nclin, const Integer state[], double bigbnd,
                               Integer *nviol, Integer *jmax, double *errmax, const double ax[],
                               const double bl[], const double bu[], const double featol[],
                               const double x[], const debug_ctl *dbg) {
    *nviol = 0;
    *jmax = 0;
    *errmax = 0.0;
    const Integer nctotl = n + nclin;
    for (Integer j = 1; j <= nctotl; ++j) {
        const Integer is = state[j - 1];
        if (is < 0) continue;
        const double value = stored_value(j, n, x, ax);
        const double tol = featol[j - 1];
        double err;
        if (bl[j - 1] > -bigbnd && bl[j - 1] - value > tol) {
            err = bl[j - 1] - value;
            ++*nviol;
        } else if (bu[j - 1] < bigbnd && bu[j - 1] - value < -tol) {
            err = value - bu[j - 1];
            ++*nviol;
        } else {
            if (is == 1)
                err = std::fabs(bl[j - 1] - value);
            else if (is == 2 || is == 3)
                err = std::fabs(bu[j - 1] - value);
            else
                err = 0.0;
            if (err > tol) ++*nviol;
        }
        if (err > *errmax) {
            *errmax = err;
            *jmax = j;
        }
    }
    if (zor::optim::set_traced(dbg, 1))
        zor::optim::trace("\n e04mfq\n  The maximum violation is %14.2e in constraint %1ld\n",
                          *errmax, *jmax);
}

extern "C" ZOR_API void e04mfj(Integer *inform, Zor_Boolean unitq, Integer nclin, Integer nactiv,
                               Integer nfree, Integer nz, Integer n, Integer ldq, Integer lda,
                               Integer ldt, const Integer state[], const Integer kactiv[],
                               const Integer kx[], Integer *jmax, double *errmax, double *xnorm,
                               const double a[], double ax[], const double bl[], const double bu[],
                               const double featol[], const double rt[], double x[],
                               const double q[], double p[], double work[]) {
    const auto A = zor::Matrix<const double>::from_one(a, lda);
    const auto T = zor::Matrix<const double>::from_one(rt, ldt);
    // The fixed variables onto their bounds; temporary bounds keep x.
    for (Integer k = nfree + 1; k <= n; ++k) {
        const Integer j = kx[k - 1];
        const Integer is = state[j - 1];
        if (is == 1) x[j - 1] = bl[j - 1];
        if (is == 2 || is == 3) x[j - 1] = bu[j - 1];
    }
    // A zero on the diagonal of T would make the solve divide by it.
    bool solvable = true;
    if (nactiv > 0) {
        double dmax, dmin;
        f06flc(nactiv, T.ptr(1, nz + 1), ldt + 1, &dmax, &dmin);
        solvable = dmin > 0.0;
    }
    *jmax = 1;
    *errmax = 0.0;
    // Two passes of the correction; when x is so large (a far start) that
    // its working set cannot be met to the tolerances, the variables on
    // temporary bounds move to 0 (or their bound nearer to 0), the
    // component of x in the null space Z is dropped (the point of the
    // working set nearest to the origin along Z, where the rounding of A x
    // is small) and the correction is made again.
    for (int pass = 1; pass <= 4; ++pass) {
        if (pass == 3) {
            if (nactiv == 0 || !solvable || *errmax <= featol[n + kactiv[*jmax - 1] - 1]) break;
            for (Integer k = nfree + 1; k <= n; ++k) {
                const Integer j = kx[k - 1];
                if (state[j - 1] != 4) continue;
                double v = 0.0;
                if (bl[j - 1] > 0.0) v = bl[j - 1];
                if (bu[j - 1] < 0.0) v = bu[j - 1];
                x[j - 1] = v;
            }
            if (nz > 0) {
                for (Integer i = 0; i < n; ++i) p[i] = x[i];
                e04nbw(4, n, nz, nfree, ldq, unitq, kx, p, q, work);
                e04nbw(1, n, nz, nfree, ldq, unitq, kx, p, q, work);
                for (Integer i = 0; i < n; ++i) x[i] -= p[i];
            }
        }
        if (nactiv > 0 && solvable) {
            for (Integer k = 1; k <= nactiv; ++k) {
                const Integer i = kactiv[k - 1];
                const double b = state[n + i - 1] == 2 ? bu[n + i - 1] : bl[n + i - 1];
                work[nactiv - k] = b - f06eac(n, A.row(i), 1, x, 1);
            }
            f06pjc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, nactiv, T.ptr(1, nz + 1), ldt, work,
                   1);
            for (Integer i = 0; i < n; ++i) p[i] = 0.0;
            for (Integer k = 0; k < nactiv; ++k) p[nz + k] = work[k];
            e04nbw(2, n, nz, nfree, ldq, unitq, kx, p, q, work);
            for (Integer i = 0; i < n; ++i) x[i] += p[i];
        }
        *xnorm = f06ejc(n, x, 1);
        if (nclin > 0) f06pac(Zor_NoTrans, nclin, n, 1.0, a, lda, x, 1, 0.0, ax, 1);
        if (nactiv > 0) {
            for (Integer k = 1; k <= nactiv; ++k) {
                const Integer i = kactiv[k - 1];
                const Integer is = state[n + i - 1];
                const double b = (is == 2 || is == 3) ? bu[n + i - 1] : bl[n + i - 1];
                work[k - 1] = b - ax[i - 1];
            }
            *jmax = f06jlc(nactiv, work, 1);
            *errmax = std::fabs(work[*jmax - 1]);
        }
        if (nactiv == 0 || *errmax <= featol[n + kactiv[*jmax - 1] - 1]) break;
        if (pass == 2 && !(*xnorm * x02ajc() > featol[n + kactiv[*jmax - 1] - 1])) break;
    }
    *inform = 0;
    if (nactiv > 0 && *errmax > featol[n + kactiv[*jmax - 1] - 1]) *inform = 1;
}
