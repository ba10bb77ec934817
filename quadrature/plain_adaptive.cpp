// Adaptive quadrature with the 61-point rule, without extrapolation (d01akc
// with its core d01akv): globally adaptive bisection of the sub-interval with
// the largest error estimate until the summed error meets the tolerance, the
// limit is reached, round-off shows, or the interval to bisect has shrunk to
// a few units of the last place.
#include <algorithm>
#include <cmath>

#include "frame/report.h"
#include "quadrature/adaptive.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

// Positions and sub-interval numbers count from 1: alist(k) is alist[k - 1].
extern "C" ZOR_API void d01akv(double (*f)(double x), double a, double b, Integer key,
                               double epsabs, double epsrel, double alist[], double blist[],
                               double elist[], double rlist[], Integer limit, Integer iord[],
                               double *result, double *abserr, Integer *neval, Integer *last,
                               Integer *status, Integer *count, char *message) {
    auto al = [alist](Integer k) -> double & { return alist[k - 1]; };
    auto bl = [blist](Integer k) -> double & { return blist[k - 1]; };
    auto el = [elist](Integer k) -> double & { return elist[k - 1]; };
    auto rl = [rlist](Integer k) -> double & { return rlist[k - 1]; };
    auto ord = [iord](Integer p) -> Integer & { return iord[p - 1]; };

    const double epsilon = x02ajc();
    const double safe_min = x02amc();

    *status = 0;
    *neval = 0;
    *last = 0;
    *result = 0.0;
    *abserr = 0.0;
    al(1) = a;
    bl(1) = b;
    rl(1) = 0.0;
    el(1) = 0.0;
    ord(1) = 0;
    // keyf enters only the narrow-interval test and the evaluation count; the rule called is
    // d01akz for every key. d01akc passes 6, which counts 61 evaluations per rule.
    const Integer keyf = std::clamp<Integer>(key, 1, 6);

    // The sixth output of d01akz serves the round-off test below, the seventh is compared with the
    // error estimate. In the loop the same two positions are called resabs1 and defab1, so go by
    // position, not by name.
    double defabs, resabs;
    d01akz(f, a, b, result, abserr, &defabs, &resabs, count);
    *last = 1;
    rl(1) = *result;
    el(1) = *abserr;
    ord(1) = 1;
    double errbnd = std::max(epsabs, epsrel * std::fabs(*result));

    Integer bisections = 0;
    // These live outside the loop because the status 3 message prints the ends of the last
    // interval bisected.
    double a1 = a, b2 = b;
    // An error equal to resabs is not accepted even when it is within errbnd, but an error of
    // exactly zero is.
    bool done = ((*abserr <= errbnd && *abserr != resabs) || *abserr == 0.0) &&
                zor::quadrature::both_finite(*abserr, *result);
    if (!done) {
        if (limit == 1) *status = 1;
        // An error already within 50 epsilon of defabs but above errbnd is taken as round-off, and
        // this status replaces the 1 set for limit 1.
        if (*abserr <= 50.0 * epsilon * defabs && *abserr > errbnd) *status = 2;
        done = *status != 0;
    }
    if (!done) {
        double errmax = *abserr;
        Integer maxerr = 1;
        double area = *result;
        double errsum = *abserr;
        Integer nrmax = 1;
        Integer iroff1 = 0, iroff2 = 0;
        // Each pass turns one sub-interval into two: the left or right half reuses slot maxerr and
        // the other takes the new slot lst, so lst is also the number of sub-intervals after the
        // pass.
        for (*last = 2; *last <= limit; ++*last) {
            const Integer lst = *last;
            a1 = al(maxerr);
            const double b1 = (al(maxerr) + bl(maxerr)) * 0.5;
            const double a2 = b1;
            b2 = bl(maxerr);
            double area1, error1, resabs1, defab1, area2, error2, resabs2, defab2;
            d01akz(f, a1, b1, &area1, &error1, &resabs1, &defab1, count);
            d01akz(f, a2, b2, &area2, &error2, &resabs2, &defab2, count);
            ++bisections;

            const double area12 = area1 + area2;
            const double erro12 = error1 + error2;
            // Both totals swap the parent's share for that of its halves, so errmax and rl(maxerr)
            // must still be the parent's here. With errsum 10, errmax 6 and half errors 1 and 2,
            // errsum becomes 7.
            errsum = errsum + erro12 - errmax;
            area = area + area12 - rl(maxerr);
            if (defab1 != error1 && defab2 != error2) {
                // Counts a bisection that changed the integral by at most 1e-5 relative and cut
                // the error by no more than 1 percent.
                if (std::fabs(rl(maxerr) - area12) <= 1.0e-5 * std::fabs(area12) &&
                    erro12 >= 0.99 * errmax)
                    ++iroff1;
                if (lst > 10 && erro12 > errmax) ++iroff2;
            }
            rl(maxerr) = area1;
            rl(lst) = area2;
            errbnd = std::max(epsabs, epsrel * std::fabs(area));
            const bool met = zor::quadrature::tolerance_met(errsum, errbnd, area);
            if (!met) {
                // Later tests overwrite earlier ones, so 3 wins over 2 and 2 over 1. A met
                // tolerance skips them all, even at the limit.
                if (lst == limit) *status = 1;
                if (iroff1 >= 6 || iroff2 >= 20) *status = 2;
                // True when both ends lie within about 6000 epsilon (keyf 6) of the midpoint a2 in
                // relative terms. The safe_min term keeps the bound above zero when a2 is 0.
                if (std::max(std::fabs(a1), std::fabs(b2)) <=
                    (1.0 + 1000.0 * keyf * epsilon) * (std::fabs(a2) + 10000.0 * safe_min))
                    *status = 3;
            }
            zor::quadrature::place_halves(alist, blist, rlist, elist, maxerr, lst, a1, b1, a2, b2, area1, area2,
                                    error1, error2);
            // Needs the errors of both halves in elist, so it follows place_halves; it updates
            // maxerr and errmax for the next pass.
            d01ajx(limit, lst, &maxerr, &errmax, elist, iord, &nrmax);
            if (*status != 0 || met) break;
        }
        if (*last > limit) *last = limit;
        // Summed afresh because area has gathered rounding from repeated additions and
        // subtractions. This also runs after a failure, so the caller still gets the latest
        // estimate.
        double sum = 0.0;
        for (Integer k = 1; k <= *last; ++k) sum += rl(k);
        *result = sum;
        *abserr = errsum;
    }
    *neval = keyf == 1 ? 30 * bisections + 15 : (10 * keyf + 1) * (2 * bisections + 1);
    // Overwrites the head of the order list with the count, so iord is no longer a ranking after
    // return.
    ord(1) = *last;
    if (*status == 3)
        zor::format_text(message, zor::quadrature::kMessageSize, zor::message_text(ZE_QUAD_BAD_SUBDIV), a1, b2);
}

extern "C" ZOR_API void d01akc(double (*f)(double x), double a, double b, double epsabs,
                               double epsrel, Integer max_num_subint, double *result,
                               double *abserr, Zor_QuadProgress *qp, ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "d01akc";
    Integer counter = 0;
    if (max_num_subint < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "max_num_subint", "1", "max_num_subint", max_num_subint);
        return;
    }
    zor::quadrature::AdaptiveLists lists;
    if (!lists.allocate(max_num_subint)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    lists.hand_to(qp);

    char message[zor::quadrature::kMessageSize] = "";
    Integer neval = 0, last = 0, status = 0;
    // The core writes straight into the arrays now held by qp. Negative tolerances count by their
    // magnitude.
    d01akv(f, a, b, 6, std::fabs(epsabs), std::fabs(epsrel), qp->sub_int_beg_pts,
           qp->sub_int_end_pts, qp->sub_int_error, qp->sub_int_result, max_num_subint,
           lists.order.data(), result, abserr, &neval, &last, &status, &counter, message);
    qp->num_subint = last;
    qp->fun_count = counter;
    lists.order = zor::Buffer<Integer>();

    // If this fails, result, abserr and both counts are already set, but the caller sees
    // ZE_ALLOC_FAIL instead of the core's status.
    if (!zor::quadrature::trim_and_sort(qp, max_num_subint, true)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    // Without extrapolation every status from 3 on is bad behaviour.
    zor::quadrature::report_status(fail, name, std::min<Integer>(status, 3), max_num_subint, epsabs,
                                   epsrel, message);
}
