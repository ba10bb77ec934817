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
    const auto rows = zor::test::read_reference_table(kTable);
    int count = 0;
    double worst = 0.0;
    int where = 0;
    for (const TableRow &r : rows) {
        if (r.text(0) != "beta") continue;
        ++count;
        const double p = r.real(1), a = r.real(2), b = r.real(3), want = r.real(4);
        ZorError fail{};
        const double x = g01fec(p, a, b, 0.0, &fail);
        const double err = rel_err(x, want);
        if (!(err <= worst)) where = r.line;
        worst = zor::test::worst(worst, err);
        EXPECT_LE(err, 1e-8) << "line " << r.line << ": got " << x << " want " << want << " code " << fail.code;
        if (err > 1e-13) std::printf("  line %d: %.3g code %d\n", r.line, err, fail.code);
    }
    std::printf("beta deviates %d rows: %.3g (line %d)\n", count, worst, where);
}

TEST(BorderShapes, GammaDeviatesOfTinyShapes) {
    const auto rows = zor::test::read_reference_table(kTable);
    int count = 0;
    double worst = 0.0;
    int where = 0;
    for (const TableRow &r : rows) {
        if (r.text(0) != "gamma") continue;
        ++count;
        const double p = r.real(1), a = r.real(2), want = r.real(3);
        ZorError fail{};
        const double x = g01ffc(p, a, 1.0, 0.0, &fail);
        const double err = rel_err(x, want);
        if (!(err <= worst)) where = r.line;
        worst = zor::test::worst(worst, err);
        EXPECT_LE(err, 1e-8) << "line " << r.line << ": got " << x << " want " << want << " code " << fail.code;
        if (err > 1e-13) std::printf("  line %d: %.3g code %d\n", r.line, err, fail.code);
    }
    std::printf("gamma deviates %d rows: %.3g (line %d)\n", count, worst, where);
}
