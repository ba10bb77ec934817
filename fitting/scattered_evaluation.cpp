// Evaluation of the scattered-data interpolant: the split-triangle cubic,
// its extension beyond the triangulation, and the Shepard blend.
#include <cmath>
#include <cstddef>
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
};

// The cubic at barycentric coordinates r (of type double, or Dual for the
// derivatives), given the side data of t, the values z and gradients zx, zy.
template <class T>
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
    const double e1 = 3.0 * (t.sl[1] - t.sl[2]) / t.sl[0];
    const double e2 = 3.0 * (t.sl[2] - t.sl[0]) / t.sl[1];
    const double e3 = 3.0 * (t.sl[0] - t.sl[1]) / t.sl[2];
    const T g1 = (r[1] - r[2]) * phi[0] + e1 * ro[0] - ro[1] + ro[2];
    const T g2 = (r[2] - r[0]) * phi[1] + e2 * ro[1] - ro[2] + ro[0];
    const T g3 = (r[0] - r[1]) * phi[2] + e3 * ro[2] - ro[0] + ro[1];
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
    t.area = t.ux[0] * t.uy[1] - t.ux[1] * t.uy[0];
    if (t.area == 0.0) {
        *ier = 1;
        *w = 0.0;
        if (flag == 1) *wx = *wy = 0.0;
        return;
    }
    const double r[3] = {(t.ux[0] * (Y - y2) - t.uy[0] * (X - x2)) / t.area,
                         (t.ux[1] * (Y - y1) - t.uy[1] * (X - x1)) / t.area,
                         (t.ux[2] * (Y - y1) - t.uy[2] * (X - x1)) / t.area};
    *ier = 0;
    const double z[3] = {z1, z2, z3}, zx[3] = {zx1, zx2, zx3}, zy[3] = {zy1, zy2, zy3};
    *w = split_cubic(t, r, z, zx, zy);
    if (flag == 1) {
        Dual rd[3];
        for (int i = 0; i < 3; ++i) rd[i] = {r[i], -t.uy[i] / t.area, t.ux[i] / t.area};
        const Dual d = split_cubic(t, rd, z, zx, zy);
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
