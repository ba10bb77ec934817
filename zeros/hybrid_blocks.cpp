// The linear algebra of the hybrid method for nonlinear systems: QR
// factorisation without pivoting and the forming of Q, the dogleg step, the
// rank-1 update of the triangular factor by plane rotations and the
// application of those rotations, the forward-difference Jacobian and an
// overflow-safe Euclidean norm.
//
// Matrices are row-major with a trailing dimension. The triangular factor R
// is packed row by row (row i from its diagonal to column n-1), which is the
// same storage as R-transposed packed column by column: the packed kernels
// are called on it as a lower triangle (uplo 1), trans 1 meaning R and
// trans 0 meaning R-transposed.
//
// A plane rotation (cos, sin) is kept as one number tau: sin when it was
// formed from a tangent (|sin| <= |cos|), otherwise 1/cos, or 1.0 when
// 1/cos would overflow.
#include <cmath>
#include <cstddef>

#include "frame/matrix.h"
#include "zorvane/c05.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

// Cosine and sine of the rotation coded by tau.
inline void decode_rotation(double tau, double *cs, double *sn) noexcept {
    if (std::fabs(tau) > 1.0) {
        *cs = 1.0 / tau;
        *sn = std::sqrt(1.0 - *cs * *cs);
    } else {
        *sn = tau;
        *cs = std::sqrt(1.0 - *sn * *sn);
    }
}

// The rotation that annihilates b against a (|a| and |b| as the caller
// compares them), with its code.
inline void make_rotation(double a, double b, double giant, double *cs, double *sn,
                          double *tau) noexcept {
    if (std::fabs(a) < std::fabs(b)) {
        const double cotan = a / b;
        *sn = 0.5 / std::sqrt(0.25 + 0.25 * (cotan * cotan));
        *cs = *sn * cotan;
        *tau = 1.0;
        if (std::fabs(*cs) * giant > 1.0) *tau = 1.0 / *cs;
    } else {
        const double tn = b / a;
        *cs = 0.5 / std::sqrt(0.25 + 0.25 * (tn * tn));
        *sn = *cs * tn;
        *tau = *sn;
    }
}

}  // namespace

extern "C" ZOR_API void c05ncx(Integer n, double a[], Integer tda, double rdiag[],
                               double colnorm[]) {
    const zor::Matrix<double> A(a, tda);
    for (Integer j = 0; j < n; ++j) colnorm[j] = f06ejc(n, a + j, tda);
    for (Integer j = 0; j < n; ++j) {
        double *ajj = A.ptr(j, j);
        double ajnorm = f06ejc(n - j, ajj, tda);
        if (ajnorm != 0.0) {
            if (*ajj < 0.0) ajnorm = -ajnorm;
            for (Integer i = j; i < n; ++i) A(i, j) /= ajnorm;
            *ajj += 1.0;
            if (j < n - 1) {
                // t := (columns j+1.. from row j)^T v, then those columns -= v t^T / v_j.
                f06pac(Zor_Trans, n - j, n - j - 1, 1.0, ajj + 1, tda, ajj, tda, 0.0,
                       rdiag + j + 1, 1);
                f06pmc(n - j, n - j - 1, -1.0 / *ajj, ajj, tda, rdiag + j + 1, 1, ajj + 1, tda);
            }
        }
        rdiag[j] = -ajnorm;
    }
}

extern "C" ZOR_API void c05ncw(Integer n, double q[], Integer tdq, double w[]) {
    const zor::Matrix<double> Q(q, tdq);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = i + 1; j < n; ++j) Q(i, j) = 0.0;
    for (Integer k = n - 1; k >= 0; --k) {
        double *qkk = Q.ptr(k, k);
        if (*qkk != 0.0 && k < n - 1) {
            f06pac(Zor_Trans, n - k, n - k - 1, 1.0, qkk + 1, tdq, qkk, tdq, 0.0, w + k + 1, 1);
            f06pmc(n - k, n - k - 1, -1.0 / *qkk, qkk, tdq, w + k + 1, 1, qkk + 1, tdq);
        }
        for (Integer i = k + 1; i < n; ++i) Q(i, k) = -Q(i, k);
        *qkk = 1.0 - *qkk;
    }
}

extern "C" ZOR_API void c05ncu(Integer n, double r[], const double xscale[], const double qtf[],
                               double delta, double p[], double w1[], double w2[]) {
    const double epsmch = x02ajc();
    // Position of R(i, i) in the row-by-row packing.
    auto diag = [n](Integer i) {
        return static_cast<std::ptrdiff_t>(i) * n -
               static_cast<std::ptrdiff_t>(i) * (i - 1) / 2;
    };

    // Keep the diagonal; stand in for a zero element by a small multiple of
    // the largest element above it, so the back substitution never divides
    // by zero.
    for (Integer j = 0; j < n; ++j) {
        const std::ptrdiff_t jj = diag(j);
        w1[j] = r[jj];
        if (r[jj] == 0.0) {
            double big = 0.0;
            for (Integer i = 0; i < j; ++i) big = std::fmax(big, std::fabs(r[diag(i) + (j - i)]));
            r[jj] = big == 0.0 ? epsmch : epsmch * big;
        }
    }
    for (Integer j = 0; j < n; ++j) p[j] = qtf[j];
    f06plf(Zor_Lower, Zor_Trans, Zor_NonUnitDiag, n, r, p, 1);  // R p = qtf
    for (Integer j = 0; j < n; ++j) r[diag(j)] = w1[j];

    // The Gauss-Newton step when it lies in the trust region.
    for (Integer j = 0; j < n; ++j) w1[j] = xscale[j] * p[j];
    const double qnorm = f06ejc(n, w1, 1);
    if (qnorm <= delta) return;

    // The scaled gradient direction g = D^-1 R^T qtf.
    for (Integer j = 0; j < n; ++j) w1[j] = qtf[j];
    f06phf(Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, n, r, w1, 1);
    for (Integer j = 0; j < n; ++j) w1[j] = w1[j] / xscale[j];
    const double gnorm = f06ejc(n, w1, 1);
    double sgnorm = 0.0;
    double alpha = delta / qnorm;
    if (gnorm != 0.0) {
        // Minimiser along the scaled gradient, then the point of the dogleg
        // path on the boundary of the region.
        for (Integer j = 0; j < n; ++j) w1[j] = (w1[j] / gnorm) / xscale[j];
        for (Integer j = 0; j < n; ++j) w2[j] = w1[j];
        f06phf(Zor_Lower, Zor_Trans, Zor_NonUnitDiag, n, r, w2, 1);
        const double temp = f06ejc(n, w2, 1);
        sgnorm = (gnorm / temp) / temp;
        alpha = 0.0;
        if (sgnorm < delta) {
            const double bnorm = f06ejc(n, qtf, 1);
            const double dq = delta / qnorm;
            const double sd = sgnorm / delta;
            double t = (bnorm / gnorm) * (bnorm / qnorm) * sd;
            t = t - dq * (sd * sd) +
                std::sqrt((t - dq) * (t - dq) + (1.0 - dq * dq) * (1.0 - sd * sd));
            alpha = (dq * (1.0 - sd * sd)) / t;
        }
    }
    const double temp = (1.0 - alpha) * std::fmin(sgnorm, delta);
    for (Integer j = 0; j < n; ++j) p[j] = alpha * p[j] + temp * w1[j];
}

extern "C" ZOR_API void c05ncz(Integer m, Integer n, double s[], const double u[], double v[],
                               double w[], Integer *sing) {
    const double giant = x02alc();
    // Column j of the packed trapezoid holds rows j..m-1, so S(j, j) sits at
    // j*m - j(j-1)/2; columns are m - j long.
    const std::ptrdiff_t mm = m, nn = n;
    std::ptrdiff_t jj = nn * (2 * mm - nn + 1) / 2 - (mm - nn) - 1;
    for (Integer i = n - 1; i < m; ++i) w[i] = s[jj + (i - (n - 1))];

    // Rotate v into a multiple of its last element, carrying the last column
    // of S (in w) along; S becomes upper Hessenberg in its lower part.
    double cs, sn, tau;
    for (Integer j = n - 2; j >= 0; --j) {
        jj -= m - j;
        w[j] = 0.0;
        if (v[j] != 0.0) {
            make_rotation(v[n - 1], v[j], giant, &cs, &sn, &tau);
            v[n - 1] = sn * v[j] + cs * v[n - 1];
            v[j] = tau;
            f06epc(m - j, w + j, 1, s + jj, 1, cs, sn);
        }
    }
    for (Integer i = 0; i < m; ++i) w[i] += v[n - 1] * u[i];

    // Reduce the spike in w back to the trapezoid.
    *sing = 0;
    for (Integer j = 0; j < n - 1; ++j) {
        if (w[j] != 0.0) {
            make_rotation(s[jj], w[j], giant, &cs, &sn, &tau);
            f06epc(m - j, s + jj, 1, w + j, 1, cs, sn);
            w[j] = tau;
        }
        if (s[jj] == 0.0) *sing = 1;
        jj += m - j;
    }
    for (Integer i = n - 1; i < m; ++i) s[jj + (i - (n - 1))] = w[i];
    if (s[jj] == 0.0) *sing = 1;
}

extern "C" ZOR_API void c05ncy(Integer m, Integer n, double a[], Integer tda, const double v[],
                               const double w[]) {
    double cs, sn;
    for (Integer j = n - 2; j >= 0; --j) {
        decode_rotation(v[j], &cs, &sn);
        f06epc(m, a + (n - 1), tda, a + j, tda, cs, sn);
    }
    for (Integer j = 0; j < n - 1; ++j) {
        decode_rotation(w[j], &cs, &sn);
        f06epc(m, a + j, tda, a + (n - 1), tda, cs, sn);
    }
}

extern "C" ZOR_API void c05ncv(void (*f)(Integer n, const double x[], double fvec[],
                                         Integer *userflag),
                               Integer n, double x[], const double fvec[], double fjac[],
                               Integer tdfjac, Integer *userflag, Integer lower_band,
                               Integer upper_band, double eps_fun, double w1[], double w2[]) {
    const double eps = std::sqrt(std::fmax(eps_fun, x02ajc()));
    const zor::Matrix<double> J(fjac, tdfjac);
    const std::ptrdiff_t msum = static_cast<std::ptrdiff_t>(lower_band) + upper_band + 1;
    auto step_of = [eps](double t) {
        const double h = eps * std::fabs(t);
        return h == 0.0 ? eps : h;
    };
    if (msum >= n) {
        for (Integer j = 0; j < n; ++j) {
            const double t = x[j];
            const double h = step_of(t);
            x[j] = t + h;
            f(n, x, w1, userflag);
            if (*userflag < 0) return;  // x[j] stays displaced
            x[j] = t;
            for (Integer i = 0; i < n; ++i) J(i, j) = (w1[i] - fvec[i]) / h;
        }
        return;
    }
    // Banded: columns msum apart touch disjoint rows, so one call serves them all.
    for (std::ptrdiff_t k = 0; k < msum; ++k) {
        for (std::ptrdiff_t j = k; j < n; j += msum) {
            w2[j] = x[j];
            x[j] = w2[j] + step_of(w2[j]);
        }
        f(n, x, w1, userflag);
        if (*userflag < 0) return;  // the columns of this call stay displaced
        for (std::ptrdiff_t j = k; j < n; j += msum) {
            x[j] = w2[j];
            const double h = step_of(w2[j]);
            for (Integer i = 0; i < n; ++i) {
                double &fij = J(i, j);
                fij = 0.0;
                if (i >= j - upper_band && i <= j + lower_band) fij = (w1[i] - fvec[i]) / h;
            }
        }
    }
}

extern "C" ZOR_API double c05nct(Integer n, const double x[]) {
    const double rdwarf = 1.0e-19, rgiant = 1.304e19;
    double s1 = 0.0, s2 = 0.0, s3 = 0.0, x1max = 0.0, x3max = 0.0;
    const double agiant = rgiant / static_cast<double>(n);
    for (Integer i = 0; i < n; ++i) {
        const double xabs = std::fabs(x[i]);
        if (xabs > rdwarf && xabs < agiant) {
            s2 += xabs * xabs;
        } else if (xabs <= rdwarf) {
            if (xabs > x3max) {
                const double r = x3max / xabs;
                s3 = 1.0 + s3 * (r * r);
                x3max = xabs;
            } else if (xabs != 0.0) {
                const double r = xabs / x3max;
                s3 += r * r;
            }
        } else {
            if (xabs > x1max) {
                const double r = x1max / xabs;
                s1 = 1.0 + s1 * (r * r);
                x1max = xabs;
            } else {
                const double r = xabs / x1max;
                s1 += r * r;
            }
        }
    }
    if (s1 != 0.0) return x1max * std::sqrt(s1 + (s2 / x1max) / x1max);
    if (s2 != 0.0) {
        if (s2 >= x3max) return std::sqrt(s2 * (1.0 + (x3max / s2) * (x3max * s3)));
        return std::sqrt(x3max * ((s2 / x3max) + (x3max * s3)));
    }
    return x3max * std::sqrt(s3);
}
