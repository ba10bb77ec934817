// The least-squares iteration on small problems whose solutions are known:
// a linear problem (the normal equations), Rosenbrock's function as two
// residuals (zero at (1, 1)), an exponential fitted to exact data (its own
// parameters), and problems with a residual left at the minimum (a cubic
// root found by bisection; stationarity). The test's own choices give the
// exact second-order term B = sum f_i H_i, so that the Newton correction is
// exact wherever the core takes it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "optim/lsq/iteration.h"
#include "support/capture.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;

// A problem: residuals, Jacobian (row-major, trailing dimension n) and the
// Hessian of residual i (n by n).
struct Problem {
    Integer m, n;
    void (*res)(const double x[], double f[]);
    void (*jac)(const double x[], double j[]);
    void (*hess)(Integer i, const double x[], double h[]);
};

// ---- the problems ----

const double kA[4][2] = {{1.0, 0.5}, {0.0, 2.0}, {-1.0, 1.0}, {3.0, 0.25}};
const double kC[4] = {1.0, -2.0, 0.5, 4.0};
void lin_res(const double x[], double f[]) {
    for (int i = 0; i < 4; ++i) f[i] = kA[i][0] * x[0] + kA[i][1] * x[1] - kC[i];
}
void lin_jac(const double *, double j[]) {
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 2; ++k) j[i * 2 + k] = kA[i][k];
}
void zero_hess(Integer, const double *, double h[]) { h[0] = h[1] = h[2] = h[3] = 0.0; }

void rosen_res(const double x[], double f[]) {
    f[0] = 10.0 * (x[1] - x[0] * x[0]);
    f[1] = 1.0 - x[0];
}
void rosen_jac(const double x[], double j[]) {
    j[0] = -20.0 * x[0];
    j[1] = 10.0;
    j[2] = -1.0;
    j[3] = 0.0;
}
void rosen_hess(Integer i, const double *, double h[]) {
    h[0] = i == 0 ? -20.0 : 0.0;
    h[1] = h[2] = h[3] = 0.0;
}

// y_i = 2 exp(-0.5 t_i) exactly: the fit returns a = 2, b = -0.5.
const double kT[6] = {0.0, 0.5, 1.0, 2.0, 3.0, 4.5};
double exp_data(int i) { return 2.0 * std::exp(-0.5 * kT[i]); }
void exp_res(const double x[], double f[]) {
    for (int i = 0; i < 6; ++i) f[i] = x[0] * std::exp(x[1] * kT[i]) - exp_data(i);
}
void exp_jac(const double x[], double j[]) {
    for (int i = 0; i < 6; ++i) {
        const double e = std::exp(x[1] * kT[i]);
        j[i * 2] = e;
        j[i * 2 + 1] = x[0] * kT[i] * e;
    }
}
void exp_hess(Integer i, const double x[], double h[]) {
    const double e = std::exp(x[1] * kT[i]);
    h[0] = 0.0;
    h[1] = h[2] = kT[i] * e;
    h[3] = x[0] * kT[i] * kT[i] * e;
}

// n = 1: F = (x - 1)^2 + (x^2 - 4)^2, F' = 4x^3 - 14x - 2.
void cubic_res(const double x[], double f[]) {
    f[0] = x[0] - 1.0;
    f[1] = x[0] * x[0] - 4.0;
}
void cubic_jac(const double x[], double j[]) {
    j[0] = 1.0;
    j[1] = 2.0 * x[0];
}
void cubic_hess(Integer i, const double *, double h[]) { h[0] = i == 1 ? 2.0 : 0.0; }

// A residual that stays at the minimum, n = 2, m = 3.
void mixed_res(const double x[], double f[]) {
    f[0] = x[0] - 1.0;
    f[1] = x[1] - 2.0;
    f[2] = x[0] * x[1] - 1.0;
}
void mixed_jac(const double x[], double j[]) {
    j[0] = 1.0, j[1] = 0.0;
    j[2] = 0.0, j[3] = 1.0;
    j[4] = x[1], j[5] = x[0];
}
void mixed_hess(Integer i, const double *, double h[]) {
    h[0] = h[3] = 0.0;
    h[1] = h[2] = i == 2 ? 1.0 : 0.0;
}

// Zero Jacobian: constant residuals.
void const_res(const double *, double f[]) { f[0] = 1.0, f[1] = -2.0, f[2] = 0.5; }
void const_jac(const double *, double j[]) {
    for (int k = 0; k < 6; ++k) j[k] = 0.0;
}

const Problem kLinear{4, 2, lin_res, lin_jac, zero_hess};
const Problem kRosen{2, 2, rosen_res, rosen_jac, rosen_hess};
const Problem kExp{6, 2, exp_res, exp_jac, exp_hess};
const Problem kCubic{2, 1, cubic_res, cubic_jac, cubic_hess};
const Problem kMixed{3, 2, mixed_res, mixed_jac, mixed_hess};
const Problem kConst{3, 2, const_res, const_jac, zero_hess};
// The linear problem with the Jacobian's sign wrong: every direction the
// core forms goes uphill.
void wrong_jac(const double *, double j[]) {
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 2; ++k) j[i * 2 + k] = -kA[i][k];
}
const Problem kWrong{4, 2, lin_res, wrong_jac, zero_hess};

// ---- evaluation ----

struct Log {
    const Problem *pb = nullptr;
    int calls = 0, counted = 0, stop_at = 0;
};
Log g_log;

void fill(Integer m, Integer n, const double x[], double fvec[], double fjac[], Integer tdj,
          Integer flag) {
    if (flag != 1) g_log.pb->res(x, fvec);
    if (flag != 0) {
        Vec j(static_cast<size_t>(m) * n);
        g_log.pb->jac(x, j.data());
        for (Integer i = 0; i < m; ++i)
            for (Integer k = 0; k < n; ++k) fjac[i * tdj + k] = j[i * n + k];
    }
}

void jac_fun(Integer m, Integer n, const double x[], double fvec[], double fjac[], Integer tdj,
             Zor_Comm *comm) {
    ++g_log.calls;
    if (comm->flag != 1) ++g_log.counted;
    fill(m, n, x, fvec, fjac, tdj, comm->flag);
    if (g_log.calls == g_log.stop_at) comm->flag = -3;
}
void jac_wrapper(Integer m, Integer n, Zor_LsqResJacFun f, double x[], double fvec[],
                 double fjac[], Integer tdj, Zor_Comm *comm) {
    f(m, n, x, fvec, fjac, tdj, comm);
}

// The residual-only kind, here with the exact Jacobian in place of
// differences.
void res_fun(Integer, Integer, const double *, double *, Zor_Comm *) {}
void res_wrapper(Integer m, Integer n, Zor_LsqResFun, double x[], double fvec[], double fjac[],
                 Integer tdj, Zor_Comm *comm) {
    jac_fun(m, n, x, fvec, fjac, tdj, comm);
}

const lsq_evaluator kEvJac{0, nullptr, nullptr, jac_wrapper, jac_fun};
const lsq_evaluator kEvRes{1, res_wrapper, res_fun, nullptr, nullptr};

// The exact second-order term projected on V2.
class ExactChoices final : public zor::optim::LsqChoices {
public:
    int newton_calls = 0;
    void newton_terms(const zor::optim::LsqProblem &pb, const zor::optim::LsqWork &wk,
                      const zor::optim::LsqPass &pass, Integer *, Zor_Comm &) override {
        ++newton_calls;
        const Integer n = pb.n;
        Vec b(n * n, 0.0), h(n * n);
        for (Integer i = 0; i < pb.m; ++i) {
            g_log.pb->hess(i, pb.x, h.data());
            for (Integer k = 0; k < n * n; ++k) b[k] += pb.fvec[i] * h[k];
        }
        auto col = [&](Integer c, Integer r) { return pb.v[r * pb.tdv + pass.grade + c]; };
        auto quad = [&](auto ya, auto yb) {
            double t = 0.0;
            for (Integer r = 0; r < n; ++r)
                for (Integer c = 0; c < n; ++c) t += ya(r) * b[r * n + c] * yb(c);
            return t;
        };
        Integer pos = 0;
        for (Integer i = 0; i < pass.nr; ++i) {
            auto vi = [&](Integer r) { return col(i, r); };
            for (Integer k = 0; k < i; ++k) wk.l[pos++] = quad(vi, [&](Integer r) { return col(k, r); });
            wk.d[i] = quad(vi, vi);
            wk.b[i] = quad(vi, [&](Integer r) { return wk.p[r]; });
        }
    }
};

struct CoreRun {
    const Problem &pb;
    Vec x, fvec, fjac, s, v, w, b, l, d, p, q, g, u;
    Integer tdj, tdv;
    double fsumsq = -1.0;
    Zor_E04_Options o{};
    Zor_PrintFile file{};
    Zor_Comm comm{};
    ExactChoices choices;
    Integer status = -1;

    CoreRun(const Problem &problem, Vec x0, bool derivatives, Integer max_iter = 50)
        : pb(problem), x(std::move(x0)), tdj(problem.n + 1), tdv(problem.n + 2) {
        const Integer m = pb.m, n = pb.n;
        fvec.assign(m, 0.0);
        fjac.assign(m * tdj, 0.0);
        s.assign(n, 0.0);
        v.assign(n * tdv, -9.0);
        w.assign(m * n + m + 2 * n, 0.0);
        b.assign(n, 0.0), l.assign(n * (n - 1) / 2 + 1, 0.0), d.assign(n, 0.0);
        p.assign(n, 0.0), q.assign(n, 0.0), g.assign(n, 0.0), u.assign(m, 0.0);
        e04xxc(&o);
        o.routine_name = "test";
        o.print_level = Zor_NoPrint;
        o.max_iter = max_iter;
        o.optim_tol = std::sqrt(x02ajc());
        o.linesearch_tol = n == 1 ? 0.0 : (derivatives ? 0.9 : 0.5);
        o.step_max = 100000.0;
        o.s = s.data();  // the report reads the singular values from the record
        choices.lsearch = derivatives ? e04hev : e04fcv;
        choices.squared_gradient_test = derivatives;
        choices.row_product = derivatives;
        ev = derivatives ? &kEvJac : &kEvRes;
    }
    const lsq_evaluator *ev;

    Integer go() {
        g_log = Log{};
        g_log.pb = &pb;
        return again();
    }
    Integer again() {
        const zor::optim::LsqProblem prob{pb.m, pb.n, ev, x.data(), fvec.data(), fjac.data(),
                                          tdj, s.data(), v.data(), tdv};
        const zor::optim::LsqWork wk{w.data(), b.data(), l.data(), d.data(),
                                     p.data(), q.data(), g.data(), u.data()};
        comm.flag = 0;
        status = zor::optim::lsq_iterate(prob, wk, choices, o, file, comm, &fsumsq);
        return status;
    }
    double sumsq_at_x() const {
        Vec f(pb.m);
        pb.res(x.data(), f.data());
        double t = 0.0;
        for (double e : f) t += e * e;
        return t;
    }
    // Gradient of F at x from the problem itself.
    Vec gradient() const {
        Vec f(pb.m), j(pb.m * pb.n), gr(pb.n, 0.0);
        pb.res(x.data(), f.data());
        pb.jac(x.data(), j.data());
        for (Integer i = 0; i < pb.m; ++i)
            for (Integer k = 0; k < pb.n; ++k) gr[k] += 2.0 * j[i * pb.n + k] * f[i];
        return gr;
    }
    // s and the columns of v against J^T J at x: J^T J v_k = s_k^2 v_k.
    void expect_decomposition() const {
        Vec j(pb.m * pb.n);
        pb.jac(x.data(), j.data());
        for (Integer k = 0; k < pb.n; ++k) {
            for (Integer r = 0; r < pb.n; ++r) {
                double t = 0.0;
                for (Integer c = 0; c < pb.n; ++c) {
                    double jtj = 0.0;
                    for (Integer i = 0; i < pb.m; ++i) jtj += j[i * pb.n + r] * j[i * pb.n + c];
                    t += jtj * v[c * tdv + k];
                }
                EXPECT_NEAR(t, s[k] * s[k] * v[r * tdv + k], 1e-10 * (1.0 + s[0] * s[0]));
            }
        }
        for (Integer k = 1; k < pb.n; ++k) EXPECT_GE(s[k - 1], s[k]);
    }
};

// Converged, or stopped at the minimum because the search could not move x
// by less than its accuracy (about sqrt(eps) |x|) when the last step was
// still too long for the step test.
bool at_minimum(Integer status) {
    return status == zor::optim::kLsqConverged || status == zor::optim::kLsqNoLowerPoint;
}

class BothSearches : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Lsq, BothSearches, ::testing::Bool());

TEST_P(BothSearches, LinearProblemInOneStep) {
    CoreRun r(kLinear, {5.0, -3.0}, GetParam());
    ASSERT_EQ(r.go(), zor::optim::kLsqConverged);
    // Normal equations: (A^T A) x = A^T c.
    double m00 = 0, m01 = 0, m11 = 0, r0 = 0, r1 = 0;
    for (int i = 0; i < 4; ++i) {
        m00 += kA[i][0] * kA[i][0], m01 += kA[i][0] * kA[i][1], m11 += kA[i][1] * kA[i][1];
        r0 += kA[i][0] * kC[i], r1 += kA[i][1] * kC[i];
    }
    const double det = m00 * m11 - m01 * m01;
    EXPECT_NEAR(r.x[0], (m11 * r0 - m01 * r1) / det, 1e-13);
    EXPECT_NEAR(r.x[1], (m00 * r1 - m01 * r0) / det, 1e-13);
    EXPECT_EQ(r.o.iter, 1);
    EXPECT_EQ(r.o.grade, 2);
    EXPECT_DOUBLE_EQ(r.fsumsq, r.sumsq_at_x());
    r.expect_decomposition();
    // Every counted evaluation: the start, the search, and after a
    // value-only search nothing more (its Jacobian evaluation is not counted).
    EXPECT_EQ(r.o.nf, g_log.counted);
    EXPECT_EQ(r.choices.newton_calls, 0);
    // Padding of v beyond n columns untouched.
    for (Integer k = 0; k < 2; ++k) EXPECT_EQ(r.v[k * r.tdv + 2], -9.0);
}

TEST_P(BothSearches, ZeroResidualProblems) {
    struct Case {
        const Problem *pb;
        Vec x0, solution;
    } cases[] = {
        {&kRosen, {-1.2, 1.0}, {1.0, 1.0}},
        {&kExp, {1.0, 0.0}, {2.0, -0.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pb->m);
        CoreRun r(*c.pb, c.x0, GetParam());
        ASSERT_TRUE(at_minimum(r.go()));
        for (Integer k = 0; k < c.pb->n; ++k) EXPECT_NEAR(r.x[k], c.solution[k], 1e-8);
        EXPECT_LT(r.fsumsq, 1e-16);
        EXPECT_EQ(r.fsumsq, r.sumsq_at_x());
        EXPECT_EQ(r.o.nf, g_log.counted);
        EXPECT_GT(r.o.iter, 1);
        r.expect_decomposition();
    }
}

TEST_P(BothSearches, ResidualLeftAtTheMinimum) {
    // n = 1: the root of 4x^3 - 14x - 2 near 2 by bisection.
    double lo = 1.5, hi = 2.5;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (4 * mid * mid * mid - 14 * mid - 2 > 0 ? hi : lo) = mid;
    }
    CoreRun r1(kCubic, {3.0}, GetParam());
    ASSERT_TRUE(at_minimum(r1.go()));
    EXPECT_NEAR(r1.x[0], lo, 1e-7);
    EXPECT_NEAR(r1.s[0], std::hypot(1.0, 2.0 * r1.x[0]), 1e-13);
    EXPECT_EQ(std::fabs(r1.v[0]), 1.0);

    // n = 2: stationary point with F > 0 and a lower F than nearby points.
    CoreRun r2(kMixed, {0.0, 0.0}, GetParam());
    ASSERT_TRUE(at_minimum(r2.go()));
    const Vec gr = r2.gradient();
    EXPECT_LT(std::hypot(gr[0], gr[1]), 1e-6);
    EXPECT_GT(r2.fsumsq, 0.1);
    const Vec xs = r2.x;
    for (double dx : {-1e-3, 1e-3})
        for (int k = 0; k < 2; ++k) {
            r2.x = xs;
            r2.x[k] += dx;
            EXPECT_GT(r2.sumsq_at_x(), r2.fsumsq);
        }
}

TEST_P(BothSearches, ZeroJacobianIsAStationaryPoint) {
    // g = 0 passes the gradient test at once: no search, the final
    // decomposition gives zero singular values.
    CoreRun r(kConst, {0.3, 0.4}, GetParam());
    EXPECT_EQ(r.go(), zor::optim::kLsqConverged);
    EXPECT_EQ(r.o.iter, 0);
    EXPECT_EQ(r.x, (Vec{0.3, 0.4}));
    EXPECT_EQ(r.fsumsq, 5.25);
    EXPECT_EQ(r.s, (Vec{0.0, 0.0}));
}

TEST_P(BothSearches, NoLowerPointDownToGradeZero) {
    // Failed searches lower the grade at the same x until a search at grade
    // 0 fails; s and v then still describe x.
    CoreRun r(kWrong, {5.0, -3.0}, GetParam());
    EXPECT_EQ(r.go(), zor::optim::kLsqNoLowerPoint);
    EXPECT_EQ(r.o.grade, 0);
    EXPECT_GE(r.o.iter, 2);
    EXPECT_EQ(r.x, (Vec{5.0, -3.0}));
    EXPECT_EQ(r.fsumsq, r.sumsq_at_x());
    Vec f(4);
    lin_res(r.x.data(), f.data());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.fvec[i], f[i]);
    r.expect_decomposition();
    EXPECT_EQ(r.o.nf, g_log.counted);
}

TEST_P(BothSearches, IterationLimit) {
    // max_iter = 0: no search, the final decomposition still runs.
    CoreRun r0(kRosen, {-1.2, 1.0}, GetParam(), 0);
    EXPECT_EQ(r0.go(), zor::optim::kLsqIterationLimit);
    EXPECT_EQ(r0.o.iter, 0);
    EXPECT_EQ(r0.o.nf, 1);
    EXPECT_DOUBLE_EQ(r0.fsumsq, 4.4 * 4.4 + 2.2 * 2.2);
    r0.expect_decomposition();
    CoreRun r3(kRosen, {-1.2, 1.0}, GetParam(), 3);
    EXPECT_EQ(r3.go(), zor::optim::kLsqIterationLimit);
    EXPECT_EQ(r3.o.iter, 3);
    EXPECT_EQ(r3.fsumsq, r3.sumsq_at_x());
    r3.expect_decomposition();
}

TEST_P(BothSearches, StopRequest) {
    for (int at : {1, 2, 5}) {
        SCOPED_TRACE(at);
        CoreRun r(kRosen, {-1.2, 1.0}, GetParam());
        g_log = Log{};
        g_log.pb = &kRosen;
        g_log.stop_at = at;
        const Integer status = r.again();
        EXPECT_LT(r.comm.flag, 0);
        // At the start the core leaves the status to the driver's test of
        // the flag.
        EXPECT_EQ(status, at == 1 ? zor::optim::kLsqConverged : zor::optim::kLsqStopped);
        EXPECT_EQ(r.fsumsq, -1.0);
    }
}

const double kY[5] = {2.0, 1.0, 4.0, 3.0, 6.0};

TEST(LsqIteration, NewtonCorrectionOnALargeResidual) {
    // A fit with a large residual: Gauss-Newton alone converges slowly, so
    // reductions of 1 % or less make the core add the Newton correction.
    struct Big {
        static void res(const double x[], double f[]) {
            for (int i = 0; i < 5; ++i) {
                const double t = i + 1.0;
                f[i] = x[0] * std::exp(x[1] * t) - kY[i];
            }
        }
        static void jac(const double x[], double j[]) {
            for (int i = 0; i < 5; ++i) {
                const double t = i + 1.0, e = std::exp(x[1] * t);
                j[2 * i] = e;
                j[2 * i + 1] = x[0] * t * e;
            }
        }
        static void hess(Integer i, const double x[], double h[]) {
            const double t = i + 1.0, e = std::exp(x[1] * t);
            h[0] = 0.0;
            h[1] = h[2] = t * e;
            h[3] = x[0] * t * t * e;
        }
    };
    const Problem big{5, 2, Big::res, Big::jac, Big::hess};
    for (bool derivatives : {false, true}) {
        SCOPED_TRACE(derivatives);
        CoreRun r(big, {1.0, 0.1}, derivatives, 200);
        ASSERT_TRUE(at_minimum(r.go()));
        const Vec gr = r.gradient();
        EXPECT_LT(std::hypot(gr[0], gr[1]), 1e-5 * (1.0 + r.fsumsq));
        // The minimum from an independent solver (scipy's least_squares,
        // method 'lm' with tolerances 1e-15; the minimum is flat, so x agrees
        // to about sqrt(eps)).
        EXPECT_NEAR(r.x[0], 0.993443989846, 3e-8);
        EXPECT_NEAR(r.x[1], 0.348476213140, 3e-8);
        EXPECT_NEAR(r.fsumsq, 3.833121060134745, 1e-12);
        EXPECT_GT(r.choices.newton_calls, 0);
    }
}

// The reports of the core through the caller's print function.
struct Seen {
    Integer iter, grade, nf;
    Zor_Boolean it_prt, sol_prt;
    double s0;
};
std::vector<Seen> g_seen;
void monitor(const Zor_MonitorState *st, Zor_Comm *comm) {
    g_seen.push_back({st->iter, st->grade, st->nf, comm->it_prt, comm->sol_prt, st->s[0]});
}

TEST(LsqIteration, ReportsBeforeEverySearchAndAtTheEnd) {
    struct Level {
        Zor_PrintLevel level;
        bool per_search;
        Zor_Boolean it_prt, sol_prt;
    } levels[] = {{Zor_NoPrint, false, 0, 0},
                  {Zor_Soln, false, FALSE, TRUE},
                  {Zor_Iter, true, TRUE, FALSE},
                  {Zor_Soln_Iter, true, TRUE, TRUE},
                  {Zor_Soln_Iter_Full, true, TRUE, TRUE}};
    for (const Level &lv : levels) {
        SCOPED_TRACE(lv.level);
        g_seen.clear();
        CoreRun r(kRosen, {-1.2, 1.0}, true);
        r.o.print_level = lv.level;
        r.o.print_fun = monitor;
        ASSERT_EQ(r.go(), zor::optim::kLsqConverged);
        if (lv.level == Zor_NoPrint) {
            EXPECT_TRUE(g_seen.empty());
            continue;
        }
        const size_t searches = lv.per_search ? static_cast<size_t>(r.o.iter) : 0;
        ASSERT_EQ(g_seen.size(), searches + 1);
        for (size_t k = 0; k < searches; ++k) {
            EXPECT_EQ(g_seen[k].iter, static_cast<Integer>(k));
            EXPECT_EQ(g_seen[k].it_prt, TRUE);
            EXPECT_EQ(g_seen[k].sol_prt, FALSE);
        }
        const Seen &last = g_seen.back();
        EXPECT_EQ(last.iter, r.o.iter);
        EXPECT_EQ(last.nf, r.o.nf);
        EXPECT_EQ(last.it_prt, lv.it_prt);
        EXPECT_EQ(last.sol_prt, lv.sol_prt);
        // The final report shows the decomposition at the final point.
        EXPECT_EQ(last.s0, r.s[0]);
    }
}

TEST(LsqIteration, WorkspaceFailureOfTheDecomposition) {
    // The linear problem: one decomposition in the loop (three allocations
    // of its services), one at the end (three more).
    for (long nth = 1; nth <= 7; ++nth) {
        SCOPED_TRACE(nth);
        CoreRun r(kLinear, {5.0, -3.0}, true);
        Integer status;
        {
            zor::test::AllocationFailure fail_nth(nth);
            status = r.go();
        }
        if (nth <= 3) {
            EXPECT_EQ(status, zor::optim::kLsqNoMemory);
            EXPECT_EQ(r.fsumsq, -1.0);  // inside the loop: not written
            EXPECT_EQ(r.o.iter, 0);
        } else if (nth <= 6) {
            EXPECT_EQ(status, zor::optim::kLsqNoMemory);
            EXPECT_EQ(r.fsumsq, r.sumsq_at_x());  // the final decomposition: written
            EXPECT_EQ(r.o.iter, 1);
        } else {
            EXPECT_EQ(status, zor::optim::kLsqConverged);
        }
    }
}

}  // namespace
