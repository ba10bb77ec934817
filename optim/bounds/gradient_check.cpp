// The check of a caller's gradient at a point: the slopes g.u and g.v along
// two fixed directions against forward differences of the function, a
// failed comparison confirmed before it is reported; within bounds for the
// check the minimiser with first derivatives makes at its start.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "frame/alloc.h"
#include "frame/report.h"
#include "optim/bounds/bound_kernels.h"
#include "optim/slope_confirmation.h"
#include "optim/unconstrained/gradient_check.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

constexpr const char *kName = "e04hcc";

}  // namespace

namespace zor::optim {

void bounded_gradient_check(Integer n, Zor_ObjFun objfun, const double x[], double *objf, double g[],
                            Zor_Comm *comm, const double bl[], const double bu[], ZorError *fail) {
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    const std::size_t un = static_cast<std::size_t>(n);
    // The directions u and v, the trial points along them, the gradient
    // area of the evaluations there, and the point of a confirmation.
    zor::Buffer<double> work(6 * un);
    if (!work.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    double *const u = work.data(), *const v = u + un, *const xu = v + un, *const xv = xu + un;
    double *const grad = xv + un, *const point = grad + un;
    Zor_Comm own;
    if (comm == nullptr) {
        std::memset(&own, 0, sizeof own);
        own.first = TRUE;
        comm = &own;
    }
    const double h = std::sqrt(x02ajc());
    auto call = [&](const double *at, double *value, double *grad) {
        comm->flag = 2;
        comm->nf += 1;
        objfun(n, at, value, grad, comm);
        return comm->flag >= 0;
    };
    bool going = call(x, objf, g);
    comm->first = FALSE;
    if (going) {
        e04hcz(n, u, v);
        // Within bounds each element is kept where x_j plus it stays inside
        // (so x + s d does for s in [0, 1]), else fitted to them; a
        // confirmation's tables stay within the room left on either side.
        zor::optim::SlopeRoom room_u, room_v;
        if (bl != nullptr) {
            for (double *d : {u, v})
                for (Integer j = 0; j < n; ++j)
                    if (fixed_bounds(bl[j], bu[j]))
                        d[j] = 0.0;
                    else if (!element_fits(d[j], bl[j], bu[j], x[j], kInfiniteBound))
                        d[j] = box_element(d[j], bl[j], bu[j], x[j], kInfiniteBound);
            room_u = fitted_room(n, x, u, bl, bu, kInfiniteBound);
            room_v = fitted_room(n, x, v, bl, bu, kInfiniteBound);
        }
        const double gu = f06eac(n, g, 1, u, 1), gv = f06eac(n, g, 1, v, 1);
        for (Integer j = 0; j < n; ++j) xu[j] = x[j] + h * u[j];
        double fu = *objf;
        if (n != 1) going = call(xu, &fu, grad);  // for n = 1 u is zero: its trial point is x itself
        if (going) {
            const double du = (fu - *objf) / h;
            for (Integer j = 0; j < n; ++j) xv[j] = x[j] + h * v[j];
            double fv = *objf;
            going = call(xv, &fv, grad);
            if (going) {
                const double dv = (fv - *objf) / h;
                using zor::optim::SlopeVerdict;
                // A failed comparison is confirmed along its own direction
                // before it counts (see optim/slope_confirmation.h).
                auto value = [&](const double *at, double *f) { return call(at, f, grad); };
                const SlopeVerdict verdict = zor::optim::check_two_directions(
                    n, x, g, h, *objf, {u, du, gu, fu, room_u}, {v, dv, gv, fv, room_v}, point, value);
                if (verdict == SlopeVerdict::stopped) going = false;
                if (verdict == SlopeVerdict::differs) zor::report(fail, kName, ZE_DERIV_ERRORS);
            }
        }
    }
    if (!going) {
        if (fail != nullptr) fail->errnum = comm->flag;
        zor::report(fail, kName, ZE_USER_STOP, comm->flag);
        return;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}

}  // namespace zor::optim

extern "C" ZOR_API void e04hcc(Integer n, Zor_ObjFun objfun, const double x[], double *objf, double g[],
                               Zor_Comm *comm, ZorError *fail) {
    zor::optim::bounded_gradient_check(n, objfun, x, objf, g, comm, nullptr, nullptr, fail);
}
