// Real triangular products and solves: values against long-double products,
// solve-then-multiply identities, agreement of the storage forms, and the
// loop forms where they show (zero skips, division before the zero test,
// order of the sums).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "level2_support.h"
#include "zorvane/f06.h"

using l2test::extract;
using l2test::kInf;
using l2test::kNaN;
using l2test::place;
using l2test::random_vector;
using l2test::same_bits;

namespace {

// A triangular matrix of order n with bandwidth k held in every storage form
// (NaN wherever a form holds no element of the triangle, so that a read
// outside it shows). The diagonal is kept away from zero.
struct Triangle {
    int n, k, uplo;
    std::vector<double> dense;                 // n by n, zeros outside the band
    std::vector<double> full;                  // row-major, tda = n + 1
    std::vector<double> band;                  // rows of tda = k + 2
    std::vector<double> packed_rows, packed_cols;
    std::vector<double> col_band;              // k+1 rows of lda = n + 1
    int tda_full() const { return n + 1; }
    int tda_band() const { return k + 2; }
    int lda() const { return n + 1; }
    bool in(int i, int j) const { return uplo == 0 ? (j >= i && j - i <= k) : (i >= j && i - j <= k); }
};

Triangle make_triangle(int n, int k, int uplo, std::mt19937_64 &gen) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Triangle t{n, k, uplo, {}, {}, {}, {}, {}, {}};
    t.dense.assign(static_cast<std::size_t>(n) * n, 0.0);
    t.full.assign(static_cast<std::size_t>(n) * t.tda_full(), kNaN);
    t.band.assign(static_cast<std::size_t>(n) * t.tda_band(), kNaN);
    t.col_band.assign(static_cast<std::size_t>(k + 1) * t.lda(), kNaN);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The full form holds the whole triangle: zeros outside the band.
            if (uplo == 0 ? j >= i : j <= i) t.full[i * t.tda_full() + j] = 0.0;
            if (!t.in(i, j)) continue;
            const double v = i == j ? (u(gen) < 0 ? -1.0 : 1.0) * (2.5 + u(gen) / 2) : u(gen) / 2;
            t.dense[i * n + j] = v;
            t.full[i * t.tda_full() + j] = v;
            t.band[i * t.tda_band() + (uplo == 0 ? j - i : k + j - i)] = v;
            t.col_band[(uplo == 0 ? k + i - j : i - j) * t.lda() + j] = v;
        }
    // So do the packed forms.
    for (int i = 0; i < n; ++i)
        for (int j = (uplo == 0 ? i : 0); j <= (uplo == 0 ? n - 1 : i); ++j)
            t.packed_rows.push_back(t.full[i * t.tda_full() + j]);
    for (int j = 0; j < n; ++j)
        for (int i = (uplo == 0 ? 0 : j); i <= (uplo == 0 ? j : n - 1); ++i)
            t.packed_cols.push_back(t.full[i * t.tda_full() + j]);
    return t;
}

// op(A)*x in long double from the dense matrix (diagonal taken as 1 for a
// unit diagonal), and the magnitude of each sum.
void dense_product(const Triangle &t, int trans, int diag, const std::vector<double> &x,
                   std::vector<long double> *out, std::vector<long double> *mag) {
    const int n = t.n;
    out->assign(n, 0.0L);
    mag->assign(n, 0.0L);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double aij = i == j && diag == 0 ? 1.0 : t.dense[i * n + j];
            const int r = trans == 0 ? i : j, c = trans == 0 ? j : i;
            (*out)[r] += static_cast<long double>(aij) * x[c];
            (*mag)[r] += std::fabs(static_cast<long double>(aij) * x[c]);
        }
}

// Runs one of the kernels on x (stride inc) with the storage form it takes.
enum Kernel { Pfc, Pgc, Phc, Phf, Pjc, Pkc, Pkf, Plc, Plf };
const char *kernel_name(Kernel k) {
    static const char *names[] = {"f06pfc", "f06pgc", "f06phc", "f06phf", "f06pjc",
                                  "f06pkc", "f06pkf", "f06plc", "f06plf"};
    return names[k];
}

void run(Kernel kern, const Triangle &t, int trans, int diag, std::vector<double> &x, int inc) {
    const int u = t.uplo, n = t.n, k = t.k;
    switch (kern) {
        case Pfc: return f06pfc(u, trans, diag, n, t.full.data(), t.tda_full(), x.data(), inc);
        case Pgc: return f06pgc(u, trans, diag, n, k, t.band.data(), t.tda_band(), x.data(), inc);
        case Phc: return f06phc(u, trans, diag, n, t.packed_rows.data(), x.data(), inc);
        case Phf: return f06phf(u, trans, diag, n, t.packed_cols.data(), x.data(), inc);
        case Pjc: return f06pjc(u, trans, diag, n, t.full.data(), t.tda_full(), x.data(), inc);
        case Pkc: return f06pkc(u, trans, diag, n, k, t.band.data(), t.tda_band(), x.data(), inc);
        case Pkf: return f06pkf(u, trans, diag, n, k, t.col_band.data(), t.lda(), x.data(), inc);
        case Plc: return f06plc(u, trans, diag, n, t.packed_rows.data(), x.data(), inc);
        case Plf: return f06plf(u, trans, diag, n, t.packed_cols.data(), x.data(), inc);
    }
}

}  // namespace

// Every kernel, option and stride: products match long-double products, and
// a solve followed by the product of the same matrix gives back the start.
TEST(TriangularKernels, ProductsAndSolvesOnEveryForm) {
    std::mt19937_64 gen(17);
    const Kernel products[] = {Pfc, Pgc, Phc, Phf};
    const Kernel solves[] = {Pjc, Pkc, Pkf, Plc, Plf};
    const Kernel product_of[] = {Pfc, Pgc, Pgc, Phc, Phf};  // same storage as each solve
    for (int n : {1, 2, 5, 11})
        for (int k : {0, 1, 3, n - 1}) {
            if (k < 0 || k > n - 1) continue;
            for (int uplo : {0, 1}) {
                const Triangle t = make_triangle(n, k, uplo, gen);
                for (int trans : {0, 1, 2})
                    for (int diag : {0, 1})
                        for (int inc : {1, -1, 3}) {
                            const auto b = random_vector(n, gen, 0.2);
                            std::vector<long double> want, mag;
                            dense_product(t, trans, diag, b, &want, &mag);
                            for (Kernel kern : products) {
                                auto x = place(b, inc, kNaN);
                                run(kern, t, trans, diag, x, inc);
                                EXPECT_TRUE(l2test::close_to(extract(x, n, inc), want, mag, n))
                                    << kernel_name(kern) << " n " << n << " k " << k << " uplo "
                                    << uplo << " trans " << trans << " diag " << diag;
                            }
                            for (int s = 0; s < 5; ++s) {
                                auto x = place(b, inc, kNaN);
                                run(solves[s], t, trans, diag, x, inc);
                                run(product_of[s], t, trans, diag, x, inc);
                                const auto back = extract(x, n, inc);
                                for (int p = 0; p < n; ++p)
                                    EXPECT_NEAR(back[p], b[p], 1e-12)
                                        << kernel_name(solves[s]) << " n " << n << " k " << k
                                        << " uplo " << uplo << " trans " << trans << " diag " << diag;
                            }
                        }
            }
        }
}

// The row-wise kernels on the full, band and packed forms of one triangle run
// the same loops, so they agree bit for bit (the band kernels with k = n-1);
// the twins agree with each other the same way. The transpose by code 2 is
// the transpose by code 1, bit for bit.
TEST(TriangularKernels, FormsAndTransposeCodesAgreeBitForBit) {
    std::mt19937_64 gen(23);
    for (int n : {1, 3, 8})
        for (int uplo : {0, 1}) {
            const Triangle t = make_triangle(n, n - 1, uplo, gen);
            for (int trans : {0, 1})
                for (int diag : {0, 1}) {
                    // No zeros: the transposed solves differ on them by design
                    // (a zero divided by a negative diagonal leaves -0.0 in f06pjc).
                    const auto b = place(random_vector(n, gen), -2, kNaN);
                    auto run_on = [&](Kernel kern, int tr) {
                        auto x = b;
                        run(kern, t, tr, diag, x, -2);
                        return x;
                    };
                    EXPECT_TRUE(same_bits(run_on(Pfc, trans), run_on(Pgc, trans)));
                    EXPECT_TRUE(same_bits(run_on(Pfc, trans), run_on(Phc, trans)));
                    EXPECT_TRUE(same_bits(run_on(Pjc, trans), run_on(Pkc, trans)));
                    EXPECT_TRUE(same_bits(run_on(Pjc, trans), run_on(Plc, trans)));
                    EXPECT_TRUE(same_bits(run_on(Pkf, trans), run_on(Plf, trans)));
                    if (trans == 1) {
                        for (Kernel kern : {Pfc, Pgc, Phc, Phf, Pjc, Pkc, Pkf, Plc, Plf})
                            EXPECT_TRUE(same_bits(run_on(kern, 1), run_on(kern, 2))) << kernel_name(kern);
                    }
                }
        }
}

// A unit diagonal is never read: NaN stored there changes nothing.
TEST(TriangularKernels, UnitDiagonalIsNotRead) {
    std::mt19937_64 gen(29);
    for (int uplo : {0, 1}) {
        const Triangle plain = make_triangle(6, 2, uplo, gen);
        Triangle poisoned = plain;
        for (int i = 0; i < 6; ++i) {
            poisoned.full[i * plain.tda_full() + i] = kNaN;
            poisoned.band[i * plain.tda_band() + (uplo == 0 ? 0 : plain.k)] = kNaN;
            poisoned.col_band[(uplo == 0 ? plain.k : 0) * plain.lda() + i] = kNaN;
        }
        for (int i = 0, p = 0, q = 0; i < 6; ++i) {  // diagonal positions of the packed forms
            poisoned.packed_rows[uplo == 0 ? p : p + i] = kNaN;
            poisoned.packed_cols[uplo == 0 ? q + i : q] = kNaN;
            p += uplo == 0 ? 6 - i : i + 1;
            q += uplo == 0 ? i + 1 : 6 - i;
        }
        for (Kernel kern : {Pfc, Pgc, Phc, Phf, Pjc, Pkc, Pkf, Plc, Plf})
            for (int trans : {0, 1}) {
                const auto b = random_vector(6, gen);
                auto x1 = b, x2 = b;
                run(kern, plain, trans, 0, x1, 1);
                run(kern, poisoned, trans, 0, x2, 1);
                EXPECT_TRUE(same_bits(x1, x2)) << kernel_name(kern) << " uplo " << uplo;
            }
    }
    // k = 0 with a unit diagonal leaves x as it was.
    const double d[] = {kNaN, kNaN, kNaN};
    std::vector<double> x = {1.0, -2.0, 3.0};
    f06pkc(0, 1, 0, 3, 0, d, 1, x.data(), 1);
    f06pgc(1, 0, 0, 3, 0, d, 1, x.data(), 1);
    f06pkf(1, 0, 0, 3, 0, d, 3, x.data(), 1);
    EXPECT_TRUE(same_bits(x, {1.0, -2.0, 3.0}));
}

// The transposed row-wise solves: f06pjc divides by the diagonal before its
// zero test (0/0 gives NaN), f06pkc and f06plc test first and skip.
TEST(TriangularKernels, TransposedSolvesDivideOrTestFirst) {
    // Upper 2 by 2 with A(0,0) = 0; x_0 = 0 reaches step 0 unchanged.
    const double full[] = {0.0, 1.0, kNaN, 2.0};
    const double band[] = {0.0, 1.0, 2.0, kNaN};  // k = 1, tda = 2, diagonal first
    const double packed[] = {0.0, 1.0, 2.0};
    std::vector<double> x = {0.0, 4.0};
    f06pjc(0, 1, 1, 2, full, 2, x.data(), 1);
    EXPECT_TRUE(std::isnan(x[0]));
    x = {0.0, 4.0};
    f06pkc(0, 1, 1, 2, 1, band, 2, x.data(), 1);
    EXPECT_TRUE(same_bits(x, {0.0, 2.0}));
    x = {0.0, 4.0};
    f06plc(0, 1, 1, 2, packed, x.data(), 1);
    EXPECT_TRUE(same_bits(x, {0.0, 2.0}));
    // The same in the lower triangle, steps from the bottom.
    const double lfull[] = {2.0, kNaN, 1.0, 0.0};
    std::vector<double> y = {4.0, 0.0};
    f06pjc(1, 1, 1, 2, lfull, 2, y.data(), 1);
    EXPECT_TRUE(std::isnan(y[1]));
    y = {4.0, 0.0};
    const double lpacked[] = {2.0, 1.0, 0.0};
    f06plc(1, 1, 1, 2, lpacked, y.data(), 1);
    EXPECT_TRUE(same_bits(y, {2.0, 0.0}));
    // A zero diagonal met by a non-zero element divides to an infinity;
    // nothing is reported.
    x = {1.0, 4.0};
    f06plc(0, 0, 1, 2, packed, x.data(), 1);  // x_1 = 2, then (1 - 2)/0
    EXPECT_EQ(x[0], -kInf);
}

// The spread forms skip a step whose element is 0, so a NaN in that row or
// column of A does not reach x; the row (column) forms use every element.
TEST(TriangularKernels, ZeroStepsAreSkippedWhole) {
    // Upper 3 by 3, row 0 holds NaN off the diagonal; x_0 = 0.
    const double full[] = {1.0, kNaN, kNaN, 9.0, 1.0, 2.0, 9.0, 9.0, 1.0};
    std::vector<double> x = {0.0, 1.0, 1.0};
    f06pfc(0, 1, 1, 3, full, 3, x.data(), 1);  // transposed product: spread over rows
    EXPECT_TRUE(same_bits(x, {0.0, 1.0, 3.0}));
    x = {0.0, 1.0, 1.0};
    f06pfc(0, 0, 1, 3, full, 3, x.data(), 1);  // row form: NaN reaches x_0
    EXPECT_TRUE(std::isnan(x[0]));
    // Column-ordered twins: column 2 of an upper triangle packed by columns
    // holds NaN; x_2 = 0 skips it in the product and in the solve.
    const double cols[] = {1.0, 2.0, 1.0, kNaN, kNaN, 1.0};
    x = {1.0, 1.0, 0.0};
    f06phf(0, 0, 1, 3, cols, x.data(), 1);
    EXPECT_TRUE(same_bits(x, {3.0, 1.0, 0.0}));
    x = {3.0, 1.0, 0.0};
    f06plf(0, 0, 1, 3, cols, x.data(), 1);
    EXPECT_TRUE(same_bits(x, {1.0, 1.0, 0.0}));
}

// The order of the sums, shown where it changes the result: 1 + 1e16 rounds
// back to 1e16, so adding 1, 1e16 and -1e16 left to right gives 0 while any
// order that adds 1 last gives 1.
TEST(TriangularKernels, OrderOfTheSums) {
    const double big = 1e16;
    {  // Upper, no transpose: x_0 = ((A00 x0 + A01 x1) + A02 x2).
        const double a[] = {1.0, big, -big, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
        std::vector<double> x = {1.0, 1.0, 1.0};
        f06pfc(0, 0, 1, 3, a, 3, x.data(), 1);
        EXPECT_TRUE(same_bits(x, {0.0, 1.0, 1.0}));
    }
    {  // Upper, transpose: x_2 = ((A22 x2 + A12 x1) + A02 x0), rows from the bottom.
        const double a[] = {1.0, 0.0, -big, 0.0, 1.0, big, 0.0, 0.0, 1.0};
        std::vector<double> x = {1.0, 1.0, 1.0};
        f06pfc(0, 1, 1, 3, a, 3, x.data(), 1);
        EXPECT_TRUE(same_bits(x, {1.0, 1.0, 0.0}));
    }
    {  // Twin product, lower, no transpose: columns from the right, so x_2
       // gathers A22 x2, then A21 x1, then A20 x0.
        const double ap[] = {1.0, 0.0, -big, 1.0, big, 1.0};  // columns of the lower triangle
        std::vector<double> x = {1.0, 1.0, 1.0};
        f06phf(1, 0, 1, 3, ap, x.data(), 1);
        EXPECT_TRUE(same_bits(x, {1.0, 1.0, 0.0}));
    }
    {  // Column-ordered band solve, upper, no transpose: x_0 = ((b0 - A02 x2) - A01 x1).
        // n = 3, k = 2, lda = 3: row 2 the diagonal, row 1 the first and
        // row 0 the second super-diagonal.
        const double a[] = {kNaN, kNaN, big, kNaN, -big, 0.0, 1.0, 1.0, 1.0};
        std::vector<double> x = {1.0, 1.0, 1.0};
        f06pkf(0, 0, 1, 3, 2, a, 3, x.data(), 1);
        // x_2 = 1; x_1 = 1 - 0; x_0 = (1 - 1e16) + 1e16 = 0 (not 1).
        EXPECT_TRUE(same_bits(x, {0.0, 1.0, 1.0}));
    }
}

// A negative increment: x_0 is the last element in memory, so the upper
// solve with no transpose starts from the element stored at x[0].
TEST(TriangularKernels, NegativeIncrement) {
    const double a[] = {2.0, 1.0, 1.0, kNaN, 4.0, 1.0, kNaN, kNaN, 8.0};
    std::vector<double> x = {16.0, 5.0, 4.0};  // x_2 = 16, x_1 = 5, x_0 = 4
    f06pjc(0, 0, 1, 3, a, 3, x.data(), -1);
    EXPECT_TRUE(same_bits(x, {2.0, 0.75, 0.625}));
}

// The column-ordered band with the band cut at the matrix edges, k > n-1.
TEST(TriangularKernels, ColumnBandWiderThanTheMatrix) {
    // n = 2, k = 5, lda = 2, upper: A = [[2, 1], [0, 4]] at rows k-1 and k.
    std::vector<double> a(12, kNaN);
    a[5 * 2 + 0] = 2.0;
    a[5 * 2 + 1] = 4.0;
    a[4 * 2 + 1] = 1.0;
    std::vector<double> x = {4.0, 8.0};
    f06pkf(0, 0, 1, 2, 5, a.data(), 2, x.data(), 1);
    EXPECT_TRUE(same_bits(x, {1.0, 2.0}));
    x = {2.0, 9.0};
    f06pkf(0, 1, 1, 2, 5, a.data(), 2, x.data(), 1);  // A' x = b
    EXPECT_TRUE(same_bits(x, {1.0, 2.0}));
}
