// The reports of the distribution routines: argument errors with their
// texts in check order (NaN included), failures of the computation, the
// success report and the edge cases each routine defines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "stats/report_expectations.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "zorvane/g01.h"
#include "zorvane/s14.h"
#include "zorvane/s15.h"

using zor::test::ArgumentCase;
using zor::test::expect_code;
using zor::test::expect_report;
using zor::test::expect_success;
using zor::test::kInf;
using zor::test::kNaN;
using zor::test::Recorder;

namespace {

struct Beta {
    double p = -7.0, q = -7.0, pdf = -7.0;
};

Beta beta(double x, double a, double b, double tol = 0.0, ZorError *fail = nullptr) {
    Beta r;
    g01eec(x, a, b, tol, &r.p, &r.q, &r.pdf, fail);
    return r;
}

}  // namespace

TEST(DistributionReports, ArgumentErrorsWithTheirTexts) {
    auto eec = [](double x, double a, double b) {
        return [=](ZorError *f) {
            Beta r = beta(x, a, b, 0.0, f);
            // The outputs are left unwritten.
            EXPECT_EQ(r.p, -7.0);
            EXPECT_EQ(r.q, -7.0);
            EXPECT_EQ(r.pdf, -7.0);
            return 0.0;
        };
    };
    const std::vector<ArgumentCase> cases = {
        {"eec x<0", eec(-0.5, 1, 1), "g01eec", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, x must not be less than 0.0: x = -0.5."},
        {"eec x NaN", eec(kNaN, 1, 1), "g01eec", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, x must not be less than 0.0: x = nan."},
        {"eec x>1", eec(1.5, 1, 1), "g01eec", ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, x must not be greater than 1.0: x = 1.5."},
        {"eec a<=0", eec(0.5, 0, 1), "g01eec", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, a must not be less than or equal to 0.0: a = 0."},
        {"eec a NaN", eec(0.5, kNaN, 1), "g01eec", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, a must not be less than or equal to 0.0: a = nan."},
        {"eec b<=0", eec(0.5, 1, -2), "g01eec", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, b must not be less than or equal to 0.0: b = -2."},
        {"eec a>1e6", eec(0.5, 1000000.5, 1), "g01eec", ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, a must not be greater than 1.0e6: a = 1e+06."},
        {"eec b>1e6", eec(0.5, 1, 2e6), "g01eec", ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, b must not be greater than 1.0e6: b = 2e+06."},
        {"eec b NaN", eec(0.5, 1, kNaN), "g01eec", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, b must not be less than or equal to 0.0: b = nan."},
        {"efc tail", [](ZorError *f) { return g01efc(2, 1, 1, 1, f); }, "g01efc", ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter tail had an illegal value."},
        {"efc g", [](ZorError *f) { return g01efc(Zor_TailLower, kNaN, 1, 1, f); }, "g01efc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, g must not be less than 0.0: g = nan."},
        {"efc a", [](ZorError *f) { return g01efc(Zor_TailLower, 1, 0, 1, f); }, "g01efc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, a must not be less than or equal to 0.0: a = 0."},
        {"efc b", [](ZorError *f) { return g01efc(Zor_TailUpper, 1, 1, -1, f); }, "g01efc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, b must not be less than or equal to 0.0: b = -1."},
        {"bcc n", [](ZorError *f) { return g01bcc(1, 0, f); }, "g01bcc", ZE_INT_ARG_LT,
         "ZE_INT_ARG_LT:\n  On entry, n must not be less than 1: n = 0."},
        {"bcc x", [](ZorError *f) { return g01bcc(-1, 3, f); }, "g01bcc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, x must not be less than 0.0: x = -1."},
        {"bcc x NaN", [](ZorError *f) { return g01bcc(kNaN, 3, f); }, "g01bcc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, x must not be less than 0.0: x = nan."},
        {"ebc tail", [](ZorError *f) { return g01ebc(4, 1, 5, f); }, "g01ebc", ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter tail had an illegal value."},
        {"ebc df", [](ZorError *f) { return g01ebc(Zor_TailCentral, 1, 0.999, f); }, "g01ebc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, df must not be less than 1.0: df = 0.999."},
        {"ebc df NaN", [](ZorError *f) { return g01ebc(Zor_TailLower, 1, kNaN, f); }, "g01ebc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, df must not be less than 1.0: df = nan."},
        {"ecc x", [](ZorError *f) { return g01ecc(Zor_TailLower, -2, 1, f); }, "g01ecc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, x must not be less than 0.0: x = -2."},
        {"ecc df", [](ZorError *f) { return g01ecc(Zor_TailLower, 2, kNaN, f); }, "g01ecc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, df must not be less than or equal to 0.0: df = nan."},
        {"ecc tail", [](ZorError *f) { return g01ecc(Zor_TailTwoSided, 2, 1, f); }, "g01ecc", ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter tail had an illegal value."},
        {"edc df1", [](ZorError *f) { return g01edc(Zor_TailLower, 1, 0, 1, f); }, "g01edc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, df1 must not be less than or equal to 0.0: df1 = 0."},
        {"edc df2", [](ZorError *f) { return g01edc(Zor_TailLower, 1, 1, kNaN, f); }, "g01edc", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, df2 must not be less than or equal to 0.0: df2 = nan."},
        {"edc f", [](ZorError *f) { return g01edc(Zor_TailLower, -0.25, 1, 1, f); }, "g01edc", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, f must not be less than 0.0: f = -0.25."},
        {"edc tail", [](ZorError *f) { return g01edc(-1, 1, 1, 1, f); }, "g01edc", ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter tail had an illegal value."},
        {"cec p<=0", [](ZorError *f) { return g01cec(0.0, f); }, "g01cec", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, p must not be less than or equal to 0.0: p = 0."},
        {"cec p NaN", [](ZorError *f) { return g01cec(kNaN, f); }, "g01cec", ZE_REAL_ARG_LE,
         "ZE_REAL_ARG_LE:\n  On entry, p must not be less than or equal to 0.0: p = nan."},
        {"cec p>=1", [](ZorError *f) { return g01cec(1.0, f); }, "g01cec", ZE_REAL_ARG_GE,
         "ZE_REAL_ARG_GE:\n  On entry, p must not be greater than or equal to 1.0: p = 1."},
        {"hac rho>1", [](ZorError *f) { return g01hac(0.1, 0.2, 1.0000001, f); }, "g01hac", ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, rho must not be greater than 1.0: rho = 1."},
        {"hac rho NaN", [](ZorError *f) { return g01hac(0.1, 0.2, kNaN, f); }, "g01hac", ZE_REAL_ARG_GT,
         "ZE_REAL_ARG_GT:\n  On entry, rho must not be greater than 1.0: rho = nan."},
        {"hac rho<-1", [](ZorError *f) { return g01hac(0.1, 0.2, -1.5, f); }, "g01hac", ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, rho must not be less than -1.0: rho = -1.5."},
    };
    zor::test::expect_argument_errors(cases);
}

TEST(DistributionReports, ArgumentErrorWithoutRecordShowsTheBoxes) {
    zor::test::BoxCapture boxes;
    EXPECT_EQ(g01hac(0.0, 0.0, 2.0, nullptr), 0.0);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Detected by ZOR Routine g01hac: ZE_REAL_ARG_GT:\n"
              "  On entry, rho must not be greater than 1.0: rho = 2.");
    EXPECT_EQ(boxes.boxes()[1].title, "Program Aborted");
}

TEST(DistributionReports, CheckOrder) {
    using zor::test::BadArgs;
    const std::vector<zor::test::RecordChecks> family = {
        {"g01eec", 6,
         [](BadArgs b, ZorError *f) {
             // x < 0 and x > 1 cannot both hold: check 1 is x > 1 alone.
             const double x = b[0] ? -1.0 : (b[1] ? 2.0 : 0.5);
             beta(x, b[2] ? 0.0 : (b[4] ? 2e6 : 1.0), b[3] ? 0.0 : (b[5] ? 2e6 : 1.0), 0.0, f);
         }},
        {"g01efc", 4,
         [](BadArgs b, ZorError *f) {
             g01efc(b[0] ? 5 : Zor_TailLower, b[1] ? -1.0 : 1.0, b[2] ? 0.0 : 1.0, b[3] ? 0.0 : 1.0, f);
         }},
        {"g01bcc", 2, [](BadArgs b, ZorError *f) { g01bcc(b[1] ? -1.0 : 1.0, b[0] ? 0 : 3, f); }},
        {"g01ebc", 2, [](BadArgs b, ZorError *f) { g01ebc(b[0] ? 7 : Zor_TailLower, 1.0, b[1] ? 0.5 : 3.0, f); }},
        {"g01ecc", 3,
         [](BadArgs b, ZorError *f) { g01ecc(b[2] ? 3 : Zor_TailUpper, b[0] ? -1.0 : 1.0, b[1] ? 0.0 : 2.0, f); }},
        // df1 before df2 is checked below: their texts differ only in digits.
        {"g01edc", 3,
         [](BadArgs b, ZorError *f) { g01edc(b[2] ? 2 : Zor_TailUpper, b[1] ? -1.0 : 1.0, 2.0, b[0] ? 0.0 : 3.0, f); }},
        {"g01cec", 1, [](BadArgs, ZorError *f) { g01cec(0.0, f); }},
        {"g01hac", 1, [](BadArgs, ZorError *f) { g01hac(0.0, 0.0, 1.5, f); }},
        // The deviates.
        // p < 0 and p > 1 cannot both hold: check 1 is p > 1 alone.
        {"g01fec", 6,
         [](BadArgs b, ZorError *f) {
             const double p = b[0] ? -1.0 : (b[1] ? 2.0 : 0.5);
             g01fec(p, b[2] ? 0.0 : (b[4] ? 2e6 : 1.0), b[3] ? 0.0 : (b[5] ? 2e6 : 1.0), 0.0, f);
         }},
        // a > 1e6 comes before b <= 0 here.
        {"g01ffc", 5,
         [](BadArgs b, ZorError *f) {
             const double p = b[0] ? -1.0 : (b[1] ? 1.0 : 0.5);
             g01ffc(p, b[2] ? 0.0 : (b[3] ? 2e6 : 1.0), b[4] ? 0.0 : 1.0, 0.0, f);
         }},
        // tail after p and df.
        {"g01fbc", 4,
         [](BadArgs b, ZorError *f) {
             const double p = b[0] ? 0.0 : (b[1] ? 1.0 : 0.3);
             g01fbc(b[3] ? 9 : Zor_TailLower, p, b[2] ? 0.5 : 4.0, f);
         }},
        {"g01fcc", 3,
         [](BadArgs b, ZorError *f) {
             const double p = b[0] ? -1.0 : (b[1] ? 1.0 : 0.3);
             g01fcc(p, b[2] ? 0.0 : 4.0, f);
         }},
        // df1 before df2 of g01fdc as for g01edc below.
        {"g01fdc", 3,
         [](BadArgs b, ZorError *f) {
             const double p = b[0] ? -1.0 : (b[1] ? 1.0 : 0.3);
             g01fdc(p, b[2] ? 0.0 : 4.0, 5.0, f);
         }},
    };
    zor::test::expect_record_check_order(family);
    Recorder rec;
    g01edc(Zor_TailLower, 1.0, -1.0, -2.0, rec.fail());
    expect_report(rec, "g01edc", ZE_REAL_ARG_LE,
                  "ZE_REAL_ARG_LE:\n  On entry, df1 must not be less than or equal to 0.0: df1 = -1.");
    Recorder deviate;
    g01fdc(0.5, -1.0, -2.0, deviate.fail());
    expect_report(deviate, "g01fdc", ZE_REAL_ARG_LE,
                  "ZE_REAL_ARG_LE:\n  On entry, df1 must not be less than or equal to 0.0: df1 = -1.");
}

TEST(DistributionReports, CodeClearedWhereEachRoutineSays) {
    // g01eec, g01edc, g01cec and g01hac clear at entry; g01efc, g01bcc and
    // g01ecc after their checks; g01ebc after its tail check; the deviates
    // (g01fec, g01ffc, g01fbc, g01fcc, g01fdc) at entry. A success
    // report comes either way; what shows is the code a handler sees.
    struct Case {
        const char *routine;
        std::function<void(ZorError *)> call;
    };
    const Case cases[] = {
        {"g01eec", [](ZorError *f) { beta(0.3, 2, 3, 0.0, f); }},
        {"g01efc", [](ZorError *f) { g01efc(Zor_TailLower, 1, 2, 3, f); }},
        {"g01bcc", [](ZorError *f) { g01bcc(1, 3, f); }},
        {"g01ebc", [](ZorError *f) { g01ebc(Zor_TailLower, 1, 3, f); }},
        {"g01ecc", [](ZorError *f) { g01ecc(Zor_TailLower, 1, 3, f); }},
        {"g01edc", [](ZorError *f) { g01edc(Zor_TailLower, 1, 3, 4, f); }},
        {"g01cec", [](ZorError *f) { g01cec(0.3, f); }},
        {"g01hac", [](ZorError *f) { g01hac(0.3, -0.2, 0.4, f); }},
        {"g01fec", [](ZorError *f) { g01fec(0.3, 2, 3, 0, f); }},
        {"g01ffc", [](ZorError *f) { g01ffc(0.3, 2, 3, 0, f); }},
        {"g01fbc", [](ZorError *f) { g01fbc(Zor_TailLower, 0.3, 4, f); }},
        {"g01fcc", [](ZorError *f) { g01fcc(0.3, 4, f); }},
        {"g01fdc", [](ZorError *f) { g01fdc(0.3, 4, 5, f); }},
    };
    for (const Case &c : cases) {
        Recorder rec;
        rec.record().code = ZE_INTERNAL_ERROR;
        c.call(rec.fail());
        expect_success(rec, c.routine);
        EXPECT_EQ(rec.calls()[0].record_code, ZE_NOERROR) << c.routine;
    }
}

TEST(BetaProbabilities, ClosedFormsAndSymmetry) {
    // a = b = 1: the uniform distribution; the series stops at its first
    // term.
    for (double x : {0.1, 0.5, 0.75}) {
        Recorder rec;
        const Beta r = beta(x, 1.0, 1.0, 0.0, rec.fail());
        EXPECT_DOUBLE_EQ(r.p, x);
        EXPECT_DOUBLE_EQ(r.q, 1.0 - x);
        EXPECT_DOUBLE_EQ(r.pdf, 1.0);
        expect_success(rec, "g01eec");
    }
    // a = 2, b = 1: P = x^2, density 2x.
    const Beta r = beta(0.3, 2.0, 1.0);
    EXPECT_NEAR(r.p, 0.09, 1e-16);
    EXPECT_NEAR(r.pdf, 0.6, 1e-15);
    // Exchanging x for 1 - x and a for b exchanges the tails.
    for (double a : {0.7, 4.0, 15.0}) {
        for (double b : {0.3, 12.0, 40.0}) {
            const Beta left = beta(0.375, a, b), right = beta(0.625, b, a);
            EXPECT_NEAR(left.p, right.q, 1e-14) << a << " " << b;
            EXPECT_NEAR(left.q, right.p, 1e-14) << a << " " << b;
            EXPECT_TRUE(std::isfinite(left.pdf)) << a << " " << b;  // the scale of the tolerance
            EXPECT_NEAR(left.pdf, right.pdf, 1e-13 * left.pdf) << a << " " << b;
        }
    }
}

TEST(BetaProbabilities, EndPointsGiveZeroDensity) {
    // At x = 0 and x = 1 the density is returned as 0 whatever a and b.
    for (double a : {0.5, 1.0, 3.0}) {
        for (double b : {0.5, 1.0, 3.0}) {
            Recorder rec;
            Beta r = beta(0.0, a, b, 0.0, rec.fail());
            EXPECT_EQ(r.p, 0.0);
            EXPECT_EQ(r.q, 1.0);
            EXPECT_EQ(r.pdf, 0.0);
            r = beta(1.0, a, b);
            EXPECT_EQ(r.p, 1.0);
            EXPECT_EQ(r.q, 0.0);
            EXPECT_EQ(r.pdf, 0.0);
            expect_success(rec, "g01eec");
        }
    }
}

TEST(BetaProbabilities, ToleranceWindowAndParameterLimit) {
    // tol outside [10 eps, 1) is ten times the machine precision.
    const Beta fine = beta(0.4, 3.5, 2.5, 0.0);
    for (double tol : {-1.0, 1.0, 5.0, 1e-300, kNaN}) {
        const Beta r = beta(0.4, 3.5, 2.5, tol);
        EXPECT_EQ(r.p, fine.p) << tol;
        EXPECT_EQ(r.q, fine.q) << tol;
    }
    const Beta coarse = beta(0.4, 3.5, 2.5, 1e-3);
    EXPECT_NE(coarse.p, fine.p);
    EXPECT_NEAR(coarse.p, fine.p, 1e-3 * fine.p);
    // a = 1e6 and b = 1e6 are accepted (at ten times the machine precision
    // the series stops short here, reported as ZE_RES_NOT_ACC).
    Recorder rec;
    const Beta big = beta(0.5, 1e6, 1e6, 0.0, rec.fail());
    EXPECT_TRUE(rec.record().code == ZE_NOERROR || rec.record().code == ZE_RES_NOT_ACC);
    EXPECT_NEAR(big.p, 0.5, 1e-10);
}

TEST(BetaProbabilities, SmallParameterMeetsLargeOne) {
    // a = 0.05, b = 1e5 at x = 1e-6: the exchanged series starts with one
    // negative step and continues with positive ratios near 1. A tolerance
    // of 1e-5 must still give the tail to that accuracy (mpmath values).
    const double q = 8.874255079477089402915737e-2;
    for (double tol : {1e-5, 5e-6}) {
        const Beta r = beta(1e-6, 0.05, 1e5, tol);
        EXPECT_NEAR(r.q, q, 2e-5 * q) << tol;
        EXPECT_NEAR(r.p, 1 - q, 2e-5 * q) << tol;
    }
    // The same through the F distribution's beta route: df1 = 0.1,
    // df2 = 1e5 at f = 1 is x = 1e-6 with the parameters halved.
    const double want = g01edc(Zor_TailUpper, 1.0, 0.1, 1e5, nullptr);
    const Beta r = beta(0.1 / (0.1 + 1e5), 0.05, 5e4, 0.0);
    EXPECT_NEAR(want, r.q, 5e-6 * r.q);
}

TEST(BetaProbabilities, FailuresOfTheComputation) {
    // The prefactor underflows: the tail the series computes becomes 0.
    {
        Recorder rec;
        const Beta r = beta(0.01, 1e5, 1e5, 0.0, rec.fail());  // not exchanged: p
        expect_report(rec, "g01eec", ZE_PROBAB_CLOSE_TO_TAIL,
                      "ZE_PROBAB_CLOSE_TO_TAIL:\n  The probability is too close to 0.0 or 1.0.");
        EXPECT_EQ(r.p, 0.0);
        EXPECT_EQ(r.q, 1.0);
        EXPECT_EQ(r.pdf, 0.0);
    }
    {
        Recorder rec;
        const Beta r = beta(0.99, 1e5, 1e5, 0.0, rec.fail());  // exchanged: q
        EXPECT_EQ(rec.record().code, ZE_PROBAB_CLOSE_TO_TAIL);
        EXPECT_EQ(r.p, 1.0);
        EXPECT_EQ(r.q, 0.0);
        EXPECT_EQ(r.pdf, 0.0);
    }
    // At ten times the machine precision a series whose ratio stays near 1
    // stops when its term falls below eps times the sum: reported, outputs
    // set, no success report.
    Recorder rec;
    const double x = 0.024414634146341457;
    const Beta r = beta(x, 2.5, 100.0, 0.0, rec.fail());
    expect_report(rec, "g01eec", ZE_RES_NOT_ACC,
                  "ZE_RES_NOT_ACC:\n  The requested accuracy has not been achieved. Use a larger value of tol.");
    const Beta looser = beta(x, 2.5, 100.0, 1e-13);
    EXPECT_NEAR(r.p, looser.p, 1e-13 * looser.p);
    EXPECT_NEAR(r.pdf, looser.pdf, 1e-15 * looser.pdf);
    EXPECT_NEAR(r.p + r.q, 1.0, 1e-15);
}

TEST(BetaAuxiliaries, SwitchPointsAndZeros) {
    EXPECT_EQ(g01bju(0.0), 0.0);
    EXPECT_EQ(g01bjv(0.0), 0.0);
    // The RC form just below 1 and the logarithm at 1 meet.
    const double below = g01bju(std::nextafter(1.0, 0.0)), at = g01bju(1.0);
    EXPECT_TRUE(std::isfinite(at));
    EXPECT_LE(std::fabs(below - at), 4 * 2.220446049250313e-16 * at);
    // g01bjv at z = 2 (ln Gamma) and just above (Stirling's series; seven
    // terms are good to about 3e-7 there).
    EXPECT_NEAR(g01bjv(2.0), g01bjv(std::nextafter(2.0, 3.0)), 1e-6);
    // g01bjw is the logarithm of the density g01eec returns.
    double lnpdf = 0.0;
    g01bjw(0.4, 12.0, 20.0, &lnpdf);
    EXPECT_TRUE(std::isfinite(std::exp(lnpdf)));
    EXPECT_NEAR(std::exp(lnpdf), beta(0.4, 12.0, 20.0).pdf, 1e-13 * std::exp(lnpdf));
}

TEST(GammaProbabilities, AtZeroAndAgainstIncompleteGamma) {
    Recorder rec;
    EXPECT_EQ(g01efc(Zor_TailLower, 0.0, 2.0, 3.0, rec.fail()), 0.0);
    expect_success(rec, "g01efc");
    EXPECT_EQ(g01efc(Zor_TailUpper, 0.0, 2.0, 3.0, nullptr), 1.0);
    double p = 0.0, q = 0.0;
    s14bac(2.5, 4.0 / 3.0, 0.0, &p, &q, nullptr);
    EXPECT_EQ(g01efc(Zor_TailLower, 4.0, 2.5, 3.0, nullptr), p);
    EXPECT_EQ(g01efc(Zor_TailUpper, 4.0, 2.5, 3.0, nullptr), q);
}

TEST(ChiSquaredInteger, ClosedFormsAndRouteBoundaries) {
    for (Integer n : {1, 2, 3, 50, 119, 120, 500}) {
        Recorder rec;
        EXPECT_EQ(g01bcc(0.0, n, rec.fail()), 1.0) << n;
        expect_success(rec, "g01bcc");
    }
    EXPECT_NEAR(g01bcc(3.0, 2, nullptr), std::exp(-1.5), 1e-16);
    EXPECT_EQ(g01bcc(3.0, 1, nullptr), 2 * s15abc(-std::sqrt(3.0)));
    // n = 2 beyond x/2 = 708.4: exp underflows, the result is 0.
    EXPECT_EQ(g01bcc(1500.0, 2, nullptr), 0.0);
    // n = 4 is e^{-x/2} (1 + x/2): beyond x/2 = 708.4 y = 0, and the sum of
    // logarithms keeps the term x/2 e^{-x/2} only while it is representable.
    EXPECT_EQ(g01bcc(1500.0, 4, nullptr), 0.0);
    EXPECT_NEAR(g01bcc(1400.0, 4, nullptr), 701.0 * std::exp(-700.0), 1e-12 * 701.0 * std::exp(-700.0));
    // At n = 119 the exact sum, at 120 the approximation: the two agree to
    // the approximation's accuracy.
    EXPECT_NEAR(g01bcc(119.0, 119, nullptr), g01bcc(119.0, 120, nullptr), 0.05);
    EXPECT_EQ(g01bcc(kInf, 7, nullptr), 0.0);
}

TEST(StudentT, TailsAtZeroOnBothRoutes) {
    for (double df : {1.0, 5.0, 19.999, 20.0, 100.0}) {
        EXPECT_EQ(g01ebc(Zor_TailLower, 0.0, df, nullptr), 0.5) << df;
        EXPECT_EQ(g01ebc(Zor_TailUpper, 0.0, df, nullptr), 0.5) << df;
        EXPECT_EQ(g01ebc(Zor_TailTwoSided, 0.0, df, nullptr), 1.0) << df;
        EXPECT_EQ(g01ebc(Zor_TailCentral, 0.0, df, nullptr), 0.0) << df;
    }
    // df = 1 is Cauchy's distribution: P(T <= 1) = 3/4.
    Recorder rec;
    EXPECT_NEAR(g01ebc(Zor_TailLower, 1.0, 1.0, rec.fail()), 0.75, 1e-5 * 0.75);
    expect_success(rec, "g01ebc");
    // The tails of t and -t, and two-sided plus central, add to one.
    for (double df : {3.0, 19.999, 20.0, 60.0}) {
        for (double t : {0.4, 2.2}) {
            EXPECT_NEAR(g01ebc(Zor_TailLower, -t, df, nullptr), g01ebc(Zor_TailUpper, t, df, nullptr), 1e-15);
            EXPECT_NEAR(g01ebc(Zor_TailTwoSided, t, df, nullptr) + g01ebc(Zor_TailCentral, t, df, nullptr), 1.0,
                        1e-15);
        }
    }
}

TEST(StudentT, NaNPointIsRefusedOnBothRoutes) {
    // A NaN point is refused before either route (the beta route would
    // reject it inside, the normal one carry it through): 0.0, not NaN
    // with success.
    for (Zor_Tail tail : {Zor_TailLower, Zor_TailUpper, Zor_TailTwoSided, Zor_TailCentral}) {
        for (double df : {5.0, 50.0}) {
            Recorder rec;
            EXPECT_EQ(g01ebc(tail, kNaN, df, rec.fail()), 0.0) << tail;
            expect_code(rec, "g01ebc", ZE_REAL_ARG_LT);
        }
    }
}

TEST(ChiSquaredReal, AtZeroAndAgainstIncompleteGamma) {
    Recorder rec;
    EXPECT_EQ(g01ecc(Zor_TailLower, 0.0, 3.0, rec.fail()), 0.0);
    expect_success(rec, "g01ecc");
    EXPECT_EQ(g01ecc(Zor_TailUpper, 0.0, 3.0, nullptr), 1.0);
    double p = 0.0, q = 0.0;
    s14bac(1.75, 2.0, 5e-6, &p, &q, nullptr);
    EXPECT_EQ(g01ecc(Zor_TailLower, 4.0, 3.5, nullptr), p);
    EXPECT_EQ(g01ecc(Zor_TailUpper, 4.0, 3.5, nullptr), q);
}

TEST(SnedecorF, ZeroOnEveryRouteAndRouteBoundaries) {
    // f = 0 gives the limits on each route: beta, normal, df2 large, df1
    // large (which would divide by f).
    const double dfs[][2] = {{3.0, 4.0}, {2e5, 2e5}, {3.0, 2e5}, {2e5, 3.0}};
    for (const auto &d : dfs) {
        Recorder rec;
        EXPECT_EQ(g01edc(Zor_TailLower, 0.0, d[0], d[1], rec.fail()), 0.0) << d[0] << " " << d[1];
        expect_success(rec, "g01edc");
        EXPECT_EQ(g01edc(Zor_TailUpper, 0.0, d[0], d[1], nullptr), 1.0) << d[0] << " " << d[1];
    }
    // df2 large: df1 f is chi-squared with df1; df1 large: df2 / f is
    // chi-squared with df2, tails exchanged.
    EXPECT_EQ(g01edc(Zor_TailLower, 1.5, 3.0, 2e5, nullptr), g01ecc(Zor_TailLower, 4.5, 3.0, nullptr));
    EXPECT_EQ(g01edc(Zor_TailLower, 2.0, 2e5, 3.0, nullptr), g01ecc(Zor_TailUpper, 1.5, 3.0, nullptr));
    EXPECT_EQ(g01edc(Zor_TailUpper, 2.0, 2e5, 3.0, nullptr), g01ecc(Zor_TailLower, 1.5, 3.0, nullptr));
    // df1 = df2 = 1e5 is not large: the beta route, whose value differs
    // from the normal approximation's at 1e5 + 1.
    const double beta_route = g01edc(Zor_TailLower, 1.01, 1e5, 1e5, nullptr);
    Beta r = beta(1e5 * 1.01 / (1e5 * 1.01 + 1e5), 5e4, 5e4, 5e-6);
    EXPECT_EQ(beta_route, r.p);
    // f = +Inf passes the checks and gives the limits at that end.
    EXPECT_EQ(g01edc(Zor_TailLower, kInf, 3.0, 4.0, nullptr), 1.0);
    EXPECT_EQ(g01edc(Zor_TailUpper, kInf, 3.0, 4.0, nullptr), 0.0);
}

TEST(SnedecorF, ProbabilityCloseToTail) {
    // The beta probability underflows: reported under g01edc's name, the
    // value still returned.
    Recorder rec;
    const double v = g01edc(Zor_TailUpper, 50.0, 2e4, 2e4, rec.fail());
    expect_report(rec, "g01edc", ZE_PROBAB_CLOSE_TO_TAIL,
                  "ZE_PROBAB_CLOSE_TO_TAIL:\n  The probability is too close to 0.0 or 1.0.");
    EXPECT_EQ(v, 0.0);
}

TEST(NormalDeviate, SymmetryRangesAndExtremes) {
    Recorder rec;
    EXPECT_EQ(g01cec(0.5, rec.fail()), 0.0);
    expect_success(rec, "g01cec");
    // Odd about 1/2: with p = 1 - p' formed exactly, x(p') = -x(p).
    for (double upper : {1 - 1e-6, 0.99, 0.9, 0.7, 0.55}) {
        const double p = 1 - upper;
        EXPECT_NEAR(g01cec(upper, nullptr), -g01cec(p, nullptr), 1e-15 * std::fabs(g01cec(p, nullptr))) << p;
    }
    EXPECT_NEAR(g01cec(1e-300, nullptr), -37.0471, 1e-4);
    // The range boundaries |q| = 0.3 and 0.42: continuous to about 1e-12
    // (the forms differ by 1.3e-12 relative at |q| = 0.3).
    for (double p : {0.2, 0.8, 0.08, 0.92}) {
        const double below = g01cec(std::nextafter(p, 0.0), nullptr);
        const double above = g01cec(std::nextafter(p, 1.0), nullptr);
        EXPECT_NEAR(below, above, 2e-12 * std::fabs(above)) << p;
    }
    // The deviate inverts the normal probability (whose slope turns the
    // deviate's relative error into x^2 times that in p).
    for (double p : {1e-10, 0.03, 0.25, 0.6, 0.9, 0.999}) {
        EXPECT_NEAR(s15abc(g01cec(p, nullptr)), p, 5e-11 * p) << p;
    }
}

TEST(BivariateNormal, ClosedFormsAndLimits) {
    Recorder rec;
    // rho = 0: the product of the marginals.
    EXPECT_NEAR(g01hac(0.3, -1.1, 0.0, rec.fail()), s15abc(0.3) * s15abc(-1.1), 1e-16);
    expect_success(rec, "g01hac");
    // At the origin: 1/4 + asin(rho) / (2 pi).
    EXPECT_NEAR(g01hac(0.0, 0.0, 0.5, nullptr), 1.0 / 3.0, 1e-16);
    EXPECT_NEAR(g01hac(0.0, 0.0, -0.5, nullptr), 1.0 / 6.0, 1e-16);
    // rho = 1: the marginal at min(x, y); rho = -1: 0 when x <= -y, else
    // P(X <= x) + P(Y <= y) - 1.
    EXPECT_NEAR(g01hac(0.4, -0.7, 1.0, nullptr), s15abc(-0.7), 1e-16);
    EXPECT_EQ(g01hac(0.4, -0.7, -1.0, nullptr), 0.0);
    EXPECT_NEAR(g01hac(0.9, -0.7, -1.0, nullptr), s15abc(0.9) + s15abc(-0.7) - 1.0, 1e-15);
    // Far from the origin the limit form; never negative.
    for (double rho : {-0.99, -0.5, 0.5, 0.99}) {
        for (double x : {-40.0, 40.0}) {
            for (double y : {-40.0, 40.0}) {
                const double v = g01hac(x, y, rho, nullptr);
                EXPECT_GE(v, 0.0);
                EXPECT_EQ(v, (x > 0 && y > 0) ? 1.0 : 0.0) << x << " " << y << " " << rho;
            }
        }
    }
    // x and y are not guarded: a NaN gives NaN, reported as success.
    Recorder nan_rec;
    EXPECT_TRUE(std::isnan(g01hac(kNaN, 0.5, 0.3, nan_rec.fail())));
    expect_success(nan_rec, "g01hac");
}
