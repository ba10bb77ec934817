// The simple BDF driver: one call integrates a stiff problem from t to tend
// (or to the first zero of g) with the reverse-communication integrator,
// serving its requests with the caller's functions, and at every monitor
// point produces the output points the step passed and looks for a change
// of sign of g over the step, locating its zero on the step's interpolant.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "frame/alloc.h"
#include "frame/report.h"
#include "ode/simple_driver.h"
#include "ode/stiff_work.h"
#include "zorvane/c05.h"
#include "zorvane/d02.h"
#include "zorvane/f01.h"
#include "zorvane/x02.h"

namespace {

namespace st = zor::ode::stiff;

constexpr const char *kName = "d02ejc";
constexpr Integer kHistoryColumns = 6;

// The integrator stopped because its local error test kept failing at the
// shortest steps it could take. That is not known to be a tolerance that
// asks too much: a solution that grows without bound ends so whatever the
// tolerance (Robertson's problem at tol 1e-3 near t = 3.7, where smaller
// tolerances pass), and so does one far from t = 0 whose tolerance needs
// steps finer than the spacing of t. The code of no further progress, with
// a text that says what happened and names both causes.
constexpr const char *kErrorTestFailedText =
    "ZE_TOL_PROGRESS:\n"
    "  The local error test failed repeatedly, also with the shortest steps\n"
    "  possible, so the function could make no further progress across the\n"
    "  integration range (the solution may grow without bound near t, or the\n"
    "  steps the accuracy needs may be finer than the spacing of t).\n"
    "  Current value of t = %12.5e.";

// The integrator stopped because its corrector kept failing (not because
// the tolerance asked too much): the code of no further progress with a
// text that says so.
constexpr const char *kCorrectorFailedText =
    "ZE_TOL_PROGRESS:\n"
    "  The corrector iteration failed to converge repeatedly, also with new\n"
    "  iteration matrices and smaller steps, so the function could make no\n"
    "  further progress across the integration range.\n"
    "  Current value of t = %12.5e.";

// The corrected interpolant of the last step at t into v; a value a rounding
// beyond tc (flag 3) is as good as one inside the step.
bool interpolate(double t, double v[], Integer neq, const double ysave[], const double acor[], double tc,
                 Integer order, double hlast, double hcur, const Zor_StiffState *state) {
    Integer iflag = 0;
    d02xkc(t, v, neq, ysave, neq, kHistoryColumns, acor, neq, tc, order, hlast, hcur, &iflag, state);
    return iflag == 0 || iflag == 3;
}

}  // namespace

extern "C" ZOR_API void d02eju(double *xsol, Zor_SimpleOutputFn output, double yi[], Integer neq,
                               const double ysave[], const double acor[], double tc, Integer order, double hlast,
                               double hcur, Integer *status, double tlo, double thi, double dir, Integer *calls,
                               double *prevx, Zor_User *user, const Zor_StiffState *state) {
    *status = Zor_MonitorOk;
    // A point up to the end of the step tc is reached when it lies at or
    // before the time the history refers to: far from t = 0 tc is only the
    // double nearest that time, and a point tc rounds to may lie beyond
    // the step, where steps finer than the spacing of t would extrapolate
    // the step's polynomial over many of their lengths.
    double origin = 0.0, elapsed = 0.0;
    st::history_time(state->step, tc, &origin, &elapsed);
    const auto reached = [&](double x) {
        if (thi != tc) return x * dir <= thi * dir;
        return st::span_less(st::span(x, origin), elapsed) * dir <= 0.0;
    };
    while (tlo * dir <= *xsol * dir && reached(*xsol)) {
        if (!interpolate(*xsol, yi, neq, ysave, acor, tc, order, hlast, hcur, state)) {
            *status = Zor_MonitorInterpFailed;
            return;
        }
        const double old = *xsol;
        *prevx = old;
        *calls += 1;
        output(neq, xsol, yi, user);
        if (*xsol == old) {
            *status = Zor_MonitorXsolNotReset;
            return;
        }
        if (*xsol * dir < old * dir) {
            *status = Zor_MonitorXsolBehind;
            return;
        }
    }
}

extern "C" ZOR_API void d02ejv(Integer neq, double tc, double y[], double hlast, double *tprev, double hcur,
                               Integer order, const double ysave[], const double acor[], double scratch[],
                               Integer *imon, double *gprev, Zor_SimpleEventFn g, Integer *status,
                               Zor_ZeroSearchState zero_state, Integer *stop, double dir, double *troot,
                               Zor_SimpleOutputFn output, Integer mode, double *xsol, Integer *calls, double *prevx,
                               Zor_User *user, const Zor_StiffState *state) {
    *status = Zor_MonitorOk;
    *stop = 0;
    if (*imon != 1) return;
    auto failed = [&](Integer cause) {
        *status = cause;
        *imon = -2;
    };
    auto outputs = [&](double tlo, double thi) {
        d02eju(xsol, output, scratch, neq, ysave, acor, tc, order, hlast, hcur, status, tlo, thi, dir, calls,
               prevx, user, state);
        if (*status != Zor_MonitorOk) *imon = -2;
    };
    if (mode == 2) {
        outputs(*tprev, tc);
        return;
    }
    if (mode != 3 && mode != 4) return;

    // The search runs over the step in the integrator's elapsed time (see
    // stiff_work.h), from e_left, the start of the step, to e_right, the
    // time it reached. Far from t = 0 a step can be finer than the spacing
    // of t, and tprev, the double nearest the time the step before ended,
    // can then lie outside the step, where its polynomial would be
    // extrapolated. g is taken at the double nearest each point, with y the
    // interpolant at the point itself; the zero returned is the double
    // nearest the zero of the step's interpolant, with y the interpolant at
    // that double. From origin 0 the times reached are doubles: the step
    // starts at tprev and every point is its own double.
    double origin = 0.0, e_right = 0.0;
    st::history_time(state->step, tc, &origin, &e_right);
    const double e_left = origin == 0.0 ? *tprev : e_right - hlast;
    const auto time_of = [&](double e) { return origin == 0.0 ? e : origin + e; };
    const auto g_at = [&](double e, double *value) {
        if (!st::corrected_at_distance(e - e_right, scratch, neq, ysave, neq, kHistoryColumns, acor, order, hlast,
                                       hcur, state)) {
            failed(Zor_MonitorInterpFailed);
            return false;
        }
        *value = g(neq, time_of(e), scratch, user);
        return true;
    };
    // The integration stops at the zero t, y the interpolant there.
    const auto stop_at = [&](double t) {
        if (!interpolate(t, scratch, neq, ysave, acor, tc, order, hlast, hcur, state)) {
            failed(Zor_MonitorInterpFailed);
            return false;
        }
        std::copy(scratch, scratch + neq, y);
        *troot = t;
        *stop = 1;
        return true;
    };

    double gl = 0.0;
    if (!g_at(e_left, &gl)) return;
    if (zor::ode::xsol_sign(gl) * *gprev <= 0.0) {
        // The zero is the left end itself.
        stop_at(time_of(e_left));
        return;
    }
    *gprev = gl;
    const double gr = g(neq, tc, y, user);
    if (zor::ode::xsol_sign(gr) * *gprev > 0.0) {
        const double tlo = *tprev;
        *tprev = tc;
        *gprev = gr;
        if (mode == 4) outputs(tlo, tc);
        return;
    }

    // The zero on s in [1, 2], s = 1 at the start of the step and s = 2 at
    // its end.
    const double left = *tprev;
    auto e_of = [&](double s) { return s * (e_right - e_left) + 2.0 * e_left - e_right; };
    double x = 1.0, yb = 2.0, fx = gl;
    zero_state[0] = gr;
    Integer ind = -1;
    ZorError inner = zor::quiet_record();
    const double tolx = 5.0 * x02ajc();
    c05azc(&x, &yb, &fx, tolx, 2, zero_state, &ind, &inner);
    while (ind == 4 && inner.code == ZE_NOERROR) {
        if (!g_at(e_of(x), &fx)) return;
        c05azc(&x, &yb, &fx, tolx, 2, zero_state, &ind, &inner);
    }
    if (ind != 0 || inner.code != ZE_NOERROR) {
        failed(Zor_MonitorZeroFailed);
        return;
    }
    const double tz = time_of(e_of(x));
    if (!stop_at(tz)) return;
    if (mode == 4) outputs(left, tz);
}

extern "C" ZOR_API void d02ejc(Integer neq, Zor_AdamsFcn fcn, Zor_SimpleJacobianFn jacobian, double *t, double y[],
                               double tend, double tol, Zor_ErrorControl err_c, Zor_SimpleOutputFn output,
                               Zor_SimpleEventFn g, Zor_User *user, ZorError *fail) {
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
    // A NaN or infinite initial value admits no first step (the integrator
    // would only fail on it later, with no better reason): refused before
    // anything is called, with the code of a start that cannot step.
    for (Integer i = 0; i < neq; ++i) {
        if (!(std::fabs(y[i]) <= std::numeric_limits<double>::max())) {
            zor::report(fail, kName, ZE_TOL_TOO_SMALL, tol);
            return;
        }
    }

    // Work array: ydot, rwork (50 slots and four vectors), the history of
    // six columns and the iteration matrix with its pivots; then the
    // caller's Jacobian, row by row.
    const std::size_t n = static_cast<std::size_t>(neq);
    std::size_t nn = 0, len = 0;
    bool sized = zor::size_product(n, n, &nn);
    sized = sized && nn <= static_cast<std::size_t>(-1) / 2 - 12 * n - 50;
    // The integrator takes the length of its matrix array as an Integer.
    if (nn + n > static_cast<std::size_t>(INT32_MAX)) sized = false;
    if (sized) len = nn + 12 * n + 50;
    zor::Buffer<double> work(sized ? len : static_cast<std::size_t>(-1) / 2);
    if (!work.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    zor::Buffer<double> jac(nn);
    if (!jac.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    double *ydot = work.data();
    double *rwork = ydot + n;
    double *ysave = ydot + 5 * n + 50;
    double *wkjac = ydot + 11 * n + 50;
    double *pw = jac.data();
    double *acor = rwork + st::acor_pos(neq);
    double *resid = rwork + st::resid_pos(neq);

    const Integer mode = output != nullptr ? (g != nullptr ? 4 : 2) : (g != nullptr ? 3 : 1);
    double xsol = *t, prevx = *t;
    Integer calls = 0;
    const double dir = tend - *t > 0.0 ? 1.0 : -1.0;
    if (output != nullptr) {
        calls = 1;
        output(neq, &xsol, y, user);
        if (!zor::ode::first_xsol_ok(fail, kName, *t, tend, xsol)) return;
    }
    double gprev = 0.0;
    if (g != nullptr) gprev = g(neq, *t, y, user);
    double tprev = *t;

    const double eps = x02ajc();
    double con[6] = {0, 0, 0, 0, 0, 0};
    Integer setup = 0;
    // The smallest step is relative to the problem's time: a rounding of a
    // rounding of the range, so that the steps of a stiff start can be as
    // short as the problem needs. The integrator keeps the time elapsed
    // since the start beside t, so the same steps are taken wherever t
    // starts (far from t = 0 they may be finer than the spacing of t), and
    // a problem rescaled in time by a power of two is solved in the same
    // steps, each scaled.
    const double hmin = eps * (eps * std::fabs(tend - *t));
    d02nvc(neq, kHistoryColumns, 5, "NEWTON", 0, con, tend, hmin, std::fabs(tend - *t), 0.0, 0, 0, "AVERAG", rwork,
           &setup);
    const Integer nwkjac = neq * (neq + 1);
    d02nsc(neq, neq, jacobian != nullptr ? "ANALYT" : "NUMERI", nwkjac, rwork, &setup);

    Zor_StiffState state{};
    Integer inform[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    Integer pivots[1] = {0};
    Integer imon = 0, inln = 0, ires = 0, irevcm = 0, ifail = 0;
    Integer status = Zor_MonitorOk;
    Zor_ZeroSearchState zero_state = {};
    const double rtol_v[1] = {rtol}, atol_v[1] = {atol};

    auto output_error_at_tend = [&]() {
        return (status == Zor_MonitorXsolNotReset || status == Zor_MonitorXsolBehind) && prevx == tend;
    };

    for (;;) {
        d02nmc(neq, neq, t, tend, y, ydot, rwork, rtol_v, atol_v, 1, inform, ysave, kHistoryColumns, wkjac, nwkjac,
               pivots, 1, &imon, &inln, &ires, &irevcm, 4, -1, &ifail, &state);
        if (irevcm == 0) break;
        const double tc = rwork[18];
        switch (irevcm) {
        case 1:
        case 3: fcn(neq, tc, y, resid, user); break;
        case 4: fcn(neq, tc, y, acor, user); break;
        case 8: {
            std::fill(pw, pw + nn, 0.0);
            jacobian(neq, tc, y, pw, user);
            f01brg(pw, 1, neq, neq, wkjac, static_cast<Integer>(nn));
            const double f = -(rwork[15] * rwork[19]);
            for (std::size_t k = 0; k < nn; ++k) wkjac[k] *= f;
            for (std::size_t i = 0; i < n; ++i) wkjac[i * n + i] += 1.0;
            break;
        }
        case 9: {
            if (mode == 1) break;
            Integer stop = 0;
            double troot = 0.0;
            d02ejv(neq, tc, y, rwork[14], &tprev, rwork[15], st::slot_integer(rwork[9]), ysave, acor, resid, &imon,
                   &gprev, g, &status, zero_state, &stop, dir, &troot, output, mode, &xsol, &calls, &prevx, user,
                   &state);
            // The call of output at tend is the last: where it leaves
            // xsol does not matter (as in the Adams driver), and the
            // integration ends at tend as it would have.
            if (output_error_at_tend()) {
                status = Zor_MonitorOk;
                if (!stop) imon = 1;
            }
            if (stop) {
                *t = troot;
                // The output points up to the zero may have failed.
                if (status == Zor_MonitorXsolNotReset) {
                    zor::report(fail, kName, ZE_XSOL_NOT_RESET, calls);
                } else if (status == Zor_MonitorXsolBehind) {
                    zor::report(fail, kName, ZE_XSOL_INCONSIST, calls, prevx, tend, xsol);
                } else if (status != Zor_MonitorOk) {
                    zor::report(fail, kName, ZE_INTERNAL_ERROR);
                }
                if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
                return;
            }
            break;
        }
        default: break;
        }
    }

    // The integrator can end the call at tend by interpolating its last
    // step, which then ended short of tend (within its allowance for the
    // rounding of tend): the output points past that step's monitor point,
    // tend the last of them, are made here. The one at tend receives the
    // solution returned, the others the step's interpolant.
    if ((ifail == 0 || ifail == 13) && (mode == 2 || mode == 4) && status == Zor_MonitorOk) {
        const double tc = rwork[18];
        while (prevx != tend && xsol * dir <= tend * dir) {
            const double old = xsol;
            if (old != tend && !interpolate(old, resid, neq, ysave, acor, tc, st::slot_integer(rwork[9]), rwork[14],
                                            rwork[15], &state)) {
                status = Zor_MonitorInterpFailed;
                break;
            }
            prevx = old;
            calls += 1;
            output(neq, &xsol, old == tend ? y : resid, user);
            if (old == tend) break;
            if (xsol == old) {
                status = Zor_MonitorXsolNotReset;
            } else if (xsol * dir < old * dir) {
                status = Zor_MonitorXsolBehind;
            }
            if (status != Zor_MonitorOk) break;
        }
    }

    auto report_monitor_failure = [&]() {
        if (status == Zor_MonitorXsolBehind) {
            zor::report(fail, kName, ZE_XSOL_INCONSIST, calls, prevx, tend, xsol);
        } else if (status == Zor_MonitorXsolNotReset) {
            zor::report(fail, kName, ZE_XSOL_NOT_RESET, calls);
        } else {
            zor::report(fail, kName, ZE_INTERNAL_ERROR);
        }
    };
    switch (ifail) {
    case 0:
    case 13:
        if (status != Zor_MonitorOk) {
            report_monitor_failure();
        } else if (g != nullptr) {
            zor::report(fail, kName, ZE_NO_SIGN_CHANGE);
        }
        break;
    case 14: zor::report(fail, kName, ZE_TOL_TOO_SMALL, tol); break;
    case 3: zor::report(fail, kName, ZE_TOL_PROGRESS, tol, *t); break;
    case 4:
    case 5: {
        char text[zor::kReportBufferSize];
        zor::format_text(text, sizeof text, ifail == 4 ? kErrorTestFailedText : kCorrectorFailedText, *t);
        p01acc(text, ZE_TOL_PROGRESS, kName, fail);
        break;
    }
    case 12: report_monitor_failure(); break;
    default: zor::report(fail, kName, ZE_INTERNAL_ERROR); break;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}
