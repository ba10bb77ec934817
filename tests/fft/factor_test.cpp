// Factorisation of the length and the digit-reversal permutation.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "support/capture.h"
#include "zorvane/c06.h"

namespace {

std::vector<Integer> list_of(const Integer *a) {
    std::vector<Integer> v;
    while (*a != 0) v.push_back(*a++);
    return v;
}

struct Factorisation {
    Integer fac[21], sym[21], sqfree[21], sqprod, status;
    explicit Factorisation(Integer n) {
        for (int k = 0; k < 21; ++k) fac[k] = sym[k] = sqfree[k] = -7;
        sqprod = -7;
        status = -7;
        c06eaz(n, 19, 8, fac, sym, &sqprod, sqfree, &status);
    }
};

struct FactorCase {
    Integer n;
    std::vector<Integer> fac, sym;
    Integer sqprod;
    std::vector<Integer> sqfree;
};

TEST(Factorise, ExamplesOfTheFourParts) {
    std::vector<Integer> fac20, twos20(20, 2);
    for (int k = 0; k < 6; ++k) fac20.insert(fac20.end(), {1, 1, 8});
    fac20.insert(fac20.end(), {1, 4});
    const std::vector<FactorCase> cases = {
        {2, {2}, {}, 1, {}},
        {3, {3}, {}, 1, {}},
        {19, {19}, {}, 1, {}},
        {4, {1, 4}, {2, 2}, 2, {}},
        {8, {1, 1, 8}, {2, 2, 2}, 2, {}},
        {16, {1, 1, 8, 2}, {2, 2, 2, 2}, 4, {}},
        {24, {1, 4, 3, 2}, {2, 6, 2}, 2, {2, 3}},
        {32, {1, 1, 8, 1, 4}, {2, 2, 2, 2, 2}, 4, {}},
        {48, {1, 4, 3, 1, 4}, {2, 2, 3, 2, 2}, 4, {}},
        {60, {2, 3, 5, 2}, {2, 15, 2}, 2, {3, 5}},
        {72, {3, 1, 1, 8, 3}, {3, 2, 2, 2, 3}, 6, {}},
        {210, {2, 3, 5, 7}, {}, 1, {2, 3, 5, 7}},
        {360, {3, 1, 4, 5, 2, 3}, {3, 2, 10, 2, 3}, 6, {2, 5}},
        {6, {2, 3}, {}, 1, {2, 3}},
        {1 << 20, fac20, twos20, 1024, {}},
    };
    for (const auto &c : cases) {
        Factorisation f(c.n);
        SCOPED_TRACE(c.n);
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(list_of(f.fac), c.fac);
        EXPECT_EQ(list_of(f.sym), c.sym);
        EXPECT_EQ(f.sqprod, c.sqprod);
        EXPECT_EQ(list_of(f.sqfree), c.sqfree);
    }
}

TEST(Factorise, LimitsAndTheOrderOfDetection) {
    const struct {
        Integer n, status;
    } cases[] = {
        {23, ZE_C06_FACTOR_GT},
        {46, ZE_C06_FACTOR_GT},
        {29 * 4, ZE_C06_FACTOR_GT},
        {1 << 21, ZE_C06_TOO_MANY_FACTORS},
        {1 << 22, ZE_C06_TOO_MANY_FACTORS},
        {1162261467, 0},  // 3^19
        {(1 << 19) * 3, 0},
        {(1 << 19) * 15, ZE_C06_TOO_MANY_FACTORS},
        // Factors are found in ascending order and the first failing test
        // decides: the search for 23 fails before the count passes 20 ...
        {(1 << 20) * 23, ZE_C06_FACTOR_GT},
        {(1 << 19) * 3 * 23, ZE_C06_FACTOR_GT},
        // ... unless the count passes 20 first.
        {(1 << 20) * 3 * 23, ZE_C06_TOO_MANY_FACTORS},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        Factorisation f(c.n);
        EXPECT_EQ(f.status, c.status);
    }
    // Lists are not written beyond their terminator on failure.
    Factorisation f(1 << 22);
    for (int k = 0; k < 21; ++k) EXPECT_EQ(f.fac[k], -7);
}

// The unmerged factor sequence of n: squares descending, singles ascending,
// squares ascending, from a plain prime factorisation.
std::vector<std::int64_t> unmerged(std::int64_t n) {
    std::vector<std::int64_t> sq, single;
    for (std::int64_t p = 2; p <= 19; ++p) {
        int e = 0;
        while (n % p == 0) {
            n /= p;
            ++e;
        }
        for (int k = 0; k < e / 2; ++k) sq.push_back(p);
        if (e % 2) single.push_back(p);
    }
    std::vector<std::int64_t> seq(sq.rbegin(), sq.rend());
    seq.insert(seq.end(), single.begin(), single.end());
    seq.insert(seq.end(), sq.begin(), sq.end());
    return seq;
}

// Reversal of i over the digit sequence f: i = d1 + f1 (d2 + ...) maps to
// d1 (n / f1) + d2 (n / (f1 f2)) + ...
std::int64_t reversal(std::int64_t i, std::int64_t n, const std::vector<std::int64_t> &f) {
    std::int64_t r = 0, w = n;
    for (auto p : f) {
        w /= p;
        r += (i % p) * w;
        i /= p;
    }
    return r;
}

// Checks c06eay (and, unless one_array, c06ecy) against the reversal; with
// refuse, each call's first allocation (the copy of the square-free stage)
// fails and the stage runs in place.
void expect_reversal(Integer n, bool one_array = false, bool refuse = false) {
    SCOPED_TRACE(n);
    Factorisation f(n);
    ASSERT_EQ(f.status, 0);
    const std::size_t len = static_cast<std::size_t>(n);
    std::vector<double> x(len), x2, y;
    std::iota(x.begin(), x.end(), 0.0);
    if (!one_array) {
        x2 = x;
        y.resize(len);
        for (std::size_t i = 0; i < len; ++i) y[i] = -static_cast<double>(i);
        std::optional<zor::test::AllocationFailure> no_copy;
        if (refuse) no_copy.emplace(1);
        c06ecy(x2.data(), y.data(), n, f.sym, f.sqprod, f.sqfree);
    }
    {
        std::optional<zor::test::AllocationFailure> no_copy;
        if (refuse) no_copy.emplace(1);
        c06eay(x.data(), n, f.sym, f.sqprod, f.sqfree);
    }
    const auto seq = unmerged(n);
    std::int64_t bad = 0;
    for (std::size_t i = 0; i < len; ++i) {
        const double want = static_cast<double>(reversal(static_cast<std::int64_t>(i), n, seq));
        if (x[i] != want) ++bad;
        if (!one_array && (x2[i] != want || y[i] != -want)) ++bad;
    }
    EXPECT_EQ(bad, 0);
}

TEST(Permute, SmallExamplesExactly) {
    struct {
        Integer n;
        std::vector<double> want;
    } cases[] = {
        {6, {0, 3, 1, 4, 2, 5}},
        {12, {0, 6, 2, 8, 4, 10, 1, 7, 3, 9, 5, 11}},
    };
    for (auto &c : cases) {
        Factorisation f(c.n);
        std::vector<double> x(c.want.size());
        std::iota(x.begin(), x.end(), 0.0);
        c06eay(x.data(), c.n, f.sym, f.sqprod, f.sqfree);
        EXPECT_EQ(x, c.want);
    }
    // Primes: nothing moves.
    for (Integer n : {2, 3, 5, 7, 11, 13, 17, 19}) {
        Factorisation f(n);
        std::vector<double> x(static_cast<std::size_t>(n));
        std::iota(x.begin(), x.end(), 0.0);
        auto before = x;
        c06eay(x.data(), n, f.sym, f.sqprod, f.sqfree);
        EXPECT_EQ(x, before);
    }
}

TEST(Permute, IsTheDigitReversalForManyShapes) {
    for (Integer n : {4, 8, 16, 24, 30, 32, 48, 60, 64, 72, 75, 210, 360, 1260, 2310, 3876, 4096, 46189,
                      1 << 20, 3 * 5 * 7 * 11 * 13 * 17, 2 * 3 * 5 * 7 * 11 * 13 * 17 * 4}) {
        expect_reversal(n);
    }
}

// Lengths whose fastest digits fill the partner table exactly, overflow it
// by one digit, or fit in it entirely.
TEST(Permute, IsTheDigitReversalAcrossThePartnerTable) {
    for (Integer n : {2, 9, 16, 256, 512, 1024, 19 * 4, 19 * 1024, 44100, 4 * 81 * 4, 8 * 8 * 19 * 8 * 8, 65536,
                      3 * 3 * 17 * 19 * 3 * 3, 2 * 2 * 2 * 5 * 7 * 2 * 2 * 2}) {
        expect_reversal(n);
    }
}

// Longer shapes of the palindromic stage in register blocks (fastest radix
// 2): 4 and 5 palindromic levels (tiles of 4, one block per row pair),
// tiles of 8 with and without a square-free middle digit, powers of two up
// to 2^18; and tiles one digit wide (5 to 19) with odd rows left over.
// Every length up to 5000 is checked in IsTheDigitReversalInTilesAndOutside.
TEST(Permute, IsTheDigitReversalInRegisterBlocks) {
    for (Integer n : {16, 32, 16 * 15, 32 * 7, 64 * 3 * 5 * 7 * 11, 1 << 13, 1 << 15, 1 << 16, 1 << 18, 19 * 1024,
                      256 * 17 * 19, 25 * 7 * 25, 19 * 19 * 2 * 17, 13 * 13 * 4 * 13 * 13, 17 * 17 * 6 * 17 * 17})
        expect_reversal(n);
}

// The square-free stage in place, when its copy cannot be had: square-free
// lengths, square-free parts beside squares, and parts past the bitmap of
// visited groups (more than 32768 groups). For one squared prime beside the
// part (60, 4 2310, 12274) the copy refused is the whole array's, and the
// two stages run apart, the second from a copy of its own.
TEST(Permute, IsTheDigitReversalWithoutTheCopy) {
    for (Integer n : {6, 30, 60, 210, 360, 2310, 12274, 15015, 4 * 2310, 9 * 9 * 30, 46189, 255255,
                      2 * 3 * 5 * 7 * 11 * 13 * 17 * 4}) {
        expect_reversal(n, false, true);
    }
}

TEST(Permute, LargestSquareFreePart) {
    // F = 2 3 5 7 11 13 17 19 = 9699690: the reversal of the middle digit
    // is exact and every position lands where the reversal puts it.
    expect_reversal(9699690, true);
}

}  // namespace

namespace {

// The palindromic stage runs in tiles when its fastest digits multiply to
// 4..32 and their mirror leaves them room: every accepted length up to 5000
// (tiles of 4, 5, 6, 7, 9, 10, 11, 12, 13, 19, 25, ..., with and without
// middle digits and square-free parts, and the lengths that fall back), and
// longer ones at the edges: the tile is the whole array (4 * 4, 19 * 19),
// one mirror short of fitting (2 * 3 * 2), a first digit above the tile
// (2 * 17 * 2 falls back), and long middles.
TEST(Permute, IsTheDigitReversalInTilesAndOutside) {
    for (Integer n = 2; n <= 5000; ++n) {
        Integer m = n, count = 0;
        for (Integer p = 2; p <= 19; ++p)
            while (m % p == 0) {
                m /= p;
                ++count;
            }
        if (m == 1 && count <= 20) expect_reversal(n);
    }
    for (Integer n : {16, 361, 12, 68, 17 * 17 * 19 * 19, 2 * 2 * 2 * 17 * 19 * 2 * 2 * 2, 3 * 19 * 19 * 3,
                      5 * 5 * 7 * 11 * 5 * 5, 1 << 18, 9 * 9 * 13 * 9 * 9})
        expect_reversal(n);
}

}  // namespace
