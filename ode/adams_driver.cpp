// The Adams integration routine and its core driver. The core never calls
// the caller's functions: it returns a request code whenever it needs f or
// an event function somewhere, and keeps everything it must remember in the
// options record, so it can be entered again after every request. The
// integration routine serves the requests with the caller's functions and
// turns the core's outcome into an error code.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/report.h"
#include "ode/adams_requests.h"
#include "ode/elapsed_time.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

constexpr const char *kName = "d02qfc";
constexpr const char *kSetUpName = "zor_ode_ivp_adams_setup(d02qwc)";

// Ends the core's call at the point the integration has reached: the
// solution and derivative at tcurr into y and yp; the integration cannot
// go on without the caller's say (start_code -13).
void stop_at_tcurr(Integer out, std::size_t n, double *t, double y[], double yp[], const double y_curr[],
                   const double yp_curr[], double tcurr, Zor_AdamsStep &s, Integer *outcome, Integer *request) {
    std::copy(y_curr, y_curr + n, y);
    std::copy(yp_curr, yp_curr + n, yp);
    *t = tcurr;
    s.told = *t;
    s.start_code = -13;
    *outcome = out;
    *request = 0;
}

}  // namespace

extern "C" ZOR_API void d02qfx(Integer *request, double *treq, Integer *kreq, double gval, Integer neqf, double *t,
                               double y[], double tout, const double rtol[], const double atol[], Integer *outcome,
                               double yp[], double yp_curr[], double y_curr[], double wt[], double p[], double phi[],
                               double g_values[], double careful_real[], double tcrit, double *hnext, double *tolfac,
                               double *tcurr, double hmax, Integer max_step, Integer *nsucc, Integer *nfail,
                               Integer event_kind[], Integer careful_int[], Integer *event_index, Integer *event_type,
                               Integer neqg, Integer *badcomp, Zor_AdamsOptions *opt) {
    Zor_AdamsStep &s = opt->step;
    Zor_AdamsDriverState &d = opt->driver;
    const std::size_t n = static_cast<std::size_t>(neqf);
    const std::size_t m = static_cast<std::size_t>(neqg);
    // The five blocks of the event history.
    double *g_left = g_values;
    double *g_latest = g_values + 2 * m;
    double *t_left = g_values + 3 * m;
    double *t_zero = g_values + 4 * m;
    double *g_right = g_values + m;
    // The careful search's arrays: reals zero_gap (m), the samples (6m) and
    // the candidate ends (2m); Integers probe_flag, sample_next and the
    // candidates' functions (m each).
    double *zero_gap = careful_real;
    double *samples = careful_real != nullptr ? careful_real + m : nullptr;
    double *cand_ends = careful_real != nullptr ? careful_real + 7 * m : nullptr;
    Integer *probe_flag = careful_int;
    Integer *sample_next = careful_int != nullptr ? careful_int + m : nullptr;
    Integer *cand_event = careful_int != nullptr ? careful_int + 2 * m : nullptr;

    // Distances from the point reached to the caller's times, in elapsed
    // times: with origin 0 the plain differences.
    auto ahead = [&s](double t_) { return zor::ode::distance_to(t_, s.x_origin, s.x_elapsed); };

    const Integer req = *request;
    Integer entry = 0;  // 0: the top of the main loop; 3..8 back into the step; 10, 11 back into the search

    if (req == 1) {
        // f at the start is in yp.
        std::copy(y, y + n, y_curr);
        std::copy(yp, yp + n, yp_curr);
        d.root_now = 0;
        d.events_ready = 0;
        d.restarted = s.start_code == -1 ? 1 : 0;
        d.careful_ready = 0;
        s.start_code = 1;
    } else if (req == 2) {
        // f at the extrapolated tout is in yp.
        *outcome = 3;
        *t = tout;
        s.told = *t;
        *request = 0;
        if (d.events_on != 0) {
            d02qfu(request, kreq, gval, neqg, event_index, event_type, g_left, t_zero, zero_gap, g_latest, event_kind,
                   tout, &opt->search, &d);
            *treq = tout;
        }
        return;
    } else if (req == 12) {
        d02qfu(request, kreq, gval, neqg, event_index, event_type, g_left, t_zero, zero_gap, g_latest, event_kind, tout,
               &opt->search, &d);
        if (*request == 12) {
            *treq = tout;
            return;
        }
        *outcome = d.root_now != 0 ? 6 : 3;
        return;
    } else if (req >= 3 && req <= 8) {
        entry = req;
    } else if (req == 10 || req == 11) {
        entry = req;
    } else if (req != 9 && s.start_code != 1) {
        // New start or re-start: the constants, the step state, and f at t.
        d.small = x02amc();
        d.u = x02ajc();
        s.twou = 2.0 * d.u;
        d.fouru = 4.0 * d.u;
        const double u_1_8 = std::pow(d.u, 0.125);
        const double u_1_4 = u_1_8 * u_1_8;
        d.u_1_2 = u_1_4 * u_1_4;
        d.u_3_4 = d.u_1_2 * u_1_4;
        d.u_7_8 = d.u_3_4 * u_1_8;
        d.big = std::sqrt(1.0 / d.small);
        s.init_stage = 1;
        s.ksteps = 0;
        s.intout = FALSE;
        s.stiff = FALSE;
        s.kle4 = 0;
        s.start = TRUE;
        s.phase1 = TRUE;
        s.nornd = TRUE;
        s.told = *t;
        *tcurr = *t;
        s.xold = *tcurr;
        // The steps run in elapsed times from here (see ode/elapsed_time.h);
        // a t that is not finite stays the elapsed time from 0, and fails
        // the first step as before.
        const bool finite_t = std::isfinite(*t);
        s.x_origin = finite_t ? *t : 0.0;
        s.x_elapsed = finite_t ? 0.0 : *t;
        s.xold_elapsed = s.x_elapsed;
        // The event search and its zero finder start from a known state.
        opt->search = Zor_EventSearch{};
        d.search_status = 0;
        *treq = *t;
        *request = 1;
        return;
    }

    if (req == 9) {
        // Every g at t is in g_left.
        d02qfw(neqg, event_index, event_type, t_left, g_left, t_zero, zero_gap, g_latest, probe_flag, event_kind, *t,
               &d);
        if (d.root_now != 0) {
            *outcome = *t == tout ? 5 : 4;
            d.events_ready = d.events_on;
            d.careful_ready = d.careful_roots;
            s.told = *t;
            *request = 0;
            return;
        }
    } else if (entry == 0) {
        // Starting or carrying on: a call that failed on its tolerances ends at once.
        if (*outcome == -2) {
            s.start_code = -13;
            *request = 0;
            return;
        }
        if (d.events_on != 0 && d.restarted == 0 &&
            (d.alter_g != 0 || d.events_ready == 0 || (d.careful_roots != 0 && d.careful_ready == 0))) {
            *treq = *t;
            *request = 9;
            return;
        }
    }

    if (entry == 0) {
        d.events_ready = d.events_on;
        d.careful_ready = d.careful_roots;
        if (*t == tout) {
            *outcome = 2;
            *request = 0;
            return;
        }
        if (s.init_stage != 2) {
            s.init_stage = 2;
            d.direction = tout - *t <= 0.0 ? -1.0 : 1.0;
            const double diff = ahead(tout);
            const double ha = std::max(d.fouru * std::fabs(s.x_elapsed), std::fabs(diff));
            *hnext = diff <= 0.0 ? -ha : ha;
        }
    }

    Integer step_request = (entry >= 3 && entry <= 8) ? entry : 0;
    Integer search_request = (entry == 10 || entry == 11) ? entry : 0;
    bool in_step = step_request != 0;
    for (;;) {
        if (!in_step) {
            // Events inside the last step.
            if (search_request != 0 || (d.events_on != 0 && *t != *tcurr)) {
                d02qfv(&search_request, treq, kreq, gval, neqf, t, y, yp, tout, *tcurr, y_curr, p, phi, d02qfs, neqg,
                       g_left, g_right, g_latest, t_left, t_zero, zero_gap, samples, cand_ends, probe_flag,
                       sample_next, cand_event, event_kind, &d.search_status, event_index, event_type, &s, &d,
                       &opt->search);
                if (search_request == 10 || search_request == 11) {
                    *request = search_request;
                    return;
                }
                if (d.root_now != 0) {
                    *outcome = 4;
                    if (*t == tout) *outcome = *t != *tcurr ? 6 : 5;
                    if (s.one_step == 1 && *t == *tcurr) s.intout = FALSE;
                    s.told = *t;
                    *request = 0;
                    return;
                }
                if (d.search_status == 5) {
                    *outcome = -8;
                    s.start_code = -13;
                    s.told = *t;
                    *request = 0;
                    return;
                }
            }
            // tout inside the last step.
            if (-ahead(tout) * d.direction >= 0.0) {
                d02qfs(tout, y, yp, neqf, *tcurr, y_curr, p, phi, &s);
                *outcome = 3;
                if (*tcurr == tout) {
                    *outcome = 2;
                    s.intout = FALSE;
                }
                *t = tout;
                s.told = *t;
                *request = 0;
                return;
            }
            if (s.one_step != 0 && s.intout != FALSE) {
                *outcome = 1;
                std::copy(y_curr, y_curr + n, y);
                std::copy(yp_curr, yp_curr + n, yp);
                *t = *tcurr;
                s.told = *t;
                s.intout = FALSE;
                *request = 0;
                return;
            }
            // Standing at tcrit: reach tout by a linear extrapolation.
            // (Within a few roundings of t itself, as a step that small
            // could not change t: the distance is at most 4u |tcurr|.)
            if (s.crit != 0 && std::fabs(ahead(tcrit)) < d.fouru * std::fabs(*tcurr)) {
                const double dt = ahead(tout);
                for (std::size_t i = 0; i < n; ++i) y[i] = y_curr[i] + dt * yp_curr[i];
                *treq = tout;
                *request = 2;
                return;
            }
            if (s.ksteps > max_step) {
                Integer out = -1;
                s.ksteps = 0;
                if (s.stiff != FALSE) {
                    out = -4;
                    s.stiff = FALSE;
                    s.kle4 = 0;
                }
                stop_at_tcurr(out, n, t, y, yp, y_curr, yp_curr, *tcurr, s, outcome, request);
                return;
            }
            // The step size, bounded by tcrit and by hmax (whatever crit is).
            double ha = std::fabs(*hnext);
            if (s.crit != 0) ha = std::min(ha, std::fabs(ahead(tcrit)));
            if (hmax != 0.0) ha = std::min(ha, std::fabs(hmax));
            *hnext = *hnext > 0.0 ? ha : -ha;
            *tolfac = 1.0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t j = s.vectol == 1 ? i : 0;
                wt[i] = rtol[j] * std::fabs(y_curr[i]) + atol[j];
                if (wt[i] <= d.small) {
                    *badcomp = static_cast<Integer>(i);
                    stop_at_tcurr(-3, n, t, y, yp, y_curr, yp_curr, *tcurr, s, outcome, request);
                    return;
                }
            }
            *t = *tcurr;
            step_request = 0;
        }
        in_step = false;
        // The step advances the elapsed times; tcurr, xold and the points
        // of its requests are the doubles nearest the times.
        d02qfq(&step_request, treq, neqf, y_curr, &s.x_elapsed, hnext, tolfac, wt, &s.start, &s.hold, &s.k,
               &s.kold, &opt->crash, phi, p, yp_curr, s.psi, s.alpha, s.beta, s.sig, s.v, s.w, s.g, &s.phase1, &s.ns,
               &s.nornd, &s.ksteps, s.twou, d.fouru, &s.xold_elapsed, &s.kprev, &s.ivc, s.iv, &s.kgi, s.gi, nsucc,
               nfail, opt);
        *tcurr = zor::ode::time_at(s.x_origin, s.x_elapsed);
        s.xold = zor::ode::time_at(s.x_origin, s.xold_elapsed);
        if (step_request != 0) {
            *treq = zor::ode::time_at(s.x_origin, *treq);
            *request = step_request;
            return;
        }
        if (opt->crash != FALSE) {
            stop_at_tcurr(-2, n, t, y, yp, y_curr, yp_curr, *tcurr, s, outcome, request);
            return;
        }
        s.kle4 = s.kle4 + 1;
        if (s.kold > 4) s.kle4 = 0;
        if (s.kle4 > 49) s.stiff = TRUE;
        s.intout = TRUE;
    }
}

extern "C" ZOR_API void d02qfc(Integer neqf, Zor_AdamsFcn fcn, double *t, double y[], double tout, Zor_AdamsEventFn g,
                               Zor_User *user, Zor_AdamsOptions *opt, ZorError *fail) {
    zor::clear_code(fail);
    if (opt->check_word1 != ZOR_CHECK_WORD1 || opt->check_word2 != ZOR_CHECK_WORD2) {
        zor::report(fail, kName, ZE_NO_SETUP, kSetUpName);
        return;
    }
    if (opt->setup_status != 1) {
        zor::report(fail, kName, ZE_SETUP_ERROR, kSetUpName);
        opt->integ_status = 2;
        return;
    }
    auto argument_error = [&]() { opt->integ_status = 2; };
    if (neqf != opt->neqf) {
        zor::report(fail, kName, ZE_NEQF, kSetUpName, neqf, kSetUpName, opt->neqf);
        argument_error();
        return;
    }
    const Integer neqg = opt->neqg;
    if (neqg > 0 && g == nullptr) {
        zor::report(fail, kName, ZE_NO_G_FUN, neqg);
        argument_error();
        return;
    }
    Zor_AdamsStep &s = opt->step;
    Zor_AdamsDriverState &d = opt->driver;
    s.start_code = opt->state == Zor_NewStart ? 0 : (opt->state == Zor_ReStart ? -1 : 1);
    s.vectol = opt->vectol;
    s.one_step = opt->one_step;
    s.crit = opt->crit;
    opt->root = FALSE;
    opt->badcomp = 0;
    if (s.start_code == 0) {
        opt->hnext = 0.0;
        s.hold = 0.0;
        s.kold = 0;
        s.k = 0;
        opt->hlast = 0.0;
        opt->tolfac = 1.0;
        opt->tcurr = *t;
        opt->nsucc = 0;
        opt->nfail = 0;
    }
    if (*t == tout) {
        zor::report(fail, kName, ZE_T_SAME_TOUT, *t);
        argument_error();
        return;
    }
    const std::size_t n = static_cast<std::size_t>(neqf);
    double *work = opt->work;
    opt->yp = work;
    opt->y_curr = work + 2 * n;
    opt->y_prev = work + 4 * n;
    opt->phi = work + 5 * n;
    if (neqg > 0) {
        opt->event_kind = opt->event_kind_array;
        opt->g_values = opt->event_values;
    }
    d.events_on = neqg > 0 ? 1 : 0;
    if (neqg > 0) {
        d.alter_g = opt->alter_g != FALSE ? 1 : 0;
        d.careful_roots = opt->careful_roots != FALSE ? 1 : 0;
    }
    if (s.start_code == 1) {
        if (*t != s.told) {
            zor::report(fail, kName, ZE_T_CHANGED, s.told, *t);
            argument_error();
            return;
        }
        if (s.init_stage != 1 && (tout - *t) * d.direction < 0.0) {
            zor::report(fail, kName, ZE_DIRECTION_CHANGE, tout);
            argument_error();
            return;
        }
    }
    if (opt->crit != FALSE) {
        const double s1 = tout - *t <= 0.0 ? -1.0 : 1.0;
        const double s2 = opt->tcrit - *t <= 0.0 ? -1.0 : 1.0;
        if (!(s1 == s2 && std::fabs(tout - *t) <= std::fabs(opt->tcrit - *t))) {
            zor::report(fail, kName, ZE_TOUT_TCRIT, tout, opt->tcrit);
            argument_error();
            return;
        }
    }

    // Without event functions the core is still given one slot it never uses.
    double no_g_values[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    Integer no_event_kind[1] = {0};
    double *g_values = neqg > 0 ? opt->event_values : no_g_values;
    Integer *event_kind = neqg > 0 ? opt->event_kind_array : no_event_kind;
    const Integer core_neqg = neqg > 0 ? neqg : 1;
    const std::size_t m = static_cast<std::size_t>(core_neqg);

    Integer request = 0, kreq = 0, outcome = 0;
    double treq = 0.0, gval = 0.0;
    for (;;) {
        d02qfx(&request, &treq, &kreq, gval, neqf, t, y, tout, opt->rtol, opt->atol, &outcome, work, work + n,
               work + 2 * n, work + 3 * n, work + 4 * n, work + 5 * n, g_values, opt->event_extra_real, opt->tcrit,
               &opt->hnext, &opt->tolfac, &opt->tcurr, opt->hmax, opt->max_step, &opt->nsucc, &opt->nfail, event_kind,
               opt->event_extra_int, &opt->event_index, &opt->event_type, core_neqg, &opt->badcomp, opt);
        if (request < 1 || request > 12) break;
        if (zor::ode::serve_derivative_request(request, fcn, neqf, treq, y, work, user)) continue;
        if (request == 9 || request == 10) {
            for (std::size_t k = 0; k < m; ++k) {
                g_values[k] = g(neqf, treq, y, work, static_cast<Integer>(k + 1), user);
            }
        } else {
            gval = g(neqf, treq, y, work, kreq, user);  // 11, 12
        }
    }

    opt->hlast = s.hold;
    if (s.start_code == 0) opt->state = Zor_NewStart;
    if (s.start_code == -1) opt->state = Zor_ReStart;
    if (s.start_code == 1) opt->state = Zor_Continue;
    opt->order_last = s.kold;
    opt->order_next = s.k;
    switch (outcome) {
        case -1:
            zor::report(fail, kName, ZE_MAX_STEP);
            opt->integ_status = 3;
            return;
        case -2:
            zor::report(fail, kName, ZE_ODE_TOL, opt->tolfac);
            opt->integ_status = 4;
            return;
        case -3:
            if (fail != nullptr) fail->errnum = opt->badcomp;
            zor::report(fail, kName, ZE_WEIGHT_ZERO, opt->badcomp, opt->badcomp, *t);
            opt->integ_status = 5;
            return;
        case -4:
            zor::report(fail, kName, ZE_STIFF_PROBLEM);
            opt->integ_status = 6;
            return;
        case -8:
            zor::report(fail, kName, ZE_SINGULAR_POINT);
            opt->integ_status = 7;
            return;
        default: break;
    }
    if (outcome >= 4) opt->root = TRUE;
    opt->integ_status = 1;
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}
