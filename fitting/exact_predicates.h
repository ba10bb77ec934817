// The geometric predicates of the triangulation, exact for any finite
// coordinates: the orientation of three points, the sign of a dot product
// of two coordinate differences, and the swap test of two triangles that
// share an arc.
//
// Each is first evaluated in floating point as it stands (differences of
// coordinates, their products, sums of products), together with a bound
// on the error of that evaluation. Where the value lies beyond its bound
// its sign is the sign of the exact value, and that sign is the answer;
// otherwise (within the bound, or a value that left the range) the sign is
// found exactly from the coordinates themselves by integer arithmetic. So
// the answers are those of the exact values everywhere, and wherever the
// floating-point evaluation has the right sign (all the decisions on
// points in general position) they are the floating-point answers, bit for
// bit.
//
// The bounds. A difference a - b of doubles is (a - b)(1 + d) with
// |d| <= u = 2^-53 (exact where the result is subnormal), a product of two
// such differences carries three such factors and, where it falls below
// the normal range, an absolute error of at most 2^-1075. For the sum
// p + q of two products of differences the error is thus at most
// (3u + 6u^2)(|p| + |q|) + 2^-1073; the bound used, 2^-50 (|p| + |q|) +
// 2^-1060, exceeds it with room for its own rounding. The swap test's sum
// sin1 cos2 + cos1 sin2 of products of such sums errs by at most about
// 7.1u (|sin1|' |cos2|' + |cos1|' |sin2|') (primes: the sums of the
// magnitudes of the two products in each) plus 2^-1074 times the sum of
// those magnitudes; the bound used is 2^-49 and 2^-1060 respectively. A
// bound that overflows, or a NaN, fails every comparison and leads to the
// exact route.
#pragma once

#include <cmath>

#include "zorvane/types.h"

namespace zor::fitting {

// Exact signs (-1, 0, 1) from the coordinates (exact_predicates.cpp), for
// any finite doubles:
// (v[0] - v[1])(v[2] - v[3]) + sgn (v[4] - v[5])(v[6] - v[7]), sgn = +-1.
int product_pair_sign_exact(const double v[8], int sgn) noexcept;
// The swap test decided on the exact values of its cosines and sines (see
// swap_decision below); x, y hold in1, in2, io1, io2 in that order.
Integer swap_decision_exact(const double x[4], const double y[4]) noexcept;

inline constexpr double kPairBound = 0x1p-50;
inline constexpr double kSwapBound = 0x1p-49;
inline constexpr double kAbsoluteBound = 0x1p-1060;

// The sign of p + q, p and q products of two coordinate differences each,
// where the error bound proves it; 2 where it does not.
inline int certified_sign(double p, double q) noexcept {
    const double v = p + q;
    const double bound = kPairBound * (std::fabs(p) + std::fabs(q)) + kAbsoluteBound;
    if (v > bound) return 1;
    if (v < -bound) return -1;
    return 2;
}

// The sign of (xb - xa)(yp - ya) - (xp - xa)(yb - ya): 1 when P lies left
// of the directed line from A to B, -1 right, 0 on it.
inline int orientation(double xa, double ya, double xb, double yb, double xp, double yp) noexcept {
    const double l = (xb - xa) * (yp - ya), r = (xp - xa) * (yb - ya);
    const int s = certified_sign(l, -r);
    if (s != 2) return s;
    const double v[8] = {xb, xa, yp, ya, xp, xa, yb, ya};
    return product_pair_sign_exact(v, -1);
}

// P on or left of the directed line from A to B.
inline bool left_of(double xa, double ya, double xb, double yb, double xp, double yp) noexcept {
    return orientation(xa, ya, xb, yb, xp, yp) >= 0;
}

// The sign of the dot product (B - A).(C - A).
inline int dot_sign(double xa, double ya, double xb, double yb, double xc, double yc) noexcept {
    const double p = (xb - xa) * (xc - xa), q = (yb - ya) * (yc - ya);
    const int s = certified_sign(p, q);
    if (s != 2) return s;
    const double v[8] = {xb, xa, xc, xa, yb, ya, yc, ya};
    return product_pair_sign_exact(v, 1);
}

// The swap test on the quadrilateral io1, in1, io2, in2 with diagonal
// io1-io2, from the nodes' coordinates: with the vectors from in1 and in2
// to io1 and io2, cos1, cos2 are the dot products at in1 and in2 and sin1,
// sin2 the cross products. Both cosines >= 0: 0; both < 0: 1; otherwise 1
// exactly when sin1 cos2 + cos1 sin2 < 0 (the angles at in1 and in2 add up
// to more than 180 degrees; for a convex quadrilateral, in2 strictly
// inside the circle through in1, io1, io2), each sign that of the exact
// value. Four points on one circle give 0.
inline Integer swap_decision(const double x[4], const double y[4]) noexcept {
    const double xi1 = x[0], xi2 = x[1], xo1 = x[2], xo2 = x[3];
    const double yi1 = y[0], yi2 = y[1], yo1 = y[2], yo2 = y[3];
    const double dx11 = xo1 - xi1, dx12 = xo2 - xi1, dx22 = xo2 - xi2, dx21 = xo1 - xi2;
    const double dy11 = yo1 - yi1, dy12 = yo2 - yi1, dy22 = yo2 - yi2, dy21 = yo1 - yi2;
    const double c11 = dx11 * dx12, c12 = dy11 * dy12, c21 = dx22 * dx21, c22 = dy22 * dy21;
    const double cos1 = c11 + c12, cos2 = c21 + c22;
    const double mc1 = std::fabs(c11) + std::fabs(c12), mc2 = std::fabs(c21) + std::fabs(c22);
    if (std::fabs(cos1) > kPairBound * mc1 + kAbsoluteBound && std::fabs(cos2) > kPairBound * mc2 + kAbsoluteBound) {
        if (cos1 > 0.0 && cos2 > 0.0) return 0;
        if (cos1 < 0.0 && cos2 < 0.0) return 1;
        const double s11 = dx11 * dy12, s12 = dx12 * dy11, s21 = dx22 * dy21, s22 = dx21 * dy22;
        const double sin1 = s11 - s12, sin2 = s21 - s22;
        const double ms1 = std::fabs(s11) + std::fabs(s12), ms2 = std::fabs(s21) + std::fabs(s22);
        const double s = sin1 * cos2 + cos1 * sin2;
        const double bound = kSwapBound * (ms1 * mc2 + mc1 * ms2) + kAbsoluteBound * (1.0 + mc1 + mc2 + ms1 + ms2);
        if (s > bound) return 0;
        if (s < -bound) return 1;
    }
    return swap_decision_exact(x, y);
}

}  // namespace zor::fitting
