// The triangulation interpolant on data at the ends of the floating-point
// range and on nearly degenerate data: every set-up ends in bounded time,
// and a success always comes with finite gradients and values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "fitting/bounded_call.h"
#include "fitting/scattered_nodes.h"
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

// The same data with the coordinates scaled by 2^kx and the values by 2^kf,
// separately and together, across the whole range the set-up accepts: the
// gradients are the unit ones times 2^(kf - kx) and the interpolant the
// unit one times 2^kf, bit for bit. The gradient sweeps' terms, value
// differences over cubed arc lengths, left the range long before the data
// did: coordinates at 2^-340 made the cubes subnormal and the quotients
// overflow, and the nodes kept gradients 0 with success (at the centre of
// the grid below 0.773 or 0.778 for 0.743); values at 2^450 with
// coordinates at 2^-450, or at 2^-900 with coordinates at 2^200, the same.
// Where the gradients themselves would lie beyond the normal numbers the
// set-up refuses the values.
TEST(ScatteredRange, ScaledToTheEndsOfTheRangeTheInterpolantScalesExactly) {
    // (x^2 + y)/2 has the range of its coordinates, so its gradients are
    // of unit scale: on the 4 by 4 grid of the unit square, and on a 12 by
    // 12 grid of it with each point moved at random by up to 0.3 of the
    // spacing (its arcs at least 0.03 long).
    std::vector<double> gx, gy, rx, ry;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) gx.push_back(i / 3.0), gy.push_back(j / 3.0);
    std::mt19937_64 g(300);
    auto jitter = [&] { return (static_cast<double>(g() >> 11) * 0x1p-53 - 0.5) * 0.6; };
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) rx.push_back((i + jitter()) / 11), ry.push_back((j + jitter()) / 11);
    std::vector<double> px, py;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) px.push_back(0.1 + i * (0.8 / 6)), py.push_back(0.1 + j * (0.8 / 6));
    px.push_back(0.5), py.push_back(0.5);
    // Exact while the gradients and the evaluation's terms stay normal
    // numbers; values at 2^-1017 keep them within a few units in the last
    // place (a gradient of 2^-5 there is subnormal).
    const struct {
        int kx, kf;
        Integer code;
        bool exact = true;
    } cases[] = {
        {-498, 0, 0},    {-450, 0, 0},     {-345, 0, 0},     {-340, 0, 0},       {-330, 0, 0},
        {-300, 0, 0},    {-5, 0, 0},       {5, 0, 0},        {300, 0, 0},        {345, 0, 0},
        {400, 0, 0},     {499, 0, 0},      {500, 0, 0},      {0, -1017, 0, false}, {0, -960, 0},       {0, -900, 0},
        {0, -500, 0},    {0, 500, 0},      {0, 900, 0},      {0, 1022, 0},       {-450, -450, 0},
        {-450, 450, 0},  {450, -450, 0},   {200, -800, 0},   {-498, 520, 0},     {-200, -1000, 0, false}, {400, -560, 0},     {500, 500, 0},
        {-300, 700, 0},  {-340, -340, 0},  {200, -900, ZE_BAD_PARAM},            {-400, 1000, ZE_BAD_PARAM},
        {0, -1030, ZE_BAD_PARAM},          {500, -600, ZE_BAD_PARAM},            {-498, 600, ZE_BAD_PARAM},
    };
    const struct {
        const char *name;
        const std::vector<double> &x, &y;
        int lowest, highest;  // the kx whose arcs are at least 2^-500 and coordinates at most 2^500
    } sets[] = {{"4 by 4 grid", gx, gy, -498, 500}, {"12 by 12 moved grid", rx, ry, -494, 499}};
    for (const auto &set : sets) {
        std::vector<double> f;
        for (std::size_t i = 0; i < set.x.size(); ++i) f.push_back((set.x[i] * set.x[i] + set.y[i]) / 2);
        const Outcome unit = set_up(set.x, set.y, f, px, py, "e01sac at unit scale");
        ASSERT_EQ(unit.code, 0) << set.name;
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << set.name << ", coordinates 2^" << c.kx << ", values 2^" << c.kf);
            std::vector<double> x = set.x, y = set.y, sf = f, sx = px, sy = py;
            for (std::size_t i = 0; i < x.size(); ++i) {
                x[i] = std::ldexp(x[i], c.kx), y[i] = std::ldexp(y[i], c.kx);
                sf[i] = std::ldexp(sf[i], c.kf);
            }
            for (std::size_t i = 0; i < px.size(); ++i) sx[i] = std::ldexp(px[i], c.kx), sy[i] = std::ldexp(py[i], c.kx);
            const Outcome o = set_up(x, y, sf, sx, sy, "e01sac on scaled data");
            const Integer code = c.kx < set.lowest || c.kx > set.highest ? ZE_BAD_PARAM : c.code;
            EXPECT_EQ(o.code, code);
            if (o.code != 0 || code != 0) continue;
            EXPECT_EQ(o.eval_code, unit.eval_code);
            int off = 0, zeros = 0;
            for (std::size_t i = 0; i < o.grads.size(); ++i) {
                const double want = std::ldexp(unit.grads[i], c.kf - c.kx);
                off += c.exact ? o.grads[i] != want : !(std::fabs(o.grads[i] - want) <= 0x1p-1070);
                zeros += o.grads[i] == 0.0 && unit.grads[i] != 0.0;
            }
            EXPECT_EQ(off, 0) << "gradients not scaled (" << zeros << " zero)";
            off = 0;
            for (std::size_t i = 0; i < px.size(); ++i) {
                const double want = std::ldexp(unit.values[i], c.kf);
                off += c.exact ? o.values[i] != want : !(std::fabs(o.values[i] - want) <= 1e-14 * std::fabs(want));
            }
            EXPECT_EQ(off, 0) << "values not scaled; at the centre " << std::ldexp(o.values.back(), -c.kf) << " for "
                              << unit.values.back();
        }
    }
}

// Values whose jump over a short arc makes a gradient beyond DBL_MAX,
// though the gradients' scale (the range of the values over that of the
// coordinates) is within the range: refused, never an infinite gradient.
TEST(ScatteredRange, GradientsPastTheRangeAreRefused) {
    std::vector<double> x, y, f;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) x.push_back(i / 3.0), y.push_back(j / 3.0), f.push_back(0.0);
    x.push_back(1 / 3.0), y.push_back(1 / 3.0 + 0x1p-20), f.push_back(0x1p1022);
    const std::vector<double> p = {0.5};
    EXPECT_EQ(set_up(x, y, f, p, p, "e01sac with a steep jump").code, ZE_BAD_PARAM);
    // The same jump a little lower is representable.
    f.back() = 0x1p990;
    const Outcome o = set_up(x, y, f, p, p, "e01sac with a lower jump");
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(all_finite(o.grads));
    EXPECT_TRUE(all_finite(o.values));
}

// The scale of the gradients, 2^s with s the power of two nearest to the
// range of f less that nearest to the larger range of x and y, must lie in
// the normal numbers: -1022 <= s <= 1023. The plane (x + y)/2 on the 4 by 4
// grid of the unit square has s = 0 and gradients near 1/2 (estimates, a
// little off), so its coordinates times 2^kx and values times 2^kf give
// s = kf - kx and gradients near 2^(kf - kx - 1), finite even at s = 1024:
// the refusal there is the scale's, not an overflow's.
TEST(ScatteredRange, GradientScalesAtBothEndsOfTheNormalNumbers) {
    std::vector<double> x, y, f;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) x.push_back(i / 3.0), y.push_back(j / 3.0), f.push_back((i / 3.0 + j / 3.0) / 2);
    const std::vector<double> p = {0.5};
    const Outcome unit = set_up(x, y, f, p, p, "e01sac at unit scale");
    ASSERT_EQ(unit.code, 0);
    const struct {
        int kx, kf;
        Integer code;
    } cases[] = {
        {0, 1023, 0},  {-1, 1023, ZE_BAD_PARAM},  {-2, 1023, ZE_BAD_PARAM},
        {1, -1021, 0}, {1, -1022, ZE_BAD_PARAM},  {2, -1022, ZE_BAD_PARAM},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "coordinates 2^" << c.kx << ", values 2^" << c.kf);
        std::vector<double> sx = x, sy = y, sf = f;
        for (std::size_t i = 0; i < x.size(); ++i)
            sx[i] = std::ldexp(x[i], c.kx), sy[i] = std::ldexp(y[i], c.kx), sf[i] = std::ldexp(f[i], c.kf);
        Zor_ScatComm comm{};
        ZorError fail{};
        fail.print = FALSE;
        e01sac(Zor_Triang, 16, sx.data(), sy.data(), sf.data(), &comm, nullptr, &fail);
        EXPECT_EQ(fail.code, c.code) << fail.message;
        if (c.code != 0) {
            EXPECT_NE(std::string(fail.message).find("parameter f had"), std::string::npos) << fail.message;
            EXPECT_EQ(comm.allocated, FALSE) << "refused before the allocation";
            EXPECT_EQ(comm.grads, nullptr);
            continue;
        }
        // Accepted: the unit gradients scaled, exactly while they are
        // normal, within a few units of the subnormals' spacing below.
        for (std::size_t i = 0; i < 32; ++i) {
            const double want = std::ldexp(unit.grads[i], c.kf - c.kx);
            if (std::fabs(want) >= DBL_MIN) {
                EXPECT_EQ(comm.grads[i], want) << i;
            } else {
                EXPECT_NEAR(comm.grads[i], want, 0x1p-1070) << i;
            }
        }
        e01szc(&comm);
    }
}

// The range of values whose difference overflows is formed from halves and
// is twice theirs: -1.5e308 to 1.5e308 spans 3e308, nearest to 2^1025,
// as the same values times 2^-8 (2^1017) say. On coordinates spanning 2
// (2^1) the gradients' scale is then 2^1024, past the normal numbers:
// refused, although each gradient (7.5e307) would be finite.
TEST(ScatteredRange, RangesPastTheLargestDoubleCountFromTheirHalves) {
    using zor::fitting::range_power;
    const double v[] = {-1.5e308, 0.0, 1.5e308}, w[] = {-1.5e308 / 256, 0.0, 1.5e308 / 256};
    EXPECT_EQ(range_power(3, w), 1017);
    EXPECT_EQ(range_power(3, v), range_power(3, w) + 8);
    const double top[] = {-DBL_MAX, DBL_MAX}, low[] = {-DBL_MAX / 4, DBL_MAX / 4};
    EXPECT_EQ(range_power(2, top), range_power(2, low) + 2);
    EXPECT_EQ(range_power(2, top), 1025);

    std::vector<double> x, y, f;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const double u = i * (2 / 3.0), t = j * (2 / 3.0);
            x.push_back(u), y.push_back(t), f.push_back(1.5e308 * ((u + t) / 2 - 1));
        }
    ASSERT_EQ(f.front(), -1.5e308);
    ASSERT_EQ(f.back(), 1.5e308);
    const std::vector<double> p = {1.0};
    EXPECT_EQ(set_up(x, y, f, p, p, "e01sac on values spanning 3e308").code, ZE_BAD_PARAM);
    // Spanning half as much they are taken, and scale exactly.
    std::vector<double> h = f, unit = f;
    for (std::size_t i = 0; i < f.size(); ++i) h[i] = f[i] / 2, unit[i] = std::ldexp(f[i], -1024);
    const Outcome half = set_up(x, y, h, p, p, "e01sac on values spanning 1.5e308");
    const Outcome small = set_up(x, y, unit, p, p, "e01sac on those values times 2^-1023");
    ASSERT_EQ(half.code, 0);
    ASSERT_EQ(small.code, 0);
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(half.grads[i], std::ldexp(small.grads[i], 1023)) << i;
}

// The gradient sweeps of data far from unit scale run in units of their
// own; a coincident pair of neighbours ends them early (ier 3), and the
// estimates made before it come back in the caller's units: those of the
// same data at unit scale times 2^(kf - kx), bit for bit, with coordinates
// at 2^-300 (so the sweeps' units differ) and at 1.
TEST(ScatteredRange, CoincidentNeighboursEndTheSweepsInTheCallersUnits) {
    const std::vector<double> x0 = {0.0, 2.0, 1.0, 1.0, 3.0, 2.5}, y0 = {0.0, 0.0, 2.0, 0.75, 2.0, 0.5};
    const Integer m = 6;
    std::vector<Integer> adj(6 * m), end(m);
    Integer ier = -1;
    e01say(m, x0.data(), y0.data(), adj.data(), end.data(), &ier);
    ASSERT_EQ(ier, 0);
    // Node 6 moved onto node 4, a neighbour of it, after the build.
    Integer p = end[4] + 1;
    bool neighbours = false;
    for (; p <= end[5]; ++p) neighbours = neighbours || adj[p - 1] == 4;
    ASSERT_TRUE(neighbours);
    std::vector<double> x = x0, y = y0;
    x[5] = x[3], y[5] = y[3];
    std::vector<double> f;
    for (Integer i = 0; i < m; ++i) f.push_back(x[i] * x[i] - y[i] + 0.5);
    const std::vector<double> start = {0.5, -0.25, 1.0, 0.75, -1.5, 2.0, 0.125, -0.5, 1.25, 0.0, 3.0, -2.0};
    std::vector<double> unit = start;
    Integer nit = 6, i1 = 0, i2 = 0;
    e01saz(m, x.data(), y.data(), f.data(), adj.data(), end.data(), 0.01, &nit, unit.data(), &i1, &i2, &ier);
    ASSERT_EQ(ier, 3);
    const Integer u1 = i1, u2 = i2;
    EXPECT_NE(unit, start) << "the nodes before the pair moved";
    for (const auto &[kx, kf] : {std::pair{-300, 0}, std::pair{-300, 40}, std::pair{0, 300}, std::pair{200, -200}}) {
        SCOPED_TRACE(testing::Message() << "coordinates 2^" << kx << ", values 2^" << kf);
        std::vector<double> sx = x, sy = y, sf = f, g = start;
        for (Integer i = 0; i < m; ++i) sx[i] = std::ldexp(x[i], kx), sy[i] = std::ldexp(y[i], kx), sf[i] = std::ldexp(f[i], kf);
        for (double &v : g) v = std::ldexp(v, kf - kx);
        nit = 6;
        e01saz(m, sx.data(), sy.data(), sf.data(), adj.data(), end.data(), std::ldexp(0.01, kf - kx), &nit, g.data(),
               &i1, &i2, &ier);
        EXPECT_EQ(ier, 3);
        EXPECT_EQ(i1, u1);
        EXPECT_EQ(i2, u2);
        for (std::size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i], std::ldexp(unit[i], kf - kx)) << i;
    }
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
