// Singular value decompositions of wide matrices (m < n, reduced by RQ)
// whose elements lie at either end of the range: the reflections of the
// wide path take the same scaling as those of the tall path, so a matrix of
// subnormal elements, or one near DBL_MAX, has the singular values and
// factors of the same matrix scaled by a power of two into the normal range,
// and the wide matrix and its transpose agree.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/capture.h"
#include "zorvane/f02.h"

namespace {

// B = [[1, 2, 3], [4, 5, 6]]: its singular values are the square roots of
// the eigenvalues of B B^T = [[14, 32], [32, 77]], (91 +- sqrt(8065)) / 2.
const double kB[2][3] = {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}};
double closed_form_sv(int i) { return std::sqrt((91.0 + (i == 0 ? 1.0 : -1.0) * std::sqrt(8065.0)) / 2.0); }

// Scales by 2^k in two steps, so that 2^-1074 .. 2^1023 are all reachable
// without an intermediate leaving the range.
double scaled(double v, int k) { return std::ldexp(std::ldexp(v, k / 2), k - k / 2); }

// 2^k B, 2 x 3 (wide) or its 3 x 2 transpose (tall), through f02wec with both
// factors; returns the outcome, the singular values and the product
// 2^-k Q S P^T, which should give B back.
struct Decomposition {
    Integer code = -1;
    std::string message;
    std::vector<double> sv;
    std::vector<double> back;  // rows x cols of the shape decomposed
};

Decomposition real_svd(int k, bool wide) {
    const Integer m = wide ? 2 : 3, n = wide ? 3 : 2;
    std::vector<double> a(static_cast<std::size_t>(m * n));
    for (Integer i = 0; i < m; ++i)
        for (Integer j = 0; j < n; ++j) a[i * n + j] = scaled(wide ? kB[i][j] : kB[j][i], k);
    const Integer p = 2;  // min(m, n)
    std::vector<double> q(static_cast<std::size_t>(wide ? m * m : 1)), pt(static_cast<std::size_t>(n * n));
    std::vector<double> e(static_cast<std::size_t>(p)), sv(static_cast<std::size_t>(p));
    Integer iter = 0, failinfo = 0;
    zor::test::Recorder rec;
    f02wec(m, n, a.data(), n, 0, nullptr, 1, TRUE, q.data(), wide ? m : 1, sv.data(), TRUE, pt.data(), n,
           &iter, e.data(), &failinfo, rec.fail());
    Decomposition d;
    d.code = rec.record().code;
    d.message = rec.record().message;
    d.sv = sv;
    // Wide: Q (m x m) in q, P^T's m rows in a. Tall: Q's n columns in a
    // (m x n), P^T (n x n) in pt.
    d.back.assign(static_cast<std::size_t>(m * n), 0.0);
    for (Integer i = 0; i < m; ++i)
        for (Integer j = 0; j < n; ++j) {
            double s = 0.0;
            for (Integer l = 0; l < p; ++l) {
                const double qil = wide ? q[i * m + l] : a[i * n + l];
                const double plj = wide ? a[l * n + j] : pt[l * n + j];
                s += qil * scaled(sv[l], -k) * plj;
            }
            d.back[i * n + j] = s;
        }
    return d;
}

TEST(WideSvdScaling, RealMatricesAtEitherEndOfTheRange) {
    // -1030: subnormal elements (the largest 6 2^-1030, about 5.2e-310);
    // -1035 deeper still; 1019: elements near DBL_MAX / 4; 0: ordinary.
    for (int k : {0, -1030, -1035, 1019}) {
        for (bool wide : {true, false}) {
            SCOPED_TRACE(std::string(wide ? "2 x 3" : "3 x 2") + ", scale 2^" + std::to_string(k));
            const Decomposition d = real_svd(k, wide);
            ASSERT_EQ(d.code, ZE_NOERROR) << d.message;
            // Subnormal elements carry fewer bits: 2^-1074 against 2^-1035.
            const double tol = k < -1000 ? 1e-9 : 1e-14;
            for (int i = 0; i < 2; ++i) {
                EXPECT_TRUE(std::isfinite(d.sv[i])) << i;
                EXPECT_NEAR(scaled(d.sv[i], -k) / closed_form_sv(i), 1.0, tol) << i;
            }
            const Integer m = wide ? 2 : 3, n = wide ? 3 : 2;
            for (Integer i = 0; i < m; ++i)
                for (Integer j = 0; j < n; ++j)
                    EXPECT_NEAR(d.back[i * n + j], wide ? kB[i][j] : kB[j][i], 10 * tol * 9.5) << i << "," << j;
        }
    }
}

// The complex twin: C = B + i B' with B' = [[0, 1, -1], [2, 0, 1]]; its
// singular values are those of the real 4 x 6 matrix [[B, -B'], [B', B]],
// each twice, i.e. the square roots of the eigenvalues of the Hermitian
// 2 x 2 matrix C C^H, found here in closed form.
const double kBi[2][3] = {{0.0, 1.0, -1.0}, {2.0, 0.0, 1.0}};

std::vector<double> complex_closed_form() {
    // C C^H = [[h11, h12], [conj(h12), h22]].
    double h11 = 0.0, h22 = 0.0, h12re = 0.0, h12im = 0.0;
    for (int j = 0; j < 3; ++j) {
        h11 += kB[0][j] * kB[0][j] + kBi[0][j] * kBi[0][j];
        h22 += kB[1][j] * kB[1][j] + kBi[1][j] * kBi[1][j];
        // c0j conj(c1j) = (a + ib)(c - id) = (ac + bd) + i(bc - ad)
        h12re += kB[0][j] * kB[1][j] + kBi[0][j] * kBi[1][j];
        h12im += kBi[0][j] * kB[1][j] - kB[0][j] * kBi[1][j];
    }
    const double tr = h11 + h22, det = h11 * h22 - (h12re * h12re + h12im * h12im);
    const double disc = std::sqrt(tr * tr - 4.0 * det);
    return {std::sqrt((tr + disc) / 2.0), std::sqrt((tr - disc) / 2.0)};
}

TEST(WideSvdScaling, ComplexMatricesAtEitherEndOfTheRange) {
    const std::vector<double> want = complex_closed_form();
    for (int k : {0, -1030, -1035, 1018}) {
        for (bool wide : {true, false}) {
            SCOPED_TRACE(std::string(wide ? "2 x 3" : "3 x 2") + ", scale 2^" + std::to_string(k));
            const Integer m = wide ? 2 : 3, n = wide ? 3 : 2;
            std::vector<Complex> a(static_cast<std::size_t>(m * n));
            for (Integer i = 0; i < m; ++i)
                for (Integer j = 0; j < n; ++j) {
                    // The transpose of C (not its conjugate) has the same
                    // singular values.
                    const double re = wide ? kB[i][j] : kB[j][i], im = wide ? kBi[i][j] : kBi[j][i];
                    a[i * n + j] = Complex{scaled(re, k), scaled(im, k)};
                }
            std::vector<Complex> q(static_cast<std::size_t>(m * m)), ph(static_cast<std::size_t>(n * n));
            std::vector<double> e(2), sv(2);
            Integer iter = 0, failinfo = 0;
            zor::test::Recorder rec;
            f02xec(m, n, a.data(), n, 0, nullptr, 1, TRUE, q.data(), m, sv.data(), TRUE, ph.data(), n, &iter,
                   e.data(), &failinfo, rec.fail());
            ASSERT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
            const double tol = k < -1000 ? 1e-9 : 1e-14;
            for (int i = 0; i < 2; ++i) {
                EXPECT_TRUE(std::isfinite(sv[i])) << i;
                EXPECT_NEAR(scaled(sv[i], -k) / want[i], 1.0, tol) << i;
            }
        }
    }
}

}  // namespace
