// Adaptive quadrature with break points (d01alc, core d01alv).
//
// The range is split at the caller's break points and each piece integrated
// once by the 21-point rule; then bisection with extrapolation continues as
// in the integrator over a finite range, except that a sub-interval counts
// as small by its level (the number of bisections since the split) rather
// than by its length, since the pieces may differ widely in length. A piece
// whose first error estimate saturated (equal to its mean deviation) is
// given the total error so that it is bisected first. The list is built on
// the ascending range; only the total carries the sign of b - a.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

#include "frame/report.h"
#include "quadrature/adaptive.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

// Positions and sub-interval numbers count from 1: alist(k) is alist[k - 1].
extern "C" ZOR_API void d01alv(double (*f)(double x), double a, double b, Integer npts2,
                               const double points[], double pts[], double epsabs, double epsrel,
                               double alist[], double blist[], double elist[], double rlist[],
                               Integer limit, Integer iord[], Integer level[], Integer ndin[],
                               double *result, double *abserr, Integer *neval, Integer *status,
                               Integer *count, char *message) {
    using zor::quadrature::kHuge;
    auto al = [alist](Integer k) -> double & { return alist[k - 1]; };
    auto bl = [blist](Integer k) -> double & { return blist[k - 1]; };
    auto el = [elist](Integer k) -> double & { return elist[k - 1]; };
    auto rl = [rlist](Integer k) -> double & { return rlist[k - 1]; };
    auto ord = [iord](Integer p) -> Integer & { return iord[p - 1]; };
    auto lev = [level](Integer k) -> Integer & { return level[k - 1]; };
    auto pt = [pts](Integer k) -> double & { return pts[k - 1]; };

    const double tiny = x02ajc();
    const double uflow = x02amc();

    *status = 0;
    *neval = 0;
    Integer last = 0;
    *result = 0.0;
    *abserr = 0.0;
    al(1) = a;
    bl(1) = b;
    rl(1) = 0.0;
    el(1) = 0.0;
    ord(1) = 0;
    lev(1) = 0;
    const Integer npts = npts2 - 2;
    if (npts2 < 2 || npts >= limit) {
        *status = 6;
        lev(1) = 0;
        return;
    }

    // The partition: min(a, b), the break points, max(a, b), sorted.
    const double sign = b < a ? -1.0 : 1.0;
    pt(1) = std::min(a, b);
    for (Integer i = 1; i <= npts; ++i) pt(i + 1) = points[i - 1];
    pt(npts + 2) = std::max(a, b);
    const Integer nint = npts + 1;
    if (npts > 0) {
        for (Integer i = 1; i <= nint; ++i)
            for (Integer j = i + 1; j <= npts2; ++j)
                if (pt(j) < pt(i)) std::swap(pt(i), pt(j));
        if (pt(1) != std::min(a, b) || pt(npts2) != std::max(a, b)) {
            *status = 6;
            lev(1) = 0;
            return;
        }
    }

    // Integrate each piece once.
    double resabs = 0.0;
    for (Integer i = 1; i <= nint; ++i) {
        const double a1 = pt(i), b1 = pt(i + 1);
        double area1, error1, defabs, resa;
        d01ajz(f, a1, b1, &area1, &error1, &defabs, &resa, count);
        *abserr = *abserr + error1;
        *result = *result + area1;
        ndin[i - 1] = (error1 == resa && error1 != 0.0) ? 1 : 0;
        resabs = resabs + defabs;
        lev(i) = 0;
        el(i) = error1;
        al(i) = a1;
        bl(i) = b1;
        rl(i) = area1;
        ord(i) = i;
    }
    double errsum = 0.0;
    for (Integer i = 1; i <= nint; ++i) {
        if (ndin[i - 1] == 1) el(i) = *abserr;
        errsum = errsum + el(i);
    }
    last = nint;
    *neval = 21 * nint;
    const double dres = std::fabs(*result);
    double errbnd = std::max(epsabs, epsrel * dres);

    double a1 = a, b2 = b, area = 0.0, correc = 0.0;
    Integer ksgn = 1;
    enum { kFinish1, kFinish4, kFinish5, kFinish6 } go = kFinish6;

    bool early = *abserr <= errbnd;
    if (!early) {
        if (limit == nint) *status = 1;
        if (*abserr <= 100.0 * tiny * resabs && *abserr > errbnd) *status = 2;
        // Order the pieces by decreasing error (the later one on a tie).
        for (Integer i = 1; i <= npts; ++i) {
            Integer k = ord(i), place = i;
            for (Integer j = i + 1; j <= nint; ++j) {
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

    Integer ierro = 0;
    if (!early) {
        double rlist2[52] = {};
        double res3la[3] = {0.0, 0.0, 0.0};  // start at 0.0: see d01ajy
        rlist2[0] = *result;
        Integer maxerr = ord(1);
        double errmax = el(maxerr);
        area = *result;
        Integer nrmax = 1, nres = 0, numrl2 = 1, ktmin = 0;
        bool extrap = false, noext = false;
        double erlarg = errsum, ertest = errbnd;
        Integer levmax = 1;
        Integer iroff1 = 0, iroff2 = 0, iroff3 = 0;
        *abserr = kHuge;
        ksgn = dres >= (1.0 - 50.0 * tiny) * resabs ? 1 : -1;

        go = kFinish1;
        bool converged = false;
        for (last = nint + 1; last <= limit; ++last) {
            const Integer levcur = lev(maxerr) + 1;
            a1 = al(maxerr);
            const double b1 = (al(maxerr) + bl(maxerr)) * 0.5;
            const double a2 = b1;
            b2 = bl(maxerr);
            const double erlast = errmax;
            double area1, error1, resabs1, defab1, area2, error2, resabs2, defab2;
            d01ajz(f, a1, b1, &area1, &error1, &resabs1, &defab1, count);
            d01ajz(f, a2, b2, &area2, &error2, &resabs2, &defab2, count);
            *neval += 42;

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
            lev(maxerr) = levcur;
            lev(last) = levcur;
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
            if (noext) continue;

            erlarg = erlarg - erlast;
            if (levcur + 1 <= levmax) erlarg = erlarg + erro12;
            if (!extrap) {
                // Extrapolate only once the interval to bisect next is small.
                if (lev(maxerr) + 1 <= levmax) continue;
                extrap = true;
                nrmax = 2;
            }
            if (ierro != 3 && erlarg > ertest) {
                Integer jupbnd = last;
                if (last > 2 + limit / 2) jupbnd = limit + 3 - last;
                bool large_left = false;
                for (Integer k = nrmax; k <= jupbnd; ++k) {
                    maxerr = ord(nrmax);
                    errmax = el(maxerr);
                    if (lev(maxerr) + 1 <= levmax) {
                        large_left = true;
                        break;
                    }
                    ++nrmax;
                }
                if (large_left) continue;
            }
            ++numrl2;
            rlist2[numrl2 - 1] = area;
            if (numrl2 > 2) {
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
                        if (*status == 1) *status = 0;
                        break;
                    }
                }
                if (numrl2 == 1) noext = true;
                if (*status >= 5 || *status == 1) break;
            }
            maxerr = ord(1);
            errmax = el(maxerr);
            nrmax = 1;
            extrap = false;
            ++levmax;
            erlarg = errsum;
        }
        if (last > limit) last = limit;
        if (converged) go = kFinish5;
    }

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
        if (!(ksgn == -1 && std::max(std::fabs(*result), std::fabs(area)) <= 0.01 * resabs)) {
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
    }
    if (*status > 2) --*status;
    *result = *result * sign;
    lev(1) = last;
    if (*status == 3)
        zor::format_text(message, zor::quadrature::kMessageSize, zor::message_text(ZE_QUAD_BAD_SUBDIV), a1, b2);
}

extern "C" ZOR_API void d01alc(double (*f)(double x), double a, double b, Integer nbrkpts,
                               const double brkpts[], double epsabs, double epsrel,
                               Integer max_num_subint, double *result, double *abserr,
                               Zor_QuadProgress *qp, ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "d01alc";
    Integer counter = 0;
    if (max_num_subint < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "max_num_subint", "1", "max_num_subint", max_num_subint);
        *result = 0.0;
        *abserr = 0.0;
        return;
    }
    if (nbrkpts < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "nbrkpts", "0", "nbrkpts", nbrkpts);
        *result = 0.0;
        *abserr = 0.0;
        return;
    }
    if (max_num_subint <= nbrkpts) {
        zor::report(fail, name, ZE_2_INT_ARG_LE, "max_num_subint", max_num_subint, "nbrkpts", nbrkpts,
                    "max_num_subint", "nbrkpts");
        return;
    }
    // nbrkpts + 2 must be an Integer too (it is passed to the core).
    if (nbrkpts > INT32_MAX - 2) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    const auto npts2 = static_cast<std::size_t>(nbrkpts) + 2;
    zor::quadrature::AdaptiveLists lists;
    if (!lists.allocate_arrays(max_num_subint)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> points(npts2);
    if (!points.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> pts(npts2);
    if (!pts.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    if (!lists.allocate_order(max_num_subint)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<Integer> level(static_cast<std::size_t>(max_num_subint));
    if (!level.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<Integer> ndin(npts2);
    if (!ndin.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    lists.hand_to(qp);
    for (Integer i = 0; i < nbrkpts; ++i) points[static_cast<std::size_t>(i)] = brkpts[i];

    char message[zor::quadrature::kMessageSize] = "";
    Integer neval = 0, status = 0;
    d01alv(f, a, b, static_cast<Integer>(npts2), points.data(), pts.data(), std::fabs(epsabs),
           std::fabs(epsrel), qp->sub_int_beg_pts, qp->sub_int_end_pts, qp->sub_int_error,
           qp->sub_int_result, max_num_subint, lists.order.data(), level.data(), ndin.data(), result,
           abserr, &neval, &status, &counter, message);
    qp->num_subint = level[0];
    qp->fun_count = counter;
    lists.order = zor::Buffer<Integer>();
    level = zor::Buffer<Integer>();
    ndin = zor::Buffer<Integer>();
    points = zor::Buffer<double>();
    pts = zor::Buffer<double>();

    if (status == 6) {
        // No sub-interval was made: hand over arrays of zeros, not arrays
        // with one stray entry and undefined contents after it.
        for (Integer i = 0; i < max_num_subint; ++i) {
            qp->sub_int_beg_pts[i] = 0.0;
            qp->sub_int_end_pts[i] = 0.0;
            qp->sub_int_result[i] = 0.0;
            qp->sub_int_error[i] = 0.0;
        }
        zor::report(fail, name, ZE_QUAD_BRKPTS_INVAL, a, b);
        return;
    }
    if (!zor::quadrature::trim_and_sort(qp, max_num_subint, true)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    switch (status) {
    case 0: zor::report_success(fail, name); break;
    case 1: zor::report(fail, name, ZE_QUAD_MAX_SUBDIV, "max_num_subint", max_num_subint); break;
    case 2: zor::report(fail, name, ZE_QUAD_ROUNDOFF_TOL, epsabs, epsrel); break;
    case 3: zor::quadrature::report_text(fail, name, ZE_QUAD_BAD_SUBDIV, message); break;
    case 4: zor::report(fail, name, ZE_QUAD_ROUNDOFF_EXTRAPL); break;
    default: zor::report(fail, name, ZE_QUAD_NO_CONV); break;
    }
}
