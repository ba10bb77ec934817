// Scattered points in panel order: the interval search (e02zaz), the chains
// of points per panel (e02zac) and evaluation in panel order (e02dbc).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "zorvane/e02.h"

using zor::test::BadArgs;
using zor::test::Recorder;
using zor::test::RecordChecks;

namespace {

// Checks how scattered points are sorted into the panels of a bicubic spline and evaluated panel
// by panel. One search turns a coordinate into an interval number, the sort links the points of
// each panel into a chain, and the evaluator walks those chains. In the array point, entries 0 to
// m-1 hold each point's successor and entry m+k-1 holds the head of panel k; numbers are 1-based
// and 0 ends a chain. The tests compare chains with hand-made ones, values with the point
// evaluator and a table, and then feed in bad chains and arguments.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The spline of the bicubic reference table: nx = 12 with a double interior
// knot at 0.2 (so x interval 3 of 5 is empty), ny = 10.
struct Reference {
    std::vector<double> lamda, mu, c;
    std::vector<double> x, y, f;
    Zor_2dSpline s{};
};

const Reference &reference() {
    static const Reference ref = [] {
        Reference r;
        for (const auto &row : zor::test::read_reference_table("bicubic_spline_reference.txt")) {
            if (row.text(0) == "spline") {
                std::vector<double> v;
                // Column 0 is the row's kind and column 1 the array's name, so the numbers start
                // at column 2.
                for (std::size_t i = 2; i < row.size(); ++i) v.push_back(row.real(i));
                if (row.text(1) == "lamda") r.lamda = v;
                if (row.text(1) == "mu") r.mu = v;
                if (row.text(1) == "c") r.c = v;
            } else if (row.text(0) == "point") {
                r.x.push_back(row.real(1));
                r.y.push_back(row.real(2));
                r.f.push_back(row.real(3));
            }
        }
        return r;
    }();
    return ref;
}

// The spline only borrows r's arrays, so r must outlive it. The casts are there because the struct
// holds non-const pointers; the data are shared by the tests and must not be changed through them.
Zor_2dSpline spline_of(const Reference &r) {
    Zor_2dSpline s{};
    s.nx = static_cast<Integer>(r.lamda.size());
    s.ny = static_cast<Integer>(r.mu.size());
    s.lamda = const_cast<double *>(r.lamda.data());
    s.mu = const_cast<double *>(r.mu.data());
    s.c = const_cast<double *>(r.c.data());
    return s;
}

// Scales the comparison of the two evaluators: B-splines are non-negative and sum to 1 inside the
// rectangle, so no value there exceeds the largest coefficient in size.
double largest_coefficient(const Reference &r) {
    double big = 0.0;
    for (double v : r.c) big = std::max(big, std::fabs(v));
    return big;
}

TEST(PanelOrder, IntervalSearchTakesTheNonEmptyIntervalOnTheRight) {
    const auto &r = reference();
    ASSERT_EQ(r.lamda.size(), 12u);
    ASSERT_EQ(r.mu.size(), 10u);
    // lamda: -1 (x4), -0.3, 0.2, 0.2, 0.9, 1.5 (x4); mu: 0 (x4), 0.5, 1.25, 2 (x4).
    const struct {
        // With 12 knots there are 12 - 7 = 5 intervals: [-1, -0.3], [-0.3, 0.2], the empty [0.2,
        // 0.2], [0.2, 0.9] and [0.9, 1.5]. So 0.2 belongs to 4, not 3. Values beyond the ends go
        // to the first or last interval, the upper end 1.5 stays in 5, and NaN goes to 1.
        bool x;
        double v;
        Integer want;
    } cases[] = {
        {true, -1.0, 1}, {true, -0.31, 1}, {true, -0.3, 2}, {true, 0.19, 2}, {true, 0.2, 4},
        {true, 0.5, 4},  {true, 0.9, 5},   {true, 1.5, 5},  {true, 7.0, 5},  {true, -9.0, 1},
        {true, kNaN, 1}, {false, 0.0, 1},  {false, 0.5, 2}, {false, 1.0, 2}, {false, 1.25, 3},
        {false, 2.0, 3}, {false, 3.0, 3},
    };
    for (const auto &c : cases) {
        const auto &t = c.x ? r.lamda : r.mu;
        EXPECT_EQ(e02zaz(static_cast<Integer>(t.size()), t.data(), c.v), c.want)
            << (c.x ? "x " : "y ") << c.v;
    }
    // Eight knots leave one interval, so even 5.0, far beyond the end, must give 1.
    const double eight[] = {0, 0, 0, 0, 1, 1, 1, 1};
    EXPECT_EQ(e02zaz(8, eight, 5.0), 1);
}

TEST(PanelOrder, ChainsMatchHandSortedPanels) {
    const auto &r = reference();
    // Panels k = (px-1)*3 + py; see the interval cases above.
    const std::vector<double> x = {-0.5, 1.0, 0.2, -0.9, 1.5, -3.0, 0.0};
    // Point 7 at (0.0, 1.25) lies in x interval 2 and y interval 3, so its panel is (2-1)*3 + 3 =
    // 6. Point 6 at (-3.0, -1.0) is pulled into the first interval both ways, so it joins panel 1.
    const std::vector<double> y = {0.1, 1.9, 0.5, 0.3, 2.0, -1.0, 1.25};
    // Point 1, 4, 6 (outside) in panel 1; 7 in panel 6; 3 in panel 11; 2, 5 in panel 15.
    const Integer m = 7, npan = 15;
    // The -7 is neither a valid link nor an end mark, so the comparison of whole arrays also
    // proves that the routine writes every entry, those of empty panels included.
    std::vector<Integer> point(m + npan, -7), last(npan, -7);
    std::vector<Integer> want_point(m + npan, 0), want_last(npan);
    // Panel 1 reads 1, 4, 6 and panel 15 reads 2, 5: points keep their input order within a chain.
    want_point[0] = 4, want_point[3] = 6, want_point[1] = 5;
    want_point[m + 0] = 1, want_point[m + 5] = 7, want_point[m + 10] = 3, want_point[m + 14] = 2;
    // For an empty panel, last names the 1-based position of that panel's own head slot. Panel 2
    // gives 7 + 2 = 9, which is point[8], so appending through last works the same for empty and
    // filled panels.
    for (Integer k = 1; k <= npan; ++k) want_last[k - 1] = m + k;
    want_last[0] = 6, want_last[5] = 7, want_last[10] = 3, want_last[14] = 5;
    Recorder rec;
    e02zac(12, 10, r.lamda.data(), r.mu.data(), m, x.data(), y.data(), point.data(), last.data(),
           rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, 0);
    EXPECT_EQ(rec.calls()[0].routine, "e02zac");
    EXPECT_EQ(point, want_point);
    EXPECT_EQ(last, want_last);

    // One panel: the chain is the input order.
    const double k8[] = {0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<Integer> p1(4 + 1), l1(1);
    ZorError err{};
    e02zac(8, 8, k8, k8, 4, x.data(), y.data(), p1.data(), l1.data(), &err);
    ASSERT_EQ(err.code, 0);
    // The links run 1, 2, 3, 4 and stop at 0; the final entry is the head of the only panel.
    EXPECT_EQ(p1, (std::vector<Integer>{2, 3, 4, 0, 1}));
    EXPECT_EQ(l1[0], 4);
}

TEST(PanelOrder, EvaluationAgreesWithThePointEvaluatorAndTheReference) {
    const auto &r = reference();
    Zor_2dSpline s = spline_of(r);
    const Integer m = static_cast<Integer>(r.x.size());
    ASSERT_GT(m, 50);
    // The 15 head slots are the 5 x intervals times the 3 y intervals of the reference spline.
    std::vector<Integer> point(m + 15), last(15);
    ZorError err{};
    e02zac(s.nx, s.ny, s.lamda, s.mu, m, r.x.data(), r.y.data(), point.data(), last.data(), &err);
    ASSERT_EQ(err.code, 0);
    std::vector<double> ff(m, kNaN), fe(m, kNaN);
    Recorder rec;
    e02dbc(m, r.x.data(), r.y.data(), ff.data(), point.data(), &s, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, 0);
    EXPECT_EQ(rec.calls()[0].routine, "e02dbc");
    // This evaluator takes no chains, so agreement also shows that panel-order results land at
    // each point's input index.
    e02dec(m, r.x.data(), r.y.data(), fe.data(), &s, &err);
    ASSERT_EQ(err.code, 0);
    const double tol = 1e-14 * largest_coefficient(r);
    for (Integer i = 0; i < m; ++i) {
        EXPECT_NEAR(ff[i], fe[i], tol) << "x " << r.x[i] << " y " << r.y[i];
        EXPECT_NEAR(ff[i], r.f[i], 1e-13) << "x " << r.x[i] << " y " << r.y[i];
    }
}

// One point listed alone in panel k of the reference spline (15 panels).
std::vector<Integer> alone_in(Integer k) {
    // With m = 1 the only link is point[0], left at 0 to end the chain, and the heads start at
    // point[1]; k = 4 therefore sets point[4].
    std::vector<Integer> point(1 + 15, 0);
    point[1 + k - 1] = 1;
    return point;
}

TEST(PanelOrder, PanelTestAcceptsAKnotOnlyInThePanelOnItsRight) {
    const auto &r = reference();
    Zor_2dSpline s = spline_of(r);
    // Panel k is (px-1)*3 + py. For x = 0.2, y = 0.1 the intervals are 4 and 1, so only 10 is
    // right; 7 would be the empty x interval 3 and 4 the interval 2 before it. For x = 0.9, y =
    // 1.0 the right panel is 14, and 11 is its neighbour on the left.
    const struct {
        double x, y;
        Integer k;
        bool ok;
    } cases[] = {
        {-0.3, 0.1, 4, true},    // interior knot, panel on the right
        {-0.3, 0.1, 1, false},   // ... listed on the left
        {0.2, 0.1, 10, true},    // double knot: the interval after the empty one
        {0.2, 0.1, 7, false},    // the empty interval
        {0.2, 0.1, 4, false},    // the interval before it
        {0.9, 1.0, 11, false},   // upper edge of an inner interval
        {1.5, 2.0, 15, true},    // upper corner in the last panel
        {1.5, 1.25, 15, true},   // interior y knot goes up
        {1.5, 1.25, 14, false},  // ... not down
        {-0.5, 0.1, 2, false},   // wrong y interval
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " y " + std::to_string(c.y) + " panel " +
                     std::to_string(c.k));
        const std::vector<Integer> point = alone_in(c.k);
        double ff = -1234.5, fe = kNaN;
        Recorder rec;
        e02dbc(1, &c.x, &c.y, &ff, point.data(), &s, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        if (c.ok) {
            EXPECT_EQ(rec.calls()[0].code, 0);
            ZorError err{};
            e02dec(1, &c.x, &c.y, &fe, &s, &err);
            EXPECT_NEAR(ff, fe, 1e-14 * largest_coefficient(r));
        } else {
            EXPECT_EQ(rec.calls()[0].code, ZE_PANEL_ORDER);
            EXPECT_NE(rec.calls()[0].text.find("array point must be in panel order"), std::string::npos)
                << rec.calls()[0].text;
            // A refused point keeps the marker value: its panel is tested before its result is
            // written.
            EXPECT_EQ(ff, -1234.5);
        }
    }
}

TEST(PanelOrder, MalformedChainsAreRefusedWithoutReadingOutside) {
    const auto &r = reference();
    Zor_2dSpline s = spline_of(r);
    // Three points of panel 1 (heads at point[3..17]).
    const double x[] = {-0.5, -0.9, -0.7}, y[] = {0.1, 0.3, 0.2};
    double fe[3];
    ZorError err{};
    e02dec(3, x, y, fe, &s, &err);
    ASSERT_EQ(err.code, 0);
    // Refusal is not all or nothing: values computed before the bad entry stay written. With links
    // {2, 9, 0} and head 1, points 1 and 2 are evaluated, then 9 exceeds m = 3 and the walk stops.
    // In {2, 3, 2} all three are done before 2 comes round again. Leaving a point out is allowed;
    // its value is simply not touched.
    const struct {
        const char *what;
        std::vector<Integer> links;  // point[0..2]
        Integer head1, head2;        // heads of panels 1 and 2
        bool ok;
        std::vector<bool> done;      // points whose value is written
    } cases[] = {
        {"head above m", {0, 0, 0}, 4, 0, false, {false, false, false}},
        {"negative head", {0, 0, 0}, -1, 0, false, {false, false, false}},
        {"link above m", {2, 9, 0}, 1, 0, false, {true, true, false}},
        {"negative link", {-3, 0, 0}, 1, 0, false, {true, false, false}},
        {"cycle back to the head", {2, 1, 0}, 1, 0, false, {true, true, false}},
        {"cycle in the tail", {2, 3, 2}, 1, 0, false, {true, true, true}},
        {"a point listed in two chains", {0, 3, 0}, 1, 1, false, {true, false, false}},
        {"more than m entries", {2, 3, 1}, 1, 0, false, {true, true, true}},
        {"a point left out", {3, 0, 0}, 1, 0, true, {true, false, true}},
        {"no point at all", {0, 0, 0}, 0, 0, true, {false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Integer> point(3 + 15, 0);
        std::copy(c.links.begin(), c.links.end(), point.begin());
        point[3] = c.head1;
        point[4] = c.head2;
        // Different start values per point, so the check below also tells which entry was left
        // alone.
        double ff[3] = {-1.0, -2.0, -3.0};
        Recorder rec;
        e02dbc(3, x, y, ff, point.data(), &s, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, c.ok ? 0 : ZE_PANEL_ORDER);
        for (int i = 0; i < 3; ++i) {
            if (c.done[i])
                EXPECT_NEAR(ff[i], fe[i], 1e-13) << i;
            else
                EXPECT_EQ(ff[i], -1.0 - i) << i;
        }
    }
}

TEST(PanelOrder, ArgumentReports) {
    const auto &r = reference();
    Zor_2dSpline s = spline_of(r);
    const double x[] = {0.0, 9.0}, y[] = {1.0, 1.0};
    // All chains are empty, yet the outside point must still be reported: the rectangle test
    // covers every point given, not just those listed.
    std::vector<Integer> point(2 + 15, 0);
    // e02dbc: which point is outside, with its coordinates named; ff untouched.
    double ff[2] = {-1.0, -1.0};
    Recorder rec;
    e02dbc(2, x, y, ff, point.data(), &s, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].code, ZE_POINT_OUTSIDE_RECT);
    // The report counts points from 0, unlike the chains, so the second point appears as x[1].
    EXPECT_NE(rec.calls()[0].text.find("x[1]"), std::string::npos) << rec.calls()[0].text;
    EXPECT_EQ(ff[0], -1.0);
    // A NaN coordinate is outside.
    const double xn[] = {0.0, kNaN};
    Recorder nan;
    e02dbc(2, xn, y, ff, point.data(), &s, nan.fail());
    EXPECT_EQ(nan.record().code, ZE_POINT_OUTSIDE_RECT);
    // Four equal end knots pass, five fail, in either direction.
    const double four[] = {0, 0, 0, 0, 1, 1, 1, 1}, five[] = {0, 0, 0, 0, 0, 1, 1, 1, 1};
    // Zeros make the accepted case evaluate to exactly 0. Twenty entries suffice for the largest
    // case, (9-4)*(8-4).
    const double cc[20] = {};
    const double px[] = {0.5}, py[] = {0.5};
    // One point in one panel: its link, then the head.
    Integer p1[2] = {0, 1};
    // Round 0 has four equal knots at each end in both directions, round 1 puts the fifth into
    // lamda and round 2 into mu.
    for (int which = 0; which < 3; ++which) {
        Zor_2dSpline t{};
        t.nx = which == 1 ? 9 : 8;
        t.ny = which == 2 ? 9 : 8;
        t.lamda = const_cast<double *>(which == 1 ? five : four);
        t.mu = const_cast<double *>(which == 2 ? five : four);
        t.c = const_cast<double *>(cc);
        double v = -1.0;
        Recorder rk;
        e02dbc(1, px, py, &v, p1, &t, rk.fail());
        ASSERT_EQ(rk.calls().size(), 1u);
        if (which == 0) {
            EXPECT_EQ(rk.calls()[0].code, 0);
            EXPECT_EQ(v, 0.0);
        } else {
            EXPECT_EQ(rk.calls()[0].code, ZE_KNOTS_COINCIDE);
            EXPECT_NE(rk.calls()[0].text.find(which == 1 ? "spline.lamda" : "spline.mu"),
                      std::string::npos);
        }
    }
    // e02zac: with nx = 9 no knot order is checked; outside points are not reported.
    const double nine[] = {0, 0, 0, 0, 5, 1, 1, 1, 1};
    // Nine knots each way make 2*2 = 4 panels, and m = 2 links come before their heads. The lone
    // interior knot 5 lies above the end knots at 1 and is still accepted.
    Integer pz[2 + 4], lz[4];
    Recorder rz;
    e02zac(9, 9, nine, nine, 2, x, y, pz, lz, rz.fail());
    EXPECT_EQ(rz.record().code, 0);
    // Equal interior knots pass its check; m = 0 names m and 0.
    const double ten[] = {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1};
    // Ten knots each way make 3*3 = 9 panels.
    Integer pt[2 + 9], lt[9];
    Recorder re;
    e02zac(10, 10, ten, ten, 2, x, y, pt, lt, re.fail());
    EXPECT_EQ(re.record().code, 0);
    Recorder rm;
    e02zac(10, 10, ten, ten, 0, x, y, pt, lt, rm.fail());
    EXPECT_EQ(rm.record().code, ZE_INT_ARG_LE);
    EXPECT_NE(rm.calls()[0].text.find("m must not be less than or equal to 0"), std::string::npos)
        << rm.calls()[0].text;
}

TEST(PanelOrder, CheckOrder) {
    // Ten knots; the bad ones decrease between two interior knots, the
    // coincident ones hold five equal knots in order.
    static const double L[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    static const double Ldec[] = {0, 0, 0, 0, 2, 1, 3, 3, 3, 3};
    static const double Lco[] = {0, 0, 0, 0, 0, 1, 3, 3, 3, 3};
    static const double g[] = {0.5, 0.5}, out[] = {5.0, 0.5};
    // Each lambda turns flag b[i] into one particular fault, and the number beside the name is how
    // many flags it reads. The faults must be independent enough to be combined in one call.
    const std::vector<RecordChecks> family = {
        {"e02zac", 5,
         [&](BadArgs b, ZorError *e) {
             // Seven knots are one short of the eight that a single interval needs. The output
             // arrays are null, so this call only suits flag sets with at least one fault, refused
             // before a chain is built.
             e02zac(b[3] ? 7 : 10, b[4] ? 7 : 10, b[0] ? Ldec : L, b[1] ? Ldec : L, b[2] ? 0 : 2, g,
                    g, nullptr, nullptr, e);
         }},
        {"e02dbc", 8,
         [&](BadArgs b, ZorError *e) {
             Zor_2dSpline s{};
             s.nx = b[1] ? 7 : 10;
             s.ny = b[2] ? 7 : 10;
             // One array cannot show both knot faults: the decreasing knots win, so b[5] has an
             // effect only while b[3] is clear. The same holds for mu with b[6] and b[4].
             s.lamda = const_cast<double *>(b[3] ? Ldec : b[5] ? Lco : L);
             s.mu = const_cast<double *>(b[4] ? Ldec : b[6] ? Lco : L);
             double ff[2];
             // The first x in out is 5, beyond the last knot 3, while g lies inside.
             e02dbc(b[0] ? 0 : 2, b[7] ? out : g, g, ff, nullptr, &s, e);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
