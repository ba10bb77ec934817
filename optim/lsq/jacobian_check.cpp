// The check of a caller's Jacobian of a sum of squares at a point: the
// slope of F along two fixed directions from the Jacobian against forward
// differences of F, a failed comparison confirmed before it is reported.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/alloc.h"
#include "frame/report.h"
#include "optim/lsq/lsq_blocks.h"
#include "optim/slope_confirmation.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

constexpr const char *kName = "e04yac";

// x + h d into xt.
void step_from(Integer n, const double x[], double h, const double d[], double xt[]) {
    for (Integer j = 0; j < n; ++j) xt[j] = x[j] + h * d[j];
}

}  // namespace

extern "C" ZOR_API void e04yac(Integer m, Integer n, Zor_LsqResJacFun resfun, const double x[],
                               double fvec[], double fjac[], Integer tdj, Zor_Comm *comm,
                               ZorError *fail) {
    zor::clear_code(fail);
    if (!zor::optim::lsq_sizes_ok(fail, kName, m, n, &tdj)) return;
    // The directions, trial points, gradient at x, the point of a
    // confirmation (6n), the trial residuals (m) and Jacobian (m n).
    const std::size_t nn = static_cast<std::size_t>(n), mm = static_cast<std::size_t>(m);
    std::size_t mn = 0, total = 0;
    const bool sized = zor::size_product(mm, nn, &mn) && mn <= SIZE_MAX - 6 * nn - mm;
    if (sized) total = mn + 6 * nn + mm;
    zor::Buffer<double> work(sized ? total : 0);
    if (!sized || !work.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    double *d1 = work.data(), *d2 = d1 + nn, *x1 = d2 + nn, *x2 = x1 + nn, *g = x2 + nn;
    double *point = g + nn, *ft = point + nn, *jt = ft + mm;

    Zor_Comm own;
    if (comm == nullptr) {
        std::memset(&own, 0, sizeof own);
        own.first = TRUE;
        comm = &own;
    }
    const double h = std::sqrt(x02ajc());
    // F at a trial point, the caller's Jacobian there into jt; false on a
    // stop request.
    auto trial_value = [&](const double *at, double *value) {
        comm->flag = 2;
        comm->nf += 1;
        resfun(m, n, at, ft, jt, n, comm);
        if (comm->flag < 0) return false;
        *value = f06eac(m, ft, 1, ft, 1);
        return true;
    };
    comm->flag = 2;
    comm->nf += 1;
    resfun(m, n, x, fvec, fjac, tdj, comm);
    comm->first = FALSE;
    if (comm->flag >= 0) {
        e04hez(m, n, fvec, fjac, tdj, g);
        const double f = f06eac(m, fvec, 1, fvec, 1);
        e04hcz(n, d1, d2);
        const double gd1 = f06eac(n, d1, 1, g, 1);
        const double gd2 = f06eac(n, d2, 1, g, 1);
        step_from(n, x, h, d1, x1);
        double f1 = f;
        bool going = true;
        if (n != 1) going = trial_value(x1, &f1);  // the first direction is zero for n = 1
        if (going) {
            const double diff1 = (f1 - f) / h;
            step_from(n, x, h, d2, x2);
            double f2 = f;
            if (trial_value(x2, &f2)) {
                const double diff2 = (f2 - f) / h;
                using zor::optim::SlopeVerdict;
                // A failed comparison is confirmed along its own direction
                // before it counts (see optim/slope_confirmation.h).
                const SlopeVerdict verdict = zor::optim::check_two_directions(
                    n, x, g, h, f, {d1, diff1, gd1, f1}, {d2, diff2, gd2, f2}, point, trial_value);
                if (verdict == SlopeVerdict::differs) zor::report(fail, kName, ZE_DERIV_ERRORS);
            }
        }
    }
    if (comm->flag < 0) {
        if (fail != nullptr) fail->errnum = comm->flag;
        zor::report(fail, kName, ZE_USER_STOP, comm->flag);
        return;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}
