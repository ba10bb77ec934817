// Warm starts of the minimisers under simple bounds from the endings of
// their own runs: a run stopped by its iteration limit leaves x, f, g, the
// factors, the states (and the intervals) in the options record, and a warm
// start from exactly those must go on to the minimum the uninterrupted run
// reaches.
//
// The problems are strictly convex quadratics in scaled variables y_i =
// (x_i - o_i)/s_i, the scales s_i spread over eight decades, so that the
// quasi-Newton diagonal meets its condition limit and is brought down to
// it. Their minima are built first (a point y*, some coordinates on a
// bound with a multiplier pointing out of the box, the others inside) and
// the linear term follows from the optimality conditions, so the minimum
// and its value are known without the minimisers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/capture.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using zor::test::BoundMinimiser;

struct ScaledQuadratic {
    int n = 0;
    Vec h, c, o, s, bl, bu;  // h by rows, in y
    Vec xs;                  // the minimum
    double fs = 0.0;         // its value
};

const ScaledQuadratic *g_problem = nullptr;
int g_outside = 0;

void scaled_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    const ScaledQuadratic &q = *g_problem;
    Vec y(static_cast<std::size_t>(n));
    for (Integer i = 0; i < n; ++i) {
        if (x[i] < q.bl[i] || x[i] > q.bu[i]) ++g_outside;
        y[i] = (x[i] - q.o[i]) / q.s[i];
    }
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        double hy = 0.0;
        for (Integer j = 0; j < n; ++j) hy += q.h[static_cast<std::size_t>(i * n + j)] * y[j];
        f += y[i] * (0.5 * hy + q.c[i]);
        if (comm->flag == 2) g[i] = (hy + q.c[i]) / q.s[i];
    }
    *objf = f;
}

// H = A A' + I/2 with A uniform in [-1, 1]; y* with each coordinate at its
// lower bound, its upper bound or inside, and c = lambda - H y* with the
// multipliers lambda of the held coordinates pointing out of the box.
ScaledQuadratic scaled_quadratic(zor::test::Rng &rng, int n) {
    ScaledQuadratic q;
    q.n = n;
    const std::size_t un = static_cast<std::size_t>(n);
    Vec a(un * un), ys(un), lambda(un);
    q.h.assign(un * un, 0.0);
    for (double &e : a) e = rng.uniform(-1, 1);
    for (std::size_t i = 0; i < un; ++i)
        for (std::size_t j = 0; j < un; ++j) {
            long double t = i == j ? 0.5L : 0.0L;
            for (std::size_t k = 0; k < un; ++k) t += static_cast<long double>(a[i * un + k]) * a[j * un + k];
            q.h[i * un + j] = static_cast<double>(t);
        }
    q.c.resize(un);
    q.o.resize(un);
    q.s.resize(un);
    q.bl.resize(un);
    q.bu.resize(un);
    q.xs.resize(un);
    for (std::size_t i = 0; i < un; ++i) {
        q.s[i] = std::pow(10.0, rng.uniform(-4, 4));
        q.o[i] = rng.uniform(-10, 10) * q.s[i];
        const double ylo = -1 - rng.uniform(0, 1), yhi = 1 + rng.uniform(0, 1);
        const Integer where = rng.integer(-1, 1);
        ys[i] = where < 0 ? ylo : where > 0 ? yhi : rng.uniform(-0.8, 0.8);
        lambda[i] = where < 0 ? rng.uniform(0.5, 1.5) : where > 0 ? -rng.uniform(0.5, 1.5) : 0.0;
        q.bl[i] = q.o[i] + q.s[i] * ylo;
        q.bu[i] = q.o[i] + q.s[i] * yhi;
        q.xs[i] = where < 0 ? q.bl[i] : where > 0 ? q.bu[i] : q.o[i] + q.s[i] * ys[i];
        // The point of y* as x: on the bound exactly where it is held.
        ys[i] = (q.xs[i] - q.o[i]) / q.s[i];
    }
    long double fs = 0;
    for (std::size_t i = 0; i < un; ++i) {
        long double hy = 0;
        for (std::size_t j = 0; j < un; ++j) hy += static_cast<long double>(q.h[i * un + j]) * ys[j];
        q.c[i] = static_cast<double>(lambda[i] - hy);
    }
    for (std::size_t i = 0; i < un; ++i) {
        long double hy = 0;
        for (std::size_t j = 0; j < un; ++j) hy += static_cast<long double>(q.h[i * un + j]) * ys[j];
        fs += ys[i] * (0.5L * hy + q.c[i]);
    }
    q.fs = static_cast<double>(fs);
    return q;
}

struct Ending {
    Vec x, g;
    double f = 0.0;
    Integer code = -1;
};

Ending minimise(BoundMinimiser run, const ScaledQuadratic &q, Vec x, Zor_E04_Options &o, double f = 0.0,
                Vec g = {}) {
    g_problem = &q;
    Ending e;
    e.x = std::move(x);
    e.f = f;
    e.g = g.empty() ? Vec(static_cast<std::size_t>(q.n)) : std::move(g);
    Vec bl = q.bl, bu = q.bu;
    Zor_Comm comm{};
    zor::test::Recorder rec;
    run(q.n, scaled_objective, Zor_BoundsGiven, bl.data(), bu.data(), e.x.data(), &e.f, e.g.data(), &o, &comm,
        rec.fail());
    e.code = rec.record().code;
    g_problem = nullptr;
    return e;
}

// At the minimum: each coordinate within 1e-5 of its scale, f within 1e-8
// of 1 + |f*|, and an ending that leaves a usable point.
void expect_at_minimum(const ScaledQuadratic &q, const Ending &e) {
    EXPECT_TRUE(e.code == ZE_NOERROR || e.code == ZW_COND_MIN || e.code == ZW_LOCAL_SEARCH) << e.code;
    EXPECT_NEAR(e.f, q.fs, 1e-8 * (1.0 + std::fabs(q.fs)));
    for (int i = 0; i < q.n; ++i) EXPECT_NEAR(e.x[i], q.xs[i], 1e-5 * q.s[i]) << "x" << i;
}

// Whether the diagonal of the free variables has a ratio above the bare
// condition limit 0.01/(eps sqrt(nfree)) with its smallest element at most
// 1: such a diagonal, left by the conditioning a rounding above the limit,
// was refused as a supplied one.
bool beyond_bare_limit(const Zor_E04_Options &o, int n) {
    int nfree = 0;
    for (int i = 0; i < n; ++i) nfree += o.state[i] > 0 ? 1 : 0;
    if (nfree == 0) return false;
    double dmax = o.hesd[0], dmin = o.hesd[0];
    for (int i = 1; i < nfree; ++i) {
        dmax = std::fmax(dmax, o.hesd[i]);
        dmin = std::fmin(dmin, o.hesd[i]);
    }
    return dmin <= 1.0 && dmin * (0.01 / (x02ajc() * std::sqrt(static_cast<double>(nfree)))) < dmax;
}

TEST(BoundWarmStart, EveryEndingOfAStoppedRunGoesOnToTheMinimum) {
    const std::pair<const char *, BoundMinimiser> minimisers[] = {{"e04kbc", e04kbc}, {"e04jbc", e04jbc}};
    for (const auto &[name, run] : minimisers) {
        zor::test::Rng rng(7);
        int warm_starts = 0, beyond = 0;
        for (int p = 0; p < 500; ++p) {
            const int n = static_cast<int>(rng.integer(2, 6));
            const ScaledQuadratic q = scaled_quadratic(rng, n);
            Vec x0(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) x0[i] = q.o[i] + q.s[i] * rng.uniform(-0.9, 0.9);
            SCOPED_TRACE(std::string(name) + " problem " + std::to_string(p));
            g_outside = 0;
            {
                zor::test::SolverOptions whole;
                expect_at_minimum(q, minimise(run, q, x0, whole.o));
            }
            for (Integer k = 1; k <= 10; ++k) {
                SCOPED_TRACE("stopped after " + std::to_string(k) + " iterations");
                zor::test::SolverOptions o;
                o.o.max_iter = k;
                const Ending stopped = minimise(run, q, x0, o.o);
                if (stopped.code != ZW_TOO_MANY_ITER) break;  // the run ended before its limit
                beyond += beyond_bare_limit(o.o, n) ? 1 : 0;
                // From everything the run left, then from its factors,
                // states and intervals with f and g evaluated afresh: the
                // second start gets the arrays as the stopped run left them.
                const std::size_t un = static_cast<std::size_t>(n);
                const Vec hesd(o.o.hesd, o.o.hesd + un), hesl(o.o.hesl, o.o.hesl + un * (un - 1) / 2);
                const std::vector<Integer> state(o.o.state, o.o.state + un);
                o.o.max_iter = -11111;
                o.o.init_state = Zor_Init_All;
                expect_at_minimum(q, minimise(run, q, stopped.x, o.o, stopped.f, stopped.g));
                std::copy(hesd.begin(), hesd.end(), o.o.hesd);
                std::copy(hesl.begin(), hesl.end(), o.o.hesl);
                std::copy(state.begin(), state.end(), o.o.state);
                o.o.init_state = Zor_Init_H_S;
                expect_at_minimum(q, minimise(run, q, stopped.x, o.o));
                ++warm_starts;
            }
            EXPECT_EQ(g_outside, 0) << "evaluations outside the box";
        }
        // The family holds endings whose diagonal the conditioning left a
        // rounding above the limit, and many warm starts in all.
        EXPECT_GE(beyond, 1) << name;
        EXPECT_GE(warm_starts, 500) << name;
    }
}

}  // namespace
