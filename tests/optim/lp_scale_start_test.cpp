// The linear and quadratic programming solvers from far starts and with
// objectives of every scale: the filed examples and seeded families of
// problems built from an exact optimality certificate (x*, the active
// constraints, multipliers of the right sign, c = A_w' lambda - H x*), so
// that the minimum is unique and known. Each answer is checked here by the
// optimality conditions in the solvers' convention (lambda >= 0 at a lower
// bound, <= 0 at an upper one, 0 off the working set, and c + H x equal to
// the combination of the constraints' gradients with lambda), by
// feasibility and against x*; truly unbounded and infeasible problems stay
// reported as such.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace {

using Vec = std::vector<double>;
constexpr double kInf = zor::test::kInfBound;

// A seeded generator of our own, the same on every platform.
struct Rand {
    std::uint64_t s;
    explicit Rand(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ULL + 88172645463325252ULL) {}
    double uniform(double a, double b) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return a + (b - a) * static_cast<double>(s >> 11) * (1.0 / 9007199254740992.0);
    }
    int integer(int a, int b) { return a + static_cast<int>(std::floor(uniform(0, 1) * (b - a + 1))); }
};

enum class Solver { kLinear, kQuadraticAsLp, kQuadratic, kQuadraticNoCosts };

// minimise c'x (+ x'Hx/2) subject to bl <= (x, Ax) <= bu, with its unique
// minimum xs and the multipliers ls of the certificate.
struct Program {
    Integer n = 0, m = 0;
    Vec a, bl, bu, c, h, xs, ls;
    double fs = 0.0;

    double objective(const Vec &x, double s) const {
        double f = 0.0;
        for (Integer i = 0; i < n; ++i) {
            double hx = 0.0;
            if (!h.empty())
                for (Integer k = 0; k < n; ++k) hx += h[static_cast<std::size_t>(i * n + k)] * x[k];
            f += (c.empty() ? 0.0 : c[i]) * x[i] + 0.5 * x[i] * hx;
        }
        return s * f;
    }
};

struct Result {
    Integer code = -1, iter = 0;
    Vec x, lambda;
    std::vector<Integer> state;
    double objf = 0.0;
};

// One run with the objective scaled by s.
Result solve(const Program &p, Solver solver, double s, const Vec &start) {
    Vec c(p.c), h(p.h);
    for (double &v : c) v *= s;
    for (double &v : h) v *= s;
    zor::test::SolverOptions o;
    ZorError fail = zor::test::quiet_error();
    Result r;
    r.x = start;
    const Integer tda = p.n;
    if (solver == Solver::kLinear) {
        e04mfc(p.n, p.m, p.a.data(), tda, p.bl.data(), p.bu.data(), c.data(), r.x.data(), &r.objf, &o.o, nullptr,
               &fail);
    } else {
        o.o.prob = solver == Solver::kQuadraticAsLp ? Zor_LP : solver == Solver::kQuadratic ? Zor_QP2 : Zor_QP1;
        e04nfc(p.n, p.m, p.a.data(), tda, p.bl.data(), p.bu.data(),
               solver == Solver::kQuadraticNoCosts ? nullptr : c.data(), h.empty() ? nullptr : h.data(), p.n,
               nullptr, r.x.data(), &r.objf, &o.o, nullptr, &fail);
    }
    r.code = fail.code;
    r.iter = o.o.iter;
    const std::size_t total = static_cast<std::size_t>(p.n + p.m);
    r.lambda.assign(o.o.lambda, o.o.lambda + total);
    r.state.assign(o.o.state, o.o.state + total);
    return r;
}

// The optimality conditions of r for p scaled by s, in the solvers'
// convention, and feasibility. The gradient c + H x is compared with the
// combination of the constraints' gradients relative to the size of the
// terms (H taken at |x| >= 1, so that a minimum at 0 is measured by the
// curvature).
void expect_kkt(const Program &p, double s, const Result &r, const std::string &what) {
    SCOPED_TRACE(what);
    const Integer n = p.n;
    Vec g(static_cast<std::size_t>(n), 0.0), size(static_cast<std::size_t>(n), 0.0);
    for (Integer i = 0; i < n; ++i) {
        double gi = p.c.empty() ? 0.0 : s * p.c[i];
        double si = std::fabs(gi);
        if (!p.h.empty())
            for (Integer k = 0; k < n; ++k) {
                const double hik = s * p.h[static_cast<std::size_t>(i * n + k)];
                gi += hik * r.x[k];
                si += std::fabs(hik) * std::fmax(std::fabs(r.x[k]), 1.0);
            }
        g[i] = gi;
        size[i] = si;
    }
    double lsize = 0.0;
    for (const double l : r.lambda) lsize = std::fmax(lsize, std::fabs(l));
    for (Integer j = 0; j < n + p.m; ++j) {
        const double l = r.lambda[j];
        const Integer st = r.state[j];
        const double value = j < n ? r.x[j] : [&] {
            double v = 0.0;
            for (Integer k = 0; k < n; ++k) v += p.a[static_cast<std::size_t>((j - n) * n + k)] * r.x[k];
            return v;
        }();
        const double tol = 1e-7 * (1.0 + std::fabs(value));
        EXPECT_GE(value, p.bl[j] - tol) << "constraint " << j;
        EXPECT_LE(value, p.bu[j] + tol) << "constraint " << j;
        // Signs: >= 0 at a lower bound, <= 0 at an upper bound, 0 outside
        // the working set (an equality takes either sign).
        if (st == 1) {
            EXPECT_GE(l, -1e-12 * lsize) << "constraint " << j;
            EXPECT_NEAR(value, p.bl[j], tol) << "constraint " << j;
        }
        if (st == 2) {
            EXPECT_LE(l, 1e-12 * lsize) << "constraint " << j;
            EXPECT_NEAR(value, p.bu[j], tol) << "constraint " << j;
        }
        if (st <= 0) {
            EXPECT_EQ(l, 0.0) << "constraint " << j;
        }
        if (j < n) {
            g[j] -= l;
            size[j] += std::fabs(l);
        } else {
            for (Integer k = 0; k < n; ++k) {
                const double t = l * p.a[static_cast<std::size_t>((j - n) * n + k)];
                g[k] -= t;
                size[k] += std::fabs(t);
            }
        }
    }
    double scale = 0.0;
    for (const double v : size) scale = std::fmax(scale, v);
    for (Integer i = 0; i < n; ++i) EXPECT_LE(std::fabs(g[i]), 1e-9 * scale) << "stationarity " << i;
}

// x within tol (1 + |x*|) of the certificate's minimum.
void expect_minimum(const Program &p, const Result &r, double tol, const std::string &what) {
    double size = 1.0;
    for (const double v : p.xs) size = std::fmax(size, std::fabs(v));
    for (Integer j = 0; j < p.n; ++j) EXPECT_NEAR(r.x[j], p.xs[j], tol * size) << what << " x[" << j << "]";
}

// A problem built from a certificate. quad 0: an LP with n independent
// active constraints (a vertex with multipliers away from 0); quad 1: H =
// B B' + I/2 and an active set of any size; quad 2: as 1 with the
// objective x'Hx/2 alone (c = 0, the multipliers fix x* = H^-1 A_w'
// lambda instead).
Program certificate(Rand &rnd, int quad) {
    for (;;) {
        Program p;
        const Integer n = p.n = rnd.integer(2, 6), m = p.m = rnd.integer(1, 6);
        const Integer nact = quad == 0 ? n : rnd.integer(0, n);
        const Integer kb = quad == 0 ? rnd.integer(nact > m ? nact - m : 0, nact) : rnd.integer(0, nact);
        const Integer kr = nact - kb;
        if (kr > m) continue;
        const std::size_t un = static_cast<std::size_t>(n), um = static_cast<std::size_t>(m);
        p.a.resize(un * um);
        for (double &v : p.a) v = rnd.integer(-3, 3);
        // Which bounds and rows are active, and on which side (+1 lower).
        std::vector<int> side(un + um, 0);
        std::vector<Integer> order(un), rows(um);
        for (Integer j = 0; j < n; ++j) order[j] = j;
        for (Integer i = 0; i < m; ++i) rows[i] = i;
        for (Integer j = n - 1; j > 0; --j) std::swap(order[j], order[rnd.integer(0, j)]);
        for (Integer i = m - 1; i > 0; --i) std::swap(rows[i], rows[rnd.integer(0, i)]);
        for (Integer t = 0; t < kb; ++t) side[order[t]] = rnd.integer(0, 1) ? 1 : -1;
        for (Integer t = 0; t < kr; ++t) side[un + rows[t]] = rnd.integer(0, 1) ? 1 : -1;
        // The active gradients must be independent: Gram determinant test
        // by elimination with pivoting.
        std::vector<Vec> act;
        for (Integer j = 0; j < n + m; ++j) {
            if (side[j] == 0) continue;
            Vec row(un, 0.0);
            if (j < n)
                row[j] = 1.0;
            else
                for (Integer k = 0; k < n; ++k) row[k] = p.a[static_cast<std::size_t>((j - n) * n + k)];
            act.push_back(row);
        }
        const std::size_t r = act.size();
        std::vector<Vec> gram(r, Vec(r, 0.0));
        for (std::size_t u = 0; u < r; ++u)
            for (std::size_t v = 0; v < r; ++v)
                for (std::size_t k = 0; k < un; ++k) gram[u][v] += act[u][k] * act[v][k];
        bool independent = true;
        for (std::size_t k = 0; k < r && independent; ++k) {
            std::size_t piv = k;
            for (std::size_t i = k + 1; i < r; ++i)
                if (std::fabs(gram[i][k]) > std::fabs(gram[piv][k])) piv = i;
            std::swap(gram[k], gram[piv]);
            if (!(std::fabs(gram[k][k]) > 1e-3)) independent = false;
            for (std::size_t i = k + 1; i < r && independent; ++i) {
                const double f = gram[i][k] / gram[k][k];
                for (std::size_t v = k; v < r; ++v) gram[i][v] -= f * gram[k][v];
            }
        }
        if (!independent) continue;
        // Multipliers of the right sign, in quarters so that sums stay exact.
        p.ls.assign(un + um, 0.0);
        for (Integer j = 0; j < n + m; ++j) p.ls[j] = side[j] * 0.5 * rnd.integer(1, 6);
        Vec atl(un, 0.0);  // A_w' lambda
        for (Integer j = 0; j < n + m; ++j) {
            if (j < n)
                atl[j] += p.ls[j];
            else
                for (Integer k = 0; k < n; ++k) atl[k] += p.ls[j] * p.a[static_cast<std::size_t>((j - n) * n + k)];
        }
        p.xs.assign(un, 0.0);
        if (quad > 0) {
            Vec b(un * un);
            for (double &v : b) v = rnd.uniform(-1, 1);
            p.h.assign(un * un, 0.0);
            for (std::size_t i = 0; i < un; ++i)
                for (std::size_t j = 0; j < un; ++j) {
                    double v = i == j ? 0.5 : 0.0;
                    for (std::size_t k = 0; k < un; ++k) v += b[i * un + k] * b[j * un + k];
                    p.h[i * un + j] = v;
                }
            for (std::size_t i = 0; i < un; ++i)
                for (std::size_t j = 0; j < i; ++j) p.h[i * un + j] = p.h[j * un + i];
        }
        if (quad == 2) {
            // H x* = A_w' lambda, by elimination on a copy of H.
            std::vector<Vec> m2(un, Vec(un + 1));
            for (std::size_t i = 0; i < un; ++i) {
                for (std::size_t j = 0; j < un; ++j) m2[i][j] = p.h[i * un + j];
                m2[i][un] = atl[i];
            }
            for (std::size_t k = 0; k < un; ++k)
                for (std::size_t i = k + 1; i < un; ++i) {
                    const double f = m2[i][k] / m2[k][k];
                    for (std::size_t j = k; j <= un; ++j) m2[i][j] -= f * m2[k][j];
                }
            for (std::size_t k = un; k-- > 0;) {
                double v = m2[k][un];
                for (std::size_t j = k + 1; j < un; ++j) v -= m2[k][j] * p.xs[j];
                p.xs[k] = v / m2[k][k];
            }
        } else {
            for (Integer j = 0; j < n; ++j) p.xs[j] = rnd.integer(-5, 5) + 0.25 * rnd.integer(0, 3);
            p.c = atl;
            if (quad == 1)
                for (std::size_t i = 0; i < un; ++i)
                    for (std::size_t k = 0; k < un; ++k) p.c[i] -= p.h[i * un + k] * p.xs[k];
        }
        p.bl.resize(un + um);
        p.bu.resize(un + um);
        for (Integer j = 0; j < n + m; ++j) {
            // The value at x* of variable j, or of row j - n.
            double v = 0.0;
            if (j < n)
                v = p.xs[static_cast<std::size_t>(j)];
            else
                for (Integer k = 0; k < n; ++k) v += p.a[static_cast<std::size_t>((j - n) * n + k)] * p.xs[k];
            p.bl[j] = rnd.integer(0, 3) ? v - rnd.integer(1, 4) : -kInf;
            p.bu[j] = rnd.integer(0, 3) ? v + rnd.integer(1, 4) : kInf;
            if (side[j] == 1) p.bl[j] = v;
            if (side[j] == -1) p.bu[j] = v;
        }
        p.fs = p.objective(p.xs, 1.0);
        return p;
    }
}

const char *name(Solver s) {
    switch (s) {
        case Solver::kLinear: return "e04mfc";
        case Solver::kQuadraticAsLp: return "e04nfc Zor_LP";
        case Solver::kQuadratic: return "e04nfc Zor_QP2";
        default: return "e04nfc Zor_QP1";
    }
}

// min -x1 + 3 x2, x1 >= -1, x2 >= 0, 0 <= -2 x1 + 3 x2 <= 1: the unique
// minimum (0, 0) (the two constraints through it with multipliers 1/2 at
// the row's lower side and 3/2 at x2 >= 0).
Program filed_far_start() {
    Program p;
    p.n = 2;
    p.m = 1;
    p.a = {-2, 3};
    p.bl = {-1, 0, 0};
    p.bu = {kInf, kInf, 1};
    p.c = {-1, 3};
    p.xs = {0, 0};
    return p;
}

// ---- far starts

// From (1.9e8, 0) the run ended ZE_UNBOUNDED at (1.9e8, 1.2667e8): the
// tolerance of x2 >= 0 (5e-9) vanished in the rounding of 1.27e8, so the
// step to the bound that limited the first pass of the ratio test fell an
// ulp short of it in the second, and no constraint blocked the step.
TEST(FarStarts, FiledExampleFromEveryMagnitude) {
    const Program p = filed_far_start();
    Vec starts = {0, 1e3, 1.9e8, 3.8e8, 1e9, 6.2e12, 1e15, 1e30};
    Rand rnd(3);
    for (int k = 0; k < 200; ++k) starts.push_back(std::pow(10.0, rnd.uniform(3, 12)));
    for (const Solver solver : {Solver::kLinear, Solver::kQuadraticAsLp}) {
        for (const double x1 : starts) {
            const std::string what = std::string(name(solver)) + " from x1 = " + std::to_string(x1);
            const Result r = solve(p, solver, 1.0, {x1, 0.0});
            EXPECT_EQ(r.code, ZE_NOERROR) << what;
            // Within the feasibility tolerance (sqrt(eps), 1.5e-8): the
            // rounding of the far steps leaves up to 2e-9.
            expect_minimum(p, r, 1.5e-8, what);
            EXPECT_NEAR(r.objf, 0.0, 1.5e-8) << what;
            expect_kkt(p, 1.0, r, what);
        }
    }
}

// Certificate LPs (n up to 6, up to 6 rows) from starts of random
// direction and size log-uniform in [1e3, 1e12], in both solvers: the
// unique vertex, its multipliers, the optimality conditions.
TEST(FarStarts, CertificateFamilyReachesTheVertex) {
    Rand rnd(11);
    int wrong = 0;
    for (int t = 0; t < 400; ++t) {
        const Program p = certificate(rnd, 0);
        const double size = std::pow(10.0, rnd.uniform(3, 12));
        Vec start(static_cast<std::size_t>(p.n));
        for (double &v : start) v = rnd.uniform(-1, 1) * size;
        const Solver solver = t % 2 == 0 ? Solver::kLinear : Solver::kQuadraticAsLp;
        const std::string what = std::string(name(solver)) + " problem " + std::to_string(t) + " from size " +
                                 std::to_string(size);
        const Result r = solve(p, solver, 1.0, start);
        EXPECT_EQ(r.code, ZE_NOERROR) << what;
        wrong += r.code != ZE_NOERROR;
        expect_minimum(p, r, 1e-7, what);
        EXPECT_NEAR(r.objf, p.fs, 1e-7 * (1.0 + std::fabs(p.fs))) << what;
        for (Integer j = 0; j < p.n + p.m; ++j)
            EXPECT_NEAR(r.lambda[j], p.ls[j], 1e-7 * (1.0 + std::fabs(p.ls[j]))) << what << " lambda " << j;
        expect_kkt(p, 1.0, r, what);
    }
    EXPECT_EQ(wrong, 0);
}

// Truly unbounded (a ray along which every row moves only away from its
// finite side, c = -ray) and truly infeasible (rows r x >= 1 and -r x >= 1)
// problems stay reported as such from near and far starts, in both solvers
// and at every scale of the costs.
TEST(FarStarts, UnboundedAndInfeasibleStaySo) {
    Rand rnd(5);
    for (int t = 0; t < 160; ++t) {
        const Integer n = rnd.integer(2, 5), m = rnd.integer(2, 5);
        const std::size_t un = static_cast<std::size_t>(n), um = static_cast<std::size_t>(m);
        const double size = t % 4 < 2 ? 10.0 : std::pow(10.0, rnd.uniform(3, 12));
        const double s = t % 8 < 4 ? 1.0 : std::pow(10.0, rnd.uniform(-30, 30));
        const Solver solver = t % 2 == 0 ? Solver::kLinear : Solver::kQuadraticAsLp;
        Program u;
        u.n = n;
        u.m = m;
        Vec ray(un), x0(un);
        for (std::size_t j = 0; j < un; ++j) {
            ray[j] = rnd.integer(-2, 2);
            x0[j] = rnd.integer(-3, 3);
        }
        ray[static_cast<std::size_t>(rnd.integer(0, n - 1))] = 1.0;
        u.a.resize(un * um);
        u.bl.resize(un + um);
        u.bu.resize(un + um);
        u.c.resize(un);
        for (std::size_t j = 0; j < un; ++j) {
            u.bl[j] = ray[j] >= 0 && rnd.integer(0, 1) ? x0[j] - rnd.integer(0, 3) : -kInf;
            u.bu[j] = ray[j] <= 0 && rnd.integer(0, 1) ? x0[j] + rnd.integer(0, 3) : kInf;
            u.c[j] = ray[j] != 0.0 ? -ray[j] : 0.5 * rnd.integer(-2, 2);
        }
        for (std::size_t i = 0; i < um; ++i) {
            double ad = 0.0, ax = 0.0;
            for (std::size_t k = 0; k < un; ++k) {
                u.a[i * un + k] = rnd.integer(-3, 3);
                ad += u.a[i * un + k] * ray[k];
                ax += u.a[i * un + k] * x0[k];
            }
            u.bl[un + i] = ad >= 0.0 ? ax - rnd.integer(0, 3) : -kInf;
            u.bu[un + i] = ad <= 0.0 ? ax + rnd.integer(0, 3) : kInf;
        }
        Vec start(un);
        for (double &v : start) v = rnd.uniform(-1, 1) * size;
        EXPECT_EQ(solve(u, solver, s, start).code, ZE_UNBOUNDED)
            << name(solver) << " unbounded " << t << " size " << size << " s " << s;

        Program f = u;
        for (std::size_t j = 0; j < un; ++j) {
            f.bl[j] = rnd.integer(0, 1) ? -rnd.integer(1, 5) : -kInf;
            f.bu[j] = rnd.integer(0, 1) ? rnd.integer(1, 5) : kInf;
        }
        f.a[0] = 1.0;
        for (std::size_t k = 0; k < un; ++k) f.a[un + k] = -f.a[k];
        f.bl[un] = f.bl[un + 1] = 1.0;
        f.bu[un] = f.bu[un + 1] = kInf;
        for (std::size_t i = 2; i < um; ++i) {
            f.bl[un + i] = -kInf;
            f.bu[un + i] = kInf;
        }
        EXPECT_EQ(solve(f, solver, s, start).code, ZW_NOT_FEASIBLE)
            << name(solver) << " infeasible " << t << " size " << size << " s " << s;
    }
}

// ---- scales of the objective

// min s(x1 - x2), x1 + x2 >= 1, 0 <= x <= 5 from (5, 0): the minimum (0, 5)
// with multipliers s at x1 >= 0 and -s at x2 <= 5, objf -5s. For s <= 1e-13
// it ended ZW_SOLN_NOT_UNIQUE after 0 iterations at (5, 0): the zero
// tolerance of the multipliers was eps^0.8 (1 + |objf|), fixed however
// small the costs.
TEST(ObjectiveScale, FiledLpAtEveryScale) {
    Program p;
    p.n = 2;
    p.m = 1;
    p.a = {1, 1};
    p.bl = {0, 0, 1};
    p.bu = {5, 5, kInf};
    p.c = {1, -1};
    p.xs = {0, 5};
    for (const Solver solver : {Solver::kLinear, Solver::kQuadraticAsLp}) {
        for (int e = -300; e <= 30; e += 5) {
            const double s = std::pow(10.0, e);
            const std::string what = std::string(name(solver)) + " s = 1e" + std::to_string(e);
            const Result r = solve(p, solver, s, {5, 0});
            EXPECT_EQ(r.code, ZE_NOERROR) << what;
            expect_minimum(p, r, 0.0, what);
            EXPECT_NEAR(r.objf, -5.0 * s, 1e-15 * s) << what;
            EXPECT_NEAR(r.lambda[0], s, 1e-15 * s) << what;
            EXPECT_NEAR(r.lambda[1], -s, 1e-15 * s) << what;
            EXPECT_EQ(r.lambda[2], 0.0) << what;
            expect_kkt(p, s, r, what);
        }
    }
}

// min 1e-13 x1 + 1e-18 x2 on [0, 1]^2 from (1, 1): both costs positive, so
// (0, 0) is the unique minimum, with multipliers 1e-13 and 1e-18 at the
// lower bounds. Costs five decades apart, both far below 1: the zero test
// of the multipliers must measure them against the costs' own size, else
// 1e-18 passes for zero at x2's upper bound, where it has the wrong sign.
TEST(ObjectiveScale, CostsOfDisparateSmallSizes) {
    Program p;
    p.n = 2;
    p.m = 0;
    p.bl = {0, 0};
    p.bu = {1, 1};
    p.c = {1e-13, 1e-18};
    p.xs = {0, 0};
    for (const Solver solver : {Solver::kLinear, Solver::kQuadraticAsLp}) {
        const std::string what = name(solver);
        const Result r = solve(p, solver, 1.0, {1, 1});
        EXPECT_EQ(r.code, ZE_NOERROR) << what;
        expect_minimum(p, r, 0.0, what);
        EXPECT_EQ(r.objf, 0.0) << what;
        EXPECT_EQ(r.state[0], 1) << what;
        EXPECT_EQ(r.state[1], 1) << what;
        EXPECT_NEAR(r.lambda[0], 1e-13, 1e-28) << what;
        EXPECT_NEAR(r.lambda[1], 1e-18, 1e-33) << what;
        expect_kkt(p, 1.0, r, what);
    }
}

// All costs 0 on the box -3 <= x1 <= 2, -1 <= x2 <= 4, from the corner
// (-3, -1): every feasible point is optimal, so the outcome is "not
// unique" (a zero multiplier at each bound of the working set), wherever
// the run stops. With no cost to measure against, the zero tolerance of
// the multipliers keeps the unit 1 in its cap.
TEST(ObjectiveScale, ZeroCostsEveryPointOptimal) {
    Program p;
    p.n = 2;
    p.m = 0;
    p.bl = {-3, -1};
    p.bu = {2, 4};
    p.c = {0, 0};
    for (const Solver solver : {Solver::kLinear, Solver::kQuadraticAsLp}) {
        const std::string what = name(solver);
        const Result r = solve(p, solver, 1.0, {-3, -1});
        EXPECT_EQ(r.code, ZW_SOLN_NOT_UNIQUE) << what;
        EXPECT_EQ(r.objf, 0.0) << what;
        for (Integer j = 0; j < 2; ++j) EXPECT_EQ(r.lambda[j], 0.0) << what << " lambda " << j;
        expect_kkt(p, 1.0, r, what);
    }
}

// H = 5 s I, c = s (20, -15), -2 <= x2 <= 6, from (1, -5): the minimum
// (-4, 3), objf -62.5 s, no active constraint. At s = 4.22e-22 it ended
// ZE_UNBOUNDED at (1, -2): the rank test took the curvature 5 s for 0
// against the fixed size 1, and the zero tests measured the gradient
// against 1 + |objf|. The objective x'Hx/2 alone (Zor_QP1) with the
// minimum on x1 + x2 >= 1 likewise.
TEST(ObjectiveScale, FiledQuadraticsAtEveryScale) {
    Program p;
    p.n = 2;
    p.m = 0;
    p.bl = {-kInf, -2};
    p.bu = {kInf, 6};
    p.c = {20, -15};
    p.h = {5, 0, 0, 5};
    p.xs = {-4, 3};
    // x'Hx/2 with H = [[4, 2], [2, 2]] on x1 + x2 >= 1, x1 >= 0: H x =
    // lambda (1, 1) and x1 + x2 = 1 give x* = (0, 1), lambda 2, objf 1.
    Program q;
    q.n = 2;
    q.m = 1;
    q.a = {1, 1};
    q.bl = {0, -kInf, 1};
    q.bu = {kInf, kInf, kInf};
    q.h = {4, 2, 2, 2};
    q.xs = {0, 1};
    for (int e = -300; e <= 30; e += 3) {
        const double s = std::pow(10.0, e);
        const std::string what = "s = 1e" + std::to_string(e);
        const Result r = solve(p, Solver::kQuadratic, s, {1, -5});
        EXPECT_EQ(r.code, ZE_NOERROR) << what;
        expect_minimum(p, r, 1e-12, what);
        EXPECT_NEAR(r.objf, -62.5 * s, 1e-12 * s) << what;
        expect_kkt(p, s, r, what);
        const Result rq = solve(q, Solver::kQuadraticNoCosts, s, {3, 3});
        EXPECT_EQ(rq.code, ZE_NOERROR) << "QP1 " << what;
        expect_minimum(q, rq, 1e-12, "QP1 " + what);
        EXPECT_NEAR(rq.objf, s, 1e-12 * s) << "QP1 " << what;
        expect_kkt(q, s, rq, "QP1 " + what);
    }
}

// Certificate problems with the objective scaled by 10^U(-30, 30): LPs in
// both solvers, definite QPs with costs (Zor_QP2) and without (Zor_QP1),
// from near starts. The point agrees with the same problem's at scale 1
// and with x*, objf and the multipliers scale with s.
TEST(ObjectiveScale, CertificateFamiliesAgreeWithScaleOne) {
    Rand rnd(7);
    int wrong = 0;
    for (int t = 0; t < 400; ++t) {
        const Solver solver = static_cast<Solver>(t % 4);
        const Program p = certificate(rnd, solver == Solver::kQuadratic ? 1 : solver == Solver::kQuadraticNoCosts ? 2 : 0);
        const double s = std::pow(10.0, rnd.uniform(-30, 30));
        Vec start(static_cast<std::size_t>(p.n));
        for (double &v : start) v = rnd.uniform(-10, 10);
        const std::string what =
            std::string(name(solver)) + " problem " + std::to_string(t) + " s = " + std::to_string(s);
        const Result one = solve(p, solver, 1.0, start);
        const Result r = solve(p, solver, s, start);
        EXPECT_EQ(one.code, ZE_NOERROR) << what;
        EXPECT_EQ(r.code, ZE_NOERROR) << what;
        wrong += r.code != ZE_NOERROR;
        expect_minimum(p, one, 1e-9, what + " at scale 1");
        expect_minimum(p, r, 1e-9, what);
        for (Integer j = 0; j < p.n; ++j) EXPECT_NEAR(r.x[j], one.x[j], 1e-9 * (1.0 + std::fabs(one.x[j]))) << what;
        EXPECT_NEAR(r.objf, s * p.fs, 1e-9 * s * (1.0 + std::fabs(p.fs))) << what;
        for (Integer j = 0; j < p.n + p.m; ++j)
            EXPECT_NEAR(r.lambda[j], s * p.ls[j], 1e-8 * s * (1.0 + std::fabs(p.ls[j]))) << what << " lambda " << j;
        expect_kkt(p, s, r, what);
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
