// Complex QR and RQ factorisations by Householder reflections, and the use
// of their unitary factors: applying Q or Q^H to a matrix, forming columns
// of Q (QR form) or rows of Q (RQ form).
//
// A reflection has a Complex scalar theta: 0 for none; Re(theta) > 0 for
// P = I - gamma u u^H with gamma = 1 + i Im(theta) and u = (Re(theta);
// z), z the stored vector part; Re(theta) <= 0 with Im(theta) != 0 for the
// unit scalar theta on the pivot alone, which only makes the pivot real.
// The reflections make R's diagonal real.
//
// A reflection is applied to a block F as a rank-one update: w := F^H u,
// then F := F - gamma u w^H (from the left), or w := F u, then F := F -
// gamma w u^H (from the right). While it is applied, (Re(theta), 0) sits on
// the diagonal of a, so that the column (QR) or row (RQ) holds all of u and
// the kernels take it with its stride; the diagonal element is put back
// afterwards.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "kernels/reflector_scaling.h"
#include "linalg/complex_rq.h"
#include "zorvane/f01.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

using std::ptrdiff_t;

constexpr Complex kZero{0.0, 0.0};
constexpr Complex kOne{1.0, 0.0};

// The scalar of reflection i, as wheret says where it lies.
inline Complex scalar_of(Zor_ReflectorPlace wheret, const Complex a[], Integer tda,
                         const Complex theta[], Integer i) noexcept {
    return wheret == Zor_ScalarsSeparate ? theta[i] : zor::Matrix<const Complex>(a, tda)(i, i);
}

inline bool bad_place(Zor_ReflectorPlace wheret) noexcept {
    return wheret != Zor_ScalarsOnDiagonal && wheret != Zor_ScalarsSeparate;
}

// gamma = 1 + i Im(theta) of a reflection with Re(theta) > 0.
inline Complex gamma_of(Complex theta) noexcept { return Complex{1.0, theta.im}; }

// -g: the factor the rank-one updates take.
inline Complex minus(Complex g) noexcept { return zor::cx::neg(g); }

}  // namespace

extern "C" ZOR_API void f01rcc(Integer m, Integer n, Complex a[], Integer tda, Complex theta[],
                               ZorError *fail) {
    static const char name[] = "f01rcc";
    zor::clear_code(fail);
    if (n == 0) return;  // no report at all
    if (n > m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "m", m, "n", n, "m", "n");
        return;
    }
    if (n < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }

    const Integer k = std::min(m - 1, n);
    const zor::Matrix<Complex> A(a, tda);
    for (Integer i = 0; i < k; ++i) {
        Complex *aii = A.ptr(i, i);
        f06hrc(m - i - 1, aii, A.ptr(i + 1, i), tda, 0.0, &theta[i]);
        const Complex t = theta[i];
        if (t.re > 0.0) {
            if (i + 1 < n) {
                // The scalars of the later reflections are not made yet:
                // their places hold w.
                const Complex beta = *aii;
                *aii = Complex{t.re, 0.0};
                Complex *block = A.ptr(i, i + 1);
                f06sac(Zor_ConjTrans, m - i, n - i - 1, kOne, block, tda, aii, tda, kZero,
                       &theta[i + 1], 1);
                f06snc(m - i, n - i - 1, minus(gamma_of(t)), aii, tda, &theta[i + 1], 1, block,
                       tda);
                *aii = beta;
            }
        } else if (t.im != 0.0) {
            // The unit scalar acts on the whole of row i.
            f06gdc(n - i - 1, t, A.ptr(i, i + 1), 1);
        }
    }
    // A square matrix: the last diagonal element is made real on its own.
    if (m == n) f06hrc(0, A.ptr(n - 1, n - 1), nullptr, 1, 0.0, &theta[n - 1]);
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f01rdc(Zor_TransType trans, Zor_ReflectorPlace wheret, Integer m,
                               Integer n, Complex a[], Integer tda, const Complex theta[],
                               Integer ncolb, Complex b[], Integer tdb, ZorError *fail) {
    static const char name[] = "f01rdc";
    zor::clear_code(fail);
    if (ncolb == 0 || n == 0) {
        zor::report_success(fail, name);
        return;
    }
    if (trans != Zor_NoTrans && trans != Zor_ConjTrans) {
        zor::report(fail, name, ZE_BAD_PARAM, "trans");
        return;
    }
    if (bad_place(wheret)) {
        zor::report(fail, name, ZE_BAD_PARAM, "wheret");
        return;
    }
    if (n > m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "m", m, "n", n, "m", "n");
        return;
    }
    if (n < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    if (ncolb < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "ncolb", "0", "ncolb", ncolb);
        return;
    }
    if (tdb < ncolb) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "ncolb", ncolb, "tdb", "ncolb");
        return;
    }
    zor::Buffer<Complex> w(static_cast<std::size_t>(ncolb));
    if (!w.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }

    // Q^H B = P_(n-1) ... P_0 B takes the reflections in ascending order,
    // Q B = P_0^H ... P_(n-1)^H B in descending order with conj(gamma).
    const bool conjugated = trans == Zor_ConjTrans;
    const zor::Matrix<Complex> B(b, tdb);
    const zor::Matrix<Complex> A(a, tda);
    for (Integer t = 0; t < n; ++t) {
        const Integer i = conjugated ? t : n - 1 - t;
        const Complex th = scalar_of(wheret, a, tda, theta, i);
        Complex *bi = B.row(i);
        if (th.re <= 0.0) {
            if (th.im != 0.0) f06gdc(ncolb, conjugated ? th : zor::cx::conj(th), bi, 1);
            continue;
        }
        const Complex g = conjugated ? gamma_of(th) : zor::cx::conj(gamma_of(th));
        Complex *aii = A.ptr(i, i);
        const Complex kept = *aii;
        *aii = Complex{th.re, 0.0};
        f06sac(Zor_ConjTrans, m - i, ncolb, kOne, bi, tdb, aii, tda, kZero, w.data(), 1);
        f06snc(m - i, ncolb, minus(g), aii, tda, w.data(), 1, bi, tdb);
        *aii = kept;
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f01rec(Zor_ReflectorPlace wheret, Integer m, Integer n, Integer ncolq,
                               Complex a[], Integer tda, const Complex theta[], ZorError *fail) {
    static const char name[] = "f01rec";
    zor::clear_code(fail);
    if (ncolq == 0) {
        zor::report_success(fail, name);
        return;
    }
    if (bad_place(wheret)) {
        zor::report(fail, name, ZE_BAD_PARAM, "wheret");
        return;
    }
    if (n > m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "m", m, "n", n, "m", "n");
        return;
    }
    if (n < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "0", "n", n);
        return;
    }
    if (ncolq < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "ncolq", "0", "ncolq", ncolq);
        return;
    }
    if (ncolq > m) {
        zor::report(fail, name, ZE_2_INT_ARG_GT, "ncolq", ncolq, "m", m, "ncolq", "m");
        return;
    }
    // Columns up to ncolq - 1 are written, so the rows must hold them.
    const Integer width = std::max(n, ncolq);
    if (tda < width) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "max(n,ncolq)", width, "tda",
                    "max(n,ncolq)");
        return;
    }
    zor::Buffer<Complex> w(static_cast<std::size_t>(ncolq));
    if (!w.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }

    // Q = P_0^H ... P_(k-1)^H applied to the first ncolq columns of the
    // identity, accumulated from the last reflection. Reflections numbered
    // ncolq or higher leave those columns alone (their vectors vanish in
    // rows 0 .. ncolq-1).
    const Integer kq = std::min(n, ncolq);
    const zor::Matrix<Complex> A(a, tda);
    if (kq > 1) f06thc(Zor_UpperMatrix, kq - 1, kq - 1, kZero, kZero, A.ptr(0, 1), tda);
    Integer formed = 0;  // columns right of the current one already formed
    if (ncolq > n) {
        f06thc(Zor_GeneralMatrix, n, ncolq - n, kZero, kZero, A.ptr(0, n), tda);
        f06thc(Zor_GeneralMatrix, m - n, ncolq - n, kZero, kOne, A.ptr(n, n), tda);
        formed = ncolq - n;
    }
    for (Integer i = kq - 1; i >= 0; --i) {
        const Complex th = scalar_of(wheret, a, tda, theta, i);
        Complex *aii = A.ptr(i, i);
        if (th.re <= 0.0) {
            // Column i is P_i^H e_i = conj(theta_i) e_i (e_i for no reflection).
            *aii = th.im != 0.0 ? zor::cx::conj(th) : kOne;
            f06hbc(m - i - 1, kZero, A.ptr(i + 1, i), tda);
        } else {
            const Complex gc = zor::cx::conj(gamma_of(th));
            *aii = Complex{th.re, 0.0};
            if (i + 1 < m && formed >= 1) {
                Complex *f = A.ptr(i, i + 1);
                f06sac(Zor_ConjTrans, m - i, formed, kOne, f, tda, aii, tda, kZero, w.data(), 1);
                f06snc(m - i, formed, minus(gc), aii, tda, w.data(), 1, f, tda);
            }
            // Column i becomes P_i^H e_i = e_i - conj(gamma_i) Re(theta_i) u_i.
            f06gdc(m - i, zor::cx::scale(gc, -th.re), aii, tda);
            aii->re += 1.0;
        }
        ++formed;
    }
    zor::report_success(fail, name);
}

namespace zor::linalg {

void rq_reflector_complex(Integer len1, Integer len2, Complex *alpha, Complex x1[],
                          Integer incx1, Complex x2[], Integer incx2, double tol,
                          Complex *theta) noexcept {
    if (len1 < 1) {
        f06hrc(len2, alpha, x2, incx2, tol, theta);
        return;
    }
    if (len2 < 1) {
        f06hrc(len1, alpha, x1, incx1, tol, theta);
        return;
    }
    // The values f06hrc gives on the joined vector, in its order of
    // operations, so that splitting a vector changes no bit.
    const double eps = x02ajc();
    const Complex a = *alpha;
    double scale = 0.0, sumsq = 1.0;
    f06kjc(len1, x1, incx1, &scale, &sumsq);
    f06kjc(len2, x2, incx2, &scale, &sumsq);
    if (scale == 0.0 || scale <= std::max(tol, eps * std::max(std::fabs(a.re), std::fabs(a.im)))) {
        if (a.im == 0.0) {
            *theta = Complex{0.0, 0.0};
            return;
        }
        const double mod = cx::abs(a);
        const double beta = a.re > 0.0 ? -mod : mod;
        *theta = Complex{a.re / beta, -(a.im / beta)};
        *alpha = Complex{beta, 0.0};
        return;
    }
    // The scaling of f06hrc, on both parts: columns of subnormal norm or
    // near DBL_MAX are scaled by a power of two 2^-k first, and divided by
    // beta 2^-k (beta itself for normal columns).
    if (a.re == 0.0 && a.im == 0.0) {
        const double beta = scale * std::sqrt(sumsq);
        *theta = Complex{1.0, 0.0};
        const int k = reflector_exponent(len1, beta, beta, x1, incx1);
        reflector_exponent(len2, beta, beta, x2, incx2);
        f06jdc(len1, -1.0 / std::ldexp(beta, -k), x1, incx1);
        f06jdc(len2, -1.0 / std::ldexp(beta, -k), x2, incx2);
        *alpha = Complex{beta, 0.0};
        return;
    }
    f06kjc(1, &a, 1, &scale, &sumsq);
    double beta = scale * std::sqrt(sumsq);
    const double re = reflector_zeta(std::fabs(a.re), beta);
    if (a.re > 0.0) beta = -beta;
    const int k = reflector_exponent(len1, re * beta, beta, x1, incx1);
    reflector_exponent(len2, re * beta, beta, x2, incx2);
    const double bk = std::ldexp(beta, -k);
    if (a.im == 0.0) {
        const double factor = -1.0 / (re * bk);
        f06jdc(len1, factor, x1, incx1);
        f06jdc(len2, factor, x2, incx2);
        *theta = Complex{re, 0.0};
    } else {
        // Halved where beta - Re(alpha) overflows, as f06hrc does.
        const double diff = beta - a.re;
        const double im = std::isfinite(diff) ? a.im / diff : (0.5 * a.im) / (0.5 * beta - 0.5 * a.re);
        const Complex factor = cx::div(Complex{-1.0, 0.0}, Complex{re * bk, -(im * re * bk)});
        f06gdc(len1, factor, x1, incx1);
        f06gdc(len2, factor, x2, incx2);
        *theta = Complex{re, im};
    }
    *alpha = Complex{beta, 0.0};
}

}  // namespace zor::linalg

namespace {

// Conjugates n elements of x (stride 1) in place.
void conjugate(Integer n, Complex x[]) noexcept {
    for (Integer k = 0; k < n; ++k) x[k].im = -x[k].im;
}

}  // namespace

extern "C" void f01rjc(Integer m, Integer n, Complex a[], Integer tda, Complex theta[],
                       ZorError *fail) {
    static const char name[] = "f01rjc";
    if (n == 0) {
        zor::report_success(fail, name);
        return;
    }
    if (m < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "0", "m", m);
        return;
    }
    if (n < m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "n", n, "m", m, "n", "m");
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }

    // The second part of every reflection: the n - m columns from p. With
    // n = m it is empty, and the column m - 1 that p then names belongs to R.
    const Integer n2 = n - m;
    const Integer p = n > m ? m : m - 1;
    const zor::Matrix<Complex> A(a, tda);
    for (Integer r = m - 1; r >= 0; --r) {
        Complex *row = A.row(r);
        Complex *z2 = A.ptr(r, p);
        Complex *arr = A.ptr(r, r);
        // Row r times P'_r is the conjugate of P'_r^H applied to the
        // conjugated row: the reflection is generated for the conjugated
        // row and its scalar stored conjugated.
        conjugate(r, row);
        conjugate(n2, z2);
        Complex alpha = zor::cx::conj(*arr);
        zor::linalg::rq_reflector_complex(r, n2, &alpha, row, 1, z2, 1, 0.0, &theta[r]);
        theta[r] = zor::cx::conj(theta[r]);
        const Complex t = theta[r];
        if (t.re <= 0.0) {
            if (t.im != 0.0) f06gdc(r, t, A.ptr(0, r), tda);
        } else if (r > 0) {
            // Rows 0 .. r-1 times P'_r; w lives in theta[0 .. r-1], whose
            // scalars are not made yet.
            const Complex g = minus(gamma_of(t));
            *arr = Complex{t.re, 0.0};
            f06sac(Zor_NoTrans, r, r + 1, kOne, a, tda, row, 1, kZero, theta, 1);
            f06sac(Zor_NoTrans, r, n2, kOne, A.ptr(0, p), tda, z2, 1, kOne, theta, 1);
            f06snc(r, r + 1, g, theta, 1, row, 1, a, tda);
            f06snc(r, n2, g, theta, 1, z2, 1, A.ptr(0, p), tda);
        }
        // Without a reflection the pivot keeps its value (alpha is its
        // conjugate, which differs in the sign of a zero imaginary part).
        if (t.re != 0.0 || t.im != 0.0) *arr = alpha;
    }
    zor::report_success(fail, name);
}

extern "C" void f01rkc(Zor_ReflectorPlace wheret, Integer m, Integer n, Integer rowp,
                       Complex a[], Integer tda, const Complex theta[], ZorError *fail) {
    static const char name[] = "f01rkc";
    if (bad_place(wheret)) {
        zor::report(fail, name, ZE_BAD_PARAM, "wheret");
        return;
    }
    if (m < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "0", "m", m);
        return;
    }
    if (n < m) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "n", n, "m", m, "n", "m");
        return;
    }
    if (rowp < 0) {
        zor::report(fail, name, ZE_INT_ARG_LT, "rowp", "0", "rowp", rowp);
        return;
    }
    if (rowp > n) {
        zor::report(fail, name, ZE_2_INT_ARG_GT, "rowp", rowp, "n", n, "rowp", "n");
        return;
    }
    if (tda < n) {
        zor::report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return;
    }
    if (rowp == 0) {
        zor::report_success(fail, name);
        return;
    }
    const ptrdiff_t wlen = std::max<ptrdiff_t>({static_cast<ptrdiff_t>(rowp) - m,
                                                static_cast<ptrdiff_t>(m) - 1, 1});
    zor::Buffer<Complex> work(static_cast<std::size_t>(wlen));
    if (!work.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    Complex *w = work.data();

    const Integer n2 = n - m;
    const Integer p = n > m ? m : m - 1;
    const zor::Matrix<Complex> A(a, tda);
    if (m > 1) f06thc(Zor_UpperMatrix, m - 1, m - 1, kZero, kZero, A.ptr(0, 1), tda);
    Integer q = 0;  // rows m .. rowp-1, begun as rows of the identity
    if (rowp > m) {
        q = rowp - m;
        f06thc(Zor_GeneralMatrix, q, m, kZero, kZero, A.row(m), tda);
        f06thc(Zor_GeneralMatrix, q, n2, kZero, kOne, A.ptr(m, m), tda);
    }
    // Row i of Q is e_i^T P'_0^H P'_1^H ... P'_(m-1)^H: every formed row
    // takes the reflections from P'_0 onwards; row r is e_r^T until P'_r
    // reaches it. Only the n - m columns from p belong to a second part.
    for (Integer r = 0; r < m; ++r) {
        const Complex t = scalar_of(wheret, a, tda, theta, r);
        Complex *row = A.row(r);
        Complex *z2 = A.ptr(r, p);
        Complex *arr = A.ptr(r, r);
        if (t.re <= 0.0) {
            f06hbc(r, kZero, row, 1);
            f06hbc(n2, kZero, z2, 1);
            *arr = t.im != 0.0 ? zor::cx::conj(t) : kOne;
            continue;
        }
        const Complex gc = zor::cx::conj(gamma_of(t));
        *arr = Complex{t.re, 0.0};
        if (r > 0) {
            // Column r of rows 0 .. r-1 is zero and is left out of w.
            f06sac(Zor_NoTrans, r, r, kOne, a, tda, row, 1, kZero, w, 1);
            f06sac(Zor_NoTrans, r, n2, kOne, A.ptr(0, p), tda, z2, 1, kOne, w, 1);
            f06snc(r, r + 1, minus(gc), w, 1, row, 1, a, tda);
            f06snc(r, n2, minus(gc), w, 1, z2, 1, A.ptr(0, p), tda);
        }
        if (q > 0) {
            Complex *lower = A.row(m);
            f06sac(Zor_NoTrans, q, n2, kOne, A.ptr(m, p), tda, z2, 1, kZero, w, 1);
            f06sac(Zor_NoTrans, q, r, kOne, lower, tda, row, 1, kOne, w, 1);
            f06snc(q, r + 1, minus(gc), w, 1, row, 1, lower, tda);
            f06snc(q, n2, minus(gc), w, 1, z2, 1, A.ptr(m, p), tda);
        }
        // Row r becomes e_r^T P'_r^H = e_r^T - conj(gamma_r) Re(theta_r) u_r^H.
        const Complex f = zor::cx::scale(gc, -t.re);
        conjugate(r + 1, row);
        f06gdc(r + 1, f, row, 1);
        conjugate(n2, z2);
        f06gdc(n2, f, z2, 1);
        arr->re += 1.0;
    }
    zor::report_success(fail, name);
}
