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
// afterwards. From the left, each column of F changes by itself, so the QR
// routines take their reflections (and unit scalars) in groups of kGroup
// and apply a whole group to kColumns columns at a time while they sit in
// cache, each element by the operations of f06sac and f06snc.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "frame/matrix.h"
#include "frame/report.h"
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

// Steps taken as one group, and the columns a group goes over at a time.
constexpr Integer kGroup = 32;
constexpr ptrdiff_t kColumns = 16;

// One step of a group on a block of columns: the reflection whose u(r) is
// u[r*inc] for rows first .. first+len-1, its update taking factor (-gamma
// or -conj(gamma)); or, with u null, row first multiplied by factor.
struct Step {
    const Complex *u;
    ptrdiff_t inc, first, len;
    Complex factor;
};

// A value the compiler cannot see, so that products with it stay products.
inline Complex opaque(Complex z) noexcept {
    __asm__("" : "+x"(z.re), "+x"(z.im));
    return z;
}

// x*y and x + y with the operands in this order: where both are NaN the
// result is x's. Written out because the compiler otherwise picks the order
// of these commutative operands itself; the orders below are those of the
// compiled f06sac and f06snc. Built with clang: clang's own order, as in
// its build of those kernels.
inline double mul_first(double x, double y) noexcept {
#if defined(__clang__)
    return x * y;
#else
    __asm__("mulsd %1, %0" : "+x"(x) : "x"(y));
    return x;
#endif
}
inline double add_first(double x, double y) noexcept {
#if defined(__clang__)
    return x + y;
#else
    __asm__("addsd %1, %0" : "+x"(x) : "x"(y));
    return x;
#endif
}

// a*x as the kernels form the multiplier of row x: (x.re a.re - x.im a.im,
// x.im a.re + x.re a.im).
inline Complex multiplier(Complex a, Complex x) noexcept {
    return Complex{mul_first(x.re, a.re) - mul_first(x.im, a.im),
                   add_first(mul_first(x.im, a.re), mul_first(x.re, a.im))};
}

// acc + s*conj(y) as the kernels form it: the product (c.re s.re - c.im
// s.im, c.im s.re + c.re s.im) with c = conj(y), then the product plus acc
// (acc plus the product where acc_first).
inline Complex add_times_conj(Complex acc, Complex s, Complex y, bool acc_first = false) noexcept {
    const double cre = y.re, cim = -y.im;
    const double pre = mul_first(cre, s.re) - mul_first(cim, s.im);
    const double pim = add_first(mul_first(cim, s.re), mul_first(cre, s.im));
    if (acc_first) return Complex{add_first(acc.re, pre), add_first(acc.im, pim)};
    return Complex{add_first(pre, acc.re), add_first(pim, acc.im)};
}

// Applies st[0], ..., st[count-1] in order to the width columns of the
// row-major block c (row stride ldc), kColumns columns at a time. Each
// element takes the operations of f06sac(Zor_ConjTrans, alpha 1, beta 0)
// and f06snc with alpha = factor, or of f06gdc for a row.
void apply_steps(const Step *st, ptrdiff_t count, Complex *c, ptrdiff_t ldc, ptrdiff_t width) {
    const Complex one = opaque(kOne);
    Complex w[kColumns];
    for (ptrdiff_t j0 = 0; j0 < width; j0 += kColumns) {
        const ptrdiff_t nc = std::min(kColumns, width - j0);
        Complex *cb = c + j0;
        for (ptrdiff_t t = 0; t < count; ++t) {
            const Step &f = st[t];
            if (f.u == nullptr) {
                f06gdc(static_cast<Integer>(nc), f.factor, cb + f.first * ldc, 1);
                continue;
            }
            // f06sac takes the rows it does not skip four at a time and
            // adds the fourth's term after the sum; the rows left over
            // after the last four, one at a time.
            ptrdiff_t held = 0;
            for (ptrdiff_t r = 0; r < f.len; ++r)
                if (zor::cx::ne(f.u[r * f.inc], kZero)) ++held;
            const ptrdiff_t in_fours = held - held % 4;
            for (ptrdiff_t j = 0; j < nc; ++j) w[j] = kZero;
            ptrdiff_t q = 0;
            for (ptrdiff_t r = 0; r < f.len; ++r) {
                const Complex xi = f.u[r * f.inc];
                if (!zor::cx::ne(xi, kZero)) continue;
                const bool sum_first = q % 4 == 3 && q < in_fours;
                ++q;
                const Complex s = multiplier(one, xi);
                const Complex *row = cb + (f.first + r) * ldc;
                for (ptrdiff_t j = 0; j < nc; ++j) w[j] = add_times_conj(w[j], s, row[j], sum_first);
            }
            for (ptrdiff_t r = 0; r < f.len; ++r) {
                const Complex xi = f.u[r * f.inc];
                if (!zor::cx::ne(xi, kZero)) continue;
                const Complex temp = multiplier(f.factor, xi);
                Complex *row = cb + (f.first + r) * ldc;
                for (ptrdiff_t j = 0; j < nc; ++j) row[j] = add_times_conj(row[j], temp, w[j]);
            }
        }
    }
}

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
    // A panel of columns p .. pe-1 is factorised column by column, each step
    // applied at once to the panel's later columns; then the panel's steps
    // go, in order, over the columns right of it.
    Step steps[kGroup];
    Complex kept[kGroup];
    for (Integer p = 0; p < k; p += kGroup) {
        const Integer pe = std::min(k, p + kGroup);
        ptrdiff_t count = 0;
        for (Integer i = p; i < pe; ++i) {
            Complex *aii = A.ptr(i, i);
            f06hrc(m - i - 1, aii, A.ptr(i + 1, i), tda, 0.0, &theta[i]);
            const Complex t = theta[i];
            if (t.re > 0.0) {
                if (i + 1 < n) {
                    kept[count] = *aii;
                    *aii = Complex{t.re, 0.0};
                    steps[count] = Step{aii, tda, i, m - i, minus(gamma_of(t))};
                    apply_steps(&steps[count], 1, A.ptr(0, i + 1), tda, pe - i - 1);
                    ++count;
                }
            } else if (t.im != 0.0) {
                // The unit scalar acts on the whole of row i.
                steps[count] = Step{nullptr, 0, i, 0, t};
                apply_steps(&steps[count], 1, A.ptr(0, i + 1), tda, pe - i - 1);
                ++count;
            }
        }
        apply_steps(steps, count, A.ptr(0, pe), tda, n - pe);
        for (ptrdiff_t c = 0; c < count; ++c)
            if (steps[c].u != nullptr) A(steps[c].first, steps[c].first) = kept[c];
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
    // Q B = P_0^H ... P_(n-1)^H B in descending order with conj(gamma);
    // kGroup of them at a time go over B.
    const bool conjugated = trans == Zor_ConjTrans;
    const zor::Matrix<Complex> A(a, tda);
    Step steps[kGroup];
    Complex kept[kGroup];
    for (Integer t0 = 0; t0 < n; t0 += kGroup) {
        const Integer t1 = std::min(n, t0 + kGroup);
        ptrdiff_t count = 0;
        for (Integer t = t0; t < t1; ++t) {
            const Integer i = conjugated ? t : n - 1 - t;
            const Complex th = scalar_of(wheret, a, tda, theta, i);
            if (th.re <= 0.0) {
                if (th.im != 0.0)
                    steps[count++] = Step{nullptr, 0, i, 0, conjugated ? th : zor::cx::conj(th)};
                continue;
            }
            const Complex g = conjugated ? gamma_of(th) : zor::cx::conj(gamma_of(th));
            steps[count++] = Step{A.ptr(i, i), tda, i, m - i, minus(g)};
        }
        // The scalars are all read before a diagonal takes (Re(theta), 0).
        for (ptrdiff_t c = 0; c < count; ++c) {
            if (steps[c].u == nullptr) continue;
            const Integer i = static_cast<Integer>(steps[c].first);
            kept[c] = A(i, i);
            A(i, i) = Complex{scalar_of(wheret, a, tda, theta, i).re, 0.0};
        }
        apply_steps(steps, count, b, tdb, ncolb);
        for (ptrdiff_t c = 0; c < count; ++c)
            if (steps[c].u != nullptr) A(steps[c].first, steps[c].first) = kept[c];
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
    if (ncolq > n) {
        f06thc(Zor_GeneralMatrix, n, ncolq - n, kZero, kZero, A.ptr(0, n), tda);
        f06thc(Zor_GeneralMatrix, m - n, ncolq - n, kZero, kOne, A.ptr(n, n), tda);
    }
    // Column i is formed after P_(i+1)^H, ..., P_(ncolq-1)^H have gone over
    // the columns right of it, which P_i^H then changes. Groups of
    // reflections i = g1-1 down to g0 go over the columns from g1 on, already
    // formed; the group's own columns are then formed right to left.
    Step steps[kGroup];
    Complex thg[kGroup];
    ptrdiff_t slot[kGroup];
    for (Integer g1 = kq; g1 > 0; g1 -= kGroup) {
        const Integer g0 = std::max<Integer>(0, g1 - kGroup);
        ptrdiff_t count = 0;
        for (Integer i = g1 - 1; i >= g0; --i) {
            const Complex th = scalar_of(wheret, a, tda, theta, i);
            thg[i - g0] = th;
            slot[i - g0] = -1;
            if (th.re <= 0.0 || i + 1 >= m) continue;
            const Complex gc = zor::cx::conj(gamma_of(th));
            steps[count] = Step{A.ptr(i, i), tda, i, m - i, minus(gc)};
            slot[i - g0] = count++;
        }
        for (Integer i = g1 - 1; i >= g0; --i)
            if (!(thg[i - g0].re <= 0.0)) A(i, i) = Complex{thg[i - g0].re, 0.0};
        apply_steps(steps, count, A.ptr(0, g1), tda, ncolq - g1);
        for (Integer i = g1 - 1; i >= g0; --i) {
            const Complex th = thg[i - g0];
            Complex *aii = A.ptr(i, i);
            if (th.re <= 0.0) {
                // Column i is P_i^H e_i = conj(theta_i) e_i (e_i for no reflection).
                *aii = th.im != 0.0 ? zor::cx::conj(th) : kOne;
                f06hbc(m - i - 1, kZero, A.ptr(i + 1, i), tda);
            } else {
                const Complex gc = zor::cx::conj(gamma_of(th));
                if (slot[i - g0] >= 0)
                    apply_steps(&steps[slot[i - g0]], 1, A.ptr(0, i + 1), tda, g1 - i - 1);
                // Column i becomes P_i^H e_i = e_i - conj(gamma_i) Re(theta_i) u_i.
                f06gdc(m - i, zor::cx::scale(gc, -th.re), aii, tda);
                aii->re += 1.0;
            }
        }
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
    if (a.re == 0.0 && a.im == 0.0) {
        const double beta = scale * std::sqrt(sumsq);
        *theta = Complex{1.0, 0.0};
        f06jdc(len1, -1.0 / beta, x1, incx1);
        f06jdc(len2, -1.0 / beta, x2, incx2);
        *alpha = Complex{beta, 0.0};
        return;
    }
    f06kjc(1, &a, 1, &scale, &sumsq);
    double beta = scale * std::sqrt(sumsq);
    const double re = std::sqrt((std::fabs(a.re) + beta) / beta);
    if (a.re > 0.0) beta = -beta;
    if (a.im == 0.0) {
        const double factor = -1.0 / (re * beta);
        f06jdc(len1, factor, x1, incx1);
        f06jdc(len2, factor, x2, incx2);
        *theta = Complex{re, 0.0};
    } else {
        const double im = a.im / (beta - a.re);
        const Complex factor = cx::div(Complex{-1.0, 0.0}, Complex{re * beta, -(im * re * beta)});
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
