// The anti-cycling procedure and the ratio test, each rule on hand-made
// data: tolerances at initialisation and reset, the count of variables off
// their bounds, the step and the constraint chosen by the two passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "optim/active_set_solvers.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/types.h"
#include "zorvane/x02.h"

namespace {

constexpr double kInf = 1e20;  // bigbnd of these cases

// ---- e04mfr ----

struct AntiCycling {
    Integer n = 4, nclin = 1;
    std::vector<Integer> state{1, 2, 0, 4, 1};
    std::vector<double> bl{0.0, -1.0, 0.0, 0.0, 0.0};
    std::vector<double> bu{1.0, 1.0, 1.0, 1.0, 1.0};
    std::vector<double> base = std::vector<double>(5, 2e-6);
    std::vector<double> featol = std::vector<double>(5, -1.0);
    std::vector<double> x{1e-9, 1.0 - 1e-11, 0.5, 0.3, 0.0};
    Zor_AntiCycling ac{};
    Integer nmoved = -1;
    void call(const char *job, Integer iter, Integer numinf) {
        e04mfr(job, n, nclin, &nmoved, iter, numinf, state.data(), bl.data(), bu.data(),
               featol.data(), base.data(), x.data(), &ac);
    }
    void grow() {
        for (Integer j = 0; j < 5; ++j) featol[j] += 0.25 * base[j];
    }
};

TEST(AntiCyclingProcedure, InitialiseAndTheGrowthPerIteration) {
    AntiCycling a;
    a.ac.reset_freq = 10000;
    a.ac.zero_steps = 5;
    a.ac.opt_resets[1] = 2;
    a.call("Initialize anti-cycling variables", 3, 0);
    EXPECT_EQ(a.nmoved, 0);
    EXPECT_EQ(a.ac.tol_start, 0.5);
    EXPECT_NEAR(a.ac.tol_step, 4.9e-5, 1e-20);
    EXPECT_EQ(a.ac.zero_steps, 0);
    EXPECT_EQ(a.ac.last_reset, 0);
    EXPECT_EQ(a.ac.opt_resets[0], 0);
    EXPECT_EQ(a.ac.opt_resets[1], 0);
    for (const double f : a.featol) EXPECT_EQ(f, 1e-6);
    AntiCycling b;
    b.ac.reset_freq = 9999999;
    b.call("i", 0, 0);
    EXPECT_EQ(b.ac.tol_step, 0.0);
    b.ac.reset_freq = 9999998;
    b.call("i", 0, 0);
    EXPECT_GT(b.ac.tol_step, 0.0);
}

TEST(AntiCyclingProcedure, ResetsAtTheEndOfACycleAndAtMostTwiceAtAnOptimum) {
    AntiCycling a;
    a.ac.reset_freq = 100;
    a.call("I", 0, 0);
    // Only x1 is farther than eps^0.6 from its bound among the statuses
    // 1..3 (x2 is 1e-11 from bu, x5 a general constraint, x4 status 4).
    a.grow();
    a.call("End of cycle", 100, 0);
    EXPECT_EQ(a.nmoved, 1);
    EXPECT_EQ(a.ac.last_reset, 100);
    for (const double f : a.featol) EXPECT_EQ(f, 1e-6);
    // At an optimum: once per iteration, twice per feasibility state.
    a.grow();
    a.call("Optimal", 100, 0);  // the same iteration as the last reset
    EXPECT_EQ(a.nmoved, 0);
    EXPECT_EQ(a.featol[0], 1.5e-6);
    a.call("optimal", 101, 0);
    EXPECT_EQ(a.nmoved, 1);
    EXPECT_EQ(a.featol[0], 1e-6);
    EXPECT_EQ(a.ac.opt_resets[1], 1);
    a.grow();
    a.call("O", 102, 0);
    EXPECT_EQ(a.ac.opt_resets[1], 2);
    a.grow();
    a.call("O", 103, 0);  // a third time while feasible: nothing
    EXPECT_EQ(a.nmoved, 0);
    EXPECT_EQ(a.featol[0], 1.5e-6);
    EXPECT_EQ(a.ac.last_reset, 102);
    a.call("O", 104, 2);  // while infeasible the other count
    EXPECT_EQ(a.ac.opt_resets[0], 1);
    EXPECT_EQ(a.featol[0], 1e-6);
    // The distance threshold is eps^0.6.
    const double tolz = std::pow(x02ajc(), 0.6);
    a.x[0] = 0.9 * tolz;
    a.call("E", 200, 0);
    EXPECT_EQ(a.nmoved, 0);
    a.x[0] = 1.1 * tolz;
    a.call("E", 300, 0);
    EXPECT_EQ(a.nmoved, 1);
}

// ---- e04mfs ----

struct Ratio {
    Integer n, nclin;
    std::vector<Integer> state;
    std::vector<double> anorm, ad, ax, bl, bu, featol, base, d, x;
    double bigalf = 1e10, pnorm = 1.0;
    Zor_AntiCycling ac{};
    Zor_Boolean hitlow = -1, move = -1, onbnd = -1, unbndd = -1;
    double alfa = -1.0, alfap = -1.0;
    Integer jadd = -1;
    Ratio(std::vector<double> x_, std::vector<double> d_, std::vector<double> bl_,
          std::vector<double> bu_)
        : n(static_cast<Integer>(x_.size())), nclin(static_cast<Integer>(bl_.size() - x_.size())),
          state(bl_.size(), 0), bl(std::move(bl_)), bu(std::move(bu_)), d(std::move(d_)),
          x(std::move(x_)) {
        featol.assign(state.size(), 1e-6);
        base.assign(state.size(), 2e-6);
        ac.tol_step = 0.0;
    }
    void run(Zor_Boolean firstv = FALSE, const debug_ctl *dbg = nullptr) {
        e04mfs(firstv, n, nclin, state.data(), bigalf, kInf, pnorm, &hitlow, &move, &onbnd, &unbndd,
               &alfa, &alfap, &jadd, anorm.data(), ad.data(), ax.data(), bl.data(), bu.data(),
               featol.data(), base.data(), d.data(), x.data(), &ac, dbg);
    }
};

TEST(RatioTest, NearestBoundAndTheLargerPivotAmongTheNearlyNearest) {
    Ratio r({0.0, 0.0}, {1.0, 0.5}, {-kInf, -kInf}, {2.0, 3.0});
    r.run();
    EXPECT_EQ(r.jadd, 1);
    EXPECT_FALSE(r.hitlow);
    EXPECT_EQ(r.alfa, 2.0);
    EXPECT_EQ(r.alfap, 2.0 + 1e-6);
    EXPECT_TRUE(r.onbnd);
    EXPECT_TRUE(r.move);
    EXPECT_FALSE(r.unbndd);
    // x2 is reached a little later than x1 but within alfap, with twice
    // the pivot: it wins.
    Ratio s({0.0, 0.0}, {1.0, -2.0}, {-kInf, -2.0 - 1e-9}, {1.0, kInf});
    s.run();
    EXPECT_EQ(s.jadd, 2);
    EXPECT_TRUE(s.hitlow);
    EXPECT_EQ(s.alfa, (-2.0 - 1e-9) / -2.0);
    // Equal pivots: the first.
    Ratio t({0.0, 0.0}, {1.0, -1.0}, {-kInf, -1.0 - 1e-9}, {1.0, kInf});
    t.run();
    EXPECT_EQ(t.jadd, 1);
}

TEST(RatioTest, GeneralConstraintsScaleTheirPivotByTheRowNorm) {
    // Row 1 (norm 3) with a x = 0.5, moving up at 2 per unit step; the
    // bound x1 <= 1 + 1e-9 at 1 per step. Scaled pivots 2/4 < 1: the bound
    // wins though the row is reached within alfap too.
    Ratio r({0.0}, {1.0}, {-kInf, -kInf}, {1.0 + 1e-9, 2.5 + 1e-9});
    r.anorm = {3.0};
    r.ax = {0.5};
    r.ad = {2.0};
    r.run();
    EXPECT_EQ(r.jadd, 1);
    r.anorm = {0.5};  // scaled pivot 2/1.5 > 1: the row
    r.run();
    EXPECT_EQ(r.jadd, 2);
    EXPECT_FALSE(r.hitlow);
    EXPECT_EQ(r.alfa, (2.5 + 1e-9 - 0.5) / 2.0);
}

TEST(RatioTest, APivotOfExactlyTheThresholdIsPassedOver) {
    const double tolpiv = std::pow(x02ajc(), 0.9);
    Ratio r({0.0}, {tolpiv}, {-kInf}, {0.0});
    r.run();
    EXPECT_TRUE(r.unbndd);
    r.d[0] = 2.0 * tolpiv;
    r.run();
    EXPECT_FALSE(r.unbndd);
    EXPECT_EQ(r.jadd, 1);
    EXPECT_EQ(r.alfa, 0.0);
}

TEST(RatioTest, UnboundedSteps) {
    Ratio r({0.0, 0.0}, {1.0, -1.0}, {-kInf, -kInf}, {kInf, 5.0});
    r.bigalf = 123.0;
    r.run();
    EXPECT_TRUE(r.unbndd);
    EXPECT_EQ(r.alfa, 123.0);
    EXPECT_TRUE(r.move);
    EXPECT_FALSE(r.onbnd);
    EXPECT_EQ(r.jadd, 0);
    // A constraint in the working set does not block.
    Ratio s({0.0}, {1.0}, {-kInf}, {1.0});
    s.state = {1};
    s.run();
    EXPECT_TRUE(s.unbndd);
}

TEST(RatioTest, ViolatedConstraintsBecomingSatisfied) {
    // x1 is below its lower bound 1 and reaches it at step 1; x2 reaches its
    // upper bound at step 1 too: the violated one is chosen.
    Ratio r({0.0, 0.0}, {1.0, 1.0}, {1.0, -kInf}, {5.0, 1.0});
    r.state = {-2, 0};
    r.run();
    EXPECT_EQ(r.jadd, 1);
    EXPECT_TRUE(r.hitlow);
    EXPECT_EQ(r.alfa, 1.0);
    // Two violated ones, satisfied at steps 1 and 2: the first with firstv,
    // the last without.
    Ratio s({0.0, 0.0}, {1.0, 1.0}, {1.0, 2.0}, {100.0, 100.0});
    s.state = {-2, -2};
    s.run(TRUE);
    EXPECT_EQ(s.jadd, 1);
    EXPECT_EQ(s.alfa, 1.0);
    s.run(FALSE);
    EXPECT_EQ(s.jadd, 2);
    EXPECT_EQ(s.alfa, 2.0);
    // Equal steps: the later with firstv, the earlier without.
    Ratio t({0.0, 0.0}, {1.0, 1.0}, {1.0, 1.0}, {100.0, 100.0});
    t.state = {-2, -2};
    t.run(TRUE);
    EXPECT_EQ(t.jadd, 2);
    t.run(FALSE);
    EXPECT_EQ(t.jadd, 1);
    // A violated constraint moving away from its bounds is passed over.
    Ratio u({0.0, 0.0}, {-1.0, 1.0}, {1.0, -kInf}, {5.0, 3.0});
    u.state = {-2, 0};
    u.run();
    EXPECT_EQ(u.jadd, 2);
    // Without firstv a violated one with a pivot below 0.001 of the largest
    // is not chosen.
    Ratio v({0.0, 0.0}, {1e-4, 1.0}, {1e-4, 3.0}, {100.0, 100.0});
    v.state = {-2, -2};
    v.run(FALSE);
    EXPECT_EQ(v.jadd, 2);
    EXPECT_EQ(v.alfa, 3.0);
    // Without firstv a violated one satisfied only beyond bigalf, with
    // nothing else in the way, names no constraint: the step is unbounded.
    Ratio w({0.0}, {1.0}, {1e12}, {kInf});
    w.state = {-2};
    w.run(FALSE);
    EXPECT_TRUE(w.unbndd);
    EXPECT_EQ(w.jadd, 0);
    EXPECT_EQ(w.alfa, w.bigalf);
    w.bl = {1e9};
    w.run(FALSE);
    EXPECT_FALSE(w.unbndd);
    EXPECT_EQ(w.jadd, 1);
    EXPECT_EQ(w.alfa, 1e9);
}

TEST(RatioTest, ShortStepsMoveByTheMinimumStep) {
    // x1 sits on its lower bound, moving down: the exact step is 0.
    Ratio r({0.0, 0.5}, {-1.0, 0.1}, {0.0, -kInf}, {kInf, 9.0});
    r.ac.tol_step = 4.9e-5;
    r.ac.zero_steps = 3;
    r.run();
    EXPECT_EQ(r.jadd, 1);
    EXPECT_EQ(r.alfa, 4.9e-5 * 2e-6 / 1.0);
    EXPECT_FALSE(r.onbnd);
    EXPECT_FALSE(r.move);
    EXPECT_EQ(r.ac.zero_steps, 4);
    // With tol_step 0 the step is exact and counts as a move.
    r.ac.tol_step = 0.0;
    r.run();
    EXPECT_EQ(r.alfa, 0.0);
    EXPECT_TRUE(r.onbnd);
    EXPECT_TRUE(r.move);
    EXPECT_EQ(r.ac.zero_steps, 4);
}

using zor::test::fmt;
using zor::test::read_file;

TEST(RatioTest, Traces) {
    const zor::test::WorkInTempDir dir("zor_ratio");
    debug_ctl dbg{};
    dbg.set_trace = TRUE;
    dbg.set_levels[2] = 1;  // the tables only
    const double tiny = std::pow(x02ajc(), 0.9) / 2.0;
    Ratio r({0.0, 0.0, 0.0}, {1.0, tiny, 0.5}, {-kInf, -kInf, -kInf}, {2.0, 1.0, 3.0});
    r.state = {0, 0, 1};
    r.run(FALSE, &dbg);
    const std::string want =
        std::string("\n e04mfs entered.  Pass 1.\n") + "    j   js       featol         res            ap" +
        "            alfap          atpmxi\n" +
        fmt("%5ld %4ld %14.5e %14.5e %14.5e %15.7e %15.7e\n", 0L, 0L, 1e-6, 2.0 + 1e-6, 1.0, 2.0 + 1e-6, 0.0) +
        fmt("%5ld %4ld %14.5e %14.5e %14.5e %15.7e %15.7e\n", 1L, 0L, 1e-6, -1.0, tiny, 2.0 + 1e-6, 0.0) +
        "\n                  Pass 2.\n" + "    j   js       featol         res            ap" +
        "        jhitf     atpmxf     jhiti      alfai\n" +
        fmt("%5ld %4ld %14.5e %14.5e %14.5e %4ld %15.7e %4ld %15.7e\n", 0L, 0L, 1e-6, 2.0, 1.0, 1L, 1.0, 0L, 0.0) +
        fmt("%5ld %4ld %14.5e %14.5e %14.5e %4ld %15.7e %4ld %15.7e\n", 1L, 0L, 1e-6, -1.0, tiny, 1L, 1.0, 0L, 0.0);
    EXPECT_EQ(read_file("ZorDebug_file"), want);
    std::remove("ZorDebug_file");
    dbg.set_levels[2] = 0;
    dbg.set_levels[0] = 1;
    Ratio u({0.0}, {1.0}, {-kInf}, {kInf});
    u.bigalf = 5.0;
    u.run(FALSE, &dbg);
    EXPECT_EQ(read_file("ZorDebug_file"),
              "\n e04mfs\n   Unbounded step.\n" + fmt("jhit = %1ld   alfa = %15.4e\n", 0L, 5.0));
}

}  // namespace
