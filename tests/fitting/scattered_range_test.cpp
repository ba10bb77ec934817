// The triangulation interpolant on data at the ends of the floating-point
// range and on nearly degenerate data: every set-up ends in bounded time,
// and a success always comes with finite gradients and values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "fitting/bounded_call.h"
#include "support/capture.h"
#include "zorvane/e01.h"

namespace {

using fitting_test::within_seconds;

struct Outcome {
    Integer code = -1;
    std::vector<double> grads;  // empty unless the set-up succeeded
    std::vector<double> values;
    Integer eval_code = -1;
};

// Sets up the triangulation interpolant on (x, y, f) within a time budget
// and, when that succeeds, evaluates it at the points (px, py).
Outcome set_up(const std::vector<double> &x, const std::vector<double> &y, const std::vector<double> &f,
               const std::vector<double> &px, const std::vector<double> &py, const std::string &what) {
    Outcome out;
    within_seconds(10, what.c_str(), [&] {
        zor::test::BoxCapture boxes;
        Zor_ScatComm comm{};
        ZorError fail{};
        fail.print = FALSE;
        const Integer m = static_cast<Integer>(x.size());
        e01sac(Zor_Triang, m, x.data(), y.data(), f.data(), &comm, nullptr, &fail);
        out.code = fail.code;
        if (fail.code == 0) {
            out.grads.assign(comm.grads, comm.grads + 2 * x.size());
            out.values.assign(px.size(), -7.0);
            ZorError ev{};
            ev.print = FALSE;
            e01sbc(&comm, static_cast<Integer>(px.size()), px.data(), py.data(), out.values.data(), &ev);
            out.eval_code = ev.code;
        }
        e01szc(&comm);
    });
    return out;
}

bool all_finite(const std::vector<double> &v) {
    for (double d : v)
        if (!std::isfinite(d)) return false;
    return true;
}

// Eight points in general position and the plane f = 1 + 2u + 3v on them.
const double kU[] = {0, 1, 2, 0.5, 1.5, 0.25, 0.875, 1.75};
const double kV[] = {0, 0.25, 0, 1, 1.25, 0.625, 0.375, 0.75};

}  // namespace

TEST(ScatteredRange, ScaledDataEndInTimeAndNeverSucceedWithNaN) {
    // Powers of two keep the points' shape exactly; the other factors
    // round. Inside the range the build must succeed with finite gradients
    // and values near the plane's (the gradient tolerance is absolute, so
    // far from scale 1 the values are those of fewer sweeps: within 0.2);
    // beyond it the set-up refuses the coordinates.
    const struct {
        double scale;
        Integer code;
    } cases[] = {
        {1.0, 0},           {0x1p-400, 0},       {0x1p400, 0},       {1e-140, 0},       {1e-120, 0},
        {1e-100, 0},        {1e100, 0},          {1e120, 0},         {1e150, 0},        {1e-160, ZE_BAD_PARAM},
        {1e-300, ZE_BAD_PARAM}, {4.9e-322, ZE_BAD_PARAM}, {1e160, ZE_BAD_PARAM}, {1e200, ZE_BAD_PARAM},
        {1e300, ZE_BAD_PARAM},  {-1e300, ZE_BAD_PARAM},   {0x1p1000, ZE_BAD_PARAM},
    };
    for (const auto &c : cases) {
        std::vector<double> x, y, f;
        for (int i = 0; i < 8; ++i) {
            x.push_back(kU[i] * c.scale);
            y.push_back(kV[i] * c.scale);
            f.push_back(1 + 2 * kU[i] + 3 * kV[i]);
        }
        const std::vector<double> px = {0.75 * c.scale, 1.25 * c.scale}, py = {0.5 * c.scale, 0.75 * c.scale};
        const Outcome o = set_up(x, y, f, px, py, "e01sac on scaled data");
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(o.code, c.code);
        if (o.code != 0) continue;
        EXPECT_TRUE(all_finite(o.grads));
        EXPECT_EQ(o.eval_code, 0);
        ASSERT_TRUE(all_finite(o.values));
        EXPECT_NEAR(o.values[0], 1 + 2 * 0.75 + 3 * 0.5, 0.2);
        EXPECT_NEAR(o.values[1], 1 + 2 * 1.25 + 3 * 0.75, 0.2);
    }
}

TEST(ScatteredRange, ScaledByAPowerOfTwoTheTriangulationIsTheSame) {
    // Inside the range a power-of-two scale changes no decision of the
    // build: the same lists at 2^-400, 1 and 2^400.
    std::vector<Integer> lists[3];
    const double scales[] = {0x1p-400, 1.0, 0x1p400};
    for (int s = 0; s < 3; ++s) {
        std::vector<double> x, y, f(8, 0.0);
        for (int i = 0; i < 8; ++i) x.push_back(kU[i] * scales[s]), y.push_back(kV[i] * scales[s]);
        within_seconds(10, "e01sac on scaled data", [&] {
            Zor_ScatComm comm{};
            ZorError fail{};
            fail.print = FALSE;
            e01sac(Zor_Triang, 8, x.data(), y.data(), f.data(), &comm, nullptr, &fail);
            ASSERT_EQ(fail.code, 0);
            lists[s].assign(comm.triang, comm.triang + 7 * 8);
            e01szc(&comm);
        });
    }
    EXPECT_EQ(lists[0], lists[1]);
    EXPECT_EQ(lists[2], lists[1]);
}

TEST(ScatteredRange, NearlyCollinearDataGiveFiniteValues) {
    // Seven points on y = 2x and one just off the line, at every place in
    // the order and on both sides: the block of the gradient estimate is
    // singular at some nodes, which then keep their estimate. The value at
    // the data point (3, 6) is its data value, and values along the line
    // stay finite.
    for (int place = 0; place <= 7; ++place)
        for (double ox : {-1.0, 0.5, 3.0, 3.5, 7.0})
            for (double off : {1e-7, -1e-7}) {
                std::vector<double> x, y, f;
                for (int i = 0; i < 7; ++i) x.push_back(i), y.push_back(2 * i), f.push_back(i * i + 1.0);
                x.insert(x.begin() + place, ox);
                y.insert(y.begin() + place, 2 * ox + off);
                f.insert(f.begin() + place, ox * ox + 1.0);
                const std::vector<double> px = {3.0, 1.5, 4.25}, py = {6.0, 3.0, 8.5};
                const Outcome o = set_up(x, y, f, px, py, "e01sac on nearly collinear data");
                SCOPED_TRACE(::testing::Message() << place << " " << ox << " " << off);
                ASSERT_EQ(o.code, 0);
                EXPECT_TRUE(all_finite(o.grads));
                ASSERT_TRUE(all_finite(o.values));
                EXPECT_NEAR(o.values[0], 10.0, 1e-6);
            }
}

TEST(ScatteredRange, DegenerateScalesAndFarPointsAreRefusedOrFinite) {
    // The nearly collinear set scaled far down, and the line with one far
    // point: refused where the arithmetic cannot resolve them, otherwise
    // evaluated everywhere. Nodes closer than the arithmetic resolves are
    // refused too.
    struct Case {
        std::vector<double> x, y;
        Integer code;
    };
    std::vector<Case> cases;
    Case tiny, far, farther, close;
    for (int i = 0; i < 7; ++i) {
        tiny.x.push_back(i * 1e-160), tiny.y.push_back(2 * i * 1e-160);
        far.x.push_back(i), far.y.push_back(2 * i);
    }
    tiny.x.push_back(3.5e-160), tiny.y.push_back(7.0000001e-160), tiny.code = ZE_BAD_PARAM;
    farther = far;
    far.x.push_back(1e140), far.y.push_back(-3e139), far.code = 0;
    farther.x.push_back(1e200), farther.y.push_back(-3e199), farther.code = ZE_BAD_PARAM;
    close.x = {0, 1e-200, 0, 1, 0.25};
    close.y = {0, 0, 1e-200, 1, 0.75};
    close.code = ZE_BAD_PARAM;
    for (const Case *c : {&tiny, &far, &farther, &close}) {
        const std::vector<double> f(c->x.size(), 1.5);
        // Two nodes, two points in the needles between the line and the far
        // node, and a point on the hull arc between two nodes of the line.
        const std::vector<double> px = {3.0, 1.0, 4.5, 1003.5, 2.5}, py = {6.0, 2.0, 6.7, -293.0, 5.0};
        const Outcome o = set_up(c->x, c->y, f, px, py, "e01sac on degenerate data");
        EXPECT_EQ(o.code, c->code) << c->x.back();
        if (o.code != 0) continue;
        EXPECT_TRUE(all_finite(o.grads));
        // Every point is placed, and the constant data come back to
        // rounding (inside a triangle the coordinates sum to one).
        EXPECT_EQ(o.eval_code, 0);
        for (std::size_t i = 0; i < px.size(); ++i) EXPECT_NEAR(o.values[i], 1.5, 4 * DBL_EPSILON * 1.5) << i;
    }
}

TEST(ScatteredRange, SwapTestBeyondTheRangeOfFourFoldProducts) {
    // The swap test multiplies four coordinate differences: on quadrilaterals
    // scaled by 2^±300 and beyond the products leave the range, and the
    // decision must be that of the same quadrilateral at scale 1 (small
    // integers, exact).
    const double qx[][4] = {{0, 4, 2, 2}, {0, 4, 1, 2}, {0, 10, 5, 6}, {0, 4, 3, 1}, {-3, 5, 0, 1}, {0, 8, 7, 1}};
    const double qy[][4] = {{0, 0, 1, -1}, {0, 0, 3, -1}, {0, 0, 1, -9}, {0, 0, 1, -3}, {0, 0, 2, -7}, {0, 0, 1, -1}};
    for (int q = 0; q < 6; ++q)
        for (double s : {0x1p300, 0x1p400, 0x1p480, 0x1p-300, 0x1p-400, 0x1p-480}) {
            double x[4], y[4];
            for (int i = 0; i < 4; ++i) x[i] = qx[q][i] * s, y[i] = qy[q][i] * s;
            // Diagonal 1-2 between node 3 (above) and node 4 (below).
            EXPECT_EQ(e01sat(3, 4, 1, 2, x, y), e01sat(3, 4, 1, 2, qx[q], qy[q])) << q << " " << s;
        }
}

TEST(ScatteredRange, NearlyCollinearSetsEvaluateAtTheirNodes) {
    // Nodes on a line up to the rounding of their ordinates: not collinear,
    // so the set-up succeeds and triangulates them into slivers whose
    // floating-point area is zero or wrong. Every node then evaluates to
    // its own value (at a vertex only its term is left; on a hull arc the
    // Hermite value at its end) with code 0, and points between the nodes
    // to finite values.
    struct Set {
        std::vector<double> x, y;
    };
    Set six, five, more;
    for (int k : {0, 1, 3, 4, 5, 2}) six.x.push_back(0.01 * k), six.y.push_back(3 * (0.01 * k) + 0.1);
    for (double x : {0.01, 0.07, 0.46, 0.97, 0.04}) five.x.push_back(x), five.y.push_back(3 * x - 1);
    for (double x : {0.45, 0.43, 0.85, 0.14, 0.62, 0.41}) more.x.push_back(x), more.y.push_back(3 * x - 1);
    const Set flat = {{0.16, 0.51, 0.415, 0.048}, {0.016, 0.051000000000000004, 0.0415, 0.0048000000000000004}};
    const std::vector<Set> sets = {six, five, more, flat};
    for (std::size_t n = 0; n < sets.size(); ++n) {
        const Set &s = sets[n];
        SCOPED_TRACE(n);
        std::vector<double> f;
        for (std::size_t i = 0; i < s.x.size(); ++i) f.push_back(1.0 + s.x[i] * s.x[i] - 0.5 * s.y[i]);
        const Outcome o = set_up(s.x, s.y, f, s.x, s.y, "e01sac on nearly collinear nodes");
        ASSERT_EQ(o.code, 0);
        EXPECT_TRUE(all_finite(o.grads));
        EXPECT_EQ(o.eval_code, 0);
        for (std::size_t i = 0; i < f.size(); ++i) {
            EXPECT_NEAR(o.values[i], f[i], 4 * DBL_EPSILON * std::fabs(f[i])) << i;
        }
        std::vector<double> px, py;
        for (std::size_t i = 0; i + 1 < s.x.size(); ++i)
            px.push_back((s.x[i] + s.x[i + 1]) / 2), py.push_back((s.y[i] + s.y[i + 1]) / 2);
        const Outcome between = set_up(s.x, s.y, f, px, py, "e01sbc between nearly collinear nodes");
        EXPECT_TRUE(between.eval_code == 0 || between.eval_code == ZW_VALUE_EXTRAPOLATED) << between.eval_code;
        EXPECT_TRUE(all_finite(between.values));
    }
}
