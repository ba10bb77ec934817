// Bicubic splines: evaluation at points (e02dec) and on grids (e02dfc),
// interpolation on a grid (e01dac) and the shared B-spline tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "zorvane/e01.h"
#include "zorvane/e02.h"

using zor::test::AllocationFailure;
using zor::test::BadArgs;
using zor::test::Recorder;
using zor::test::RecordChecks;

namespace {

// Used as a bad input and to prefill outputs. An output that is never written stays NaN and fails
// EXPECT_NEAR, since comparisons with NaN are false.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The reference table sorted by use. spline maps an array name to its values, and grids maps a
// grid name and then an array name. Each row of points and grid_at holds x, y and the expected
// value.
struct Reference {
    std::map<std::string, std::vector<double>> spline;
    std::vector<std::vector<double>> points;
    std::map<std::string, std::map<std::string, std::vector<double>>> grids;
    std::map<std::string, std::vector<std::vector<double>>> grid_at;
};

// The table is read once, on first use, and shared by the tests as a constant. Callers that need
// writable arrays must copy, as reference_spline does.
const Reference &reference() {
    static const Reference ref = [] {
        Reference r;
        for (const auto &row : zor::test::read_reference_table("bicubic_spline_reference.txt")) {
            const std::string kind = row.text(0);
            std::vector<double> v;
            if (kind == "spline") {
                // Values start after the labels: at column 2 for a spline row (kind, name), at 1
                // for a point row (kind) and at 3 for a grid row (kind, grid, array).
                for (std::size_t i = 2; i < row.size(); ++i) v.push_back(row.real(i));
                r.spline[row.text(1)] = v;
            } else if (kind == "point") {
                for (std::size_t i = 1; i < row.size(); ++i) v.push_back(row.real(i));
                r.points.push_back(v);
            } else {
                for (std::size_t i = 3; i < row.size(); ++i) v.push_back(row.real(i));
                // Rows marked "at" repeat for one grid and are appended. The other arrays take one
                // row each, and a second row under the same name would replace the first.
                if (row.text(2) == "at")
                    r.grid_at[row.text(1)].push_back(v);
                else
                    r.grids[row.text(1)][row.text(2)] = v;
            }
        }
        return r;
    }();
    return ref;
}

// Owns the arrays that s points into, so s is valid just as long as this object lives. A copy
// would still point into the vectors of its source. The arrays belong to the vectors and must not
// be passed to free_spline.
struct Held {
    std::vector<double> lamda, mu, c;
    Zor_2dSpline s{};
    Held(std::vector<double> l, std::vector<double> m, std::vector<double> cc)
        : lamda(std::move(l)), mu(std::move(m)), c(std::move(cc)) {
        // nx and ny count knots, not coefficients. c holds (nx - 4) * (ny - 4) values with the y
        // index running fastest.
        s.nx = static_cast<Integer>(lamda.size());
        s.ny = static_cast<Integer>(mu.size());
        s.lamda = lamda.data();
        s.mu = mu.data();
        s.c = c.data();
    }
};

Held reference_spline() {
    const auto &r = reference().spline;
    return Held(r.at("lamda"), r.at("mu"), r.at("c"));
}

// For splines filled by e01dac, whose arrays are released with std::free. The pointers are
// cleared, so a second call, or a call on a zero-initialised spline, does nothing.
void free_spline(Zor_2dSpline &s) {
    std::free(s.lamda);
    std::free(s.mu);
    std::free(s.c);
    s.lamda = s.mu = s.c = nullptr;
}

// No power of x or y exceeds three, so a bicubic interpolating spline must reproduce this function
// between the data points as well as on them. For example, bicubic(1, 1) = 2.55.
double bicubic(double x, double y) {
    return 1.0 + 2.0 * x - y + 0.5 * x * x * y - 0.25 * x * x * x * y * y * y + 0.3 * y * y * y;
}

TEST(BicubicEvaluation, PointsMatchTheReference) {
    Held h = reference_spline();
    const auto &pts = reference().points;
    // An empty or cut table would let the comparison loop below pass without checking much.
    ASSERT_GT(pts.size(), 50u);
    std::vector<double> x, y, ff(pts.size(), kNaN);
    for (const auto &p : pts) x.push_back(p[0]), y.push_back(p[1]);
    Recorder rec;
    e02dec(static_cast<Integer>(x.size()), x.data(), y.data(), ff.data(), &h.s, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, 0);
    EXPECT_EQ(rec.calls()[0].routine, "e02dec");
    for (std::size_t i = 0; i < pts.size(); ++i)
        EXPECT_NEAR(ff[i], pts[i][2], 1e-13) << "x " << x[i] << " y " << y[i];
}

TEST(BicubicEvaluation, GridAgreesWithPointsWhicheverDirectionIsTabulated) {
    Held h = reference_spline();
    // Cases chosen so that each direction is the tabulated one.
    const std::vector<std::pair<int, int>> shapes = {{1, 50}, {50, 1}, {7, 9}, {3, 40}, {40, 3}};
    // Results on a grid are stored with y fastest: point (i, j) is at i * my + j, so (2, 3) on the
    // 7 x 9 grid is at 21. The point list is built in the same order, which lets ff and pf be
    // compared index by index.
    for (auto [mx, my] : shapes) {
        SCOPED_TRACE(std::to_string(mx) + " x " + std::to_string(my));
        std::vector<double> x(mx), y(my);
        // A single point would make the divisor mx - 1 zero, so it gets a fixed coordinate.
        // Otherwise x runs from -1 to 1.5 and y from 0 to 2, both ends included, which also
        // exercises the range limits.
        for (int i = 0; i < mx; ++i) x[i] = mx == 1 ? 0.2 : -1.0 + 2.5 * i / (mx - 1);
        for (int j = 0; j < my; ++j) y[j] = my == 1 ? 1.25 : 2.0 * j / (my - 1);
        std::vector<double> ff(mx * my, kNaN), px, py, pf(mx * my, kNaN);
        for (int i = 0; i < mx; ++i)
            for (int j = 0; j < my; ++j) px.push_back(x[i]), py.push_back(y[j]);
        ZorError err{};
        e02dfc(mx, my, x.data(), y.data(), ff.data(), &h.s, &err);
        ASSERT_EQ(err.code, 0);
        e02dec(mx * my, px.data(), py.data(), pf.data(), &h.s, &err);
        ASSERT_EQ(err.code, 0);
        for (int k = 0; k < mx * my; ++k) EXPECT_NEAR(ff[k], pf[k], 1e-13) << k;
    }
}

TEST(BicubicInterpolation, MatchesTheReferenceFitAndReproducesTheData) {
    for (const auto &[name, g] : reference().grids) {
        SCOPED_TRACE(name);
        const auto &x = g.at("x"), &y = g.at("y"), &f = g.at("f");
        const Integer mx = static_cast<Integer>(x.size()), my = static_cast<Integer>(y.size());
        Zor_2dSpline s{};
        // init1 and init2 are no part of the result. Nonzero values show further down that e01dac
        // leaves them alone.
        s.init1 = 7;
        s.init2 = 8;
        Recorder rec;
        e01dac(mx, my, x.data(), y.data(), f.data(), &s, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        ASSERT_EQ(rec.calls()[0].code, 0);
        EXPECT_EQ(rec.calls()[0].routine, "e01dac");
        // Each direction has four more knots than data points, which gives mx * my coefficients,
        // one for each data value. Asserted because the loops below index by nx and ny.
        ASSERT_EQ(s.nx, mx + 4);
        ASSERT_EQ(s.ny, my + 4);
        EXPECT_EQ(s.init1, 7);
        EXPECT_EQ(s.init2, 8);
        // Knots must equal the reference exactly. Coefficients come from solving a system and are
        // allowed rounding error.
        for (int i = 0; i < s.nx; ++i) EXPECT_EQ(s.lamda[i], g.at("lamda")[i]) << i;
        for (int j = 0; j < s.ny; ++j) EXPECT_EQ(s.mu[j], g.at("mu")[j]) << j;
        for (int k = 0; k < mx * my; ++k) EXPECT_NEAR(s.c[k], g.at("c")[k], 1e-11) << k;
        // Evaluating the fit on its own data grid must return f, the defining property of an
        // interpolant, whatever the reference coefficients say.
        std::vector<double> ff(mx * my);
        ZorError err{};
        e02dfc(mx, my, x.data(), y.data(), ff.data(), &s, &err);
        ASSERT_EQ(err.code, 0);
        for (int k = 0; k < mx * my; ++k) EXPECT_NEAR(ff[k], f[k], 1e-12) << k;
        for (const auto &p : reference().grid_at.at(name)) {
            double v = kNaN;
            e02dec(1, &p[0], &p[1], &v, &s, &err);
            ASSERT_EQ(err.code, 0);
            EXPECT_NEAR(v, p[2], 1e-11);
        }
        // e01dac allocates new arrays for each grid, so they are released before s goes out of
        // scope.
        free_spline(s);
    }
}

TEST(BicubicInterpolation, ReproducesABicubicPolynomial) {
    for (auto [mx, my] : std::vector<std::pair<int, int>>{{4, 4}, {9, 6}, {5, 11}}) {
        SCOPED_TRACE(std::to_string(mx) + " x " + std::to_string(my));
        std::vector<double> x(mx), y(my), f;
        // The sine term makes the spacing uneven without upsetting the order: for mx = 9 the step
        // is 0.25 and the term shifts neighbours by less than 0.05. The y values are treated
        // likewise.
        for (int i = 0; i < mx; ++i) x[i] = -1.0 + 2.0 * i / (mx - 1) + 0.05 * std::sin(i);
        for (int j = 0; j < my; ++j) y[j] = 0.5 + 1.5 * j / (my - 1) + 0.03 * std::cos(j);
        for (int i = 0; i < mx; ++i)
            for (int j = 0; j < my; ++j) f.push_back(bicubic(x[i], y[j]));
        Zor_2dSpline s{};
        ZorError err{};
        e01dac(mx, my, x.data(), y.data(), f.data(), &s, &err);
        ASSERT_EQ(err.code, 0);
        // Four points leave no room for interior knots. The eight knots are then four copies of
        // each end of the data.
        if (mx == 4) {
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(s.lamda[i], x[0]);
                EXPECT_EQ(s.lamda[4 + i], x[3]);
            }
        }
        std::vector<double> px, py, pf;
        for (int a = 0; a <= 10; ++a)
            for (int b = 0; b <= 10; ++b) {
                // At a = 10 rounding could put the sum just above the last abscissa, and the
                // evaluation would reject it as outside the range. The minimum prevents that, and
                // a = 0 gives x[0] exactly.
                px.push_back(std::min(x[mx - 1], x[0] + (x[mx - 1] - x[0]) * a / 10.0));
                py.push_back(std::min(y[my - 1], y[0] + (y[my - 1] - y[0]) * b / 10.0));
            }
        pf.assign(px.size(), kNaN);
        e02dec(static_cast<Integer>(px.size()), px.data(), py.data(), pf.data(), &s, &err);
        ASSERT_EQ(err.code, 0);
        for (std::size_t k = 0; k < px.size(); ++k) EXPECT_NEAR(pf[k], bicubic(px[k], py[k]), 1e-12);
        free_spline(s);
    }
}

// Failing calls: code, routine and message, ff untouched.
TEST(BicubicEvaluation, ReportsFailuresBeforeEvaluating) {
    // With grid false, x and y are read as pairs and have equal length. With grid true they are
    // the two axes and may differ in length. needle is a piece of the message that names the
    // offending argument.
    struct Case {
        const char *what;
        std::vector<double> lamda, mu, x, y;
        bool grid;
        Integer code;
        const char *needle;
    };
    // The valid base that the cases alter one vector at a time. L covers 0 to 1 with one interior
    // knot at 0.5, and M covers 0 to 2 with none.
    const std::vector<double> L = {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, M = {0, 0, 0, 0, 2, 2, 2, 2};
    // Two cases hold several faults to fix which one is reported. Points 1 and 2 both lie outside
    // and index 1 is named, and for {0.2, 0.2, 3} the range failure comes ahead of the repeated
    // abscissa.
    const std::vector<Case> cases = {
        {"point outside, lowest named", L, M, {0.5, 1.5, -1}, {1, 1, 3}, false, ZE_POINT_OUTSIDE_RECT, "x[1] = 1.5000"},
        {"NaN point", L, M, {0.5, kNaN}, {1, 1}, false, ZE_POINT_OUTSIDE_RECT, "x[1]"},
        {"empty x range", {1, 1, 1, 1, 1, 1, 1, 1}, M, {1}, {1}, false, ZE_END_KNOTS_CONS, "spline.lamda[3] < spline.lamda[spline.nx-4]"},
        {"empty y range grid", L, {2, 2, 2, 2, 0, 0, 0, 0}, {0.5}, {1}, true, ZE_END_KNOTS_CONS, "spline.mu[3] < spline.mu[spline.ny-4]"},
        {"NaN range", {0, 0, 0, kNaN, 0.5, 1, 1, 1, 1}, M, {0.5}, {1}, false, ZE_END_KNOTS_CONS, "spline.lamda[3] < spline.lamda[spline.nx-4]"},
        {"lower end knot", {0, 0, 0, 0, 0, 1, 1, 1, 1}, M, {0.5}, {1}, false, ZE_END_KNOTS_CONS, "spline.lamda[3] < spline.lamda[4]"},
        {"upper end knot", {0, 0, 0, 0, 1, 1, 1, 1, 1}, M, {0.5}, {1}, true, ZE_END_KNOTS_CONS, "spline.lamda[spline.nx-4] > spline.lamda[spline.nx-5]"},
        {"decreasing knot", {0, 0.1, 0, 0, 0.5, 1, 1, 1, 1}, M, {0.5}, {1}, false, ZE_NOT_INCREASING, "spline.lamda[1]"},
        {"grid outside", L, M, {0.5, 2}, {1}, true, ZE_KNOTS_COORD_CONS, "x[mx-1] <= spline.lamda[spline.nx-4]"},
        {"grid NaN y", L, M, {0.5}, {kNaN}, true, ZE_KNOTS_COORD_CONS, "y[my-1] <= spline.mu[spline.ny-4]"},
        {"grid repeated x", L, M, {0.2, 0.5, 0.5}, {1}, true, ZE_NOT_STRICTLY_INCREASING, "x[1] = 0.5000"},
        {"grid repeated and outside", L, M, {0.2, 0.2, 3}, {1}, true, ZE_KNOTS_COORD_CONS, "spline.lamda[3]"},
        {"grid decreasing y", L, M, {0.5}, {1, 0.5}, true, ZE_NOT_STRICTLY_INCREASING, "y[0] = 1.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Sized from the knots of the case: L and M have 9 and 8, giving 5 * 4 = 20 coefficients.
        std::vector<double> coef((c.lamda.size() - 4) * (c.mu.size() - 4), 1.0);
        Held h(c.lamda, c.mu, coef);
        // The product is the size a grid call needs and is more than enough for a point call. The
        // marker is -7 and not NaN because the check that ff is untouched uses equality.
        std::vector<double> ff(c.x.size() * c.y.size(), -7.0);
        Recorder rec;
        if (c.grid)
            e02dfc(static_cast<Integer>(c.x.size()), static_cast<Integer>(c.y.size()), c.x.data(), c.y.data(),
                   ff.data(), &h.s, rec.fail());
        else
            e02dec(static_cast<Integer>(c.x.size()), c.x.data(), c.y.data(), ff.data(), &h.s, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, c.code);
        EXPECT_NE(rec.calls()[0].text.find(c.needle), std::string::npos) << rec.calls()[0].text;
        for (double v : ff) EXPECT_EQ(v, -7.0);
    }
}

TEST(BicubicEvaluation, EndsAndKnotsTakeTheSpecifiedInterval) {
    // Upper range end: the last non-empty interval, even with interior knots
    // equal to the end; an interior knot: the interval to its right.
    const double t[] = {0.5, 1.0, 1.0};
    Integer l = 0;
    // The result counts the knots to the left of the chosen interval. At the range end 1.0 the
    // answer is 1, the interval from 0.5 to 1.0, and not 3, which would be an empty interval
    // between equal knots.
    e02dfv(3, t, 1.0, 1.0, &l);
    EXPECT_EQ(l, 1);
    // l is also the starting guess. Starting at 3 makes the search move down, and x equal to the
    // knot 0.5 belongs to the interval on its right.
    l = 3;
    e02dfv(3, t, 1.0, 0.5, &l);
    EXPECT_EQ(l, 1);
    l = 0;
    e01dan(3, t, 1.0, &l);  // no special case for the end
    EXPECT_EQ(l, 3);
    // A NaN search ends with an index in range.
    const double k[] = {0, 1, 2, 3, 4, 5, 6, 7};
    // The search starts from each possible index, so it has to move both ways and still agree. The
    // result j satisfies k[j-1] <= x < k[j]: 5.5 gives 6 and 0.0 gives 1.
    for (Integer g = 1; g <= 7; ++g) {
        Integer j = g;
        e01dap(8, k, kNaN, &j);
        EXPECT_GE(j, 1);
        EXPECT_LE(j, 7);
        j = g;
        e01dap(8, k, 5.5, &j);
        EXPECT_EQ(j, 6);
        j = g;
        e01dap(8, k, 0.0, &j);
        EXPECT_EQ(j, 1);
    }
    l = 2;
    e02dfv(8, k, 7.0, kNaN, &l);
    // Both bounds are included, since a count of interior knots can be anything from none to all
    // eight.
    EXPECT_GE(l, 0);
    EXPECT_LE(l, 8);
}

TEST(BicubicTools, KnotAndDataChecks) {
    struct C {
        std::vector<double> t;
        Integer nt, want;
    };
    // Expected codes: 0 for valid knots, 1 for a bad count, an empty range or a decrease in the
    // end knots, -1 and -2 for an interior knot not inside the lower or upper end. A positive
    // index marks an interior decrease: 0.5 after 1 at index 5 gives 5. Equal interior knots pass.
    const std::vector<C> cases = {
        {{0, 0, 0, 0, 1, 1, 1, 1}, 8, 0},          {{0, 0, 0, 0, 1, 1, 1}, 7, 1},
        {{0, 0, 0, 1, 1, 1, 1, 1}, 8, 1},          {{0, 0, 0, 1, 0, 1, 1, 1}, 8, 1},
        {{0, 0, 0, 0, 1, 1, 1, 1}, 7, 1},          {{0, 0, 0, 0, 0, 2, 2, 2, 2}, 9, -1},
        {{0, 0, 0, 0, 2, 2, 2, 2, 2}, 9, -2},      {{0, 0, 0, 0, 1, 0.5, 2, 2, 2, 2}, 10, 5},
        {{0, 0, 0, 0, kNaN, 1, 2, 2, 2, 2}, 10, -1}, {{0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, 10, 0},
    };
    for (const C &c : cases) {
        const Integer n = static_cast<Integer>(c.t.size());
        // 99 is none of the expected results, so a routine that wrote nothing would fail.
        Integer r = 99;
        // For seven knots, c.t[3] and c.t[n - 4] are the same element and would form an empty
        // range. The fixed range 0 to 1 leaves the count as the fault under test.
        e02dfw(n, n >= 8 ? c.t[3] : 0.0, n >= 8 ? c.t[n - 4] : 1.0, c.t.data(), c.nt, &r);
        EXPECT_EQ(r, c.want) << "n " << n;
    }
    const double x[] = {0.0, 0.5, 0.5, 1.0};
    const double w[] = {0.0, 1.0, 1.0, 1.0};
    Integer first, count, distinct = -5, flag;
    e01dax(0.0, 1.0, 4, x, w, 1, &first, &count, &distinct, &flag);
    // The first point has zero weight and is skipped, and first counts from 1, so it is 2. Three
    // points have nonzero weight, but 0.5 occurs twice, which leaves two distinct values.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(distinct, 2);
    EXPECT_EQ(flag, 0);
    const double down[] = {0.5, 0.2};
    distinct = -5;
    e01dax(0.0, 1.0, 2, down, w + 1, 0, &first, &count, &distinct, &flag);
    EXPECT_EQ(flag, 2);
    // On failure the distinct count is not written, so the -5 set before the call must survive.
    EXPECT_EQ(distinct, -5);
    // The data now break two rules: 0.5 lies above the upper limit 0.4 and the order is
    // decreasing. Flag 1 shows that the range is reported ahead of the order.
    e01dax(0.0, 0.4, 2, down, w + 1, 0, &first, &count, &distinct, &flag);
    EXPECT_EQ(flag, 1);
}

TEST(BicubicTools, SingularSweepIsFlagged) {
    // One interior knot at 0.5 and every abscissa below it: the last
    // B-spline vanishes at all points, so no row lands on its diagonal.
    const double x[] = {0.0, 0.02, 0.05, 0.07, 0.1};
    const double f[] = {1, 2, 3, 4, 5};
    const double knot = 0.5;
    // One interior knot gives five cubic B-splines, so five points make a square system. band has
    // room for five rows of four entries.
    double r[5], band[20], window[8], row[5], d[1];
    Integer flag = 0;
    e01daw(4, 0.0, 1.0, 5, x, 1, f, 1, 1, 1, &knot, r, 1, 1, band, window, row, d, &flag);
    EXPECT_EQ(flag, 1);
}

TEST(BicubicInterpolation, ArgumentFailures) {
    // xr repeats the value 1 and xn has a NaN at index 2. In both cases the message names index 1,
    // the first of the two neighbours that fail to increase.
    const double x[] = {0, 1, 2, 3, 4}, xr[] = {0, 1, 1, 3, 4}, xn[] = {0, 1, kNaN, 3, 4};
    const double f[25] = {};
    struct C {
        Integer mx, my;
        const double *x, *y;
        Integer code;
        const char *needle;
    };
    const std::vector<C> cases = {
        {3, 4, x, x, ZE_INT_ARG_LT, "mx"},
        {4, 3, x, x, ZE_INT_ARG_LT, "my"},
        {5, 5, xr, x, ZE_NOT_STRICTLY_INCREASING, "x[1] = 1.0000"},
        {5, 5, x, xn, ZE_NOT_STRICTLY_INCREASING, "y[1]"},
    };
    for (const C &c : cases) {
        Zor_2dSpline s{};
        // 31 is a marker. An argument failure must leave the caller's spline as it was, with no
        // memory attached to it.
        s.nx = 31;
        Recorder rec;
        e01dac(c.mx, c.my, c.x, c.y, f, &s, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, c.code);
        EXPECT_NE(rec.calls()[0].text.find(c.needle), std::string::npos) << rec.calls()[0].text;
        EXPECT_EQ(s.nx, 31);
        EXPECT_EQ(s.c, nullptr);
    }
}

TEST(BicubicAllocation, FailuresAreReportedAndNothingLeaks) {
    const double x[] = {0, 1, 2, 3, 4}, f[25] = {};
    double marker = 0.0;
    // n picks which allocation fails. Four values are needed because e01dac allocates c, lamda and
    // mu and then further storage.
    for (long n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        Zor_2dSpline s{};
        s.nx = 3;
        s.ny = 4;
        // marker stands for pointers left over from earlier use. It is a local variable, so
        // finding its address afterwards shows that the field was not reached, and a null shows
        // that it was.
        s.c = s.lamda = s.mu = &marker;
        ZorError err{};
        {
            // The inner block ends the forced failure right after the call, before the checks run.
            AllocationFailure af(n);
            e01dac(5, 5, x, x, f, &s, &err);
        }
        EXPECT_EQ(err.code, ZE_ALLOC_FAIL);
        EXPECT_EQ(s.nx, 3);
        EXPECT_EQ(s.ny, 4);
        EXPECT_EQ(s.c, nullptr);
        // The fields are filled in the order c, lamda, mu. With n = 1 both later fields keep the
        // marker, with n = 2 lamda is null and mu keeps it. With n = 4 the three arrays had been
        // obtained and must be released and cleared again.
        EXPECT_EQ(s.lamda, n >= 2 ? nullptr : &marker);
        EXPECT_EQ(s.mu, n >= 3 ? nullptr : &marker);
    }
    Held h = reference_spline();
    const double px[] = {0.1, 0.2}, py[] = {0.5, 1.0};
    // Both evaluation routines make at least two allocations, and a failure of either must come
    // before any value is written to ff.
    for (long n = 1; n <= 2; ++n) {
        double ff[4] = {-7, -7, -7, -7};
        ZorError err{};
        {
            AllocationFailure af(n);
            e02dec(2, px, py, ff, &h.s, &err);
        }
        EXPECT_EQ(err.code, ZE_ALLOC_FAIL);
        {
            AllocationFailure af(n);
            e02dfc(2, 2, px, py, ff, &h.s, &err);
        }
        EXPECT_EQ(err.code, ZE_ALLOC_FAIL);
        EXPECT_EQ(ff[0], -7.0);
    }
}

TEST(CheckOrder, BicubicSplines) {
    // Each bad array breaks one rule: Lbad decreases from 1 to 0.5, gbad is in range but
    // decreasing, and out leaves the range 0 to 1. They are static so that the lambdas can use
    // them without a capture.
    static const double L[] = {0, 0, 0, 0, 1, 1, 1, 1}, Lbad[] = {0, 0, 0, 1, 0.5, 1, 1, 1};
    static const double g[] = {0.2, 0.6}, gbad[] = {0.6, 0.2}, out[] = {0.2, 3.0};
    static const double c[16] = {};
    static const double gx[] = {0, 1, 2, 3}, gxbad[] = {0, 1, 1, 3}, f[16] = {};
    // Builds a spline whose four properties are spoiled independently. The bit numbers are
    // parameters because e02dec and e02dfc check the spline at different positions in their order.
    // Seven knots is one below the minimum of eight.
    auto spline = [](BadArgs b, int nxbit, int nybit, int lbit, int mbit) {
        Zor_2dSpline s{};
        s.nx = b[nxbit] ? 7 : 8;
        s.ny = b[nybit] ? 7 : 8;
        // The spline fields are pointers to non-const, so the cast is needed to use constant
        // arrays. Routines called with this spline must therefore only read it.
        s.lamda = const_cast<double *>(b[lbit] ? Lbad : L);
        s.mu = const_cast<double *>(b[mbit] ? Lbad : L);
        s.c = const_cast<double *>(c);
        return s;
    };
    // The number after a name is how many checks the routine has, and bit i spoils the argument of
    // check i. The bit numbers thus state the expected order: e02dec looks at the point count, nx,
    // ny, lamda, mu and then the points. Reordering checks in a routine means renumbering its bits
    // here.
    const std::vector<RecordChecks> family = {
        {"e02dec", 6,
         [&](BadArgs b, ZorError *e) {
             Zor_2dSpline s = spline(b, 1, 2, 3, 4);
             double ff[2];
             e02dec(b[0] ? 0 : 2, b[5] ? out : g, g, ff, &s, e);
         }},
        {"e02dfc", 8,
         [&](BadArgs b, ZorError *e) {
             Zor_2dSpline s = spline(b, 0, 1, 4, 5);
             double ff[4];
             e02dfc(b[2] ? 0 : 2, b[3] ? 0 : 2, b[6] ? gbad : g, b[7] ? gbad : g, ff, &s, e);
         }},
        {"e01dac", 4,
         [&](BadArgs b, ZorError *e) {
             Zor_2dSpline s{};
             e01dac(b[0] ? 3 : 4, b[1] ? 3 : 4, b[2] ? gxbad : gx, b[3] ? gxbad : gx, f, &s, e);
             // When no bit is set the call succeeds and allocates. After an argument failure the
             // pointers are still null and there is nothing to free.
             free_spline(s);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
