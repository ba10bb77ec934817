// The corrector iteration and the iteration matrix of the stiff integrator.
// The tests play the integrator's part: they serve the residual requests
// (r = g(y) - y'), the requests for a supplied matrix and for difference
// columns, scale and solve the Newton increments, and check the outcome
// against closed forms (the backward Euler step of a linear problem) and
// numpy's solutions of the same linear systems.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ode/stiff_support.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using stiff_test::Arrays;
using stiff_test::make_state;
using Vec = std::vector<double>;
using Mat = std::vector<Vec>;  // Mat[i][j], row i

// A problem y' = g(y) with its Jacobian.
struct Rhs {
    std::function<Vec(const Vec &)> g;
    std::function<Mat(const Vec &)> jac;
};

Rhs linear(const Mat &a) {
    return {[a](const Vec &y) {
                Vec r(y.size(), 0.0);
                for (std::size_t i = 0; i < y.size(); ++i)
                    for (std::size_t j = 0; j < y.size(); ++j) r[i] += a[i][j] * y[j];
                return r;
            },
            [a](const Vec &) { return a; }};
}

// A smooth non-linear problem of three equations.
Rhs nonlinear() {
    return {[](const Vec &y) {
                return Vec{std::sin(y[0]) * y[1], y[0] * y[0] - std::exp(y[1]), y[0] * y[1] * y[2]};
            },
            [](const Vec &y) {
                return Mat{{std::cos(y[0]) * y[1], std::sin(y[0]), 0.0},
                           {2.0 * y[0], -std::exp(y[1]), 0.0},
                           {y[1] * y[2], y[0] * y[2], y[0] * y[1]}};
            }};
}

// One problem as the integrator holds it: the caller's arrays, the state,
// y and y', the step h and el0, and the prediction in the history.
struct Problem {
    Integer n, nmax;
    Arrays w;
    Zor_StiffState s;
    Vec y, ydot;
    double h, el0;
    Rhs rhs;
    int evaluations = 0;

    Problem(Integer n_, Rhs r, double h_, double el0_, const char *jceval = "Numerical", Integer norm = 1)
        : n(n_), nmax(n_ + 1), w(n_ + 1), s(make_state(n_, norm)), y(n_), ydot(n_), h(h_), el0(el0_),
          rhs(std::move(r)) {
        Integer ifail = 1;
        d02nsc(n, nmax, jceval, nmax * (nmax + 1), w.rwork.data(), &ifail);
        EXPECT_EQ(ifail, 0);
        for (Integer i = 0; i < nmax; ++i) w.dmask()[i] = 1.0;
        s.corr.corr_scale = 1.0;
        s.corr.max_corr_iters = 3;
    }

    // Prediction: ysave(., 0) = y0, ysave(., 1) = h yp0; y and y' set to it.
    void predict(const Vec &y0, const Vec &yp0) {
        for (Integer i = 0; i < n; ++i) {
            w.hist(i, 0) = y0[i];
            w.hist(i, 1) = h * yp0[i];
            y[i] = y0[i];
            ydot[i] = w.hist(i, 1) / h;
        }
    }
    void weights(double rtol, double atol) {
        Integer ier = 0;
        const double rt[] = {rtol}, at[] = {atol};
        d02nnx(&n, 1, rt, at, y.data(), w.ewt(), &ier, &s);
        ASSERT_EQ(ier, 1);
    }
    Vec residual() {
        ++evaluations;
        Vec g = rhs.g(y);
        for (Integer i = 0; i < n; ++i) g[i] -= ydot[i];
        return g;
    }
    void store_resid() {
        const Vec r = residual();
        std::copy(r.begin(), r.end(), w.resid());
    }

    // One call of d02nmu on this problem.
    void matrix_turn(Integer *jcol, Integer *irevcm) {
        Integer task = 0, inform[23] = {}, jacpvt[1] = {0};
        double tn = 0.0;
        d02nmu(n, y.data(), w.ysave.data(), nmax, w.ewt(), w.acor(), w.resid(), ydot.data(), w.wkjac.data(), jacpvt,
               jcol, h, el0, &tn, &task, w.dmask(), w.rwork.data(), irevcm, inform, &s);
    }
    // One call of d02nmv on this problem.
    void corrector_turn(Integer *task, Integer *inln) {
        d02nmv(n, y.data(), ydot.data(), w.ysave.data(), nmax, w.resid(), w.acor(), w.ewt(), task, inln, &h, &el0,
               w.dmask(), &s);
    }

    // Runs d02nmu to the end, serving its requests; returns jcol.
    Integer form_matrix(int *requests = nullptr) {
        Integer jcol = 0, irevcm = 0;
        int count = 0;
        for (;;) {
            matrix_turn(&jcol, &irevcm);
            if (irevcm == 8) {
                const Mat j = rhs.jac(y);
                for (Integer r = 0; r < n; ++r)
                    for (Integer c = 0; c < n; ++c) w.p(r, c, n) = (r == c ? 1.0 : 0.0) - h * el0 * j[r][c];
                ++count;
            } else if (jcol >= 1) {
                const Vec r = residual();
                std::copy(r.begin(), r.end(), w.acor());
                ++count;
            } else {
                break;
            }
        }
        if (requests != nullptr) *requests = count;
        return jcol;
    }

    // One corrector attempt of the given kind (1, 2 or 6) with the
    // integrator's part played here. Returns the final inln.
    Integer correct(Integer kind, int *turns = nullptr) {
        Integer task = 0, inln = kind;
        corrector_turn(&task, &inln);
        EXPECT_EQ(inln, 0);
        EXPECT_EQ(task, kind);
        int count = 0;
        while (inln == 0) {
            store_resid();
            if (task == 1) {
                EXPECT_EQ(form_matrix(), 0);
            }
            if (task == 1 || task == 2) {
                // Fresh matrix: differential rows scaled by h el0.
                for (Integer i = 0; i < n; ++i) w.resid()[i] *= w.dmask()[i] * (h * el0 - 1.0) + 1.0;
                Integer ier = 5;
                d02nmq(w.wkjac.data(), nullptr, w.resid(), n, &ier, &s);
                EXPECT_EQ(ier, 0);
            }
            inln = 0;
            corrector_turn(&task, &inln);
            ++count;
            if (inln != 0) {
                EXPECT_EQ(task, 0);
            }
        }
        if (turns != nullptr) *turns = count;
        return inln;
    }
};

// The backward Euler step y = y0 + h A y of a 2 x 2 linear problem.
Vec backward_euler(const Mat &a, const Vec &y0, double h) {
    const double m00 = 1.0 - h * a[0][0], m01 = -h * a[0][1], m10 = -h * a[1][0], m11 = 1.0 - h * a[1][1];
    const double det = m00 * m11 - m01 * m10;
    return {(m11 * y0[0] - m01 * y0[1]) / det, (m00 * y0[1] - m10 * y0[0]) / det};
}

const Mat kMild = {{-1.0, 0.5}, {0.2, -2.0}};
const Mat kStiff = {{-1000.0, 1.0}, {0.0, -2000.0}};
const Vec kY0 = {1.0, -0.5};

// The backward Euler prediction from y0: y0 + h y0'.
void predict_euler(Problem &p) {
    const Vec yp0 = p.rhs.g(kY0);
    Vec pred(2);
    for (int i = 0; i < 2; ++i) pred[i] = kY0[i] + p.h * yp0[i];
    p.predict(pred, yp0);
}

TEST(StiffCorrector, NewtonWithFreshExactMatrixConvergesInTheSecondTurn) {
    for (const Mat *a : {&kMild, &kStiff}) {
        Problem p(2, linear(*a), 0.01, 1.0, "Analytic");
        predict_euler(p);
        p.weights(1e-4, 1e-6);
        int turns = 0;
        EXPECT_EQ(p.correct(1, &turns), 1);
        EXPECT_EQ(turns, 2);
        EXPECT_EQ(p.evaluations, 2);
        const Vec exact = backward_euler(*a, kY0, p.h);
        for (int i = 0; i < 2; ++i) EXPECT_NEAR(p.y[i], exact[i], 1e-13) << i;
        // y' agrees with g(y) at the converged point.
        const Vec g = p.rhs.g(p.y);
        for (int i = 0; i < 2; ++i) EXPECT_NEAR(p.ydot[i], g[i], 1e-9 * (1.0 + std::fabs(g[i]))) << i;
        EXPECT_EQ(std::string(p.s.matrix.matrix_tag), "NSING2");
    }
}

TEST(StiffCorrector, NewtonWithDifferenceMatrix) {
    Problem p(2, linear(kStiff), 0.01, 1.0);
    predict_euler(p);
    p.weights(1e-4, 1e-6);
    EXPECT_EQ(p.correct(1), 1);
    const Vec exact = backward_euler(kStiff, kY0, p.h);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(p.y[i], exact[i], 1e-9) << i;
    // A second attempt on the same matrix (task 2) keeps it.
    Problem q(2, linear(kStiff), 0.01, 1.0);
    predict_euler(q);
    q.weights(1e-4, 1e-6);
    ASSERT_EQ(q.form_matrix(), 0);
    q.evaluations = 0;
    q.s.corr.conv_rate = 0.7;
    EXPECT_EQ(q.correct(2), 1);
    EXPECT_LE(q.evaluations, 3);
}

TEST(StiffCorrector, FunctionalIterationConvergesOnlyWhenNotStiff) {
    {
        Problem p(2, linear(kMild), 0.01, 1.0);
        predict_euler(p);
        p.weights(1e-3, 1e-6);
        const Vec r0 = p.residual();
        EXPECT_EQ(p.correct(6), 1);
        const Vec exact = backward_euler(kMild, kY0, p.h);
        for (int i = 0; i < 2; ++i) EXPECT_NEAR(p.y[i], exact[i], 1e-6) << i;
        // The iterates move y' towards g: each turn shrinks the residual by
        // about |h el0| ||A|| = 0.02.
        const Vec r = p.residual();
        EXPECT_LT(std::hypot(r[0], r[1]), 0.01 * std::hypot(r0[0], r0[1]));
    }
    // Stiff, forwards and backwards in time (negative h el0): no convergence.
    for (double h : {0.01, -0.01}) {
        const Mat a = h > 0 ? kStiff : Mat{{1000.0, 1.0}, {0.0, 2000.0}};
        Problem p(2, linear(a), h, 1.0);
        predict_euler(p);
        p.weights(1e-3, 1e-6);
        EXPECT_EQ(p.correct(6), 2) << h;
        EXPECT_LE(p.evaluations, 3);
    }
}

TEST(StiffCorrector, SlowFunctionalIterationFailsInEitherDirection) {
    // |h el0| ||A|| = 0.5: the iterates contract, but too slowly to meet the
    // tolerance within three turns, whatever the sign of h.
    for (double h : {0.01, -0.01}) {
        const double lambda = h > 0 ? -50.0 : 50.0;
        const Mat a = {{lambda, 0.0}, {0.0, lambda}};
        Problem p(2, linear(a), h, 1.0);
        predict_euler(p);
        p.weights(1e-3, 1e-6);
        int turns = 0;
        EXPECT_EQ(p.correct(6, &turns), 2) << h;
        EXPECT_EQ(turns, 3) << h;
    }
}

TEST(StiffCorrector, WrongMatrixFailsWithinTheLimit) {
    // Newton with the identity for a stiff problem diverges.
    Problem p(2, linear(kStiff), 0.01, 1.0, "Analytic");
    p.rhs.jac = [](const Vec &) { return Mat{{0.0, 0.0}, {0.0, 0.0}}; };
    predict_euler(p);
    p.weights(1e-4, 1e-6);
    int turns = 0;
    EXPECT_EQ(p.correct(1, &turns), 2);
    EXPECT_LE(p.evaluations, 3);
    EXPECT_LE(turns, 3);
}

TEST(StiffCorrector, StartOfAnAttempt) {
    struct Case {
        Integer inln;
        double corr_scale, scale_after;
        Integer max_in, max_after;
        double rate_in, rate_after;
        double w_divisor;
    };
    const double h = -0.25, el0 = 0.5;
    const Case cases[] = {
        {1, -2.0, 2.0, -1, 3, 0.1, 0.7, 1.0},
        {2, 1e-20, 1.0, 5, 5, 0.1, 0.1, 1.0},
        {6, 0.5, 0.5, 0, 0, 0.3, 0.3, 0.125},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inln);
        Problem p(2, linear(kMild), h, el0);
        p.predict({4.0, -8.0}, {0.0, 0.0});
        for (int i = 0; i < 2; ++i) p.w.ewt()[i] = 0.5;  // weighted maximum of y: 4
        p.s.corr.corr_scale = c.corr_scale;
        p.s.corr.max_corr_iters = c.max_in;
        p.s.corr.conv_rate = c.rate_in;
        p.s.corr.del_prev = 9.0;
        p.s.corr.corr_count = 4;
        Integer task = 0, inln = c.inln;
        p.corrector_turn(&task, &inln);
        EXPECT_EQ(inln, 0);
        EXPECT_EQ(task, c.inln);
        EXPECT_EQ(p.s.corr.corr_scale, c.scale_after);
        EXPECT_EQ(p.s.corr.max_corr_iters, c.max_after);
        EXPECT_EQ(p.s.corr.conv_rate, c.rate_after);
        EXPECT_EQ(p.s.corr.del_prev, 0.0);
        EXPECT_EQ(p.s.corr.corr_count, 0);
        const double wv = 5.0 / c.w_divisor;
        EXPECT_EQ(p.s.corr.del_limit, wv / x02ajc());
        EXPECT_EQ(p.s.corr.del_floor, x02ajc() * wv);
    }
}

TEST(StiffCorrector, CodesPassedBackAndBadTask) {
    Problem p(2, linear(kMild), 0.01, 1.0);
    struct Case {
        Integer task_in, inln_in, inln_out;
    };
    const Case cases[] = {{1, 3, 3}, {2, 4, 4}, {6, 5, 5}, {4, 0, 4}, {5, 0, 5}, {3, 0, 3},
                          {0, 0, -1}, {7, 0, -1}, {-2, 0, -1}};
    for (const Case &c : cases) {
        Integer task = c.task_in, inln = c.inln_in;
        p.corrector_turn(&task, &inln);
        EXPECT_EQ(inln, c.inln_out) << c.task_in << " " << c.inln_in;
        EXPECT_EQ(task, 0);
    }
}

// A first turn on a prepared resid (the increment, for Newton).
Integer first_turn(Problem &p, Integer kind, const Vec &resid) {
    Integer task = 0, inln = kind;
    p.corrector_turn(&task, &inln);
    std::copy(resid.begin(), resid.end(), p.w.resid());
    for (Integer i = 0; i < p.n; ++i) p.w.acor()[i] = 123.0;  // cleared by the first turn
    inln = 0;
    p.corrector_turn(&task, &inln);
    return inln;
}

TEST(StiffCorrector, FirstTurn) {
    const Vec pred = {1.0, 2.0};
    auto fresh = [&](Integer max_iters) {
        Problem p(2, linear(kMild), 0.5, 0.5);
        p.predict(pred, {0.0, 0.0});
        for (int i = 0; i < 2; ++i) p.w.ewt()[i] = 1.0;
        p.s.corr.max_corr_iters = max_iters;
        p.s.corr.conv_rate = 0.2;
        return p;
    };
    {
        // No increments allowed: the prediction stands, resid unread.
        Problem p = fresh(0);
        EXPECT_EQ(first_turn(p, 1, {0.5, 0.5}), 1);
        EXPECT_EQ(p.y, pred);
        EXPECT_EQ(p.w.acor()[0], 0.0);
        EXPECT_EQ(p.w.acor()[1], 0.0);
    }
    {
        // A small increment converges at once with the old matrix (rate
        // 0.2: dcon = 0.3 x 2.5 x 0.1), never with a new one.
        Problem old = fresh(3);
        EXPECT_EQ(first_turn(old, 2, {0.1, -0.05}), 1);
        EXPECT_EQ(old.y[0], 1.1);
        EXPECT_EQ(old.y[1], 1.95);
        EXPECT_EQ(old.ydot[0], (0.1 / 0.5) / 0.5);
        Problem now = fresh(3);
        EXPECT_EQ(first_turn(now, 1, {0.1, -0.05}), 0);
        EXPECT_EQ(now.y[0], 1.1);
        EXPECT_EQ(now.s.corr.corr_count, 1);
        EXPECT_EQ(now.s.corr.del_prev, 0.1);
    }
    {
        // An increment beyond the limit fails before it is applied.
        Problem p = fresh(3);
        EXPECT_EQ(first_turn(p, 2, {1e20, 0.0}), 2);
        EXPECT_EQ(p.y, pred);
        EXPECT_EQ(p.w.acor()[0], 0.0);
    }
    {
        // The correction scale multiplies each Newton increment.
        Problem p = fresh(3);
        p.s.corr.corr_scale = 0.5;
        EXPECT_EQ(first_turn(p, 2, {0.1, -0.05}), 1);
        EXPECT_EQ(p.w.acor()[0], 0.05);
    }
}

TEST(StiffMatrix, DifferenceMatrixMatchesTheJacobian) {
    // Differential rows give I - h el0 J, algebraic rows (I - h el0 J) / (h el0),
    // as d02nmt brings a supplied matrix.
    for (const Vec &dmask : {Vec{1.0, 1.0, 1.0}, Vec{1.0, 0.0, 1.0}}) {
        Problem p(3, nonlinear(), 0.2, 0.25);
        p.predict({0.7, -1.3, 2.1}, {0.3, -0.2, 0.1});
        p.weights(1e-5, 1e-7);
        for (int i = 0; i < 3; ++i) p.w.dmask()[i] = dmask[i];
        p.store_resid();
        p.evaluations = 0;
        int requests = 0;
        ASSERT_EQ(p.form_matrix(&requests), 0);
        EXPECT_EQ(requests, 3);
        EXPECT_EQ(p.evaluations, 3);
        EXPECT_EQ(p.w.rwork[34], 2.0);
        // y and y' are back at the prediction.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p.y[i], p.w.hist(i, 0));
            EXPECT_EQ(p.ydot[i], p.w.hist(i, 1) / p.h);
        }
        // The factors are checked through a solve: P x for a known x, formed
        // with the exact matrix, must come back as x.
        const Mat j = p.rhs.jac({0.7, -1.3, 2.1});
        const double hel0 = p.h * p.el0;
        Mat exact(3, Vec(3));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                exact[r][c] = ((r == c ? 1.0 : 0.0) - hel0 * j[r][c]) * (dmask[r] == 1.0 ? 1.0 : 1.0 / hel0);
        const Vec x = {0.3, -1.1, 0.6};
        Vec b(3, 0.0);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) b[r] += exact[r][c] * x[c];
        Integer ier = 1;
        d02nmq(p.w.wkjac.data(), nullptr, b.data(), 3, &ier, &p.s);
        ASSERT_EQ(ier, 0);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], x[i], 2e-6) << i;
    }
}

TEST(StiffMatrix, DifferenceColumnsBeforeFactorisation) {
    // Read the columns as they are formed by stopping before the last one.
    Problem p(3, nonlinear(), 0.2, 0.25);
    p.predict({0.7, -1.3, 2.1}, {0.3, -0.2, 0.1});
    p.weights(1e-5, 1e-7);
    p.store_resid();
    Integer jcol = 0, irevcm = 0;
    auto turn = [&] { p.matrix_turn(&jcol, &irevcm); };
    turn();
    const Mat jac = p.rhs.jac({0.7, -1.3, 2.1});
    const double hel0 = 0.05;
    for (Integer col = 1; col <= 2; ++col) {
        ASSERT_EQ(jcol, col);
        const Vec r = p.residual();
        std::copy(r.begin(), r.end(), p.w.acor());
        turn();
    }
    ASSERT_EQ(jcol, 3);
    double worst = 0.0;
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) {
            const double exact = (r == c ? 1.0 : 0.0) - hel0 * jac[r][c];
            worst = zor::test::worst(worst, std::fabs(p.w.p(r, c, 3) - exact));
        }
    EXPECT_LT(worst, 1e-7);
    EXPECT_GT(worst, 0.0);  // a difference quotient, not the Jacobian itself
    EXPECT_EQ(p.s.matrix.col_offset, 6);
}

TEST(StiffMatrix, Increments) {
    const double u = x02ajc();
    Problem p(2, linear(kMild), 0.5, 1.0);
    p.predict({0.7, 0.0}, {0.0, 0.0});
    p.w.ewt()[0] = 1e6;
    p.w.ewt()[1] = 1e300;
    for (int i = 0; i < 2; ++i) p.w.resid()[i] = 0.0;  // r0 = 1
    Integer jcol = 0, irevcm = 0;
    auto turn = [&] { p.matrix_turn(&jcol, &irevcm); };
    turn();
    ASSERT_EQ(jcol, 1);
    EXPECT_EQ(p.s.matrix.r0, 1.0);
    EXPECT_EQ(p.y[0], 0.7 + 1e-6);  // 1 / ewt beats sqrt(u) |y|
    EXPECT_EQ(p.ydot[0], 1e-6 / 0.5);
    for (int i = 0; i < 2; ++i) p.w.acor()[i] = 0.0;
    turn();
    ASSERT_EQ(jcol, 2);
    EXPECT_EQ(p.y[0], 0.7);
    EXPECT_EQ(p.y[1], u);  // y = 0 and a tiny weight: the floor u
    // A non-zero residual: r0 = 1000 |h| u n ||resid||.
    Problem q(2, linear(kMild), -0.5, 1.0);
    q.predict({0.7, 0.0}, {0.0, 0.0});
    q.w.ewt()[0] = q.w.ewt()[1] = 2.0;
    q.w.resid()[0] = 3.0;
    q.w.resid()[1] = -1.0;
    Integer jq = 0;
    q.matrix_turn(&jq, &irevcm);
    EXPECT_EQ(q.s.matrix.r0, 1000.0 * 0.5 * u * 2.0 * 6.0);
}

TEST(StiffMatrix, SolveAgainstReference) {
    const auto rows = zor::test::read_reference_table("stiff_solve_reference.txt");
    std::size_t k = 0;
    int cases = 0;
    while (k < rows.size()) {
        const Integer n = static_cast<Integer>(rows[k].integer(1));
        const double hel0 = rows[k].real(2);
        SCOPED_TRACE(rows[k].line);
        ASSERT_LE(k + static_cast<std::size_t>(n) + 4, rows.size());
        Mat pm(n, Vec(n));
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j) pm[i][j] = rows[k + 1 + i].real(j);
        const auto &dm = rows[k + 1 + n], &bb = rows[k + 2 + n], &xx = rows[k + 3 + n];
        // The caller supplies P itself at request 8 (h = h el0, el0 = 1).
        Problem p(n, Rhs{}, hel0, 1.0, "Analytic");
        for (Integer i = 0; i < n; ++i) p.w.dmask()[i] = dm.real(i);
        Integer jcol = 0, irevcm = 0;
        auto turn = [&] { p.matrix_turn(&jcol, &irevcm); };
        for (double &v : p.w.wkjac) v = 9.0;
        for (Integer i = 0; i < n; ++i) {
            p.w.hist(i, 0) = 0.5 * i;
            p.w.hist(i, 1) = -0.25 * i;
            p.y[i] = p.ydot[i] = 77.0;
        }
        turn();
        ASSERT_EQ(irevcm, 8);
        // The matrix is wanted at the predicted point.
        for (Integer i = 0; i < n; ++i) {
            EXPECT_EQ(p.y[i], 0.5 * i);
            EXPECT_EQ(p.ydot[i], -0.25 * i / hel0);
        }
        for (Integer i = 0; i < n * n; ++i) EXPECT_EQ(p.w.wkjac[i], 0.0);
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j) p.w.p(i, j, n) = pm[i][j];
        turn();
        ASSERT_EQ(irevcm, 0);
        ASSERT_EQ(jcol, 0);
        Vec b(n);
        for (Integer i = 0; i < n; ++i) b[i] = bb.real(i);
        Integer ier = 3;
        d02nmq(p.w.wkjac.data(), nullptr, b.data(), n, &ier, &p.s);
        EXPECT_EQ(ier, 0);
        for (Integer i = 0; i < n; ++i) EXPECT_NEAR(b[i], xx.real(i), 1e-13 * (1.0 + std::fabs(xx.real(i)))) << i;
        k += static_cast<std::size_t>(n) + 4;
        ++cases;
    }
    EXPECT_EQ(cases, 3);
}

TEST(StiffMatrix, SingularMatrixRefusesSolvesUntilReformed) {
    Problem p(2, linear(kMild), 1.0, 1.0, "Analytic");
    p.predict({1.0, 1.0}, {0.0, 0.0});
    // I - h el0 J with J = I is the zero matrix: every row zero.
    p.rhs.jac = [](const Vec &) { return Mat{{1.0, 0.0}, {0.0, 1.0}}; };
    EXPECT_EQ(p.form_matrix(), -1);
    EXPECT_EQ(std::memcmp(p.s.matrix.matrix_tag, "SINGLR", 6), 0);
    double b[] = {4.0, 5.0};
    Integer ier = 0;
    d02nmq(p.w.wkjac.data(), nullptr, b, 2, &ier, &p.s);
    EXPECT_EQ(ier, -1);
    EXPECT_EQ(b[0], 4.0);
    EXPECT_EQ(b[1], 5.0);
    // A later formation that succeeds makes solves possible again.
    p.rhs.jac = [](const Vec &) { return Mat{{-1.0, 0.0}, {0.0, -3.0}}; };
    EXPECT_EQ(p.form_matrix(), 0);
    d02nmq(p.w.wkjac.data(), nullptr, b, 2, &ier, &p.s);
    EXPECT_EQ(ier, 0);
    EXPECT_DOUBLE_EQ(b[0], 2.0);
    EXPECT_DOUBLE_EQ(b[1], 1.25);
}

TEST(StiffMatrix, SolveRefusedBeforeAnyFormation) {
    Zor_StiffState s{};
    double wk[6] = {1, 0, 0, 1, 1, 2}, b[2] = {1.0, 2.0};
    Integer ier = 0;
    d02nmq(wk, nullptr, b, 2, &ier, &s);
    EXPECT_EQ(ier, -1);
    EXPECT_EQ(b[1], 2.0);
}

TEST(StiffMatrix, JacobianKindBelongsToEachProblem) {
    // Two problems set up differently and driven alternately keep their
    // own kinds.
    Problem supplied(2, linear(kMild), 0.1, 1.0, "Analytic");
    Problem differences(2, linear(kMild), 0.1, 1.0, "Numerical");
    for (Problem *p : {&supplied, &differences}) {
        p->predict(kY0, {0.0, 0.0});
        p->weights(1e-4, 1e-6);
        p->store_resid();
    }
    for (int round = 0; round < 3; ++round) {
        for (Problem *p : {&supplied, &differences}) {
            Integer jcol = 0, irevcm = 0;
            p->matrix_turn(&jcol, &irevcm);
            if (p == &supplied) {
                EXPECT_EQ(irevcm, 8) << round;
                EXPECT_EQ(jcol, 0);
            } else {
                EXPECT_EQ(irevcm, 0) << round;
                EXPECT_EQ(jcol, 1);
            }
            EXPECT_EQ(p->w.rwork[34], 2.0);
            // Finish the formation so the next round starts afresh.
            p->predict(kY0, {0.0, 0.0});
        }
    }
    // A new linear-algebra set-up of the first problem changes its kind.
    Integer ifail = 1;
    d02nsc(2, supplied.nmax, "N", supplied.nmax * (supplied.nmax + 1), supplied.w.rwork.data(), &ifail);
    ASSERT_EQ(ifail, 0);
    int requests = 0;
    EXPECT_EQ(supplied.form_matrix(&requests), 0);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(supplied.s.matrix.jac_kind, 0);
    EXPECT_EQ(differences.s.matrix.jac_kind, 0);
}

TEST(StiffMatrix, RowScaling) {
    // A 3 x 3 matrix in a leading dimension of 4; the fourth row is padding.
    std::array<double, 12> a{};
    for (int k = 0; k < 12; ++k) a[k] = k + 1.0;
    const double dmask[] = {1.0, 0.0, 1.0};
    std::array<double, 12> b = a;
    d02nmt(b.data(), 4, 3, dmask, 0.5, 0.5);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            const double want = i == 1 ? a[j * 4 + i] * 4.0 : a[j * 4 + i];
            EXPECT_EQ(b[j * 4 + i], want) << i << "," << j;
        }
    // h el0 = 0 with every row differential changes nothing.
    const double ones[] = {1.0, 1.0, 1.0};
    b = a;
    d02nmt(b.data(), 4, 3, ones, 0.0, 1.0);
    EXPECT_EQ(b, a);
}

}  // namespace
