// Real general eigenproblem: balancing, reduction to Hessenberg form, the
// double-shift QR iteration with and without vectors, and the two drivers.
//
// Oracles: the balanced matrix equals D^-1 P^T A P D rebuilt exactly from
// the balancing record; A_bal V = V H after the reduction; A V = V Lambda
// column by column for every eigenpair, complex pairs included, with
// residuals relative to the norm of A; and eigenvalues of hard matrices
// (defective, graded, companion, tiny and huge scales) against a table made
// by mpmath at 60 digits (tests/data/nonsym_eigen_reference.py), compared as
// multisets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "linalg/hessenberg.h"
#include "linalg/orthogonal_checks.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/worst.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/x02.h"

namespace {

using zor::test::AllocationFailure;
using zor::test::Recorder;

constexpr double kEps = 0x1.004p-53;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr Complex kPoison{-777.0, 555.0};
constexpr Integer kPoisonInt = -999;

// An n x n row-major matrix with trailing dimension td = n + pad, indexed
// from 1 as the routines number it.
struct M {
    int n = 0, td = 0;
    std::vector<double> v;
    M() = default;
    explicit M(int n_, int pad = 1) : n(n_), td(n_ + pad), v(static_cast<std::size_t>(n_) * (n_ + pad), 0.0) {}
    M(int n_, std::initializer_list<double> rows, int pad = 1) : M(n_, pad) {
        auto it = rows.begin();
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) (*this)(i, j) = *it++;
    }
    double &operator()(int i, int j) { return v[static_cast<std::size_t>(i - 1) * td + (j - 1)]; }
    double operator()(int i, int j) const { return v[static_cast<std::size_t>(i - 1) * td + (j - 1)]; }
    double *data() { return v.data(); }
    double norm1() const {  // largest column sum
        double best = 0.0;
        for (int j = 1; j <= n; ++j) {
            double s = 0.0;
            for (int i = 1; i <= n; ++i) s += std::fabs((*this)(i, j));
            best = std::max(best, s);
        }
        return best;
    }
};

M random_matrix(int n, std::uint64_t seed, double scale = 1.0) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    M a(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a(i, j) = scale * u(gen);
    return a;
}

bool same_bits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

bool is_power_of_two(double x) {
    int e;
    return x > 0.0 && std::frexp(x, &e) == 0.5;
}

// max over columns of |A x - lambda x| / (|A|_1 |x|), x = column j of the
// complex n x n matrix v (trailing dimension tdv), in long double.
double eigen_residual(const M &a, const std::vector<Complex> &v, int tdv, const std::vector<Complex> &r) {
    const int n = a.n;
    double worst = 0.0;
    const double anorm = std::max(a.norm1(), std::numeric_limits<double>::min());
    for (int j = 0; j < n; ++j) {
        long double xn = 0.0L, res = 0.0L;
        for (int i = 0; i < n; ++i) {
            const Complex x = v[static_cast<std::size_t>(i) * tdv + j];
            xn += static_cast<long double>(x.re) * x.re + static_cast<long double>(x.im) * x.im;
            long double sre = 0.0L, sim = 0.0L;
            for (int k = 0; k < n; ++k) {
                const Complex y = v[static_cast<std::size_t>(k) * tdv + j];
                sre += static_cast<long double>(a(i + 1, k + 1)) * y.re;
                sim += static_cast<long double>(a(i + 1, k + 1)) * y.im;
            }
            sre -= static_cast<long double>(r[j].re) * x.re - static_cast<long double>(r[j].im) * x.im;
            sim -= static_cast<long double>(r[j].re) * x.im + static_cast<long double>(r[j].im) * x.re;
            res += sre * sre + sim * sim;
        }
        worst = zor::test::worst(worst, static_cast<double>(std::sqrt(res) / (anorm * std::sqrt(xn))));
    }
    return worst;
}

// Pairs stand together, positive imaginary part first, the second the exact
// conjugate of the first; a pair's counts are (its, -its).
void expect_pair_layout(const std::vector<Complex> &r, const std::vector<Integer> &iter) {
    const int n = static_cast<int>(r.size());
    for (int j = 0; j < n; ++j) {
        if (r[j].im > 0.0) {
            ASSERT_LT(j + 1, n);
            EXPECT_EQ(r[j + 1].re, r[j].re) << j;
            EXPECT_EQ(r[j + 1].im, -r[j].im) << j;
            EXPECT_EQ(iter[j + 1], -iter[j]) << j;
            ++j;
        } else {
            EXPECT_FALSE(r[j].im < 0.0) << "a second member without its first at " << j;
        }
    }
}

// Greedy multiset match: the largest distance between a reference value and
// the computed value it is paired with.
double multiset_distance(std::vector<Complex> ref, std::vector<Complex> got) {
    double worst = 0.0;
    for (const Complex &z : ref) {
        std::size_t best = 0;
        double d = kInf;
        for (std::size_t k = 0; k < got.size(); ++k) {
            const double e = std::hypot(got[k].re - z.re, got[k].im - z.im);
            if (e < d) d = e, best = k;
        }
        if (got.empty()) return kInf;
        worst = zor::test::worst(worst, d);
        got.erase(got.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return worst;
}

/* ---------------- balancing ---------------- */

struct Balanced {
    M a;
    Integer low = -1, high = -1;
    std::vector<double> scale;
};

Balanced balance(const M &a0, Integer radix = 2) {
    Balanced b{a0, -1, -1, std::vector<double>(static_cast<std::size_t>(a0.n), kNaN)};
    f01atc(a0.n, radix, b.a.data(), b.a.td, &b.low, &b.high, b.scale.data());
    return b;
}

// The balanced matrix rebuilt from the record: the exchanges in the order
// they were made (n down to high+1, then 1 up to low-1), then the factors.
M rebuild(const M &a0, const Balanced &b) {
    M p = a0;
    const int n = a0.n;
    auto exchange = [&](int m) {
        const int j = static_cast<int>(b.scale[m - 1]);
        if (j == m) return;
        for (int i = 1; i <= n; ++i) std::swap(p(i, j), p(i, m));
        for (int i = 1; i <= n; ++i) std::swap(p(j, i), p(m, i));
    };
    for (int m = n; m > b.high; --m) exchange(m);
    for (int m = 1; m < b.low; ++m) exchange(m);
    for (int i = b.low; i <= b.high; ++i)
        for (int j = 1; j <= n; ++j) {
            p(i, j) /= b.scale[i - 1];
            p(j, i) *= b.scale[i - 1];
        }
    return p;
}

void expect_balance_invariants(const M &a0, const Balanced &b) {
    const int n = a0.n;
    ASSERT_GE(b.low, 1);
    ASSERT_LE(b.high, n);
    // Isolated parts are triangular: rows below high and columns left of low
    // hold nothing left of (below) their diagonal.
    for (int i = b.high + 1; i <= n; ++i)
        for (int j = 1; j < i; ++j) EXPECT_EQ(b.a(i, j), 0.0) << i << "," << j;
    for (int j = 1; j < b.low; ++j)
        for (int i = j + 1; i <= n; ++i) EXPECT_EQ(b.a(i, j), 0.0) << i << "," << j;
    for (int i = 1; i <= n; ++i) {
        if (i >= b.low && i <= b.high) {
            EXPECT_TRUE(is_power_of_two(b.scale[i - 1])) << b.scale[i - 1];
        } else {
            const double s = b.scale[i - 1];
            EXPECT_EQ(s, std::trunc(s));
            EXPECT_GE(s, 1.0);
            EXPECT_LE(s, n);
        }
    }
    const M p = rebuild(a0, b);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            EXPECT_TRUE(same_bits(p(i, j), b.a(i, j))) << i << "," << j << ": " << p(i, j) << " vs " << b.a(i, j);
}

TEST(Balancing, HandCases) {
    struct Case {
        const char *what;
        M a;
        Integer low, high;
        std::vector<double> scale;
        M balanced;
    };
    const std::vector<Case> cases = {
        {"one by one", M(1, {5.0}), 1, 0, {1.0}, M(1, {5.0})},
        {"upper triangular: no exchange, no scaling", M(3, {1, 2, 3, 0, 4, 5, 0, 0, 6}), 1, 0, {1, 2, 3},
         M(3, {1, 2, 3, 0, 4, 5, 0, 0, 6})},
        {"two empty rows: the highest goes first", M(3, {1, 2, 3, 0, 4, 0, 0, 0, 5}), 1, 0, {1, 2, 3},
         M(3, {1, 2, 3, 0, 4, 0, 0, 0, 5})},
        {"lower triangular: rows 1 and 3 exchanged", M(3, {1, 0, 0, 2, 3, 0, 4, 5, 6}), 1, 0, {1, 2, 1},
         M(3, {6, 5, 4, 0, 3, 2, 0, 0, 1})},
        {"an empty column is moved left", M(3, {1, 2, 3, 0, 4, 5, 0, 6, 7}), 2, 3, {1, 1, 1},
         M(3, {1, 2, 3, 0, 4, 5, 0, 6, 7})},
        {"scaled by 32 in row and column 1", M(2, {1, 1024, 1, 1}), 1, 2, {32, 1}, M(2, {1, 32, 32, 1})},
        {"a gain under 5 per cent is not taken", M(2, {5, 2.1, 1, 7}), 1, 2, {1, 1}, M(2, {5, 2.1, 1, 7})},
        {"already balanced: one sweep, factors 1", M(3, {1, 1, 1, 1, 1, 1, 1, 1, 1}), 1, 3, {1, 1, 1},
         M(3, {1, 1, 1, 1, 1, 1, 1, 1, 1})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Balanced b = balance(c.a);
        EXPECT_EQ(b.low, c.low);
        EXPECT_EQ(b.high, c.high);
        EXPECT_EQ(b.scale, c.scale);
        for (int i = 1; i <= c.a.n; ++i)
            for (int j = 1; j <= c.a.n; ++j) EXPECT_EQ(b.a(i, j), c.balanced(i, j)) << i << "," << j;
        expect_balance_invariants(c.a, b);
    }
}

TEST(Balancing, InvariantsOnGradedAndPermutedMatrices) {
    // Graded: the row and column sums span many orders; the factors are
    // exact powers of 2 and equalise them.
    M g = random_matrix(9, 1);
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j) g(i, j) *= std::ldexp(1.0, 6 * (i - j));
    const Balanced bg = balance(g);
    EXPECT_EQ(bg.low, 1);
    EXPECT_EQ(bg.high, 9);
    expect_balance_invariants(g, bg);
    EXPECT_LT(bg.a.norm1(), 1e-6 * g.norm1());

    // A permuted block triangular matrix: some eigenvalues are isolated at
    // both ends, and the block between is scaled.
    M p = random_matrix(8, 2);
    for (int j = 1; j <= 8; ++j) {
        p(3, j) = (j == 3) ? 4.0 : 0.0;  // row 3 empty: goes to the bottom
        if (j != 6) p(j, 6) = 0.0;       // column 6 empty: goes to the left
    }
    p(2, 7) *= 1e8;
    const Balanced bp = balance(p);
    EXPECT_EQ(bp.low, 2);
    EXPECT_EQ(bp.high, 7);
    expect_balance_invariants(p, bp);
}

TEST(Balancing, NonFiniteElementsAndSmallRadixEnd) {
    // Each of these used to loop for ever in the scaling; they must return,
    // with the non-finite index unscaled and the permutations made.
    for (double bad : {kNaN, kInf, -kInf}) {
        M a = random_matrix(5, 3);
        a(2, 4) = bad;
        const Balanced b = balance(a);
        EXPECT_EQ(b.low, 1);
        EXPECT_EQ(b.high, 5);
        EXPECT_EQ(b.scale[1], 1.0);
        EXPECT_EQ(b.scale[3], 1.0);
    }
    {  // Sums that overflow although every element is finite.
        M a = random_matrix(4, 4);
        a(1, 2) = a(1, 3) = 1.5e308;
        const Balanced b = balance(a);
        EXPECT_EQ(b.high, 4);
    }
    {  // A row sum near the top of the range that the radix loop overflows.
        M a(3, {1, 1.7e308, 0, 5e307, 1, 1, 1, 1, 1});
        const Balanced b = balance(a);
        EXPECT_EQ(b.scale[0], 1.0);
    }
    for (Integer radix : {1, 0, -2}) {
        M a(2, {1, 1024, 1, 1});
        const Balanced b = balance(a, radix);
        EXPECT_EQ(b.low, 1);
        EXPECT_EQ(b.high, 2);
        EXPECT_EQ(b.scale, (std::vector<double>{1.0, 1.0}));
        EXPECT_EQ(b.a(1, 2), 1024.0);
    }
    {  // Radix 16 scales by powers of 16.
        M a(2, {1, 65536, 1, 1});
        const Balanced b = balance(a, 16);
        EXPECT_EQ(b.scale[0], 256.0);
    }
}

TEST(Balancing, ExchangeStepRecordsAndSwaps) {
    M a(3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::vector<double> scale(3, kNaN);
    zor::linalg::balance_exchange(3, a.data(), a.td, scale.data(), 3, 1, 3, 1);
    EXPECT_EQ(scale[2], 1.0);
    const M want(3, {9, 8, 7, 6, 5, 4, 3, 2, 1});
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(a(i, j), want(i, j));
    zor::linalg::balance_exchange(2, a.data(), a.td, scale.data(), 3, 1, 3, 2);  // j == m: only recorded
    EXPECT_EQ(scale[1], 2.0);
    EXPECT_EQ(a(2, 1), 6.0);
}

/* ---------------- reduction ---------------- */

struct Reduced {
    Balanced b;
    M h;                        // the Hessenberg part, multipliers cleared
    M v;                        // from f01apc
    std::vector<Integer> pivot;
};

Reduced reduce(const M &a0) {
    Reduced r{balance(a0), M(), M(), {}};
    r.pivot.assign(static_cast<std::size_t>(a0.n), kPoisonInt);
    M a = r.b.a;
    f01akc(a0.n, r.b.low, r.b.high, a.data(), a.td, r.pivot.data());
    r.v = M(a0.n, 2);
    f01apc(a0.n, r.b.low, r.b.high, r.pivot.data(), a.data(), a.td, r.v.data(), r.v.td);
    r.h = a;
    for (int i = 1; i <= a0.n; ++i)
        for (int j = 1; j < i - 1; ++j) r.h(i, j) = 0.0;
    return r;
}

// max |A V - V H| relative to |A|.
double similarity_error(const M &a, const M &v, const M &h) {
    const int n = a.n;
    double worst = 0.0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            long double s = 0.0L;
            for (int k = 1; k <= n; ++k)
                s += static_cast<long double>(a(i, k)) * v(k, j) - static_cast<long double>(v(i, k)) * h(k, j);
            worst = zor::test::worst(worst, static_cast<double>(std::fabs(s)));
        }
    return worst / a.norm1();
}

TEST(Reduction, SimilarityAndStructure) {
    for (int n : {2, 3, 7, 16}) {
        SCOPED_TRACE(n);
        const M a0 = random_matrix(n, 100 + static_cast<std::uint64_t>(n));
        const Reduced r = reduce(a0);
        ASSERT_EQ(r.b.low, 1);
        ASSERT_EQ(r.b.high, n);
        EXPECT_LT(similarity_error(r.b.a, r.v, r.h), 8.0 * n * kEps);
        // Multipliers are bounded by 1 (partial pivoting) and the pivot rows
        // lie at or below their step.
        M a = r.b.a;
        std::vector<Integer> piv(static_cast<std::size_t>(n), kPoisonInt);
        f01akc(n, 1, n, a.data(), a.td, piv.data());
        EXPECT_EQ(piv[0], kPoisonInt);
        for (int j = 2; j <= n; ++j) {
            EXPECT_GE(piv[j - 1], j);
            EXPECT_LE(piv[j - 1], n);
        }
        for (int j = 2; j <= n - 1; ++j)
            for (int i = j + 1; i <= n; ++i) EXPECT_LE(std::fabs(a(i, j - 1)), 1.0);
    }
    // With isolated ends the reduction stays in low..high and A_bal V = V H
    // still holds for the whole matrix.
    M p = random_matrix(8, 7);
    for (int j = 1; j <= 8; ++j) {
        p(3, j) = (j == 3) ? 4.0 : 0.0;
        if (j != 6) p(j, 6) = 0.0;
    }
    const Reduced r = reduce(p);
    EXPECT_EQ(r.b.low, 2);
    EXPECT_EQ(r.b.high, 7);
    EXPECT_LT(similarity_error(r.b.a, r.v, r.h), 64.0 * kEps);
    for (int j : {1, 2, 8}) EXPECT_EQ(r.pivot[j - 1], kPoisonInt) << j;
}

TEST(Reduction, PivotTiesEmptyStepsAndNothingToDo) {
    {  // Equal magnitudes: the lowest row wins; the first candidate already
       // largest gives pivot[j] = j.
        M a(4, {1, 1, 1, 1, -2, 1, 1, 1, 2, 1, 1, 1, -2, 1, 1, 1});
        std::vector<Integer> piv(4, kPoisonInt);
        f01akc(4, 1, 4, a.data(), a.td, piv.data());
        EXPECT_EQ(piv[1], 2);
        // After step 2 the multipliers of column 1 are -1 and 1.
        EXPECT_EQ(a(3, 1), -1.0);
        EXPECT_EQ(a(4, 1), 1.0);
    }
    {  // A zero column below the subdiagonal: no exchange, no division.
        M a(3, {1, 2, 3, 0, 4, 5, 0, 6, 7});
        M b = a;
        std::vector<Integer> piv(3, kPoisonInt);
        f01akc(3, 1, 3, a.data(), a.td, piv.data());
        EXPECT_EQ(piv[1], 2);
        EXPECT_EQ(piv[2], 3);
        EXPECT_EQ(a(3, 1), 0.0);
        // Already Hessenberg: nothing moves.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ(a(i, j), b(i, j));
    }
    for (auto [low, high] : {std::pair{1, 0}, std::pair{2, 2}, std::pair{3, 1}}) {
        M a = random_matrix(3, 9);
        const M b = a;
        std::vector<Integer> piv(3, kPoisonInt);
        f01akc(3, low, high, a.data(), a.td, piv.data());
        EXPECT_EQ(piv, std::vector<Integer>(3, kPoisonInt));
        EXPECT_EQ(a.v, b.v);
    }
    {  // high = low + 1 on a balanced block: one step, pivot[high] = high.
        M a(3, {1, 2, 3, 0, 4, 5, 0, 6, 7});
        std::vector<Integer> piv(3, kPoisonInt);
        f01akc(3, 2, 3, a.data(), a.td, piv.data());
        EXPECT_EQ(piv, (std::vector<Integer>{kPoisonInt, kPoisonInt, 3}));
        EXPECT_EQ(a.v, M(3, {1, 2, 3, 0, 4, 5, 0, 6, 7}).v);
    }
}

TEST(Reduction, TransformationMatrixWithoutExchanges) {
    // Diagonally weighted so that the first candidate is always the pivot.
    M a(4, {1, 2, 3, 4, 8, 1, 2, 3, 1, 9, 1, 2, 2, 1, 9, 1});
    std::vector<Integer> piv(4, kPoisonInt);
    f01akc(4, 1, 4, a.data(), a.td, piv.data());
    ASSERT_EQ(piv, (std::vector<Integer>{kPoisonInt, 2, 3, 4}));
    M v(4, 3);
    f01apc(4, 1, 4, piv.data(), a.data(), a.td, v.data(), v.td);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            double want = (i == j) ? 1.0 : 0.0;
            if (j >= 2 && j < i) want = a(i, j - 1);
            EXPECT_EQ(v(i, j), want) << i << "," << j;
        }
    for (int j = 2; j <= 4; ++j) EXPECT_EQ(v(1, j), 0.0);
}

TEST(Reduction, UndoBalancing) {
    // f01auc of the identity rebuilds the similarity that balanced a: with
    // Z = P D, Z^-1 A Z is the balanced matrix.
    M p = random_matrix(6, 21);
    for (int j = 1; j <= 6; ++j) {
        p(2, j) = (j == 2) ? 3.0 : 0.0;
        if (j != 5) p(j, 5) = 0.0;
    }
    p(1, 3) *= 4096.0;
    const Balanced b = balance(p);
    ASSERT_GT(b.low, 1);
    ASSERT_LT(b.high, 6);
    M z(6, 3);
    for (int i = 1; i <= 6; ++i) z(i, i) = 1.0;
    f01auc(6, b.low, b.high, 6, b.scale.data(), z.data(), z.td);
    // A Z = Z B exactly: Z has one power of 2 per column.
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            double az = 0.0, zb = 0.0;
            for (int k = 1; k <= 6; ++k) {
                az += p(i, k) * z(k, j);
                zb += z(i, k) * b.a(k, j);
            }
            EXPECT_EQ(az, zb) << i << "," << j;
        }
    M same = z;
    f01auc(6, b.low, b.high, 0, b.scale.data(), same.data(), same.td);
    EXPECT_EQ(same.v, z.v);
}

/* ---------------- the iteration ---------------- */

struct Eigen {
    std::vector<Complex> r;
    std::vector<Integer> iter;
    Integer code = -1;
    std::string text;
    std::size_t reports = 0;
};

Eigen run_apc(M h) {
    Eigen e;
    e.r.assign(static_cast<std::size_t>(h.n), kPoison);
    e.iter.assign(static_cast<std::size_t>(h.n), kPoisonInt);
    Recorder rec;
    f02apc(h.n, x02ajc(), h.data(), h.td, e.r.data(), e.iter.data(), rec.fail());
    e.code = rec.record().code;
    e.reports = rec.calls().size();
    if (!rec.calls().empty()) e.text = rec.calls().back().text;
    return e;
}

struct EigenV : Eigen {
    M h, v;
};

EigenV run_aqc(const M &h0, Integer low, Integer high, const M *v0 = nullptr) {
    EigenV e;
    e.r.assign(static_cast<std::size_t>(h0.n), kPoison);
    e.iter.assign(static_cast<std::size_t>(h0.n), kPoisonInt);
    e.h = h0;
    e.v = M(h0.n, 3);
    if (v0 != nullptr) {
        e.v = *v0;
    } else {
        for (int i = 1; i <= h0.n; ++i) e.v(i, i) = 1.0;
    }
    Recorder rec;
    f02aqc(h0.n, low, high, x02ajc(), e.h.data(), e.h.td, e.v.data(), e.v.td, e.r.data(), e.iter.data(),
           rec.fail());
    e.code = rec.record().code;
    e.reports = rec.calls().size();
    if (!rec.calls().empty()) e.text = rec.calls().back().text;
    return e;
}

// The complex eigenvectors of f02aqc's real layout, as columns of a
// Complex matrix (trailing dimension n).
std::vector<Complex> complex_vectors(const EigenV &e) {
    const int n = e.v.n;
    std::vector<Complex> out(static_cast<std::size_t>(n) * n);
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            Complex &z = out[static_cast<std::size_t>(i - 1) * n + (j - 1)];
            const double im = e.r[j - 1].im;
            if (im > 0.0) {
                z = {e.v(i, j), e.v(i, j + 1)};
            } else if (im < 0.0) {
                z = {e.v(i, j - 1), -e.v(i, j)};
            } else {
                z = {e.v(i, j), 0.0};
            }
        }
    return out;
}

M hessenberg_part(const M &a) {
    M h = a;
    for (int i = 1; i <= a.n; ++i)
        for (int j = 1; j < i - 1; ++j) h(i, j) = 0.0;
    return h;
}

TEST(HessenbergQr, SmallCasesAndCounts) {
    {  // n = 1
        Eigen e = run_apc(M(1, {-3.5}));
        EXPECT_EQ(e.code, 0);
        EXPECT_EQ(e.reports, 1u);
        EXPECT_EQ(e.r[0].re, -3.5);
        EXPECT_EQ(e.r[0].im, 0.0);
        EXPECT_EQ(e.iter[0], 0);
        EigenV ev = run_aqc(M(1, {-3.5}), 1, 1);
        EXPECT_EQ(ev.r[0].re, -3.5);
        EXPECT_EQ(ev.iter[0], 0);
        EXPECT_EQ(ev.h(1, 1), 1.0);
        EXPECT_EQ(ev.v(1, 1), 1.0);
    }
    {  // n = 0: success at once
        Recorder rec;
        f02apc(0, x02ajc(), nullptr, 1, nullptr, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        EXPECT_EQ(rec.calls().size(), 1u);
    }
    {  // A 2 x 2 complex pair is found at once.
        const M h(2, {1, -4, 1, 1});
        Eigen e = run_apc(h);
        EXPECT_EQ(e.r[0].re, 1.0);
        EXPECT_EQ(e.r[0].im, 2.0);
        EXPECT_EQ(e.r[1].re, 1.0);
        EXPECT_EQ(e.r[1].im, -2.0);
        EXPECT_EQ(e.iter, (std::vector<Integer>{0, 0}));
        EigenV ev = run_aqc(h, 1, 2);
        EXPECT_EQ(ev.r[0].im, 2.0);
        EXPECT_EQ(ev.r[1].im, -2.0);
        // Eigenvector of T with component 2 the imaginary unit.
        EXPECT_EQ(ev.h(2, 1), 0.0);
        EXPECT_EQ(ev.h(2, 2), 1.0);
        EXPECT_LT(eigen_residual(h, complex_vectors(ev), 2, ev.r), 4 * kEps);
    }
    {  // A zero matrix: every eigenvalue deflates at once; v kept as passed.
        Eigen e = run_apc(M(4));
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(e.r[j].re, 0.0);
            EXPECT_EQ(e.r[j].im, 0.0);
            EXPECT_EQ(e.iter[j], 0);
        }
        M v0 = random_matrix(4, 5);
        EigenV ev = run_aqc(M(4), 1, 4, &v0);
        EXPECT_EQ(ev.code, 0);
        EXPECT_EQ(ev.v.v, v0.v);
    }
    {  // Upper triangular: the diagonal with zero counts, in diagonal order.
        const M h(3, {3, 1, 2, 0, -1, 4, 0, 0, 5});
        Eigen e = run_apc(h);
        EXPECT_EQ(e.r[0].re, 3.0);
        EXPECT_EQ(e.r[1].re, -1.0);
        EXPECT_EQ(e.r[2].re, 5.0);
        EXPECT_EQ(e.iter, (std::vector<Integer>{0, 0, 0}));
    }
}

TEST(HessenbergQr, ZeroDiscriminant) {
    // Trace 4, determinant 4: a double eigenvalue 2 reached with q = 0.
    const M h(2, {1, 1, -1, 3});
    Eigen e = run_apc(h);
    EXPECT_EQ(e.r[0].re, 2.0);
    EXPECT_EQ(e.r[1].re, 2.0);
    EXPECT_TRUE(e.r[0].im == 0.0 && !std::signbit(e.r[0].im));
    EXPECT_TRUE(e.r[1].im == 0.0 && std::signbit(e.r[1].im));
    // The vector variant treats it as a real pair and triangularises it.
    EigenV ev = run_aqc(h, 1, 2);
    EXPECT_EQ(ev.r[0].re, 2.0);
    EXPECT_EQ(ev.r[1].re, 2.0);
    EXPECT_EQ(ev.r[0].im, 0.0);
    EXPECT_EQ(ev.r[1].im, 0.0);
    EXPECT_FALSE(std::signbit(ev.r[1].im));
}

TEST(HessenbergQr, ExceptionalShiftsAndLongRuns) {
    // The cyclic shift has all its eigenvalues on the unit circle: the
    // plain shifts stall and the exceptional shifts of the 11th iteration
    // make the progress. Its eigenvalues are the 8th roots of unity.
    const int n = 8;
    M c(n);
    c(1, n) = 1.0;
    for (int i = 2; i <= n; ++i) c(i, i - 1) = 1.0;
    Eigen e = run_apc(c);
    ASSERT_EQ(e.code, 0);
    Integer most = 0;
    for (Integer k : e.iter) most = std::max(most, std::abs(k));
    EXPECT_GT(most, 10);
    std::vector<Complex> roots;
    for (int k = 0; k < n; ++k) roots.push_back({std::cos(2 * M_PI * k / n), std::sin(2 * M_PI * k / n)});
    EXPECT_LT(multiset_distance(roots, e.r), 64 * kEps);
    expect_pair_layout(e.r, e.iter);

    EigenV ev = run_aqc(c, 1, n);
    ASSERT_EQ(ev.code, 0);
    EXPECT_LT(multiset_distance(roots, ev.r), 64 * kEps);
    EXPECT_LT(eigen_residual(c, complex_vectors(ev), n, ev.r), 8 * n * kEps);
}

TEST(HessenbergQr, SecondExceptionalShift) {
    // A weighted cyclic shift (lambda^7 = 1/2) whose last eigenvalue takes
    // more than 20 iterations: the iteration passes through both exceptional
    // shifts (before the 11th and the 21st), and their sum must come back
    // into the eigenvalue found after them.
    const int n = 7;
    M c(n);
    c(1, n) = 0.5;
    for (int i = 2; i <= n; ++i) c(i, i - 1) = 1.0;
    const Eigen e = run_apc(c);
    ASSERT_EQ(e.code, 0);
    Integer most = 0;
    for (Integer k : e.iter) most = std::max(most, std::abs(k));
    EXPECT_GT(most, 20);
    std::vector<Complex> roots;
    const double rho = std::pow(0.5, 1.0 / n);
    for (int k = 0; k < n; ++k) roots.push_back({rho * std::cos(2 * M_PI * k / n), rho * std::sin(2 * M_PI * k / n)});
    EXPECT_LT(multiset_distance(roots, e.r), 64 * kEps);
    expect_pair_layout(e.r, e.iter);
    const EigenV ev = run_aqc(c, 1, n);
    ASSERT_EQ(ev.code, 0);
    EXPECT_LT(multiset_distance(roots, ev.r), 64 * kEps);
    EXPECT_LT(eigen_residual(c, complex_vectors(ev), n, ev.r), 8 * n * kEps);
}

TEST(HessenbergQr, ExtremeScalesGiveScaledResults) {
    // Products of two elements under- or overflow for a matrix far from 1;
    // such a matrix is brought back by a power of 2, so a Hessenberg matrix
    // with largest element in [1/2, 1) and its copies scaled by 2^k give the
    // same eigenvalues to the bit, scaled by 2^k, and the same counts.
    M h = hessenberg_part(random_matrix(7, 55));
    h(1, 1) = 0.875;
    const Eigen base = run_apc(h);
    const EigenV base_v = run_aqc(h, 1, 7);
    ASSERT_EQ(base.code, 0);
    ASSERT_EQ(base_v.code, 0);
    for (int k : {-1000, -600, 600, 1000}) {
        SCOPED_TRACE(k);
        M hk = h;
        for (double &x : hk.v) x = std::ldexp(x, k);
        const Eigen e = run_apc(hk);
        const EigenV ev = run_aqc(hk, 1, 7);
        ASSERT_EQ(e.code, 0);
        ASSERT_EQ(ev.code, 0);
        EXPECT_EQ(e.iter, base.iter);
        EXPECT_EQ(ev.iter, base_v.iter);
        for (int j = 0; j < 7; ++j) {
            EXPECT_EQ(e.r[j].re, std::ldexp(base.r[j].re, k));
            EXPECT_EQ(e.r[j].im, std::ldexp(base.r[j].im, k));
            EXPECT_EQ(ev.r[j].re, std::ldexp(base_v.r[j].re, k));
            EXPECT_EQ(ev.r[j].im, std::ldexp(base_v.r[j].im, k));
        }
        EXPECT_EQ(ev.v.v, base_v.v.v);  // eigenvectors do not depend on the scale
    }
}

TEST(HessenbergQr, BudgetSpent) {
    // NaN never passes a deflation test: the 30 n iterations are spent and
    // the positions not reached keep what they held.
    M h = hessenberg_part(random_matrix(3, 31));
    h(2, 1) = kNaN;
    Eigen e = run_apc(h);
    EXPECT_EQ(e.code, ZE_TOO_MANY_ITERATIONS);
    EXPECT_NE(e.text.find("More than 90 iterations"), std::string::npos) << e.text;
    EXPECT_EQ(e.reports, 1u);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(e.r[j].re, kPoison.re);
        EXPECT_EQ(e.iter[j], kPoisonInt);
    }
    // The vector variant: the isolated position is still filled, v holds
    // transformations (no vectors), the budget is 30 n for the whole call.
    M h4(4);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) h4(i, j) = h(i, j);
    h4(4, 4) = 7.0;
    h4(1, 4) = 1.0;
    EigenV ev = run_aqc(h4, 1, 3);
    EXPECT_EQ(ev.code, ZE_TOO_MANY_ITERATIONS);
    EXPECT_NE(ev.text.find("More than 120 iterations"), std::string::npos) << ev.text;
    EXPECT_EQ(ev.r[3].re, 7.0);
    EXPECT_EQ(ev.iter[3], 0);
    EXPECT_EQ(ev.r[0].re, kPoison.re);
    EXPECT_EQ(ev.v(4, 4), 1.0);  // the isolated row was never touched
}

TEST(HessenbergQr, IsolatedRowsOutsideLowHigh) {
    // Rows and columns 1 and 5 are triangular; the block 2..4 is iterated.
    M h(5, {2, 1, 1, 1, 1,
            0, 1, -3, 2, 1,
            0, 2, 1, 1, 1,
            0, 0, 1, 4, 1,
            0, 0, 0, 0, -6});
    const M h0 = h;
    EigenV ev = run_aqc(h, 2, 4);
    ASSERT_EQ(ev.code, 0);
    EXPECT_EQ(ev.r[0].re, 2.0);
    EXPECT_EQ(ev.iter[0], 0);
    EXPECT_EQ(ev.r[4].re, -6.0);
    EXPECT_EQ(ev.iter[4], 0);
    expect_pair_layout(ev.r, ev.iter);
    EXPECT_LT(eigen_residual(h0, complex_vectors(ev), 5, ev.r), 64 * kEps);
    // Column 1 is not back-transformed: it keeps e_1 from the identity.
    EXPECT_EQ(ev.v(1, 1), 1.0);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(ev.v(i, 1), 0.0);
}

TEST(SchurVectors, RepeatedEigenvalueDivisors) {
    const double acc = x02ajc();
    {  // w = 0 with a large right-hand side: the vector is scaled by epsnorm.
        EigenV ev = run_aqc(M(2, {2, 1, 0, 2}), 1, 2);
        const double epsnorm = acc * 5.0;
        EXPECT_EQ(ev.h(1, 2), -1.0);
        EXPECT_EQ(ev.h(2, 2), epsnorm);
        EXPECT_EQ(ev.v(1, 2), -1.0);
        EXPECT_EQ(ev.v(2, 2), epsnorm);
    }
    {  // w = 0 with a right-hand side below 10 epsnorm: divided by epsnorm.
        const double tiny = 1e-20;
        EigenV ev = run_aqc(M(2, {2, tiny, 0, 2}), 1, 2);
        const double epsnorm = acc * (2.0 + tiny + 0.0 + 2.0);
        EXPECT_EQ(ev.h(2, 2), 1.0);
        EXPECT_EQ(ev.h(1, 2), -tiny / epsnorm);
    }
    {  // A diagonal T: every vector is a unit vector, so v keeps the
       // columns passed in.
        M v0 = random_matrix(3, 41);
        EigenV ev = run_aqc(M(3, {1, 0, 0, 0, 2, 0, 0, 0, 3}), 1, 3, &v0);
        EXPECT_EQ(ev.v.v, v0.v);
    }
    {  // A complex pair above a repeated eigenvalue of the pair's real part
       // and a repeated complex pair: the residual identity still holds.
        const M h(4, {1, -2, 0.5, 1, 2, 1, 0.25, -1, 0, 0, 1, -2, 0, 0, 2, 1});
        EigenV ev = run_aqc(h, 1, 4);
        ASSERT_EQ(ev.code, 0);
        expect_pair_layout(ev.r, ev.iter);
        EXPECT_LT(eigen_residual(h, complex_vectors(ev), 4, ev.r), 1e-6);
    }
}

/* ---------------- the drivers ---------------- */

struct Driver {
    std::vector<Complex> r, v;
    std::vector<Integer> iter;
    Integer code = -1;
    std::string text;
    int tdv = 0;
};

Driver run_afc(M a) {
    Driver d;
    d.r.assign(static_cast<std::size_t>(a.n), kPoison);
    d.iter.assign(static_cast<std::size_t>(a.n), kPoisonInt);
    Recorder rec;
    f02afc(a.n, a.data(), a.td, d.r.data(), d.iter.data(), rec.fail());
    d.code = rec.record().code;
    if (!rec.calls().empty()) d.text = rec.calls().back().text;
    return d;
}

Driver run_agc(M a, int pad = 1) {
    Driver d;
    d.tdv = a.n + pad;
    d.r.assign(static_cast<std::size_t>(a.n), kPoison);
    d.iter.assign(static_cast<std::size_t>(a.n), kPoisonInt);
    d.v.assign(static_cast<std::size_t>(a.n) * d.tdv, kPoison);
    Recorder rec;
    f02agc(a.n, a.data(), a.td, d.r.data(), d.v.data(), d.tdv, d.iter.data(), rec.fail());
    d.code = rec.record().code;
    if (!rec.calls().empty()) d.text = rec.calls().back().text;
    return d;
}

// Unit length, and an element of largest modulus (to rounding) real and
// positive. Which of several equal moduli is chosen is pinned by a hand case.
void expect_normalised(const Driver &d, int n) {
    for (int j = 0; j < n; ++j) {
        double len = 0.0, best = 0.0;
        for (int i = 0; i < n; ++i) {
            const Complex z = d.v[static_cast<std::size_t>(i) * d.tdv + j];
            const double m = std::hypot(z.re, z.im);
            len += m * m;
            best = std::max(best, m);
        }
        EXPECT_NEAR(len, 1.0, 8 * n * kEps) << "column " << j;
        bool found = false;
        for (int i = 0; i < n; ++i) {
            const Complex z = d.v[static_cast<std::size_t>(i) * d.tdv + j];
            if (std::hypot(z.re, z.im) >= best * (1.0 - 16 * kEps) && z.re > 0.0 && z.im == 0.0) found = true;
        }
        EXPECT_TRUE(found) << "column " << j;
    }
}

TEST(GeneralEigen, RandomMatricesSatisfyTheEigenIdentity) {
    for (int n : {1, 2, 5, 12, 24}) {
        for (std::uint64_t seed : {1u, 2u}) {
            SCOPED_TRACE(std::to_string(n) + "/" + std::to_string(seed));
            const M a = random_matrix(n, 1000 * seed + static_cast<std::uint64_t>(n));
            const Driver vals = run_afc(a);
            const Driver vecs = run_agc(a);
            ASSERT_EQ(vals.code, 0);
            ASSERT_EQ(vecs.code, 0);
            expect_pair_layout(vals.r, vals.iter);
            expect_pair_layout(vecs.r, vecs.iter);
            EXPECT_LT(eigen_residual(a, vecs.v, vecs.tdv, vecs.r), 2.0 * n * kEps);
            expect_normalised(vecs, n);
            EXPECT_LT(multiset_distance(vecs.r, vals.r), 16.0 * n * kEps * a.norm1());
            // The columns of a pair are conjugate.
            for (int j = 0; j + 1 < n; ++j)
                if (vecs.r[j].im > 0.0)
                    for (int i = 0; i < n; ++i) {
                        const Complex x = vecs.v[static_cast<std::size_t>(i) * vecs.tdv + j];
                        const Complex y = vecs.v[static_cast<std::size_t>(i) * vecs.tdv + j + 1];
                        EXPECT_EQ(x.re, y.re);
                        EXPECT_EQ(x.im, -y.im);
                    }
        }
    }
}

TEST(GeneralEigen, ReferenceTable) {
    const auto table = zor::test::orth::read_table("nonsym_eigen_reference.txt", 2);
    ASSERT_GE(table.size(), 12u);
    for (const auto &c : table) {
        SCOPED_TRACE(c.kind);
        const int n = c.m;
        const int order = c.n;
        M a(n);
        ASSERT_EQ(c.lines[0].size(), static_cast<std::size_t>(n) * n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) a(i, j) = c.lines[0][static_cast<std::size_t>(i - 1) * n + (j - 1)];
        std::vector<Complex> ref;
        for (int k = 0; k < n; ++k) ref.push_back({c.lines[1][2 * k], c.lines[1][2 * k + 1]});
        const double scale = a.norm1();
        // A Jordan block of order k moves its eigenvalue by about
        // eps^(1/k) of the norm.
        const double tol = 32.0 * n * std::pow(kEps, 1.0 / order) * scale;
        const Driver vals = run_afc(a);
        const Driver vecs = run_agc(a);
        EXPECT_EQ(vals.code, 0);
        EXPECT_EQ(vecs.code, 0);
        if (vals.code != 0 || vecs.code != 0) continue;
        EXPECT_LT(multiset_distance(ref, vals.r), tol);
        EXPECT_LT(multiset_distance(ref, vecs.r), tol);
        expect_pair_layout(vals.r, vals.iter);
        expect_pair_layout(vecs.r, vecs.iter);
        if (order == 1) {
            EXPECT_LT(eigen_residual(a, vecs.v, vecs.tdv, vecs.r), 4.0 * n * kEps);
            expect_normalised(vecs, n);
        }
    }
}

TEST(GeneralEigen, EdgeCases) {
    {  // n = 1
        Driver d = run_agc(M(1, {-2.5}));
        EXPECT_EQ(d.code, 0);
        EXPECT_EQ(d.r[0].re, -2.5);
        EXPECT_EQ(d.r[0].im, 0.0);
        EXPECT_EQ(d.iter[0], 0);
        EXPECT_EQ(d.v[0].re, 1.0);
        EXPECT_EQ(d.v[0].im, 0.0);
        Driver e = run_afc(M(1, {-2.5}));
        EXPECT_EQ(e.r[0].re, -2.5);
        EXPECT_EQ(e.iter[0], 0);
    }
    {  // Upper triangular: the diagonal in order, counts 0.
        const M a(4, {4, 1, 2, 3, 0, -1, 5, 6, 0, 0, 2.5, 7, 0, 0, 0, 9});
        for (const Driver &d : {run_afc(a), run_agc(a)}) {
            EXPECT_EQ(d.code, 0);
            const double want[] = {4, -1, 2.5, 9};
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(d.r[j].re, want[j]);
                EXPECT_EQ(d.r[j].im, 0.0);
                EXPECT_EQ(d.iter[j], 0);
            }
        }
    }
    {  // Two components of equal largest modulus: the first is made real.
        Driver d = run_agc(M(2, {0, 1, 1, 0}));
        ASSERT_EQ(d.code, 0);
        const double h = std::sqrt(0.5);
        for (int j = 0; j < 2; ++j) {
            const Complex top = d.v[static_cast<std::size_t>(j)];
            const Complex bottom = d.v[static_cast<std::size_t>(d.tdv) + j];
            EXPECT_NEAR(top.re, h, 2 * kEps);
            EXPECT_EQ(top.im, 0.0);
            EXPECT_NEAR(std::fabs(bottom.re), h, 2 * kEps);
            EXPECT_NEAR(bottom.re, d.r[j].re * h, 2 * kEps);
        }
    }
    {  // A rotation: one pair, found at once, conjugate unit columns.
        Driver d = run_agc(M(2, {0, -1, 1, 0}));
        ASSERT_EQ(d.code, 0);
        EXPECT_GT(d.r[0].im, 0.0);
        EXPECT_EQ(d.r[1].im, -d.r[0].im);
        EXPECT_EQ(d.iter, (std::vector<Integer>{0, 0}));
        expect_normalised(d, 2);
    }
}

TEST(GeneralEigen, NonFiniteInputsReturn) {
    // Balancing used to hang on these; now the drivers return, with a
    // result or with the iteration failure.
    for (double bad : {kNaN, kInf, -kInf}) {
        for (int where : {0, 1}) {
            M a = random_matrix(5, 77);
            if (where == 0) {
                a(3, 2) = bad;
            } else {
                a(1, 1) = bad;
            }
            const Driver vals = run_afc(a);
            const Driver vecs = run_agc(a);
            EXPECT_TRUE(vals.code == 0 || vals.code == ZE_TOO_MANY_ITERATIONS) << vals.code;
            EXPECT_TRUE(vecs.code == 0 || vecs.code == ZE_TOO_MANY_ITERATIONS) << vecs.code;
            if (vals.code != 0) {
                EXPECT_NE(vals.text.find("More than 150 iterations"), std::string::npos);
            }
        }
    }
    // A NaN above the diagonal of a triangular matrix: the balancing
    // isolates everything, the eigenvalues are exact.
    Driver d = run_afc(M(2, {1, kNaN, 0, 2}));
    EXPECT_EQ(d.code, 0);
    EXPECT_EQ(d.r[0].re, 1.0);
    EXPECT_EQ(d.r[1].re, 2.0);
}

TEST(GeneralEigen, ArgumentChecks) {
    struct Case {
        Integer n, tda, tdv;
        const char *fragment;
    };
    const Case cases[] = {
        {0, 1, 1, "On entry, n must not be less than 1: n = 0."},
        {-3, 1, 1, "On entry, n must not be less than 1: n = -3."},
        {3, 2, 3, "On entry tda =  2 while n =  3."},
    };
    for (const Case &c : cases) {
        for (int which : {0, 1}) {
            Complex r = kPoison, v = kPoison;
            Integer it = kPoisonInt;
            double a = 1.0;
            Recorder rec;
            if (which == 0) {
                f02afc(c.n, &a, c.tda, &r, &it, rec.fail());
            } else {
                f02agc(c.n, &a, c.tda, &r, &v, c.tdv, &it, rec.fail());
            }
            ASSERT_EQ(rec.calls().size(), 1u);
            EXPECT_EQ(rec.calls()[0].routine, which == 0 ? "f02afc" : "f02agc");
            EXPECT_NE(rec.calls()[0].text.find(c.fragment), std::string::npos) << rec.calls()[0].text;
            EXPECT_EQ(r.re, kPoison.re);
            EXPECT_EQ(it, kPoisonInt);
            EXPECT_EQ(a, 1.0);
        }
    }
    {
        Recorder rec;
        f02agc(3, nullptr, 3, nullptr, nullptr, 2, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_2_INT_ARG_LT);
        EXPECT_NE(rec.calls()[0].text.find("tdv =  2 while n =  3"), std::string::npos);
    }
    using zor::test::BadArgs;
    const std::vector<zor::test::RecordChecks> family = {
        {"f02afc", 2,
         [](BadArgs b, ZorError *f) { f02afc(b[0] ? 0 : 3, nullptr, b[1] ? (b[0] ? -1 : 2) : 3, nullptr, nullptr, f); }},
        {"f02agc", 3, [](BadArgs b, ZorError *f) {
             f02agc(b[0] ? 0 : 3, nullptr, b[1] ? (b[0] ? -1 : 2) : 3, nullptr, nullptr, b[2] ? (b[1] ? 1 : 2) : 3,
                    nullptr, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

TEST(GeneralEigen, ReportsAndRecords) {
    // The code is cleared at entry and success reported once; a null record
    // is allowed.
    M a = random_matrix(4, 5);
    Complex r[4];
    Integer it[4];
    Recorder rec;
    rec.record().code = 77;
    M a1 = a;
    f02afc(4, a1.data(), a1.td, r, it, rec.fail());
    EXPECT_EQ(rec.record().code, 0);
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].routine, "f02afc");
    EXPECT_EQ(rec.calls()[0].code, 0);
    M a2 = a;
    f02afc(4, a2.data(), a2.td, r, it, nullptr);
    M a3 = a;
    std::vector<Complex> v(16);
    f02agc(4, a3.data(), a3.td, r, v.data(), 4, it, nullptr);
    EXPECT_EQ(rec.record().errnum, 0);
}

TEST(GeneralEigen, AllocationFailures) {
    const M a = random_matrix(3, 9);
    {
        M w = a;
        std::vector<Complex> r(3, kPoison);
        std::vector<Integer> it(3, kPoisonInt);
        Recorder rec;
        AllocationFailure first(1);
        f02afc(3, w.data(), w.td, r.data(), it.data(), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
        EXPECT_EQ(rec.calls().back().routine, "f02afc");
        EXPECT_EQ(w.v, a.v);
        EXPECT_EQ(it, std::vector<Integer>(3, kPoisonInt));
        EXPECT_EQ(r[0].re, kPoison.re);
    }
    for (long nth : {1L, 2L}) {
        SCOPED_TRACE(nth);
        M w = a;
        std::vector<Complex> r(3, kPoison), v(9, kPoison);
        std::vector<Integer> it(3, kPoisonInt);
        Recorder rec;
        AllocationFailure fail_nth(nth);
        f02agc(3, w.data(), w.td, r.data(), v.data(), 3, it.data(), rec.fail());
        EXPECT_EQ(rec.record().code, ZE_ALLOC_FAIL);
        EXPECT_EQ(rec.calls().back().routine, "f02agc");
        EXPECT_EQ(w.v, a.v);
        EXPECT_EQ(it, std::vector<Integer>(3, kPoisonInt));
        EXPECT_EQ(v[4].re, kPoison.re);
    }
}

TEST(GeneralEigen, IterationFailureFromTheDrivers) {
    // A NaN in the coupled block keeps every deflation test false.
    M a = random_matrix(4, 13);
    a(2, 3) = kNaN;
    const Driver vals = run_afc(a);
    EXPECT_EQ(vals.code, ZE_TOO_MANY_ITERATIONS);
    EXPECT_NE(vals.text.find("More than 120 iterations"), std::string::npos) << vals.text;
    const Driver vecs = run_agc(a);
    EXPECT_EQ(vecs.code, ZE_TOO_MANY_ITERATIONS);
    // The imaginary parts of v are not set on failure.
    EXPECT_EQ(vecs.v[0].im, kPoison.im);
}

}  // namespace
