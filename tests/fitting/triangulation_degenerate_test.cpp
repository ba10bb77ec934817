// The triangulation (e01say, and e01sac on top of it) on data whose points
// lie on or near common lines and circles with coordinates that round:
// points on sloping lines, a nearly flat four-point set, rotated and
// decimal lattices, data spaced 1e-200 and near the top of the range.
// Every build must end (within a time budget) with a triangulation that is
// valid and Delaunay in exact arithmetic (exact_geometry.h, the test's own
// integer arithmetic), and ier = 2 / ZE_ALL_DATA_COLLINEAR exactly where
// all the points lie on one line exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "exact_geometry.h"
#include "fitting/bounded_call.h"
#include "support/capture.h"
#include "zorvane/e01.h"

namespace {

using fitting_test::exactly_collinear;
using fitting_test::expect_exact_triangulation;
using fitting_test::Triangulation;
using fitting_test::within_seconds;

std::uint64_t g_state = 2024;
double unit() {
    g_state = g_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(g_state >> 11) * 0x1.0p-53;
}
// 0..n-1 in a random order.
std::vector<int> shuffled(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    for (int i = n - 1; i > 0; --i) std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(unit() * (i + 1))]);
    return v;
}

// e01say on the points within a time budget, then the exact checks: a
// valid Delaunay triangulation, or ier = 2 for points exactly on one line.
void expect_sound_build(const std::vector<double> &x, const std::vector<double> &y, const std::string &what) {
    SCOPED_TRACE(what);
    Triangulation t;
    t.x = x, t.y = y;
    Integer ier = -7;
    within_seconds(10, what.c_str(), [&] { ier = t.build(); });
    if (exactly_collinear(x, y)) {
        EXPECT_EQ(ier, 2);
        return;
    }
    ASSERT_EQ(ier, 0);
    expect_exact_triangulation(t, what);
}

// e01sac on the plane f = 1 + 2x + 3y within a time budget: success with
// finite gradients and the plane's values back at the data points with
// code 0 (e01sbc, slivers included), or ZE_ALL_DATA_COLLINEAR for points
// exactly on one line.
void expect_sound_setup(const std::vector<double> &x, const std::vector<double> &y, const std::string &what) {
    SCOPED_TRACE(what);
    std::vector<double> f(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) f[i] = 1 + 2 * x[i] + 3 * y[i];
    const Integer m = static_cast<Integer>(x.size());
    Integer code = -1, eval_code = -1;
    std::vector<double> values(x.size(), -7.0), grads;
    within_seconds(10, what.c_str(), [&] {
        zor::test::BoxCapture boxes;
        Zor_ScatComm comm{};
        ZorError fail{};
        fail.print = FALSE;
        e01sac(Zor_Triang, m, x.data(), y.data(), f.data(), &comm, nullptr, &fail);
        code = fail.code;
        if (code == 0) {
            grads.assign(comm.grads, comm.grads + 2 * x.size());
            ZorError ev{};
            ev.print = FALSE;
            e01sbc(&comm, m, x.data(), y.data(), values.data(), &ev);
            eval_code = ev.code;
        }
        e01szc(&comm);
    });
    if (exactly_collinear(x, y)) {
        EXPECT_EQ(code, ZE_ALL_DATA_COLLINEAR);
        return;
    }
    ASSERT_EQ(code, 0);
    for (const double g : grads) ASSERT_TRUE(std::isfinite(g));
    ASSERT_EQ(eval_code, 0);
    double scale = 1.0;
    for (const double v : f) scale = std::max(scale, std::fabs(v));
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(values[i], f[i], 1e-9 * scale) << "point " << i;
}

// x on a line y = slope x + c computed in double.
void on_line(const std::vector<double> &x, double slope, double c, std::vector<double> *y) {
    y->clear();
    for (const double v : x) y->push_back(slope * v + c);
}

TEST(TriangulationDegenerate, FiveAndSixPointsOnASlopingLine) {
    // Five and six distinct points on y = 3x - 1 whose ordinates round:
    // no three are collinear in exact arithmetic.
    const std::vector<std::vector<double>> sets = {{0.01, 0.07, 0.46, 0.97, 0.04},
                                                   {0.45, 0.43, 0.85, 0.14, 0.62, 0.41}};
    for (const std::vector<double> &x : sets) {
        std::vector<double> y;
        on_line(x, 3.0, -1.0, &y);
        ASSERT_FALSE(exactly_collinear(x, y));
        const std::string what = "y = 3x - 1, " + std::to_string(x.size()) + " points";
        expect_sound_build(x, y, what);
        expect_sound_setup(x, y, what);
    }
}

TEST(TriangulationDegenerate, FourNearlyCollinearPoints) {
    // Four points near the line y = x / 10.
    const std::vector<double> x = {0.16, 0.51, 0.415, 0.048};
    const std::vector<double> y = {0.016, 0.051000000000000004, 0.0415, 0.0048000000000000004};
    expect_sound_build(x, y, "four points near y = x/10");
    expect_sound_setup(x, y, "four points near y = x/10");
}

TEST(TriangulationDegenerate, SweepOfPointsOnSlopingLines) {
    // Decimal abscissae k/100 and k/1000 on lines of five slopes, the
    // ordinates rounded: the location walk, the hull and the swaps meet
    // nearly collinear nodes at every step.
    const double slopes[] = {0.1, 1.0 / 3.0, 0.7, 1.0, 3.0};
    const double offsets[] = {-1.0, 0.1};
    const int sizes[] = {5, 6, 7, 9, 12, 20, 50, 120, 300};
    for (const double slope : slopes)
        for (const double c : offsets)
            for (const int n : sizes) {
                const double step = n <= 50 ? 0.01 : 0.001;
                const std::vector<int> k = shuffled(n <= 50 ? 100 : 1000);
                std::vector<double> x, y;
                for (int i = 0; i < n; ++i) x.push_back(k[static_cast<std::size_t>(i)] * step);
                on_line(x, slope, c, &y);
                const std::string what = "slope " + std::to_string(slope) + " offset " + std::to_string(c) + " n " +
                                         std::to_string(n);
                expect_sound_build(x, y, what);
                expect_sound_setup(x, y, what);
            }
}

TEST(TriangulationDegenerate, TransectWithAFewPointsOffTheLine) {
    // Points measured along a transect y = 0.7x + 0.2 and three beside it.
    std::vector<double> x, y;
    const std::vector<int> k = shuffled(200);
    for (int i = 0; i < 60; ++i) x.push_back(0.05 * k[static_cast<std::size_t>(i)]);
    on_line(x, 0.7, 0.2, &y);
    x.insert(x.begin() + 10, 3.3), y.insert(y.begin() + 10, 5.1);
    x.insert(x.begin() + 30, 7.1), y.insert(y.begin() + 30, 1.9);
    x.push_back(0.35), y.push_back(-0.4);
    expect_sound_build(x, y, "transect");
    expect_sound_setup(x, y, "transect");
}

// An s by s lattice of spacing h rotated by angle, in random order.
void rotated_lattice(int s, double h, double angle, std::vector<double> *x, std::vector<double> *y) {
    x->clear(), y->clear();
    const double c = std::cos(angle), sn = std::sin(angle);
    for (const int cell : shuffled(s * s)) {
        const double u = h * (cell % s), v = h * (cell / s);
        x->push_back(c * u - sn * v);
        y->push_back(sn * u + c * v);
    }
}

TEST(TriangulationDegenerate, RotatedLattices) {
    std::vector<double> x, y;
    rotated_lattice(60, 1.0, 0.3, &x, &y);
    expect_sound_build(x, y, "60 x 60 lattice rotated by 0.3");
    const double angles[] = {0.1, 0.5, 1.0, M_PI / 6};
    const double spacings[] = {1.0, 0.1, 1e-3};
    for (const double angle : angles)
        for (const double h : spacings) {
            rotated_lattice(20, h, angle, &x, &y);
            const std::string what = "20 x 20 lattice rotated by " + std::to_string(angle) + " spacing " + std::to_string(h);
            expect_sound_build(x, y, what);
            expect_sound_setup(x, y, what);
        }
    rotated_lattice(8, 0.1, 0.3, &x, &y);
    expect_sound_setup(x, y, "8 x 8 lattice rotated by 0.3");
}

TEST(TriangulationDegenerate, DecimalLattices) {
    // 0.3 + 0.1 i, 0.2 + 0.1 j: rows and columns collinear in exact
    // arithmetic only where the rounding happens to agree.
    for (const int s : {7, 25}) {
        std::vector<double> x, y;
        for (const int cell : shuffled(s * s)) x.push_back(0.3 + 0.1 * (cell % s)), y.push_back(0.2 + 0.1 * (cell / s));
        expect_sound_build(x, y, "decimal lattice " + std::to_string(s));
        if (s == 7) expect_sound_setup(x, y, "decimal lattice 7");
    }
}

TEST(TriangulationDegenerate, ExactlyCollinearPointsReportCollinear) {
    // Lines whose points are collinear in exact arithmetic: integer points
    // of y = 2x + 1, halves of y = x / 2, decimals on y = 0.1 and on y = x,
    // each in a random order.
    std::vector<std::pair<std::vector<double>, std::vector<double>>> sets;
    std::vector<double> x, y;
    for (const int k : shuffled(9)) x.push_back(k - 4), y.push_back(2 * (k - 4) + 1);
    sets.emplace_back(x, y);
    x.clear(), y.clear();
    for (const int k : shuffled(12)) x.push_back(0.5 * k), y.push_back(0.25 * k);
    sets.emplace_back(x, y);
    x.clear(), y.clear();
    for (const int k : shuffled(10)) x.push_back(0.1 * k), y.push_back(0.1);
    sets.emplace_back(x, y);
    x.clear(), y.clear();
    for (const int k : shuffled(10)) x.push_back(0.07 * k + 0.3), y.push_back(0.07 * k + 0.3);
    sets.emplace_back(x, y);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        ASSERT_TRUE(exactly_collinear(sets[i].first, sets[i].second)) << "set " << i;
        expect_sound_build(sets[i].first, sets[i].second, "collinear set " + std::to_string(i));
        expect_sound_setup(sets[i].first, sets[i].second, "collinear set " + std::to_string(i));
    }
}

TEST(TriangulationDegenerate, ExtremeScales) {
    // Points spaced 1e-200 (products of differences underflow), near the
    // top of the range (products overflow) and subnormal: a lattice in
    // random order and points on a sloping line at each scale.
    const double scales[] = {1e-200, 1e300, 0x1p-1060, DBL_MAX / 16};
    for (const double scale : scales) {
        std::vector<double> x, y;
        for (const int cell : shuffled(36)) x.push_back(scale * (cell % 6)), y.push_back(scale * (cell / 6));
        expect_sound_build(x, y, "lattice at scale " + std::to_string(std::log2(scale)));
        x.clear();
        for (const int k : shuffled(30)) x.push_back(scale * 0.03 * k);
        on_line(x, 1.0 / 3.0, 0.0, &y);
        for (double &v : y) v += scale * 0.5;
        expect_sound_build(x, y, "sloping line at scale " + std::to_string(std::log2(scale)));
    }
}

}  // namespace
