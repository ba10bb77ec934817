// Evaluation of the scattered-data interpolant: the split-triangle cubic,
// its extension beyond the triangulation, and the Shepard blend.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>

#include "frame/report.h"
#include "zorvane/e01.h"

namespace {

// A value with its partial derivatives in X and Y, so that the cubic's
// derivatives come from the same formulas as its value.
struct Dual {
    double v, dx, dy;
};
inline Dual operator+(Dual a, Dual b) { return {a.v + b.v, a.dx + b.dx, a.dy + b.dy}; }
inline Dual operator-(Dual a, Dual b) { return {a.v - b.v, a.dx - b.dx, a.dy - b.dy}; }
inline Dual operator*(Dual a, Dual b) { return {a.v * b.v, a.dx * b.v + a.v * b.dx, a.dy * b.v + a.v * b.dy}; }
inline Dual operator*(double a, Dual b) { return {a * b.v, a * b.dx, a * b.dy}; }
inline Dual operator*(Dual a, double b) { return {a.v * b, a.dx * b, a.dy * b}; }
inline Dual operator/(Dual a, double b) { return {a.v / b, a.dx / b, a.dy / b}; }
inline double value(double a) { return a; }
inline double value(Dual a) { return a.v; }

struct Triangle {
    double ux[3], uy[3], sl[3], area;
    double e[3];  // 3 (sl_j - sl_k) / sl_i, the ratios the cubic's side terms take
};

// Error-free transformations: s + e = a + b and p + e = a * b exactly (the
// product barring underflow of e).
inline void two_sum(double a, double b, double *s, double *e) {
    *s = a + b;
    const double bb = *s - a;
    *e = (a - (*s - bb)) + (b - bb);
}
inline void two_product(double a, double b, double *p, double *e) {
    *p = a * b;
    *e = std::fma(a, b, -*p);
}

// (a - b)(c - d) - (e - f)(g - h) for doubles a..h: the differences and
// products split into doubles whose sum is exact, added into a
// non-overlapping expansion (at most 16 components), whose sum from the
// smallest component up is the determinant within about two units in the
// last place. Exact while no partial product underflows; the caller scales
// the coordinates to keep them away from that.
double determinant(double a, double b, double c, double d, double e, double f, double g, double h) {
    double u[2], v[2], s[2], t[2];
    two_sum(a, -b, &u[0], &u[1]);
    two_sum(c, -d, &v[0], &v[1]);
    two_sum(e, -f, &s[0], &s[1]);
    two_sum(g, -h, &t[0], &t[1]);
    double comp[16];
    int n = 0;
    // Adds q to the expansion, dropping the zeros that the sums leave.
    auto grow = [&](double q) {
        int k = 0;
        for (int i = 0; i < n; ++i) {
            double sum, err;
            two_sum(q, comp[i], &sum, &err);
            if (err != 0.0) comp[k++] = err;
            q = sum;
        }
        if (q != 0.0) comp[k++] = q;
        n = k;
    };
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            double p, err;
            two_product(u[i], v[j], &p, &err);
            grow(p), grow(err);
            two_product(s[i], t[j], &p, &err);
            grow(-p), grow(-err);
        }
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += comp[i];
    return sum;
}

// A floating-point determinant l - r of products of rounded differences
// is within 3u (|l| + |r|) of the true one (u = 2^-53, one rounding each in
// the differences, the products and the subtraction), plus the absolute
// error of products that underflow; kBound has room to spare. The
// floating-point area and numerators of the barycentric coordinates are
// kept when each is known to within kTrust of the area (or of itself):
// every triangle but the thinnest slivers, whose coordinates are formed
// with determinant instead.
constexpr double kBound = 0x1p-51;
constexpr double kUnderflow = 0x1p-1070;
constexpr double kTrust = 0x1p-30;

inline double error_bound(double l, double r) { return kBound * (std::fabs(l) + std::fabs(r)) + kUnderflow; }

// Inside kTrust the floating-point coordinates are sound but can still be
// off by far more than rounding: a needle or a sliver cancels in its
// determinants, and its vertex values came back up to a million units in
// the last place off. So the rounding error of each determinant is also
// formed (determinant_error) and the coordinates are kept only when each is
// known to within kCoordinateTolerance; elsewhere they are formed exactly.
// At a vertex the cubic is that vertex's coordinate times its value, so the
// value comes back within 10 units of 2^-53. On Delaunay triangulations of
// random points 0.005 % of evaluations at random points and 0.15 % at the
// nodes fail the test, all in triangles with an angle under 9 degrees; the
// rest keep the floating-point road as it was, bit for bit.
constexpr double kCoordinateTolerance = 0x1p-50;

// a b - p for p = fl(a b), exact barring overflow and underflow: Dekker's
// product of halves, inline (a fused multiply-add is a library call in a
// baseline build, and this runs at every evaluation).
inline double product_error(double a, double b, double p) {
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const double ca = kSplit * a, ah = ca - (ca - a), al = a - ah;
    const double cb = kSplit * b, bh = cb - (cb - b), bl = b - bh;
    return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// The error D - D' of the floating-point determinant
// D' = fl(fl(p q) - fl(s t)) of the rounded differences p = fl(a - b),
// q = fl(c - d), s = fl(e - f), t = fl(g - h), with ep = (a - b) - p and
// so on (exact, from two_sum): the error of the subtraction, of the two
// products (exact, product_error), and the differences' errors carried
// through the products, their own products included. Each part is exact barring
// underflow, so the sum is the true error within a few units in its own
// last place, plus about 2^-1070.
inline double determinant_error(double p, double ep, double q, double eq, double s, double es, double t, double et,
                                double lhs, double rhs) {
    double d, ed;
    two_sum(lhs, -rhs, &d, &ed);
    const double el = product_error(p, q, lhs), er = product_error(s, t, rhs);
    return ed + (el - er) + ((p * eq + ep * q) - (s * et + es * t)) + (ep * eq - es * et);
}

// The barycentric coordinates of (X, Y) in the triangle from the exact
// determinants, the coordinates first scaled by 2^k, the power of two that
// brings the largest in magnitude to [2^500, 2^501), so that no partial
// product underflows: exact unless a nonzero coordinate is more than about
// 2^980 times smaller than the largest. area receives the area's
// determinant at that scale, 2^(2k) times the true one. False, r unset,
// for a zero area. Out of line: the floating-point road stays as short as
// it was.
[[gnu::noinline, gnu::cold]] bool exact_coordinates(double X, double Y, double x1, double x2, double x3, double y1,
                                                    double y2, double y3, double r[3], double *area, int *k) {
    double big = 0.0;
    for (double c : {x1, x2, x3, X, y1, y2, y3, Y}) big = std::fmax(big, std::fabs(c));
    *k = big > 0.0 && std::isfinite(big) ? 500 - std::ilogb(big) : 0;
    X = std::scalbn(X, *k), Y = std::scalbn(Y, *k);
    x1 = std::scalbn(x1, *k), x2 = std::scalbn(x2, *k), x3 = std::scalbn(x3, *k);
    y1 = std::scalbn(y1, *k), y2 = std::scalbn(y2, *k), y3 = std::scalbn(y3, *k);
    *area = determinant(x3, x2, y1, y3, x1, x3, y3, y2);
    if (*area == 0.0) return false;
    r[0] = determinant(x3, x2, Y, y2, y3, y2, X, x2) / *area;
    r[1] = determinant(x1, x3, Y, y1, y1, y3, X, x1) / *area;
    r[2] = determinant(x2, x1, Y, y1, y2, y1, X, x1) / *area;
    return true;
}

// True when each floating-point coordinate r[i] = (l[i] - rt[i]) / area of
// e01sby is known to lie within kCoordinateTolerance (plus the rounding of
// its division) of the true one: with dn and da the errors of the
// numerator and of the area, the true coordinate is
// r + (dn - r da) / (area + da).
bool coordinates_known(double X, double Y, double x1, double x2, double x3, double y1, double y2, double y3,
                       const Triangle &t, double al, double ar, const double l[3], const double rt[3],
                       const double r[3]) {
    double ex[3], ey[3], dx2, edx2, dy2, edy2, dx1, edx1, dy1, edy1, same;
    two_sum(x3, -x2, &same, &ex[0]);
    two_sum(x1, -x3, &same, &ex[1]);
    two_sum(x2, -x1, &same, &ex[2]);
    two_sum(y3, -y2, &same, &ey[0]);
    two_sum(y1, -y3, &same, &ey[1]);
    two_sum(y2, -y1, &same, &ey[2]);
    two_sum(X, -x2, &dx2, &edx2);
    two_sum(Y, -y2, &dy2, &edy2);
    two_sum(X, -x1, &dx1, &edx1);
    two_sum(Y, -y1, &dy1, &edy1);
    const double *ux = t.ux, *uy = t.uy;
    const double da = determinant_error(ux[0], ex[0], uy[1], ey[1], ux[1], ex[1], uy[0], ey[0], al, ar);
    const double dn[3] = {determinant_error(ux[0], ex[0], dy2, edy2, uy[0], ey[0], dx2, edx2, l[0], rt[0]),
                          determinant_error(ux[1], ex[1], dy1, edy1, uy[1], ey[1], dx1, edx1, l[1], rt[1]),
                          determinant_error(ux[2], ex[2], dy1, edy1, uy[2], ey[2], dx1, edx1, l[2], rt[2])};
    // The products of the errors may underflow: 8 kUnderflow covers them.
    const double limit = kCoordinateTolerance * std::fabs(t.area);
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(dn[i] - r[i] * da) + 8 * kUnderflow <= limit)) return false;
    return true;
}

// Where the largest |e_i| exceeds kSpread (which takes a side more than 40
// times shorter than another: |sl_j - sl_k| <= s_i (s_j + s_k) for side
// lengths s) the plain sum of the cubic may cancel; it is kept unless the
// grouped sum differs from it by more than kAgree relative to the larger
// of the value and the data.
constexpr double kSpread = 256.0;
constexpr double kAgree = 0x1p-51;

// The cubic at barycentric coordinates r (of type double, or Dual for the
// derivatives), given the side data of t, the values z and gradients zx, zy.
// grouped: the same cubic summed as
//   w = sum r_i z_i + sum g_i T_i + sum phi_i S_i,
// with T_i = z_j - z_k + u_i.(grad_j + grad_k)/2 (the trapezoid defect of
// the side opposite vertex i, from vertex j to vertex k) and
// S_i = u_i.(grad_j - grad_k)/2 formed from the data first. On a sliver
// the g_i of its short side are huge and meet the long side vectors in the
// plain sum, which then cancels (or overflows) in floating point; their
// defects T_i are small, and the grouped sum keeps data from a plane exact
// to rounding.
template <bool grouped, class T>
T split_cubic(const Triangle &t, const T r[3], const double z[3], const double zx[3], const double zy[3]) {
    const T phi[3] = {r[1] * r[2], r[2] * r[0], r[0] * r[1]};
    int j1 = 0, j2 = 1, j3 = 2;
    const double rmin = std::fmin(std::fmin(value(r[0]), value(r[1])), value(r[2]));
    if (rmin == value(r[0])) {
    } else if (rmin == value(r[1])) {
        j1 = 1, j2 = 2, j3 = 0;
    } else {
        j1 = 2, j2 = 0, j3 = 1;
    }
    const T rm = r[j1];
    const T c1 = rm * rm / 2.0;
    const T c2 = rm / 3.0;
    T ro[3];
    ro[j1] = (phi[j1] + 5.0 * c1 / 3.0) * r[j1] - c1;
    ro[j2] = c1 * (r[j3] - c2);
    ro[j3] = c1 * (r[j2] - c2);
    const double e1 = t.e[0], e2 = t.e[1], e3 = t.e[2];
    const T g1 = (r[1] - r[2]) * phi[0] + e1 * ro[0] - ro[1] + ro[2];
    const T g2 = (r[2] - r[0]) * phi[1] + e2 * ro[1] - ro[2] + ro[0];
    const T g3 = (r[0] - r[1]) * phi[2] + e3 * ro[2] - ro[0] + ro[1];
    if constexpr (grouped) {
        double defect[3], slope[3];
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3, k = (i + 2) % 3;
            defect[i] = (z[j] - z[k]) + (t.ux[i] * (zx[j] + zx[k]) + t.uy[i] * (zy[j] + zy[k])) / 2.0;
            slope[i] = (t.ux[i] * (zx[j] - zx[k]) + t.uy[i] * (zy[j] - zy[k])) / 2.0;
        }
        return r[0] * z[0] + r[1] * z[1] + r[2] * z[2] + (g1 * defect[0] + g2 * defect[1] + g3 * defect[2]) +
               (phi[0] * slope[0] + phi[1] * slope[1] + phi[2] * slope[2]);
    }
    const T p1 = g1 + phi[0], p2 = g2 + phi[1], p3 = g3 + phi[2];
    const T q1 = g1 - phi[0], q2 = g2 - phi[1], q3 = g3 - phi[2];
    const T a1 = r[0] + g3 - g2, a2 = r[1] + g1 - g3, a3 = r[2] + g2 - g1;
    const double *ux = t.ux, *uy = t.uy;
    const T b1 = ux[2] * p3 + ux[1] * q2, b2 = ux[0] * p1 + ux[2] * q3, b3 = ux[1] * p2 + ux[0] * q1;
    const T d1 = uy[2] * p3 + uy[1] * q2, d2 = uy[0] * p1 + uy[2] * q3, d3 = uy[1] * p2 + uy[0] * q1;
    return a1 * z[0] + a2 * z[1] + a3 * z[2] +
           (b1 * zx[0] + b2 * zx[1] + b3 * zx[2] + d1 * zy[0] + d2 * zy[1] + d3 * zy[2]) / 2.0;
}

}  // namespace

extern "C" ZOR_API void e01sby(double X, double Y, double x1, double x2, double x3, double y1, double y2,
                               double y3, double z1, double z2, double z3, double zx1, double zx2, double zx3,
                               double zy1, double zy2, double zy3, Integer flag, double *w, double *wx,
                               double *wy, Integer *ier) {
    Triangle t;
    t.ux[0] = x3 - x2, t.ux[1] = x1 - x3, t.ux[2] = x2 - x1;
    t.uy[0] = y3 - y2, t.uy[1] = y1 - y3, t.uy[2] = y2 - y1;
    for (int i = 0; i < 3; ++i) t.sl[i] = t.ux[i] * t.ux[i] + t.uy[i] * t.uy[i];
    const double al = t.ux[0] * t.uy[1], ar = t.ux[1] * t.uy[0];
    t.area = al - ar;
    // The numerators of the barycentric coordinates, l[i] - rt[i].
    const double l[3] = {t.ux[0] * (Y - y2), t.ux[1] * (Y - y1), t.ux[2] * (Y - y1)};
    const double rt[3] = {t.uy[0] * (X - x2), t.uy[1] * (X - x1), t.uy[2] * (X - x1)};
    bool trusted = error_bound(al, ar) <= kTrust * std::fabs(t.area);
    for (int i = 0; i < 3 && trusted; ++i)
        trusted = error_bound(l[i], rt[i]) <= kTrust * std::fmax(std::fabs(t.area), std::fabs(l[i] - rt[i]));
    double r[3];
    double scaled_area = 0.0;
    int k = 0;
    if (trusted) {
        for (int i = 0; i < 3; ++i) r[i] = (l[i] - rt[i]) / t.area;
        trusted = coordinates_known(X, Y, x1, x2, x3, y1, y2, y3, t, al, ar, l, rt, r);
    }
    if (!trusted && !exact_coordinates(X, Y, x1, x2, x3, y1, y2, y3, r, &scaled_area, &k)) {
        // Three nodes on one line: no triangle.
        *ier = 1;
        *w = 0.0;
        if (flag == 1) *wx = *wy = 0.0;
        return;
    }
    if (!trusted) {
        // The ratios e_i of squared side lengths, from the sides scaled by
        // the power of two that brings the longest component near 2^500, so
        // that the squares neither underflow nor overflow.
        double big = 0.0;
        for (int i = 0; i < 3; ++i) big = std::fmax(big, std::fmax(std::fabs(t.ux[i]), std::fabs(t.uy[i])));
        const int ks = std::isfinite(big) ? 500 - std::ilogb(big) : 0;
        for (int i = 0; i < 3; ++i) {
            const double su = std::scalbn(t.ux[i], ks), sv = std::scalbn(t.uy[i], ks);
            t.sl[i] = su * su + sv * sv;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, m = (i + 2) % 3;
        t.e[i] = 3.0 * (t.sl[j] - t.sl[m]) / t.sl[i];
    }
    *ier = 0;
    const double z[3] = {z1, z2, z3}, zx[3] = {zx1, zx2, zx3}, zy[3] = {zy1, zy2, zy3};
    bool grouped = !trusted;
    *w = grouped ? split_cubic<true>(t, r, z, zx, zy) : split_cubic<false>(t, r, z, zx, zy);
    if (!grouped && std::fmax(std::fabs(t.e[0]), std::fmax(std::fabs(t.e[1]), std::fabs(t.e[2]))) > kSpread) {
        // A side much shorter than another: the plain sum may have
        // cancelled. Where the grouped sum disagrees with it, the plain
        // one is off and the grouped one is taken.
        const double wg = split_cubic<true>(t, r, z, zx, zy);
        double scale = std::fabs(wg);
        for (double v : z) scale = std::fmax(scale, std::fabs(v));
        if (!(std::fabs(*w - wg) <= kAgree * scale)) {
            *w = wg;
            grouped = true;
        }
    }
    if (flag == 1) {
        Dual rd[3];
        for (int i = 0; i < 3; ++i) {
            if (trusted)
                rd[i] = {r[i], -t.uy[i] / t.area, t.ux[i] / t.area};
            else
                rd[i] = {r[i], std::scalbn(std::scalbn(-t.uy[i], k) / scaled_area, k),
                         std::scalbn(std::scalbn(t.ux[i], k) / scaled_area, k)};
        }
        const Dual d = grouped ? split_cubic<true>(t, rd, z, zx, zy) : split_cubic<false>(t, rd, z, zx, zy);
        *wx = d.dx;
        *wy = d.dy;
    }
}

extern "C" ZOR_API void e01sbz(Integer m, double px, double py, const double x[], const double y[],
                               const double f[], const Integer adj[], const Integer end[], const double grads[],
                               Integer *ist, Integer flag, double *pz, double *pzx, double *pzy, Integer *ier) {
    *ier = 0;
    *pz = *pzx = *pzy = 0.0;
    if (m < 3) {
        *ier = 1;
        return;
    }
    // A point that is not finite cannot be located: the walk would not end.
    if (!std::isfinite(px) || !std::isfinite(py)) {
        *pz = std::numeric_limits<double>::quiet_NaN();
        *ier = 3;
        return;
    }
    if (*ist < 1 || *ist > m) *ist = 1;
    Integer i1, i2, i3;
    e01saw(*ist, px, py, x, y, adj, end, &i1, &i2, &i3);
    if (i1 == 0) {
        *ier = 2;
        return;
    }
    *ist = i1;
    const std::size_t mm = static_cast<std::size_t>(m);
    const double *gx = grads, *gy = grads + mm;
    auto at = [](const double *v, Integer node) { return v[static_cast<std::size_t>(node - 1)]; };
    if (i3 >= 1) {
        Integer e = 0;
        e01sby(px, py, at(x, i1), at(x, i2), at(x, i3), at(y, i1), at(y, i2), at(y, i3), at(f, i1), at(f, i2),
               at(f, i3), at(gx, i1), at(gx, i2), at(gx, i3), at(gy, i1), at(gy, i2), at(gy, i3), flag, pz, pzx,
               pzy, &e);
        if (e == 1) *ier = 2;
        return;
    }
    if (i3 == 0) *ier = 3;
    Integer n1 = i1;
    for (;;) {
        const Integer n2 = adj[end[n1 - 1] - 2];  // the entry before the closing 0
        const double x1 = at(x, n1), y1 = at(y, n1), z1 = at(f, n1), zx1 = at(gx, n1), zy1 = at(gy, n1);
        const double x2 = at(x, n2), y2 = at(y, n2), z2 = at(f, n2), zx2 = at(gx, n2), zy2 = at(gy, n2);
        const double dp1 = (px - x1) * (x2 - x1) + (py - y1) * (y2 - y1);
        if (dp1 <= 0.0) {
            *pz = z1 + zx1 * (px - x1) + zy1 * (py - y1);
            return;
        }
        const double dp2 = (px - x2) * (x1 - x2) + (py - y2) * (y1 - y2);
        if (dp2 <= 0.0) {
            n1 = n2;
            continue;
        }
        const double t = dp1 / ((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
        const double s = 1.0 - t, h = s * t * t, g = s * s * t, dxs = x1 - x2, dys = y1 - y2;
        const double zq = z1 * (s - (h - g)) + z2 * (t + (h - g)) + h * (dxs * zx2 + dys * zy2) -
                          g * (dxs * zx1 + dys * zy1);
        *pz = zq + (px - (t * x2 + s * x1)) * (s * zx1 + t * zx2) + (py - (t * y2 + s * y1)) * (t * zy2 + s * zy1);
        return;
    }
}

extern "C" ZOR_API void e01sbc(Zor_ScatComm *comm, Integer n, const double px[], const double py[], double pf[],
                               ZorError *fail) {
    static const char kName[] = "e01sbc";
    Integer start = 1;
    zor::clear_code(fail);
    if (comm->check_word1 != ZOR_CHECK_WORD1 || comm->check_word2 != ZOR_CHECK_WORD2)
        return zor::report(fail, kName, ZE_NO_SETUP, "e01sac");
    if (comm->status != -11111) return zor::report(fail, kName, ZE_SETUP_ERROR, "e01sac");
    auto corrupt = [&] { zor::report(fail, kName, ZE_STRUCT_CORRUPT, "comm", "e01sac"); };
    const Zor_ScatMethod method = comm->method;
    if (method != Zor_Triang && method != Zor_Shep) return corrupt();
    if (n < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
    if (comm->x == nullptr || comm->y == nullptr || comm->f == nullptr) return corrupt();
    if (method == Zor_Shep && comm->coef == nullptr) return corrupt();
    if (method == Zor_Triang && (comm->triang == nullptr || comm->grads == nullptr)) return corrupt();
    const Integer m = comm->m;
    const std::size_t mm = m > 0 ? static_cast<std::size_t>(m) : 0;
    const std::size_t nn = static_cast<std::size_t>(n);
    const double *x = comm->x, *y = comm->y, *f = comm->f;
    if (method == Zor_Triang) {
        const Integer *adj = comm->triang, *end = comm->triang + 6 * mm;
        for (std::size_t i = 0; i < nn; ++i) {
            double zx, zy;
            Integer ier = 0;
            e01sbz(m, px[i], py[i], x, y, f, adj, end, comm->grads, &start, 0, &pf[i], &zx, &zy, &ier);
            if (ier == 1 || ier == 2) return corrupt();
            if (ier == 3) zor::report(fail, kName, ZW_VALUE_EXTRAPOLATED, px[i], py[i], pf[i]);
        }
    } else {
        if (m < 3) return corrupt();
        const double rnw = comm->rnw;
        const double *coef = comm->coef;
        for (std::size_t i = 0; i < nn; ++i) {
            const double X = px[i], Y = py[i];
            pf[i] = 0.0;
            double sw = 0.0, s = 0.0;
            bool hit = false;
            for (std::size_t k = 0; k < mm; ++k) {
                const double dx = X - x[k], dy = Y - y[k];
                const double d = std::sqrt(dy * dy + dx * dx);
                if (d == 0.0) {
                    pf[i] = f[k];
                    hit = true;
                    break;
                }
                if (d < rnw) {
                    const double t = (d - rnw) / (rnw * d);
                    const double wk = t * t;
                    const double *c = coef + 5 * k;
                    const double q = ((c[2] * dx + c[3] * dy + c[0]) * dx + (c[4] * dy + c[1]) * dy) + f[k];
                    s += wk * q;
                    sw += wk;
                }
            }
            if (hit) continue;
            if (sw == 0.0) return zor::report(fail, kName, ZE_BAD_INTERPOLANT, X, Y, rnw);
            pf[i] = s / sw;
        }
    }
    if (fail == nullptr || fail->code == 0) zor::report_success(fail, kName);
}
