// Singular values of an upper bidiagonal matrix by the implicitly shifted QR
// iteration, every rotation built from its tangent (f01lzz, then f01lzw),
// with the transformations applied on request to a right-hand side, to the
// columns of a matrix y and to the rows of a matrix z.
//
// One absolute tolerance eps * max(|d_i|, |e_i|) decides both the splitting
// (a negligible super-diagonal element) and the cancellation (a negligible
// diagonal element, whose super-diagonal neighbour is chased out by
// rotations). The shift comes from the trailing 2 x 2 block. The budget of
// 50 n sweeps is shared by all values.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/x02.h"

namespace {

// Rotates columns p and q of the ly x ? matrix y (trailing dimension tdy)
// by (c, s), through the two column vectors u and v.
void rotate_columns(Integer ly, double y[], Integer tdy, Integer p, Integer q, double c, double s,
                    double u[], double v[]) noexcept {
    const zor::Matrix<double> Y(y, tdy);
    for (Integer r = 0; r < ly; ++r) {
        u[r] = Y(r, p);
        v[r] = Y(r, q);
    }
    f01lzy(ly, c, s, u, v);
    for (Integer r = 0; r < ly; ++r) {
        Y(r, p) = u[r];
        Y(r, q) = v[r];
    }
}

}  // namespace

extern "C" ZOR_API void f02szc(Integer n, const double d[], const double e[], double sv[],
                               Zor_Boolean wantb, double b[], Zor_Boolean wanty, double y[],
                               Integer tdy, Integer ly, Zor_Boolean wantz, double z[],
                               Integer tdz, Integer ncz, double work[], ZorError *fail) {
    static const char name[] = "f02szc";
    zor::clear_code(fail);
    if (n < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
    const bool by = wanty != FALSE, bz = wantz != FALSE, bb = wantb != FALSE;
    if (by && ly < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "ly", "1", "ly", ly);
    if (by && tdy < n)
        return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdy", tdy, "n", n, "tdy", "n");
    if (bz && ncz < 1) return zor::report(fail, name, ZE_INT_ARG_LT, "ncz", "1", "ncz", ncz);
    if (bz && tdz < ncz)
        return zor::report(fail, name, ZE_2_INT_ARG_LT, "tdz", tdz, "ncz", ncz, "tdz", "ncz");

    const auto len = static_cast<std::size_t>(n);
    const auto ylen = static_cast<std::size_t>(by ? ly : 0);
    zor::Buffer<double> rc(len);
    if (!rc.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
    zor::Buffer<double> rs(len);
    if (!rs.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
    zor::Buffer<double> yu(ylen);
    if (!yu.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
    zor::Buffer<double> yv(ylen);
    if (!yv.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);
    zor::Buffer<double> zc(bz ? len : 0);
    if (!zc.ok()) return zor::report(fail, name, ZE_ALLOC_FAIL);

    const double sfmin = x02amc(), big = 1.0 / sfmin;
    const double eps = x02ajc(), rteps = std::sqrt(eps), rrteps = 1.0 / rteps;
    // The rotation taking (p, q) to (r, 0).
    auto rotation = [&](double p, double q, double *c, double *s) {
        f01lzw(f01lzz(p, q, sfmin, big), c, s, rteps, rrteps, big);
    };

    // d may be sv and e may be work: copy first, then read only the copies.
    for (Integer i = 0; i < n; ++i) sv[i] = d[i];
    for (Integer i = 1; i < n; ++i) work[i] = e[i];
    // A NaN or infinite element leaves the values undefined (an infinite
    // tolerance would pass them back unchanged): reported as not
    // converging as if the budget had run out, with sv the copy of d.
    for (Integer i = 0; i < n; ++i) {
        if (std::isfinite(sv[i]) && (i == 0 || std::isfinite(work[i]))) continue;
        work[0] = 50.0 * n;
        if (fail != nullptr) fail->errnum = n;
        return zor::report(fail, name, ZE_QR_FAIL_CONV, 50L * n);
    }
    double anorm = 0.0;
    for (Integer i = 0; i < n; ++i) anorm = std::fmax(anorm, std::fabs(sv[i]));
    for (Integer i = 1; i < n; ++i) anorm = std::fmax(anorm, std::fabs(work[i]));
    // Outside [2^-511, 2^511] the squares of the shift could leave the
    // range: the copies are scaled by the power of two 2^-p that brings the
    // largest to [1, 2), exactly, and sv back at the end. Inside, nothing is
    // scaled, so ordinary inputs keep every bit.
    const int p = anorm > 0x1p511 || (anorm > 0.0 && anorm < 0x1p-511) ? std::ilogb(anorm) : 0;
    if (p != 0) {
        for (Integer i = 0; i < n; ++i) sv[i] = std::ldexp(sv[i], -p);
        for (Integer i = 1; i < n; ++i) work[i] = std::ldexp(work[i], -p);
        anorm = std::ldexp(anorm, -p);
    }
    const double tol = eps * anorm;
    const long budget = 50L * n;
    long sweeps = 0;
    bool out_of_budget = false;
    Integer k = n - 1;

    const zor::Matrix<double> Z(z, tdz);
    const zor::Matrix<double> Y(y, tdy);
    while (k >= 1) {
        // Split search upwards from k.
        Integer l = k;
        bool split = false;
        for (Integer step = 0; step < k; ++step) {
            if (std::fabs(work[l]) <= tol) {
                split = true;
                break;
            }
            l = l - 1;
            if (std::fabs(sv[l]) < tol) {
                // Cancellation: sv[m] is negligible, so chase work[m+1] out
                // along row m by rotations in the planes (m, i).
                const Integer m = l;
                double f = work[m + 1];
                work[m + 1] = 0.0;
                for (Integer i = m + 1; i <= k; ++i) {
                    double c, s;
                    rotation(sv[i], f, &c, &s);
                    if (by) rotate_columns(ly, y, tdy, m, i, c, -s, yu.data(), yv.data());
                    if (bb) {
                        const double bm = b[m];
                        b[m] = c * bm - s * b[i];
                        b[i] = c * b[i] + s * bm;
                    }
                    sv[i] = f * s + sv[i] * c;
                    if (i < k) {
                        f = -(work[i + 1] * s);
                        work[i + 1] = work[i + 1] * c;
                    }
                }
                l = m + 1;
                split = true;
                break;
            }
        }
        if (!split) l = 0;
        if (l == k) {
            k = k - 1;
            continue;
        }
        if (sweeps == budget) {
            out_of_budget = true;
            break;
        }
        ++sweeps;

        // One QR sweep on l .. k, shifted by the trailing 2 x 2 block.
        const double x = sv[l], yk = sv[k - 1], zk = sv[k];
        double g = k == 1 ? 0.0 : work[k - 1];
        double h = work[k];
        double f = ((yk - zk) * (yk + zk) + (g - h) * (g + h)) / (2.0 * h * yk);
        double r = std::fabs(f) > rrteps ? std::fabs(f) : std::sqrt(f * f + 1.0);
        if (f < 0.0) r = -r;
        f = (x - zk) * (x + zk) - (h - yk / (f + r)) * h;
        g = work[l + 1] * x;
        for (Integer i = l + 1; i <= k; ++i) {
            double c, s;
            rotation(f, g, &c, &s);
            if (i > l + 1) work[i - 1] = f * c + g * s;
            f = sv[i - 1] * c + work[i] * s;
            work[i] = work[i] * c - sv[i - 1] * s;
            g = sv[i] * s;
            h = sv[i] * c;
            if (bz) {
                rc[i] = c;
                rs[i] = s;
            }
            rotation(f, g, &c, &s);
            if (by) rotate_columns(ly, y, tdy, i - 1, i, c, s, yu.data(), yv.data());
            if (bb) {
                const double bi1 = b[i - 1];
                b[i - 1] = c * bi1 + s * b[i];
                b[i] = c * b[i] - s * bi1;
            }
            sv[i - 1] = f * c + g * s;
            f = h * s + work[i] * c;
            sv[i] = h * c - work[i] * s;
            if (i < k) {
                g = work[i + 1] * s;
                work[i + 1] = work[i + 1] * c;
            }
        }
        work[k] = f;
        if (bz) {
            const Integer rows = k - l + 1;
            for (Integer col = 0; col < ncz; ++col) {
                for (Integer i = 0; i < rows; ++i) zc[i] = Z(l + i, col);
                f02szz(rows, rc.data() + l, rs.data() + l, zc.data());
                for (Integer i = 0; i < rows; ++i) Z(l + i, col) = zc[i];
            }
        }
    }

    // Completion, also after running out of sweeps, from the k reached.
    if (p != 0) {
        for (Integer i = 0; i < n; ++i) sv[i] = std::ldexp(sv[i], p);
        for (Integer i = 1; i < n; ++i) work[i] = std::ldexp(work[i], p);
    }
    work[0] = static_cast<double>(sweeps);
    for (Integer i = k; i < n; ++i) {
        if (!(sv[i] < 0.0)) continue;
        sv[i] = -sv[i];
        if (bb) b[i] = -b[i];
        if (by)
            for (Integer r = 0; r < ly; ++r) Y(r, i) = -Y(r, i);
    }
    // Selection sort into non-increasing order; the first of equal largest
    // values wins, and a largest value of 0 ends the sort. The exchanges are
    // recorded (in rc) and replayed on the rows of z.
    Integer last = k - 1;  // the last position sorted
    for (Integer i = k; i < n; ++i) {
        Integer j = i;
        for (Integer t = i + 1; t < n; ++t)
            if (sv[t] > sv[j]) j = t;
        if (sv[j] == 0.0) break;
        rc[i] = static_cast<double>(j);
        last = i;
        if (j == i) continue;
        const double tmp = sv[i];
        sv[i] = sv[j];
        sv[j] = tmp;
        if (by)
            for (Integer r = 0; r < ly; ++r) {
                const double u = Y(r, i);
                Y(r, i) = Y(r, j);
                Y(r, j) = u;
            }
        if (bb) {
            const double u = b[i];
            b[i] = b[j];
            b[j] = u;
        }
    }
    if (bz) {
        for (Integer i = k; i <= last; ++i) {
            const auto j = static_cast<Integer>(rc[i]);
            if (j == i) continue;
            for (Integer col = 0; col < ncz; ++col) {
                const double u = Z(i, col);
                Z(i, col) = Z(j, col);
                Z(j, col) = u;
            }
        }
    }

    if (out_of_budget) {
        if (fail != nullptr) fail->errnum = k + 1;
        return zor::report(fail, name, ZE_QR_FAIL_CONV, budget);
    }
    zor::report_success(fail, name);
}
