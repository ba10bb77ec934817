// The step-by-step search for a difference interval: its outcomes on
// functions whose behaviour is known in closed form, its step rules and its
// trace lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

struct Search {
    Integer done = FALSE, first = TRUE, inform = -1, iter = 0;
    double cdest = 0.0, fdest = -1.0, sdest = 0.0, errbnd = -1.0, h = 0.0, hopt = 0.0, hcd = -1.0;
    double first_h = 0.0;
    Zor_FdIntervalState st{};
};

// Runs the search for f along t from t = x, as the checks do: first
// interval 10 hopt0 with hopt0 = 2 (1 + |x|) sqrt(f_prec), at most 3 steps.
Search run_search(const std::function<double(double)> &f, double x, double f_prec, Integer debug = FALSE) {
    Search s;
    const double fx = f(x);
    const double epsa = (1.0 + std::fabs(fx)) * f_prec;
    s.hopt = 2.0 * (1.0 + std::fabs(x)) * std::sqrt(f_prec);
    s.h = 10.0 * s.hopt;
    s.first_h = s.h;
    while (!s.done) {
        const double f1 = f(x + s.h);
        const double f2 = f(x + 2.0 * s.h);
        e04xaz(debug, &s.done, &s.first, epsa, f_prec, fx, &s.inform, &s.iter, 3, &s.cdest, &s.fdest, &s.sdest,
               &s.errbnd, f1, f2, &s.h, &s.hopt, &s.hcd, &s.st);
        if (s.iter > 10) break;
    }
    return s;
}

const double kEps = x02ajc();
const double kFPrec = std::pow(kEps, 0.9);

TEST(DifferenceInterval, QuadraticIsDoneAfterOneStep) {
    // f = t^2 + 1 at 1: the first interval already balances the errors.
    const Search s = run_search([](double t) { return t * t + 1.0; }, 1.0, kFPrec);
    const double epsa = 3.0 * kFPrec;  // (1 + |f(1)|) f_prec
    EXPECT_TRUE(s.done);
    EXPECT_EQ(s.iter, 1);
    EXPECT_EQ(s.inform, 0);
    EXPECT_NEAR(s.cdest, 2.0, 1e-6);
    EXPECT_NEAR(s.sdest, 2.0, 1e-2);
    const double hopt = 2.0 * std::sqrt(epsa / 2.0);
    EXPECT_NEAR(s.hopt, hopt, 1e-3 * hopt);
    EXPECT_EQ(s.hcd, s.first_h);
    EXPECT_EQ(s.h, s.first_h);  // unchanged when done at once
    // errbnd = max(|sdest| hopt, |fdest - cdest|); fdest = 2 + h here.
    EXPECT_NEAR(s.errbnd, std::max(std::fabs(s.sdest) * s.hopt, std::fabs(s.fdest - s.cdest)), 0.0);
}

TEST(DifferenceInterval, ConstantFunctionGivesConstant) {
    Search s = run_search([](double) { return 4.25; }, 0.5, kFPrec);
    const double hopt_in = 2.0 * 1.5 * std::sqrt(kFPrec);
    EXPECT_EQ(s.iter, 3);
    EXPECT_EQ(s.inform, 1);
    EXPECT_EQ(s.hopt, hopt_in);
    EXPECT_EQ(s.hcd, hopt_in);
    EXPECT_EQ(s.fdest, 0.0);
    EXPECT_EQ(s.cdest, 0.0);
    EXPECT_EQ(s.sdest, 0.0);
    EXPECT_EQ(s.errbnd, 0.0);
    EXPECT_EQ(s.st.ce1big, 1.0);
}

TEST(DifferenceInterval, LinearFunctionGivesLinearOrOdd) {
    // f = t at 0: the values are exact, so the second difference is exactly
    // 0 and the interval grows by rho at each step without success.
    Search s = run_search([](double t) { return t; }, 0.0, kFPrec);
    const double epsa = kFPrec;
    const double rho = std::pow(kFPrec, -0.16) / 4.0;
    EXPECT_EQ(s.iter, 3);
    EXPECT_EQ(s.inform, 2);
    EXPECT_EQ(s.hopt, s.first_h);
    EXPECT_EQ(s.hcd, s.first_h);
    EXPECT_EQ(s.fdest, 1.0);
    EXPECT_EQ(s.cdest, 1.0);
    EXPECT_EQ(s.sdest, 0.0);
    EXPECT_DOUBLE_EQ(s.errbnd, 2.0 * epsa / s.first_h);
    EXPECT_DOUBLE_EQ(s.st.rho, rho);
    EXPECT_DOUBLE_EQ(s.h, s.first_h * rho * rho * rho);
    EXPECT_EQ(s.st.ce2big, 1.0);
}

TEST(DifferenceInterval, FlatMinimumGivesSmallDerivative) {
    // f = t^2 at 0: a good interval, but the derivative 0 is below the error bound.
    Search s = run_search([](double t) { return t * t; }, 0.0, kFPrec);
    EXPECT_EQ(s.iter, 1);
    EXPECT_EQ(s.inform, 4);
    EXPECT_EQ(s.cdest, 0.0);
    EXPECT_DOUBLE_EQ(s.fdest, s.first_h);
    EXPECT_DOUBLE_EQ(s.sdest, 2.0);
    EXPECT_DOUBLE_EQ(s.hopt, 2.0 * std::sqrt(kFPrec / 2.0));
}

TEST(DifferenceInterval, SteepCurvatureGivesTooNonlinear) {
    // f = c t^2 with c = 1e13: the second derivative dominates at every
    // interval tried, which shrinks by 10 rho per step.
    const double c = 1e13;
    Search s = run_search([c](double t) { return c * t * t; }, 0.0, kFPrec);
    const double rho10 = 10.0 * std::pow(kFPrec, -0.16) / 4.0;
    const double h3 = s.first_h / rho10 / rho10;
    EXPECT_EQ(s.iter, 3);
    EXPECT_EQ(s.inform, 3);
    EXPECT_EQ(s.st.te2big, 1.0);
    EXPECT_DOUBLE_EQ(s.hcd, h3);
    EXPECT_DOUBLE_EQ(s.hopt, h3);
    EXPECT_NEAR(s.sdest, 2.0 * c, 1e-6 * c);
    EXPECT_NEAR(s.cdest, 0.0, 1e-3);
    EXPECT_NEAR(s.fdest, c * h3, 1e-6 * c * h3);
    // sdest is held near 2c above, so the bound formed from it is finite.
    const double errbnd = std::fabs(s.sdest) * h3 / 2.0 + 2.0 * kFPrec / h3;
    EXPECT_NEAR(s.errbnd, errbnd, 1e-9 * errbnd);
}

TEST(DifferenceInterval, TooSmallAfterShrinkingTakesThePreviousInterval) {
    // Step 1 (h = 1, f = t^2 + t): the interval is too large and shrinks.
    // Step 2 (a linear pair): the second difference vanishes, so the previous
    // interval comes back with its cdest and sdest, but the new fdest.
    Search s;
    const double epsa = 1e-10, epsr = 1e-8;
    s.h = 1.0;
    s.hopt = 0.25;
    e04xaz(FALSE, &s.done, &s.first, epsa, epsr, 0.0, &s.inform, &s.iter, 3, &s.cdest, &s.fdest, &s.sdest,
           &s.errbnd, 2.0, 6.0, &s.h, &s.hopt, &s.hcd, &s.st);
    ASSERT_FALSE(s.done);
    EXPECT_EQ(s.cdest, 1.0);
    EXPECT_EQ(s.sdest, 2.0);
    const double rho = 10.0 * std::pow(epsr, -0.16) / 4.0;
    EXPECT_DOUBLE_EQ(s.h, 1.0 / rho);
    const double h2 = s.h;
    e04xaz(FALSE, &s.done, &s.first, epsa, epsr, 0.0, &s.inform, &s.iter, 3, &s.cdest, &s.fdest, &s.sdest,
           &s.errbnd, 3.0 * h2, 6.0 * h2, &s.h, &s.hopt, &s.hcd, &s.st);
    EXPECT_TRUE(s.done);
    EXPECT_EQ(s.h, 1.0);
    EXPECT_EQ(s.hcd, 1.0);
    EXPECT_EQ(s.cdest, 1.0);
    EXPECT_EQ(s.sdest, 2.0);
    EXPECT_DOUBLE_EQ(s.fdest, 3.0);
    EXPECT_DOUBLE_EQ(s.hopt, 2.0 * std::sqrt(epsa) / std::sqrt(2.0));
    // The mixed estimates disagree by |fdest - cdest| = 2, more than half of fdest.
    EXPECT_DOUBLE_EQ(s.errbnd, 2.0);
    EXPECT_EQ(s.inform, 4);
}

TEST(DifferenceInterval, SignOfTheIntervalIsKept) {
    // A negative first interval (towards a lower bound) stays negative.
    Search s;
    const double x = 2.0, fprec = kFPrec;
    auto f = [](double t) { return t; };
    const double fx = f(x);
    const double epsa = (1.0 + fx) * fprec;
    s.hopt = 2.0 * 3.0 * std::sqrt(fprec);
    s.h = -10.0 * s.hopt;
    while (!s.done) {
        e04xaz(FALSE, &s.done, &s.first, epsa, fprec, fx, &s.inform, &s.iter, 3, &s.cdest, &s.fdest, &s.sdest,
               &s.errbnd, f(x + s.h), f(x + 2.0 * s.h), &s.h, &s.hopt, &s.hcd, &s.st);
        EXPECT_LT(s.h, 0.0);
    }
    EXPECT_GT(s.hcd, 0.0);
    EXPECT_GT(s.hopt, 0.0);
    EXPECT_NEAR(s.cdest, 1.0, 1e-6);
}

std::string read_all(const char *name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DifferenceInterval, TraceLinesOfOneStep) {
    zor::test::WorkInTempDir dir("zor_fdint");
    const Search s = run_search([](double t) { return t * t + 1.0; }, 1.0, kFPrec, TRUE);
    const double fx = 2.0, h = s.first_h;
    const double f1 = (1.0 + h) * (1.0 + h) + 1.0, f2 = (1.0 + 2.0 * h) * (1.0 + 2.0 * h) + 1.0;
    const double fdest2 = (f2 - fx) / (2.0 * h);
    const double epsa = 3.0 * kFPrec;
    const double fdcerr = epsa / (0.5 * h * std::min(std::fabs(s.fdest), std::fabs(fdest2)));
    const double sdcerr = epsa / (0.25 * std::fabs(s.sdest) * h * h);
    char expect[2048];
    std::snprintf(expect, sizeof expect,
                  "\n\ne04xaz: *iter = 1  fx = %12.6e  *h = %12.6e\n"
                  "e04xaz: f1 = %12.6e  *fdest = %12.6e\n"
                  "e04xaz: f2 = %12.6e  fdest2 = %12.6e\n"
                  "e04xaz: *cdest = %12.6e  *sdest = %12.6e\n"
                  "e04xaz: fdcerr = %12.6e  sdcerr = %12.6e\n"
                  "e04xaz: st->ce1big = FALSE\n"
                  "e04xaz: st->ce2big = FALSE\n"
                  "e04xaz: st->te2big = FALSE\n"
                  "\ne04xaz: *inform = 0  *hopt = %-14.6e *errbnd = %-14.6e\n",
                  fx, h, f1, s.fdest, f2, fdest2, s.cdest, s.sdest, fdcerr, sdcerr, s.hopt, s.errbnd);
    EXPECT_EQ(read_all("ZorDebug_file"), expect);
}

TEST(DifferenceInterval, NoTraceWithoutDebug) {
    zor::test::WorkInTempDir dir("zor_fdint");
    run_search([](double t) { return t * t + 1.0; }, 1.0, kFPrec, FALSE);
    EXPECT_FALSE(std::ifstream("ZorDebug_file").good());
}

}  // namespace
