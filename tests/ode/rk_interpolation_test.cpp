// Interpolation within the last step of the Runge-Kutta suite: the forms of
// the two pairs against independent values (the cubic Hermite polynomial in
// its basis form, closed-form solutions), their order, the reuse of the
// coefficients and extra stages within a step, the workspace, and the
// refusals that depend on the arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ode/rk_problems.h"
#include "support/capture.h"
#include "support/worst.h"
#include "zorvane/d02.h"

namespace {

using rk_test::Problem;
using rk_test::Record;

struct Interp {
    Integer code;
    std::vector<double> y, yp;
};

Interp interp(Record &r, Zor_RKUserFn f, Integer neq, double twant, Zor_RK_Request req = Zor_SolDer,
              Integer nwant = -1) {
    if (nwant < 0) nwant = neq;
    Interp out{0, std::vector<double>(std::max<Integer>(nwant, 1), -99.0),
               std::vector<double>(std::max<Integer>(nwant, 1), -99.0)};
    ZorError e{};
    d02pxc(neq, twant, req, nwant, out.y.data(), out.yp.data(), f, r.get(), nullptr, &e);
    out.code = e.code;
    return out;
}

double step(Record &r, Zor_RKUserFn f, Integer neq) {
    double t;
    std::vector<double> y(neq), yp(neq);
    ZorError e{};
    d02pdc(neq, f, &t, y.data(), yp.data(), r.get(), nullptr, &e);
    EXPECT_EQ(e.code, ZE_NOERROR) << e.message;
    return t;
}

// The 3(2) interpolant is the cubic Hermite polynomial of the step's end
// values; here in its basis form, h00 y0 + h10 h y0' + h01 y1 + h11 h y1'
// with s = (t - t_old)/h. Value and derivative agree to rounding across
// the step and beyond it; at t the value is y exactly.
TEST(RkInterpolation, CubicHermiteOfTheSmallPair) {
    Record r;
    const Problem p = rk_test::closed_form_problems()[3];  // Kepler, 4 components
    rk_test::set_up(r, p, Zor_RK_2_3, 1e-4);
    for (int k = 0; k < 5; ++k) step(r, p.f, 4);
    const Zor_RKStepState &st = r->step_state;
    const double h = st.h_old;
    const double *y1 = r.at(r->index.ix_y), *yp1 = r.at(r->index.ix_yp);
    const double *y0 = r.at(r->index.ix_yold), *yp0 = r.at(r->ix_ypold);
    for (const double s : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0, 1.3, -0.2}) {
        const double tw = st.t_old + s * h;
        const Interp got = interp(r, p.f, 4, s == 1.0 ? st.t : tw);
        ASSERT_EQ(got.code, ZE_NOERROR);
        const double h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
        const double h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
        const double d00 = 6 * s * s - 6 * s, d10 = 3 * s * s - 4 * s + 1;
        const double d01 = -6 * s * s + 6 * s, d11 = 3 * s * s - 2 * s;
        for (int i = 0; i < 4; ++i) {
            const double v = h00 * y0[i] + h10 * h * yp0[i] + h01 * y1[i] + h11 * h * yp1[i];
            const double dv = (d00 * y0[i] + d01 * y1[i]) / h + d10 * yp0[i] + d11 * yp1[i];
            const double scale = std::fabs(y0[i]) + std::fabs(y1[i]) + std::fabs(h * yp0[i]) + 1e-300;
            EXPECT_NEAR(got.y[i], v, 8e-16 * scale) << "s " << s << " i " << i;
            EXPECT_NEAR(got.yp[i], dv, 8e-16 * scale / std::fabs(h) + 8e-16 * std::fabs(yp1[i]))
                << "s " << s << " i " << i;
            if (s == 1.0) {
                EXPECT_EQ(got.y[i], y1[i]);
            }
        }
    }
}

// One step of size h (tend = h, the caller's step h): the interpolant's
// error at the step's midpoint on y' = -y falls like h^4 for the 3(2) pair
// and like h^6 for the 5(4) pair as h halves.
TEST(RkInterpolation, OrderAtTheMidpoint) {
    struct Case {
        Zor_RK_method m;
        double order;
    };
    for (const Case c : {Case{Zor_RK_2_3, 4.0}, Case{Zor_RK_4_5, 6.0}}) {
        std::vector<double> err;
        for (double h = 0.2; h > 0.02; h /= 2) {
            Record r;
            const Problem p{"decay", rk_test::decay, h, {1.0}, nullptr};
            rk_test::set_up(r, p, c.m, 1e-2, FALSE, h);
            ASSERT_EQ(step(r, p.f, 1), h);
            const Interp got = interp(r, p.f, 1, h / 2);
            ASSERT_EQ(got.code, ZE_NOERROR);
            err.push_back(std::fabs(got.y[0] - std::exp(-h / 2)));
        }
        for (std::size_t k = 1; k < err.size(); ++k) {
            const double rate = std::log2(err[k - 1] / err[k]);
            EXPECT_NEAR(rate, c.order, 0.3) << "method " << c.m << " halving " << k << " errors " << err[k - 1] << " " << err[k];
        }
    }
}

// Through whole integrations with the 5(4) pair, the interpolant between
// the step ends is about as accurate as the steps themselves; its
// derivative likewise. Weighted errors, thresholds 1, against the closed
// forms.
TEST(RkInterpolation, InsideTheStepsOfAnIntegration) {
    for (const Problem &p : rk_test::closed_form_problems()) {
        if (!p.exact) continue;
        for (const double tol : {1e-4, 1e-7, 1e-10}) {
            SCOPED_TRACE(testing::Message() << p.name << " tol " << tol);
            Record r;
            rk_test::set_up(r, p, Zor_RK_4_5, tol);
            const Integer n = static_cast<Integer>(p.y0.size());
            double t = 0.0, at_ends = 0.0, inside = 0.0;
            while (t != p.tend) {
                t = step(r, p.f, n);
                const std::vector<double> ex_end = p.exact(t);
                for (Integer i = 0; i < n; ++i)
                    at_ends = zor::test::worst(at_ends, std::fabs(r.at(r->index.ix_y)[i] - ex_end[i]) /
                                                    std::max(1.0, std::fabs(ex_end[i])));
                for (const double s : {0.2, 0.5, 0.8}) {
                    const double tw = r->step_state.t_old + s * r->step_state.h_old;
                    const Interp got = interp(r, p.f, n, tw);
                    ASSERT_EQ(got.code, ZE_NOERROR);
                    const std::vector<double> ex = p.exact(tw);
                    for (Integer i = 0; i < n; ++i)
                        inside = zor::test::worst(inside, std::fabs(got.y[i] - ex[i]) / std::max(1.0, std::fabs(ex[i])));
                }
            }
            EXPECT_LE(inside, 2.0 * at_ends + tol);  // measured: at most 1.5 times
            EXPECT_LE(inside, 60.0 * tol);
        }
    }
}

// The 5(4) pair pays its three extra evaluations on the first call after a
// step only; a second call with a larger nwant grows the workspace and
// re-forms the coefficients from the kept stages, without evaluating f, and
// gives what a first call with that nwant gives. The ends of the step come
// back: y exactly at t, the start values at t_old to the rounding of
// coefficients of size 100 (the derivative divided by h besides).
TEST(RkInterpolation, ExtraStagesOncePerStep) {
    const Problem p = rk_test::closed_form_problems()[3];  // Kepler
    Record a, b;
    rk_test::set_up(a, p, Zor_RK_4_5, 1e-6);
    rk_test::set_up(b, p, Zor_RK_4_5, 1e-6);
    for (int k = 0; k < 3; ++k) {
        step(a, p.f, 4);
        step(b, p.f, 4);
    }
    const double tw = a->step_state.t_old + 0.3 * a->step_state.h_old;
    const Integer evals = a->step_state.n_eval;
    EXPECT_EQ(a->call_state[5], -2);
    const Interp one = interp(a, p.f, 4, tw, Zor_SolDer, 1);
    ASSERT_EQ(one.code, ZE_NOERROR);
    EXPECT_EQ(a->step_state.n_eval, evals + 3);
    EXPECT_EQ(a->stat_n_eval, evals + 3);  // the statistics follow
    EXPECT_EQ(a->interp_work_len, 1);
    EXPECT_EQ(a->interp_coef_offset, 4);
    EXPECT_EQ(a->interp_stages_done, FALSE);
    const Interp four = interp(a, p.f, 4, tw);
    ASSERT_EQ(four.code, ZE_NOERROR);
    EXPECT_EQ(a->step_state.n_eval, evals + 3);
    EXPECT_EQ(a->interp_work_len, 4);
    EXPECT_EQ(a->interp_nwant, 4);
    EXPECT_EQ(a->interp_stages_done, TRUE);
    const Interp fresh = interp(b, p.f, 4, tw);
    EXPECT_EQ(four.y, fresh.y);
    EXPECT_EQ(four.yp, fresh.yp);
    EXPECT_EQ(one.y[0], four.y[0]);
    // A smaller nwant keeps the block.
    const double *block = a->interp_work;
    EXPECT_EQ(interp(a, p.f, 4, tw, Zor_Sol, 2).code, ZE_NOERROR);
    EXPECT_EQ(a->interp_work, block);
    EXPECT_EQ(a->interp_work_len, 4);

    const Interp end = interp(a, p.f, 4, a->step_state.t);
    const Interp start = interp(a, p.f, 4, a->step_state.t_old);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(end.y[i], a.at(a->index.ix_y)[i]);
        // Tolerances from the record's values, the reference side here.
        EXPECT_NEAR(end.yp[i], a.at(a->index.ix_yp)[i], 1e-15 * (1 + std::fabs(a.at(a->index.ix_yp)[i])));
        EXPECT_NEAR(start.y[i], a.at(a->index.ix_yold)[i], 1e-14 * (1 + std::fabs(a.at(a->index.ix_yold)[i])));
        EXPECT_NEAR(start.yp[i], a.at(a->ix_ypold)[i], 1e-12 * (1 + std::fabs(a.at(a->ix_ypold)[i])));
    }
    EXPECT_EQ(a->step_state.n_eval, evals + 3);

    // The next step makes the interpolant stale: three evaluations again.
    step(a, p.f, 4);
    const Integer after = a->step_state.n_eval;
    EXPECT_EQ(interp(a, p.f, 4, a->step_state.t).code, ZE_NOERROR);
    EXPECT_EQ(a->step_state.n_eval, after + 3);
}

// Zor_Der leaves ywant alone and Zor_Sol leaves ypwant alone; only nwant
// components are written.
TEST(RkInterpolation, OnlyWhatWasAskedFor) {
    for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5}) {
        Record r;
        const Problem p = rk_test::closed_form_problems()[1];  // oscillator
        rk_test::set_up(r, p, m, 1e-6);
        step(r, p.f, 2);
        const double tw = r->step_state.t_old + 0.5 * r->step_state.h_old;
        std::vector<double> y(2, -7.0), yp(2, -7.0);
        d02pxc(2, tw, Zor_Der, 2, y.data(), yp.data(), p.f, r.get(), nullptr, nullptr);
        EXPECT_EQ(y, std::vector<double>(2, -7.0));
        EXPECT_NEAR(yp[0], std::cos(tw), 1e-5);
        yp.assign(2, -7.0);
        d02pxc(2, tw, Zor_Sol, 1, y.data(), yp.data(), p.f, r.get(), nullptr, nullptr);
        EXPECT_EQ(yp, std::vector<double>(2, -7.0));
        EXPECT_NEAR(y[0], std::sin(tw), 1e-6);
        EXPECT_EQ(y[1], -7.0);
    }
}

// Refusals that depend on the arguments, and the workspace's failures.
TEST(RkInterpolation, Refusals) {
    struct Case {
        const char *what;
        Zor_RK_method m;
        Integer neq, reqest, nwant;
        Integer code;
        const char *text;
    };
    const std::vector<Case> table = {
        {"neq", Zor_RK_4_5, 3, 2, 1, ZE_NEQ,
         "ZE_NEQ:\n  The value of neq supplied is not the same as\n  that given to the setup function "
         "zor_ode_ivp_rk_setup(d02pvc).\n  neq = 3 but the value given to d02pvc was 2."},
        {"reqest", Zor_RK_4_5, 2, 3, 1, ZE_BAD_PARAM, "ZE_BAD_PARAM:\n  On entry parameter reqest had an illegal value."},
        {"nwant above neq", Zor_RK_4_5, 2, 0, 3, ZE_2_INT_ARG_GT,
         "ZE_2_INT_ARG_GT:\n  On entry nwant =  3 while neq =  2.\n  These parameters must satisfy nwant <= neq"},
        {"nwant zero", Zor_RK_2_3, 2, 1, 0, ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, nwant must not be less than 1: nwant = 0."},
        {"no interpolant", Zor_RK_7_8, 2, 2, 2, ZE_RK_PX_METHOD, nullptr},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.what);
        Record r;
        const Problem p = rk_test::closed_form_problems()[1];
        rk_test::set_up(r, p, c.m, 1e-6);
        step(r, p.f, 2);
        zor::test::Recorder rec;
        std::vector<double> y(3, -7.0), yp(3, -7.0);
        d02pxc(c.neq, 0.01, c.reqest, c.nwant, y.data(), yp.data(), p.f, r.get(), nullptr, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "d02pxc");
        EXPECT_EQ(rec.record().code, c.code);
        if (c.text != nullptr) {
            EXPECT_STREQ(rec.record().message, c.text);
        }
        EXPECT_EQ(y, std::vector<double>(3, -7.0));
        EXPECT_EQ(r->call_state[5], 1);
        EXPECT_EQ(interp(r, p.f, 2, 0.01).code, ZE_PREV_CALL);
    }
}

TEST(RkInterpolation, WorkspaceFailures) {
    const Problem p = rk_test::closed_form_problems()[1];
    {
        Record r;
        rk_test::set_up(r, p, Zor_RK_4_5, 1e-6);
        step(r, p.f, 2);
        zor::test::Recorder rec;
        std::vector<double> y(2), yp(2);
        {
            zor::test::AllocationFailure first(1);
            d02pxc(2, 0.01, Zor_SolDer, 2, y.data(), yp.data(), p.f, r.get(), nullptr, rec.fail());
        }
        EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
        EXPECT_EQ(r->interp_work, nullptr);
        EXPECT_EQ(r->interp_work_len, 0);
        EXPECT_EQ(r->call_state[5], 1);
    }
    for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5}) {
        Record r;
        rk_test::set_up(r, p, m, 1e-6);
        step(r, p.f, 2);
        ASSERT_EQ(interp(r, p.f, 2, 0.01, Zor_Sol, 1).code, ZE_NOERROR);
        const double *block = r->interp_work;
        ASSERT_NE(block, nullptr);
        zor::test::Recorder rec;
        std::vector<double> y(2), yp(2);
        {
            zor::test::AllocationFailure first(1);
            d02pxc(2, 0.01, Zor_SolDer, 2, y.data(), yp.data(), p.f, r.get(), nullptr, rec.fail());
        }
        EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
        EXPECT_EQ(r->interp_work, block);  // the old block stays, with its length
        EXPECT_EQ(r->interp_work_len, 1);
    }
}

}  // namespace
