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

#include "frame/complex.h"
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

// The bytes of an array; built with clang, whose order of commutative
// operands in the plain loops is its own, every NaN counts as one pattern.
std::string bytes(Vec v) {
#if defined(__clang__)
    for (double &x : v)
        if (std::isnan(x)) x = kNaN;
#endif
    return std::string(reinterpret_cast<const char *>(v.data()), v.size() * sizeof(double));
}

// Empty when got and want hold the same bits (built with clang: every NaN
// as one pattern), else the first element that differs.
std::string differs(const Vec &got, const Vec &want) {
    if (bytes(got) == bytes(want)) return "";
    for (std::size_t k = 0; k < got.size(); ++k) {
        std::uint64_t x, y;
        std::memcpy(&x, &got[k], 8);
        std::memcpy(&y, &want[k], 8);
        if (x != y)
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
// vector loops it calls may treat NaN signs by level).
template <class F>
void on_every_level(F check) {
    LevelGuard guard;
    for (int l = 0; l <= static_cast<int>(zor::simd_level_supported()); ++l) {
        zor::force_simd_level(static_cast<zor::SimdLevel>(l));
        check(l);
    }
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
                ASSERT_EQ(fail.code, ZE_NOERROR);
                EXPECT_EQ(differs(a, a1), "") << where(s, variant, level);
                EXPECT_EQ(differs(z, z1), "") << where(s, variant, level);
            });
        }
}

TEST(QrBlocks, ApplyingQKeepsTheOneByOneBits) {
    for (Shape s : kShapes)
        for (int variant = 0; variant < 4; ++variant) {
            const Integer td = s.n + 1;
            Vec f = input(s.m, s.n, td, 23u + static_cast<unsigned>(s.n), variant);
            Vec zeta(static_cast<std::size_t>(s.n));
            qr_one_by_one(s.m, s.n, f.data(), td, zeta.data());
            for (Integer wheret : {Zor_ScalarsSeparate, Zor_ScalarsOnDiagonal}) {
                Vec fa = f;
                if (wheret == Zor_ScalarsOnDiagonal)
                    for (Integer i = 0; i < s.n; ++i) fa[static_cast<std::size_t>(i) * td + i] = zeta[i];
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
                            ASSERT_EQ(fail.code, ZE_NOERROR);
                            const std::string at = where(s, variant, level) + " wheret " +
                                                   std::to_string(wheret) + " trans " +
                                                   std::to_string(trans) + " ncolb " +
                                                   std::to_string(ncolb);
                            EXPECT_EQ(differs(b, b1), "") << at;
                            EXPECT_EQ(differs(a, a1), "") << at;
                        });
                    }
            }
        }
}

TEST(QrBlocks, FormingQKeepsTheOneByOneBits) {
    for (Shape s : kShapes)
        for (int variant = 0; variant < 4; ++variant) {
            const Integer td = s.m + 2;
            Vec f = input(s.m, s.n, td, 37u + static_cast<unsigned>(s.m), variant);
            Vec zeta(static_cast<std::size_t>(s.n));
            qr_one_by_one(s.m, s.n, f.data(), td, zeta.data());
            for (Integer wheret : {Zor_ScalarsSeparate, Zor_ScalarsOnDiagonal}) {
                Vec fa = f;
                if (wheret == Zor_ScalarsOnDiagonal)
                    for (Integer i = 0; i < s.n; ++i) fa[static_cast<std::size_t>(i) * td + i] = zeta[i];
                for (Integer ncolq : {s.n, s.m, s.n / 2, Integer{1}, std::min<Integer>(33, s.m)}) {
                    if (ncolq == 0) continue;
                    on_every_level([&](int level) {
                        Vec a1 = fa;
                        form_one_by_one(wheret, s.m, s.n, ncolq, a1.data(), td, zeta.data());
                        Vec a = fa;
                        ZorError fail{};
                        f01qec(wheret, s.m, s.n, ncolq, a.data(), td, zeta.data(), &fail);
                        ASSERT_EQ(fail.code, ZE_NOERROR);
                        EXPECT_EQ(differs(a, a1), "")
                            << where(s, variant, level) << " wheret " << wheret << " ncolq "
                            << ncolq;
                    });
                }
            }
        }
}

// ---- the complex routines ----

namespace complex_case {

using CVec = std::vector<Complex>;
constexpr Complex kZero{0.0, 0.0};
constexpr Complex kOne{1.0, 0.0};

Complex scalar_at(Integer wheret, const Complex *a, Integer tda, const Complex *theta, Integer i) {
    return wheret == Zor_ScalarsSeparate ? theta[i] : a[static_cast<std::size_t>(i) * tda + i];
}
Complex gamma_of(Complex t) { return Complex{1.0, t.im}; }
Complex neg(Complex z) { return Complex{-z.re, -z.im}; }
Complex conj(Complex z) { return Complex{z.re, -z.im}; }

void qr_one_by_one(Integer m, Integer n, Complex *a, Integer tda, Complex *theta) {
    const zor::Matrix<Complex> A(a, tda);
    const Integer k = std::min(m - 1, n);
    for (Integer i = 0; i < k; ++i) {
        Complex *aii = A.ptr(i, i);
        f06hrc(m - i - 1, aii, A.ptr(i + 1, i), tda, 0.0, &theta[i]);
        const Complex t = theta[i];
        if (t.re > 0.0) {
            if (i + 1 < n) {
                const Complex beta = *aii;
                *aii = Complex{t.re, 0.0};
                Complex *block = A.ptr(i, i + 1);
                f06sac(Zor_ConjTrans, m - i, n - i - 1, kOne, block, tda, aii, tda, kZero,
                       &theta[i + 1], 1);
                f06snc(m - i, n - i - 1, neg(gamma_of(t)), aii, tda, &theta[i + 1], 1, block, tda);
                *aii = beta;
            }
        } else if (t.im != 0.0) {
            f06gdc(n - i - 1, t, A.ptr(i, i + 1), 1);
        }
    }
    if (m == n) f06hrc(0, A.ptr(n - 1, n - 1), nullptr, 1, 0.0, &theta[n - 1]);
}

void apply_one_by_one(Integer trans, Integer wheret, Integer m, Integer n, Complex *a,
                      Integer tda, const Complex *theta, Integer ncolb, Complex *b, Integer tdb) {
    const zor::Matrix<Complex> A(a, tda);
    CVec w(static_cast<std::size_t>(ncolb));
    const bool conjugated = trans == Zor_ConjTrans;
    for (Integer t = 0; t < n; ++t) {
        const Integer i = conjugated ? t : n - 1 - t;
        const Complex th = scalar_at(wheret, a, tda, theta, i);
        Complex *bi = b + static_cast<std::size_t>(i) * tdb;
        if (th.re <= 0.0) {
            if (th.im != 0.0) f06gdc(ncolb, conjugated ? th : conj(th), bi, 1);
            continue;
        }
        const Complex g = conjugated ? gamma_of(th) : conj(gamma_of(th));
        Complex *aii = A.ptr(i, i);
        const Complex kept = *aii;
        *aii = Complex{th.re, 0.0};
        f06sac(Zor_ConjTrans, m - i, ncolb, kOne, bi, tdb, aii, tda, kZero, w.data(), 1);
        f06snc(m - i, ncolb, neg(g), aii, tda, w.data(), 1, bi, tdb);
        *aii = kept;
    }
}

void form_one_by_one(Integer wheret, Integer m, Integer n, Integer ncolq, Complex *a, Integer tda,
                     const Complex *theta) {
    const zor::Matrix<Complex> A(a, tda);
    CVec w(static_cast<std::size_t>(ncolq));
    const Integer kq = std::min(n, ncolq);
    if (kq > 1) f06thc(Zor_UpperMatrix, kq - 1, kq - 1, kZero, kZero, A.ptr(0, 1), tda);
    Integer formed = 0;
    if (ncolq > n) {
        f06thc(Zor_GeneralMatrix, n, ncolq - n, kZero, kZero, A.ptr(0, n), tda);
        f06thc(Zor_GeneralMatrix, m - n, ncolq - n, kZero, kOne, A.ptr(n, n), tda);
        formed = ncolq - n;
    }
    for (Integer i = kq - 1; i >= 0; --i) {
        const Complex th = scalar_at(wheret, a, tda, theta, i);
        Complex *aii = A.ptr(i, i);
        if (th.re <= 0.0) {
            *aii = th.im != 0.0 ? conj(th) : kOne;
            f06hbc(m - i - 1, kZero, A.ptr(i + 1, i), tda);
        } else {
            const Complex gc = conj(gamma_of(th));
            *aii = Complex{th.re, 0.0};
            if (i + 1 < m && formed >= 1) {
                Complex *f = A.ptr(i, i + 1);
                f06sac(Zor_ConjTrans, m - i, formed, kOne, f, tda, aii, tda, kZero, w.data(), 1);
                f06snc(m - i, formed, neg(gc), aii, tda, w.data(), 1, f, tda);
            }
            f06gdc(m - i, Complex{gc.re * -th.re, gc.im * -th.re}, aii, tda);
            aii->re += 1.0;
        }
        ++formed;
    }
}

// The real inputs' variants, with imaginary parts of their own (NaNs and
// infinities in the real parts, a unit scalar made by a real column).
CVec input(Integer m, Integer cols, Integer td, unsigned seed, int variant) {
    const Vec re = ::input(m, cols, td, seed, variant);
    const Vec im = ::input(m, cols, td, seed + 1000, variant == 1 ? 1 : 0);
    CVec a(re.size());
    for (std::size_t k = 0; k < a.size(); ++k) a[k] = Complex{re[k], im[k]};
    if (variant == 1 && cols > 1 && m > 2) {
        // Column 1 real with nothing below its pivot after the first
        // reflection but a complex pivot: a unit scalar.
        const zor::Matrix<Complex> A(a.data(), td);
        for (Integer i = 0; i < m; ++i) A(i, 1) = Complex{0.0, 0.0};
        A(1, 1) = Complex{0.6, 0.8};
    }
    return a;
}

// Empty when got and want hold the same bits (built with clang: every NaN
// as one pattern), else the first element that differs.
std::string differs(const CVec &got, const CVec &want) {
    const Vec g(reinterpret_cast<const double *>(got.data()),
                reinterpret_cast<const double *>(got.data()) + 2 * got.size());
    const Vec w(reinterpret_cast<const double *>(want.data()),
                reinterpret_cast<const double *>(want.data()) + 2 * want.size());
    return ::differs(g, w);
}

}  // namespace complex_case

TEST(QrBlocks, ComplexFactorisationKeepsTheOneByOneBits) {
    using namespace complex_case;
    for (Shape s : kShapes)
        for (int variant = 0; variant < 4; ++variant) {
            const Integer td = s.n + 2;
            const CVec a0 = complex_case::input(s.m, s.n, td, 13u + static_cast<unsigned>(s.m), variant);
            on_every_level([&](int level) {
                CVec a1 = a0, t1(static_cast<std::size_t>(s.n), Complex{7.0, 7.0});
                complex_case::qr_one_by_one(s.m, s.n, a1.data(), td, t1.data());
                CVec a = a0, t(static_cast<std::size_t>(s.n), Complex{7.0, 7.0});
                ZorError fail{};
                f01rcc(s.m, s.n, a.data(), td, t.data(), &fail);
                ASSERT_EQ(fail.code, ZE_NOERROR);
                EXPECT_EQ(complex_case::differs(a, a1), "") << where(s, variant, level);
                EXPECT_EQ(complex_case::differs(t, t1), "") << where(s, variant, level);
            });
        }
}

TEST(QrBlocks, ComplexApplyingQKeepsTheOneByOneBits) {
    using namespace complex_case;
    for (Shape s : kShapes)
        for (int variant = 0; variant < 4; ++variant) {
            const Integer td = s.n + 1;
            CVec f = complex_case::input(s.m, s.n, td, 29u + static_cast<unsigned>(s.n), variant);
            CVec theta(static_cast<std::size_t>(s.n));
            complex_case::qr_one_by_one(s.m, s.n, f.data(), td, theta.data());
            for (Integer wheret : {Zor_ScalarsSeparate, Zor_ScalarsOnDiagonal}) {
                CVec fa = f;
                if (wheret == Zor_ScalarsOnDiagonal)
                    for (Integer i = 0; i < s.n; ++i) fa[static_cast<std::size_t>(i) * td + i] = theta[i];
                for (Integer trans : {Zor_NoTrans, Zor_ConjTrans})
                    for (Integer ncolb : {1, 9, 17, 40}) {
                        const Integer tdb = ncolb + 3;
                        const CVec b0 = complex_case::input(s.m, ncolb, tdb, 5u + static_cast<unsigned>(ncolb),
                                                            variant == 2 ? 2 : 0);
                        on_every_level([&](int level) {
                            CVec a1 = fa, b1 = b0;
                            complex_case::apply_one_by_one(trans, wheret, s.m, s.n, a1.data(), td,
                                                           theta.data(), ncolb, b1.data(), tdb);
                            CVec a = fa, b = b0;
                            ZorError fail{};
                            f01rdc(trans, wheret, s.m, s.n, a.data(), td, theta.data(), ncolb,
                                   b.data(), tdb, &fail);
                            ASSERT_EQ(fail.code, ZE_NOERROR);
                            const std::string at = where(s, variant, level) + " wheret " +
                                                   std::to_string(wheret) + " trans " +
                                                   std::to_string(trans) + " ncolb " +
                                                   std::to_string(ncolb);
                            EXPECT_EQ(complex_case::differs(b, b1), "") << at;
                            EXPECT_EQ(complex_case::differs(a, a1), "") << at;
                        });
                    }
            }
        }
}

TEST(QrBlocks, ComplexFormingQKeepsTheOneByOneBits) {
    using namespace complex_case;
    for (Shape s : kShapes)
        for (int variant = 0; variant < 4; ++variant) {
            const Integer td = s.m + 2;
            CVec f = complex_case::input(s.m, s.n, td, 41u + static_cast<unsigned>(s.m), variant);
            CVec theta(static_cast<std::size_t>(s.n));
            complex_case::qr_one_by_one(s.m, s.n, f.data(), td, theta.data());
            for (Integer wheret : {Zor_ScalarsSeparate, Zor_ScalarsOnDiagonal}) {
                CVec fa = f;
                if (wheret == Zor_ScalarsOnDiagonal)
                    for (Integer i = 0; i < s.n; ++i) fa[static_cast<std::size_t>(i) * td + i] = theta[i];
                for (Integer ncolq : {s.n, s.m, s.n / 2, std::min<Integer>(33, s.m)}) {
                    if (ncolq == 0) continue;
                    on_every_level([&](int level) {
                        CVec a1 = fa;
                        complex_case::form_one_by_one(wheret, s.m, s.n, ncolq, a1.data(), td,
                                                      theta.data());
                        CVec a = fa;
                        ZorError fail{};
                        f01rec(wheret, s.m, s.n, ncolq, a.data(), td, theta.data(), &fail);
                        ASSERT_EQ(fail.code, ZE_NOERROR);
                        EXPECT_EQ(complex_case::differs(a, a1), "")
                            << where(s, variant, level) << " wheret " << wheret << " ncolq "
                            << ncolq;
                    });
                }
            }
        }
}

}  // namespace
