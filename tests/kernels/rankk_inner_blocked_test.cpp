// The untransposed rank-k and rank-2k updates in their blocked form (A and
// B packed once, only the tiles that meet the triangle, sums kept between
// chunks of terms) against their defined loops (matmul_oracle.h), bit for
// bit on every instruction-set level (but for the sign of a NaN made from
// two NaNs, which the oracle's compiled order decides): orders and term
// counts across tile,
// chunk, row-block and panel edges, both triangles, alpha and beta 0, 1 and
// other values, trailing dimensions with NaN padding, C outside the
// triangle NaN (never written), a NaN, infinities and signed zeros in the
// operands, and the same bits through the other paths when any piece of
// space is refused.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "frame/isa.h"
#include "level2_support.h"
#include "matmul_oracle.h"
#include "support/capture.h"
#include "zorvane/f06.h"

namespace {

using l2test::kNaN;
using l2test::same_bits_but_nan_signs;
using mmtest::I;
using mmtest::V;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct LevelGuard {
    ~LevelGuard() { zor::release_simd_level(); }
};

// rows x cols operand with trailing dimension td, padding NaN, a share of
// signed zeros; when special, one NaN and two infinities in distinct rows
// and terms.
V operand(I rows, I cols, I td, std::mt19937_64 &gen, bool special) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    V x(static_cast<std::size_t>(rows * td), kNaN);
    for (I i = 0; i < rows; ++i)
        for (I j = 0; j < cols; ++j) {
            const auto pick = gen() % 100;
            x[i * td + j] = pick < 5 ? (pick % 2 ? -0.0 : 0.0) : u(gen);
        }
    if (special && rows > 5 && cols > 2) {
        x[1 * td + cols - 1] = kNaN;
        x[(rows - 2) * td + 1] = kInf;
        x[(rows / 2) * td + 0] = -kInf;
    }
    return x;
}

// C: the triangle random (one NaN in it), the rest and the padding NaN;
// with beta 0 all NaN (the triangle is not read).
V target(int uplo, I n, I tdc, double beta, std::mt19937_64 &gen) {
    V c = operand(n, n, tdc, gen, false);
    for (I i = 0; i < n; ++i)
        for (I j = 0; j < n; ++j)
            if (uplo == 0 ? j < i : j > i) c[i * tdc + j] = kNaN;
    c[(n / 3) * tdc + n / 3] = kNaN;
    if (beta == 0.0)
        for (double &v : c) v = kNaN;
    return c;
}

struct Case {
    I n, k;
    double alpha, beta;
    bool special;
};

// Tiles are 4x4, 6x8 and 8x16 by level; chains run in chunks of up to 512
// terms; a row block holds 256 KiB of a chunk's packed rows (64 rows at 512
// terms); panels are narrowed to about 1000 columns at n = 1040 so that the
// sums fit.
const Case kCases[] = {
    {8, 64, 1.0, 0.0, false},      // the smallest blocked order
    {13, 40, -0.75, 1.0, true},    // one partial tile per level
    {70, 9, 2.0, -0.5, true},      // short chains, edge tiles
    {97, 513, 1.0, 1.0, true},     // two chunks, one term in the second
    {200, 300, -0.75, 0.0, true},  // one chunk, two row blocks
    {131, 1100, 0.5, 2.0, false},  // three chunks, three row blocks
    {1040, 3, 1.0, -1.0, false},   // two panels of columns
};

TEST(RankKInnerBlocked, MatchesItsLoopsOnEveryLevel) {
    LevelGuard guard;
    std::mt19937_64 gen(97);
    for (int l = 0; l <= static_cast<int>(zor::simd_level_supported()); ++l) {
        zor::force_simd_level(static_cast<zor::SimdLevel>(l));
        for (const Case &cs : kCases)
            for (int uplo = 0; uplo < 2; ++uplo)
                for (int two = 0; two < 2; ++two) {
                    const I n = cs.n, k = cs.k, tda = k + 2, tdb = k + 3, tdc = n + 1;
                    const V a = operand(n, k, tda, gen, cs.special);
                    const V b = operand(n, k, tdb, gen, cs.special);
                    V c = target(uplo, n, tdc, cs.beta, gen);
                    V want = c;
                    if (two) {
                        mmtest::syr2k(uplo, 0, n, k, cs.alpha, a, tda, b, tdb, cs.beta, want, tdc);
                        f06yrc(uplo, Zor_NoTrans, n, k, cs.alpha, a.data(), tda, b.data(), tdb,
                               cs.beta, c.data(), tdc);
                    } else {
                        mmtest::syrk(uplo, 0, n, k, cs.alpha, a, tda, cs.beta, want, tdc);
                        f06ypc(uplo, Zor_NoTrans, n, k, cs.alpha, a.data(), tda, cs.beta, c.data(),
                               tdc);
                    }
                    ASSERT_TRUE(same_bits_but_nan_signs(c, want))
                        << (two ? "f06yrc" : "f06ypc") << " level " << l << " n " << n << " k "
                        << k << " uplo " << uplo << " alpha " << cs.alpha << " beta " << cs.beta;
                }
    }
}

// Each piece of space refused in turn (packing, sums, the whole packed
// rows, then those of the paths that run instead): same bits, no report.
TEST(RankKInnerBlocked, RefusedSpaceGivesTheSameBits) {
    std::mt19937_64 gen(101);
    const I n = 150, k = 600;  // two chunks, several row blocks
    for (int uplo = 0; uplo < 2; ++uplo)
        for (int two = 0; two < 2; ++two) {
            const V a = operand(n, k, k, gen, true), b = operand(n, k, k, gen, false);
            const V c0 = target(uplo, n, n, 0.5, gen);
            V want = c0;
            if (two)
                mmtest::syr2k(uplo, 0, n, k, -1.25, a, k, b, k, 0.5, want, n);
            else
                mmtest::syrk(uplo, 0, n, k, -1.25, a, k, 0.5, want, n);
            for (long nth = 1; nth <= 12; ++nth) {
                zor::test::BoxCapture boxes;
                zor::test::AllocationFailure fail(nth);
                V c = c0;
                if (two)
                    f06yrc(uplo, Zor_NoTrans, n, k, -1.25, a.data(), k, b.data(), k, 0.5, c.data(), n);
                else
                    f06ypc(uplo, Zor_NoTrans, n, k, -1.25, a.data(), k, 0.5, c.data(), n);
                EXPECT_TRUE(same_bits_but_nan_signs(c, want)) << (two ? "f06yrc" : "f06ypc") << " uplo " << uplo
                                                << " allocation " << nth << " refused";
                EXPECT_TRUE(boxes.boxes().empty());
            }
        }
}

// Updates whose whole packed rows would pass the thread's kept scratch
// space (32 MiB beside the packing space and the sums: rank k from about
// order 1750, rank 2k from about 1450) pack them chunk by chunk instead:
// the same bits as the path through the general product that runs when the
// packing space is refused. On the widest level only (the orders are large).
TEST(RankKInnerBlocked, UpdatesPastTheKeptScratchSpaceKeepTheirBits) {
    std::mt19937_64 gen(211);
    struct Big {
        I n, k;
        int uplo, two;
    };
    for (const Big &bg : {Big{1850, 1850, 0, 0}, Big{1460, 1460, 1, 1}}) {
        const I n = bg.n, k = bg.k;
        const V a = operand(n, k, k, gen, true), b = operand(n, k, k, gen, false);
        const V c0 = target(bg.uplo, n, n, 0.5, gen);
        V want = c0, c = c0;
        auto run = [&](V &out) {
            if (bg.two)
                f06yrc(bg.uplo, Zor_NoTrans, n, k, -1.25, a.data(), k, b.data(), k, 0.5, out.data(), n);
            else
                f06ypc(bg.uplo, Zor_NoTrans, n, k, -1.25, a.data(), k, 0.5, out.data(), n);
        };
        {
            zor::test::AllocationFailure fail(1);  // the packing space: the other path
            run(want);
        }
        run(c);
        EXPECT_TRUE(same_bits_but_nan_signs(c, want)) << "n " << n << " k " << k << " two " << bg.two;
    }
}

}  // namespace
