// Square-root information filter steps against the conventional Kalman
// filter: with T^T T = P^-1, the step predicts x = a x - b wbar,
// P = a P a^T + b Q b^T and then takes in the observation y of the next
// step; (T_new^T T_new)^-1 and x_new are the updated covariance and mean.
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
constexpr double kTol = 1e-11;

struct System {
    int n, m, p;
    Mat ainv, b, qinv, c, rinv, t, x, y, wbar;  // qinv, rinv, t upper triangular
    Mat a() const { return inverse(ainv); }
    Mat ainvb() const { return ainv * b; }
    Mat rinvy() const { return rinv * y; }
};

System random_system(std::mt19937 &gen, int n, int m, int p) {
    Mat ainv = random(gen, n, n);
    for (int i = 0; i < n; ++i) ainv(i, i) += 2.5;
    return {n, m, p, ainv, random(gen, n, m), random_upper(gen, m), random(gen, p, n),
            random_upper(gen, p), random_upper(gen, n), random(gen, n, 1), random(gen, p, 1),
            random(gen, m, 1)};
}

struct Expected {
    Mat pn, xn;
};

Expected conventional(const System &s) {
    const Mat a = s.a();
    const Mat P = inverse(tr(s.t) * s.t), Q = inverse(tr(s.qinv) * s.qinv),
              R = inverse(tr(s.rinv) * s.rinv);
    const Mat xp = a * s.x - s.b * s.wbar;
    const Mat Pp = a * P * tr(a) + s.b * Q * tr(s.b);
    const Mat H = s.c * Pp * tr(s.c) + R;
    const Mat K = Pp * tr(s.c) * inverse(H);
    return {Pp - K * H * tr(K), xp + K * (s.y - s.c * xp)};
}

struct Result {
    Integer code;
    Mat t, x;
    std::vector<double> t_raw;
};

// One step of g13ecc (inp_ab as given) or g13edc (inp_ab < 0), NaN in every
// place the step must not read; the band step gets NaN outside the band.
Result run(const System &s, Integer inp_ab, double tol = 0.0, bool band = false,
           bool with_rinv = true) {
    const int n = s.n, m = s.m, p = s.p;
    const int tdt = n + 1, tda = n + 2, tdb = m + 1, tdr = p + 2, tdc = n + 1, tdq = m + 1;
    auto t = strided(s.t, tdt, kNaN);
    fill_strict_lower(t, n, tdt, kNaN);
    Mat ainv = s.ainv, ab = inp_ab == Zor_ABSeparate ? s.b : s.ainvb();
    if (band) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (i > j + m) ainv(i, j) = kNaN;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < m; ++j)
                if (i > j) ab(i, j) = kNaN;
    }
    auto ai = strided(ainv, tda, kNaN), abv = strided(ab, tdb, kNaN);
    auto rinv = strided(s.rinv, tdr, kNaN), qinv = strided(s.qinv, tdq, kNaN);
    fill_strict_lower(rinv, p, tdr, kNaN);
    fill_strict_lower(qinv, m, tdq, kNaN);
    auto c = strided(s.c, tdc, kNaN);
    std::vector<double> x = s.x.v;
    const Mat ry = with_rinv ? s.rinvy() : s.y;
    zor::test::Recorder rec;
    if (inp_ab >= 0)
        g13ecc(n, m, p, inp_ab, t.data(), tdt, ai.data(), tda, abv.data(), tdb,
               with_rinv ? rinv.data() : nullptr, tdr, c.data(), tdc, qinv.data(), tdq, x.data(),
               ry.data(), s.wbar.data(), tol, rec.fail());
    else
        g13edc(n, m, p, t.data(), tdt, ai.data(), tda, abv.data(), tdb,
               with_rinv ? rinv.data() : nullptr, tdr, c.data(), tdc, qinv.data(), tdq, x.data(),
               ry.data(), s.wbar.data(), tol, rec.fail());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) EXPECT_TRUE(std::isnan(t[std::size_t(i) * tdt + j]));
    return {rec.record().code, upper(unstrided(t, n, n, tdt)), Mat(n, 1, x), t};
}

const int kShapes[][3] = {{1, 1, 1}, {3, 2, 1}, {4, 2, 3}, {2, 3, 4}, {6, 1, 2}, {5, 5, 5}, {7, 3, 2}};

// The system with (a^-1, a^-1 b) in upper controller Hessenberg form.
System condensed(std::mt19937 &gen, int n, int m, int p) {
    System s = random_system(gen, n, m, p);
    Mat ainvb = s.ainvb();
    g13exc(n, m, Zor_UpperHessenberg, s.ainv.data(), n, ainvb.data(), m, nullptr, 0, nullptr);
    s.b = s.a() * ainvb;
    return s;
}

}  // namespace

TEST(InformationFilter, GeneralStepMatchesConventionalFilter) {
    std::mt19937 gen(31);
    for (const auto &sh : kShapes) {
        SCOPED_TRACE(testing::Message() << "n " << sh[0] << " m " << sh[1] << " p " << sh[2]);
        const System s = random_system(gen, sh[0], sh[1], sh[2]);
        const Expected e = conventional(s);
        for (Integer inp : {Zor_ABProduct, Zor_ABSeparate}) {
            const Result got = run(s, inp);
            ASSERT_EQ(got.code, 0);
            EXPECT_LT(rel_diff(inverse(tr(got.t) * got.t), e.pn), kTol);
            EXPECT_LT(rel_diff(got.x, e.xn), kTol);
        }
    }
}

// wbar = 0 and rinv null (R = I) are ordinary cases of the same formulas.
TEST(InformationFilter, ZeroMeanAndUnitObservationNoise) {
    std::mt19937 gen(32);
    System s = random_system(gen, 4, 2, 3);
    s.wbar = Mat(2, 1);
    s.rinv = identity(3);
    const Expected e = conventional(s);
    for (bool with_rinv : {true, false}) {
        const Result got = run(s, Zor_ABProduct, 0.0, false, with_rinv);
        ASSERT_EQ(got.code, 0);
        EXPECT_LT(rel_diff(inverse(tr(got.t) * got.t), e.pn), kTol);
        EXPECT_LT(rel_diff(got.x, e.xn), kTol);
    }
}

// On (a^-1, a^-1 b) in upper controller Hessenberg form the band step reads
// only the band and agrees with the general step: x, and T up to the signs
// of its rows.
TEST(InformationFilter, BandStepOnControllerForm) {
    std::mt19937 gen(33);
    for (const auto &sh : kShapes) {
        const int n = sh[0];
        SCOPED_TRACE(testing::Message() << "n " << n << " m " << sh[1] << " p " << sh[2]);
        const System s = condensed(gen, n, sh[1], sh[2]);
        const Expected e = conventional(s);
        const Result band = run(s, -1, 0.0, true);
        const Result general = run(s, Zor_ABProduct);
        ASSERT_EQ(band.code, 0);
        EXPECT_LT(rel_diff(inverse(tr(band.t) * band.t), e.pn), kTol);
        EXPECT_LT(rel_diff(band.x, e.xn), kTol);
        EXPECT_LT(rel_diff(band.x, general.x), kTol);
        for (int i = 0; i < n; ++i) {
            const double sg = (band.t(i, i) < 0) == (general.t(i, i) < 0) ? 1.0 : -1.0;
            for (int j = i; j < n; ++j) EXPECT_NEAR(band.t(i, j), sg * general.t(i, j), 1e-11);
        }
    }
}

// Several steps in a row follow the conventional recursion.
TEST(InformationFilter, RepeatedStepsFollowTheRecursion) {
    std::mt19937 gen(34);
    System s = condensed(gen, 5, 2, 2), band = s;
    for (int step = 0; step < 6; ++step) {
        s.y = random(gen, 2, 1);
        band.y = s.y;
        const Expected e = conventional(s);
        const Result got = run(s, Zor_ABSeparate);
        const Result got_band = run(band, -1, 0.0, true);
        ASSERT_EQ(got.code, 0);
        ASSERT_EQ(got_band.code, 0);
        EXPECT_LT(rel_diff(inverse(tr(got.t) * got.t), e.pn), kTol);
        EXPECT_LT(rel_diff(got.x, e.xn), kTol);
        EXPECT_LT(rel_diff(got_band.x, e.xn), kTol);
        s.t = got.t, s.x = got.x;
        band.t = got_band.t, band.x = got_band.x;
    }
}

// T_new ill-conditioned (a^-1 = I, b = 0 and c = 0 leave T as it is):
// below tol the step reports it with t updated and x not written; the
// report names inverse(S).
TEST(InformationFilter, IllConditionedFactor) {
    std::mt19937 gen(36);
    System s = random_system(gen, 3, 2, 2);
    s.ainv = identity(3);
    s.b = Mat(3, 2);
    s.c = Mat(2, 3);
    s.t(2, 2) = 1e-7;
    for (Integer inp : {Integer(Zor_ABProduct), Integer(-1)}) {
        const Result healthy = run(s, inp, 0.0, inp < 0);
        ASSERT_EQ(healthy.code, 0);
        const Result strict = run(s, inp, 1e-5, inp < 0);
        EXPECT_EQ(strict.code, ZE_MAT_SINGULAR);
        EXPECT_EQ(bits(strict.t_raw), bits(healthy.t_raw));
        EXPECT_EQ(strict.x.v, s.x.v);
        for (int i = 0; i < 3; ++i)
            for (int j = i; j < 3; ++j) EXPECT_NEAR(std::fabs(strict.t(i, j)), std::fabs(s.t(i, j)), 1e-15);
    }
    s.t(2, 2) = 0.0;
    zor::test::Recorder rec;
    std::vector<double> t = upper(s.t).v, x = s.x.v;
    const Mat ainvb = s.ainvb(), ry = s.rinvy();
    g13edc(3, 2, 2, t.data(), 3, s.ainv.data(), 3, ainvb.data(), 2, s.rinv.data(), 2, s.c.data(), 3,
           s.qinv.data(), 2, x.data(), ry.data(), s.wbar.data(), 0.0, rec.fail());
    ASSERT_EQ(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls()[0].routine, "g13edc");
    EXPECT_NE(rec.calls()[0].text.find("The matrix inverse(S) is singular."), std::string::npos);
    EXPECT_EQ(x, s.x.v);
}

// Workspace failures are ZE_ALLOC_FAIL, never a singular matrix: the
// pre-array's leaves everything alone, the condition estimate's and its
// solver's leave t updated and x unwritten.
TEST(InformationFilter, WorkspaceFailures) {
    std::mt19937 gen(35);
    const System s = condensed(gen, 4, 2, 2);
    for (Integer inp : {Integer(Zor_ABProduct), Integer(-1)}) {
        const Result healthy = run(s, inp, 0.0, inp < 0);
        ASSERT_EQ(healthy.code, 0);
        {
            zor::test::AllocationFailure fail(1);
            const Result got = run(s, inp);
            EXPECT_EQ(got.code, ZE_ALLOC_FAIL);
            EXPECT_EQ(got.x.v, s.x.v);
            EXPECT_EQ(got.t.v, upper(s.t).v);
        }
        int failures = 0;
        for (int at = 2; at < 12; ++at) {
            zor::test::AllocationFailure fail(at);
            const Result got = run(s, inp, 0.0, inp < 0);
            if (got.code == 0) break;
            ++failures;
            EXPECT_EQ(got.code, ZE_ALLOC_FAIL) << "allocation " << at;
            EXPECT_EQ(bits(got.t_raw), bits(healthy.t_raw));
            EXPECT_EQ(got.x.v, s.x.v);
        }
        EXPECT_GE(failures, 5);
    }
}

TEST(InformationFilter, CheckOrder) {
    using zor::test::BadArgs;
    zor::test::expect_record_check_order({
        {"g13ecc", 10,
         [](BadArgs b, ZorError *f) {
             static double rinv[1];
             g13ecc(b[1] ? 0 : 3, b[2] ? 0 : 2, b[3] ? 0 : 2, b[0] ? 2 : Zor_ABSeparate, nullptr,
                    b[4] ? 2 : 3, nullptr, b[5] ? 2 : 3, nullptr, b[6] ? 1 : 2, rinv, b[9] ? 1 : 2,
                    nullptr, b[7] ? 2 : 3, nullptr, b[8] ? 1 : 2, nullptr, nullptr, nullptr, 0.0, f);
         }},
        {"g13edc", 9,
         [](BadArgs b, ZorError *f) {
             static double rinv[1];
             g13edc(b[0] ? 0 : 3, b[1] ? 0 : 2, b[2] ? 0 : 2, nullptr, b[3] ? 2 : 3, nullptr,
                    b[4] ? 2 : 3, nullptr, b[5] ? 1 : 2, rinv, b[8] ? 1 : 2, nullptr, b[6] ? 2 : 3,
                    nullptr, b[7] ? 1 : 2, nullptr, nullptr, nullptr, 0.0, f);
         }},
    });
    // The stride of a^-1 b goes by the name the routine gives it.
    zor::test::Recorder rec;
    g13edc(3, 2, 2, nullptr, 3, nullptr, 3, nullptr, 1, nullptr, 0, nullptr, 3, nullptr, 2,
           nullptr, nullptr, nullptr, 0.0, rec.fail());
    ASSERT_EQ(rec.record().code, ZE_2_INT_ARG_LT);
    EXPECT_NE(rec.calls()[0].text.find("tdai =  1 while m =  2"), std::string::npos);
}

// A NaN or an infinity in the part of an array the step reads is refused
// with ZE_BAD_PARAM naming it, nothing written (t and x as they were);
// before, the reflections spread it over T_new and x with success. Each
// hostile value goes into an element every step reads (for g13edc: a^-1
// down to its m-th sub-diagonal, a^-1 b on and above its diagonal).
TEST(InformationFilter, NonFiniteElementsAreRefused) {
    std::mt19937 gen(2025);
    const int n = 4, m = 2, p = 3;
    const System s = random_system(gen, n, m, p);
    const double inf = std::numeric_limits<double>::infinity();
    const char *const targets[] = {"t", "ainv", "ab", "rinv", "c", "qinv", "x", "rinvy", "wbar"};
    // g13ecc with either meaning of ab, then g13edc (inp_ab -1).
    for (const Integer inp_ab : {Integer{Zor_ABProduct}, Integer{Zor_ABSeparate}, Integer{-1}}) {
        for (const double bad : {kNaN, inf, -inf}) {
            for (const char *name : targets) {
                const std::string which = name;
                SCOPED_TRACE("inp_ab " + std::to_string(inp_ab) + " " + which + " " + std::to_string(bad));
                Mat t = s.t, ainv = s.ainv, ab = inp_ab == Zor_ABSeparate ? s.b : s.ainvb(), rinv = s.rinv,
                    c = s.c, qinv = s.qinv, x = s.x, ry = s.rinvy(), wbar = s.wbar;
                if (which == "t") t(0, n - 1) = bad;
                if (which == "ainv") ainv(n - 1, n - 1) = bad;
                if (which == "ab") ab(0, m - 1) = bad;
                if (which == "rinv") rinv(0, p - 1) = bad;
                if (which == "c") c(p - 1, n - 1) = bad;
                if (which == "qinv") qinv(m - 1, m - 1) = bad;
                if (which == "x") x(n - 1, 0) = bad;
                if (which == "rinvy") ry(0, 0) = bad;
                if (which == "wbar") wbar(m - 1, 0) = bad;
                const std::vector<double> t_before = t.v, x_before = x.v;
                zor::test::Recorder rec;
                if (inp_ab >= 0)
                    g13ecc(n, m, p, inp_ab, t.v.data(), n, ainv.v.data(), n, ab.v.data(), m, rinv.v.data(), p,
                           c.v.data(), n, qinv.v.data(), m, x.v.data(), ry.v.data(), wbar.v.data(), 0.0, rec.fail());
                else
                    g13edc(n, m, p, t.v.data(), n, ainv.v.data(), n, ab.v.data(), m, rinv.v.data(), p, c.v.data(),
                           n, qinv.v.data(), m, x.v.data(), ry.v.data(), wbar.v.data(), 0.0, rec.fail());
                const std::string named = which == "ab" && inp_ab < 0 ? "ainvb" : which;
                EXPECT_EQ(rec.record().code, ZE_BAD_PARAM);
                EXPECT_EQ(std::string(rec.record().message),
                          "ZE_BAD_PARAM:\n  On entry parameter " + named + " had an illegal value.");
                for (std::size_t i = 0; i < t.v.size(); ++i)
                    EXPECT_TRUE(t.v[i] == t_before[i] || (std::isnan(t.v[i]) && std::isnan(t_before[i]))) << i;
                for (std::size_t i = 0; i < x.v.size(); ++i)
                    EXPECT_TRUE(x.v[i] == x_before[i] || (std::isnan(x.v[i]) && std::isnan(x_before[i]))) << i;
            }
        }
    }
}
