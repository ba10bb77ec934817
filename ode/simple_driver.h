// What the simple drivers (Adams and BDF) share: the tolerances of an
// error-control choice and the checks of the output point xsol that the
// caller's output function sets.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/report.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace zor::ode {

// The scalar tolerances of tol under err_c; false when err_c is not one of
// the three choices.
inline bool simple_tolerances(Zor_ErrorControl err_c, double tol, double *rtol, double *atol) noexcept {
    if (err_c == Zor_Relative) {
        const double eps = x02ajc();
        *rtol = tol;
        *atol = std::min(std::sqrt(eps), std::max(1e-7, 10.0 * eps));
    } else if (err_c == Zor_Absolute) {
        *rtol = 0.0;
        *atol = tol;
    } else if (err_c == Zor_Mixed) {
        *rtol = tol;
        *atol = tol;
    } else {
        return false;
    }
    return true;
}

// The start and the end of the range and the tolerance must be finite
// numbers (an infinite tend has no last step, a NaN t or tend no
// direction, and an infinite tol makes the weight of a zero component
// NaN). Reports under name and returns false otherwise.
inline bool finite_arguments(ZorError *fail, const char *name, double t, double tend, double tol) noexcept {
    constexpr double kMax = std::numeric_limits<double>::max();
    const char *bad = !(std::fabs(t) <= kMax)      ? "t"
                      : !(std::fabs(tend) <= kMax) ? "tend"
                      : !(std::fabs(tol) <= kMax)  ? "tol"
                                                   : nullptr;
    if (bad == nullptr) return true;
    zor::report(fail, name, ZE_BAD_PARAM, bad);
    return false;
}

// +1 for x > 0, -1 otherwise.
inline double xsol_sign(double x) noexcept { return x > 0.0 ? 1.0 : -1.0; }

// The point the first call of output set, from the start t: it must have
// moved, towards tend. Reports under name and returns false otherwise.
inline bool first_xsol_ok(ZorError *fail, const char *name, double t, double tend, double xsol) noexcept {
    if (xsol == t) {
        zor::report(fail, name, ZE_XSOL_NOT_RESET, Integer{1});
        return false;
    }
    if (xsol_sign(xsol - t) != xsol_sign(tend - t)) {
        zor::report(fail, name, ZE_XSOL_SET_WRONG, t, tend, xsol);
        return false;
    }
    return true;
}

// The point call number call of output set at xold, the point it was just
// called at: it must have moved on towards tend.
inline bool later_xsol_ok(ZorError *fail, const char *name, Integer call, double xold, double tend,
                          double xsol) noexcept {
    if (xsol == xold) {
        zor::report(fail, name, ZE_XSOL_NOT_RESET, call);
        return false;
    }
    if (xsol_sign(xsol - xold) != xsol_sign(tend - xold)) {
        zor::report(fail, name, ZE_XSOL_INCONSIST, call, xold, tend, xsol);
        return false;
    }
    return true;
}

}  // namespace zor::ode
