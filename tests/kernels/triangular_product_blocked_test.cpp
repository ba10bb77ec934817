// The triangular product in its blocked forms against its defined loops
// (matmul_oracle.h), bit for bit on every instruction-set level: orders
// below, at and across the row blocks, passes and column panels, edge tiles,
// trailing dimensions with NaN padding, both sides, every triangle,
// transpose and diagonal kind, alpha 1 and others, zeros of both signs,
// infinities and NaNs among the elements; and the same bits through the
// plain loops when any piece of the space the blocked form asks for is
// refused.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frame/isa.h"
#include "level2_support.h"
#include "matmul_oracle.h"
#include "support/capture.h"
#include "zorvane/f06.h"

namespace {

using l2test::kNaN;
using l2test::same_bits;
using mmtest::I;
using mmtest::V;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct LevelGuard {
    ~LevelGuard() { zor::release_simd_level(); }
};

// Entries in [-1, 1] with a share of +0.0 and -0.0; special values (one in
// about 400) when special is set. Padding past cols holds NaN.
V random_rows(I rows, I cols, I td, std::mt19937_64 &gen, double zero_share, bool special) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    V x(static_cast<std::size_t>(rows * td), kNaN);
    for (I i = 0; i < rows; ++i)
        for (I j = 0; j < cols; ++j) {
            const double z = (u(gen) + 1.0) / 2.0;
            double v = z < zero_share ? (z < zero_share / 2 ? 0.0 : -0.0) : u(gen);
            if (special) {
                const auto pick = gen() % 400;
                if (pick == 0) v = kInf;
                if (pick == 1) v = -kInf;
            }
            x[i * td + j] = v;
        }
    return x;
}

// A triangular A of order n from the square full: its unreferenced triangle
// (and, for a unit diagonal, its diagonal) NaN, so that a read of either
// shows in the result.
V triangle(V a, I n, I td, bool upper, bool unit) {
    for (I i = 0; i < n; ++i) {
        for (I j = 0; j < n; ++j)
            if (upper ? j < i : j > i) a[i * td + j] = kNaN;
        a[i * td + i] = unit ? kNaN : 1.0 + 0.25 * (i % 4);
    }
    return a;
}
V triangle(I n, I td, bool upper, bool unit, std::mt19937_64 &gen, bool special) {
    return triangle(random_rows(n, n, td, gen, 0.1, special), n, td, upper, unit);
}

std::string where(zor::SimdLevel lv, I m, I n, int uplo, int trans, int diag, double alpha) {
    return "level " + std::to_string(static_cast<int>(lv)) + " m " + std::to_string(m) + " n " +
           std::to_string(n) + " uplo " + std::to_string(uplo) + " trans " + std::to_string(trans) +
           " diag " + std::to_string(diag) + " alpha " + std::to_string(alpha);
}

// Row blocks are 384 rows, passes 384 terms and column panels 512 columns
// (on the right, B's rows are the panel's columns); register tiles are up to
// 8 x 16. Orders at the smallest blocked size, across a block (and pass)
// edge, and across a panel edge on either side; widths with and without
// edge tiles.
// Every alpha meets every triangle, transpose and diagonal kind.
TEST(TriangularProductBlocked, BothSidesMatchTheirLoopsOnEveryLevel) {
    LevelGuard guard;
    std::mt19937_64 gen(71);
    const I sizes[][2] = {{32, 8}, {70, 17}, {385, 10}, {600, 8}, {45, 530}};
    const double alphas[] = {1.0, -0.75, 2.0};
    for (int l = 0; l <= static_cast<int>(zor::simd_level_supported()); ++l) {
        const auto lv = static_cast<zor::SimdLevel>(l);
        zor::force_simd_level(lv);
        int count = 0;
        for (const auto &sz : sizes)
            for (int side = 0; side < 2; ++side) {
                // One square of each kind per order; the cases mask it.
                const I order = sz[0], tda = order + 3;
                const V plain = random_rows(order, order, tda, gen, 0.1, false);
                const V special_square = random_rows(order, order, tda, gen, 0.1, true);
                for (int uplo = 0; uplo < 2; ++uplo)
                    for (int trans = 0; trans < 3; ++trans)
                        for (int diag = 0; diag < 2; ++diag)
                            for (int ai = 0; ai < 3; ++ai) {
                                // On the right the order of A is n: the sizes swap.
                                const I m = sz[side], n = sz[1 - side], tdb = n + 5;
                                // The larger orders take one alpha per case, in turn,
                                // and leave the conjugate transpose (the transpose
                                // here) to the smaller ones.
                                if (order > 100 && ((uplo + trans + diag) % 3 != ai || trans == 2))
                                    continue;
                                const double alpha = alphas[ai];
                                // Infinities (and the NaNs they make) in one case of three.
                                const bool special = count++ % 3 == 0;
                                const V a = triangle(special ? special_square : plain, order, tda,
                                                     uplo == 0, diag == 0);
                                const V b0 = random_rows(m, n, tdb, gen, 0.05, special);
                                V b = b0, want = b0;
                                mmtest::trmm(side, uplo, trans, diag, m, n, alpha, a, tda, want,
                                             tdb);
                                f06yfc(side, uplo, trans, diag, m, n, alpha, a.data(), tda,
                                       b.data(), tdb);
                                ASSERT_TRUE(same_bits(b, want))
                                    << "side " << side << " "
                                    << where(lv, m, n, uplo, trans, diag, alpha);
                            }
            }
    }
}

// A row of A that is all zeros skips every term; a zero diagonal with a
// unit-diagonal call is never read; alpha 0 clears B without reading it.
TEST(TriangularProductBlocked, ZeroRowsAndScalarSteps) {
    LevelGuard guard;
    std::mt19937_64 gen(73);
    const I m = 200, n = 40, td = m;
    for (int l = 0; l <= static_cast<int>(zor::simd_level_supported()); ++l) {
        zor::force_simd_level(static_cast<zor::SimdLevel>(l));
        for (int uplo = 0; uplo < 2; ++uplo) {
            V a = triangle(m, td, uplo == 0, false, gen, false);
            // Rows 5 and 190 of op(A) hold -0.0 off the diagonal.
            for (I j = 0; j < m; ++j)
                if (j != 5 && j != 190) {
                    if (uplo == 0 ? j > 5 : j < 5) a[5 * td + j] = -0.0;
                    if (uplo == 0 ? j > 190 : j < 190) a[190 * td + j] = -0.0;
                }
            const V b0 = random_rows(m, n, n, gen, 0.3, false);
            for (int diag = 0; diag < 2; ++diag)
                for (double alpha : {1.0, -1.0, 0.0}) {
                    V b = b0, want = b0;
                    mmtest::trmm(0, uplo, 0, diag, m, n, alpha, a, td, want, n);
                    f06yfc(Zor_LeftSide, uplo, Zor_NoTrans, diag, m, n, alpha, a.data(), td,
                           b.data(), n);
                    ASSERT_TRUE(same_bits(b, want)) << "uplo " << uplo << " diag " << diag
                                                    << " alpha " << alpha;
                }
        }
    }
}

// Each piece of space the blocked form takes (its copy and packing, then the
// general product's packing inside it) refused in turn: the plain loops run
// that part and the bits stay the same, with no report.
TEST(TriangularProductBlocked, RefusedSpaceGivesTheSameBits) {
    std::mt19937_64 gen(79);
    const I big = 400, small = 24;
    for (int side = 0; side < 2; ++side)
        for (int trans = 0; trans < 2; ++trans)
            for (int uplo = 0; uplo < 2; ++uplo) {
                const I m = side == 0 ? big : small, n = side == 0 ? small : big;
                const V a = triangle(big, big, uplo == 0, false, gen, false);
                const V b0 = random_rows(m, n, n, gen, 0.05, false);
                V want = b0;
                mmtest::trmm(side, uplo, trans, 1, m, n, -1.5, a, big, want, n);
                for (long nth = 1; nth <= 12; ++nth) {
                    zor::test::BoxCapture boxes;
                    zor::test::AllocationFailure fail(nth);
                    V b = b0;
                    f06yfc(side, uplo, trans, Zor_NonUnitDiag, m, n, -1.5, a.data(), big, b.data(),
                           n);
                    EXPECT_TRUE(same_bits(b, want)) << "side " << side << " trans " << trans
                                                    << " uplo " << uplo << " allocation " << nth
                                                    << " refused";
                    EXPECT_TRUE(boxes.boxes().empty());
                }
            }
}

}  // namespace
