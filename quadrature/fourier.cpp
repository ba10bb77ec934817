// Fourier integrals of f over [a, inf): the integral of f(x) cos(omega x)
// or f(x) sin(omega x) (d01asc, core d01asv).
//
// The range is cut into cycles of equal length L = (2 floor|omega| + 1)
// pi/|omega|, each an odd number of half-periods of the weight, so that the
// contributions of consecutive cycles tend to alternate in sign. The cycles
// are integrated one after another by the oscillatory core, which keeps
// the Chebyshev moments of the first cycle for all later ones, under
// absolute tolerances eps 0.9^(k-1) whose sum stays below 10 eps; Wynn's
// epsilon algorithm accelerates the series of partial sums. A zero
// frequency is an ordinary integral over [a, inf) (cosine) or 0 (sine).
#include <algorithm>
#include <cmath>

#include "frame/report.h"
#include "quadrature/adaptive.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace {

// "st", "nd", "rd" or "th" for the ordinal of k (11th, 12th, 13th, 111th).
const char *ordinal_suffix(Integer k) {
    if ((k / 10) % 10 == 1) return "th";
    switch (k % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}

// Reports the failure of cycle k (status s) at once, under the driver's
// name and with the caller's record.
void report_cycle(ZorError *fail, char *message, Integer s, Integer k, Integer limit, double c1,
                  double c2) {
    const char *suffix = ordinal_suffix(k);
    Integer code = 0;
    switch (s) {
    case 1:
        code = ZE_QUAD_MAX_SUBDIV_SPEC_INT;
        zor::format_text(message, zor::quadrature::kMessageSize, zor::message_text(code),
                         "maxsubints_per_interval", limit, k, suffix, k - 1, s, c1, c2);
        break;
    case 2: code = ZE_QUAD_ROUNDOFF_TOL_SPEC_INT; break;
    case 3: code = ZE_QUAD_BAD_SPEC_INT; break;
    case 4: code = ZE_QUAD_NO_CONV_SPEC_INT; break;
    default: code = ZE_QUAD_DIVERGENCE_SPEC_INT; break;
    }
    if (s != 1)
        zor::format_text(message, zor::quadrature::kMessageSize, zor::message_text(code), k, suffix, k - 1,
                         s, c1, c2);
    zor::quadrature::report_text(fail, "d01asc", code, message);
}

}  // namespace

// The per-cycle arrays are indexed from 0 (cycle k at k - 1).
extern "C" ZOR_API void d01asv(double (*f)(double x), double a, double epsabs,
                               double sub_int_beg_pts[], double sub_int_end_pts[],
                               double sub_int_error[], double sub_int_result[], double moments[],
                               Integer max_levels, double interval_error[],
                               double interval_result[], Integer interval_flag[],
                               Integer maxintervals, Integer maxsubint_per_int, Integer order[],
                               Integer levels[], double *result, double *abserr, double omega,
                               Integer kind, Integer *intervals, Integer *eval_total,
                               Integer *status, Integer *fun_count, char *message,
                               ZorError *fail) {
    const double safe_min = x02amc();
    const bool quiet = *status == 1;
    *result = 0.0;
    *abserr = 0.0;
    *eval_total = 0;
    *intervals = 0;
    *status = 0;
    Integer largest = 0;

    if (!(kind == 1 || kind == 2) || maxintervals < 3) {
        *status = 6;
        levels[0] = largest;
        return;
    }
    const double w = std::fabs(omega);
    // floor in double: |omega| may exceed any Integer.
    const double cycle = (2.0 * std::floor(w) + 1.0) * 3.141592653589793 / w;
    double c1 = a;
    double c2 = a + cycle;
    const double q = 1.0 - 0.9;
    double eps = epsabs;
    if (epsabs > safe_min / q) eps = q * epsabs;
    const double ep = eps;
    double fact = 1.0;
    double correc = 0.0;
    double errsum = 0.0;
    double drl = 0.0;
    // table holds the partial sums being extrapolated; psum is the newest,
    // kept apart because the epsilon step can leave a placeholder in the
    // table's last position.
    double table[52] = {};
    double last3[3] = {0.0, 0.0, 0.0};
    double psum = 0.0;
    Integer n = 0;
    Integer ktmin = 0;
    Integer nres = 0;
    Integer levels_done = 0;
    bool take_sum = false;

    for (Integer k = 1; k <= maxintervals; ++k) {
        *intervals = k;
        double rk, ek;
        Integer nev = 0, sk = 0;
        d01anv(f, c1, c2, eps * fact, 0.0, sub_int_beg_pts, sub_int_end_pts, sub_int_error,
               sub_int_result, moments, max_levels, maxsubint_per_int, order, levels, &rk, &ek,
               omega, kind, k, &levels_done, &nev, &sk, fun_count, message);
        interval_result[k - 1] = rk;
        interval_error[k - 1] = ek;
        interval_flag[k - 1] = sk;
        largest = std::max(largest, levels[0]);
        *eval_total += nev;
        fact *= 0.9;
        errsum += ek;
        drl = 50.0 * std::fabs(rk);
        if (errsum + drl <= epsabs && k >= 6) {
            take_sum = true;
            break;
        }
        correc = std::max(correc, ek);
        if (sk != 0) eps = std::max(ep, q * correc);
        if (sk != 0 && !quiet) report_cycle(fail, message, sk, k, maxsubint_per_int, c1, c2);
        if (sk != 0) *status = 7;
        if (*status == 7 && errsum + drl <= 10.0 * correc && k > 5) {
            take_sum = true;
            break;
        }
        ++n;
        psum = k == 1 ? rk : psum + rk;
        table[n - 1] = psum;
        if (k >= 3) {
            if (k == maxintervals) *status = 8;
            double reseps, abseps;
            d01ajy(&n, table, &reseps, &abseps, last3, &nres);
            ++ktmin;
            if (ktmin >= 15 && *abserr <= 0.001 * (errsum + drl)) *status = 9;
            if (abseps <= *abserr || k == 3) {
                *abserr = abseps;
                *result = reseps;
                ktmin = 0;
                if (*abserr + 10.0 * correc <= epsabs || (*abserr <= epsabs && 10.0 * correc >= epsabs))
                    break;
            }
            if (*status != 0 && *status != 7) break;
        }
        c1 = c2;
        c2 = c2 + cycle;
    }

    if (!take_sum) {
        *abserr = *abserr + 10.0 * correc;
        if (*status != 0) {
            // Keep the extrapolated value unless its relative error is the
            // larger one.
            bool compare = true;
            if (*result == 0.0 || psum == 0.0) {
                if (*abserr > errsum) {
                    take_sum = true;
                    compare = false;
                } else if (psum == 0.0) {
                    compare = false;
                }
            }
            if (compare) {
                if (*abserr / std::fabs(*result) > (errsum + drl) / std::fabs(psum))
                    take_sum = true;
                else if (*status == 8 || *status == 9)
                    *abserr = *abserr + drl;
            }
        }
    }
    if (take_sum) {
        *result = psum;
        *abserr = errsum + drl;
    }
    levels[0] = largest;
}

extern "C" ZOR_API void d01asc(double (*f)(double x), double a, double omega, Integer wt_func,
                               Integer maxintervals, Integer maxsubint_per_int, double epsabs,
                               double *result, double *abserr, Zor_QuadSubProgress *qp,
                               ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "d01asc";
    if (maxsubint_per_int < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "maxsubint_per_int", "1", "maxsubint_per_int",
                    maxsubint_per_int);
        return;
    }
    if (maxintervals < 3) {
        zor::report(fail, name, ZE_INT_ARG_LT, "maxintervals", "3", "maxintervals", maxintervals);
        return;
    }
    if (wt_func != 0 && wt_func != 1) {
        zor::report(fail, name, ZE_BAD_PARAM, "wt_func");
        return;
    }
    const Integer kind = wt_func == 0 ? 1 : 2;
    const auto nsub = static_cast<std::size_t>(maxsubint_per_int);
    const auto ncyc = static_cast<std::size_t>(maxintervals);
    zor::quadrature::AdaptiveLists lists;
    zor::Buffer<Integer> levels;
    zor::Buffer<double> cycle_error, cycle_result;
    zor::Buffer<Integer> cycle_flag;
    const bool ok = lists.allocate(maxsubint_per_int) && (levels = zor::Buffer<Integer>(nsub)).ok() &&
                    (cycle_error = zor::Buffer<double>(ncyc)).ok() &&
                    (cycle_result = zor::Buffer<double>(ncyc)).ok() &&
                    (cycle_flag = zor::Buffer<Integer>(ncyc)).ok();
    if (!ok) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    for (std::size_t i = 0; i < ncyc; ++i) {
        cycle_error[i] = 0.0;
        cycle_result[i] = 0.0;
        cycle_flag[i] = 0;
    }

    char message[zor::quadrature::kMessageSize] = "";
    Integer counter = 0, status = 0, intervals = 1, subints = 0;
    if (omega == 0.0) {
        if (kind == 1) {
            Integer eval_total = 0;
            d01amv(f, a, 1, std::fabs(epsabs), 0.0, lists.left.data(), lists.right.data(),
                   lists.error.data(), lists.result.data(), maxsubint_per_int, lists.order.data(),
                   result, abserr, &eval_total, &status, &counter, message);
            subints = lists.order[0];
        } else {
            *result = 0.0;
            *abserr = 0.0;
        }
    } else {
        constexpr Integer kMaxLevels = 21;
        double moments[kMaxLevels * 25];
        Integer eval_total = 0;
        d01asv(f, a, std::fabs(epsabs), lists.left.data(), lists.right.data(), lists.error.data(),
               lists.result.data(), moments, kMaxLevels, cycle_error.data(), cycle_result.data(),
               cycle_flag.data(), maxintervals, maxsubint_per_int, lists.order.data(),
               levels.data(), result, abserr, omega, kind, &intervals, &eval_total, &status,
               &counter, message, fail);
        subints = levels[0];
    }
    qp->intervals = intervals;
    qp->fun_count = counter;
    qp->subints = subints;
    qp->interval_error = cycle_error.release();
    qp->interval_result = cycle_result.release();
    qp->interval_flag = cycle_flag.release();

    switch (status) {
    case 0: zor::report_success(fail, name); break;
    case 1: zor::report(fail, name, ZE_QUAD_MAX_SUBDIV, "maxsubint_per_int", maxsubint_per_int); break;
    case 2: zor::report(fail, name, ZE_QUAD_ROUNDOFF_ABS_TOL, epsabs); break;
    case 3: zor::quadrature::report_text(fail, name, ZE_QUAD_BAD_SUBDIV, message); break;
    case 4: zor::report(fail, name, ZE_QUAD_ROUNDOFF_EXTRAPL); break;
    case 5: zor::report(fail, name, ZE_QUAD_NO_CONV); break;
    case 7: zor::report(fail, name, ZE_QUAD_BAD_SUBDIV_INT); break;
    case 8: zor::report(fail, name, ZE_QUAD_MAX_INT); break;
    default: zor::report(fail, name, ZE_QUAD_EXTRAPL_INT); break;
    }
}
