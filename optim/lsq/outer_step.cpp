// The outer step of the least-squares iteration: the report before the
// search, the tolerances of the search along p, the search itself and the
// evaluation it leaves to be done.
#include <algorithm>
#include <cmath>

#include "optim/lsq/lsq_blocks.h"
#include "zorvane/f06.h"

// Each call makes one search from x along p and leaves x, f, fvec, fjac and g consistent for the
// next pass, unless a stop request cuts it short.
extern "C" ZOR_API void e04gdq(Integer m, Integer n, Zor_LsqLineSearch lsearch,
                               const lsq_evaluator *ev, double linesearch_tol, Integer grade,
                               Zor_PrintLevel print_level, double step_max, double eps,
                               double *ratio, double xnorm, Zor_Boolean *retry, double x[],
                               double fvec[], double fjac[], Integer tdj, double g[], double p[],
                               double *alpha, double *pnorm, double *f, double *fprev,
                               Integer *iter, Integer *nf, Integer *code, double w[],
                               Zor_E04_Options *options, Zor_PrintFile *printfile,
                               Zor_Comm *comm) {
    if (print_level != Zor_NoPrint && print_level != Zor_Soln) {
        options->grade = grade;
        options->iter = *iter;
        options->nf = *nf;
        comm->it_prt = TRUE;
        comm->sol_prt = FALSE;
        // Has to run before alpha and pnorm are overwritten below, since it reports the length of
        // the previous step.
        e04fch(m, n, x, fvec, fjac, tdj, g, *alpha, *pnorm * *alpha, *options, printfile, comm);
    }
    *retry = FALSE;
    double gp = f06eac(n, g, 1, p, 1);
    // The search needs a direction that does not climb, so an uphill p is reversed: a slope of 3
    // becomes -3.
    if (gp > 0.0) {
        for (Integer j = 0; j < n; ++j) p[j] = -p[j];
        gp = -gp;
    }
    *pnorm = f06ejc(n, p, 1);
    const double gnorm = f06ejc(n, g, 1);
    *fprev = *f;
    Zor_Boolean guard = FALSE;  // the guarded quotients stay finite; their flag is not needed
    // Keeps the move alpha p within step_max in length: step_max 100000 with pnorm 50 gives alfmax
    // 2000.
    const double alfmax = f06blc(step_max, *pnorm, &guard);
    *alpha = 1.0;

    const double a = 1.0 + std::fabs(*f);
    const double t1 = 10.0 * eps * a;
    const double t0 = t1 / a;
    // c is linesearch_tol times the cosine between g and p, so it is not positive and the
    // denominator of r cannot cancel. With linesearch_tol 0.5, r is about 20 eps for p along -g
    // and sqrt(10 eps) for p orthogonal to g.
    const double c = linesearch_tol * f06blc(gp, *pnorm * gnorm, &guard);
    const double r = t0 / (std::sqrt(t0) - c);
    const double tolrel = std::max(eps, r);
    const double a1 = eps * f06blc(1.0 + xnorm, *pnorm, &guard);
    const double t2 = t1 / (std::sqrt(t1) - f06blc(gp, *pnorm, &guard));
    // Dividing by pnorm turns a distance in x into a step along p.
    const double a2 = f06blc(r * xnorm + t2, *pnorm, &guard);
    const double tolabs = std::max(a1, a2);

    Integer nls = 0;
    lsearch(m, n, ev, tolrel, tolabs, linesearch_tol, 0.0, alfmax, p, gp, x, f, alpha, fjac, tdj,
            fvec, g, &nls, code, w, comm);
    *iter += 1;
    *nf += nls;
    if (comm->flag < 0) return;
    *ratio = (*fprev - *f) / *fprev;
    // Only the value-only search returns 2 or 3. Code 2 gives k = 1, the Jacobian at the new x;
    // code 3 gives k = 0, one counted evaluation that restores fvec at the unchanged x, where fjac
    // and g still hold.
    if (*code >= 2) {
        const Integer k = 3 - *code;
        *nf += 1 - k;
        comm->flag = k;
        zor::optim::lsq_evaluate(ev, m, n, x, fvec, fjac, tdj, comm);
        if (comm->flag >= 0 && k == 1) f06pac(Zor_Trans, m, n, 2.0, fjac, tdj, fvec, 1, 0.0, g, 1);
    }
}
