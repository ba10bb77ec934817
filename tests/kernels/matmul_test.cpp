// Real matrix-matrix kernels: argument errors, the defined loops bit for bit
// (written independently in matmul_oracle.h) on random shapes, trailing
// dimensions, scalars and zero elements, every instruction-set path of the
// blocked general product and solve, the alpha/beta/k steps, and accuracy
// against long-double references.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kernels/real_gemm_blocked.h"
#include "kernels/real_trsm_blocked.h"
#include "level2_support.h"
#include "matmul_oracle.h"
#include "support/capture.h"
#include "zorvane/f06.h"

namespace {

using l2test::expect_bad_param;
using l2test::kNaN;
using l2test::same_bits;
using mmtest::I;
using mmtest::V;

// Random entries in [-1, 1]; a share of them exactly +0.0 or -0.0, so that
// the zero skips and the signs of zero sums are exercised.
V random_matrix(I rows, I td, std::mt19937_64 &gen, double zero_share, double fill = 7.5) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    V x(static_cast<std::size_t>(std::max<I>(rows, 1) * td), fill);
    for (I i = 0; i < rows; ++i)
        for (I j = 0; j < td; ++j) {
            const double z = (u(gen) + 1.0) / 2.0;
            x[i * td + j] = z < zero_share ? (z < zero_share / 2 ? 0.0 : -0.0) : u(gen);
        }
    return x;
}

// Every instruction-set level this machine runs, each forced in turn.
std::vector<zor::SimdLevel> levels() {
    std::vector<zor::SimdLevel> v;
    for (int l = 0; l <= static_cast<int>(zor::simd_level_supported()); ++l)
        v.push_back(static_cast<zor::SimdLevel>(l));
    return v;
}

struct LevelGuard {
    ~LevelGuard() { zor::release_simd_level(); }
};

const double kScalars[] = {0.0, 1.0, -1.0, 0.75, -0.0};

// Bit for bit, except that a NaN matches any NaN: where two NaNs meet, which
// one's sign the result keeps is the compiler's choice of operand order
// (CONTRIBUTING), and differs between optimisation levels of the same loops.
::testing::AssertionResult same_bits_any_nan(const V &a, const V &b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) && std::isnan(b[i])) continue;
        if (!same_bits({a[i]}, {b[i]}))
            return ::testing::AssertionFailure() << "element " << i << ": " << a[i] << " vs " << b[i];
    }
    return ::testing::AssertionSuccess();
}

TEST(MatmulKernels, ArgumentErrorsInCheckOrder) {
    constexpr double *nul = nullptr;
    struct Case {
        const char *name;
        int position;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        // f06yac: transa, transb, m, n, k, alpha, a, tda, b, tdb, beta, c, tdc
        {"f06yac/dgemm", 1, [] { f06yac(3, 0, 2, 2, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yac/dgemm", 2, [] { f06yac(2, -1, -2, 2, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yac/dgemm", 3, [] { f06yac(0, 0, -1, 2, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 0); }},
        {"f06yac/dgemm", 4, [] { f06yac(0, 0, 2, -1, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yac/dgemm", 5, [] { f06yac(0, 0, 2, 2, -1, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yac/dgemm", 8, [] { f06yac(0, 0, 5, 2, 3, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yac/dgemm", 8, [] { f06yac(1, 0, 5, 2, 3, 1.0, nul, 4, nul, 2, 0.0, nul, 2); }},
        {"f06yac/dgemm", 8, [] { f06yac(0, 0, 5, 2, 0, 1.0, nul, 0, nul, 2, 0.0, nul, 2); }},
        {"f06yac/dgemm", 10, [] { f06yac(0, 0, 5, 4, 3, 1.0, nul, 3, nul, 3, 0.0, nul, 4); }},
        {"f06yac/dgemm", 10, [] { f06yac(0, 2, 5, 4, 3, 1.0, nul, 3, nul, 2, 0.0, nul, 4); }},
        {"f06yac/dgemm", 13, [] { f06yac(0, 0, 5, 4, 3, 1.0, nul, 3, nul, 4, 0.0, nul, 3); }},
        {"f06yac/dgemm", 13, [] { f06yac(0, 0, 0, 0, 0, 1.0, nul, 1, nul, 1, 0.0, nul, 0); }},
        // f06ycc: side, uplo, m, n, alpha, a, tda, b, tdb, beta, c, tdc
        {"f06ycc/dsymm", 1, [] { f06ycc(2, 0, 2, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06ycc/dsymm", 2, [] { f06ycc(0, 2, 2, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06ycc/dsymm", 3, [] { f06ycc(0, 0, -1, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06ycc/dsymm", 4, [] { f06ycc(0, 0, 2, -1, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06ycc/dsymm", 7, [] { f06ycc(0, 0, 5, 2, 1.0, nul, 4, nul, 2, 0.0, nul, 2); }},
        {"f06ycc/dsymm", 7, [] { f06ycc(1, 0, 5, 3, 1.0, nul, 2, nul, 3, 0.0, nul, 3); }},
        {"f06ycc/dsymm", 9, [] { f06ycc(1, 1, 5, 3, 1.0, nul, 3, nul, 2, 0.0, nul, 3); }},
        {"f06ycc/dsymm", 12, [] { f06ycc(0, 1, 5, 3, 1.0, nul, 5, nul, 3, 0.0, nul, 2); }},
        // f06yfc / f06yjc: side, uplo, transa, diag, m, n, alpha, a, tda, b, tdb
        {"f06yfc/dtrmm", 1, [] { f06yfc(-1, 0, 0, 0, 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yfc/dtrmm", 2, [] { f06yfc(1, 5, 0, 0, 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yfc/dtrmm", 3, [] { f06yfc(1, 0, 3, 0, 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yfc/dtrmm", 4, [] { f06yfc(1, 0, 2, 2, 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yfc/dtrmm", 5, [] { f06yfc(0, 0, 0, 1, -1, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yfc/dtrmm", 6, [] { f06yfc(0, 0, 0, 1, 2, -1, 1.0, nul, 2, nul, 2); }},
        {"f06yfc/dtrmm", 9, [] { f06yfc(0, 0, 0, 1, 4, 2, 1.0, nul, 3, nul, 2); }},
        {"f06yfc/dtrmm", 9, [] { f06yfc(1, 0, 0, 1, 2, 4, 1.0, nul, 3, nul, 4); }},
        {"f06yfc/dtrmm", 11, [] { f06yfc(0, 1, 1, 0, 4, 2, 1.0, nul, 4, nul, 1); }},
        {"f06yjc/dtrsm", 1, [] { f06yjc(2, 0, 0, 0, 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yjc/dtrsm", 2, [] { f06yjc(0, -1, 0, 0, 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yjc/dtrsm", 3, [] { f06yjc(0, 0, -1, 0, 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yjc/dtrsm", 4, [] { f06yjc(0, 0, 0, -1, 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yjc/dtrsm", 5, [] { f06yjc(0, 0, 0, 0, -1, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yjc/dtrsm", 6, [] { f06yjc(0, 0, 0, 0, 2, -1, 1.0, nul, 2, nul, 2); }},
        {"f06yjc/dtrsm", 9, [] { f06yjc(0, 0, 0, 0, 0, 3, 1.0, nul, 0, nul, 3); }},
        {"f06yjc/dtrsm", 9, [] { f06yjc(1, 0, 0, 0, 7, 3, 1.0, nul, 2, nul, 3); }},
        {"f06yjc/dtrsm", 11, [] { f06yjc(1, 0, 0, 0, 7, 3, 1.0, nul, 3, nul, 2); }},
        // f06ypc: uplo, trans, n, k, alpha, a, tda, beta, c, tdc
        {"f06ypc/dsyrk", 1, [] { f06ypc(2, 0, 2, 2, 1.0, nul, 2, 0.0, nul, 2); }},
        {"f06ypc/dsyrk", 2, [] { f06ypc(0, 3, 2, 2, 1.0, nul, 2, 0.0, nul, 2); }},
        {"f06ypc/dsyrk", 3, [] { f06ypc(0, 0, -1, 2, 1.0, nul, 2, 0.0, nul, 2); }},
        {"f06ypc/dsyrk", 4, [] { f06ypc(0, 0, 2, -1, 1.0, nul, 2, 0.0, nul, 2); }},
        {"f06ypc/dsyrk", 7, [] { f06ypc(0, 0, 4, 3, 1.0, nul, 2, 0.0, nul, 4); }},
        {"f06ypc/dsyrk", 7, [] { f06ypc(1, 1, 4, 3, 1.0, nul, 3, 0.0, nul, 4); }},
        {"f06ypc/dsyrk", 10, [] { f06ypc(1, 2, 4, 3, 1.0, nul, 4, 0.0, nul, 3); }},
        // f06yrc: uplo, trans, n, k, alpha, a, tda, b, tdb, beta, c, tdc
        {"f06yrc/dsyr2k", 1, [] { f06yrc(-1, 0, 2, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yrc/dsyr2k", 2, [] { f06yrc(0, 7, 2, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yrc/dsyr2k", 3, [] { f06yrc(0, 0, -1, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yrc/dsyr2k", 4, [] { f06yrc(0, 0, 2, -1, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yrc/dsyr2k", 7, [] { f06yrc(0, 1, 4, 3, 1.0, nul, 3, nul, 4, 0.0, nul, 4); }},
        {"f06yrc/dsyr2k", 9, [] { f06yrc(0, 0, 4, 3, 1.0, nul, 3, nul, 2, 0.0, nul, 4); }},
        {"f06yrc/dsyr2k", 12, [] { f06yrc(0, 0, 4, 3, 1.0, nul, 3, nul, 3, 0.0, nul, 3); }},
        // f06yaf: transa, transb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc
        {"f06yaf/dgemm", 1, [] { f06yaf("X", "N", 2, 2, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yaf/dgemm", 1, [] { f06yaf("", "N", 2, 2, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yaf/dgemm", 2, [] { f06yaf("c", "u", 2, 2, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yaf/dgemm", 3, [] { f06yaf("N", "N", -1, 2, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yaf/dgemm", 4, [] { f06yaf("N", "N", 2, -1, 2, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yaf/dgemm", 5, [] { f06yaf("N", "N", 2, 2, -1, 1.0, nul, 2, nul, 2, 0.0, nul, 2); }},
        {"f06yaf/dgemm", 8, [] { f06yaf("N", "N", 5, 2, 3, 1.0, nul, 4, nul, 3, 0.0, nul, 5); }},
        {"f06yaf/dgemm", 8, [] { f06yaf("t", "N", 5, 2, 3, 1.0, nul, 2, nul, 3, 0.0, nul, 5); }},
        {"f06yaf/dgemm", 10, [] { f06yaf("N", "N", 5, 2, 3, 1.0, nul, 5, nul, 2, 0.0, nul, 5); }},
        {"f06yaf/dgemm", 10, [] { f06yaf("N", "Transpose", 5, 4, 3, 1.0, nul, 5, nul, 3, 0.0, nul, 5); }},
        {"f06yaf/dgemm", 13, [] { f06yaf("N", "N", 5, 2, 3, 1.0, nul, 5, nul, 3, 0.0, nul, 4); }},
        // f06yjf: side, uplo, transa, diag, m, n, alpha, a, lda, b, ldb
        {"f06yjf/dtrsm", 1, [] { f06yjf("X", "U", "N", "N", 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yjf/dtrsm", 2, [] { f06yjf("l", "X", "N", "N", 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yjf/dtrsm", 3, [] { f06yjf("r", "l", "U", "N", 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yjf/dtrsm", 4, [] { f06yjf("R", "L", "c", "X", 2, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yjf/dtrsm", 5, [] { f06yjf("L", "U", "N", "u", -1, 2, 1.0, nul, 2, nul, 2); }},
        {"f06yjf/dtrsm", 6, [] { f06yjf("L", "U", "N", "n", 2, -1, 1.0, nul, 2, nul, 2); }},
        {"f06yjf/dtrsm", 9, [] { f06yjf("Left", "Upper", "No", "Non-unit", 4, 2, 1.0, nul, 3, nul, 4); }},
        {"f06yjf/dtrsm", 9, [] { f06yjf("Right", "Upper", "No", "Unit", 2, 4, 1.0, nul, 3, nul, 4); }},
        {"f06yjf/dtrsm", 11, [] { f06yjf("Right", "Lower", "T", "Unit", 5, 2, 1.0, nul, 2, nul, 4); }},
    };
    for (std::size_t c = 0; c < cases.size(); ++c)
        expect_bad_param(cases[c].call, cases[c].name, cases[c].position,
                         "case " + std::to_string(c) + " (" + cases[c].name + ")");
}

// Valid calls with nothing to compute read no array (all are null here) and
// show no box.
TEST(MatmulKernels, QuickReturnsReadNothing) {
    constexpr double *nul = nullptr;
    zor::test::BoxCapture boxes;
    f06yac(0, 0, 0, 3, 2, 1.0, nul, 2, nul, 3, 0.0, nul, 3);   // m = 0, whatever beta
    f06yac(1, 2, 3, 0, 2, 1.0, nul, 3, nul, 2, 5.0, nul, 1);   // n = 0
    f06yac(0, 0, 3, 3, 2, 0.0, nul, 2, nul, 3, 1.0, nul, 3);   // alpha = 0, beta = 1
    f06yac(0, 0, 3, 3, 0, 2.0, nul, 1, nul, 3, 1.0, nul, 3);   // k = 0, beta = 1
    f06ycc(1, 1, 0, 3, 1.0, nul, 3, nul, 3, 0.0, nul, 3);
    f06ycc(0, 0, 3, 3, 0.0, nul, 3, nul, 3, 1.0, nul, 3);
    f06yfc(0, 0, 0, 0, 3, 0, 1.0, nul, 3, nul, 1);
    f06yjc(1, 1, 1, 1, 3, 0, 1.0, nul, 1, nul, 1);
    f06yjc(0, 1, 1, 1, 0, 3, 0.0, nul, 1, nul, 3);            // m = 0: no row to touch
    f06ypc(0, 1, 0, 3, 1.0, nul, 1, 0.0, nul, 1);
    f06ypc(1, 0, 3, 0, 2.0, nul, 1, 1.0, nul, 3);
    f06yrc(0, 2, 3, 4, 0.0, nul, 3, nul, 3, 1.0, nul, 3);
    f06yaf("n", "c", 0, 3, 2, 1.0, nul, 1, nul, 3, 0.0, nul, 1);
    f06yaf("T", "n", 3, 3, 0, 1.0, nul, 1, nul, 1, 1.0, nul, 3);
    f06yjf("r", "u", "t", "u", 3, 0, 1.0, nul, 1, nul, 3);
    EXPECT_TRUE(boxes.boxes().empty());
}

// The general product against its loops over random shapes (several large
// enough for the blocked form, with edge tiles, last columns in half-width
// tiles whole or cut, and l split into passes; the small ones in row steps
// of whole blocks and tails),
// every option, scalars 0, 1 and others, trailing dimensions beyond the
// minimum, and zero elements; on every instruction-set path.
TEST(MatmulKernels, GeneralProductMatchesItsLoopsOnEveryPath) {
    LevelGuard guard;
    std::mt19937_64 gen(101);
    struct Shape {
        I m, n, k;
    };
    const Shape shapes[] = {{1, 1, 1},   {3, 5, 2},    {7, 9, 13},  {17, 33, 9},
                            {33, 17, 40}, {50, 47, 31}, {9, 70, 400}, {64, 16, 5},
                            {40, 24, 30}, {24, 44, 20},
                            // small: rows of whole blocks of the row step
                            {12, 8, 20}, {20, 16, 20}};
    for (zor::SimdLevel lv : levels()) {
        zor::force_simd_level(lv);
        int count = 0;
        for (const Shape &s : shapes)
            for (int ta = 0; ta < 3; ++ta)
                for (int tb = 0; tb < 3; ++tb) {
                    const double alpha = kScalars[(count + 1) % 5] == 0.0 ? 1.5 : kScalars[(count + 1) % 5];
                    const double beta = kScalars[count % 5];
                    const double zeros = count % 3 == 0 ? 0.3 : 0.02;
                    ++count;
                    const I ar = ta == 0 ? s.m : s.k, ac = ta == 0 ? s.k : s.m;
                    const I br = tb == 0 ? s.k : s.n, bc = tb == 0 ? s.n : s.k;
                    const I tda = ac + count % 3, tdb = bc + 1, tdc = s.n + 2;
                    const V a = random_matrix(ar, tda, gen, zeros);
                    const V b = random_matrix(br, tdb, gen, zeros);
                    V c = random_matrix(s.m, tdc, gen, 0.1);
                    V want = c;
                    mmtest::gemm(ta, tb, s.m, s.n, s.k, alpha, a, tda, b, tdb, beta, want, tdc);
                    f06yac(ta, tb, s.m, s.n, s.k, alpha, a.data(), tda, b.data(), tdb, beta,
                           c.data(), tdc);
                    ASSERT_TRUE(same_bits(c, want))
                        << "level " << static_cast<int>(lv) << " m " << s.m << " n " << s.n
                        << " k " << s.k << " transa " << ta << " transb " << tb << " alpha "
                        << alpha << " beta " << beta;
                }
    }
}

// Small untransposed products (512 to 8191 terms, packed into tiles that
// keep the loops' operand order, the last rows in tiles of half the rows)
// with NaNs of both signs and infinities in
// A, B and C: the loops' values on every level, and every level the same
// bits as the baseline's and (where the build's loops take their operands
// in the tiles' order) as the library's loops, the sign of a NaN made from
// two NaNs included.
TEST(MatmulKernels, SmallProductsWithNaNsKeepTheirBitsOnEveryLevel) {
    LevelGuard guard;
    std::mt19937_64 gen(61);
    struct Shape {
        I m, n, k;
    };
    // Last rows of C in tiles of half the rows (at most mr/2 left on some
    // level) and in whole tiles: {10,...}, {11,...}, {13,...}, {14,...}.
    const Shape shapes[] = {{8, 8, 8},    {12, 10, 9},  {20, 20, 20}, {4, 17, 8},  {16, 4, 33},
                            {9, 13, 31},  {10, 10, 10}, {11, 16, 9},  {13, 12, 7}, {14, 9, 6},
                            {15, 24, 11}, {7, 18, 12}};
    const double nan_pos = std::numeric_limits<double>::quiet_NaN(), nan_neg = -nan_pos;
    // Whether this build's loops keep B's NaN in a product of two NaNs and
    // the product's in a sum of two, as the tiles do: the compiler decides
    // (the release build with GCC does; other optimisation levels need
    // not, and with clang every level runs baseline code in clang's order).
    // Only then must the tiles match the library's loops in every bit.
    const bool strict = [&] {
        double c1 = 0.0, c2 = nan_neg;
        const double a1 = nan_neg, one = 1.0, b1 = nan_pos;
        zor::gemm_plain(true, true, 1, 1, 1, 1.0, &a1, 1, &b1, 1, 0.0, &c1, 1);
        zor::gemm_plain(true, true, 1, 1, 1, 1.0, &one, 1, &b1, 1, 1.0, &c2, 1);
#if defined(__clang__)
        return false;
#else
        return !std::signbit(c1) && !std::signbit(c2);
#endif
    }();
    int count = 0;
    for (const Shape &s : shapes)
        for (int ta = 0; ta < 2; ++ta)
            for (double beta : {0.0, 1.0, -0.5}) {
                const double alpha = ++count % 2 ? 1.0 : -0.75;
                const I ar = ta == 0 ? s.m : s.k, ac = ta == 0 ? s.k : s.m;
                const I tda = ac + 1, tdb = s.n + 2, tdc = s.n + 1;
                V a = random_matrix(ar, tda, gen, 0.1);
                V b = random_matrix(s.k, tdb, gen, 0.05);
                V c0 = random_matrix(s.m, tdc, gen, 0.0);
                // NaNs of both signs where they meet in one chain, and
                // infinities that make NaNs of their own.
                a[0] = nan_neg, a[static_cast<std::size_t>(tda) + 1] = nan_pos;
                b[1] = nan_pos, b[static_cast<std::size_t>(tdb)] = nan_neg;
                b[static_cast<std::size_t>(2 * tdb) + 2] = std::numeric_limits<double>::infinity();
                a[static_cast<std::size_t>(2 * tda)] = -std::numeric_limits<double>::infinity();
                c0[0] = nan_pos, c0[1] = nan_neg, c0[static_cast<std::size_t>(tdc)] = nan_neg;
                V want = c0;
                mmtest::gemm(ta, 0, s.m, s.n, s.k, alpha, a, tda, b, tdb, beta, want, tdc);
                V base;
                for (zor::SimdLevel lv : levels()) {
                    zor::force_simd_level(lv);
                    V c = c0;
                    f06yac(ta, 0, s.m, s.n, s.k, alpha, a.data(), tda, b.data(), tdb, beta, c.data(), tdc);
                    EXPECT_TRUE(same_bits_any_nan(c, want))
                        << "level " << static_cast<int>(lv) << " m " << s.m << " n " << s.n << " k " << s.k
                        << " transa " << ta << " beta " << beta;
                    if (strict) {
                        V plain = c0;
                        zor::gemm_plain(ta == 0, true, s.m, s.n, s.k, alpha, a.data(), tda, b.data(), tdb,
                                        beta, plain.data(), tdc);
                        EXPECT_TRUE(same_bits(c, plain)) << "level " << static_cast<int>(lv) << " m " << s.m
                                                         << " n " << s.n << " k " << s.k << " transa " << ta
                                                         << " beta " << beta;
                    }
                    if (base.empty())
                        base = c;
                    else
                        EXPECT_TRUE(same_bits(c, base)) << "level " << static_cast<int>(lv) << " m " << s.m
                                                        << " n " << s.n << " k " << s.k << " transa " << ta
                                                        << " beta " << beta;
                }
            }
}

// Small products with B transposed (512 to 8191 terms: op(B) transposed as
// it is packed, then tiles of the inner form that keep the loops' operand
// order), both forms of A, around every tile edge of every level (4x4, 6x8,
// 8x16 and the half-width tiles), with NaNs of both signs meeting in one
// product, in one chain's sum and in the closing sum with C, and
// infinities: the loops' values on every level and, where the build's loops
// take their operands in the tiles' order, the library's loops bit for bit.
TEST(MatmulKernels, SmallTransposedProductsKeepTheLoopsBitsOnEveryLevel) {
    LevelGuard guard;
    std::mt19937_64 gen(67);
    struct Shape {
        I m, n, k;
    };
    const Shape shapes[] = {{8, 8, 8},   {4, 4, 40},   {9, 16, 7},  {8, 17, 9},   {16, 8, 12}, {10, 10, 10},
                            {11, 12, 13}, {12, 12, 12}, {7, 24, 5},  {24, 7, 9},   {13, 9, 21}, {17, 23, 20},
                            {6, 9, 11},  {5, 5, 21},   {20, 20, 20}, {19, 6, 30}, {4, 24, 85}, {7, 7, 10}};
    const double nan_pos = std::numeric_limits<double>::quiet_NaN(), nan_neg = -nan_pos;
    // Whether this build's loops keep B's NaN in a product of two NaNs, the
    // sum's in a sum of two and s*alpha's in the closing sum, as the tiles
    // do (see SmallProductsWithNaNsKeepTheirBitsOnEveryLevel).
    const bool strict = [&] {
        const double a1 = nan_neg, b1 = nan_pos, ones[2] = {1.0, 1.0}, b2[2] = {nan_neg, nan_pos};
        double c1 = 0.0, c2 = 0.0, c3 = nan_neg;
        zor::gemm_plain(true, false, 1, 1, 1, 1.0, &a1, 1, &b1, 1, 0.0, &c1, 1);
        zor::gemm_plain(true, false, 1, 1, 2, 1.0, ones, 2, b2, 2, 0.0, &c2, 1);
        zor::gemm_plain(true, false, 1, 1, 1, 1.0, ones, 1, &b1, 1, 1.0, &c3, 1);
#if defined(__clang__)
        return false;
#else
        return !std::signbit(c1) && std::signbit(c2) && !std::signbit(c3);
#endif
    }();
    int count = 0;
    for (const Shape &s : shapes)
        for (int ta = 0; ta < 2; ++ta)
            for (double beta : {0.0, 1.0, -0.5}) {
                const double alpha = ++count % 2 ? 1.0 : -0.75;
                const I ar = ta == 0 ? s.m : s.k, ac = ta == 0 ? s.k : s.m;
                const I tda = ac + 1, tdb = s.k + 2, tdc = s.n + 1;
                V a = random_matrix(ar, tda, gen, 0.1);
                V b = random_matrix(s.n, tdb, gen, 0.05);
                V c0 = random_matrix(s.m, tdc, gen, 0.0);
                // op(A)(0,0) = -NaN meets op(B)(0,0) = +NaN in one product;
                // op(B)(1,0) = -NaN and op(B)(1,1) = +NaN make NaNs of both
                // signs in the chain of C(0,1); C holds NaNs of both signs.
                a[0] = nan_neg;
                b[0] = nan_pos, b[static_cast<std::size_t>(tdb)] = nan_neg;
                b[static_cast<std::size_t>(tdb) + 1] = nan_pos;
                b[static_cast<std::size_t>(2 * tdb) + 2] = std::numeric_limits<double>::infinity();
                a[static_cast<std::size_t>(2 * tda) + 1] = -std::numeric_limits<double>::infinity();
                const std::size_t last = static_cast<std::size_t>((s.m - 1) * tdc + s.n - 1);
                c0[0] = nan_pos, c0[1] = nan_neg, c0[static_cast<std::size_t>(tdc)] = nan_neg, c0[last] = nan_neg;
                V want = c0;
                mmtest::gemm(ta, 1, s.m, s.n, s.k, alpha, a, tda, b, tdb, beta, want, tdc);
                V plain = c0;
                zor::gemm_plain(ta == 0, false, s.m, s.n, s.k, alpha, a.data(), tda, b.data(), tdb, beta,
                                plain.data(), tdc);
                for (zor::SimdLevel lv : levels()) {
                    zor::force_simd_level(lv);
                    V c = c0;
                    f06yac(ta, 1, s.m, s.n, s.k, alpha, a.data(), tda, b.data(), tdb, beta, c.data(), tdc);
                    EXPECT_TRUE(same_bits_any_nan(c, want))
                        << "level " << static_cast<int>(lv) << " m " << s.m << " n " << s.n << " k " << s.k
                        << " transa " << ta << " beta " << beta;
                    if (strict) {
                        EXPECT_TRUE(same_bits(c, plain)) << "level " << static_cast<int>(lv) << " m " << s.m
                                                         << " n " << s.n << " k " << s.k << " transa " << ta
                                                         << " beta " << beta;
                    }
                }
            }
}

// Products large enough that l runs in several passes (the longest pass
// holds 1024 terms) and the packed operands come in several blocks (32 rows
// of op(A), 384 columns of op(B) at a full pass), each with an edge, against
// the loops on each path.
TEST(MatmulKernels, GeneralProductInSeveralPassesAndBlocks) {
    LevelGuard guard;
    std::mt19937_64 gen(7);
    struct Shape {
        I m, n, k;
    };
    const Shape shapes[] = {{70, 300, 900}, {70, 300, 1030}, {9, 530, 1030}};
    for (const Shape &s : shapes)
        for (int tb = 0; tb < 2; ++tb) {
            const I m = s.m, n = s.n, k = s.k;
            const V a = random_matrix(m, k, gen, 0.01);
            const V b = tb == 0 ? random_matrix(k, n, gen, 0.0) : random_matrix(n, k, gen, 0.0);
            const V c0 = random_matrix(m, n, gen, 0.0);
            V want = c0;
            mmtest::gemm(0, tb, m, n, k, -1.0, a, k, b, tb == 0 ? n : k, 1.0, want, n);
            for (zor::SimdLevel lv : levels()) {
                zor::force_simd_level(lv);
                V c = c0;
                f06yac(0, tb, m, n, k, -1.0, a.data(), k, b.data(), tb == 0 ? n : k, 1.0, c.data(), n);
                ASSERT_TRUE(same_bits(c, want))
                    << "level " << static_cast<int>(lv) << " m " << m << " n " << n << " k " << k
                    << " transb " << tb;
            }
        }
}

// What the products must mean, checked against long-double sums rather than
// against loops written from the same description.
TEST(MatmulKernels, GeneralProductIsAccurate) {
    std::mt19937_64 gen(3);
    const I m = 23, n = 41, k = 57;
    const V a = random_matrix(k, m, gen, 0.0);  // stored k by m: op(A) = A'
    const V b = random_matrix(n, k, gen, 0.0);  // stored n by k: op(B) = B'
    V c = random_matrix(m, n, gen, 0.0);
    const V c0 = c;
    const double alpha = 0.7, beta = -1.25;
    f06yac(1, 1, m, n, k, alpha, a.data(), m, b.data(), k, beta, c.data(), n);
    for (I i = 0; i < m; ++i)
        for (I j = 0; j < n; ++j) {
            long double s = 0, mag = 0;
            for (I l = 0; l < k; ++l) {
                s += static_cast<long double>(a[l * m + i]) * b[j * k + l];
                mag += std::fabs(static_cast<long double>(a[l * m + i]) * b[j * k + l]);
            }
            const long double want = alpha * s + static_cast<long double>(beta) * c0[i * n + j];
            EXPECT_NEAR(static_cast<double>(c[i * n + j]), static_cast<double>(want),
                        static_cast<double>(4 * k * 1.2e-16L * (mag + std::fabs(c0[i * n + j]))))
                << i << "," << j;
        }
}

TEST(MatmulKernels, GeneralProductAlphaBetaAndKSteps) {
    for (int tb = 0; tb < 2; ++tb) {
        const V a = {1.0, 2.0, 3.0, 4.0}, b = {1.0, 1.0, 1.0, 1.0};
        // k = 0, alpha = 2, beta = 0: C is multiplied by 0, NaN stays NaN.
        V c = {kNaN, 5.0, -3.0, 0.0};
        f06yac(0, tb, 2, 2, 0, 2.0, a.data(), 1, b.data(), 2, 0.0, c.data(), 2);
        EXPECT_TRUE(std::isnan(c[0]));
        EXPECT_TRUE(same_bits({c[1], c[2], c[3]}, {0.0, -0.0, 0.0}));
        // alpha = 0, beta = 0: exact zeros, C not read.
        c = {kNaN, 5.0, -3.0, l2test::kInf};
        f06yac(0, tb, 2, 2, 2, 0.0, nullptr, 2, nullptr, 2, 0.0, c.data(), 2);
        EXPECT_TRUE(same_bits(c, {0.0, 0.0, 0.0, 0.0}));
        // beta = 0 with alpha != 0: old NaN does not reach the result.
        c = {kNaN, kNaN, kNaN, kNaN};
        f06yac(0, tb, 2, 2, 2, 1.0, a.data(), 2, b.data(), 2, 0.0, c.data(), 2);
        EXPECT_TRUE(same_bits(c, {3.0, 3.0, 7.0, 7.0}));
    }
    // A zero element of op(A) skips its row of B in the row-update form (a
    // NaN there never arrives) while the inner products take every term.
    const V a = {1.0, 0.0, 2.0, 0.0};
    const V b = {1.0, 2.0, kNaN, kNaN};
    V c = {-0.0, -0.0, -0.0, -0.0};
    f06yac(0, 0, 2, 2, 2, 1.0, a.data(), 2, b.data(), 2, 1.0, c.data(), 2);
    EXPECT_TRUE(same_bits(c, {1.0, 2.0, 2.0, 4.0}));
    const V bt = {1.0, kNaN, 2.0, kNaN};  // op(B) = B' holds the same values
    c = {-0.0, -0.0, -0.0, -0.0};
    f06yac(0, 1, 2, 2, 2, 1.0, a.data(), 2, bt.data(), 2, 1.0, c.data(), 2);
    for (double v : c) EXPECT_TRUE(std::isnan(v));
}

// Large products whose skips and signed zeros must survive the blocked form:
// -0.0 in C stays -0.0 where every multiplier of its row is zero.
TEST(MatmulKernels, BlockedProductKeepsSkipsAndSignedZeros) {
    LevelGuard guard;
    const I m = 40, n = 40, k = 40;
    V a(m * k, 1.0), b(k * n, 0.5);
    for (I l = 0; l < k; ++l) a[5 * k + l] = l % 2 ? 0.0 : -0.0;  // row 5: all zero
    for (I l = 0; l < k; ++l) a[6 * k + l] = l == 3 ? 1.0 : 0.0;   // row 6: one term
    for (I j = 0; j < n; ++j) b[7 * n + j] = kNaN;                 // row 7 of B: NaN
    for (I i = 0; i < m; ++i) a[i * k + 7] = 0.0;                  // never multiplied
    // op(A) = A' stored transposed packs its rows another way.
    V at(k * m);
    for (I i = 0; i < m; ++i)
        for (I l = 0; l < k; ++l) at[l * m + i] = a[i * k + l];
    for (zor::SimdLevel lv : levels()) {
        zor::force_simd_level(lv);
        for (int ta = 0; ta < 2; ++ta) {
            V c(m * n, -0.0);
            f06yac(ta, 0, m, n, k, 1.0, ta ? at.data() : a.data(), ta ? m : k, b.data(), n, 1.0,
                   c.data(), n);
            for (I j = 0; j < n; ++j) {
                EXPECT_TRUE(std::signbit(c[5 * n + j]) && c[5 * n + j] == 0.0) << ta << " " << j;
                EXPECT_EQ(c[6 * n + j], 0.5) << ta << " " << j;
                EXPECT_EQ(c[0 * n + j], 0.5 * (k - 1)) << ta << " " << j;
            }
        }
    }
}

// The triangular table of options, diagonal kinds and scalars, for both the
// product and the solve, each against its loops; A well conditioned.
TEST(MatmulKernels, TriangularProductAndSolveMatchTheirLoops) {
    LevelGuard guard;
    std::mt19937_64 gen(11);
    const I sizes[][2] = {{1, 1}, {5, 3}, {4, 9}, {40, 12}, {130, 33}, {410, 9}};
    const double alphas[] = {1.0, -0.5, 0.0};
    for (zor::SimdLevel lv : levels()) {
        zor::force_simd_level(lv);
        int count = 0;
        for (const auto &sz : sizes)
            for (int side = 0; side < 2; ++side)
                for (int uplo = 0; uplo < 2; ++uplo)
                    for (int trans = 0; trans < 3; ++trans)
                        for (int diag = 0; diag < 2; ++diag) {
                            const I m = sz[0], n = sz[1];
                            if (lv != zor::SimdLevel::sse2 && (side == 1 || m < 32)) continue;
                            const double alpha = alphas[count++ % 3];
                            const I order = side == 0 ? m : n;
                            const I tda = order + 1, tdb = n + 3;
                            V a = random_matrix(order, tda, gen, 0.15);
                            for (I i = 0; i < order; ++i) a[i * tda + i] = 2.0 + (i % 3);
                            const V b0 = random_matrix(m, tdb, gen, 0.1);
                            V b = b0, want = b0;
                            mmtest::trmm(side, uplo, trans, diag, m, n, alpha, a, tda, want, tdb);
                            f06yfc(side, uplo, trans, diag, m, n, alpha, a.data(), tda, b.data(), tdb);
                            ASSERT_TRUE(same_bits(b, want)) << "trmm " << side << uplo << trans << diag
                                                            << " m " << m << " n " << n;
                            b = b0;
                            want = b0;
                            mmtest::trsm(side, uplo, trans, diag, m, n, alpha, a, tda, want, tdb);
                            f06yjc(side, uplo, trans, diag, m, n, alpha, a.data(), tda, b.data(), tdb);
                            ASSERT_TRUE(same_bits(b, want))
                                << "trsm " << side << uplo << trans << diag << " m " << m << " n " << n
                                << " level " << static_cast<int>(lv);
                        }
    }
}

// The left solves that take the nearest solved rows first (upper
// untransposed, lower transposed) run by column panels: against the row
// loops of the same level bit for bit (a NaN matching any NaN), with slabs and panels small enough
// that every edge is crossed (a slab of one row, panels of one to eight
// vectors, a last panel narrower than a vector), rows with and without zero
// multipliers, NaN and infinite elements in A's triangle and in B, strides
// beyond the minimum whose padding must stay untouched, and the unreferenced
// triangle of A holding NaN. Well-conditioned cases are also checked against
// the loops of matmul_oracle.h.
TEST(MatmulKernels, NearestFirstSolvePanelsMatchTheRowLoops) {
    LevelGuard guard;
    std::mt19937_64 gen(53);
    struct Case {
        I m, n;
        zor::idx slab;
        int vectors;
        double zeros;  // share of zero elements in A's triangle
        bool odd;      // NaN and infinite elements placed in A and B
    };
    const Case cases[] = {{1, 5, 4, 2, 0.0, false},   {2, 1, 1, 1, 0.2, false},
                          {9, 3, 4, 1, 0.0, true},    {37, 17, 5, 2, 0.3, false},
                          {37, 17, 1, 8, 0.0, false}, {64, 70, 64, 3, 0.1, true},
                          {70, 131, 16, 8, 0.0, false}, {100, 33, 256, 4, 0.05, true},
                          {300, 20, 256, 2, 0.0, false}};
    const double alphas[] = {1.0, -0.5, 0.75};
    for (zor::SimdLevel lv : levels()) {
        zor::force_simd_level(lv);
        int count = 0;
        for (const Case &c : cases)
            for (int upper = 0; upper < 2; ++upper)
                for (int nonunit = 0; nonunit < 2; ++nonunit) {
                    const bool notrans = upper == 1;
                    const double alpha = alphas[count++ % 3];
                    const I tda = c.m + 2, tdb = c.n + 3;
                    V a = random_matrix(c.m, tda, gen, c.zeros);
                    for (I i = 0; i < c.m; ++i)
                        for (I j = 0; j < c.m; ++j) {
                            if (i == j) a[i * tda + j] = 1.5 + (i % 4) * 0.25;
                            if (upper ? j < i : j > i) a[i * tda + j] = kNaN;
                        }
                    V b0 = random_matrix(c.m, tdb, gen, 0.05, -7.0);
                    if (c.odd) {
                        // A NaN and an infinity in B, an infinite and a NaN
                        // multiplier and a NaN diagonal in A.
                        b0[(c.m / 2) * tdb + c.n / 2] = kNaN;
                        b0[(c.m - 1) * tdb] = -l2test::kInf;
                        if (c.m > 3) {
                            const I i = 1, l = c.m - 2;
                            a[upper ? i * tda + l : l * tda + i] = l2test::kInf;
                            a[upper ? 0 * tda + 2 : 2 * tda + 0] = kNaN;
                            a[3 * tda + 3] = kNaN;
                        }
                    }
                    V want = b0;
                    zor::trsm_left_plain(upper, notrans, nonunit, c.m, c.n, alpha, a.data(), tda,
                                         want.data(), tdb, 0, c.m);
                    V b = b0;
                    ASSERT_TRUE(zor::trsm_left_nearest_blocked_sized(upper, notrans, nonunit, c.m, c.n,
                                                                     alpha, a.data(), tda, b.data(),
                                                                     tdb, c.slab, c.vectors));
                    ASSERT_TRUE(same_bits_any_nan(b, want))
                        << "level " << static_cast<int>(lv) << " m " << c.m << " n " << c.n
                        << " upper " << upper << " nonunit " << nonunit << " slab " << c.slab
                        << " vectors " << c.vectors;
                    if (!c.odd) {
                        V loops = b0;
                        mmtest::trsm(0, upper ? 0 : 1, upper ? 0 : 1, nonunit, c.m, c.n, alpha, a,
                                     tda, loops, tdb);
                        ASSERT_TRUE(same_bits(b, loops)) << "m " << c.m << " n " << c.n;
                    }
                    // Through the routine, with its own blocking.
                    b = b0;
                    f06yjc(Zor_LeftSide, upper ? Zor_Upper : Zor_Lower, notrans ? Zor_NoTrans : Zor_Trans,
                           nonunit ? Zor_NonUnitDiag : Zor_UnitDiag, c.m, c.n, alpha, a.data(), tda,
                           b.data(), tdb);
                    ASSERT_TRUE(same_bits_any_nan(b, want)) << "f06yjc m " << c.m << " n " << c.n;
                }
    }
    // The other orders are not this path's.
    V a(4, 1.0), b(4, 1.0);
    EXPECT_FALSE(zor::trsm_left_nearest_blocked_sized(false, true, true, 2, 2, 1.0, a.data(), 2,
                                                      b.data(), 2, 4, 1));
    EXPECT_FALSE(zor::trsm_left_nearest_blocked_sized(true, false, true, 2, 2, 1.0, a.data(), 2,
                                                      b.data(), 2, 4, 1));
}

// The farthest-first left solves (lower untransposed, upper transposed)
// solve each block's own rows in strips of columns, the last ones narrower
// (a few vectors, one vector, then single columns): every width against the
// row loops of the same level, with NaN and infinite elements (a NaN
// matching any NaN).
TEST(MatmulKernels, FarthestFirstSolveStripsOfEveryWidth) {
    LevelGuard guard;
    std::mt19937_64 gen(61);
    const I m = 40;
    const I widths[] = {1, 3, 7, 15, 23, 31, 47, 63, 71, 127};
    for (zor::SimdLevel lv : levels()) {
        zor::force_simd_level(lv);
        for (I n : widths)
            for (int upper = 0; upper < 2; ++upper) {
                const bool notrans = upper == 0;
                const I tda = m + 1, tdb = n + 1;
                V a = random_matrix(m, tda, gen, 0.1);
                for (I i = 0; i < m; ++i) a[i * tda + i] = 2.0 + (i % 3);
                a[upper ? 3 * tda + 30 : 30 * tda + 3] = l2test::kInf;
                a[upper ? 5 * tda + 20 : 20 * tda + 5] = kNaN;
                V b0 = random_matrix(m, tdb, gen, 0.05);
                b0[4 * tdb + n - 1] = kNaN;
                b0[10 * tdb + n / 2] = -l2test::kInf;
                V want = b0, b = b0;
                zor::trsm_left_plain(upper, notrans, true, m, n, -0.5, a.data(), tda, want.data(),
                                     tdb, 0, m);
                f06yjc(Zor_LeftSide, upper ? Zor_Upper : Zor_Lower, notrans ? Zor_NoTrans : Zor_Trans,
                       Zor_NonUnitDiag, m, n, -0.5, a.data(), tda, b.data(), tdb);
                ASSERT_TRUE(same_bits_any_nan(b, want))
                    << "level " << static_cast<int>(lv) << " n " << n << " upper " << upper;
            }
    }
}

// The right-side solves run by panels of rows of B: every order against the
// row loops bit for bit on every level (a NaN matching any NaN), with panels of one to eight vectors
// (several of them, the last part-filled), zero elements of B (skipped in
// the untransposed orders, lane by lane), NaN and infinite elements, an
// infinite diagonal that turns a nonzero element into 0 after its division
// (its term is still taken), padding beyond n and NaN in the unreferenced
// triangle of A. Well-conditioned cases are also checked against the loops
// of matmul_oracle.h.
TEST(MatmulKernels, RightSolvePanelsMatchTheRowLoops) {
    LevelGuard guard;
    std::mt19937_64 gen(67);
    struct Case {
        I m, n;
        int vectors;
        bool odd;
    };
    const Case cases[] = {{1, 1, 1, false},  {3, 9, 1, true},    {13, 40, 2, false},
                          {70, 37, 8, true}, {130, 20, 3, false}, {9, 100, 5, true}};
    const double alphas[] = {1.0, -0.5, 0.75};
    for (zor::SimdLevel lv : levels()) {
        zor::force_simd_level(lv);
        int count = 0;
        for (const Case &c : cases)
            for (int upper = 0; upper < 2; ++upper)
                for (int notrans = 0; notrans < 2; ++notrans)
                    for (int nonunit = 0; nonunit < 2; ++nonunit) {
                        const double alpha = alphas[count++ % 3];
                        const I n = c.n, tda = n + 1, tdb = n + 2;
                        V a = random_matrix(n, tda, gen, 0.1);
                        for (I i = 0; i < n; ++i)
                            for (I j = 0; j < n; ++j) {
                                if (i == j) a[i * tda + j] = 1.5 + (i % 4) * 0.25;
                                if (upper ? j < i : j > i) a[i * tda + j] = kNaN;
                            }
                        V b0 = random_matrix(c.m, tdb, gen, 0.15, -7.0);
                        if (c.odd && n > 4) {
                            // Column j0 divided by infinity: its nonzero elements
                            // become 0 and still carry their terms (an infinite
                            // multiplier makes them NaN).
                            const I j0 = 2, l = upper ? 3 : 1;
                            a[j0 * tda + j0] = l2test::kInf;
                            a[upper ? j0 * tda + l : j0 * tda + l] = l2test::kInf;
                            a[upper ? 0 * tda + n - 1 : (n - 1) * tda + 0] = kNaN;
                            b0[(c.m / 2) * tdb + n / 2] = kNaN;
                            b0[(c.m - 1) * tdb + n - 1] = -l2test::kInf;
                            b0[0 * tdb + j0] = 0.0;
                        }
                        V want = b0, b = b0;
                        zor::trsm_right_plain(upper, notrans, nonunit, c.m, n, alpha, a.data(), tda,
                                              want.data(), tdb);
                        ASSERT_TRUE(zor::trsm_right_blocked_sized(upper, notrans, nonunit, c.m, n,
                                                                  alpha, a.data(), tda, b.data(),
                                                                  tdb, c.vectors));
                        ASSERT_TRUE(same_bits_any_nan(b, want))
                            << "level " << static_cast<int>(lv) << " m " << c.m << " n " << n
                            << " upper " << upper << " notrans " << notrans << " nonunit "
                            << nonunit << " vectors " << c.vectors;
                        if (!c.odd) {
                            V loops = b0;
                            mmtest::trsm(1, upper ? 0 : 1, notrans ? 0 : 1, nonunit, c.m, n, alpha,
                                         a, tda, loops, tdb);
                            ASSERT_TRUE(same_bits(b, loops)) << "m " << c.m << " n " << n;
                        }
                        b = b0;
                        f06yjc(Zor_RightSide, upper ? Zor_Upper : Zor_Lower,
                               notrans ? Zor_NoTrans : Zor_Trans,
                               nonunit ? Zor_NonUnitDiag : Zor_UnitDiag, c.m, n, alpha, a.data(),
                               tda, b.data(), tdb);
                        ASSERT_TRUE(same_bits_any_nan(b, want)) << "f06yjc m " << c.m << " n " << n;
                    }
    }
}

// The right-side solves by blocks of columns (an update by the columns
// already solved, then the block's own columns as a panel) in the three
// orders that take the farthest columns first (transposed lower,
// untransposed upper and lower), against the panel over all columns, bit
// for bit with NaN signs, on every level: blocks of 1 to 64 columns, the
// last part-filled, panels of one to eight vectors, rows of B in chunks;
// zeros in B (whose terms the untransposed orders skip), an infinite
// diagonal that turns nonzero elements into 0 after their division (their
// terms still taken, an infinite multiplier making them NaN), NaNs of both
// signs in B and in A's triangle, also where two meet in one product of a
// chain that held no NaN before; alpha 1 and others. Against the row loops
// too (a NaN matching any NaN).
TEST(MatmulKernels, RightSolveByColumnBlocksKeepsThePanelBits) {
    LevelGuard guard;
    std::mt19937_64 gen(71);
    struct Case {
        I m, n, block;
        int vectors;
        I chunk;  // rows of B at a time (0: the default)
    };
    const Case cases[] = {{1, 5, 1, 1, 0},     {9, 40, 5, 2, 4},    {16, 130, 64, 8, 0},
                          {33, 97, 16, 3, 13}, {70, 64, 64, 8, 64}, {20, 65, 64, 4, 0},
                          {130, 150, 7, 8, 50}, {5, 200, 64, 1, 0}};
    const double alphas[] = {1.0, -0.5, 0.75, 1.0};
    for (zor::SimdLevel lv : levels()) {
        zor::force_simd_level(lv);
        int count = 0;
        for (const Case &c : cases)
            for (int order = 0; order < 3; ++order)
                for (int nonunit = 0; nonunit < 2; ++nonunit)
                    for (int odd = 0; odd < 3; ++odd) {
                        // Order 0: transposed lower; 1: untransposed upper;
                        // 2: untransposed lower. Position r is column c(r).
                        const bool upper = order == 1, notrans = order != 0;
                        const double alpha = alphas[count++ % 4];
                        const I n = c.n, tda = n + 1, tdb = n + 2;
                        auto col = [&](I r) { return upper ? r : n - 1 - r; };
                        // A(c(s), c(t)) for s, t positions: the element that
                        // position t's column takes from position s (s < t)
                        // in the untransposed orders, from s > t transposed.
                        auto at = [&](V &m, I s, I t) -> double & { return m[col(s) * tda + col(t)]; };
                        V a = random_matrix(n, tda, gen, 0.1);
                        for (I i = 0; i < n; ++i)
                            for (I j = 0; j < n; ++j) {
                                if (i == j) a[i * tda + j] = 1.5 + (i % 4) * 0.25;
                                if (upper ? j < i : j > i) a[i * tda + j] = kNaN;
                            }
                        V b0 = random_matrix(c.m, tdb, gen, 0.15, -7.0);
                        if (odd == 1) {
                            for (I h = 0; h < 10; ++h) {
                                const I s = (h * 37 + 5) % n, t = (h * 53 + 11) % n;
                                if (s != t) at(a, notrans ? std::min(s, t) : std::max(s, t),
                                               notrans ? std::max(s, t) : std::min(s, t)) =
                                    h % 2 ? kNaN : -kNaN;
                                b0[((h * 29 + 3) % c.m) * tdb + (h * 31 + 7) % n] = h % 3 ? -kNaN : kNaN;
                            }
                            if (n > 5) {
                                at(a, 2, 2) = l2test::kInf;
                                if (notrans) at(a, 2, 5) = l2test::kInf;
                                b0[0 * tdb + col(1)] = 0.0;
                            }
                            b0[(c.m - 1) * tdb + n - 1] = -l2test::kInf;
                        }
                        if (odd == 2 && n > 4) {
                            // Every later position takes a product with a
                            // negative NaN from position 3, and half the rows
                            // a positive NaN at position 3: the two meet in
                            // one product of chains that held no NaN before,
                            // whose operand order picks the sign the rest of
                            // the row keeps.
                            for (I t = 4; t < n; ++t) (notrans ? at(a, 3, t) : at(a, t, 3)) = -kNaN;
                            for (I i = 0; i < c.m; i += 2) b0[i * tdb + col(3)] = kNaN;
                        }
                        V panel = b0, b = b0, loops = b0;
                        ASSERT_TRUE(zor::trsm_right_blocked_sized(upper, notrans, nonunit, c.m, n,
                                                                  alpha, a.data(), tda,
                                                                  panel.data(), tdb, c.vectors));
                        if (notrans)
                            ASSERT_TRUE(zor::trsm_right_notrans_blocked_sized(
                                upper, nonunit, c.m, n, alpha, a.data(), tda, b.data(), tdb,
                                c.block, c.vectors, c.chunk));
                        else
                            ASSERT_TRUE(zor::trsm_right_far_blocked_sized(nonunit, c.m, n, alpha,
                                                                          a.data(), tda, b.data(),
                                                                          tdb, c.block, c.vectors,
                                                                          c.chunk));
#if defined(__clang__)
                        // Built with clang the pinned operations are plain ones, so
                        // each path's compiler picks which of two NaNs survives.
                        ASSERT_TRUE(same_bits_any_nan(b, panel))
#else
                        ASSERT_TRUE(same_bits(b, panel))
#endif
                            << "level " << static_cast<int>(lv) << " order " << order << " m "
                            << c.m << " n " << n << " block " << c.block << " nonunit " << nonunit
                            << " odd " << odd;
                        zor::trsm_right_plain(upper, notrans, nonunit, c.m, n, alpha, a.data(), tda,
                                              loops.data(), tdb);
                        ASSERT_TRUE(same_bits_any_nan(b, loops))
                            << "order " << order << " m " << c.m << " n " << n;
                    }
    }
}

// Without scratch space for their panels the panel solves run the row loops:
// the same bits and no report, whichever request fails.
TEST(MatmulKernels, PanelSolvesWithoutScratchRunTheLoops) {
    std::mt19937_64 gen(59);
    const I m = 90, n = 40;
    for (int side = 0; side < 2; ++side)
        for (int upper = 0; upper < 2; ++upper)
            for (int trans = 0; trans < 2; ++trans) {
                // Left: the two nearest-first orders; right: every order.
                if (side == 0 && (upper == 1) != (trans == 0)) continue;
                const I order = side == 0 ? m : n, tda = order + 1, tdb = n;
                V a = random_matrix(order, tda, gen, 0.1);
                for (I i = 0; i < order; ++i) a[i * tda + i] = 2.0;
                const V b0 = random_matrix(m, tdb, gen, 0.1);
                V want = b0;
                mmtest::trsm(side, upper ? 0 : 1, trans, 1, m, n, 0.5, a, tda, want, tdb);
                for (long nth = 1; nth <= 6; ++nth) {
                    zor::test::BoxCapture boxes;
                    zor::test::AllocationFailure fail(nth);
                    V b = b0;
                    f06yjc(side, upper ? Zor_Upper : Zor_Lower, trans, Zor_NonUnitDiag, m, n, 0.5,
                           a.data(), tda, b.data(), tdb);
                    EXPECT_TRUE(same_bits(b, want)) << "side " << side << " upper " << upper << " trans "
                                                    << trans << " allocation " << nth << " failing";
                    EXPECT_TRUE(boxes.boxes().empty());
                }
            }
}

// The right-side solves by blocks of columns (order 128 and more) take all
// their scratch space before they write: whichever request fails, the
// panel or the loops run, with the same bits and no report.
TEST(MatmulKernels, BlockedRightSolvesWithoutScratchKeepTheirBits) {
    std::mt19937_64 gen(73);
    const I m = 37, n = 150, tda = n + 1, tdb = n;
    for (int upper = 0; upper < 2; ++upper)
        for (int trans = 0; trans < 2; ++trans) {
            V a = random_matrix(n, tda, gen, 0.1);
            for (I i = 0; i < n; ++i) a[i * tda + i] = 2.0;
            const V b0 = random_matrix(m, tdb, gen, 0.1);
            V want = b0;
            zor::trsm_right_plain(upper, trans == 0, true, m, n, 0.5, a.data(), tda, want.data(), tdb);
            for (long nth = 1; nth <= 12; ++nth) {
                zor::test::BoxCapture boxes;
                zor::test::AllocationFailure fail(nth);
                V b = b0;
                f06yjc(Zor_RightSide, upper ? Zor_Upper : Zor_Lower, trans ? Zor_Trans : Zor_NoTrans,
                       Zor_NonUnitDiag, m, n, 0.5, a.data(), tda, b.data(), tdb);
                EXPECT_TRUE(same_bits(b, want))
                    << "upper " << upper << " trans " << trans << " allocation " << nth << " failing";
                EXPECT_TRUE(boxes.boxes().empty());
            }
        }
}

// Solving and multiplying back returns alpha*B: the solve and the product
// mean inverse operations, whatever their loop forms.
TEST(MatmulKernels, SolveThenMultiplyReturnsTheRightSide) {
    std::mt19937_64 gen(5);
    const I m = 37, n = 45;
    for (int side = 0; side < 2; ++side)
        for (int uplo = 0; uplo < 2; ++uplo)
            for (int trans = 0; trans < 2; ++trans)
                for (int diag = 0; diag < 2; ++diag) {
                    const I order = side == 0 ? m : n;
                    V a = random_matrix(order, order, gen, 0.0);
                    for (I i = 0; i < order; ++i) a[i * order + i] = order / 4.0 + 1.0;
                    const V b0 = random_matrix(m, n, gen, 0.0);
                    V b = b0;
                    f06yjc(side, uplo, trans, diag, m, n, 2.0, a.data(), order, b.data(), n);
                    f06yfc(side, uplo, trans, diag, m, n, 0.5, a.data(), order, b.data(), n);
                    for (I p = 0; p < m * n; ++p)
                        ASSERT_NEAR(b[p], b0[p], 1e-12) << side << uplo << trans << diag << " at " << p;
                }
}

// Left-side solve with a non-unit diagonal multiplies by the reciprocal, the
// right side divides: the two differ in the last bit for A(0,0) = 3.
TEST(MatmulKernels, SolveDiagonalReciprocalOnTheLeftQuotientOnTheRight) {
    const V a = {3.0};
    V b = {5.0};
    f06yjc(0, 0, 0, 1, 1, 1, 1.0, a.data(), 1, b.data(), 1);
    EXPECT_EQ(b[0], 5.0 * (1.0 / 3.0));
    EXPECT_NE(b[0], 5.0 / 3.0);
    b = {5.0};
    f06yjc(1, 0, 0, 1, 1, 1, 1.0, a.data(), 1, b.data(), 1);
    EXPECT_EQ(b[0], 5.0 / 3.0);
    // A unit-diagonal product with alpha 1 leaves the row unscaled: a NaN
    // diagonal is never read.
    const V an = {kNaN, 2.0, 0.0, kNaN};
    b = {1.0, 1.0};
    f06yfc(0, 0, 0, 0, 2, 1, 1.0, an.data(), 2, b.data(), 1);
    EXPECT_TRUE(same_bits(b, {3.0, 1.0}));
}

TEST(MatmulKernels, SymmetricProductMatchesItsLoops) {
    std::mt19937_64 gen(21);
    const I sizes[][2] = {{1, 1}, {4, 7}, {9, 5}, {16, 16}};
    int count = 0;
    for (const auto &sz : sizes)
        for (int side = 0; side < 2; ++side)
            for (int uplo = 0; uplo < 2; ++uplo)
                for (double beta : kScalars) {
                    const I m = sz[0], n = sz[1], order = side == 0 ? m : n;
                    const double alpha = count++ % 4 == 3 ? 0.0 : 1.25;
                    const I tda = order + 2, tdb = n + 1, tdc = n + 2;
                    V a = random_matrix(order, tda, gen, 0.1);
                    // The unreferenced triangle holds NaN: it must never be read.
                    for (I i = 0; i < order; ++i)
                        for (I j = 0; j < order; ++j)
                            if (uplo == 0 ? j < i : j > i) a[i * tda + j] = kNaN;
                    const V b = random_matrix(m, tdb, gen, 0.1);
                    V c = random_matrix(m, tdc, gen, 0.1), want = c;
                    mmtest::symm(side, uplo, m, n, alpha, a, tda, b, tdb, beta, want, tdc);
                    f06ycc(side, uplo, m, n, alpha, a.data(), tda, b.data(), tdb, beta, c.data(), tdc);
                    ASSERT_TRUE(same_bits(c, want)) << side << uplo << " beta " << beta << " m " << m;
                    for (double v : c) ASSERT_FALSE(std::isnan(v));
                }
    // Meaning: with a full symmetric A both sides give A*B and B*A.
    const I m = 6, n = 6;
    V a = random_matrix(m, m, gen, 0.0);
    for (I i = 0; i < m; ++i)
        for (I j = 0; j < i; ++j) a[i * m + j] = a[j * m + i];
    const V b = random_matrix(m, n, gen, 0.0);
    for (int side = 0; side < 2; ++side) {
        V c(m * n, 0.0), d(m * n, 0.0);
        f06ycc(side, 1, m, n, 1.0, a.data(), m, b.data(), n, 0.0, c.data(), n);
        if (side == 0)
            f06yac(0, 0, m, n, m, 1.0, a.data(), m, b.data(), n, 0.0, d.data(), n);
        else
            f06yac(0, 0, m, n, n, 1.0, b.data(), n, a.data(), m, 0.0, d.data(), n);
        for (I p = 0; p < m * n; ++p) EXPECT_NEAR(c[p], d[p], 1e-14);
    }
}

// The rank updates write only their triangle (the other holds NaN, and so
// does the padding): compared with the loops over whole arrays.
TEST(MatmulKernels, RankUpdatesMatchTheirLoopsOnTheirTriangle) {
    std::mt19937_64 gen(31);
    const I sizes[][2] = {{1, 1}, {5, 3}, {8, 0}, {13, 6}};
    int count = 0;
    for (const auto &sz : sizes)
        for (int uplo = 0; uplo < 2; ++uplo)
            for (int trans = 0; trans < 3; ++trans)
                for (double beta : kScalars) {
                    const I n = sz[0], k = sz[1];
                    const double alpha = count++ % 4 == 1 ? 0.0 : -0.75;
                    const I rows = trans == 0 ? n : k, cols = trans == 0 ? k : n;
                    const I tda = cols + 1, tdb = cols + 2, tdc = n + 1;
                    const V a = random_matrix(rows, tda, gen, 0.25);
                    const V b = random_matrix(rows, tdb, gen, 0.25);
                    V c = random_matrix(n, tdc, gen, 0.1, kNaN);
                    for (I i = 0; i < n; ++i)
                        for (I j = 0; j < n; ++j)
                            if (uplo == 0 ? j < i : j > i) c[i * tdc + j] = kNaN;
                    V want = c;
                    mmtest::syrk(uplo, trans, n, k, alpha, a, tda, beta, want, tdc);
                    V got = c;
                    f06ypc(uplo, trans, n, k, alpha, a.data(), tda, beta, got.data(), tdc);
                    ASSERT_TRUE(same_bits(got, want)) << "syrk " << uplo << trans << " n " << n << " k " << k;
                    want = c;
                    mmtest::syr2k(uplo, trans, n, k, alpha, a, tda, b, tdb, beta, want, tdc);
                    got = c;
                    f06yrc(uplo, trans, n, k, alpha, a.data(), tda, b.data(), tdb, beta, got.data(), tdc);
                    ASSERT_TRUE(same_bits(got, want)) << "syr2k " << uplo << trans << " n " << n << " k " << k;
                }
}

// Orders large enough that the rank-k update runs its off-diagonal blocks
// as general products (several row blocks, both triangles, both forms).
TEST(MatmulKernels, BlockedRankKUpdateMatchesItsLoops) {
    LevelGuard guard;
    std::mt19937_64 gen(37);
    const I n = 150, k = 45;
    for (zor::SimdLevel lv : levels()) {
        zor::force_simd_level(lv);
        for (int uplo = 0; uplo < 2; ++uplo)
            for (int trans = 0; trans < 2; ++trans)
                for (double beta : {0.0, 1.0, 0.5}) {
                    const I tda = (trans == 0 ? k : n) + 1, tdc = n + 1;
                    const V a = random_matrix(trans == 0 ? n : k, tda, gen, 0.05);
                    V c = random_matrix(n, tdc, gen, 0.05, kNaN);
                    for (I i = 0; i < n; ++i)
                        for (I j = 0; j < n; ++j)
                            if (uplo == 0 ? j < i : j > i) c[i * tdc + j] = kNaN;
                    V want = c;
                    mmtest::syrk(uplo, trans, n, k, 1.5, a, tda, beta, want, tdc);
                    f06ypc(uplo, trans, n, k, 1.5, a.data(), tda, beta, c.data(), tdc);
                    ASSERT_TRUE(same_bits(c, want)) << uplo << trans << " beta " << beta;
                }
    }
}

// Orders large enough that the untransposed rank-2k update runs as pairs of
// general products (several halvings, both triangles, odd sizes); the
// transposed form keeps its loops and is checked beside it.
TEST(MatmulKernels, BlockedRankTwoKUpdateMatchesItsLoops) {
    LevelGuard guard;
    std::mt19937_64 gen(43);
    const I sizes[][2] = {{150, 45}, {65, 7}, {129, 1}};
    for (zor::SimdLevel lv : levels()) {
        zor::force_simd_level(lv);
        for (const auto &sz : sizes)
            for (int uplo = 0; uplo < 2; ++uplo)
                for (int trans = 0; trans < 2; ++trans)
                    for (double beta : {0.0, 1.0, 0.5}) {
                        const I n = sz[0], k = sz[1];
                        const I cols = trans == 0 ? k : n, rows = trans == 0 ? n : k;
                        const I tda = cols + 1, tdb = cols + 3, tdc = n + 1;
                        const V a = random_matrix(rows, tda, gen, 0.05);
                        const V b = random_matrix(rows, tdb, gen, 0.05);
                        V c = random_matrix(n, tdc, gen, 0.05, kNaN);
                        for (I i = 0; i < n; ++i)
                            for (I j = 0; j < n; ++j)
                                if (uplo == 0 ? j < i : j > i) c[i * tdc + j] = kNaN;
                        V want = c;
                        mmtest::syr2k(uplo, trans, n, k, -1.25, a, tda, b, tdb, beta, want, tdc);
                        f06yrc(uplo, trans, n, k, -1.25, a.data(), tda, b.data(), tdb, beta, c.data(), tdc);
                        ASSERT_TRUE(same_bits(c, want))
                            << "level " << static_cast<int>(lv) << " n " << n << " uplo " << uplo
                            << " trans " << trans << " beta " << beta;
                    }
    }
}

TEST(MatmulKernels, ColumnOrderedTwinsMatchTheReferenceOrder) {
    std::mt19937_64 gen(41);
    const char *trans_texts[] = {"N", "n", "T", "t", "C", "c"};
    const I shapes[][3] = {{1, 1, 1}, {4, 6, 3}, {9, 5, 11}, {6, 6, 0}};
    int count = 0;
    for (const auto &s : shapes)
        for (const char *ta : trans_texts)
            for (const char *tb : {"No transpose", "transpose", "Conjugate"}) {
                const I m = s[0], n = s[1], k = s[2];
                const bool nota = (ta[0] | 32) == 'n', notb = (tb[0] | 32) == 'n';
                const double alpha = count % 5 == 4 ? 0.0 : -1.0, beta = kScalars[count % 5];
                ++count;
                const I lda = (nota ? m : k) + 1, ldb = (notb ? k : n) + 2, ldc = m + 1;
                const V a = random_matrix(nota ? k : m, lda, gen, 0.2);
                const V b = random_matrix(notb ? n : k, ldb, gen, 0.2);
                V c = random_matrix(n, ldc, gen, 0.1), want = c;
                mmtest::gemm_cols(nota, notb, m, n, k, alpha, a, lda, b, ldb, beta, want, ldc);
                f06yaf(ta, tb, m, n, k, alpha, a.data(), lda, b.data(), ldb, beta, c.data(), ldc);
                ASSERT_TRUE(same_bits(c, want)) << ta << " " << tb << " " << m << n << k;
            }
    const char *sides[] = {"Left", "r"}, *uplos[] = {"Upper", "lower"};
    const char *transa[] = {"No transpose", "Transpose", "c"}, *diags[] = {"Unit", "Non-unit", "n"};
    const double alphas[] = {1.0, 0.5, 0.0};
    count = 0;
    for (const char *sd : sides)
        for (const char *ul : uplos)
            for (const char *ta : transa)
                for (const char *dg : diags) {
                    const I m = 7, n = 5, order = sd[0] == 'L' ? m : n;
                    const double alpha = alphas[count++ % 3];
                    const I lda = order + 1, ldb = m + 2;
                    V a = random_matrix(order, lda, gen, 0.2);
                    for (I i = 0; i < order; ++i) a[i * lda + i] = 2.5;
                    V b = random_matrix(n, ldb, gen, 0.1), want = b;
                    mmtest::trsm_cols((sd[0] | 32) == 'l', (ul[0] | 32) == 'u', (ta[0] | 32) == 'n',
                                      (dg[0] | 32) == 'n', m, n, alpha, a, lda, want, ldb);
                    f06yjf(sd, ul, ta, dg, m, n, alpha, a.data(), lda, b.data(), ldb);
                    ASSERT_TRUE(same_bits(b, want)) << sd << ul << ta << dg;
                }
}

// The column-ordered product is the row-major one of the transposes:
// C' = op(B)' op(A)', to rounding.
TEST(MatmulKernels, ColumnOrderedProductMeansTheSameProduct) {
    std::mt19937_64 gen(43);
    const I m = 8, n = 6, k = 5;
    const V a = random_matrix(k, m, gen, 0.0);  // column-ordered m by k, ld m
    const V b = random_matrix(n, k, gen, 0.0);  // column-ordered k by n, ld k
    V c1(m * n, 0.0), c2(m * n, 0.0);
    f06yaf("N", "N", m, n, k, 1.0, a.data(), m, b.data(), k, 0.0, c1.data(), m);
    // Row-major view: the same arrays are A' (k by m) and B' (n by k);
    // C' (n by m) = B' A'.
    f06yac(0, 0, n, m, k, 1.0, b.data(), k, a.data(), m, 0.0, c2.data(), m);
    for (I p = 0; p < m * n; ++p) EXPECT_NEAR(c1[p], c2[p], 1e-14);
}

}  // namespace
