// The Hermitian and complex symmetric rank-k and rank-2k updates and the
// complex symmetric product: each element against an oracle that forms its
// chain by itself, against long-double references, and the diagonal, beta,
// skip and triangle cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "complex_level3_support.h"
#include "frame/isa.h"
#include "support/capture.h"
#include "zorvane/f06.h"

using namespace zl3;

namespace {

enum Kind { kHerk, kHer2k, kSyrk, kSyr2k };
const char *kKindName[] = {"zherk", "zher2k", "zsyrk", "zsyr2k"};

bool hermitian(Kind kind) { return kind == kHerk || kind == kHer2k; }
bool two(Kind kind) { return kind == kHer2k || kind == kSyr2k; }

// The update's element (i, j) of the triangle, formed by itself. For the
// Hermitian kinds alpha (zherk) and beta are real: their .re is used.
Complex update_element(Kind kind, bool upper, bool notrans, int k, Complex alpha, const M &a,
                       int tda, const M &b, int tdb, Complex beta, Complex cij, long i, long j) {
    const bool herm = hermitian(kind);
    const bool beta_zero = herm ? beta.re == 0.0 : is0(beta);
    // beta applied to the old element: a real diagonal for the Hermitian kinds.
    auto scaled = [&] {
        if (!herm) return mul(beta, cij);
        return i == j ? z(beta.re * cij.re, 0.0) : rs(cij, beta.re);
    };
    if (notrans) {
        Complex s1 = z(0, 0), s2 = z(0, 0);
        for (long l = 0; l < k; ++l) {
            const Complex ail = at(a, tda, i, l), ajl = at(a, tda, j, l);
            switch (kind) {
                case kHerk: s1 = add(s1, mul(ail, cj(ajl))); break;
                case kSyrk: s1 = add(s1, mul(ail, ajl)); break;
                case kHer2k:
                    s1 = add(s1, mul(ail, cj(at(b, tdb, j, l))));
                    s2 = add(s2, mul(at(b, tdb, i, l), cj(ajl)));
                    break;
                case kSyr2k:
                    s1 = add(s1, mul(ail, at(b, tdb, j, l)));
                    s2 = add(s2, mul(at(b, tdb, i, l), ajl));
                    break;
            }
        }
        if (!two(kind)) {
            const Complex as = kind == kHerk ? rs(s1, alpha.re) : mul(alpha, s1);
            return beta_zero ? as : add(as, scaled());
        }
        const Complex t1 = mul(alpha, s1), t2 = mul(kind == kHer2k ? cj(alpha) : alpha, s2);
        if (beta_zero) return add(t1, t2);
        return upper ? add(add(t1, t2), scaled()) : add(t1, add(t2, scaled()));
    }
    Complex v;
    if (beta_zero)
        v = z(0, 0);
    else if (herm && i == j)
        v = z(beta.re * cij.re, 0.0);  // beta 1 included
    else if (herm ? beta.re == 1.0 : is1(beta))
        v = cij;
    else
        v = scaled();
    for (long l = 0; l < k; ++l) {
        const Complex ali = at(a, tda, l, i), alj = at(a, tda, l, j);
        if (!two(kind)) {
            if (is0(ali)) continue;
            const Complex t = kind == kHerk ? rs(cj(ali), alpha.re) : mul(alpha, ali);
            v = add(v, mul(t, alj));
        } else {
            const Complex bli = at(b, tdb, l, i), blj = at(b, tdb, l, j);
            if (is0(ali) && is0(bli)) continue;
            const Complex t1 = kind == kHer2k ? mul(alpha, cj(ali)) : mul(alpha, ali);
            const Complex t2 = kind == kHer2k ? mul(cj(alpha), cj(bli)) : mul(alpha, bli);
            v = add(v, add(mul(t1, blj), mul(t2, alj)));
        }
    }
    return v;
}

void call(Kind kind, int uplo, int trans, int n, int k, Complex alpha, const M &a, int tda,
          const M &b, int tdb, Complex beta, M &c, int tdc) {
    switch (kind) {
        case kHerk: f06zpc(uplo, trans, n, k, alpha.re, a.data(), tda, beta.re, c.data(), tdc); break;
        case kHer2k:
            f06zrc(uplo, trans, n, k, alpha, a.data(), tda, b.data(), tdb, beta.re, c.data(), tdc);
            break;
        case kSyrk: f06zuc(uplo, trans, n, k, alpha, a.data(), tda, beta, c.data(), tdc); break;
        case kSyr2k:
            f06zwc(uplo, trans, n, k, alpha, a.data(), tda, b.data(), tdb, beta, c.data(), tdc);
            break;
    }
}

// Every kind, triangle and form with several beta: bit for bit against the
// element oracle; within rounding of the long-double operation; the other
// strict triangle untouched; the Hermitian diagonal real in the
// inner-product form.
TEST(ComplexRankUpdates, EveryKindTriangleAndFormMatchesTheOracles) {
    std::mt19937_64 gen(41);
    for (const Kind kind : {kHerk, kHer2k, kSyrk, kSyr2k})
        for (int uplo = 0; uplo < 2; ++uplo)
            for (const bool notrans : {true, false})
                for (const Complex beta : {z(0, 0), z(1, 0), z(-0.75, 0), z(0.5, 0.25)}) {
                    if (hermitian(kind) && beta.im != 0.0) continue;
                    const bool upper = uplo == 0;
                    const int trans = notrans ? 0 : hermitian(kind) ? 2 : 1;
                    const int n = 7, k = 5;
                    const int rows = notrans ? n : k, cols = notrans ? k : n;
                    const int tda = cols + 1, tdb = cols + 2, tdc = n + 1;
                    const M a = random_matrix(rows, cols, tda, gen, 0.15);
                    const M b = random_matrix(rows, cols, tdb, gen, 0.15);
                    const M c0 = random_matrix(n, n, tdc, gen);
                    const Complex alpha = kind == kHerk ? z(-1.25, 0) : z(0.8, -0.6);
                    M c = c0;
                    call(kind, uplo, trans, n, k, alpha, a, tda, b, tdb, beta, c, tdc);
                    const std::string where = std::string(kKindName[kind]) + " uplo " +
                                              std::to_string(uplo) + " trans " +
                                              std::to_string(trans) + " beta " +
                                              std::to_string(beta.re) + "," + std::to_string(beta.im);
                    M want = c0;
                    for (long i = 0; i < n; ++i)
                        for (long j = upper ? i : 0; j < (upper ? n : i + 1); ++j)
                            at(want, tdc, i, j) = update_element(kind, upper, notrans, k, alpha, a, tda,
                                                                 b, tdb, beta, at(c0, tdc, i, j), i, j);
                    EXPECT_TRUE(same_bits(c, want)) << where;

                    // The operation in long double on the named triangle.
                    const int opt = notrans ? 0 : hermitian(kind) ? 2 : 1;  // op of the left factor
                    const auto da = dense_op(a, tda, opt, n, k);
                    const auto db = dense_op(b, tdb, opt, n, k);
                    std::vector<LZ> ref(static_cast<std::size_t>(n) * n);
                    for (int i = 0; i < n; ++i)
                        for (int j = 0; j < n; ++j) {
                            LZ s;
                            for (int l = 0; l < k; ++l) {
                                const LZ ail = da[static_cast<std::size_t>(i) * k + l];
                                const LZ ajl = da[static_cast<std::size_t>(j) * k + l];
                                const LZ bil = db[static_cast<std::size_t>(i) * k + l];
                                const LZ bjl = db[static_cast<std::size_t>(j) * k + l];
                                switch (kind) {
                                    case kHerk: s = s + lz(alpha) * ail * lconj(ajl); break;
                                    case kSyrk: s = s + lz(alpha) * ail * ajl; break;
                                    case kHer2k:
                                        s = s + lz(alpha) * ail * lconj(bjl) +
                                            lconj(lz(alpha)) * bil * lconj(ajl);
                                        break;
                                    case kSyr2k: s = s + lz(alpha) * (ail * bjl + bil * ajl); break;
                                }
                            }
                            Complex old = at(c0, tdc, i, j);
                            if (hermitian(kind) && i == j) old.im = 0.0;
                            const bool in = upper ? j >= i : j <= i;
                            ref[static_cast<std::size_t>(i) * n + j] =
                                in ? s + lz(beta) * lz(old) : lz(at(c0, tdc, i, j));
                        }
                    EXPECT_TRUE(near(c, tdc, ref, n, n, 8.0)) << where;
                    if (hermitian(kind) && notrans) {
                        for (int i = 0; i < n; ++i)
                            EXPECT_EQ(at(c, tdc, i, i).im, 0.0) << where << " diag " << i;  // -0.0 for alpha < 0
                    }
                }
}

// The rank-2k inner-product forms group their last two additions one way
// for the upper triangle and the other for the lower; on data where the two
// groupings round apart, the oracle of each triangle tells them apart.
TEST(ComplexRankUpdates, Rank2kGroupingDiffersBetweenTriangles) {
    std::mt19937_64 gen(43);
    for (const Kind kind : {kHer2k, kSyr2k}) {
        const int n = 12, k = 9, td = k;
        const M a = random_matrix(n, k, td, gen), b = random_matrix(n, k, td, gen);
        const M c0 = random_matrix(n, n, n, gen);
        const Complex alpha = z(1.0 / 3.0, 0.7), beta = z(0.9, 0.0);
        // The full matrix through both triangles.
        M up = c0, lo = c0;
        call(kind, 0, 0, n, k, alpha, a, td, b, td, beta, up, n);
        call(kind, 1, 0, n, k, alpha, a, td, b, td, beta, lo, n);
        int apart = 0;
        for (long i = 0; i < n; ++i)
            for (long j = 0; j < n; ++j) {
                const Complex u = at(up, n, i, j), l = at(lo, n, i, j);
                if (i == j && (bits(u.re) != bits(l.re) || bits(u.im) != bits(l.im))) ++apart;
                const Complex w = update_element(kind, j >= i, true, k, alpha, a, td, b, td, beta,
                                                 at(c0, n, i, j), i, j);
                const Complex got = j >= i ? u : l;
                EXPECT_EQ(bits(got.re), bits(w.re)) << kKindName[kind] << " " << i << "," << j;
                EXPECT_EQ(bits(got.im), bits(w.im)) << kKindName[kind] << " " << i << "," << j;
            }
        EXPECT_GT(apart, 0) << kKindName[kind] << ": the data should separate the groupings";
    }
}

// Bit for bit, except that where both are NaN the sign is not compared: a
// NaN made from two NaNs takes the sign of one of them, which the
// compiler's order of the operands of a sum decides (IEEE 754 leaves it
// open; CONTRIBUTING describes it). The payload is compared.
::testing::AssertionResult same_bits_but_nan_signs(const M &got, const M &want) {
    const std::uint64_t sign = std::uint64_t{1} << 63;
    auto same = [&](double g, double w) {
        if (std::isnan(g) && std::isnan(w)) return (bits(g) | sign) == (bits(w) | sign);
        return bits(g) == bits(w);
    };
    if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t p = 0; p < got.size(); ++p)
        if (!same(got[p].re, want[p].re) || !same(got[p].im, want[p].im))
            return ::testing::AssertionFailure() << "element " << p << ": (" << got[p].re << ", "
                                                 << got[p].im << ") vs (" << want[p].re << ", "
                                                 << want[p].im << ")";
    return ::testing::AssertionSuccess();
}

// Sizes that run the blocked path (register tiles over packed operands),
// on every instruction-set level and with the packing space refused: bit for
// bit the element oracle (NaN signs aside where two NaNs meet in one sum).
// The sizes cross the tiles' edges, the packed row blocks and column panels
// and the chunks or passes over l.
// A holds a NaN, an infinity and (row updates) zeros to skip (every case
// has n and k of at least 8, so that they fit); C a NaN and a
// complex diagonal; the other strict triangle and the padding hold NaNs that
// must stay.
TEST(ComplexRankUpdates, BlockedPathsMatchTheOracleOnEveryLevel) {
    std::mt19937_64 gen(53);
    struct Big {
        int n, k;
        bool notrans;
        int beta;  // 0: zero, 1: one, 2: another value
        bool refuse;  // also run with each packing allocation refused
    };
    const Big cases[] = {
        {37, 19, true, 0, false},  {37, 19, true, 1, false},   {37, 19, true, 2, true},
        {20, 40, true, 2, false},  {45, 300, false, 0, false},
        {24, 6000, true, 2, false},  // several panels of columns, chunks over l
        {200, 130, true, 2, false},  // several row blocks, two chunks
        {45, 300, false, 1, true}, {200, 130, false, 2, false}, {30, 200, true, 1, true},
        {9, 2100, true, 2, true},  // rank 2k: 4200 terms, run in chunks or by the loops
        {8, 8, true, 2, false},    {12, 8, false, 0, false},  // the smallest blocked sizes
    };
    const int levels = static_cast<int>(zor::simd_level_supported()) + 1;
    for (const Big &bc : cases)
        for (const Kind kind : {kHerk, kHer2k, kSyrk, kSyr2k})
            for (int uplo = 0; uplo < 2; ++uplo) {
                const bool upper = uplo == 0, herm = hermitian(kind);
                const int n = bc.n, k = bc.k;
                const int trans = bc.notrans ? 0 : herm ? 2 : 1;
                const int rows = bc.notrans ? n : k, cols = bc.notrans ? k : n;
                const int tda = cols + 1, tdb = cols + 3, tdc = n + 2;
                M a = random_matrix(rows, cols, tda, gen, bc.notrans ? 0.0 : 0.1);
                const M b = random_matrix(rows, cols, tdb, gen);
                M c0 = random_matrix(n, n, tdc, gen);
                at(a, tda, 3, 5) = z(kNaN, 0.5);
                at(a, tda, 7, 2) = z(kInf, -0.25);
                at(c0, tdc, 1, 1) = z(kNaN, 2.0);
                at(c0, tdc, 2, 3) = z(-0.0, -0.0);
                at(c0, tdc, 3, 2) = z(-0.0, -0.0);
                for (long i = 0; i < n; ++i)
                    for (long j = 0; j < n; ++j)
                        if (upper ? j < i : j > i) at(c0, tdc, i, j) = z(-kNaN, kNaN);
                const Complex betas[] = {z(0, 0), z(1, 0), herm ? z(-0.75, 0) : z(0.5, 0.25)};
                const Complex beta = betas[bc.beta];
                const Complex alpha = kind == kHerk ? z(-1.25, 0) : z(0.8, -0.6);
                M want = c0;
                for (long i = 0; i < n; ++i)
                    for (long j = upper ? i : 0; j < (upper ? n : i + 1); ++j)
                        at(want, tdc, i, j) = update_element(kind, upper, bc.notrans, k, alpha, a, tda,
                                                             b, tdb, beta, at(c0, tdc, i, j), i, j);
                const std::string where = std::string(kKindName[kind]) + " uplo " +
                                          std::to_string(uplo) + " trans " + std::to_string(trans) +
                                          " n " + std::to_string(n) + " k " + std::to_string(k) +
                                          " beta " + std::to_string(bc.beta);
                for (int lv = 0; lv < levels; ++lv) {
                    zor::force_simd_level(static_cast<zor::SimdLevel>(lv));
                    M c = c0;
                    call(kind, uplo, trans, n, k, alpha, a, tda, b, tdb, beta, c, tdc);
                    EXPECT_TRUE(same_bits_but_nan_signs(c, want)) << where << " level " << lv;
                }
                zor::release_simd_level();
                if (!bc.refuse) continue;
                // Each packing allocation refused in turn (the loops run, or
                // the blocked path packs block by block): the same bits, no
                // report.
                for (long nth = 1; nth <= 6; ++nth) {
                    zor::test::BoxCapture boxes;
                    zor::test::AllocationFailure fail(nth);
                    M c = c0;
                    call(kind, uplo, trans, n, k, alpha, a, tda, b, tdb, beta, c, tdc);
                    EXPECT_TRUE(same_bits_but_nan_signs(c, want)) << where << " allocation " << nth << " failing";
                    EXPECT_TRUE(boxes.boxes().empty()) << where;
                }
            }
}

TEST(ComplexRankUpdates, BetaStepsOnTheTriangle) {
    const int n = 3;
    M c0(n * n);
    for (int p = 0; p < n * n; ++p) c0[p] = z(p + 1.0, -(p + 0.5));
    // k = 0, alpha non-zero, beta two (zherk): off-diagonal doubled, the
    // diagonal (2 Re, 0); the other triangle keeps its values.
    M c = c0;
    f06zpc(0, 0, n, 0, 3.0, nullptr, 1, 2.0, c.data(), n);
    for (long i = 0; i < n; ++i)
        for (long j = 0; j < n; ++j) {
            const Complex o = at(c0, n, i, j), g = at(c, n, i, j);
            const Complex w = j < i ? o : i == j ? z(2 * o.re, 0.0) : z(2 * o.re, 2 * o.im);
            EXPECT_EQ(g.re, w.re);
            EXPECT_EQ(g.im, w.im);
        }
    // alpha and beta zero: the triangle zero whatever it held, A not read.
    M nanc(n * n, z(kNaN, kNaN));
    for (const Kind kind : {kHerk, kHer2k, kSyrk, kSyr2k}) {
        M cc = nanc;
        call(kind, 1, 0, n, 2, z(0, 0), M(1), 2, M(1), 2, z(0, 0), cc, n);
        for (long i = 0; i < n; ++i)
            for (long j = 0; j < n; ++j) {
                if (j <= i) {
                    EXPECT_EQ(bits(at(cc, n, i, j).re), bits(0.0)) << kKindName[kind];
                    EXPECT_EQ(bits(at(cc, n, i, j).im), bits(0.0)) << kKindName[kind];
                } else {
                    EXPECT_TRUE(std::isnan(at(cc, n, i, j).re)) << kKindName[kind];
                }
            }
    }
    // Row-update form with beta 1: the diagonal's imaginary part is cleared
    // before the update, the off-diagonal elements are not multiplied.
    const M a = {z(0.0, 0.0), z(0.0, 0.0), z(0.0, 0.0)};  // every term skipped
    c = c0;
    f06zpc(0, 2, n, 1, 1.0, a.data(), n, 1.0, c.data(), n);
    for (long i = 0; i < n; ++i)
        for (long j = i; j < n; ++j) {
            const Complex o = at(c0, n, i, j);
            EXPECT_EQ(at(c, n, i, j).re, o.re);
            EXPECT_EQ(at(c, n, i, j).im, i == j ? 0.0 : o.im);
        }
}

// In the row-update form a zero A(l,i) keeps row l out of row i, even when
// it holds infinities and NaNs; the rank-2k kinds need B(l,i) zero as well.
TEST(ComplexRankUpdates, ZeroSkipsKeepBadRowsOut) {
    const int n = 2, k = 2;
    // Row 0 of A: zero in column 0, NaN in column 1; row 1 finite.
    const M a = {z(0.0, -0.0), z(kNaN, kInf), z(1.0, 2.0), z(0.5, -1.0)};
    const M bz = {z(0.0, 0.0), z(kInf, 0.0), z(2.0, 0.0), z(1.0, 1.0)};
    const M bnz = {z(1.0, 0.0), z(kInf, 0.0), z(2.0, 0.0), z(1.0, 1.0)};
    for (const Kind kind : {kHerk, kHer2k, kSyrk, kSyr2k}) {
        M c(n * n, z(0, 0));
        const int trans = hermitian(kind) ? 2 : 1;
        // Upper triangle: C(0,1) would take A(0,1) (and B(0,1)) from row 0.
        call(kind, 0, trans, n, k, z(1, 0), a, n, bz, n, z(0, 0), c, n);
        EXPECT_FALSE(std::isnan(c[1].re) || std::isnan(c[1].im)) << kKindName[kind];
        if (two(kind)) {
            call(kind, 0, trans, n, k, z(1, 0), a, n, bnz, n, z(0, 0), c, n);
            EXPECT_TRUE(std::isnan(c[1].re) || std::isnan(c[1].im)) << kKindName[kind];
        }
    }
}

// ---- Complex symmetric product ----

Complex sym(const M &a, int tda, bool upper, long r, long c) {
    const bool stored = upper ? c >= r : c <= r;
    return stored ? at(a, tda, r, c) : at(a, tda, c, r);
}

M symm_oracle(bool left, bool upper, int m, int n, Complex alpha, const M &a, int tda, const M &b,
              int tdb, Complex beta, M c, int tdc) {
    const M c0 = c;
    for (long i = 0; i < m; ++i)
        for (long j = 0; j < n; ++j) {
            Complex v;
            if (left) {
                v = mul(mul(at(a, tda, i, i), alpha), at(b, tdb, i, j));
                if (!is0(beta)) v = add(v, mul(beta, at(c0, tdc, i, j)));
                const long c0l = upper ? 0 : i + 1, c1l = upper ? i : m;
                const long r0l = upper ? i + 1 : 0, r1l = upper ? m : i;
                for (long l = c0l; l < c1l; ++l) v = add(v, mul(mul(alpha, at(a, tda, l, i)), at(b, tdb, l, j)));
                for (long l = r0l; l < r1l; ++l) v = add(v, mul(mul(alpha, at(a, tda, i, l)), at(b, tdb, l, j)));
            } else {
                const Complex t1 = mul(alpha, at(b, tdb, i, j));
                Complex t2 = z(0, 0);
                const long l0 = upper ? j + 1 : 0, l1 = upper ? n : j;
                for (long l = l0; l < l1; ++l) t2 = add(t2, mul(at(b, tdb, i, l), at(a, tda, j, l)));
                v = add(mul(t1, at(a, tda, j, j)), mul(t2, alpha));
                if (!is0(beta)) v = add(v, mul(beta, at(c0, tdc, i, j)));
                if (upper) {
                    for (long q = j - 1; q >= 0; --q) v = add(v, mul(mul(alpha, at(b, tdb, i, q)), at(a, tda, q, j)));
                } else {
                    for (long q = j + 1; q < n; ++q) v = add(v, mul(mul(alpha, at(b, tdb, i, q)), at(a, tda, q, j)));
                }
            }
            at(c, tdc, i, j) = v;
        }
    return c;
}

TEST(F06ztc, BothSidesAndTrianglesMatchTheOraclesAndNeverReadTheOtherTriangle) {
    std::mt19937_64 gen(47);
    for (int side = 0; side < 2; ++side)
        for (int uplo = 0; uplo < 2; ++uplo)
            for (const Complex beta : {z(0, 0), z(1, 0), z(-0.3, 0.6)}) {
                const bool left = side == 0, upper = uplo == 0;
                const int m = 4, n = 6, order = left ? m : n, tda = order + 2, tdb = n, tdc = n + 1;
                M a = random_matrix(order, order, tda, gen);
                for (int r = 0; r < order; ++r)
                    for (int q = 0; q < order; ++q)
                        if (upper ? q < r : q > r) at(a, tda, r, q) = z(kNaN, kNaN);
                const M b = random_matrix(m, n, tdb, gen);
                // With beta zero C holds NaNs, which must not reach the result.
                const M c0 = is0(beta) ? M(static_cast<std::size_t>(m) * tdc, z(kNaN, kNaN))
                                       : random_matrix(m, n, tdc, gen);
                const Complex alpha = z(1.1, 0.4);
                M c = c0;
                f06ztc(side, uplo, m, n, alpha, a.data(), tda, b.data(), tdb, beta, c.data(), tdc);
                const std::string where = std::to_string(side) + std::to_string(uplo);
                EXPECT_TRUE(same_bits(c, symm_oracle(left, upper, m, n, alpha, a, tda, b, tdb, beta, c0, tdc)))
                    << where;
                std::vector<LZ> want(static_cast<std::size_t>(m) * n);
                for (int i = 0; i < m; ++i)
                    for (int j = 0; j < n; ++j) {
                        LZ s;
                        for (int l = 0; l < order; ++l)
                            s = s + (left ? lz(sym(a, tda, upper, i, l)) * lz(at(b, tdb, l, j))
                                          : lz(at(b, tdb, i, l)) * lz(sym(a, tda, upper, l, j)));
                        want[static_cast<std::size_t>(i) * n + j] =
                            lz(alpha) * s + (is0(beta) ? LZ{} : lz(beta) * lz(at(c0, tdc, i, j)));
                    }
                EXPECT_TRUE(near(c, tdc, want, m, n, 8.0)) << where;
            }
}

}  // namespace
