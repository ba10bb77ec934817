// Complex matrix utilities: the parts that setting and copying reach, the
// norms against long-double references, interchanges, rotation sequences
// against products of explicit unitary matrices, and the triangular factor
// passed through a rotation sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "kernels/complex_ld.h"
#include "kernels/matrix_utils.h"
#include "zorvane/f06.h"

namespace {

using cld::kNaN;
using cld::LC;
using cld::LMat;

// Runs the matrix routines on small row-major arrays, element (i, j) at i*td + j, and compares the
// results with values built independently in long double or worked out by hand. Results that
// involve rounding are held to a few multiples of kEps, while elements that are only copied, moved
// or left alone are mostly compared bit for bit. Rotation and interchange indices passed to the
// routines count from 1, array indices from 0, which explains the many k - 1 offsets. The kFill
// value marks storage a routine must not write, so a stray write shows up as a changed element.
const Complex kFill{-77.0, 77.0};

// Whether (i, j) (0-based) lies in the part chosen by matrix.
bool in_part(Integer matrix, int i, int j) {
    // The diagonal belongs to both triangles, hence <= here and >= below. Codes other than upper
    // and lower count as the whole matrix.
    if (matrix == Zor_UpperMatrix) return i <= j;
    if (matrix == Zor_LowerMatrix) return i >= j;
    return true;
}

// Sets one array and copies into another, both pre-loaded with kFill, then classifies each stored
// position, padding included, as reached or not. Wide, tall, square and one-row shapes let the
// diagonal end before the last column or the last row.
TEST(ComplexMatrixSetCopy, PartsReached) {
    struct Shape {
        int m, n, td;
    };
    const Complex con{1.5, -2.5}, diag{7, 8};
    for (Integer matrix : {Zor_GeneralMatrix, Zor_UpperMatrix, Zor_LowerMatrix}) {
        for (const Shape sh : {Shape{2, 3, 4}, Shape{3, 2, 2}, Shape{3, 3, 3}, Shape{1, 4, 5}}) {
            SCOPED_TRACE(testing::Message() << matrix << " " << sh.m << "x" << sh.n);
            // There are sh.m rows of sh.td elements, so the padding columns past n are part of the
            // array and can be checked.
            std::vector<Complex> a(static_cast<std::size_t>(sh.m * sh.td), kFill);
            f06thc(matrix, sh.m, sh.n, con, diag, a.data(), sh.td);
            std::vector<Complex> src(a.size());
            // Every source element differs from the others, so a copy from the wrong place is
            // caught. Element 0 is (0, -0.0), whose zero signs must survive the copy because
            // same_bits is used.
            for (std::size_t p = 0; p < src.size(); ++p) src[p] = Complex{double(p), -double(p)};
            std::vector<Complex> b(a.size(), kFill);
            f06tfc(matrix, sh.m, sh.n, src.data(), sh.td, b.data(), sh.td);
            for (int i = 0; i < sh.m; ++i) {
                for (int j = 0; j < sh.td; ++j) {
                    const std::size_t p = static_cast<std::size_t>(i * sh.td + j);
                    // Columns from n up to td are padding and never count as reached, even when
                    // in_part would accept their indices.
                    const bool reached = j < sh.n && in_part(matrix, i, j);
                    const Complex want_set = !reached ? kFill : (i == j ? diag : con);
                    EXPECT_TRUE(cld::same_bits(a[p], want_set)) << i << "," << j;
                    EXPECT_TRUE(cld::same_bits(b[p], reached ? src[p] : kFill)) << i << "," << j;
                }
            }
        }
    }
}

// Uses one 2 by 3 array through several calls, so later expectations build on what earlier calls
// left in it.
TEST(ComplexMatrixSetCopy, DiagonalAndEmptyCases) {
    // Lower, 2 by 3, con 0 and diagonal 1: (1,1), (2,1), (2,2) only.
    Complex a[6] = {kFill, kFill, kFill, kFill, kFill, kFill};
    f06thc(Zor_LowerMatrix, 2, 3, Complex{0, 0}, Complex{1, 0}, a, 3);
    EXPECT_TRUE(cld::same_bits(a[0], Complex{1, 0}));
    EXPECT_TRUE(cld::same_bits(a[3], Complex{0, 0}));
    EXPECT_TRUE(cld::same_bits(a[4], Complex{1, 0}));
    // Positions 1, 2 and 5 are the elements (1,2), (1,3) and (2,3) above the diagonal, which a
    // lower trapezoid leaves alone.
    for (int p : {1, 2, 5}) EXPECT_TRUE(cld::same_bits(a[p], kFill));
    // A diagonal differing only in the imaginary part is written.
    f06thc(Zor_GeneralMatrix, 2, 3, Complex{0, 0}, Complex{0, 5}, a, 3);
    // Index 4 is 1*3 + 1, the second diagonal element.
    EXPECT_TRUE(cld::same_bits(a[4], Complex{0, 5}));
    EXPECT_TRUE(cld::same_bits(a[1], Complex{0, 0}));
    // -0.0 equals 0.0: the diagonal keeps the value con wrote.
    f06thc(Zor_GeneralMatrix, 2, 3, Complex{0, 0}, Complex{-0.0, -0.0}, a, 3);
    // Being a bit comparison, this tells the +0.0 written as con from the -0.0 passed as diag.
    EXPECT_TRUE(cld::same_bits(a[0], Complex{0, 0}));
    // A NaN diagonal differs from everything and is written.
    f06thc(Zor_GeneralMatrix, 1, 1, Complex{kNaN, 0}, Complex{kNaN, 0}, a, 1);
    EXPECT_TRUE(std::isnan(a[0].re));
    // Nothing for an empty matrix or another code.
    Complex b[2] = {kFill, kFill};
    // The calls cover zero rows, a symmetric code, zero columns and a Hermitian code in turn; b
    // must come through all four unchanged.
    f06thc(Zor_GeneralMatrix, 0, 2, Complex{1, 1}, Complex{1, 1}, b, 2);
    f06thc(Zor_SymUpperMatrix, 1, 2, Complex{1, 1}, Complex{1, 1}, b, 2);
    f06tfc(Zor_GeneralMatrix, 1, 0, a, 2, b, 2);
    f06tfc(Zor_HermUpperMatrix, 1, 2, a, 2, b, 2);
    EXPECT_TRUE(cld::same_bits(b[0], kFill));
    EXPECT_TRUE(cld::same_bits(b[1], kFill));
}

// The norms of the matrix that the code describes, in long double: the
// trapezoid for 0, 1 and 2, the full Hermitian matrix for 5 and 6 (its
// diagonal as stored, imaginary parts included).
struct LNorms {
    long double one, frob, max;
};

// Expands the stored part into a dense matrix first, so one loop serves every code. A Hermitian
// matrix takes its order from n and ignores m.
LNorms reference_norms(Integer matrix, int m, int n, const std::vector<Complex> &a, int td) {
    const bool herm = matrix == Zor_HermUpperMatrix || matrix == Zor_HermLowerMatrix;
    const int rows = herm ? n : m;
    LMat full(rows, n);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < n; ++j) {
            const LC v(a[static_cast<std::size_t>(i * td + j)]);
            // The mirrored element is read only for Hermitian codes. With m = 3, n = 5, td = 6 the
            // index j*td + i reaches 24 and more, past the 18 elements stored.
            const LC w = herm ? LC(a[static_cast<std::size_t>(j * td + i)]) : LC();
            if (matrix == Zor_HermUpperMatrix) {
                // The unstored triangle is the conjugate of its mirror image; the diagonal takes v
                // unchanged, which keeps its imaginary part.
                full(i, j) = i <= j ? v : cld::conj(w);
            } else if (matrix == Zor_HermLowerMatrix) {
                full(i, j) = i >= j ? v : cld::conj(w);
            } else {
                full(i, j) = in_part(matrix, i, j) ? v : LC();
            }
        }
    }
    LNorms r{0, 0, 0};
    for (int j = 0; j < n; ++j) {
        long double col = 0;
        for (int i = 0; i < rows; ++i) {
            const long double mod = cld::abs(full(i, j));
            col += mod;
            // Squaring without scaling relies on long double having a wider exponent range than
            // double: at scale 1e200 the squares are near 1e400.
            r.frob += mod * mod;
            if (mod > r.max) r.max = mod;
        }
        // The one norm is the largest column sum, so it can be updated only once the column is
        // complete.
        if (col > r.one) r.one = col;
    }
    r.frob = std::sqrt(r.frob);
    return r;
}

// Checks three norms for five matrix codes at three scales. The scales 1e200 and 1e-200 make
// squared moduli leave the range of double although the norms themselves fit.
TEST(ComplexMatrixNorm, AgainstReference) {
    std::mt19937_64 gen(31);
    struct Shape {
        int m, n, td;
    };
    for (const Shape sh : {Shape{3, 5, 6}, Shape{5, 3, 3}, Shape{4, 4, 4}, Shape{1, 1, 1}}) {
        for (Integer matrix : {Zor_GeneralMatrix, Zor_UpperMatrix, Zor_LowerMatrix, Zor_HermUpperMatrix,
                               Zor_HermLowerMatrix}) {
            // Works as long as the three non-Hermitian codes in this loop are numbered below
            // Zor_HermUpperMatrix.
            const bool herm = matrix >= Zor_HermUpperMatrix;
            // A Hermitian matrix must be square, so of these shapes only 4 by 4 and 1 by 1 run
            // with those codes.
            if (herm && sh.m != sh.n) continue;
            for (double scale : {1.0, 1e200, 1e-200}) {
                SCOPED_TRACE(testing::Message() << matrix << " " << sh.m << "x" << sh.n << " scale " << scale);
                auto a = cld::random_complex(static_cast<std::size_t>(sh.m * sh.td), gen, -scale, scale);
                const LNorms want = reference_norms(matrix, sh.m, sh.n, a, sh.td);
                const double one = f06vgc(Zor_OneNorm, matrix, sh.m, sh.n, a.data(), sh.td);
                const double frob = f06vgc(Zor_FrobeniusNorm, matrix, sh.m, sh.n, a.data(), sh.td);
                const double mx = f06vgc(Zor_MaxAbsNorm, matrix, sh.m, sh.n, a.data(), sh.td);
                // Testing the ratio against 1 makes the bound relative, so the same tolerance
                // serves all three scales.
                EXPECT_NEAR(one / want.one, 1.0L, 16 * cld::kEps);
                EXPECT_NEAR(frob / want.frob, 1.0L, 16 * cld::kEps);
                EXPECT_NEAR(mx / want.max, 1.0L, 4 * cld::kEps);
            }
        }
    }
}

// Exact small values, then the results for codes and sizes with nothing to measure: these give 0
// rather than an error. The element (3, 4) has modulus 5, so a returned 0 cannot come from the
// data.
TEST(ComplexMatrixNorm, Cases) {
    const Complex z[1] = {{3, 4}};
    EXPECT_EQ(f06vgc(Zor_MaxAbsNorm, Zor_GeneralMatrix, 1, 1, z, 1), 5.0);
    EXPECT_EQ(f06vgc(Zor_MaxAbsNorm, Zor_SymUpperMatrix, 1, 1, z, 1), 0.0);
    EXPECT_EQ(f06vgc(Zor_OneNorm, Zor_SymLowerMatrix, 1, 1, z, 1), 0.0);
    EXPECT_EQ(f06vgc(3, Zor_GeneralMatrix, 1, 1, z, 1), 0.0);
    EXPECT_EQ(f06vgc(Zor_OneNorm, 7, 1, 1, z, 1), 0.0);
    EXPECT_EQ(f06vgc(Zor_OneNorm, Zor_GeneralMatrix, 0, 1, z, 1), 0.0);
    EXPECT_EQ(f06vgc(Zor_OneNorm, Zor_HermUpperMatrix, 0, 1, z, 1), 0.0);
    // Hermitian upper ((1, 0), (0, 2); (3, 0)): sqrt(1 + 2*4 + 9).
    const Complex h[4] = {{1, 0}, {0, 2}, {kNaN, kNaN}, {3, 0}};
    // The NaN at (2,1) lies in the triangle that is not stored, so reading it would spoil the
    // result. The off-diagonal modulus 2 counts twice: 1 + 4 + 4 + 9 = 18.
    EXPECT_DOUBLE_EQ(f06vgc(Zor_FrobeniusNorm, Zor_HermUpperMatrix, 2, 2, h, 2), std::sqrt(18.0));
    // Column 1 sums to 1 + 2 = 3 and column 2 to 2 + 3 = 5, where the 2 in column 1 comes from the
    // mirrored element.
    EXPECT_DOUBLE_EQ(f06vgc(Zor_OneNorm, Zor_HermUpperMatrix, 2, 2, h, 2), 5.0);
    // The imaginary part of a stored diagonal element counts.
    const Complex d[1] = {{0, 3}};
    EXPECT_EQ(f06vgc(Zor_FrobeniusNorm, Zor_HermLowerMatrix, 1, 1, d, 1), 3.0);
    EXPECT_EQ(f06vgc(Zor_OneNorm, Zor_HermLowerMatrix, 1, 1, d, 1), 3.0);
}

// Moduli of parts above 1.3e154 or below 1e-154 stay finite and exact to
// rounding where re^2 + im^2 in double would overflow or underflow.
TEST(ComplexMatrixNorm, ExtremeMagnitudes) {
    for (double s : {1e300, 1e-300, 0x1p1020, 0x1p-1070}) {
        // Both non-zero elements have modulus 5s and share column 1, so the maximum is 5s, the one
        // norm 10s and the Frobenius norm sqrt(50)*s.
        const Complex a[4] = {{3 * s, 4 * s}, {0, 0}, {0, -5 * s}, {0, 0}};
        SCOPED_TRACE(s);
        // The term 4e-324 / s allows for one step of the subnormal grid. For s = 2^-1070 that is
        // 2^-1074 / 2^-1070 = 1/16, while for the large scales it vanishes.
        EXPECT_NEAR(f06vgc(Zor_MaxAbsNorm, Zor_GeneralMatrix, 2, 2, a, 2) / (5 * s), 1.0, 4 * cld::kEps + 4e-324 / s);
        EXPECT_NEAR(f06vgc(Zor_OneNorm, Zor_GeneralMatrix, 2, 2, a, 2) / (10 * s), 1.0, 4 * cld::kEps + 4e-324 / s);
        // Leaves out only s = 2^1020, about 1.12e307; the other two norms are still checked there.
        if (s < 1e307) {
            EXPECT_NEAR(f06vgc(Zor_FrobeniusNorm, Zor_GeneralMatrix, 2, 2, a, 2) / (std::sqrt(50.0) * s), 1.0,
                        8 * cld::kEps + 4e-324 / s);
        }
    }
    const Complex inf[1] = {{cld::kInf, 0}};
    EXPECT_EQ(f06vgc(Zor_MaxAbsNorm, Zor_GeneralMatrix, 1, 1, inf, 1), cld::kInf);
}

// A NaN anywhere in the referenced part makes every norm NaN; a finite
// larger element elsewhere must not hide it.
TEST(ComplexMatrixNorm, NaNElementGivesNaN) {
    struct Case {
        Integer matrix, m, n, i, j;  // the NaN at (i, j), from 1
        bool nan_in_imag;
    } cases[] = {{Zor_GeneralMatrix, 3, 3, 2, 1, false}, {Zor_GeneralMatrix, 1, 1, 1, 1, true},
                 {Zor_UpperMatrix, 3, 4, 2, 3, true},    {Zor_LowerMatrix, 4, 3, 3, 1, false},
                 {Zor_HermUpperMatrix, 3, 3, 1, 2, false}, {Zor_HermLowerMatrix, 3, 3, 3, 3, true}};
    for (const Case &c : cases) {
        std::vector<Complex> a(static_cast<std::size_t>(c.m) * 4, Complex{0.5, -0.25});
        // A comparison with NaN is false, so a plain running maximum would keep this 9 and lose
        // the NaN. It has to be set before the NaN, because in the 1 by 1 case both go into the
        // same element.
        a[0] = Complex{9.0, 0.0};
        // A reference into the vector, so the assignment below changes the matrix itself; the row
        // length is 4 in every case.
        Complex &bad = a[static_cast<std::size_t>(c.i - 1) * 4 + (c.j - 1)];
        (c.nan_in_imag ? bad.im : bad.re) = kNaN;
        for (Integer norm : {Zor_OneNorm, Zor_FrobeniusNorm, Zor_MaxAbsNorm})
            EXPECT_TRUE(std::isnan(f06vgc(norm, c.matrix, c.m, c.n, a.data(), 4)))
                << "matrix " << c.matrix << " norm " << norm << " NaN at (" << c.i << "," << c.j << ")";
    }
}

// Interchanges move values without arithmetic, so the complex routine must agree exactly with
// f06qkc run on the real and imaginary parts separately. The largest index in perm is 4, which
// fits both the 5 rows and the 4 columns.
TEST(ComplexMatrixPermute, MatchesTheRealInterchangesOnEachPart) {
    std::mt19937_64 gen(2);
    const int rows = 5, cols = 4, td = 6;
    const double perm[4] = {3.9, 2.0, 4.2, 4.0};  // truncated: 3, 2, 4, 4
    for (Integer side : {Zor_LeftSide, Zor_RightSide}) {
        for (Integer trans : {Zor_NoTrans, Zor_Trans}) {
            auto b = cld::random_complex(rows * td, gen);
            std::vector<double> re(b.size()), im(b.size());
            for (std::size_t p = 0; p < b.size(); ++p) re[p] = b[p].re, im[p] = b[p].im;
            // Left: 4 row interchanges across 4 columns; right: 4 column
            // interchanges across 5 rows.
            const Integer k = side == Zor_LeftSide ? cols : rows;
            zor::permute_complex_matrix(side, trans, 4, perm, k, b.data(), td);
            f06qkc(side, trans, 4, perm, k, re.data(), td);
            f06qkc(side, trans, 4, perm, k, im.data(), td);
            // Covers the whole array, so the two padding columns are compared as well.
            for (std::size_t p = 0; p < b.size(); ++p) {
                EXPECT_EQ(b[p].re, re[p]);
                EXPECT_EQ(b[p].im, im[p]);
            }
        }
    }
    // Row 1 with row 3 then row 2 with itself ... on the left, forward order.
    Complex c[3] = {{1, -1}, {2, -2}, {3, -3}};
    // Step 1 swaps rows 1 and 3 and step 2 swaps row 2 with itself, so (1, 2, 3) becomes (3, 2,
    // 1).
    const double p2[2] = {3, 2};
    zor::permute_complex_matrix(Zor_LeftSide, Zor_Trans, 2, p2, 1, c, 1);
    EXPECT_TRUE(cld::same_bits(c[0], Complex{3, -3}));
    EXPECT_TRUE(cld::same_bits(c[2], Complex{1, -1}));
    // Code 5 is not a valid trans and must do nothing; applying the interchanges again would bring
    // row 1 back to (1, -1).
    zor::permute_complex_matrix(Zor_LeftSide, 5, 2, p2, 1, c, 1);
    EXPECT_TRUE(cld::same_bits(c[0], Complex{3, -3}));
}

// A := P*A (left) or A*P^H (right), the rotations taken in the order of
// direct, each as an explicit unitary matrix in its plane.
LMat reference_sequence(Integer side, Integer pivot, Integer direct, LMat a, int k1, int k2, const double *c,
                        const Complex *s) {
    const std::size_t order = side == Zor_LeftSide ? a.rows : a.cols;
    for (int t = 0; t < k2 - k1; ++t) {
        // There are k2 - k1 rotations, numbered k1 to k2 - 1. For k1 = 2, k2 = 5 forward takes k =
        // 2, 3, 4 and backward 4, 3, 2.
        const int k = direct == Zor_Forward ? k1 + t : k2 - 1 - t;
        // With k1 = 2, k2 = 5 the planes are (2,3), (3,4), (4,5) for the variable pivot, (2,3),
        // (2,4), (2,5) for top and (2,5), (3,5), (4,5) for bottom.
        const int p = pivot == Zor_TopPivot ? k1 : k;
        const int q = pivot == Zor_BottomPivot ? k2 : k + 1;
        const LMat g = cld::plane_rotation(order, p - 1, q - 1, c[k - 1], LC(s[k - 1]));
        // Later rotations go on the outside of the product. On the right that means multiplying by
        // the adjoint in the same order, since (P2*P1)^H = P1^H * P2^H.
        a = side == Zor_LeftSide ? g * a : a * g.adjoint();
    }
    return a;
}

// Runs the complex-sine and real-sine routines from the same start matrix over every side, pivot
// and direction, then ties the real-sine result to the real kernel bit for bit.
TEST(ComplexRotationSequenceOnMatrix, AgainstExplicitProducts) {
    std::mt19937_64 gen(13);
    struct Shape {
        int m, n, k1, k2;
    };
    for (Integer side : {Zor_LeftSide, Zor_RightSide}) {
        for (Integer pivot : {Zor_VariablePivot, Zor_TopPivot, Zor_BottomPivot}) {
            for (Integer direct : {Zor_Forward, Zor_Backward}) {
                for (Shape sh : {Shape{5, 4, 1, 5}, Shape{6, 70, 2, 5}, Shape{4, 3, 3, 4}}) {
                    // The rotated dimension must hold index k2: rows on the left, columns on the
                    // right. Swapping turns 5 by 4 with k2 = 5 into 4 by 5; sh is a copy, so the
                    // next pass is unaffected.
                    if (side == Zor_RightSide) std::swap(sh.m, sh.n);
                    SCOPED_TRACE(testing::Message() << side << " " << pivot << " " << direct << " " << sh.m << "x"
                                                    << sh.n);
                    // Must follow the swap, as it depends on the final n. The one extra column is
                    // used to detect writes past the matrix.
                    const int td = sh.n + 1;
                    const int nrot = std::max(sh.m, sh.n);
                    std::vector<double> c(nrot);
                    std::vector<Complex> s(nrot);
                    std::vector<double> sr(nrot);
                    for (int k = 0; k < nrot; ++k) {
                        cld::random_rotation(gen, c[k], s[k]);
                        // The real sine is derived from the same cosine so that c^2 + sr^2 = 1,
                        // with alternating signs so both are exercised.
                        sr[k] = std::sqrt(1.0 - c[k] * c[k]) * (k % 2 ? -1 : 1);
                    }
                    c[sh.k1 - 1] = 1.0;  // an identity rotation is applied like any other
                    s[sh.k1 - 1] = Complex{0, 0};
                    sr[sh.k1 - 1] = 0.0;
                    const auto a0 = cld::random_complex(static_cast<std::size_t>(sh.m * td), gen);
                    const LMat want = reference_sequence(side, pivot, direct, LMat::from(a0, sh.m, sh.n, td), sh.k1,
                                                         sh.k2, c.data(), s.data());
                    auto a = a0;
                    f06txc(side, pivot, direct, sh.m, sh.n, sh.k1, sh.k2, c.data(), s.data(), a.data(), td);
                    std::vector<Complex> sre(nrot);
                    // Real sines widened to complex ones let the same reference serve both
                    // routines.
                    for (int k = 0; k < nrot; ++k) sre[k] = Complex{sr[k], 0};
                    const LMat want_real = reference_sequence(side, pivot, direct, LMat::from(a0, sh.m, sh.n, td),
                                                              sh.k1, sh.k2, c.data(), sre.data());
                    auto ar = a0;
                    f06vxc(side, pivot, direct, sh.m, sh.n, sh.k1, sh.k2, c.data(), sr.data(), ar.data(), td);
                    for (int i = 0; i < sh.m; ++i) {
                        for (int j = 0; j < td; ++j) {
                            const std::size_t p = static_cast<std::size_t>(i * td + j);
                            // The padding column has no counterpart in the reference, so it is
                            // compared with the start matrix instead.
                            if (j == sh.n) {
                                EXPECT_TRUE(cld::same_bits(a[p], a0[p]));
                                EXPECT_TRUE(cld::same_bits(ar[p], a0[p]));
                                continue;
                            }
                            cld::expect_near(a[p], want(i, j), 16 * cld::kEps, "complex sines");
                            cld::expect_near(ar[p], want_real(i, j), 16 * cld::kEps, "real sines");
                        }
                    }
                    // The real sequence acts on the parts as the real kernel does.
                    std::vector<double> re(a0.size()), im(a0.size());
                    for (std::size_t p = 0; p < a0.size(); ++p) re[p] = a0[p].re, im[p] = a0[p].im;
                    // Real cosines and sines never mix real and imaginary parts, so two real runs
                    // must reproduce the complex one, down to the sign of zeros.
                    f06qxc(side, pivot, direct, sh.m, sh.n, sh.k1, sh.k2, c.data(), sr.data(), re.data(), td);
                    f06qxc(side, pivot, direct, sh.m, sh.n, sh.k1, sh.k2, c.data(), sr.data(), im.data(), td);
                    for (std::size_t p = 0; p < a0.size(); ++p) {
                        EXPECT_EQ(cld::bits(ar[p].re), cld::bits(re[p]));
                        EXPECT_EQ(cld::bits(ar[p].im), cld::bits(im[p]));
                    }
                }
            }
        }
    }
}

TEST(ComplexRotationSequenceOnMatrix, Cases) {
    // Left, variable, forward on the column ((1, 0), (0, 1)) with c = 0, s = (0, 1).
    const double c[1] = {0.0};
    const Complex s[1] = {{0, 1}};
    Complex col[2] = {{1, 0}, {0, 1}};
    // The first element becomes c*x + conj(s)*y = (-i)*i = 1 and the second -s*x + c*y = -i.
    f06txc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, 2, 1, 1, 2, c, s, col, 1);
    EXPECT_EQ(col[0].re, 1.0);
    EXPECT_EQ(col[0].im, 0.0);
    EXPECT_EQ(col[1].re, 0.0);
    EXPECT_EQ(col[1].im, -1.0);
    Complex row[2] = {{1, 0}, {0, 1}};
    // From the right the sine enters unconjugated in the first element: c*x + s*y = i*i = -1, and
    // the second is -conj(s)*x + c*y = i.
    f06txc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, 1, 2, 1, 2, c, s, row, 2);
    EXPECT_EQ(row[0].re, -1.0);
    EXPECT_EQ(row[0].im, 0.0);
    EXPECT_EQ(row[1].re, 0.0);
    EXPECT_EQ(row[1].im, 1.0);

    // Right side: c = 1 with a sine of 1e-9 is applied; (1, (0, 0)) is
    // skipped, NaN and all.
    const double one[1] = {1.0};
    const Complex tiny[1] = {{1e-9, 0}}, zero[1] = {{0, -0.0}};
    Complex r2[2] = {{1, 0}, {1, 0}};
    f06txc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, 1, 2, 1, 2, one, tiny, r2, 2);
    EXPECT_NE(r2[0].re, 1.0);
    Complex r3[2] = {{kNaN, 0}, {1, 0}};
    f06txc(Zor_RightSide, Zor_TopPivot, Zor_Backward, 1, 2, 1, 2, one, zero, r3, 2);
    // Had the rotation been applied, the product of its zero sine with the NaN would have made
    // this element NaN.
    EXPECT_EQ(r3[1].re, 1.0);
    EXPECT_EQ(r3[1].im, 0.0);
    const double sr0[1] = {0.0};
    f06vxc(Zor_RightSide, Zor_BottomPivot, Zor_Forward, 1, 2, 1, 2, one, sr0, r3, 2);
    EXPECT_EQ(r3[1].im, 0.0);

    // Nothing for ranges or options outside their values.
    struct Bad {
        Integer side, pivot, direct, m, n, k1, k2;
    };
    const double cc[3] = {0.6, 0.6, 0.6};
    const Complex ss[3] = {{0.8, 0}, {0.8, 0}, {0.8, 0}};
    // In order: k1 below 1, k1 equal to k2, k2 past the rows, k2 past the columns although the
    // rows would allow it, a pivot, a direction and a side that are not accepted, and no columns.
    for (const Bad b : {Bad{Zor_LeftSide, Zor_VariablePivot, Zor_Forward, 3, 3, 0, 2},
                        Bad{Zor_LeftSide, Zor_VariablePivot, Zor_Forward, 3, 3, 2, 2},
                        Bad{Zor_LeftSide, Zor_VariablePivot, Zor_Forward, 3, 3, 2, 4},
                        Bad{Zor_RightSide, Zor_VariablePivot, Zor_Forward, 4, 3, 1, 4},
                        Bad{Zor_LeftSide, Zor_FixedPivot, Zor_Forward, 3, 3, 1, 3},
                        Bad{Zor_LeftSide, Zor_TopPivot, 2, 3, 3, 1, 3},
                        Bad{2, Zor_TopPivot, Zor_Forward, 3, 3, 1, 3},
                        Bad{Zor_LeftSide, Zor_TopPivot, Zor_Forward, 3, 0, 1, 3}}) {
        Complex a[16];
        for (Complex &e : a) e = kFill;
        f06txc(b.side, b.pivot, b.direct, b.m, b.n, b.k1, b.k2, cc, ss, a, 4);
        f06vxc(b.side, b.pivot, b.direct, b.m, b.n, b.k1, b.k2, cc, cc, a, 4);
        for (const Complex &e : a) EXPECT_TRUE(cld::same_bits(e, kFill));
    }
}

// U := P*U*Q^H (left) or Q*U*P^H (right): the product of the given
// rotations, U and the stored ones is upper triangular and equals the new
// U; the strictly lower triangle is never touched.
void check_triangle_update(Integer side, int n, int k1, int k2, std::vector<Complex> u0, std::vector<double> c0,
                           std::vector<Complex> s0) {
    SCOPED_TRACE(testing::Message() << "side " << side << " n " << n << " k1 " << k1 << " k2 " << k2);
    const int td = n + 1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) u0[static_cast<std::size_t>(i * td + j)] = Complex{kNaN, kNaN};
    // The routine overwrites U and both rotation arrays, so it works on copies and the originals
    // stay available for rebuilding the product.
    auto u = u0;
    auto c = c0;
    auto s = s0;
    f06ttc(side, n, k1, k2, c.data(), s.data(), u.data(), td);
    LMat m = LMat::from(u0, n, n, td);
    long double unorm = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Clears the NaN planted below the diagonal, which must happen before the maximum is
            // taken and before any product. The resulting unorm sets the scale of the error
            // bounds.
            if (j < i) m(i, j) = LC();
            unorm = std::max(unorm, cld::abs(m(i, j)));
        }
    }
    // Rotation k, counted from 1, acts in the plane (k, k + 1) and is stored at index k - 1.
    const auto g = [&](const std::vector<double> &cv, const std::vector<Complex> &sv, int k) {
        return cld::plane_rotation(n, k - 1, k, cv[k - 1], LC(sv[k - 1]));
    };
    if (side == Zor_LeftSide) {
        for (int k = k1; k < k2; ++k) m = g(c0, s0, k) * m;           // P = P(k2-1)...P(k1)
        for (int k = k1; k < k2; ++k) m = m * g(c, s, k).adjoint();    // Q^H = Q(k1)^H...Q(k2-1)^H
    } else {
        for (int k = k2 - 1; k >= k1; --k) m = m * g(c0, s0, k).adjoint();  // P^H = P(k2-1)^H...P(k1)^H
        for (int k = k2 - 1; k >= k1; --k) m = g(c, s, k) * m;              // Q = Q(k1)...Q(k2-1)
    }
    // Goes over all n - 1 pairs, including those outside k1 to k2 - 1: each needs a non-negative
    // cosine and c^2 + |s|^2 = 1.
    for (int k = 0; k < n - 1; ++k) {
        EXPECT_GE(c[k], 0.0);
        EXPECT_NEAR(static_cast<long double>(c[k]) * c[k] + cld::abs(LC(s[k])) * cld::abs(LC(s[k])), 1.0L,
                    8 * cld::kEps);
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const std::size_t p = static_cast<std::size_t>(i * td + j);
            if (j < i) {
                EXPECT_LE(cld::abs(m(i, j)), 32 * cld::kEps * unorm) << i << "," << j;
                // The product must vanish here, but the stored element must still be the planted
                // NaN; reading it inside the routine would also have spread NaN into the upper
                // triangle.
                EXPECT_TRUE(std::isnan(u[p].re) && std::isnan(u[p].im));
            } else {
                cld::expect_near(u[p], m(i, j), 32 * cld::kEps * unorm, "U");
            }
        }
    }
}

TEST(ComplexTriangleThroughRotations, ProductIsUpperTriangular) {
    std::mt19937_64 gen(44);
    for (Integer side : {Zor_LeftSide, Zor_RightSide}) {
        for (int trial = 0; trial < 3; ++trial) {
            // The trials cover rotations 1 to 5, 2 to 5 and 2 to 3 of a matrix of order 6.
            const int n = 6, k1 = trial == 0 ? 1 : 2, k2 = trial == 2 ? 4 : 6;
            const auto u0 = cld::random_complex(static_cast<std::size_t>(n * (n + 1)), gen);
            std::vector<double> c(n - 1);
            std::vector<Complex> s(n - 1);
            for (int k = 0; k < n - 1; ++k) cld::random_rotation(gen, c[k], s[k]);
            if (trial == 1) {
                // Index k1 counted from 0 is rotation k1 + 1, here rotation 3, so the identity
                // falls inside the sequence and not at its start.
                c[k1] = 1.0;  // an identity rotation: skipped on the right, kept
                s[k1] = Complex{0, 0};
            }
            check_triangle_update(side, n, k1, k2, u0, c, s);
        }
    }
}

// A zero reached on the diagonal makes the new rotation annihilate the fill
// against a zero element, which takes the fill's phase.
TEST(ComplexTriangleThroughRotations, ZeroDiagonalElement) {
    const int n = 4, td = n + 1;
    std::mt19937_64 gen(45);
    for (Integer side : {Zor_LeftSide, Zor_RightSide}) {
        auto u0 = cld::random_complex(static_cast<std::size_t>(n * td), gen);
        // Left: U(3,3) and U(2,3) zero, so rotation 2 leaves 0 at (3,3).
        // Right: U(2,2) and U(2,3) zero, so (2,2) stays 0 after rotation 2.
        if (side == Zor_LeftSide) {
            // Indices count from 0 here, so this is U(3,3); the branch below clears U(2,2).
            u0[2 * td + 2] = Complex{0, 0};
        } else {
            u0[1 * td + 1] = Complex{0, 0};
        }
        u0[1 * td + 2] = Complex{0, 0};
        std::vector<double> c = {0.6, 0.6, 0.6};
        // All three sines have modulus 0.8, matching the cosine 0.6. With the range 2 to 3 only
        // the second pair, with its purely imaginary sine, is applied.
        std::vector<Complex> s = {{0.48, 0.64}, {0.0, -0.8}, {0.8, 0}};
        check_triangle_update(side, n, 2, 3, u0, c, s);
    }
}

TEST(ComplexTriangleThroughRotations, NothingOutsideTheRange) {
    std::vector<Complex> u(9, kFill), s(2, Complex{0.8, 0});
    std::vector<double> c(2, 0.6);
    // The quadruples are side, n, k1, k2: k1 below 1, an empty range, k2 beyond n = 3, and a valid
    // range with an unknown side code. Both the matrix and the first cosine must stay as they
    // were.
    for (const auto &args : std::vector<std::array<Integer, 4>>{
             {Zor_LeftSide, 3, 0, 2}, {Zor_LeftSide, 3, 2, 2}, {Zor_RightSide, 3, 1, 4}, {2, 3, 1, 3}}) {
        f06ttc(args[0], args[1], args[2], args[3], c.data(), s.data(), u.data(), 3);
        for (const Complex &e : u) EXPECT_TRUE(cld::same_bits(e, kFill));
        EXPECT_EQ(c[0], 0.6);
    }
}

}  // namespace
