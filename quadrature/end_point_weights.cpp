// Integrals of f(x) w(x) over [a, b] with a weight singular at the ends:
// w = (x - a)^alfa (b - x)^beta, times log(x - a), log(b - x) or both
// (d01apc, core d01apv, moments d01apw, rule d01apx, weight d01apy).
//
// Globally adaptive bisection from the two halves, without extrapolation.
// A sub-interval at a singular end is integrated by a 25-point
// Clenshaw-Curtis rule in which the singular factor is taken exactly through
// modified Chebyshev moments; every other one by the 15-point Gauss-Kronrod
// rule on f*w, whose nodes never touch the ends.
#include <algorithm>
#include <cmath>

#include "frame/report.h"
#include "quadrature/adaptive.h"
#include "quadrature/clenshaw_curtis.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace {

// Moments of (1 + t)^e T_k(t) and, when wanted, of (1 + t)^e log((1 + t)/2)
// T_k(t) on [-1, 1], k = 0..24, by their forward recurrences.
void moments(double e, double mom[25], double mom_log[25], bool with_log) {
    const double e1 = e + 1.0;
    const double e2 = e + 2.0;
    const double r = std::pow(2.0, e1);
    mom[0] = r / e1;
    mom[1] = mom[0] * e / e2;
    double an = 2.0;
    double anm1 = 1.0;
    for (int k = 2; k < 25; ++k) {
        mom[k] = -(r + an * (an - e2) * mom[k - 1]) / (anm1 * (an + e1));
        anm1 = an;
        an = an + 1.0;
    }
    if (!with_log) return;
    mom_log[0] = -mom[0] / e1;
    mom_log[1] = -(r + r) / (e2 * e2) - mom_log[0];
    an = 2.0;
    anm1 = 1.0;
    for (int k = 2; k < 25; ++k) {
        mom_log[k] = -(an * (an - e2) * mom_log[k - 1] - an * mom[k - 1] + anm1 * mom[k]) /
                     (anm1 * (an + e1));
        anm1 = an;
        an = an + 1.0;
    }
}

}  // namespace

extern "C" ZOR_API void d01apw(double alfa, double beta, double mom_left[], double mom_right[],
                               double mom_left_log[], double mom_right_log[], Integer kind) {
    moments(alfa, mom_left, mom_left_log, kind == 2 || kind == 4);
    moments(beta, mom_right, mom_right_log, kind == 3 || kind == 4);
    // The recurrences give the moments of (1 + t)^beta; odd degrees change
    // sign under t -> -t.
    if (kind == 3 || kind == 4)
        for (int k = 1; k < 25; k += 2) mom_right_log[k] = -mom_right_log[k];
    for (int k = 1; k < 25; k += 2) mom_right[k] = -mom_right[k];
}

extern "C" ZOR_API double d01apy(double x, double a, double b, double alfa, double beta,
                                 Integer kind) {
    const double xa = x - a;
    const double bx = b - x;
    const double v = std::pow(xa, alfa) * std::pow(bx, beta);
    switch (kind) {
    case 1: return v;
    case 2: return v * std::log(xa);
    case 3: return v * std::log(bx);
    case 4: return v * std::log(xa) * std::log(bx);
    default: return 0.0;
    }
}

extern "C" ZOR_API void d01apx(double (*f)(double x), double a, double b, double bl, double br,
                               double alfa, double beta, const double mom_left[],
                               const double mom_right[], const double mom_left_log[],
                               const double mom_right_log[], double *result, double *abserr,
                               double *mean_deviation, Integer kind, Integer *nev,
                               Integer *fun_count) {
    const double h = (br - bl) * 0.5;
    const double c = (br + bl) * 0.5;
    auto fc = [&](double x) {
        const double y = f(x);
        ++*fun_count;
        return y;
    };
    *nev = 25;
    const bool left_end = bl == a && (alfa != 0.0 || kind == 2 || kind == 4);
    const bool right_end = !left_end && br == b && (beta != 0.0 || kind == 3 || kind == 4);
    if (!left_end && !right_end) {
        double abs_integral;
        d01apz(f, d01apy, a, b, alfa, beta, kind, bl, br, result, abserr, &abs_integral,
               mean_deviation, fun_count);
        *nev = 15;
        return;
    }

    // At a singular end the other end's factor, a regular power (and
    // logarithm) there, goes into the values; dist(x) is the distance of the
    // node c + x from the other end. The sampling is not sample_25 of
    // clenshaw_curtis.h: an end value is halved before the factor multiplies
    // it, (0.5 f) w, where sample_25 would give 0.5 (f w).
    double fval[25], cheb12[13], cheb24[25];
    double u[12];
    u[0] = h;
    for (int i = 1; i <= 11; ++i) u[i] = h * zor::quadrature::kCosines24[i - 1];
    const double fix = left_end ? b - c : c - a;
    const double expo = left_end ? beta : alfa;
    const bool other_log = left_end ? (kind == 3 || kind == 4) : (kind == 2 || kind == 4);
    const bool own_log = left_end ? (kind == 2 || kind == 4) : (kind == 3 || kind == 4);
    const double *mom = left_end ? mom_left : mom_right;
    const double *mom_log = left_end ? mom_left_log : mom_right_log;
    // Left end: the node c + u is at fix - u from b; right end: at fix + u
    // from a.
    const double s = left_end ? -1.0 : 1.0;
    fval[0] = 0.5 * fc(c + h) * std::pow(fix + s * h, expo);
    fval[12] = fc(c) * std::pow(fix, expo);
    fval[24] = 0.5 * fc(c - h) * std::pow(fix - s * h, expo);
    for (int i = 1; i <= 11; ++i) {
        fval[i] = fc(c + u[i]) * std::pow(fix + s * u[i], expo);
        fval[24 - i] = fc(c - u[i]) * std::pow(fix - s * u[i], expo);
    }
    const double factor = std::pow(h, (left_end ? alfa : beta) + 1.0);
    if (other_log) {
        fval[0] *= std::log(fix + s * h);
        fval[12] *= std::log(fix);
        fval[24] *= std::log(fix - s * h);
        for (int i = 1; i <= 11; ++i) {
            fval[i] *= std::log(fix + s * u[i]);
            fval[24 - i] *= std::log(fix - s * u[i]);
        }
    }
    d01anx(zor::quadrature::kCosines24, fval, cheb12, cheb24);

    auto sums = [&](const double *m, double *res12, double *res24) {
        double r12 = 0.0;
        for (int j = 0; j <= 12; ++j) r12 += cheb12[j] * m[j];
        double r24 = 0.0;
        for (int j = 0; j <= 24; ++j) r24 += cheb24[j] * m[j];
        *res12 = r12;
        *res24 = r24;
    };
    double res12, res24;
    sums(mom, &res12, &res24);
    double res = 0.0, err = 0.0;
    if (own_log) {
        const double dc = std::log(br - bl);
        res = res24 * dc;
        err = std::fabs((res24 - res12) * dc);
        sums(mom_log, &res12, &res24);
    }
    *result = (res + res24) * factor;
    *abserr = (err + std::fabs(res24 - res12)) * factor;
}

// Sub-interval k is element k - 1 of the arrays; order(p) is order[p - 1].
extern "C" ZOR_API void d01apv(double (*f)(double x), double a, double b, double alfa,
                               double beta, double epsabs, double epsrel,
                               double sub_int_beg_pts[], double sub_int_end_pts[],
                               double sub_int_error[], double sub_int_result[],
                               Integer max_num_subint, Integer order[], Integer kind,
                               double *result, double *abserr, Integer *eval_total,
                               Integer *status, Integer *fun_count, char *message) {
    auto al = [sub_int_beg_pts](Integer k) -> double & { return sub_int_beg_pts[k - 1]; };
    auto bl = [sub_int_end_pts](Integer k) -> double & { return sub_int_end_pts[k - 1]; };
    auto el = [sub_int_error](Integer k) -> double & { return sub_int_error[k - 1]; };
    auto rl = [sub_int_result](Integer k) -> double & { return sub_int_result[k - 1]; };

    const double epsilon = x02ajc();
    const double safe_min = x02amc();
    const Integer limit = max_num_subint;

    *result = 0.0;
    *abserr = 0.0;
    rl(1) = 0.0;
    el(1) = 0.0;
    order[0] = 0;
    *eval_total = 0;
    *status = 4;
    Integer last = 0;
    double a1 = 0.0, b2 = 0.0;

    if (b > a && alfa > -1.0 && beta > -1.0 && kind >= 1 && kind <= 4 && limit >= 2) {
        *status = 0;
        double mom_left[25], mom_right[25], mom_left_log[25], mom_right_log[25];
        d01apw(alfa, beta, mom_left, mom_right, mom_left_log, mom_right_log, kind);

        const double centre = (a + b) * 0.5;
        double area1, error1, area2, error2;
        double mean1 = 0.0, mean2 = 0.0;
        Integer nev = 0;
        d01apx(f, a, b, a, centre, alfa, beta, mom_left, mom_right, mom_left_log, mom_right_log,
               &area1, &error1, &mean1, kind, &nev, fun_count);
        *eval_total = nev;
        d01apx(f, a, b, centre, b, alfa, beta, mom_left, mom_right, mom_left_log, mom_right_log,
               &area2, &error2, &mean2, kind, &nev, fun_count);
        *eval_total += nev;
        last = 2;
        *result = area1 + area2;
        *abserr = error1 + error2;

        double errbnd = std::max(epsabs, epsrel * std::fabs(*result));
        if (error2 > error1) {
            al(1) = centre;
            bl(1) = b;
            rl(1) = area2;
            el(1) = error2;
            al(2) = a;
            bl(2) = centre;
            rl(2) = area1;
            el(2) = error1;
        } else {
            al(1) = a;
            bl(1) = centre;
            rl(1) = area1;
            el(1) = error1;
            al(2) = centre;
            bl(2) = b;
            rl(2) = area2;
            el(2) = error2;
        }
        order[0] = 1;
        order[1] = 2;

        bool done = zor::quadrature::tolerance_met(*abserr, errbnd, *result);
        if (!done && limit == 2) {
            *status = 1;
            done = true;
        }
        if (!done) {
            Integer maxerr = 1;
            double errmax = el(1);
            Integer nrmax = 1;
            double area = *result;
            double errsum = *abserr;
            Integer roff1 = 0, roff2 = 0;
            for (last = 3; last <= limit; ++last) {
                a1 = al(maxerr);
                b2 = bl(maxerr);
                const double b1 = (a1 + b2) * 0.5;
                const double a2 = b1;
                d01apx(f, a, b, a1, b1, alfa, beta, mom_left, mom_right, mom_left_log,
                       mom_right_log, &area1, &error1, &mean1, kind, &nev, fun_count);
                *eval_total += nev;
                d01apx(f, a, b, a2, b2, alfa, beta, mom_left, mom_right, mom_left_log,
                       mom_right_log, &area2, &error2, &mean2, kind, &nev, fun_count);
                *eval_total += nev;

                const double area12 = area1 + area2;
                const double erro12 = error1 + error2;
                errsum = errsum + erro12 - errmax;
                area = area + area12 - rl(maxerr);
                // Only for halves both integrated by the 15-point rule (the
                // mean deviations are written by that rule alone), in this
                // order.
                if (a1 != a && b2 != b && error1 != mean1 && error2 != mean2) {
                    if (std::fabs(rl(maxerr) - area12) < 1.0e-5 * std::fabs(area12) &&
                        erro12 >= 0.99 * errmax)
                        ++roff1;
                    if (last > 10 && erro12 > errmax) ++roff2;
                }
                rl(maxerr) = area1;
                rl(last) = area2;
                errbnd = std::max(epsabs, epsrel * std::fabs(area));
                const bool met = zor::quadrature::tolerance_met(errsum, errbnd, area);
                if (!met) {
                    if (last == limit) *status = 1;
                    if (roff1 >= 6 || roff2 >= 20) *status = 2;
                    if (std::max(std::fabs(a1), std::fabs(b2)) <=
                        (1.0 + 1000.0 * epsilon) * (std::fabs(a2) + 1000.0 * safe_min))
                        *status = 3;
                }
                zor::quadrature::place_halves(sub_int_beg_pts, sub_int_end_pts, sub_int_result, sub_int_error, maxerr, last, a1, b1, a2, b2, area1, area2,
                                        error1, error2);
                d01ajx(limit, last, &maxerr, &errmax, sub_int_error, order, &nrmax);
                if (*status != 0 || met) break;
            }
            if (last > limit) last = limit;
            double sum = 0.0;
            for (Integer k = 1; k <= last; ++k) sum += rl(k);
            *result = sum;
            *abserr = errsum;
        }
    }
    order[0] = last;
    if (*status == 3)
        zor::format_text(message, zor::quadrature::kMessageSize, zor::message_text(ZE_QUAD_BAD_SUBDIV), a1, b2);
}

extern "C" ZOR_API void d01apc(double (*f)(double x), double a, double b, double alfa,
                               double beta, Integer wt_func, double epsabs, double epsrel,
                               Integer max_num_subint, double *result, double *abserr,
                               Zor_QuadProgress *qp, ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "d01apc";
    if (max_num_subint < 2) {
        zor::report(fail, name, ZE_INT_ARG_LT, "max_num_subint", "2", "max_num_subint", max_num_subint);
        return;
    }
    // A value that does not compare greater fails, NaN included: the core
    // would otherwise refuse it without a report.
    if (!(alfa > -1.0)) {
        zor::report(fail, name, ZE_REAL_ARG_LE, "alfa", "-1.0", "alfa", alfa);
        return;
    }
    if (!(beta > -1.0)) {
        zor::report(fail, name, ZE_REAL_ARG_LE, "beta", "-1.0", "beta", beta);
        return;
    }
    if (!(b > a)) {
        zor::report(fail, name, ZE_2_REAL_ARG_LE, "b", b, "a", a, "b", "a");
        return;
    }
    if (wt_func < 0 || wt_func > 3) {
        zor::report(fail, name, ZE_BAD_PARAM, "wt_func");
        return;
    }
    const Integer kind = wt_func + 1;
    zor::quadrature::AdaptiveLists lists;
    if (!lists.allocate(max_num_subint)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    lists.hand_to(qp);

    char message[zor::quadrature::kMessageSize] = "";
    Integer counter = 0, eval_total = 0, status = 0;
    d01apv(f, a, b, alfa, beta, std::fabs(epsabs), std::fabs(epsrel), qp->sub_int_beg_pts,
           qp->sub_int_end_pts, qp->sub_int_error, qp->sub_int_result, max_num_subint,
           lists.order.data(), kind, result, abserr, &eval_total, &status, &counter, message);
    qp->num_subint = lists.order[0];
    qp->fun_count = counter;
    lists.order = zor::Buffer<Integer>();

    if (status < 4 && qp->num_subint >= 2 &&
        !zor::quadrature::trim_and_sort(qp, max_num_subint, true)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    // Without extrapolation every status from 3 on is bad behaviour.
    zor::quadrature::report_status(fail, name, std::min<Integer>(status, 3), max_num_subint, epsabs,
                                   epsrel, message);
}
