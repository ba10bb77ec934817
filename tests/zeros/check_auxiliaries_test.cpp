// The fixed test directions and the gradient of a sum of squares that the
// derivative checks share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "zorvane/e04.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CheckDirections, MatchTheReferenceBitForBit) {
    std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/e04_check_aux_reference.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        int n;
        s >> n;
        std::vector<double> wx, wy;
        std::string tok;
        bool second = false;
        while (s >> tok) {
            if (tok == "|") {
                second = true;
                continue;
            }
            (second ? wy : wx).push_back(std::strtod(tok.c_str(), nullptr));
        }
        ASSERT_EQ(static_cast<int>(wx.size()), n);
        ASSERT_EQ(static_cast<int>(wy.size()), n);
        std::vector<double> x(n + 1, kNaN), y(n + 1, kNaN);
        e04hcz(n, x.data(), y.data());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(x[i], wx[i]) << n << " " << i;
            EXPECT_EQ(y[i], wy[i]) << n << " " << i;
        }
        EXPECT_TRUE(std::isnan(x[n]));
        EXPECT_TRUE(std::isnan(y[n]));
        ++rows;
    }
    EXPECT_EQ(rows, 6);
}

TEST(CheckDirections, OneElementAndNone) {
    double x = kNaN, y = kNaN;
    e04hcz(1, &x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.5726);
    // No element to fill: nothing is written.
    x = y = 7.0;
    e04hcz(0, &x, &y);
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(y, 7.0);
}

TEST(SumOfSquaresGradient, TwiceJacobianTransposedTimesResiduals) {
    // 3 residuals, 2 unknowns, trailing dimension 4; small integers so the
    // result is exact.
    const double fvec[3] = {1.0, -2.0, 3.0};
    const double fjac[12] = {1.0, 2.0, kNaN, kNaN, 3.0, -1.0, kNaN, kNaN, 0.5, 4.0, kNaN, kNaN};
    double g[3] = {kNaN, kNaN, kNaN};
    e04hez(3, 2, fvec, fjac, 4, g);
    EXPECT_EQ(g[0], 2.0 * (1.0 - 6.0 + 1.5));
    EXPECT_EQ(g[1], 2.0 * (2.0 + 2.0 + 12.0));
    EXPECT_TRUE(std::isnan(g[2]));
    // The sum runs from the first residual: with these values a different
    // order would round differently.
    const double fv2[3] = {1.0, 1e-16, 1e-16};
    const double fj2[3] = {1.0, 1.0, 1.0};
    double g2;
    e04hez(3, 1, fv2, fj2, 1, &g2);
    EXPECT_EQ(g2, 2.0 * ((1.0 + 1e-16) + 1e-16));
    EXPECT_EQ(g2, 2.0);
    // No residuals: a zero gradient.
    e04hez(0, 1, fv2, fj2, 1, &g2);
    EXPECT_EQ(g2, 0.0);
}

}  // namespace
