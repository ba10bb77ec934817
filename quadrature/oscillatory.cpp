// Adaptive quadrature of f(x) cos(omega x) or f(x) sin(omega x) over a
// finite interval (d01anc, core d01anv).
//
// Globally adaptive bisection with the oscillatory rule d01anw on each half
// and Wynn's epsilon algorithm once the sub-intervals are short. Sub-
// intervals of one bisection level share their Chebyshev moments, which the
// core keeps in a store by level; the store can outlive one call (the
// Fourier integral integrates cycle after cycle of one length with it).
//
// While extrapolating only sub-intervals longer than a width threshold W
// are bisected, until their summed error no longer dominates; then the
// current sum goes to the epsilon table. W starts at 3/4 of the range and
// halves after every extrapolation.
//
// The core shares the epsilon table and the search for large intervals with
// extrapolating_core.h (EpsilonTable, seek_large) but not that core's loop,
// which it does not fit without a switch at most of its steps: it adds the
// halves in another order (area2 + area1, erro12 + errsum - errmax; the
// order is part of the results), it extrapolates only once a sub-interval
// is short against the period (0.25 W omega <= 2; until then W halves and
// the large-interval error is not tracked), it seeds the table with the
// first result only when the whole range is short, and its finish skips
// the divergence test when the table was never used and tests the ratio
// with errsum >= |area| instead of >.
#include <algorithm>
#include <cmath>

#include "frame/report.h"
#include "quadrature/adaptive.h"
#include "quadrature/extrapolating_core.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

// Sub-interval k is element k - 1 of the arrays; order(p) is order[p - 1].
extern "C" ZOR_API void d01anv(double (*f)(double x), double a, double b, double epsabs,
                               double epsrel, double sub_int_beg_pts[], double sub_int_end_pts[],
                               double sub_int_error[], double sub_int_result[], double moments[],
                               Integer max_levels, Integer max_num_subint, Integer order[],
                               Integer levels[], double *result, double *abserr, double omega,
                               Integer kind, Integer call_number, Integer *levels_done,
                               Integer *eval_total, Integer *status, Integer *fun_count,
                               char *message) {
    using zor::quadrature::kHuge;
    auto al = [sub_int_beg_pts](Integer k) -> double & { return sub_int_beg_pts[k - 1]; };
    auto bl = [sub_int_end_pts](Integer k) -> double & { return sub_int_end_pts[k - 1]; };
    auto el = [sub_int_error](Integer k) -> double & { return sub_int_error[k - 1]; };
    auto rl = [sub_int_result](Integer k) -> double & { return sub_int_result[k - 1]; };
    auto lev = [levels](Integer k) -> Integer & { return levels[k - 1]; };
    auto ord = [order](Integer p) -> Integer & { return order[p - 1]; };

    const double epsilon = x02ajc();
    const double safe_min = x02amc();
    const Integer limit = max_num_subint;

    *status = 0;
    *eval_total = 0;
    Integer last = 0;
    *result = 0.0;
    *abserr = 0.0;
    al(1) = a;
    bl(1) = b;
    rl(1) = 0.0;
    el(1) = 0.0;
    ord(1) = 0;
    levels[0] = 0;
    double a1 = a, b2 = b;

    if (!(kind == 1 || kind == 2) || call_number < 1 || max_levels < 1) {
        *status = 6;
        levels[0] = last;
        return;
    }
    const double w = std::fabs(omega);
    if (call_number <= 1) *levels_done = 0;

    double defabs, dev;
    d01anw(f, a, b, w, kind, 0, max_levels, 0, result, abserr, eval_total, &defabs, &dev,
           levels_done, moments, fun_count);
    double errbnd = std::max(epsabs, epsrel * std::fabs(*result));
    last = 1;
    rl(1) = *result;
    el(1) = *abserr;
    ord(1) = 1;

    enum { kChooseResult, kSumList, kMapStatus, kDone } go = kDone;
    bool early = zor::quadrature::tolerance_met(*abserr, errbnd, *result);
    if (!early) {
        if (limit == 1) *status = 1;
        if (*abserr <= 100.0 * epsilon * defabs) *status = 2;
        early = *status != 0;
    }

    double area = 0.0, errsum = 0.0, correc = 0.0;
    Integer ksgn = 1;
    zor::quadrature::EpsilonTable table;
    bool roundoff = false;
    if (!early) {
        double errmax = *abserr;
        Integer maxerr = 1;
        area = *result;
        errsum = *abserr;
        *abserr = kHuge;
        Integer nrmax = 1;
        bool extrap = false, noext = false, extall = false;
        Integer roff1 = 0, roff2 = 0, roff3 = 0;
        double small = std::fabs(b - a) * 0.75;
        if (0.5 * std::fabs(b - a) * w <= 2.0) {
            extall = true;
            table.seed(*result);
        }
        if (0.25 * std::fabs(b - a) * w <= 2.0) extall = true;
        ksgn = std::fabs(*result) >= (1.0 - 50.0 * epsilon) * defabs ? 1 : -1;
        double erlarg = 0.0, ertest = 0.0;

        go = kChooseResult;
        for (last = 2; last <= limit; ++last) {
            a1 = al(maxerr);
            b2 = bl(maxerr);
            const double b1 = (a1 + b2) * 0.5;
            const double a2 = b1;
            const Integer level = lev(maxerr) + 1;
            const double erlast = errmax;
            double area1, error1, dev1, area2, error2, dev2, abs1, abs2;
            Integer nev1 = 0, nev2 = 0;
            d01anw(f, a1, b1, w, kind, level, max_levels, 0, &area1, &error1, &nev1, &abs1, &dev1,
                   levels_done, moments, fun_count);
            d01anw(f, a2, b2, w, kind, level, max_levels, 1, &area2, &error2, &nev2, &abs2, &dev2,
                   levels_done, moments, fun_count);
            *eval_total += nev1 + nev2;

            const double area12 = area2 + area1;
            const double erro12 = error2 + error1;
            errsum = erro12 + errsum - errmax;
            area = area12 + area - rl(maxerr);
            if (dev1 != error1 && dev2 != error2) {
                if (std::fabs(rl(maxerr) - area12) <= 1.0e-5 * std::fabs(area12) &&
                    erro12 >= 0.99 * errmax) {
                    if (extrap)
                        ++roff2;
                    else
                        ++roff1;
                }
                if (last > 10 && erro12 > errmax) ++roff3;
            }
            rl(maxerr) = area1;
            rl(last) = area2;
            lev(maxerr) = level;
            lev(last) = level;
            errbnd = std::max(epsabs, epsrel * std::fabs(area));
            zor::quadrature::place_halves(sub_int_beg_pts, sub_int_end_pts, sub_int_result, sub_int_error, maxerr, last, a1, b1, a2, b2, area1, area2,
                                    error1, error2);
            d01ajx(limit, last, &maxerr, &errmax, sub_int_error, order, &nrmax);
            if (zor::quadrature::tolerance_met(errsum, errbnd, area)) {
                go = kSumList;
                break;
            }
            if (last == limit) *status = 1;
            if (roff1 + roff2 >= 10 || roff3 >= 20) *status = 2;
            if (roff2 >= 5) roundoff = true;
            if (std::max(std::fabs(a1), std::fabs(b2)) <=
                (1.0 + 1000.0 * epsilon) * (std::fabs(a2) + 1000.0 * safe_min))
                *status = 4;
            if (*status >= 2) break;

            // Extrapolation control.
            if (last == 2 && extall) {
                small *= 0.5;
                table.seed(area);
                ertest = errbnd;
                erlarg = errsum;
                continue;
            }
            if (noext) continue;
            bool to_large = false;  // go straight to the bisection of large intervals
            if (extall) {
                erlarg -= erlast;
                if (std::fabs(b1 - a1) > small) erlarg += erro12;
                to_large = extrap;
            }
            if (!to_large) {
                const double width = std::fabs(bl(maxerr) - al(maxerr));
                if (width > small) continue;
                if (extall) {
                    extrap = true;
                    nrmax = 2;
                } else {
                    small *= 0.5;
                    if (0.25 * width * w > 2.0) continue;
                    extall = true;
                    ertest = errbnd;
                    erlarg = errsum;
                    continue;
                }
            }
            // Bisect the large intervals first while their error dominates.
            if (!roundoff && erlarg > ertest &&
                zor::quadrature::seek_large(last, limit, order, sub_int_error, &nrmax, &maxerr, &errmax,
                                            [&](Integer k) { return std::fabs(bl(k) - al(k)) > small; }))
                continue;
            if (table.extrapolate(area, errsum, erlarg, epsabs, epsrel, result, abserr, &correc, &ertest,
                                  status, &noext))
                break;
            maxerr = ord(1);
            errmax = el(maxerr);
            nrmax = 1;
            extrap = false;
            small *= 0.5;
            erlarg = errsum;
        }
        if (last > limit) last = limit;
    }

    if (go == kChooseResult) {
        go = kSumList;
        if (*abserr != kHuge && table.calls != 0) {
            bool divergence_test = false;
            if (*status == 0 && !roundoff) {
                divergence_test = true;
            } else {
                if (roundoff) {
                    *abserr += correc;
                    if (*status == 0) *status = 3;
                }
                if (*result != 0.0 && area != 0.0) {
                    divergence_test = !(*abserr / std::fabs(*result) > errsum / std::fabs(area));
                } else if (*abserr > errsum) {
                    divergence_test = false;
                } else if (area == 0.0) {
                    go = kMapStatus;
                } else {
                    divergence_test = true;
                }
            }
            if (divergence_test) {
                go = kMapStatus;
                if (!(ksgn == -1 && std::max(std::fabs(*result), std::fabs(area)) <= 0.01 * defabs)) {
                    const double ratio = *result / area;
                    if (ratio < 0.01 || ratio > 100.0 || errsum >= std::fabs(area) ||
                        !zor::quadrature::both_finite(*abserr, *result))
                        *status = 6;
                }
            }
        }
    }
    if (go == kSumList) {
        double sum = 0.0;
        for (Integer k = 1; k <= last; ++k) sum += rl(k);
        *result = sum;
        *abserr = errsum;
        go = kMapStatus;
    }
    if (go == kMapStatus && *status > 2) --*status;
    if (kind == 2 && omega < 0.0) *result = -*result;
    levels[0] = last;
    if (*status == 3)
        zor::format_text(message, zor::quadrature::kMessageSize, zor::message_text(ZE_QUAD_BAD_SUBDIV), a1, b2);
}

extern "C" ZOR_API void d01anc(double (*f)(double x), double a, double b, double omega,
                               Integer wt_func, double epsabs, double epsrel,
                               Integer max_num_subint, double *result, double *abserr,
                               Zor_QuadProgress *qp, ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "d01anc";
    if (max_num_subint < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "max_num_subint", "1", "max_num_subint", max_num_subint);
        return;
    }
    if (wt_func != 0 && wt_func != 1) {
        zor::report(fail, name, ZE_BAD_PARAM, "wt_func");
        return;
    }
    const Integer kind = wt_func == 0 ? 1 : 2;
    zor::quadrature::AdaptiveLists lists;
    zor::Buffer<Integer> levels;
    if (!lists.allocate(max_num_subint) ||
        !(levels = zor::Buffer<Integer>(static_cast<std::size_t>(max_num_subint))).ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    lists.hand_to(qp);

    constexpr Integer kMaxLevels = 21;
    double moments[kMaxLevels * 25];
    char message[zor::quadrature::kMessageSize] = "";
    Integer counter = 0, levels_done = 0, eval_total = 0, status = 0;
    d01anv(f, a, b, std::fabs(epsabs), std::fabs(epsrel), qp->sub_int_beg_pts, qp->sub_int_end_pts,
           qp->sub_int_error, qp->sub_int_result, moments, kMaxLevels, max_num_subint,
           lists.order.data(), levels.data(), result, abserr, omega, kind, 1, &levels_done,
           &eval_total, &status, &counter, message);
    qp->num_subint = levels[0];
    qp->fun_count = counter;
    lists.order = zor::Buffer<Integer>();
    levels = zor::Buffer<Integer>();
    // The core negates only the total for a sine weight and omega < 0; the
    // sub-interval results must add up to it as well.
    if (kind == 2 && omega < 0.0)
        for (Integer i = 0; i < qp->num_subint; ++i) qp->sub_int_result[i] = -qp->sub_int_result[i];

    if (status < 6 && qp->num_subint >= 1 && !zor::quadrature::trim_and_sort(qp, max_num_subint, false)) {
        // The arrays stay with the caller, trimmed but unsorted.
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::quadrature::report_status(fail, name, status, max_num_subint, epsabs, epsrel, message);
}
