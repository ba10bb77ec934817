// The check of a caller's gradient at a point: the slopes g.u and g.v along
// two fixed directions against forward differences of the function.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

constexpr const char *kName = "e04hcc";

// The difference quotient does not match the slope; written so that a NaN
// quotient or slope is a mismatch.
bool mismatch(double diff, double slope, double h) {
    const double e = diff - slope;
    return !(e * e < h * (1.0 + slope * slope));
}

}  // namespace

extern "C" ZOR_API void e04hcc(Integer n, Zor_ObjFun objfun, const double x[], double *objf, double g[],
                               Zor_Comm *comm, ZorError *fail) {
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    const std::size_t un = static_cast<std::size_t>(n);
    zor::Buffer<double> work(3 * un);
    if (!work.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    double *const u = work.data(), *const v = u + un, *const gt = v + un;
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
        const double gu = f06eac(n, g, 1, u, 1), gv = f06eac(n, g, 1, v, 1);
        for (Integer j = 0; j < n; ++j) u[j] = x[j] + h * u[j];
        double fu = *objf;
        if (n != 1) going = call(u, &fu, gt);  // u is zero for n = 1
        if (going) {
            const double du = (fu - *objf) / h;
            for (Integer j = 0; j < n; ++j) v[j] = x[j] + h * v[j];
            double fv = *objf;
            going = call(v, &fv, gt);
            if (going && (mismatch(du, gu, h) || mismatch((fv - *objf) / h, gv, h)))
                zor::report(fail, kName, ZE_DERIV_ERRORS);
        }
    }
    if (!going) {
        if (fail != nullptr) fail->errnum = comm->flag;
        zor::report(fail, kName, ZE_USER_STOP, comm->flag);
        return;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}
