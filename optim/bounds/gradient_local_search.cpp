// The local search of the minimiser under simple bounds with gradients: a
// probe along a pattern of all free variables, a line search along a second
// pattern orthogonal to it and one along the line back through the point.
#include <cmath>
#include <cstddef>

#include "optim/bounds/bound_kernels.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

extern "C" ZOR_API void e04kbp(Integer n, Integer *nfree, double f_est, double tau2, double tol_bnd, double gmin,
                               double step_max, double h0, Zor_ObjFun objfun, Zor_BoundLineSearch linesearch,
                               double x[], const double bl[], const double bu[], double *f, Integer state[],
                               double g[], double *gfnorm2, double gf[], double d[], double hesl[], Integer *nhesl,
                               double hesd[], double *condlim, Integer *nf, Integer *calls, Integer *status,
                               Zor_Boolean *done, double work[], Zor_Comm *comm) {
    const double eps = x02ajc(), rteps = std::sqrt(eps), eps23 = std::pow(eps, 0.6666);
    const std::size_t un = static_cast<std::size_t>(n);
    double *const xt = work + 3 * un, *const gt = work + 4 * un;
    Integer *const phase = comm->iwork;
    ++*calls;
    *done = TRUE;
    const double f0 = *f;
    double fbest = *f, h = h0;
    auto stopped = [&] {
        if (comm->flag >= 0) return false;
        *status = ZE_USER_STOP;
        return true;
    };
    auto evaluate = [&](const double *at, double *value, double *grad, Integer purpose) {
        phase[0] = purpose;
        comm->flag = 2;
        ++comm->nf;
        objfun(n, at, value, grad, comm);
        comm->first = FALSE;
        ++*nf;
        return !stopped();
    };

    // A point where the gradient is small and the matrix holds no
    // curvature can lie on a plateau: f changes by less than its rounding
    // over the probes and the patterns' steps, which mix every free
    // variable, while it falls a long way along one of them (the rate of a
    // fitted exponential that has vanished on the data). An exact search
    // from x along the free variable j with the largest |g_j| (|x_j| + 1),
    // downhill, from a step of (|x_j| + 1), looks for that fall; true where
    // it found a lower point (xt, fbest and gt then hold it).
    const auto coordinate_search = [&]() -> bool {
        Integer j = -1;
        double best = 0.0;
        for (Integer i = 0; i < n; ++i) {
            if (state[i] <= 0) continue;
            const double v = std::fabs(g[i]) * (std::fabs(x[i]) + 1.0);
            if (v > best) {
                best = v;
                j = i;
            }
        }
        if (j < 0) return false;
        const double size = std::fabs(x[j]) + 1.0, sign = g[j] > 0.0 ? -1.0 : 1.0;
        for (Integer i = 0; i < n; ++i) {
            d[i] = 0.0;
            xt[i] = x[i];
            gt[i] = g[i];
        }
        d[j] = sign * size;
        double alpha_max = step_max / size;
        if (!zor::optim::absent_ahead(sign, bl[j], bu[j])) {
            const double room = (sign > 0.0 ? bu[j] - x[j] : x[j] - bl[j]) / size;
            if (room < alpha_max) alpha_max = room;
        }
        alpha_max = zor::optim::fitted_step(n, x, d, bl, bu, alpha_max);
        if (!(alpha_max > eps)) return false;
        const double gp = g[j] * d[j];
        double alpha = alpha_max < 1.0 ? alpha_max : 1.0;
        const zor::optim::SearchTolerances tol =
            zor::optim::search_tolerances(f0, gp, 0.0, size, f06ejc(n, x, 1), 0.0);
        double fc = f0;
        Integer nls = 0, result = 0;
        phase[0] = -5;
        linesearch(n, objfun, tol.rel, tol.abs, 0.0, 0.0, alpha_max, d, gp, xt, &fc, &alpha, gt, &nls, &result,
                   comm);
        *nf += nls;
        if (stopped() || (result != 0 && result != 2) || !(fc < f0)) return false;
        if (result == 2) {
            double ignored = fc;
            if (!evaluate(xt, &ignored, gt, -5)) return false;
        }
        fbest = fc;
        return true;
    };

    phase[0] = -5;
    comm->flag = 2;
    Integer last = 0, fail = 0;
    e04kbu(n, *nfree, 100.0 * eps, x, bl, bu, state, objfun, &h, &fbest, nf, d, xt, gt, &last, &fail, comm);
    if (stopped()) return;
    if (fail != 0) {
        *status = ZW_LOCAL_SEARCH;
        return;
    }
    if (*nfree == 1) {
        // The probe took the single free variable to a point not above f0.
        x[last - 1] = xt[last - 1];
        if (!evaluate(x, f, g, 0)) return;
        gf[0] = g[last - 1];
        *gfnorm2 = gf[0] * gf[0];
        *status = 0;
        *done = FALSE;
        return;
    }
    double rf = 0.0, rb = 0.0;
    e04kbt(n, *nfree, &h, bl, bu, state, xt, d, &rf, &rb, &fail);
    if (fail != 0) {
        *status = ZW_LOCAL_SEARCH;
        return;
    }
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2) {
            for (Integer i = 0; i < n; ++i) d[i] = x[i] - xt[i];
            if (f0 < fbest) {
                // The first pass ended higher: search again from x.
                fbest = f0;
                e04kbs(n, x, bl, bu, state, d, xt, &rf, &rb);
                for (Integer i = 0; i < n; ++i) gt[i] = g[i];
            } else {
                e04kbs(n, xt, bl, bu, state, d, xt, &rf, &rb);
            }
        }
        double gp = f06eac(n, gt, 1, d, 1);
        if (gp > 0.0) {
            gp = -gp;
            for (Integer i = 0; i < n; ++i) d[i] = -d[i];
            rf = rb;
        }
        if (rf < eps) {
            *status = ZW_LOCAL_SEARCH;
            return;
        }
        const double pnorm = f06ejc(n, d, 1);
        Zor_Boolean guard = 0;
        double alpha_max = f06blc(step_max, pnorm, &guard);
        if (rf < alpha_max) alpha_max = rf;
        alpha_max = zor::optim::fitted_step(n, xt, d, bl, bu, alpha_max);
        double alpha = zor::optim::initial_step(fbest, f_est, gp, alpha_max);
        phase[0] = -5;
        const zor::optim::SearchTolerances tol =
            zor::optim::search_tolerances(fbest, gp, 0.0, pnorm, f06ejc(n, xt, 1), 0.0);
        Integer nls = 0, result = 0;
        linesearch(n, objfun, tol.rel, tol.abs, 0.0, 0.0, alpha_max, d, gp, xt, &fbest, &alpha, gt, &nls, &result,
                   comm);
        *nf += nls;
        if (stopped()) return;
        if (result > 1) {
            // A search on values leaves the gradient at xt to be formed.
            double ignored = fbest;
            if (!evaluate(xt, &ignored, gt, -5)) return;
        }
    }
    // Where the iteration could not certify its point, a search along the
    // free variable whose gradient predicts the largest change over its own
    // size: see coordinate_search.
    if (f0 <= fbest && !(*status == ZW_COND_MIN && coordinate_search())) return;

    // A lower point: the iteration goes on from it.
    for (Integer i = 0; i < n; ++i) x[i] = xt[i];
    if (!evaluate(x, f, g, 0)) return;
    Integer jhit = 0, moved = 0;
    e04jbs(n, rteps, nfree, state, x, bl, bu, d, &jhit, condlim, &moved);
    if (jhit > 0) {
        if (moved != 0 && !evaluate(x, f, g, 0)) return;
        Integer dfail = 0;
        e04jbu(*nfree, jhit, hesl, hesd, nhesl, work, &dfail);
        if (dfail != 0) {
            *status = ZE_CHOLESKY_OVERFLOW;
            return;
        }
    }
    *gfnorm2 = 0.0;
    if (*nfree > 0) {
        e04jby(n, *nfree, state, g, gf, gfnorm2);
        *status = 0;
        const double t = 1.0 + std::fabs(fbest);
        const bool lowered = !(std::fabs(f0 - fbest) < t * (eps + tau2));
        const bool settled = !lowered && *gfnorm2 < t * t * (eps23 + tau2);
        // Nor settled where the model still predicts a decrease of the size
        // of f. A significant decrease found here shows that the point the
        // iteration took for a minimum was none, however small the gradient
        // at the lower point is (it is small in absolute terms wherever the
        // variables are large): the iteration goes on from there.
        const bool far = zor::optim::decrease_still_predicted(*nfree, hesl, hesd, gf, *f, work + 6 * un);
        if (!(settled || (!lowered && *gfnorm2 < gmin)) || far) {
            *done = FALSE;
            return;
        }
    }
    if (jhit > 0 && *calls == 1) {
        Zor_Boolean none = TRUE;
        Integer jmin = 0, count = 0;
        e04kbx(n, *nfree, tol_bnd, state, g, &none, &jmin, &count);
        e04lbu(n, &count, state);
        if (jmin > 0) {
            double ratio = 1.0;
            e04kbv(jmin, g, nfree, state, gf, gfnorm2, hesd, nhesl, condlim, &ratio);
            *done = FALSE;
        }
    }
}
