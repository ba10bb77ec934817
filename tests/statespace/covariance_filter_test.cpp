// Square-root covariance filter steps against the conventional Kalman
// filter: H = R + c P c^T, K = a P c^T H^-1, P+ = a P a^T + b Q b^T - K H K^T.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/check_order.h"
#include "dense.h"
#include "zorvane/g13.h"

using namespace zor::test::ss;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTol = 1e-12;

struct System {
    int n, m, p;
    Mat a, b, q, c, r, s;  // q, r, s lower triangular square roots
};

System random_system(std::mt19937 &gen, int n, int m, int p) {
    return {n, m, p, random(gen, n, n), random(gen, n, m), random_lower(gen, m),
            random(gen, p, n), random_lower(gen, p), random_lower(gen, n)};
}

struct Expected {
    Mat h, k, pn;  // H, K, P+
};

Expected conventional(const System &x) {
    const Mat P = x.s * tr(x.s), Q = x.q * tr(x.q), R = x.r * tr(x.r);
    const Mat H = R + x.c * P * tr(x.c);
    const Mat K = x.a * P * tr(x.c) * inverse(H);
    const Mat Pn = x.a * P * tr(x.a) + x.b * Q * tr(x.b) - K * H * tr(K);
    return {H, K, Pn};
}

// One step through g13eac or g13ebc with padded strides and NaN in every
// place the step must not read; the results as matrices.
struct Result {
    Integer code;
    Mat s, k, h;
    std::vector<double> s_raw, k_raw, h_raw;
};

using Step = void (*)(Integer, Integer, Integer, double[], Integer, const double[], Integer,
                      const double[], Integer, const double[], Integer, const double[], Integer,
                      const double[], Integer, double[], Integer, double[], Integer, double,
                      ZorError *);

Result run(Step step, const System &x, bool gain, double tol = 0.0, const Mat *a_in = nullptr,
           const Mat *c_in = nullptr) {
    const int n = x.n, m = x.m, p = x.p;
    const int tds = n + 1, tda = n + 2, tdb = m + 1, tdq = m + 2, tdc = n + 1, tdr = p + 1,
              tdk = p + 2, tdh = p + 1;
    auto s = strided(x.s, tds, kNaN);
    fill_strict_upper(s, n, tds, kNaN);
    auto a = strided(a_in ? *a_in : x.a, tda, kNaN), b = strided(x.b, tdb, kNaN);
    auto q = strided(x.q, tdq, kNaN);
    fill_strict_upper(q, m, tdq, kNaN);
    auto c = strided(c_in ? *c_in : x.c, tdc, kNaN), r = strided(x.r, tdr, kNaN);
    fill_strict_upper(r, p, tdr, kNaN);
    std::vector<double> k(std::size_t(n) * tdk, 5.0), h(std::size_t(p) * tdh, 5.0);
    zor::test::Recorder rec;
    step(n, m, p, s.data(), tds, a.data(), tda, b.data(), tdb, q.data(), tdq, c.data(), tdc,
         r.data(), tdr, gain ? k.data() : nullptr, tdk, gain ? h.data() : nullptr, tdh, tol,
         rec.fail());
    // The strict upper triangle of s and the padding stay as they were.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) EXPECT_TRUE(std::isnan(s[std::size_t(i) * tds + j]));
    for (int i = 0; i < p; ++i)
        for (int j = i + 1; j < tdh; ++j) EXPECT_EQ(h[std::size_t(i) * tdh + j], 5.0);
    return {rec.record().code, lower(unstrided(s, n, n, tds)), unstrided(k, n, p, tdk),
            lower(unstrided(h, p, p, tdh)), s, k, h};
}

const int kShapes[][3] = {{1, 1, 1}, {3, 2, 1}, {4, 2, 3}, {2, 3, 4}, {6, 1, 2}, {5, 5, 5}, {7, 3, 2}};

}  // namespace

TEST(CovarianceFilter, GeneralStepMatchesConventionalFilter) {
    std::mt19937 gen(21);
    for (const auto &sh : kShapes) {
        SCOPED_TRACE(testing::Message() << "n " << sh[0] << " m " << sh[1] << " p " << sh[2]);
        const System x = random_system(gen, sh[0], sh[1], sh[2]);
        const Expected e = conventional(x);
        const Result got = run(g13eac, x, true);
        ASSERT_EQ(got.code, 0);
        EXPECT_LT(rel_diff(got.s * tr(got.s), e.pn), kTol);
        EXPECT_LT(rel_diff(got.h * tr(got.h), e.h), kTol);
        EXPECT_LT(rel_diff(got.k, e.k), kTol);
        // Without the gain the same square root comes out.
        const Result alone = run(g13eac, x, false);
        ASSERT_EQ(alone.code, 0);
        EXPECT_EQ(bits(alone.s_raw), bits(got.s_raw));
        EXPECT_EQ(alone.k_raw, std::vector<double>(alone.k_raw.size(), 5.0));
    }
}

// q null is the same as q = I.
TEST(CovarianceFilter, NullQMeansIdentity) {
    std::mt19937 gen(22);
    System x = random_system(gen, 4, 2, 2);
    x.q = identity(2);
    const Result with_q = run(g13eac, x, true);
    const int n = 4, m = 2, p = 2;
    auto s = x.s.v, k = std::vector<double>(8), h = std::vector<double>(4);
    g13eac(n, m, p, s.data(), n, x.a.data(), n, x.b.data(), m, nullptr, 0, x.c.data(), n,
           x.r.data(), p, k.data(), p, h.data(), p, 0.0, nullptr);
    EXPECT_LT(rel_diff(lower(Mat{n, n, s}), with_q.s), 1e-15);
    EXPECT_LT(rel_diff(Mat{n, p, k}, with_q.k), 1e-15);
}

TEST(CovarianceFilter, ScalarClosedForm) {
    const double a = 0.9, b = 0.5, q = 2.0, c = 1.5, r = 0.3, s0 = 1.2;
    const double P = s0 * s0, H = r * r + c * c * P, K = a * P * c / H;
    const double Pn = a * a * P + b * b * q * q - K * K * H;
    for (Step step : {g13eac, g13ebc}) {
        double s = s0, k = 0.0, h = 0.0;
        zor::test::Recorder rec;
        step(1, 1, 1, &s, 1, &a, 1, &b, 1, &q, 1, &c, 1, &r, 1, &k, 1, &h, 1, 0.0, rec.fail());
        ASSERT_EQ(rec.record().code, 0);
        EXPECT_NEAR(s * s, Pn, 1e-15 * Pn);
        EXPECT_NEAR(h * h, H, 1e-15 * H);
        EXPECT_NEAR(k, K, 1e-15);
    }
}

// On a system reduced to lower observer Hessenberg form the band step reads
// only the band (NaN outside it) and agrees with the general step and the
// conventional filter.
TEST(CovarianceFilter, BandStepOnObserverForm) {
    std::mt19937 gen(23);
    for (const auto &sh : kShapes) {
        const int n = sh[0], m = sh[1], p = sh[2];
        SCOPED_TRACE(testing::Message() << "n " << n << " m " << m << " p " << p);
        System x = random_system(gen, n, m, p);
        g13ewc(n, p, Zor_LowerHessenberg, x.a.data(), n, x.c.data(), n, nullptr, 0, nullptr);
        Mat a_band = x.a, c_band = x.c;
        for (int i = 0; i < n; ++i)
            for (int k = i + p + 1; k < n; ++k) {
                ASSERT_EQ(x.a(i, k), 0.0);
                a_band(i, k) = kNaN;
            }
        for (int i = 0; i < p; ++i)
            for (int k = i + 1; k < n; ++k) c_band(i, k) = kNaN;
        const Expected e = conventional(x);
        const Result band = run(g13ebc, x, true, 0.0, &a_band, &c_band);
        const Result general = run(g13eac, x, true);
        ASSERT_EQ(band.code, 0);
        EXPECT_LT(rel_diff(band.s * tr(band.s), e.pn), kTol);
        EXPECT_LT(rel_diff(band.h * tr(band.h), e.h), kTol);
        EXPECT_LT(rel_diff(band.k, e.k), kTol);
        EXPECT_LT(rel_diff(band.k, general.k), kTol);
        // The factors agree up to the signs of their columns.
        for (int j = 0; j < n; ++j) {
            const double sg = (band.s(j, j) < 0) == (general.s(j, j) < 0) ? 1.0 : -1.0;
            for (int i = j; i < n; ++i) EXPECT_NEAR(band.s(i, j), sg * general.s(i, j), 1e-12);
        }
    }
}

// Several steps in a row follow the conventional recursion.
TEST(CovarianceFilter, RepeatedStepsFollowTheRecursion) {
    std::mt19937 gen(24);
    System x = random_system(gen, 5, 2, 2);
    for (double &v : x.a.v) v *= 0.5;
    g13ewc(5, 2, Zor_LowerHessenberg, x.a.data(), 5, x.c.data(), 5, nullptr, 0, nullptr);
    Mat P = x.s * tr(x.s);
    auto s1 = x.s.v, s2 = x.s.v;
    std::vector<double> k(10), h(4);
    for (int step = 0; step < 6; ++step) {
        System now = x;
        now.s = lower(Mat{5, 5, s1});
        P = conventional(now).pn;
        g13eac(5, 2, 2, s1.data(), 5, x.a.data(), 5, x.b.data(), 2, x.q.data(), 2, x.c.data(), 5,
               x.r.data(), 2, k.data(), 2, h.data(), 2, 0.0, nullptr);
        g13ebc(5, 2, 2, s2.data(), 5, x.a.data(), 5, x.b.data(), 2, x.q.data(), 2, x.c.data(), 5,
               x.r.data(), 2, nullptr, 0, nullptr, 0, 0.0, nullptr);
        const Mat S1 = lower(Mat{5, 5, s1}), S2 = lower(Mat{5, 5, s2});
        EXPECT_LT(rel_diff(S1 * tr(S1), P), kTol);
        EXPECT_LT(rel_diff(S2 * tr(S2), P), kTol);
    }
}

// H^1/2 singular or ill-conditioned (c = 0 makes it the square root of R):
// with the gain wanted the step reports it and leaves k and h alone, with s
// updated; without the gain nothing is tested, and tol counts only with the
// gain.
TEST(CovarianceFilter, SingularInnovationAndTolerance) {
    std::mt19937 gen(25);
    for (Step step : {g13eac, g13ebc}) {
        System x = random_system(gen, 3, 2, 2);
        g13ewc(3, 2, Zor_LowerHessenberg, x.a.data(), 3, x.c.data(), 3, nullptr, 0, nullptr);
        x.c = Mat(2, 3);
        x.r(1, 1) = 1e-7;  // reciprocal condition number about 1e-7
        const Result healthy = run(step, x, true);
        ASSERT_EQ(healthy.code, 0);
        EXPECT_LT(rel_diff(healthy.h * tr(healthy.h), x.r * tr(x.r)), 1e-15);
        const Result strict = run(step, x, true, 1e-5);
        EXPECT_EQ(strict.code, ZE_MAT_SINGULAR);
        EXPECT_EQ(bits(strict.s_raw), bits(healthy.s_raw));
        EXPECT_EQ(strict.k_raw, std::vector<double>(strict.k_raw.size(), 5.0));
        EXPECT_EQ(strict.h_raw, std::vector<double>(strict.h_raw.size(), 5.0));
        EXPECT_EQ(run(step, x, false, 1e-5).code, 0);

        x.r(1, 1) = 0.0;
        const Result alone = run(step, x, false);
        EXPECT_EQ(alone.code, 0);
        EXPECT_EQ(bits(alone.s_raw), bits(healthy.s_raw));
        const Result got = run(step, x, true);
        EXPECT_EQ(got.code, ZE_MAT_SINGULAR);
        EXPECT_EQ(bits(got.s_raw), bits(alone.s_raw));
        EXPECT_EQ(got.k_raw, std::vector<double>(got.k_raw.size(), 5.0));
        EXPECT_EQ(got.h_raw, std::vector<double>(got.h_raw.size(), 5.0));
        // The report names the factor.
        zor::test::Recorder rec;
        auto s = x.s.v;
        std::vector<double> k(6), h(4);
        step(3, 2, 2, s.data(), 3, x.a.data(), 3, x.b.data(), 2, x.q.data(), 2, x.c.data(), 3,
             x.r.data(), 2, k.data(), 2, h.data(), 2, 0.0, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, step == g13eac ? "g13eac" : "g13ebc");
        EXPECT_NE(rec.calls()[0].text.find("The matrix sqrt(H) is singular."), std::string::npos);
    }
}

// Workspace failures: the pre-array (nothing written), then the condition
// estimate's own and its solver's (s updated, k and h not written): all
// ZE_ALLOC_FAIL, none taken for a singular matrix.
TEST(CovarianceFilter, WorkspaceFailures) {
    std::mt19937 gen(26);
    const System x = random_system(gen, 3, 2, 2);
    const Result healthy = run(g13eac, x, true);
    {
        zor::test::AllocationFailure fail(1);
        const Result got = run(g13eac, x, true);
        EXPECT_EQ(got.code, ZE_ALLOC_FAIL);
        EXPECT_EQ(got.s_raw[0], x.s(0, 0));
        EXPECT_EQ(got.k_raw, std::vector<double>(got.k_raw.size(), 5.0));
    }
    int failures = 0;
    for (int at = 2; at < 12; ++at) {
        zor::test::AllocationFailure fail(at);
        const Result got = run(g13eac, x, true);
        if (got.code == 0) break;
        ++failures;
        EXPECT_EQ(got.code, ZE_ALLOC_FAIL) << "allocation " << at;
        EXPECT_EQ(bits(got.s_raw), bits(healthy.s_raw));
        EXPECT_EQ(got.k_raw, std::vector<double>(got.k_raw.size(), 5.0));
        EXPECT_EQ(got.h_raw, std::vector<double>(got.h_raw.size(), 5.0));
    }
    EXPECT_GE(failures, 5);  // three of the estimate, at least two of the solver
}

TEST(CovarianceFilter, CheckOrder) {
    using zor::test::BadArgs;
    for (Step step : {g13eac, g13ebc}) {
        zor::test::expect_record_check_order({
            {step == g13eac ? "g13eac" : "g13ebc", 12,
             [step](BadArgs b, ZorError *f) {
                 static double q[1], k[1], h[1];
                 step(b[0] ? 0 : 3, b[1] ? 0 : 2, b[2] ? 0 : 2, nullptr, b[3] ? 2 : 3, nullptr,
                      b[4] ? 2 : 3, nullptr, b[5] ? 1 : 2, q, b[8] ? 1 : 2, nullptr, b[6] ? 2 : 3,
                      nullptr, b[7] ? 1 : 2, k, b[9] ? 1 : 2, b[10] ? nullptr : h, b[11] ? 1 : 2,
                      0.0, f);
             }},
        });
    }
    // Without k, the strides of k and h and a null h are not tested.
    zor::test::Recorder rec;
    double s = 1, a = 1, b = 1, c = 1, r = 1;
    g13eac(1, 1, 1, &s, 1, &a, 1, &b, 1, nullptr, 0, &c, 1, &r, 1, nullptr, 0, nullptr, 0, 0.0,
           rec.fail());
    EXPECT_EQ(rec.record().code, 0);
    g13eac(1, 1, 1, &s, 1, &a, 1, &b, 1, nullptr, 0, &c, 1, &r, 1, &a, 1, nullptr, 1, 0.0,
           rec.fail());
    EXPECT_EQ(rec.record().code, ZE_NULL_ARRAY);
    EXPECT_NE(rec.calls().back().text.find("Array h has null address"), std::string::npos);
}

// A NaN or an infinity in the part of a matrix the step reads is refused
// with ZE_BAD_PARAM naming the matrix, nothing written (s, k and h as they
// were); before, the reflections spread it over S_new, K and H^1/2 with
// success. Each hostile value goes into an element both steps read (for
// g13ebc: a up to its p-th super-diagonal, c on and below its diagonal).
TEST(CovarianceFilter, NonFiniteElementsAreRefused) {
    std::mt19937 gen(2024);
    const int n = 4, m = 2, p = 3;
    const System x = random_system(gen, n, m, p);
    const double inf = std::numeric_limits<double>::infinity();
    struct Target {
        const char *name;
        int row, col;
    };
    const Target targets[] = {{"s", n - 1, 0}, {"a", 0, p}, {"b", n - 1, m - 1},
                              {"q", m - 1, 0}, {"c", p - 1, 0}, {"r", p - 1, p - 1}};
    for (Step step : {g13eac, g13ebc}) {
        for (const double bad : {kNaN, inf, -inf}) {
            for (const Target &t : targets) {
                SCOPED_TRACE(std::string(step == g13eac ? "g13eac " : "g13ebc ") + t.name + " " +
                             std::to_string(bad));
                Mat s = x.s, a = x.a, b = x.b, q = x.q, c = x.c, r = x.r;
                Mat &hit = t.name[0] == 's' ? s : t.name[0] == 'a' ? a : t.name[0] == 'b' ? b
                         : t.name[0] == 'q' ? q : t.name[0] == 'c' ? c : r;
                hit(t.row, t.col) = bad;
                const std::vector<double> s_before = s.v;
                std::vector<double> k(std::size_t(n) * p, 5.0), h(std::size_t(p) * p, 5.0);
                zor::test::Recorder rec;
                step(n, m, p, s.v.data(), n, a.v.data(), n, b.v.data(), m, q.v.data(), m, c.v.data(), n,
                     r.v.data(), p, k.data(), p, h.data(), p, 0.0, rec.fail());
                EXPECT_EQ(rec.record().code, ZE_BAD_PARAM);
                EXPECT_EQ(std::string(rec.record().message),
                          std::string("ZE_BAD_PARAM:\n  On entry parameter ") + t.name + " had an illegal value.");
                for (std::size_t i = 0; i < s.v.size(); ++i)
                    EXPECT_TRUE(s.v[i] == s_before[i] || (std::isnan(s.v[i]) && std::isnan(s_before[i]))) << i;
                EXPECT_EQ(k, std::vector<double>(k.size(), 5.0));
                EXPECT_EQ(h, std::vector<double>(h.size(), 5.0));
            }
        }
    }
}
