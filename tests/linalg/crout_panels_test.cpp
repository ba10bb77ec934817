// The blocked Crout LU factorisation (f03afc, linalg/real_lu.cpp) against the
// column-by-column loops that define it, bit for bit: the whole array
// (padding included), pivots, determinant and report, on every
// instruction-set level, at orders around the panel width, for ordinary
// matrices, matrices with exact zeros of both signs, rows whose products
// overflow into infinities and NaNs, and matrices whose factorisation stops
// part way through a panel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/isa.h"
#include "frame/matrix.h"
#include "linalg/factor_common.h"
#include "support/capture.h"
#include "support/isa_levels.h"
#include "zorvane.h"

namespace {

// The column-by-column factorisation as it stood before the blocked form:
// the definition of every output bit.
struct LuResult {
    // The whole array, padding and spare element included, so a write outside the n by n part
    // shows up in the comparison.
    std::vector<double> a;
    std::vector<Integer> pivot;
    // The starting values of d1, id and code are ones a run should replace. An early stop may
    // leave d1 and id alone, and then both sides must still hold -9.
    double d1 = -9.0;
    Integer id = -9;
    Integer code = -1;
};

// Takes a by value, so the view A below works on a private copy and the caller's matrix can be
// used again for the library run.
LuResult loops_lu(Integer n, std::vector<double> a, Integer tda) {
    LuResult r;
    // One entry more than n. The last keeps -3 as a guard, while the n real entries are set to 0
    // so that steps never reached can be told from finished ones.
    r.pivot.assign(static_cast<std::size_t>(n) + 1, -3);
    const double eps = x02ajc();
    std::vector<double> s(static_cast<std::size_t>(n), 0.0);
    for (Integer i = 0; i < n; ++i) r.pivot[i] = 0;
    const zor::Matrix<double> A(a.data(), tda);
    for (Integer j = 0; j < n; ++j)
        for (Integer i = 0; i < n; ++i) s[i] += A(i, j) * A(i, j);
    r.code = ZE_NOERROR;
    for (Integer i = 0; i < n; ++i) {
        s[i] = zor::linalg::reciprocal_row_norm(n, A.row(i), 1, s[i]);
        // Written as a negated comparison so that a NaN scale stops the work as well as a zero
        // one. At this point the pivots are still 0 and d1 and id still -9.
        if (!(s[i] > 0.0)) {
            r.code = ZE_SINGULAR;
            r.a = a;
            return r;
        }
    }
    double det = 1.0;
    Integer exponent = 0;
    for (Integer k = 0; k < n; ++k) {
        double best = 0.0;
        Integer p = k;
        // The strict comparison keeps the first of equal candidates and never picks a NaN. If no
        // candidate compares greater than zero, p stays k and best stays 0, which leads to the
        // singular stop below.
        for (Integer i = k; i < n; ++i) {
            const double v = std::fabs(A(i, k) * s[i]);
            if (v > best) {
                best = v;
                p = i;
            }
        }
        if (p != k) {
            det = -det;
            // Swaps whole rows, so the finished columns of L and the columns not yet updated move
            // together.
            for (Integer j = 0; j < n; ++j) std::swap(A(k, j), A(p, j));
            // A one-way copy is enough: the scale of the row now at k is not read again, while the
            // row moved down to p must keep its own.
            s[p] = s[k];
        }
        r.pivot[k] = p + 1;
        // The product takes in the pivot before it is tested, so a singular stop reports a
        // determinant that includes the failing pivot and has not been normalised for this step.
        det = A(k, k) * det;
        if (best < 8.0 * eps) {
            r.d1 = det;
            r.id = exponent;
            r.code = ZE_SINGULAR;
            r.a = a;
            return r;
        }
        zor::linalg::normalise_det(det, exponent);
        if (k + 1 < n) {
            // Column k + 1 is brought up to date only now, just before its own pivot search. The
            // solve gives its rows 0 to k, the product then corrects the rows below. With k = 0,
            // A(0,1) is divided by A(0,0), then A(i,0) * A(0,1) is subtracted from A(i,1) for i >=
            // 1.
            double *u = A.ptr(0, k + 1);
            f06pjc(Zor_Lower, Zor_NoTrans, Zor_NonUnitDiag, k + 1, a.data(), tda, u, tda);
            f06pac(Zor_NoTrans, n - k - 1, k + 1, -1.0, A.row(k + 1), tda, u, tda, 1.0,
                   A.ptr(k + 1, k + 1), tda);
        }
    }
    r.d1 = det;
    r.id = exponent;
    r.a = a;
    return r;
}

// Starts from the same fill values as loops_lu, so outputs left unwritten compare equal only if
// both sides leave them.
LuResult library_lu(Integer n, std::vector<double> a, Integer tda) {
    LuResult r;
    r.pivot.assign(static_cast<std::size_t>(n) + 1, -3);
    ZorError fail{};
    fail.print = 0;
    fail.handler = nullptr;
    f03afc(n, a.data(), tda, r.pivot.data(), &r.d1, &r.id, &fail);
    r.code = fail.code;
    r.a = std::move(a);
    return r;
}

// Doubles are compared as bytes because == would reject equal NaNs and accept 0.0 for -0.0. The
// sizes are compared before the second memcmp reads both arrays.
bool same_bits(const LuResult &x, const LuResult &y) {
    return x.code == y.code && x.id == y.id && x.pivot == y.pivot &&
           std::memcmp(&x.d1, &y.d1, sizeof x.d1) == 0 && x.a.size() == y.a.size() &&
           std::memcmp(x.a.data(), y.a.data(), x.a.size() * sizeof(double)) == 0;
}

// Deterministic values in [-1, 1).
struct Lcg {
    std::uint64_t s;
    explicit Lcg(std::uint64_t seed) : s(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    double next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The shift leaves 53 bits, which the scaling maps to [0, 2). A shifted value of 0 gives
        // -1.0 and 2^52 gives 0.0.
        return static_cast<double>(s >> 11) * 0x1.0p-52 - 1.0;
    }
};

// The parameter at of make_matrix is the first huge row for overflow and the dependent column for
// dependent; the other two kinds ignore it.
enum class Kind { ordinary, signed_zeros, overflow, dependent };

std::vector<double> make_matrix(Integer n, Integer tda, Kind kind, Integer at, std::uint64_t seed) {
    std::vector<double> a(static_cast<std::size_t>(n) * tda + 1);
    Lcg g(seed);
    // Padding and the spare last element get random values too, so a stray write there changes
    // bits.
    for (double &x : a) x = g.next();
    const zor::Matrix<double> A(a.data(), tda);
    switch (kind) {
    case Kind::ordinary: break;
    case Kind::signed_zeros:
        // Small integers, most of them zeros of either sign: exact products,
        // ties between candidate pivots, and chains that stay at zero.
        for (Integer i = 0; i < n; ++i)
            for (Integer j = 0; j < n; ++j) {
                // About a fifth of the entries become -0.0 and two fifths 0.0. The rest are
                // integers from 1 to 7, for example v = 0.9 gives floor(7.2) = 7.
                const double v = g.next();
                A(i, j) = v < -0.6 ? -0.0 : v < 0.2 ? 0.0 : std::floor(v * 8.0);
            }
        for (Integer i = 0; i < n; ++i) A(i, (i * 7) % n) = 3.0;  // no zero row
        break;
    case Kind::overflow:
        // With at = 3 and n = 150 the huge rows are 3, 40, 77 and 114. Their entries reach 4e307,
        // so a further factor of about 4.5 is enough to overflow.
        for (Integer i = at; i < n; i += 37)
            for (Integer j = 0; j < n; ++j) A(i, j) = A(i, j) * 4e307;
        for (Integer j = 1; j < n; j += 9)
            for (Integer i = 0; i < n; ++i)
                if (i < at || (i - at) % 37 != 0) A(i, j) = A(i, j) * 30.0;
        break;
    case Kind::dependent:
        // Needs at to differ from both source columns. Once those are eliminated, column at holds
        // only rounding errors below the diagonal, and the pivot search at that step fails.
        for (Integer i = 0; i < n; ++i) A(i, at) = A(i, 3 % n) + A(i, 10 % n) * 0.5;
        break;
    }
    return a;
}

// Undoes the forced level however the test ends, so that later tests do not inherit it.
class LevelGuard {
public:
    ~LevelGuard() { zor::release_simd_level(); }
};

// Relies on the levels being numbered upwards from 0 without gaps.
std::vector<zor::SimdLevel> levels() {
    std::vector<zor::SimdLevel> out;
    for (int l = 0; l <= static_cast<int>(zor::simd_level_supported()); ++l)
        out.push_back(static_cast<zor::SimdLevel>(l));
    return out;
}

ZOR_TEST_EVERY_SIMD_LEVEL_AVAILABLE(CroutPanels)

TEST(CroutPanels, OrdersAroundThePanelWidthMatchTheLoops) {
    LevelGuard guard;
    const Integer orders[] = {1,  2,  3,  7,  8,  9,  15,  16,  17,  31, 32,
                              33, 63, 64, 65, 71, 127, 128, 129, 150, 193};
    for (Integer n : orders)
        for (Integer pad : {0, 3})
            for (Kind kind : {Kind::ordinary, Kind::signed_zeros}) {
                const Integer tda = n + pad;
                const auto a = make_matrix(n, tda, kind, 0, 77 + n + pad);
                // One reference serves all levels, so the levels must also agree with each other.
                const LuResult want = loops_lu(n, a, tda);
                for (zor::SimdLevel lv : levels()) {
                    zor::force_simd_level(lv);
                    EXPECT_TRUE(same_bits(library_lu(n, a, tda), want))
                        << "n " << n << " tda " << tda << " kind " << static_cast<int>(kind)
                        << " level " << static_cast<int>(lv);
                }
            }
}

TEST(CroutPanels, InfinitiesNaNsAndStopsMatchTheLoops) {
    LevelGuard guard;
    struct Case {
        Integer n;
        Kind kind;
        Integer at;
    } cases[] = {
        {211, Kind::overflow, 3},   {211, Kind::overflow, 45},  {150, Kind::overflow, 3},
        {129, Kind::overflow, 70},  {140, Kind::dependent, 77}, {140, Kind::dependent, 64},
        {140, Kind::dependent, 63}, {130, Kind::dependent, 128}, {70, Kind::dependent, 65},
        {97, Kind::dependent, 33},
    };
    int stopped = 0, with_nan = 0;
    for (const Case &c : cases) {
        const Integer tda = c.n + 1;
        const auto a = make_matrix(c.n, tda, c.kind, c.at, 901 + c.n + c.at);
        const LuResult want = loops_lu(c.n, a, tda);
        // Counts stops after at least one pivot but before the last: a rejected row scale leaves
        // pivot[0] at 0, and a full run sets the last entry.
        stopped += want.code == ZE_SINGULAR && want.pivot[c.n - 1] == 0 && want.pivot[0] != 0;
        for (double x : want.a) with_nan += std::isnan(x) ? 1 : 0;
        for (zor::SimdLevel lv : levels()) {
            zor::force_simd_level(lv);
            EXPECT_TRUE(same_bits(library_lu(c.n, a, tda), want))
                << "n " << c.n << " kind " << static_cast<int>(c.kind) << " at " << c.at
                << " level " << static_cast<int>(lv);
        }
    }
    // The cases reach what they are for: stops part way, NaNs in the factors.
    EXPECT_GE(stopped, 5);
    EXPECT_GT(with_nan, 0);
}

TEST(CroutPanels, WithoutItsWorkPanelTheLoopsGiveTheSameFactors) {
    for (Integer n : {65, 140}) {
        const auto a = make_matrix(n, n, Kind::ordinary, 0, 5 + n);
        // The reference is formed before the allocation failure is set up, so it cannot use up the
        // counted allocations.
        const LuResult want = loops_lu(n, a, n);
        zor::test::AllocationFailure second(2);  // the row scales come first
        EXPECT_TRUE(same_bits(library_lu(n, a, n), want)) << "n " << n;
    }
}

}  // namespace
