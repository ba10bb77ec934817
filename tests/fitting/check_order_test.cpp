// The order of the argument checks of the piecewise cubic routines: n, then
// m for the evaluators, then the order of x.
#include <gtest/gtest.h>

#include <cmath>

#include "support/check_order.h"
#include "zorvane/e01.h"

namespace {

using zor::test::BadArgs;
using zor::test::RecordChecks;

// Three abscissae, the last pair out of order when bad.
const double kGoodX[] = {0.0, 1.0, 2.0};
const double kBadX[] = {0.0, 1.0, 1.0};

TEST(CheckOrder, PiecewiseCubic) {
    const std::vector<RecordChecks> family = {
        {"e01bec", 2,
         [](BadArgs b, ZorError *f) {
             double d[3];
             e01bec(b[0] ? 1 : 3, b[1] ? kBadX : kGoodX, nullptr, d, f);
         }},
        {"e01bfc", 3,
         [](BadArgs b, ZorError *f) {
             double pf[1];
             e01bfc(b[0] ? 0 : 3, b[2] ? kBadX : kGoodX, nullptr, nullptr, b[1] ? 0 : 1, nullptr, pf, f);
         }},
        {"e01bgc", 3,
         [](BadArgs b, ZorError *f) {
             double pf[1], pd[1];
             e01bgc(b[0] ? 1 : 3, b[2] ? kBadX : kGoodX, nullptr, nullptr, b[1] ? -1 : 1, nullptr, pf, pd, f);
         }},
        {"e01bhc", 2,
         [](BadArgs b, ZorError *f) {
             double value;
             e01bhc(b[0] ? 1 : 3, b[1] ? kBadX : kGoodX, nullptr, nullptr, 0.0, 1.0, &value, f);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace

namespace {

// The set-up of the scattered-data interpolant: method, m, then the
// finiteness of x, of y and of f.
TEST(CheckOrder, ScatteredSetUp) {
    static const double kX[] = {0.0, 1.0, 0.0}, kY[] = {0.0, 0.0, 1.0}, kF[] = {1.0, 2.0, 3.0};
    static const double kNaNs[] = {std::nan(""), 1.0, 0.0};
    const std::vector<RecordChecks> family = {
        {"e01sac", 5,
         [](BadArgs b, ZorError *f) {
             Zor_ScatComm comm{};
             e01sac(b[0] ? 7 : Zor_Triang, b[1] ? 2 : 3, b[2] ? kNaNs : kX, b[3] ? kNaNs : kY, b[4] ? kNaNs : kF,
                    &comm, nullptr, f);
             e01szc(&comm);
         }},
    };
    zor::test::expect_record_check_order(family);
}

}  // namespace
