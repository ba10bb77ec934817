// The iteration of the minimiser under simple bounds with function values:
// an active-set quasi-Newton method on the free variables with a difference
// gradient that switches between forward and central differences, a line
// search on values only, the release of held variables and a local search
// about the final point before it stops.
#include <cmath>
#include <cstddef>
#include <limits>

#include "frame/alloc.h"
#include "frame/message_table.h"
#include "frame/report.h"
#include "optim/bounds/bound_kernels.h"
#include "zorvane/e04.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace optim = zor::optim;

namespace {

// The differences of variable i within the bounds (none without them):
// forward at +delta where x_i + delta lies within them, central at
// +-delta where both do; otherwise one-sided of second order, from the
// values at x_i + s and x_i + 2s towards the side with more room, |s| =
// delta or half that room where it is shorter than 2 delta (a variable
// held at its upper bound, or a box narrower than delta).
struct DifferenceSteps {
    bool forward, central;
    double s;
};

DifferenceSteps difference_steps(double xi, double delta, double bl, double bu) {
    const bool lower = !optim::lower_absent(bl, bu), upper = !optim::upper_absent(bl, bu);
    const auto fits = [&](double v) { return !(lower && v < bl) && !(upper && v > bu); };
    DifferenceSteps d{fits(xi + delta), false, 0.0};
    d.central = d.forward && fits(xi - delta);
    if (d.central) return d;
    const double up = upper ? bu - xi : std::numeric_limits<double>::infinity();
    const double down = lower ? xi - bl : std::numeric_limits<double>::infinity();
    const double room = up >= down ? up : down;
    d.s = (up >= down ? 1.0 : -1.0) * (room >= 2.0 * delta ? delta : 0.5 * room);
    while (d.s != 0.0 && !fits(xi + 2.0 * d.s)) d.s = std::nextafter(d.s, 0.0);
    return d;
}

// The one-sided difference of second order from f at x_i, x_i + s, x_i + 2s
// (0 where there is no room at all).
double one_sided(double f, double f1, double f2, double s) {
    return s != 0.0 ? (4.0 * f1 - f2 - 3.0 * f) / (2.0 * s) : 0.0;
}

}  // namespace

namespace zor::optim {

void difference_gradient(Integer n, const Integer state[], double *f, double x[], const double delta[],
                         const double bl[], const double bu[], Zor_ObjFun objfun, Integer *mode, Integer *nfev,
                         double g[], double fplus[], double fminus[], Zor_Comm *comm) {
    const double eps = x02ajc();
    if (comm->flag != 0) comm->flag = 3;
    const bool batch = comm->flag == 3;
    // Purpose -3 differences the variables held at a bound, any other the
    // free ones; variables with equal bounds never.
    const bool held = comm->iwork[0] == -3;
    auto selected = [&](Integer i) { return held ? (state[i] == -1 || state[i] == -2) : state[i] > 0; };
    // Batch values come with +-delta; bounds only where each variable has
    // its own call.
    const bool bounded = bl != nullptr && !batch;
    auto steps = [&](Integer i) {
        return bounded ? difference_steps(x[i], delta[i], bl[i], bu[i]) : DifferenceSteps{true, true, 0.0};
    };
    auto value_at = [&](Integer i, double step, double *out) {
        const double xi = x[i];
        x[i] = xi + step;
        comm->iwork[1] = i;
        double ft = *f;
        ++comm->nf;
        objfun(n, x, &ft, comm->work, comm);
        ++*nfev;
        x[i] = xi;
        if (comm->flag < 0) return false;
        *out = ft;
        return true;
    };
    // The forward values (sign 1): at +delta, or the one-sided pair at s and
    // 2s into fplus and fminus where +delta does not fit. The central values
    // (sign -1): at -delta, or the one-sided pair where -delta does not fit
    // (only its value at 2s where the forward value is its value at s; none
    // where the forward pass took it). A single call in batch.
    auto values = [&](double sign, double out[]) {
        if (batch) {
            for (Integer i = 0; i < n; ++i) out[i] = sign * delta[i];
            comm->nf += n;
            double ignored = *f;
            objfun(n, x, &ignored, out, comm);
            *nfev += n;
            return comm->flag >= 0;
        }
        for (Integer i = 0; i < n; ++i) {
            if (!selected(i)) continue;
            const DifferenceSteps d = steps(i);
            bool go = true;
            if (sign > 0.0) {
                go = d.forward ? value_at(i, delta[i], &out[i])
                               : value_at(i, d.s, &fplus[i]) && value_at(i, 2.0 * d.s, &fminus[i]);
            } else if (d.central) {
                go = value_at(i, -delta[i], &out[i]);
            } else if (d.forward) {
                if (d.s != delta[i]) go = value_at(i, d.s, &fplus[i]);
                go = go && value_at(i, 2.0 * d.s, &fminus[i]);
            }
            if (!go) return false;
        }
        return true;
    };
    if (*mode != 2) {
        if (!values(1.0, fplus)) return;
    }
    if (*mode != 1 && *mode != 2) {
        for (Integer i = 0; i < n; ++i) {
            if (!selected(i)) continue;
            const DifferenceSteps d = steps(i);
            g[i] = d.forward ? (fplus[i] - *f) / delta[i] : one_sided(*f, fplus[i], fminus[i], d.s);
        }
        if (*mode < 0) return;
        // Forward differences are kept while the largest error estimate is
        // at most a tenth of the largest gradient element.
        const double e = (6.0 * std::fabs(*f) + 3.0) * eps;
        double rmax = 0.0, gmax = 0.0;
        for (Integer i = 0; i < n; ++i) {
            if (!selected(i)) continue;
            const double r = e / delta[i] + eps;
            if (r > rmax) rmax = r;
            if (std::fabs(g[i]) > gmax) gmax = std::fabs(g[i]);
        }
        if (rmax < eps) rmax = eps;
        const double ratio = rmax <= gmax ? rmax / gmax : 1.0;
        if (ratio <= 0.1) return;
    }
    // Central differences from here on (mode 2 reuses the forward values).
    *mode = 1;
    comm->iwork[0] = -4;
    if (!values(-1.0, fminus)) return;
    for (Integer i = 0; i < n; ++i) {
        if (!selected(i)) continue;
        const DifferenceSteps d = steps(i);
        g[i] = d.central ? 0.5 * (fplus[i] - fminus[i]) / delta[i] : one_sided(*f, fplus[i], fminus[i], d.s);
    }
}

}  // namespace zor::optim

extern "C" ZOR_API void e04jbn(Integer n, const Integer state[], double *f, double x[], const double delta[],
                               Zor_ObjFun objfun, Integer *mode, Integer *nfev, double g[], double fplus[],
                               double fminus[], Zor_Comm *comm) {
    optim::difference_gradient(n, state, f, x, delta, nullptr, nullptr, objfun, mode, nfev, g, fplus, fminus,
                               comm);
}

extern "C" ZOR_API void e04jbq(Integer n, Zor_ObjFun objfun, double tolrel, double tolabs, double eta,
                               double alpha_min, double alpha_max, const double p[], double gtp, double x[],
                               double *f, double *alpha, double[] /*g*/, Integer *nfev, Integer *ls_status,
                               Zor_Comm *comm) {
    double *const xt = comm->work;
    double *const gt = comm->work + n;
    Integer calls = 0;
    double xtry = *alpha, ftry = *f, alfbst = 0.0, fbest = *f;
    double xw = 0, fw = 0, xv = 0, fv = 0, a = 0, fa = 0, b = 0, oldf = 0, hilim = 0, room = 0, prevstep = 0,
           step = 0, bracket = 0, factor = 0, sdslope = 0, etaslope = 0, tol = 0;
    Integer state = 1, code = 0;
    auto minimiser = [&] {
        e04abz(tolrel, tolabs, eta, alpha_min, alpha_max, &xtry, &ftry, gtp, &alfbst, &fbest, &xw, &fw, &xv,
               &fv, &a, &fa, &b, &oldf, &hilim, &room, &prevstep, &step, &bracket, &factor, &sdslope,
               &etaslope, &tol, &state, &code);
    };
    minimiser();
    while (code == 1) {
        // Never beyond the largest step: the search's own sum of steps can
        // pass it by a rounding, or by its smallest step near the end.
        const double t = std::fmin(alfbst + xtry, alpha_max);
        for (Integer j = 0; j < n; ++j) xt[j] = x[j] + t * p[j];
        comm->flag = 0;
        ++comm->nf;
        objfun(n, xt, &ftry, gt, comm);
        comm->first = FALSE;
        ++calls;
        if (comm->flag < 0) break;
        minimiser();
    }
    *nfev = calls;
    *ls_status = 3;
    if (comm->flag >= 0 && code == 0) {
        alfbst = std::fmin(alfbst, alpha_max);
        *alpha = alfbst;
        for (Integer j = 0; j < n; ++j) x[j] += alfbst * p[j];
        *f = fbest;
        *ls_status = 2;
    }
}

namespace {

// Where a run goes next.
enum class Step { Pass, BoundsGradient, Convergence, Release, TrialMoves, LocalSearch, End };

// The passes in a row whose search lowered f by less than a tenth of what
// the slope of forward differences predicted, after which the gradient is
// formed by central differences.
constexpr Integer kCrawlPasses = 50;

// The passes in a row that took a step with the update of the factors
// skipped (the gradient below 10 optim_tol) and did not converge, after which
// the updates are made whatever the size of the gradient.
constexpr Integer kStallPasses = 20;

}  // namespace

void zor::optim::function_values_iteration(Integer n, Zor_ObjFun objfun, Zor_PrintLevel print_level,
                                           Zor_Boolean local_search, Zor_InitState start,
                                           Zor_BoundLineSearch linesearch, Integer max_iter, double linesearch_tol,
                                           double optim_tol, double step_max, double f_est, double delta[],
                                           Integer bound, double bl[], double bu[], double x[], double hesl[],
                                           double hesd[], Integer state[], double *objf, double g[],
                                           Zor_E04_Options *options, Zor_PrintFile *pf, Zor_Comm *comm, char msg[],
                                           Integer *status, const double unit[]) {
    *status = 0;
    const std::size_t un = static_cast<std::size_t>(n);
    zor::Buffer<double> work(9 * un);
    zor::Buffer<Integer> seen(un);
    zor::Buffer<double> x_start(un);  // x where the run starts (after the move onto the bounds)
    // The reports show x and g in the caller's units: x unit, g / unit. With
    // one unit for all the lengths scale with it; with a unit per variable
    // the length of a change of x is formed from the direction in x.
    bool common = true;
    for (Integer i = 0; unit != nullptr && i < n; ++i) common = common && unit[i] == unit[0];
    zor::Buffer<double> shown(unit != nullptr ? 2 * un : 0);
    if (!work.ok() || !seen.ok() || !x_start.ok() || !shown.ok()) {
        *status = ZE_ALLOC_FAIL;
        return;
    }
    // Nine vectors of n: (0) the gradient argument of plain evaluations and
    // BFGS scratch with (1); (2) scratch of trial moves and deletions; (3),
    // (4) difference values (base and trial points of the local search);
    // (5) p; (6) a; (7) gf; (8) the previous gf.
    double *v[9];
    for (int k = 0; k < 9; ++k) v[k] = work.data() + static_cast<std::size_t>(k) * un;
    double *const p = v[5], *const a = v[6], *const gf = v[7], *const gf_old = v[8];
    Integer iw[2] = {0, 0};  // purpose of the call, perturbed index
    comm->work = work.data();
    comm->iwork = iw;
    options->local_search = FALSE;

    const double eps = x02ajc(), big = x02alc(), rteps = std::sqrt(eps);
    const double tol = std::fabs(optim_tol) < eps ? 10.0 * rteps : optim_tol;
    Integer iter = 0, nfev = 0, nfree = 0, nequal = 0, lhl = 1, mode = 0, ls_count = 0;
    Integer jfix = 0, jrel = 0, ncand = 0;
    Integer crawl = 0;  // passes in a row that lowered f far below the slope's promise
    Zor_Boolean none = TRUE;
    double f = *objf, gnorm2 = 0.0, alpha = 0.0, pnorm = 0.0, gtp = 0.0, fold = f, ratio = 1.0;
    double cond_limit = 0.0, saved_limit = 0.0, xnorm = 0.0;

    auto finish_counts = [&] {
        options->iter = iter;
        options->nf = nfev;
        comm->work = nullptr;
        comm->iwork = nullptr;
    };
    double dmin = 0.0;
    Integer bad = 0;
    e04jbp(n, x, delta, &dmin, &bad);
    if (bad > 0) {
        zor::format_text(msg, zor::kReportBufferSize, zor::message_text(ZE_FD_INT), bad, bad - 1);
        *status = ZE_FD_INT;
        finish_counts();
        return;
    }
    const double sigma = std::pow(dmin, 0.6666);
    if (bound != 0) {
        double bigbnd = 0.0;
        e04lbz(n, bound, &bigbnd, bl, bu);
    }

    auto evaluate = [&](Integer purpose) {
        iw[0] = purpose;
        comm->flag = 0;
        ++comm->nf;
        objfun(n, x, &f, v[0], comm);
        comm->first = FALSE;
        ++nfev;
        return comm->flag >= 0;
    };
    auto form_gradient = [&] {
        iw[0] = -2;
        comm->flag = bound == 4 ? 3 : 0;
        optim::difference_gradient(n, state, &f, x, delta, bl, bu, objfun, &mode, &nfev, g, v[3], v[4], comm);
        if (comm->flag < 0) return false;
        e04jby(n, nfree, state, g, gf, &gnorm2);
        return true;
    };
    // The length in x of a change p of z (used only with a unit per
    // variable).
    double pnorm_x = 0.0;
    const auto length_in_x = [&](const double pz[]) {
        return unit == nullptr || common ? 0.0 : optim::length_in_units(n, pz, unit);
    };
    auto report = [&](double xdiff, double xdiff_x, bool final_entry) {
        double cond = 0.0;
        if (!final_entry || nfree > 0) {
            Integer bad_d = 0;
            e04lbw(hesd, nfree, big, &bad_d, &cond);
            if (bad_d != 0) cond = big;
        }
        options->iter = iter;
        options->nf = nfev;
        comm->it_prt = TRUE;
        comm->sol_prt = final_entry ? TRUE : FALSE;
        optim::report_in_units(n, x, f, g, state, std::sqrt(gnorm2), cond, alpha, xdiff, xdiff_x, unit, common,
                               shown.data(), *options, pf, comm);
    };
    auto user_stop = [&] {
        *status = ZE_USER_STOP;
        return Step::End;
    };
    auto held_by_inequality = [&] { return n - nfree > nequal; };

    // ---- the start ----
    Integer kind = start;  // the start as it goes on after the warm-start check
    bool cold_after_outside = false;
    if (start == Zor_Init_F_G_H || start == Zor_Init_All || start == Zor_Init_H_S) {
        Integer ws = start;
        e04jbz(n, rteps, x, bl, bu, &nfree, &nequal, state, &ws, seen.data());
        if (ws == -2) {
            e04jbx(n, hesd, n, hesl, &ratio);
            kind = Zor_Init_F_G_H;
        } else if (ws == -3) {
            kind = Zor_Init_None;
        } else if (ws == -1) {
            kind = Zor_Init_None;
            cold_after_outside = true;
        }
    }
    if (kind == Zor_Init_None || kind == Zor_Init_F_G_H) e04lby(n, rteps, x, bl, bu, &nfree, state, &nequal);
    Step next = Step::Pass;
    bool started = false;
    if (kind == Zor_Init_F_G_H || kind == Zor_Init_All) {
        for (Integer i = 0; i < n; ++i)
            if (state[i] == -3) g[i] = 0.0;
        mode = 1;
        f = *objf;
        if (nequal == n) {
            next = Step::End;
        } else if (nfree == 0) {
            next = Step::Convergence;
        } else {
            if (kind == Zor_Init_All) {
                e04jby(n, nfree, state, g, gf, &gnorm2);
            } else {
                Integer count = 0;
                e04lbx(n, state, g, hesd, hesl, gf, hesd, hesl, &count);
                gnorm2 = f06eac(nfree, gf, 1, gf, 1);
            }
            started = true;
        }
    } else {
        for (Integer i = 0; i < n; ++i) g[i] = 0.0;
        mode = 0;
        if (!evaluate(0)) {
            *status = ZE_USER_STOP;
            finish_counts();
            return;
        }
        if (nequal == n) {
            next = Step::End;
        } else if (nfree == 0) {
            next = Step::BoundsGradient;
        } else {
            if (!form_gradient()) {
                *status = ZE_USER_STOP;
                finish_counts();
                return;
            }
            started = true;
        }
    }
    if (started) {
        lhl = static_cast<Integer>(optim::packed_length(nfree));
        if (kind == Zor_Init_None) e04jbx(nfree, hesd, n, hesl, &ratio);
        cond_limit = saved_limit = optim::cond_limit(nfree);
        if (kind != Zor_Init_None) {
            Integer bad_d = 0;
            e04lbw(hesd, nfree, optim::supplied_diagonal_limit(cond_limit), &bad_d, &ratio);
            if (bad_d != 0) {
                *status = ZE_HESD;
                finish_counts();
                return;
            }
        }
        const double fa = 1.0 + std::fabs(f);
        if (gnorm2 < 0.01 * fa * fa) {
            const bool from_values = kind == Zor_Init_None && !cold_after_outside;
            next = from_values || kind == Zor_Init_H_S ? Step::BoundsGradient : Step::Convergence;
        }
    }
    xnorm = f06ejc(n, x, 1);
    for (Integer i = 0; i < n; ++i) x_start[i] = x[i];

    // ---- the iteration ----
    const bool reports = print_level != Zor_NoPrint && print_level != Zor_Soln;
    // Delete position jfix from the factors after a variable was fixed.
    auto delete_fixed = [&] {
        Integer fail = 0;
        e04jbu(nfree, jfix, hesl, hesd, &lhl, v[2], &fail);
        if (fail != 0) *status = ZE_CHOLESKY_OVERFLOW;
        return fail == 0;
    };
    // A success by the convergence tests can come where f is still well
    // above a minimum: they accept a gradient up to about eps^(1/3) (1 + |f|),
    // the resolution of central differences on the scale of 1 + |f|, which
    // is in effect absolute where f is far below 1; and the first of them
    // accepts one below 1e-2 sqrt(eps) (1 + |f|) whatever the size of x. A
    // loose success, where the gradient exceeds tol (1 + |f|) while a change
    // of the free variables by a part of themselves still changes f by a
    // part of itself (sum |g_i x_i| at least |f| / 100), or where
    // sum |g_i x_i| exceeds 1 + |f|, is checked by going on: the iteration
    // goes on with loose successes refused, for as many iterations again as
    // it took to come there (at least 50); a success that is not loose ends
    // the check as usual. Where f fell over the added iterations by less than
    // the tests let an iteration change it and count as no change,
    // (1 + |f|)(eps + tol^2) an iteration on average, the first success
    // stands, at the lower point the check reached, when the check ran its
    // count or the iteration ended with ZW_COND_MIN or at max_iter before;
    // where f fell by more, the point was no minimum, and the run goes on to
    // its own ending with loose successes still refused.
    enum class Check { None, Run, Accept, Done };
    Check check = Check::None;
    double f_first = 0.0;
    Integer check_until = 0, iter_first = 0;
    auto loose_success = [&](double fa) {
        double moment = 0.0;
        for (Integer i = 0; i < n; ++i)
            if (state[i] > 0) moment += std::fabs(g[i] * x[i]);
        return (!(gnorm2 < fa * fa * tol * tol) && moment >= 0.01 * std::fabs(f)) || moment > fa;
    };
    auto first_success_stands = [&] {
        const double added = iter > iter_first + 1 ? static_cast<double>(iter - iter_first) : 1.0;
        return f_first - f < added * (1.0 + std::fabs(f_first)) * (eps + tol * tol);
    };

    bool no_lower_point = false;  // the last search found none after its fallbacks
    // Below a gradient of 10 optim_tol the factors are not updated: the
    // differences of gradients that small say little of the curvature. Where
    // the run goes on there regardless, the factors left so steer the steps
    // along a valley they no longer describe: back and forth across it, too
    // long for the step test, while f falls by a few roundings a pass
    // (penalty functions in a box, 2e-11 above their minimum after 2000
    // iterations). After kStallPasses such passes in a row the updates are
    // made whatever the size of the gradient, for the rest of the run.
    bool update_skipped = false, update_small = false;
    Integer stalled = 0;
    auto pass = [&]() -> Step {
        if (check == Check::Run && iter >= check_until) {
            if (first_success_stands()) {
                check = Check::Accept;
                return held_by_inequality() ? Step::BoundsGradient : Step::Convergence;
            }
            check_until = max_iter;
        }
        if (iter >= max_iter) {
            *status = ZW_TOO_MANY_ITER;
            return Step::End;
        }
        fold = f;
        update_skipped = false;
        const double pnorm_prev = pnorm, pnorm_x_prev = pnorm_x;
        for (Integer i = 0; i < nfree; ++i) gf_old[i] = gf[i];
        f04aqc(nfree, hesl, hesd, gf, a);
        pnorm = f06ejc(nfree, a, 1);
        gtp = -f06eac(nfree, gf, 1, a, 1);
        e04lbv(n, state, a, -1.0, p);
        pnorm_x = length_in_x(p);
        if (reports) {
            report(alpha * pnorm_prev, alpha * pnorm_x_prev, false);
            options->local_search = FALSE;
            if (comm->flag < 0) return user_stop();
        }
        Zor_Boolean guard = 0;
        double alpha_max = f06blc(step_max, pnorm, &guard);
        e04jbv(n, &nfree, &alpha_max, rteps, eps * eps, state, x, bl, bu, p, &jfix, &cond_limit);
        if (jfix > 0) {
            if (!evaluate(0)) return user_stop();
            mode = -1;
            saved_limit = cond_limit;
            if (!delete_fixed()) return Step::End;
            gnorm2 = 0.0;
            if (nfree == 0) return Step::BoundsGradient;
            e04jby(n, nfree, state, g, gf, &gnorm2);
            return Step::Pass;
        }
        alpha_max = optim::fitted_step(n, x, p, bl, bu, alpha_max);
        alpha = optim::initial_step(f, f_est, gtp, alpha_max);
        const double alpha_min = f06blc((1 - mode) * sigma, pnorm, &guard);
        const optim::SearchTolerances tol =
            optim::search_tolerances(f, gtp, std::sqrt(gnorm2), pnorm, xnorm, linesearch_tol);
        iw[0] = -1;
        Integer nls = 0, ls_status = 0;
        linesearch(n, objfun, tol.rel, tol.abs, linesearch_tol, alpha_min, alpha_max, p, gtp, x, &f, &alpha, g,
                   &nls, &ls_status, comm);
        nfev += nls;
        ++iter;
        if (comm->flag < 0) return user_stop();
        if (ls_status != 2) {
            // No acceptable step: more accurate gradients first, then a
            // smaller condition limit, then B reset to the identity.
            alpha = 0.0;
            if (mode != 1) {
                mode += 2;
                return form_gradient() ? Step::Pass : user_stop();
            }
            const double fa2 = (1.0 + std::fabs(f)) * (1.0 + std::fabs(f));
            if (cond_limit >= 100.0 && gnorm2 >= fa2 * std::pow(eps, 0.6666)) {
                cond_limit = std::sqrt(cond_limit);
                for (Integer i = 0; i < nfree; ++i) hesd[i] = std::sqrt(hesd[i]);
                return Step::Pass;
            }
            if (cond_limit > 1.0) {
                cond_limit = 1.0;
                e04jbx(nfree, hesd, n, hesl, &ratio);
                return Step::Pass;
            }
            cond_limit = saved_limit;
            *status = ZW_COND_MIN;
            no_lower_point = true;
            return held_by_inequality() ? Step::BoundsGradient : Step::Convergence;
        }
        if (mode == 1 && alpha > f06blc(sigma, pnorm, &guard)) mode = 0;
        // Forward differences near a minimum carry a truncation error of
        // the size of the curvature times the interval, which the test of
        // their accuracy does not see: the slope they give along p can then
        // exceed the true one many times, and each search takes a short
        // step that lowers f by a small part of what that slope promises,
        // iteration after iteration. After kCrawlPasses such passes in a
        // row (a decrease below a tenth of alpha |gtp|) the gradient is
        // formed by central differences.
        if (mode == 0 && !(fold - f >= 0.1 * alpha * -gtp)) {
            if (++crawl >= kCrawlPasses) {
                mode = 1;
                crawl = 0;
            }
        } else {
            crawl = 0;
        }
        // A step that lowered f ends what ZW_COND_MIN said (no lower point):
        // after the release or trial move that followed it, the iteration
        // goes on under the ordinary tests instead of stopping at the next
        // convergence test with the warning of a point it has left.
        if (*status == ZW_COND_MIN) *status = 0;
        xnorm = f06ejc(n, x, 1);
        cond_limit = saved_limit;
        Integer moved = 0;
        e04jbs(n, rteps, &nfree, state, x, bl, bu, p, &jfix, &cond_limit, &moved);
        saved_limit = cond_limit;
        if (jfix > 0) {
            if (moved != 0 && !evaluate(0)) return user_stop();
            if (!delete_fixed()) return Step::End;
        }
        gnorm2 = 0.0;
        if (nfree == 0) return Step::BoundsGradient;
        if (!form_gradient()) return user_stop();
        if (jfix > 0) {
            // gtp = -gf_old.a over the remaining free variables: the term of
            // the removed position is taken out, which adds a_k gf_old_k.
            double minus_gtp = -gtp;
            e04jbr(nfree, jfix, &minus_gtp, a, gf_old);
            gtp = -minus_gtp;
        }
        const double gtp_new = -f06eac(nfree, gf, 1, a, 1);
        update_skipped = std::sqrt(gnorm2) < 10.0 * optim_tol && !update_small;
        if (!update_skipped) {
            Integer flag = 0;
            e04kby(nfree, alpha, gtp, gf_old, gtp_new, gf, v[0], v[1], hesd, hesl, &flag);
            if (flag == -1) {
                *status = ZE_CHOLESKY_OVERFLOW;
                return Step::End;
            }
            if (flag == 1) e04kbz(nfree, cond_limit, hesd, &ratio);
        }
        const double fa_new = 1.0 + std::fabs(f);
        if (gnorm2 > 0.01 * fa_new * fa_new && fold - f > 0.1 * (1.0 + std::fabs(fold))) return Step::Pass;
        return held_by_inequality() ? Step::BoundsGradient : Step::Convergence;
    };

    auto convergence = [&]() -> Step {
        // A search that found no lower point, after its fallbacks, where the
        // point meets the convergence tests (the step and the change of f
        // nil, the central-difference gradient within their tolerance, no
        // decrease predicted, no loose success) ends there as they would.
        if (no_lower_point) {
            no_lower_point = false;
            const double fa = 1.0 + std::fabs(f);
            if (nfree > 0 && iter > 0 && gnorm2 < fa * fa * (tol * tol + std::pow(eps, 0.6666)) &&
                std::fabs(fold - f) < fa * (eps + tol * tol) &&
                !optim::decrease_still_predicted(nfree, hesl, hesd, gf, f, a) && !loose_success(fa))
                *status = 0;
        }
        const bool condmin = *status == ZW_COND_MIN;
        none = TRUE;
        jrel = 0;
        ncand = 0;
        if (held_by_inequality()) e04kbx(n, nfree, 10.0 * rteps, state, g, &none, &jrel, &ncand);
        if (jrel > 0) return Step::Release;
        if (!none && (condmin || nfree == 0)) return Step::TrialMoves;
        if (nfree == 0) return Step::End;
        if (condmin) return Step::LocalSearch;
        const double fa = 1.0 + std::fabs(f), tol2 = tol * tol;
        bool converged = gnorm2 < 1e-4 * eps * fa * fa;
        if (!converged && iter > 0)
            converged = alpha * pnorm < (1.0 + xnorm) * (tol + rteps) && std::fabs(fold - f) < fa * (eps + tol2) &&
                        gnorm2 < fa * fa * (tol2 + std::pow(eps, 0.6666));
        if (!converged && iter > 0 && update_skipped) {
            if (++stalled >= kStallPasses) update_small = true;
        } else {
            stalled = 0;
        }
        // Not where the model still predicts a decrease of the size of f.
        if (converged && optim::decrease_still_predicted(nfree, hesl, hesd, gf, f, a)) converged = false;
        if (converged && check == Check::Run && loose_success(fa)) converged = false;
        if (converged && check == Check::None && loose_success(fa)) {
            check = Check::Run;
            f_first = f;
            iter_first = iter;
            check_until = iter + (iter > 50 ? iter : 50);
            converged = false;
        }
        if (check == Check::Accept) {
            converged = true;
            check = Check::Done;
        }
        if (!converged) {
            if (ncand > 0) e04lbu(n, &ncand, state);
            return Step::Pass;
        }
        if (!none) return Step::TrialMoves;
        return local_search ? Step::LocalSearch : Step::End;
    };

    auto release = [&] {
        e04kbv(jrel, g, &nfree, state, gf, &gnorm2, hesd, &lhl, &cond_limit, &ratio);
        saved_limit = cond_limit;
        return Step::Pass;
    };

    auto trial_moves = [&]() -> Step {
        iw[0] = -5;
        comm->flag = 0;
        Integer found = 0;
        optim::trial_moves(n, &ncand, &nfev, objfun, f, x, state, bl, bu, nullptr, v[2], &found, comm);
        if (comm->flag < 0) return user_stop();
        if (found == 0) {
            // The held gradient was estimated at x just before: where it says
            // that f falls into the box and no move found a lower value, x is
            // no minimum.
            if (*status == 0 && optim::held_gradient_points_inward(n, state, x, bl, bu, g, 10.0 * rteps))
                *status = ZW_COND_MIN;
            return Step::End;
        }
        xnorm = f06ejc(n, x, 1);
        if (!evaluate(0)) return user_stop();
        if (!form_gradient()) return user_stop();
        jrel = found;
        return Step::Release;
    };

    auto local = [&]() -> Step {
        if (reports) {
            report(alpha * pnorm, alpha * pnorm_x, false);
            if (comm->flag < 0) return user_stop();
        }
        Zor_Boolean done = TRUE;
        e04jbm(n, &nfree, bound, delta, tol * tol, 10.0 * rteps, 1e-4 * eps, step_max, std::sqrt(sigma), objfun,
               linesearch, x, bl, bu, &f, state, g, &gnorm2, &mode, gf, &alpha, p, hesl, &lhl, hesd, &cond_limit,
               &nfev, &ls_count, status, &done, work.data(), comm);
        options->local_search = TRUE;
        xnorm = f06ejc(n, x, 1);
        if (done) return Step::End;
        saved_limit = cond_limit;
        pnorm = f06ejc(n, p, 1);
        pnorm_x = length_in_x(p);
        return Step::Pass;
    };

    // A variable whose box is narrower than the at-bound tolerance
    // (sqrt(eps) (|b| + 1)) is held at one end of it as if it were fixed;
    // where the variables are small in their units, that box can still be
    // the whole range the problem has for it. Before a success the other
    // end is tried: where f is lower there by more than the probes' own
    // significance (100 eps (1 + |f|)), the variable stays there and the
    // iteration goes on from the lower point.
    auto narrow_boxes = [&]() -> Step {
        bool moved = false;
        for (Integer i = 0; i < n; ++i) {
            if (state[i] != -3 || optim::fixed_bounds(bl[i], bu[i]) || !(bl[i] < bu[i])) continue;
            const double xi = x[i];
            for (const double end : {bl[i], bu[i]}) {
                if (end == x[i]) continue;
                x[i] = end;
                double ft = f;
                iw[0] = -5;
                comm->flag = 0;
                ++comm->nf;
                objfun(n, x, &ft, v[0], comm);
                ++nfev;
                if (comm->flag < 0) {
                    x[i] = xi;
                    return user_stop();
                }
                if (ft < f - 100.0 * eps * (1.0 + std::fabs(f))) {
                    f = ft;
                    moved = true;
                    break;
                }
                x[i] = xi;
            }
        }
        if (!moved) return Step::End;
        xnorm = f06ejc(n, x, 1);
        gnorm2 = 0.0;
        if (nfree == 0) return Step::BoundsGradient;
        if (!form_gradient()) return user_stop();
        return Step::Pass;
    };

    // A run that stands on flat ground where it would succeed and finds lower
    // ground where it came from goes on from there (see
    // look_beyond_flat_ground), afresh: the variables classified against
    // the bounds again, the factors the identity and the gradient by forward
    // differences.
    int fresh_starts = 0;
    const auto start_afresh = [&]() -> Step {
        ++fresh_starts;
        for (Integer i = 0; i < n; ++i) x[i] = v[2][i];
        e04lby(n, rteps, x, bl, bu, &nfree, state, &nequal);
        for (Integer i = 0; i < n; ++i) x_start[i] = x[i];
        xnorm = f06ejc(n, x, 1);
        alpha = 0.0;
        crawl = 0;
        mode = 0;
        if (!evaluate(0)) return user_stop();
        gnorm2 = 0.0;
        if (nfree == 0) return Step::BoundsGradient;
        lhl = static_cast<Integer>(optim::packed_length(nfree));
        e04jbx(nfree, hesd, n, hesl, &ratio);
        cond_limit = saved_limit = optim::cond_limit(nfree);
        return form_gradient() ? Step::Pass : user_stop();
    };
    for (;;) {
        while (next != Step::End) {
            switch (next) {
                case Step::Pass: next = pass(); break;
                case Step::BoundsGradient: {
                    iw[0] = -3;
                    comm->flag = 0;
                    Integer held_mode = -1;
                    optim::difference_gradient(n, state, &f, x, delta, bl, bu, objfun, &held_mode, &nfev, g, v[3], v[4],
                                               comm);
                    next = comm->flag < 0 ? user_stop() : Step::Convergence;
                    break;
                }
                case Step::Convergence: next = convergence(); break;
                case Step::Release: next = release(); break;
                case Step::TrialMoves: next = trial_moves(); break;
                case Step::LocalSearch: next = local(); break;
                default: next = Step::End; break;
            }
        }
        if (*status != 0) break;
        next = narrow_boxes();
        if (next != Step::End) continue;
        // Nor is a point on a plateau of f a success (see
        // look_beyond_flat_ground): where lower ground lies where the run
        // came from, it goes on from there afresh.
        if (*status != 0 || n == nequal || !(std::fabs(f) <= big) ||
            optim::decrease_still_predicted(nfree, hesl, hesd, gf, f, a))
            break;
        bool go_on = false;
        *status = optim::end_on_flat_ground(n, state, x, x_start.data(), f, g, bl, bu, objfun, comm, iw, v[0], &nfev,
                                            v[2], fresh_starts < optim::kFreshStarts, &go_on);
        if (!go_on) break;
        next = start_afresh();
    }

    // ---- the end ----
    // A check of a loose success that ended with ZW_COND_MIN or at the
    // iteration limit leaves that success standing where f fell too little
    // (ZW_LOCAL_SEARCH stays: a success ends so where its local search finds
    // no significant change).
    // That success is looked at along the slopes the tests cannot see as
    // any other (see look_along_unseen_slopes), with no fresh start after.
    if (check == Check::Run && (*status == ZW_COND_MIN || *status == ZW_TOO_MANY_ITER) && first_success_stands()) {
        *status = 0;
        if (n != nequal && std::fabs(f) <= big)
            *status = optim::end_on_unseen_slopes(n, state, x, f, g, bl, bu, objfun, comm, iw, v[0], &nfev, v[2]);
    }
    // A value that is not finite (an objective that overflowed, or is
    // unbounded below) is no minimum: no lower point can be certified. The
    // local search ends without a significant change when every probe
    // about a point where f is -Inf gives -Inf as well; that is no minimum
    // either.
    if ((*status == 0 || *status == ZW_LOCAL_SEARCH) && !(std::fabs(f) <= big)) *status = ZW_COND_MIN;
    // Nor is a point where the model still predicts a decrease of the size
    // of f, whichever way the run came to end there.
    if (*status == 0 && optim::decrease_still_predicted(nfree, hesl, hesd, gf, f, a)) *status = ZW_COND_MIN;
    *objf = f;
    if (print_level != Zor_NoPrint) report(alpha * pnorm, alpha * pnorm_x, true);
    finish_counts();
}

extern "C" ZOR_API void e04jbg(Integer n, Zor_ObjFun objfun, Zor_PrintLevel print_level,
                               Zor_Boolean local_search, Zor_InitState start, Zor_BoundLineSearch linesearch,
                               Integer max_iter, double linesearch_tol, double optim_tol, double step_max,
                               double f_est, double delta[], Integer bound, double bl[], double bu[], double x[],
                               double hesl[], double hesd[], Integer state[], double *objf, double g[],
                               Zor_E04_Options *options, Zor_PrintFile *pf, Zor_Comm *comm, char msg[],
                               Integer *status) {
    optim::function_values_iteration(n, objfun, print_level, local_search, start, linesearch, max_iter,
                                     linesearch_tol, optim_tol, step_max, f_est, delta, bound, bl, bu, x, hesl, hesd,
                                     state, objf, g, options, pf, comm, msg, status, nullptr);
}
