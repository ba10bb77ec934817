// The Newton layer of the boundary-value solvers on a fixed mesh: discrete
// solutions of problems with closed-form solutions against the exact ones
// (to the order of the trapezoidal rule, and exactly when the correction
// is the exact truncation error), the Newton matrix against central
// differences of an independently written residual for every shape of the
// conditions, the step-halving and its limits, the statuses, and the
// mended faults (singular matrix, callbacks handed uncleared buffers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "frame/alloc.h"
#include "ode/bvp_layout.h"
#include "support/capture.h"
#include "support/worst.h"
#include "ode/bvp_support.h"
#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

using bvp_test::Model;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;

// The workspace of one fixed-mesh solve, laid out as the core lays it out,
// with every section the routines must write first filled with NaN.
struct Harness {
    Model &m;
    Integer kind, n, np, M, p, q, N, tdc, n2;
    zor::ode::BvpLayout L{};
    std::vector<double> rw;
    std::vector<Integer> iw;
    zor::ode::BvpSections s{};
    std::vector<double> x, y, ga, gb, fbuf, gbuf;
    double toln = 1e-10, eps = 1.0;
    Integer level = 0, nit = -1, reuse = 0, status = 0;

    // np points on [a, b]; y has stride M = np + 3.
    Harness(Model &model, Integer kind_, Integer np_, double a, double b)
        : m(model), kind(kind_), n(model.n), np(np_), M(np_ + 3), p(model.p), q(model.q) {
        EXPECT_TRUE(zor::ode::bvp_layout(kind, n, M, &L));
        rw.assign(L.lw, kNaN);
        iw.assign(L.liw, -7);
        s = zor::ode::bvp_sections(L, kind, rw.data(), iw.data());
        N = M * n;
        tdc = N;
        n2 = 2 * n;
        x.resize(np);
        for (Integer i = 0; i < np; ++i) x[i] = a + (b - a) * i / (np - 1);
        x[np - 1] = b;
        for (Integer i = 0; i + 1 < np; ++i) s.hmesh[i] = x[i + 1] - x[i];
        y.assign(static_cast<std::size_t>(n) * M, kNaN);
        for (Integer j = 0; j < n; ++j) {
            for (Integer k = 0; k < np; ++k) y[j * M + k] = 0.0;
        }
        std::fill(s.corr, s.corr + N, 0.0);
        ga.assign(n * n, kNaN);
        gb.assign(n * n, kNaN);
        if (kind == zor::ode::kBvpLinear) ga = m.c, gb = m.d;
        fbuf.assign(n * n, kNaN);
        gbuf.assign(n, kNaN);
    }

    double &Y(Integer j, Integer k) { return y[j * M + k]; }  // component j, point k, from 0

    // y := the exact solution (scaled by s) at every mesh point.
    void start_exact(double scale = 1.0) {
        std::vector<double> v(n);
        for (Integer k = 0; k < np; ++k) {
            m.exact(x[k], v.data());
            for (Integer j = 0; j < n; ++j) Y(j, k) = scale * v[j];
        }
    }

    // corr := the trapezoidal rule's truncation error of the exact
    // solution, so that the exact values solve the discrete equations.
    void exact_correction() {
        std::vector<double> a(n), b(n), fa(n), fb(n);
        for (Integer k = 0; k + 1 < np; ++k) {
            m.exact(x[k], a.data());
            m.exact(x[k + 1], b.data());
            m.f(x[k], 1.0, a.data(), fa.data());
            m.f(x[k + 1], 1.0, b.data(), fb.data());
            const double h = x[k + 1] - x[k];
            for (Integer i = 0; i < n; ++i) s.corr[k * n + i] = b[i] - a[i] - h / 2.0 * (fa[i] + fb[i]);
        }
    }

    // The difference data the core sets up at the start of a run.
    void difference_data() {
        if (!zor::ode::bvp_differences(kind)) return;
        for (Integer j = 0; j < n; ++j) {
            s.yscale[j] = std::max(1.0, std::fabs(Y(j, 0)));
            s.dyinc[j] = std::sqrt(x02ajc()) * s.yscale[j];
        }
        for (Integer i = 0; i < n; ++i) s.icolp[i] = i * n + 1;
        s.icolp[n] = n * n + 1;
        for (Integer i = 0; i < n * n; ++i) s.irow[i] = i % n + 1;
        s.igrp[0] = 0;
    }

    void solve() {
        difference_data();
        Zor_User *user = bvp_test::user_of(m);
        d02rav(n, &np, p, q, s.bcres, ga.data(), gb.data(), x.data(), y.data(), n, s.diagblk, s.coupblk, s.border,
               bvp_test::cb_fcnk, bvp_test::cb_g, bvp_test::cb_fcn, kind == 1 ? bvp_test::cb_fcnf : nullptr,
               kind == 1 ? bvp_test::cb_fcng : nullptr, bvp_test::cb_jacobf, bvp_test::cb_jacobg, fbuf.data(),
               gbuf.data(), m.gam.data(), m.u.data(), m.v.data(), &status, &toln, s.rowperm, s.colperm, s.rhs,
               s.defect, &tdc, M, &n2, s.fval, s.hmesh, s.corr, s.grad, s.factwk, s.permwk, s.solvewk, 0, 0, &kind,
               &eps, &level, &nit, &reuse, s.yscale, s.igrp, 2 * n + 1, s.dyinc, s.irow, s.icolp, n + 1, user);
    }

    // f and the conditions at y into fval and bcres, as the Newton layer
    // leaves them, from the problem itself.
    void evaluate_here() {
        std::vector<double> a(n), b(n);
        for (Integer k = 0; k < np; ++k) {
            for (Integer j = 0; j < n; ++j) a[j] = Y(j, k);
            if (kind == 1) {
                std::vector<double> F(n * n, 0.0), gv(n, 0.0);
                m.F(x[k], F.data());
                m.gv(x[k], gv.data());
                for (Integer i = 0; i < n; ++i) {
                    double t = gv[i];
                    for (Integer j = 0; j < n; ++j) t += F[i * n + j] * a[j];
                    s.fval[k * n + i] = t;
                }
            } else {
                m.f(x[k], eps, a.data(), s.fval + k * n);
            }
        }
        for (Integer j = 0; j < n; ++j) a[j] = Y(j, 0), b[j] = Y(j, np - 1);
        if (kind >= 3) m.g(eps, a.data(), b.data(), s.bcres);
    }

    // One build of the Newton matrix at y and a solve with right-hand
    // side b; returns fail and leaves the solution in dx.
    Integer build(const std::vector<double> &b, std::vector<double> &dx) {
        difference_data();
        evaluate_here();
        dx.assign(N, kNaN);
        Integer fail = -1;
        const Integer zero = 0;
        d02rau(n, &np, p, q, x.data(), y.data(), n, bvp_test::cb_fcnk, bvp_test::cb_g, bvp_test::cb_fcn,
               bvp_test::cb_jacobg, bvp_test::cb_jacobf, m.v.data(), kind == 1 ? bvp_test::cb_fcnf : nullptr,
               ga.data(), gb.data(), s.diagblk, s.coupblk, s.border, &zero, &fail, s.rowperm, s.colperm, dx.data(),
               b.data(), &kind, &tdc, M, &n2, s.hmesh, s.grad, s.factwk, s.permwk, s.solvewk, &eps, s.yscale, s.igrp,
               2 * n + 1, s.dyinc, s.irow, s.icolp, n + 1, s.fval, s.bcres, &status, 0, bvp_test::user_of(m));
        return fail;
    }

    // The largest error of component 0 against the exact solution.
    double error0() {
        double worst = 0.0;
        std::vector<double> v(n);
        for (Integer k = 0; k < np; ++k) {
            m.exact(x[k], v.data());
            worst = zor::test::worst(worst, std::fabs(Y(0, k) - v[0]));
        }
        return worst;
    }
};

// The discrete residual written out on its own, unknowns point by point:
// the p left conditions, n trapezoidal relations per interval, the rest.
std::vector<double> residual(Model &m, Integer kind, const std::vector<double> &x, const std::vector<double> &corr,
                             const std::vector<double> &Yv, double eps) {
    const int n = m.n, np = static_cast<int>(x.size()), p = m.p;
    std::vector<double> F(static_cast<std::size_t>(n) * np), fv(F.size()), bc(n);
    for (int k = 0; k < np; ++k) {
        const double *yk = &Yv[k * n];
        if (kind == 1) {
            std::vector<double> A(n * n, 0.0), gv(n, 0.0);
            m.F(x[k], A.data());
            m.gv(x[k], gv.data());
            for (int i = 0; i < n; ++i) {
                fv[k * n + i] = gv[i];
                for (int j = 0; j < n; ++j) fv[k * n + i] += A[i * n + j] * yk[j];
            }
        } else {
            m.f(x[k], eps, yk, &fv[k * n]);
        }
    }
    const double *ya = &Yv[0], *yb = &Yv[(np - 1) * n];
    if (kind == 1) {
        for (int i = 0; i < n; ++i) {
            bc[i] = -m.gam[i];
            for (int j = 0; j < n; ++j) bc[i] += m.c[i * n + j] * ya[j] + m.d[i * n + j] * yb[j];
        }
    } else if (kind == 2) {
        int r = 0;
        for (int j = 0; j < n; ++j) {
            if (m.v[2 * j] == 0.0) bc[r++] = ya[j] - m.u[2 * j];
        }
        for (int j = 0; j < n; ++j) {
            if (m.v[2 * j + 1] == 0.0) bc[r++] = yb[j] - m.u[2 * j + 1];
        }
    } else {
        m.g(eps, ya, yb, bc.data());
    }
    for (int i = 0; i < p; ++i) F[i] = bc[i];
    for (int k = 0; k + 1 < np; ++k) {
        const double h = x[k + 1] - x[k];
        for (int i = 0; i < n; ++i) {
            F[p + k * n + i] = Yv[(k + 1) * n + i] - Yv[k * n + i] - h / 2.0 * (fv[k * n + i] + fv[(k + 1) * n + i]) -
                               corr[k * n + i];
        }
    }
    for (int i = p; i < n; ++i) F[(np - 1) * n + i] = bc[i];
    return F;
}

// ---------------------------------------------------------------------
// Discrete solutions

// Kind 1 (linear): one Newton step solves the equations; the error
// against sin x falls as h^2.
TEST(BvpNewton, LinearProblemSolvedByOneStepToSecondOrder) {
    double previous = 0.0;
    for (const Integer np : {11, 21, 41}) {
        Model m = bvp_test::sine_problem();
        Harness h(m, 1, np, 0.0, kPi / 2.0);
        h.solve();
        EXPECT_EQ(h.status, 0);
        EXPECT_EQ(h.nit, 1);
        EXPECT_EQ(h.reuse, 1);
        const double err = h.error0();
        EXPECT_LT(err, 0.2 * std::pow(h.s.hmesh[0], 2));
        if (previous > 0.0) {
            EXPECT_NEAR(previous / err, 4.0, 0.1) << np;
        }
        previous = err;
    }
}

// With the exact truncation error as the correction the exact values
// solve the discrete equations: every kind finds them to within tolN
// (times the conditioning), which also pins the sign and place of corr.
TEST(BvpNewton, ExactCorrectionGivesExactSolution) {
    struct Case {
        Model (*make)();
        Integer kind;
        double a, b;
    };
    const Case cases[] = {
        {bvp_test::sine_problem, 1, 0.0, kPi / 2.0}, {bvp_test::sine_problem, 2, 0.0, kPi / 2.0},
        {bvp_test::power_problem, 2, 0.0, 1.0},      {bvp_test::power_problem, 3, 0.0, 1.0},
        {bvp_test::power_problem, 4, 0.0, 1.0},      {bvp_test::bratu_problem, 3, 0.0, 1.0},
        {bvp_test::bratu_problem, 4, 0.0, 1.0},
    };
    for (const Case &c : cases) {
        Model m = c.make();
        Harness h(m, c.kind, 9, c.a, c.b);
        h.exact_correction();
        h.toln = 1e-11;
        // a straight line between the exact end values
        std::vector<double> ya(m.n), yb(m.n);
        m.exact(c.a, ya.data());
        m.exact(c.b, yb.data());
        for (Integer k = 0; k < h.np; ++k) {
            const double t = (h.x[k] - c.a) / (c.b - c.a);
            for (Integer j = 0; j < m.n; ++j) h.Y(j, k) = (1.0 - t) * ya[j] + t * yb[j];
        }
        h.solve();
        EXPECT_EQ(h.status, 0) << c.kind;
        EXPECT_LT(h.error0(), 1e-9) << "kind " << c.kind;
        // fval and the residual belong to the returned y
        std::vector<double> Yv(h.n * h.np);
        for (Integer k = 0; k < h.np; ++k) {
            for (Integer j = 0; j < h.n; ++j) Yv[k * h.n + j] = h.Y(j, k);
        }
        const std::vector<double> F =
            residual(m, c.kind, h.x, std::vector<double>(h.s.corr, h.s.corr + h.N), Yv, 1.0);
        for (std::size_t i = 0; i < F.size(); ++i) EXPECT_NEAR(h.s.defect[i], -F[i], 1e-13) << i;
    }
}

// The nonlinear problem y'' = 1.5 y^2 from the straight line, in the three
// nonlinear kinds: second order against 4/(1+x)^2, and the kinds agree.
TEST(BvpNewton, NonlinearProblemAllKindsSecondOrder) {
    for (const Integer np : {11, 21}) {
        std::vector<double> first;
        for (const Integer kind : {2, 3, 4}) {
            Model m = bvp_test::power_problem();
            Harness h(m, kind, np, 0.0, 1.0);
            for (Integer k = 0; k < np; ++k) h.Y(0, k) = 4.0 - 3.0 * h.x[k], h.Y(1, k) = -3.0;
            h.solve();
            EXPECT_EQ(h.status, 0) << kind;
            EXPECT_GE(h.nit, 2);
            EXPECT_LE(h.nit, 8);
            EXPECT_EQ(h.reuse, 1);
            // the error is close to 0.97 h^2 at both mesh sizes
            EXPECT_LT(h.error0(), 1.1 * std::pow(h.s.hmesh[0], 2)) << kind;
            EXPECT_GT(h.error0(), 0.9 * std::pow(h.s.hmesh[0], 2)) << kind;
            std::vector<double> mine(h.y.begin(), h.y.begin() + np);
            if (first.empty()) {
                first = mine;
            } else {
                for (Integer k = 0; k < np; ++k) EXPECT_NEAR(mine[k], first[k], 1e-9) << kind;
            }
        }
    }
}

// Bratu's problem from y = 0 on 11 and 41 points: kinds 3 and 4 agree to
// tolN and the error falls as h^2.
TEST(BvpNewton, BratuFromZero) {
    double previous = 0.0;
    for (const Integer np : {11, 41}) {
        std::vector<double> y3;
        for (const Integer kind : {3, 4}) {
            Model m = bvp_test::bratu_problem();
            Harness h(m, kind, np, 0.0, 1.0);
            h.solve();
            ASSERT_EQ(h.status, 0);
            EXPECT_LE(h.nit, 6);
            if (kind == 3) {
                y3.assign(h.y.begin(), h.y.begin() + np);
                const double err = h.error0();
                if (previous > 0.0) {
                    EXPECT_NEAR(previous / err, 16.0, 0.3);
                }
                previous = err;
            } else {
                for (Integer k = 0; k < np; ++k) EXPECT_NEAR(h.Y(0, k), y3[k], h.toln);
            }
        }
    }
}

// ---------------------------------------------------------------------
// The Newton matrix

// Three components with conditions of every class: row r is
// sum_j (A_rj ya_j + B_rj yb_j) + 0.1 (A_r . ya)^2 - 0.3, with A_r zero
// for right-end rows and B_r zero for left-end rows.
Model three_component(int p, int q) {
    Model m;
    m.n = 3, m.p = p, m.q = q;
    m.f = [](double x, double eps, const double *y, double *f) {
        f[0] = y[1] + 0.3 * x * std::sin(y[2]);
        f[1] = -y[0] * y[2] + x * x * eps;
        f[2] = std::exp(0.2 * y[0]) - 0.5 * y[1] * y[1];
    };
    m.jf = [](double x, double, const double *y, double *J) {
        J[1] = 1.0, J[2] = 0.3 * x * std::cos(y[2]);
        J[3] = -y[2], J[5] = -y[0];
        J[6] = 0.2 * std::exp(0.2 * y[0]), J[7] = -y[1];
    };
    auto coef = [p, q](int r, int j, bool left) {
        const bool is_left = r < p, is_right = r >= p + q;
        if (left ? is_right : is_left) return 0.0;
        return 1.0 + 0.5 * ((r + 2 * j + (left ? 0 : 1)) % 3) - 0.7 * (j == r);
    };
    m.g = [coef](double, const double *ya, const double *yb, double *bc) {
        for (int r = 0; r < 3; ++r) {
            double a = 0.0, s = 0.0;
            for (int j = 0; j < 3; ++j) a += coef(r, j, true) * ya[j], s += coef(r, j, false) * yb[j];
            bc[r] = a + s + 0.1 * a * a - 0.3;
        }
    };
    m.jg = [coef](double, const double *ya, const double *, double *ga, double *gb) {
        for (int r = 0; r < 3; ++r) {
            double a = 0.0;
            for (int j = 0; j < 3; ++j) a += coef(r, j, true) * ya[j];
            for (int j = 0; j < 3; ++j) {
                if (coef(r, j, true) != 0.0) ga[r * 3 + j] = coef(r, j, true) * (1.0 + 0.2 * a);
                if (coef(r, j, false) != 0.0) gb[r * 3 + j] = coef(r, j, false);
            }
        }
    };
    // the same shape as a linear problem
    m.F = [](double x, double *F) { F[1] = 1.0, F[3] = -0.5 - x, F[5] = 0.25, F[6] = x, F[7] = -1.0; };
    m.gv = [](double x, double *gv) { gv[0] = x, gv[2] = 1.0; };
    m.c.assign(9, 0.0), m.d.assign(9, 0.0);
    for (int r = 0; r < 3; ++r) {
        for (int j = 0; j < 3; ++j) m.c[r * 3 + j] = coef(r, j, true), m.d[r * 3 + j] = coef(r, j, false);
    }
    m.gam = {0.3, -0.2, 0.1};
    return m;
}

// Central differences of the independent residual at the harness's y.
std::vector<double> numerical_matrix(Harness &h) {
    const Integer N = h.n * h.np;
    std::vector<double> Yv(N);
    for (Integer k = 0; k < h.np; ++k) {
        for (Integer j = 0; j < h.n; ++j) Yv[k * h.n + j] = h.Y(j, k);
    }
    const std::vector<double> corr(h.s.corr, h.s.corr + h.N);
    std::vector<double> A(static_cast<std::size_t>(N) * N);
    for (Integer c = 0; c < N; ++c) {
        const double d = 1e-5;
        std::vector<double> up = Yv, dn = Yv;
        up[c] += d, dn[c] -= d;
        const std::vector<double> Fu = residual(h.m, h.kind, h.x, corr, up, h.eps);
        const std::vector<double> Fd = residual(h.m, h.kind, h.x, corr, dn, h.eps);
        for (Integer r = 0; r < N; ++r) A[r * N + c] = (Fu[r] - Fd[r]) / (2.0 * d);
    }
    return A;
}

// For every shape of the conditions and every kind: row r of the matrix,
// read back as grad = A^T e_r, and the solve, against central differences
// of the independent residual. Ga and Gb arrive as NaN and the Jacobian
// callbacks store only their non-zero entries.
TEST(BvpNewton, MatrixMatchesDifferencesForEveryShape) {
    struct Shape {
        int p, q;
    };
    for (const Shape sh : {Shape{0, 1}, Shape{0, 3}, Shape{1, 1}, Shape{2, 0}, Shape{1, 2}, Shape{0, 0}}) {
        for (const Integer kind : {1, 3, 4}) {
            Model m = three_component(sh.p, sh.q);
            Harness h(m, kind, 5, 0.0, 1.2);
            for (Integer k = 0; k < h.np; ++k) {
                for (Integer j = 0; j < 3; ++j) h.Y(j, k) = 0.4 * std::cos(1.3 * k + j) + 0.1 * j;
            }
            for (Integer i = 0; i < h.N; ++i) h.s.corr[i] = 0.01 * (i % 5);
            h.eps = 0.75;
            const std::vector<double> A = numerical_matrix(h);
            const Integer N = h.n * h.np;
            std::vector<double> b(N, 0.0), dx;
            if (kind != 1) {
                for (Integer r = 0; r < N; ++r) {
                    std::fill(b.begin(), b.end(), 0.0);
                    b[r] = 1.0;
                    ASSERT_EQ(h.build(b, dx), 0);
                    for (Integer c = 0; c < N; ++c) {
                        EXPECT_NEAR(h.s.grad[c], A[r * N + c], 2e-7 * (1.0 + std::fabs(A[r * N + c])))
                            << "p " << sh.p << " q " << sh.q << " kind " << kind << " row " << r << " col " << c;
                    }
                }
            }
            for (Integer r = 0; r < N; ++r) b[r] = std::sin(0.7 * r + 0.2);
            ASSERT_EQ(h.build(b, dx), 0);
            EXPECT_EQ(h.status, 0);
            for (Integer r = 0; r < N; ++r) {
                double t = 0.0;
                for (Integer c = 0; c < N; ++c) t += A[r * N + c] * dx[c];
                EXPECT_NEAR(t, b[r], 1e-6) << "p " << sh.p << " q " << sh.q << " kind " << kind << " row " << r;
            }
        }
    }
}

// The linear problem's callbacks and buffers: fcnf storing only its
// non-zero entries into a buffer that held NaN, and null fcnf / fcng
// standing for zero. y' = 1 (F = 0), y(1) = 1 has the solution y = x,
// which the trapezoidal rule reproduces exactly.
TEST(BvpNewton, LinearCallbacksGetClearedBuffers) {
    Model m;
    m.n = 1, m.p = 0, m.q = 0;
    m.c = {0.0}, m.d = {1.0}, m.gam = {1.0};
    m.exact = [](double x, double *y) { y[0] = x; };
    Harness h(m, 1, 6, 0.0, 1.0);
    m.gv = [](double, double *gv) { gv[0] = 1.0; };
    // fcnf null: a special run through d02rav with only fcng.
    Integer npv = h.np;
    Zor_User *user = bvp_test::user_of(m);
    d02rav(1, &npv, 0, 0, h.s.bcres, h.ga.data(), h.gb.data(), h.x.data(), h.y.data(), 1, h.s.diagblk, h.s.coupblk,
           h.s.border, nullptr, nullptr, nullptr, nullptr, bvp_test::cb_fcng, nullptr, nullptr, h.fbuf.data(),
           h.gbuf.data(), m.gam.data(), nullptr, nullptr, &h.status, &h.toln, h.s.rowperm, h.s.colperm, h.s.rhs,
           h.s.defect, &h.tdc, h.M, &h.n2, h.s.fval, h.s.hmesh, h.s.corr, h.s.grad, h.s.factwk, h.s.permwk,
           h.s.solvewk, 0, 0, &h.kind, &h.eps, &h.level, &h.nit, &h.reuse, nullptr, nullptr, 0, nullptr, nullptr,
           nullptr, 0, user);
    EXPECT_EQ(h.status, 0);
    EXPECT_LT(h.error0(), 1e-14);
    // now F(x) = [0] stored by nobody, g through fcng as before
    Harness h2(m, 1, 6, 0.0, 1.0);
    m.F = [](double, double *) {};
    h2.solve();
    EXPECT_EQ(h2.status, 0);
    EXPECT_LT(h2.error0(), 1e-14);
}

// The whole iteration does not depend on what the scratch space held
// (the Jacobian callbacks store only non-zero entries).
TEST(BvpNewton, ScratchContentsDoNotMatter) {
    std::vector<double> reference[5];
    for (const int fill : {-1, 0xff, 0x7f, 0x00}) {
        zor::testing::scratch_fill(fill);
        for (const Integer kind : {2, 3, 4}) {
            Model m = bvp_test::power_problem();
            Harness h(m, kind, 11, 0.0, 1.0);
            for (Integer k = 0; k < h.np; ++k) h.Y(0, k) = 4.0 - 3.0 * h.x[k], h.Y(1, k) = -3.0;
            h.solve();
            EXPECT_EQ(h.status, 0);
            if (reference[kind].empty()) {
                reference[kind] = h.y;
            } else {
                for (std::size_t i = 0; i < h.y.size(); ++i) {
                    if (!std::isnan(h.y[i])) {
                        EXPECT_EQ(h.y[i], reference[kind][i]) << fill << " kind " << kind;
                    }
                }
            }
        }
    }
    zor::testing::scratch_fill(-1);
}

// ---------------------------------------------------------------------
// The iteration's rules

// y' = 0 with the one condition atan(yb - shift) = 0 at the right end:
// every point moves alike. From y = 0 and shift = 3 the Newton step
// dy = 10 atan(3) overshoots to z = yb - 3 = 9.49, where the residual is
// larger; half of it still is, a quarter of it is accepted.
Model arctan_problem(double shift) {
    Model m;
    m.n = 1, m.p = 0, m.q = 0;
    m.f = [](double, double, const double *, double *f) { f[0] = 0.0; };
    m.jf = [](double, double, const double *, double *) {};
    m.g = [shift](double, const double *, const double *yb, double *bc) { bc[0] = std::atan(yb[0] - shift); };
    m.jg = [shift](double, const double *, const double *yb, double *, double *gb) {
        const double z = yb[0] - shift;
        gb[0] = 1.0 / (1.0 + z * z);
    };
    return m;
}

TEST(BvpNewton, HalvingRescuesAnOvershootingStep) {
    for (const Integer kind : {3, 4}) {
        Model m = arctan_problem(3.0);
        Harness h(m, kind, 4, 0.0, 1.0);
        h.solve();
        EXPECT_EQ(h.status, 0);
        EXPECT_NEAR(h.Y(0, 3), 3.0, 1e-9);
        if (kind == 4) continue;  // the differences call g as well
        ASSERT_GE(m.g_yb.size(), 4u);
        const double dy = 10.0 * std::atan(3.0);
        EXPECT_EQ(m.g_yb[0], 0.0);
        EXPECT_NEAR(m.g_yb[1], dy, 1e-6);
        EXPECT_NEAR(m.g_yb[2], dy / 2.0, 1e-6);
        EXPECT_NEAR(m.g_yb[3], dy / 4.0, 1e-6);
    }
}

// On a correction level above 0 the first step is kept although the
// residual grows: the next point is a new Newton step from z = 9.49, not
// a halved one.
TEST(BvpNewton, FirstStepOnACorrectionLevelIsKept) {
    Model m = arctan_problem(3.0);
    Harness h(m, 3, 4, 0.0, 1.0);
    h.level = 1;
    h.solve();
    ASSERT_GE(m.g_yb.size(), 3u);
    const double z1 = -3.0 + std::atan(3.0) * 10.0;
    const double z2 = z1 - std::atan(z1) * (1.0 + z1 * z1);
    EXPECT_NEAR(m.g_yb[2], 3.0 + z2, 1e-6);
}

// From z = -1e4 the full step goes far beyond, every halving still
// lowers the residual a little, and the halving stops at 1/256: start,
// full step and eight halvings make ten evaluations, then status 3 with y
// at the last trial point.
TEST(BvpNewton, HalvingStopsAt1Over256) {
    Model m = arctan_problem(1e4);
    Harness h(m, 3, 4, 0.0, 1.0);
    h.solve();
    EXPECT_EQ(h.status, 3);
    EXPECT_EQ(h.nit, 1);
    EXPECT_EQ(m.g_calls, 10);
    EXPECT_EQ(h.reuse, 0);
    const double full = std::atan(1e4) * (1.0 + 1e8);
    EXPECT_NEAR(h.Y(0, 3), full / 256.0, 1e-6 * full / 256.0);
}

// The first pass: with eps strictly between 0 and 1 an approximation
// already within tolN is returned without a step (and without setting the
// reuse flag); at eps = 1 one Newton step is taken at once.
TEST(BvpNewton, FirstPassRules) {
    for (const double eps : {0.5, 1.0}) {
        Model m = bvp_test::power_problem();
        Harness h(m, 3, 9, 0.0, 1.0);
        h.exact_correction();
        h.start_exact();
        h.eps = eps;
        h.status = 4;  // a status the core carries is left alone
        h.solve();
        EXPECT_EQ(h.status, 4);
        EXPECT_EQ(h.nit, eps == 1.0 ? 1 : 0);
        EXPECT_EQ(h.reuse, eps == 1.0 ? 1 : 0);
        EXPECT_EQ(m.jf_calls, eps == 1.0 ? 9 : 0);
    }
}

// An approximation that solves the equations exactly (zero residual, so
// a zero Newton correction) converges after the one step taken at once:
// y'' = 0, y(0) = 0, y(1) = 1 from y = x.
TEST(BvpNewton, ExactStartConverges) {
    for (const Integer kind : {2, 3, 4}) {
        Model m;
        m.n = 2, m.p = 1, m.q = 0;
        m.f = [](double, double, const double *y, double *f) { f[0] = y[1], f[1] = 0.0; };
        m.jf = [](double, double, const double *, double *J) { J[1] = 1.0; };
        m.g = [](double, const double *ya, const double *yb, double *bc) { bc[0] = ya[0], bc[1] = yb[0] - 1.0; };
        m.jg = [](double, const double *, const double *, double *ga, double *gb) { ga[0] = 1.0, gb[2] = 1.0; };
        m.u = {0.0, 1.0, 1.0, 1.0};
        m.v = {0.0, 0.0, 1.0, 1.0};
        Harness h(m, kind, 5, 0.0, 1.0);
        for (Integer k = 0; k < h.np; ++k) h.Y(0, k) = h.x[k], h.Y(1, k) = 1.0;
        h.solve();
        EXPECT_EQ(h.status, 0) << kind;
        EXPECT_EQ(h.nit, 1);
        EXPECT_EQ(h.reuse, 1);
        for (Integer k = 0; k < h.np; ++k) EXPECT_EQ(h.Y(0, k), h.x[k]);
    }
}

// With the reuse flag set the stored factors are used, no Jacobian is
// formed, and a step that does not lower phi by 0.5e-10 ends the call: at
// the solution with tolN = 0 that is status 3 after one step; a
// tolN above the residual's rounding level gives convergence instead.
TEST(BvpNewton, ReuseFlagSolvesWithStoredFactors) {
    Model m = bvp_test::power_problem();
    Harness h(m, 3, 9, 0.0, 1.0);
    for (Integer k = 0; k < h.np; ++k) h.Y(0, k) = 4.0 - 3.0 * h.x[k], h.Y(1, k) = -3.0;
    h.solve();
    ASSERT_EQ(h.status, 0);
    ASSERT_EQ(h.reuse, 1);
    const std::vector<double> solved = h.y;
    const long jacobians = m.jf_calls;
    h.toln = 0.0;
    h.solve();
    EXPECT_EQ(h.status, 3);
    EXPECT_EQ(m.jf_calls, jacobians);
    for (Integer k = 0; k < h.np; ++k) EXPECT_NEAR(h.Y(0, k), solved[k], 1e-12);
    // chord steps from a perturbed start converge with the old factors
    h.status = 0;
    h.toln = 1e-5;
    for (Integer k = 0; k < h.np; ++k) h.Y(0, k) *= 1.01;
    h.solve();
    EXPECT_EQ(h.status, 0);
    EXPECT_GE(h.nit, 1);
    EXPECT_EQ(m.jf_calls, jacobians);
}

// A linear problem is never halved. Its residual cannot reach tolN = 0:
// the second step does not lower phi and ends the call with status 3.
// With 100 tolN above the residual reached there it ends with status 4
// instead, y moved back by that step.
TEST(BvpNewton, LinearProblemNeverHalves) {
    Model m = bvp_test::sine_problem();
    Harness h(m, 1, 11, 0.0, kPi / 2.0);
    h.toln = 0.0;
    h.solve();
    EXPECT_EQ(h.status, 3);
    EXPECT_EQ(h.nit, 2);
    EXPECT_EQ(h.reuse, 0);
    EXPECT_LT(h.error0(), 0.2 * std::pow(h.s.hmesh[0], 2));
    double phi = 0.0;
    for (Integer i = 0; i < h.n * h.np; ++i) phi += h.s.defect[i] * h.s.defect[i];
    ASSERT_GT(phi, 0.0);
    const std::vector<double> after_two = h.y;
    std::vector<double> rhs(h.s.rhs, h.s.rhs + h.n * h.np);

    Model m2 = bvp_test::sine_problem();
    Harness h2(m2, 1, 11, 0.0, kPi / 2.0);
    h2.toln = std::sqrt(phi) / 10.0;
    h2.solve();
    EXPECT_EQ(h2.status, 4);
    EXPECT_EQ(h2.nit, 2);
    EXPECT_EQ(h2.reuse, 1);
    for (Integer k = 0; k < h.np; ++k) {
        for (Integer j = 0; j < h.n; ++j) EXPECT_EQ(h2.Y(j, k), after_two[j * h.M + k] - rhs[k * h.n + j]);
    }
}

// ---------------------------------------------------------------------
// Statuses and mended faults

// A condition that depends on neither end: status 8 at the first build,
// for the caller's Jacobians and for differenced ones.
TEST(BvpNewton, ConditionIndependentOfTheEnds) {
    for (const Integer kind : {3, 4}) {
        Model m = bvp_test::power_problem();
        m.g = [](double, const double *ya, const double *, double *bc) { bc[0] = ya[0] - 4.0, bc[1] = 0.25; };
        m.jg = [](double, const double *, const double *, double *ga, double *) { ga[0] = 1.0; };
        Harness h(m, kind, 6, 0.0, 1.0);
        h.solve();
        EXPECT_EQ(h.status, 8) << kind;
        EXPECT_EQ(h.nit, 0);
        EXPECT_EQ(h.reuse, 0);
    }
}

// An exactly singular Newton matrix at the second step: y' = 0 with the
// mixed condition ya^2/2 - yb + 1 = 0 has the matrix singular at y = 1,
// where the first step lands. The call ends with status 3, y at that
// point and the reuse flag clear; the correction is not applied again.
TEST(BvpNewton, SingularMatrixEndsWithNoConvergence) {
    for (const Integer kind : {3, 4}) {
        Model m;
        m.n = 1, m.p = 0, m.q = 1;
        m.f = [](double, double, const double *, double *f) { f[0] = 0.0; };
        m.jf = [](double, double, const double *, double *) {};
        m.g = [](double, const double *ya, const double *yb, double *bc) { bc[0] = ya[0] * ya[0] / 2.0 - yb[0] + 1.0; };
        m.jg = [](double, const double *ya, const double *, double *ga, double *gb) { ga[0] = ya[0], gb[0] = -1.0; };
        Harness h(m, kind, 5, 0.0, 1.0);
        h.solve();
        EXPECT_EQ(h.status, 3) << kind;
        EXPECT_EQ(h.nit, 1);
        EXPECT_EQ(h.reuse, 0);
        for (Integer k = 0; k < h.np; ++k) EXPECT_NEAR(h.Y(0, k), 1.0, kind == 3 ? 0.0 : 1e-9);
    }
    // a linear problem singular from the start: y' = 0, y(a) - y(b) = 1
    Model m;
    m.n = 1, m.p = 0, m.q = 1;
    m.F = [](double, double *) {};
    m.gv = [](double, double *) {};
    m.c = {1.0}, m.d = {-1.0}, m.gam = {1.0};
    Harness h(m, 1, 5, 0.0, 1.0);
    h.solve();
    EXPECT_EQ(h.status, 3);
    EXPECT_EQ(h.nit, 0);
    EXPECT_EQ(h.reuse, 0);
}

// A failed allocation of either routine's buffers is status 10.
TEST(BvpNewton, AllocationFailure) {
    for (const long nth : {1L, 2L}) {
        Model m = bvp_test::power_problem();
        Harness h(m, 3, 6, 0.0, 1.0);
        {
            zor::test::AllocationFailure fail(nth);
            h.solve();
        }
        EXPECT_EQ(h.status, 10) << nth;
        EXPECT_EQ(h.reuse, 0);
    }
}

}  // namespace
