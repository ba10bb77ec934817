// Cauchy principal value of the integral of f(x)/(x - c) over [a, b]
// (d01aqc, core d01aqv, rule d01aqy, weight d01aqz).
//
// Globally adaptive bisection without extrapolation. A sub-interval that
// holds c, or lies close to it, is integrated by a 25-point Clenshaw-Curtis
// rule in which the weight 1/(t - cc) is taken exactly through its modified
// Chebyshev moments; the others by the 15-point Gauss-Kronrod rule on f*w.
// Split points are moved so that c never becomes the end of a sub-interval.
#include <algorithm>
#include <cmath>

#include "frame/report.h"
#include "quadrature/adaptive.h"
#include "quadrature/clenshaw_curtis.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

// The unused parameters keep the signature that d01apz calls a weight through; only p1, the pole,
// matters here. At x = p1 the division has no finite value, so d01aqy uses this weight only when
// the pole is well outside the sub-interval.
extern "C" ZOR_API double d01aqz(double x, double p1, double p2, double p3, double p4,
                                 Integer kind) {
    (void)p2;
    (void)p3;
    (void)p4;
    (void)kind;
    return 1.0 / (x - p1);
}

// Integrates f(x)/(x - c) over one sub-interval and picks the rule by where c lies. *eval_total is
// overwritten with the calls made here, while *rule_tally and *fun_count are adjusted in place, so
// the caller must set those two beforehand.
extern "C" ZOR_API void d01aqy(double (*f)(double x), double a, double b, double c,
                               double *result, double *abserr, Integer *rule_tally,
                               Integer *eval_total, Integer *fun_count) {
    // c mapped to the scale on which [a, b] is [-1, 1]: a = 0, b = 2, c = 1.5 gives (3 - 2 - 0) /
    // 2 = 0.5. The limit 1.1 below means c is at least 5% of the length beyond an end.
    const double cc = (2.0 * c - b - a) / (b - a);
    if (std::fabs(cc) >= 1.1) {
        // c lies well outside: the weight is smooth here.
        --*rule_tally;
        double abs_integral, mean_deviation;
        d01apz(f, d01aqz, c, 0.0, 0.0, 0.0, 0, a, b, result, abserr, &abs_integral,
               &mean_deviation, fun_count);
        *eval_total = 15;
        // An error equal to the mean deviation is a saturated estimate, so the decrement is
        // undone. The tally falls only for a 15-point result with a usable error estimate.
        if (*abserr == mean_deviation) ++*rule_tally;
        return;
    }
    const double half = 0.5 * (b - a);
    const double centre = 0.5 * (b + a);
    *eval_total = 25;
    double cheb12[13], cheb24[25];
    zor::quadrature::chebyshev_25(f, centre, half, fun_count, cheb12, cheb24);

    // Moments of 1/(t - cc) against T_j on [-1, 1], by their three-term
    // recurrence, summed as they come.
    double mom0 = std::log(std::fabs((1.0 - cc) / (1.0 + cc)));
    // From t/(t - cc) = 1 + cc/(t - cc), whose first term integrates to 2. Both starting moments
    // need cc different from 1 and -1, where the logarithm is infinite; hence c may not be an end.
    double mom1 = 2.0 + cc * mom0;
    double res12 = cheb12[0] * mom0 + cheb12[1] * mom1;
    double res24 = cheb24[0] * mom0 + cheb24[1] * mom1;
    for (int j = 2; j <= 24; ++j) {
        // T_j = 2t T_(j-1) - T_(j-2) gives this step, plus twice the integral of T_(j-1). That
        // integral is zero for odd j - 1; for even j - 1 it supplies the correction below, e.g.
        // 4/3 subtracted at j = 3.
        double mom2 = 2.0 * cc * mom1 - mom0;
        if (j % 2 == 1) {
            const double jm1 = static_cast<double>(j - 1);
            mom2 = mom2 - 4.0 / (jm1 * jm1 - 1.0);
        }
        // cheb12 stops at degree 12; the gap between the two sums is the error estimate. No factor
        // half is needed, since dx/(x - c) equals dt/(t - cc).
        if (j <= 12) res12 += cheb12[j] * mom2;
        res24 += cheb24[j] * mom2;
        mom0 = mom1;
        mom1 = mom2;
    }
    *result = res24;
    *abserr = std::fabs(res24 - res12);
}

// Sub-interval k is element k - 1 of the arrays; order(p) is order[p - 1].
extern "C" ZOR_API void d01aqv(double (*f)(double x), double a, double b, double c,
                               double epsabs, double epsrel, double sub_int_beg_pts[],
                               double sub_int_end_pts[], double sub_int_error[],
                               double sub_int_result[], Integer max_num_subint, Integer order[],
                               double *result, double *abserr, Integer *eval_total,
                               Integer *num_subint, Integer *status, Integer *fun_count,
                               char *message) {
    auto al = [sub_int_beg_pts](Integer k) -> double & { return sub_int_beg_pts[k - 1]; };
    auto bl = [sub_int_end_pts](Integer k) -> double & { return sub_int_end_pts[k - 1]; };
    auto el = [sub_int_error](Integer k) -> double & { return sub_int_error[k - 1]; };
    auto rl = [sub_int_result](Integer k) -> double & { return sub_int_result[k - 1]; };

    const double epsilon = x02ajc();
    const double safe_min = x02amc();
    const Integer limit = max_num_subint;

    *status = 4;
    *eval_total = 0;
    // Stays 0 when c is an end, so that the count returned is 0 along with status 4.
    Integer m = 0;
    al(1) = a;
    bl(1) = b;
    rl(1) = 0.0;
    el(1) = 0.0;
    order[0] = 0;
    *result = 0.0;
    *abserr = 0.0;
    // Declared out here because the message for status 3 is formatted after the loop and names the
    // last sub-interval bisected.
    double a1 = 0.0, b2 = 0.0;

    if (!(c == a || c == b)) {
        const double aa = b < a ? b : a;
        const double bb = b < a ? a : b;
        *status = 0;
        Integer rule_tally = 1;
        d01aqy(f, aa, bb, c, result, abserr, &rule_tally, eval_total, fun_count);
        m = 1;
        rl(1) = *result;
        el(1) = *abserr;
        order[0] = 1;
        al(1) = a;
        bl(1) = b;

        double errbnd = std::max(epsabs, epsrel * std::fabs(*result));
        // Accepting the first estimate is stricter than the later test: the error must also be
        // below 1% of the result. With result 2, epsabs 0.1 and epsrel 0, an error of 0.05 meets
        // errbnd but still leads to bisection.
        bool done = *abserr < std::min(0.01 * std::fabs(*result), errbnd);
        if (!done && limit == 1) {
            *status = 1;
            done = true;
        }
        if (!done) {
            al(1) = aa;
            bl(1) = bb;
            double errmax = *abserr;
            Integer maxerr = 1;
            double area = *result;
            double errsum = *abserr;
            Integer nrmax = 1;
            Integer c1 = 0, c2 = 0;
            bool met = false;
            // Bounded by the limit: a NaN errsum meets neither exit test.
            for (m = 2; m <= limit; ++m) {
                a1 = al(maxerr);
                b2 = bl(maxerr);
                double b1 = 0.5 * (a1 + b2);
                // With a1 = 0, b2 = 4 and c = 2 the midpoint would hit c, so the split moves to 3;
                // with c = 3 the next line moves it from 2 to 1.5. Either way c stays inside one
                // half.
                if (a1 < c && c <= b1) b1 = 0.5 * (c + b2);
                if (b1 < c && c < b2) b1 = 0.5 * (a1 + c);
                const double a2 = b1;
                // Reset for each pair: it reaches 0 only if both halves used the 15-point rule
                // with unsaturated errors, and only then are the round-off counters below updated.
                rule_tally = 2;
                double area1, error1, area2, error2;
                Integer nev = 0;
                d01aqy(f, a1, b1, c, &area1, &error1, &rule_tally, &nev, fun_count);
                *eval_total += nev;
                d01aqy(f, a2, b2, c, &area2, &error2, &rule_tally, &nev, fun_count);
                *eval_total += nev;

                const double area12 = area1 + area2;
                const double erro12 = error1 + error2;
                errsum = errsum + erro12 - errmax;
                area = area + area12 - rl(maxerr);
                if (rule_tally == 0) {
                    // Counts a bisection that changed the area by less than 1e-5 relative yet cut
                    // the error by no more than 1%: the error looks like round-off, which further
                    // splitting will not reduce.
                    if (std::fabs(rl(maxerr) - area12) < 0.00001 * std::fabs(area12) &&
                        erro12 >= 0.99 * errmax)
                        ++c1;
                    if (m > 10 && erro12 > errmax) ++c2;
                }
                errbnd = std::max(epsabs, epsrel * std::fabs(area));
                if (errsum > errbnd) {
                    // The tests run in rising order of status, so a later one overrides an earlier
                    // one: 3 replaces 2, and 2 replaces 1.
                    if (m == limit) *status = 1;
                    if (c1 >= 6 && c2 > 20) *status = 2;
                    if (std::max(std::fabs(a1), std::fabs(b2)) <=
                        (1.0 + 1000.0 * epsilon) * (std::fabs(a2) + 1000.0 * safe_min))
                        *status = 3;
                }
                // The half with the larger error keeps slot maxerr and the other takes the new
                // slot m. The end of maxerr that is not written already holds the right value.
                if (error2 > error1) {
                    al(maxerr) = a2;
                    al(m) = a1;
                    bl(m) = b1;
                    rl(maxerr) = area2;
                    rl(m) = area1;
                    el(maxerr) = error2;
                    el(m) = error1;
                } else {
                    al(m) = a2;
                    bl(maxerr) = b1;
                    bl(m) = b2;
                    rl(maxerr) = area1;
                    rl(m) = area2;
                    el(maxerr) = error1;
                    el(m) = error2;
                }
                // Must follow the storing of both errors, which it reads; the maxerr and errmax it
                // leaves select the next bisection.
                d01ajx(limit, m, &maxerr, &errmax, sub_int_error, order, &nrmax);
                met = errsum <= errbnd;
                if (*status != 0 || met) break;
            }
            // The loop ran out without a break, leaving m one past the last filled slot.
            if (m > limit) {
                m = limit;
                if (*status == 0 && !met) *status = 1;
            }
            // Summed afresh from the list, so the total does not carry the rounding built up in
            // area by repeated adding and subtracting.
            double sum = 0.0;
            for (Integer k = 1; k <= m; ++k) sum += rl(k);
            *result = sum;
            *abserr = errsum;
        }
        if (b < a) *result = -*result;
    }
    // The first entry of the order list is given up to return the count, which d01aqc reads from
    // there.
    order[0] = m;
    *num_subint = m;
    if (*status == 3)
        zor::format_text(message, zor::quadrature::kMessageSize, zor::message_text(ZE_QUAD_BAD_SUBDIV), a1, b2);
}

extern "C" ZOR_API void d01aqc(double (*f)(double x), double a, double b, double c, double epsabs,
                               double epsrel, Integer max_num_subint, double *result,
                               double *abserr, Zor_QuadProgress *qp, ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "d01aqc";
    if (max_num_subint < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "max_num_subint", "1", "max_num_subint", max_num_subint);
        return;
    }
    // Refusing both ends here means the core's status 4 does not arise from this call.
    if (c == a) {
        zor::report(fail, name, ZE_2_REAL_ARG_EQ, "c", c, "a", a, "c", "a");
        return;
    }
    if (c == b) {
        zor::report(fail, name, ZE_2_REAL_ARG_EQ, "c", c, "b", b, "c", "b");
        return;
    }
    zor::quadrature::AdaptiveLists lists;
    if (!lists.allocate(max_num_subint)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    // Must come before the core runs, which uses the arrays in qp as its working lists.
    lists.hand_to(qp);

    char message[zor::quadrature::kMessageSize] = "";
    Integer counter = 0, eval_total = 0, num_subint = 0, status = 0;
    d01aqv(f, a, b, c, std::fabs(epsabs), std::fabs(epsrel), qp->sub_int_beg_pts,
           qp->sub_int_end_pts, qp->sub_int_error, qp->sub_int_result, max_num_subint,
           lists.order.data(), result, abserr, &eval_total, &num_subint, &status, &counter,
           message);
    // Read before the order buffer is replaced below.
    qp->num_subint = lists.order[0];
    qp->fun_count = counter;
    lists.order = zor::Buffer<Integer>();

    if (status < 4 && qp->num_subint >= 1 &&
        !zor::quadrature::trim_and_sort(qp, max_num_subint, true)) {
        // This report takes the place of the core's status, though *result and *abserr already
        // hold the core's values.
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    // Without extrapolation every status from 3 on is bad behaviour.
    zor::quadrature::report_status(fail, name, std::min<Integer>(status, 3), max_num_subint, epsabs,
                                   epsrel, message);
}
