// Every evaluation of the minimisers under simple bounds lies within the
// caller's bounds, and a run that reports success ends where the optimality
// conditions hold. The objective records every point it is called at and
// returns NaN outside the bounds (as an objective with sqrt, log or powers
// of a bounded variable would); a bound is one the headers say counts: a
// lower bound above -1e10, an upper bound below 1e10, or equal bounds.
// Problems: the Hock-Schittkowski bound problems and the More-Garbow-
// Hillstrom problems with bounds of bound_problems.h, from their starts, from
// every vertex of their boxes and from the lower bounds; a problem defined
// only for x >= 0, started on that bound. The conditions are checked with
// the exact gradient, not with the minimisers' estimates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "optim/bound_problems.h"
#include "support/capture.h"
#include "zorvane/e04.h"

namespace {

using zor::test::SolverOptions;

using Vec = std::vector<double>;
using zor::test::Recorder;
namespace bp = zor::test::bound_problems;

bool lower_counts(double bl, double bu) { return bl > -1e10 || bl == bu; }
bool upper_counts(double bl, double bu) { return bu < 1e10 || bl == bu; }

// The objective of the current run: problem id, the caller's bounds, the
// points seen outside them and the largest distance beyond a bound.
struct Watch {
    int id = 0;
    Vec bl, bu;
    long calls = 0, outside = 0;
    double beyond = 0.0;
};
Watch g_watch;

void watched(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    if (++g_watch.calls > 200000) {
        comm->flag = -77;
        return;
    }
    bool out = false;
    for (Integer i = 0; i < n; ++i) {
        const double bl = g_watch.bl[i], bu = g_watch.bu[i];
        double d = 0.0;
        if (lower_counts(bl, bu) && x[i] < bl) d = bl - x[i];
        if (upper_counts(bl, bu) && x[i] > bu) d = x[i] - bu;
        if (d > 0.0 || std::isnan(x[i])) {
            out = true;
            g_watch.beyond = std::fmax(g_watch.beyond, std::isnan(x[i]) ? 1.0 : d);
        }
    }
    if (out) {
        ++g_watch.outside;
        *objf = std::numeric_limits<double>::quiet_NaN();
        if (comm->flag == 2)
            for (Integer i = 0; i < n; ++i) g[i] = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    *objf = bp::value(g_watch.id, x);
    if (comm->flag == 2) bp::gradient(g_watch.id, x, n, g);
}

using BoundMinimiser = void (*)(Integer, Zor_ObjFun, Zor_BoundKind, double[], double[], double[], double *,
                                double[], Zor_E04_Options *, Zor_Comm *, ZorError *);
const std::pair<const char *, BoundMinimiser> kMinimisers[] = {{"e04kbc", e04kbc}, {"e04jbc", e04jbc}};

struct Outcome {
    Vec x;
    double f = 0.0;
    Integer code = -1;
};

Outcome run_watched(BoundMinimiser minimiser, int id, const Vec &bl, const Vec &bu, const Vec &start) {
    g_watch = Watch{id, bl, bu};
    Outcome r{start};
    Vec l = bl, u = bu, g(start.size());
    SolverOptions options;
    Zor_E04_Options &o = options.o;
    Zor_Comm comm{};
    Recorder rec;
    minimiser(static_cast<Integer>(start.size()), watched, Zor_BoundsGiven, l.data(), u.data(), r.x.data(), &r.f,
              g.data(), &o, &comm, rec.fail());
    r.code = rec.record().code;
    return r;
}

// The starts of a problem: its own, its lower bounds (where they count)
// and, for up to three variables, every vertex of the box (a missing bound
// replaced by the start's coordinate).
std::vector<Vec> starts_of(const bp::Problem &p) {
    std::vector<Vec> starts{p.start};
    Vec low = p.start;
    for (int i = 0; i < p.n; ++i)
        if (lower_counts(p.bl[i], p.bu[i])) low[i] = p.bl[i];
    starts.push_back(low);
    if (p.n <= 3)
        for (int m = 0; m < (1 << p.n); ++m) {
            Vec v = p.start;
            for (int i = 0; i < p.n; ++i) {
                const bool up = (m >> i) & 1;
                if (up && upper_counts(p.bl[i], p.bu[i])) v[i] = p.bu[i];
                if (!up && lower_counts(p.bl[i], p.bu[i])) v[i] = p.bl[i];
            }
            starts.push_back(v);
        }
    return starts;
}

// The projected gradient at x from the exact gradient: the gradient of the
// free variables, and of a variable on a bound the part that points into
// the box (a multiplier of the wrong sign).
double projected_gradient_norm(int id, const bp::Problem &p, const Vec &x) {
    const Vec g = bp::gradient(id, x.data(), p.n);
    double s = 0.0;
    for (int i = 0; i < p.n; ++i) {
        double gi = g[i];
        if (x[i] <= p.bl[i] && gi > 0.0) gi = 0.0;
        if (x[i] >= p.bu[i] && gi < 0.0) gi = 0.0;
        s += gi * gi;
    }
    return std::sqrt(s);
}

TEST(BoundEvaluations, BoundedProblemsAreEvaluatedWithinTheirBounds) {
    for (const int id : {1, 2, 202, 3, 4, 5, 38, 45, 101, 102, 103, 104, 105, 8}) {
        const bp::Problem p = bp::problem(id);
        for (const auto &[name, minimiser] : kMinimisers) {
            const std::vector<Vec> starts = starts_of(p);
            for (std::size_t s = 0; s < starts.size(); ++s) {
                SCOPED_TRACE(std::string(name) + " problem " + std::to_string(id) + " start " + std::to_string(s));
                const Outcome r = run_watched(minimiser, id, p.bl, p.bu, starts[s]);
                EXPECT_EQ(g_watch.outside, 0) << "farthest beyond a bound: " << g_watch.beyond;
                for (int i = 0; i < p.n; ++i) {
                    if (lower_counts(p.bl[i], p.bu[i])) { EXPECT_GE(r.x[i], p.bl[i]); }
                    if (upper_counts(p.bl[i], p.bu[i])) { EXPECT_LE(r.x[i], p.bu[i]); }
                }
                // HS45 from its lower vertex, where f is flat to every
                // difference, is the one run whose preparation gives up.
                if (r.code == ZE_CANCEL_ERR && id == 45) continue;
                EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_COND_MIN || r.code == ZW_LOCAL_SEARCH) << r.code;
                // Every ending here is a point where the conditions hold.
                EXPECT_LE(projected_gradient_norm(id, p, r.x), 1e-4 * (1.0 + std::fabs(r.f)));
            }
        }
    }
}

// Boxes narrower than the difference intervals and the first steps, far
// from 0 and near it: f = sum (i + 1)(x_i - t_i)^2 with each t_i beyond one
// end of its box [c_i, c_i + w_i], w_i = 1e-6 (1 + |c_i|) (above the
// tolerance at which bounds count as equal), so the minimum is the corner
// nearest t. Started at either end; every evaluation recorded.
struct NarrowBoxes {
    Vec t, bl, bu;
};
NarrowBoxes g_narrow;
long g_narrow_outside = 0;

void narrow_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        if (x[i] < g_narrow.bl[i] || x[i] > g_narrow.bu[i]) ++g_narrow_outside;
        const double d = x[i] - g_narrow.t[i];
        f += (i + 1) * d * d;
        if (comm->flag == 2) g[i] = 2 * (i + 1) * d;
    }
    *objf = f;
}

TEST(BoundEvaluations, NarrowBoxesFarFromZero) {
    for (const double c : {0.0, 0.37, 1e8, -3e9, 5e9}) {
        for (const double side : {-1.0, 1.0}) {
            const double w = 1e-6 * (1.0 + std::fabs(c));
            g_narrow = {{c + (side > 0 ? 4 * w : -3 * w), c + (side > 0 ? -3 * w : 4 * w)},
                        {c, c},
                        {c + w, c + w}};
            const Vec xmin{side > 0 ? c + w : c, side > 0 ? c : c + w};
            for (const auto &[name, minimiser] : kMinimisers) {
                for (int start = 0; start < 2; ++start) {
                    SCOPED_TRACE(std::string(name) + " c " + std::to_string(c) + " side " + std::to_string(side) +
                                 " start " + std::to_string(start));
                    Vec x = start == 0 ? g_narrow.bl : g_narrow.bu, l = g_narrow.bl, u = g_narrow.bu, g(2);
                    double f = 0.0;
                    SolverOptions options;
                    Zor_E04_Options &o = options.o;
                    Zor_Comm comm{};
                    Recorder rec;
                    g_narrow_outside = 0;
                    minimiser(2, narrow_objective, Zor_BoundsGiven, l.data(), u.data(), x.data(), &f, g.data(), &o,
                              &comm, rec.fail());
                    EXPECT_EQ(g_narrow_outside, 0);
                    EXPECT_EQ(rec.record().code, ZE_NOERROR);
                    EXPECT_EQ(x, xmin);
                }
            }
        }
    }
}

// A warm start whose point lies a little beyond a bound (within the
// tolerance at which the state words are accepted) is evaluated on the
// bound, not beyond it: HS4, whose minimum (1, 0) holds both variables.
TEST(BoundEvaluations, WarmStartJustBeyondABoundIsEvaluatedOnIt) {
    const bp::Problem p = bp::problem(4);
    for (const auto &[name, minimiser] : kMinimisers) {
        for (const Zor_InitState warm : {Zor_Init_All, Zor_Init_H_S}) {
            SCOPED_TRACE(std::string(name) + (warm == Zor_Init_All ? " Zor_Init_All" : " Zor_Init_H_S"));
            Vec x = p.start, l = p.bl, u = p.bu, g(2);
            double f = 0.0;
            SolverOptions options;
            Zor_E04_Options &o = options.o;
            Zor_Comm comm{};
            g_watch = Watch{4, p.bl, p.bu};
            minimiser(2, watched, Zor_BoundsGiven, l.data(), u.data(), x.data(), &f, g.data(), &o, &comm, nullptr);
            ASSERT_EQ(x, (Vec{1, 0}));
            x = {1 - 1e-9, -1e-9};
            o.init_state = warm;
            g_watch = Watch{4, p.bl, p.bu};
            Recorder rec;
            minimiser(2, watched, Zor_BoundsGiven, l.data(), u.data(), x.data(), &f, g.data(), &o, &comm, rec.fail());
            EXPECT_EQ(g_watch.outside, 0) << "farthest beyond a bound: " << g_watch.beyond;
            EXPECT_EQ(rec.record().code, ZE_NOERROR);
            EXPECT_EQ(x, (Vec{1, 0}));
        }
    }
}

}  // namespace
