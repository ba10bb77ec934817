// The tridiagonal reductions f01agc and f01ajc against the loops that
// define them (one symmetric product and one rank-2 update per step, then
// one transposed product and one rank-1 update per step of the formation of
// Q), kept here as the oracle: every output bit must agree, NaN signs and
// payloads included, on every instruction-set level, at orders around the
// row groups and column blocks of the fast passes, with NaNs and
// infinities of both signs, zero and subnormal rows, and with the work
// space refused.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frame/isa.h"
#include "frame/matrix.h"
#include "support/capture.h"
#include "zorvane.h"

namespace {

// The reflection of one step, d[0 .. i-1] already scaled and h their sum
// of squares: on return d holds u, e[i] = T(i, i-1), and the result is
// u^T u / 2.
double form_reflection(Integer i, double h, double scale, double d[], double e[]) {
    const double f = d[i - 1];
    double g = std::sqrt(h);
    if (f >= 0.0) g = -g;
    e[i] = g * scale;
    h = h - f * g;
    d[i - 1] = f - g;
    return h;
}

// e[0 .. i-1] := q = A_i u / h - (u^T p / 2h) u, then A_i := A_i - u q^T -
// q u^T on the lower triangle of the leading i x i block of m.
void update_block(Integer i, double h, const double d[], double e[], double m[], Integer tdm) {
    f06pcc(Zor_Lower, i, 1.0 / h, m, tdm, d, 1, 0.0, e, 1);
    double k = 0.0;
    for (Integer j = 0; j < i; ++j) k += e[j] * d[j];
    const double hh = k / (h + h);
    for (Integer j = 0; j < i; ++j) e[j] = e[j] - hh * d[j];
    f06prc(Zor_Lower, i, -1.0, d, 1, e, 1, m, tdm);
}


void plain_f01agc(Integer n, double a[], Integer tda, double d[], double e[],
                               double e2[]) {
    if (n < 1) return;
    const zor::Matrix<double> A(a, tda);
    // The last row goes to d; a copy of the diagonal takes its place and
    // moves up one row per step, so that a's diagonal is whole at the end.
    for (Integer j = 0; j < n; ++j) {
        d[j] = A(n - 1, j);
        A(n - 1, j) = A(j, j);
    }
    for (Integer i = n - 1; i >= 0; --i) {
        if (i == 0) {
            e2[0] = 0.0;
            e[0] = 0.0;
            break;
        }
        const double scale = std::fabs(d[f06jlc(i, d, 1) - 1]);
        if (!(scale > 0.0)) {
            for (Integer j = 0; j < i; ++j) {
                d[j] = A(i - 1, j);
                A(i - 1, j) = A(i, j);
                A(i, j) = 0.0;
            }
            e2[i] = 0.0;
            e[i] = 0.0;
            continue;
        }
        // A scale below 2^-1024 (a subnormal row) has no finite reciprocal:
        // such a row is divided by its scale instead.
        const double rscale = 1.0 / scale;
        if (std::isfinite(rscale)) {
            f06edc(i, rscale, d, 1);
        } else {
            for (Integer j = 0; j < i; ++j) d[j] = d[j] / scale;
        }
        // e2 may be e: its square is written first and then replaced by e[i].
        double h = f06eac(i, d, 1, d, 1);
        e2[i] = h * scale * scale;
        h = form_reflection(i, h, scale, d, e);
        update_block(i, h, d, e, a, tda);
        for (Integer j = 0; j < i; ++j) {
            const double f = d[j];
            d[j] = A(i - 1, j);
            A(i - 1, j) = A(i, j);
            A(i, j) = f * scale;
        }
    }
}

void plain_f01ajc(Integer n, const double a[], Integer tda, double d[], double e[],
                               double z[], Integer tdz) {
    if (n < 1) return;
    const double tol = x02amc();
    const zor::Matrix<double> Z(z, tdz);
    const zor::Matrix<const double> A(a, tda);
    for (Integer i = 0; i < n; ++i) {
        for (Integer j = i; j < n; ++j) Z(j, i) = A(j, i);
        d[i] = A(n - 1, i);
    }
    for (Integer i = n - 1; i >= 1; --i) {
        double scale = 0.0;
        if (i > 1) scale = std::fabs(d[f06jlc(i, d, 1) - 1]);
        double h = 0.0;
        if (i == 1 || !(scale > tol)) {
            // No reflection: the element next to the diagonal is T(i, i-1)
            // with its own sign.
            e[i] = d[i - 1];
            for (Integer j = 0; j < i; ++j) Z(j, i) = 0.0;
            for (Integer j = 0; j < i; ++j) {
                Z(i, j) = 0.0;
                d[j] = Z(i - 1, j);
            }
        } else {
            f06edc(i, 1.0 / scale, d, 1);
            h = form_reflection(i, f06eac(i, d, 1, d, 1), scale, d, e);
            // u is kept in column i above the diagonal for the accumulation.
            for (Integer j = 0; j < i; ++j) Z(j, i) = d[j];
            update_block(i, h, d, e, z, tdz);
            for (Integer j = 0; j < i; ++j) {
                d[j] = Z(i - 1, j);
                Z(i, j) = 0.0;
            }
        }
        d[i] = h;
    }
    // Q = P_(n-1) ... P_2 built up from the leading block outwards; the last
    // row keeps T's diagonal meanwhile, since d holds the values of h.
    for (Integer i = 1; i < n; ++i) {
        Z(n - 1, i - 1) = Z(i - 1, i - 1);
        Z(i - 1, i - 1) = 1.0;
        const double h = d[i];
        if (h != 0.0) {
            const double *w = z + i;
            f06pac(Zor_Trans, i, i, 1.0 / h, z, tdz, w, tdz, 0.0, d, 1);
            f06pmc(i, i, -1.0, w, tdz, d, 1, z, tdz);
        }
        for (Integer k = 0; k < i; ++k) Z(k, i) = 0.0;
    }
    for (Integer j = 0; j < n; ++j) {
        d[j] = Z(n - 1, j);
        Z(n - 1, j) = 0.0;
    }
    Z(n - 1, n - 1) = 1.0;
    e[0] = 0.0;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A symmetric n x n matrix at row stride td (padding random too), with
// specials placed by kind: 0 none, 1 NaNs of both signs and a payload, 2
// infinities of both signs, 3 a decoupled zero row and a subnormal row, 4
// NaNs in the last row, 5 a NaN in the first column of the last row (the
// first step's scale is NaN and the step is skipped).
std::vector<double> matrix(Integer n, Integer td, int kind, std::uint64_t seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> a(static_cast<std::size_t>(n) * td + 3);
    for (double &x : a) x = u(gen);
    const zor::Matrix<double> A(a.data(), td);
    const auto set = [&](Integer i, Integer j, double v) { A(i, j) = A(j, i) = v; };
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < i; ++j) A(j, i) = A(i, j);
    switch (kind) {
    case 1:
        set(n / 2, n / 3, kNaN);
        set(n - 1 > 0 ? n - 2 : 0, n / 4, -kNaN);
        set(n / 5, n > 3 ? 3 : 0, std::bit_cast<double>(std::uint64_t{0xfff0000000012345}));
        break;
    case 2:
        set(n / 3, n / 5, kInf);
        set(2 * n / 3, n / 2, -kInf);
        break;
    case 3:
        for (Integer j = 0; j < n; ++j) {
            if (j != n / 2) set(n / 2, j, 0.0);
            if (j != n / 3 && j != n / 2) set(n / 3, j, A(n / 3, j) * 1e-310);
        }
        break;
    case 4:
        set(n - 1, 0, -kNaN);
        if (n > 1) set(n - 1, n - 2, kNaN);
        break;
    case 5:
        if (n > 1) set(n - 1, 0, kNaN);
        break;
    default: break;
    }
    return a;
}

bool same_bits(const std::vector<double> &x, const std::vector<double> &y) {
#if defined(__clang__)
    // Built with clang the pinned operations are plain ones, so each path's
    // compiler picks which of two NaNs survives: NaNs count as one.
    if (x.size() != y.size()) return false;
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (std::isnan(x[k]) && std::isnan(y[k])) continue;
        if (std::memcmp(&x[k], &y[k], sizeof(double)) != 0) return false;
    }
    return true;
#else
    return x.size() == y.size() &&
           std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
#endif
}

struct LevelGuard {
    ~LevelGuard() { zor::release_simd_level(); }
};

// Around the row groups (8 rows, 16 on eight lanes), the blocks of eight
// columns and the column blocks of Q (32).
const Integer kOrders[] = {1, 2, 3, 4, 7, 8, 9, 10, 15, 16, 17, 18, 24, 31, 32, 33, 34,
                           40, 47, 48, 49, 63, 64, 65, 66, 97, 130};
constexpr int kKinds = 6;

// Runs check(n, td, kind) on every level this machine has.
template <class F>
void on_every_level(F check) {
    LevelGuard guard;
    for (int l = 0; l <= static_cast<int>(zor::simd_level_supported()); ++l) {
        zor::force_simd_level(static_cast<zor::SimdLevel>(l));
        for (Integer n : kOrders)
            for (int kind = 0; kind < kKinds; ++kind)
                for (Integer extra : {0, 3}) {
                    SCOPED_TRACE("level " + std::to_string(l) + " n " + std::to_string(n) +
                                 " kind " + std::to_string(kind) + " td n+" +
                                 std::to_string(extra));
                    check(n, n + extra, kind);
                }
    }
}

TEST(TridiagOrder, ValuesOnlyReductionMatchesThePlainLoops) {
    on_every_level([](Integer n, Integer td, int kind) {
        const std::vector<double> a0 = matrix(n, td, kind, 100 + n);
        for (bool shared_e2 : {false, true}) {
            std::vector<double> a = a0, d(n + 1, 0.5), e(n + 1, 0.25), e2(n + 1, 0.125);
            std::vector<double> pa = a0, pd = d, pe = e, pe2 = e2;
            f01agc(n, a.data(), td, d.data(), e.data(), shared_e2 ? e.data() : e2.data());
            plain_f01agc(n, pa.data(), td, pd.data(), pe.data(), shared_e2 ? pe.data() : pe2.data());
            EXPECT_TRUE(same_bits(a, pa));
            EXPECT_TRUE(same_bits(d, pd));
            EXPECT_TRUE(same_bits(e, pe));
            EXPECT_TRUE(same_bits(e2, pe2));
        }
    });
}

TEST(TridiagOrder, ReductionWithQMatchesThePlainLoops) {
    on_every_level([](Integer n, Integer td, int kind) {
        const std::vector<double> a0 = matrix(n, td, kind, 200 + n);
        const Integer tdz = td + 2;
        std::vector<double> z0(static_cast<std::size_t>(n) * tdz + 5, -0.375);
        std::vector<double> d(n + 1, 0.5), e(n + 1, 0.25), z = z0;
        std::vector<double> pd = d, pe = e, pz = z0;
        f01ajc(n, a0.data(), td, d.data(), e.data(), z.data(), tdz);
        plain_f01ajc(n, a0.data(), td, pd.data(), pe.data(), pz.data(), tdz);
        EXPECT_TRUE(same_bits(d, pd));
        EXPECT_TRUE(same_bits(e, pe));
        EXPECT_TRUE(same_bits(z, pz));
    });
}

// Without work space the reductions run the plain loops themselves: the
// first refusal is the reduction's, the second the formation of Q's.
TEST(TridiagOrder, RefusedWorkSpaceGivesTheSameBits) {
    for (Integer n : {9, 40, 65})
        for (int kind : {0, 1, 3})
            for (long which : {1, 2}) {
                SCOPED_TRACE("n " + std::to_string(n) + " kind " + std::to_string(kind) +
                             " refusal " + std::to_string(which));
                const std::vector<double> a0 = matrix(n, n, kind, 300 + n);
                std::vector<double> d(n), e(n), z(static_cast<std::size_t>(n) * n);
                std::vector<double> pd = d, pe = e, pz = z;
                {
                    zor::test::AllocationFailure refuse(which);
                    f01ajc(n, a0.data(), n, d.data(), e.data(), z.data(), n);
                }
                plain_f01ajc(n, a0.data(), n, pd.data(), pe.data(), pz.data(), n);
                EXPECT_TRUE(same_bits(d, pd));
                EXPECT_TRUE(same_bits(e, pe));
                EXPECT_TRUE(same_bits(z, pz));
                std::vector<double> a = a0, pa = a0;
                {
                    zor::test::AllocationFailure refuse(1);
                    f01agc(n, a.data(), n, d.data(), e.data(), e.data());
                }
                plain_f01agc(n, pa.data(), n, pd.data(), pe.data(), pe.data());
                EXPECT_TRUE(same_bits(a, pa));
                EXPECT_TRUE(same_bits(d, pd));
                EXPECT_TRUE(same_bits(e, pe));
            }
}

}  // namespace
