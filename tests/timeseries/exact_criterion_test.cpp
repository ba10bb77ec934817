// The exact criterion (Zor_Exact) against an independent evaluation
// (tests/data/g13_exact_criterion_reference.py): objf = S (A / D)^(1/n) at
// fixed points, its minimum reached by the estimator, and how it stands to
// the exact Gaussian likelihood: the same for moving-average models, and
// for an autoregression larger by the unweighted start of the series.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/reference_table.h"
#include "zorvane/g13.h"

namespace {

using Vec = std::vector<double>;

struct Row {
    std::string kind, name;
    Integer p = 0, q = 0, n = 0;
    Vec para, x, want;  // point: para = phi, theta, c; fit: para = start, want = minimum
    double doc = 0, exact = 0;
};

std::vector<Row> rows() {
    std::vector<Row> out;
    for (const auto &r : zor::test::read_reference_table("g13_exact_criterion_reference.txt")) {
        Row w;
        std::size_t at = 0;
        w.kind = r.text(at++);
        w.name = r.text(at++);
        w.p = static_cast<Integer>(r.integer(at++));
        w.q = static_cast<Integer>(r.integer(at++));
        w.n = static_cast<Integer>(r.integer(at++));
        const Integer npara = w.p + w.q + 1;
        for (Integer i = 0; i < npara; ++i) w.para.push_back(r.real(at++));
        if (w.kind == "point") {
            w.doc = r.real(at++);
            w.exact = r.real(at++);
        }
        for (Integer t = 0; t < w.n; ++t) w.x.push_back(r.real(at++));
        if (w.kind == "fit")
            for (Integer i = 0; i < npara; ++i) w.want.push_back(r.real(at++));
        out.push_back(w);
    }
    return out;
}

struct Result {
    Integer code = -1;
    Vec para;
    double rss = 0, objf = 0;
};

// max_iter 0 with the constant held: the criterion at the given point, the
// pre-sample values solved.
Result run(const Row &w, bool fit) {
    const Zor_ArimaOrder ar{w.p, 0, w.q, 0, 0, 0, 0};
    Zor_G13_Options o;
    g13bxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.criteria = Zor_Exact;
    o.max_iter = fit ? 200 : 0;
    o.cfixed = fit ? FALSE : TRUE;
    if (fit) o.gamma = 0.0;
    Result r;
    r.para = w.para;
    Vec sd(r.para.size());
    double df = 0;
    zor::test::Recorder rec;
    g13bec(&ar, 1, nullptr, r.para.data(), static_cast<Integer>(r.para.size()), w.n, w.x.data(), 1, sd.data(), &r.rss,
           &r.objf, &df, &o, rec.fail());
    r.code = rec.record().code;
    g13xzc(&o);
    return r;
}

}  // namespace

TEST(ExactCriterion, ValueAtAPointMatchesTheIndependentEvaluation) {
    int points = 0;
    for (const Row &w : rows()) {
        if (w.kind != "point") continue;
        ++points;
        SCOPED_TRACE(w.name);
        const Result r = run(w, false);
        ASSERT_EQ(r.code, ZE_NOERROR);
        EXPECT_NEAR(r.objf, w.doc, 1e-11 * w.doc);
        if (w.p == 0) {
            // Pure moving average: the exact Gaussian criterion S* |Omega|^(1/n).
            EXPECT_NEAR(r.objf, w.exact, 1e-9 * w.exact);
        } else {
            EXPECT_GT(r.objf, w.exact * (1.0 + 1e-6));
        }
        if (w.p == 1 && w.q == 0) {
            // AR(1): S holds (x1 - c)^2 where the exact form holds
            // (1 - phi^2)(x1 - c)^2, and D = 1 - phi^2.
            const double phi = w.para[0], c = w.para[1], w1 = w.x[0] - c;
            const double extra = phi * phi * w1 * w1 * std::pow(1.0 - phi * phi, -1.0 / w.n);
            EXPECT_NEAR(r.objf - extra, w.exact, 1e-9 * w.exact);
        }
    }
    EXPECT_EQ(points, 10);
}

TEST(ExactCriterion, EstimatesAreTheMinimumOfTheCriterion) {
    int fits = 0;
    for (const Row &w : rows()) {
        if (w.kind != "fit") continue;
        ++fits;
        SCOPED_TRACE(w.name);
        const Result r = run(w, true);
        ASSERT_EQ(r.code, ZE_NOERROR);
        for (std::size_t i = 0; i < w.want.size(); ++i) EXPECT_NEAR(r.para[i], w.want[i], 2e-5) << i;
    }
    EXPECT_EQ(fits, 5);
}
