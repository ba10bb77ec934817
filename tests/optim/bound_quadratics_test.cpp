// The minimisers under simple bounds on strictly convex quadratics
// 0.5 x'Hx + c'x over boxes, against their exact minima: nothing overflows
// there, so a run never ends with ZE_CHOLESKY_OVERFLOW, and it ends at the
// minimum. Steps that run along a variable fixed afterwards leave the
// factor update with g_old'p = -0; such updates are skipped, not reported
// as an overflow.
//
// Every evaluation lies within the box: the objective counts those outside
// and returns NaN there.
//
// The exact minima come from the optimality conditions, not from the
// minimisers: a guess at which variables sit at which bound (every guess
// for few variables, the pattern a projected-gradient iteration settles on
// for more), the free variables from the linear system of that guess in
// long double, and the guess accepted only where the free variables lie
// strictly inside the box and every held gradient points out of it. For a
// strictly convex quadratic that point is the unique minimum. The family of
// random problems is built around a minimum chosen first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "optim/qp20_box.h"
#include "optim/qp20_scaled_box.h"
#include "support/capture.h"
#include "zorvane/e04.h"

namespace {

using Vec = std::vector<double>;
using zor::test::Recorder;
using zor::test::Rng;
using zor::test::SolverOptions;

struct Quadratic {
    int n;
    Vec h, c;  // h by rows
    double lo, hi;  // the box [lo, hi]^n
};

const Quadratic *g_quadratic = nullptr;
int g_calls = 0, g_outside = 0;

// f and, with comm->flag 2, the gradient; a run that does not end within
// the budget stops with flag -77. A point outside the box is counted and
// gets NaN, as an objective defined only there would give.
void quadratic_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    if (++g_calls > 200000) {
        comm->flag = -77;
        return;
    }
    const Quadratic &q = *g_quadratic;
    for (Integer i = 0; i < n; ++i) {
        if (!(x[i] >= q.lo && x[i] <= q.hi)) {
            ++g_outside;
            *objf = std::nan("");
            if (comm->flag == 2)
                for (Integer j = 0; j < n; ++j) g[j] = std::nan("");
            return;
        }
    }
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        double hx = 0.0;
        for (Integer j = 0; j < n; ++j) hx += q.h[static_cast<std::size_t>(i * n + j)] * x[j];
        f += x[i] * (0.5 * hx + q.c[static_cast<std::size_t>(i)]);
        if (comm->flag == 2) g[i] = hx + q.c[static_cast<std::size_t>(i)];
    }
    *objf = f;
}

long double exact_value(const Quadratic &q, const std::vector<long double> &x) {
    long double f = 0;
    for (int i = 0; i < q.n; ++i) {
        long double hx = 0;
        for (int j = 0; j < q.n; ++j) hx += static_cast<long double>(q.h[static_cast<std::size_t>(i * q.n + j)]) * x[j];
        f += x[i] * (0.5L * hx + q.c[static_cast<std::size_t>(i)]);
    }
    return f;
}

// The point of a guess (pattern[i] -1 at lo, +1 at hi, 0 free) when it
// satisfies the optimality conditions; none otherwise.
std::optional<std::vector<long double>> minimum_of_pattern(const Quadratic &q, const std::vector<int> &pattern) {
    const int n = q.n;
    std::vector<int> free;
    std::vector<long double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (pattern[i] == 0) free.push_back(i);
        else x[i] = pattern[i] < 0 ? q.lo : q.hi;
    }
    // H_FF x_F = -(c_F + H_FA x_A) by Gaussian elimination with row pivots.
    const int m = static_cast<int>(free.size());
    std::vector<long double> a(static_cast<std::size_t>(m * (m + 1)));
    for (int r = 0; r < m; ++r) {
        const int i = free[r];
        long double rhs = -static_cast<long double>(q.c[i]);
        for (int j = 0; j < n; ++j)
            if (pattern[j] != 0) rhs -= static_cast<long double>(q.h[static_cast<std::size_t>(i * n + j)]) * x[j];
        for (int s = 0; s < m; ++s) a[r * (m + 1) + s] = q.h[static_cast<std::size_t>(i * n + free[s])];
        a[r * (m + 1) + m] = rhs;
    }
    for (int k = 0; k < m; ++k) {
        int p = k;
        for (int r = k + 1; r < m; ++r)
            if (std::fabs(a[r * (m + 1) + k]) > std::fabs(a[p * (m + 1) + k])) p = r;
        for (int s = 0; s <= m; ++s) std::swap(a[k * (m + 1) + s], a[p * (m + 1) + s]);
        for (int r = k + 1; r < m; ++r) {
            const long double t = a[r * (m + 1) + k] / a[k * (m + 1) + k];
            for (int s = k; s <= m; ++s) a[r * (m + 1) + s] -= t * a[k * (m + 1) + s];
        }
    }
    for (int k = m - 1; k >= 0; --k) {
        long double v = a[k * (m + 1) + m];
        for (int s = k + 1; s < m; ++s) v -= a[k * (m + 1) + s] * x[free[s]];
        x[free[k]] = v / a[k * (m + 1) + k];
    }
    for (int i = 0; i < n; ++i) {
        long double g = q.c[i];
        for (int j = 0; j < n; ++j) g += static_cast<long double>(q.h[static_cast<std::size_t>(i * n + j)]) * x[j];
        if (pattern[i] == 0 && !(x[i] > q.lo && x[i] < q.hi)) return std::nullopt;
        if (pattern[i] < 0 && g < 0) return std::nullopt;
        if (pattern[i] > 0 && g > 0) return std::nullopt;
    }
    return x;
}

// The minimum over every pattern: for few variables.
long double minimum_by_enumeration(const Quadratic &q) {
    std::vector<int> pattern(static_cast<std::size_t>(q.n), -1);
    std::optional<long double> found;
    for (;;) {
        if (const auto x = minimum_of_pattern(q, pattern)) {
            EXPECT_FALSE(found.has_value()) << "two points satisfy the conditions";
            found = exact_value(q, *x);
        }
        int i = 0;
        while (i < q.n && pattern[i] == 1) pattern[i++] = -1;
        if (i == q.n) break;
        ++pattern[i];
    }
    EXPECT_TRUE(found.has_value());
    return found.value_or(0.0L);
}

// The minimum from the pattern on which a projected-gradient iteration
// (step 1/trace H, below 1/largest eigenvalue) settles, confirmed by the
// conditions.
long double minimum_by_projected_gradient(const Quadratic &q) {
    const int n = q.n;
    long double trace = 0;
    for (int i = 0; i < n; ++i) trace += q.h[static_cast<std::size_t>(i * n + i)];
    std::vector<long double> x(static_cast<std::size_t>(n), 0.5L * (q.lo + q.hi)), g(x.size());
    std::vector<int> pattern(x.size());
    for (int it = 1; it <= 100000; ++it) {
        for (int i = 0; i < n; ++i) {
            g[i] = q.c[i];
            for (int j = 0; j < n; ++j) g[i] += static_cast<long double>(q.h[static_cast<std::size_t>(i * n + j)]) * x[j];
        }
        for (int i = 0; i < n; ++i) x[i] = std::fmin(q.hi, std::fmax(q.lo, x[i] - g[i] / trace));
        if (it % 50 != 0) continue;
        for (int i = 0; i < n; ++i) pattern[i] = x[i] == q.lo ? -1 : x[i] == q.hi ? 1 : 0;
        if (const auto xmin = minimum_of_pattern(q, pattern)) return exact_value(q, *xmin);
    }
    ADD_FAILURE() << "no pattern satisfied the conditions";
    return 0.0L;
}

using BoundMinimiser = void (*)(Integer, Zor_ObjFun, Zor_BoundKind, double[], double[], double[], double *,
                                double[], Zor_E04_Options *, Zor_Comm *, ZorError *);
const std::pair<const char *, BoundMinimiser> kMinimisers[] = {{"e04kbc", e04kbc}, {"e04jbc", e04jbc}};

struct Outcome {
    Integer code;
    double f;
};

Outcome minimise(BoundMinimiser run, const Quadratic &q, Vec x) {
    g_quadratic = &q;
    g_calls = 0;
    g_outside = 0;
    SolverOptions o;
    Vec bl(static_cast<std::size_t>(q.n), q.lo), bu(bl.size(), q.hi), g(bl.size());
    double f = 0.0;
    Zor_Comm comm{};
    Recorder rec;
    run(q.n, quadratic_objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o, &comm,
        rec.fail());
    g_quadratic = nullptr;
    EXPECT_EQ(g_outside, 0) << "evaluations outside the box";
    return {rec.record().code, f};
}

bool finished(Integer code) { return code == ZE_NOERROR || code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH; }

// n = 5 on [-1, 1]^5 (eigenvalues 1 to 1e4) from a point inside; minimum
// -2593.6544264678712 with four variables held.
TEST(BoundQuadratics, FiveVariablesFromInside) {
    const Quadratic q{5,
                      {133.4378781892909, -113.63826639576273, -865.3970037108963, 451.5742421814903,
                       500.29364090880154, -113.63826639576273, 209.79017996365718, 667.1883675551884,
                       -468.2298264052563, -422.647750696029, -865.3970037108963, 667.1883675551884,
                       6693.91555357472, -2568.056298407706, -3491.9930846500647, 451.5742421814903,
                       -468.2298264052563, -2568.056298407706, 2094.750998988857, 1751.996268605592,
                       500.29364090880154, -422.647750696029, -3491.9930846500647, 1751.996268605592,
                       1979.105389283475},
                      {191.33625560509137, 187.8566688059323, -3329.6615994324284, -759.8069925292228,
                       976.3838815092159},
                      -1.0,
                      1.0};
    const double fmin = static_cast<double>(minimum_by_enumeration(q));
    EXPECT_NEAR(fmin, -2593.6544264678712, 1e-9);  // tests/data/bound_quadratic_minima.py
    const Vec start{0.2739233746429086, -0.4604265724722594, -0.9180529521276106, -0.9669447289429418,
                    0.6265404784005448};
    for (const auto &[name, run] : kMinimisers) {
        SCOPED_TRACE(name);
        const Outcome r = minimise(run, q, start);
        EXPECT_TRUE(finished(r.code)) << r.code;
        EXPECT_NEAR(r.f, fmin, 1e-9 * std::fabs(fmin));
    }
}

// n = 20, condition 10, from the lower vertex, where most variables start
// held at bounds their gradients point away from; minimum
// -64.72745687495584.
TEST(BoundQuadratics, TwentyVariablesFromTheLowerVertex) {
    namespace d = zor::test::qp20;
    const Quadratic q{d::kN, Vec(d::kH, d::kH + d::kN * d::kN), Vec(d::kC, d::kC + d::kN), -1.0, 1.0};
    const double fmin = static_cast<double>(minimum_by_projected_gradient(q));
    EXPECT_NEAR(fmin, -64.72745687495584, 1e-12);  // tests/data/bound_quadratic_minima.py
    for (const auto &[name, run] : kMinimisers) {
        for (const double corner : {-1.0, 0.0, 1.0}) {
            SCOPED_TRACE(std::string(name) + " from " + std::to_string(corner));
            const Outcome r = minimise(run, q, Vec(d::kN, corner));
            EXPECT_TRUE(finished(r.code)) << r.code;
            EXPECT_NEAR(r.f, fmin, 1e-9 * std::fabs(fmin));
        }
    }
}

// The quadratic of qp20_scaled_box.h, whose variables live on scales from
// 2e-3 to 8e2, from its start inside. Its minimum, -32291361.398984416677
// (tests/data/bound_quadratic_minima.py), is confirmed here by the
// optimality conditions of its pattern in the variables y_i = x_i / kU[i] on
// [-1, 1]^20. Late in the run a release follows a search that found no lower
// point, and the iteration has to go on from the lower points found after
// it: a run that stopped there ended 1.4e-6 relative above the minimum.
const double *g_scaled_u = nullptr;
void scaled_box_objective(Integer n, const double x[], double *objf, double[], Zor_Comm *) {
    namespace d = zor::test::qp20_scaled;
    ++g_calls;
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        if (!(std::fabs(x[i]) <= g_scaled_u[i])) ++g_outside;
        double hx = 0.0;
        for (Integer j = 0; j < n; ++j) hx += d::kH[i * n + j] * x[j];
        f += x[i] * (0.5 * hx + d::kC[i]);
    }
    *objf = f;
}

TEST(BoundQuadratics, TwentyScaledVariablesFromInside) {
    namespace d = zor::test::qp20_scaled;
    Quadratic y{d::kN, Vec(d::kN * d::kN), Vec(d::kN), -1.0, 1.0};
    for (int i = 0; i < d::kN; ++i) {
        y.c[static_cast<std::size_t>(i)] = d::kC[i] * d::kU[i];
        for (int j = 0; j < d::kN; ++j) y.h[static_cast<std::size_t>(i * d::kN + j)] = d::kH[i * d::kN + j] * d::kU[i] * d::kU[j];
    }
    std::vector<int> pattern;
    for (const char p : std::string("FFFFUUULFFFFFLFFFLUF")) pattern.push_back(p == 'L' ? -1 : p == 'U' ? 1 : 0);
    const auto ymin = minimum_of_pattern(y, pattern);
    ASSERT_TRUE(ymin.has_value());
    const double fmin = static_cast<double>(exact_value(y, *ymin));
    EXPECT_NEAR(fmin, -32291361.398984416677, 1e-7);  // tests/data/bound_quadratic_minima.py
    g_scaled_u = d::kU;
    g_calls = g_outside = 0;
    SolverOptions o;
    o.o.max_iter = 2000;
    Vec bl(d::kU, d::kU + d::kN), bu(d::kU, d::kU + d::kN), x(d::kStart, d::kStart + d::kN), g(x.size());
    for (double &v : bl) v = -v;
    double f = 0.0;
    Zor_Comm comm{};
    Recorder rec;
    e04jbc(d::kN, scaled_box_objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o, &comm,
           rec.fail());
    g_scaled_u = nullptr;
    EXPECT_EQ(g_outside, 0) << "evaluations outside the box";
    EXPECT_TRUE(finished(rec.record().code)) << rec.record().code;
    EXPECT_GE(f, fmin - 1e-9 * std::fabs(fmin));
    EXPECT_LE(f - fmin, 2e-7 * std::fabs(fmin)) << "code " << rec.record().code;
}

// A family: n from 2 to 20, condition 10 to 1e8 (eigenvalues spread
// geometrically from 1, eigenvectors from three random reflections), the
// minimum chosen first (each variable at either bound with a multiplier of
// 0.1 to 1.1, or free inside) and c built from it. Starts: every vertex for
// n <= 3, else the lower, upper and an alternating vertex; a random point
// inside. As f - f* >= |x - x*|^2 / 2 here (smallest eigenvalue 1), f
// close to f* also puts x close to x*; the tolerance grows with the
// condition, which the convergence tests on f and the gradient allow for
// (measured: at most 3e-8 relative at condition 1e8, 1.1e-14 below).
// H = Q diag(cond^(k/(n-1))) Q' into the n by n h, Q the product of three
// reflections I - 2 v v'/v'v with v uniform in [-1, 1]^n, formed in long
// double: eigenvalues from 1 to cond, eigenvectors in no special position.
void rotated_hessian(Rng &rng, int n, double cond, Vec &h) {
    std::vector<long double> qm(static_cast<std::size_t>(n * n), 0.0L);
    for (int i = 0; i < n; ++i) qm[i * n + i] = 1;
    for (int r = 0; r < 3; ++r) {
        std::vector<long double> v(static_cast<std::size_t>(n));
        long double vv = 0;
        for (auto &e : v) {
            e = rng.uniform(-1, 1);
            vv += e * e;
        }
        for (int i = 0; i < n; ++i) {
            long double d = 0;
            for (int k = 0; k < n; ++k) d += qm[i * n + k] * v[k];
            for (int k = 0; k < n; ++k) qm[i * n + k] -= 2 * d * v[k] / vv;
        }
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            long double s = 0;
            for (int k = 0; k < n; ++k)
                s += qm[i * n + k] * std::pow(static_cast<long double>(cond), k / (n - 1.0L)) * qm[j * n + k];
            h[static_cast<std::size_t>(i * n + j)] = h[static_cast<std::size_t>(j * n + i)] = static_cast<double>(s);
        }
}

TEST(BoundQuadratics, RandomFamilyFromVerticesAndInside) {
    Rng rng(20260217);
    for (const int n : {2, 3, 5, 8, 12, 20}) {
        for (const double cond : {10.0, 1e3, 1e5, 1e8}) {
            for (int rep = 0; rep < 2; ++rep) {
                Quadratic q{n, Vec(static_cast<std::size_t>(n * n)), Vec(static_cast<std::size_t>(n)), -1.0, 1.0};
                rotated_hessian(rng, n, cond, q.h);
                std::vector<long double> xs(static_cast<std::size_t>(n)), gs(xs.size());
                std::vector<int> pattern(xs.size());
                for (int i = 0; i < n; ++i) {
                    pattern[i] = rng.integer(-1, 1);
                    xs[i] = pattern[i] == 0 ? rng.uniform(-0.8, 0.8) : pattern[i];
                    gs[i] = pattern[i] == 0 ? 0.0 : -pattern[i] * rng.uniform(0.1, 1.1);
                }
                for (int i = 0; i < n; ++i) {
                    long double hx = 0;
                    for (int j = 0; j < n; ++j) hx += static_cast<long double>(q.h[static_cast<std::size_t>(i * n + j)]) * xs[j];
                    q.c[static_cast<std::size_t>(i)] = static_cast<double>(gs[i] - hx);
                }
                // The conditions hold at x* for the rounded H and c, x* is
                // the minimum.
                const auto confirmed = minimum_of_pattern(q, pattern);
                ASSERT_TRUE(confirmed.has_value());
                const double fmin = static_cast<double>(exact_value(q, *confirmed));

                std::vector<Vec> starts;
                if (n <= 3) {
                    for (int m = 0; m < (1 << n); ++m) {
                        Vec v(static_cast<std::size_t>(n));
                        for (int i = 0; i < n; ++i) v[i] = (m >> i) & 1 ? 1.0 : -1.0;
                        starts.push_back(v);
                    }
                } else {
                    starts.push_back(Vec(static_cast<std::size_t>(n), -1.0));
                    starts.push_back(Vec(static_cast<std::size_t>(n), 1.0));
                    Vec alt(static_cast<std::size_t>(n));
                    for (int i = 0; i < n; ++i) alt[i] = i % 2 == 0 ? -1.0 : 1.0;
                    starts.push_back(alt);
                }
                Vec inside(static_cast<std::size_t>(n));
                for (double &e : inside) e = rng.uniform(-1, 1);
                starts.push_back(inside);

                const double tol = (1e-12 + 1e-15 * cond) * (1.0 + std::fabs(fmin));
                for (const auto &[name, run] : kMinimisers) {
                    for (std::size_t s = 0; s < starts.size(); ++s) {
                        SCOPED_TRACE(std::string(name) + " n " + std::to_string(n) + " condition " +
                                     std::to_string(cond) + " problem " + std::to_string(rep) + " start " +
                                     std::to_string(s));
                        const Outcome r = minimise(run, q, starts[s]);
                        // At condition 1e8 the iteration limit may come first,
                        // at the minimum all the same.
                        EXPECT_TRUE(finished(r.code) || (cond >= 1e8 && r.code == ZW_TOO_MANY_ITER)) << r.code;
                        EXPECT_NEAR(r.f, fmin, tol);
                    }
                }
            }
        }
    }
}

// ---- far starts: the minimum near the origin, the start at a vertex
// whose coordinates lie at +-1e9 or on bounds at +-9.99e9, f there about
// 1e20 and more. A run ends at the minimum or with a warning, never with
// code 0 far from it.

struct FarQuadratic {
    int n;
    Vec h, c, bl, bu, xmin;
    double fmin;
};

const FarQuadratic *g_far = nullptr;
int g_far_outside = 0;

void far_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    if (++g_calls > 400000) {
        comm->flag = -77;
        return;
    }
    const FarQuadratic &q = *g_far;
    for (Integer i = 0; i < n; ++i) {
        const double lo = q.bl[static_cast<std::size_t>(i)], hi = q.bu[static_cast<std::size_t>(i)];
        if ((lo > -1e10 && x[i] < lo) || (hi < 1e10 && x[i] > hi)) ++g_far_outside;
    }
    double f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        double hx = 0.0;
        for (Integer j = 0; j < n; ++j) hx += q.h[static_cast<std::size_t>(i * n + j)] * x[j];
        f += x[i] * (0.5 * hx + q.c[static_cast<std::size_t>(i)]);
        if (comm->flag == 2) g[i] = hx + q.c[static_cast<std::size_t>(i)];
    }
    *objf = f;
}

// H = Q diag(lambda) Q' with eigenvalues from 1 to cond spread
// geometrically, Q three random reflections; the minimum x* chosen first in
// [-50, 50] (a variable held at a bound of its own beside it with a
// multiplier of 1 to 100, or free), c built from it; bounds of the other
// variables far out: at +-9.99e9 (a bound), at +-1e10 (the size written for
// a missing one), infinite or the largest finite value.
FarQuadratic far_quadratic(Rng &rng, int n, double cond) {
    FarQuadratic q{n, Vec(static_cast<std::size_t>(n * n)), Vec(static_cast<std::size_t>(n)),
                   Vec(static_cast<std::size_t>(n)), Vec(static_cast<std::size_t>(n)),
                   Vec(static_cast<std::size_t>(n)), 0.0};
    rotated_hessian(rng, n, cond, q.h);
    const double far[] = {9.99e9, 1e10, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max()};
    std::vector<long double> gs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double xi = std::round(rng.uniform(-50, 50) * 64) / 64;
        q.xmin[i] = xi;
        q.bl[i] = -far[rng.integer(0, 3)];
        q.bu[i] = far[rng.integer(0, 3)];
        const int kind = rng.integer(-1, 2);  // -1 held at a lower bound, 1 at an upper one
        gs[i] = 0;
        if (kind == -1) {
            q.bl[i] = xi;
            gs[i] = rng.uniform(1, 100);
        } else if (kind == 1) {
            q.bu[i] = xi;
            gs[i] = -rng.uniform(1, 100);
        }
    }
    const Vec &xs = q.xmin;
    long double f = 0;
    for (int i = 0; i < n; ++i) {
        long double hx = 0;
        for (int j = 0; j < n; ++j) hx += static_cast<long double>(q.h[static_cast<std::size_t>(i * n + j)]) * xs[j];
        q.c[i] = static_cast<double>(gs[i] - hx);
    }
    // f* = x*'(H x*/2 + c) with the rounded c, in long double.
    for (int i = 0; i < n; ++i) {
        long double hx = 0;
        for (int j = 0; j < n; ++j) hx += static_cast<long double>(q.h[static_cast<std::size_t>(i * n + j)]) * xs[j];
        f += q.xmin[i] * (0.5L * hx + q.c[i]);
    }
    q.fmin = static_cast<double>(f);
    return q;
}

TEST(BoundQuadratics, FarStartsEndAtTheMinimumOrWithAWarning) {
    Rng rng(20261217);
    for (const int n : {3, 6, 13, 20, 30}) {
        for (const double cond : {10.0, 1e3, 1e4, 1e6}) {
            for (int rep = 0; rep < 6; ++rep) {
                const FarQuadratic q = far_quadratic(rng, n, cond);
                for (int s = 0; s < 2; ++s) {
                    // A vertex: each coordinate at +-1e9, or on its bound where
                    // that is at +-9.99e9.
                    Vec x(static_cast<std::size_t>(n));
                    for (int i = 0; i < n; ++i) {
                        const bool up = rng.integer(0, 1) == 1;
                        const double b = up ? q.bu[i] : q.bl[i];
                        x[i] = std::fabs(b) == 9.99e9 ? b : up ? 1e9 : -1e9;
                        if (x[i] < q.bl[i]) x[i] = q.bl[i];
                        if (x[i] > q.bu[i]) x[i] = q.bu[i];
                    }
                    double dist = 0.0;
                    for (int i = 0; i < n; ++i) dist += (x[i] - q.xmin[i]) * (x[i] - q.xmin[i]);
                    if (dist < 1e18) continue;  // every variable held at the minimum: no far start
                    for (const auto &[name, run] : kMinimisers) {
                        SCOPED_TRACE(std::string(name) + " n " + std::to_string(n) + " condition " +
                                     std::to_string(cond) + " problem " + std::to_string(rep) + " start " +
                                     std::to_string(s));
                        g_far = &q;
                        g_calls = 0;
                        g_far_outside = 0;
                        SolverOptions o;
                        o.o.max_iter = 2000;
                        o.o.step_max = 2 * std::sqrt(dist);
                        Vec l = q.bl, u = q.bu, g(static_cast<std::size_t>(n)), xr = x;
                        double f = 0.0;
                        Zor_Comm comm{};
                        Recorder rec;
                        run(n, far_objective, Zor_BoundsGiven, l.data(), u.data(), xr.data(), &f, g.data(), &o.o,
                            &comm, rec.fail());
                        g_far = nullptr;
                        const Integer code = rec.record().code;
                        EXPECT_EQ(g_far_outside, 0) << "evaluations outside the bounds";
                        const bool at_minimum = std::fabs(f - q.fmin) <= 1e-6 * std::fabs(q.fmin);
                        EXPECT_TRUE(at_minimum || code == ZW_TOO_MANY_ITER || code == ZW_COND_MIN ||
                                    code == ZW_LOCAL_SEARCH)
                            << code << ": f " << f << ", minimum " << q.fmin;
                    }
                }
            }
        }
    }
}


// ---- far starts that must end at the minimum ----
// Problems of the far-start family drawn from a stream of their own
// (xorshift, the seed mixed in once): n from {3, 6, 13, 20, 30} and the
// condition from {10, 1e3, 1e4, 1e6} in turn, H = Q diag(cond^(l/(n-1))) Q'
// with Q three reflections formed in long double, the minimum x* on a grid
// of 1/64 in [-50, 50] with a quarter of the variables held at a bound of
// their own (multiplier 1 to 100), the other bounds at +-9.99e9, +-1e10 or
// infinite, the start a vertex at +-1e9 (or the bound at +-9.99e9).
// Problem k of a seed is the k-th of its stream. f* = x*'(H x*/2 + c) in
// long double. Each listed run reaches the minimum: its ending depends on
// the decrease the model may still predict at a success and on the
// one-sided differences of variables held at an upper bound, and a slip in
// either leaves these runs far from it.
struct FarStream {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    double u01() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<double>(s >> 11) * 0x1p-53;
    }
    double uni(double a, double b) { return a + (b - a) * u01(); }
};

struct FarProblem {
    int n = 0;
    Vec h, c, bl, bu, x0;
    double fmin = 0.0, dist = 0.0;
};

FarProblem far_problem(std::uint64_t seed, int wanted) {
    FarStream r;
    r.s ^= seed * 0xBF58476D1CE4E5B9ull;
    const int ns[] = {3, 6, 13, 20, 30};
    const double conds[] = {10.0, 1e3, 1e4, 1e6};
    const double far[] = {9.99e9, 1e10, std::numeric_limits<double>::infinity()};
    FarProblem p;
    for (int k = 0; k <= wanted; ++k) {
        const int n = ns[k % 5];
        const auto un = static_cast<std::size_t>(n);
        const long double cond = conds[(k / 5) % 4];
        std::vector<long double> q(un * un, 0.0L);
        for (std::size_t i = 0; i < un; ++i) q[i * un + i] = 1.0L;
        for (int rep = 0; rep < 3; ++rep) {
            std::vector<long double> v(un);
            long double vv = 0.0L;
            for (std::size_t i = 0; i < un; ++i) {
                v[i] = r.uni(-1, 1);
                vv += v[i] * v[i];
            }
            for (std::size_t j = 0; j < un; ++j) {
                long double d = 0.0L;
                for (std::size_t i = 0; i < un; ++i) d += v[i] * q[i * un + j];
                for (std::size_t i = 0; i < un; ++i) q[i * un + j] -= 2.0L * v[i] * d / vv;
            }
        }
        p = FarProblem{n, Vec(un * un), Vec(un), Vec(un), Vec(un), Vec(un), 0.0, 0.0};
        // H only for the problem wanted (the stream draws nothing for it).
        for (std::size_t i = 0; i < (k == wanted ? un : 0); ++i)
            for (std::size_t j = 0; j < un; ++j) {
                long double hij = 0.0L;
                for (std::size_t l = 0; l < un; ++l)
                    hij += q[i * un + l] * std::pow(cond, static_cast<long double>(l) / (n - 1)) * q[j * un + l];
                p.h[i * un + j] = static_cast<double>(hij);
            }
        for (std::size_t i = 0; i < un; ++i)
            for (std::size_t j = 0; j < i; ++j) p.h[i * un + j] = p.h[j * un + i];
        Vec xs(un), gs(un);
        for (std::size_t i = 0; i < un; ++i) {
            xs[i] = std::round(r.uni(-50, 50) * 64) / 64;
            p.bl[i] = -far[static_cast<int>(r.u01() * 3)];
            p.bu[i] = far[static_cast<int>(r.u01() * 3)];
            const int kind = static_cast<int>(r.u01() * 4) - 1;
            gs[i] = 0.0;
            if (kind == -1) {
                p.bl[i] = xs[i];
                gs[i] = r.uni(1, 100);
            }
            if (kind == 1) {
                p.bu[i] = xs[i];
                gs[i] = -r.uni(1, 100);
            }
        }
        for (std::size_t i = 0; i < un; ++i) {
            long double hx = 0.0L;
            for (std::size_t j = 0; j < un; ++j) hx += static_cast<long double>(p.h[i * un + j]) * xs[j];
            p.c[i] = static_cast<double>(gs[i] - hx);
        }
        long double fs = 0.0L;
        for (std::size_t i = 0; i < un; ++i) {
            long double hx = 0.0L;
            for (std::size_t j = 0; j < un; ++j) hx += static_cast<long double>(p.h[i * un + j]) * xs[j];
            fs += xs[i] * (0.5L * hx + p.c[i]);
        }
        p.fmin = static_cast<double>(fs);
        for (std::size_t i = 0; i < un; ++i) {
            const bool up = r.u01() < 0.5;
            const double b = up ? p.bu[i] : p.bl[i];
            p.x0[i] = std::fabs(b) == 9.99e9 ? b : up ? 1e9 : -1e9;
            if (p.x0[i] < p.bl[i]) p.x0[i] = p.bl[i];
            if (p.x0[i] > p.bu[i]) p.x0[i] = p.bu[i];
            p.dist += (p.x0[i] - xs[i]) * (p.x0[i] - xs[i]);
        }
    }
    return p;
}

const FarProblem *g_far_problem = nullptr;

void far_problem_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    const FarProblem &p = *g_far_problem;
    const auto un = static_cast<std::size_t>(n);
    double f = 0.0;
    for (std::size_t i = 0; i < un; ++i) {
        double hx = 0.0;
        for (std::size_t j = 0; j < un; ++j) hx += p.h[i * un + j] * x[j];
        f += x[i] * (0.5 * hx + p.c[i]);
        if (comm->flag == 2) g[i] = hx + p.c[i];
    }
    *objf = f;
}

TEST(BoundQuadratics, FarStartsOfTheFamilyReachTheMinimum) {
    // The runs: both minimisers, or e04kbc alone (e04jbc ends problem 59 of
    // seed 2 with ZW_COND_MIN far from the minimum).
    const struct {
        std::uint64_t seed;
        int problem;
        bool both;
    } cases[] = {{1, 12, true}, {1, 16, true}, {1, 65, true}, {1, 73, true}, {1, 74, true}, {2, 59, false}};
    for (const auto &c : cases) {
        const FarProblem p = far_problem(c.seed, c.problem);
        ASSERT_GE(p.dist, 1e18);  // a far start
        for (const auto &[name, run] : kMinimisers) {
            if (!c.both && run != e04kbc) continue;
            SCOPED_TRACE(std::string(name) + " seed " + std::to_string(c.seed) + " problem " +
                         std::to_string(c.problem) + " n " + std::to_string(p.n));
            g_far_problem = &p;
            SolverOptions o;
            o.o.max_iter = 2000;
            o.o.step_max = 2 * std::sqrt(p.dist);
            Vec l = p.bl, u = p.bu, g(p.x0.size()), x = p.x0;
            Outcome r{0, 0.0};
            Zor_Comm comm{};
            Recorder rec;
            run(p.n, far_problem_objective, Zor_BoundsGiven, l.data(), u.data(), x.data(), &r.f, g.data(), &o.o,
                &comm, rec.fail());
            g_far_problem = nullptr;
            r.code = rec.record().code;
            EXPECT_TRUE(finished(r.code)) << r.code;
            EXPECT_NEAR(r.f, p.fmin, 1e-6 * std::fabs(p.fmin)) << "code " << r.code;
        }
    }
}

// ---- the units of the variables ----
// Two convex quadratics f = fs (y'Hy/2 + c'y) with y_i = (x_i/S - o_i)/s_i
// and boxes of their own per variable, solved with x, its bounds, its start
// and step_max all multiplied by S = 2^k: f and its minimum do not change.
// Problem 0 (n = 3): x_0 <= 0, x_1 fixed at -0, x_2 in a box of width
// 0.0062 about -1, which at S = 2^-20 is narrower than the tolerance within
// which a variable counts as on its bound; problem 1 (n = 5): two free
// variables and three boxes of widths 0.0044 to 14 about 1e3. The minima
// (tests/data/bound_quadratic_minima.py, mpmath over every pattern of held
// variables) are reached in every unit, and a success never comes elsewhere
// (at S = 2^-20 the first ended with code 0 at the wrong end of the narrow
// box, 46 above its minimum; at S = 2^20 the second at the iteration limit).
struct ScaledQuadratic {
    int n;
    double h[25], c[5], o[5], s[5], bl[5], bu[5], x0[5], fs, fmin;
};

const ScaledQuadratic kScaledQuadratics[] = {
    {3,
     {1.9871806554885516, -0.5224132554674992, -0.23031631693422974, -0.5224132554674992, 3.811415553641715,
      -1.4456635592596454, -0.23031631693422974, -1.4456635592596454, 2.023061538506784},
     {-1.5677813608770266, 1.8040921735068904, -3.5136715822751263},
     {-0.0030386558626131262, -0.01936954532796135, -1.0016258830329754},
     {0.018217576027290856, 74.79282986793157, 0.006155569065137048},
     {-std::numeric_limits<double>::infinity(), -0.0, -1.0030777845325685},
     {0.0, -0.0, -0.9969222154674314},
     {-0.018217576027290856, -0.0, -1.0},
     15.230227405752714,
     -35.902740601836328},
    {5,
     {7.7261577544567706, -3.0042966634460213, -5.226787937531291, -0.11896881522091893, 3.196794484845363,
      -3.0042966634460213, 4.642780484240259, 2.875067724880288, -1.4788870898004716, -0.9712133467139581,
      -5.226787937531291, 2.875067724880288, 11.662171354964764, 0.11481445576530866, 0.9129677948838424,
      -0.11896881522091893, -1.4788870898004716, 0.11481445576530866, 2.4649482899178943, 0.6396777215925689,
      3.196794484845363, -0.9712133467139581, 0.9129677948838424, 0.6396777215925689, 5.8281044007901714},
     {-0.7642356736459407, -0.8967738387790825, -2.085758221115727, -3.7191573098622204, -0.014947533548928065},
     {-1000.7352244372349, -9.156593461215852, -0.006825797045701179, 999.9022682506279, 999.9964442440837},
     {8.88537309021409, 14.293285718815326, 0.010709391000377997, 0.13477092164218968, 0.004445350968516439},
     {-std::numeric_limits<double>::infinity(), -7.146642859407663, -0.005354695500188998,
      -std::numeric_limits<double>::infinity(), 999.9977773245157},
     {std::numeric_limits<double>::infinity(), 7.146642859407663, 0.005354695500188998,
      std::numeric_limits<double>::infinity(), 1000.0022226754843},
     {-1000.7352244372349, 0.0, 0.0, 999.9022682506279, 1000.0},
     3.1363554649931427,
     -13.769779784101133},
};

const ScaledQuadratic *g_scaled = nullptr;
double g_scale = 1.0;
int g_scaled_outside = 0;
Vec g_scaled_bl, g_scaled_bu;

void scaled_objective(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    const ScaledQuadratic &q = *g_scaled;
    double y[5], f = 0.0;
    for (Integer i = 0; i < n; ++i) {
        if (x[i] < g_scaled_bl[i] || x[i] > g_scaled_bu[i]) ++g_scaled_outside;
        y[i] = (x[i] / g_scale - q.o[i]) / q.s[i];
    }
    for (Integer i = 0; i < n; ++i) {
        double hy = 0.0;
        for (Integer j = 0; j < n; ++j) hy += q.h[i * n + j] * y[j];
        f += y[i] * (0.5 * hy + q.c[i]);
        if (comm->flag == 2) g[i] = q.fs * (hy + q.c[i]) / q.s[i] / g_scale;
    }
    *objf = q.fs * f;
}

TEST(BoundQuadratics, UnitsOfTheVariablesLeaveTheMinimum) {
    for (std::size_t p = 0; p < std::size(kScaledQuadratics); ++p) {
        const ScaledQuadratic &q = kScaledQuadratics[p];
        for (const int k : {0, 20, -20}) {
            SCOPED_TRACE("problem " + std::to_string(p) + " S = 2^" + std::to_string(k));
            g_scaled = &q;
            g_scale = std::ldexp(1.0, k);
            g_scaled_outside = 0;
            Vec x(q.x0, q.x0 + q.n), g(x.size());
            g_scaled_bl.assign(q.bl, q.bl + q.n);
            g_scaled_bu.assign(q.bu, q.bu + q.n);
            for (int i = 0; i < q.n; ++i) {
                x[i] *= g_scale;
                g_scaled_bl[i] *= g_scale;
                g_scaled_bu[i] *= g_scale;
            }
            Vec bl = g_scaled_bl, bu = g_scaled_bu;
            SolverOptions o;
            o.o.step_max = 1e5 * g_scale;
            double f = 0.0;
            Recorder rec;
            e04jbc(q.n, scaled_objective, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o,
                   nullptr, rec.fail());
            g_scaled = nullptr;
            EXPECT_TRUE(finished(rec.record().code)) << rec.record().code;
            EXPECT_NEAR(f, q.fmin, 1e-6 * std::fabs(q.fmin)) << "code " << rec.record().code;
            EXPECT_EQ(g_scaled_outside, 0);
        }
    }
}

// A far start of the family (seed 2, problem 1659: n = 30, condition 1e6)
// on which e04jbc's first success came at f = 1.2e24, the minimum being
// -6.5e8: its test on the gradient against 1 + |f| alone accepted a
// gradient of 6.5e13 with x near 1e10. A success there is checked by going
// on; the run may end with a warning, but a success only at the minimum.
TEST(BoundQuadratics, FarStartEndsWithSuccessOnlyAtTheMinimum) {
    const FarProblem p = far_problem(2, 1659);
    ASSERT_EQ(p.n, 30);
    ASSERT_GE(p.dist, 1e18);
    g_far_problem = &p;
    SolverOptions o;
    o.o.max_iter = 2000;
    o.o.step_max = 2 * std::sqrt(p.dist);
    Vec l = p.bl, u = p.bu, g(p.x0.size()), x = p.x0;
    double f = 0.0;
    Recorder rec;
    e04jbc(p.n, far_problem_objective, Zor_BoundsGiven, l.data(), u.data(), x.data(), &f, g.data(), &o.o, nullptr,
           rec.fail());
    g_far_problem = nullptr;
    const Integer code = rec.record().code;
    EXPECT_TRUE(finished(code) || code == ZW_TOO_MANY_ITER) << code;
    if (code == ZE_NOERROR) {
        EXPECT_NEAR(f, p.fmin, 1e-6 * std::fabs(p.fmin));
    }
}

}  // namespace
