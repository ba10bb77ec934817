// Non-finite coefficients and probabilities: the ARMA generator refuses a
// NaN autoregressive coefficient as a non-stationary one and writes no
// series; the table set-up refuses an infinite probability as it refuses a
// NaN one and hands back no table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "random_fixtures.h"

using zor::test::FreshGenerator;
using zor::test::Recorder;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST_F(FreshGenerator, ArmaStartRefusesNonFiniteAutoregressiveCoefficients) {
    struct Case {
        const char *name;
        std::vector<double> phi, theta;
    };
    const Case cases[] = {
        {"NaN alone", {kNaN}, {}},
        {"NaN first of two", {kNaN, 0.2}, {}},
        {"NaN last of two", {0.5, kNaN}, {0.3}},
        {"NaN in the middle of three", {0.3, kNaN, 0.1}, {0.4, 0.2}},
        {"+Inf", {kInf}, {}},
        {"-Inf last of two", {0.5, -kInf}, {}},
    };
    const double sentinel = -7.25;
    for (const Case &c : cases) {
        const Integer p = static_cast<Integer>(c.phi.size()), q = static_cast<Integer>(c.theta.size());
        const Integer m = p > q + 1 ? p : q + 1;
        std::vector<double> r(m + 2 * (p + q) + 6, 0.0);
        std::vector<double> w(6, sentinel);
        Recorder rec;
        g05hac(TRUE, p, q, c.phi.data(), c.theta.data(), 1.0, 1.0, 6, w.data(), r.data(), rec.fail());
        zor::test::expect_report_once(
            rec, "g05hac", ZE_STATIONARITY,
            "ZE_STATIONARITY:\n  The autoregressive parameters phi do not describe a stationary series.");
        for (double x : w) EXPECT_EQ(x, sentinel) << c.name;
        // No vector was set up: a continuation is refused.
        Recorder again;
        g05hac(FALSE, p, q, c.phi.data(), c.theta.data(), 1.0, 1.0, 6, w.data(), r.data(), again.fail());
        EXPECT_NE(again.fail()->code, ZE_NOERROR) << c.name;
        for (double x : w) EXPECT_EQ(x, sentinel) << c.name;
    }
}

struct Table {
    double *p = &sentinel;  // the routine must reset it to null or a table
    static inline double sentinel = 0.0;
    ~Table() {
        if (p != &sentinel) std::free(p);
    }
    double **out() { return &p; }
};

TEST_F(FreshGenerator, TableSetUpRefusesInfiniteProbabilities) {
    struct Case {
        const char *name;
        std::vector<double> p;
        Zor_DistribTable df;
        Integer code;
        const char *text;
    };
    const Case cases[] = {
        {"Inf among probabilities", {0.2, kInf, 0.3, 0.5}, Zor_ProbTable, ZE_NEG_PROB,
         "ZE_NEG_PROB:\n  On entry, p holds a negative probability: p[1] = inf."},
        {"Inf last", {0.5, 0.5, kInf}, Zor_ProbTable, ZE_NEG_PROB,
         "ZE_NEG_PROB:\n  On entry, p holds a negative probability: p[2] = inf."},
        {"Inf alone", {kInf}, Zor_ProbTable, ZE_NEG_PROB,
         "ZE_NEG_PROB:\n  On entry, p holds a negative probability: p[0] = inf."},
        {"-Inf", {0.5, -kInf, 0.5}, Zor_ProbTable, ZE_NEG_PROB,
         "ZE_NEG_PROB:\n  On entry, p holds a negative probability: p[1] = -inf."},
        {"NaN beside it", {0.5, kNaN, kInf}, Zor_ProbTable, ZE_NEG_PROB,
         "ZE_NEG_PROB:\n  On entry, p holds a negative probability: p[1] = nan."},
        // Cumulative tables: an infinite first entry fails as p[0] does, a
        // later one as the pair it ends.
        {"cumulative Inf first", {kInf, kInf}, Zor_CumProbTable, ZE_NEG_PROB,
         "ZE_NEG_PROB:\n  On entry, p holds a negative probability: p[0] = inf."},
        {"cumulative Inf last", {0.2, 0.5, kInf}, Zor_CumProbTable, ZE_NOT_INCREASING,
         "ZE_NOT_INCREASING:\n  The sequence p is not increasing:\n  p[1] = 0.5000, p[2] =   inf"},
        {"cumulative Inf after one", {0.2, 1.0, kInf}, Zor_CumProbTable, ZE_NOT_INCREASING,
         "ZE_NOT_INCREASING:\n  The sequence p is not increasing:\n  p[1] = 1.0000, p[2] =   inf"},
    };
    for (const Case &c : cases) {
        Recorder rec;
        Table r;
        g05exc(c.p.data(), static_cast<Integer>(c.p.size()), 0, c.df, r.out(), rec.fail());
        zor::test::expect_report_once(rec, "g05exc", c.code, c.text);
        EXPECT_EQ(r.p, nullptr) << c.name;
    }
}

TEST_F(FreshGenerator, TableSetUpKeepsHugeFiniteProbabilitiesAsRescaledTables) {
    // DBL_MAX is a finite weight: the table is returned with the total
    // reported, and every draw is the value it belongs to.
    const double p[] = {0.0, std::numeric_limits<double>::max(), 0.0};
    Recorder rec;
    Table r;
    g05exc(p, 3, 4, Zor_ProbTable, r.out(), rec.fail());
    EXPECT_EQ(rec.fail()->code, ZE_PROB_NOT_ONE);
    ASSERT_NE(r.p, nullptr);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(g05eyc(r.p), 5);
}

}  // namespace
