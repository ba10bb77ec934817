// The estimation engine through a harness that calls it as the estimator
// does (orders checked, output arrays sized by the model's counts): least
// squares against scipy's least_squares over the same parameters, the
// criteria against each other, statuses and the edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/reference_table.h"
#include "timeseries/model_setup.h"
#include "zorvane/g13.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using IVec = std::vector<Integer>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One model and series, and what a run gives.
struct ModelRun {
    Integer mr[7];
    IVec mt;
    Integer nseries = 1, n = 0;
    Vec xxy, para;
    // results
    Vec sd, corr, resid, noise, resp, state;
    double rss = kNaN, objf = kNaN, df = 0;
    Integer iter = 0, status = -1, nstate = -1;

    // Runs the engine as the estimator will: criterion 1..3.
    void fit(Integer criterion, Integer max_iter = 50, Zor_Boolean cfixed = FALSE) {
        const Integer nin = nseries - 1;
        Zor_ArimaOrder a{mr[0], mr[1], mr[2], mr[3], mr[4], mr[5], mr[6]};
        ASSERT_TRUE(zor::timeseries::check_arima_orders(nullptr, "g13bec", a));
        const auto counts = zor::timeseries::count_model(mr, mt.data(), nin);
        ASSERT_EQ(counts.npara, static_cast<int64_t>(para.size()));
        const auto npara = static_cast<Integer>(para.size());
        const int64_t nw = n - counts.nd;
        df = static_cast<double>(nw - (npara - 1) - (cfixed ? 0 : 1) - counts.npre_sum);
        int64_t k, nwx, next, npre_sum;
        g13bez(mr, mt.data(), nin, n, &k, &nwx, &next, &npre_sum);
        sd.assign(para.size(), kNaN);
        corr.assign(para.size() * para.size(), kNaN);
        resid.assign(static_cast<std::size_t>(nw), kNaN);
        noise.assign(static_cast<std::size_t>(n), kNaN);
        resp.assign(static_cast<std::size_t>(n * std::max(nin, 1)), kNaN);
        state.assign(static_cast<std::size_t>(counts.lenstate + 1), kNaN);
        Vec tf(static_cast<std::size_t>(std::max(nin, 1) * 8), kNaN), wpre(static_cast<std::size_t>(k) + 1, 0.0);
        Vec xpre(static_cast<std::size_t>(npre_sum) + 1, 0.0);
        double params[4] = {0.01, 10.0, 1000.0, std::max(100.0 * x02ajc(), 1.0e-7)};
        iter = 0;
        g13bfy(mr, npara, para.data(), npara - (cfixed ? 1 : 0), n, xxy.data(), nseries, nseries, mt.data(),
               criterion, max_iter, params, &iter, sd.data(), df, corr.data(), npara, &rss, &objf, resid.data(),
               tf.data(), 8, wpre.data(), xpre.data(), para.back(), cfixed, nin ? resp.data() : nullptr,
               std::max(nin, 1), noise.data(), state.data(), static_cast<Integer>(counts.lenstate), &nstate,
               &status, nullptr, nullptr, Zor_NoPrint, nullptr);
        EXPECT_EQ(params[0], 0.01) << "alpha restored";
    }
};

std::vector<std::pair<ModelRun, std::pair<double, Vec>>> fits() {
    std::vector<std::pair<ModelRun, std::pair<double, Vec>>> out;
    for (const auto &row : zor::test::read_reference_table("g13_univariate_reference.txt")) {
        if (row.text(0) != "fit") continue;
        ModelRun r;
        std::size_t at = 2;
        r.nseries = static_cast<Integer>(row.integer(at++));
        r.n = static_cast<Integer>(row.integer(at++));
        for (Integer &v : r.mr) v = static_cast<Integer>(row.integer(at++));
        r.mt.resize(static_cast<std::size_t>(4 * (r.nseries - 1)));
        for (Integer &v : r.mt) v = static_cast<Integer>(row.integer(at++));
        const auto npara = static_cast<std::size_t>(row.integer(at++));
        for (std::size_t i = 0; i < npara; ++i) r.para.push_back(row.real(at++));
        for (Integer i = 0; i < r.n * r.nseries; ++i) r.xxy.push_back(row.real(at++));
        const double s = row.real(at++);
        Vec want;
        for (std::size_t i = 0; i < npara; ++i) want.push_back(row.real(at++));
        out.push_back({r, {s, want}});
    }
    return out;
}

}  // namespace

TEST(EstimationEngine, LeastSquaresMatchesScipy) {
    const auto cases = fits();
    ASSERT_EQ(cases.size(), 5u);
    for (auto [run, want] : cases) {
        run.fit(1, 200);
        EXPECT_EQ(run.status, 0);
        EXPECT_GE(run.iter, 1);
        EXPECT_NEAR(run.rss, want.first, 1e-6 * want.first);
        EXPECT_EQ(run.objf, run.rss);
        for (std::size_t i = 0; i < want.second.size(); ++i)
            EXPECT_NEAR(run.para[i], want.second[i], 2e-3) << "parameter " << i;
        for (double v : run.sd) EXPECT_TRUE(v > 0.0 && v < 10.0);
        for (std::size_t i = 0; i < run.para.size(); ++i) EXPECT_EQ(run.corr[i * run.para.size() + i], 1.0);
        EXPECT_GT(run.nstate, -1);
    }
}

TEST(EstimationEngine, ExactAndMarginalCriteria) {
    for (auto [run, want] : fits()) {
        for (Integer criterion : {2, 3}) {
            ModelRun r = run;
            r.fit(criterion, 200);
            EXPECT_EQ(r.status, 0) << criterion;
            // The criterion is S times a determinant ratio; its minimum
            // lies near the least-squares one for these series.
            EXPECT_GT(r.objf, 0.0);
            for (std::size_t i = 0; i < want.second.size(); ++i)
                EXPECT_NEAR(r.para[i], want.second[i], 0.15) << "criterion " << criterion << " parameter " << i;
            // Not above the criterion at the least-squares estimate.
            ModelRun at_ls = run;
            at_ls.para = want.second;
            at_ls.fit(criterion, 0);
            EXPECT_LE(r.objf, at_ls.objf * (1 + 1e-9)) << criterion;
        }
    }
}

TEST(EstimationEngine, StartUpStatusesAndLimits) {
    auto cases = fits();
    ModelRun base = cases[1].first;  // ARMA(1,1) with a constant
    // theta on the invertibility boundary: status 10, para unchanged.
    ModelRun r = base;
    r.para = {0.5, 1.0, 0.0};
    r.fit(1);
    EXPECT_EQ(r.status, 10);
    EXPECT_EQ(r.iter, -1);
    EXPECT_EQ(r.para, (Vec{0.5, 1.0, 0.0}));
    // phi on the stationarity boundary passes the start-up test.
    ModelRun b = base;
    b.para = {1.0, 0.2, 0.0};
    b.fit(1, 5);
    EXPECT_NE(b.status, 10);
    // max_iter = 0: no damped step; the constant was moved by the
    // preliminary step.
    ModelRun z = base;
    z.para = {0.5, -0.2, 0.0};
    z.fit(1, 0);
    EXPECT_EQ(z.status, 0);
    EXPECT_EQ(z.iter, 0);
    EXPECT_EQ(z.para[0], 0.5);
    EXPECT_EQ(z.para[1], -0.2);
    EXPECT_NE(z.para[2], 0.0);
    // Equal phi and theta cancel: the normal matrix is singular and cannot
    // be inverted for the standard deviations.
    ModelRun cancel = base;
    cancel.para = {0.3, 0.3, 0.0};
    cancel.fit(1, 0);
    EXPECT_EQ(cancel.status, 9);
    // The iteration limit: status 12.
    ModelRun lim = base;
    lim.fit(1, 1);
    if (lim.status != 0) {
        EXPECT_EQ(lim.status, 12);
        EXPECT_EQ(lim.iter, 1);
    }
    // The constant fixed: its sd and correlations are 0.
    ModelRun fx = base;
    fx.para.back() = 1.3;
    fx.fit(1, 50, TRUE);
    EXPECT_EQ(fx.status, 0);
    EXPECT_EQ(fx.para.back(), 1.3);
    EXPECT_EQ(fx.sd.back(), 0.0);
    for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(fx.corr[2 * 3 + j], 0.0);
        EXPECT_EQ(fx.corr[j * 3 + 2], 0.0);
    }
}

namespace {

int iteration_calls = 0;
Integer first_count = 99;
void count_iterations(const Zor_G13_MonitorState *st, Zor_Comm *comm) {
    if (comm->it_prt == TRUE) {
        if (iteration_calls == 0) first_count = st->iter;
        ++iteration_calls;
    }
}

}  // namespace

TEST(EstimationEngine, InputStatusesForecastModeAndReports) {
    auto cases = fits();
    ModelRun tr = cases[3].first;  // AR(1), one input of kind 2 with one delta
    // A delta value outside the stationarity region: status 3 at start.
    ModelRun bad = tr;
    bad.para = {0.1, 1.0, 1.5, 0.0};
    bad.fit(1);
    EXPECT_EQ(bad.status, 3);
    EXPECT_EQ(bad.iter, -1);
    EXPECT_EQ(bad.para, (Vec{0.1, 1.0, 1.5, 0.0}));

    // Forecast mode: nxxy 1 and the count -n; no standard deviations, the
    // residual variance in rss.
    ModelRun fm = cases[0].first;
    const auto npara = static_cast<Integer>(fm.para.size());
    Vec sd(2, kNaN), corr(4, kNaN), resid(static_cast<std::size_t>(fm.n), kNaN), noise(static_cast<std::size_t>(fm.n));
    Vec state(4, kNaN);
    double params[4] = {0.01, 10.0, 1000.0, 1e-7}, rss = 0, objf = 0;
    Integer iter = -fm.n, status = -1, nstate = 0;
    const double df = fm.n - 2;
    g13bfy(fm.mr, npara, fm.para.data(), npara, 1, fm.xxy.data(), 1, 1, nullptr, 1, 0, params, &iter, sd.data(), df,
           corr.data(), 2, &rss, &objf, resid.data(), nullptr, 0, nullptr, nullptr, fm.para.back(), TRUE, nullptr, 1,
           noise.data(), state.data(), 1, &nstate, &status, nullptr, nullptr, Zor_NoPrint, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(rss, objf / df, 1e-12 * objf);
    EXPECT_TRUE(std::isnan(sd[0]));
    EXPECT_EQ(nstate, 1);

    // With a preliminary step the first iteration report has the count -1.
    ModelRun pr = cases[1].first;
    iteration_calls = 0;
    Vec s2(3), c2(9), r2(static_cast<std::size_t>(pr.n)), n2(static_cast<std::size_t>(pr.n)), st2(2);
    double p2[4] = {0.01, 10.0, 1000.0, 1e-7};
    Integer it2 = 0, stat2 = -1, ns2 = 0;
    Vec wpre(1, 0.0);
    g13bfy(pr.mr, 3, pr.para.data(), 3, pr.n, pr.xxy.data(), 1, 1, nullptr, 1, 50, p2, &it2, s2.data(), pr.n - 3.0,
           c2.data(), 3, &rss, &objf, r2.data(), nullptr, 0, wpre.data(), nullptr, 0.0, FALSE, nullptr, 1, n2.data(),
           st2.data(), 2, &ns2, &stat2, nullptr, nullptr, Zor_Soln, count_iterations);
    EXPECT_EQ(stat2, 0);
    EXPECT_EQ(first_count, -1);
    EXPECT_EQ(iteration_calls, it2 + 2);  // -1, 0, 1, .., it2

    // No damped parameters (a constant and a kind-1 input): no step is
    // damped; the count stays at 0.
    ModelRun reg = cases[2].first;
    reg.mr[2] = 0;  // drop the MA part
    reg.para = {0.0, 0.0};
    reg.fit(1);
    EXPECT_EQ(reg.status, 0);
    EXPECT_EQ(reg.iter, 0);

    // Scratch space refused.
    ModelRun a6 = cases[0].first;
    {
        zor::test::AllocationFailure first(1);
        a6.fit(1);
    }
    EXPECT_EQ(a6.status, 6);
}

TEST(EstimationEngine, LongDenominatorWithoutArimaPart) {
    // White noise plus one input of kind 2 with three delta values: the
    // delta test needs more room than the autoregressive part.
    auto cases = fits();
    ModelRun r = cases[3].first;
    r.mr[0] = 0;
    r.mt = {1, 0, 3, 2};
    r.para = {1.0, 0.1, 0.05, 0.02, 0.0};
    r.fit(1, 30);
    EXPECT_TRUE(r.status == 0 || r.status == 12) << r.status;
    EXPECT_NEAR(r.para[0], 2.0, 0.3);
}

TEST(EstimationEngine, SingularLeadingBlockStopsBeforeAnyIteration) {
    // No noise model, one kind-1 input equal to 1 at every point: for the
    // marginal criterion the leading block holds the constant and that
    // coefficient, whose columns are the same, so the block is singular at
    // the starting values (16 points: its elements and their square roots
    // exact, the factor meets an exact zero).
    ModelRun r;
    for (Integer &v : r.mr) v = 0;
    r.nseries = 2;
    r.n = 16;
    r.mt = {0, 0, 0, 1};
    for (Integer t = 0; t < r.n; ++t) {
        r.xxy.push_back(1.0);
        r.xxy.push_back(std::sin(0.7 * t) + 2.0);
    }
    r.para = {0.25, 0.5};
    r.fit(3);
    EXPECT_EQ(r.status, 8);
    EXPECT_EQ(r.iter, -1);
    EXPECT_EQ(r.para, (Vec{0.25, 0.5})) << "para unchanged";
    // An input that differs from the constant: the same model fits.
    ModelRun ok = r;
    for (Integer t = 0; t < ok.n; ++t) ok.xxy[static_cast<std::size_t>(2 * t)] = 0.1 * t;
    ok.para = {0.25, 0.5};
    ok.fit(3);
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.iter, 0);
}
