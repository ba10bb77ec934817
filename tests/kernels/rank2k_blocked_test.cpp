// The transposed rank-2k update in its blocked form (pairs of products per
// term through the register tiles) against its defined loops
// (matmul_oracle.h), bit for bit on every instruction-set level: terms
// skipped where both multipliers are zero of either sign, infinities, C not
// read when beta is 0, and the same bits through the loops when any piece of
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
using l2test::same_bits;
using mmtest::I;
using mmtest::V;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct LevelGuard {
    ~LevelGuard() { zor::release_simd_level(); }
};

// k x n operands (row l is term l) with padding NaN; a share of zeros and,
// when special is set, a few infinities.
V operand(I k, I n, I td, std::mt19937_64 &gen, bool special) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    V x(static_cast<std::size_t>(k * td), kNaN);
    for (I l = 0; l < k; ++l)
        for (I j = 0; j < n; ++j) {
            const auto pick = gen() % 300;
            x[l * td + j] = pick < 15 ? (pick % 2 ? -0.0 : 0.0)
                            : special && pick == 20 ? kInf
                            : special && pick == 21 ? -kInf
                                                    : u(gen);
        }
    return x;
}

// Orders across the halvings (blocks of 64 rows) and passes (192 terms);
// columns 3 and 100 of A and B zero in most terms, so whole rows of the
// packed multipliers are skipped; C outside the triangle NaN.
TEST(RankTwoKBlocked, TransposedMatchesItsLoopsOnEveryLevel) {
    LevelGuard guard;
    std::mt19937_64 gen(83);
    const I sizes[][2] = {{130, 9}, {65, 200}, {201, 40}};
    for (int l = 0; l <= static_cast<int>(zor::simd_level_supported()); ++l) {
        zor::force_simd_level(static_cast<zor::SimdLevel>(l));
        int count = 0;
        for (const auto &sz : sizes)
            for (int uplo = 0; uplo < 2; ++uplo)
                for (double beta : {0.0, 1.0, -0.5}) {
                    const I n = sz[0], k = sz[1], tda = n + 2, tdb = n + 3, tdc = n + 1;
                    const bool special = count++ % 2 == 0;
                    V a = operand(k, n, tda, gen, special), b = operand(k, n, tdb, gen, special);
                    for (I t = 0; t < k; ++t)
                        if (t % 4 != 1)
                            for (I col : {3, 100})
                                if (col < n) {
                                    a[t * tda + col] = t % 2 ? -0.0 : 0.0;
                                    b[t * tdb + col] = 0.0;
                                }
                    V c = operand(n, n, tdc, gen, false);
                    for (I i = 0; i < n; ++i)
                        for (I j = 0; j < n; ++j)
                            if (uplo == 0 ? j < i : j > i) c[i * tdc + j] = kNaN;
                    // With beta 0 the triangle is not read either.
                    if (beta == 0.0)
                        for (double &v : c) v = kNaN;
                    V want = c;
                    mmtest::syr2k(uplo, 1, n, k, 0.75, a, tda, b, tdb, beta, want, tdc);
                    f06yrc(uplo, Zor_Trans, n, k, 0.75, a.data(), tda, b.data(), tdb, beta,
                           c.data(), tdc);
                    ASSERT_TRUE(same_bits(c, want)) << "level " << l << " n " << n << " k " << k
                                                    << " uplo " << uplo << " beta " << beta;
                }
    }
}

// Each piece of space refused in turn (a diagonal block's copy, a product's
// packing): the loops run that piece, same bits, no report.
TEST(RankTwoKBlocked, RefusedSpaceGivesTheSameBits) {
    std::mt19937_64 gen(89);
    const I n = 150, k = 20;
    for (int uplo = 0; uplo < 2; ++uplo) {
        const V a = operand(k, n, n, gen, false), b = operand(k, n, n, gen, false);
        const V c0 = operand(n, n, n, gen, false);
        V want = c0;
        mmtest::syr2k(uplo, 1, n, k, -1.25, a, n, b, n, 0.5, want, n);
        for (long nth = 1; nth <= 12; ++nth) {
            zor::test::BoxCapture boxes;
            zor::test::AllocationFailure fail(nth);
            V c = c0;
            f06yrc(uplo, Zor_Trans, n, k, -1.25, a.data(), n, b.data(), n, 0.5, c.data(), n);
            EXPECT_TRUE(same_bits(c, want))
                << "uplo " << uplo << " allocation " << nth << " refused";
            EXPECT_TRUE(boxes.boxes().empty());
        }
    }
}

}  // namespace
