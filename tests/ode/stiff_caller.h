// A caller of the stiff integrator's reverse-communication driver for the
// tests: it owns the arrays of one problem, serves every request from a
// right-hand side (and a Jacobian when the problem has one), records the
// sequence of requests and lets a test act at monitor returns.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "ode/stiff_support.h"
#include "zorvane/d02.h"

namespace stiff_test {

struct StiffProblem {
    Integer n;
    std::function<void(double t, const double *y, double *g)> g;
    // J(i, j) = dg_i / dy_j into jac[i * n + j]; empty for differences.
    std::function<void(double t, const double *y, double *jac)> jac;
};

// Robertson's kinetics: y0' = -0.04 y0 + 1e4 y1 y2, y1' = 0.04 y0 - 1e4
// y1 y2 - 3e7 y1^2, y2' = 3e7 y1^2, with its Jacobian.
inline StiffProblem robertson() {
    return {3,
            [](double, const double *y, double *g) {
                g[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
                g[1] = 0.04 * y[0] - 1e4 * y[1] * y[2] - 3e7 * y[1] * y[1];
                g[2] = 3e7 * y[1] * y[1];
            },
            [](double, const double *y, double *j) {
                const double r[9] = {-0.04, 1e4 * y[2], 1e4 * y[1], 0.04, -1e4 * y[2] - 6e7 * y[1],
                                     -1e4 * y[1], 0.0,   6e7 * y[1], 0.0};
                for (int k = 0; k < 9; ++k) j[k] = r[k];
            }};
}

struct StiffOptions {
    double tcrit = 0.0, hmin = 0.0, hmax = 0.0, h0 = 0.0;
    Integer mxstep = 0;
    const char *norm = "Average";
    Integer neqmax = 0;  // 0: the problem's n
    bool analytic = true;
    Integer petzld = 0;
};

struct StiffCaller {
    StiffProblem p;
    Integer neq, neqmax;
    Arrays arr;
    Zor_StiffState s{};
    std::vector<double> y, ydot, rtol, atol;
    std::vector<Integer> inform, jacpvt;
    Integer itol = 1, imon = 0, inln = 0, ires = 0, irevcm = 0, ifail = -99, itrace = 0;
    double t = 0.0;
    std::vector<Integer> requests;
    std::vector<double> pw;
    // Acts at a request 9; may change imon, inln, rwork, neq.
    std::function<void(StiffCaller &)> monitor;
    // Acts after g was stored for a request 3 (may change ires).
    std::function<void(StiffCaller &)> on_eval;
    long guard = 2000000;

    StiffCaller(StiffProblem prob, std::vector<double> y0, double t0, double tol, StiffOptions o = {})
        : p(std::move(prob)), neq(p.n), neqmax(o.neqmax > 0 ? o.neqmax : p.n), arr(neqmax, 6), y(y0),
          ydot(static_cast<std::size_t>(neqmax), 0.0), rtol{tol}, atol{tol}, inform(12, -7), jacpvt(1, 0),
          t(t0), pw(static_cast<std::size_t>(p.n) * p.n) {
        y.resize(static_cast<std::size_t>(neqmax), 0.0);
        double con[6] = {0, 0, 0, 0, 0, 0};
        Integer f1 = -1, f2 = -1;
        d02nvc(neqmax, 6, 5, "Newton", o.petzld, con, o.tcrit, o.hmin, o.hmax, o.h0, o.mxstep, 0, o.norm,
               arr.rwork.data(), &f1);
        const bool analytic = o.analytic && static_cast<bool>(p.jac);
        d02nsc(neq, neqmax, analytic ? "Analytic" : "Numerical", nwkjac(), arr.rwork.data(), &f2);
        setup_ok = f1 == 0 && f2 == 0;
    }

    bool setup_ok = false;
    Integer nwkjac() const { return neqmax * (neqmax + 1); }
    double *rw() { return arr.rwork.data(); }
    double *resid() { return arr.resid(); }
    double *acor() { return arr.acor(); }
    Integer count(Integer code) const {
        Integer c = 0;
        for (Integer r : requests) c += r == code;
        return c;
    }

    // One entry of the driver.
    void enter(double tout, Integer itask) {
        d02nmc(neq, neqmax, &t, tout, y.data(), ydot.data(), rw(), rtol.data(), atol.data(), itol, inform.data(),
               arr.ysave.data(), 6, arr.wkjac.data(), nwkjac(), jacpvt.data(), 1, &imon, &inln, &ires, &irevcm,
               itask, itrace, &ifail, &s);
        if (irevcm != 0) requests.push_back(irevcm);
    }

    // Serves the request in irevcm (not 0).
    void serve() {
        const double tc = rw()[18];
        switch (irevcm) {
        case 1:
        case 3:
            p.g(tc, y.data(), resid());
            if (irevcm == 3 && on_eval) on_eval(*this);
            break;
        case 4: p.g(tc, y.data(), acor()); break;
        case 8: {
            p.jac(tc, y.data(), pw.data());
            const double f = rw()[15] * rw()[19];
            for (Integer j = 0; j < neq; ++j)
                for (Integer i = 0; i < neq; ++i)
                    arr.wkjac[static_cast<std::size_t>(j) * neq + i] =
                        (i == j ? 1.0 : 0.0) - f * pw[static_cast<std::size_t>(i) * neq + j];
            break;
        }
        case 9:
            if (monitor) monitor(*this);
            break;
        default: break;
        }
    }

    // A whole call from irevcm = 0; returns ifail.
    Integer run(double tout, Integer itask) {
        irevcm = 0;
        ifail = -99;
        for (long k = 0; k < guard; ++k) {
            enter(tout, itask);
            if (irevcm == 0) return ifail;
            serve();
        }
        ADD_FAILURE() << "the driver did not finish";
        return ifail;
    }
};

}  // namespace stiff_test
