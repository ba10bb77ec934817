// The simple Adams driver: one call integrates from t to tend (or to the
// first zero of g), calling the caller's output function at the points it
// chooses. It builds a private integrator record and work array for the
// call and drives the Adams core itself, serving its requests.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/report.h"
#include "ode/adams_requests.h"
#include "ode/simple_driver.h"
#include "zorvane/d02.h"

namespace {

constexpr const char *kName = "d02cjc";

// The private record: a new start with scalar tolerances, never passing
// tend, no bound on the step size, a budget of 1000 steps per stretch; one
// event function (the core needs a count of at least 1 even without g).
void prepare_record(Zor_AdamsOptions &rec, Integer neq, double t, double tend, bool events) noexcept {
    rec = Zor_AdamsOptions{};
    rec.neqf = neq;
    rec.neqg = 1;
    rec.state = Zor_NewStart;
    rec.crit = TRUE;
    rec.tcrit = tend;
    rec.max_step = 1000;
    rec.tolfac = 1.0;
    rec.tcurr = t;
    rec.setup_status = 1;
    rec.integ_status = -11111;
    Zor_AdamsStep &s = rec.step;
    s.start_code = 0;
    s.vectol = 0;
    s.one_step = FALSE;
    s.crit = TRUE;
    Zor_AdamsDriverState &d = rec.driver;
    d.events_on = events ? 1 : 0;
    d.alter_g = 1;
    d.careful_roots = 0;
}

}  // namespace

extern "C" ZOR_API void d02cjc(Integer neq, Zor_AdamsFcn fcn, double *t, double y[], double tend, double tol,
                               Zor_ErrorControl err_c, Zor_SimpleOutputFn output, Zor_SimpleEventFn g, Zor_User *user,
                               ZorError *fail) {
    zor::clear_code(fail);
    if (neq < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "neq", "1", "neq", neq);
        return;
    }
    if (!(tol > 0.0)) {
        zor::report(fail, kName, ZE_REAL_ARG_LE, "tol", "0.0", "tol", tol);
        return;
    }
    if (*t == tend) {
        zor::report(fail, kName, ZE_2_REAL_ARG_EQ, "t", *t, "tend", tend, "t", "tend");
        return;
    }
    if (!zor::ode::finite_arguments(fail, kName, *t, tend, tol)) return;
    double rtol = 0.0, atol = 0.0;
    if (!zor::ode::simple_tolerances(err_c, tol, &rtol, &atol)) {
        zor::report(fail, kName, ZE_BAD_PARAM, "err_c");
        return;
    }
    const std::size_t n = static_cast<std::size_t>(neq);
    std::size_t len = 0;
    if (!zor::size_product(21, n, &len)) len = static_cast<std::size_t>(-1) / 2;
    zor::Buffer<double> buffer(len + 8);
    if (!buffer.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    double *work = buffer.data();

    // The first output point, at the start.
    const double tstart = *t;
    double xsol = *t;
    Integer calls = 0;
    if (output != nullptr) {
        calls = 1;
        output(neq, &xsol, y, user);
        if (!zor::ode::first_xsol_ok(fail, kName, *t, tend, xsol)) return;
    } else {
        xsol = tend;
    }

    // Work array: the 21 n reals of the core, then the five event values of
    // the one event function, then the two tolerances.
    double *g_values = work + 21 * n;
    double *rtol_copy = g_values + 5;
    double *atol_copy = rtol_copy + 1;
    *rtol_copy = rtol;
    *atol_copy = atol;
    for (std::size_t i = 0; i < 5; ++i) g_values[i] = 0.0;
    Integer event_kind[1] = {0};
    Zor_AdamsOptions rec;
    prepare_record(rec, neq, *t, tend, g != nullptr);

    double prev = xsol;
    if (output != nullptr && std::fabs(xsol - *t) > std::fabs(tend - *t)) xsol = tend;

    Integer outcome = 0;
    for (;;) {
        Integer request = 0, kreq = 0;
        double treq = 0.0, gval = 0.0;
        for (;;) {
            d02qfx(&request, &treq, &kreq, gval, neq, t, y, xsol, rtol_copy, atol_copy, &outcome, work, work + n,
                   work + 2 * n, work + 3 * n, work + 4 * n, work + 5 * n, g_values, nullptr, rec.tcrit, &rec.hnext,
                   &rec.tolfac, &rec.tcurr, rec.hmax, rec.max_step, &rec.nsucc, &rec.nfail, event_kind, nullptr,
                   &rec.event_index, &rec.event_type, 1, &rec.badcomp, &rec);
            if (request < 1 || request > 12) break;
            if (zor::ode::serve_derivative_request(request, fcn, neq, treq, y, work, user)) continue;
            if (request == 9 || request == 10) {
                g_values[0] = g(neq, treq, y, user);
            } else {
                gval = g(neq, treq, y, user);  // 11, 12
            }
        }

        if (outcome == 2 || outcome == 3) {
            if (xsol == tend) {
                if (prev == tend && output != nullptr) {
                    ++calls;
                    output(neq, &xsol, y, user);
                }
                if (g != nullptr) zor::report(fail, kName, ZE_NO_SIGN_CHANGE);
                break;
            }
            const double xold = xsol;
            ++calls;
            output(neq, &xsol, y, user);
            if (!zor::ode::later_xsol_ok(fail, kName, calls, xold, tend, xsol)) break;
            prev = xsol;
            if (std::fabs(xsol - *t) > std::fabs(tend - *t)) xsol = tend;
            continue;
        }
        if (outcome >= 4 && outcome <= 6) break;  // a zero of g: t and y hold it
        if (outcome == -1 || outcome == -4) {
            // No limit on the number of steps and no stiffness judgement here: carry on.
            rec.step.start_code = 1;
            continue;
        }
        if (outcome == -2) {
            if (*t == tstart) {
                zor::report(fail, kName, ZE_TOL_TOO_SMALL, tol);
            } else {
                zor::report(fail, kName, ZE_TOL_PROGRESS, tol, *t);
            }
            break;
        }
        zor::report(fail, kName, ZE_INTERNAL_ERROR);
        break;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}
