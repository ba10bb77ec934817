// Adaptive quadrature with extrapolation over a finite range (d01ajc with
// its core d01ajv): the core of extrapolating_core.h driven by the 21-point
// Gauss-Kronrod rule.
#include <algorithm>
#include <cmath>

#include "frame/report.h"
#include "quadrature/adaptive.h"
#include "quadrature/extrapolating_core.h"
#include "zorvane/d01.h"
#include "zorvane/x02.h"

// Integrates f over [a, b] in two layers. The driver d01ajc checks the limit, allocates the lists
// and passes them to d01ajv, which runs the shared core and leaves the sub-interval count in
// iord[0]. The driver then copies the counts into qp, trims and sorts the lists, and only at the
// end turns the status into a report.
extern "C" ZOR_API void d01ajv(double (*f)(double x), double a, double b, double epsabs,
                               double epsrel, double alist[], double blist[], double elist[],
                               double rlist[], Integer limit, Integer iord[], double *result,
                               double *abserr, Integer *neval, Integer *status, Integer *count,
                               char *message) {
    auto rule = [f, count](double p, double q, double *r, double *e, double *ai, double *md) {
        d01ajz(f, p, q, r, e, ai, md, count);
    };
    zor::quadrature::WholeRange policy(a, b);
    Integer last = 0;
    // Defaults for the bounds in the message; the core replaces them only once it has bisected.
    double a1 = a, b2 = b;
    *neval = 0;
    zor::quadrature::extrapolating_core(rule, policy, epsabs, epsrel, alist, blist, elist, rlist,
                                        limit, iord, result, abserr, status, &last, &a1, &b2);
    // Overwrites the head of the error ordering, which is no longer needed. The first rule costs
    // 21 evaluations and each bisection 42, so last = 3 gives 21 + 2 * 42 = 105.
    iord[0] = last;
    *neval = 42 * last - 21;
    if (*status == 3)
        zor::format_text(message, zor::quadrature::kMessageSize, zor::message_text(ZE_QUAD_BAD_SUBDIV), a1, b2);
}

extern "C" ZOR_API void d01ajc(double (*f)(double x), double a, double b, double epsabs,
                               double epsrel, Integer max_num_subint, double *result,
                               double *abserr, Zor_QuadProgress *qp, ZorError *fail) {
    static const char *const name = "d01ajc";
    Integer counter = 0;
    zor::clear_code(fail);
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
    Integer neval = 0, status = 0;
    // A negative tolerance counts by its magnitude here, while report_status below receives it as
    // given.
    d01ajv(f, a, b, std::fabs(epsabs), std::fabs(epsrel), qp->sub_int_beg_pts, qp->sub_int_end_pts,
           qp->sub_int_error, qp->sub_int_result, max_num_subint, lists.order.data(), result, abserr,
           &neval, &status, &counter, message);
    // Must be read before the order buffer is replaced below.
    qp->num_subint = lists.order[0];
    qp->fun_count = counter;
    lists.order = zor::Buffer<Integer>();

    // On failure the integration status goes unreported, though *result and *abserr are already
    // set.
    if (!zor::quadrature::trim_and_sort(qp, max_num_subint, true)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    zor::quadrature::report_status(fail, name, status, max_num_subint, epsabs, epsrel, message);
}
