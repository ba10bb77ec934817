// Flat ground where a bound minimiser's run ends: a flat-bottomed minimum
// (dead zones, squared hinges that no longer act) is a minimum and ends with
// success; a plateau onto which a run jumped (the Gulf fit, where the
// exponentials vanish) is no success, and the run goes on from the lower
// ground it jumped over; and a narrow box whose two ends differ only by the
// rounding of f keeps its variable where it is held.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/capture.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using zor::test::BoundMinimiser;
using zor::test::Recorder;
using zor::test::Rng;
using zor::test::SolverOptions;

// ---- flat-bottomed minima ----

// f = off + sum_i w_i max(0, |x_i - c_i| - hw)^2 (dead zones: f = off on the
// box |x_i - c_i| <= hw, where the gradient is exactly 0), or off + sum_j
// max(0, a_j'x - b_j)^2 (squared hinges: f = off where every a_j'x <= b_j,
// a region that holds 0 as b_j > 0). The least value is off, exactly.
struct Flat {
    bool hinges = false;
    int n = 0, m = 0;
    double off = 0.0, hw = 0.0;
    Vec c, w, a, b;  // a: m rows of n
};
const Flat *g_flat = nullptr;
long g_flat_calls = 0;

void flat_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    const Flat &p = *g_flat;
    ++g_flat_calls;
    const bool grad = comm->flag == 2;
    double s = p.off;
    if (grad)
        for (Integer i = 0; i < n; ++i) g[i] = 0.0;
    if (!p.hinges) {
        for (Integer i = 0; i < n; ++i) {
            const double d = x[i] - p.c[i], e = std::fabs(d) - p.hw;
            if (!(e > 0.0)) continue;
            s += p.w[i] * e * e;
            if (grad) g[i] = 2.0 * p.w[i] * e * (d > 0.0 ? 1.0 : -1.0);
        }
    } else {
        for (int j = 0; j < p.m; ++j) {
            double r = -p.b[j];
            for (Integer i = 0; i < n; ++i) r += p.a[j * n + i] * x[i];
            if (!(r > 0.0)) continue;
            s += r * r;
            if (grad)
                for (Integer i = 0; i < n; ++i) g[i] += 2.0 * r * p.a[j * n + i];
        }
    }
    *objf = s;
}

// Dead zones about centres of either sign near 1 and near 100 (half widths
// 1/2 and 3, with and without an offset) and squared hinges through a
// region about 0, from starts 1 to 1e6 away in three directions (one of
// which carries variables across 0): e04kbc ends with success at f = off
// (the flat bottom is the minimum; a hinge can be left acting by a rounding
// at its edge), with the gradient on exit near 0.
// Where a flat point ended with ZW_COND_MIN as a plateau (23 of 36 dead zones
// of this kind, a variable carried across 0 with an exact 0 gradient), the
// run looks for lower ground between its start and the point, and a flat
// bottom has none.
TEST(BoundFlatGround, FlatBottomedMinimaEndWithSuccess) {
    Rng r(158);
    int runs = 0;
    for (const bool hinges : {false, true}) {
        for (int rep = 0; rep < 6; ++rep) {
            Flat p;
            p.hinges = hinges;
            p.n = 2 + rep % 4;
            p.m = 2 * p.n;
            p.off = !hinges && rep >= 3 ? 5.0 : 0.0;
            p.hw = rep % 2 != 0 ? 0.5 : 3.0;
            for (int i = 0; i < p.n; ++i) {
                p.c.push_back((rep < 3 ? i + 1 : 100 * (i + 1)) * (r.uniform(0, 1) < 0.5 ? -1.0 : 1.0));
                p.w.push_back(1.0 + i);
            }
            for (int j = 0; j < p.m; ++j) {
                for (int i = 0; i < p.n; ++i) p.a.push_back(r.uniform(-1, 1));
                p.b.push_back((rep < 3 ? 1.0 : 50.0) * r.uniform(0.5, 1.5));
            }
            g_flat = &p;
            for (const double dist : {1.0, 10.0, 1e3, 1e6}) {
                for (int dir = 0; dir < 3; ++dir) {
                    SCOPED_TRACE(std::string(hinges ? "hinges" : "dead zones") + " rep " + std::to_string(rep) +
                                 " distance " + std::to_string(dist) + " direction " + std::to_string(dir));
                    const auto un = static_cast<std::size_t>(p.n);
                    Vec d(un), x(un), bl(un, -1e20), bu(un, 1e20), g(un);
                    double dd = 0.0;
                    for (double &di : d) {
                        di = r.uniform(-1, 1);
                        dd += di * di;
                    }
                    for (std::size_t i = 0; i < un; ++i)
                        x[i] = (!hinges && dir != 2 ? p.c[i] : 0.0) + dist * d[i] / std::sqrt(dd);
                    SolverOptions o;
                    Recorder rec;
                    double f = -1.0;
                    e04kbc(p.n, flat_objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o,
                           nullptr, rec.fail());
                    ++runs;
                    EXPECT_EQ(rec.record().code, ZE_NOERROR) << "at f = " << f;
                    EXPECT_NEAR(f, p.off, 1e-12 * (1.0 + p.off));
                    for (std::size_t i = 0; i < un; ++i) EXPECT_LE(std::fabs(g[i]), 1e-6) << "g" << i;
                }
            }
        }
    }
    g_flat = nullptr;
    EXPECT_EQ(runs, 144);
}

// Dead zones beside a strict minimum in one more variable, f = off + sum
// over the zones + 100 (x_3^2 - 2)^2, from starts on the far side of each
// zone from 0 (carried towards 0 by less than their own size): f sees x_3
// (whose gradient at the minimum is a rounding away from 0, never exactly
// 0) and not the others, whose exact 0 gradient is what a term at its
// minimiser gives. Such a point is a minimum as well: e04kbc ends with
// success at f = off, x_3 = +-sqrt(2) (with optim_tol 1e-4, which takes the
// last steps towards sqrt(2), each lowering f by a rounding, for no change;
// with the default the runs end there with ZW_COND_MIN or success alike).
TEST(BoundFlatGround, FlatBottomBesideAStrictMinimum) {
    Flat p;
    p.n = 3;
    p.hw = 0.5;
    p.off = 1.0;
    p.c = {2.0, -3.0};
    p.w = {1.0, 2.0};
    g_flat = &p;
    const auto beside = [](Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
        flat_objective(n - 1, x, objf, g, comm);
        const double q = x[n - 1] * x[n - 1] - 2.0;
        *objf += 100.0 * q * q;
        if (comm->flag == 2) g[n - 1] = 400.0 * q * x[n - 1];
    };
    for (const double dist : {1.0, 3.0, 10.0, 100.0}) {
        for (const double last : {0.5, 1.0, 4.0}) {
            SCOPED_TRACE("start " + std::to_string(dist) + " beyond the zones, x3 = " + std::to_string(last));
            Vec x{2.0 + dist, -3.0 - 1.5 * dist, last}, bl(3, -1e20), bu(3, 1e20), g(3);
            SolverOptions o;
            o.o.optim_tol = 1e-4;
            Recorder rec;
            double f = -1.0;
            e04kbc(3, beside, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o, nullptr,
                   rec.fail());
            EXPECT_EQ(rec.record().code, ZE_NOERROR) << "at f = " << f;
            EXPECT_NEAR(f, p.off, 1e-12);
            EXPECT_NEAR(std::fabs(x[2]), std::sqrt(2.0), 1e-6);
        }
    }
    g_flat = nullptr;
}

// A flat bottom held by bounds: dead zones whose boxes meet the bounds (x_i
// in [c_i, c_i + 10]), so that the run ends with variables on a bound with an
// exactly zero gradient there, and every evaluation lies within the bounds.
// The same problem in units x = 2^k y (k from -20 to 26, the bounds below
// 1e10) ends the same way: success at f = off, y within its box. In units
// 2^3 to 2^10 the last free variable can end just outside its zone, its
// term below the rounding of f and its gradient not; such a run ended with
// ZW_COND_MIN at f = off although nothing lower lies where it came from.
double g_flat_unit = 1.0;

TEST(BoundFlatGround, FlatBottomBesideTheBounds) {
    Flat p;
    p.n = 4;
    p.hw = 0.5;
    p.off = 2.0;
    p.c = {1.0, -2.0, 3.0, -40.0};
    p.w = {1.0, 2.0, 3.0, 4.0};
    g_flat = &p;
    for (const int k : {0, -20, 5, 10, 26}) {
        g_flat_unit = std::ldexp(1.0, k);
        for (const double dist : {1.0, 10.0, 1e3}) {
            SCOPED_TRACE("start " + std::to_string(dist) + " away, unit 2^" + std::to_string(k));
            Vec bl(4), bu(4), x(4), g(4);
            for (int i = 0; i < 4; ++i) {
                bl[i] = p.c[i] * g_flat_unit;
                bu[i] = (p.c[i] + 10.0) * g_flat_unit;
                x[i] = std::fmin(p.c[i] + 10.0, p.c[i] + dist * (0.3 + 0.1 * i)) * g_flat_unit;
            }
            SolverOptions o;
            Recorder rec;
            double f = -1.0;
            g_flat_calls = 0;
            e04kbc(4, [](Integer n, const double z[], double *objf, double gz[], Zor_Comm *comm) {
                double y[4] = {};
                for (Integer i = 0; i < n; ++i) {
                    y[i] = z[i] / g_flat_unit;
                    EXPECT_GE(y[i], g_flat->c[i]) << "an evaluation below the bound of x" << i;
                    EXPECT_LE(y[i], g_flat->c[i] + 10.0) << "an evaluation above the bound of x" << i;
                }
                flat_objective(n, y, objf, gz, comm);
                if (comm->flag == 2)
                    for (Integer i = 0; i < n; ++i) gz[i] /= g_flat_unit;
            }, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o, nullptr, rec.fail());
            EXPECT_EQ(rec.record().code, ZE_NOERROR) << "at f = " << f;
            EXPECT_EQ(f, p.off);
            for (int i = 0; i < 4; ++i) {
                EXPECT_GE(x[i], bl[i]);
                EXPECT_LE(x[i], bu[i]);
            }
        }
    }
    g_flat_unit = 1.0;
    g_flat = nullptr;
}

// ---- plateaus ----

// Gulf's research and development fit (More, Garbow and Hillstrom, problem
// 11, ten residuals) with its gradient: where the exponentials vanish f is
// the plateau sum t_i^2 = 0.0385 with a gradient exactly 0.
const double *g_gulf_lower = nullptr, *g_gulf_upper = nullptr;
int g_gulf_outside = 0;

void gulf(Integer, const double x[], double *objf, double g[], Zor_Comm *comm) {
    for (int i = 0; i < 3; ++i)
        if ((g_gulf_lower != nullptr && x[i] < g_gulf_lower[i]) || (g_gulf_upper != nullptr && x[i] > g_gulf_upper[i]))
            ++g_gulf_outside;
    double s = 0.0, g0 = 0.0, g1 = 0.0, g2 = 0.0;
    for (int i = 0; i < 10; ++i) {
        const double t = (i + 1) / 100.0, y = 25.0 + std::pow(-50.0 * std::log(t), 2.0 / 3.0), d = y - x[1];
        const double a = std::fabs(d), q = std::pow(a, x[2]), e = std::exp(-q / x[0]), res = e - t;
        s += res * res;
        g0 += 2.0 * res * e * q / (x[0] * x[0]);
        if (a > 0.0) {
            g1 += 2.0 * res * e * x[2] * std::pow(a, x[2] - 1.0) * (d > 0.0 ? 1.0 : -1.0) / x[0];
            g2 -= 2.0 * res * e * q * std::log(a) / x[0];
        }
    }
    *objf = s;
    if (comm->flag == 2) {
        g[0] = g0;
        g[1] = g1;
        g[2] = g2;
    }
}

// With a lower bound 27.6 on x2 from the usual start (5, 2.5, 0.15), x2
// lies outside; moved onto its bound, e04jbc's first step (from the
// identity) lands where the exponentials vanish. The run finds the lower
// ground between its start and that point and goes on to the bounded
// minimum (tests/data/bound_plateau/gulf.py: scipy's least_squares, the
// projected gradient shown), x2 on its bound; before, it ended with success
// on the plateau after one iteration. e04kbc, whose first step from the
// start's own gradient does not jump, reaches it too.
TEST(BoundPlateaus, GulfFromAStartMovedOntoItsBoundReachesTheBoundedMinimum) {
    const double fstar = 2.1729587792885677e-07, x0star = 27.2671573161791, x2star = 1.3580232154923229;
    const double lower[3] = {-1e20, 27.6, -1e20};
    for (const auto &[name, run] : {std::pair<const char *, BoundMinimiser>{"e04jbc", e04jbc},
                                    std::pair<const char *, BoundMinimiser>{"e04kbc", e04kbc}}) {
        SCOPED_TRACE(name);
        Vec x{5.0, 2.5, 0.15}, bl(lower, lower + 3), bu(3, 1e20), g(3);
        SolverOptions o;
        Recorder rec;
        double f = -1.0;
        g_gulf_lower = lower;
        g_gulf_outside = 0;
        run(3, gulf, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o, nullptr, rec.fail());
        g_gulf_lower = nullptr;
        const Integer code = rec.record().code;
        EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH) << code;
        EXPECT_NEAR(f, fstar, 1e-8 * fstar);
        EXPECT_NEAR(x[0], x0star, 1e-3 * x0star);
        EXPECT_EQ(x[1], 27.6);
        EXPECT_NEAR(x[2], x2star, 1e-4 * x2star);
        // The projected gradient: x2 held at its lower bound with f rising
        // into the box, the free ones' gradient near 0.
        EXPECT_GT(g[1], 0.0);
        EXPECT_LE(std::fabs(g[0]) * (std::fabs(x[0]) + 1.0), 1e-7);
        EXPECT_LE(std::fabs(g[2]) * (std::fabs(x[2]) + 1.0), 1e-7);
        EXPECT_EQ(g_gulf_outside, 0) << "evaluations outside the bounds";
    }
}

// In the box [-1, 101] x [-1, 51] x [-1, 4], which holds the usual start and
// the minimiser (50, 25, 1.5), e04kbc's first step carried x3 onto its bound
// 4 and the run ended with success on the plateau (x3 held there, its
// gradient exactly 0, the free ones too). A success there is no minimum:
// the run goes on from the lower ground it jumped over and ends below the
// plateau. Neither minimiser ends with success on it; every evaluation lies
// in the box.
TEST(BoundPlateaus, NoSuccessOnThePlateauInABox) {
    const double plateau = 0.0385, lower[3] = {-1, -1, -1}, upper[3] = {101, 51, 4};
    for (const auto &[name, run] : {std::pair<const char *, BoundMinimiser>{"e04kbc", e04kbc},
                                    std::pair<const char *, BoundMinimiser>{"e04jbc", e04jbc}}) {
        SCOPED_TRACE(name);
        Vec x{5.0, 2.5, 0.15}, bl(lower, lower + 3), bu(upper, upper + 3), g(3);
        SolverOptions o;
        Recorder rec;
        double f = -1.0;
        g_gulf_lower = lower;
        g_gulf_upper = upper;
        g_gulf_outside = 0;
        run(3, gulf, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o, nullptr, rec.fail());
        g_gulf_lower = g_gulf_upper = nullptr;
        if (rec.record().code == ZE_NOERROR) {
            EXPECT_LT(f, 1e-3 * plateau) << "a success on the plateau";
        }
        if (run == e04kbc) {
            EXPECT_LT(f, plateau) << "code " << rec.record().code;
        }
        EXPECT_EQ(g_gulf_outside, 0) << "evaluations outside the bounds";
    }
}

// ---- a narrow box and the rounding of f ----

// f = 1 + (x0 - 1)^2 + (x1 + 2)^2, perturbed by up to a unit of its last
// place in a way that follows the bits of x (as the rounding of a longer sum
// would),
// and otherwise independent of x2, which lies in a box narrower than the
// tolerance within which a variable counts as on its bound: it is held at one
// end like a fixed variable, and before a success the other end is tried.
std::uint64_t g_noise_seed = 0;
long g_noise_calls = 0;

void noisy_narrow(Integer, const double x[], double *objf, double[], Zor_Comm *) {
    ++g_noise_calls;
    std::uint64_t h = g_noise_seed;
    for (int i = 0; i < 3; ++i) {
        std::uint64_t b = 0;
        std::memcpy(&b, &x[i], sizeof b);
        h = (h ^ b) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    const double f = 1.0 + (x[0] - 1.0) * (x[0] - 1.0) + (x[1] + 2.0) * (x[1] + 2.0);
    const double noise = (static_cast<double>(h >> 11) * 0x1.0p-53 - 0.5) * 2.0 * x02ajc();
    *objf = f * (1.0 + noise);
}

// Over 32 such noises e04jbc keeps x2 where it is held, at the lower end of
// its box (the other end is no lower beyond 100 eps (1 + |f|), the probes'
// own significance), and ends with success at the minimum 1 of the rest;
// taking the other end wherever f is lower there at all moved it on noise
// alone in about half of them (and ended with ZW_COND_MIN after many more
// evaluations in some).
TEST(BoundNarrowBox, RoundingNoiseLeavesTheVariableHeld) {
    const double lo = 5.0, hi = 5.0 + 1e-9;  // narrower than sqrt(eps) (|b| + 1), 9e-8
    for (std::uint64_t seed = 1; seed <= 32; ++seed) {
        SCOPED_TRACE("noise " + std::to_string(seed));
        g_noise_seed = seed;
        g_noise_calls = 0;
        Vec x{3.0, 1.0, seed % 2 == 0 ? lo : hi}, bl{-10.0, -10.0, lo}, bu{10.0, 10.0, hi}, g(3);
        SolverOptions o;
        Recorder rec;
        double f = -1.0;
        e04jbc(3, noisy_narrow, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o, nullptr,
               rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        EXPECT_EQ(x[2], lo) << "the held variable moved";
        EXPECT_NEAR(f, 1.0, 1e-10);
        EXPECT_NEAR(x[0], 1.0, 1e-4);
        EXPECT_NEAR(x[1], -2.0, 1e-4);
    }
}

}  // namespace
