// The local search about the final point of the minimiser under bounds with
// function values: a probe along a pattern of all free variables, a second
// pattern orthogonal to it and the line back through the final point, each
// followed by a line search; a lower point found lets the iteration resume.
#include <cmath>
#include <cstddef>

#include "optim/bounds/bound_kernels.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

extern "C" ZOR_API void e04jbm(Integer n, Integer *nfree, Integer bound, const double delta[], double tol2,
                               double rel_tol, double tiny, double step_max, double sqrt_sigma,
                               Zor_ObjFun objfun, Zor_BoundLineSearch linesearch, double x[], const double bl[],
                               const double bu[], double *f, Integer state[], double g[], double *gnorm2,
                               Integer *mode, double gf[], double *alpha, double p[], double hesl[],
                               Integer *lhl, double hesd[], double *cond_limit, Integer *nfev,
                               Integer *ls_count, Integer *status, Zor_Boolean *done, double work[],
                               Zor_Comm *comm) {
    const std::size_t un = static_cast<std::size_t>(n);
    double *const v0 = work, *const v2 = work + 2 * un, *const base = work + 3 * un, *const trial = work + 4 * un;
    const double eps = x02ajc();
    Integer *const iw = comm->iwork;
    Zor_Boolean guard = 0;

    *alpha = 0.0;
    ++*ls_count;
    const double f0 = *f;
    double fbest = *f;
    *done = TRUE;
    double h = sqrt_sigma;
    iw[0] = -5;
    comm->flag = 0;

    auto evaluate_at = [&](const double *pt, double *value, Integer purpose) {
        iw[0] = purpose;
        comm->flag = 0;
        ++comm->nf;
        objfun(n, pt, value, v0, comm);
        comm->first = FALSE;
        ++*nfev;
        return comm->flag >= 0;
    };
    auto form_gradient = [&](bool batch_allowed) {
        iw[0] = -2;
        comm->flag = batch_allowed && bound == 4 ? 3 : 0;
        zor::optim::difference_gradient(n, state, f, x, delta, bl, bu, objfun, mode, nfev, g, base, trial, comm);
        if (comm->flag < 0) return false;
        e04jby(n, *nfree, state, g, gf, gnorm2);
        return true;
    };

    // The first probe: the probe point in base, its value in fbest, the
    // pattern in p.
    Integer last = 0, fail = 0;
    e04kbu(n, *nfree, 100.0 * eps, x, bl, bu, state, objfun, &h, &fbest, nfev, p, base, v0, &last, &fail, comm);
    if (comm->flag < 0) {
        *status = ZE_USER_STOP;
        return;
    }
    if (fail != 0) {
        *status = ZW_LOCAL_SEARCH;
        return;
    }
    if (*nfree == 1) {
        x[last - 1] = base[last - 1];
        if (!evaluate_at(x, f, 0) || !form_gradient(false)) {
            *status = ZE_USER_STOP;
            return;
        }
        *status = 0;
        *done = FALSE;
        return;
    }
    double rplus = 0.0, rminus = 0.0;
    e04kbt(n, *nfree, &h, bl, bu, state, base, p, &rplus, &rminus, &fail);
    if (fail != 0) {
        *status = ZW_LOCAL_SEARCH;
        return;
    }
    h = sqrt_sigma;
    double step = 1.0;
    for (int stage = 1; stage <= 2; ++stage) {
        if (stage == 2) {
            // Back from the end point of the first stage through x.
            h = f06blc(sqrt_sigma * sqrt_sigma * sqrt_sigma, f06ejc(n, p, 1), &guard);
            for (Integer i = 0; i < n; ++i) p[i] = x[i] - base[i];
            fbest = f0;
            for (Integer i = 0; i < n; ++i) base[i] = x[i];
            e04kbs(n, x, bl, bu, state, p, base, &rplus, &rminus);
        }
        double h2 = h;
        const double ftol = (std::fabs(fbest) + 1.0) * 100.0 * eps;
        double ft = fbest;
        auto probe = [&]() -> int {  // 1 significant, 0 not, -1 stop
            while (h2 <= rplus) {
                const double t = zor::optim::fitted_step(n, base, p, bl, bu, h2);
                for (Integer i = 0; i < n; ++i) trial[i] = base[i] + t * p[i];
                if (!evaluate_at(trial, &ft, -5)) return -1;
                if (std::fabs(ft - fbest) >= ftol) return 1;
                h2 *= 5.0;
            }
            return 0;
        };
        int found = probe();
        if (found == 0) {
            if (rminus < eps) {
                *status = ZW_LOCAL_SEARCH;
                return;
            }
            for (Integer i = 0; i < n; ++i) p[i] = -p[i];
            const double r = rplus;
            rplus = rminus;
            rminus = r;
            h2 = rplus < h ? rplus : h;
            found = probe();
            if (found == 0) {
                *status = ZW_LOCAL_SEARCH;
                return;
            }
        }
        if (found < 0) {
            *status = ZE_USER_STOP;
            return;
        }
        // The size of the change over h2, before a higher trial point
        // becomes the base.
        const double change = std::fabs(ft - fbest);
        if (ft > fbest) {
            for (Integer i = 0; i < n; ++i) base[i] = trial[i];
            fbest = ft;
            for (Integer i = 0; i < n; ++i) p[i] = -p[i];
            rplus = h2 + rminus;
        }
        const double slope = stage == 1 ? 0.0 : -change / h2;
        step = stage == 1 || rplus >= 1.0 ? 1.0 : rplus - eps;
        const double pnorm = f06ejc(n, p, 1);
        const zor::optim::SearchTolerances tol =
            zor::optim::search_tolerances(fbest, slope, 0.0, pnorm, f06ejc(n, base, 1), 0.0);
        const double smax = f06blc(step_max, pnorm, &guard);
        const double amax = zor::optim::fitted_step(n, base, p, bl, bu, smax < rplus ? smax : rplus);
        iw[0] = -1;
        Integer nls = 0, ls_status = 0;
        linesearch(n, objfun, tol.rel, tol.abs, 0.0, 0.0, amax, p, slope, base, &fbest, &step, g, &nls,
                   &ls_status, comm);
        *nfev += nls;
        if (comm->flag < 0) {
            *status = ZE_USER_STOP;
            return;
        }
    }
    if (fbest >= f0) return;

    // A lower point: move there and let the iteration resume from it.
    *alpha = step;
    for (Integer i = 0; i < n; ++i) x[i] = base[i];
    if (!evaluate_at(x, f, 0)) {
        *status = ZE_USER_STOP;
        return;
    }
    *status = 0;
    Integer jfix = 0, moved = 0;
    e04jbs(n, std::sqrt(eps), nfree, state, x, bl, bu, p, &jfix, cond_limit, &moved);
    if (jfix > 0) {
        if (moved != 0 && !evaluate_at(x, f, 0)) {
            *status = ZE_USER_STOP;
            return;
        }
        Integer broke = 0;
        e04jbu(*nfree, jfix, hesl, hesd, lhl, v2, &broke);
        if (broke != 0) {
            *status = ZE_CHOLESKY_OVERFLOW;
            return;
        }
    }
    *gnorm2 = 0.0;
    if (*nfree > 0) {
        if (!form_gradient(true)) {
            *status = ZE_USER_STOP;
            return;
        }
        const double fa = std::fabs(fbest) + 1.0;
        // Nor settled where the model still predicts a decrease of the size
        // of f, nor after a significant decrease, however small the gradient
        // at the lower point is (it is small in absolute terms wherever the
        // variables are large).
        const bool far = zor::optim::decrease_still_predicted(*nfree, hesl, hesd, gf, *f, work + 6 * un);
        const bool lowered = std::fabs(f0 - fbest) >= (eps + tol2) * fa;
        if (far || lowered || (*gnorm2 >= tiny && *gnorm2 >= (std::pow(eps, 0.6666) + tol2) * fa * fa)) {
            *done = FALSE;
            return;
        }
    }
    if (jfix > 0 && *ls_count == 1) {
        // Only the first local search of a run tests the held variables.
        iw[0] = -3;
        comm->flag = 0;
        Integer held_mode = -1;
        zor::optim::difference_gradient(n, state, f, x, delta, bl, bu, objfun, &held_mode, nfev, g, base, trial,
                                        comm);
        if (comm->flag < 0) {
            *status = ZE_USER_STOP;
            return;
        }
        Zor_Boolean none = TRUE;
        Integer jrel = 0, ncand = 0;
        e04kbx(n, *nfree, rel_tol, state, g, &none, &jrel, &ncand);
        e04lbu(n, &ncand, state);
        if (jrel > 0) {
            double ratio = 0.0;
            e04kbv(jrel, g, nfree, state, gf, gnorm2, hesd, lhl, cond_limit, &ratio);
            *done = FALSE;
        }
    }
}
