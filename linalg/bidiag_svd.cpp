// Singular value decomposition of a real upper bidiagonal matrix by
// implicitly shifted QR sweeps: the steps of the iteration, and f02syc,
// which drives them (linalg/bidiag_driver.h holds the method).
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/report.h"
#include "linalg/bidiag_driver.h"
#include "linalg/bidiag_steps.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace zor::linalg {

// Both bounds are inclusive or cover zeros, so an exact zero is found even among zero neighbours.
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
        // The larger neighbour sets the scale: with d_j = 1 and d_(j+1) = 4, e_j is negligible
        // once |e_j| <= 4 eps.
        double m = larger(std::fabs(d[j - 1]), std::fabs(d[j]));
        if (ej <= eps * m || larger(ej, m) < tiny) return {false, j};
        const double dj = std::fabs(d[j - 1]);
        // d_1 has no super-diagonal element above it, so j = 1 must not read e[j - 2].
        m = j > 1 ? larger(std::fabs(e[j - 2]), ej) : ej;
        if (dj <= eps * m || larger(dj, m) < tiny) return {true, j};
    }
    return {false, 0};
}

void bidiag_zero_last_column(Integer k, double d[], double e[], bool store, double c[],
                             double s[]) noexcept {
    // x carries the one element being chased; d_k itself is never written.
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
            // Column j holds e_(j-1) in row j-1 where column k holds zero, so the rotation leaves
            // -s e_(j-1) in column k as the next x.
            x = -sj * e[j - 2];
            e[j - 2] = cj * e[j - 2];
        }
    }
}

void bidiag_zero_row(Integer l, Integer k, double d[], double e[], bool store, double c[],
                     double s[]) noexcept {
    // Here x moves right along row l, and d_l keeps its negligible value.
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
    // When w is zero, perhaps by underflow, g stays 0 and the shift is d_k^2; this also keeps q
    // from being zero below.
    if (w != 0.0) {
        const double h = ((dkm1 - dk) * (dkm1 + dk) + ekm1 * ekm1) / 2.0;
        const double root = std::sqrt(h * h + w);
        // Adding root with the sign of h avoids cancellation and picks the nearer eigenvalue. For
        // d_(k-1) = 2, d_k = 1, e_(k-1) = 1: h = 2, w = 1, q = 4.236, g = 0.236, so sigma = 0.764.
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
        // Dividing by d_l is impossible here, so the pair (1, 0) gives a rotation that changes
        // nothing.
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
    // r holds the new d_l because the next line still needs the old one.
    double r = c * D[l] + s * E[l];
    E[l] = c * E[l] - s * D[l];
    D[l] = r;
    // f is the element outside the bidiagonal form, now at (l+1, l).
    double f = s * D[l + 1];
    D[l + 1] = c * D[l + 1];
    for (Integer i = l; i <= k - 2; ++i) {
        // The left rotation folds f into d_i, and the fill reappears at (i, i+2).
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

        // The right rotation in plane (i+1, i+2) folds that fill into e_i and moves it to (i+2,
        // i+1), ready for the next pass.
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
    // The last left rotation creates no fill, as row k has nothing right of d_k. For l = k-1 the
    // loop is skipped and this is the only left rotation.
    f06bac(&D[k - 1], &f, &c, &s);
    if (store_left) {
        cl[k - 2] = c;
        sl[k - 2] = s;
    }
    r = c * E[k - 1] + s * D[k];
    D[k] = c * D[k] - s * E[k - 1];
    E[k - 1] = r;
}

}  // namespace zor::linalg

extern "C" ZOR_API void f02syc(Integer n, double d[], double e[], Integer ncolb, double b[],
                               Integer tdb, Integer nrowy, double y[], Integer tdy,
                               Integer ncolz, double z[], Integer tdz, Integer *iter,
                               Integer *failinfo, ZorError *fail) {
    // No argument is checked or changed before the call.
    zor::linalg::bidiag_svd("f02syc", n, d, e, ncolb, b, tdb, nrowy, y, tdy, ncolz, z, tdz, iter,
                            failinfo, fail);
}
