// The real and Hermitian passes of one sequence run on lanes, through tiles
// and with the scale folded into the last pass. Each entry of the table of
// every level this processor has must give the bits of the plain loops (one
// butterfly at a time, then a separate division) for lengths whose passes
// reach every radix, partial lane groups, short and long spans, and tiles
// with and without blocks left over; and the transforms must undo each
// other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fft_oracle.h"
#include "frame/isa.h"
#include "support/isa_levels.h"
#include "zorvane/c06.h"

// The plain loops, compiled here for the baseline in a namespace of the
// test's own.
#define ZOR_ISA_NS isa_plain_reference
#include "fft/single_drivers.h"

using fft_test::random_vector;
namespace plain = zor::fft::single::isa_plain_reference;
using zor::fft::single::kSingleHermPasses;
using zor::fft::single::kSingleRealPasses;

namespace {

struct Factors {
    Integer fac[21], sym[21], sqfree[21], sqprod = 0;
};

// The factors of n, or false when the transforms refuse n.
bool factorise(Integer n, Factors *f) {
    Integer status = 0;
    c06eaz(n, 19, 8, f->fac, f->sym, &f->sqprod, f->sqfree, &status);
    return status == 0;
}

// Every accepted length up to 400, then longer ones: powers of two (tiles
// with many blocks, long spans), odd primes and mixed radices (no tile,
// strided lanes at span 1), 19456 = 8 4 19 8 4 (a tile after a prime).
std::vector<Integer> lengths() {
    std::vector<Integer> v;
    Factors f;
    for (Integer n = 2; n <= 400; ++n)
        if (factorise(n, &f)) v.push_back(n);
    for (Integer n : {512, 640, 1000, 1024, 1331, 1536, 2048, 2187, 2310, 3125, 4096, 4913, 6859, 8192, 12274, 15015,
                      19456, 65536})
        v.push_back(n);
    return v;
}

bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// x divided by s as a separate sweep does it: times 1 / s when s is a power
// of two (the same number), else by division.
std::vector<double> divided(std::vector<double> x, double s) {
    int e = 0;
    const bool power_of_two = std::frexp(s, &e) == 0.5;
    for (double &v : x) v = power_of_two ? v * (1.0 / s) : v / s;
    return x;
}

int top_level() { return static_cast<int>(zor::simd_level_supported()); }

TEST(PassLanes, HermitianPassesGiveTheBitsOfThePlainLoops) {
    for (Integer n : lengths()) {
        SCOPED_TRACE(n);
        Factors f;
        ASSERT_TRUE(factorise(n, &f));
        const auto input = random_vector(n, 31u + n);
        auto want = input;
        plain::run_herm_passes_plain(want.data(), n, f.fac);
        // The scales of c06ebc (sqrt(n)) and of c06ekc (n).
        const double scales[] = {std::sqrt(static_cast<double>(n)), static_cast<double>(n)};
        for (int level = 0; level <= top_level(); ++level) {
            SCOPED_TRACE(level);
            auto got = input;
            kSingleHermPasses.at(static_cast<zor::SimdLevel>(level)).passes(got.data(), n, f.fac);
            EXPECT_TRUE(same_bits(got, want));
            for (double s : scales) {
                got = input;
                kSingleHermPasses.at(static_cast<zor::SimdLevel>(level)).scaled(got.data(), n, f.fac, s);
                EXPECT_TRUE(same_bits(got, divided(want, s))) << "scale " << s;
            }
        }
    }
}

TEST(PassLanes, RealPassesGiveTheBitsOfThePlainLoops) {
    for (Integer n : lengths()) {
        SCOPED_TRACE(n);
        Factors f;
        ASSERT_TRUE(factorise(n, &f));
        const auto input = random_vector(n, 57u + n);
        auto want = input;
        plain::run_real_passes_plain<1>(want.data(), n, f.fac);
        const double s = std::sqrt(static_cast<double>(n));  // the scale of c06eac
        for (int level = 0; level <= top_level(); ++level) {
            SCOPED_TRACE(level);
            auto got = input;
            kSingleRealPasses.at(static_cast<zor::SimdLevel>(level)).passes(got.data(), n, f.fac);
            EXPECT_TRUE(same_bits(got, want));
            got = input;
            kSingleRealPasses.at(static_cast<zor::SimdLevel>(level)).scaled(got.data(), n, f.fac, s);
            EXPECT_TRUE(same_bits(got, divided(want, s)));
        }
    }
}

// c06ebc of the conjugate of c06eac's result returns the input, on every
// level.
TEST(PassLanes, RealAndHermitianTransformsUndoEachOther) {
    struct Guard {
        ~Guard() { zor::release_simd_level(); }
    } guard;
    for (int level = 0; level <= top_level(); ++level) {
        zor::force_simd_level(static_cast<zor::SimdLevel>(level));
        for (Integer n : lengths()) {
            if (n > 400 && n % 3 != 0 && n != 1024) continue;
            SCOPED_TRACE(n);
            const auto input = random_vector(n, 77u + n);
            auto x = input;
            c06eac(n, x.data(), nullptr);
            c06gbc(n, x.data(), nullptr);
            c06ebc(n, x.data(), nullptr);
            EXPECT_LT(fft_test::rel_error(x, input), 1e-14)
                << "level " << level;
        }
    }
}

}  // namespace

ZOR_TEST_EVERY_SIMD_LEVEL_AVAILABLE(PassLanes)
