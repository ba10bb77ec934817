// A harness that runs the finite-difference core of the boundary-value
// solvers on a test problem: it lays out one real and one Integer
// workspace for the kind, n and the largest mesh m, fills them with NaN and
// junk (the core must write what it reads), and calls d02ray with the
// problem's callbacks and data.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ode/bvp_layout.h"
#include "ode/bvp_support.h"
#include "support/worst.h"
#include "zorvane/d02.h"

namespace bvp_test {

struct CoreRun {
    Model &model;
    Integer kind, n, m, np;
    double a, b, tol;
    double deleps = 0.0;
    Integer init = 0;
    Integer status = -1;
    zor::ode::BvpLayout L{};
    std::vector<double> rw, x, y, est, ga, gb, fbuf, gbuf;
    std::vector<Integer> iw;
    zor::ode::BvpSections s{};
    bool use_jaceps = true;  // kind 3 with continuation: pass jaceps and jacgep

    CoreRun(Model &model_, Integer kind_, Integer m_, Integer np_, double a_, double b_, double tol_)
        : model(model_), kind(kind_), n(model_.n), m(m_), np(np_), a(a_), b(b_), tol(tol_) {
        EXPECT_TRUE(zor::ode::bvp_layout(kind, n, m, &L));
        rw.assign(L.lw, std::numeric_limits<double>::quiet_NaN());
        iw.assign(L.liw, -7);
        s = zor::ode::bvp_sections(L, kind, rw.data(), iw.data());
        x.assign(m, std::numeric_limits<double>::quiet_NaN());
        y.assign(static_cast<std::size_t>(n) * m, std::numeric_limits<double>::quiet_NaN());
        est.assign(n, -1.0);
        ga.assign(n * n, std::numeric_limits<double>::quiet_NaN());
        gb = ga;
        if (kind == zor::ode::kBvpLinear) ga = model.c, gb = model.d;
        fbuf.assign(n * n, std::numeric_limits<double>::quiet_NaN());
        gbuf.assign(n, std::numeric_limits<double>::quiet_NaN());
    }

    double &Y(Integer j, Integer i) { return y[static_cast<std::size_t>(j) * m + i]; }  // from 0

    // The caller's mesh (equispaced unless given) and approximation.
    void given(const std::vector<double> &mesh, void (*start)(double, double *) = nullptr) {
        init = 1;
        np = static_cast<Integer>(mesh.size());
        std::copy(mesh.begin(), mesh.end(), x.begin());
        std::vector<double> v(n, 0.0);
        for (Integer i = 0; i < np; ++i) {
            if (start != nullptr) start(x[i], v.data());
            for (Integer j = 0; j < n; ++j) Y(j, i) = v[j];
        }
    }

    void run() {
        Integer nbig = n * m, n2 = 2 * n;
        const bool eps3 = kind == 3 && use_jaceps;
        d02ray(n, m, &np, model.p, model.q, &nbig, &n2, &a, &b, tol, x.data(), y.data(), n, est.data(), cb_fcnk,
               cb_g, cb_fcn, kind == 1 ? cb_fcnf : nullptr, kind == 1 ? cb_fcng : nullptr, cb_jacobf, cb_jacobg,
               eps3 ? cb_jaceps : nullptr, eps3 ? cb_jacgep : nullptr, fbuf.data(), gbuf.data(), ga.data(),
               gb.data(), model.gam.data(), model.u.data(), model.v.data(), s.bcres, s.monitor, s.diagblk,
               s.coupblk, s.border, s.rhs, s.defect, s.fval, s.hmesh, s.corr, s.grad, s.factwk, s.solvewk, s.dyinc,
               s.yscale, s.colperm, s.rowperm, s.nadd, s.permwk, &deleps, 0, 0, init, &kind, s.igrp, 2 * n + 1,
               s.irow, s.icolp, n + 1, &status, user_of(model));
    }

    // The largest error of every component against the exact solution.
    std::vector<double> errors() {
        std::vector<double> worst(n, 0.0), v(n);
        for (Integer i = 0; i < np; ++i) {
            model.exact(x[i], v.data());
            for (Integer j = 0; j < n; ++j) worst[j] = zor::test::worst(worst[j], std::fabs(Y(j, i) - v[j]));
        }
        return worst;
    }
    double max_error() {
        const std::vector<double> e = errors();
        return *std::max_element(e.begin(), e.end());
    }
};

}  // namespace bvp_test
