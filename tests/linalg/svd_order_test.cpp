// The singular value decompositions apply their transformations to the
// vector matrices in blocks and several steps at a time. These tests keep
// the plain order as an oracle (each step applied to the whole of each
// matrix as soon as it is made, each row of the joined factor formed by
// its own product) and compare bit for bit, at sizes around the block and
// queue edges, with NaNs and infinities of both signs in the matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "linalg/bidiag_steps.h"
#include "linalg/real_rq.h"
#include "linalg/real_svd.h"
#include "linalg/svd_driver.h"
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Vec = std::vector<double>;

Vec random_vec(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Vec v(n);
    for (double &x : v) x = u(gen);
    return v;
}

bool same_bits(const Vec &a, const Vec &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// NaNs and infinities of both signs at spread places of a rows x cols
// matrix (trailing dimension td).
void mark_specials(Vec &a, int rows, int cols, int td) {
    if (rows < 4 || cols < 4) return;
    a[static_cast<std::size_t>(rows / 3) * td + cols / 4] = kNaN;
    a[static_cast<std::size_t>(rows - 2) * td + 2 * cols / 3] = -kNaN;
    a[static_cast<std::size_t>(1) * td + cols - 1] = kInf;
    a[static_cast<std::size_t>(2 * rows / 3) * td + 1] = -kInf;
}

double larger(double a, double b) { return a > b ? a : b; }

// The bidiagonal iteration with each step applied to b, y and z at once,
// over their whole extent: the order the blocked form must reproduce. For
// finite d and e with a representable reciprocal of the largest element.
void plain_bidiag_svd(int n, double d[], double e[], int ncolb, double b[], int tdb, int nrowy,
                      double y[], int tdy, int ncolz, double z[], int tdz, Integer *iter,
                      Integer *failinfo) {
    using namespace zor::linalg;
    const bool use_b = ncolb > 0, use_y = nrowy > 0, use_z = ncolz > 0, left = use_b || use_y;
    Vec cl(n), sl(n), cr(n), sr(n);
    double emax = 0.0;
    for (int i = 0; i < n; ++i) emax = larger(std::fabs(d[i]), emax);
    for (int i = 0; i + 1 < n; ++i) emax = larger(std::fabs(e[i]), emax);
    ASSERT_GT(emax, 0.0);
    f06edc(n, 1.0 / emax, d, 1);
    f06edc(n - 1, 1.0 / emax, e, 1);
    const long long budget = 50LL * n;
    long long sweeps = 1;
    Integer k = n;
    while (k > 1 && sweeps <= budget) {
        const BidiagSplit split = bidiag_split_test(k, d, e);
        const Integer l = split.l;
        if (split.diagonal && l == k) {
            bidiag_zero_last_column(k, d, e, use_z, cr.data(), sr.data());
            if (use_z)
                f06qxc(Zor_LeftSide, Zor_BottomPivot, Zor_Backward, k, ncolz, 1, k, cr.data(),
                       sr.data(), z, tdz);
        } else if (split.diagonal) {
            bidiag_zero_row(l, k, d, e, left, cl.data(), sl.data());
            if (use_b)
                f06qxc(Zor_LeftSide, Zor_TopPivot, Zor_Forward, k, ncolb, l, k, cl.data(),
                       sl.data(), b, tdb);
            if (use_y)
                f06qxc(Zor_RightSide, Zor_TopPivot, Zor_Forward, nrowy, k, l, k, cl.data(),
                       sl.data(), y, tdy);
        }
        if (l + 1 >= k) {
            --k;
            continue;
        }
        double c, s;
        bidiag_shift(d[l], e[l], d[k - 2], d[k - 1], e[k - 2], &c, &s);
        bidiag_qr_sweep(l + 1, k, d, e, c, s, left, cl.data(), sl.data(), use_z, cr.data(),
                        sr.data());
        if (use_b)
            f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, k, ncolb, l + 1, k, cl.data(),
                   sl.data(), b, tdb);
        if (use_y)
            f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, nrowy, k, l + 1, k, cl.data(),
                   sl.data(), y, tdy);
        if (use_z)
            f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, k, ncolz, l + 1, k, cr.data(),
                   sr.data(), z, tdz);
        ++sweeps;
    }
    *iter = static_cast<Integer>(sweeps);
    f06edc(n, emax, d, 1);
    f06edc(n - 1, emax, e, 1);
    for (int i = k; i <= n; ++i) {
        if (d[i - 1] < 0.0) {
            d[i - 1] = -d[i - 1];
            if (use_b) f06fgc(ncolb, b + static_cast<std::ptrdiff_t>(i - 1) * tdb, 1);
            if (use_y) f06fgc(nrowy, y + (i - 1), tdy);
        }
    }
    Vec perm(n);
    for (int i = 1; i < k; ++i) perm[i - 1] = i + 0.25;
    for (int i = k; i <= n; ++i) {
        int best = i;
        for (int j = i + 1; j <= n; ++j)
            if (d[j - 1] > d[best - 1]) best = j;
        perm[i - 1] = best + 0.25;
        std::swap(d[i - 1], d[best - 1]);
    }
    if (use_b) f06qkc(Zor_LeftSide, Zor_Trans, n, perm.data(), ncolb, b, tdb);
    if (use_y) f06qkc(Zor_RightSide, Zor_NoTrans, n, perm.data(), nrowy, y, tdy);
    if (use_z) f06qkc(Zor_LeftSide, Zor_Trans, n, perm.data(), ncolz, z, tdz);
    *failinfo = k == 1 ? -1 : k;
}

struct IterCase {
    int n, ncolb, nrowy, ncolz;
    bool specials;
};

TEST(SvdOrder, IterationMatchesStepsAppliedAtOnce) {
    // Orders whose step counts cross the queue's length several times;
    // widths and row counts around the blocks (32 columns, 16 rows).
    const IterCase cases[] = {
        {2, 1, 2, 3, false},     {5, 3, 4, 5, false},     {17, 31, 15, 33, true},
        {40, 32, 16, 32, true},  {41, 33, 17, 65, true},  {97, 64, 31, 97, false},
        {97, 65, 97, 100, true}, {130, 7, 131, 131, true}, {64, 0, 0, 64, true},
        {64, 0, 64, 0, true},    {64, 64, 0, 0, true},
        // Longer queues: n/16 steps from order 256 on, at most 64.
        {300, 5, 40, 33, true},  {520, 3, 17, 40, true}, {1100, 2, 9, 35, true},
    };
    for (const IterCase &c : cases) {
        const int n = c.n, tdb = c.ncolb + 2, tdy = n + 3, tdz = c.ncolz + 1;
        Vec d = random_vec(n, 10 + n), e = random_vec(n, 20 + n);
        Vec b = random_vec(static_cast<std::size_t>(n) * tdb, 30 + n),
            y = random_vec(static_cast<std::size_t>(c.nrowy > 0 ? c.nrowy : 1) * tdy, 40 + n),
            z = random_vec(static_cast<std::size_t>(n) * tdz, 50 + n);
        if (c.specials) {
            mark_specials(b, n, c.ncolb, tdb);
            mark_specials(y, c.nrowy, n, tdy);
            mark_specials(z, n, c.ncolz, tdz);
        }
        Vec d0 = d, e0 = e, b0 = b, y0 = y, z0 = z;
        Integer iter = -7, failinfo = -1, iter0 = -7, failinfo0 = -1;
        ZorError fail{};
        f02syc(n, d.data(), e.data(), c.ncolb, b.data(), tdb, c.nrowy, y.data(), tdy, c.ncolz,
               z.data(), tdz, &iter, &failinfo, &fail);
        plain_bidiag_svd(n, d0.data(), e0.data(), c.ncolb, b0.data(), tdb, c.nrowy, y0.data(), tdy,
                         c.ncolz, z0.data(), tdz, &iter0, &failinfo0);
        EXPECT_EQ(fail.code, ZE_NOERROR) << n;
        EXPECT_EQ(iter, iter0) << n;
        EXPECT_TRUE(same_bits(d, d0)) << n;
        EXPECT_TRUE(same_bits(b, b0)) << n;
        EXPECT_TRUE(same_bits(y, y0)) << n;
        EXPECT_TRUE(same_bits(z, z0)) << n;
    }
}

// f02wec with both factors wanted and no b, each row (m >= n) or column
// (m < n) of the joined factor formed by its own product: the order the
// blocked joining must reproduce.
void plain_general_svd(int m, int n, double a[], int tda, double sv[], double pt[], int tdpt,
                       double e[], Integer *iter, Integer *failinfo) {
    const int k = m < n ? m : n;
    Vec zeta(n), sq(static_cast<std::size_t>(k) * k), w(m > n ? m : n);
    ZorError fail{};
    if (m >= n) {
        f01qcc(m, n, a, tda, zeta.data(), &fail);
        f06qfc(Zor_UpperMatrix, n, n, a, tda, pt, tdpt);
        f01qec(Zor_ScalarsSeparate, m, n, n, a, tda, zeta.data(), &fail);
        f02wuc(n, pt, tdpt, 0, nullptr, 0, TRUE, sq.data(), n, sv, TRUE, iter, e, failinfo,
               &fail);
        for (int i = 0; i < m; ++i) {
            double *row = a + static_cast<std::ptrdiff_t>(i) * tda;
            f06efc(n, row, 1, w.data(), 1);
            f06pac(Zor_Trans, n, n, 1.0, sq.data(), n, w.data(), 1, 0.0, row, 1);
        }
    } else {
        f01qjc(m, n, a, tda, zeta.data(), &fail);
        f06qfc(Zor_UpperMatrix, m, m, a, tda, sq.data(), m);
        f01qkc(Zor_ScalarsSeparate, m, n, m, a, tda, zeta.data(), &fail);
        f02wuc(m, sq.data(), m, 0, nullptr, 0, FALSE, nullptr, m, sv, TRUE, iter, e, failinfo,
               &fail);
        for (int j = 0; j < n; ++j) {
            f06efc(m, a + j, tda, w.data(), 1);
            f06pac(Zor_NoTrans, m, m, 1.0, sq.data(), m, w.data(), 1, 0.0, a + j, tda);
        }
    }
}

TEST(SvdOrder, JoinedFactorsMatchOneProductPerVector) {
    // Shapes around the joining's blocks of 32 vectors and strips of 32,
    // taller and wider, ordinary and with NaNs and infinities.
    struct Shape {
        int m, n;
    };
    const Shape shapes[] = {{1, 1},   {5, 3},   {31, 31}, {32, 32}, {33, 33}, {70, 33},
                            {65, 64}, {97, 40}, {3, 5},   {33, 70}, {40, 97}, {64, 65}};
    for (const Shape s : shapes)
        for (int special = 0; special < 2; ++special) {
            const int m = s.m, n = s.n, tda = n + 2, tdpt = n + 1, big = m > n ? m : n;
            Vec a = random_vec(static_cast<std::size_t>(m) * tda, 60 + m + n);
            if (special) mark_specials(a, m, n, tda);
            Vec a0 = a, sv(big, 0.5), sv0 = sv, e(big, 0.5), e0 = e;
            Vec q(static_cast<std::size_t>(m) * (m + 1), 0.25);
            Vec pt(static_cast<std::size_t>(n) * tdpt, 0.75), pt0 = pt;
            Integer iter = -1, failinfo = -1, iter0 = -1, failinfo0 = -1;
            ZorError fail{};
            f02wec(m, n, a.data(), tda, 0, nullptr, 0, m >= n ? TRUE : FALSE, q.data(), m + 1,
                   sv.data(), TRUE, pt.data(), tdpt, &iter, e.data(), &failinfo, &fail);
            plain_general_svd(m, n, a0.data(), tda, sv0.data(), pt0.data(), tdpt, e0.data(),
                              &iter0, &failinfo0);
            const bool marked = special && m >= 4 && n >= 4;
            EXPECT_EQ(fail.code, marked ? ZE_QR_NOT_CONV : ZE_NOERROR) << m << "x" << n;
            EXPECT_TRUE(same_bits(a, a0)) << m << "x" << n << " " << special;
            EXPECT_TRUE(same_bits(sv, sv0)) << m << "x" << n << " " << special;
            EXPECT_TRUE(same_bits(pt, pt0)) << m << "x" << n << " " << special;
            EXPECT_EQ(iter, iter0);
        }
}

// P_t^T formed from the tangents one step at a time, each step's rotations
// applied to the whole trailing block at once.
void plain_form_p(int n, double a[], int tda) {
    auto A = [&](int i, int j) -> double & { return a[static_cast<std::ptrdiff_t>(i - 1) * tda + (j - 1)]; };
    Vec c(n), s(n);
    if (n > 1) {
        A(n, n) = 1.0;
        A(n - 1, n) = 0.0;
        A(n, n - 1) = 0.0;
    }
    for (int t = n - 2; t >= 1; --t) {
        A(t + 1, t + 1) = 1.0;
        A(t, t + 1) = 0.0;
        for (int j = t + 1; j <= n - 1; ++j) {
            f06bcc(-A(t, j + 1), &c[j - 1], &s[j - 1]);
            A(t, j + 1) = 0.0;
        }
        f06fbc(n - t, 0.0, &A(t + 1, t), tda);
        f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, n - t, n - t, 1, n - t, c.data() + t,
               s.data() + t, &A(t + 1, t + 1), tda);
    }
    A(1, 1) = 1.0;
}

TEST(SvdOrder, FormingPMatchesStepsAppliedAtOnce) {
    // Orders around the batches of 16 steps and the blocks of 16 rows;
    // the tangents come from reducing a random triangle, some of them
    // made NaN or infinite.
    for (const int n : {1, 2, 3, 17, 18, 19, 34, 35, 50, 101})
        for (int special = 0; special < 2; ++special) {
            const int tda = n + 1;
            Vec a = random_vec(static_cast<std::size_t>(n) * tda, 70 + n), d(n), e(n);
            ZorError fail{};
            f02swc(n, a.data(), tda, d.data(), e.data(), 0, nullptr, 0, FALSE, nullptr, n, &fail);
            if (special) mark_specials(a, n, n, tda);
            Vec a0 = a;
            f02sxc(n, a.data(), tda, 0, nullptr, 0, &fail);
            plain_form_p(n, a0.data(), tda);
            EXPECT_EQ(fail.code, ZE_NOERROR);
            EXPECT_TRUE(same_bits(a, a0)) << n << " " << special;
        }
}

TEST(SvdOrder, JoiningRowsKeepsTheKernelsOrderWhereNaNsMeet) {
    // The rows' joining against one transposed matrix-vector product per
    // row, with NaNs of both signs, infinities and zeros (which the
    // product passes over) spread through both factors, so that NaNs meet
    // in products and in sums.
    for (const int m : {1, 7, 33, 70})
        for (const int n : {1, 2, 5, 31, 32, 33, 67}) {
            const int tda = n + 3;
            Vec a = random_vec(static_cast<std::size_t>(m) * tda, 80 + m + n);
            Vec sq = random_vec(static_cast<std::size_t>(n) * n, 90 + n);
            const double marks[] = {kNaN, -kNaN, kInf, -kInf, 0.0, -0.0};
            std::mt19937_64 gen(100 + m * n);
            for (std::size_t p = 0; p < a.size(); ++p)
                if (gen() % 5 == 0) a[p] = marks[gen() % 6];
            for (std::size_t p = 0; p < sq.size(); ++p)
                if (gen() % 5 == 0) sq[p] = marks[gen() % 6];
            Vec a0 = a, w(static_cast<std::size_t>(n) * zor::linalg::kJoinVectors + m);
            zor::linalg::join_rows(m, n, zor::Matrix<double>::from_one(a.data(), tda), sq.data(),
                                   w.data());
            for (int i = 0; i < m; ++i) {
                double *row = a0.data() + static_cast<std::ptrdiff_t>(i) * tda;
                f06efc(n, row, 1, w.data(), 1);
                f06pac(Zor_Trans, n, n, 1.0, sq.data(), n, w.data(), 1, 0.0, row, 1);
            }
            EXPECT_TRUE(same_bits(a, a0)) << m << "x" << n;
        }
}

}  // namespace
