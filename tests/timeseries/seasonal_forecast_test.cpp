// Forecasts of a seasonal autoregression about a constant against the
// closed form: with w(t) - c = sphi (w(t - s) - c) and no innovations, the
// forecast h steps on is c + sphi^(1 + h / s) (w_last[h mod s] - c), and
// with one ordinary difference the level adds up those forecasts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zorvane/g13.h"

namespace {

using Vec = std::vector<double>;

struct Case {
    const char *what;
    Integer s, d;
    double sphi, c;
    Vec w;        // the last s differenced values, oldest first
    double last;  // the last level (d = 1)
    Integer nfv;
};

double closed_form(const Case &k, Integer h) {
    const Integer s = k.s;
    const double ratio = std::pow(k.sphi, static_cast<double>(1 + h / s));
    return k.c + ratio * (k.w[static_cast<std::size_t>(h % s)] - k.c);
}

}  // namespace

TEST(SeasonalForecast, AutoregressionAboutTheConstantMatchesTheClosedForm) {
    const Case cases[] = {
        {"four steps, s 4", 4, 0, 0.5, 10.0, {12.0, 8.0, 11.0, 9.0}, 0.0, 4},
        {"three seasons, s 4", 4, 0, 0.5, 10.0, {12.0, 8.0, 11.0, 9.0}, 0.0, 12},
        {"negative coefficient and constant, s 2", 2, 0, -0.8, -3.0, {1.0, -7.5}, 0.0, 9},
        {"zero constant, s 3", 3, 0, 0.9, 0.0, {2.0, -1.0, 4.0}, 0.0, 7},
        {"one difference, s 3", 3, 1, 0.6, 1.5, {2.0, 0.5, 3.0}, 100.0, 8},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const Integer mr[7] = {0, k.d, 0, 1, 0, 0, k.s};
        const double arma[1] = {k.sphi};
        Vec st = k.w;
        if (k.d == 1) st.push_back(k.last);
        Vec fv(static_cast<std::size_t>(k.nfv), -7.0), psi(static_cast<std::size_t>(k.nfv), -7.0);
        ASSERT_EQ(g13bhy(mr, arma, k.c, st.data(), k.nfv, fv.data(), psi.data()), 0);
        double level = k.last;
        for (Integer h = 0; h < k.nfv; ++h) {
            double want = closed_form(k, h);
            if (k.d == 1) want = level += want;
            EXPECT_NEAR(fv[static_cast<std::size_t>(h)], want, 1e-13 * (1.0 + std::fabs(want))) << h;
            // psi weights: sphi^(h / s) at whole seasons, 0 between them
            // (summed over the levels with one difference).
            double p = 0.0;
            for (Integer j = 0; j <= (k.d == 1 ? h : 0); ++j) {
                const Integer lag = k.d == 1 ? j : h;
                if (lag % k.s == 0) p += std::pow(k.sphi, static_cast<double>(lag / k.s));
            }
            EXPECT_NEAR(psi[static_cast<std::size_t>(h)], p, 1e-14) << h;
        }
    }
    // The values of the first case, as written out by hand.
    const Integer mr[7] = {0, 0, 0, 1, 0, 0, 4};
    const double arma[1] = {0.5}, st[4] = {12.0, 8.0, 11.0, 9.0};
    double fv[4];
    ASSERT_EQ(g13bhy(mr, arma, 10.0, st, 4, fv, nullptr), 0);
    EXPECT_EQ(fv[0], 11.0);
    EXPECT_EQ(fv[1], 9.0);
    EXPECT_EQ(fv[2], 10.5);
    EXPECT_EQ(fv[3], 9.5);
}
