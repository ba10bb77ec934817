// The two line searches of the least-squares iteration on linear residuals
// f = A x - c, where F along a direction is a parabola whose minimiser is
// known in closed form: alpha* = -(r . A p) / |A p|^2.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;

constexpr Integer kM = 4, kN = 2;
const double kA[kM][kN] = {{1.0, 0.5}, {0.0, 2.0}, {-1.0, 1.0}, {3.0, 0.25}};
const double kC[kM] = {1.0, -2.0, 0.5, 4.0};

struct Log {
    int calls = 0;
    int stop_at = 0;
    std::vector<Integer> flags, tdjs;
};
Log g_log;

void linear(Integer m, Integer n, const double x[], double fvec[], double fjac[], Integer tdj,
            Zor_Comm *comm) {
    ++g_log.calls;
    g_log.flags.push_back(comm->flag);
    g_log.tdjs.push_back(tdj);
    for (Integer i = 0; i < m; ++i) {
        if (comm->flag != 1) fvec[i] = kA[i][0] * x[0] + kA[i][1] * x[1] - kC[i];
        if (comm->flag != 0)
            for (Integer j = 0; j < n; ++j) fjac[i * tdj + j] = kA[i][j];
    }
    if (g_log.calls == g_log.stop_at) comm->flag = -7;
}

void wrap(Integer m, Integer n, Zor_LsqResJacFun fun, double x[], double fvec[], double fjac[],
          Integer tdj, Zor_Comm *comm) {
    fun(m, n, x, fvec, fjac, tdj, comm);
}

const lsq_evaluator kEv{0, nullptr, nullptr, wrap, linear};

Vec residuals_at(const Vec &x) {
    Vec f(kM);
    for (Integer i = 0; i < kM; ++i) f[i] = kA[i][0] * x[0] + kA[i][1] * x[1] - kC[i];
    return f;
}

double sumsq(const Vec &f) {
    double s = 0.0;
    for (double e : f) s += e * e;
    return s;
}

struct Search {
    Vec x{0.2, -0.3}, p, fvec, fjac, g;
    double f = 0, alpha = 1.0, gp = 0, best_alpha = 0;
    Integer nls = -1, code = -99;
    Zor_Comm comm{};
    Integer tdj = 3;
};

// The start: fvec, fjac (tdj 3) and g at x, p = scale times steepest descent.
Search setup(double scale) {
    Search s;
    s.fvec = residuals_at(s.x);
    s.fjac.assign(kM * s.tdj, -1.0);
    for (Integer i = 0; i < kM; ++i)
        for (Integer j = 0; j < kN; ++j) s.fjac[i * s.tdj + j] = kA[i][j];
    s.g.assign(kN, 0.0);
    for (Integer j = 0; j < kN; ++j)
        for (Integer i = 0; i < kM; ++i) s.g[j] += 2.0 * kA[i][j] * s.fvec[i];
    s.p = {-scale * s.g[0], -scale * s.g[1]};
    s.gp = s.g[0] * s.p[0] + s.g[1] * s.p[1];
    s.f = sumsq(s.fvec);
    double rap = 0, apap = 0;
    for (Integer i = 0; i < kM; ++i) {
        const double ap = kA[i][0] * s.p[0] + kA[i][1] * s.p[1];
        rap += s.fvec[i] * ap;
        apap += ap * ap;
    }
    s.best_alpha = -rap / apap;
    return s;
}

using SearchFn = decltype(&e04fcv);

void run(SearchFn fn, Search &s, double eta, double alfmax = 100.0) {
    const int stop_at = g_log.stop_at;
    g_log = Log{};
    g_log.stop_at = stop_at;
    Vec w(kM * kN + kM + 2 * kN, 0.0);
    fn(kM, kN, &kEv, 1e-6, 1e-10, eta, 0.0, alfmax, s.p.data(), s.gp, s.x.data(), &s.f,
       &s.alpha, s.fjac.data(), s.tdj, s.fvec.data(), s.g.data(), &s.nls, &s.code, w.data(),
       &s.comm);
}

TEST(LsqLineSearch, FindsTheParabolaMinimum) {
    struct Case { SearchFn fn; Integer ok; Integer flag; };
    const Case cases[] = {{e04fcv, 2, 0}, {e04hev, 0, 2}};
    for (const Case &c : cases) {
        for (double scale : {0.01, 0.05, 0.3}) {
            SCOPED_TRACE(scale);
            Search s = setup(scale);
            const Vec x0 = s.x;
            const double f0 = s.f;
            g_log.stop_at = 0;
            run(c.fn, s, 0.01);
            ASSERT_EQ(s.code, c.ok);
            EXPECT_EQ(s.nls, g_log.calls);
            for (Integer fl : g_log.flags) EXPECT_EQ(fl, c.flag);
            for (Integer t : g_log.tdjs) EXPECT_EQ(t, kN);  // trial areas, not the caller's tdj
            EXPECT_LT(s.f, f0);
            // The slope at the accepted step is at most eta of the initial one
            // for the parabola: |1 - alpha/alpha*| <= eta (with a little room
            // for the value-only test).
            EXPECT_NEAR(s.alpha / s.best_alpha, 1.0, 0.02);
            for (Integer j = 0; j < kN; ++j) EXPECT_EQ(s.x[j], x0[j] + s.alpha * s.p[j]);
            const Vec fnew = residuals_at(s.x);
            EXPECT_NEAR(s.f, sumsq(fnew), 1e-13 * f0);
            for (Integer i = 0; i < kM; ++i) EXPECT_NEAR(s.fvec[i], fnew[i], 1e-13);
            if (c.fn == e04hev) {
                for (Integer j = 0; j < kN; ++j) {
                    double gj = 0;
                    for (Integer i = 0; i < kM; ++i) gj += 2.0 * kA[i][j] * fnew[i];
                    EXPECT_NEAR(s.g[j], gj, 1e-12);
                }
                for (Integer i = 0; i < kM; ++i) EXPECT_EQ(s.fjac[i * s.tdj + 2], -1.0);
            }
        }
    }
}

TEST(LsqLineSearch, StepCappedAtTheLargestStep) {
    for (SearchFn fn : {e04fcv, e04hev}) {
        Search s = setup(0.01);
        ASSERT_GT(s.best_alpha, 0.5);
        g_log.stop_at = 0;
        run(fn, s, 0.01, 0.5);
        EXPECT_EQ(s.code, fn == e04fcv ? 2 : 0);
        EXPECT_LE(s.alpha, 0.5);
        EXPECT_GT(s.alpha, 0.4);
    }
}

TEST(LsqLineSearch, NoDescentFails) {
    // A zero direction: no step gives a decrease.
    {
        Search s = setup(0.0);
        const Search before = s;
        g_log.stop_at = 0;
        run(e04fcv, s, 0.5);
        EXPECT_EQ(s.code, 3);
        EXPECT_EQ(s.x, before.x);
        EXPECT_EQ(s.f, before.f);
        EXPECT_EQ(s.alpha, 1.0);
        EXPECT_EQ(s.nls, g_log.calls);
    }
    {
        Search s = setup(0.0);
        const Search before = s;
        s.g = {9.0, 9.0};  // must be recomputed by the extra evaluation at x
        g_log.stop_at = 0;
        run(e04hev, s, 0.5);
        EXPECT_EQ(s.code, 1);
        EXPECT_EQ(s.x, before.x);
        EXPECT_EQ(s.f, before.f);
        EXPECT_EQ(s.alpha, 1.0);
        EXPECT_EQ(s.nls, g_log.calls);  // the extra evaluation at x is counted
        ASSERT_GE(g_log.calls, 1);
        for (Integer i = 0; i < kM; ++i) EXPECT_EQ(s.fvec[i], before.fvec[i]);
        for (Integer j = 0; j < kN; ++j) EXPECT_NEAR(s.g[j], before.g[j], 1e-14);
    }
}

TEST(LsqLineSearch, StopRequestEndsTheSearch) {
    for (SearchFn fn : {e04fcv, e04hev}) {
        Search s = setup(0.3);
        const Vec x0 = s.x;
        g_log.stop_at = 2;
        run(fn, s, 0.001);
        g_log.stop_at = 0;
        EXPECT_EQ(s.comm.flag, -7);
        EXPECT_EQ(s.nls, 2);
        EXPECT_EQ(s.code, -99);
        EXPECT_EQ(s.x, x0);
    }
}

// A first trial worse than F leaves fvec alone while the value-only search
// is in its search state; a trial that improves replaces it. The stop
// request at the second evaluation (which returns before any copy) shows
// fvec right after the first trial.
TEST(LsqLineSearch, ValueSearchCopyRule) {
    Search s = setup(0.3);
    s.alpha = 3.0 * s.best_alpha;  // F there exceeds F at x
    const Vec start_f = s.fvec;
    g_log.stop_at = 2;
    run(e04fcv, s, 0.01);
    EXPECT_EQ(g_log.calls, 2);
    EXPECT_EQ(s.fvec, start_f);

    Search t = setup(0.3);
    t.alpha = 0.9 * t.best_alpha;  // an improving first trial
    const Vec xt = {t.x[0] + t.alpha * t.p[0], t.x[1] + t.alpha * t.p[1]};
    run(e04fcv, t, 0.01);
    g_log.stop_at = 0;
    EXPECT_EQ(g_log.calls, 2);
    const Vec f1 = residuals_at(xt);
    for (Integer i = 0; i < kM; ++i) EXPECT_NEAR(t.fvec[i], f1[i], 1e-14);
}

}  // namespace
