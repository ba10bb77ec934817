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
// any finite doubles: of (xb - xa)(yp - ya) - (xp - xa)(yb - ya), and of
// (xb - xa)(xc - xa) + (yb - ya)(yc - ya).
[[gnu::cold]] int orientation_exact(double xa, double ya, double xb, double yb, double xp, double yp) noexcept;
[[gnu::cold]] int dot_sign_exact(double xa, double ya, double xb, double yb, double xc, double yc) noexcept;
// The swap test decided on the exact values of its cosines and sines (see
// swap_decision below); x, y hold in1, in2, io1, io2 in that order.
Integer swap_decision_exact(const double x[4], const double y[4]) noexcept;
[[gnu::cold]] Integer swap_decision_exact(double xi1, double yi1, double xi2, double yi2, double xo1, double yo1,
                                          double xo2, double yo2) noexcept;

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
    return orientation_exact(xa, ya, xb, yb, xp, yp);
}

// P on or left of the directed line from A to B: orientation >= 0.
inline bool left_of(double xa, double ya, double xb, double yb, double xp, double yp) noexcept {
    const double l = (xb - xa) * (yp - ya), r = (xp - xa) * (yb - ya);
    const double d = l - r;
    if (std::fabs(d) > kPairBound * (std::fabs(l) + std::fabs(r)) + kAbsoluteBound) [[likely]]
        return d > 0.0;
    return orientation_exact(xa, ya, xb, yb, xp, yp) >= 0;
}

// No bound known ahead: a NaN, which every comparison fails.
inline constexpr double kNoBound = __builtin_nan("");

// A bound that holds for every orientation test among points of a box of
// width w and height h (all three points in the box): each product of two
// differences is at most w h, and 2^-48 w h exceeds the error bound of
// orientation above four times over, room for the roundings of w, h and
// w h and of the comparisons of left_of below. kNoBound where w h is not
// finite (the products could overflow).
inline double box_bound(double w, double h) noexcept {
    const double a = w * h;
    return a <= 0x1p1023 ? 0x1p-48 * a + kAbsoluteBound : kNoBound;
}

// left_of, first against a finite bound known to hold for these points
// (box_bound), so that most tests cost one addition and comparison more
// than the plain floating-point one: l >= r + known and r >= l + known
// each prove the sign (the rounding of the sum is below a sixteenth of
// known), and no product can overflow. With kNoBound both fail.
inline bool left_of(double xa, double ya, double xb, double yb, double xp, double yp, double known) noexcept {
    const double l = (xb - xa) * (yp - ya), r = (xp - xa) * (yb - ya);
    if (l >= r + known) return true;
    if (r >= l + known) return false;
    return left_of(xa, ya, xb, yb, xp, yp);
}

// The sign of the dot product (B - A).(C - A).
inline int dot_sign(double xa, double ya, double xb, double yb, double xc, double yc) noexcept {
    const double p = (xb - xa) * (xc - xa), q = (yb - ya) * (yc - ya);
    const int s = certified_sign(p, q);
    if (s != 2) return s;
    return dot_sign_exact(xa, ya, xb, yb, xc, yc);
}

// The swap test on the quadrilateral io1, in1, io2, in2 with diagonal
// io1-io2, from the nodes' coordinates: with the vectors from in1 and in2
// to io1 and io2, cos1, cos2 are the dot products at in1 and in2 and sin1,
// sin2 the cross products. Both cosines >= 0: 0; both < 0: 1; otherwise 1
// exactly when sin1 cos2 + cos1 sin2 < 0 (the angles at in1 and in2 add up
// to more than 180 degrees; for a convex quadrilateral, in2 strictly
// inside the circle through in1, io1, io2), each sign that of the exact
// value. Four points on one circle give 0.
[[gnu::always_inline]] inline Integer swap_decision(double xi1, double yi1, double xi2, double yi2, double xo1,
                                                    double yo1, double xo2, double yo2) noexcept {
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
    return swap_decision_exact(xi1, yi1, xi2, yi2, xo1, yo1, xo2, yo2);
}

// The same, x and y holding in1, in2, io1, io2 in that order.
inline Integer swap_decision(const double x[4], const double y[4]) noexcept {
    return swap_decision(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
}

}  // namespace zor::fitting
