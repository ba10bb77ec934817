// The passes of the transforms of one sequence are compiled for SSE2 (two
// lanes), AVX2 (four) and AVX-512 (eight). Every path must give the same
// bits as every other, and each must be right on its own: these tests force
// each level the processor supports in turn through the instruction-set
// seam (frame/isa.h).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fft/single_levels.h"
#include "fft_oracle.h"
#include "frame/isa.h"
#include "support/isa_levels.h"
#include "zorvane/c06.h"

using fft_test::LD;
using fft_test::random_vector;
using fft_test::rel_error;

namespace {

// The processor's own choice, or one forced level.
enum class PassIsa { automatic, sse2, avx2, avx512 };

// Forces the path; false, changing nothing, when the processor lacks it.
bool force_pass_isa(PassIsa isa) {
    if (isa == PassIsa::automatic) {
        zor::release_simd_level();
        return true;
    }
    const int level = static_cast<int>(isa) - 1;
    if (level > static_cast<int>(zor::simd_level_supported())) return false;
    return zor::force_simd_level(static_cast<zor::SimdLevel>(level)) == static_cast<zor::SimdLevel>(level);
}

bool accepted(Integer n) {
    int count = 0;
    for (Integer p = 2; p <= 19; ++p)
        while (n % p == 0) {
            n /= p;
            ++count;
        }
    return n == 1 && count <= 20;
}

// Every accepted length up to 400 (every radix at spans 1, 2, 3 and around
// the lane widths 2, 4 and 8), and longer ones whose spans leave partial
// lane groups of indices and of blocks at every radix.
std::vector<Integer> lengths() {
    std::vector<Integer> v;
    for (Integer n = 2; n <= 400; ++n)
        if (accepted(n)) v.push_back(n);
    for (Integer n : {512, 1000, 1024, 1331, 1536, 2048, 2187, 2197, 2310, 2890, 3125, 3249, 3876, 4199, 4913,
                      6859, 8192, 15015, 19456, 65536, 131072})
        v.push_back(n);
    return v;
}

// Restores the processor's own choice when a test ends, also on failure.
struct PathGuard {
    ~PathGuard() { force_pass_isa(PassIsa::automatic); }
};

struct Outputs {
    std::vector<double> real, herm, cre, cim, conv, corr;
};

Outputs run_all(Integer n) {
    Outputs o;
    o.real = random_vector(n, 101u + n);
    c06eac(n, o.real.data(), nullptr);
    o.herm = random_vector(n, 202u + n);
    c06ebc(n, o.herm.data(), nullptr);
    o.cre = random_vector(n, 303u + n);
    o.cim = random_vector(n, 404u + n);
    c06ecc(n, o.cre.data(), o.cim.data(), nullptr);
    o.conv = random_vector(n, 505u + n);
    auto y = random_vector(n, 606u + n);
    c06ekc(Zor_Convolution, n, o.conv.data(), y.data(), nullptr);
    o.conv.insert(o.conv.end(), y.begin(), y.end());
    o.corr = random_vector(n, 707u + n);
    y = random_vector(n, 808u + n);
    c06ekc(Zor_Correlation, n, o.corr.data(), y.data(), nullptr);
    o.corr.insert(o.corr.end(), y.begin(), y.end());
    return o;
}

bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(Dispatch, BaselinePathIsAlwaysAvailable) {
    PathGuard guard;
    EXPECT_TRUE(force_pass_isa(PassIsa::sse2));
    EXPECT_TRUE(force_pass_isa(PassIsa::automatic));
}

// Unforced, a processor with AVX2 runs four lanes even when it has AVX-512;
// a forced level runs that level's passes.
TEST(Dispatch, ChoiceFollowsTheTable) {
    PathGuard guard;
    using zor::fft::single::kSingleComplexPasses;
    using zor::fft::single::kSingleHermPasses;
    using zor::fft::single::kSingleRealPasses;
    using zor::fft::single::single_passes;
    zor::release_simd_level();
    const int top = static_cast<int>(zor::simd_level_supported());
    const auto preferred = static_cast<zor::SimdLevel>(top < 1 ? top : 1);
    EXPECT_EQ(&single_passes(kSingleRealPasses), &kSingleRealPasses.at(preferred));
    EXPECT_EQ(&single_passes(kSingleHermPasses), &kSingleHermPasses.at(preferred));
    EXPECT_EQ(&single_passes(kSingleComplexPasses), &kSingleComplexPasses.at(preferred));
    for (int level = 0; level <= top; ++level) {
        const auto l = static_cast<zor::SimdLevel>(level);
        zor::force_simd_level(l);
        EXPECT_EQ(&single_passes(kSingleRealPasses), &kSingleRealPasses.at(l));
        EXPECT_EQ(&single_passes(kSingleHermPasses), &kSingleHermPasses.at(l));
        EXPECT_EQ(&single_passes(kSingleComplexPasses), &kSingleComplexPasses.at(l));
    }
    // Every level has a row of its own.
    EXPECT_NE(kSingleRealPasses.at(zor::SimdLevel::sse2).passes, kSingleRealPasses.at(zor::SimdLevel::avx2).passes);
    EXPECT_NE(kSingleComplexPasses.at(zor::SimdLevel::avx2).scaled,
              kSingleComplexPasses.at(zor::SimdLevel::avx512).scaled);
}

// The complex transform of a long sequence runs eight lanes where AVX-512
// exists, unless a level is forced.
TEST(Dispatch, LongComplexTransformsChooseEightLanes) {
    PathGuard guard;
    using zor::fft::single::kSingleComplexPasses;
    using zor::fft::single::kSingleComplexWide;
    using zor::fft::single::single_complex_passes;
    using zor::fft::single::single_passes;
    zor::release_simd_level();
    const int top = static_cast<int>(zor::simd_level_supported());
    EXPECT_EQ(&single_complex_passes(kSingleComplexWide - 1), &single_passes(kSingleComplexPasses));
    EXPECT_EQ(&single_complex_passes(kSingleComplexWide),
              top == 2 ? &kSingleComplexPasses.at(zor::SimdLevel::avx512) : &single_passes(kSingleComplexPasses));
    for (int level = 0; level <= top; ++level) {
        const auto l = static_cast<zor::SimdLevel>(level);
        zor::force_simd_level(l);
        EXPECT_EQ(&single_complex_passes(kSingleComplexWide), &kSingleComplexPasses.at(l));
    }
}

TEST(Dispatch, EveryPathGivesTheBitsOfTheBaseline) {
    PathGuard guard;
    for (PassIsa isa : {PassIsa::avx2, PassIsa::avx512, PassIsa::automatic}) {
        // A level this processor lacks is named by the skipped test at the end.
        if (!force_pass_isa(isa)) continue;
        for (Integer n : lengths()) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(force_pass_isa(PassIsa::sse2));
            const Outputs want = run_all(n);
            ASSERT_TRUE(force_pass_isa(isa));
            const Outputs got = run_all(n);
            EXPECT_TRUE(same_bits(got.real, want.real)) << "c06eac, path " << static_cast<int>(isa);
            EXPECT_TRUE(same_bits(got.herm, want.herm)) << "c06ebc, path " << static_cast<int>(isa);
            EXPECT_TRUE(same_bits(got.cre, want.cre) && same_bits(got.cim, want.cim))
                << "c06ecc, path " << static_cast<int>(isa);
            EXPECT_TRUE(same_bits(got.conv, want.conv)) << "c06ekc convolution, path " << static_cast<int>(isa);
            EXPECT_TRUE(same_bits(got.corr, want.corr)) << "c06ekc correlation, path " << static_cast<int>(isa);
        }
    }
}

// Each path on its own against direct sums, so that a fault shared by all
// paths (or in the baseline) is caught as well.
TEST(Dispatch, EveryPathMatchesDirectSums) {
    PathGuard guard;
    for (PassIsa isa : {PassIsa::sse2, PassIsa::avx2, PassIsa::avx512}) {
        if (!force_pass_isa(isa)) continue;
        // 4096 and 8192 have passes whose span is a multiple of 512, which
        // run through the local tiles.
        for (Integer n : {2, 8, 16, 24, 64, 96, 128, 152, 210, 256, 360, 1000, 1024, 1536, 2310, 4096, 8192}) {
            SCOPED_TRACE(n);
            auto x = random_vector(n, 17u + n), y = random_vector(n, 18u + n);
            std::vector<LD> zr, zi;
            fft_test::direct_dft(x, y, zr, zi);
            auto r = x;
            c06ecc(n, x.data(), y.data(), nullptr);
            EXPECT_LT(rel_error(x, zr), 1e-14) << "path " << static_cast<int>(isa);
            EXPECT_LT(rel_error(y, zi), 1e-14) << "path " << static_cast<int>(isa);
            std::vector<double> zero(n, 0.0);
            fft_test::direct_dft(r, zero, zr, zi);
            std::vector<LD> want(n);
            for (Integer k = 0; k <= n / 2; ++k) want[k] = zr[k];
            for (Integer k = 1; 2 * k < n; ++k) want[n - k] = zi[k];
            c06eac(n, r.data(), nullptr);
            EXPECT_LT(rel_error(r, want), 1e-14) << "path " << static_cast<int>(isa);
        }
    }
}

}  // namespace

ZOR_TEST_EVERY_SIMD_LEVEL_AVAILABLE(TransformLevels)
