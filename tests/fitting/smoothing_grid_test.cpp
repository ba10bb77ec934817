// The smoothing bicubic spline on a rectangular grid with knots chosen by
// the fit (e02dcc), its core and its fit for given knots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "frame/alloc.h"
#include "zorvane/e01.h"
#include "zorvane/e02.h"
#include "zorvane/x02.h"

namespace {

using zor::test::AllocationFailure;
using zor::test::BadArgs;
using zor::test::Recorder;
using zor::test::RecordChecks;
using Vec = std::vector<double>;

// A grid with its data, f[my*i + j] at (x[i], y[j]).
struct Grid {
    Vec x, y, f;
    Integer mx() const { return static_cast<Integer>(x.size()); }
    Integer my() const { return static_cast<Integer>(y.size()); }
};

// The records of a smoothing fit; frees what the library attached.
struct Fit {
    Zor_2dSpline sp{};
    Zor_Comm comm{};
    double rss = -1.0;
    Fit() = default;
    Fit(const Fit &) = delete;
    Fit &operator=(const Fit &) = delete;
    ~Fit() { release(); }
    void release() {
        std::free(sp.lamda);
        std::free(sp.mu);
        std::free(sp.c);
        std::free(comm.work);
        std::free(comm.iwork);
        sp.lamda = sp.mu = sp.c = comm.work = nullptr;
        comm.iwork = nullptr;
    }
    Integer run(Zor_StartKind start, const Grid &g, double s, Integer nxest, Integer nyest,
                std::string *text = nullptr) {
        Recorder rec;
        e02dcc(start, g.mx(), g.x.data(), g.my(), g.y.data(), g.f.data(), s, nxest, nyest, &rss, &comm,
               &sp, rec.fail());
        EXPECT_EQ(rec.calls().size(), 1u);
        if (text != nullptr && !rec.calls().empty()) *text = rec.calls()[0].text;
        return rec.record().code;
    }
    Integer cold(const Grid &g, double s, std::string *text = nullptr) {
        return run(Zor_Cold, g, s, g.mx() + 4, g.my() + 4, text);
    }
    Vec xknots() const { return Vec(sp.lamda, sp.lamda + sp.nx); }
    Vec yknots() const { return Vec(sp.mu, sp.mu + sp.ny); }
    Vec coef() const { return Vec(sp.c, sp.c + (sp.nx - 4) * (sp.ny - 4)); }
    double value(double x, double y) {
        double v = 0.0;
        e02dec(1, &x, &y, &v, &sp, nullptr);
        return v;
    }
    // The residual sum of the spline in the record over the grid, from the
    // grid evaluator.
    double grid_rss(const Grid &g) {
        Vec v(g.f.size());
        e02dfc(g.mx(), g.my(), g.x.data(), g.y.data(), v.data(), &sp, nullptr);
        double r = 0.0;
        for (std::size_t i = 0; i < v.size(); ++i) r += (v[i] - g.f[i]) * (v[i] - g.f[i]);
        return r;
    }
};

double max_abs(const Vec &v) {
    double m = 0.0;
    for (double t : v) m = std::fmax(m, std::fabs(t));
    return m;
}

// ---- comparison with the reference fits ----

struct RefFit {
    std::string set;
    int index;
    double s, residual;
    Integer ier, nx, ny;
    Vec tx, ty, coef;
    std::vector<std::array<double, 3>> values;
};

struct Reference {
    std::map<std::string, Grid> grids;
    std::map<std::string, std::pair<double, Vec>> poly;
    std::map<std::string, std::pair<Vec, Vec>> lsq_knots;    // x, y
    std::map<std::string, std::pair<double, Vec>> lsq_coef;  // residual, coefficients
    std::vector<RefFit> fits;
};

Vec tail(const zor::test::TableRow &row, std::size_t from) {
    Vec v;
    for (std::size_t i = from; i < row.size(); ++i) v.push_back(row.real(i));
    return v;
}

const Reference &reference() {
    static const Reference ref = [] {
        Reference r;
        std::map<std::string, std::size_t> at;
        for (const auto &row : zor::test::read_reference_table("smoothing_grid_reference.txt")) {
            const std::string kind = row.text(0), name = row.text(1);
            if (kind == "grid") {
                (row.text(2) == "x" ? r.grids[name].x : r.grids[name].y) = tail(row, 3);
            } else if (kind == "data") {
                r.grids[name].f = tail(row, 2);
            } else if (kind == "lsq") {
                (row.text(2) == "x" ? r.lsq_knots[name].first : r.lsq_knots[name].second) = tail(row, 3);
            } else if (kind == "lsqcoef") {
                r.lsq_coef[name] = {row.real(2), tail(row, 3)};
            } else if (kind == "poly") {
                r.poly[name] = {row.real(2), tail(row, 3)};
            } else if (kind == "fit") {
                RefFit f;
                f.set = name;
                f.index = static_cast<int>(row.integer(2));
                f.s = row.real(3);
                f.ier = static_cast<Integer>(row.integer(4));
                f.nx = static_cast<Integer>(row.integer(5));
                f.ny = static_cast<Integer>(row.integer(6));
                f.residual = row.real(7);
                at[name + "/" + row.text(2)] = r.fits.size();
                r.fits.push_back(f);
            } else {
                RefFit &f = r.fits.at(at.at(name + "/" + row.text(2)));
                if (kind == "knots") (row.text(3) == "x" ? f.tx : f.ty) = tail(row, 4);
                if (kind == "coef") f.coef = tail(row, 3);
                if (kind == "value") f.values.push_back({row.real(3), row.real(4), row.real(5)});
            }
        }
        return r;
    }();
    return ref;
}

TEST(SmoothingGrid, MatchesTheReferenceFits) {
    const Reference &ref = reference();
    ASSERT_EQ(ref.fits.size(), 18u);
    for (const RefFit &f : ref.fits) {
        SCOPED_TRACE(f.set + " s=" + std::to_string(f.s));
        const Grid &g = ref.grids.at(f.set);
        Fit fit;
        ASSERT_EQ(fit.cold(g, f.s), 0);
        ASSERT_EQ(fit.sp.nx, f.nx);
        ASSERT_EQ(fit.sp.ny, f.ny);
        // Knots are grid values: they must agree exactly.
        EXPECT_EQ(fit.xknots(), f.tx);
        EXPECT_EQ(fit.yknots(), f.ty);
        const double cmax = max_abs(f.coef);
        const Vec c = fit.coef();
        ASSERT_EQ(c.size(), f.coef.size());
        for (std::size_t i = 0; i < c.size(); ++i) EXPECT_NEAR(c[i], f.coef[i], 1e-10 * cmax) << i;
        // The rotations differ from the reference's in sign convention and
        // so in rounding; the smoothed fits are evaluated at an iterate of p
        // where the residual sum may change fast with p, so that coefficient
        // differences of 1e-11 show as 1e-10 in rss (the narrow grid at
        // s = 0.05).
        EXPECT_NEAR(fit.rss, f.residual, 1e-9 * f.residual + 1e-14);
        for (const auto &v : f.values) EXPECT_NEAR(fit.value(v[0], v[1]), v[2], 1e-10 * cmax);
        // rss is the residual sum of the spline the record holds (0 for the
        // interpolant), and within 0.001 s of s when the fit smooths.
        EXPECT_NEAR(fit.grid_rss(g), fit.rss, 1e-9 * fit.rss + 1e-20);
        if (f.ier == 0) {
            EXPECT_LT(std::fabs(fit.rss - f.s), 0.001 * f.s);
        }
        if (f.ier == -2) {
            EXPECT_LE(fit.rss, f.s);
        }
    }
}

TEST(SmoothingGrid, LargeSmoothingGivesTheLeastSquaresPolynomial) {
    // With no interior knots the B-splines are the cubic Bernstein
    // polynomials of the rectangle: the reference solved the 16-column
    // least-squares problem densely.
    const Reference &ref = reference();
    for (const auto &[name, poly] : ref.poly) {
        SCOPED_TRACE(name);
        const Grid &g = ref.grids.at(name);
        const double rpoly = poly.first;
        for (double s : {rpoly * 1.0005, rpoly * 10.0, 1e30}) {
            Fit fit;
            ASSERT_EQ(fit.cold(g, s), 0);
            ASSERT_EQ(fit.sp.nx, 8);
            ASSERT_EQ(fit.sp.ny, 8);
            const Vec c = fit.coef();
            for (int i = 0; i < 16; ++i) EXPECT_NEAR(c[i], poly.second[i], 1e-11 * max_abs(poly.second)) << i;
            EXPECT_NEAR(fit.rss, rpoly, 1e-11 * rpoly);
            EXPECT_EQ(fit.comm.work[0], fit.rss);  // rpoly kept for warm starts
        }
    }
}

Grid wavy(int mx, int my) {
    Grid g;
    for (int i = 0; i < mx; ++i) g.x.push_back(0.3 * i + 0.05 * std::sin(3.0 * i));
    for (int j = 0; j < my; ++j) g.y.push_back(-1.0 + 0.2 * j + 0.03 * std::cos(5.0 * j));
    for (int i = 0; i < mx; ++i)
        for (int j = 0; j < my; ++j)
            g.f.push_back(std::sin(g.x[i]) * std::exp(0.5 * g.y[j]) + 0.05 * std::sin(7.0 * i * i + 3.0 * j * j));
    return g;
}

TEST(SmoothingGrid, ZeroSmoothingGivesTheInterpolant) {
    // s = 0, and an s below the machine precision, give the grid
    // interpolant with interior knots x[2..mx-3], y[2..my-3].
    for (double s : {0.0, 0.5 * x02ajc()}) {
        for (auto [mx, my] : std::vector<std::pair<int, int>>{{4, 4}, {4, 9}, {7, 5}, {13, 11}}) {
            SCOPED_TRACE(std::to_string(mx) + "x" + std::to_string(my));
            const Grid g = wavy(mx, my);
            Fit fit;
            ASSERT_EQ(fit.cold(g, s), 0);
            ASSERT_EQ(fit.sp.nx, mx + 4);
            ASSERT_EQ(fit.sp.ny, my + 4);
            EXPECT_EQ(fit.rss, 0.0);
            Zor_2dSpline ip{};
            e01dac(mx, my, g.x.data(), g.y.data(), g.f.data(), &ip, nullptr);
            ASSERT_EQ(ip.nx, mx + 4);
            ASSERT_EQ(ip.ny, my + 4);
            EXPECT_EQ(fit.xknots(), Vec(ip.lamda, ip.lamda + ip.nx));
            EXPECT_EQ(fit.yknots(), Vec(ip.mu, ip.mu + ip.ny));
            const Vec c = fit.coef();
            const double cmax = max_abs(Vec(ip.c, ip.c + mx * my));  // the interpolant's, the reference here
            for (int i = 0; i < mx * my; ++i) EXPECT_NEAR(c[i], ip.c[i], 1e-11 * cmax);
            EXPECT_LT(fit.grid_rss(g), 1e-24);
            std::free(ip.lamda);
            std::free(ip.mu);
            std::free(ip.c);
        }
    }
}

TEST(SmoothingGrid, WarmSequenceRefinesTheSameKnots) {
    const Grid g = wavy(30, 24);
    const Integer ex = 34, ey = 28;
    Fit fit;
    ASSERT_EQ(fit.run(Zor_Cold, g, 2.0, ex, ey), 0);
    const double rpoly = fit.comm.work[0];
    Vec bx = fit.xknots(), by = fit.yknots();
    auto contains = [](const Vec &all, const Vec &some) {
        for (std::size_t i = 4; i + 4 < some.size(); ++i) {
            bool found = false;
            for (double t : all) found = found || t == some[i];
            if (!found) return false;
        }
        return true;
    };
    for (double s : {1.0, 0.5, 0.3, 0.2, 0.15}) {
        SCOPED_TRACE(s);
        ASSERT_EQ(fit.run(Zor_Warm, g, s, ex, ey), 0);
        EXPECT_LT(std::fabs(fit.rss - s), 0.001 * s);
        EXPECT_NEAR(fit.grid_rss(g), fit.rss, 1e-9 * s);
        EXPECT_TRUE(contains(fit.xknots(), bx));
        EXPECT_TRUE(contains(fit.yknots(), by));
        EXPECT_GE(fit.sp.nx + fit.sp.ny, static_cast<Integer>(bx.size() + by.size()));
        bx = fit.xknots();
        by = fit.yknots();
    }
    // At or above the polynomial's residual sum a warm start starts again
    // from the polynomial: the same fit as a cold start.
    for (double s : {rpoly, 2.0 * rpoly}) {
        ASSERT_EQ(fit.run(Zor_Warm, g, s, ex, ey), 0);
        Fit cold;
        ASSERT_EQ(cold.run(Zor_Cold, g, s, ex, ey), 0);
        EXPECT_EQ(fit.xknots(), cold.xknots());
        EXPECT_EQ(fit.yknots(), cold.yknots());
        EXPECT_EQ(fit.coef(), cold.coef());
        EXPECT_EQ(fit.rss, cold.rss);
    }
    // s = 0 on a warm start interpolates.
    ASSERT_EQ(fit.run(Zor_Warm, g, 0.0, ex, ey), 0);
    EXPECT_EQ(fit.sp.nx, 34);
    EXPECT_EQ(fit.sp.ny, 28);
    EXPECT_LT(fit.grid_rss(g), 1e-20);
}

TEST(SmoothingGrid, KnotLimitsOfOneDirection) {
    const Grid g = wavy(20, 16);
    // nyest = 8: knots go into x only, never past ny = 8.
    {
        Fit fit;
        std::string text;
        const Integer code = fit.run(Zor_Cold, g, 0.3, 24, 8, &text);
        EXPECT_EQ(fit.sp.ny, 8);
        EXPECT_GT(fit.sp.nx, 8);
        if (code == ZE_NUM_KNOTS_2D_GT_RECT) {
            EXPECT_EQ(fit.sp.nx, 24);
        } else {
            EXPECT_EQ(code, 0) << text;
        }
        EXPECT_NEAR(fit.grid_rss(g), fit.rss, 1e-9 * fit.rss);
    }
    // mx = 4: no interior knot fits in x, so all go into y.
    {
        Grid narrow = wavy(4, 16);
        Fit fit;
        ASSERT_EQ(fit.run(Zor_Cold, narrow, 0.005, 30, 30), 0);
        EXPECT_EQ(fit.sp.nx, 8);
        EXPECT_GT(fit.sp.ny, 8);
        EXPECT_LT(std::fabs(fit.rss - 0.005), 0.001 * 0.005);
    }
}

TEST(SmoothingGrid, TooFewKnotsLeavesTheLastFitUsable) {
    const Grid g = wavy(20, 16);
    Fit fit;
    std::string text;
    ASSERT_EQ(fit.run(Zor_Cold, g, 0.01, 10, 9, &text), ZE_NUM_KNOTS_2D_GT_RECT);
    EXPECT_EQ(text,
              "ZE_NUM_KNOTS_2D_GT_RECT:\n  The number of knots  required is greater than allowed by nxest and nyest,\n"
              "  nxest = 10, nyest = 9. Possibly s is too small, especially if\n"
              "  nxest, nyest > mx/2, my/2 respectively.  s = 0.0100, mx = 20, my = 16");
    EXPECT_EQ(fit.sp.nx, 10);
    EXPECT_EQ(fit.sp.ny, 9);
    EXPECT_GT(fit.rss, 0.01);
    EXPECT_NEAR(fit.grid_rss(g), fit.rss, 1e-12 * fit.rss);
    // A warm start with a larger s goes on from there.
    const double s = fit.rss * 1.5;
    ASSERT_EQ(fit.run(Zor_Warm, g, s, 10, 9), 0);
    EXPECT_LT(std::fabs(fit.rss - s), 0.001 * s);
    EXPECT_NEAR(fit.grid_rss(g), fit.rss, 1e-12 * fit.rss);
}

TEST(SmoothingGrid, NonFiniteDataEndWithNoAdditionalKnotsOrReachTheInterpolant) {
    Grid g = wavy(8, 9);
    g.f[5 * 9 + 4] = std::nan("");
    Fit fit;
    std::string text;
    EXPECT_EQ(fit.cold(g, 0.1, &text), ZE_NO_ADDITIONAL_KNOTS);
    EXPECT_EQ(text,
              "ZE_NO_ADDITIONAL_KNOTS:\n  No more knots  added; the additional knot would coincide with an old one.\n"
              "  Possibly an inaccurate data point has too large a weight, or s is too small.\n  s = 0.10000.");
    EXPECT_EQ(fit.sp.nx, 8);
    EXPECT_EQ(fit.sp.ny, 8);
    // The bookkeeping is that of the polynomial fit: no addition recorded.
    EXPECT_EQ(fit.comm.iwork[0], 0);
    EXPECT_EQ(fit.comm.iwork[1], 0);
    EXPECT_EQ(fit.comm.iwork[2], 0);
    EXPECT_EQ(fit.comm.work[1], 0.0);
    // Infinite values end the same way; with s = 0 each of the three is
    // carried into the interpolating spline, whose residual sum is no
    // number.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(bad);
        Grid h = wavy(8, 9);
        h.f[5 * 9 + 4] = bad;
        if (!std::isnan(bad)) {
            Fit smooth;
            EXPECT_EQ(smooth.cold(h, 0.1), ZE_NO_ADDITIONAL_KNOTS);
            EXPECT_FALSE(std::isfinite(smooth.rss));
        }
        Fit ip;
        EXPECT_EQ(ip.cold(h, 0.0), 0);
        EXPECT_EQ(ip.sp.nx, 12);
        EXPECT_EQ(ip.sp.ny, 13);
        EXPECT_TRUE(std::isnan(ip.rss));
    }
}

TEST(SmoothingGrid, ReportsSuccessWithoutClearingTheCode) {
    const Grid g = wavy(9, 8);
    Fit fit;
    Recorder rec;
    rec.record().code = 77;
    e02dcc(Zor_Cold, 9, g.x.data(), 8, g.y.data(), g.f.data(), 0.05, 13, 12, &fit.rss, &fit.comm, &fit.sp,
           rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.record().code, 0);
    EXPECT_EQ(rec.calls()[0].routine, "e02dcc");
    EXPECT_EQ(fit.sp.init1, ZOR_CHECK_WORD1);
    EXPECT_EQ(fit.sp.init2, ZOR_CHECK_WORD2);
    // The stamp of the cold start follows the four values.
    EXPECT_EQ(Vec(fit.comm.work + 5, fit.comm.work + 9), (Vec{9, 8, 13, 12}));
    // Without a record the call runs the same.
    Fit quiet;
    e02dcc(Zor_Cold, 9, g.x.data(), 8, g.y.data(), g.f.data(), 0.05, 13, 12, &quiet.rss, &quiet.comm,
           &quiet.sp, nullptr);
    EXPECT_EQ(quiet.coef(), fit.coef());
    EXPECT_EQ(quiet.rss, fit.rss);
}

TEST(SmoothingGrid, ResultDoesNotDependOnOldWorkspace) {
    // The per-call workspace comes from reused scratch space: filled with
    // any pattern beforehand, the fits (a smoothed one, with knots in both
    // directions, and a warm one after it) come out the same.
    const Grid g = wavy(18, 15);
    std::vector<Vec> coef;
    std::vector<double> rss;
    for (int fill : {-1, 0x00, 0xff, 0x7f}) {
        zor::testing::scratch_fill(fill);
        Fit fit;
        ASSERT_EQ(fit.cold(g, 0.3), 0);
        ASSERT_EQ(fit.run(Zor_Warm, g, 0.2, 22, 19), 0);
        zor::testing::scratch_fill(-1);
        coef.push_back(fit.coef());
        rss.push_back(fit.rss);
    }
    for (std::size_t i = 1; i < coef.size(); ++i) {
        EXPECT_EQ(coef[i], coef[0]);
        EXPECT_EQ(rss[i], rss[0]);
    }
}

TEST(SmoothingGrid, CoreReportsAFailedParameterSearch) {
    // With an iteration limit of 1 the search for p cannot meet s: status 5,
    // with the record holding the fit of that one step. (e02dcc always
    // allows 20 steps.)
    const Grid g = wavy(12, 10);
    const Integer mx = 12, my = 10, ex = 16, ey = 14;
    Vec lamda(ex), mu(ey), c((ex - 4) * (ey - 4)), sums(ex + ey);
    Vec wrk(10 * (ex + ey) + 4 * (mx + my) + ex * my + ex + 50);
    std::vector<Integer> iw(mx + my + ex + ey);
    double vals[4] = {0, 0, 0, 0};
    Integer ivals[3] = {0, 0, 0};
    Integer nx = 8, ny = 8, status = -1;
    const Integer cold = 0;
    double rss = -1.0;
    const double xb = g.x[0], xe = g.x[mx - 1], yb = g.y[0], ye = g.y[my - 1];
    auto run = [&](Integer maxit) {
        e02dcz(&cold, g.x.data(), mx, g.y.data(), my, g.f.data(), &xb, &xe, &yb, &ye, 3, 3, 0.1, ex, ey, 0.001,
               maxit, &nx, lamda.data(), &ny, mu.data(), c.data(), &rss, &vals[0], &vals[1], &vals[2], &vals[3],
               &ivals[0], &ivals[1], &ivals[2], sums.data(), sums.data() + ex, iw.data(), iw.data() + mx,
               iw.data() + mx + my, iw.data() + mx + my + ex, wrk.data(), &status);
    };
    run(20);
    ASSERT_EQ(status, 0);
    ASSERT_GT(nx + ny, 16);
    EXPECT_LT(std::fabs(rss - 0.1), 1e-4);
    run(1);
    EXPECT_EQ(status, 5);
    EXPECT_GT(std::fabs(rss - 0.1), 1e-4);
    Zor_2dSpline sp{nx, lamda.data(), ny, mu.data(), c.data(), 0, 0};
    Vec v(mx * my);
    e02dfc(mx, my, g.x.data(), g.y.data(), v.data(), &sp, nullptr);
    double r = 0.0;
    for (int i = 0; i < mx * my; ++i) r += (v[i] - g.f[i]) * (v[i] - g.f[i]);
    EXPECT_NEAR(r, rss, 1e-12 * rss);
}

// ---- argument checks ----

TEST(SmoothingGrid, ArgumentChecksComeInOrder) {
    // start, mx, my, nxest, nyest, s < 0, s = 0 with nxest < mx+4, then
    // with nyest < my+4, x, y.
    const std::vector<RecordChecks> family = {
        {"e02dcc", 10, [](BadArgs b, ZorError *f) {
             static const double z[25] = {};
             const double x[] = {0, 1, b[8] ? 1.0 : 2.0, 3, 4};
             const double y[] = {0, 1, 2, b[9] ? 2.0 : 3.0, 4};
             Zor_Comm comm{};
             Zor_2dSpline sp{};
             double rss = -1.0;
             const Integer nxest = b[3] ? 7 : b[6] ? 8 : 9;
             const Integer nyest = b[4] ? 7 : b[7] ? 8 : 9;
             e02dcc(b[0] ? 5 : Zor_Warm, b[1] ? 3 : 5, x, b[2] ? 3 : 5, y, z, b[5] ? -1.0 : 0.0, nxest, nyest,
                    &rss, &comm, &sp, f);
             EXPECT_EQ(rss, -1.0);
             EXPECT_EQ(comm.work, nullptr);
         }}};
    zor::test::expect_record_check_order(family);

    struct Case {
        Zor_StartKind start;
        Integer mx, my, nxest, nyest;
        double s;
        Vec x, y;
        std::string text;
    };
    const Vec gx = {0, 1, 2, 3, 4}, gy = {-2, -1, 0, 1, 2};
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {-1, 5, 5, 9, 9, 0.0, gx, gy, "ZE_BAD_PARAM:\n  On entry parameter start had an illegal value."},
        {Zor_Cold, 3, 5, 9, 9, 0.0, gx, gy, "ZE_INT_ARG_LT:\n  On entry, mx must not be less than 4: mx = 3."},
        {Zor_Cold, 5, 2, 9, 9, 0.0, gx, gy, "ZE_INT_ARG_LT:\n  On entry, my must not be less than 4: my = 2."},
        {Zor_Cold, 5, 5, 7, 9, 0.0, gx, gy,
         "ZE_INT_ARG_LT:\n  On entry, nxest must not be less than 8: nxest = 7."},
        {Zor_Cold, 5, 5, 9, 6, 0.0, gx, gy,
         "ZE_INT_ARG_LT:\n  On entry, nyest must not be less than 8: nyest = 6."},
        {Zor_Cold, 5, 5, 9, 9, -0.5, gx, gy, "ZE_REAL_ARG_LT:\n  On entry, s must not be less than 0.0: s = -0.5."},
        {Zor_Cold, 5, 5, 9, 9, nan, gx, gy, "ZE_REAL_ARG_LT:\n  On entry, s must not be less than 0.0: s = nan."},
        {Zor_Cold, 5, 5, 8, 9, 0.0, gx, gy,
         "ZE_SF_D_K_CONS:\n  On entry, s = 0.0000, nxest = 8, mx = 5.\n  Constraint: nxest >= mx+4 when s = 0.0"},
        // The message quotes the caller's s; the check uses it as 0.
        {Zor_Cold, 5, 5, 9, 8, 1e-17, gx, gy,
         "ZE_SF_D_K_CONS:\n  On entry, s = 0.0000, nyest = 8, my = 5.\n  Constraint: nyest >= my+4 when s = 0.0"},
        {Zor_Cold, 5, 5, 9, 9, 0.1, {0, 1, 1, 3, 4}, gy,
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence x is not strictly increasing:\n  x[1] = 1.0000, x[2] = 1.0000"},
        {Zor_Cold, 5, 5, 9, 9, 0.1, gx, {0, 1, 2, nan, 4},
         "ZE_NOT_STRICTLY_INCREASING:\n  The sequence y is not strictly increasing:\n  y[2] = 2.0000, y[3] =   nan"},
        {Zor_Warm, 5, 5, 9, 9, 0.1, gx, gy,
         "ZE_ENUMTYPE_WARM:\n  start has been set to Zor_Warm at the first call of this function.\n"
         "  It must be set to Zor_Cold at the first call."},
    };
    const Vec f(25, 1.0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Zor_Comm comm{};
        Zor_2dSpline sp{};
        double rss = -1.0;
        Recorder rec;
        e02dcc(c.start, c.mx, c.x.data(), c.my, c.y.data(), f.data(), c.s, c.nxest, c.nyest, &rss, &comm, &sp,
               rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, c.text);
        EXPECT_EQ(rss, -1.0);
        EXPECT_EQ(comm.work, nullptr);
        EXPECT_EQ(sp.lamda, nullptr);
    }
}

TEST(SmoothingGrid, WarmStartNeedsTheRecordsOfAColdStart) {
    const Grid g = wavy(14, 12);
    // Each way a warm start's records can disagree with its call.
    enum Spoil {
        kWord1, kWord2, kWork, kIwork, kLamda, kMu, kCoef, kMarker, kMx, kMy, kNxest, kNyest,
        kSmallNx, kLargeNx, kSmallNy, kLargeNy, kLast
    };
    for (int spoil = kWord1; spoil < kLast; ++spoil) {
        SCOPED_TRACE(spoil);
        Fit fit;
        ASSERT_EQ(fit.run(Zor_Cold, g, 0.2, 18, 16), 0);
        ASSERT_GT(fit.comm.work[0], 0.1);  // the knots would be kept
        double *work = fit.comm.work, *lamda = fit.sp.lamda, *mu = fit.sp.mu, *coef = fit.sp.c;
        Integer *iwork = fit.comm.iwork;
        const Integer nx = fit.sp.nx, ny = fit.sp.ny;
        Integer mx = 14, my = 12, nxest = 18, nyest = 16;
        switch (spoil) {
            case kWord1: fit.sp.init1 = 0; break;
            case kWord2: fit.sp.init2 = 0; break;
            case kWork: fit.comm.work = nullptr; break;
            case kIwork: fit.comm.iwork = nullptr; break;
            case kLamda: fit.sp.lamda = nullptr; break;
            case kMu: fit.sp.mu = nullptr; break;
            case kCoef: fit.sp.c = nullptr; break;
            case kMarker: work[4] = 0.0; break;
            case kMx: mx = 13; break;
            case kMy: my = 11; break;
            case kNxest: nxest = 19; break;
            case kNyest: nyest = 15; break;
            case kSmallNx: fit.sp.nx = 7; break;
            case kLargeNx: fit.sp.nx = 19; break;
            case kSmallNy: fit.sp.ny = 7; break;
            case kLargeNy: fit.sp.ny = 17; break;
        }
        const Vec cbefore(coef, coef + (nx - 4) * (ny - 4)), kbefore(lamda, lamda + nx);
        const Vec wbefore(work, work + 9);
        const double rss = fit.rss;
        Recorder rec;
        e02dcc(Zor_Warm, mx, g.x.data(), my, g.y.data(), g.f.data(), 0.1, nxest, nyest, &fit.rss, &fit.comm,
               &fit.sp, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_ENUMTYPE_WARM);
        EXPECT_EQ(fit.rss, rss);
        EXPECT_EQ(Vec(coef, coef + (nx - 4) * (ny - 4)), cbefore);
        EXPECT_EQ(Vec(lamda, lamda + nx), kbefore);
        if (spoil != kMarker) {
            EXPECT_EQ(Vec(work, work + 9), wbefore);
        }
        fit.comm.work = work;
        fit.comm.iwork = iwork;
        fit.sp.lamda = lamda;
        fit.sp.mu = mu;
        fit.sp.c = coef;
    }
    // Interior knots the caller moved out of the grid (or out of order) give
    // a meaningless fit, but every count and sum stays inside its array (the
    // sanitizer run checks that).
    for (double moved : {-1e300, 1e300, std::nan("")}) {
        SCOPED_TRACE(moved);
        Fit fit;
        ASSERT_EQ(fit.run(Zor_Cold, g, 0.2, 18, 16), 0);
        ASSERT_GE(fit.sp.nx, 9);
        ASSERT_GE(fit.sp.ny, 9);
        fit.sp.lamda[4] = moved;
        fit.sp.mu[fit.sp.ny - 5] = moved;
        const Integer code = fit.run(Zor_Warm, g, 0.1, 18, 16);
        EXPECT_TRUE(code == 0 || code == ZE_NUM_KNOTS_2D_GT_RECT || code == ZE_SPLINE_COEFF_CONV ||
                    code == ZE_NO_ADDITIONAL_KNOTS)
            << code;
        EXPECT_LE(fit.sp.nx, 18);
        EXPECT_LE(fit.sp.ny, 16);
    }
    // Knot numbers out of range do not matter when the fit starts again from
    // the polynomial (s at or above its residual sum) or interpolates.
    for (double s : {1e30, 0.0}) {
        Fit fit;
        ASSERT_EQ(fit.run(Zor_Cold, g, 0.2, 18, 16), 0);
        fit.sp.nx = 1000;
        fit.sp.ny = -3;
        EXPECT_EQ(fit.run(Zor_Warm, g, s, 18, 16), 0);
        EXPECT_EQ(fit.sp.nx, s == 0.0 ? 18 : 8);
    }
}

TEST(SmoothingGrid, AllocationFailuresFreeWhatTheCallTook) {
    const Grid g = wavy(10, 9);
    // The cold start's arrays: work, iwork, lamda, mu, c.
    for (long k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        Fit fit;
        double sentinel = 0.0;
        Integer isentinel = 0;
        fit.comm.work = &sentinel;
        fit.comm.iwork = &isentinel;
        fit.sp.lamda = fit.sp.mu = fit.sp.c = &sentinel;
        Integer code;
        {
            AllocationFailure af(k);
            code = fit.cold(g, 0.1);
        }
        EXPECT_EQ(code, ZE_ALLOC_FAIL);
        EXPECT_EQ(fit.rss, -1.0);
        // What this call took is freed and its pointers are null; the others
        // are as the caller had them.
        EXPECT_EQ(fit.comm.work, k > 1 ? nullptr : &sentinel);
        EXPECT_EQ(fit.comm.iwork, k > 2 ? nullptr : &isentinel);
        EXPECT_EQ(fit.sp.lamda, k > 3 ? nullptr : &sentinel);
        EXPECT_EQ(fit.sp.mu, k > 4 ? nullptr : &sentinel);
        EXPECT_EQ(fit.sp.c, &sentinel);
        fit.comm.work = nullptr;
        fit.comm.iwork = nullptr;
        fit.sp.lamda = fit.sp.mu = fit.sp.c = nullptr;
    }
    // The workspace of the call: the arrays stay attached, the warm-start
    // values 0, and a warm start goes on from there.
    for (long k = 6; k <= 7; ++k) {
        SCOPED_TRACE(k);
        Fit fit;
        Integer code;
        {
            AllocationFailure af(k);
            code = fit.cold(g, 0.1);
        }
        EXPECT_EQ(code, ZE_ALLOC_FAIL);
        ASSERT_NE(fit.comm.work, nullptr);
        ASSERT_NE(fit.sp.c, nullptr);
        EXPECT_EQ(Vec(fit.comm.work, fit.comm.work + 4), Vec(4, 0.0));
        EXPECT_EQ(std::vector<Integer>(fit.comm.iwork, fit.comm.iwork + 3), std::vector<Integer>(3, 0));
        EXPECT_EQ(fit.sp.nx, 8);
        EXPECT_EQ(fit.sp.ny, 8);
        EXPECT_EQ(fit.rss, -1.0);
        EXPECT_EQ(fit.run(Zor_Warm, g, 0.1, 14, 13), 0);
        Fit cold;
        ASSERT_EQ(cold.cold(g, 0.1), 0);
        EXPECT_EQ(fit.coef(), cold.coef());
    }
}

TEST(SmoothingGrid, SecondColdStartOverwritesThePointers) {
    // By contract a cold start does not free what the records held; the
    // caller does.
    const Grid g = wavy(8, 8);
    Fit fit;
    ASSERT_EQ(fit.cold(g, 0.1), 0);
    void *old[5] = {fit.comm.work, fit.comm.iwork, fit.sp.lamda, fit.sp.mu, fit.sp.c};
    ASSERT_EQ(fit.cold(g, 0.1), 0);
    for (void *p : old) {
        EXPECT_NE(p, fit.comm.work);
        std::free(p);
    }
}

// ---- the fit for given knots ----

// e02dcy on its own, with every work array sized for the knots given.
struct GivenKnots {
    const Grid &g;
    Vec tx, ty;
    Integer nx, ny;
    Vec c, sumx, sumy, spx, spy, right, q, ax, ay, bx, by;
    std::vector<Integer> nrx, nry;
    GivenKnots(const Grid &grid, Vec kx, Vec ky)
        : g(grid), tx(std::move(kx)), ty(std::move(ky)), nx(static_cast<Integer>(tx.size())),
          ny(static_cast<Integer>(ty.size())), c((nx - 4) * (ny - 4)), sumx(nx), sumy(ny), spx(4 * g.x.size()),
          spy(4 * g.y.size()), right(g.x.size() + g.y.size() + nx), q(nx * g.y.size()), ax(5 * (nx + 5)),
          ay(5 * (ny + 5)), bx(5 * nx), by(5 * ny), nrx(g.x.size()), nry(g.y.size()) {}
    double fit(double p, Integer flags = 0) {
        Integer fx = flags, fy = flags, bfx = flags, bfy = flags;
        double rss = -1.0;
        e02dcy(&fx, &fy, &bfx, &bfy, g.x.data(), g.mx(), g.y.data(), g.my(), g.f.data(), 3, 3, tx.data(), nx,
               ty.data(), ny, p, c.data(), &rss, sumx.data(), sumy.data(), 4, 5, 4, 5, spx.data(), spy.data(),
               right.data(), q.data(), ax.data(), ay.data(), bx.data(), by.data(), nrx.data(), nry.data());
        EXPECT_EQ(fx, 1);
        EXPECT_EQ(fy, 1);
        return rss;
    }
};

TEST(SmoothingGrid, LeastSquaresOnGivenKnotsMatchesADenseSolution) {
    const Reference &ref = reference();
    ASSERT_EQ(ref.lsq_coef.size(), 4u);
    for (const auto &[name, knots] : ref.lsq_knots) {
        SCOPED_TRACE(name);
        GivenKnots gk(ref.grids.at(name), knots.first, knots.second);
        const auto &[res, coef] = ref.lsq_coef.at(name);
        const double rss = gk.fit(-1.0);
        ASSERT_EQ(gk.c.size(), coef.size());
        for (std::size_t i = 0; i < coef.size(); ++i) EXPECT_NEAR(gk.c[i], coef[i], 1e-11 * max_abs(coef)) << i;
        EXPECT_NEAR(rss, res, 1e-10 * res);
    }
}

TEST(SmoothingGrid, FitForGivenKnotsMovesBetweenPolynomialAndLeastSquares) {
    // With interior knots in both directions: p <= 0 is the least-squares
    // spline, whose residual no smoothing fit can beat; the residual sum
    // falls as p grows, from the polynomial's towards the least-squares one.
    const Grid g = wavy(16, 14);
    const Integer mx = 16, my = 14, nx = 11, ny = 10;
    GivenKnots gk(g, {g.x[0], g.x[0], g.x[0], g.x[0], g.x[4], g.x[8], g.x[11], g.x[15], g.x[15], g.x[15], g.x[15]},
                  {g.y[0], g.y[0], g.y[0], g.y[0], g.y[5], g.y[9], g.y[13], g.y[13], g.y[13], g.y[13]});
    const std::vector<Integer> &nrx = gk.nrx, &nry = gk.nry;
    const Vec &sumx = gk.sumx, &sumy = gk.sumy;
    auto fit = [&gk](double p, Integer flags) { return gk.fit(p, flags); };
    const double ls = fit(-1.0, 0);
    // The interval numbers of the grid lines and the interval sums.
    EXPECT_EQ(nrx, (std::vector<Integer>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3}));
    EXPECT_EQ(nry, (std::vector<Integer>{0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    double tx_sum = 0.0, ty_sum = 0.0;
    for (int i = 0; i < nx - 7; ++i) tx_sum += sumx[i];
    for (int i = 0; i < ny - 7; ++i) ty_sum += sumy[i];
    EXPECT_NEAR(tx_sum, ls, 1e-13 * ls);
    EXPECT_NEAR(ty_sum, ls, 1e-13 * ls);
    // rss is the residual sum of the spline it returns.
    Zor_2dSpline sp{nx, gk.tx.data(), ny, gk.ty.data(), gk.c.data(), 0, 0};
    Vec v(mx * my);
    e02dfc(mx, my, g.x.data(), g.y.data(), v.data(), &sp, nullptr);
    double r = 0.0;
    for (int i = 0; i < mx * my; ++i) r += (v[i] - g.f[i]) * (v[i] - g.f[i]);
    EXPECT_NEAR(r, ls, 1e-12 * ls);
    // Interval sums: each grid line's residuals go to its interval, half of
    // them to the interval below when the line sits on an interior knot.
    Vec ex_sums(nx - 7, 0.0), ey_sums(ny - 7, 0.0);
    for (int i = 0; i < mx; ++i) {
        for (int j = 0; j < my; ++j) {
            const double d = (v[i * my + j] - g.f[i * my + j]) * (v[i * my + j] - g.f[i * my + j]);
            const bool on_x = i > 0 && nrx[i] != nrx[i - 1], on_y = j > 0 && nry[j] != nry[j - 1];
            ex_sums[nrx[i]] += on_x ? 0.5 * d : d;
            if (on_x) ex_sums[nrx[i] - 1] += 0.5 * d;
            ey_sums[nry[j]] += on_y ? 0.5 * d : d;
            if (on_y) ey_sums[nry[j] - 1] += 0.5 * d;
        }
    }
    for (int k = 0; k < nx - 7; ++k) EXPECT_NEAR(sumx[k], ex_sums[k], 1e-12 * ls) << k;
    for (int k = 0; k < ny - 7; ++k) EXPECT_NEAR(sumy[k], ey_sums[k], 1e-12 * ls) << k;
    double prev = 0.0;
    bool first = true;
    for (double p : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
        const double rp = fit(p, 0);
        EXPECT_GT(rp, ls * (1.0 - 1e-12)) << p;
        if (!first) {
            EXPECT_LT(rp, prev) << p;
        }
        prev = rp;
        first = false;
        // Tables kept from the call before give the same fit.
        EXPECT_EQ(fit(p, 1), rp);
    }
    EXPECT_NEAR(prev, ls, 1e-6 * ls);
}

}  // namespace
