// Building blocks of the estimation: residuals and their derivatives against
// a numpy model differentiated by the complex step, the normal equations,
// the determinant of a factored matrix, the determinant factor of an
// autoregression against the determinant of its autocovariance matrix, its
// pieces (operator coefficients, one step-down) against closed forms, the
// criterion's right-hand-side terms against central differences, and the
// internal parameter list against a hand-built one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/reference_table.h"
#include "zorvane/f04.h"
#include "zorvane/g13.h"

namespace {

using Vec = std::vector<double>;
using IVec = std::vector<Integer>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<zor::test::TableRow> table() { return zor::test::read_reference_table("g13_univariate_reference.txt"); }

}  // namespace

TEST(EstimationBlocks, ResidualsAndDerivativesMatchTheComplexStep) {
    int cases = 0;
    for (const auto &row : table()) {
        if (row.text(0) != "eval") continue;
        const std::string where = row.text(1);
        std::size_t at = 2;
        auto next_int = [&] { return static_cast<Integer>(row.integer(at++)); };
        auto next_reals = [&](std::size_t n) {
            Vec v;
            for (std::size_t i = 0; i < n; ++i) v.push_back(row.real(at++));
            return v;
        };
        const Integer nseries = next_int(), n = next_int();
        const Zor_Boolean cfixed = next_int();
        const double cfix = row.real(at++);
        Integer mr[7];
        for (Integer &v : mr) v = next_int();
        IVec mt(static_cast<std::size_t>(4 * (nseries - 1)));
        for (Integer &v : mt) v = next_int();
        const auto nbeta = static_cast<std::size_t>(next_int());
        const Vec beta = next_reals(nbeta);
        const Vec xxy = next_reals(static_cast<std::size_t>(n * nseries));
        const auto nres = static_cast<std::size_t>(next_int());
        const Vec a_want = next_reals(nres), jac_want = next_reals(nbeta * nres);
        ASSERT_EQ(at, row.size()) << where;

        // The layout g13bem gives has the reference's length.
        IVec kind(nbeta + 1), series(nbeta + 1);
        std::vector<int64_t> pos(nbeta + 1);
        int64_t nlist, ninternal;
        g13bem(mr, mt.data(), nseries - 1, cfixed, kind.data(), series.data(), pos.data(), &nlist, &ninternal);
        EXPECT_EQ(ninternal, static_cast<int64_t>(nbeta)) << where;

        Vec a(nres + 1, kNaN), jac(nbeta * nres + 1, kNaN);
        Integer status = -1;
        g13bev(mr, nseries, mt.data(), xxy.data(), n, nseries, beta.data(), cfixed, cfix, a.data(), jac.data(),
               &status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(std::isnan(a[nres]) && std::isnan(jac[nbeta * nres])) << "written past the end";
        for (std::size_t t = 0; t < nres; ++t)
            EXPECT_NEAR(a[t], a_want[t], 1e-12 * std::max(1.0, std::fabs(a_want[t]))) << where << " a " << t;
        for (std::size_t j = 0; j < nbeta; ++j)
            for (std::size_t t = 0; t < nres; ++t) {
                const double want = jac_want[j * nres + t];
                EXPECT_NEAR(jac[j * nres + t], want, 1e-11 * std::max(1.0, std::fabs(want)))
                    << where << " parameter " << j << " time " << t;
            }
        // Residuals alone.
        Vec a2(nres, kNaN);
        g13bev(mr, nseries, mt.data(), xxy.data(), n, nseries, beta.data(), cfixed, cfix, a2.data(), nullptr,
               &status);
        EXPECT_EQ(Vec(a.begin(), a.end() - 1), a2) << where;
        {
            zor::test::AllocationFailure first(1);
            g13bev(mr, nseries, mt.data(), xxy.data(), n, nseries, beta.data(), cfixed, cfix, a2.data(), nullptr,
                   &status);
        }
        EXPECT_EQ(status, 6);
        ++cases;
    }
    EXPECT_EQ(cases, 4);
}

TEST(EstimationBlocks, NormalEquations) {
    // Residuals a and three derivative rows, the last one zero.
    const Vec a = {1.0, -2.0, 0.5};
    const Vec jac = {1.0, 0.0, 2.0, /**/ 0.5, 1.0, -1.0, /**/ 0.0, 0.0, 0.0};
    Vec m(3 * 4, kNaN), g(3, kNaN);
    double rss = 0;
    g13beu(a.data(), 3, jac.data(), 3, m.data(), 4, g.data(), &rss);
    EXPECT_EQ(rss, 5.25);
    EXPECT_EQ(m[0], 5.0);
    EXPECT_EQ(m[1], 0.5 - 2.0);
    EXPECT_EQ(m[4], m[1]);
    EXPECT_EQ(m[5], 0.25 + 1.0 + 1.0);
    EXPECT_EQ(m[10], 1.0);  // a zero diagonal becomes 1
    EXPECT_EQ(m[2], 0.0);
    EXPECT_EQ(g[0], -(1.0 + 1.0));
    EXPECT_EQ(g[1], -(0.5 - 2.0 - 0.5));
    EXPECT_EQ(g[2], 0.0);
    EXPECT_TRUE(std::isnan(m[3])) << "the padding column is not written";
}

TEST(EstimationBlocks, DeterminantFromTheFactor) {
    // A = [[4, 2, 0], [2, 5, 1], [0, 1, 3]]: det 4 (15 - 1) - 2 (6) = 44.
    double a[9] = {4, 2, 0, 2, 5, 1, 0, 1, 3};
    const double b[3] = {1, 1, 1};
    double x[3], rdiag[3], r[3];
    ZorError fail{};
    f04asc(a, 3, b, 3, x, rdiag, r, &fail);
    ASSERT_EQ(fail.code, ZE_NOERROR);
    double logdet = 0;
    EXPECT_NEAR(g13bet(rdiag, 3, &logdet), 44.0, 1e-12);
    EXPECT_NEAR(logdet, std::log(44.0), 1e-14);
    // A determinant past the double range keeps a finite logarithm.
    const Vec tiny(200, 1e-3);
    const double det = g13bet(tiny.data(), 200, &logdet);
    EXPECT_TRUE(std::isinf(det));
    EXPECT_NEAR(logdet, 400.0 * std::log(1e3), 1e-9);
}

TEST(EstimationBlocks, AutoregressiveDeterminantFactor) {
    int cases = 0;
    for (const auto &row : table()) {
        if (row.text(0) != "ardet") continue;
        const auto p = static_cast<Integer>(row.integer(1)), s = static_cast<Integer>(row.integer(2)),
                   bigp = static_cast<Integer>(row.integer(3));
        Vec phi, sphi;
        std::size_t at = 4;
        for (Integer i = 0; i < p; ++i) phi.push_back(row.real(at++));
        for (Integer i = 0; i < bigp; ++i) sphi.push_back(row.real(at++));
        const double want = row.real(at);
        Vec work(static_cast<std::size_t>(p + s * bigp) + 1, kNaN);
        double logd = 0;
        const double d = g13bes(phi.data(), p, sphi.data(), bigp, s, work.data(), &logd);
        EXPECT_NEAR(d, want, 1e-14) << "line " << row.line;
        EXPECT_NEAR(logd, std::log(want), 1e-14) << "line " << row.line;
        ++cases;
    }
    EXPECT_EQ(cases, 6);

    // AR(2) in closed form: (1 - phi2^2)^2 (1 - (phi1 / (1 - phi2))^2).
    const double phi[2] = {0.5, 0.3};
    double work[2], logd;
    const double r1 = 0.5 / 0.7;
    EXPECT_NEAR(g13bes(phi, 2, nullptr, 0, 0, work, &logd), 0.91 * 0.91 * (1 - r1 * r1), 1e-15);
    // No autoregression: 1. On or outside the boundary: 0.
    EXPECT_EQ(g13bes(nullptr, 0, nullptr, 0, 12, work, &logd), 1.0);
    EXPECT_EQ(logd, 0.0);
    const double unit[1] = {1.0}, nan1[1] = {kNaN};
    EXPECT_EQ(g13bes(unit, 1, nullptr, 0, 0, work, &logd), 0.0);
    EXPECT_EQ(logd, -HUGE_VAL);
    EXPECT_EQ(g13bes(nan1, 1, nullptr, 0, 0, work, &logd), 0.0);
    const double explosive[2] = {0.5, 1.2};
    EXPECT_EQ(g13bes(explosive, 2, nullptr, 0, 0, work, &logd), 0.0);
}

TEST(EstimationBlocks, DerivativesOfTheDeterminantFactor) {
    struct Case {
        Vec phi, sphi;
        Integer s;
    } cases[] = {{{0.5, 0.3}, {}, 0},           {{0.6}, {}, 0},   {{-0.4, 0.2, 0.1}, {}, 0}, {{0.3}, {0.5}, 4},
                 {{0.2, -0.3}, {0.4, 0.1}, 3}, {{}, {0.6}, 2},   {{0.1, 0.2}, {0.3}, 1}};
    for (const auto &c : cases) {
        const auto p = static_cast<Integer>(c.phi.size()), bigp = static_cast<Integer>(c.sphi.size());
        const std::size_t order = c.phi.size() + static_cast<std::size_t>(c.s) * c.sphi.size();
        Vec grad(c.phi.size() + c.sphi.size(), kNaN), work(2 * order + 1);
        ASSERT_EQ(g13bfv(c.phi.data(), p, c.sphi.data(), bigp, c.s, grad.data(), work.data()), 0);
        for (std::size_t v = 0; v < grad.size(); ++v) {
            Vec up_phi = c.phi, up_sphi = c.sphi, dn_phi = c.phi, dn_sphi = c.sphi;
            const double h = 1e-6;
            (v < c.phi.size() ? up_phi[v] : up_sphi[v - c.phi.size()]) += h;
            (v < c.phi.size() ? dn_phi[v] : dn_sphi[v - c.phi.size()]) -= h;
            double up, dn;
            g13bes(up_phi.data(), p, up_sphi.data(), bigp, c.s, work.data(), &up);
            g13bes(dn_phi.data(), p, dn_sphi.data(), bigp, c.s, work.data(), &dn);
            const double diff = (up - dn) / (2 * h);
            EXPECT_NEAR(grad[v], diff, 1e-7 * std::max(1.0, std::fabs(diff))) << "parameter " << v;
        }
    }
    const double unit[1] = {1.0};
    double grad[1] = {kNaN}, work[2];
    EXPECT_EQ(g13bfv(unit, 1, nullptr, 0, 0, grad, work), 1);
    EXPECT_EQ(grad[0], 0.0);
}

TEST(EstimationBlocks, InternalVectorBackIntoItsArrays) {
    // p 1, q 1; inputs: kind 2 (nw 1, nd 1), kind 1, kind 3 (b 1, nw 0,
    // nd 2: pre-period 2). Internal: K = max(q, 2) = 2 | c 2 | kind-1 3 |
    // pre 4, 5 | transfer 6..11 | arima 12, 13.
    const Integer mr[7] = {1, 0, 1, 0, 0, 0, 0};
    const Integer mt[12] = {0, 5, 1, 1, 5, 0, 1, 5, 2, 2, 1, 3};
    Vec beta(14);
    for (std::size_t i = 0; i < beta.size(); ++i) beta[i] = 100.0 + static_cast<double>(i);
    Vec para(11, kNaN), wpre(2, kNaN), tf(3 * 4, kNaN), xpre(2, kNaN);
    double c = kNaN;
    g13bew(beta.data(), mr, mt, 3, FALSE, para.data(), wpre.data(), &c, tf.data(), 4, xpre.data());
    const Vec want = {112, 113, 106, 107, 108, 103, 109, 110, 111, 102};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(para[i], want[i]) << i;
    EXPECT_TRUE(std::isnan(para[10]));
    EXPECT_EQ(c, 102.0);
    EXPECT_EQ(wpre, (Vec{100, 101}));
    EXPECT_EQ(xpre, (Vec{104, 105}));
    EXPECT_EQ(tf[0], 106.0);
    EXPECT_EQ(tf[2], 108.0);
    EXPECT_EQ(tf[4], 103.0);
    EXPECT_EQ(tf[8], 109.0);
    EXPECT_EQ(tf[10], 111.0);

    // The round trip with the positions of g13bem.
    IVec kind(10), series(10);
    std::vector<int64_t> pos(10);
    int64_t nlist, ninternal;
    g13bem(mr, mt, 3, FALSE, kind.data(), series.data(), pos.data(), &nlist, &ninternal);
    for (int64_t j = 0; j < nlist; ++j)
        EXPECT_EQ(para[static_cast<std::size_t>(j)], beta[static_cast<std::size_t>(pos[j])]);

    // Fixed constant: para's last element and c stay.
    Vec beta2(beta.begin(), beta.end() - 1);  // no constant: one entry fewer
    Vec para2(10, -1.0);
    double c2 = -1.0;
    g13bew(beta2.data(), mr, mt, 3, TRUE, para2.data(), nullptr, &c2, nullptr, 0, nullptr);
    EXPECT_EQ(para2[9], -1.0);
    EXPECT_EQ(c2, -1.0);
    EXPECT_EQ(para2[0], 111.0);
    EXPECT_EQ(para2[5], 102.0);  // the kind-1 coefficient moved up
}

namespace {

// log det Z'Z by plain elimination, Z the leading series through the
// residual passes: the test's own evaluation.
double plain_logdet(const Vec &par, const Integer mr[7], const Vec &v, Integer nlead, Integer nres) {
    std::vector<Vec> z(static_cast<std::size_t>(nlead), Vec(static_cast<std::size_t>(nres)));
    Vec u(static_cast<std::size_t>(nres));
    for (Integer j = 0; j < nlead; ++j)
        g13aeu(0, par.data(), mr, v.data() + j * nres, nres, u.data(), z[static_cast<std::size_t>(j)].data(), nullptr,
               nullptr);
    const auto n = static_cast<std::size_t>(nlead);
    std::vector<Vec> g(n, Vec(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            for (Integer t = 0; t < nres; ++t) g[i][j] += z[i][static_cast<std::size_t>(t)] * z[j][static_cast<std::size_t>(t)];
    double logdet = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        logdet += std::log(g[k][k]);
        for (std::size_t i = k + 1; i < n; ++i) {
            const double f = g[i][k] / g[k][k];
            for (std::size_t j = k; j < n; ++j) g[i][j] -= f * g[k][j];
        }
    }
    return logdet;
}

}  // namespace

TEST(EstimationBlocks, LeadingDeterminantAndItsDerivatives) {
    struct Case {
        Integer mr[7];
        Integer nlead, nres;
    } cases[] = {{{1, 0, 1, 0, 0, 0, 0}, 1, 12}, {{1, 0, 2, 1, 0, 1, 3}, 5, 20}, {{2, 0, 1, 0, 0, 1, 4}, 3, 15}};
    for (const auto &c : cases) {
        const Integer narima = c.mr[0] + c.mr[2] + c.mr[3] + c.mr[5];
        Vec par(static_cast<std::size_t>(narima));
        for (Integer m = 0; m < narima; ++m) par[static_cast<std::size_t>(m)] = 0.35 - 0.17 * m;
        // Unit series for the pre-sample values, then a constant column and
        // a wandering one.
        Vec v(static_cast<std::size_t>(c.nlead * c.nres), 0.0);
        for (Integer j = 0; j < c.nlead; ++j)
            for (Integer t = 0; t < c.nres; ++t) {
                double &x = v[static_cast<std::size_t>(j * c.nres + t)];
                if (j < 2 || j < c.nlead - 2)
                    x = t == j ? 1.0 : 0.0;
                else
                    x = j % 2 == 0 ? -1.0 : std::sin(0.7 * t) + 0.1 * t;
            }
        Vec grad(static_cast<std::size_t>(narima), kNaN);
        double logdet = kNaN;
        ASSERT_EQ(g13beq(par.data(), c.mr, v.data(), c.nlead, c.nres, grad.data(), &logdet), 0);
        EXPECT_NEAR(logdet, plain_logdet(par, c.mr, v, c.nlead, c.nres), 1e-12);
        for (Integer m = 0; m < narima; ++m) {
            Vec up = par, dn = par;
            const double h = 1e-6;
            up[static_cast<std::size_t>(m)] += h;
            dn[static_cast<std::size_t>(m)] -= h;
            const double diff =
                (plain_logdet(up, c.mr, v, c.nlead, c.nres) - plain_logdet(dn, c.mr, v, c.nlead, c.nres)) / (2 * h);
            EXPECT_NEAR(grad[static_cast<std::size_t>(m)], diff, 1e-6 * std::max(1.0, std::fabs(diff)))
                << "parameter " << m;
        }
    }
    // A singular block: two equal columns.
    const Integer mr[7] = {1, 0, 0, 0, 0, 0, 0};
    const double par[1] = {0.5};
    Vec v(2 * 6, 1.0), grad(1);
    double logdet;
    EXPECT_EQ(g13beq(par, mr, v.data(), 2, 6, grad.data(), &logdet), 9);
    EXPECT_EQ(g13beq(par, mr, v.data(), 0, 6, grad.data(), &logdet), 0);
    EXPECT_EQ(logdet, 0.0);
}

TEST(EstimationBlocks, InternalParameterList) {
    // p 2, d 1, q 1, bigp 1, bigq 1, s 4; input 1 kind 1, input 2 kind 3
    // (b 2, one omega after omega_0, one delta: 3 pre-period values),
    // input 3 kind 2 (b 1, no omega after omega_0, two deltas).
    // k = max(q + s bigq, 3) = 5.
    const Integer mr[7] = {2, 1, 1, 1, 0, 1, 4};
    const Integer nin = 3;
    const IVec mt = {0, 2, 1, /* nw */ 0, 1, 0, /* nd */ 0, 1, 2, /* r */ 1, 3, 2};
    struct Entry {
        Integer kind, series;
        int64_t lag;
        Integer sign;
    };
    const std::vector<Entry> pre_const = {{9, 0, 5, 1}, {9, 0, 4, 1}, {9, 0, 3, 1}, {9, 0, 2, 1}, {9, 0, 1, 1},
                                          {8, 0, 0, -1}};
    const std::vector<Entry> inputs = {{5, 1, 0, 1}, {10, 2, 3, 1}, {10, 2, 2, 1}, {10, 2, 1, 1}, {6, 2, 2, 1},
                                       {6, 2, 3, -1}, {7, 2, 1, 1}, {6, 3, 1, 1},  {7, 3, 1, 1},  {7, 3, 2, 1}};
    const std::vector<Entry> arima = {{1, 0, 1, -1}, {1, 0, 2, -1}, {2, 0, 1, 1}, {3, 0, 4, -1}, {4, 0, 4, 1}};
    IVec kind(32, -9), series(32, -9), sign(32, -9);
    std::vector<int64_t> lag(32, -9);
    auto check = [&](const std::vector<Entry> &want, int64_t at, int64_t count, const char *what) {
        ASSERT_EQ(count, static_cast<int64_t>(want.size())) << what;
        for (std::size_t j = 0; j < want.size(); ++j) {
            const auto i = static_cast<std::size_t>(at) + j;
            EXPECT_EQ(kind[i], want[j].kind) << what << " " << j;
            EXPECT_EQ(series[i], want[j].series) << what << " " << j;
            EXPECT_EQ(lag[i], want[j].lag) << what << " " << j;
            EXPECT_EQ(sign[i], want[j].sign) << what << " " << j;
        }
    };
    int64_t at = 0, count = -1;
    g13bep(mr, mt.data(), nin, FALSE, kind.data(), series.data(), lag.data(), sign.data(), &count);
    check(pre_const, at, count, "pre-sample and constant");
    at += count;
    g13ben(mr, mt.data(), nin, kind.data() + at, series.data() + at, lag.data() + at, sign.data() + at, &count);
    check(inputs, at, count, "inputs");
    at += count;
    g13bey(mr, kind.data() + at, series.data() + at, lag.data() + at, sign.data() + at, &count);
    check(arima, at, count, "noise model");
    at += count;
    EXPECT_EQ(kind[static_cast<std::size_t>(at)], -9) << "nothing written beyond the list";

    // The print lists point at entries of the same kind and series, and the
    // list is as long as the internal vector.
    IVec pk(16), ps(16);
    std::vector<int64_t> pos(16);
    int64_t nlist = 0, ninternal = 0;
    g13bem(mr, mt.data(), nin, FALSE, pk.data(), ps.data(), pos.data(), &nlist, &ninternal);
    EXPECT_EQ(ninternal, at);
    EXPECT_EQ(nlist, 5 + 1 + 3 + 3 + 1);
    for (int64_t j = 0; j < nlist; ++j) {
        const auto p = static_cast<std::size_t>(pos[static_cast<std::size_t>(j)]);
        EXPECT_EQ(kind[p], pk[static_cast<std::size_t>(j)]) << j;
        EXPECT_EQ(series[p], ps[static_cast<std::size_t>(j)]) << j;
    }

    // A fixed constant has no entry; lag and sign may be left out.
    g13bep(mr, mt.data(), nin, TRUE, kind.data(), series.data(), nullptr, nullptr, &count);
    EXPECT_EQ(count, 5);
    // No inputs, no noise model.
    const Integer none[7] = {0, 0, 0, 0, 0, 0, 0};
    g13ben(none, nullptr, 0, kind.data(), series.data(), nullptr, nullptr, &count);
    EXPECT_EQ(count, 0);
    g13bey(none, kind.data(), series.data(), nullptr, nullptr, &count);
    EXPECT_EQ(count, 0);
}

TEST(EstimationBlocks, FullAutoregressiveOperatorAndItsDerivatives) {
    // (1 - 0.5 B + 0.3 B^2)(1 - 0.4 B^4): c = 0.5, -0.3, 0, 0.4, -0.2, 0.12.
    const double phi[2] = {0.5, -0.3}, sphi[1] = {0.4};
    struct Case {
        Integer v;
        Vec dc;
    };
    const std::vector<Case> cases = {{-1, {}},
                                     {0, {1, 0, 0, 0, -0.4, 0}},
                                     {1, {0, 1, 0, 0, 0, -0.4}},
                                     {2, {0, 0, 0, 1, -0.5, 0.3}},
                                     {5, {0, 0, 0, 0, 0, 0}}};
    for (const auto &cs : cases) {
        Vec c(7, kNaN), dc(7, kNaN);
        g13bfs(phi, 2, sphi, 1, 4, cs.v, c.data(), cs.dc.empty() ? nullptr : dc.data());
        const Vec want = {0.5, -0.3, 0.0, 0.4, -0.2, 0.12};
        for (std::size_t j = 0; j < 6; ++j) EXPECT_NEAR(c[j], want[j], 1e-15) << cs.v << " " << j;
        EXPECT_TRUE(std::isnan(c[6]));
        if (cs.dc.empty()) {
            EXPECT_TRUE(std::isnan(dc[0]));
            continue;
        }
        for (std::size_t j = 0; j < 6; ++j) EXPECT_NEAR(dc[j], cs.dc[j], 1e-15) << cs.v << " " << j;
        EXPECT_TRUE(std::isnan(dc[6]));
    }
    // No period: the seasonal part is left out.
    Vec c(3, kNaN);
    g13bfs(phi, 2, sphi, 1, 0, -1, c.data(), nullptr);
    EXPECT_EQ(c[0], 0.5);
    EXPECT_EQ(c[1], -0.3);
    EXPECT_TRUE(std::isnan(c[2]));
}

TEST(EstimationBlocks, OneStepOfTheStepDown) {
    // AR(2): r = phi_2, the remaining coefficient phi_1 / (1 - phi_2); along
    // phi_2 its derivative is phi_1 / (1 - phi_2)^2 and that of
    // log(1 - phi_2^2) is -2 phi_2 / (1 - phi_2^2).
    Vec c = {0.5, -0.3}, dc = {0.0, 1.0};
    double logf = 0.0, dlogf = 0.0;
    ASSERT_EQ(g13bfu(2, c.data(), dc.data(), &logf, &dlogf), 0);
    EXPECT_NEAR(logf, std::log(0.91), 1e-15);
    EXPECT_NEAR(dlogf, 0.6 / 0.91, 1e-15);
    EXPECT_NEAR(c[0], 0.5 / 1.3, 1e-15);
    EXPECT_NEAR(dc[0], 0.5 / 1.69, 1e-15);
    // Order 3: both ends of the pair, c_j <- (c_j + r c_(3-j)) / (1 - r^2);
    // along c_1 (r fixed) the derivatives are 1 / f and r / f.
    const double a = 0.2, b = -0.1, r = 0.6, f = 1.0 - r * r;
    c = {a, b, r};
    dc = {1.0, 0.0, 0.0};
    ASSERT_EQ(g13bfu(3, c.data(), dc.data(), &logf, &dlogf), 0);
    EXPECT_NEAR(c[0], (a + r * b) / f, 1e-15);
    EXPECT_NEAR(c[1], (b + r * a) / f, 1e-15);
    EXPECT_NEAR(dc[0], 1.0 / f, 1e-15);
    EXPECT_NEAR(dc[1], r / f, 1e-15);
    EXPECT_EQ(dlogf, 0.0);
    // Without derivatives: the same coefficients.
    Vec c2 = {a, b, r};
    ASSERT_EQ(g13bfu(3, c2.data(), nullptr, &logf, nullptr), 0);
    EXPECT_EQ(c2[0], c[0]);
    EXPECT_EQ(c2[1], c[1]);
    // The sum of k log f_k over the steps is log D of g13bes.
    Vec w = {0.5, -0.3}, work(2);
    double sum = 0.0, logd = 0.0;
    for (int64_t k = 2; k >= 1; --k) {
        ASSERT_EQ(g13bfu(k, w.data(), nullptr, &logf, nullptr), 0);
        sum += static_cast<double>(k) * logf;
    }
    g13bes(Vec{0.5, -0.3}.data(), 2, nullptr, 0, 0, work.data(), &logd);
    EXPECT_NEAR(sum, logd, 1e-15);
    // On and beyond the boundary, and NaN: refused, nothing changed.
    for (const double bad : {1.0, -1.0, 1.5, kNaN}) {
        Vec cb = {0.25, bad}, dcb = {0.5, 0.5};
        double lf = 0.0, dlf = 7.0;
        EXPECT_EQ(g13bfu(2, cb.data(), dcb.data(), &lf, &dlf), 1) << bad;
        EXPECT_EQ(lf, -HUGE_VAL);
        EXPECT_EQ(dlf, 0.0);
        EXPECT_EQ(cb[0], 0.25);
        EXPECT_EQ(dcb[0], 0.5);
    }
}

TEST(EstimationBlocks, CriterionAndItsRightHandSideTerms) {
    // S (A / D)^(1/m) with A = 8, D = 2, m = 2: 3 * 2 = 6.
    EXPECT_NEAR(g13bft(3.0, std::log(8.0), std::log(2.0), 2.0), 6.0, 1e-14);
    EXPECT_EQ(g13bft(3.0, 0.0, 0.0, 5.0), 3.0);
    // The terms against central differences of objf: p 1, q 1, bigp 1, with
    // log A and log D linear in the parameters (gradients ga and gd), S
    // quadratic; -(1/2) d objf / (A / D)^(1/m) at the point.
    const Integer mr[7] = {1, 0, 1, 1, 0, 0, 4};
    const Vec ga = {0.2, 0.4, 0.6}, gd = {1.0, 2.0}, gs = {0.3, -0.7, 1.1};
    const double m = 7.0;
    const Vec x0 = {0.1, 0.2, 0.3};
    auto objf = [&](const Vec &x) {
        double s = 2.0, la = 0.5, ld = -0.25;
        for (std::size_t j = 0; j < 3; ++j) {
            s += gs[j] * x[j] + x[j] * x[j];
            la += ga[j] * x[j];
        }
        ld += gd[0] * x[0] + gd[1] * x[2];
        return std::vector<double>{s, la, ld, g13bft(s, la, ld, m)};
    };
    const auto at0 = objf(x0);
    Vec g(3);
    for (std::size_t j = 0; j < 3; ++j) g[j] = -0.5 * (gs[j] + 2.0 * x0[j]);
    g13bfw(at0[0], m, mr, ga.data(), gd.data(), g.data());
    const double scale = std::exp((at0[1] - at0[2]) / m);
    for (std::size_t j = 0; j < 3; ++j) {
        const double h = 1e-6;
        Vec xp = x0, xm = x0;
        xp[j] += h;
        xm[j] -= h;
        const double want = -0.5 * (objf(xp)[3] - objf(xm)[3]) / (2.0 * h) / scale;
        EXPECT_NEAR(g[j], want, 1e-8 * std::fabs(want) + 1e-9) << j;
    }
    // Without a leading block only the log D terms are added.
    Vec g0 = {1.0, 1.0, 1.0};
    g13bfw(4.0, 2.0, mr, nullptr, gd.data(), g0.data());
    EXPECT_DOUBLE_EQ(g0[0], 2.0);
    EXPECT_DOUBLE_EQ(g0[1], 1.0);
    EXPECT_DOUBLE_EQ(g0[2], 3.0);
}
