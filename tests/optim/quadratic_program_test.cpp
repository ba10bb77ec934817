// The quadratic programming solver end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "zorvane/e04.h"
#include "zorvane/types.h"

namespace {

constexpr double kInf = 1e20;

struct Options {
    Zor_E04_Options o{};
    Options() {
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
    }
    ~Options() { e04xzc(&o, "all", nullptr); }
};

ZorError quiet() {
    ZorError e{};
    e.print = FALSE;
    return e;
}

TEST(QuadraticProgram, Smoke) {
    {
        Options opt;
        opt.o.prob = Zor_QP1;
        ZorError fail = quiet();
        double h[4] = {0.02, 0, 0, 2}, a[2] = {10, -1}, bl[3] = {2, -50, 10}, bu[3] = {50, 50, kInf};
        double x[2] = {-1, -1}, f = 0;
        e04nfc(2, 1, a, 2, bl, bu, nullptr, h, 2, nullptr, x, &f, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, ZE_NOERROR) << fail.message;
        EXPECT_NEAR(x[0], 2, 1e-12);
        EXPECT_NEAR(x[1], 0, 1e-12);
        EXPECT_NEAR(f - 100, -99.96, 1e-12);
    }
    {
        Options opt;
        ZorError fail = quiet();
        double h[9] = {4, 2, 2, 2, 4, 0, 2, 0, 2}, c[3] = {-8, -6, -4}, a[3] = {1, 1, 2};
        double bl[4] = {0, 0, 0, -kInf}, bu[4] = {kInf, kInf, kInf, 3};
        double x[3] = {0.5, 0.5, 0.5}, f = 0;
        e04nfc(3, 1, a, 3, bl, bu, c, h, 3, nullptr, x, &f, &opt.o, nullptr, &fail);
        EXPECT_EQ(fail.code, ZE_NOERROR) << fail.message;
        EXPECT_NEAR(x[0], 4.0 / 3, 1e-12);
        EXPECT_NEAR(x[1], 7.0 / 9, 1e-12);
        EXPECT_NEAR(x[2], 4.0 / 9, 1e-12);
        EXPECT_NEAR(f + 9, 1.0 / 9, 1e-12);
        EXPECT_NEAR(opt.o.lambda[3], -2.0 / 9, 1e-12);
    }
}

}  // namespace
