// The reduced Hessian of the quadratic phase and the default Hessian
// product, checked by identities: R'R equal to Z'HZ over the permuted
// columns of Z, the direction solving the reduced Newton equations, and
// the products against sums written out element by element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <random>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace {

// The symmetric H of the tests (n by n, full, row-major) through comm.
struct HessData {
    Integer n;
    std::vector<double> h;
    Integer stop_at = -1;  // the call that sets a negative flag (nf value)
    Integer calls = 0;
};

void full_product(Integer n, Integer jthcol, const double *, Integer, const double x[], double hx[],
                  Zor_Comm *comm) {
    auto *d = static_cast<HessData *>(comm->caller_data[0]);
    ++d->calls;
    for (Integer i = 0; i < n; ++i) {
        double s = 0.0;
        if (jthcol > 0) {
            s = d->h[static_cast<size_t>(i) * n + jthcol - 1];
        } else {
            for (Integer k = 0; k < n; ++k) s += d->h[static_cast<size_t>(i) * n + k] * x[k];
        }
        hx[i] = s;
    }
    if (comm->nf == d->stop_at) comm->flag = -7;
}

Zor_Comm comm_for(HessData *d) {
    Zor_Comm c{};
    c.first = TRUE;
    c.caller_data[0] = d;
    return c;
}

// H = B'B + shift I with B random (n by n).
std::vector<double> random_spd(Integer n, double shift, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> b(static_cast<size_t>(n) * n), h(b.size(), 0.0);
    for (auto &v : b) v = u(gen);
    for (Integer i = 0; i < n; ++i)
        for (Integer j = 0; j < n; ++j) {
            double s = i == j ? shift : 0.0;
            for (Integer k = 0; k < n; ++k) s += b[k * n + i] * b[k * n + j];
            h[i * n + j] = s;
        }
    return h;
}

// An orthogonal Q (n by n) from Gram-Schmidt of a random matrix, twice.
std::vector<double> random_orthogonal(Integer n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> q(static_cast<size_t>(n) * n);
    for (auto &v : q) v = u(gen);
    for (int pass = 0; pass < 2; ++pass)
        for (Integer j = 0; j < n; ++j) {
            for (Integer k = 0; k < j; ++k) {
                double dot = 0.0;
                for (Integer i = 0; i < n; ++i) dot += q[i * n + j] * q[i * n + k];
                for (Integer i = 0; i < n; ++i) q[i * n + j] -= dot * q[i * n + k];
            }
            double nrm = 0.0;
            for (Integer i = 0; i < n; ++i) nrm += q[i * n + j] * q[i * n + j];
            nrm = std::sqrt(nrm);
            for (Integer i = 0; i < n; ++i) q[i * n + j] /= nrm;
        }
    return q;
}

// Column j (1-based) of Z in variable order.
std::vector<double> zcol(Integer n, Integer nfree, bool unitq, const std::vector<Integer> &kx,
                         const std::vector<double> &q, Integer ldq, Integer j) {
    std::vector<double> z(n, 0.0);
    if (unitq) {
        z[kx[j - 1] - 1] = 1.0;
    } else {
        for (Integer i = 0; i < nfree; ++i) z[kx[i] - 1] = q[static_cast<size_t>(i) * ldq + j - 1];
    }
    return z;
}

double zhz(const std::vector<double> &h, Integer n, const std::vector<double> &zi,
           const std::vector<double> &zj) {
    double s = 0.0;
    for (Integer r = 0; r < n; ++r)
        for (Integer c = 0; c < n; ++c) s += zi[r] * h[r * n + c] * zj[c];
    return s;
}

// (R'R)(i, j) over the leading upper triangle of order k of rt.
double rtr(const std::vector<double> &rt, Integer ldr, Integer i, Integer j) {
    double s = 0.0;
    for (Integer l = 1; l <= std::min(i, j); ++l)
        s += rt[(l - 1) * ldr + i - 1] * rt[(l - 1) * ldr + j - 1];
    return s;
}

struct NfxCase {
    const char *name;
    bool unitq;
    Integer n, nfree, nz, max_df;
    double shift;  // H = B'B + shift I: negative for an indefinite H
};

class FormReducedHessian : public ::testing::TestWithParam<NfxCase> {};

TEST_P(FormReducedHessian, FactorMatchesTheReducedHessianOfThePermutedBasis) {
    const NfxCase c = GetParam();
    const Integer n = c.n;
    HessData hd{n, random_spd(n, c.shift, 11)};
    Zor_Comm comm = comm_for(&hd);
    std::vector<Integer> kx(n);
    for (Integer i = 0; i < n; ++i) kx[i] = n - i;  // a non-trivial order
    const Integer ldq = n, ldr = n;
    std::vector<double> q = c.unitq ? std::vector<double>(1) : random_orthogonal(c.nfree, 5);
    if (!c.unitq) {
        std::vector<double> qq(static_cast<size_t>(n) * n, 0.0);
        for (Integer i = 0; i < c.nfree; ++i)
            for (Integer j = 0; j < c.nfree; ++j) qq[i * n + j] = q[i * c.nfree + j];
        q = qq;
    }
    const Integer ngq = 2;
    std::vector<double> gq(static_cast<size_t>(ngq) * n);
    for (Integer i = 0; i < ngq * n; ++i) gq[i] = 0.25 * i - 1.0;
    // Each gq component travels with its column of Z: tag them by the
    // column's inner product with a fixed vector.
    std::vector<double> tag(n);
    for (Integer i = 0; i < n; ++i) tag[i] = 1.0 + i * i;
    auto tags = [&](Integer j) {
        auto z = zcol(n, c.nfree, c.unitq, kx, q, ldq, j);
        double s = 0.0;
        for (Integer i = 0; i < n; ++i) s += z[i] * tag[i];
        return s;
    };
    std::vector<double> tag0(c.nz), gq0 = gq;
    for (Integer j = 1; j <= c.nz; ++j) tag0[j - 1] = tags(j);
    std::vector<double> rt(static_cast<size_t>(ldr) * n, 0.0), work(n), hz(n);
    Integer nrz = -1;
    double hsize = 1.0;
    e04nfx(c.unitq ? TRUE : FALSE, full_product, c.max_df, n, ngq, &nrz, c.nz, c.nfree, ldq, 0,
           ldr, kx.data(), &hsize, 1e-11, gq.data(), nullptr, rt.data(), q.data(), work.data(),
           hz.data(), &comm, nullptr);
    const Integer m = std::min(c.nz, c.max_df);
    EXPECT_EQ(comm.nf, m);
    EXPECT_EQ(hd.calls, m);
    EXPECT_EQ(comm.first, FALSE);
    if (c.shift > 0.0) {
        EXPECT_EQ(nrz, m);
    } else {
        EXPECT_LT(nrz, m);
    }
    double hmax = 1.0, scale = 0.0;
    for (Integer i = 0; i < n * n; ++i) scale = std::max(scale, std::fabs(hd.h[i]));
    for (Integer i = 1; i <= nrz; ++i) {
        auto zi = zcol(n, c.nfree, c.unitq, kx, q, ldq, i);
        for (Integer j = i; j <= nrz; ++j) {
            auto zj = zcol(n, c.nfree, c.unitq, kx, q, ldq, j);
            EXPECT_NEAR(rtr(rt, ldr, i, j), zhz(hd.h, n, zi, zj), 1e-13 * scale) << i << "," << j;
        }
        // Pivots come in decreasing order of the remaining diagonal.
        if (i > 1) {
            EXPECT_LE(rt[(i - 1) * ldr + i - 1], rt[(i - 2) * ldr + i - 2] * (1 + 1e-12));
        }
    }
    for (Integer j = 1; j <= m; ++j) {
        auto z = zcol(n, c.nfree, c.unitq, kx, q, ldq, j);
        hmax = std::max(hmax, std::fabs(zhz(hd.h, n, z, z)));
    }
    // hsize is the largest diagonal of Z'HZ over the m columns formed.
    EXPECT_NEAR(hsize, hmax, 1e-13 * scale);
    // gq components moved with their columns.
    for (Integer j = 1; j <= c.nz; ++j) {
        const double t = tags(j);
        Integer from = -1;
        for (Integer k = 0; k < c.nz; ++k)
            if (std::fabs(tag0[k] - t) < 1e-12 * std::fabs(t) + 1e-14) from = k;
        ASSERT_GE(from, 0);
        for (Integer g = 0; g < ngq; ++g) EXPECT_EQ(gq[g * n + j - 1], gq0[g * n + from]);
    }
    // Components past nz stay.
    for (Integer g = 0; g < ngq; ++g)
        for (Integer j = c.nz; j < n; ++j) EXPECT_EQ(gq[g * n + j], gq0[g * n + j]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormReducedHessian,
    ::testing::Values(NfxCase{"unit_full", true, 5, 5, 5, 5, 0.5},
                      NfxCase{"unit_part_of_free", true, 6, 5, 3, 6, 0.5},
                      NfxCase{"stored_q", false, 6, 6, 4, 6, 0.1},
                      NfxCase{"max_df_limits", false, 6, 6, 5, 3, 0.1},
                      NfxCase{"indefinite_unit", true, 5, 5, 5, 5, -2.0},
                      NfxCase{"indefinite_stored", false, 5, 5, 5, 5, -2.0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormReducedHessianEdges, VertexAndUserStop) {
    const Integer n = 4;
    HessData hd{n, random_spd(n, 1.0, 3)};
    Zor_Comm comm = comm_for(&hd);
    std::vector<Integer> kx{1, 2, 3, 4};
    std::vector<double> gq(n, 1.0), rt(n * n, 0.0), work(n), hz(n), q(1);
    Integer nrz = 9;
    double hsize = 1.0;
    // nz = 0: nothing is formed.
    e04nfx(TRUE, full_product, n, n, 1, &nrz, 0, 0, n, 0, n, kx.data(), &hsize, 1e-11, gq.data(),
           nullptr, rt.data(), q.data(), work.data(), hz.data(), &comm, nullptr);
    EXPECT_EQ(nrz, 0);
    EXPECT_EQ(comm.nf, 0);
    // A stop at the second product: no factor, no further call.
    hd.stop_at = 2;
    e04nfx(TRUE, full_product, n, n, 1, &nrz, n, n, n, 0, n, kx.data(), &hsize, 1e-11, gq.data(),
           nullptr, rt.data(), q.data(), work.data(), hz.data(), &comm, nullptr);
    EXPECT_EQ(comm.nf, 2);
    EXPECT_EQ(comm.flag, -7);
    EXPECT_EQ(nrz, 0);
}

// Tie rule of the pivoting: with equal diagonal elements the first stays,
// and a zero diagonal stops the factorisation (a semidefinite H).
TEST(FormReducedHessianEdges, FirstOfEqualPivotsAndSemidefiniteStop) {
    const Integer n = 3;
    HessData hd{n, {2, 0, 0, 0, 2, 0, 0, 0, 0}};
    Zor_Comm comm = comm_for(&hd);
    std::vector<Integer> kx{1, 2, 3};
    std::vector<double> gq{1, 2, 3}, rt(n * n, 0.0), work(n), hz(n), q(1);
    Integer nrz = 0;
    double hsize = 1.0;
    e04nfx(TRUE, full_product, n, n, 1, &nrz, n, n, n, 0, n, kx.data(), &hsize, 1e-11, gq.data(),
           nullptr, rt.data(), q.data(), work.data(), hz.data(), &comm, nullptr);
    EXPECT_EQ(nrz, 2);
    EXPECT_EQ(kx, (std::vector<Integer>{1, 2, 3}));
    EXPECT_EQ(hsize, 2.0);
    EXPECT_DOUBLE_EQ(rt[0], std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(rt[4], std::sqrt(2.0));
}

// e04nfy with renewr: the new last column makes R'R = Z'HZ at order nrz;
// the curvature of an indefinite one is kept in rzz with the diagonal 1.
TEST(NewColumnOfRz, RenewedColumnAndCurvatureVerdicts) {
    const Integer n = 4;
    for (double shift : {0.5, -3.0, 0.0}) {
        HessData hd{n, random_spd(n, 0.5, 21)};
        // Make the Schur complement of the last variable equal to shift:
        // H(4,4) = shift + h' H11^{-1} h through a first factorisation.
        std::vector<Integer> kx{1, 2, 3, 4};
        std::vector<double> rt(n * n, 0.0), work(n), hz(n), q(1), gq(n, 0.0);
        Zor_Comm comm = comm_for(&hd);
        Integer nrz = 0;
        double hsize = 1.0;
        e04nfx(TRUE, full_product, 3, n, 1, &nrz, 3, n, n, 0, n, kx.data(), &hsize, 1e-11,
               gq.data(), nullptr, rt.data(), q.data(), work.data(), hz.data(), &comm, nullptr);
        ASSERT_EQ(nrz, 3);
        // r solves Rz'r = H(1..3, 4) in the permuted order; set H(4,4).
        double rr = 0.0;
        {
            std::vector<double> r(3);
            for (Integer i = 0; i < 3; ++i) r[i] = hd.h[(kx[i] - 1) * n + 3];
            for (Integer i = 0; i < 3; ++i) {
                for (Integer l = 0; l < i; ++l) r[i] -= rt[l * n + i] * r[l];
                r[i] /= rt[i * n + i];
                rr += r[i] * r[i];
            }
        }
        hd.h[15] = rr + shift;
        Zor_Boolean singlr = FALSE, posdef = TRUE, renewr = TRUE;
        double rzz = 1.0;
        const Integer nf0 = comm.nf;
        e04nfy(&singlr, &posdef, &renewr, TRUE, n, 4, n, n, 0, n, kx.data(), &hsize, &rzz, 1e-11,
               full_product, nullptr, rt.data(), q.data(), hz.data(), work.data(), &comm, nullptr);
        EXPECT_EQ(comm.nf, nf0 + 1);
        if (shift > 0.0) {
            EXPECT_EQ(posdef, TRUE);
            EXPECT_EQ(rzz, 1.0);
            for (Integer i = 1; i <= 4; ++i) {
                auto zi = zcol(n, n, true, kx, q, n, i);
                auto z4 = zcol(n, n, true, kx, q, n, 4);
                EXPECT_NEAR(rtr(rt, n, i, 4), zhz(hd.h, n, zi, z4), 1e-12 * hsize);
            }
        } else {
            EXPECT_EQ(posdef, FALSE);
            EXPECT_EQ(rt[15], 1.0);
            EXPECT_NEAR(rzz, shift, 1e-12 * hsize);
            EXPECT_EQ(singlr, shift == 0.0 ? TRUE : FALSE);
            EXPECT_EQ(renewr, FALSE);  // -3 is not below -10 hsize
        }
    }
    // nrz = 0: positive definite by convention, no product.
    Zor_Boolean singlr = TRUE, posdef = FALSE, renewr = TRUE;
    double rzz = 5.0, hsize = 1.0;
    e04nfy(&singlr, &posdef, &renewr, TRUE, 2, 0, 2, 2, 0, 2, nullptr, &hsize, &rzz, 1e-11,
           full_product, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(posdef, TRUE);
    EXPECT_EQ(singlr, FALSE);
    EXPECT_EQ(renewr, FALSE);
    EXPECT_EQ(rzz, 1.0);
}

// e04nfy with renewr on a new column nearly in the span of the others:
// Z = I (n = 3), the leading factor R11 of H11 = R11'R11 given, the new
// column H(1..2, 3) = R11'r and H(3, 3) = |r|^2 + drz, so that the new
// curvature is drz along p = e3 - y, y = R11^-1 r, of length squared
// psize = 1 + |y|^2. rank_tol = 1e-11 and R11's largest diagonal 1 make
// the tolerance of a unit direction 1e-11 and that of p 1e-11 psize.
TEST(NewColumnOfRz, CurvatureOfAColumnNearlyInTheSpanOfTheOthers) {
    const struct Case {
        const char *what;
        double r11[3];  // R11 = [[r11[0], r11[1]], [0, r11[2]]]
        double r[2];
        double drz;
        Zor_Boolean posdef, singlr;
    } cases[] = {
        // y = (1, 0), psize 2 (R11^-T r would be (1, -10), psize 102): a
        // curvature of 1e-10 lies above 2e-11, positive.
        {"positive beside a sheared triangle", {1, 10, 1}, {1, 0}, 1e-10, TRUE, FALSE},
        {"flat beside a sheared triangle", {1, 10, 1}, {1, 0}, 1e-11, FALSE, TRUE},
        // y = (0, 10), psize 101, |w(3)| = 0.01: -1e-10 is zero to within
        // 1.01e-9, the rounding of a difference of terms of p's size, not
        // negative (beside the unit direction's 1e-11 it would be).
        {"flat below zero along a long p", {1, 0, 0.01}, {0, 0.1}, -1e-10, FALSE, TRUE},
        {"negative along a long p", {1, 0, 0.01}, {0, 0.1}, -1e-8, FALSE, FALSE},
        {"flat above zero along a long p", {1, 0, 0.01}, {0, 0.1}, 5e-10, FALSE, TRUE},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        const Integer n = 3;
        const double a = t.r11[0], b = t.r11[1], d = t.r11[2];
        // H11 = R11'R11, H(1..2, 3) = R11'r.
        const double w1 = a * t.r[0], w2 = b * t.r[0] + d * t.r[1];
        const double h33 = t.r[0] * t.r[0] + t.r[1] * t.r[1] + t.drz;
        HessData hd{n, {a * a, a * b, w1, a * b, b * b + d * d, w2, w1, w2, h33}};
        std::vector<double> rt{a, b, 0, 0, d, 0, 0, 0, 0}, work(n), hz(n), q(1);
        std::vector<Integer> kx{1, 2, 3};
        Zor_Comm comm = comm_for(&hd);
        Zor_Boolean singlr = FALSE, posdef = TRUE, renewr = TRUE;
        double rzz = 1.0, hsize = 1.0;
        e04nfy(&singlr, &posdef, &renewr, TRUE, n, 3, n, n, 0, n, kx.data(), &hsize, &rzz, 1e-11, full_product,
               nullptr, rt.data(), q.data(), hz.data(), work.data(), &comm, nullptr);
        EXPECT_EQ(posdef, t.posdef);
        EXPECT_EQ(singlr, t.singlr);
        // The column above the diagonal is r; the curvature drz is in the
        // diagonal (positive) or in rzz.
        EXPECT_NEAR(rt[2], t.r[0], 1e-15);
        EXPECT_NEAR(rt[5], t.r[1], 1e-15);
        if (t.posdef != FALSE) {
            EXPECT_NEAR(rt[8] * rt[8], t.drz, 1e-15);
        } else {
            EXPECT_NEAR(rzz, t.drz, 1e-15);
        }
    }
}

// Without a renewal the stored diagonal times rzz is judged: a rotated
// diagonal with rzz = -20 hsize asks for a renewal.
TEST(NewColumnOfRz, StoredDiagonalJudgedWithRzz) {
    std::vector<double> rt{2, 0.5, 0, 3};  // order 2, stride 2
    Zor_Boolean singlr = FALSE, posdef = FALSE, renewr = FALSE;
    double rzz = -20.0, hsize = 1.0;
    e04nfy(&singlr, &posdef, &renewr, TRUE, 2, 2, 2, 2, 0, 2, nullptr, &hsize, &rzz, 1e-11,
           full_product, nullptr, rt.data(), nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(posdef, FALSE);
    EXPECT_EQ(rzz, -180.0);
    EXPECT_EQ(rt[3], 1.0);
    EXPECT_EQ(renewr, TRUE);
    EXPECT_EQ(singlr, FALSE);
    rzz = 1.0;
    rt[3] = 3.0;
    renewr = FALSE;
    e04nfy(&singlr, &posdef, &renewr, TRUE, 2, 2, 2, 2, 0, 2, nullptr, &hsize, &rzz, 1e-11,
           full_product, nullptr, rt.data(), nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(posdef, TRUE);
    EXPECT_EQ(rt[3], 3.0);
    EXPECT_EQ(renewr, FALSE);
}

// e04nfv: the Newton direction solves (Z'HZ) pz = -Z'g; d = Z pz, Ad = A d,
// gtp = pz'gq; a non-convex Rz gives the last column's direction downhill;
// a direction back into a deleted constraint is reversed.
TEST(SearchDirection, NewtonUnitAndNegativeCurvature) {
    const Integer n = 4, nclin = 2, nfree = 4, nrz = 3, ldr = 4, ldq = 4;
    std::vector<double> q = random_orthogonal(n, 9);
    std::vector<Integer> kx{2, 4, 1, 3};
    // Rz upper triangular, given.
    std::vector<double> rt{2, 0.5, -1, 0, 0, 1.5, 0.25, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    std::vector<double> gq{0.3, -1.2, 0.7, 5.0};
    std::vector<double> a{1, 2, 3, 4, -1, 0.5, 0, 2};
    std::vector<double> d(n), ad(nclin), work(n);
    double pnorm = 0, gtp = 0;
    auto reduced = [&](const std::vector<double> &dv) {  // Z'd (first nrz)
        std::vector<double> pz(nrz, 0.0);
        for (Integer j = 0; j < nrz; ++j)
            for (Integer i = 0; i < nfree; ++i) pz[j] += q[i * ldq + j] * dv[kx[i] - 1];
        return pz;
    };
    auto check_ad = [&]() {
        for (Integer i = 0; i < nclin; ++i) {
            double s = 0;
            for (Integer k = 0; k < n; ++k) s += a[i * n + k] * d[k];
            EXPECT_NEAR(ad[i], s, 1e-13);
        }
    };
    // Newton: R'R pz = -gq.
    e04nfv(FALSE, TRUE, FALSE, FALSE, FALSE, n, nclin, nfree, n, ldq, ldr, nrz, 0, 0, kx.data(),
           &pnorm, &gtp, a.data(), ad.data(), d.data(), gq.data(), rt.data(), q.data(),
           work.data(), nullptr);
    auto pz = reduced(d);
    double pn = 0, g = 0;
    for (Integer i = 1; i <= nrz; ++i) {
        double s = 0;
        for (Integer j = 1; j <= nrz; ++j) s += rtr(rt, ldr, i, j) * pz[j - 1];
        EXPECT_NEAR(s, -gq[i - 1], 1e-13);
        pn += pz[i - 1] * pz[i - 1];
        g += pz[i - 1] * gq[i - 1];
    }
    EXPECT_NEAR(pnorm, std::sqrt(pn), 1e-13);
    EXPECT_NEAR(gtp, g, 1e-13);
    EXPECT_LT(gtp, 0.0);
    check_ad();
    // unitgz: R pz = (0, 0, -gq3/R33).
    e04nfv(FALSE, TRUE, FALSE, TRUE, FALSE, n, nclin, nfree, n, ldq, ldr, nrz, 0, 0, kx.data(),
           &pnorm, &gtp, a.data(), ad.data(), d.data(), gq.data(), rt.data(), q.data(),
           work.data(), nullptr);
    pz = reduced(d);
    for (Integer i = 1; i <= nrz; ++i) {
        double s = 0;
        for (Integer j = i; j <= nrz; ++j) s += rt[(i - 1) * ldr + j - 1] * pz[j - 1];
        EXPECT_NEAR(s, i == nrz ? -gq[2] / 3.0 : 0.0, 1e-13);
    }
    // Not positive definite (last diagonal held at 1): R pz = -sign(gq3) e3.
    rt[10] = 1.0;
    e04nfv(FALSE, FALSE, FALSE, FALSE, FALSE, n, nclin, nfree, n, ldq, ldr, nrz, 0, 0, kx.data(),
           &pnorm, &gtp, a.data(), ad.data(), d.data(), gq.data(), rt.data(), q.data(),
           work.data(), nullptr);
    pz = reduced(d);
    for (Integer i = 1; i <= nrz; ++i) {
        double s = 0;
        for (Integer j = i; j <= nrz; ++j) s += rt[(i - 1) * ldr + j - 1] * pz[j - 1];
        EXPECT_NEAR(s, i == nrz ? -1.0 : 0.0, 1e-13);
    }
    EXPECT_LT(gtp, 0.0);
    check_ad();
    // A deleted general constraint (row 2) left from its lower bound: a
    // direction with A2 d < 0 is reversed; from its upper bound it is not.
    std::vector<double> d0 = d, ad0 = ad;
    const double gtp0 = gtp;
    for (Integer issave : {1, 2}) {
        e04nfv(TRUE, FALSE, TRUE, FALSE, FALSE, n, nclin, nfree, n, ldq, ldr, nrz, issave, n + 2,
               kx.data(), &pnorm, &gtp, a.data(), ad.data(), d.data(), gq.data(), rt.data(),
               q.data(), work.data(), nullptr);
        const bool back = (issave == 1) == (ad0[1] < 0.0);
        const double sg = back ? -1.0 : 1.0;
        for (Integer i = 0; i < n; ++i) EXPECT_EQ(d[i], sg * d0[i]);
        EXPECT_EQ(ad[1], sg * ad0[1]);
        EXPECT_EQ(gtp, sg * gtp0);
    }
    // nrz = 0: no direction.
    e04nfv(FALSE, TRUE, FALSE, FALSE, TRUE, n, nclin, 0, n, ldq, ldr, 0, 0, 0, kx.data(), &pnorm,
           &gtp, a.data(), ad.data(), d.data(), gq.data(), rt.data(), q.data(), work.data(),
           nullptr);
    EXPECT_EQ(pnorm, 0.0);
    EXPECT_EQ(gtp, 0.0);
    for (double v : d) EXPECT_EQ(v, 0.0);
    for (double v : ad) EXPECT_EQ(v, 0.0);
}

// The default product against sums written out: H from its upper
// triangle (QP1/QP2) and R'R from the trapezoid (QP3/QP4), products and
// columns, hrows below n, and a row stride above n.
TEST(DefaultHessianProduct, MatchesExplicitSums) {
    const Integer n = 5, tdh = 7;
    std::mt19937 gen(4);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    std::vector<double> h(static_cast<size_t>(n) * tdh), x(n);
    for (auto &v : h) v = u(gen);
    for (auto &v : x) v = u(gen);
    for (Zor_QPProblem prob : {Zor_QP1, Zor_QP2, Zor_QP3, Zor_QP4})
        for (Integer hrows : {5, 3, 1, 0}) {
            Zor_QPInfo info{prob, hrows};
            Zor_Comm comm{};
            comm.qp_info = &info;
            // The full H the data stand for.
            std::vector<double> H(n * n, 0.0);
            const bool factor = prob == Zor_QP3 || prob == Zor_QP4;
            for (Integer i = 0; i < n; ++i)
                for (Integer k = 0; k < n; ++k) {
                    if (!factor) {
                        if (i < hrows && k < hrows)
                            H[i * n + k] = i <= k ? h[i * tdh + k] : h[k * tdh + i];
                    } else {
                        double s = 0;
                        for (Integer l = 0; l < hrows; ++l) {
                            const double rli = i >= l ? h[l * tdh + i] : 0.0;
                            const double rlk = k >= l ? h[l * tdh + k] : 0.0;
                            s += rli * rlk;
                        }
                        H[i * n + k] = s;
                    }
                }
            std::vector<double> hx(n, 99.0);
            e04nfu(n, 0, h.data(), tdh, x.data(), hx.data(), &comm);
            for (Integer i = 0; i < n; ++i) {
                double s = 0;
                for (Integer k = 0; k < n; ++k) s += H[i * n + k] * x[k];
                EXPECT_NEAR(hx[i], s, 1e-13) << prob << " " << hrows << " " << i;
            }
            for (Integer j = 1; j <= n; ++j) {
                std::fill(hx.begin(), hx.end(), 99.0);
                e04nfu(n, j, h.data(), tdh, x.data(), hx.data(), &comm);
                for (Integer i = 0; i < n; ++i)
                    EXPECT_NEAR(hx[i], H[i * n + j - 1], 1e-13)
                        << prob << " " << hrows << " col " << j;
            }
        }
}

using zor::test::fmt;
using zor::test::read_file;

// The traces, byte for byte, at level digit 1.
TEST(ReducedHessianTraces, IndefiniteFactorCurvatureAndDeletedConstraint) {
    const zor::test::WorkInTempDir dir("zor_rzhess");
    debug_ctl dbg{};
    dbg.iter_trace = TRUE;
    dbg.iter_levels[0] = 1;
    // diag(4, -1): one pivot, stopped by -1.
    HessData hd{2, {4, 0, 0, -1}};
    Zor_Comm comm = comm_for(&hd);
    std::vector<Integer> kx{1, 2};
    std::vector<double> gq(2, 0.0), rt(4, 0.0), work(2), hz(2), q(1);
    Integer nrz = 0;
    double hsize = 1.0;
    e04nfx(TRUE, full_product, 2, 2, 1, &nrz, 2, 2, 2, 0, 2, kx.data(), &hsize, 1e-11, gq.data(),
           nullptr, rt.data(), q.data(), work.data(), hz.data(), &comm, &dbg);
    ASSERT_EQ(nrz, 1);
    std::string want = std::string("\ne04nfx:\n  Indefinite reduced Hessian.\n") +
                       fmt("   nrz = %1ld  nz = %1ld\n", 1L, 2L) +
                       fmt("   dmax = %9.2e dmin = %9.2e\n", -1.0, 4e-11);
    EXPECT_EQ(read_file("ZorDebug_file"), want);
    std::remove("ZorDebug_file");
    Zor_Boolean singlr = FALSE, posdef = TRUE, renewr = TRUE;
    double rzz = 1.0;
    e04nfy(&singlr, &posdef, &renewr, TRUE, 2, 2, 2, 2, 0, 2, kx.data(), &hsize, &rzz, 1e-11,
           full_product, nullptr, rt.data(), q.data(), hz.data(), work.data(), &comm, &dbg);
    want = std::string("\ne04nfy:\n") +
           fmt("   nrz = %1ld  rdsmin = %14.4e drznew = %14.4e\n", 2L, 4e-11, -1.0) +
           fmt("   *hsize = %14.4e rzz = %14.4e\n", 4.0, 1.0) +
           "   *posdef = FALSE  *singlr = FALSE  *renewr = FALSE\n";
    EXPECT_EQ(read_file("ZorDebug_file"), want);
    std::remove("ZorDebug_file");
    // A deleted bound of variable 2 left from its upper bound.
    std::vector<double> d(2), ad(1);
    double pnorm = 0, gtp = 0;
    gq = {0.0, 0.5};
    e04nfv(TRUE, FALSE, FALSE, FALSE, TRUE, 2, 0, 2, 2, 2, 2, 2, 2, 2, kx.data(), &pnorm, &gtp,
           nullptr, ad.data(), d.data(), gq.data(), rt.data(), q.data(), work.data(), &dbg);
    EXPECT_EQ(d[1], -1.0);  // gtp = -0.5: no reversal, atd not formed
    want = std::string("\ne04nfv:\n   delreg = TRUE") +
           fmt("  jdsave = %7ld  issave = %7ld   atd = %15.5e\n", 2L, 2L, 0.0);
    EXPECT_EQ(read_file("ZorDebug_file"), want);
    std::remove("ZorDebug_file");
}

}  // namespace
