// The complex general, Hermitian and triangular products and the triangular
// solve: each element against an oracle that forms that element's chain of
// operations by itself, against long-double references, and the edge cases
// of the zero skips, beta handling and unread elements.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

#include "complex_level3_support.h"
#include "support/capture.h"
#include "kernels/complex_gemm_blocked.h"
#include "zorvane/f06.h"

using namespace zl3;

namespace {

const char *kTransName[] = {"N", "T", "C"};

// op(A)(i,l) as the kernels read it, and the stored element behind it.
Complex stored_a(const M &a, int tda, int transa, long i, long l) {
    return transa == 0 ? at(a, tda, i, l) : at(a, tda, l, i);
}
Complex op_of(Complex e, int trans) { return trans == 2 ? cj(e) : e; }

// The general product element by element.
M gemm_oracle(int transa, int transb, int m, int n, int k, Complex alpha, const M &a, int tda,
              const M &b, int tdb, Complex beta, M c, int tdc) {
    if (m == 0 || n == 0 || (is1(beta) && (is0(alpha) || k == 0))) return c;
    for (long i = 0; i < m; ++i)
        for (long j = 0; j < n; ++j) {
            Complex &cij = at(c, tdc, i, j);
            if (is0(alpha)) {
                cij = is0(beta) ? z(0, 0) : mul(beta, cij);
                continue;
            }
            if (transb == 0) {
                Complex v = is0(beta) ? z(0, 0) : is1(beta) ? cij : mul(beta, cij);
                for (long l = 0; l < k; ++l) {
                    const Complex e = stored_a(a, tda, transa, i, l);
                    if (is0(e)) continue;
                    v = add(v, mul(mul(alpha, op_of(e, transa)), at(b, tdb, l, j)));
                }
                cij = v;
            } else {
                Complex s = z(0, 0);
                for (long l = 0; l < k; ++l)
                    s = add(s, mul(op_of(stored_a(a, tda, transa, i, l), transa),
                                   op_of(at(b, tdb, j, l), transb)));
                cij = is0(beta) ? mul(alpha, s) : add(mul(alpha, s), mul(beta, cij));
            }
        }
    return c;
}

struct GemmCase {
    int m, n, k;
    Complex alpha, beta;
    double zero_share;
};

// Every transposition pair, bit for bit against the oracle and within
// rounding of the long-double product.
TEST(F06zac, EveryTranspositionPairMatchesTheOracleAndTheProduct) {
    std::mt19937_64 gen(7);
    const GemmCase cases[] = {
        {5, 4, 3, z(0.7, -0.3), z(-0.4, 0.9), 0.0},
        {3, 6, 7, z(1.0, 0.0), z(0.0, 0.0), 0.3},   // zeros in A: skipped terms
        {4, 4, 5, z(-1.0, 0.5), z(1.0, 0.0), 0.2},  // beta one
        {1, 7, 2, z(0.0, 2.0), z(0.5, 0.0), 0.0},
        {9, 2, 1, z(2.0, 0.0), z(0.0, -1.0), 0.0},
    };
    for (const GemmCase &gc : cases)
        for (int ta = 0; ta < 3; ++ta)
            for (int tb = 0; tb < 3; ++tb) {
                const int ar = ta == 0 ? gc.m : gc.k, acl = ta == 0 ? gc.k : gc.m;
                const int br = tb == 0 ? gc.k : gc.n, bcl = tb == 0 ? gc.n : gc.k;
                const int tda = acl + 2, tdb = bcl + 1, tdc = gc.n + 3;
                const M a = random_matrix(ar, acl, tda, gen, gc.zero_share);
                const M b = random_matrix(br, bcl, tdb, gen);
                const M c0 = random_matrix(gc.m, gc.n, tdc, gen);
                M c = c0;
                f06zac(ta, tb, gc.m, gc.n, gc.k, gc.alpha, a.data(), tda, b.data(), tdb, gc.beta,
                       c.data(), tdc);
                const std::string where = std::string(kTransName[ta]) + kTransName[tb] + " m=" +
                                          std::to_string(gc.m) + " k=" + std::to_string(gc.k);
                EXPECT_TRUE(same_bits(c, gemm_oracle(ta, tb, gc.m, gc.n, gc.k, gc.alpha, a, tda, b,
                                                     tdb, gc.beta, c0, tdc)))
                    << where;
                // The product itself, from dense op(A) and op(B).
                const auto da = dense_op(a, tda, ta, gc.m, gc.k);
                const auto db = dense_op(b, tdb, tb, gc.k, gc.n);
                std::vector<LZ> want(static_cast<std::size_t>(gc.m) * gc.n);
                for (int i = 0; i < gc.m; ++i)
                    for (int j = 0; j < gc.n; ++j) {
                        LZ s;
                        for (int l = 0; l < gc.k; ++l)
                            s = s + da[static_cast<std::size_t>(i) * gc.k + l] *
                                        db[static_cast<std::size_t>(l) * gc.n + j];
                        want[static_cast<std::size_t>(i) * gc.n + j] =
                            lz(gc.alpha) * s + lz(gc.beta) * lz(at(c0, tdc, i, j));
                    }
                EXPECT_TRUE(near(c, tdc, want, gc.m, gc.n, 4.0)) << where;
                // Padding between rows is never written.
                for (int i = 0; i < gc.m; ++i)
                    for (int j = gc.n; j < tdc && i < gc.m - 1; ++j)
                        EXPECT_TRUE(std::isnan(at(c, tdc, i, j).re)) << where;
            }
}

// Sizes large enough for the blocked form, on every instruction set the CPU
// offers, with edge tiles, zero skips, NaN and infinite data and each beta
// case: bit for bit the defined loops.
TEST(F06zac, BlockedFormKeepsEveryBit) {
    std::mt19937_64 gen(11);
    struct Big {
        int ta, tb, m, n, k;
        Complex beta;
        double zero_share;
    };
    const Big cases[] = {
        {0, 0, 67, 45, 300, z(0.5, -0.25), 0.0},
        {0, 0, 33, 70, 520, z(1.0, 0.0), 0.05},   // several passes over l, skips
        {2, 0, 40, 37, 64, z(0.0, 0.0), 0.1},
        {1, 0, 29, 51, 90, z(-1.0, 2.0), 0.0},
        {0, 1, 45, 38, 130, z(0.3, 0.1), 0.0},    // inner-product form
        {2, 2, 31, 66, 300, z(0.0, 0.0), 0.2},
        {1, 2, 64, 64, 64, z(1.0, 0.0), 0.0},
    };
    const int levels = static_cast<int>(zor::simd_level_supported()) + 1;
    for (const Big &bc : cases) {
        const int ar = bc.ta == 0 ? bc.m : bc.k, acl = bc.ta == 0 ? bc.k : bc.m;
        const int br = bc.tb == 0 ? bc.k : bc.n, bcl = bc.tb == 0 ? bc.n : bc.k;
        const int tda = acl + 1, tdb = bcl + 3, tdc = bc.n + 2;
        M a = random_matrix(ar, acl, tda, gen, bc.zero_share);
        M b = random_matrix(br, bcl, tdb, gen);
        M c0 = random_matrix(bc.m, bc.n, tdc, gen);
        // Special values: a NaN and an infinity in B, a NaN in C, signed zeros.
        at(b, tdb, 3, 5) = z(kNaN, 1.0);
        at(b, tdb, 7, 2) = z(kInf, -0.0);
        at(c0, tdc, 1, 1) = z(kNaN, kNaN);
        at(c0, tdc, 2, 3) = z(-0.0, -0.0);
        const Complex alpha = z(0.75, -1.5);
        const M want = gemm_oracle(bc.ta, bc.tb, bc.m, bc.n, bc.k, alpha, a, tda, b, tdb, bc.beta,
                                   c0, tdc);
        for (int lv = 0; lv < levels; ++lv) {
            zor::force_simd_level(static_cast<zor::SimdLevel>(lv));
            M c = c0;
            f06zac(bc.ta, bc.tb, bc.m, bc.n, bc.k, alpha, a.data(), tda, b.data(), tdb, bc.beta,
                   c.data(), tdc);
            EXPECT_TRUE(same_bits(c, want)) << kTransName[bc.ta] << kTransName[bc.tb] << " m=" << bc.m
                                            << " level " << lv;
        }
        zor::release_simd_level();
        // Without packing space the plain loops run: the same bits, no report.
        for (long nth = 1; nth <= 4; ++nth) {
            zor::test::BoxCapture boxes;
            zor::test::AllocationFailure fail(nth);
            M c = c0;
            f06zac(bc.ta, bc.tb, bc.m, bc.n, bc.k, alpha, a.data(), tda, b.data(), tdb, bc.beta,
                   c.data(), tdc);
            EXPECT_TRUE(same_bits(c, want)) << "allocation " << nth << " failing";
            EXPECT_TRUE(boxes.boxes().empty());
        }
    }
}

TEST(F06zac, ScalarSteps) {
    std::mt19937_64 gen(3);
    const int m = 3, n = 4, k = 2;
    const M a = random_matrix(m, k, k, gen), b = random_matrix(k, n, n, gen);
    M nan_c(m * n, z(kNaN, kNaN));
    // alpha 0, beta 0: exact zeros over NaN, A and B not read (null).
    for (int tb = 0; tb < 3; ++tb) {
        M c = nan_c;
        f06zac(0, tb, m, n, k, z(0, 0), nullptr, k, nullptr, tb == 0 ? n : k, z(-0.0, 0.0),
               c.data(), n);
        EXPECT_TRUE(same_bits(c, M(m * n, z(0.0, 0.0))));
    }
    // k = 0, beta two: doubled in both loop forms; beta zero: alpha*0 in the
    // inner-product form, zeros in the row-update form.
    const M c0 = random_matrix(m, n, n, gen);
    for (int tb = 0; tb < 3; ++tb) {
        M c = c0;
        f06zac(0, tb, m, n, 0, z(3.0, 1.0), nullptr, 1, nullptr, tb == 0 ? n : 1, z(2.0, 0.0),
               c.data(), n);
        M want = c0;
        for (Complex &e : want) e = z(2.0 * e.re, 2.0 * e.im);
        EXPECT_TRUE(same_bits(c, want)) << tb;
    }
    M c = c0;
    f06zac(0, 1, m, n, 0, z(kInf, 0.0), nullptr, 1, nullptr, 1, z(0.0, 0.0), c.data(), n);
    for (const Complex &e : c) EXPECT_TRUE(std::isnan(e.re)) << "inf * (0, 0) has a NaN part";
    c = nan_c;
    f06zac(0, 0, m, n, 0, z(kInf, 0.0), nullptr, 1, nullptr, n, z(0.0, 0.0), c.data(), n);
    EXPECT_TRUE(same_bits(c, M(m * n, z(0.0, 0.0))));
}

// A zero stored element of A keeps its row of B out in the row-update form;
// the inner-product form reads every term.
TEST(F06zac, ZeroSkipsOnlyInTheRowUpdateForm) {
    const int m = 2, n = 3, k = 2;
    M a = {z(0.0, -0.0), z(1.0, 0.0), z(2.0, 1.0), z(1.0, 0.0)};  // A(0,0) is zero
    M b = {z(kNaN, 0.0), z(kInf, 0.0), z(kNaN, kNaN), z(1, 1), z(2, 2), z(3, 3)};
    M c(m * n, z(0.0, 0.0));
    f06zac(0, 0, m, n, k, z(1, 0), a.data(), k, b.data(), n, z(0, 0), c.data(), n);
    EXPECT_EQ(c[0].re, 1.0);
    EXPECT_EQ(c[2].im, 3.0);
    EXPECT_TRUE(std::isnan(c[3].re));  // row 1 uses B's row 0
    // The same data transposed into the inner-product form: the NaN reaches
    // every row of C.
    M bt = {b[0], b[3], b[1], b[4], b[2], b[5]};
    f06zac(0, 1, m, n, k, z(1, 0), a.data(), k, bt.data(), k, z(0, 0), c.data(), n);
    EXPECT_TRUE(std::isnan(c[0].re));
    EXPECT_TRUE(std::isnan(c[3].re));
}

// Transpose and conjugate transpose differ: A^H B^H = (B A)^H.
TEST(F06zac, ConjugateTransposeIsNotTranspose) {
    const M a = {z(1, 2), z(3, -1)};  // 2 x 1 stored, op(A) 1 x 2
    const M b = {z(0, 1), z(2, 0)};   // 1 x 2 stored, op(B) 2 x 1
    M c(1);
    f06zac(2, 2, 1, 1, 2, z(1, 0), a.data(), 1, b.data(), 2, z(0, 0), c.data(), 1);
    // conj(1+2i)*conj(i) + conj(3-i)*conj(2) = (1-2i)(-i) + (3+i)2 = (-2-i) + (6+2i)
    EXPECT_EQ(c[0].re, 4.0);
    EXPECT_EQ(c[0].im, 1.0);
    f06zac(1, 1, 1, 1, 2, z(1, 0), a.data(), 1, b.data(), 2, z(0, 0), c.data(), 1);
    // (1+2i)i + (3-i)2 = (-2+i) + (6-2i)
    EXPECT_EQ(c[0].re, 4.0);
    EXPECT_EQ(c[0].im, -1.0);
}

// ---- Hermitian product ----

// Element (r, c) of the Hermitian matrix held in one triangle.
Complex herm(const M &a, int tda, bool upper, long r, long c) {
    if (r == c) return z(at(a, tda, r, r).re, 0.0);
    const bool stored = upper ? c > r : c < r;
    return stored ? at(a, tda, r, c) : cj(at(a, tda, c, r));
}

// The Hermitian product element by element.
M hemm_oracle(bool left, bool upper, int m, int n, Complex alpha, const M &a, int tda, const M &b,
              int tdb, Complex beta, M c, int tdc) {
    const M c0 = c;
    for (long i = 0; i < m; ++i)
        for (long j = 0; j < n; ++j) {
            if (left) {
                Complex v = mul(rs(alpha, at(a, tda, i, i).re), at(b, tdb, i, j));
                if (!is0(beta)) v = add(v, mul(beta, at(c0, tdc, i, j)));
                // Column-held terms, then row-held terms, each ascending.
                const long c0l = upper ? 0 : i + 1, c1l = upper ? i : m;
                const long r0l = upper ? i + 1 : 0, r1l = upper ? m : i;
                for (long l = c0l; l < c1l; ++l)
                    v = add(v, mul(mul(alpha, cj(at(a, tda, l, i))), at(b, tdb, l, j)));
                for (long l = r0l; l < r1l; ++l)
                    v = add(v, mul(mul(alpha, at(a, tda, i, l)), at(b, tdb, l, j)));
                at(c, tdc, i, j) = v;
            } else {
                // Its own step: t1*Re A(j,j) + t2*alpha (+ beta*C last) ...
                const Complex t1 = mul(alpha, at(b, tdb, i, j));
                Complex t2 = z(0, 0);
                const long l0 = upper ? j + 1 : 0, l1 = upper ? n : j;
                for (long l = l0; l < l1; ++l)
                    t2 = add(t2, mul(at(b, tdb, i, l), cj(at(a, tda, j, l))));
                Complex v = add(rs(t1, at(a, tda, j, j).re), mul(t2, alpha));
                if (!is0(beta)) v = add(v, mul(beta, at(c0, tdc, i, j)));
                // ... then the updates of the columns visited after j.
                if (upper) {
                    for (long q = j - 1; q >= 0; --q)
                        v = add(v, mul(mul(alpha, at(b, tdb, i, q)), at(a, tda, q, j)));
                } else {
                    for (long q = j + 1; q < n; ++q)
                        v = add(v, mul(mul(alpha, at(b, tdb, i, q)), at(a, tda, q, j)));
                }
                at(c, tdc, i, j) = v;
            }
        }
    return c;
}

TEST(F06zcc, BothSidesAndTrianglesMatchTheOracleAndTheProduct) {
    std::mt19937_64 gen(21);
    for (int side = 0; side < 2; ++side)
        for (int uplo = 0; uplo < 2; ++uplo)
            for (const Complex beta : {z(0, 0), z(1, 0), z(0.5, -2.0)}) {
                const bool left = side == 0, upper = uplo == 0;
                const int m = 5, n = 4, order = left ? m : n, tda = order + 1, tdb = n + 2, tdc = n;
                M a = random_matrix(order, order, tda, gen);
                // The other triangle holds NaNs, the diagonal imaginary parts junk.
                for (int r = 0; r < order; ++r) {
                    at(a, tda, r, r).im = 5.0;
                    for (int q = 0; q < order; ++q)
                        if (upper ? q < r : q > r) at(a, tda, r, q) = z(kNaN, kNaN);
                }
                const M b = random_matrix(m, n, tdb, gen);
                const M c0 = random_matrix(m, n, tdc, gen);
                const Complex alpha = z(-0.5, 1.25);
                M c = c0;
                f06zcc(side, uplo, m, n, alpha, a.data(), tda, b.data(), tdb, beta, c.data(), tdc);
                const std::string where = std::to_string(side) + std::to_string(uplo);
                EXPECT_TRUE(same_bits(c, hemm_oracle(left, upper, m, n, alpha, a, tda, b, tdb, beta,
                                                     c0, tdc)))
                    << where;
                std::vector<LZ> want(static_cast<std::size_t>(m) * n);
                for (int i = 0; i < m; ++i)
                    for (int j = 0; j < n; ++j) {
                        LZ s;
                        for (int l = 0; l < order; ++l)
                            s = s + (left ? lz(herm(a, tda, upper, i, l)) * lz(at(b, tdb, l, j))
                                          : lz(at(b, tdb, i, l)) * lz(herm(a, tda, upper, l, j)));
                        want[static_cast<std::size_t>(i) * n + j] =
                            lz(alpha) * s + lz(beta) * lz(at(c0, tdc, i, j));
                    }
                EXPECT_TRUE(near(c, tdc, want, m, n, 8.0)) << where;
            }
}

TEST(F06zcc, BetaZeroNeverReadsC) {
    std::mt19937_64 gen(5);
    for (int side = 0; side < 2; ++side) {
        const int m = 3, n = 3;
        const M a = random_matrix(3, 3, 3, gen), b = random_matrix(m, n, n, gen);
        M c(m * n, z(kNaN, kNaN));
        f06zcc(side, side, m, n, z(1, 0), a.data(), 3, b.data(), n, z(0, 0), c.data(), n);
        for (const Complex &e : c) EXPECT_FALSE(std::isnan(e.re) || std::isnan(e.im)) << side;
        // alpha zero, beta zero: zeros without reading A or B.
        M c2(m * n, z(kNaN, kNaN));
        f06zcc(side, 0, m, n, z(0, 0), nullptr, 3, nullptr, n, z(0, 0), c2.data(), n);
        EXPECT_TRUE(same_bits(c2, M(m * n, z(0, 0))));
    }
}

// ---- Triangular product and solve ----

// Element (r, c) of op(T), T the triangle of a (unit diagonal as one).
Complex tri_op(const M &a, int tda, bool upper, int trans, bool unit, long r, long c) {
    const long sr = trans == 0 ? r : c, sc = trans == 0 ? c : r;
    if (sr == sc) return unit ? z(1, 0) : op_of(at(a, tda, sr, sr), trans);
    if (upper ? sc < sr : sc > sr) return z(0, 0);
    return op_of(at(a, tda, sr, sc), trans);
}

// The range K of row p of a left-side kernel (order m), ascending: the
// stored part of row p of op(A) beyond the diagonal. For a right-side
// kernel, which reads row p of A itself, pass trans 0.
struct Range {
    long lo, hi;
};
Range range_of(bool upper, int trans, long p, long order) {
    const bool above = upper == (trans == 0);
    return above ? Range{p + 1, order} : Range{0, p};
}

// The triangular product element by element on the original B.
M trmm_oracle(bool left, bool upper, int trans, bool unit, int m, int n, Complex alpha, const M &a,
              int tda, M b, int tdb) {
    const M b0 = b;
    for (long i = 0; i < m; ++i)
        for (long j = 0; j < n; ++j) {
            Complex v;
            if (is0(alpha)) {
                v = z(0, 0);
            } else if (left) {
                const Complex t = unit ? alpha : mul(alpha, op_of(at(a, tda, i, i), trans));
                v = is1(t) ? at(b0, tdb, i, j) : mul(at(b0, tdb, i, j), t);
                const Range r = range_of(upper, trans, i, m);
                for (long q = r.lo; q < r.hi; ++q) {
                    const Complex e = trans == 0 ? at(a, tda, i, q) : at(a, tda, q, i);
                    if (is0(e)) continue;
                    v = add(v, mul(mul(op_of(e, trans), alpha), at(b0, tdb, q, j)));
                }
            } else if (trans == 0) {
                // Own step if B(i,j) is non-zero, then the updates of the
                // columns visited later whose range holds j.
                const Complex bij = at(b0, tdb, i, j);
                v = bij;
                if (!is0(bij)) {
                    const Complex t = mul(bij, alpha);
                    v = unit ? t : mul(t, at(a, tda, j, j));
                }
                const bool descending = upper;  // the range lies above: far end first
                for (long s = 0; s < n; ++s) {
                    const long q = descending ? n - 1 - s : s;
                    const bool later = descending ? q < j : q > j;
                    if (!later) continue;
                    const Range r = range_of(upper, 0, q, n);
                    if (j < r.lo || j >= r.hi || is0(at(b0, tdb, i, q))) continue;
                    v = add(v, mul(mul(at(b0, tdb, i, q), alpha), at(a, tda, q, j)));
                }
            } else {
                Complex s = at(b0, tdb, i, j);
                if (!unit) s = mul(s, op_of(at(a, tda, j, j), trans));
                const Range r = range_of(upper, 0, j, n);  // the stored part of row j
                for (long q = r.lo; q < r.hi; ++q)
                    s = add(s, mul(at(b0, tdb, i, q), op_of(at(a, tda, j, q), trans)));
                v = mul(s, alpha);
            }
            at(b, tdb, i, j) = v;
        }
    return b;
}

// The triangular solve by substitution, each unknown formed in the order
// its chain defines.
M trsm_oracle(bool left, bool upper, int trans, bool unit, int m, int n, Complex alpha, const M &a,
              int tda, M b, int tdb) {
    if (n == 0) return b;
    if (is0(alpha)) {
        for (long i = 0; i < m; ++i)
            for (long j = 0; j < n; ++j) at(b, tdb, i, j) = z(0, 0);
        return b;
    }
    const bool above = upper == (trans == 0);
    if (left) {
        for (long s = 0; s < m; ++s) {
            const long i = above ? m - 1 - s : s;
            const Range r = range_of(upper, trans, i, m);
            for (long j = 0; j < n; ++j) {
                Complex v = at(b, tdb, i, j);
                if (!is1(alpha)) v = mul(v, alpha);
                for (long q = r.lo; q < r.hi; ++q) {
                    const Complex e = trans == 0 ? at(a, tda, i, q) : at(a, tda, q, i);
                    if (!is0(e)) v = sub(v, mul(op_of(e, trans), at(b, tdb, q, j)));
                }
                if (!unit) v = mul(v, quot(z(1, 0), op_of(at(a, tda, i, i), trans)));
                at(b, tdb, i, j) = v;
            }
        }
        return b;
    }
    for (long i = 0; i < m; ++i) {
        if (trans == 0) {
            // Column q of X subtracts X(i,q)*A(q,j) from the columns of its
            // range; column j takes those from the columns solved before it.
            M row(static_cast<std::size_t>(n));
            std::vector<char> skipped(static_cast<std::size_t>(n), 0);
            for (long j = 0; j < n; ++j)
                row[j] = is1(alpha) ? at(b, tdb, i, j) : mul(at(b, tdb, i, j), alpha);
            for (long s = 0; s < n; ++s) {
                const long j = above ? s : n - 1 - s;
                Complex v = row[j];
                for (long s2 = 0; s2 < s; ++s2) {
                    const long q = above ? s2 : n - 1 - s2;
                    const Range r = range_of(upper, 0, q, n);
                    if (j < r.lo || j >= r.hi || skipped[q]) continue;
                    v = sub(v, mul(row[q], at(a, tda, q, j)));
                }
                skipped[j] = is0(v);
                if (!is0(v) && !unit) v = quot(v, at(a, tda, j, j));
                row[j] = v;
            }
            for (long j = 0; j < n; ++j) at(b, tdb, i, j) = row[j];
        } else {
            for (long s = 0; s < n; ++s) {
                const long j = above ? s : n - 1 - s;
                Complex v = mul(at(b, tdb, i, j), alpha);
                const Range r = range_of(upper, 0, j, n);  // the stored part of row j
                for (long q = r.lo; q < r.hi; ++q)
                    v = sub(v, mul(at(b, tdb, i, q), op_of(at(a, tda, j, q), trans)));
                if (!unit) v = mul(v, quot(z(1, 0), op_of(at(a, tda, j, j), trans)));
                at(b, tdb, i, j) = v;
            }
        }
    }
    return b;
}

// Every side, triangle, transposition and diagonal: bit for bit against the
// oracles; the solve undone by the product within rounding; the other
// triangle (NaN) and, with a unit diagonal, the diagonal (NaN) never read.
TEST(F06zfcF06zjc, EveryFormMatchesTheOracleAndTheSolveInvertsTheProduct) {
    std::mt19937_64 gen(31);
    for (int side = 0; side < 2; ++side)
        for (int uplo = 0; uplo < 2; ++uplo)
            for (int trans = 0; trans < 3; ++trans)
                for (int diag = 0; diag < 2; ++diag)
                    for (const Complex alpha : {z(1, 0), z(0.5, -1.5)}) {
                        const bool left = side == 0, upper = uplo == 0, unit = diag == 0;
                        const int m = 6, n = 5, order = left ? m : n, tda = order + 1, tdb = n + 1;
                        M a = random_matrix(order, order, tda, gen, 0.15);
                        for (int r = 0; r < order; ++r) {
                            // A dominant diagonal keeps the solve well conditioned.
                            at(a, tda, r, r) = unit ? z(kNaN, kNaN) : z(3.0 + r, -1.0);
                            for (int q = 0; q < order; ++q)
                                if (upper ? q < r : q > r) at(a, tda, r, q) = z(kNaN, kNaN);
                        }
                        M b0 = random_matrix(m, n, tdb, gen, 0.1);
                        const std::string where = "side " + std::to_string(side) + " uplo " +
                                                  std::to_string(uplo) + " trans " +
                                                  std::to_string(trans) + " diag " +
                                                  std::to_string(diag);
                        M b = b0;
                        f06zfc(side, uplo, trans, diag, m, n, alpha, a.data(), tda, b.data(), tdb);
                        EXPECT_TRUE(same_bits(b, trmm_oracle(left, upper, trans, unit, m, n, alpha,
                                                             a, tda, b0, tdb)))
                            << "trmm " << where;
                        M x = b0;
                        f06zjc(side, uplo, trans, diag, m, n, alpha, a.data(), tda, x.data(), tdb);
                        EXPECT_TRUE(same_bits(x, trsm_oracle(left, upper, trans, unit, m, n, alpha,
                                                             a, tda, b0, tdb)))
                            << "trsm " << where;
                        // op(A) X (or X op(A)) gives back alpha B.
                        std::vector<LZ> want(static_cast<std::size_t>(m) * n);
                        M got(static_cast<std::size_t>(m) * n);
                        for (int i = 0; i < m; ++i)
                            for (int j = 0; j < n; ++j) {
                                LZ s;
                                for (int l = 0; l < order; ++l)
                                    s = s + (left ? lz(tri_op(a, tda, upper, trans, unit, i, l)) *
                                                        lz(at(x, tdb, l, j))
                                                  : lz(at(x, tdb, i, l)) *
                                                        lz(tri_op(a, tda, upper, trans, unit, l, j)));
                                want[static_cast<std::size_t>(i) * n + j] = lz(alpha) * lz(at(b0, tdb, i, j));
                                got[static_cast<std::size_t>(i) * n + j] =
                                    z(static_cast<double>(s.re), static_cast<double>(s.im));
                            }
                        EXPECT_TRUE(near(got, n, want, m, n, 16.0)) << "solve " << where;
                    }
}

TEST(F06zfcF06zjc, ScalarStepsAndSingularDiagonal) {
    // alpha zero: B becomes zeros, NaNs in A notwithstanding.
    M a(4, z(kNaN, kNaN));
    for (int side = 0; side < 2; ++side) {
        M b(4, z(kNaN, 1.0));
        f06zfc(side, 0, 0, 1, 2, 2, z(0, 0), a.data(), 2, b.data(), 2);
        EXPECT_TRUE(same_bits(b, M(4, z(0, 0))));
        M x(4, z(kNaN, 1.0));
        f06zjc(side, 1, 2, 1, 2, 2, z(-0.0, 0), a.data(), 2, x.data(), 2);
        EXPECT_TRUE(same_bits(x, M(4, z(0, 0))));
    }
    // m = 1, A = (2, 0): each element becomes (alpha*B)*(0.5, 0).
    const M a1 = {z(2.0, 0.0)};
    M b = {z(0.3, 0.7), z(-1.1, 0.2)};
    const Complex alpha = z(0.1, 0.3);
    M want = {mul(mul(b[0], alpha), z(0.5, 0)), mul(mul(b[1], alpha), z(0.5, 0))};
    f06zjc(0, 0, 0, 1, 1, 2, alpha, a1.data(), 1, b.data(), 2);
    EXPECT_TRUE(same_bits(b, want));
    // A zero diagonal element: no report, Smith's quotient gives NaN parts.
    const M a0 = {z(0.0, 0.0)};
    M b2 = {z(1.0, 0.0)};
    f06zjc(0, 1, 2, 1, 1, 1, z(1, 0), a0.data(), 1, b2.data(), 1);
    EXPECT_TRUE(std::isnan(b2[0].re) && std::isnan(b2[0].im));
    // Left side: a zero element of A keeps its row of B out, so an infinite
    // row 1 leaves row 0 finite in the product and the solve.
    const M ai = {z(1, 0), z(0.0, -0.0), z(kNaN, 0), z(1, 0)};  // upper, A(0,1) zero
    for (int trans = 0; trans < 3; trans += 2) {
        const int uplo = trans == 0 ? 0 : 1;  // the zero sits in op(A)(0,1)
        M at = ai;
        if (trans != 0) std::swap(at[1], at[2]);
        M bi = {z(0.5, 0.5), z(kInf, kInf)};
        f06zfc(0, uplo, trans, 1, 2, 1, z(1, 0), at.data(), 2, bi.data(), 1);
        EXPECT_EQ(bi[0].re, 0.5) << trans;
        M xi = {z(0.5, 0.5), z(kInf, kInf)};
        f06zjc(0, uplo, trans, 1, 2, 1, z(1, 0), at.data(), 2, xi.data(), 1);
        EXPECT_EQ(xi[0].re, 0.5) << trans;
    }
    // Left, alpha one, unit diagonal: the rows are not multiplied, so a row
    // of B with a NaN imaginary part keeps its real part exactly.
    const M au = {z(kNaN, 0), z(0, 0), z(0, 0), z(kNaN, 0)};
    M bu = {z(-0.0, kNaN), z(1.5, 0.0)};
    f06zfc(0, 0, 0, 0, 2, 1, z(1, 0), au.data(), 2, bu.data(), 1);
    EXPECT_EQ(bits(bu[0].re), bits(-0.0));
}

// Sizes where the product and the solve run in strips (left side, and the
// transposed right-side forms) and the solve's row steps run in vectors
// (both sides), on every instruction set the CPU offers: bit for bit the
// defined loops for every triangle, transposition, diagonal and alpha (one,
// zero, other), with strips and groups of rows cut at the edge, zero skips,
// signed zeros, a NaN and an infinity in B; and the same bits when scratch
// space is refused.
TEST(F06zfcF06zjc, StripsAndVectorRowStepsKeepEveryBit) {
    std::mt19937_64 gen(37);
    struct Size {
        int m, n;
        double zeros;  // share of zeros in A; without any, the steps skip no test
    };
    const Size sizes[] = {{9, 33, 0.15}, {40, 37, 0.0},  {37, 64, 0.15},
                          {33, 3, 0.15}, {45, 35, 0.0},  {38, 40, 0.01}};
    const int levels = static_cast<int>(zor::simd_level_supported()) + 1;
    for (const Size sz : sizes)
        for (int side = 0; side < 2; ++side)
            for (int uplo = 0; uplo < 2; ++uplo)
                for (int trans = 0; trans < 3; ++trans)
                    for (int diag = 0; diag < 2; ++diag)
                        for (const Complex alpha : {z(1, 0), z(0.5, -1.5), z(0, -0.0)}) {
                            const bool left = side == 0, upper = uplo == 0, unit = diag == 0;
                            const int m = sz.m, n = sz.n, order = left ? m : n;
                            const int tda = order + 2, tdb = n + 3;
                            M a = random_matrix(order, order, tda, gen, sz.zeros);
                            for (int r = 0; r < order; ++r) {
                                at(a, tda, r, r) = unit ? z(kNaN, kNaN) : z(order + r, -1.0);
                                for (int q = 0; q < order; ++q)
                                    if (upper ? q < r : q > r) at(a, tda, r, q) = z(kNaN, kNaN);
                            }
                            // A zero of each sign pattern in the stored triangle.
                            if (sz.zeros > 0.0) {
                                at(a, tda, upper ? 0 : order - 1, upper ? order - 1 : 0) = z(-0.0, 0.0);
                                at(a, tda, upper ? 1 : order - 1, upper ? 2 : order - 3) = z(0.0, -0.0);
                            }
                            M b0 = random_matrix(m, n, tdb, gen, 0.1);
                            at(b0, tdb, m / 2, n - 1) = z(kNaN, 0.25);
                            at(b0, tdb, m - 1, n / 3) = z(-0.5, kInf);
                            at(b0, tdb, 0, 1) = z(-0.0, -0.0);
                            for (const bool solve : {false, true}) {
                                const M want = solve ? trsm_oracle(left, upper, trans, unit, m, n,
                                                                   alpha, a, tda, b0, tdb)
                                                     : trmm_oracle(left, upper, trans, unit, m, n,
                                                                   alpha, a, tda, b0, tdb);
                                auto run = [&] {
                                    M x = b0;
                                    (solve ? f06zjc : f06zfc)(side, uplo, trans, diag, m, n, alpha,
                                                              a.data(), tda, x.data(), tdb);
                                    return x;
                                };
                                const std::string where =
                                    std::string(solve ? "trsm" : "trmm") + " m " +
                                    std::to_string(m) + " n " + std::to_string(n) + " side " +
                                    std::to_string(side) + " uplo " + std::to_string(uplo) +
                                    " trans " + std::to_string(trans) + " diag " +
                                    std::to_string(diag) + " alpha.re " + std::to_string(alpha.re);
                                for (int lv = 0; lv < levels; ++lv) {
                                    zor::force_simd_level(static_cast<zor::SimdLevel>(lv));
                                    EXPECT_TRUE(same_bits(run(), want)) << where << " level " << lv;
                                }
                                zor::release_simd_level();
                                // Every scratch request of the strips in turn, on the
                                // forms that take them all (nonunit; left untransposed
                                // or conjugated, right conjugated).
                                const bool takes_all = left ? trans != 1 : trans == 2;
                                if (!takes_all || diag == 0 || is0(alpha) || is1(alpha)) continue;
                                for (long nth = 1; nth <= 6; ++nth) {
                                    zor::test::BoxCapture boxes;
                                    zor::test::AllocationFailure fail(nth);
                                    EXPECT_TRUE(same_bits(run(), want))
                                        << where << " allocation " << nth;
                                    EXPECT_TRUE(boxes.boxes().empty());
                                }
                            }
                        }
}

// The right-side untransposed forms skip, row by row, the columns whose
// element is zero: with half of B's elements (-0, -0) and alpha one, many
// chains stay at -0, which a term of a zero multiplier would turn to +0.
TEST(F06zfcF06zjc, RightUntransposedStripsSkipZeroElementsPerRow) {
    std::mt19937_64 gen(41);
    const int levels = static_cast<int>(zor::simd_level_supported()) + 1;
    const int m = 37, n = 41, tda = n + 1, tdb = n + 2;
    for (int uplo = 0; uplo < 2; ++uplo)
        for (int diag = 0; diag < 2; ++diag) {
            M a = random_matrix(n, n, tda, gen);
            for (int r = 0; r < n; ++r) at(a, tda, r, r) = z(n + r, 0.5);
            M b0 = random_matrix(m, n, tdb, gen);
            for (int i = 0; i < m; ++i)
                for (int j = 0; j < n; ++j)
                    // Every third row zero up to its last columns, so that
                    // its chains stay at -0 through whole groups of columns.
                    if (i % 3 == 0 ? j < n - 3 : (i * 7 + j * 3) % 5 < 3)
                        at(b0, tdb, i, j) = z(-0.0, -0.0);
            for (const bool solve : {false, true}) {
                const M want = solve ? trsm_oracle(false, uplo == 0, 0, diag == 0, m, n, z(1, 0), a,
                                                   tda, b0, tdb)
                                     : trmm_oracle(false, uplo == 0, 0, diag == 0, m, n, z(1, 0), a,
                                                   tda, b0, tdb);
                for (int lv = 0; lv < levels; ++lv) {
                    zor::force_simd_level(static_cast<zor::SimdLevel>(lv));
                    M x = b0;
                    (solve ? f06zjc : f06zfc)(1, uplo, 0, diag, m, n, z(1, 0), a.data(), tda,
                                              x.data(), tdb);
                    EXPECT_TRUE(same_bits(x, want)) << (solve ? "trsm" : "trmm") << " uplo " << uplo
                                                    << " diag " << diag << " level " << lv;
                }
                zor::release_simd_level();
            }
        }
}

}  // namespace
