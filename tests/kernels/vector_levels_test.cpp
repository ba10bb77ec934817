// The unit-stride vector loops and the left-side rotation sequences on every
// instruction-set level this machine runs, each forced in turn, against the
// baseline level bit for bit.
//
// The data hold signed zeros, infinities, values near the ends of the range
// and exact ties, but no NaN: where two NaNs meet, IEEE 754 leaves open
// whose sign the result takes, and the compilers of the levels choose
// differently. The right-side rotation sequences are the exception: their
// loops fix the operand order, so their cases hold NaNs of both signs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frame/isa.h"
#include "support/isa_levels.h"
#include "zorvane/f06.h"

namespace {

using V = std::vector<double>;
using CV = std::vector<Complex>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values in [-2, 2] with a share of exact zeros of both signs, ones, ties
// and extremes.
V data(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    V v(n);
    for (std::size_t i = 0; i < n; ++i) {
        switch (gen() % 24) {
            case 0: v[i] = 0.0; break;
            case 1: v[i] = -0.0; break;
            case 2: v[i] = 1.0; break;
            case 3: v[i] = i > 0 ? -v[i - 1] : 0.5; break;
            case 4: v[i] = 0x1.8p+1000; break;
            case 5: v[i] = -0x1p-1060; break;
            case 6: v[i] = seed % 3 == 0 ? kInf : 1.5; break;
            default: v[i] = u(gen);
        }
    }
    return v;
}

CV cdata(std::size_t n, std::uint64_t seed) {
    const V r = data(2 * n, seed);
    CV v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = Complex{r[2 * i], r[2 * i + 1]};
    return v;
}

// The output of one call as bytes.
template <class T>
std::string bytes_of(const std::vector<T> &v) {
    return std::string(reinterpret_cast<const char *>(v.data()), v.size() * sizeof(T));
}

// The same with every NaN part written as one quiet NaN.
std::string bytes_any_nan(CV v) {
    for (Complex &e : v) {
        if (std::isnan(e.re)) e.re = kNaN;
        if (std::isnan(e.im)) e.im = kNaN;
    }
    return bytes_of(v);
}

struct LevelGuard {
    ~LevelGuard() { zor::release_simd_level(); }
};

// Runs call at the baseline level and at every wider level this machine has,
// expecting the same bytes.
void expect_same_on_every_level(const std::string &what, const std::function<std::string()> &call) {
    LevelGuard guard;
    zor::force_simd_level(zor::SimdLevel::sse2);
    const std::string base = call();
    for (int l = 1; l <= static_cast<int>(zor::simd_level_supported()); ++l) {
        zor::force_simd_level(static_cast<zor::SimdLevel>(l));
        ASSERT_EQ(call(), base) << what << " on level " << l;
    }
}

const Integer kLengths[] = {1, 2, 7, 8, 9, 16, 31, 64, 257};

TEST(VectorLevels, RealLoopsMatchTheBaseline) {
    for (Integer n : kLengths)
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            const std::string at = " n " + std::to_string(n) + " seed " + std::to_string(seed);
            const V x0 = data(n, seed), y0 = data(n, seed + 10);
            expect_same_on_every_level("f06ecc" + at, [&] {
                V y = y0;
                f06ecc(n, -0.75, x0.data(), 1, y.data(), 1);
                return bytes_of(y);
            });
            expect_same_on_every_level("f06edc" + at, [&] {
                V x = x0;
                f06edc(n, 1.25, x.data(), 1);
                return bytes_of(x);
            });
            expect_same_on_every_level("f06fdc" + at, [&] {
                V y = y0;
                f06fdc(n, -3.0, x0.data(), 1, y.data(), 1);
                return bytes_of(y);
            });
            expect_same_on_every_level("f06fcc" + at, [&] {
                V x = x0;
                f06fcc(n, y0.data(), 1, x.data(), 1);
                return bytes_of(x);
            });
            expect_same_on_every_level("f06fgc" + at, [&] {
                V x = x0;
                f06fgc(n, x.data(), 1);
                return bytes_of(x);
            });
            expect_same_on_every_level("f06egc" + at, [&] {
                V x = x0, y = y0;
                f06egc(n, x.data(), 1, y.data(), 1);
                return bytes_of(x) + bytes_of(y);
            });
            expect_same_on_every_level("f06epc" + at, [&] {
                V x = x0, y = y0;
                f06epc(n, x.data(), 1, y.data(), 1, 0.6, -0.8);
                return bytes_of(x) + bytes_of(y);
            });
            expect_same_on_every_level("f06fjc f06ejc" + at, [&] {
                double scale = 0.5, sumsq = 1.0;
                f06fjc(n, x0.data(), 1, &scale, &sumsq);
                return bytes_of(V{scale, sumsq, f06ejc(n, x0.data(), 1)});
            });
            expect_same_on_every_level("f06jlc" + at, [&] {
                const Integer k = f06jlc(n, x0.data(), 1);
                return std::string(reinterpret_cast<const char *>(&k), sizeof k);
            });
            // The row steps of the left solves that take the nearest rows
            // first (the loops, not the blocked form): five rows of n.
            const V t = data(25, seed + 20), b0 = data(5 * n, seed + 30);
            for (Integer uplo : {Zor_Upper, Zor_Lower})
                expect_same_on_every_level("f06yjc" + at, [&] {
                    V b = b0;
                    f06yjc(Zor_LeftSide, uplo, Zor_NoTrans, Zor_NonUnitDiag, 5, n, -1.5, t.data(), 5,
                           b.data(), n);
                    return bytes_of(b);
                });
            // The row steps of the left-side triangular product in its loops
            // (too few rows for its blocked form), both row orders.
            for (Integer uplo : {Zor_Upper, Zor_Lower})
                expect_same_on_every_level("f06yfc" + at, [&] {
                    V b = b0;
                    f06yfc(Zor_LeftSide, uplo, Zor_NoTrans, Zor_NonUnitDiag, 5, n, 0.75, t.data(), 5,
                           b.data(), n);
                    return bytes_of(b);
                });
        }
}

TEST(VectorLevels, ComplexLoopsMatchTheBaseline) {
    for (Integer n : kLengths)
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            const std::string at = " n " + std::to_string(n) + " seed " + std::to_string(seed);
            const CV x0 = cdata(n, seed), y0 = cdata(n, seed + 10);
            expect_same_on_every_level("f06gcc" + at, [&] {
                CV y = y0;
                f06gcc(n, Complex{0.5, -1.25}, x0.data(), 1, y.data(), 1);
                return bytes_of(y);
            });
            expect_same_on_every_level("f06gdc" + at, [&] {
                CV x = x0;
                f06gdc(n, Complex{-0.75, 2.0}, x.data(), 1);
                return bytes_of(x);
            });
            expect_same_on_every_level("f06jdc" + at, [&] {
                CV x = x0;
                f06jdc(n, -1.5, x.data(), 1);
                return bytes_of(x);
            });
            // The complex row step of the solves: left side with five rows
            // (the row loops, below the strips' size), right side untransposed
            // with the row of A as x; then once more with a NaN in B. Chains of
            // these steps make NaNs from infinities that then meet other NaNs,
            // so every NaN is read as one pattern here (the sign of a NaN made
            // from two is left open); every other bit must match.
            const CV t = cdata(25, seed + 20), b0 = cdata(5 * n, seed + 30);
            for (const bool with_nan : {false, true}) {
                CV bn = b0;
                if (with_nan) bn[static_cast<std::size_t>(n) + n / 2] = Complex{kNaN, -0.5};
                for (Integer uplo : {Zor_Upper, Zor_Lower}) {
                    expect_same_on_every_level("f06zjc left" + at, [&] {
                        CV b = bn;
                        f06zjc(Zor_LeftSide, uplo, Zor_NoTrans, Zor_NonUnitDiag, 5, n,
                               Complex{-1.5, 0.25}, t.data(), 5, b.data(), n);
                        return bytes_any_nan(b);
                    });
                    const CV ar = cdata(static_cast<std::size_t>(n) * n, seed + 40);
                    expect_same_on_every_level("f06zjc right" + at, [&] {
                        CV b = bn;
                        f06zjc(Zor_RightSide, uplo, Zor_NoTrans, Zor_UnitDiag, 5, n,
                               Complex{1.0, 0.0}, ar.data(), n, b.data(), n);
                        return bytes_any_nan(b);
                    });
                }
            }
        }
}

// The left-side rotation sequences run their columns in blocks of up to 128
// lanes: widths below, at and beyond one block, every pivot and direction.
TEST(VectorLevels, RotationSequencesMatchTheBaseline) {
    for (Integer n : {1, 5, 128, 150})
        for (Integer pivot = 0; pivot < 3; ++pivot)
            for (Integer direct = 0; direct < 2; ++direct) {
                const Integer m = 9;
                const V a0 = data(static_cast<std::size_t>(m) * n, 7 + n);
                const V c = data(m, 3), s = data(m, 4);
                expect_same_on_every_level(
                    "f06qxc n " + std::to_string(n) + " pivot " + std::to_string(pivot) +
                        " direct " + std::to_string(direct),
                    [&] {
                        V a = a0;
                        f06qxc(Zor_LeftSide, pivot, direct, m, n, 2, m, c.data(), s.data(),
                               a.data(), n);
                        return bytes_of(a);
                    });
            }
}

// A rotation sequence by its definition: from the left, column by column,
// from the right, row by row; rotation after rotation in the order of
// direct, in its plane (p, q) as (x_p, x_q) := (c*x_p + s*x_q, c*x_q - s*x_p).
// From the right a rotation (1, 0) is skipped.
void sequence_by_definition(Integer side, Integer pivot, Integer direct, Integer m, Integer n,
                            Integer k1, Integer k2, const V &c, const V &s, V &a, Integer tda) {
    const bool left = side == Zor_LeftSide;
    for (Integer i = 0; i < (left ? n : m); ++i) {
        // Element j (1-based) of the column or row i.
        const auto at = [&](Integer j) -> double & {
            return left ? a[static_cast<std::size_t>(j - 1) * tda + i]
                        : a[static_cast<std::size_t>(i) * tda + j - 1];
        };
        for (Integer t = 0; t < k2 - k1; ++t) {
            const Integer k = direct == Zor_Forward ? k1 + t : k2 - 1 - t;
            const double ck = c[k - 1], sk = s[k - 1];
            if (!left && ck == 1.0 && sk == 0.0) continue;
            const Integer p = pivot == Zor_TopPivot ? k1 : k;
            const Integer q = pivot == Zor_BottomPivot ? k2 : k + 1;
            const double x = at(p), y = at(q);
            at(p) = ck * x + sk * y;
            at(q) = ck * y - sk * x;
        }
    }
}

// The bytes of a real array with every NaN written as one quiet NaN.
std::string real_bytes_any_nan(V v) {
    for (double &e : v)
        if (std::isnan(e)) e = kNaN;
    return bytes_of(v);
}

// The right-side sequences take whole vectors of rows through tiles of
// columns, in blocks of four vectors and then single vectors, the rows left
// over and the sequence in chunks of 64 rotations; the left side takes
// blocks of up to 128 columns, full vectors and then single columns: row
// and column counts and rotation ranges around every such edge, every
// pivot and direction, identity rotations, NaNs of both signs and
// infinities in the rotations and the matrix; the complex form with real
// rotations (f06vxc) on the real and imaginary parts alike. Every level
// gives the values of the definition, and from the right the baseline's
// bytes, NaN signs included (the tiles fix the operand order of every
// product and sum).
// Built with clang the pinned operations are plain ones, so each level's
// compiler picks which of two NaNs survives: there NaNs count as one.
#if defined(__clang__)
constexpr bool kClang = true;
#else
constexpr bool kClang = false;
#endif

TEST(VectorLevels, RotationSequencesMatchTheDefinition) {
    for (Integer side = 0; side < 2; ++side)
        for (Integer m : {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 65, 97})
            for (Integer n : {2, 3, 9, 64, 65, 66, 67, 130, 200}) {
                const Integer td = n + 2, lim = side == Zor_LeftSide ? m : n;
                V a0 = data(static_cast<std::size_t>(m) * td, 11 + m + n);
                for (std::size_t i = 3; i < a0.size(); i += 101) a0[i] = i % 2 ? kNaN : -kNaN;
                V im0 = data(a0.size(), 17 + m + n);
                for (std::size_t i = 5; i < im0.size(); i += 89) im0[i] = i % 2 ? -kNaN : kNaN;
                V c = data(lim, 5 + lim), s = data(lim, 6 + lim);
                for (Integer k = 0; k < lim; k += 5) {
                    c[k] = 1.0;
                    s[k] = 0.0;
                }
                if (lim > 8) {
                    c[lim / 3] = -kNaN;
                    s[lim / 2] = kNaN;
                    c[(2 * lim) / 3] = -kInf;
                    s[(2 * lim) / 3] = -kNaN;
                }
                const Integer ranges[][2] = {{1, lim}, {2, lim - 1}, {3, lim / 2 + 2}};
                for (const auto &r : ranges) {
                    const Integer k1 = r[0], k2 = r[1] < lim ? r[1] : lim;
                    if (k2 <= k1) continue;
                    for (Integer pivot = 0; pivot < 3; ++pivot)
                        for (Integer direct = 0; direct < 2; ++direct) {
                            const std::string what =
                                "f06qxc side " + std::to_string(side) + " m " +
                                std::to_string(m) + " n " + std::to_string(n) + " k " +
                                std::to_string(k1) + ".." + std::to_string(k2) + " pivot " +
                                std::to_string(pivot) + " direct " + std::to_string(direct);
                            V want = a0;
                            sequence_by_definition(side, pivot, direct, m, n, k1, k2, c, s, want,
                                                   td);
                            expect_same_on_every_level(what, [&] {
                                V a = a0;
                                f06qxc(side, pivot, direct, m, n, k1, k2, c.data(), s.data(),
                                       a.data(), td);
                                EXPECT_EQ(real_bytes_any_nan(a), real_bytes_any_nan(want)) << what;
                                // From the left the levels' loops were built with
                                // different operand orders: NaN signs may differ.
                                return side == Zor_LeftSide || kClang ? real_bytes_any_nan(a) : bytes_of(a);
                            });
                            // f06vxc: the same rotations on the real parts a0 and
                            // the imaginary parts im0; one loop for every level
                            // from the left, the tiles from the right, so the
                            // bytes agree on both sides.
                            V want_im = im0;
                            sequence_by_definition(side, pivot, direct, m, n, k1, k2, c, s,
                                                   want_im, td);
                            expect_same_on_every_level("f06vxc: " + what, [&] {
                                CV z(a0.size());
                                for (std::size_t i = 0; i < z.size(); ++i) z[i] = Complex{a0[i], im0[i]};
                                f06vxc(side, pivot, direct, m, n, k1, k2, c.data(), s.data(),
                                       z.data(), td);
                                V re(z.size()), im(z.size());
                                for (std::size_t i = 0; i < z.size(); ++i) {
                                    re[i] = z[i].re;
                                    im[i] = z[i].im;
                                }
                                EXPECT_EQ(real_bytes_any_nan(re), real_bytes_any_nan(want))
                                    << "f06vxc real parts: " << what;
                                EXPECT_EQ(real_bytes_any_nan(im), real_bytes_any_nan(want_im))
                                    << "f06vxc imaginary parts: " << what;
                                return kClang ? bytes_any_nan(z) : bytes_of(z);
                            });
                        }
                }
            }
}

}  // namespace

ZOR_TEST_EVERY_SIMD_LEVEL_AVAILABLE(KernelLevels)
