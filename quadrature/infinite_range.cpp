// Adaptive quadrature over an infinite range (d01amc, core d01amv, rule
// d01amz).
//
// The range is mapped onto t in (0, 1] by x = bound + s (1 - t)/t (s = -1
// for (-inf, bound]; the whole line folds x and -x together with bound 0),
// and g(t) = f(x)/t^2 is integrated by the extrapolating core with the
// 15-point Gauss-Kronrod rule, whose nodes all lie inside their interval,
// so that t = 0 is never used.
#include <algorithm>
#include <cmath>

#include "frame/report.h"
#include "quadrature/adaptive.h"
#include "quadrature/extrapolating_core.h"
#include "quadrature/gauss_kronrod_tables.h"
#include "quadrature/kronrod_rule.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

extern "C" ZOR_API void d01amz(double (*f)(double x), double bound, Integer range_kind, double a,
                               double b, double *result, double *abserr, double *abs_integral,
                               double *mean_deviation, Integer *fun_count) {
    using zor::quadrature::kXgk15;
    const double s = range_kind > 0 ? 1.0 : -1.0;
    const double centre = 0.5 * (a + b);
    const double half = 0.5 * (b - a);

    auto g = [&](double t) {
        const double x = bound + s * (1.0 - t) / t;
        double y = f(x);
        ++*fun_count;
        if (range_kind == 2) {
            y = y + f(-x);
            ++*fun_count;
        }
        return (y / t) / t;
    };
    // Both nodes of a pair are mapped and called before the mirrored calls
    // of the whole line.
    auto pair = [&](int k, double *left, double *right) {
        const double t1 = centre - half * kXgk15[k];
        const double t2 = centre + half * kXgk15[k];
        const double x1 = bound + s * (1.0 - t1) / t1;
        const double x2 = bound + s * (1.0 - t2) / t2;
        double y1 = f(x1);
        ++*fun_count;
        double y2 = f(x2);
        ++*fun_count;
        if (range_kind == 2) {
            y1 = y1 + f(-x1);
            ++*fun_count;
            y2 = y2 + f(-x2);
            ++*fun_count;
        }
        *left = (y1 / t1) / t1;
        *right = (y2 / t2) / t2;
    };
    // The mapped interval lies in (0, 1] ascending: half scales as it is.
    const double fc = g(centre);
    zor::quadrature::gauss_kronrod_rule<zor::quadrature::PairOrder::by_abscissa, 3, 4>(
        pair, fc, zor::quadrature::kWg15[3] * fc, zor::quadrature::kWgk15, zor::quadrature::kWg15,
        half, half, result, abserr, abs_integral, mean_deviation);
}

extern "C" ZOR_API void d01amv(double (*f)(double x), double bound, Integer range_kind,
                               double epsabs, double epsrel, double sub_int_beg_pts[],
                               double sub_int_end_pts[], double sub_int_error[],
                               double sub_int_result[], Integer max_num_subint, Integer order[],
                               double *result, double *abserr, Integer *eval_total,
                               Integer *status, Integer *fun_count, char *message) {
    const double origin = range_kind == 2 ? 0.0 : bound;
    auto rule = [&](double p, double q, double *r, double *e, double *ai, double *md) {
        d01amz(f, origin, range_kind, p, q, r, e, ai, md, fun_count);
    };
    zor::quadrature::WholeRange policy(0.0, 1.0);
    Integer m = 0;
    double a1 = 0.0, b2 = 1.0;
    *eval_total = 0;
    zor::quadrature::extrapolating_core(rule, policy, epsabs, epsrel, sub_int_beg_pts,
                                        sub_int_end_pts, sub_int_error, sub_int_result,
                                        max_num_subint, order, result, abserr, status, &m, &a1, &b2);
    order[0] = m;
    *eval_total = (30 * m - 15) * (range_kind == 2 ? 2 : 1);
    if (*status == 3) {
        // Name the sub-interval in x, smaller end first.
        const double u1 = (1.0 - a1) / a1, u2 = (1.0 - b2) / b2;
        const char *text = zor::message_text(ZE_QUAD_BAD_SUBDIV);
        if (range_kind == 1) {
            zor::format_text(message, zor::quadrature::kMessageSize, text, bound + u2, bound + u1);
        } else if (range_kind == -1) {
            zor::format_text(message, zor::quadrature::kMessageSize, text, bound - u1, bound - u2);
        } else {
            *status = 7;
            zor::format_text(message, zor::quadrature::kMessageSize, zor::message_text(ZE_QUAD_BAD_SUBDIV_INTS),
                             u2, u1, -u1, -u2);
        }
    }
}

extern "C" ZOR_API void d01amc(double (*f)(double x), Integer boundinf, double bound, double epsabs,
                               double epsrel, Integer max_num_subint, double *result,
                               double *abserr, Zor_QuadProgress *qp, ZorError *fail) {
    // The code is not cleared at entry: every path below reports.
    static const char *const name = "d01amc";
    if (max_num_subint < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "max_num_subint", "1", "max_num_subint", max_num_subint);
        return;
    }
    if (boundinf < 0 || boundinf > 2) {
        zor::report(fail, name, ZE_BAD_PARAM, "boundinf");
        return;
    }
    const Integer range_kind = boundinf == 0 ? 1 : boundinf == 1 ? -1 : 2;
    zor::quadrature::AdaptiveLists lists;
    if (!lists.allocate(max_num_subint)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    lists.hand_to(qp);

    char message[zor::quadrature::kMessageSize] = "";
    Integer eval_total = 0, status = 0, counter = 0;
    d01amv(f, bound, range_kind, std::fabs(epsabs), std::fabs(epsrel), qp->sub_int_beg_pts,
           qp->sub_int_end_pts, qp->sub_int_error, qp->sub_int_result, max_num_subint,
           lists.order.data(), result, abserr, &eval_total, &status, &counter, message);
    qp->num_subint = lists.order[0];
    qp->fun_count = counter;
    lists.order = zor::Buffer<Integer>();

    if (!zor::quadrature::trim_and_sort(qp, max_num_subint, true)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::quadrature::report_status(fail, name, status, max_num_subint, epsabs, epsrel, message);
}
