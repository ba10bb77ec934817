// The extension of the triangulation interpolant beyond the hull, against
// an independent closed form: with the exact gradients of a quadratic at
// the nodes, the cubic Hermite value along a hull arc and the gradient
// interpolated linearly along it are both exact, so the extension at P is
// the first-order Taylor value f(q) + (P - q).grad f(q) at q, the point of
// the hull nearest to P (a point of an arc, or a hull node).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zorvane/e01.h"

namespace {

double fq(double x, double y) { return x * x + x * y + 2 * y * y - x + 3; }
double fx(double x, double y) { return 2 * x + y - 1; }
double fy(double x, double y) { return x + 4 * y; }

// The point of segment a-b nearest to p.
void nearest_on_segment(double ax, double ay, double bx, double by, double px, double py, double *qx, double *qy) {
    const double dx = bx - ax, dy = by - ay;
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    *qx = ax + t * dx;
    *qy = ay + t * dy;
}

}  // namespace

TEST(ScatteredExtension, BeyondTheHullTheTaylorValueAtTheNearestHullPoint) {
    // A skew convex hull (no arc parallel to an axis, so that both parts of
    // the gradient vary along every arc) with two interior nodes.
    const std::vector<double> x = {0.0, 2.0, 1.5, -0.3, 0.8, 0.5}, y = {0.0, 0.5, 2.0, 1.2, 0.9, 0.4};
    const int hull[] = {0, 1, 2, 3};  // counterclockwise
    const Integer m = static_cast<Integer>(x.size());
    std::vector<Integer> adj(6 * m), end(m);
    Integer ier = -1;
    e01say(m, x.data(), y.data(), adj.data(), end.data(), &ier);
    ASSERT_EQ(ier, 0);
    std::vector<double> f(m), g(2 * m);
    for (Integer i = 0; i < m; ++i) f[i] = fq(x[i], y[i]), g[i] = fx(x[i], y[i]), g[m + i] = fy(x[i], y[i]);

    // Points all round the hull, near and far, beyond arcs at uneven
    // fractions and beyond the corners.
    int checked = 0;
    for (int k = 0; k < 48; ++k) {
        const double angle = 2 * M_PI * (k + 0.3) / 48;
        for (double r : {1.6, 2.5, 7.0}) {
            const double px = 0.8 + r * std::cos(angle), py = 0.9 + r * std::sin(angle);
            double best = INFINITY, qx = 0, qy = 0;
            for (int a = 0; a < 4; ++a) {
                const int i = hull[a], j = hull[(a + 1) % 4];
                double sx, sy;
                nearest_on_segment(x[i], y[i], x[j], y[j], px, py, &sx, &sy);
                const double d = std::hypot(px - sx, py - sy);
                if (d < best) best = d, qx = sx, qy = sy;
            }
            const double want = fq(qx, qy) + (px - qx) * fx(qx, qy) + (py - qy) * fy(qx, qy);
            Integer ist = 1, e = -1;
            double pz, pzx, pzy;
            e01sbz(m, px, py, x.data(), y.data(), f.data(), adj.data(), end.data(), g.data(), &ist, 0, &pz, &pzx,
                   &pzy, &e);
            if (e != 3) continue;  // inside the hull
            ++checked;
            EXPECT_NEAR(pz, want, 1e-12 * (1 + std::fabs(want))) << px << " " << py;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST(ScatteredExtension, TheSameThroughTheRecord) {
    // Through e01sac and e01sbc the gradients are estimates (to the
    // sweeps' tolerance 0.01), and the extension of a plane is the plane
    // itself within that: a check of the path; the closed form above holds
    // the formula.
    std::vector<double> x, y, f;
    for (int i = 0; i < 30; ++i) {
        x.push_back(std::fmod(i * 0.618033988749895, 1.0));
        y.push_back((i + 0.5) / 30);
        f.push_back(2 - 3 * x.back() + 0.5 * y.back());
    }
    Zor_ScatComm comm{};
    ZorError fail{};
    fail.print = FALSE;
    e01sac(Zor_Triang, 30, x.data(), y.data(), f.data(), &comm, nullptr, &fail);
    ASSERT_EQ(fail.code, 0);
    const double px[] = {1.2, -0.4, 0.3, 1.7}, py[] = {0.5, 0.8, -0.6, 1.9};
    double pf[4];
    ZorError ev{};
    ev.print = FALSE;
    e01sbc(&comm, 4, px, py, pf, &ev);
    EXPECT_EQ(ev.code, ZW_VALUE_EXTRAPOLATED);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(pf[i], 2 - 3 * px[i] + 0.5 * py[i], 1e-2) << i;
    e01szc(&comm);
}
