// Difference intervals: the step-by-step search for the interval of one
// element, the intervals and estimates of every element the caller leaves
// unset, and forward or second-order estimates with intervals the caller
// gives.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "frame/matrix.h"
#include "frame/report.h"
#include "optim/unconstrained/gradient_check.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"
#include "zorvane/x04.h"

namespace {

using zor::optim::kDerivAssumedConst;
using zor::optim::kDerivUnset;

// The fail flag of f06blc is dropped, so a zero or tiny divisor does not stop the search: the
// value f06blc returns is simply compared with the limits.
inline double guarded(double a, double b) noexcept {
    Zor_Boolean fail = FALSE;
    return f06blc(a, b, &fail);
}

void trace_flag(const char *name, double flag) noexcept {
    x04aaz(name);
    x04aaz(flag != 0.0 ? "TRUE\n" : "FALSE\n");
}

template <class... A>
void trace_line(const char *fmt, A... args) noexcept {
    char buf[zor::kReportBufferSize];
    zor::format_text(buf, sizeof buf, fmt, args...);
    x04aaz(buf);
}

// Saves the estimates of an acceptable interval.
void save_step(Zor_FdIntervalState *st, double h, double fdest, double cdest, double sdest) noexcept {
    // h keeps its sign here; the readers at the end of e04xaz take its absolute value.
    st->hsave = h;
    st->fdsave = fdest;
    st->cdsave = cdest;
    st->sdsave = sdest;
}

}  // namespace

// Makes one step of the search per call and evaluates no function itself. The caller supplies f1
// at x + h and f2 at x + 2h, and calls again with the new *h until *done is set. Before the first
// call *first must be true and *hopt must hold a starting interval; st carries the search between
// calls and must not be altered.
extern "C" ZOR_API void e04xaz(Integer debug, Integer *done, Integer *first, double epsa, double epsr,
                               double fx, Integer *inform, Integer *iter, Integer itmax, double *cdest,
                               double *fdest, double *sdest, double *errbnd, double f1, double f2, double *h,
                               double *hopt, double *hcd, Zor_FdIntervalState *st) {
    *iter += 1;
    const double hh = *h;
    *fdest = guarded(f1 - fx, hh);
    // The slope over the double interval guards the error ratio below: the smaller of the two
    // slopes is used, so one misleadingly large slope cannot hide a bad interval.
    const double fdest2 = guarded(f2 - fx, 2.0 * hh);
    // The next statements overwrite both estimates, yet the shrinking branch may have to return to
    // those of the previous interval.
    const double cdest_in = *cdest;
    const double sdest_in = *sdest;
    *cdest = guarded(4.0 * f1 - 3.0 * fx - f2, 2.0 * hh);
    *sdest = guarded(fx - 2.0 * f1 + f2, hh * hh);
    // Relative error that function noise of size epsa causes in the first-difference slope. At or
    // below 0.1 the interval is acceptable for a first derivative.
    const double fdcerr =
        guarded(epsa, 0.5 * std::fabs(hh) * std::min(std::fabs(*fdest), std::fabs(fdest2)));
    // The same ratio for the second derivative. With epsa = 1e-14, *sdest = 2 and h = 1e-6 it is
    // 1e-14 / 5e-13 = 0.02, which lies between 0.001 and 0.1 and ends the search at the first
    // step.
    const double sdcerr = guarded(epsa, 0.25 * std::fabs(*sdest) * hh * hh);

    if (debug) {
        trace_line("\n\ne04xaz: *iter = %1ld  fx = %12.6e  *h = %12.6e\n", *iter, fx, hh);
        trace_line("e04xaz: f1 = %12.6e  *fdest = %12.6e\n", f1, *fdest);
        trace_line("e04xaz: f2 = %12.6e  fdest2 = %12.6e\n", f2, fdest2);
        trace_line("e04xaz: *cdest = %12.6e  *sdest = %12.6e\n", *cdest, *sdest);
        trace_line("e04xaz: fdcerr = %12.6e  sdcerr = %12.6e\n", fdcerr, sdcerr);
    }

    if (*first) {
        // The first step classifies the interval: good, too small or too large.
        *first = FALSE;
        *done = (sdcerr >= 0.001 && sdcerr <= 0.1) ? TRUE : FALSE;
        // A very small noise ratio means the interval is larger than it need be, so it will
        // shrink; a ratio above 0.1 means noise dominates, so it will grow. The two flags are
        // never both 1, and the direction chosen here holds for the rest of the search.
        st->te2big = sdcerr < 0.001 ? 1.0 : 0.0;
        st->ce2big = sdcerr > 0.1 ? 1.0 : 0.0;
        st->ce1big = fdcerr > 0.1 ? 1.0 : 0.0;
        if (st->ce1big == 0.0) save_step(st, hh, *fdest, *cdest, *sdest);
        // The step factor comes from the relative precision: epsr = 1e-15 gives about 251 / 4 =
        // 63. Shrinking uses ten times that, about 630, and so moves much faster than growing.
        st->rho = std::pow(epsr, -0.16) / 4.0;
        if (st->te2big != 0.0) {
            st->rho = 10.0 * st->rho;
            st->hprev = hh;
            *h = hh / st->rho;
        } else if (st->ce2big != 0.0) {
            st->hprev = hh;
            *h = hh * st->rho;
        }
    } else if (st->ce2big != 0.0) {
        // The interval is growing.
        if (st->ce1big != 0.0 && fdcerr <= 0.1) {
            // Clearing the flag makes this happen once, so while growing the saved step is the
            // first, and therefore smallest, acceptable interval.
            st->ce1big = 0.0;
            save_step(st, hh, *fdest, *cdest, *sdest);
        }
        *done = sdcerr <= 0.1 ? TRUE : FALSE;
        if (!*done) {
            st->hprev = hh;
            *h = hh * st->rho;
        }
    } else if (st->te2big != 0.0) {
        // The interval is shrinking.
        if (sdcerr > 0.1) {
            // It went too small: back to the previous interval and estimates.
            *done = TRUE;
            *h = st->hprev;
            *sdest = sdest_in;
            *cdest = cdest_in;
        } else {
            if (fdcerr <= 0.1) {
                // While shrinking, each acceptable step replaces the saved one, so the latest and
                // smallest is kept.
                st->ce1big = 0.0;
                save_step(st, hh, *fdest, *cdest, *sdest);
            }
            *done = sdcerr >= 0.001 ? TRUE : FALSE;
            if (!*done) {
                // Kept because the next, smaller interval may overshoot, and the search then ends
                // at this one.
                st->hprev = hh;
                *h = hh / st->rho;
            }
        }
    }

    // The best forward interval balances noise against curvature: epsa = 1e-14 and *sdest = 2 give
    // 2 * 1e-7 / 1.414, about 1.4e-7. The bound is the larger of the curvature error at that
    // interval and the gap between the two slope estimates. inform is 4 when the bound exceeds
    // half the slope, which leaves the estimate with little accuracy.
    if (*done) {
        *hcd = std::fabs(*h);
        *hopt = 2.0 * std::sqrt(epsa) / std::sqrt(std::fabs(*sdest));
        *errbnd = std::max(std::fabs(*sdest) * *hopt, std::fabs(*fdest - *cdest));
        *inform = 0.5 * std::fabs(*fdest) < *errbnd ? 4 : 0;
    } else {
        *done = *iter >= itmax ? TRUE : FALSE;
        // The iteration limit was reached without a good interval. If no step passed the
        // first-derivative test, inform is 1, the derivatives are taken as zero and the caller's
        // starting *hopt is kept. Otherwise the saved step is used: inform 2 treats the function
        // as nearly linear, with zero second derivative and only noise in the bound, while inform
        // 3 adds the curvature term.
        if (*done) {
            if (st->ce1big != 0.0) {
                *inform = 1;
                *hcd = *hopt;
                *fdest = 0.0;
                *cdest = 0.0;
                *sdest = 0.0;
                *errbnd = 0.0;
            } else if (st->ce2big != 0.0) {
                *inform = 2;
                *hcd = std::fabs(st->hsave);
                *hopt = *hcd;
                *fdest = st->fdsave;
                *cdest = st->cdsave;
                *sdest = 0.0;
                *errbnd = 2.0 * epsa / *hopt;
            } else {
                *inform = 3;
                *hcd = std::fabs(st->hsave);
                *hopt = *hcd;
                *fdest = st->fdsave;
                *cdest = st->cdsave;
                *sdest = st->sdsave;
                *errbnd = std::fabs(*sdest) * *hopt / 2.0 + 2.0 * epsa / *hopt;
            }
        }
    }

    if (debug) {
        trace_flag("e04xaz: st->ce1big = ", st->ce1big);
        trace_flag("e04xaz: st->ce2big = ", st->ce2big);
        trace_flag("e04xaz: st->te2big = ", st->te2big);
        if (*done) trace_line("\ne04xaz: *inform = %1ld  *hopt = %-14.6e *errbnd = %-14.6e\n", *inform, *hopt, *errbnd);
    }
}

// Estimates each element still marked kDerivUnset, and from the searches in a column derives one
// interval shared by its functions. Elements that look constant are marked and then tested at a
// second point. The estimates go to cjacu and gradu, while the marks in cjac and g record which
// elements are missing.
extern "C" ZOR_API void e04xay(Integer *deriv_level, Integer n, Integer ncnln, Integer tdcjacu, Integer tdcjac,
                               double bigbnd, double f_prec, double *fdnorm, double objf,
                               Zor_GradCheckConFun confun, Zor_GradCheckObjFun objfun, Integer needc[],
                               const double bl[], const double bu[], const double conf[], double conf1[],
                               double conf2[], double cjacu[], double cjac[], double gradu[], double g[],
                               double hforwd[], double hcntrl[], double x[], double y[], Zor_FdControl *fdctl,
                               const Integer trace[], Zor_Comm *comm, Zor_GradCheckState *st) {
    const Integer level = *deriv_level;
    // Level 0 lacks both kinds of derivative, 1 those of the constraints and 2 those of the
    // objective. Level 1 without constraints, or level 3, leaves nothing to estimate.
    if (!(level == 0 || level == 2 || (level == 1 && ncnln > 0))) return;
    const zor::Matrix<double> CJ(cjac, tdcjac), CU(cjacu, tdcjacu);
    const bool debug = zor::optim::trace_on(trace);
    const double eps = x02ajc();

    if (fdctl->interval_src == 2) {
        // The caller's intervals: replace the ones that cannot serve.
        const double hf = std::sqrt(eps);
        // With a machine precision of 1.1e-16 the replacements are about 1.1e-8 for forward and
        // 1.6e-5 for second-order differences.
        const double hc = std::pow(eps, 0.3);
        for (Integer j = 0; j < n; ++j) {
            if (hforwd[j] <= 0.0) {
                trace_line("XXX Difference interval %3ld, value %10.2e ", j + 1, hforwd[j]);
                trace_line("replaced by %10.2e\n", hf);
                hforwd[j] = hf;
            }
            if (hcntrl[j] <= 0.0) {
                trace_line("XXX Central difference interval %3ld,", j + 1);
                trace_line(" value %10.2e ", hcntrl[j]);
                trace_line("replaced by %10.2e\n", hc);
                hcntrl[j] = hc;
            }
        }
        // Caller-given intervals need no search, so no function is evaluated and the level stays
        // as it was.
        return;
    }
    if (fdctl->interval_src != 0) return;

    comm->first = FALSE;
    comm->flag = 0;
    st->n_obj_const = 0;
    st->n_jac_const = 0;
    *fdnorm = 0.0;
    for (Integer i = 0; i < ncnln; ++i) needc[i] = 0;

    const bool take_con = level == 0 || level == 1;
    const bool take_obj = level == 0 || level == 2;
    const double root_f_prec = std::sqrt(f_prec);
    // A large start for the running minimum, about 6e4, so that ordinary intervals replace it.
    const double hmin_start = 1.0 / std::pow(eps, 0.3);

    for (Integer j = 0; j < n; ++j) {
        const double xj = x[j];
        double hmax = 0.0, hmin = hmin_start, emax = 0.0, emin = 0.0;
        double sum_sd = 0.0, sum_eps = 0.0, hcd = 0.0;
        const zor::optim::BoundSteps b = zor::optim::bound_steps(bl[j], bu[j], xj, bigbnd);
        // The side is chosen from the bounds once per variable, so every function in the column is
        // differenced in the same direction.
        const double sign = b.downwards() ? -1.0 : 1.0;
        bool any = false;
        zor::optim::ElementSearch s;

        // Functions 0 to ncnln-1 are the constraints, ncnln the objective.
        for (Integer i = 0; i <= ncnln; ++i) {
            const bool objective = i == ncnln;
            if (objective ? !take_obj : !take_con) continue;
            double &elem = objective ? g[j] : CJ(i, j);
            // Values the caller has supplied are left alone; only elements holding the unset mark
            // are searched.
            if (elem != kDerivUnset) continue;
            any = true;
            double fx;
            bool go;
            // The starting interval grows with the size of x_j: at f_prec = 1e-14 it is 2e-7 for
            // x_j = 0 and 8e-7 for x_j = 3. The first trial step is ten times larger.
            const double hopt0 = 2.0 * (1.0 + std::fabs(xj)) * root_f_prec;
            const double h = 10.0 * hopt0 * sign;
            // The intervals of unset elements are not cut at the bounds.
            const double unbounded = sign * std::numeric_limits<double>::infinity();
            if (objective) {
                fx = objf;
                go = zor::optim::search_element(debug, fx, f_prec, h, hopt0, unbounded, x[j],
                                                [&](double *f) {
                                                    // Each objective evaluation is counted, including
                                                    // one in which the caller asks to stop; a false
                                                    // return ends the search.
                                                    comm->nf += 1;
                                                    objfun(n, x, f, g, comm);
                                                    return comm->flag >= 0;
                                                },
                                                s);
            } else {
                needc[i] = 1;
                fx = conf[i];
                go = zor::optim::search_element(debug, fx, f_prec, h, hopt0, unbounded, x[j],
                                                [&](double *f) {
                                                    confun(ncnln, n, tdcjac, needc, x, conf1, cjac, comm);
                                                    *f = conf1[i];
                                                    return comm->flag >= 0;
                                                },
                                                s);
            }
            // The caller's stop is left in comm->flag, and *deriv_level is not changed.
            if (!go) return;
            if (objective) {
                // The estimate goes beside g, not into it, because g[j] must keep its mark for
                // later differencing to recognise the element as missing.
                gradu[j] = s.cdest;
            } else {
                CU(i, j) = s.cdest;
            }
            // With inform 1 no interval gave a usable slope; with 2 the second derivative stayed
            // lost in noise. Both fit a derivative that does not change with x.
            if (s.inform == 1 || s.inform == 2) {
                // Assumed constant until a second point confirms it.
                double &mark = objective ? g[j] : CJ(i, j);
                mark = kDerivAssumedConst;
                if (objective) {
                    // The two counters move in opposite directions together, and the second-point
                    // test must undo both when it rejects an element.
                    st->n_obj_const += 1;
                    fdctl->n_obj_unset -= 1;
                } else {
                    st->n_jac_const += 1;
                    fdctl->n_jac_unset -= 1;
                }
            }
            // The sums gather curvature and noise over the functions of the column, which must
            // share a single interval.
            sum_sd += std::fabs(s.sdest);
            sum_eps += s.epsa;
            if (s.hopt > hmax) {
                hmax = s.hopt;
                emax = s.errbnd;
            }
            if (s.hopt < hmin) {
                hmin = s.hopt;
                emin = s.errbnd;
            }
            // Only fully successful searches contribute a second-order interval, and the largest
            // of them wins.
            if (s.inform == 0) hcd = std::max(hcd, s.hcd);
        }

        double hfd = 0.0;
        if (any) {
            if (hmin > hmax) {
                hmin = hmax;
                emin = emax;
            }
            double err;
            // The shared interval is 2 * sqrt(sum_eps / sum_sd), held between hmin and hmax. With
            // sum_eps = 2e-14 and sum_sd = 8 that is 1e-7, so an hmin of 1.4e-7 would be used
            // instead. Comparing products avoids a division when sum_sd is 0; positive noise then
            // selects hmax.
            if (4.0 * sum_eps < hmin * hmin * sum_sd) {
                hfd = hmin;
                err = emin;
            } else if (4.0 * sum_eps > hmax * hmax * sum_sd) {
                hfd = hmax;
                err = emax;
            } else {
                hfd = 2.0 * std::sqrt(sum_eps / sum_sd);
                err = 2.0 * std::sqrt(sum_eps * sum_sd);
            }
            // Without a successful search there is no second-order interval to take, so ten times
            // the forward one stands in.
            if (hcd == 0.0) hcd = 10.0 * hfd;
            st->intervals[j].forward_dx = hfd;
            st->intervals[j].central_dx = hcd;
            st->intervals[j].error_est = err;
        }
        *fdnorm = std::max(*fdnorm, hfd);
        // Stored relative to 1 + |x_j|, the factor e04uds multiplies back in: 4e-7 at x_j = 3 is
        // stored as 1e-7. A column with nothing unset stores 0, which e04uds does not read because
        // it skips such columns.
        hforwd[j] = hfd / (1.0 + std::fabs(xj));
        hcntrl[j] = hcd / (1.0 + std::fabs(xj));
        // Puts back the exact saved value, since adding and subtracting steps could leave a
        // rounding error.
        x[j] = xj;
    }

    // With no element assumed constant there is nothing to confirm, and the level needs no update.
    if (st->n_obj_const + st->n_jac_const == 0) return;

    // Confirm each assumed constant by a difference quotient at a second point.
    for (Integer j = 0; j < n; ++j) {
        // Moves every variable at once by slightly different amounts, so that a chance match is
        // less likely: for n = 4 the factors are 0.25, 0.2425 and so on, times the bound-aware
        // unit step.
        y[j] = x[j] + std::pow(0.97, j) / n * zor::optim::unit_step(bl[j], bu[j], x[j], bigbnd);
    }
    if (ncnln > 0) {
        for (Integer i = 0; i < ncnln; ++i) needc[i] = 1;
        confun(ncnln, n, tdcjac, needc, y, conf2, cjac, comm);
        if (comm->flag < 0) return;
    }
    double fy;
    comm->nf += 1;
    objfun(n, y, &fy, g, comm);
    if (comm->flag < 0) return;

    for (Integer j = 0; j < n; ++j) {
        const double yj = y[j];
        // Goes halfway back towards x_j: with x_j = 1 and y_j = 1.25, d is -0.125 and the trial
        // point 1.125. The step is far larger than those of the search, so a derivative that
        // varies shows up clearly.
        const double d = (x[j] - yj) / 2.0;
        y[j] = yj + d;
        Integer marked = 0;
        for (Integer i = 0; i < ncnln; ++i) {
            // Only constraints marked in this column are requested, and needc later selects the
            // same rows for the comparison.
            needc[i] = CJ(i, j) == kDerivAssumedConst ? 1 : 0;
            marked += needc[i];
        }
        if (marked > 0) {
            confun(ncnln, n, tdcjac, needc, y, conf1, cjac, comm);
            if (comm->flag < 0) {
                y[j] = yj;
                return;
            }
            for (Integer i = 0; i < ncnln; ++i) {
                if (needc[i] == 0) continue;
                const double v = (conf1[i] - conf2[i]) / d;
                double &elem = CJ(i, j);
                // The match must be exact. An element whose function does not depend on x_j
                // passes, as both values are 0. Rounding alone can reject a true nonzero constant,
                // which costs only further differencing.
                if (v == CU(i, j)) {
                    elem = v;
                } else {
                    // Back to unset, with both counters reversed, so the element is estimated by
                    // differences again.
                    elem = kDerivUnset;
                    st->n_jac_const -= 1;
                    fdctl->n_jac_unset += 1;
                }
            }
        }
        if (g[j] == kDerivAssumedConst) {
            double f1;
            comm->nf += 1;
            objfun(n, y, &f1, g, comm);
            if (comm->flag < 0) {
                y[j] = yj;
                return;
            }
            // fy is the value at the full second point, so the quotient varies x_j alone.
            const double v = (f1 - fy) / d;
            if (v == gradu[j]) {
                g[j] = v;
            } else {
                g[j] = kDerivUnset;
                st->n_obj_const -= 1;
                fdctl->n_obj_unset += 1;
            }
        }
        // Restores the second point before the next column; otherwise conf2 and fy would no longer
        // be the base values of its quotients.
        y[j] = yj;
    }

    st->n_obj_unset = fdctl->n_obj_unset;
    st->n_jac_unset = fdctl->n_jac_unset;
    Integer lev = *deriv_level;
    st->deriv_level_in = lev;
    // Confirmed constants can complete a set of derivatives and raise the level: from 0, complete
    // constraints give 2, a complete objective gives 1, and both together go through 2 to 3.
    if (fdctl->n_jac_unset == 0 && (lev == 0 || lev == 1)) lev += 2;
    if (fdctl->n_obj_unset == 0 && lev != 1) {
        if (lev == 0) lev = 1;
        else if (lev == 2) lev = 3;
    }
    *deriv_level = lev;
    st->deriv_level = lev;
}

// Fills the missing elements at x, one variable at a time, with the intervals already chosen. Mode
// 0 uses one extra point per variable and any other mode two, for second-order accuracy. conf and
// objf must be the values at the unchanged x, as they are the base of every quotient.
extern "C" ZOR_API void e04uds(Integer mode, Integer tdcjacu, Integer tdcjac, Integer n, Integer ncnln,
                               double bigbnd, double cdint, double fdint, double *fdnorm, double objf,
                               Zor_GradCheckConFun confun, Zor_GradCheckObjFun objfun, Integer needc[],
                               const double bl[], const double bu[], const double conf[], double conf1[],
                               double conf2[], double cjacu[], double cjac[], double gradu[], double g[],
                               const double hforwd[], const double hcntrl[], double x[], Zor_Comm *comm,
                               Zor_FdControl fdctl) {
    const zor::Matrix<double> CJ(cjac, tdcjac), CU(cjacu, tdcjacu);
    comm->first = FALSE;
    comm->flag = 0;
    *fdnorm = 0.0;
    for (Integer j = 0; j < n; ++j) {
        const double xj = x[j];
        Integer ncol = 0;
        if (fdctl.n_jac_unset > 0) {
            for (Integer i = 0; i < ncnln; ++i) {
                needc[i] = CJ(i, j) == kDerivUnset ? 1 : 0;
                ncol += needc[i];
            }
        }
        const bool obj = g[j] == kDerivUnset;
        // A variable with no missing element costs no evaluation and does not affect *fdnorm.
        if (ncol == 0 && !obj) continue;

        const zor::optim::BoundSteps b = zor::optim::bound_steps(bl[j], bu[j], xj, bigbnd);
        double interval;
        // With interval source 1 a single relative interval serves all variables; otherwise each
        // has its own.
        if (mode == 0) {
            interval = fdctl.interval_src == 1 ? fdint : hforwd[j];
        } else {
            interval = fdctl.interval_src == 1 ? cdint : hcntrl[j];
        }
        // Turns the relative interval into a step: 1e-7 at x_j = -3 gives 4e-7. *fdnorm takes this
        // size before the sign is applied.
        double delta = (1.0 + std::fabs(xj)) * interval;
        *fdnorm = std::max(*fdnorm, delta);
        if (b.downwards()) delta = -delta;

        // Restores x_j whenever the caller's function asks to stop.
        auto stopped = [&]() {
            if (comm->flag >= 0) return false;
            x[j] = xj;
            return true;
        };
        double f1 = 0.0, f2 = 0.0;
        x[j] = xj + delta;
        if (ncol > 0) {
            confun(ncnln, n, tdcjac, needc, x, conf1, cjac, comm);
            if (stopped()) return;
        }
        if (obj) {
            comm->nf += 1;
            objfun(n, x, &f1, g, comm);
            if (stopped()) return;
        }
        if (mode == 0) {
            // The test on ncol is needed because needc is not refreshed when no constraint element
            // is unset, and may then hold old requests.
            for (Integer i = 0; i < ncnln && ncol > 0; ++i)
                if (needc[i] != 0) CU(i, j) = (conf1[i] - conf[i]) / delta;
            if (obj) gradu[j] = (f1 - objf) / delta;
        } else {
            // The second point lies on the same side as the first, so a nearby bound on the other
            // side is not crossed. For f = x*x at 1 with delta 0.1, the values 1, 1.21 and 1.44
            // give (4.84 - 3 - 1.44) / 0.2 = 2, the exact slope, where the forward quotient gives
            // 2.1.
            x[j] = xj + 2.0 * delta;
            if (ncol > 0) {
                // The results go to conf2 because the formula still needs conf1 from the first
                // point.
                confun(ncnln, n, tdcjac, needc, x, conf2, cjac, comm);
                if (stopped()) return;
                for (Integer i = 0; i < ncnln; ++i)
                    if (needc[i] != 0)
                        CU(i, j) = (4.0 * conf1[i] - 3.0 * conf[i] - conf2[i]) / (2.0 * delta);
            }
            if (obj) {
                comm->nf += 1;
                objfun(n, x, &f2, g, comm);
                if (stopped()) return;
                gradu[j] = (4.0 * f1 - 3.0 * objf - f2) / (2.0 * delta);
            }
        }
        // The next variable must be differenced from the original point, so x_j is restored
        // exactly.
        x[j] = xj;
    }
}
