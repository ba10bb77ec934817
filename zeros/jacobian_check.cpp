// Check of a caller's Jacobian against its function values: the derivative
// of F(x) = sum of f_i(x)^2 along two fixed directions, formed from the
// caller's Jacobian, against forward differences of F along the same
// directions.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/report.h"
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
    zor::Buffer<double> work(un * un + 4 * un);
    if (!work.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double *u = work.data();
    double *v = u + un;
    double *g = v + un;
    double *fp = g + un;
    double *jp = fp + un;
    const double h = std::sqrt(x02ajc());

    // Each evaluation is a pair of calls, the Jacobian first; only the flag
    // left by the value call counts.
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

        auto value_at = [&](double dir[]) {
            for (Integer j = 0; j < n; ++j) dir[j] = x[j] + h * dir[j];
            userflag = 2;
            f(n, dir, fp, jp, n, &userflag);
            userflag = 1;
            f(n, dir, fp, jp, n, &userflag);
        };
        double s1 = s0;
        if (n != 1) {
            value_at(u);
            if (userflag >= 0) s1 = f06eac(n, fp, 1, fp, 1);
        }
        if (userflag >= 0) {
            const double slope1 = (s1 - s0) / h;
            value_at(v);
            if (userflag >= 0) {
                const double s2 = f06eac(n, fp, 1, fp, 1);
                const double slope2 = (s2 - s0) / h;
                const double e1 = slope1 - d1;
                const double e2 = slope2 - d2;
                // Negated so that a NaN (a NaN or infinite element of the
                // Jacobian or of the residuals) counts as an error.
                derivative_errors =
                    !(e1 * e1 < h * (1.0 + d1 * d1)) || !(e2 * e2 < h * (1.0 + d2 * d2));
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
