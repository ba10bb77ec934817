// One attempted step of the Runge-Kutta pairs, driven from a set-up record:
// against scipy's 3(2) tableau, the orders of the three pairs on problems
// with known solutions, the early error estimate of the 5(4) pair, the
// stage at tend, the on-scale test of the first step and the secondary
// integration.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ode/rk_support.h"
#include "support/reference_table.h"
#include "zorvane/d02.h"

namespace {

using rk_test::Record;

// The problems, each with the number of times f was called and the last
// points it was called at.
struct Calls {
    int n = 0;
    std::vector<double> t;
};

Calls *g_calls = nullptr;

void note(double t) {
    if (g_calls != nullptr) ++g_calls->n, g_calls->t.push_back(t);
}

void oscillator(Integer, double t, const double y[], double yp[], Zor_User *) {
    note(t);
    yp[0] = y[1];
    yp[1] = -y[0] + t * std::cos(y[1]);
}

void decay(Integer, double t, const double y[], double yp[], Zor_User *) {
    note(t);
    yp[0] = -y[0];
}

void cosine_growth(Integer, double t, const double y[], double yp[], Zor_User *) {
    note(t);
    yp[0] = y[0] * std::cos(t);
}

void stiff(Integer, double t, const double y[], double yp[], Zor_User *) {
    note(t);
    yp[0] = -1000.0 * y[0];
}

// y' = 1 + t + t^2 + t^3 and y' = t^4, components 0 and 1.
void polynomial(Integer, double t, const double y[], double yp[], Zor_User *) {
    (void)y;
    note(t);
    yp[0] = 1.0 + t + t * t + t * t * t;
    yp[1] = t * t * t * t;
}

// A record set up for method over [t0, tend] with y = y0 and thresholds 1.
void set_up(Record &r, Zor_RK_method method, Integer neq, double t0, double tend, const double *y0,
            double tol = 1e-4) {
    std::vector<double> thres(neq, 1.0);
    ZorError e{};
    d02pvc(neq, t0, y0, tend, tol, thres.data(), method, Zor_RK_OneStep, FALSE, 0.0, r.get(), &e);
    ASSERT_EQ(e.code, ZE_NOERROR) << e.message;
}

struct Attempt {
    double h, err;
    Zor_Boolean first_phase;
};

// One attempt from the record's current y at t with step h, the derivative
// at the start evaluated here; the new solution lands in the scratch vector.
// d02pdz takes t as the time elapsed since the record's start.
Attempt attempt(Record &r, Zor_RKUserFn f, double t, double h, double tol, double hmin = 0.0,
                Zor_Boolean first_phase = FALSE, Zor_Boolean main = TRUE) {
    const Zor_RKWorkIndex &ix = r->index;
    const Integer n = r->problem.neq;
    f(n, t, r.at(ix.ix_y), r.at(ix.ix_yp), nullptr);
    if (main == FALSE) {
        for (Integer i = 0; i < n; ++i) r.at(ix.ix_weight)[i] = 1.0;
    }
    Attempt a{h, -1.0, first_phase};
    d02pdz(f, n, t - r->t_origin, r.at(ix.ix_y), r.at(ix.ix_yp), r.at(ix.ix_stages), tol, &a.h, r.at(ix.ix_weight),
           r.at(ix.ix_scratch), r.at(ix.ix_errest), &a.err, main, hmin, r.at(ix.ix_thres), &a.first_phase,
           r.get(), nullptr);
    return a;
}

TEST(RkStepAttempt, ThreeTwoAgainstScipy) {
    int rows = 0;
    for (const auto &row : zor::test::read_reference_table("rk23_reference.txt")) {
        if (row.text(0) != "attempt") continue;
        ++rows;
        const double t = row.real(1), h = row.real(2);
        const double y0[2] = {row.real(3), row.real(4)};
        Record r;
        set_up(r, Zor_RK_2_3, 2, t, t + 10 * h, y0);
        const Attempt a = attempt(r, oscillator, t, h, 1e-4);
        EXPECT_EQ(a.h, h);
        const double *ynew = r.at(r->index.ix_scratch), *errest = r.at(r->index.ix_errest);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(ynew[i], row.real(5 + i), 4e-16 * std::fabs(row.real(5 + i))) << row.line;
            // scipy's h E.K is our estimate with the opposite sign.
            // The estimate is a difference of nearly equal sums: compare at
            // the rounding level of h K, not of the estimate itself.
            EXPECT_NEAR(errest[i], -row.real(7 + i), 4e-16 * std::fabs(h) * 4) << row.line;
        }
        // Weights from the start and the new solution, thresholds 1.
        double err = 0.0;
        for (int i = 0; i < 2; ++i) {
            const double w = std::max(1.0, (std::fabs(y0[i]) + std::fabs(ynew[i])) / 2);
            EXPECT_EQ(r.at(r->index.ix_weight)[i], w);
            err = std::max(err, std::fabs(errest[i] / w));
        }
        EXPECT_EQ(a.err, err);
        // Three evaluations besides the one at the start: the last stage is
        // the derivative at the new point.
        EXPECT_EQ(r->step_state.n_eval, 3);
        double fnew[2];
        oscillator(2, t + h, ynew, fnew, nullptr);
        const double *k4 = r.at(r->index.ix_stages) + 2 * (r->consts.last_slot - 1);
        EXPECT_EQ(k4[0], fnew[0]);
        EXPECT_EQ(k4[1], fnew[1]);
    }
    EXPECT_EQ(rows, 3);
}

// Fixed steps over [0, 1]: the global error of the propagated formula falls
// like h^p and the largest local error estimate like h^(q+1), q the lower
// order. (The 8(7) pair reaches rounding level on y' = -y before its
// errors settle to their asymptotic ratio.)
TEST(RkStepAttempt, OrdersOfThePairs) {
    struct Case {
        Zor_RK_method method;
        Zor_RKUserFn f;
        double (*exact)(double);
        int p, q, steps;
    };
    const Case cases[] = {
        {Zor_RK_2_3, decay, [](double t) { return std::exp(-t); }, 3, 2, 32},
        {Zor_RK_2_3, cosine_growth, [](double t) { return std::exp(std::sin(t)); }, 3, 2, 32},
        {Zor_RK_4_5, decay, [](double t) { return std::exp(-t); }, 5, 4, 16},
        {Zor_RK_4_5, cosine_growth, [](double t) { return std::exp(std::sin(t)); }, 5, 4, 16},
        {Zor_RK_7_8, cosine_growth, [](double t) { return std::exp(std::sin(t)); }, 8, 7, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " p " << c.p);
        double global[2], local[2];
        for (int pass = 0; pass < 2; ++pass) {
            const int steps = c.steps << pass;
            const double h = 1.0 / steps;
            const double one = 1.0;
            Record r;
            set_up(r, c.method, 1, 0.0, 1.0, &one, 1e-2);
            double y = 1.0, largest_estimate = 0.0;
            for (int k = 0; k < steps; ++k) {
                r.at(r->index.ix_y)[0] = y;
                attempt(r, c.f, k * h, h, 1.0);
                y = r.at(r->index.ix_scratch)[0];
                largest_estimate = std::max(largest_estimate, std::fabs(r.at(r->index.ix_errest)[0]));
            }
            global[pass] = std::fabs(y - c.exact(1.0));
            local[pass] = largest_estimate;
        }
        EXPECT_NEAR(std::log2(global[0] / global[1]), c.p, 0.3);
        EXPECT_NEAR(std::log2(local[0] / local[1]), c.q + 1, 0.3);
    }
}

// The 5(4) pair stops an attempt whose early estimate already exceeds tol
// after five evaluations, before stages 7 and 8.
TEST(RkStepAttempt, EarlyEstimateOfTheFiveFourPair) {
    const double one = 1.0;
    for (const double h : {3.0, 0.01}) {
        Record r;
        set_up(r, Zor_RK_4_5, 1, 0.0, 10.0, &one);
        Calls calls;
        g_calls = &calls;
        const Attempt a = attempt(r, decay, 0.0, h, 1e-6);
        g_calls = nullptr;
        const bool fails = h > 1.0;
        EXPECT_EQ(r->step_state.n_eval, fails ? 5 : 7) << h;
        EXPECT_EQ(a.err > 1e-6, fails) << h;
        if (fails) {
            // The estimate, and the argument of stage 7 in ynew.
            double k[7];
            k[0] = -1.0;
            const double *slots = r.at(r->index.ix_stages);
            for (int j = 2; j <= 6; ++j) k[j - 1] = slots[j - 2];
            const double *e = r->coeffs.e;
            const double s = e[0] * k[0] + e[2] * k[2] + e[3] * k[3] + e[4] * k[4] + e[5] * k[5];
            const double arg = r.at(r->index.ix_scratch)[0];
            const double err = h * std::fabs(s) / std::max(1.0, (std::fabs(arg) + 1.0) / 2);
            EXPECT_NEAR(a.err, err, 1e-15 * err);
            double sum = 0.0;
            for (int j = 1; j <= 6; ++j) sum += r->coeffs.a[6][j - 1] * k[j - 1];
            EXPECT_NEAR(arg, 1.0 + h * sum, 1e-15);
        }
    }
}

// The early estimate is a difference of fourth-order formulas: it vanishes
// for y' = a cubic in t, and not for a quartic.
TEST(RkStepAttempt, EarlyEstimateOnPolynomials) {
    const double zero[2] = {0.0, 0.0};
    Record r;
    set_up(r, Zor_RK_4_5, 2, 0.0, 10.0, zero);
    const Zor_RKWorkIndex &ix = r->index;
    attempt(r, polynomial, 0.5, 0.5, 1.0);
    const double *stages = r.at(ix.ix_stages);
    const double yp[2] = {1.875, 0.0625};
    const double weights[2] = {1.0, 1.0};
    double err[2];
    for (int i = 0; i < 2; ++i) {
        // One component at a time: the other's derivatives zeroed out.
        double slots[2 * 7] = {};
        for (int m = 0; m < 7; ++m) slots[2 * m + i] = stages[2 * m + i];
        double ypi[2] = {};
        ypi[i] = yp[i];
        d02pdx(2, zero, ypi, 0.5, zero, slots, r.at(ix.ix_thres), &err[i], FALSE, weights, &r->coeffs);
    }
    EXPECT_LT(err[0], 1e-14);
    // For t^4 from t = 0.5 only the quartic term of the stages survives.
    double quartic = 0.0;
    for (int j = 0; j < 6; ++j) quartic += r->coeffs.e[j] * std::pow(r->coeffs.c[j], 4);
    EXPECT_NEAR(err[1], 0.5 * 0.0625 * std::fabs(quartic), 1e-14);
    EXPECT_GT(err[1], 1e-7);
}

// With at_tend set, a stage at c = 1 is evaluated at tend exactly, not at
// t + h (which rounds elsewhere).
TEST(RkStepAttempt, StageAtTend) {
    const double t = 0.2, tend = 0.9;
    const double h = tend - t;
    ASSERT_NE(t + 1.0 * h, tend);
    for (Zor_RK_method m : {Zor_RK_2_3, Zor_RK_4_5, Zor_RK_7_8}) {
        for (Zor_Boolean at_tend : {FALSE, TRUE}) {
            const double one = 1.0;
            Record r;
            set_up(r, m, 1, t, tend, &one);
            r->step_state.at_tend = at_tend;
            Calls calls;
            g_calls = &calls;
            attempt(r, decay, t, h, 1e10);
            g_calls = nullptr;
            int at_one = 0;
            for (Integer k = 2; k <= r->coeffs.n_stages; ++k) {
                if (r->coeffs.c[k - 1] != 1.0) continue;
                ++at_one;
                EXPECT_EQ(calls.t[k - 1], at_tend ? tend : t + h) << m << " stage " << k;
            }
            EXPECT_EQ(at_one, m == Zor_RK_2_3 ? 1 : 2);
        }
    }
}

// The on-scale test of the first step on y' = -1000 y: a step far beyond
// the stability region is cut before the attempt completes, and the
// attempt restarts from the smaller step (each restart costs stages).
TEST(RkStepAttempt, OnScaleTestCutsTheFirstStep) {
    const double one = 1.0;
    Record r;
    set_up(r, Zor_RK_2_3, 1, 0.0, 1.0, &one);
    r->step_state.at_tend = TRUE;
    Calls calls;
    g_calls = &calls;
    const Attempt a = attempt(r, stiff, 0.0, 1.0, 1e-4, 1e-6, TRUE);
    g_calls = nullptr;
    EXPECT_LT(a.h, 1.0 / 8 + 1e-15);
    EXPECT_GT(a.h, 0.0);
    // Stage 2 after the last cut sits within the stability radius.
    EXPECT_LE(a.h * 1000.0, r->consts.stab_radius * 1.5);
    EXPECT_EQ(a.first_phase, TRUE);
    EXPECT_EQ(r->step_state.at_tend, FALSE);
    EXPECT_GT(r->step_state.n_eval, 3);
    EXPECT_EQ(r->step_state.n_eval, calls.n - 1);
    // A floor at hmin: the cut step becomes hmin and the first phase ends.
    Record q;
    set_up(q, Zor_RK_2_3, 1, 0.0, 1.0, &one);
    const Attempt b = attempt(q, stiff, 0.0, -0.5, 1e-4, 0.2, TRUE);
    EXPECT_EQ(b.h, -0.2);
    EXPECT_EQ(b.first_phase, FALSE);
}

// The cut itself: by radius/(|h| L) within [1/8, 1/2]; none when |h| L is
// within the radius or the stage moved too little to tell.
TEST(RkStepAttempt, OnScaleCutFactor) {
    const double one = 1.0;
    Record r;
    set_up(r, Zor_RK_2_3, 1, 0.0, 10.0, &one);  // radius 2.3
    struct Case {
        double h, tstage, ystage, ypstage, weight;
        Zor_Boolean cut;
        double hnew, wnew;
    };
    // y = 1, yp = 0, t = 0, tend = 10: argdif = max(|ystage - 1|/w, tstage/10),
    // fdiff = |ypstage|/w.
    const Case cases[] = {
        {0.01, 0.001, 0.5, -500.0, 1.0, TRUE, 0.01 * 0.23, 1.0},   // |h| L = 5: scale 1.15/5
        {0.002, 0.001, 0.5, -500.0, 1.0, FALSE, 0.002, 1.0},       // |h| L = 1 < 1.15
        {1.0, 0.001, 0.5, -500.0, 1.0, TRUE, 0.125, 1.0},          // scale below 1/8
        {-0.004, 0.001, 0.5, -500.0, 1.0, TRUE, -0.002, 1.0},      // scale above 1/2, sign kept
        {0.01, 0.0, 1.0, -500.0, 1.0, FALSE, 0.01, 1.0},           // no difference to measure
        {0.01, 0.001, 2.0, -5000.0, 0.1, TRUE, 0.01 * 0.125, 2.0}, // weight enlarged to |ystage|
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.ystage);
        const double y[1] = {1.0}, yp[1] = {0.0}, ys[1] = {c.ystage}, yps[1] = {c.ypstage};
        double w[1] = {c.weight}, h = c.h;
        Zor_Boolean cut = 7;
        d02pdy(0.0, y, yp, c.tstage, ys, yps, &h, w, &cut, r.get());
        EXPECT_EQ(cut, c.cut);
        EXPECT_NEAR(h, c.hnew, 1e-15);
        EXPECT_EQ(w[0], c.wnew);
    }
}

// The secondary integration: evaluations counted apart, weights as given.
TEST(RkStepAttempt, SecondaryIntegration) {
    const double one = 1.0;
    Record r;
    set_up(r, Zor_RK_7_8, 1, 0.0, 1.0, &one);
    const Attempt a = attempt(r, decay, 0.0, 0.1, 1e-4, 0.0, TRUE, FALSE);
    EXPECT_EQ(r->step_state.n_eval, 0);
    EXPECT_EQ(r->gerr.n_eval_secondary, 12);
    EXPECT_EQ(r.at(r->index.ix_weight)[0], 1.0);
    EXPECT_EQ(a.err, std::fabs(r.at(r->index.ix_errest)[0]));
    EXPECT_NEAR(r.at(r->index.ix_scratch)[0], std::exp(-0.1), 1e-15);
}

}  // namespace
