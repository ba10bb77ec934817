// The multiplier scans of the active-set solvers: the Lagrange multipliers
// of the working set with the search for the constraint to release, and
// the same scan over the directions of Z outside the reduced Hessian.
#include <cmath>

#include "frame/matrix.h"
#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"

// Turns the transformed gradient gq into multipliers in mult and picks the entry farthest below
// tolm, the candidate to leave the working set. e04mfm solves for the general constraints first,
// because the fixed variables' entries need those values, then ranks both groups together. e04mfl
// runs second and carries on from the same running values: it resets nothing, so nopt, smllst and
// jsmlst must already hold what e04mfm left. The caller sets smllst, tinyst and biggst beforehand,
// since they are compared before anything is stored in them.
extern "C" ZOR_API void e04mfm(Integer n, Integer lda, Integer ldt, Integer nactiv, Integer nfree,
                               Integer nz, const Integer state[], const Integer kactiv[],
                               const Integer kx[], double tolm, Integer *nopt, Integer numinf,
                               double *min_lm, double *smllst, Integer *jsmlst, Integer *ksmlst,
                               double *tinyst, Integer *jtiny, Integer jinf, double *bigmult,
                               double *biggst, Integer *jbigst, Integer *kbigst, const double a[],
                               const double anorm[], const double gq[], double mult[],
                               const double rt[], const double weights[], const debug_ctl *dbg) {
    *jtiny = 0;
    *jsmlst = 0;
    *ksmlst = 0;
    *jbigst = 0;
    *kbigst = 0;
    *nopt = 0;
    *min_lm = 0.0;
    *bigmult = 0.0;
    const auto A = zor::Matrix<const double>::from_one(a, lda);
    const auto T = zor::Matrix<const double>::from_one(rt, ldt);
    const Integer count = n - nz;
    for (Integer k = 0; k < count; ++k) mult[k] = gq[nz + k];
    // Solves with the transpose of T in place, which is why gq was copied; the triangle starts at
    // column nz + 1 of rt.
    if (nactiv > 0)
        f06pjc(Zor_Upper, Zor_Trans, Zor_NonUnitDiag, nactiv, T.ptr(1, nz + 1), ldt, mult, 1);
    // The fixed variables' entries lose the working set's share.
    for (Integer l = 1; l <= n - nfree; ++l) {
        const Integer var = kx[nfree + l - 1];
        double sum = 0.0;
        // mult runs in the reverse order of kactiv: with nactiv = 2, kactiv[0] pairs with mult[1]
        // and kactiv[1] with mult[0].
        for (Integer k = 1; k <= nactiv; ++k) sum += A(kactiv[k - 1], var) * mult[nactiv - k];
        mult[nactiv + l - 1] -= sum;
    }
    for (Integer k = 1; k <= count; ++k) {
        const Integer j = k <= nactiv ? n + kactiv[nactiv - k] : kx[nz + k - 1];
        const double anormj = j > n ? anorm[j - n - 1] : 1.0;
        const Integer is = state[j - 1];
        double r = mult[k - 1];
        if (is == 2) r = -r;
        if (is == 3) r = std::fabs(r);
        if (is == 4) r = -std::fabs(r);
        if (is != 3) {
            // With state 2, a multiplier of 3 and a norm of 2, r is -3 and s is -6: smllst takes
            // -6 while min_lm keeps the unscaled 3.
            const double s = anormj * r;
            if (s >= tolm) {
                if (s < *tinyst) {
                    *tinyst = s;
                    *jtiny = j;
                }
            } else {
                if (numinf == 0) ++*nopt;
                if (s < *smllst) {
                    *smllst = s;
                    *min_lm = mult[k - 1];
                    *jsmlst = j;
                    *ksmlst = k;
                }
            }
        }
        const double w = r / weights[j - 1];
        // State 3 competes here although it was barred from release above.
        if (w > *biggst && j > jinf) {
            *biggst = w;
            *bigmult = mult[k - 1];
            *jbigst = j;
            *kbigst = k;
        }
    }
    if (dbg != nullptr && dbg->iter_trace != FALSE && dbg->iter_levels[0] > 0) {
        zor::optim::trace("\n e04mfm:\n   jsmlst = %1ld  smllst = %11.2e     ksmlst (scaled) = %1ld\n",
                          *jsmlst, *smllst, *ksmlst);
        zor::optim::trace("   jbigst = %1ld  biggst = %11.2e     kbigst (scaled) = %1ld\n", *jbigst,
                          *biggst, *kbigst);
        zor::optim::trace("   jtiny = %1ld   tinyst = %11.2e\n\n", *jtiny, *tinyst);
    }
}

// Moving either way along a direction of Z is allowed, so the sign of its gradient entry is
// irrelevant and -|gq| is ranked. The index is stored as -k to tell it from a constraint, and
// ksmlst stays as e04mfm set it.
extern "C" ZOR_API void e04mfl(Integer nrz, Integer nz, double tolm, Integer *nopt, Integer numinf,
                               double *min_lm, double *smllst, Integer *jsmlst, double *tinyst,
                               Integer *jtiny, const double gq[], const debug_ctl *dbg) {
    for (Integer k = nrz + 1; k <= nz; ++k) {
        const double r = -std::fabs(gq[k - 1]);
        // r is at most zero, so with a positive tolm even a zero gradient entry counts.
        if (r < tolm) {
            if (numinf == 0) ++*nopt;
            if (r < *smllst) {
                *min_lm = gq[k - 1];
                *smllst = r;
                *jsmlst = -k;
            }
        } else if (r < *tinyst) {
            *tinyst = r;
            *jtiny = -k;
        }
    }
    if (zor::optim::set_traced(dbg, 1))
        zor::optim::trace("\n e04mfl:\n   jsmlst = %1ld   smllst = %9.2e\n", *jsmlst, *smllst);
}
