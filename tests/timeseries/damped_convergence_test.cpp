// The estimator's stopping rule from heavily damped starts: a step counts
// as converged only when the criterion fell by less than gamma AND the
// damping alpha has come below 1. With alpha 100 at the start the first
// accepted steps are tiny (the damping holds them back), so their small
// relative decrease must not stop the iteration: the run goes on to the
// least-squares solution (scipy, tests/data/g13_convergence_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/capture.h"
#include "support/reference_table.h"
#include "zorvane/g13.h"

namespace {

using Vec = std::vector<double>;

struct Fit {
    Integer n = 0, p = 0, q = 0;
    Vec start, x, want;
    double want_s = 0;
};

Fit reference() {
    Fit f;
    for (const auto &row : zor::test::read_reference_table("g13_convergence_reference.txt")) {
        std::size_t at = 2;
        f.n = static_cast<Integer>(row.integer(at++));
        f.p = static_cast<Integer>(row.integer(at++));
        f.q = static_cast<Integer>(row.integer(at++));
        const long npara = row.integer(at++);
        for (long i = 0; i < npara; ++i) f.start.push_back(row.real(at++));
        for (Integer t = 0; t < f.n; ++t) f.x.push_back(row.real(at++));
        f.want_s = row.real(at++);
        for (long i = 0; i < npara; ++i) f.want.push_back(row.real(at++));
    }
    return f;
}

}  // namespace

TEST(DampedConvergence, LargeStartingDampingDoesNotStopTheIterationEarly) {
    const Fit f = reference();
    ASSERT_EQ(f.n, 120);
    const Zor_ArimaOrder ar{f.p, 0, f.q, 0, 0, 0, 0};
    struct Row {
        double alpha, gamma;
        Integer iterations;  // the pinned count of accepted steps
        double tol_s, tol_para;
    };
    // The damping falls by beta = 10 per accepted step, so from alpha 100
    // the step taken under alpha < 1 is the third; the counts are those of
    // the method with these settings. gamma 0.1 stops on the flat ridge of
    // phi against theta, a few hundredths from the minimum; gamma 0.01 at
    // it.
    const Row rows[] = {{100.0, 0.1, 4, 5e-3, 0.08},
                        {1000.0, 0.1, 5, 5e-3, 0.08},
                        {100.0, 0.01, 5, 1e-5, 2e-3},
                        {0.01, 0.1, 2, 5e-3, 0.08}};
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "alpha " << row.alpha << " gamma " << row.gamma);
        Zor_G13_Options o;
        g13bxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.criteria = Zor_LeastSquares;
        o.max_iter = 50;
        o.alpha = row.alpha;
        o.gamma = row.gamma;
        Vec para = f.start, sd(para.size());
        double rss = 0, objf = 0, df = 0;
        zor::test::Recorder rec;
        g13bec(&ar, 1, nullptr, para.data(), static_cast<Integer>(para.size()), f.n, f.x.data(), 1, sd.data(), &rss,
               &objf, &df, &o, rec.fail());
        const Integer iter = o.iter;
        g13xzc(&o);
        ASSERT_EQ(rec.record().code, ZE_NOERROR) << rec.record().message;
        EXPECT_EQ(iter, row.iterations);
        EXPECT_NEAR(rss, f.want_s, row.tol_s * f.want_s);
        EXPECT_GE(rss, f.want_s * (1.0 - 1e-9)) << "below the least-squares minimum";
        for (std::size_t i = 0; i < para.size(); ++i) EXPECT_NEAR(para[i], f.want[i], row.tol_para) << i;
    }
}
