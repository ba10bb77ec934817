// The beta probabilities on both sides of the larger parameter at which
// g01eec changes the form of its prefactor beside a small one, and the beta
// and gamma deviates of tiny shapes at tol = 0, against
// tests/data/g01_border_ref.txt (mpmath, made by g01_border_ref.py). The
// largest errors met are printed; the figures in include/zorvane/g01.h come
// from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "support/reference_table.h"
#include "support/worst.h"
#include "zorvane/g01.h"
#include "zorvane/x02.h"

using zor::test::TableRow;

namespace {

const char *const kTable = "g01_border_ref.txt";

double rel_err(double got, double want) { return std::fabs(got - want) / std::fabs(want); }


// The error a deviate x of a shape below 1/4 keeps at tol = 0: tol' = 10 eps
// (50 eps for the gamma deviate) and a few units of eps |ln x|, the
// rounding of ln x that a ln x carries into ln P, over a. Steps against P
// itself left x off by P's relative error over a: 10 eps / a at best.
double allowance(double tol_used, double x) { return tol_used + 4.0 * x02ajc() * (1.0 + std::fabs(std::log(x))); }

}  // namespace

TEST(BorderShapes, BetaTailsOnBothSidesOfTheLargeParameterBorder) {
    // A parameter from 1e-3 to 10 beside one from 30 to 3000 (199.9, 200,
    // 999, 999.999, 1000 and 1000.001 among them), in both orders, at points
    // on both sides of the small parameter's mean. Both tails, the smaller
    // one included, hold 1e-12 relative with success or with
    // ZE_RES_NOT_ACC. They were up to 1.8e-10 off with success below 1000,
    // where the prefactor's log-gamma terms cancel and 1 - p magnifies what
    // is left of their rounding, and 1.1e-10 with ZE_RES_NOT_ACC on either
    // side, where Soper's series ran on a point within 2^-10 of 1.
    const auto rows = zor::test::read_reference_table(kTable);
    int count = 0;
    double worst[2][2] = {{0.0, 0.0}, {0.0, 0.0}};  // [larger >= 1000][ZE_RES_NOT_ACC]
    for (const TableRow &r : rows) {
        if (r.text(0) != "tail") continue;
        ++count;
        const double x = r.real(1), a = r.real(2), b = r.real(3);
        double p = -1.0, q = -1.0, pdf = -1.0;
        ZorError fail{};
        g01eec(x, a, b, 0.0, &p, &q, &pdf, &fail);
        ASSERT_TRUE(fail.code == ZE_NOERROR || fail.code == ZE_RES_NOT_ACC) << "line " << r.line;
        const double err = std::fmax(rel_err(p, r.real(4)), rel_err(q, r.real(5)));
        EXPECT_LE(err, 1e-12) << "line " << r.line << ": p " << p << " q " << q << " code " << fail.code;
        double &w = worst[std::fmax(a, b) >= 1000.0 ? 1 : 0][fail.code == ZE_RES_NOT_ACC ? 1 : 0];
        w = zor::test::worst(w, err);
    }
    EXPECT_GT(count, 2000);
    std::printf("tails %d rows: larger below 1000 %.3g with success, %.3g short of tol; from 1000 %.3g, %.3g\n",
                count, worst[0][0], worst[0][1], worst[1][0], worst[1][1]);
}

TEST(BorderShapes, BetaDeviatesOfSmallShapes) {
    // a from 1e-5 to 3.5 beside b from 0.5 to 3000 at tol = 0, deviates
    // from 1e-250 to 0.9. With success within allowance(), always where a
    // is below 1/4 and x and b x at most 1/2 (the reach of the power
    // series); where g01eec's series falls short beside a large b outside
    // it, ZE_RES_NOT_ACC, within 1e-12. g01fec(0.96887,
    // 2.8e-4, 25.14) was 4.8e-11 off with success, and deviates of a
    // shape of 1e-3 beside 300 to 3000 up to 1e-10 with success.
    const double eps = x02ajc();
    const auto rows = zor::test::read_reference_table(kTable);
    int count = 0;
    double worst = 0.0, worst_short = 0.0;
    for (const TableRow &r : rows) {
        if (r.text(0) != "beta") continue;
        ++count;
        const double p = r.real(1), a = r.real(2), b = r.real(3), want = r.real(4);
        ZorError fail{};
        const double x = g01fec(p, a, b, 0.0, &fail);
        const double err = rel_err(x, want);
        if (a < 0.25 && want <= 0.5 && b * want <= 0.5) {
            EXPECT_EQ(fail.code, ZE_NOERROR) << "line " << r.line;
        }
        if (fail.code == ZE_NOERROR) {
            EXPECT_LE(err, allowance(10.0 * eps, want)) << "line " << r.line << ": got " << x << " want " << want;
            worst = zor::test::worst(worst, err);
        } else {
            EXPECT_EQ(fail.code, ZE_RES_NOT_ACC) << "line " << r.line;
            EXPECT_LE(err, 1e-12) << "line " << r.line << ": got " << x << " want " << want;
            worst_short = zor::test::worst(worst_short, err);
        }
    }
    EXPECT_GT(count, 100);
    std::printf("beta deviates %d rows: %.3g with success, %.3g short of tol\n", count, worst, worst_short);
}

TEST(BorderShapes, GammaDeviatesOfTinyShapes) {
    // a from 1e-6 to 0.03 at tol = 0, deviates from 1e-250 to 1 (scale 1
    // and 1/4): with
    // success within allowance(). g01ffc(0.96887, 6.0e-5, 1) =
    // 1.4083091426248002e-229 came back from the small-ch start unrefined,
    // 4.6e-11 off, and at a = 1e-6 the passes ended 1.7e-9 off.
    const double eps = x02ajc();
    const auto rows = zor::test::read_reference_table(kTable);
    int count = 0;
    double worst = 0.0;
    for (const TableRow &r : rows) {
        if (r.text(0) != "gamma") continue;
        ++count;
        const double p = r.real(1), a = r.real(2), want = r.real(3);
        for (double scale : {1.0, 0.25}) {
            ZorError fail{};
            const double x = g01ffc(p, a, scale, 0.0, &fail) / scale;
            EXPECT_EQ(fail.code, ZE_NOERROR) << "line " << r.line;
            const double err = rel_err(x, want);
            EXPECT_LE(err, allowance(50.0 * eps, want)) << "line " << r.line << ": got " << x << " want " << want;
            worst = zor::test::worst(worst, err);
        }
    }
    EXPECT_GT(count, 30);
    std::printf("gamma deviates %d rows: %.3g\n", count, worst);
}
