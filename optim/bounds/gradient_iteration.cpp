// The iteration of the minimiser under simple bounds with the caller's
// gradients: an active-set quasi-Newton method on the free variables, its
// line search with derivatives, the release of held variables and the
// local search about the final point before it stops.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "optim/bounds/bound_kernels.h"
#include "zorvane/e04.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace optim = zor::optim;

extern "C" ZOR_API void e04lbs(Integer n, Zor_ObjFun objfun, double tolrel, double tolabs, double eta,
                               double /*alpha_min*/, double alpha_max, const double p[], double gtp, double x[],
                               double *f, double *alpha, double g[], Integer *nfev, Integer *ls_status,
                               Zor_Comm *comm) {
    const std::size_t un = static_cast<std::size_t>(n);
    double *const xt = comm->work, *const gt = comm->work + un, *const gbest = comm->work + 2 * un;
    Integer calls = 0;
    double xtry = *alpha, ftry = *f, gtry = gtp, alfbst = 0.0, fbest = *f, gb = 0.0;
    double xw = 0, fw = 0, gw = 0, a = 0, b = 0, oldf = 0, hilim = 0, room = 0, prevstep = 0, step = 0,
           bracket = 0, factor = 0, sdslope = 0, etaslope = 0, tol = 0;
    Integer state = 1, code = 0;
    auto minimiser = [&] {
        e04bbz(tolrel, tolabs, eta, alpha_max, &xtry, &ftry, &gtry, &alfbst, &fbest, &gb, &xw, &fw, &gw, &a,
               &b, &oldf, &hilim, &room, &prevstep, &step, &bracket, &factor, &sdslope, &etaslope, &tol, &state,
               &code);
    };
    minimiser();
    while (code == 1) {
        // Never beyond the largest step: the search's own sum of steps can
        // pass it by a rounding, or by its smallest step near the end.
        const double t = std::fmin(alfbst + xtry, alpha_max);
        for (Integer j = 0; j < n; ++j) xt[j] = x[j] + t * p[j];
        comm->flag = 2;
        ++comm->nf;
        objfun(n, xt, &ftry, gt, comm);
        comm->first = FALSE;
        ++calls;
        if (comm->flag < 0) break;
        gtry = f06eac(n, gt, 1, p, 1);
        // The gradient of the point that becomes the best one: in the search
        // a value not above the best, in the final phase the point itself.
        if (ftry <= fbest || state != 2)
            for (Integer j = 0; j < n; ++j) gbest[j] = gt[j];
        minimiser();
    }
    *nfev = calls;
    if (comm->flag < 0) return;
    *ls_status = 1;
    if (code == 0) {
        alfbst = std::fmin(alfbst, alpha_max);
        *alpha = alfbst;
        for (Integer j = 0; j < n; ++j) {
            x[j] += alfbst * p[j];
            g[j] = gbest[j];
        }
        *f = fbest;
        *ls_status = 0;
    }
}

namespace {

enum class Step { Pass, Convergence, Release, TrialMoves, LocalSearch, End };

}  // namespace

void zor::optim::gradient_iteration(Integer n, Zor_ObjFun objfun, Zor_PrintLevel print_level,
                                    Zor_Boolean local_search, Zor_InitState start, Zor_BoundLineSearch linesearch,
                                    Integer max_iter, double linesearch_tol, double optim_tol, double step_max,
                                    double f_est, Integer bound, double bl[], double bu[], double x[], double hesl[],
                                    double hesd[], Integer state[], double *objf, double g[],
                                    Zor_E04_Options *options, Zor_PrintFile *pf, Zor_Comm *comm, Integer *status,
                                    const double unit[]) {
    *status = 0;
    const std::size_t un = static_cast<std::size_t>(n);
    zor::Buffer<double> work(10 * un);
    zor::Buffer<Integer> seen(un);
    // The reports show x and g in the caller's units: x unit, g / unit. With
    // one unit for all the lengths scale with it; with a unit per variable
    // the length of a change of x is formed from the direction in x.
    bool common = true;
    for (Integer i = 0; unit != nullptr && i < n; ++i) common = common && unit[i] == unit[0];
    zor::Buffer<double> shown(unit != nullptr ? 2 * un : 0);
    if (!work.ok() || !seen.ok() || !shown.ok()) {
        *status = ZE_ALLOC_FAIL;
        return;
    }
    // Nine vectors of n: (0) the gradient of evaluations that keep g, the
    // scratch of deletions, y of the update, the line search's trial point;
    // (1) u of the update, the trial gradient; (2) the gradient of trial
    // moves and of the line search's best point; (3), (4) the probe point
    // and its gradient of the local search; (5) d; (6) a; (7) gf; (8) gf_old;
    // (9) x at the start.
    double *v[10];
    for (int k = 0; k < 10; ++k) v[k] = work.data() + static_cast<std::size_t>(k) * un;
    double *const d = v[5], *const a = v[6], *const gf = v[7], *const gf_old = v[8];
    Integer phase[1] = {0};
    comm->work = work.data();
    comm->iwork = phase;
    options->local_search = FALSE;

    const double eps = x02ajc(), big = x02alc(), rteps = std::sqrt(eps), eps23 = std::pow(eps, 0.6666);
    const double tau = std::fabs(optim_tol) < eps ? 10.0 * rteps : optim_tol, tau2 = tau * tau;
    Integer iter = 0, nfev = 0, nfree = 0, nequal = 0, nhesl = 1, calls = 0, jhit = 0, jmin = 0, count = 0;
    Zor_Boolean none = TRUE;
    double f = *objf, gfnorm2 = 0.0, alpha = 0.0, pnorm = 0.0, gp = 0.0, f_old = f, ratio = 1.0;
    double condlim = 0.0, condlim_base = 0.0, xnorm = 0.0;

    auto finish = [&] {
        options->iter = iter;
        options->nf = nfev;
        comm->work = nullptr;
        comm->iwork = nullptr;
    };
    if (bound > 0) {
        double bigbnd = 0.0;
        e04lbz(n, bound, &bigbnd, bl, bu);
    }
    // Whether g is the gradient at x: an evaluation of f alone after x was
    // put on a bound leaves g as it was at the point before.
    bool g_at_x = true;
    // One call of objfun at x: with the gradient into g (flag 2), or the
    // value only with the gradient argument in block 0 (flag 0).
    auto evaluate = [&](bool with_gradient) {
        g_at_x = with_gradient;
        phase[0] = 0;
        comm->flag = with_gradient ? 2 : 0;
        ++comm->nf;
        objfun(n, x, &f, with_gradient ? g : v[0], comm);
        comm->first = FALSE;
        ++nfev;
        return comm->flag >= 0;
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
            Integer bad = 0;
            e04lbw(hesd, nfree, big, &bad, &cond);
            if (bad != 0) cond = big;
        }
        options->iter = iter;
        options->nf = nfev;
        comm->it_prt = TRUE;
        comm->sol_prt = final_entry ? TRUE : FALSE;
        optim::report_in_units(n, x, f, g, state, std::sqrt(gfnorm2), cond, alpha, xdiff, xdiff_x, unit, common,
                               shown.data(), *options, pf, comm);
    };
    auto user_stop = [&] {
        *status = ZE_USER_STOP;
        return Step::End;
    };
    auto held_by_inequality = [&] { return n - nfree > nequal; };

    // ---- the set-up ----
    for (Integer i = 0; i < n; ++i) v[9][i] = x[i];
    Integer kind = start;
    if (kind >= Zor_Init_F_G_H && kind <= Zor_Init_H_S) {
        e04jbz(n, rteps, x, bl, bu, &nfree, &nequal, state, &kind, seen.data());
        if (kind == -2) e04jbx(n, hesd, n, hesl, &ratio);
        if (kind <= -2) kind += 3;
    }
    if (kind <= Zor_Init_F_G_H) e04lby(n, rteps, x, bl, bu, &nfree, state, &nequal);
    xnorm = f06ejc(n, x, 1);
    Step next = Step::Pass;
    // Whether the factors hold curvature of f: an update made, or factors
    // other than the identity from the start; a reset to the identity
    // clears it.
    bool curvature = false;
    if (kind == Zor_Init_F_G_H || kind == Zor_Init_All) {
        f = *objf;
    } else if (!evaluate(true)) {
        *status = ZE_USER_STOP;
        finish();
        return;
    }
    if (nequal == n) {
        next = Step::End;
    } else if (nfree == 0) {
        next = Step::Convergence;
    } else {
        if (kind == Zor_Init_F_G_H) {
            Integer m = 0;
            e04lbx(n, state, g, hesd, hesl, gf, hesd, hesl, &m);
            gfnorm2 = f06eac(nfree, gf, 1, gf, 1);
        } else {
            e04jby(n, nfree, state, g, gf, &gfnorm2);
        }
        nhesl = static_cast<Integer>(optim::packed_length(nfree));
        if (kind == Zor_Init_None || kind == -1) e04jbx(nfree, hesd, n, hesl, &ratio);
        condlim = condlim_base = optim::cond_limit(nfree);
        if (kind >= Zor_Init_F_G_H) {
            Integer bad = 0;
            e04lbw(hesd, nfree, optim::supplied_diagonal_limit(condlim), &bad, &ratio);
            if (bad != 0) {
                *status = ZE_HESD;
                finish();
                return;
            }
        }
        const double t = 1.0 + std::fabs(f);
        if (gfnorm2 < 0.01 * t * t) next = Step::Convergence;
        curvature = !optim::identity_factors(nfree, hesd, hesl);
    }

    // ---- the iteration ----
    const bool reports = print_level != Zor_NoPrint && print_level != Zor_Soln;
    auto delete_fixed = [&] {
        Integer fail = 0;
        e04jbu(nfree, jhit, hesl, hesd, &nhesl, v[0], &fail);
        if (fail != 0) *status = ZE_CHOLESKY_OVERFLOW;
        return fail == 0;
    };
    bool no_lower_point = false;  // the last search found none after its fallbacks
    double f_failed = 0.0;        // f where it found none
    auto pass = [&]() -> Step {
        no_lower_point = false;
        if (iter >= max_iter) {
            *status = ZW_TOO_MANY_ITER;
            return Step::End;
        }
        f_old = f;
        const double pnorm_old = pnorm, pnorm_x_old = pnorm_x;
        for (Integer i = 0; i < nfree; ++i) gf_old[i] = gf[i];
        f04aqc(nfree, hesl, hesd, gf_old, a);
        pnorm = f06ejc(nfree, a, 1);
        gp = -f06eac(nfree, gf_old, 1, a, 1);
        e04lbv(n, state, a, -1.0, d);
        pnorm_x = length_in_x(d);
        const double gnorm = std::sqrt(gfnorm2);
        if (reports) {
            report(alpha * pnorm_old, alpha * pnorm_x_old, false);
            options->local_search = FALSE;
            if (comm->flag < 0) return user_stop();
        }
        Zor_Boolean guard = 0;
        double alpha_max = f06blc(step_max, pnorm, &guard);
        e04jbv(n, &nfree, &alpha_max, rteps, eps * eps, state, x, bl, bu, d, &jhit, &condlim);
        if (jhit > 0) {
            if (!evaluate(false)) return user_stop();
            condlim_base = condlim;
            if (!delete_fixed()) return Step::End;
            gfnorm2 = 0.0;
            if (nfree == 0) return Step::Convergence;
            e04jby(n, nfree, state, g, gf, &gfnorm2);
            return Step::Pass;
        }
        alpha_max = optim::fitted_step(n, x, d, bl, bu, alpha_max);
        alpha = optim::initial_step(f, f_est, gp, alpha_max);
        const optim::SearchTolerances tol = optim::search_tolerances(f, gp, gnorm, pnorm, xnorm, linesearch_tol);
        phase[0] = -1;
        Integer nls = 0, result = 0;
        linesearch(n, objfun, tol.rel, tol.abs, linesearch_tol, 0.0, alpha_max, d, gp, x, &f, &alpha, g, &nls,
                   &result, comm);
        nfev += nls;
        ++iter;
        if (comm->flag < 0) return user_stop();
        if (result != 0 && result != 2) {
            // No acceptable step: a better conditioned matrix first, then
            // the identity, and only then give up.
            alpha = 0.0;
            const double t2 = (1.0 + std::fabs(f)) * (1.0 + std::fabs(f));
            if (condlim >= 100.0 && gfnorm2 >= t2 * eps23) {
                condlim = std::sqrt(condlim);
                for (Integer i = 0; i < nfree; ++i) hesd[i] = std::sqrt(hesd[i]);
                return Step::Pass;
            }
            if (condlim > 1.0) {
                condlim = 1.0;
                e04jbx(nfree, hesd, n, hesl, &ratio);
                curvature = false;
                return Step::Pass;
            }
            condlim = condlim_base;
            *status = ZW_COND_MIN;
            no_lower_point = true;
            f_failed = f;
            return held_by_inequality() ? Step::Convergence : Step::LocalSearch;
        }
        condlim = condlim_base;
        if (result == 2 && !evaluate(true)) return user_stop();
        xnorm = f06ejc(n, x, 1);
        Integer moved = 0;
        e04jbs(n, rteps, &nfree, state, x, bl, bu, d, &jhit, &condlim, &moved);
        condlim_base = condlim;
        if (jhit > 0) {
            if (moved != 0 && !evaluate(false)) return user_stop();
            if (!delete_fixed()) return Step::End;
        }
        gfnorm2 = 0.0;
        if (nfree == 0) return Step::Convergence;
        e04jby(n, nfree, state, g, gf, &gfnorm2);
        if (jhit > 0) {
            // gp = -gf_old.a over the remaining free variables: the term of
            // the removed position is taken out, which adds a_k gf_old_k.
            double minus_gp = -gp;
            e04jbr(nfree, jhit, &minus_gp, a, gf_old);
            gp = -minus_gp;
        }
        const double gp_new = -f06eac(nfree, gf, 1, a, 1);
        if (std::sqrt(gfnorm2) >= 10.0 * optim_tol) {
            Integer flag = 0;
            e04kby(nfree, alpha, gp, gf_old, gp_new, gf, v[0], v[1], hesd, hesl, &flag);
            if (flag < 0) {
                *status = ZE_CHOLESKY_OVERFLOW;
                return Step::End;
            }
            if (flag > 0) {
                e04kbz(nfree, condlim, hesd, &ratio);
                curvature = true;
            }
        }
        const double t_new = 1.0 + std::fabs(f);
        if (gfnorm2 > 0.01 * t_new * t_new && f_old - f > 0.1 * (1.0 + std::fabs(f_old))) return Step::Pass;
        return Step::Convergence;
    };

    auto convergence = [&]() -> Step {
        // The multiplier test and the tests below read the gradient at x:
        // where x was put on a bound since it was formed, it is formed again.
        // Where the variables are small the move onto a bound, within
        // sqrt(eps)(|b| + 1), can change it completely.
        if (!g_at_x) {
            if (!evaluate(true)) return user_stop();
            e04jby(n, nfree, state, g, gf, &gfnorm2);
        }
        const bool cmf = *status == ZW_COND_MIN;
        jmin = 0;
        none = TRUE;
        count = 0;
        if (held_by_inequality()) e04kbx(n, nfree, rteps, state, g, &none, &jmin, &count);
        if (jmin > 0) return Step::Release;
        if (!none && (cmf || nfree == 0)) return Step::TrialMoves;
        if (nfree == 0) return Step::End;
        if (cmf) return Step::LocalSearch;
        const double t = 1.0 + std::fabs(f);
        bool converged = 1e-4 * eps * t * t > gfnorm2;
        if (!converged && iter > 0)
            converged = alpha * pnorm < (1.0 + xnorm) * (tau + rteps) && std::fabs(f_old - f) < t * (eps + tau2) &&
                        gfnorm2 < t * t * (eps23 + tau2);
        // Not where the model still predicts a decrease of the size of f.
        if (converged && optim::decrease_still_predicted(nfree, hesl, hesd, gf, f, a)) converged = false;
        // A small gradient alone makes no minimum (a plateau has one too):
        // where the factors hold no curvature of f yet (no update made since
        // the identity), the point is not taken for one. Only the local
        // search, which looks about it, may still go on from a lower point.
        if (converged && !curvature && !(1e-4 * eps * t * t > gfnorm2)) {
            *status = ZW_COND_MIN;
            return Step::LocalSearch;
        }
        if (!converged) {
            if (count > 0) e04lbu(n, &count, state);
            return Step::Pass;
        }
        if (!none) return Step::TrialMoves;
        return local_search != FALSE ? Step::LocalSearch : Step::End;
    };

    auto release = [&] {
        e04kbv(jmin, g, &nfree, state, gf, &gfnorm2, hesd, &nhesl, &condlim, &ratio);
        condlim_base = condlim;
        return Step::Pass;
    };

    auto trial_moves = [&]() -> Step {
        phase[0] = -5;
        comm->flag = 0;
        Integer found = 0;
        optim::trial_moves(n, &count, &nfev, objfun, f, x, state, bl, bu, g, v[2], &found, comm);
        if (comm->flag < 0) return user_stop();
        if (found == 0) return Step::End;
        xnorm = f06ejc(n, x, 1);
        if (!evaluate(true)) return user_stop();
        // The free gradient at the moved point, before the release adds to it.
        e04jby(n, nfree, state, g, gf, &gfnorm2);
        jmin = found;
        return Step::Release;
    };

    auto local = [&]() -> Step {
        if (reports) {
            report(alpha * pnorm, alpha * pnorm_x, false);
            if (comm->flag < 0) return user_stop();
        }
        Zor_Boolean done = TRUE;
        e04kbp(n, &nfree, f_est, tau2, rteps, 1e-4 * eps, step_max, rteps, objfun, linesearch, x, bl, bu, &f,
               state, g, &gfnorm2, gf, d, hesl, &nhesl, hesd, &condlim, &nfev, &calls, status, &done, work.data(),
               comm);
        options->local_search = TRUE;
        xnorm = f06ejc(n, x, 1);
        // A search that found no lower point after its fallbacks, at a point
        // whose gradient is below what the tests take for zero outright
        // (1e-2 sqrt(eps) (1 + |f|), a success with or without curvature),
        // where the local search about it found no lower point either, ends
        // as the tests would have ended it: with success, which the checks
        // at the end (a decrease predicted, held gradients, flat ground)
        // still judge.
        if (done != FALSE && *status == ZW_COND_MIN && no_lower_point && f == f_failed && nfree > 0) {
            const double t = 1.0 + std::fabs(f);
            if (1e-4 * eps * t * t > gfnorm2 && !optim::decrease_still_predicted(nfree, hesl, hesd, gf, f, a))
                *status = 0;
        }
        no_lower_point = false;
        if (done != FALSE) return Step::End;
        condlim_base = condlim;
        pnorm = f06ejc(n, d, 1);
        pnorm_x = length_in_x(d);
        return Step::Pass;
    };

    // A run that stands on flat ground where it would succeed and finds lower
    // ground where it came from goes on from there (see
    // look_beyond_flat_ground), afresh: the variables classified against
    // the bounds again and the factors the identity.
    int fresh_starts = 0;
    const auto start_afresh = [&]() -> Step {
        ++fresh_starts;
        for (Integer i = 0; i < n; ++i) x[i] = v[2][i];
        for (Integer i = 0; i < n; ++i) v[9][i] = x[i];
        e04lby(n, rteps, x, bl, bu, &nfree, state, &nequal);
        xnorm = f06ejc(n, x, 1);
        alpha = 0.0;
        if (!evaluate(true)) return user_stop();
        gfnorm2 = 0.0;
        if (nfree == 0) return Step::Convergence;
        e04jby(n, nfree, state, g, gf, &gfnorm2);
        nhesl = static_cast<Integer>(optim::packed_length(nfree));
        e04jbx(nfree, hesd, n, hesl, &ratio);
        curvature = false;
        condlim = condlim_base = optim::cond_limit(nfree);
        return Step::Pass;
    };
    for (;;) {
        while (next != Step::End) {
            switch (next) {
                case Step::Pass: next = pass(); break;
                case Step::Convergence: next = convergence(); break;
                case Step::Release: next = release(); break;
                case Step::TrialMoves: next = trial_moves(); break;
                case Step::LocalSearch: next = local(); break;
                default: next = Step::End; break;
            }
        }

        // ---- the end ----
        // A value that is not finite (an objective that overflowed, or is
        // unbounded below) is no minimum: no lower point can be certified.
        if (*status == 0 && !(std::fabs(f) <= big)) *status = ZW_COND_MIN;
        // Nor is a point where the model still predicts a decrease of the
        // size of f, whichever way the run came to end there.
        if (*status == 0 && optim::decrease_still_predicted(nfree, hesl, hesd, gf, f, a)) *status = ZW_COND_MIN;
        // Nor is a point where a held variable's gradient says that f falls
        // into the box and no move off its bound found a lower value.
        if (*status == 0 && optim::held_gradient_points_inward(n, state, x, bl, bu, g, rteps))
            *status = ZW_COND_MIN;
        // Nor is a point on a plateau of f (see look_beyond_flat_ground).
        if (*status != 0 || n == nequal) break;
        bool go_on = false;
        *status = optim::end_on_flat_ground(n, state, x, v[9], f, g, bl, bu, objfun, comm, phase, v[0], &nfev, v[2],
                                            fresh_starts < optim::kFreshStarts, &go_on);
        if (!go_on) break;
        next = start_afresh();
    }
    *objf = f;
    if (print_level != Zor_NoPrint) report(alpha * pnorm, alpha * pnorm_x, true);
    finish();
}

extern "C" ZOR_API void e04kbg(Integer n, Zor_ObjFun objfun, Zor_PrintLevel print_level,
                               Zor_Boolean local_search, Zor_InitState start, Zor_BoundLineSearch linesearch,
                               Integer max_iter, double linesearch_tol, double optim_tol, double step_max,
                               double f_est, Integer bound, double bl[], double bu[], double x[], double hesl[],
                               double hesd[], Integer state[], double *objf, double g[], Zor_E04_Options *options,
                               Zor_PrintFile *pf, Zor_Comm *comm, Integer *status) {
    optim::gradient_iteration(n, objfun, print_level, local_search, start, linesearch, max_iter, linesearch_tol,
                              optim_tol, step_max, f_est, bound, bl, bu, x, hesl, hesd, state, objf, g, options, pf,
                              comm, status, nullptr);
}
