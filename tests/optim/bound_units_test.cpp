// The units of the variables of the bound minimisers: a problem whose
// variables are those of another multiplied by powers of two is solved as
// that one is, whether all variables share one size (from 2^-30 to 2^40) or
// their sizes lie far apart (2^-9 and 2^26 together), with the reports and
// the arrays on exit in the caller's units.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/capture.h"
#include "zorvane/e04.h"

namespace {

using Vec = std::vector<double>;
using zor::test::BoundMinimiser;
using zor::test::Recorder;
using zor::test::SolverOptions;

const std::pair<const char *, BoundMinimiser> kMinimisers[] = {{"e04kbc", e04kbc}, {"e04jbc", e04jbc}};

// ---- one size for all ----

// f(y) = 0.5 y'Hy + c'y, H = M'M (M 8 x 5 standard normal), condition 11,
// in units x = 2^k y (f(x / 2^k), its exact gradient), from x = 2^k y0.
// Minimum and minimiser: tests/data/bound_units/quadratic_units.py (mpmath).
const double kH[25] = {6.7468667015780879,   -0.54253285945886265, 2.2842753690003108,  1.1813527029177557,
                       1.5237825090299291,   -0.54253285945886265, 7.7846308509266766,  3.9069380207230981,
                       -1.8576929399953974,  -0.91720194074075845, 2.2842753690003108,  3.9069380207230981,
                       4.8568468435117085,   -1.4973910915602509,  0.36986386131814958, 1.1813527029177557,
                       -1.8576929399953974,  -1.4973910915602509,  5.1459036944033025,  2.3313200232654903,
                       1.5237825090299291,   -0.91720194074075845, 0.36986386131814958, 2.3313200232654903,
                       6.7690214154220696};
const double kC[5] = {5.2167032472483754, -8.288783899932584, -0.87966007827911052, 2.690074297645269,
                      -6.9559974308764803};
const double kY0[5] = {0.070681389233913094, 0.063850014215709905, -2.6380587160413649, -4.8546371963618675,
                       4.3322390022543367};
const double kFmin = -15.253119794410367197;
const double kYstar[5] = {-0.3087353954377426103, 1.7936369457788037894, -1.5869012561629710666,
                          -1.081292074090282095, 1.7992771563297205744};
double g_unit = 1.0;

void quadratic(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    double y[5], s = 0.0;
    for (Integer i = 0; i < n; ++i) y[i] = x[i] / g_unit;
    for (Integer i = 0; i < n; ++i) {
        double hy = 0.0;
        for (Integer j = 0; j < n; ++j) hy += kH[i * 5 + j] * y[j];
        s += y[i] * (0.5 * hy + kC[i]);
        if (comm->flag == 2) g[i] = (hy + kC[i]) / g_unit;
    }
    *objf = s;
}

struct UnitRun {
    Integer code = -1, iter = 0;
    double f = 0.0;
    Vec x;
};

UnitRun run_quadratic(BoundMinimiser run, int k) {
    g_unit = std::ldexp(1.0, k);
    UnitRun r;
    r.x.resize(5);
    Vec bl(5, -1e20), bu(5, 1e20), g(5);
    for (int i = 0; i < 5; ++i) r.x[i] = g_unit * kY0[i];
    SolverOptions o;
    o.o.step_max = 1e5 * (g_unit > 1.0 ? g_unit : 1.0);
    Recorder rec;
    run(5, quadratic, Zor_BoundsGiven, bl.data(), bu.data(), r.x.data(), &r.f, g.data(), &o.o, nullptr, rec.fail());
    r.code = rec.record().code;
    r.iter = o.o.iter;
    g_unit = 1.0;
    return r;
}

// At every size from 2^-30 to 2^40 both minimisers end at the minimum (with
// success, or a warning there), within 1e-8 of it; with success nowhere
// else. Variables of 2^16 and more, where f changes little over a change of
// x by 1, are worked in units of their size: from there on the run is one
// run in its units, bit for bit, and takes about the iterations it takes at
// unit size. Before, e04kbc ended with ZW_TOO_MANY_ITER 0.51 above the
// minimum from 2^20 on, and e04jbc with success up to 4e-6 above it at 2^18
// to 2^22 (x up to 2^24) and the iteration limit above.
TEST(BoundUnits, QuadraticAtEverySizeOfItsVariables) {
    for (const auto &[name, run] : kMinimisers) {
        const UnitRun unit_size = run_quadratic(run, 0);
        ASSERT_EQ(unit_size.code, ZE_NOERROR) << name;
        UnitRun beyond;
        for (int k = -30; k <= 40; k += 2) {
            SCOPED_TRACE(std::string(name) + " in units 2^" + std::to_string(k));
            const UnitRun r = run_quadratic(run, k);
            EXPECT_TRUE(r.code == ZE_NOERROR || r.code == ZW_COND_MIN || r.code == ZW_LOCAL_SEARCH) << r.code;
            EXPECT_NEAR(r.f, kFmin, 1e-8 * std::fabs(kFmin)) << "code " << r.code;
            for (int i = 0; i < 5; ++i)
                EXPECT_NEAR(r.x[i] / std::ldexp(1.0, k), kYstar[i], 1e-4 * (1.0 + std::fabs(kYstar[i]))) << "x" << i;
            if (k < 18) continue;
            EXPECT_LE(r.iter, 2 * unit_size.iter);
            if (beyond.code < 0) {
                beyond = r;
                continue;
            }
            EXPECT_EQ(r.code, beyond.code);
            EXPECT_EQ(r.iter, beyond.iter);
            EXPECT_EQ(r.f, beyond.f);
            for (int i = 0; i < 5; ++i) EXPECT_EQ(std::ldexp(r.x[i], -k), std::ldexp(beyond.x[i], -18)) << "x" << i;
        }
    }
}

// ---- sizes far apart ----

// f = sum_i (x_i / s_i - (i + 1))^2 with variables of sizes s_i far apart:
// minimum 0 at x_i = (i + 1) s_i. One unit for all cannot serve both sizes:
// each variable works in its own where the sizes lie more than 2^20 apart.
double g_sizes[4] = {1, 1, 1, 1};
Vec g_shown_x, g_shown_g;

void separable(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    double s = 0.0;
    for (Integer i = 0; i < n; ++i) {
        const double d = x[i] / g_sizes[i] - (i + 1);
        s += d * d;
        if (comm->flag == 2) g[i] = 2.0 * d / g_sizes[i];
    }
    *objf = s;
}

void keep_final(const Zor_MonitorState *st, Zor_Comm *comm) {
    if (comm->sol_prt == FALSE) return;
    g_shown_x.assign(st->x, st->x + st->n);
    g_shown_g.assign(st->g, st->g + st->n);
}

// Sizes 2^-9 and 2^26 (and 2^-10 and 2^25) together, from x = s (10, -7, 13,
// 0.3): e04kbc ends with success at the minimum (before: success at f =
// 1.2e-5, x_1 / s_1 = 1.997), e04jbc at it with success or a warning; x
// within 1e-9 of the minimiser in the units of each variable, the final
// report showing the x and g the caller gets.
TEST(BoundUnits, VariablesOfSizesFarApart) {
    const int sizes[2][2] = {{-9, 26}, {-10, 25}};
    const double y0[4] = {10, -7, 13, 0.3};
    for (const auto &[name, run] : kMinimisers) {
        for (const auto &sz : sizes) {
            SCOPED_TRACE(std::string(name) + " sizes 2^" + std::to_string(sz[0]) + " and 2^" + std::to_string(sz[1]));
            Vec x(4), bl(4, -1e20), bu(4, 1e20), g(4);
            for (int i = 0; i < 4; ++i) {
                g_sizes[i] = std::ldexp(1.0, sz[i % 2]);
                x[i] = g_sizes[i] * y0[i];
            }
            SolverOptions o;
            o.o.step_max = 1e5 * std::ldexp(1.0, sz[1]);
            o.o.print_level = Zor_Soln;
            o.o.print_fun = keep_final;
            g_shown_x.clear();
            Recorder rec;
            double f = -1.0;
            run(4, separable, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o, nullptr,
                rec.fail());
            const Integer code = rec.record().code;
            if (run == e04kbc) {
                EXPECT_EQ(code, ZE_NOERROR);
            } else {
                EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH) << code;
            }
            EXPECT_LE(f, 1e-18);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(x[i] / g_sizes[i], i + 1.0, 1e-9) << "x" << i;
            EXPECT_EQ(g_shown_x, x) << "the final report's x";
            EXPECT_EQ(g_shown_g, g) << "the final report's g";
        }
    }
}

// A run stopped by its iteration limit goes on from the arrays it left
// (Zor_Init_All: f, g, the factors and the states in the caller's units,
// each variable in a unit of its own, perhaps another than the first run's)
// to the minimum, within the tests' reach where f is far below 1 (e04jbc
// stopped after three iterations ends with ZW_COND_MIN at f = 2e-13).
TEST(BoundUnits, WarmStartOfVariablesOfSizesFarApart) {
    const double y0[4] = {10, -7, 13, 0.3};
    for (const auto &[name, run] : kMinimisers) {
        for (const Integer stop : {1, 2, 3}) {
            SCOPED_TRACE(std::string(name) + " stopped after " + std::to_string(stop));
            Vec x(4), bl(4, -1e20), bu(4, 1e20), g(4);
            for (int i = 0; i < 4; ++i) {
                g_sizes[i] = std::ldexp(1.0, i % 2 == 0 ? -9 : 26);
                x[i] = g_sizes[i] * y0[i];
            }
            SolverOptions o;
            o.o.step_max = 1e5 * std::ldexp(1.0, 26);
            o.o.max_iter = stop;
            Recorder first;
            double f = -1.0;
            run(4, separable, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o, nullptr,
                first.fail());
            if (first.record().code == ZE_NOERROR) continue;  // already there
            EXPECT_EQ(first.record().code, ZW_TOO_MANY_ITER);
            o.o.init_state = Zor_Init_All;
            o.o.max_iter = 200;
            Recorder rec;
            run(4, separable, Zor_BoundsGiven, bl.data(), bu.data(), x.data(), &f, g.data(), &o.o, nullptr,
                rec.fail());
            const Integer code = rec.record().code;
            EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH) << code;
            EXPECT_LE(f, 1e-10) << "code " << code << " iter " << o.o.iter;
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(x[i] / g_sizes[i], i + 1.0, 1e-6) << "x" << i;
        }
    }
}

// The quadratic above in variables of sizes far apart, x_i = s_i y_i with s
// = (2^-9, 2^a, 2^-9, 2^a, 2^-9), in the boxes |y_i| <= 8 (whose sizes fix
// the units: the same at every point), e04kbc stopped after three
// iterations. Runs at a = 26 and a = 28 are one run in their units: the
// arrays on exit are the factors of the matrix in x, B_x = U^-1 B_z U^-1, so
// between the two the diagonal of each large variable's position is 16
// times smaller at 28, and L(r, c) changes by 4^([c large] - [r large]);
// the gradient and x move with their variables. Each run goes on from its
// arrays (Zor_Init_All) as the whole run does, bit for bit.
double g_scales[5] = {1, 1, 1, 1, 1};

void scaled_quadratic(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    double y[5], s = 0.0;
    for (Integer i = 0; i < n; ++i) y[i] = x[i] / g_scales[i];
    for (Integer i = 0; i < n; ++i) {
        double hy = 0.0;
        for (Integer j = 0; j < n; ++j) hy += kH[i * 5 + j] * y[j];
        s += y[i] * (0.5 * hy + kC[i]);
        if (comm->flag == 2) g[i] = (hy + kC[i]) / g_scales[i];
    }
    *objf = s;
}

TEST(BoundUnits, FactorsOnExitAreThoseOfTheCallersUnits) {
    struct Stopped {
        Integer code = -1, iter = 0;
        double f = 0.0;
        Vec x, g, hesd, hesl, xw, bl, bu;
        double fw = 0.0;
        std::vector<Integer> state;
    };
    const auto run = [](int a, Integer stop) {
        Stopped r;
        r.x.resize(5);
        r.g.resize(5);
        r.bl.resize(5);
        r.bu.resize(5);
        for (int i = 0; i < 5; ++i) {
            g_scales[i] = std::ldexp(1.0, i % 2 == 0 ? -9 : a);
            r.x[i] = g_scales[i] * kY0[i];
            r.bl[i] = -8.0 * g_scales[i];
            r.bu[i] = 8.0 * g_scales[i];
        }
        SolverOptions o;
        o.o.max_iter = stop;
        Recorder rec;
        Vec bl = r.bl, bu = r.bu;
        e04kbc(5, scaled_quadratic, Zor_BoundsGiven, bl.data(), bu.data(), r.x.data(), &r.f, r.g.data(), &o.o,
               nullptr, rec.fail());
        r.code = rec.record().code;
        r.iter = o.o.iter;
        r.hesd.assign(o.o.hesd, o.o.hesd + 5);
        r.hesl.assign(o.o.hesl, o.o.hesl + 10);
        r.state.assign(o.o.state, o.o.state + 5);
        // On from the arrays of the stopped run.
        o.o.init_state = Zor_Init_All;
        o.o.max_iter = 250;
        r.xw = r.x;
        Vec g = r.g;
        r.fw = r.f;
        Recorder warm;
        e04kbc(5, scaled_quadratic, Zor_BoundsGiven, bl.data(), bu.data(), r.xw.data(), &r.fw, g.data(), &o.o,
               nullptr, warm.fail());
        EXPECT_EQ(warm.record().code, ZE_NOERROR);
        return r;
    };
    const Stopped whole26 = run(26, 250);
    ASSERT_EQ(whole26.code, ZE_NOERROR);
    for (const Integer stop : {1, 2, 3}) {
        SCOPED_TRACE("stopped after " + std::to_string(stop));
        const Stopped ra = run(26, stop), rb = run(28, stop);
        ASSERT_EQ(ra.code, ZW_TOO_MANY_ITER);
        EXPECT_EQ(rb.code, ra.code);
        EXPECT_EQ(rb.iter, ra.iter);
        EXPECT_EQ(rb.f, ra.f);
        for (int i = 0; i < 5; ++i) {
            const double s = i % 2 == 0 ? 1.0 : 4.0;  // 2^28 / 2^26 for the large variables
            EXPECT_EQ(ra.state[i], i + 1) << "every variable free, in order";
            EXPECT_EQ(rb.x[i], ra.x[i] * s) << "x" << i;
            EXPECT_EQ(rb.g[i], ra.g[i] / s) << "g" << i;
            EXPECT_EQ(rb.hesd[i], ra.hesd[i] / (s * s)) << "hesd" << i;
            for (int c = 0; c < i; ++c) {
                const double sc = c % 2 == 0 ? 1.0 : 4.0;
                const std::size_t at = static_cast<std::size_t>(i * (i - 1) / 2 + c);
                EXPECT_EQ(rb.hesl[at], ra.hesl[at] * sc / s) << "L(" << i + 1 << ", " << c + 1 << ")";
            }
        }
        // Each goes on to the whole run's point, bit for bit.
        EXPECT_EQ(ra.fw, whole26.f);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(ra.xw[i], whole26.x[i]) << "x" << i;
            EXPECT_EQ(rb.xw[i], whole26.x[i] * (i % 2 == 0 ? 1.0 : 4.0)) << "x" << i;
        }
    }
}

// ---- badly scaled quadratics about large offsets ----

// f = F (0.5 y'Hy + c'y) in y_i = (x_i - o_i) / s_i, in units x -> 2^k x
// (bounds at or beyond 1e10 in size, there or after the scaling, are none).
// From 2^18 on the tests, absolute in x, take small slopes of large
// variables for zero while f still falls far across their scale, and the
// model, which never learned their curvature, predicts nothing.
// - offset3: scales 813 down to 0.00105 (curvatures in x 1e11 apart), x_3
//   about an offset of -1000 with only a lower bound, x_2 on its upper
//   bound at the minimum. x_1's curvature at 2^20 is 1.6e-15 over a box
//   8.5e8 wide, and f falls by 3.5 along it alone: both minimisers ended
//   with success 3.0 to 3.5 above the minimum from the vertex (e04jbc at
//   2^18, 2^20 and 2^24, e04kbc at 2^18 and 2^26) and 1.49 above it from
//   the centre (both at 2^20 and 2^24, e04kbc at 2^18, e04jbc at 2^22),
//   where x_1 and x_3 (correlated 0.97) must move together.
// - offset4: x_2 in a box 0.015 wide about -1000 (on its upper bound at the
//   minimum), x_3 with an upper bound only, x_1 and x_4 free. From the
//   vertex at 2^24 e04jbc ended with success 0.73 above the minimum, x_4
//   held at 1000 instead of 128 and the difference gradients of x_1, x_3
//   and x_4 exactly 0 (intervals too short to change f).
struct OffsetQuadratic {
    const char *name;
    int n;
    double h[16], c[4], o[4], s[4], bl[4], bu[4], vertex[4], inside[4], f;
    int upper_at_minimum;  // the variable on its upper bound at the minimum; the others free there
};
const OffsetQuadratic kOffset[] = {
    {"offset3",
     3,
     {40.97908587510554, 32.203433574823215, 32.27391757930834, 32.203433574823215, 38.26251892786285,
      24.60181915275253, 32.27391757930834, 24.60181915275253, 27.225651349813717},
     {0.447227722246494, -0.353721949873685, -2.2688735742408235},
     {538.2465003654967, 1.5762482181792008, -1000.0008420770583},
     {813.1808755072425, 0.755773450243661, 0.001047607047203892},
     {-406.59043775362125, 0.6221132748781695, -1000.0},
     {406.59043775362125, 1.3778867251218305, 1e20},
     {-406.59043775362125, 0.6221132748781695, -999.9958095718112},
     {0.0, 1.0, -999.9979047859056},
     28.004180178803644,
     1},
    {"offset4",
     4,
     {1.7931431236640032, -0.266553373297735, 0.3361992211388624, 0.36362028262416735, -0.266553373297735,
      1.877785539033657, -0.37526640620527274, -0.5773835827878109, 0.3361992211388624, -0.37526640620527274,
      1.7309214361787, -0.6929108735426823, 0.36362028262416735, -0.5773835827878109, -0.6929108735426823,
      3.419071070935826},
     {-3.5039761075879463, -3.868704361471538, 5.482298145908009, 0.07055234640376078},
     {-0.02081667162757507, -999.9917372520881, -18.047823290650673, 667.9431079169719},
     {0.06310205118537456, 0.015283250322834238, 21.57420864666765, 448.37142599525384},
     {-1e20, -1000.0076416251615, -1e20, -1e20},
     {1e20, -999.9923583748385, 0.0, 1000.0},
     {-0.1470207739983242, -1000.0076416251615, -43.1484172933353, 1000.0},
     {-0.02081667162757507, -1000.0, -21.57420864666765, 667.9431079169719},
     1.560596430137131,
     1},
};
const OffsetQuadratic *g_off = nullptr;
double g_off_unit = 1.0;
Vec g_off_bl, g_off_bu;
long g_off_outside = 0;

void offset_quadratic(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    const OffsetQuadratic &q = *g_off;
    double y[4], s = 0.0;
    for (Integer i = 0; i < n; ++i) {
        y[i] = (x[i] - g_off_unit * q.o[i]) / (g_off_unit * q.s[i]);
        if ((g_off_bl[i] > -1e10 && x[i] < g_off_bl[i]) || (g_off_bu[i] < 1e10 && x[i] > g_off_bu[i])) ++g_off_outside;
    }
    for (Integer i = 0; i < n; ++i) {
        double hy = 0.0;
        for (Integer j = 0; j < n; ++j) hy += q.h[i * n + j] * y[j];
        s += y[i] * (0.5 * hy + q.c[i]);
        if (comm->flag == 2) g[i] = q.f * (hy + q.c[i]) / (g_off_unit * q.s[i]);
    }
    *objf = q.f * s;
}

// The minimum, in long double: the variable named on its upper bound, the
// others at their stationary point (Gaussian elimination), checked inside
// their bounds, and the held variable's multiplier checked of the sign that
// holds it there.
long double offset_minimum(const OffsetQuadratic &q) {
    const int n = q.n, u = q.upper_at_minimum;
    long double y[4] = {}, m[4][5] = {};
    y[u] = (static_cast<long double>(q.bu[u]) - q.o[u]) / q.s[u];
    int rows[4], k = 0;
    for (int i = 0; i < n; ++i)
        if (i != u) rows[k++] = i;
    for (int r = 0; r < k; ++r) {
        for (int c = 0; c < k; ++c) m[r][c] = q.h[rows[r] * n + rows[c]];
        m[r][k] = -(q.c[rows[r]] + static_cast<long double>(q.h[rows[r] * n + u]) * y[u]);
    }
    for (int p = 0; p < k; ++p) {
        for (int r = p + 1; r < k; ++r) {
            const long double t = m[r][p] / m[p][p];
            for (int c = p; c <= k; ++c) m[r][c] -= t * m[p][c];
        }
    }
    for (int r = k - 1; r >= 0; --r) {
        long double v = m[r][k];
        for (int c = r + 1; c < k; ++c) v -= m[r][c] * y[rows[c]];
        y[rows[r]] = v / m[r][r];
    }
    long double s = 0.0L, gu = q.c[u];
    for (int i = 0; i < n; ++i) {
        const long double xi = q.o[i] + q.s[i] * y[i];
        if (i != u) {
            EXPECT_GT(xi, q.bl[i]) << q.name << " x" << i;
            EXPECT_LT(xi, q.bu[i]) << q.name << " x" << i;
        }
        long double hy = 0.0L;
        for (int j = 0; j < n; ++j) hy += q.h[i * n + j] * y[j];
        s += y[i] * (0.5L * hy + q.c[i]);
        if (i == u) gu += hy;
    }
    EXPECT_LT(gu, 0.0L) << q.name << ": f falls beyond the held variable's upper bound";
    return q.f * s;
}

// From a vertex and from a point inside (the centre of the boxes, o_i for
// the other variables) at every size 2^18 to 2^26: no success
// above the minimum by more than a thousandth of 1 + |f| (a warning where
// the run cannot reach it is honest), every evaluation within the bounds
// present.
TEST(BoundUnits, BadlyScaledQuadraticsAboutLargeOffsetsAreNoSuccessAboveTheirMinimum) {
    for (const OffsetQuadratic &q : kOffset) {
        g_off = &q;
        const double fmin = static_cast<double>(offset_minimum(q));
        for (const auto &[name, run] : kMinimisers) {
            for (const bool inside : {false, true}) {
                for (int k = 18; k <= 26; k += 2) {
                    SCOPED_TRACE(std::string(q.name) + " " + name + (inside ? " from inside" : " from the vertex") +
                                 " in units 2^" + std::to_string(k));
                    g_off_unit = std::ldexp(1.0, k);
                    Vec x(q.n), g(q.n);
                    g_off_bl.assign(q.n, 0.0);
                    g_off_bu.assign(q.n, 0.0);
                    for (int i = 0; i < q.n; ++i) {
                        x[i] = g_off_unit * (inside ? q.inside[i] : q.vertex[i]);
                        g_off_bl[i] = q.bl[i] <= -1e20 ? -1e20 : g_off_unit * q.bl[i];
                        g_off_bu[i] = q.bu[i] >= 1e20 ? 1e20 : g_off_unit * q.bu[i];
                    }
                    g_off_outside = 0;
                    SolverOptions o;
                    o.o.step_max = 1e5 * g_off_unit;
                    Recorder rec;
                    double f = 0.0;
                    run(q.n, offset_quadratic, Zor_BoundsGiven, g_off_bl.data(), g_off_bu.data(), x.data(), &f,
                        g.data(), &o.o, nullptr, rec.fail());
                    const Integer code = rec.record().code;
                    // e04jbc's intervals, absolute where no unit is taken, can
                    // be too short to change offset4's x_2 (0.015 2^k wide
                    // about -1000 2^k): ZE_FD_INT, as its header says.
                    const bool short_intervals = run == e04jbc && code == ZE_FD_INT;
                    EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN || code == ZW_LOCAL_SEARCH ||
                                code == ZW_TOO_MANY_ITER || short_intervals)
                        << code;
                    if (code == ZE_NOERROR) {
                        EXPECT_LE(f - fmin, 1e-3 * (1.0 + std::fabs(f))) << "f " << f;
                    }
                    if (!short_intervals) {
                        EXPECT_GE(f, fmin - 1e-9 * std::fabs(fmin));
                    }
                    EXPECT_EQ(g_off_outside, 0);
                    for (int i = 0; i < q.n; ++i) {
                        if (g_off_bl[i] > -1e10) {
                            EXPECT_GE(x[i], g_off_bl[i]) << "x" << i;
                        }
                        if (g_off_bu[i] < 1e10) {
                            EXPECT_LE(x[i], g_off_bu[i]) << "x" << i;
                        }
                    }
                }
            }
        }
    }
    g_off_unit = 1.0;
}

}  // namespace
