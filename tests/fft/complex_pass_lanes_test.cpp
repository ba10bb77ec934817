// The complex passes of one sequence on every instruction-set level against
// the same passes on one lane: the drivers compiled here with one lane run
// every butterfly alone, with no tile, transposition or fused pair of
// passes, so each row of the table must give their bits exactly, scaled
// (the last pass dividing) and unscaled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "fft_oracle.h"
#include "frame/isa.h"
#include "support/isa_levels.h"
#include "zorvane/c06.h"

// The drivers on one lane, compiled here for the baseline in a namespace of
// the test's own.
#define ZOR_ISA_NS isa_one_lane
#include "fft/single_drivers.h"

namespace zor::fft::single::isa_one_lane {
void complex_prime_pass(Integer f, double *x, double *y, std::size_t n, std::size_t m) {
    run_complex_prime_pass<1>(f, x, y, n, m);
}
void complex_pass_19(double *x, double *y, std::size_t n, std::size_t m) {
    complex_pass<1>(KernelGeneral<19>{}, x, y, n, m);
}
void complex_prime_last_pass(Integer f, double *x, double *y, std::size_t n, double s) {
    run_complex_prime_last_pass<1>(f, x, y, n, s);
}
void complex_last_pass_19(double *x, double *y, std::size_t n, double s) {
    complex_last_pass<1>(KernelGeneral<19>{}, x, y, n, ScaleByQuotient{s});
}
}  // namespace zor::fft::single::isa_one_lane

using fft_test::random_vector;

namespace {

bool accepted(Integer n) {
    int count = 0;
    for (Integer p = 2; p <= 19; ++p)
        while (n % p == 0) {
            n /= p;
            ++count;
        }
    return n == 1 && count <= 20;
}

// Every accepted length up to 300, and longer ones that reach the fused
// pairs of radix-8 passes on every lane width (two 8s in a row with second
// span 8 to 1024, a multiple of 2 W; one or many blocks; spans with odd
// factors), the last passes 8, 8, 2 on four lanes, the tiled last passes
// and the odd primes' last passes.
std::vector<Integer> lengths() {
    std::vector<Integer> v;
    for (Integer n = 2; n <= 300; ++n)
        if (accepted(n)) v.push_back(n);
    for (Integer n : {512, 1024, 1536, 2048, 3072, 4096, 6144, 8192, 10240, 12274, 12288, 15015, 16384, 19456,
                      24576, 32768, 40960, 65536})
        v.push_back(n);
    return v;
}

// Equal bits, every NaN read as one pattern: a NaN made from two NaNs takes
// the sign of one of them, which the compiler's order of commutative
// operands decides.
bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) && std::isnan(b[i])) continue;
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return false;
    }
    return true;
}

// Inputs: random; zeros of both signs only (a twiddle product wrongly
// applied, even by exp(0) = 1, can turn -0 into +0); random with
// infinities at the start and a third of the way (a product wrongly applied
// to index 0, where every pass's first butterfly meets the first one, turns
// them into NaN).
std::vector<double> input(Integer n, int kind, unsigned seed) {
    auto v = random_vector(n, seed);
    if (kind == 1)
        for (auto &e : v) e = e < 0 ? -0.0 : 0.0;
    if (kind == 2) {
        v[0] = INFINITY;
        v[static_cast<std::size_t>(n) / 3] = -INFINITY;
    }
    return v;
}

TEST(PassLanes, EveryLevelGivesTheBitsOfOneLane) {
    const int top = static_cast<int>(zor::simd_level_supported());
    for (Integer n : lengths()) {
        Integer fac[21], sym[21], sqfree[21], sqprod = 0, status = 0;
        c06eaz(n, 19, 8, fac, sym, &sqprod, sqfree, &status);
        ASSERT_EQ(status, 0);
        const auto un = static_cast<std::size_t>(n);
        const double s = std::sqrt(static_cast<double>(n));
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(testing::Message() << "n " << n << ", input " << kind);
            const auto x0 = input(n, kind, 31u + n), y0 = input(n, kind, 37u + n);
            auto wx = x0, wy = y0, vx = x0, vy = y0;
            zor::fft::single::isa_one_lane::run_complex_passes_scaled<1>(wx.data(), wy.data(), un, fac, s);
            zor::fft::single::isa_one_lane::run_complex_passes<1>(vx.data(), vy.data(), un, fac);
            for (int level = 0; level <= top; ++level) {
                const auto &passes = zor::fft::single::kSingleComplexPasses.at(static_cast<zor::SimdLevel>(level));
                auto gx = x0, gy = y0;
                passes.scaled(gx.data(), gy.data(), un, fac, s);
                EXPECT_TRUE(same_bits(gx, wx) && same_bits(gy, wy)) << "scaled, level " << level;
                gx = x0;
                gy = y0;
                passes.passes(gx.data(), gy.data(), un, fac);
                EXPECT_TRUE(same_bits(gx, vx) && same_bits(gy, vy)) << "unscaled, level " << level;
            }
        }
    }
}

// The fused pair of radix-8 passes against the two passes one lane at a
// time, pass by pass, for every lane width (compiled here for the baseline
// processor, which gives the same bits): second spans from 8 to 1024, one to
// eight blocks (up to 65536 points). At this level a product applied to
// index 0 shows in the signs of zeros and in infinities, which the whole
// transform would hide.
template <int W>
void check_fused_eights() {
    using namespace zor::fft::single::isa_one_lane;
    int runs = 0;
    for (std::size_t m2 : {8, 16, 24, 32, 48, 64, 96, 128, 1024})
        for (std::size_t nb : {1, 2, 3, 8}) {
            const std::size_t n = 64 * m2 * nb;
            if (n > 65536 || !eights_fit<W>(n, m2)) continue;
            ++runs;
            for (int kind = 0; kind < 4; ++kind) {
                SCOPED_TRACE(testing::Message() << "W " << W << ", m2 " << m2 << ", n " << n << ", input " << kind);
                auto x0 = input(static_cast<Integer>(n), kind % 3, 41u + static_cast<unsigned>(n));
                auto y0 = input(static_cast<Integer>(n), kind % 3, 43u + static_cast<unsigned>(n));
                if (kind == 3)  // negative zeros only
                    for (std::size_t i = 0; i < n; ++i) x0[i] = y0[i] = -0.0;
                auto wx = x0, wy = y0, gx = x0, gy = y0;
                complex_pass<1>(Kernel8{}, wx.data(), wy.data(), n, 8 * m2);
                complex_pass<1>(Kernel8{}, wx.data(), wy.data(), n, m2);
                complex_pass_eights<W>(gx.data(), gy.data(), n, m2);
                EXPECT_TRUE(same_bits(gx, wx) && same_bits(gy, wy));
            }
        }
    EXPECT_GT(runs, 3);
}

TEST(PassLanes, FusedRadix8PairsGiveTheBitsOfTwoPasses) {
    check_fused_eights<2>();
    check_fused_eights<4>();
    check_fused_eights<8>();
}

// The last three passes 8, 8, 2 without a tile on four lanes against the
// same passes one lane at a time, scaled by a product and by a quotient.
TEST(PassLanes, EightEightTwoOnFourLanesGiveTheBitsOfThreePasses) {
    using namespace zor::fft::single::isa_one_lane;
    for (std::size_t n : {256, 512, 1024, 4096}) {
        for (int kind = 0; kind < 4; ++kind) {
            for (int scale = 0; scale < 2; ++scale) {
                SCOPED_TRACE(testing::Message() << "n " << n << ", input " << kind << ", scale " << scale);
                auto x0 = input(static_cast<Integer>(n), kind % 3, 47u + static_cast<unsigned>(n));
                auto y0 = input(static_cast<Integer>(n), kind % 3, 53u + static_cast<unsigned>(n));
                if (kind == 3)  // negative zeros only
                    for (std::size_t i = 0; i < n; ++i) x0[i] = y0[i] = -0.0;
                auto wx = x0, wy = y0, gx = x0, gy = y0;
                complex_pass<1>(Kernel8{}, wx.data(), wy.data(), n, 16);
                complex_pass<1>(Kernel8{}, wx.data(), wy.data(), n, 2);
                complex_pass_lanes_short<4>(Kernel8{}, gx.data(), gy.data(), n, 16);
                if (scale == 0) {
                    complex_last_pass<1>(Kernel2{}, wx.data(), wy.data(), n, ScaleByProduct{0.125});
                    complex_eight_two(gx.data(), gy.data(), n, ScaleByProduct{0.125});
                } else {
                    complex_last_pass<1>(Kernel2{}, wx.data(), wy.data(), n, ScaleByQuotient{3.0});
                    complex_eight_two(gx.data(), gy.data(), n, ScaleByQuotient{3.0});
                }
                EXPECT_TRUE(same_bits(gx, wx) && same_bits(gy, wy));
            }
        }
    }
}

}  // namespace

ZOR_TEST_EVERY_SIMD_LEVEL_AVAILABLE(PassLanesLevels)
