// Singular value decomposition of a real upper bidiagonal matrix by
// implicitly shifted QR sweeps.
//
// Method: the matrix is scaled so that its largest element is 1. The
// leading block 1 .. k is worked on from the bottom: a negligible d_k is
// removed with its super-diagonal element (right rotations up column k),
// a negligible d_l inside the block is cut off by left rotations along row
// l, and a negligible e_l splits the block; the block below the split then
// takes one sweep shifted by the eigenvalue of the trailing 2 x 2 block of
// B B^T nearer d_k^2. A block of order 1 has converged. Only the sweeps
// count against the budget of 50 n. The rotations of each step are
// collected in the workspace and applied to each vector matrix in one
// pass. At the end the values are made non-negative and sorted.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/report.h"
#include "linalg/svd.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

// The larger of two magnitudes; a NaN in a is passed over, so that a NaN
// neighbour never makes an element look negligible.
inline double larger(double a, double b) noexcept { return a > b ? a : b; }

}  // namespace

namespace zor {

BidiagSplit bidiag_split_test(Integer k, const double d[], const double e[]) noexcept {
    const double eps = x02ajc();
    const double tiny = x02akc() / eps;
    // d_k against e_(k-1).
    {
        const double dk = std::fabs(d[k - 1]);
        const double m = larger(dk, std::fabs(e[k - 2]));
        if (dk <= eps * m || m < tiny) return {true, k};
    }
    for (Integer j = k - 1; j >= 1; --j) {
        const double ej = std::fabs(e[j - 1]);
        double m = larger(std::fabs(d[j - 1]), std::fabs(d[j]));
        if (ej <= eps * m || larger(ej, m) < tiny) return {false, j};
        const double dj = std::fabs(d[j - 1]);
        m = j > 1 ? larger(std::fabs(e[j - 2]), ej) : ej;
        if (dj <= eps * m || larger(dj, m) < tiny) return {true, j};
    }
    return {false, 0};
}

void bidiag_zero_last_column(Integer k, double d[], double e[], bool store, double c[],
                             double s[]) noexcept {
    double x = e[k - 2];
    e[k - 2] = 0.0;
    for (Integer j = k - 1; j >= 1; --j) {
        double cj, sj;
        f06bac(&d[j - 1], &x, &cj, &sj);
        if (store) {
            c[j - 1] = cj;
            s[j - 1] = sj;
        }
        if (j > 1) {
            x = -sj * e[j - 2];
            e[j - 2] = cj * e[j - 2];
        }
    }
}

void bidiag_zero_row(Integer l, Integer k, double d[], double e[], bool store, double c[],
                     double s[]) noexcept {
    double x = e[l - 1];
    e[l - 1] = 0.0;
    for (Integer j = l + 1; j <= k; ++j) {
        double cj, sj;
        f06bac(&d[j - 1], &x, &cj, &sj);
        if (store) {
            // Generated on (row j, row l); the sequence takes (row l, row j).
            c[j - 2] = cj;
            s[j - 2] = -sj;
        }
        if (j < k) {
            x = -sj * e[j - 1];
            e[j - 1] = cj * e[j - 1];
        }
    }
}

void bidiag_shift(double dl, double el, double dkm1, double dk, double ekm1, double *c,
                  double *s) noexcept {
    const double t = ekm1 * dk;
    const double w = t * t;
    double g = 0.0;
    if (w != 0.0) {
        const double h = ((dkm1 - dk) * (dkm1 + dk) + ekm1 * ekm1) / 2.0;
        const double root = std::sqrt(h * h + w);
        const double q = h > 0.0 ? h + root : h - root;
        Zor_Boolean overflow;
        g = f06blc(w, q, &overflow);  // a quotient too large is limited; the flag is not needed
    }
    double x, x2;
    if (dl != 0.0) {
        // (d_l^2 - sigma) / d_l with sigma = d_k^2 - g.
        x = (dl + dk) * (1.0 - dk / dl) + g / dl;
        x2 = el;
    } else {
        x = 1.0;
        x2 = 0.0;
    }
    f06bac(&x, &x2, c, s);
}

void bidiag_qr_sweep(Integer l, Integer k, double d[], double e[], double c, double s,
                     bool store_left, double cl[], double sl[], bool store_right, double cr[],
                     double sr[]) noexcept {
    // 0-based views: D(i) = d_i, E(i) = e_i.
    double *const D = d - 1;
    double *const E = e - 1;
    if (store_right) {
        cr[l - 1] = c;
        sr[l - 1] = s;
    }
    double r = c * D[l] + s * E[l];
    E[l] = c * E[l] - s * D[l];
    D[l] = r;
    double f = s * D[l + 1];
    D[l + 1] = c * D[l + 1];
    for (Integer i = l; i <= k - 2; ++i) {
        f06bac(&D[i], &f, &c, &s);
        if (store_left) {
            cl[i - 1] = c;
            sl[i - 1] = s;
        }
        r = c * E[i] + s * D[i + 1];
        D[i + 1] = c * D[i + 1] - s * E[i];
        E[i] = r;
        f = s * E[i + 1];
        E[i + 1] = c * E[i + 1];

        f06bac(&E[i], &f, &c, &s);
        if (store_right) {
            cr[i] = c;
            sr[i] = s;
        }
        r = c * D[i + 1] + s * E[i + 1];
        E[i + 1] = c * E[i + 1] - s * D[i + 1];
        D[i + 1] = r;
        f = s * D[i + 2];
        D[i + 2] = c * D[i + 2];
    }
    f06bac(&D[k - 1], &f, &c, &s);
    if (store_left) {
        cl[k - 2] = c;
        sl[k - 2] = s;
    }
    r = c * E[k - 1] + s * D[k];
    D[k] = c * D[k] - s * E[k - 1];
    E[k - 1] = r;
}

}  // namespace zor

namespace {

// Multiplies d (n) and e (n-1) by v.
void scale_both(Integer n, double v, double d[], double e[]) noexcept {
    f06edc(n, v, d, 1);
    f06edc(n - 1, v, e, 1);
}

// Multiplies d (n) and e (n-1) by 2^p; exact unless a value leaves the
// range of doubles.
void scale_both_pow2(Integer n, int p, double d[], double e[]) noexcept {
    for (Integer i = 0; i < n; ++i) d[i] = std::ldexp(d[i], p);
    for (Integer i = 0; i + 1 < n; ++i) e[i] = std::ldexp(e[i], p);
}

}  // namespace

extern "C" ZOR_API void f02syc(Integer n, double d[], double e[], Integer ncolb, double b[],
                               Integer tdb, Integer nrowy, double y[], Integer tdy,
                               Integer ncolz, double z[], Integer tdz, Integer *iter,
                               Integer *failinfo, ZorError *fail) {
    static const char name[] = "f02syc";
    if (n < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (ncolb < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "ncolb", "0", "ncolb", ncolb);
        return;
    }
    if (ncolb > 0 && tdb < ncolb) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "ncolb", ncolb, "tdb", "ncolb");
        return;
    }
    if (nrowy < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "nrowy", "0", "nrowy", nrowy);
        return;
    }
    if (nrowy > 0 && tdy < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdy", tdy, "n", n, "tdy", "n");
        return;
    }
    if (ncolz < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "ncolz", "0", "ncolz", ncolz);
        return;
    }
    if (ncolz > 0 && tdz < ncolz) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdz", tdz, "ncolz", ncolz, "tdz", "ncolz");
        return;
    }
    if (n == 0) {
        zor::report_success(fail, name);
        return;
    }

    const bool use_b = ncolb > 0, use_y = nrowy > 0, use_z = ncolz > 0;
    const bool left = use_b || use_y;
    const std::size_t len = static_cast<std::size_t>(n) - 1;  // rotations per array
    const std::size_t rotations = (left ? 2 * len : 0) + (use_z ? 2 * len : 0);
    const std::size_t wlen = rotations > static_cast<std::size_t>(n) ? rotations : n;
    // The workspace comes first, so that a failure leaves d and e as given.
    zor::Buffer<double> work(wlen);
    if (!work.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double *const cl = work.data();
    double *const sl = cl + len;
    double *const cr = left ? cl + 2 * len : cl;
    double *const sr = cr + len;

    // Scale so that the largest element is 1. Where the reciprocal of the
    // largest element overflows (all elements subnormal) a power of two
    // scales instead, exactly, bringing the largest into [1/2, 1).
    double emax = 0.0;
    for (Integer i = 0; i < n; ++i) emax = larger(std::fabs(d[i]), emax);
    for (Integer i = 0; i + 1 < n; ++i) emax = larger(std::fabs(e[i]), emax);
    const double recip = emax > 0.0 ? 1.0 / emax : 0.0;
    const bool by_pow2 = emax > 0.0 && !std::isfinite(recip);
    const int p = by_pow2 ? std::ilogb(emax) + 1 : 0;
    if (by_pow2)
        scale_both_pow2(n, -p, d, e);
    else if (emax > 0.0)
        scale_both(n, recip, d, e);

    const long long budget = 50LL * n;
    long long sweeps_plus_one = 1;
    Integer k = n;
    while (k > 1 && sweeps_plus_one <= budget) {
        const zor::BidiagSplit split = zor::bidiag_split_test(k, d, e);
        Integer l = split.l;
        if (split.diagonal && l == k) {
            zor::bidiag_zero_last_column(k, d, e, use_z, cr, sr);
            if (use_z) f06qxc(Zor_LeftSide, Zor_BottomPivot, Zor_Backward, k, ncolz, 1, k, cr, sr, z, tdz);
        } else if (split.diagonal) {
            zor::bidiag_zero_row(l, k, d, e, left, cl, sl);
            if (use_b) f06qxc(Zor_LeftSide, Zor_TopPivot, Zor_Forward, k, ncolb, l, k, cl, sl, b, tdb);
            if (use_y) f06qxc(Zor_RightSide, Zor_TopPivot, Zor_Forward, nrowy, k, l, k, cl, sl, y, tdy);
        }
        if (l + 1 >= k) {
            --k;
            continue;
        }
        double c, s;
        zor::bidiag_shift(d[l], e[l], d[k - 2], d[k - 1], e[k - 2], &c, &s);
        zor::bidiag_qr_sweep(l + 1, k, d, e, c, s, left, cl, sl, use_z, cr, sr);
        if (use_b) f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, k, ncolb, l + 1, k, cl, sl, b, tdb);
        if (use_y)
            f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, nrowy, k, l + 1, k, cl, sl, y, tdy);
        if (use_z) f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, k, ncolz, l + 1, k, cr, sr, z, tdz);
        ++sweeps_plus_one;
    }
    *iter = static_cast<Integer>(sweeps_plus_one);

    if (by_pow2)
        scale_both_pow2(n, p, d, e);
    else if (emax > 0.0)
        scale_both(n, emax, d, e);

    // Signs of the converged values (-0.0 stays as it is).
    for (Integer i = k; i <= n; ++i) {
        if (d[i - 1] < 0.0) {
            d[i - 1] = -d[i - 1];
            if (use_b) f06fgc(ncolb, b + static_cast<std::ptrdiff_t>(i - 1) * tdb, 1);
            if (use_y) f06fgc(nrowy, y + (i - 1), tdy);
        }
    }
    // Selection sort of positions k .. n, descending; the first of equal
    // largest values is taken. The record holds each 1-based position plus
    // 0.25, which f06qkc truncates.
    double *const perm = work.data();
    for (Integer i = 1; i < k; ++i) perm[i - 1] = i + 0.25;
    for (Integer i = k; i <= n; ++i) {
        Integer best = i;
        for (Integer j = i + 1; j <= n; ++j)
            if (d[j - 1] > d[best - 1]) best = j;
        perm[i - 1] = best + 0.25;
        if (best != i) {
            const double t = d[i - 1];
            d[i - 1] = d[best - 1];
            d[best - 1] = t;
        }
    }
    if (use_b) f06qkc(Zor_LeftSide, Zor_Trans, n, perm, ncolb, b, tdb);
    if (use_y) f06qkc(Zor_RightSide, Zor_NoTrans, n, perm, nrowy, y, tdy);
    if (use_z) f06qkc(Zor_LeftSide, Zor_Trans, n, perm, ncolz, z, tdz);

    if (k == 1) {
        zor::report_success(fail, name);
        return;
    }
    *failinfo = k;
    zor::report(fail, name, ZE_QR_NOT_CONV, *iter);
}
