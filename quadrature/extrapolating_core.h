// The adaptive core with extrapolation shared by the integrators over a
// finite range (21-point rule), over an infinite range (15-point rule on
// the mapped variable) and over a range with break points (21-point rule on
// each piece).
//
// Method: globally adaptive bisection. A start fills the list of
// sub-intervals (the whole range, or the pieces between break points, each
// integrated once by the rule); the list is kept ordered by error estimate
// (d01ajx) and the one with the largest error is bisected, each half
// integrated by the rule. Once the interval to bisect next is "small", the
// bisection works only on small sub-intervals until the error carried by the
// large ones dominates; then the current total is appended to the sequence
// that Wynn's epsilon algorithm (d01ajy) extrapolates, and the line between
// small and large moves down one step. The extrapolated value replaces the
// sum when its error estimate is smaller. Round-off counters, a
// bad-integrand test on the width of the last bisected interval and a
// divergence test on the ratio of the extrapolated and summed values decide
// the status, which ends as 0 success, 1 limit reached, 2 round-off (in the
// bisection or in the extrapolation table), 3 bad integrand behaviour near
// [a1, b2], 4 no convergence of the extrapolation, 5 divergent or slowly
// convergent.
//
// A policy supplies the start and the smallness test:
//   - WholeRange (below): one piece, [a, b]; a sub-interval is small when
//     its length is at most a threshold that starts at 3/8 of the range and
//     halves after every extrapolation. The first bisection only seeds the
//     extrapolation table.
//   - the break-point policy of break_points.cpp: the pieces between the
//     break points; a sub-interval is small by its level (the number of
//     bisections since the split), since the pieces may differ widely in
//     length: small means a level beyond a bound that starts at 1 and grows
//     by one after every extrapolation. The first total goes to the table
//     when the bisection first reaches small intervals.
// A policy provides:
//   Integer start(rule, alist, blist, elist, rlist, iord, &result, &abserr,
//                 &errsum, &abs_integral): fills the list (positions from 1
//                 up to the number of pieces, which it returns), with iord
//                 1, 2, ... and the totals;
//   bool met_at_start(abserr, errbnd): the start is accurate enough;
//   Integer depth(k): the level of sub-interval k (0 where unused);
//   void record_halves(maxerr, last, level): the halves' level;
//   bool large_halves(a1, b1, level): the halves of the last bisection
//                 (one of them [a1, b1]) are large;
//   bool large(k, left, right): sub-interval k = [left, right] is large;
//   void refine(): moves the line between small and large down a step;
//   kSeedAtFirstBisection: whether the first bisection only seeds the table.
#pragma once

#include <algorithm>
#include <cmath>

#include "quadrature/adaptive.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace zor::quadrature {

// Wynn's epsilon table of the successive totals, with the state of its use;
// shared by the core below and by the oscillatory core (oscillatory.cpp).
struct EpsilonTable {
    // The three last results start at 0.0: the epsilon algorithm can read a
    // slot its early calls never wrote.
    double totals[52] = {};
    double last3[3] = {0.0, 0.0, 0.0};
    Integer count = 0;   // totals held
    Integer calls = 0;   // calls of d01ajy
    Integer ktmin = 0;   // extrapolations since the estimate last improved

    // Appends a total without extrapolating.
    void seed(double total) noexcept { totals[count++] = total; }

    // Appends the current total area and, from the third total on,
    // extrapolates: a better estimate replaces *result and *abserr (with
    // *correc = erlarg and *ertest the tolerance it sets), six extrapolations
    // without improvement while the sum's error dominates set status 5.
    // True when the bisection must stop.
    bool extrapolate(double area, double errsum, double erlarg, double epsabs, double epsrel,
                     double *result, double *abserr, double *correc, double *ertest, Integer *status,
                     bool *noext) noexcept {
        ++count;
        totals[count - 1] = area;
        if (count < 3) return false;
        double reseps, abseps;
        d01ajy(&count, totals, &reseps, &abseps, last3, &calls);
        ++ktmin;
        if (ktmin > 5 && *abserr < 0.001 * errsum) *status = 5;
        if (abseps < *abserr) {
            ktmin = 0;
            *abserr = abseps;
            *result = reseps;
            *correc = erlarg;
            *ertest = std::max(epsabs, epsrel * std::fabs(reseps));
            if (tolerance_met(*abserr, *ertest, *result)) {
                // The extrapolated value meets the tolerance, also at the
                // last permitted bisection.
                if (*status == 1) *status = 0;
                return true;
            }
        }
        if (count == 1) *noext = true;
        return *status == 5 || *status == 1;
    }
};

// Looks, from position *nrmax of the error ordering on, for a large
// sub-interval to bisect next (large(k) tells), leaving *maxerr and *errmax
// at the one found; true when there is one. Only as many leading positions
// as bisections can still follow are ordered, so the search stops there.
template <class Large>
bool seek_large(Integer last, Integer limit, const Integer iord[], const double elist[],
                Integer *nrmax, Integer *maxerr, double *errmax, Large large) {
    Integer jupbnd = last;
    if (last > 2 + limit / 2) jupbnd = limit + 3 - last;
    for (Integer k = *nrmax; k <= jupbnd; ++k) {
        *maxerr = iord[*nrmax - 1];
        *errmax = elist[*maxerr - 1];
        if (large(*maxerr)) return true;
        ++*nrmax;
    }
    return false;
}

// The whole range as one piece; small means short (see above).
class WholeRange {
public:
    static constexpr bool kSeedAtFirstBisection = true;

    WholeRange(double a, double b) noexcept : a_(a), b_(b), small_(std::fabs(b - a) * 0.375) {}

    template <class Rule>
    Integer start(Rule &rule, double alist[], double blist[], double elist[], double rlist[],
                  Integer iord[], double *result, double *abserr, double *errsum,
                  double *abs_integral) noexcept {
        *result = 0.0;
        *abserr = 0.0;
        alist[0] = a_;
        blist[0] = b_;
        rlist[0] = 0.0;
        elist[0] = 0.0;
        rule(a_, b_, result, abserr, abs_integral, &mean_deviation_);
        rlist[0] = *result;
        elist[0] = *abserr;
        iord[0] = 1;
        *errsum = *abserr;
        return 1;
    }
    // An estimate equal to the mean deviation is saturated: the rule could
    // not tell its error, so it does not count as met unless it is 0.
    bool met_at_start(double abserr, double errbnd) const noexcept {
        return (abserr <= errbnd && abserr != mean_deviation_) || abserr == 0.0;
    }
    Integer depth(Integer) const noexcept { return 0; }
    void record_halves(Integer, Integer, Integer) const noexcept {}
    bool large_halves(double a1, double b1, Integer) const noexcept { return std::fabs(b1 - a1) > small_; }
    bool large(Integer, double left, double right) const noexcept { return std::fabs(right - left) > small_; }
    void refine() noexcept { small_ *= 0.5; }

private:
    double a_, b_;
    double small_;
    double mean_deviation_ = 0.0;
};

// rule(p, q, &result, &abserr, &abs_integral, &mean_deviation) integrates
// over [p, q]. Positions and sub-interval numbers count from 1: alist(k) is
// alist[k - 1]. On return *last_out is the number of sub-intervals used
// and, when a bisection was made, [*a1_out, *b2_out] the sub-interval
// bisected last (otherwise the caller's values stand).
template <class Rule, class Policy>
void extrapolating_core(Rule rule, Policy &policy, double epsabs, double epsrel, double alist[],
                        double blist[], double elist[], double rlist[], Integer limit, Integer iord[],
                        double *result, double *abserr, Integer *status, Integer *last_out,
                        double *a1_out, double *b2_out) {
    auto al = [alist](Integer k) -> double & { return alist[k - 1]; };
    auto bl = [blist](Integer k) -> double & { return blist[k - 1]; };
    auto el = [elist](Integer k) -> double & { return elist[k - 1]; };
    auto rl = [rlist](Integer k) -> double & { return rlist[k - 1]; };
    auto ord = [iord](Integer p) -> Integer & { return iord[p - 1]; };

    const double epsilon = x02ajc();
    const double safe_min = x02amc();

    *status = 0;
    double errsum = 0.0, abs_integral = 0.0;
    const Integer pieces =
        policy.start(rule, alist, blist, elist, rlist, iord, result, abserr, &errsum, &abs_integral);
    Integer last = pieces;
    const double dres = std::fabs(*result);
    double errbnd = std::max(epsabs, epsrel * dres);

    // The state the finish reads; set before the loop.
    double a1 = *a1_out, b2 = *b2_out;
    double area = 0.0, correc = 0.0;
    Integer ksgn = 1;
    Integer ierro = 0;

    // The finish: choose between the extrapolated value and the sum, test
    // the ratio of the two for divergence, add up the list, turn the
    // internal status into the one returned; or nothing to do.
    enum { kChooseResult, kTestDivergence, kSumList, kMapStatus, kDone } go = kDone;

    bool early = policy.met_at_start(*abserr, errbnd) && both_finite(*abserr, *result);
    if (!early) {
        if (limit == pieces) *status = 1;
        if (*abserr <= 100.0 * epsilon * abs_integral && *abserr > errbnd) *status = 2;
        // Order the pieces by decreasing error (the later one on a tie).
        for (Integer i = 1; i < pieces; ++i) {
            Integer k = ord(i), place = i;
            for (Integer j = i + 1; j <= pieces; ++j) {
                if (el(ord(j)) >= el(k)) {
                    k = ord(j);
                    place = j;
                }
            }
            if (k != ord(i)) {
                ord(place) = ord(i);
                ord(i) = k;
            }
        }
        early = *status != 0;
    }

    if (!early) {
        EpsilonTable table;
        table.seed(*result);
        Integer maxerr = ord(1);
        double errmax = el(maxerr);
        area = *result;
        *abserr = kHuge;
        Integer nrmax = 1;
        bool extrap = false, noext = false;
        Integer iroff1 = 0, iroff2 = 0, iroff3 = 0;
        ksgn = dres >= (1.0 - 50.0 * epsilon) * abs_integral ? 1 : -1;
        double erlarg = errsum, ertest = errbnd;

        go = kChooseResult;
        bool converged = false;
        for (last = pieces + 1; last <= limit; ++last) {
            // Bisect the sub-interval with the largest error estimate.
            const Integer level = policy.depth(maxerr) + 1;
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
            policy.record_halves(maxerr, last, level);
            rl(maxerr) = area1;
            rl(last) = area2;
            errbnd = std::max(epsabs, epsrel * std::fabs(area));

            place_halves(alist, blist, rlist, elist, maxerr, last, a1, b1, a2, b2, area1, area2, error1,
                         error2);
            d01ajx(limit, last, &maxerr, &errmax, elist, iord, &nrmax);

            if (tolerance_met(errsum, errbnd, area)) {
                converged = true;
                break;
            }
            if (last == limit) *status = 1;
            if (iroff1 + iroff2 >= 10 || iroff3 >= 20) *status = 2;
            if (iroff2 >= 5) ierro = 3;
            if (std::max(std::fabs(a1), std::fabs(b2)) <=
                (1.0 + 1000.0 * epsilon) * (std::fabs(a2) + 1000.0 * safe_min))
                *status = 4;
            if (*status > 1) break;

            if (Policy::kSeedAtFirstBisection && last == pieces + 1) {
                erlarg = errsum;
                ertest = errbnd;
                table.seed(area);
                continue;
            }
            if (noext) continue;
            erlarg = erlarg - erlast;
            if (policy.large_halves(a1, b1, level)) erlarg = erlarg + erro12;
            if (!extrap) {
                // Start extrapolating only once the interval to bisect next
                // is small.
                if (policy.large(maxerr, al(maxerr), bl(maxerr))) continue;
                extrap = true;
                nrmax = 2;
            }
            // Bisect the large intervals first while their error dominates.
            if (ierro != 3 && erlarg > ertest &&
                seek_large(last, limit, iord, elist, &nrmax, &maxerr, &errmax,
                           [&](Integer k) { return policy.large(k, al(k), bl(k)); }))
                continue;
            if (table.extrapolate(area, errsum, erlarg, epsabs, epsrel, result, abserr, &correc,
                                  &ertest, status, &noext))
                break;
            maxerr = ord(1);
            errmax = el(maxerr);
            nrmax = 1;
            extrap = false;
            policy.refine();
            erlarg = errsum;
        }
        if (last > limit) last = limit;
        if (converged) go = kSumList;
    }

    if (go == kChooseResult) {
        if (*abserr == kHuge) {
            go = kSumList;
        } else if (*status == 0 && ierro == 0) {
            go = kTestDivergence;
        } else {
            if (ierro == 3) *abserr = *abserr + correc;
            if (*status == 0) *status = 3;
            if (*result != 0.0 && area != 0.0) {
                go = *abserr / std::fabs(*result) > errsum / std::fabs(area) ? kSumList : kTestDivergence;
            } else if (*abserr > errsum) {
                go = kSumList;
            } else if (area == 0.0) {
                go = kMapStatus;
            } else {
                go = kTestDivergence;
            }
        }
    }
    if (go == kTestDivergence) {
        if (!(ksgn == -1 && std::max(std::fabs(*result), std::fabs(area)) <= 0.01 * abs_integral)) {
            const double ratio = *result / area;
            if (ratio < 0.01 || ratio > 100.0 || errsum > std::fabs(area) ||
                !both_finite(*abserr, *result))
                *status = 6;
        }
        go = kMapStatus;
    }
    if (go == kSumList) {
        double sum = 0.0;
        for (Integer k = 1; k <= last; ++k) sum += rl(k);
        *result = sum;
        *abserr = errsum;
        go = kMapStatus;
    }
    if (go == kMapStatus) {
        if (*status > 2) --*status;
    }
    *last_out = last;
    *a1_out = a1;
    *b2_out = b2;
}

}  // namespace zor::quadrature
