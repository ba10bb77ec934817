// The adaptive core with extrapolation shared by the integrators over a
// finite range (21-point rule) and over an infinite range (15-point rule on
// the mapped variable).
//
// Method: globally adaptive bisection. The list of sub-intervals is kept
// ordered by error estimate (d01ajx) and the one with the largest error is
// bisected, each half integrated by the rule. Once the interval to bisect
// next is "small" (its length below a threshold that starts at 3/8 of the
// range and halves after every extrapolation), the bisection works only on
// small sub-intervals until the error carried by the large ones dominates;
// then the current total is appended to the sequence that Wynn's epsilon
// algorithm (d01ajy) extrapolates. The extrapolated value replaces the sum
// when its error estimate is smaller. Round-off counters, a bad-integrand
// test on the width of the last bisected interval and a divergence test on
// the ratio of the extrapolated and summed values decide the status, which
// ends as 0 success, 1 limit reached, 2 round-off (in the bisection or in
// the extrapolation table), 3 bad integrand behaviour near [a1, b2],
// 4 no convergence of the extrapolation, 5 divergent or slowly convergent.
#pragma once

#include <algorithm>
#include <cmath>

#include "quadrature/adaptive.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace zor::quadrature {

// rule(p, q, &result, &abserr, &abs_integral, &mean_deviation) integrates
// over [p, q]. Positions and sub-interval numbers count from 1: alist(k) is
// alist[k - 1]. On return iord[0] = *last_out, the number of sub-intervals
// used, and [*a1_out, *b2_out] is the sub-interval bisected last.
template <class Rule>
void extrapolating_core(Rule rule, double a, double b, double epsabs, double epsrel, double alist[],
                        double blist[], double elist[], double rlist[], Integer limit, Integer iord[],
                        double *result, double *abserr, Integer *status, Integer *last_out,
                        double *a1_out, double *b2_out) {
    using zor::quadrature::kHuge;
    auto al = [alist](Integer k) -> double & { return alist[k - 1]; };
    auto bl = [blist](Integer k) -> double & { return blist[k - 1]; };
    auto el = [elist](Integer k) -> double & { return elist[k - 1]; };
    auto rl = [rlist](Integer k) -> double & { return rlist[k - 1]; };
    auto ord = [iord](Integer p) -> Integer & { return iord[p - 1]; };

    const double tiny = x02ajc();
    const double uflow = x02amc();

    // Start.
    *status = 0;
    Integer last = 0;
    *result = 0.0;
    *abserr = 0.0;
    al(1) = a;
    bl(1) = b;
    rl(1) = 0.0;
    el(1) = 0.0;
    Integer ierro = 0;

    double defabs, resabs;
    rule(a, b, result, abserr, &defabs, &resabs);
    const double dres = std::fabs(*result);
    double errbnd = std::max(epsabs, epsrel * dres);
    last = 1;
    rl(1) = *result;
    el(1) = *abserr;
    ord(1) = 1;

    // The state the finish reads; set before the loop.
    double a1 = a, b2 = b;
    double area = 0.0, errsum = 0.0, correc = 0.0;
    Integer ksgn = 1;

    enum { kFinish1, kFinish4, kFinish5, kFinish6, kFinish7 } go = kFinish7;

    bool early = (*abserr <= errbnd && *abserr != resabs) || *abserr == 0.0;
    if (!early) {
        if (limit == 1) *status = 1;
        if (*abserr <= 100.0 * tiny * defabs && *abserr > errbnd) *status = 2;
        early = *status != 0;
    }

    if (!early) {
        // Extrapolation state. The three last results start at 0.0: the
        // epsilon algorithm can read a slot its early calls never wrote.
        double rlist2[52] = {};
        double res3la[3] = {0.0, 0.0, 0.0};
        rlist2[0] = *result;
        double errmax = *abserr;
        Integer maxerr = 1;
        area = *result;
        errsum = *abserr;
        *abserr = kHuge;
        Integer nrmax = 1;
        Integer nres = 0;
        Integer numrl2 = 2;
        Integer ktmin = 0;
        bool extrap = false, noext = false;
        Integer iroff1 = 0, iroff2 = 0, iroff3 = 0;
        ksgn = dres >= (1.0 - 50.0 * tiny) * defabs ? 1 : -1;
        double small = 0.0, erlarg = 0.0, ertest = 0.0;

        go = kFinish1;
        bool converged = false;
        for (last = 2; last <= limit; ++last) {
            // Bisect the sub-interval with the largest error estimate.
            a1 = al(maxerr);
            const double b1 = (al(maxerr) + bl(maxerr)) * 0.5;
            const double a2 = b1;
            b2 = bl(maxerr);
            const double erlast = errmax;
            double area1, error1, resabs1, defab1, area2, error2, resabs2, defab2;
            rule(a1, b1, &area1, &error1, &resabs1, &defab1);
            rule(a2, b2, &area2, &error2, &resabs2, &defab2);

            const double area12 = area1 + area2;
            const double erro12 = error1 + error2;
            errsum = errsum + erro12 - errmax;
            area = area + area12 - rl(maxerr);
            if (defab1 != error1 && defab2 != error2) {
                if (std::fabs(rl(maxerr) - area12) <= 1.0e-5 * std::fabs(area12) &&
                    erro12 >= 0.99 * errmax) {
                    if (extrap)
                        ++iroff2;
                    else
                        ++iroff1;
                }
                if (last > 10 && erro12 > errmax) ++iroff3;
            }
            rl(maxerr) = area1;
            rl(last) = area2;
            errbnd = std::max(epsabs, epsrel * std::fabs(area));

            zor::quadrature::place_halves(alist, blist, rlist, elist, maxerr, last, a1, b1, a2, b2, area1, area2,
                                    error1, error2);
            d01ajx(limit, last, &maxerr, &errmax, elist, iord, &nrmax);

            if (errsum <= errbnd) {
                converged = true;
                break;
            }
            if (last == limit) *status = 1;
            if (iroff1 + iroff2 >= 10 || iroff3 >= 20) *status = 2;
            if (iroff2 >= 5) ierro = 3;
            if (std::max(std::fabs(a1), std::fabs(b2)) <=
                (1.0 + 1000.0 * tiny) * (std::fabs(a2) + 1000.0 * uflow))
                *status = 4;
            if (*status > 1) break;

            if (last == 2) {
                small = std::fabs(b - a) * 0.375;
                erlarg = errsum;
                ertest = errbnd;
                rlist2[1] = area;
                continue;
            }
            if (noext) continue;
            erlarg = erlarg - erlast;
            if (std::fabs(b1 - a1) > small) erlarg = erlarg + erro12;
            if (!extrap) {
                // Start extrapolating only once the interval to bisect next
                // is small.
                if (std::fabs(bl(maxerr) - al(maxerr)) > small) continue;
                extrap = true;
                nrmax = 2;
            }
            if (ierro != 3 && erlarg > ertest) {
                // Bisect the large intervals first while their error
                // dominates.
                Integer jupbnd = last;
                if (last > 2 + limit / 2) jupbnd = limit + 3 - last;
                bool large_left = false;
                for (Integer k = nrmax; k <= jupbnd; ++k) {
                    maxerr = ord(nrmax);
                    errmax = el(maxerr);
                    if (std::fabs(bl(maxerr) - al(maxerr)) > small) {
                        large_left = true;
                        break;
                    }
                    ++nrmax;
                }
                if (large_left) continue;
            }
            // Extrapolate.
            ++numrl2;
            rlist2[numrl2 - 1] = area;
            double reseps, abseps;
            d01ajy(&numrl2, rlist2, &reseps, &abseps, res3la, &nres);
            ++ktmin;
            if (ktmin > 5 && *abserr < 0.001 * errsum) *status = 5;
            if (abseps < *abserr) {
                ktmin = 0;
                *abserr = abseps;
                *result = reseps;
                correc = erlarg;
                ertest = std::max(epsabs, epsrel * std::fabs(reseps));
                if (*abserr <= ertest) {
                    // The extrapolated value meets the tolerance, also at
                    // the last permitted bisection.
                    if (*status == 1) *status = 0;
                    break;
                }
            }
            if (numrl2 == 1) noext = true;
            if (*status == 5 || *status == 1) break;
            maxerr = ord(1);
            errmax = el(maxerr);
            nrmax = 1;
            extrap = false;
            small *= 0.5;
            erlarg = errsum;
        }
        if (last > limit) last = limit;
        if (converged) go = kFinish5;
    }

    // Finish.
    if (go == kFinish1) {
        if (*abserr == kHuge) {
            go = kFinish5;
        } else if (*status == 0 && ierro == 0) {
            go = kFinish4;
        } else {
            if (ierro == 3) *abserr = *abserr + correc;
            if (*status == 0) *status = 3;
            if (*result != 0.0 && area != 0.0) {
                go = *abserr / std::fabs(*result) > errsum / std::fabs(area) ? kFinish5 : kFinish4;
            } else if (*abserr > errsum) {
                go = kFinish5;
            } else if (area == 0.0) {
                go = kFinish6;
            } else {
                go = kFinish4;
            }
        }
    }
    if (go == kFinish4) {
        if (!(ksgn == -1 && std::max(std::fabs(*result), std::fabs(area)) <= 0.01 * defabs)) {
            const double ratio = *result / area;
            if (ratio < 0.01 || ratio > 100.0 || errsum > std::fabs(area)) *status = 6;
        }
        go = kFinish6;
    }
    if (go == kFinish5) {
        double sum = 0.0;
        for (Integer k = 1; k <= last; ++k) sum += rl(k);
        *result = sum;
        *abserr = errsum;
        go = kFinish6;
    }
    if (go == kFinish6) {
        if (*status > 2) --*status;
    }
    ord(1) = last;
    *last_out = last;
    *a1_out = a1;
    *b2_out = b2;
}


}  // namespace zor::quadrature
