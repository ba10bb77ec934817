// The iteration of the nonlinear least-squares minimisers: the outer loop
// with its convergence tests, the inner loop of decomposition, direction and
// search that lowers the grade after failed searches, and the end of a run.
#include "optim/lsq/iteration.h"

#include <cmath>

#include "zorvane/f04.h"
#include "zorvane/f06.h"

namespace zor::optim {

namespace {

// The failure code of a decomposition as a status of the iteration.
Integer decomposition_status(Integer code) noexcept {
    return code == ZE_ALLOC_FAIL ? kLsqNoMemory : kLsqSvdFailed;
}

}  // namespace

Integer lsq_iterate(const LsqProblem &pb, const LsqWork &wk, LsqChoices &choices,
                    Zor_E04_Options &options, Zor_PrintFile &file, Zor_Comm &comm,
                    double *fsumsq) noexcept {
    const Integer m = pb.m, n = pb.n;
    double *x = pb.x, *fvec = pb.fvec, *fjac = pb.fjac, *s = pb.s, *v = pb.v;
    const Integer tdj = pb.tdj, tdv = pb.tdv;
    double *g = wk.g, *p = wk.p, *u = wk.u, *w = wk.w;

    double f = 0.0, fprev = 0.0, xtol = 0.0, e23 = 0.0, alpha = 0.0, pnorm = 0.0, ratio = 0.0,
           eps = 0.0;
    Integer iter = 0, nf = 0, ifail = 0, grade = 0, irank = 0;
    Zor_Boolean new_j = TRUE, retry = FALSE;
    Integer status = kLsqConverged;

    e04gdz(m, n, pb.ev, options.max_iter, options.linesearch_tol, options.optim_tol,
           options.step_max, x, &f, fvec, fjac, tdj, tdv, &iter, &nf, &ifail, &xtol, &grade, &e23,
           g, &fprev, &new_j, &ratio, &alpha, &pnorm, &eps, &retry,
           choices.skip_eval ? TRUE : FALSE, &comm);
    const bool started = ifail == 0 && comm.flag >= 0;

    if (started) {
        bool converged = false;
        while (status == kLsqConverged && !converged) {
            nf += choices.pass_evaluations;
            if (iter >= options.max_iter) {
                status = kLsqIterationLimit;
                break;
            }
            const double gnorm2 = f06eac(n, g, 1, g, 1);
            const double xnorm = f06ejc(n, x, 1);
            const double tol = eps + xtol;
            const bool gradient_small =
                choices.squared_gradient_test
                    ? gnorm2 < (1.0 + f) * (1.0 + f) * e23
                    : std::sqrt(gnorm2) < (std::sqrt(e23) + options.optim_tol) * (1.0 + f);
            converged = (iter > 0 && alpha * pnorm < tol * (1.0 + xnorm) &&
                         std::fabs(fprev - f) < tol * tol * (1.0 + f) && gradient_small) ||
                        f < eps * eps || gnorm2 < eps * std::sqrt(f);
            if (converged) break;

            // Inner loop: directions of falling grade from one x until a
            // search succeeds.
            for (;;) {
                if (retry) e04gdv(n, v, tdv);  // back to rows for the direction
                e04gdy(m, n, &irank, &grade, &ifail, ratio, eps, fvec, fjac, tdj, s, v, tdv, u,
                       &new_j, retry, w);
                if (ifail != 0) {
                    status = decomposition_status(ifail);
                    break;
                }
                // Gauss-Newton direction on the leading grade singular
                // vectors (rows of v), then v by columns.
                if (grade == 0) {
                    for (Integer j = 0; j < n; ++j) p[j] = 0.0;
                } else {
                    double sigma = 0.0;
                    f04jaz(m, n, grade, s, u, v, tdv, p, &sigma, wk.q);
                }
                e04gdv(n, v, tdv);

                const Integer nr = n - grade;
                if (!new_j && nr > 0) {
                    const LsqPass pass{grade, nr, eps, f};
                    choices.newton_terms(pb, wk, pass, &nf, comm);
                    if (comm.flag < 0) {
                        status = kLsqStopped;
                        break;
                    }
                    Integer k = 0;
                    e04gds(nr, grade, eps, u, s, wk.l, wk.d, wk.b, &k);
                    f04aqc(nr, wk.l, wk.d, wk.b, wk.q);
                    if (choices.row_product)
                        e04gdr(n, nr, v + grade, tdv, wk.q, p);
                    else
                        f06pac(Zor_NoTrans, n, nr, 1.0, v + grade, tdv, wk.q, 1, 1.0, p, 1);
                }
                choices.before_search(pb, wk);
                Integer code = 0;
                e04gdq(m, n, choices.lsearch, pb.ev, options.linesearch_tol, grade,
                       options.print_level, options.step_max, eps, &ratio, xnorm, &retry, x, fvec,
                       fjac, tdj, g, p, &alpha, &pnorm, &f, &fprev, &iter, &nf, &code, w, &options,
                       &file, &comm);
                if (comm.flag < 0) {
                    status = kLsqStopped;
                    break;
                }
                if (code == 0 || code == 2) {
                    choices.after_success(pb, wk, alpha);
                    break;
                }
                retry = TRUE;
                if (grade == 0) {
                    status = kLsqNoLowerPoint;
                    break;
                }
            }
        }

        if (status == kLsqConverged || status == kLsqIterationLimit ||
            status == kLsqNoLowerPoint) {
            *fsumsq = f;
            // After a successful search s and v describe the previous point.
            if (!retry) {
                Integer code = 0;
                e04gdx(&code, m, n, fjac, tdj, v, tdv, fvec, s, 1, u, w);
                if (code != 0)
                    status = decomposition_status(code);
                else
                    e04gdv(n, v, tdv);
            }
            if (options.print_level != Zor_NoPrint && status != kLsqSvdFailed &&
                status != kLsqNoMemory) {
                options.grade = grade;
                options.iter = iter;
                options.nf = nf;
                comm.it_prt = options.print_level == Zor_Soln ? FALSE : TRUE;
                comm.sol_prt = options.print_level == Zor_Iter ? FALSE : TRUE;
                e04fch(m, n, x, fvec, fjac, tdj, g, alpha, pnorm * alpha, options, &file, &comm);
            }
        }
    }
    // The counts go back whatever the print level, so that the caller's
    // record holds them after a run without reports too.
    options.grade = grade;
    options.iter = iter;
    options.nf = nf;
    return status;
}

}  // namespace zor::optim
