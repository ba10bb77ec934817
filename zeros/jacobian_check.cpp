// Check of a caller's Jacobian against its function values: the derivative
// of F(x) = sum of f_i(x)^2 along two fixed directions, formed from the
// caller's Jacobian, against forward differences of F along the same
// directions; a failed comparison is confirmed before it is reported.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/report.h"
#include "optim/slope_confirmation.h"
#include "zorvane/c05.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

extern "C" ZOR_API void c05zbc(Integer n, const double x[], double fvec[], double fjac[],
                               Integer tdfjac,
                               void (*f)(Integer n, const double x[], double fvec[],
                                         double fjac[], Integer tdfjac, Integer *userflag),
                               ZorError *fail) {
    static const char name[] = "c05zbc";
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LE, "n", "0", "n", n);
        return;
    }
    if (tdfjac < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdfjac", tdfjac, "n", n, "tdfjac", "n");
        return;
    }
    const std::size_t un = static_cast<std::size_t>(n);
    zor::Buffer<double> work(un * un + 7 * un);
    if (!work.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    // The directions, the displaced points, the gradient at x, the point of
    // a confirmation, the values and the Jacobian at a displaced point.
    double *u = work.data();
    double *v = u + un;
    double *xu = v + un;
    double *xv = xu + un;
    double *g = xv + un;
    double *point = g + un;
    double *fp = point + un;
    double *jp = fp + un;
    const double h = std::sqrt(x02ajc());

    // Each evaluation of the check is a pair of calls, the Jacobian first;
    // only the flag left by the value call counts.
    Integer userflag = 2;
    f(n, x, fvec, fjac, tdfjac, &userflag);
    userflag = 1;
    f(n, x, fvec, fjac, tdfjac, &userflag);
    bool derivative_errors = false;
    if (userflag >= 0) {
        e04hez(n, n, fvec, fjac, tdfjac, g);
        const double s0 = f06eac(n, fvec, 1, fvec, 1);
        e04hcz(n, u, v);
        const double d1 = f06eac(n, u, 1, g, 1);
        const double d2 = f06eac(n, v, 1, g, 1);

        auto value_at = [&](const double dir[], double at[]) {
            for (Integer j = 0; j < n; ++j) at[j] = x[j] + h * dir[j];
            userflag = 2;
            f(n, at, fp, jp, n, &userflag);
            userflag = 1;
            f(n, at, fp, jp, n, &userflag);
        };
        double s1 = s0;
        if (n != 1) {  // for n = 1 u is zero: its displaced point is x itself
            value_at(u, xu);
            if (userflag >= 0) s1 = f06eac(n, fp, 1, fp, 1);
        }
        if (userflag >= 0) {
            const double slope1 = (s1 - s0) / h;
            value_at(v, xv);
            if (userflag >= 0) {
                const double s2 = f06eac(n, fp, 1, fp, 1);
                const double slope2 = (s2 - s0) / h;
                // A failed comparison (a NaN from a NaN or infinite element
                // of the Jacobian or of the residuals fails) is confirmed
                // along its own direction before it counts (see
                // optim/slope_confirmation.h); the confirmation asks for
                // values only.
                auto value = [&](const double *p, double *s) {
                    userflag = 1;
                    f(n, p, fp, jp, n, &userflag);
                    if (userflag < 0) return false;
                    *s = f06eac(n, fp, 1, fp, 1);
                    return true;
                };
                using zor::optim::SlopeVerdict;
                const SlopeVerdict verdict = zor::optim::check_two_directions(
                    n, x, g, h, s0, {u, slope1, d1, s1}, {v, slope2, d2, s2}, point, value);
                derivative_errors = verdict == SlopeVerdict::differs;
            }
        }
    }
    work = zor::Buffer<double>();
    if (userflag < 0) {
        if (fail != nullptr) fail->errnum = userflag;
        zor::report(fail, name, ZE_USER_STOP, userflag);
    } else if (derivative_errors) {
        zor::report(fail, name, ZE_DERIV_ERRORS);
    } else {
        zor::report_success(fail, name);
    }
}
