// The beta probabilities and deviates where a small parameter meets a large
// one, and the beta and F deviates beyond the normal numbers, against
// tests/data/g01_large_shape_ref.txt (mpmath, made by
// g01_large_shape_ref.py). The log-gamma terms of the probabilities'
// prefactor reach 1.3e7 there and cancel to a few units; the deviate
// divides what is left of their rounding by the small parameter, so that
// it used to end with success far beyond the tolerance asked for. The
// largest errors met are printed; the figures in include/zorvane/g01.h
// come from them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "stats/report_expectations.h"
#include "support/capture.h"
#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/g01.h"
#include "zorvane/x02.h"

using zor::test::expect_code;
using zor::test::kInf;
using zor::test::Recorder;
using zor::test::TableRow;

namespace {

const char *const kTable = "g01_large_shape_ref.txt";

double rel_err(double got, double want) { return std::fabs(got - want) / std::fabs(want); }

}  // namespace

TEST(LargeShape, BetaProbabilitiesBesideALargeParameter) {
    // A parameter from 1e-3 to 10 beside one from 1e3 to 1e6, in both
    // orders, at points from 1e-12 / n to 30 / n from the end the small
    // parameter sits at. With success both tails and the density hold
    // 2e-13 relative (they were up to 7.9e-8, 3.5e-9 and 3.5e-9 off at
    // 1e6). Where the series runs on the far side of the small parameter's
    // mean it takes up to millions of terms and falls short of ten times
    // the machine precision; it says so with ZE_RES_NOT_ACC, and the tails
    // still hold 2e-10 (the density 2e-13).
    const auto rows = zor::test::read_reference_table(kTable);
    int count = 0, short_of_tol = 0;
    double worst_ok = 0.0, worst_short = 0.0, worst_pdf = 0.0;
    for (const TableRow &r : rows) {
        if (r.text(0) != "tail") continue;
        ++count;
        const double x = r.real(1), a = r.real(2), b = r.real(3);
        double p = -1.0, q = -1.0, pdf = -1.0;
        ZorError fail{};
        g01eec(x, a, b, 0.0, &p, &q, &pdf, &fail);
        ASSERT_TRUE(fail.code == ZE_NOERROR || fail.code == ZE_RES_NOT_ACC) << "line " << r.line;
        const double err = std::fmax(rel_err(p, r.real(4)), rel_err(q, r.real(5)));
        const double err_pdf = rel_err(pdf, r.real(6));
        EXPECT_LE(err_pdf, 2e-13) << "line " << r.line << ": pdf " << pdf << " want " << r.real(6);
        worst_pdf = zor::test::worst(worst_pdf, err_pdf);
        if (fail.code == ZE_NOERROR) {
            EXPECT_LE(err, 2e-13) << "line " << r.line << ": p " << p << " q " << q;
            worst_ok = zor::test::worst(worst_ok, err);
        } else {
            ++short_of_tol;
            EXPECT_LE(err, 2e-10) << "line " << r.line << ": p " << p << " q " << q;
            worst_short = zor::test::worst(worst_short, err);
        }
    }
    EXPECT_GT(count, 400);
    std::printf("tails %d rows: largest relative error %.3g with success, %.3g over %d short of tol, pdf %.3g\n",
                count, worst_ok, worst_short, short_of_tol, worst_pdf);
}

TEST(LargeShape, BetaDeviateOfASmallShapeBesideALargeOne) {
    // a from 2e-4 to 10 beside b from 1e3 to 1e6 (a from 0.01 to 0.5 beside
    // b from 1e3 to 1e5 over p from 1e-6 to 0.9, and single cases). They
    // ended with success up to 4.9e-6 off (p = 0.9134, a = 1.9e-4,
    // b = 419861), 1.7e-8 for g01fec(0.5, 0.1, 1e6, 1e-12). With success
    // now within tol', or next to a small a within what the rounding of P
    // allows: x moves by 1/a times P's relative error, at least 10 eps / a,
    // and by eps |ln x| from the rounding of a ln x. Where g01eec's series
    // falls short (p near 1, the point past the small shape's mean) the
    // deviate reports ZE_RES_NOT_ACC and holds 1e-10.
    const double eps = x02ajc();
    const auto rows = zor::test::read_reference_table(kTable);
    for (double tol : {0.0, 1e-12, 1e-10}) {
        int count = 0;
        double worst_ok = 0.0, worst_short = 0.0;
        for (const TableRow &r : rows) {
            if (r.text(0) != "deviate") continue;
            ++count;
            const double p = r.real(1), a = r.real(2), b = r.real(3), want = r.real(4);
            ZorError fail{};
            const double x = g01fec(p, a, b, tol, &fail);
            const double err = rel_err(x, want);
            if (fail.code == ZE_NOERROR) {
                const double tol_used = std::fmax(tol, 10.0 * eps);
                const double allow = std::fmax(tol_used, 10.0 * eps / std::fmin(a, 1.0)) + 4.0 * eps * std::fabs(std::log(want));
                EXPECT_LE(err, allow) << "line " << r.line << " tol " << tol << ": got " << x << " want " << want;
                worst_ok = zor::test::worst(worst_ok, err);
            } else {
                EXPECT_EQ(fail.code, ZE_RES_NOT_ACC) << "line " << r.line << " tol " << tol;
                EXPECT_LE(err, 1e-10) << "line " << r.line << " tol " << tol << ": got " << x << " want " << want;
                worst_short = zor::test::worst(worst_short, err);
            }
        }
        EXPECT_GT(count, 70);
        std::printf("deviates tol %g, %d rows: largest relative error %.3g with success, %.3g short of tol\n", tol,
                    count, worst_ok, worst_short);
    }
}

TEST(LargeShape, BetaDeviateAtASubnormalProbability) {
    // p below the smallest normal number: the steps cannot hold a relative
    // tolerance (g01eec's tail keeps few digits there), so where they end
    // without converging the lower tail's leading term (p a B(a, b))^(1/a)
    // is returned with ZE_SOL_NOT_CONV. It lies within a (1 - b) x / (a + 1)
    // of the tail, over a, of the deviate: 1.8e-7 for 1e-316 with a = 50,
    // b = 1000 (deviate 9.1e-9, a factor 1.6 below the start's floor
    // sqrt(eps)), 1e-14 for 1e-310 with a = 1.5, b = 100. The
    // iteration's last iterate instead was 1.5e-8 for the first and 21
    // times the deviate for the second.
    const auto rows = zor::test::read_reference_table(kTable);
    int count = 0;
    for (const TableRow &r : rows) {
        if (r.text(0) != "subnormal") continue;
        ++count;
        const double p = r.real(1), a = r.real(2), b = r.real(3), want = r.real(4);
        const double allow = std::fmax(2.0 * a * (b - 1.0) * want / (a + 1.0) / a, 1e-13);
        for (double tol : {0.0, 1e-10}) {
            Recorder rec;
            const double x = g01fec(p, a, b, tol, rec.fail());
            expect_code(rec, "g01fec", ZE_SOL_NOT_CONV);
            EXPECT_LE(rel_err(x, want), allow) << "line " << r.line << ": got " << x << " want " << want;
        }
    }
    EXPECT_EQ(count, 2);
}

TEST(LargeShape, FDeviateBeyondTheRangeOfTheDoubles) {
    // g01fdc(1 - 2^-53, df1, 0.1): the deviate (7.48e317 for df1 = 3) lies
    // beyond DBL_MAX, its complementary beta deviate (4.46e-320) below the
    // normal numbers. +Inf is returned with ZE_SOL_NOT_CONV, as where that
    // beta deviate underflows altogether (df2 = 0.05); it was +Inf with
    // success. Where the deviate is in range (df2 = 0.12: 5.9e264) it
    // succeeds.
    const double p = 1.0 - 0x1p-53;
    for (double df1 : {1.0, 2.0, 3.0, 10.0}) {
        for (double df2 : {0.1, 0.05}) {
            Recorder rec;
            EXPECT_EQ(g01fdc(p, df1, df2, rec.fail()), kInf) << df1 << " " << df2;
            expect_code(rec, "g01fdc", ZE_SOL_NOT_CONV);
        }
    }
    Recorder rec;
    const double f = g01fdc(p, 3.0, 0.12, rec.fail());
    expect_code(rec, "g01fdc", ZE_NOERROR);
    EXPECT_TRUE(f > 1e264 && f < DBL_MAX) << f;
    // On the direct side: 1e-165 on 1 and 1e-5 df has the beta deviate
    // 1e-320, subnormal but returned with success, and f = 1e-325 below
    // every double; 0.0 is returned with ZE_SOL_NOT_CONV (it was 0.0 with
    // success).
    Recorder low;
    EXPECT_EQ(g01fdc(1e-165, 1.0, 1e-5, low.fail()), 0.0);
    expect_code(low, "g01fdc", ZE_SOL_NOT_CONV);
}
