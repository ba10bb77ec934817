// Adaptive quadrature with break points (d01alc, core d01alv).
//
// The range is split at the caller's break points and each piece integrated
// once by the 21-point rule; then the extrapolating core bisects with
// extrapolation as in the integrator over a finite range, except that a
// sub-interval counts as small by its level (the number of bisections since
// the split) rather than by its length, since the pieces may differ widely
// in length. The list is built on the ascending range; only the total
// carries the sign of b - a.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

#include "frame/report.h"
#include "quadrature/adaptive.h"
#include "quadrature/extrapolating_core.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

namespace {

// The start from the pieces between the break points, and smallness by
// level: a sub-interval is large while its level is at most levmax, which
// starts at 1 and grows by one after every extrapolation (see
// extrapolating_core.h).
class BreakPoints {
public:
    static constexpr bool kSeedAtFirstBisection = false;

    // pts[0..nint] are the ends of the nint pieces, ascending.
    BreakPoints(const double pts[], Integer nint, Integer level[], Integer ndin[]) noexcept
        : pts_(pts), nint_(nint), level_(level), ndin_(ndin) {}

    // Integrates each piece once. *result and *abserr hold 0.0 on entry and
    // receive the sums over the pieces. A piece whose first error estimate
    // saturated (equal to its mean deviation) is given the total error so
    // that it is bisected first.
    template <class Rule>
    Integer start(Rule &rule, double alist[], double blist[], double elist[], double rlist[],
                  Integer iord[], double *result, double *abserr, double *errsum,
                  double *abs_integral) noexcept {
        double resabs = 0.0;
        for (Integer i = 0; i < nint_; ++i) {
            const double a1 = pts_[i], b1 = pts_[i + 1];
            double area1, error1, defabs, resa;
            rule(a1, b1, &area1, &error1, &defabs, &resa);
            *abserr = *abserr + error1;
            *result = *result + area1;
            ndin_[i] = (error1 == resa && error1 != 0.0) ? 1 : 0;
            resabs = resabs + defabs;
            level_[i] = 0;
            elist[i] = error1;
            alist[i] = a1;
            blist[i] = b1;
            rlist[i] = area1;
            iord[i] = i + 1;
        }
        double sum = 0.0;
        for (Integer i = 0; i < nint_; ++i) {
            if (ndin_[i] == 1) elist[i] = *abserr;
            sum = sum + elist[i];
        }
        *errsum = sum;
        *abs_integral = resabs;
        return nint_;
    }
    bool met_at_start(double abserr, double errbnd) const noexcept { return abserr <= errbnd; }
    Integer depth(Integer k) const noexcept { return level_[k - 1]; }
    void record_halves(Integer maxerr, Integer last, Integer level) const noexcept {
        level_[maxerr - 1] = level;
        level_[last - 1] = level;
    }
    bool large_halves(double, double, Integer level) const noexcept { return level + 1 <= levmax_; }
    bool large(Integer k, double, double) const noexcept { return level_[k - 1] + 1 <= levmax_; }
    void refine() noexcept { ++levmax_; }

private:
    const double *pts_;
    Integer nint_;
    Integer *level_;
    Integer *ndin_;
    Integer levmax_ = 1;
};

}  // namespace

// Positions and sub-interval numbers count from 1: pts(k) is pts[k - 1].
extern "C" ZOR_API void d01alv(double (*f)(double x), double a, double b, Integer npts2,
                               const double points[], double pts[], double epsabs, double epsrel,
                               double alist[], double blist[], double elist[], double rlist[],
                               Integer limit, Integer iord[], Integer level[], Integer ndin[],
                               double *result, double *abserr, Integer *neval, Integer *status,
                               Integer *count, char *message) {
    auto pt = [pts](Integer k) -> double & { return pts[k - 1]; };

    *status = 0;
    *neval = 0;
    *result = 0.0;
    *abserr = 0.0;
    alist[0] = a;
    blist[0] = b;
    rlist[0] = 0.0;
    elist[0] = 0.0;
    iord[0] = 0;
    level[0] = 0;
    const Integer npts = npts2 - 2;
    if (npts2 < 2 || npts >= limit) {
        *status = 6;
        level[0] = 0;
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
            level[0] = 0;
            return;
        }
    }

    auto rule = [f, count](double p, double q, double *r, double *e, double *ai, double *md) {
        d01ajz(f, p, q, r, e, ai, md, count);
    };
    BreakPoints policy(pts, nint, level, ndin);
    Integer last = nint;
    double a1 = a, b2 = b;
    zor::quadrature::extrapolating_core(rule, policy, epsabs, epsrel, alist, blist, elist, rlist,
                                        limit, iord, result, abserr, status, &last, &a1, &b2);
    // 21 calls a piece, 42 a bisection.
    *neval = 21 * nint + 42 * (last - nint);
    *result = *result * sign;
    level[0] = last;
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
    zor::quadrature::report_status(fail, name, status, max_num_subint, epsabs, epsrel, message);
}
