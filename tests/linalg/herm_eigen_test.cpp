// Complex Hermitian eigenproblems: the reduction f01bcc with its products
// f01bcz and f01bcy, the complex-vector QL iteration f02ayc, and the drivers
// f02awc and f02axc. Eigenvalues against tests/data/sym_eigen_reference.txt
// (mpmath eighe at 60 digits, and the real cases stored as complex);
// eigenvectors through V^H V = I and A V = V diag(r); the reduction through
// Q^H Q = I and Q T Q^H = A.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "linalg/eigen_checks.h"
#include "linalg/factor_fixtures.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/worst.h"

using namespace zor::test::eig;
using factor_test::expect_report;
using factor_test::int_lt;
using factor_test::Outcome;
using factor_test::run;
using factor_test::two_int_lt;
using zor::test::AllocationFailure;

namespace {

// Interleaved (re, im) full values of a random Hermitian matrix.
std::vector<double> random_herm(int n, std::mt19937_64 &gen, double scale = 1.0) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> f(2 * static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            // The diagonal draws no imaginary part, so its elements are exactly real, which f02axc
            // demands of its input. A matrix of order n takes n * n draws in all, and changing
            // their number or order changes every later matrix from the same generator.
            const double re = scale * u(gen), im = i == j ? 0.0 : scale * u(gen);
            f[2 * (i * n + j)] = re;
            f[2 * (i * n + j) + 1] = im;
            // The upper element is the conjugate of the lower one. On the diagonal this writes the
            // same slot a second time, leaving the imaginary part as -0.0, which still compares
            // equal to zero.
            f[2 * (j * n + i)] = re;
            f[2 * (j * n + i) + 1] = -im;
        }
    return f;
}

std::vector<double> as_complex(const std::vector<double> &real) {
    // The zero fill supplies the imaginary parts and the loop sets just the even slots, so {4, 1}
    // becomes {4, 0, 1, 0}.
    std::vector<double> f(2 * real.size(), 0.0);
    for (std::size_t k = 0; k < real.size(); ++k) f[2 * k] = real[k];
    return f;
}

// max |(Q T Q^H - A)(i, j)|, T real tridiagonal (d, e).
double tridiag_error(const CSq &q, const double *d, const double *e, const std::vector<double> &a) {
    const int n = q.n;
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The sums run in long double so that, where that type is wider than double, rounding
            // in this check stays small beside the error being measured.
            long double sr = 0.0L, si = 0.0L;
            for (int k = 0; k < n; ++k) {
                // (T Q^H)(k, j) = sum_t T(k, t) conj(q(j, t))
                long double tr = 0.0L, ti = 0.0L;
                // T is tridiagonal, so row k has at most three nonzero elements; the test below
                // drops the neighbours that fall outside the matrix.
                for (int t = k - 1; t <= k + 1; ++t) {
                    if (t < 0 || t >= n) continue;
                    // e[k] couples rows k - 1 and k, so e[0] is never read. For k = 2, t = 1 takes
                    // e[2], t = 2 takes d[2] and t = 3 takes e[3].
                    const double tk = t == k ? d[k] : (t < k ? e[k] : e[t]);
                    tr += static_cast<long double>(tk) * q(j, t).re;
                    // Subtracted because Q^H holds the conjugate of q(j, t).
                    ti -= static_cast<long double>(tk) * q(j, t).im;
                }
                // Complex product of q(i, k) with tr + i ti, written out by parts.
                sr += q(i, k).re * tr - q(i, k).im * ti;
                si += q(i, k).re * ti + q(i, k).im * tr;
            }
            const std::size_t p = 2 * (static_cast<std::size_t>(i) * n + j);
            worst = zor::test::worst(worst, static_cast<double>(std::hypot(sr - a[p], si - a[p + 1])));
        }
    return worst;
}

// Each column's first component of largest modulus is real and positive,
// and every column has unit length.
void expect_normalised(const CSq &v) {
    for (int j = 0; j < v.n; ++j) {
        int m = 0;
        // Starting below zero lets the first component be taken even when its squared modulus is
        // 0, so m always names a row that was looked at.
        double big = -1.0, s = 0.0;
        for (int k = 0; k < v.n; ++k) {
            const double q = v(k, j).re * v(k, j).re + v(k, j).im * v(k, j).im;
            s += q;
            // The strict comparison keeps the earliest row when several components have equal
            // modulus, which is the row the sign convention refers to.
            if (q > big) {
                big = q;
                m = k;
            }
        }
        // Compared exactly, with no tolerance: the routine has to store a true zero here, not a
        // rounding remainder of the scaling.
        EXPECT_EQ(v(m, j).im, 0.0) << "column " << j;
        EXPECT_GT(v(m, j).re, 0.0) << "column " << j;
        // s is the squared length, so no square root is needed to compare it with 1.
        EXPECT_NEAR(s, 1.0, 4 * v.n * kEps);
    }
}

TEST(HermReduction, ReproducesMatrixWithRealOffDiagonal) {
    std::mt19937_64 gen(21);
    for (int n : {1, 2, 3, 8, 30}) {
        SCOPED_TRACE(n);
        // The full matrix is kept apart because f01bcc overwrites a with Q, and the residual below
        // needs the original values.
        const std::vector<double> full = random_herm(n, gen);
        CSq a = herm_store(full, n);
        std::vector<double> d(n), e(n), wr(n), wi(n);
        f01bcc(n, a.data(), a.td, d.data(), e.data(), wr.data(), wi.data());
        EXPECT_EQ(e[0], 0.0);
        if (n > 1) {
            EXPECT_GE(e[1], 0.0);  // the last row is never reflected
        }
        for (int i = 2; i < n; ++i) EXPECT_LE(e[i], 0.0);
        EXPECT_LE(orth_error(a), 4 * n * kEps);
        EXPECT_LE(tridiag_error(a, d.data(), e.data(), full), 16 * n * kEps * max_abs(full));
        // Columns from n up to the trailing dimension are padding. They must still be NaN, which
        // shows that the routine wrote nothing past each row's n elements.
        for (int i = 0; i < n; ++i)
            for (int j = n; j < a.td; ++j) EXPECT_TRUE(std::isnan(a(i, j).re));
    }
    // n = 1: d = re a[0][0], Q = 1.
    CSq a(1, cnan());
    // The imaginary part 0.25 is expected to be ignored: d takes just the real part and no failure
    // is raised.
    a(0, 0) = Complex{-1.5, 0.25};
    // e starts at 9 so that the check for 0 proves the routine stored it.
    double d = 0, e = 9, wr = 0, wi = 0;
    f01bcc(1, a.data(), a.td, &d, &e, &wr, &wi);
    EXPECT_EQ(d, -1.5);
    EXPECT_EQ(e, 0.0);
    EXPECT_EQ(a(0, 0).re, 1.0);
    EXPECT_EQ(a(0, 0).im, 0.0);
    // With n = 0 the null pointers must not be touched; the call passes by returning.
    f01bcc(0, nullptr, 1, nullptr, nullptr, nullptr, nullptr);
}

TEST(HermReduction, Products) {
    std::mt19937_64 gen(22);
    const int n = 6;
    const std::vector<double> full = random_herm(n, gen);
    CSq a = herm_store(full, n);
    // Diagonal imaginary parts take part as full complex numbers.
    a(2, 2).im = 0.5;
    // y starts at 7 and the expected sums below leave that out, so f01bcz has to overwrite y.
    // f01bcy further down adds to it instead.
    std::vector<double> xr(n), xi(n), yr(n, 7.0), yi(n, 7.0);
    for (int k = 0; k < n; ++k) xr[k] = std::sin(k + 1.0), xi[k] = std::cos(3.0 * k);
    f01bcz(n, a.data(), a.td, xr.data(), xi.data(), yr.data(), yi.data());
    for (int i = 0; i < n; ++i) {
        long double sr = 0.0L, si = 0.0L;
        for (int k = 0; k < n; ++k) {
            // Rebuilds the full matrix from the lower triangle: elements with k <= i are read as
            // stored, the others as the conjugate of their mirror. The diagonal is read
            // unconjugated, so the 0.5 set above enters the sum.
            const Complex v = k <= i ? a(i, k) : Complex{a(k, i).re, -a(k, i).im};
            sr += static_cast<long double>(v.re) * xr[k] - static_cast<long double>(v.im) * xi[k];
            si += static_cast<long double>(v.re) * xi[k] + static_cast<long double>(v.im) * xr[k];
        }
        EXPECT_NEAR(yr[i], static_cast<double>(sr), 8 * n * kEps);
        EXPECT_NEAR(yi[i], static_cast<double>(si), 8 * n * kEps);
    }
    // y += A^H x on a 3 x 4 block of a full matrix, x taken from its last
    // column (stride td).
    CSq g(n, cnan());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) g(i, j) = Complex{std::sin(i + 2.0 * j), std::cos(3.0 * i - j)};
    std::vector<double> ur(4, 1.0), ui(4, -1.0);
    // g.data() + 5 is the address of g(0, 5), and stepping by td walks down that column. The block
    // covers columns 0 to 3, so x does not overlap it.
    f01bcy(3, 4, g.data(), g.td, g.data() + 5, g.td, ur.data(), ui.data());
    for (int j = 0; j < 4; ++j) {
        // The sums begin at the starting values of ur and ui because the routine accumulates into
        // y.
        long double sr = 1.0L, si = -1.0L;
        for (int k = 0; k < 3; ++k) {
            const Complex v = g(k, j), x = g(k, 5);
            sr += static_cast<long double>(v.re) * x.re + static_cast<long double>(v.im) * x.im;
            // With the real part above, this is conj(v) * x; the minus sign comes from the
            // conjugate transpose.
            si += static_cast<long double>(v.re) * x.im - static_cast<long double>(v.im) * x.re;
        }
        EXPECT_NEAR(ur[j], static_cast<double>(sr), 16 * kEps);
        EXPECT_NEAR(ui[j], static_cast<double>(si), 16 * kEps);
    }
}

TEST(HermQl, TwinOfTheRealIteration) {
    // f02ayc on a complex z gives, part by part, the bits f02amc gives on the
    // real and on the imaginary parts.
    std::mt19937_64 gen(23);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {1, 5, 140}) {
        SCOPED_TRACE(n);
        std::vector<double> d(n), e(n);
        for (int i = 0; i < n; ++i) d[i] = u(gen), e[i] = u(gen);
        CSq z(n, cnan());
        RSq zr(n, kNaN), zi(n, kNaN);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                z(i, j) = Complex{u(gen), u(gen)};
                zr(i, j) = z(i, j).re;
                zi(i, j) = z(i, j).im;
            }
        // Each run gets its own copy of d and e because the iteration works in place. All three
        // must start from the same values, since the rotations applied to z follow from them.
        std::vector<double> dc = d, ec = e, d1 = d, e1 = e, d2 = d, e2 = e;
        Outcome o = run([&](ZorError *f) { f02ayc(n, kEps, dc.data(), ec.data(), z.data(), z.td, f); });
        expect_report(o, 0, factor_test::kSuccess, "f02ayc");
        f02amc(n, kEps, d1.data(), e1.data(), zr.data(), zr.td, nullptr);
        f02amc(n, kEps, d2.data(), e2.data(), zi.data(), zi.td, nullptr);
        EXPECT_EQ(dc, d1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < z.td; ++j) {
                // Bytes are compared because the range includes the NaN padding, where == would
                // fail even on untouched elements. This also tells 0.0 from -0.0.
                EXPECT_EQ(std::memcmp(&z(i, j).re, &zr(i, j), sizeof(double)), 0);
                EXPECT_EQ(std::memcmp(&z(i, j).im, &zi(i, j), sizeof(double)), 0);
            }
    }
    // An empty problem must return without following the null pointers or needing a fail argument.
    f02ayc(0, kEps, nullptr, nullptr, nullptr, 1, nullptr);
}

// A NaN or an infinity in A (real or imaginary part) or in d, e: the
// Hermitian drivers and f02ayc report it as not converging, like the real
// ones, where they used to give NaN eigenvalues (or, for an infinity, the
// diagonal unchanged) with success.
TEST(HermDrivers, NonFiniteInputIsReportedAsNotConverging) {
    const double inf = std::numeric_limits<double>::infinity();
    const int n = 3;
    // (re, im) of the lower triangle's elements; the diagonal is real.
    const std::vector<double> base = as_complex({4, 1, 0, 1, 3, 1, 0, 1, 2});
    // part selects the slot within an element: 0 for the real part, 1 for the imaginary part.
    struct Bad {
        int i, j, part;
        double v;
    };
    const Bad cases[] = {{0, 0, 0, kNaN}, {1, 0, 1, kNaN}, {2, 2, 0, inf}, {2, 1, 0, -inf},
                         {2, 0, 1, inf}};
    for (const Bad &c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + std::to_string(c.j) + " " + std::to_string(c.v));
        std::vector<double> full = base;
        // Just this one slot changes, and its mirror in the upper triangle keeps the old value;
        // every case has j <= i, so the bad value is in the lower triangle. For {2, 0, 1, inf} the
        // index is 2 * (2 * 3 + 0) + 1 = 13.
        full[2 * (c.i * n + c.j) + c.part] = c.v;
        for (int routine = 0; routine < 2; ++routine) {
            CSq a = herm_store(full, n), v(n, cnan());
            std::vector<double> r(n);
            const Outcome o = run([&](ZorError *f) {
                if (routine == 0) f02awc(n, a.data(), a.td, r.data(), f);
                if (routine == 1) f02axc(n, a.data(), a.td, r.data(), v.data(), v.td, f);
            });
            EXPECT_EQ(o.calls, 1);
            EXPECT_EQ(o.code, ZE_TOO_MANY_ITERATIONS) << routine;
            EXPECT_EQ(o.routine, routine == 0 ? "f02awc" : "f02axc");
        }
    }
    // Positions 0 to 2 replace d[0] to d[2], and 3 and 4 replace e[1] and e[2]. e[0] is left out
    // because it couples no pair of rows.
    for (int at = 0; at < 5; ++at) {
        for (double v : {kNaN, inf}) {
            double d[3] = {1.0, 2.0, 3.0}, e[3] = {0.0, 0.5, 0.5};
            CSq z(n, Complex{0.0, 0.0});
            for (int i = 0; i < n; ++i) z(i, i) = Complex{1.0, 0.0};
            const CSq z0 = z;
            (at < 3 ? d[at] : e[at - 2]) = v;
            const Outcome o = run([&](ZorError *f) { f02ayc(n, kEps, d, e, z.data(), z.td, f); });
            EXPECT_EQ(o.code, ZE_TOO_MANY_ITERATIONS) << at << " " << v;
            EXPECT_EQ(o.routine, "f02ayc");
            // z must come back bit for bit as the identity, so the failure has to be found before
            // any rotation reaches it.
            EXPECT_TRUE(same_bits(z, z0));
        }
    }
}

TEST(HermDrivers, ReferenceCases) {
    int seen = 0;
    for (const auto &c : reference()) {
        const bool herm = starts_with(c.kind, "herm");
        if (!herm && !starts_with(c.kind, "sym")) continue;
        ++seen;
        SCOPED_TRACE(c.kind + " " + std::to_string(c.m));
        const int n = c.m;
        const std::vector<double> full = herm ? c.lines[0] : as_complex(c.lines[0]);
        const std::vector<double> &ref = c.lines[2];
        // Errors are bounded relative to the largest eigenvalue in modulus, not to each
        // eigenvalue, so a tiny eigenvalue is held just to absolute accuracy on that scale.
        const double lmax = max_abs(ref);
        CSq a = herm_store(full, n);
        // f02awc destroys its input, so the second driver and the residual work from values saved
        // beforehand.
        const CSq a0 = a;
        std::vector<double> r(n);
        Outcome o = run([&](ZorError *f) { f02awc(n, a.data(), a.td, r.data(), f); });
        expect_report(o, 0, factor_test::kSuccess, "f02awc");
        EXPECT_LE(value_error(r.data(), ref), 4 * n * kEps * lmax);
        EXPECT_LE(orth_error(a), 4 * n * kEps);  // a now holds Q
        CSq v(n, cnan());
        std::vector<double> rv(n);
        o = run([&](ZorError *f) { f02axc(n, a0.v.data(), a0.td, rv.data(), v.data(), v.td, f); });
        expect_report(o, 0, factor_test::kSuccess, "f02axc");
        EXPECT_LE(value_error(rv.data(), ref), 4 * n * kEps * lmax);
        EXPECT_LE(orth_error(v), 4 * n * kEps);
        EXPECT_LE(eig_residual(full, v, rv.data()), 4 * n * kEps * lmax);
        expect_normalised(v);
        for (int i = 0; i < n; ++i)
            for (int j = n; j < v.td; ++j) EXPECT_TRUE(std::isnan(v(i, j).re));
    }
    // Guards against a table that fails to load or loses cases: without the count the loop could
    // check nothing and still pass.
    EXPECT_EQ(seen, 16);
}

TEST(HermDrivers, SmallClosedForms) {
    // [[0, -i], [i, 0]]: eigenvalues -1 and 1.
    CSq a(2, cnan());
    a(0, 0) = Complex{0.0, 0.0};
    // Just the lower triangle is set. a(0, 1) keeps its NaN fill, so a driver that read it would
    // spoil the results.
    a(1, 0) = Complex{0.0, 1.0};
    a(1, 1) = Complex{0.0, 0.0};
    CSq v(2, cnan());
    double r[2];
    f02axc(2, a.v.data(), a.td, r, v.data(), v.td, nullptr);
    EXPECT_NEAR(r[0], -1.0, 2 * kEps);
    EXPECT_NEAR(r[1], 1.0, 2 * kEps);
    expect_normalised(v);
    // The full matrix in interleaved form: (0, 0), (0, -1), (0, 1), (0, 0).
    EXPECT_LE(eig_residual({0, 0, 0, -1, 0, 1, 0, 0}, v, r), 4 * kEps);
    // Runs after f02axc because it overwrites a, which the other driver leaves usable.
    f02awc(2, a.data(), a.td, r, nullptr);
    EXPECT_NEAR(r[0], -1.0, 2 * kEps);
    EXPECT_NEAR(r[1], 1.0, 2 * kEps);

    // A diagonal matrix: no reflection, e = 0, unit vectors.
    const int n = 4;
    CSq g(n, cnan());
    const double diag[4] = {3.0, -1.0, 2.0, 0.5};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) g(i, j) = Complex{i == j ? diag[i] : 0.0, 0.0};
    CSq q = g;
    std::vector<double> d(n), e(n), wr(n), wi(n);
    f01bcc(n, q.data(), q.td, d.data(), e.data(), wr.data(), wi.data());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(d[i], diag[i]);
        EXPECT_EQ(e[i], 0.0);
    }
    CSq w(n, cnan());
    std::vector<double> rr(n);
    f02axc(n, g.v.data(), g.td, rr.data(), w.data(), w.td, nullptr);
    const double want[4] = {-1.0, 0.5, 2.0, 3.0};
    // Row holding the 1 in each eigenvector, following the ascending order of the eigenvalues: -1
    // is diag[1], so column 0 has its 1 in row 1, and 3 is diag[0], so column 3 has it in row 0.
    const int row[4] = {1, 3, 2, 0};
    for (int k = 0; k < n; ++k) {
        // Exact equality is meant: with e = 0 the values need only sorting, with no arithmetic
        // that could round.
        EXPECT_EQ(rr[k], want[k]);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(w(i, k).re, i == row[k] ? 1.0 : 0.0);
            EXPECT_EQ(w(i, k).im, 0.0);
        }
    }

    // n = 1.
    CSq one(1, cnan());
    one(0, 0) = Complex{2.5, 0.0};
    CSq v1(1, cnan());
    double r1 = 0.0;
    f02axc(1, one.v.data(), one.td, &r1, v1.data(), v1.td, nullptr);
    EXPECT_EQ(r1, 2.5);
    EXPECT_EQ(v1(0, 0).re, 1.0);
    EXPECT_EQ(v1(0, 0).im, 0.0);
    f02awc(1, one.data(), one.td, &r1, nullptr);
    EXPECT_EQ(r1, 2.5);
    EXPECT_EQ(one(0, 0).re, 1.0);
    EXPECT_EQ(one(0, 0).im, 0.0);
}

TEST(HermDrivers, ImaginaryDiagonal) {
    std::mt19937_64 gen(24);
    const int n = 4;
    for (int bad : {1, 2}) {
        CSq a = herm_store(random_herm(n, gen), n);
        // So small a value passes any reasonable tolerance, so f02axc must compare the imaginary
        // part with exactly zero.
        a(bad, bad).im = 1e-300;
        CSq v(n, Complex{-4.0, -4.0});
        std::vector<double> r(n, -4.0);
        Outcome o = run([&](ZorError *f) { f02axc(n, a.v.data(), a.td, r.data(), v.data(), v.td, f); });
        const std::string name = "a[" + std::to_string(bad) + "][" + std::to_string(bad) + "]";
        expect_report(o, ZE_DIAG_IMAG_NON_ZERO,
                      "ZE_DIAG_IMAG_NON_ZERO:\n  Matrix diagonal element " + name +
                          " has non-zero imaginary part.",
                      "f02axc");
        for (double x : r) EXPECT_EQ(x, -4.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // f02axc copies the lower triangle into v row by row and stops at the bad
                // diagonal. For bad = 2, rows 0 and 1 hold a's lower elements and everything else
                // keeps its -4 fill.
                if (i < bad && j <= i) {
                    EXPECT_EQ(v(i, j).re, a(i, j).re);
                    EXPECT_EQ(v(i, j).im, a(i, j).im);
                } else {
                    EXPECT_EQ(v(i, j).re, -4.0) << i << " " << j;
                }
            }
        // f02awc takes the same matrix.
        o = run([&](ZorError *f) { f02awc(n, a.data(), a.td, r.data(), f); });
        expect_report(o, 0, factor_test::kSuccess, "f02awc");
        // No reference values exist for these random matrices, so just the ascending order is
        // checked.
        for (int k = 1; k < n; ++k) EXPECT_LE(r[k - 1], r[k]);
    }
}

TEST(HermDrivers, ArgumentChecksAndReporting) {
    struct Case {
        int routine;
        Integer n, tda, tdv;
        std::string text;
    } cases[] = {
        {0, 0, 1, 1, int_lt("n", 0)},
        {0, 3, 2, 3, two_int_lt("tda", 2, "n", 3)},
        {1, -4, 1, 1, int_lt("n", -4)},
        {1, 3, 1, 1, two_int_lt("tda", 1, "n", 3)},
        {1, 3, 3, 2, two_int_lt("tdv", 2, "n", 3)},
    };
    const char *names[] = {"f02awc", "f02axc"};
    for (const auto &c : cases) {
        // A marker value: r must be untouched after a rejected call. The matrices are passed as
        // null, so the checks have to come before any access to them.
        double r = -5.0;
        Outcome o = run([&](ZorError *f) {
            if (c.routine == 0) f02awc(c.n, nullptr, c.tda, &r, f);
            if (c.routine == 1) f02axc(c.n, nullptr, c.tda, &r, nullptr, c.tdv, f);
        });
        // rfind with position 0 can match just at the start, so this is a prefix test; the
        // expected code follows from the text and need not be listed in each case.
        const Integer code = c.text.rfind("ZE_2_", 0) == 0 ? ZE_2_INT_ARG_LT : ZE_INT_ARG_LT;
        expect_report(o, code, c.text, names[c.routine]);
        EXPECT_EQ(r, -5.0);
    }
    using zor::test::BadArgs;
    // bad[i] marks argument i as the one to spoil. For f02axc, flags 0, 1 and 2 give n = 0, tda =
    // 2 and tdv = 1 in place of 3.
    auto pick = [](BadArgs bad, int i, Integer badv, Integer good) { return bad[i] ? badv : good; };
    zor::test::expect_record_check_order({
        {"f02awc", 2, [&](BadArgs b, ZorError *f) { f02awc(pick(b, 0, 0, 3), nullptr, pick(b, 1, 2, 3), nullptr, f); }},
        {"f02axc", 3,
         [&](BadArgs b, ZorError *f) {
             f02axc(pick(b, 0, 0, 3), nullptr, pick(b, 1, 2, 3), nullptr, nullptr, pick(b, 2, 1, 3), f);
         }},
    });

    // The drivers do not clear the code, but a call without failure still
    // ends with the success report.
    CSq a(2, cnan()), v(2, cnan());
    a(0, 0) = Complex{1.0, 0.0};
    a(1, 0) = Complex{0.5, 0.5};
    a(1, 1) = Complex{1.0, 0.0};
    double r[2];
    for (int routine = 0; routine < 2; ++routine) {
        // A fresh copy for each driver, because f02awc replaces the matrix it is given.
        CSq b = a;
        zor::test::Recorder rec;
        // A code left over from an earlier call; the single report expected below must carry 0,
        // not 41.
        rec.record().code = 41;
        if (routine == 0) f02awc(2, b.data(), b.td, r, rec.fail());
        if (routine == 1) f02axc(2, b.v.data(), b.td, r, v.data(), v.td, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, 0);
        EXPECT_EQ(rec.calls()[0].routine, names[routine]);
    }
}

TEST(HermDrivers, AllocationFailures) {
    std::mt19937_64 gen(25);
    const int n = 4;
    const CSq a0 = herm_store(random_herm(n, gen), n);
    const char *names[] = {"f02awc", "f02axc"};
    for (int routine = 0; routine < 2; ++routine)
        for (int nth = 1; nth <= 3; ++nth) {
            SCOPED_TRACE(std::string(names[routine]) + " allocation " + std::to_string(nth));
            CSq a = a0, v(n, Complex{-2.0, -2.0});
            const CSq v0 = v;
            std::vector<double> r(n, -2.0);
            Outcome o;
            {
                // Lives just for the inner block, so the failure injection ends before the checks
                // below, which may allocate memory themselves.
                AllocationFailure fail_nth(nth);
                o = run([&](ZorError *f) {
                    if (routine == 0) f02awc(n, a.data(), a.td, r.data(), f);
                    if (routine == 1) f02axc(n, a.v.data(), a.td, r.data(), v.data(), v.td, f);
                });
            }
            expect_report(o, ZE_ALLOC_FAIL, factor_test::kAllocFail, names[routine]);
            // Holds for f02awc too, which overwrites a on success: all its allocations must
            // therefore succeed before it writes to the caller's arrays.
            EXPECT_TRUE(same_bits(a, a0));
            EXPECT_TRUE(same_bits(v, v0));
            for (double x : r) EXPECT_EQ(x, -2.0);
        }
}

}  // namespace
