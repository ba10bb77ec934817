// Reduction of an upper triangular matrix to upper bidiagonal form by plane
// rotations, each recorded by its tangent alone in the element it
// annihilated, and the rebuilding of both orthogonal factors from those
// tangents.
//
// Rotating a pair (x, y) by (c, s) means (x, y) := (c x + s y, c y - s x);
// the rotation with tangent q/p takes (p, q) to (r, 0). Every rotation of
// this family is built by f01lzw with the limits (sqrt(eps), 1/sqrt(eps),
// 1/sfmin) from a tangent formed by the guarded quotient f01lzz with
// (sfmin, 1/sfmin).
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/x02.h"

namespace {

struct Limits {
    double sfmin, big, rteps, rrteps;
    Limits() noexcept
        : sfmin(x02amc()), big(1.0 / sfmin), rteps(std::sqrt(x02ajc())), rrteps(1.0 / rteps) {}
    // The rotation taking (p, q) to (r, 0).
    void rotation(double p, double q, double *c, double *s) const noexcept {
        f01lzw(f01lzz(p, q, sfmin, big), c, s, rteps, rrteps, big);
    }
};

}  // namespace

extern "C" ZOR_API void f01lzw(double t, double *c, double *s, double d1, double d2, double d3) {
    if (t == 0.0) {
        *c = 1.0;
        *s = 0.0;
        return;
    }
    const double at = std::fabs(t);
    if (at < d1) {
        *c = 1.0;
        *s = t;
    } else if (at > d2) {
        *c = at < d3 ? 1.0 / at : 0.0;
        *s = t > 0.0 ? 1.0 : -1.0;
    } else if (at <= 1.0) {
        // 0.25 and 0.5 keep the square root away from overflow.
        *c = 0.5 / std::sqrt(0.25 * t * t + 0.25);
        *s = *c * t;
    } else {
        const double sp = 0.5 / std::sqrt(0.25 / (t * t) + 0.25);
        *c = sp / at;
        *s = t > 0.0 ? sp : -sp;
    }
}

extern "C" ZOR_API void f01lzy(Integer n, double c, double s, double x[], double y[]) {
    for (Integer i = 0; i < n; ++i) {
        const double xi = x[i];
        x[i] = c * xi + s * y[i];
        y[i] = c * y[i] - s * xi;
    }
}

extern "C" ZOR_API void f01lzx(Integer n, const double c[], const double s[], double x[]) {
    for (Integer i = n - 1; i >= 1; --i) {
        const double u = x[i - 1];
        x[i - 1] = c[i] * u + s[i] * x[i];
        x[i] = c[i] * x[i] - s[i] * u;
    }
}

extern "C" ZOR_API void f02szz(Integer n, const double c[], const double s[], double x[]) {
    for (Integer i = 1; i < n; ++i) {
        const double u = x[i - 1];
        x[i - 1] = c[i] * u + s[i] * x[i];
        x[i] = c[i] * x[i] - s[i] * u;
    }
}

extern "C" ZOR_API void f01lzc(Integer n, const double a[], Integer tda, double c[], Integer tdc,
                               Zor_Boolean wantb, double b[], Zor_Boolean wantq,
                               Zor_Boolean wanty, double y[], Integer tdy, Integer ly,
                               Zor_Boolean wantz, double z[], Integer tdz, Integer ncz,
                               double d[], double e[], ZorError *fail) {
    static const char name[] = "f01lzc";
    static_cast<void>(y);  // checked for its sizes, never referenced
    zor::clear_code(fail);
    if (n < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
    if (tda < n) return zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
    if (tdc < n) return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdc", tdc, "n", n, "tdc", "n");
    if (wanty != FALSE && ly < 1)
        return zor::report(fail, name, ZE_INT_ARG_LT, "ly", "1", "ly", ly);
    if (wanty != FALSE && tdy < n)
        return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdy", tdy, "n", n, "tdy", "n");
    if (wantz != FALSE && ncz < 1)
        return zor::report(fail, name, ZE_INT_ARG_LT, "ncz", "1", "ncz", ncz);
    if (wantz != FALSE && tdz < ncz)
        return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdz", tdz, "ncz", ncz, "tdz", "ncz");

    const Limits lim;
    d[0] = a[0];
    const zor::Matrix<double> C(c, tdc);
    const zor::Matrix<const double> A(a, tda);
    const zor::Matrix<double> Z(z, tdz);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = i; j < n; ++j) C(i, j) = A(i, j);
    if (n == 1) return;

    if (n > 2) {
        const auto len = static_cast<std::size_t>(n);
        zor::Buffer<double> rc(len);
        if (!rc.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
        zor::Buffer<double> rs(len);
        if (!rs.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
        zor::Buffer<double> u(len);
        if (!u.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
        zor::Buffer<double> v(len);
        if (!v.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
        zor::Buffer<double> zc(len);
        if (!zc.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);

        for (Integer k = 0; k <= n - 3; ++k) {
            // Annihilate row k beyond the super-diagonal, right to left.
            for (Integer j = n - 1; j >= k + 2; --j) {
                double *ckj = &C(k, j);
                double *ckj1 = &C(k, j - 1);
                const double t = f01lzz(*ckj1, *ckj, lim.sfmin, lim.big);
                const double val = *ckj;
                *ckj = t;
                double cs, sn;
                f01lzw(t, &cs, &sn, lim.rteps, lim.rrteps, lim.big);
                rc[j - 1] = cs;
                rs[j - 1] = sn;
                double fill = 0.0;
                if (t != 0.0) {
                    *ckj1 = cs * *ckj1 + sn * val;
                    const Integer rows = j - k - 1;  // rows k+1 .. j-1
                    for (Integer i = 0; i < rows; ++i) {
                        u[i] = C(k + 1 + i, j - 1);
                        v[i] = C(k + 1 + i, j);
                    }
                    f01lzy(rows, cs, sn, u.data(), v.data());
                    for (Integer i = 0; i < rows; ++i) {
                        C(k + 1 + i, j - 1) = u[i];
                        C(k + 1 + i, j) = v[i];
                    }
                    double *cjj = &C(j, j);
                    fill = sn * *cjj;
                    *cjj = cs * *cjj;
                }
                // The left rotation of rows (j-1, j) removing the fill at
                // (j, j-1); d and e hold it until the row step ends.
                double *cdiag = &C(j - 1, j - 1);
                const double t2 = f01lzz(*cdiag, fill, lim.sfmin, lim.big);
                if (wantq != FALSE) C(j, k) = t2;
                f01lzw(t2, &d[j - 1], &e[j - 1], lim.rteps, lim.rrteps, lim.big);
                *cdiag = d[j - 1] * *cdiag + e[j - 1] * fill;
            }
            // The left rotations, deferred, column by column.
            for (Integer col = k + 2; col < n; ++col) {
                const Integer rows = col - k;  // rows k+1 .. col
                for (Integer i = 0; i < rows; ++i) u[i] = C(k + 1 + i, col);
                f01lzx(rows, d + k, e + k, u.data());
                for (Integer i = 0; i < rows; ++i) C(k + 1 + i, col) = u[i];
            }
            if (wantb != FALSE) f01lzx(n - k - 1, d + k, e + k, b + k + 1);
            if (wantz != FALSE) {
                for (Integer col = 0; col < ncz; ++col) {
                    for (Integer i = k + 1; i < n; ++i) zc[i - k - 1] = Z(i, col);
                    f01lzx(n - k - 1, rc.data() + k, rs.data() + k, zc.data());
                    for (Integer i = k + 1; i < n; ++i) Z(i, col) = zc[i - k - 1];
                }
            }
            d[k + 1] = C(k + 1, k + 1);
            e[k + 1] = C(k, k + 1);
        }
    }
    d[n - 1] = C(n - 1, n - 1);
    e[n - 1] = C(n - 2, n - 1);
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f02way(Integer n, const double a[], Integer tda, double pt[],
                               Integer tdpt, Integer *ifail) {
    *ifail = 0;
    const auto len = static_cast<std::size_t>(n > 0 ? n : 0);
    zor::Buffer<double> u(len);
    if (!u.ok()) {
        *ifail = 1;
        return;
    }
    zor::Buffer<double> v(len);
    if (!v.ok()) {
        *ifail = 1;
        return;
    }
    if (n < 1) return;
    const Limits lim;
    const zor::Matrix<double> PT(pt, tdpt);
    const zor::Matrix<const double> A(a, tda);
    for (Integer j = 2; j < n; ++j)
        for (Integer i = 0; i <= j - 2; ++i) PT(i, j) = A(i, j);
    PT(n - 1, n - 1) = 1.0;
    if (n > 1) {
        PT(n - 2, n - 1) = 0.0;
        PT(n - 1, n - 2) = 0.0;
        PT(n - 2, n - 2) = 1.0;
    }
    // Undo the rotations from the last made to the first, each with its
    // tangent negated, growing the block from the bottom right corner.
    for (Integer p = n - 3; p >= 0; --p) {
        PT(p, p + 1) = 0.0;
        for (Integer j = p + 2; j < n; ++j) {
            const double t = PT(p, j);
            PT(p, j) = 0.0;
            if (t == 0.0) continue;
            double cs, sn;
            f01lzw(-t, &cs, &sn, lim.rteps, lim.rrteps, lim.big);
            const Integer rows = n - 1 - p;  // rows p+1 .. n-1
            for (Integer i = 0; i < rows; ++i) {
                u[i] = PT(p + 1 + i, j - 1);
                v[i] = PT(p + 1 + i, j);
            }
            f01lzy(rows, cs, sn, u.data(), v.data());
            for (Integer i = 0; i < rows; ++i) {
                PT(p + 1 + i, j - 1) = u[i];
                PT(p + 1 + i, j) = v[i];
            }
        }
        PT(p, p) = 1.0;
        for (Integer r = p + 1; r < n; ++r) PT(r, p) = 0.0;
    }
}

extern "C" ZOR_API void f02wcy(Integer n, const double c[], Integer tdc, double q[], Integer tdq,
                               double cw[], double sw[], Integer *ifail) {
    *ifail = 0;
    zor::Buffer<double> u(static_cast<std::size_t>(n > 0 ? n : 0));
    if (!u.ok()) {
        *ifail = 1;
        return;
    }
    if (n < 1) return;
    const Limits lim;
    const zor::Matrix<double> Q(q, tdq);
    const zor::Matrix<const double> C(c, tdc);
    for (Integer j = 0; j <= n - 3; ++j)
        for (Integer i = j + 2; i < n; ++i) Q(i, j) = C(i, j);
    Q(n - 1, n - 1) = 1.0;
    if (n > 1) {
        for (Integer i = 0; i <= n - 2; ++i) Q(i, n - 1) = 0.0;
        Q(n - 2, n - 2) = 1.0;
        Q(n - 1, n - 2) = 0.0;
    }
    if (n > 2) {
        for (Integer i = 0; i <= n - 3; ++i) Q(i, n - 2) = 0.0;
        for (Integer p = n - 2; p >= 1; --p) {
            // The tangents of column p-1, turned into the rotations of the
            // pairs (j-1, j), j = p+1 .. n-1.
            for (Integer i = 0; i <= p - 2; ++i) Q(i, p - 1) = 0.0;
            Q(p - 1, p - 1) = 1.0;
            Q(p, p - 1) = 0.0;
            for (Integer j = p + 1; j < n; ++j) {
                f01lzw(-Q(j, p - 1), &cw[j], &sw[j], lim.rteps, lim.rrteps, lim.big);
                Q(j, p - 1) = 0.0;
            }
            for (Integer col = p; col < n; ++col) {
                const Integer rows = n - p;  // rows p .. n-1
                for (Integer i = 0; i < rows; ++i) u[i] = Q(p + i, col);
                f02szz(rows, cw + p, sw + p, u.data());
                for (Integer i = 0; i < rows; ++i) Q(p + i, col) = u[i];
            }
        }
    }
}
