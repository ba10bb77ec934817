// The optimisers' factorisation and covariance: the modified Cholesky
// factorisation f01bqc (G + E = L D L^T with E diagonal and non-negative,
// small cases worked by hand, the row of the largest raise), its solve
// f04aqc by residuals, the guarded triangular solve f04yay, and the
// covariance f04yac against tests/data/covariance_reference.txt (mpmath),
// with its argument checks, failures and allocation failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "linalg/factor_fixtures.h"
#include "support/check_order.h"
#include "support/worst.h"

using namespace factor_test;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kEps = 0x1.004p-53;

std::string not_zero_text(long row) {
    return "ZE_MATRIX_NOT_ZERO:\n  The matrix E is not identically zero, i.e. the matrix G is\n"
           "  not positive-definite. Row number " +
           std::to_string(row) +
           " required the most\n"
           "  perturbation when making G into the positive-definite matrix (G + E).";
}

// A symmetric n x n matrix split into the packed strict lower triangle and
// the diagonal, as f01bqc takes it.
struct Packed {
    Real l, d;
};

Packed pack(const Real &g, int n) {
    Packed p;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) p.l.push_back(g[i * n + j]);
        p.d.push_back(g[i * n + i]);
    }
    return p;
}

// L D L^T as a dense matrix, in long double, from the packed factors.
std::vector<long double> ldlt(const Packed &f, int n) {
    auto lij = [&](int i, int j) -> long double {
        if (i == j) return 1.0L;
        if (j > i) return 0.0L;
        return f.l[i * (i - 1) / 2 + j];
    };
    std::vector<long double> m(n * n, 0.0L);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k <= std::min(i, j); ++k) m[i * n + j] += lij(i, k) * f.d[k] * lij(j, k);
    return m;
}

Real random_symmetric(int n, std::mt19937_64 &gen, double shift) {
    std::normal_distribution<double> nd;
    Real g(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) g[i * n + j] = g[j * n + i] = nd(gen);
    for (int i = 0; i < n; ++i) g[i * n + i] += shift;
    return g;
}

// ---- f01bqc ----

TEST(ModifiedCholesky, PositiveDefiniteNeedsNoRaise) {
    // G = C C^T with C lower triangular: L = C diag(1/c_ii), D = c_ii^2.
    const int n = 4;
    const double c[16] = {2, 0, 0, 0, 1, 4, 0, 0, -2, 2, 1, 0, 0.5, -1, 3, 2};
    Real g(16, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) g[i * n + j] += c[i * n + k] * c[j * n + k];
    Packed f = pack(g, n);
    double tol = 1e-8;
    Integer irow = -5;
    Outcome o = run([&](ZorError *e) { f01bqc(n, &tol, f.l.data(), f.d.data(), &irow, e); });
    expect_report(o, ZE_NOERROR, kSuccess, "f01bqc");
    EXPECT_EQ(irow, 0);
    // delta = e max(offmax, diagmax); the largest element of G is g_11 = 17.
    EXPECT_EQ(tol, 1e-8 * 17.0);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(f.d[i], c[i * n + i] * c[i * n + i], 1e-13 * 16) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_NEAR(f.l[i * (i - 1) / 2 + j], c[i * n + j] / c[j * n + j], 1e-14) << i << j;
    }
}

TEST(ModifiedCholesky, SmallCasesWorkedByHand) {
    struct Case {
        const char *what;
        Integer n;
        Real l, d;
        double e;
        Real l_out, d_out;
        double delta;
        Integer irow;  // -1: success expected
    } cases[] = {
        // offmax 10, bound max(1, 10/2, e) = 5, delta 10/64: the pivot of
        // row 0 is kept at least 10^2/5 = 20 (not counted); row 1's
        // 1 - 0.5*10 = -4 becomes 4.
        {"bounded L, then a raise", 2, {10.0}, {1.0, 1.0}, 1.0 / 64, {0.5}, {20.0, 4.0}, 10.0 / 64, 1},
        // bound 1: row 0 goes to 4 by the bound on L (a raise of 3, not
        // counted); row 1's 1 - 0.5*2 = 0 is raised to delta = 2/64 and
        // names the row.
        {"bound raise does not count", 2, {2.0}, {1.0, 1.0}, 1.0 / 64, {0.5}, {4.0, 2.0 / 64}, 2.0 / 64, 1},
        // A negative first pivot among large ones: row 0 raised to 1.
        {"first pivot negative", 2, {0.5}, {-1.0, 10.0}, 1.0 / 1048576, {0.5}, {1.0, 9.75},
         10.0 / 1048576, 0},
        // Equal raises of 2 in rows 0 and 1: the later row wins the tie.
        {"tie", 3, {0.0, 0.0, 0.0}, {-1.0, -1.0, 4.0}, 0.125, {0.0, 0.0, 0.0}, {1.0, 1.0, 4.0}, 0.5, 1},
        // n = 1: offmax 0; -3 goes to max(3, delta).
        {"one negative", 1, {}, {-3.0}, 0.125, {}, {3.0}, 0.375, 0},
        // n = 1 below delta: raised to delta = e (e |d| is smaller).
        {"one small", 1, {}, {0.0625}, 0.125, {}, {0.125}, 0.125, 0},
        // n = 1 above delta: unchanged, success.
        {"one positive", 1, {}, {2.0}, 0.125, {}, {2.0}, 0.25, -1},
    };
    for (auto &c : cases) {
        double tol = c.e;
        Integer irow = -7;
        Real l = c.l, d = c.d;
        Outcome o = run([&](ZorError *f) { f01bqc(c.n, &tol, l.data(), d.data(), &irow, f); });
        if (c.irow < 0) {
            expect_report(o, ZE_NOERROR, kSuccess, "f01bqc");
            EXPECT_EQ(irow, 0) << c.what;
        } else {
            expect_report(o, ZE_MATRIX_NOT_ZERO, not_zero_text(c.irow), "f01bqc");
            EXPECT_EQ(irow, c.irow) << c.what;
        }
        EXPECT_EQ(tol, c.delta) << c.what;
        EXPECT_EQ(l, c.l_out) << c.what;
        EXPECT_EQ(d, c.d_out) << c.what;
    }
}

TEST(ModifiedCholesky, NullRecordShowsTheBox) {
    zor::test::BoxCapture boxes;
    double tol = 0.125, l[1] = {0.0}, d[2] = {-1.0, 1.0};
    Integer irow = -1;
    f01bqc(2, &tol, l, d, &irow, nullptr);
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_EQ(boxes.boxes()[0].text, "Error Detected by ZOR Routine f01bqc: " + not_zero_text(0));
    EXPECT_EQ(d[0], 1.0);  // the results are complete all the same
    EXPECT_EQ(d[1], 1.0);
}

// On random indefinite and definite matrices: L D L^T - G is diagonal and
// non-negative, every pivot at least delta, irow a raised row; a definite
// matrix is reproduced with E = 0.
TEST(ModifiedCholesky, IdentityOnRandomMatrices) {
    std::mt19937_64 gen(23);
    for (int n : {3, 6, 11}) {
        for (double shift : {0.0, 3.0 * n}) {
            const Real g = random_symmetric(n, gen, shift);
            Packed f = pack(g, n);
            double tol = 1e-6;
            Integer irow = -1;
            Outcome o = run([&](ZorError *e) { f01bqc(n, &tol, f.l.data(), f.d.data(), &irow, e); });
            double gmax = 0.0;
            for (double v : g) gmax = std::fmax(gmax, std::fabs(v));
            const std::vector<long double> m = ldlt(f, n);
            double emax = 0.0;
            for (int i = 0; i < n; ++i) {
                EXPECT_GE(f.d[i], tol);
                for (int j = 0; j < n; ++j) {
                    const double diff = static_cast<double>(m[i * n + j] - g[i * n + j]);
                    if (i != j) {
                        EXPECT_LE(std::fabs(diff), 64 * n * kEps * gmax) << n << " " << i << j;
                    } else {
                        EXPECT_GE(diff, -64 * n * kEps * gmax) << n << " " << i;
                        emax = zor::test::worst(emax, diff);
                    }
                }
            }
            if (shift > 0.0) {  // diagonally dominant: definite, E = 0
                EXPECT_EQ(o.code, ZE_NOERROR);
                EXPECT_LE(emax, 64 * n * kEps * gmax);
                EXPECT_EQ(irow, 0);
            } else {
                ASSERT_EQ(o.code, ZE_MATRIX_NOT_ZERO) << n;
                EXPECT_EQ(o.text, not_zero_text(irow));
                const double eii = static_cast<double>(m[irow * n + irow] - g[irow * n + irow]);
                EXPECT_GT(eii, 0.0);
            }

            // f04aqc solves (G + E) x = b: the residual against L D L^T.
            Real x_true(n), b(n), x(n, kNaN);
            for (int i = 0; i < n; ++i) x_true[i] = 1.0 + i % 3 - 0.25 * i;
            for (int i = 0; i < n; ++i) {
                long double s = 0.0L;
                for (int j = 0; j < n; ++j) s += m[i * n + j] * x_true[j];
                b[i] = static_cast<double>(s);
            }
            const Real b_copy = b;
            f04aqc(n, f.l.data(), f.d.data(), b.data(), x.data());
            EXPECT_EQ(b, b_copy);
            double xmax = 0.0;
            for (double v : x_true) xmax = std::fmax(xmax, std::fabs(v));
            long double rmax = 0.0L, bmax = 0.0L;
            for (int i = 0; i < n; ++i) {
                long double r = b[i];
                for (int j = 0; j < n; ++j) r -= m[i * n + j] * x[j];
                rmax = zor::test::worst(rmax, std::fabs(r));
                bmax = std::fmax(bmax, std::fabs(static_cast<long double>(b[i])));
            }
            long double mmax = 0.0L;
            for (long double v : m) mmax = std::fmax(mmax, std::fabs(v));
            EXPECT_LE(static_cast<double>(rmax), 64 * n * kEps * static_cast<double>(mmax) * xmax)
                << n << " " << shift;
        }
    }
}

TEST(ModifiedCholeskySolve, SmallExactSystem) {
    // L = [1 0 0; 2 1 0; -1 0.5 1], D = (2, 4, 0.5); x = (1, -2, 3).
    const double l[3] = {2.0, -1.0, 0.5};
    const double d[3] = {2.0, 4.0, 0.5};
    // b = L D L^T x: L^T x = (1-4-3, -2+1.5, 3) = (-6, -0.5, 3); D(..) = (-12,
    // -2, 1.5); L(..) = (-12, -24-2, 12-1+1.5) = (-12, -26, 12.5).
    const double b[3] = {-12.0, -26.0, 12.5};
    double x[3];
    f04aqc(3, l, d, b, x);
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[1], -2.0);
    EXPECT_EQ(x[2], 3.0);
    double y = kNaN;
    const double one = 4.0, six = 6.0;
    f04aqc(1, nullptr, &one, &six, &y);
    EXPECT_EQ(y, 1.5);
}

// ---- f04yay ----

TEST(GuardedTriangularSolve, EveryJobSolvesItsSystem) {
    // T has diagonal (2, 4, 0.5, 1) and small integers elsewhere; x has
    // small integers, so every step is exact.
    const int n = 4, tda = 5;
    const double t[4][5] = {{2, 1, -1, 3, kNaN}, {2, 4, 2, -2, kNaN}, {-1, 1, 0.5, 1, kNaN},
                            {3, 2, -2, 1, kNaN}};
    const double x[4] = {1, -2, 4, 0.5};
    for (Integer job : {0, 1, 2, -1, -2}) {
        // op(T) x
        double b[4];
        for (int i = 0; i < n; ++i) {
            double s = 0.0;
            for (int k = 0; k < n; ++k) {
                const bool upper = job == 1 || job == -1;
                const bool trans = job < 0;
                const int r = trans ? k : i, c = trans ? i : k;
                const bool in = job == 0 ? r == c : (upper ? c >= r : c <= r);
                if (in) s += t[r][c] * x[k];
            }
            b[i] = s;
        }
        Integer ifail = -3;
        f04yay(job, n, &t[0][0], tda, b, &ifail);
        EXPECT_EQ(ifail, 0) << job;
        for (int i = 0; i < n; ++i) EXPECT_EQ(b[i], x[i]) << job << " " << i;
    }
}

TEST(GuardedTriangularSolve, StartsAtTheFirstNonZeroAndReportsOverflow) {
    // Zero right-hand side: unchanged, and a is never read.
    for (Integer job : {0, 1, 2, -1, -2}) {
        double b[3] = {0.0, -0.0, 0.0};
        Integer ifail = -3;
        f04yay(job, 3, nullptr, 3, b, &ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_EQ(b[0], 0.0);
    }
    // Leading zeros of a lower solve: the columns before the first non-zero
    // are never read (NaN there would spread).
    {
        const double a[9] = {kNaN, 0, 0, kNaN, 2, 0, kNaN, 1, 4};
        double b[3] = {0.0, 2.0, 9.0};
        Integer ifail = -3;
        f04yay(2, 3, a, 3, b, &ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_EQ(b[0], 0.0);
        EXPECT_EQ(b[1], 1.0);
        EXPECT_EQ(b[2], 2.0);
    }
    // Bad arguments: ifail 1, nothing done.
    {
        const Integer bad[][3] = {{1, 0, 1}, {1, 3, 2}, {3, 2, 2}, {-3, 2, 2}};
        for (const auto &c : bad) {
            double b[3] = {1.0, 2.0, 3.0};
            Integer ifail = -3;
            f04yay(c[0], c[1], nullptr, c[2], b, &ifail);
            EXPECT_EQ(ifail, 1);
            EXPECT_EQ(b[0], 1.0);
        }
    }
    // A division that overflows stops the solve: ifail = row + 2.
    {
        const double a[9] = {1e-300, 1, 1, 0, 1e-300, 1, 0, 0, 1};
        double b[3] = {1.0, 1.0, 1e10};
        Integer ifail = -3;
        f04yay(1, 3, a, 3, b, &ifail);  // row 2 fine, row 1 overflows
        EXPECT_EQ(ifail, 3);
        EXPECT_EQ(b[2], 1e10);
        double z[3] = {0.0, 0.0, 5.0};
        const double diag0[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
        f04yay(0, 3, diag0, 3, z, &ifail);  // 5 / 0 in row 2
        EXPECT_EQ(ifail, 4);
    }
}

// ---- f04yac ----

struct CovCase {
    std::string name;
    int p = 0, rank = 0;
    double sigma = 0;
    Real u, s, vt, cov_u, cov_s;
};

const std::vector<CovCase> &cov_cases() {
    static const std::vector<CovCase> cases = [] {
        std::vector<CovCase> out;
        std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/covariance_reference.txt");
        std::string word;
        while (in >> word) {
            if (word == "#") {
                std::getline(in, word);
                continue;
            }
            CovCase c;
            in >> c.name >> c.p >> c.rank;
            c.sigma = read_hex(in);
            auto read = [&](Real &v, int count) {
                v.resize(count);
                for (auto &e : v) e = read_hex(in);
            };
            read(c.u, c.p * c.p);
            read(c.s, c.rank);
            read(c.vt, c.rank * c.p);
            read(c.cov_u, c.p * c.p);
            read(c.cov_s, c.p * c.p);
            out.push_back(std::move(c));
        }
        return out;
    }();
    return cases;
}

// The matrix a for a case: U or the vectors, in rows of stride tda, with
// NaN where nothing should be read.
Real cov_input(const CovCase &c, bool svd, int tda) {
    Real a(c.p * tda, kNaN);
    for (int i = 0; i < c.p; ++i)
        for (int j = 0; j < c.p; ++j) {
            if (svd && i < c.rank) a[i * tda + j] = c.vt[i * c.p + j];
            if (!svd && j >= i) a[i * tda + j] = c.u[i * c.p + j];
        }
    return a;
}

double cov_max(const Real &cov) {
    double m = 0.0;
    for (double v : cov) m = std::fmax(m, std::fabs(v));
    return m;
}

TEST(Covariance, AgainstReferenceEveryJob) {
    ASSERT_EQ(cov_cases().size(), 5u);
    for (const CovCase &c : cov_cases()) {
        const int p = c.p, tda = p + 2;
        for (int svd = 0; svd < 2; ++svd) {
            if (!svd && c.rank < p) continue;
            const Real &ref = svd ? c.cov_s : c.cov_u;
            // Errors are measured against the largest element of Cov (the
            // worst seen is under 3 eps, the graded case included).
            const double tol = 8 * kEps * cov_max(ref);
            for (Integer job = -1; job <= p; ++job) {
                Real a = cov_input(c, svd, tda);
                Real cv(p, kNaN);
                Outcome o = run([&](ZorError *f) {
                    f04yac(job, p, c.sigma, a.data(), tda, svd ? 7 : FALSE, c.rank, c.s.data(),
                           cv.data(), f);
                });
                expect_report(o, ZE_NOERROR, kSuccess, "f04yac");
                for (int i = 0; i < p; ++i) {
                    if (job == -1) {
                        for (int j = i; j < p; ++j)
                            EXPECT_NEAR(a[i * tda + j], ref[i * p + j], tol)
                                << c.name << " svd " << svd << " (" << i << "," << j << ")";
                    } else if (job == 0) {
                        EXPECT_NEAR(cv[i], ref[i * p + i], tol) << c.name << " svd " << svd;
                    } else {
                        EXPECT_NEAR(cv[i], ref[i * p + job - 1], tol)
                            << c.name << " svd " << svd << " job " << job;
                    }
                }
                if (job == -1)  // the strict lower triangle is not written
                    for (int i = 1; i < p; ++i) {
                        if (svd && i < c.rank) continue;  // rows of vectors, scaled in place
                        for (int j = 0; j < i; ++j) EXPECT_TRUE(std::isnan(a[i * tda + j]));
                    }
            }
        }
    }
}

std::string arg_text(const char *code, const char *what, const char *a, const char *bound, long v) {
    return std::string(code) + ":\n  On entry, " + a + " must not be " + what + " " + bound + ": " +
           a + " = " + std::to_string(v) + ".";
}

TEST(Covariance, ArgumentChecksWriteNothing) {
    struct Case {
        Integer job, p, tda, svd, rank;
        double sigma;
        Integer code;
        std::string text;
    } cases[] = {
        {0, 0, 1, 0, 1, 1.0, ZE_INT_ARG_LT, arg_text("ZE_INT_ARG_LT", "less than", "p", "1", 0)},
        {0, 3, 2, 0, 1, 1.0, ZE_INT_ARG_LT, arg_text("ZE_INT_ARG_LT", "less than", "tda", "p", 2)},
        {-2, 3, 3, 0, 1, 1.0, ZE_INT_ARG_LT, arg_text("ZE_INT_ARG_LT", "less than", "job", "-1", -2)},
        {4, 3, 3, 0, 1, 1.0, ZE_INT_ARG_GT,
         arg_text("ZE_INT_ARG_GT", "greater than", "job", "p", 4)},
        {0, 3, 3, 0, 1, -0.5, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, sigma must not be less than 0.0: sigma = -0.5."},
        {0, 3, 3, 1, 0, 1.0, ZE_INT_ARG_LT, arg_text("ZE_INT_ARG_LT", "less than", "rank", "1", 0)},
        {0, 3, 3, -4, 4, 1.0, ZE_INT_ARG_GT,
         arg_text("ZE_INT_ARG_GT", "greater than", "rank", "p", 4)},
    };
    for (const auto &c : cases) {
        Outcome o = run([&](ZorError *f) {
            f04yac(c.job, c.p, c.sigma, nullptr, c.tda, c.svd, c.rank, nullptr, nullptr, f);
        });
        expect_report(o, c.code, c.text, "f04yac");
    }
    // rank is not looked at without svd.
    double a[1] = {2.0}, cv[1];
    Outcome o = run([&](ZorError *f) { f04yac(0, 1, 1.0, a, 1, FALSE, -9, nullptr, cv, f); });
    expect_report(o, ZE_NOERROR, kSuccess, "f04yac");
    EXPECT_EQ(cv[0], 0.25);
}

TEST(Covariance, CheckOrder) {
    using zor::test::BadArgs;
    const std::vector<zor::test::RecordChecks> family = {
        {"f04yac", 7,
         [](BadArgs b, ZorError *f) {
             // p = 3, except that an invalid p (0) leaves tda valid; tda 2
             // fails only against p = 3.
             const Integer p = b[0] ? 0 : 3;
             f04yac(b[2] ? -2 : (b[3] ? 5 : 0), p, b[4] ? -1.0 : 1.0, nullptr, b[1] ? 2 : 3, TRUE,
                    b[5] ? 0 : (b[6] ? 4 : 2), nullptr, nullptr, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

TEST(Covariance, SigmaZeroReadsNeitherUNorS) {
    const int p = 3;
    for (Integer svd : {FALSE, TRUE}) {
        for (Integer job = -1; job <= p; ++job) {
            Real a(p * p, kNaN), cv(p, kNaN);
            Outcome o = run([&](ZorError *f) {
                f04yac(job, p, 0.0, a.data(), p, svd, 2, nullptr, cv.data(), f);
            });
            expect_report(o, ZE_NOERROR, kSuccess, "f04yac");
            for (int i = 0; i < p; ++i) {
                if (job == -1) {
                    for (int j = 0; j < p; ++j) {
                        if (j >= i)
                            EXPECT_EQ(a[i * p + j], 0.0);
                        else
                            EXPECT_TRUE(std::isnan(a[i * p + j]));
                    }
                    EXPECT_TRUE(std::isnan(cv[i]));
                } else {
                    EXPECT_EQ(cv[i], 0.0);
                }
            }
        }
    }
}

TEST(Covariance, ZeroSingularValueWritesNothing) {
    const int p = 3;
    const double s[3] = {2.0, 1.0, 0.0};
    for (Integer job = -1; job <= p; ++job) {
        Real a = {1, 0, 0, 0, 1, 0, 0, 0, 1}, cv(p, -7.0);
        const Real a0 = a;
        Outcome o =
            run([&](ZorError *f) { f04yac(job, p, 1.0, a.data(), p, TRUE, 3, s, cv.data(), f); });
        expect_report(o, ZE_SVD_ZERO,
                      "ZE_SVD_ZERO:\n  On entry svd = TRUE but singular value 3,\n"
                      "  array element s[2], is zero.",
                      "f04yac");
        EXPECT_EQ(a, a0);
        EXPECT_EQ(cv, Real(p, -7.0));
    }
    // A zero beyond rank is not looked at.
    Real a = {1, 0, 0, 0, 1, 0, 0, 0, 1}, cv(p);
    Outcome o = run([&](ZorError *f) { f04yac(0, p, 1.0, a.data(), p, TRUE, 2, s, cv.data(), f); });
    expect_report(o, ZE_NOERROR, kSuccess, "f04yac");
    EXPECT_EQ(cv, (Real{0.25, 1.0, 0.0}));
}

TEST(Covariance, HostileValuesAreReported) {
    // sigma = NaN fails the check on sigma; an element of Cov that overflows
    // (1 / 1e-170 squared), from a small singular value or a small diagonal
    // element of U whose solve itself stays finite, is reported, on every
    // job that forms it.
    const char overflow[] =
        "ZE_C_OVERFLOW:\n  Overflow will occur in computing an element of C. The upper triangular\n"
        "  matrix U must be nearly singular.";
    const char nan_sigma[] = "ZE_REAL_ARG_LT:\n  On entry, sigma must not be less than 0.0: sigma = nan.";
    const int p = 2;
    const double s[] = {1.0, 1e-170};
    struct Case {
        const char *what;
        double sigma, u11;
        bool svd;
        Integer code;
        const char *text;
    } cases[] = {
        {"sigma NaN, U", kNaN, 1.0, false, ZE_REAL_ARG_LT, nan_sigma},
        {"sigma NaN, SVD", kNaN, 1.0, true, ZE_REAL_ARG_LT, nan_sigma},
        {"U = diag(1, 1e-170)", 1.0, 1e-170, false, ZE_C_OVERFLOW, overflow},
        {"s = (1, 1e-170)", 1.0, 1.0, true, ZE_C_OVERFLOW, overflow},
    };
    for (const Case &c : cases) {
        for (Integer job : {-1, 0, 2}) {
            SCOPED_TRACE(std::string(c.what) + " job " + std::to_string(job));
            Real a = {1.0, 0.0, 0.0, c.u11}, cv(p, 0.0);
            Outcome o = run([&](ZorError *f) {
                f04yac(job, p, c.sigma, a.data(), p, c.svd ? TRUE : FALSE, 2, s, cv.data(), f);
            });
            expect_report(o, c.code, c.text, "f04yac");
        }
    }
}

TEST(Covariance, OverflowOfANearlySingularU) {
    const char text[] =
        "ZE_C_OVERFLOW:\n  Overflow will occur in computing an element of C. The upper triangular\n"
        "  matrix U must be nearly singular.";
    // U = diag(1, 1e-300, 2) with a coupling in row 0: column 1 of U^-1
    // overflows, columns 0 and 2 do not.
    const int p = 3;
    const Real u = {1.0, 0.0, 0.0, kNaN, 1e-300, 0.0, kNaN, kNaN, 2.0};
    const double sigma = 1e10;
    {
        Real a = u;
        Outcome o = run([&](ZorError *f) { f04yac(-1, p, sigma, a.data(), p, FALSE, 0, nullptr, nullptr, f); });
        expect_report(o, ZE_C_OVERFLOW, text, "f04yac");
        // Column 2 was solved (sigma U^-1 e_2 = (0, 0, sigma/2)); columns 0
        // and 1 still hold U.
        EXPECT_EQ(a[2], 0.0);
        EXPECT_EQ(a[5], 0.0);
        EXPECT_EQ(a[8], sigma / 2);
        EXPECT_EQ(a[0], 1.0);
        EXPECT_EQ(a[1], 0.0);
        EXPECT_EQ(a[4], 1e-300);
    }
    {
        Real a = u, cv(p, kNaN);
        Outcome o = run([&](ZorError *f) { f04yac(0, p, sigma, a.data(), p, FALSE, 0, nullptr, cv.data(), f); });
        expect_report(o, ZE_C_OVERFLOW, text, "f04yac");
        // The sums over the columns that did not overflow, 0 and 2.
        EXPECT_EQ(cv[0], sigma * sigma);
        EXPECT_EQ(cv[1], 0.0);
        EXPECT_EQ(cv[2], sigma / 2 * (sigma / 2));
        EXPECT_EQ(std::memcmp(a.data(), u.data(), sizeof(double) * a.size()), 0);
    }
    for (Integer job : {1, 2}) {
        Real a = u, cv(p, kNaN);
        Outcome o = run([&](ZorError *f) { f04yac(job, p, sigma, a.data(), p, FALSE, 0, nullptr, cv.data(), f); });
        if (job == 1) {
            // Column 0 of Cov is sigma^2 e_0: no overflow.
            expect_report(o, ZE_NOERROR, kSuccess, "f04yac");
            EXPECT_EQ(cv, (Real{sigma * sigma, 0.0, 0.0}));
        } else {
            expect_report(o, ZE_C_OVERFLOW, text, "f04yac");
        }
    }
}

TEST(Covariance, AllocationFailure) {
    const int p = 2;
    for (Integer job : {-1, 0, 1}) {
        Real a = {2.0, 1.0, kNaN, 4.0}, cv(p, -7.0);
        const Real a0 = a;
        Outcome o = run([&](ZorError *f) {
            zor::test::AllocationFailure fail_next(1);
            f04yac(job, p, 1.0, a.data(), p, FALSE, 0, nullptr, cv.data(), f);
        });
        expect_report(o, ZE_ALLOC_FAIL, kAllocFail, "f04yac");
        EXPECT_EQ(std::memcmp(a.data(), a0.data(), sizeof(double) * a.size()), 0);
        EXPECT_EQ(cv, Real(p, -7.0));
    }
}

}  // namespace
