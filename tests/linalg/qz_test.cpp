// The generalized eigenproblem by the QZ method: eigenvalues as multisets
// against scipy's (tests/data/qz_reference.py), the residual
// ||A v beta - B v alfa||, the shape of the reduced pair and the invariants
// that tie it to the given pencil through an orthogonal Z, exact small
// cases, the sweep budget and the argument checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "linalg/orthogonal_checks.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/worst.h"
#include "zorvane/f02.h"

namespace {

using zor::test::Recorder;
using zor::test::orth::kEps;
using zor::test::orth::kNaN;
using zor::test::orth::Mat;
using cplx = std::complex<long double>;  // test arithmetic only

struct Result {
    std::vector<Complex> alfa;
    std::vector<double> beta;
    std::vector<Integer> iter;
    Mat v;
    Integer code = -1, errnum = 0;
    std::string text;
    int calls = 0;
};

Result solve(Mat a, Mat b, bool wantv, double tol = 0.0) {
    const int n = a.rows;
    Result r;
    r.alfa.assign(n, Complex{kNaN, kNaN});
    r.beta.assign(n, kNaN);
    r.iter.assign(n, -1);
    r.v = Mat(n, n);
    Recorder rec;
    f02bjc(n, a.data(), a.td, b.data(), b.td, tol, r.alfa.data(), r.beta.data(),
           wantv ? TRUE : FALSE, wantv ? r.v.data() : nullptr, wantv ? r.v.td : 0, r.iter.data(),
           rec.fail());
    r.code = rec.record().code;
    r.errnum = rec.record().errnum;
    r.calls = static_cast<int>(rec.calls().size());
    if (!rec.calls().empty()) r.text = rec.calls().back().text;
    EXPECT_TRUE(r.v.padding_intact());
    return r;
}

// max over eigenpairs of ||A x beta - B x alfa|| / ((||A|| + ||B||) (|alfa| + beta)).
double eigen_residual(const Mat &a, const Mat &b, const Result &r) {
    const int n = a.rows;
    double na = 0.0, nb = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) na += a(i, j) * a(i, j), nb += b(i, j) * b(i, j);
    const double scale = std::sqrt(na) + std::sqrt(nb);
    double worst = 0.0;
    for (int j = 0; j < n; ++j) {
        std::vector<cplx> x(n);
        const bool cpair = r.alfa[j].im != 0.0;
        // Column j of a complex pair's upper member holds the real parts;
        // the lower member's vector is the conjugate.
        const bool lower = cpair && j > 0 && r.alfa[j].im < 0.0;
        for (int i = 0; i < n; ++i) {
            if (!cpair) x[i] = r.v(i, j);
            else if (!lower) x[i] = cplx(r.v(i, j), r.v(i, j + 1));
            else x[i] = cplx(r.v(i, j - 1), -r.v(i, j));
        }
        const cplx al(r.alfa[j].re, r.alfa[j].im);
        long double res = 0.0L, xn = 0.0L;
        for (int i = 0; i < n; ++i) {
            cplx ax = 0.0L, bx = 0.0L;
            for (int t = 0; t < n; ++t) ax += static_cast<long double>(a(i, t)) * x[t],
                                        bx += static_cast<long double>(b(i, t)) * x[t];
            res += std::norm(ax * static_cast<long double>(r.beta[j]) - bx * al);
            xn += std::norm(x[i]);
        }
        EXPECT_NEAR(static_cast<double>(xn), 1.0, 1e-13) << "eigenvector " << j;
        const double denom = scale * (std::abs(std::complex<double>(r.alfa[j].re, r.alfa[j].im)) +
                                      r.beta[j]);
        worst = zor::test::worst(worst, static_cast<double>(std::sqrt(res)) / denom);
    }
    return worst;
}

struct RefCase {
    int n;
    Mat a, b;
    std::vector<std::complex<double>> lambda;  // finite ones
    int infinite = 0;
};

std::vector<RefCase> reference() {
    std::vector<RefCase> out;
    for (const auto &c : zor::test::orth::read_table("qz_reference.txt", 3)) {
        RefCase r{c.n, Mat(c.n, c.n), Mat(c.n, c.n), {}};
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j) {
                r.a(i, j) = c.lines[0][static_cast<std::size_t>(i) * c.n + j];
                r.b(i, j) = c.lines[1][static_cast<std::size_t>(i) * c.n + j];
            }
        for (int k = 0; k < c.n; ++k) {
            const double re = c.lines[2][2 * k], im = c.lines[2][2 * k + 1];
            if (std::isinf(re)) ++r.infinite;
            else r.lambda.emplace_back(re, im);
        }
        out.push_back(std::move(r));
    }
    return out;
}

TEST(Qz, EigenvaluesAgainstReferenceAndResiduals) {
    const auto cases = reference();
    ASSERT_GE(cases.size(), 9u);
    for (const RefCase &c : cases) {
        for (bool wantv : {true, false}) {
            const Result r = solve(c.a, c.b, wantv);
            ASSERT_EQ(r.code, ZE_NOERROR) << "n " << c.n;
            EXPECT_EQ(r.calls, 1);
            EXPECT_EQ(r.iter[0], 0);
            EXPECT_EQ(r.iter[1], 0);
            int infinite = 0;
            std::vector<std::complex<double>> finite;
            for (int j = 0; j < c.n; ++j) {
                EXPECT_GE(r.beta[j], 0.0);
                const double am = std::hypot(r.alfa[j].re, r.alfa[j].im);
                if (r.beta[j] <= 1e-12 * am) ++infinite;
                else finite.emplace_back(r.alfa[j].re / r.beta[j], r.alfa[j].im / r.beta[j]);
            }
            EXPECT_EQ(infinite, c.infinite) << "n " << c.n;
            // Match as multisets: each reference value takes its nearest.
            std::vector<bool> used(finite.size(), false);
            for (const auto &want : c.lambda) {
                int best = -1;
                for (std::size_t k = 0; k < finite.size(); ++k)
                    if (!used[k] && (best < 0 || std::abs(finite[k] - want) <
                                                     std::abs(finite[best] - want)))
                        best = static_cast<int>(k);
                ASSERT_GE(best, 0);
                used[best] = true;
                // Chordal distance, the natural metric of pencil eigenvalues.
                const double chordal =
                    std::abs(finite[best] - want) /
                    (std::sqrt(1.0 + std::norm(want)) * std::sqrt(1.0 + std::norm(finite[best])));
                EXPECT_LT(chordal, 1e-11) << "n " << c.n << " lambda " << want;
            }
            // Complex pairs: consecutive, positive imaginary part first.
            for (int j = 0; j < c.n; ++j)
                if (r.alfa[j].im > 0.0) {
                    ASSERT_LT(j + 1, c.n);
                    EXPECT_LT(r.alfa[j + 1].im, 0.0);
                    ++j;
                }
            if (wantv) {
                EXPECT_LT(eigen_residual(c.a, c.b, r), 1e-14) << "n " << c.n;
                // A complex vector's first component of largest modulus is
                // real and positive.
                for (int j = 0; j + 1 < c.n; ++j) {
                    if (!(r.alfa[j].im > 0.0)) continue;
                    int l = 0;
                    for (int m = 1; m < c.n; ++m)
                        if (std::hypot(r.v(m, j), r.v(m, j + 1)) >
                            std::hypot(r.v(l, j), r.v(l, j + 1)) * (1 + 4 * kEps))
                            l = m;
                    EXPECT_EQ(r.v(l, j + 1), 0.0) << "n " << c.n << " pair " << j;
                    EXPECT_GT(r.v(l, j), 0.0);
                    ++j;
                }
                // The same sweeps and eigenvalues without vectors.
                const Result nv = solve(c.a, c.b, false);
                EXPECT_EQ(nv.iter, r.iter);
                for (int j = 0; j < c.n; ++j) {
                    EXPECT_EQ(nv.alfa[j].re, r.alfa[j].re) << "n " << c.n << " " << j;
                    EXPECT_EQ(nv.alfa[j].im, r.alfa[j].im);
                    EXPECT_EQ(nv.beta[j], r.beta[j]);
                }
                int s = 0;
                for (Integer it : r.iter) s += it;
                EXPECT_LE(s, 30 * c.n);
            }
        }
    }
}

TEST(Qz, RotationPencilIsExact) {
    Mat a(2, 2), b(2, 2);
    a(0, 1) = -1.0;
    a(1, 0) = 1.0;
    b(0, 0) = b(1, 1) = 1.0;
    const Result r = solve(a, b, true);
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_EQ(r.iter, (std::vector<Integer>{0, 0}));
    EXPECT_NEAR(r.alfa[0].re, 0.0, 2 * kEps);
    EXPECT_NEAR(r.alfa[0].im, 1.0, 2 * kEps);
    EXPECT_NEAR(r.alfa[1].re, 0.0, 2 * kEps);
    EXPECT_NEAR(r.alfa[1].im, -1.0, 2 * kEps);
    EXPECT_NEAR(r.beta[0], 1.0, 2 * kEps);
    EXPECT_NEAR(r.beta[1], 1.0, 2 * kEps);
    const double h = 1.0 / std::sqrt(2.0);
    EXPECT_NEAR(r.v(0, 0), h, 2 * kEps);
    EXPECT_NEAR(r.v(1, 0), 0.0, 2 * kEps);
    EXPECT_NEAR(r.v(0, 1), 0.0, 2 * kEps);
    EXPECT_NEAR(r.v(1, 1), -h, 2 * kEps);
}

TEST(Qz, DiagonalAndOneByOne) {
    // n = 1: the sign of B moves into alfa; v = 1.
    Mat a(1, 1), b(1, 1);
    a(0, 0) = 3.0;
    b(0, 0) = -2.0;
    Result r = solve(a, b, true);
    EXPECT_EQ(r.alfa[0].re, -3.0);
    EXPECT_EQ(r.alfa[0].im, 0.0);
    EXPECT_EQ(r.beta[0], 2.0);
    EXPECT_EQ(r.iter[0], 0);
    EXPECT_EQ(r.v(0, 0), 1.0);
    // Diagonal pencils: a negative B entry, a zero one (infinite).
    Mat d(3, 3), e(3, 3);
    d(0, 0) = 1.0, d(1, 1) = 2.0, d(2, 2) = 3.0;
    e(0, 0) = 4.0, e(1, 1) = -5.0, e(2, 2) = 0.0;
    r = solve(d, e, true);
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_EQ(r.alfa[0].re, 1.0);
    EXPECT_EQ(r.beta[0], 4.0);
    EXPECT_EQ(r.alfa[1].re, -2.0);
    EXPECT_EQ(r.beta[1], 5.0);
    EXPECT_EQ(r.alfa[2].re, 3.0);
    EXPECT_EQ(r.beta[2], 0.0);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(r.alfa[j].im, 0.0);
        EXPECT_EQ(std::fabs(r.v(j, j)), 1.0);
    }
    // A negligible (not zero) diagonal element of B: at the top of the
    // window it is set to 0, so beta = 0 exactly; further down the value is
    // infinite to working precision.
    Mat f(3, 3), g(3, 3);
    f(0, 0) = 1.0, f(0, 1) = 1.0, f(1, 0) = 0.25, f(1, 1) = 2.0, f(1, 2) = 1.0, f(2, 1) = 0.5,
    f(2, 2) = 3.0;
    g(0, 0) = 1e-30, g(0, 2) = 0.5, g(1, 1) = 1.0, g(2, 2) = 2.0;
    r = solve(f, g, true);
    EXPECT_EQ(r.code, ZE_NOERROR);
    int infinite = 0;
    for (int j = 0; j < 3; ++j) infinite += r.beta[j] == 0.0 ? 1 : 0;
    EXPECT_EQ(infinite, 1);
    EXPECT_LT(eigen_residual(f, g, r), 1e-13);
    f(1, 0) = 0.0;
    g(0, 0) = 1.0, g(1, 1) = 1e-30;
    r = solve(f, g, true);
    infinite = 0;
    for (int j = 0; j < 3; ++j)
        infinite += r.beta[j] <= 1e-14 * std::hypot(r.alfa[j].re, r.alfa[j].im) ? 1 : 0;
    EXPECT_EQ(infinite, 1);
    EXPECT_LT(eigen_residual(f, g, r), 1e-13);
}

TEST(Qz, ReductionStagesKeepThePencil) {
    std::mt19937_64 gen(77);
    for (int n : {1, 2, 3, 6, 9}) {
        const Mat a0 = zor::test::orth::random_mat(n, n, gen);
        const Mat b0 = zor::test::orth::random_mat(n, n, gen);
        Mat a = a0, b = b0, v(n, n);
        f02bjw(n, a.data(), a.td, b.data(), b.td, TRUE, v.data(), v.td);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (i > j + 1) {
                    EXPECT_EQ(a(i, j), 0.0);
                }
                if (i > j) {
                    EXPECT_EQ(b(i, j), 0.0);
                }
            }
        std::vector<Integer> iter(n, -1);
        Integer ierr = -1;
        f02bjx(n, a.data(), a.td, b.data(), b.td, 0.0, TRUE, v.data(), v.td, iter.data(), &ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_TRUE(a.padding_intact() && b.padding_intact() && v.padding_intact());
        EXPECT_LT(zor::test::orth::orthogonality_error(v, n, false), 8 * n * kEps);
        // Quasi-triangular: no two consecutive non-zero sub-diagonal
        // elements from row 2 on, nothing below the sub-diagonal; B
        // triangular but for tolB in its corner.
        for (int i = 2; i < n; ++i)
            EXPECT_FALSE(a(i, i - 1) != 0.0 && a(i - 1, i - 2) != 0.0) << n << " row " << i;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (i > j + 1) {
                    EXPECT_EQ(a(i, j), 0.0);
                }
                if (i > j && !(i == n - 1 && j == 0)) {
                    EXPECT_EQ(b(i, j), 0.0);
                }
            }
        if (n > 1) {
            EXPECT_GT(b(n - 1, 0), 0.0);
        }
        b(n - 1, 0) = n > 1 ? 0.0 : b(n - 1, 0);
        // Q A Z = A', Q B Z = B' with Q orthogonal holds exactly when
        // Z^T X^T Y Z = X'^T Y' for every pair X, Y of A and B.
        const Mat *given[2] = {&a0, &b0};
        const Mat *reduced[2] = {&a, &b};
        double scale = 1.0;
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y) {
                double worst = 0.0;
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) {
                        long double lhs = 0.0L, rhs = 0.0L;
                        for (int p = 0; p < n; ++p)
                            for (int q = 0; q < n; ++q) {
                                long double xy = 0.0L;
                                for (int t = 0; t < n; ++t)
                                    xy += static_cast<long double>((*given[x])(t, p)) *
                                          (*given[y])(t, q);
                                lhs += static_cast<long double>(v(p, i)) * xy * v(q, j);
                            }
                        for (int t = 0; t < n; ++t)
                            rhs += static_cast<long double>((*reduced[x])(t, i)) *
                                   (*reduced[y])(t, j);
                        worst = zor::test::worst(worst, static_cast<double>(std::fabs(lhs - rhs)));
                    }
                EXPECT_LT(worst, 64 * n * kEps * scale * n) << n << " pair " << x << y;
            }
    }
}

TEST(Qz, StageEdgeCases) {
    // n = 2 with B already triangular: nothing changes, V = I.
    Mat a(2, 2), b(2, 2), v(2, 2);
    a(0, 0) = 1, a(0, 1) = 2, a(1, 0) = 3, a(1, 1) = 4;
    b(0, 0) = 5, b(0, 1) = 6, b(1, 1) = 7;
    const Mat a0 = a, b0 = b;
    v(0, 1) = v(1, 0) = 9.0;
    f02bjw(2, a.data(), a.td, b.data(), b.td, TRUE, v.data(), v.td);
    EXPECT_TRUE(zor::test::orth::same_bits(a.v, a0.v));
    EXPECT_TRUE(zor::test::orth::same_bits(b.v, b0.v));
    EXPECT_EQ(v(0, 0), 1.0);
    EXPECT_EQ(v(0, 1), 0.0);
    EXPECT_EQ(v(1, 0), 0.0);
    // n = 2 iteration: no sweep, tolB in the corner; A unchanged.
    std::vector<Integer> iter(2, -1);
    Integer ierr = -1;
    f02bjx(2, a.data(), a.td, b.data(), b.td, 0.0, FALSE, nullptr, 0, iter.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(iter, (std::vector<Integer>{0, 0}));
    EXPECT_EQ(b(1, 0), kEps * 11.0);
    EXPECT_TRUE(zor::test::orth::same_bits(a.v, a0.v));
    // A positive tol is used as it is; 0 and a negative tol both mean eps.
    Mat bb = b0;
    f02bjx(2, a.data(), a.td, bb.data(), bb.td, 1e-3, FALSE, nullptr, 0, iter.data(), &ierr);
    EXPECT_EQ(bb(1, 0), 1e-3 * 11.0);
    f02bjx(2, a.data(), a.td, bb.data(), bb.td, -5.0, FALSE, nullptr, 0, iter.data(), &ierr);
    EXPECT_EQ(bb(1, 0), kEps * 11.0);
    // A zero B: the threshold is eps, not 0.
    Mat z(2, 2);
    f02bjx(2, a.data(), a.td, z.data(), z.td, 0.0, FALSE, nullptr, 0, iter.data(), &ierr);
    EXPECT_EQ(z(1, 0), kEps);
    // n = 1: nothing, B(0, 0) is not overwritten.
    double a1 = 2.0, b1 = 3.0;
    Integer it1 = -1;
    f02bjx(1, &a1, 1, &b1, 1, 0.0, FALSE, nullptr, 0, &it1, &ierr);
    EXPECT_EQ(b1, 3.0);
    EXPECT_EQ(it1, 0);
    // A pair whose annihilated element is already 0 is still applied and
    // flips the kept element's row: A(2, 0) = 0, so the left pair of rows
    // 1, 2 only changes the sign of row 1; B = I then gets the flip too, and
    // the right pair of its columns 2, 1 flips column 2 of both.
    Mat h(3, 3), t(3, 3);
    h(0, 0) = 1, h(1, 0) = 2, h(1, 1) = 1, h(2, 2) = 1;
    t(0, 0) = t(1, 1) = t(2, 2) = 1.0;
    f02bjw(3, h.data(), h.td, t.data(), t.td, FALSE, nullptr, 0);
    EXPECT_EQ(h(1, 0), -2.0);
    EXPECT_EQ(h(1, 1), -1.0);
    EXPECT_EQ(h(2, 2), -1.0);
    EXPECT_EQ(h(2, 0), 0.0);
    EXPECT_EQ(t(1, 1), -1.0);
    EXPECT_EQ(t(2, 2), -1.0);
}

TEST(Qz, SweepBudgetAndNaN) {
    Mat a(4, 4), b(4, 4);
    std::mt19937_64 gen(3);
    a = zor::test::orth::random_mat(4, 4, gen);
    b = zor::test::orth::random_mat(4, 4, gen);
    a(2, 1) = kNaN;
    const Result r = solve(a, b, true);
    EXPECT_EQ(r.code, ZE_ITERATIONS_QZ);
    EXPECT_EQ(r.calls, 1) << "no success report after the failure";
    EXPECT_GE(r.errnum, 3);
    EXPECT_LE(r.errnum, 4);
    int s = 0;
    for (Integer it : r.iter) s += it;
    EXPECT_EQ(s, 120);
    const std::string want =
        "ZE_ITERATIONS_QZ:\n  More than n*30 iterations are required to determine all the\n"
        "  diagonal 1 by 1 or 2 by 2 blocks of the quasi-triangular form in\n"
        "  the second step of the QZ algorithm. This failure occurs at the\n"
        "  ith eigenvalue, i = " +
        std::to_string(r.errnum) +
        ". alfa[j], beta[j] are correct for\n  j = i,i+1,i+2,...n-1, but v does not contain any "
        "correct eigenvectors";
    EXPECT_EQ(r.text, want);
    EXPECT_GT(r.iter[r.errnum - 1], 0);

    // The stages alone: ierr is the bottom row of the window, the sweeps
    // add up to 30 n, and tolB still reaches the corner of B.
    Mat a2 = a, b2 = b;
    f02bjw(4, a2.data(), a2.td, b2.data(), b2.td, FALSE, nullptr, 0);
    std::vector<Integer> iter(4, -1);
    Integer ierr = 0;
    f02bjx(4, a2.data(), a2.td, b2.data(), b2.td, 0.0, FALSE, nullptr, 0, iter.data(), &ierr);
    EXPECT_EQ(ierr, r.errnum);
    EXPECT_EQ(iter, r.iter);
    EXPECT_GT(b2(3, 0), 0.0);
}

// Chordal distance between the eigenvalues (a1 / b1) and (a2 / b2), which
// stays meaningful for infinite and indeterminate pairs.
double chordal(Complex a1, double b1, Complex a2, double b2) {
    const std::complex<double> x(a1.re, a1.im), y(a2.re, a2.im);
    const double den = std::sqrt(std::norm(x) + b1 * b1) * std::sqrt(std::norm(y) + b2 * b2);
    return den == 0.0 ? 0.0 : std::abs(x * b2 - y * b1) / den;
}

bool all_finite(const Result &r) {
    for (int i = 0; i < r.v.rows; ++i)
        for (int j = 0; j < r.v.rows; ++j)
            if (!std::isfinite(r.v(i, j))) return false;
    for (std::size_t k = 0; k < r.beta.size(); ++k)
        if (!std::isfinite(r.alfa[k].re) || !std::isfinite(r.alfa[k].im) || !std::isfinite(r.beta[k]))
            return false;
    return true;
}

// Singular pencils (A and B singular at the same place, so det(A - lambda B)
// vanishes for every lambda): the eigenvector of every pair, complex pairs
// included, is finite and of unit length; a zero divisor in the
// back-substitution is replaced by the negligibility threshold of B.
TEST(Qz, SingularPencilsGiveFiniteEigenvectors) {
    {   // A(0,0) = B(0,0) = 0 above a complex pair: the pair's divisor at row 0 is 0.
        Mat a(3, 3), b(3, 3);
        const double av[9] = {0.0, 1.0, 2.0, 0.0, 1.0, -2.0, 0.0, 3.0, 1.0};
        const double bv[9] = {0.0, 0.5, 0.25, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) a(i, j) = av[3 * i + j], b(i, j) = bv[3 * i + j];
        const Result r = solve(a, b, true);
        EXPECT_EQ(r.code, ZE_NOERROR);
        EXPECT_TRUE(all_finite(r));
        EXPECT_EQ(r.beta[0], 0.0);
        EXPECT_EQ(r.alfa[0].re, 0.0);
        EXPECT_NE(r.alfa[1].im, 0.0);
    }
    // X T_A Y and X T_B Y with triangular T's whose diagonals vanish
    // together at some positions (exactly, or at 1e-17 in B), and 2 x 2
    // blocks of A that give complex pairs.
    std::mt19937_64 g(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n = 2; n <= 12; ++n) {
        for (int trial = 0; trial < 6; ++trial) {
            SCOPED_TRACE(testing::Message() << "n " << n << ", trial " << trial);
            std::vector<double> x(n * n), y(n * n), ta(n * n, 0.0), tb(n * n, 0.0);
            for (double &v : x) v = u(g);
            for (double &v : y) v = u(g);
            for (int i = 0; i < n; ++i)
                for (int j = i; j < n; ++j) ta[i * n + j] = u(g), tb[i * n + j] = u(g);
            for (int i = 0; i + 1 < n; i += 3) {
                ta[(i + 1) * n + i] = 1.0 + std::fabs(u(g));
                ta[i * n + i + 1] = -1.0 - std::fabs(u(g));
                tb[i * n + i + 1] = 0.0;
            }
            const int zeros = 1 + trial % (n / 2 + 1);
            for (int z = 0; z < zeros; ++z) {
                const int i = (5 * z + trial) % n;
                ta[i * n + i] = 0.0;
                tb[i * n + i] = trial % 2 == 0 ? 0.0 : 1e-17;
                if (i + 1 < n) ta[(i + 1) * n + i] = 0.0;
                if (i > 0) ta[i * n + i - 1] = 0.0;
            }
            Mat a(n, n), b(n, n);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double sa = 0.0, sb = 0.0;
                    for (int k = 0; k < n; ++k)
                        for (int l = 0; l < n; ++l)
                            sa += x[i * n + k] * ta[k * n + l] * y[l * n + j],
                                sb += x[i * n + k] * tb[k * n + l] * y[l * n + j];
                    a(i, j) = sa;
                    b(i, j) = sb;
                }
            const Result r = solve(a, b, true);
            EXPECT_EQ(r.code, ZE_NOERROR);
            EXPECT_TRUE(all_finite(r));
        }
    }
}

// Pencils near the ends of the range: scaled by a power of two, the pencil
// runs as the unscaled one (every bit, alfa and beta moved by the factors);
// scaled by 1e+-275 it converges with eigenvalues within a chordal distance
// of the unscaled ones that rounding explains.
TEST(Qz, PencilsNearTheEndsOfTheRange) {
    std::mt19937_64 g(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    struct Scale {
        double fa, fb;
        int ea, eb;  // log2 of power-of-two factors, else 0
    } scales[] = {{0x1p900, 1.0, 900, 0},        {1.0, 0x1p900, 0, 900},
                  {0x1p-900, 1.0, -900, 0},      {0x1p-900, 0x1p-900, -900, -900},
                  {0x1p900, 0x1p-900, 900, -900}, {1e275, 1e-275, 0, 0},
                  {1e-275, 1e275, 0, 0},         {1e275, 1e275, 0, 0}};
    for (int n : {2, 5, 8, 14, 20}) {
        Mat a0(n, n), b0(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) a0(i, j) = u(g), b0(i, j) = u(g);
        const Result r0 = solve(a0, b0, true);
        ASSERT_EQ(r0.code, ZE_NOERROR);
        for (const Scale &s : scales) {
            SCOPED_TRACE(testing::Message() << "n " << n << ", A * " << s.fa << ", B * " << s.fb);
            Mat a(n, n), b(n, n);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) a(i, j) = a0(i, j) * s.fa, b(i, j) = b0(i, j) * s.fb;
            const Result r = solve(a, b, true);
            ASSERT_EQ(r.code, ZE_NOERROR);
            EXPECT_TRUE(all_finite(r));
            if (s.ea != 0 || s.eb != 0) {
                for (int k = 0; k < n; ++k) {
                    EXPECT_EQ(r.alfa[k].re, std::ldexp(r0.alfa[k].re, s.ea)) << k;
                    EXPECT_EQ(r.alfa[k].im, std::ldexp(r0.alfa[k].im, s.ea)) << k;
                    EXPECT_EQ(r.beta[k], std::ldexp(r0.beta[k], s.eb)) << k;
                    for (int i = 0; i < n; ++i) EXPECT_EQ(r.v(i, k), r0.v(i, k));
                }
                continue;
            }
            // The eigenvalues of (fa A, fb B) are fa / fb times those of
            // (A, B): each pair, divided by the factors, meets one of the
            // unscaled pairs.
            std::vector<bool> used(n, false);
            for (int k = 0; k < n; ++k) {
                double best = 1.0;
                int at = -1;
                for (int m = 0; m < n; ++m) {
                    if (used[m]) continue;
                    const double d = chordal(Complex{r.alfa[m].re / s.fa, r.alfa[m].im / s.fa},
                                             r.beta[m] / s.fb, r0.alfa[k], r0.beta[k]);
                    if (d < best) best = d, at = m;
                }
                ASSERT_GE(at, 0);
                used[at] = true;
                EXPECT_LE(best, 1e-10) << k;
            }
        }
    }
}

TEST(Qz, ArgumentChecks) {
    using zor::test::BadArgs;
    auto bjc = [](BadArgs bad, ZorError *f) {
        f02bjc(bad[0] ? 0 : 3, nullptr, bad[1] ? 2 : 3, nullptr, bad[2] ? 2 : 3, 0.0, nullptr,
               nullptr, TRUE, nullptr, bad[3] ? 2 : 3, nullptr, f);
    };
    zor::test::expect_record_check_order({{"f02bjc", 4, bjc}});
    Recorder rec;
    bjc(BadArgs{1u << 3}, rec.fail());
    EXPECT_EQ(rec.calls()[0].text,
              "ZE_2_INT_ARG_LT:\n  On entry tdv =  2 while n =  3.\n"
              "  These parameters must satisfy tdv >= n");
    // wantv 0 (or any non-zero value for TRUE): v, tdv.
    Mat a(2, 2), b(2, 2);
    a(0, 0) = 1.0, a(1, 1) = 2.0, b(0, 0) = b(1, 1) = 1.0;
    std::vector<Complex> alfa(2);
    std::vector<double> beta(2);
    std::vector<Integer> iter(2);
    Recorder ok;
    f02bjc(2, a.data(), a.td, b.data(), b.td, 0.0, alfa.data(), beta.data(), FALSE, nullptr, -1,
           iter.data(), ok.fail());
    EXPECT_EQ(ok.record().code, ZE_NOERROR);
    Mat v(2, 2);
    a(0, 0) = 1.0, a(1, 1) = 2.0, a(0, 1) = a(1, 0) = 0.0;
    b = Mat(2, 2);
    b(0, 0) = b(1, 1) = 1.0;
    f02bjc(2, a.data(), a.td, b.data(), b.td, 0.0, alfa.data(), beta.data(), 7, v.data(), v.td,
           iter.data(), nullptr);
    EXPECT_EQ(std::fabs(v(0, 0)), 1.0);
    EXPECT_EQ(std::fabs(v(1, 1)), 1.0);
}

}  // namespace
