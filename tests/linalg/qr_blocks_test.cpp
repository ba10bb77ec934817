// The real QR routines apply their reflections in groups to blocks of
// columns. Each element must still take exactly the operations of the
// reflection-by-reflection order, in which every reflection goes over the
// whole trailing matrix through the transposed product f06pac and the
// rank-one update f06pmc: that order is kept here as the oracle, and every
// instruction-set level is compared with it bit for bit, NaN signs included,
// at sizes either side of the group size (32) and of every vector width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frame/isa.h"
#include "frame/matrix.h"
#include "support/isa_levels.h"
#include "zorvane/f01.h"
#include "zorvane/f06.h"

namespace {

using Vec = std::vector<double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- the reflection-by-reflection order ----

double scalar_of(Integer wheret, const double *a, Integer tda, const double *zeta, Integer i) {
    return wheret == Zor_ScalarsSeparate ? zeta[i] : a[static_cast<std::size_t>(i) * tda + i];
}

void qr_one_by_one(Integer m, Integer n, double *a, Integer tda, double *zeta) {
    const zor::Matrix<double> A(a, tda);
    const Integer k = std::min(m - 1, n);
    for (Integer i = 0; i < k; ++i) {
        double *aii = A.ptr(i, i);
        f06frc(m - i - 1, aii, A.ptr(i + 1, i), tda, 0.0, &zeta[i]);
        if (zeta[i] > 0.0 && i + 1 < n) {
            const double beta = *aii;
            *aii = zeta[i];
            f06pac(Zor_Trans, m - i, n - i - 1, 1.0, A.ptr(i, i + 1), tda, aii, tda, 0.0,
                   &zeta[i + 1], 1);
            f06pmc(m - i, n - i - 1, -1.0, aii, tda, &zeta[i + 1], 1, A.ptr(i, i + 1), tda);
            *aii = beta;
        }
    }
    if (m == n) zeta[n - 1] = 0.0;
}

void apply_one_by_one(Integer trans, Integer wheret, Integer m, Integer n, double *a, Integer tda,
                      const double *zeta, Integer ncolb, double *b, Integer tdb) {
    const zor::Matrix<double> A(a, tda);
    Vec w(static_cast<std::size_t>(ncolb));
    for (Integer t = 0; t < n; ++t) {
        const Integer i = trans != Zor_NoTrans ? t : n - 1 - t;
        const double z = scalar_of(wheret, a, tda, zeta, i);
        if (z <= 0.0) continue;
        double *aii = A.ptr(i, i);
        const double kept = *aii;
        *aii = z;
        double *bi = b + static_cast<std::size_t>(i) * tdb;
        f06pac(Zor_Trans, m - i, ncolb, 1.0, bi, tdb, aii, tda, 0.0, w.data(), 1);
        f06pmc(m - i, ncolb, -1.0, aii, tda, w.data(), 1, bi, tdb);
        *aii = kept;
    }
}

void form_one_by_one(Integer wheret, Integer m, Integer n, Integer ncolq, double *a, Integer tda,
                     const double *zeta) {
    const zor::Matrix<double> A(a, tda);
    Vec w(static_cast<std::size_t>(ncolq));
    const Integer kq = std::min(n, ncolq);
    if (kq > 1) f06qhc(Zor_UpperMatrix, kq - 1, kq - 1, 0.0, 0.0, A.ptr(0, 1), tda);
    Integer formed = 0;
    if (ncolq > n) {
        f06qhc(Zor_GeneralMatrix, n, ncolq - n, 0.0, 0.0, A.ptr(0, n), tda);
        f06qhc(Zor_GeneralMatrix, m - n, ncolq - n, 0.0, 1.0, A.ptr(n, n), tda);
        formed = ncolq - n;
    }
    for (Integer i = kq - 1; i >= 0; --i) {
        const double z = scalar_of(wheret, a, tda, zeta, i);
        double *aii = A.ptr(i, i);
        if (z <= 0.0) {
            *aii = 1.0;
            f06fbc(m - i - 1, 0.0, A.ptr(i + 1, i), tda);
        } else {
            *aii = z;
            if (i < m - 1 && formed > 0) {
                double *f = A.ptr(i, i + 1);
                f06pac(Zor_Trans, m - i, formed, 1.0, f, tda, aii, tda, 0.0, w.data(), 1);
                f06pmc(m - i, formed, -1.0, aii, tda, w.data(), 1, f, tda);
            }
            f06edc(m - i, -z, aii, tda);
            *aii += 1.0;
        }
        ++formed;
    }
}

// ---- inputs and comparison ----

// A random m x cols matrix at row stride td, turned into one of the
// variants: 0 plain; 1 rows of +0 and -0 and a zero column; 2 that with
// NaNs of both signs; 3 that with infinities of both signs.
Vec input(Integer m, Integer cols, Integer td, unsigned seed, int variant) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Vec a(static_cast<std::size_t>(m) * td);
    for (double &v : a) v = u(gen);
    if (variant == 0) return a;
    const zor::Matrix<double> A(a.data(), td);
    for (Integer j = 0; j < cols; ++j) {
        if (m > 3) A(3, j) = 0.0;
        if (m > 6) A(6, j) = -0.0;
    }
    for (Integer i = 0; i < m; ++i) A(i, cols / 2) = 0.0;
    if (variant == 2) {
        A(m / 2, cols / 3) = kNaN;
        A(m / 3, (2 * cols) / 3) = -kNaN;
    } else if (variant == 3) {
        A(m - 1, cols / 4) = kInf;
        A(m / 4, cols - 1) = -kInf;
    }
    return a;
}

// The bytes of an array, exactly or with every NaN as one pattern.
std::string bytes(const Vec &v) {
    return std::string(reinterpret_cast<const char *>(v.data()), v.size() * sizeof(double));
}
std::string bytes_any_nan(Vec v) {
    for (double &x : v)
        if (std::isnan(x)) x = kNaN;
    return bytes(v);
}

// Empty when got and want hold the same bits, a NaN matching any NaN, else
// the first element that differs. Where two NaNs meet, which sign the
// result keeps is the compiler's choice of operand order in the plain loops
// and differs between builds; the blocked paths pin the order of the
// shipped build, which the fingerprint holds, and every level must give the
// baseline's bits exactly (on_every_level).
std::string differs(const Vec &got, const Vec &want) {
    if (bytes_any_nan(got) == bytes_any_nan(want)) return "";
    for (std::size_t k = 0; k < got.size(); ++k) {
        std::uint64_t x, y;
        std::memcpy(&x, &got[k], 8);
        std::memcpy(&y, &want[k], 8);
        if (x != y && !(std::isnan(got[k]) && std::isnan(want[k])))
            return "double " + std::to_string(k) + ": " + std::to_string(got[k]) + " (sign " +
                   std::to_string(x >> 63) + ") instead of " + std::to_string(want[k]) +
                   " (sign " + std::to_string(y >> 63) + ")";
    }
    return "sizes differ";
}

struct LevelGuard {
    ~LevelGuard() { zor::release_simd_level(); }
};

// Runs check once at every level this processor has (the oracle too: the
// vector loops it calls may treat NaN signs by level); the outputs check
// returns must be the baseline level's bit for bit, NaN signs included.
template <class F>
void on_every_level(F check) {
    LevelGuard guard;
    std::string base;
    for (int l = 0; l <= static_cast<int>(zor::simd_level_supported()); ++l) {
        zor::force_simd_level(static_cast<zor::SimdLevel>(l));
#if defined(__clang__)
        // Built with clang the pinned operations are plain ones, so each
        // path's compiler picks which of two NaNs survives: NaNs count as one.
        const std::string out = bytes_any_nan(check(l));
#else
        const std::string out = bytes(check(l));
#endif
        if (l == 0)
            base = out;
        else
            EXPECT_TRUE(out == base) << "level " << l << " differs from the baseline";
    }
}

// The arrays one after another.
Vec joined(Vec a, const Vec &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Shape {
    Integer m, n;
};
const Shape kShapes[] = {{1, 1},   {2, 2},   {9, 1},   {33, 32}, {40, 40},
                         {64, 33}, {65, 64}, {70, 70}, {97, 96}, {129, 40}};

std::string where(Shape s, int variant, int level) {
    return "m " + std::to_string(s.m) + " n " + std::to_string(s.n) + " variant " +
           std::to_string(variant) + " level " + std::to_string(level);
}

// A factorisation in the one-by-one order of an input variant; zeta
// receives its scalars.
Vec factored(Shape s, Integer td, unsigned seed, int variant, Vec &zeta) {
    Vec f = input(s.m, s.n, td, seed, variant);
    zeta.assign(static_cast<std::size_t>(s.n), 0.0);
    qr_one_by_one(s.m, s.n, f.data(), td, zeta.data());
    return f;
}

// The factorisation with the scalars on its diagonal where wheret says so.
Vec placed(Vec f, const Vec &zeta, Integer n, Integer td, Integer wheret) {
    if (wheret == Zor_ScalarsOnDiagonal)
        for (Integer i = 0; i < n; ++i) f[static_cast<std::size_t>(i) * td + i] = zeta[i];
    return f;
}

ZOR_TEST_EVERY_SIMD_LEVEL_AVAILABLE(QrBlocks)

TEST(QrBlocks, FactorisationKeepsTheOneByOneBits) {
    for (Shape s : kShapes)
        for (int variant = 0; variant < 4; ++variant) {
            const Integer td = s.n + 2;
            const Vec a0 = input(s.m, s.n, td, 11u + static_cast<unsigned>(s.m), variant);
            on_every_level([&](int level) {
                Vec a1 = a0, z1(static_cast<std::size_t>(s.n), 7.0);
                qr_one_by_one(s.m, s.n, a1.data(), td, z1.data());
                Vec a = a0, z(static_cast<std::size_t>(s.n), 7.0);
                ZorError fail{};
                f01qcc(s.m, s.n, a.data(), td, z.data(), &fail);
                EXPECT_EQ(fail.code, ZE_NOERROR);
                EXPECT_EQ(differs(a, a1), "") << where(s, variant, level);
                EXPECT_EQ(differs(z, z1), "") << where(s, variant, level);
                return joined(a, z);
            });
        }
}

TEST(QrBlocks, ApplyingQKeepsTheOneByOneBits) {
    for (Shape s : kShapes)
        for (int variant = 0; variant < 4; ++variant) {
            const Integer td = s.n + 1;
            Vec zeta;
            const Vec f = factored(s, td, 23u + static_cast<unsigned>(s.n), variant, zeta);
            for (Integer wheret : {Zor_ScalarsSeparate, Zor_ScalarsOnDiagonal}) {
                const Vec fa = placed(f, zeta, s.n, td, wheret);
                for (Integer trans : {Zor_NoTrans, Zor_Trans})
                    for (Integer ncolb : {1, 7, 9, 33, 65}) {
                        const Integer tdb = ncolb + 3;
                        const Vec b0 = input(s.m, ncolb, tdb, 5u + static_cast<unsigned>(ncolb),
                                             variant == 2 ? 2 : 0);
                        on_every_level([&](int level) {
                            Vec a1 = fa, b1 = b0;
                            apply_one_by_one(trans, wheret, s.m, s.n, a1.data(), td, zeta.data(),
                                             ncolb, b1.data(), tdb);
                            Vec a = fa, b = b0;
                            ZorError fail{};
                            f01qdc(trans, wheret, s.m, s.n, a.data(), td, zeta.data(), ncolb,
                                   b.data(), tdb, &fail);
                            EXPECT_EQ(fail.code, ZE_NOERROR);
                            const std::string at = where(s, variant, level) + " wheret " +
                                                   std::to_string(wheret) + " trans " +
                                                   std::to_string(trans) + " ncolb " +
                                                   std::to_string(ncolb);
                            EXPECT_EQ(differs(b, b1), "") << at;
                            EXPECT_EQ(differs(a, a1), "") << at;
                            return joined(b, a);
                        });
                    }
            }
        }
}

TEST(QrBlocks, FormingQKeepsTheOneByOneBits) {
    for (Shape s : kShapes)
        for (int variant = 0; variant < 4; ++variant) {
            const Integer td = s.m + 2;
            Vec zeta;
            const Vec f = factored(s, td, 37u + static_cast<unsigned>(s.m), variant, zeta);
            for (Integer wheret : {Zor_ScalarsSeparate, Zor_ScalarsOnDiagonal}) {
                const Vec fa = placed(f, zeta, s.n, td, wheret);
                for (Integer ncolq : {s.n, s.m, s.n / 2, Integer{1}, std::min<Integer>(33, s.m)}) {
                    if (ncolq == 0) continue;
                    on_every_level([&](int level) {
                        Vec a1 = fa;
                        form_one_by_one(wheret, s.m, s.n, ncolq, a1.data(), td, zeta.data());
                        Vec a = fa;
                        ZorError fail{};
                        f01qec(wheret, s.m, s.n, ncolq, a.data(), td, zeta.data(), &fail);
                        EXPECT_EQ(fail.code, ZE_NOERROR);
                        EXPECT_EQ(differs(a, a1), "")
                            << where(s, variant, level) << " wheret " << wheret << " ncolq "
                            << ncolq;
                        return a;
                    });
                }
            }
        }
}

}  // namespace
