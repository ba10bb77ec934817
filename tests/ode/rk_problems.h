// Problems with known solutions for the Runge-Kutta tests, and an
// integration from a set-up record to tend by repeated one-step calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ode/rk_support.h"
#include "support/capture.h"
#include "zorvane/d02.h"

namespace rk_test {

// Counts the calls of f made through a problem below while it is not null,
// with the points they were made at.
struct Calls {
    int n = 0;
    std::vector<double> t;
    bool saw_non_finite = false;  // some argument (t or y) was not finite
};
inline Calls *g_calls = nullptr;

inline void note(Integer neq, double t, const double y[]) {
    if (g_calls == nullptr) return;
    ++g_calls->n;
    g_calls->t.push_back(t);
    bool finite = std::isfinite(t);
    for (Integer i = 0; i < neq; ++i) finite = finite && std::isfinite(y[i]);
    if (!finite) g_calls->saw_non_finite = true;
}

// y' = -y, y(0) = 1: exp(-t).
inline void decay(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    note(neq, t, y);
    yp[0] = -y[0];
}

// y0' = y1, y1' = -y0, y(0) = (0, 1): (sin t, cos t), energy y0^2 + y1^2 = 1.
inline void oscillator(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    note(neq, t, y);
    yp[0] = y[1];
    yp[1] = -y[0];
}

// y' = y cos t, y(0) = 1: exp(sin t).
inline void cosine_growth(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    note(neq, t, y);
    yp[0] = y[0] * std::cos(t);
}

// The Kepler problem (position, velocity) of unit mass and gravity.
inline void kepler(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    note(neq, t, y);
    const double r = std::hypot(y[0], y[1]);
    const double r3 = r * r * r;
    yp[0] = y[2];
    yp[1] = y[3];
    yp[2] = -y[0] / r3;
    yp[3] = -y[1] / r3;
}

// y' = y^2, y(0) = 1: 1/(1 - t), infinite at t = 1.
inline void blow_up(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    note(neq, t, y);
    yp[0] = y[0] * y[0];
}

// Prothero-Robinson: y' = -1e4 (y - cos t) - sin t, y(0) = 1: cos t, stiff.
inline void prothero_robinson(Integer neq, double t, const double y[], double yp[], Zor_User *) {
    note(neq, t, y);
    yp[0] = -1e4 * (y[0] - std::cos(t)) - std::sin(t);
}

struct Problem {
    const char *name;
    Zor_RKUserFn f;
    double tend;
    std::vector<double> y0;
    // The solution at t (null: known only at tend, where it is y0).
    std::function<std::vector<double>(double)> exact;
};

inline std::vector<Problem> closed_form_problems() {
    const double e = 0.5;
    return {
        {"decay", decay, 5.0, {1.0}, [](double t) { return std::vector<double>{std::exp(-t)}; }},
        {"oscillator", oscillator, 20.0, {0.0, 1.0},
         [](double t) { return std::vector<double>{std::sin(t), std::cos(t)}; }},
        {"cosine", cosine_growth, 10.0, {1.0}, [](double t) { return std::vector<double>{std::exp(std::sin(t))}; }},
        // One period of an orbit of eccentricity 0.5 from its pericentre.
        {"kepler", kepler, 2.0 * M_PI, {1.0 - e, 0.0, 0.0, std::sqrt((1.0 + e) / (1.0 - e))}, nullptr},
    };
}

// d02pvc for a problem with thresholds thres (all components); the set-up
// must succeed.
inline void set_up(Record &r, const Problem &p, Zor_RK_method method, double tol, Zor_Boolean errass = FALSE,
                   double hstart = 0.0, double thres = 1.0, Zor_RK_Task task = Zor_RK_OneStep, double t0 = 0.0) {
    const Integer n = static_cast<Integer>(p.y0.size());
    std::vector<double> th(n, thres);
    ZorError e{};
    d02pvc(n, t0, p.y0.data(), p.tend, tol, th.data(), method, task, errass, hstart, r.get(), &e);
    ASSERT_EQ(e.code, ZE_NOERROR) << e.message;
}

// The result of stepping a record to tend (or to the first code that is
// not the too-many-evaluations warning).
struct Integration {
    double t = 0.0;
    std::vector<double> y, yp;
    Integer code = 0;        // the code that stopped it, 0 at tend
    int warnings = 0;        // ZW_RK_TOO_MANY reports passed over
    double worst_error = 0;  // largest |y_i - exact_i|/max(thres, |exact_i|) at the step ends
    int calls = 0;
};

inline Integration integrate(Record &r, const Problem &p, double thres = 1.0, int max_calls = 1000000) {
    const Integer n = static_cast<Integer>(p.y0.size());
    Integration out;
    out.y.assign(n, 0.0);
    out.yp.assign(n, 0.0);
    while (out.calls < max_calls) {
        ZorError e{};
        d02pdc(n, p.f, &out.t, out.y.data(), out.yp.data(), r.get(), nullptr, &e);
        ++out.calls;
        if (e.code == ZW_RK_TOO_MANY) {
            ++out.warnings;
            continue;
        }
        if (e.code != ZE_NOERROR) {
            out.code = e.code;
            break;
        }
        const std::vector<double> ex = p.exact ? p.exact(out.t) : p.y0;
        if (p.exact || out.t == p.tend) {
            for (Integer i = 0; i < n; ++i)
                out.worst_error =
                    std::max(out.worst_error, std::fabs(out.y[i] - ex[i]) / std::max(thres, std::fabs(ex[i])));
        }
        if (out.t == p.tend) break;
    }
    return out;
}

}  // namespace rk_test
