// The triangulation's predicates (fitting/exact_predicates.h): orientation,
// the sign of a dot product and the swap test, against the test's own exact
// integer arithmetic (exact_geometry.h) on families of points where
// floating point gets signs wrong: points a rounding away from a common line
// or circle, at unit scale, spaced 1e-200, subnormal and near the top of
// the range, and coordinates drawn from values of every size.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "exact_geometry.h"
#include "fitting/exact_predicates.h"
#include "zorvane/e01.h"

namespace {

using fitting_test::Exact;
using fitting_test::exact_incircle;
using fitting_test::exact_integer;
using fitting_test::exact_orient;

std::uint64_t g_state = 77;
double unit() {
    g_state = g_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(g_state >> 11) * 0x1.0p-53;
}
int pick(int n) { return static_cast<int>(unit() * n); }

// (b - a).(c - a), exactly.
int exact_dot(double ax, double ay, double bx, double by, double cx, double cy) {
    const int e = fitting_test::common_exponent({ax, ay, bx, by, cx, cy});
    const Exact xa = exact_integer(ax, e), ya = exact_integer(ay, e);
    return ((exact_integer(bx, e) - xa) * (exact_integer(cx, e) - xa) +
            (exact_integer(by, e) - ya) * (exact_integer(cy, e) - ya))
        .sign;
}

// The swap rule on exact values: with the vectors from in1 and in2 to io1
// and io2, both dot products >= 0: 0; both < 0: 1; otherwise 1 when
// sin1 cos2 + cos1 sin2 < 0. Order in x, y: in1, in2, io1, io2.
Integer exact_swap(const double x[4], const double y[4]) {
    const int e = fitting_test::common_exponent({x[0], x[1], x[2], x[3], y[0], y[1], y[2], y[3]});
    Exact X[4], Y[4];
    for (int i = 0; i < 4; ++i) X[i] = exact_integer(x[i], e), Y[i] = exact_integer(y[i], e);
    const Exact dx11 = X[2] - X[0], dx12 = X[3] - X[0], dx22 = X[3] - X[1], dx21 = X[2] - X[1];
    const Exact dy11 = Y[2] - Y[0], dy12 = Y[3] - Y[0], dy22 = Y[3] - Y[1], dy21 = Y[2] - Y[1];
    const Exact cos1 = dx11 * dx12 + dy11 * dy12, cos2 = dx22 * dx21 + dy22 * dy21;
    if (cos1.sign >= 0 && cos2.sign >= 0) return 0;
    if (cos1.sign < 0 && cos2.sign < 0) return 1;
    const Exact sin1 = dx11 * dy12 - dx12 * dy11, sin2 = dx22 * dy21 - dx21 * dy22;
    return (sin1 * cos2 + cos1 * sin2).sign < 0 ? 1 : 0;
}

// The swap rule evaluated in plain floating point.
Integer floating_swap(const double x[4], const double y[4]) {
    const double dx11 = x[2] - x[0], dx12 = x[3] - x[0], dx22 = x[3] - x[1], dx21 = x[2] - x[1];
    const double dy11 = y[2] - y[0], dy12 = y[3] - y[0], dy22 = y[3] - y[1], dy21 = y[2] - y[1];
    const double cos1 = dx11 * dx12 + dy11 * dy12, cos2 = dx22 * dx21 + dy22 * dy21;
    if (cos1 >= 0.0 && cos2 >= 0.0) return 0;
    if (cos1 < 0.0 && cos2 < 0.0) return 1;
    const double sin1 = dx11 * dy12 - dx12 * dy11, sin2 = dx22 * dy21 - dx21 * dy22;
    return sin1 * cos2 + cos1 * sin2 < 0.0 ? 1 : 0;
}

// A point of a family, scaled by `scale` (a power of two or a decimal).
struct Family {
    std::string name;
    double scale;
    int kind;  // 0 sloping line, 1 circle, 2 values of every size
};

const double kSizes[] = {0.0,       0x1p-1074, 3 * 0x1p-1074, DBL_MIN, 0x1.8p-1000, 1e-200, 0.1,    1.0,
                         1 + DBL_EPSILON, 3.0, 1e200,    1e300,   DBL_MAX / 3, DBL_MAX};

void point(const Family &f, double *x, double *y) {
    if (f.kind == 0) {
        // Decimal abscissae on y = x/3 + 0.1, the ordinate rounded.
        const double u = 0.01 * pick(1000);
        *x = f.scale * u, *y = f.scale * (u / 3 + 0.1);
    } else if (f.kind == 1) {
        // Twelve points of the unit circle (and its centre shifted), rounded.
        const double t = 2 * M_PI * pick(12) / 12;
        *x = f.scale * (0.3 + std::cos(t)), *y = f.scale * (0.7 + std::sin(t));
    } else {
        const double s = kSizes[pick(14)];
        *x = unit() < 0.5 ? -s : s;
        const double t = kSizes[pick(14)];
        *y = unit() < 0.5 ? -t : t;
    }
}

std::vector<Family> families() {
    std::vector<Family> out;
    for (const double s : {1.0, 1e-200, 0x1p-1040, 0x1p+1000, 0x1p-20}) {
        out.push_back({"line", s, 0});
        out.push_back({"circle", s, 1});
    }
    out.push_back({"sizes", 1.0, 2});
    return out;
}

TEST(ExactPredicates, OrientationAndDotProductSigns) {
    for (const Family &f : families()) {
        SCOPED_TRACE(f.name + " scale " + std::to_string(std::log2(f.scale)));
        int wrong_in_floating_point = 0;
        for (int trial = 0; trial < 4000; ++trial) {
            double ax, ay, bx, by, cx, cy;
            point(f, &ax, &ay), point(f, &bx, &by), point(f, &cx, &cy);
            const int want = exact_orient(ax, ay, bx, by, cx, cy);
            ASSERT_EQ(zor::fitting::orientation(ax, ay, bx, by, cx, cy), want) << trial;
            ASSERT_EQ(zor::fitting::left_of(ax, ay, bx, by, cx, cy), want >= 0) << trial;
            const double l = (bx - ax) * (cy - ay), r = (cx - ax) * (by - ay);
            if ((l >= r) != (want >= 0)) ++wrong_in_floating_point;
            ASSERT_EQ(zor::fitting::dot_sign(ax, ay, bx, by, cx, cy), exact_dot(ax, ay, bx, by, cx, cy)) << trial;
        }
        // The family reaches the cases that plain floating point decides
        // wrongly (a family at unit scale reached them too).
        if (f.kind == 0 && f.scale >= 0x1p-1040 && f.scale <= 1.0) EXPECT_GT(wrong_in_floating_point, 0);
    }
}

TEST(ExactPredicates, SwapTest) {
    for (const Family &f : families()) {
        SCOPED_TRACE(f.name + " scale " + std::to_string(std::log2(f.scale)));
        int wrong_in_floating_point = 0;
        for (int trial = 0; trial < 4000; ++trial) {
            double x[4], y[4];
            for (int i = 0; i < 4; ++i) point(f, &x[i], &y[i]);
            const Integer want = exact_swap(x, y);
            ASSERT_EQ(zor::fitting::swap_decision(x, y), want) << trial;
            if (floating_swap(x, y) != want) ++wrong_in_floating_point;
            // Where in1, io1, io2 and in2, io2, io1 are counterclockwise
            // triangles, the rule swaps exactly when in2 lies strictly inside
            // the circle through in1, io1, io2 (the in-circle determinant).
            if (exact_orient(x[0], y[0], x[2], y[2], x[3], y[3]) > 0 &&
                exact_orient(x[1], y[1], x[3], y[3], x[2], y[2]) > 0) {
                const int inside = exact_incircle(x[0], y[0], x[2], y[2], x[3], y[3], x[1], y[1]);
                ASSERT_EQ(want, inside > 0 ? 1 : 0) << trial;
            }
        }
        // Points of a rounded circle at unit scale: floating point takes
        // some of these decisions wrongly.
        if (f.kind == 1 && f.scale == 1.0) EXPECT_GT(wrong_in_floating_point, 0);
    }
}

TEST(ExactPredicates, ExportedSwapTestAgrees) {
    // e01sat on node numbers of coordinate arrays, on the quadrilaterals of
    // a rounded circle: four points on one circle in exact arithmetic would
    // keep their diagonal; rounded, the exact rule decides.
    std::vector<double> x, y;
    for (int k = 0; k < 12; ++k) x.push_back(0.3 + std::cos(2 * M_PI * k / 12)), y.push_back(0.7 + std::sin(2 * M_PI * k / 12));
    for (Integer a = 1; a <= 12; ++a)
        for (Integer b = 1; b <= 12; ++b)
            for (Integer c = 1; c <= 12; ++c)
                for (Integer d = 1; d <= 12; ++d) {
                    if (a == b || a == c || a == d || b == c || b == d || c == d) continue;
                    const double qx[4] = {x[a - 1], x[b - 1], x[c - 1], x[d - 1]};
                    const double qy[4] = {y[a - 1], y[b - 1], y[c - 1], y[d - 1]};
                    ASSERT_EQ(e01sat(a, b, c, d, x.data(), y.data()), exact_swap(qx, qy)) << a << b << c << d;
                }
}

TEST(ExactPredicates, OracleAgreesWithWideIntegers) {
    // The test's own integers against __int128 on small integers times a
    // power of two, in and out of the subnormal range.
    for (int trial = 0; trial < 3000; ++trial) {
        const int k = trial % 3 == 0 ? -1074 : trial % 3 == 1 ? 0 : 900;
        long long v[6];
        for (long long &c : v) c = static_cast<long long>(unit() * 2048) - 1024;
        const __int128 d = static_cast<__int128>(v[2] - v[0]) * (v[5] - v[1]) - static_cast<__int128>(v[4] - v[0]) * (v[3] - v[1]);
        const int want = d > 0 ? 1 : d < 0 ? -1 : 0;
        const auto s = [k](long long c) { return std::ldexp(static_cast<double>(c), k); };
        ASSERT_EQ(exact_orient(s(v[0]), s(v[1]), s(v[2]), s(v[3]), s(v[4]), s(v[5])), want) << trial;
        ASSERT_EQ(zor::fitting::orientation(s(v[0]), s(v[1]), s(v[2]), s(v[3]), s(v[4]), s(v[5])), want) << trial;
    }
}

}  // namespace
