// Nonlinear systems by the hybrid method: the two drivers and their cores.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hybrid_problems.h"
#include "support/capture.h"
#include "zorvane/c05.h"

using zor::test::AllocationFailure;
using zor::test::BoxCapture;
using zor::test::Recorder;

namespace {

// Fills fvec before a run. NaN compares unequal to everything, itself included, so a later
// EXPECT_EQ(f, fvec) fails if the solver leaves even one element unwritten.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The squares are summed without scaling, so elements beyond about 1e154 overflow to infinity. A
// NaN element makes the result NaN, which fails every EXPECT_LE or EXPECT_LT bound placed on it.
double norm2(const std::vector<double> &v) {
    double s = 0.0;
    for (double e : v) s += e * e;
    return std::sqrt(s);
}

// The problem being solved and what the solver asked of it.
struct Session {
    // Not owned. The tests point it at an entry of problems() or at a function-local static, both
    // of which outlive the solver call.
    const c05test::Problem *p = nullptr;
    int value_calls = 0;    // userflag 1 or 2 on the four-argument form; 1 on the six
    int jac_calls = 0;      // userflag 2 on the six-argument form
    int monitor_calls = 0;  // userflag 0
    // The userflag each call arrived with, stored before the stop logic can overwrite it. Its size
    // doubles as the 1-based number of the current call, which is what stop_at is compared with.
    std::vector<Integer> flags;
    // Stop: at call number stop_at (counting every call), set userflag to stop_flag.
    int stop_at = -1;
    Integer stop_flag = 0;
    // Matrix pointer of the latest six-argument call. Comparing it with the caller's own array
    // shows that the solver works in that array directly and not in a copy.
    const double *fjac_seen = nullptr;
    bool fjac_changed_on_values = false;
    std::vector<std::vector<double>> points;  // x at every call
};
// The callbacks have no context argument, so everything they need and record goes through this one
// object. A test calls start(), sets stop_at and stop_flag if it wants a stop, runs the solver,
// then reads the counts. Two solver runs can't overlap, and a second run without a new start()
// adds to the first one's counts.
Session g;

// Logs the call before acting on it. A monitoring call (userflag 0) leaves fvec alone; any other
// value evaluates f, so displaced points of a difference Jacobian count as value calls too.
void fun4(Integer n, const double x[], double fvec[], Integer *userflag) {
    g.flags.push_back(*userflag);
    g.points.emplace_back(x, x + n);
    if (*userflag == 0) {
        ++g.monitor_calls;
    } else {
        ++g.value_calls;
        g.p->eval(n, x, fvec, nullptr, 0);
    }
    // Tested last, so even the stopping call has delivered its values. The size is at least 1
    // here, which is why the default stop_at of -1 never matches.
    if (static_cast<int>(g.flags.size()) == g.stop_at) *userflag = g.stop_flag;
}

// Passes null for the part that was not asked for: userflag 2 fills only fjac and 1 only fvec.
// Neither array is written on a monitoring call.
void fun6(Integer n, const double x[], double fvec[], double fjac[], Integer tdfjac,
          Integer *userflag) {
    g.flags.push_back(*userflag);
    g.points.emplace_back(x, x + n);
    g.fjac_seen = fjac;
    if (*userflag == 2) {
        ++g.jac_calls;
        g.p->eval(n, x, nullptr, fjac, tdfjac);
    } else if (*userflag == 1) {
        ++g.value_calls;
        g.p->eval(n, x, fvec, nullptr, 0);
    } else {
        ++g.monitor_calls;
    }
    if (static_cast<int>(g.flags.size()) == g.stop_at) *userflag = g.stop_flag;
}

// Replaces the whole session, stop request included, so stop_at and stop_flag have to be set after
// this call. Only the address of p is kept.
void start(const c05test::Problem &p) {
    g = Session();
    g.p = &p;
}

struct Reference {
    // An ier of 1 marks a reference run that converged. The tests choose between strict and loose
    // checks on this value.
    int ier, nfev;
    double fnorm;
    std::vector<double> x;
};

// Each line holds name, n, ier, nfev, fnorm and then n solution components, separated by blanks:
// "a 2 1 19 0 1 1" gives ier 1, nfev 19, fnorm 0 and x = {1, 1}. A file that can't be opened
// yields an empty map, not an error, so callers have to check the size or use at().
std::map<std::string, Reference> load_reference() {
    std::map<std::string, Reference> out;
    std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/c05_hybrid_reference.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string name;
        int n;
        Reference r;
        s >> name >> n >> r.ier >> r.nfev >> r.fnorm;
        // The vector must have its n elements before the loop below, which reads exactly as many
        // numbers as there are elements.
        r.x.resize(n);
        for (double &v : r.x) s >> v;
        out[name] = r;
    }
    return out;
}

// 0x1.004p-53 is 2^-53 times (1 + 1/1024), about 1.111e-16, so the tolerance is about 1.054e-8.
const double kXtol = std::sqrt(0x1.004p-53);

TEST(HybridSolver, DifferenceJacobianSolvesTheStandardSystems) {
    const auto ref = load_reference();
    // Also catches a missing reference file, which would otherwise only show as an exception from
    // ref.at().
    ASSERT_EQ(ref.size(), c05test::problems().size());
    for (const auto &p : c05test::problems()) {
        SCOPED_TRACE(p.name);
        const Reference &r = ref.at(p.name);
        start(p);
        std::vector<double> x = p.x0, fvec(p.n, kNaN);
        Recorder rec;
        c05nbc(p.n, x.data(), fvec.data(), fun4, kXtol, rec.fail());
        // fvec holds f at the returned x.
        std::vector<double> f(p.n);
        p.eval(p.n, x.data(), f.data(), nullptr, 0);
        EXPECT_EQ(f, fvec);
        EXPECT_EQ(g.monitor_calls, 0);
        // The limit can be passed by the calls of one difference Jacobian, which takes at most n
        // of them. For n = 2 the bound is 200 * 3 + 2 = 602.
        EXPECT_LE(g.value_calls, 200 * (p.n + 1) + p.n);
        // The fail record is reported exactly once per solver call, also when the call succeeds
        // with code 0.
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].routine, "c05nbc");
        if (r.ier == 1) {
            // The reference run converged: so does this one, to the same
            // solution, with a similar number of evaluations.
            EXPECT_EQ(rec.record().code, 0);
            // The floor of 1e-8 matters when the reference residual is zero or nearly so, because
            // 100 times such a number would demand more than rounding allows.
            EXPECT_LE(norm2(fvec), std::max(1e-8, 100 * r.fnorm));
            // The tolerance is absolute for small components and relative for large ones: near 0
            // it is 1e-6, at 99 it is 1e-4.
            for (int j = 0; j < p.n; ++j) EXPECT_NEAR(x[j], r.x[j], 1e-6 * (1 + std::fabs(r.x[j])));
            // The window is wide because two correct implementations may differ by some steps. A
            // reference count of 21 allows 10 to 52 calls, the lower end coming from integer
            // division.
            EXPECT_LE(g.value_calls, 2 * r.nfev + 10);
            EXPECT_GE(g.value_calls, r.nfev / 2);
        } else {
            // Slow progress at a singular solution or a local minimum of |f|.
            EXPECT_TRUE(rec.record().code == 0 || rec.record().code == ZE_NO_IMPROVEMENT)
                << rec.record().code;
            // The factor is 2 here, not 100, since the residual may be far from zero at a local
            // minimum and a factor of 100 would then check very little.
            EXPECT_LE(norm2(fvec), std::max(1e-8, 2 * r.fnorm));
        }
        // The solution list is empty for problems that state none. A run that ended for slow
        // progress is not held to the known solution either.
        if (!p.solution.empty() && rec.record().code == 0) {
            for (int j = 0; j < p.n; ++j) EXPECT_NEAR(x[j], p.solution[j], 1e-6);
        }
    }
}

TEST(HybridSolver, CallerJacobianSolvesTheStandardSystems) {
    const auto ref = load_reference();
    for (const auto &p : c05test::problems()) {
        SCOPED_TRACE(p.name);
        const Reference &r = ref.at(p.name);
        start(p);
        // Rows are two elements longer than n, which leaves guard elements after each row that a
        // wrong stride or column count would overwrite.
        const Integer td = p.n + 2;
        std::vector<double> x = p.x0, fvec(p.n, kNaN), fjac(p.n * td, 7.0);
        Recorder rec;
        c05pbc(p.n, x.data(), fvec.data(), fjac.data(), td, fun6, kXtol, rec.fail());
        std::vector<double> f(p.n);
        p.eval(p.n, x.data(), f.data(), nullptr, 0);
        EXPECT_EQ(f, fvec);
        EXPECT_EQ(g.fjac_seen, fjac.data());
        // No extra n as in the difference form: calls for the Jacobian arrive with userflag 2 and
        // are counted in jac_calls.
        EXPECT_LE(g.value_calls, 100 * (p.n + 1));
        // The two elements past each row are never touched; the n by n part is orthogonal.
        for (int i = 0; i < p.n; ++i) {
            EXPECT_EQ(fjac[i * td + p.n], 7.0);
            EXPECT_EQ(fjac[i * td + p.n + 1], 7.0);
            for (int k = 0; k < p.n; ++k) {
                double s = 0.0;
                // Dot product of columns i and k, so the loops check that Q transposed times Q is
                // the identity. On return fjac holds this orthogonal factor and no longer the
                // Jacobian that fun6 wrote. With n = 2 and td = 4, columns 0 and 1 give fjac[0] *
                // fjac[1] + fjac[4] * fjac[5].
                for (int j = 0; j < p.n; ++j) s += fjac[j * td + i] * fjac[j * td + k];
                EXPECT_NEAR(s, i == k ? 1.0 : 0.0, 1e-12);
            }
        }
        if (r.ier == 1) {
            EXPECT_EQ(rec.record().code, 0);
            EXPECT_LE(norm2(fvec), std::max(1e-8, 100 * r.fnorm));
            for (int j = 0; j < p.n; ++j) EXPECT_NEAR(x[j], r.x[j], 1e-6 * (1 + std::fabs(r.x[j])));
        } else {
            EXPECT_TRUE(rec.record().code == 0 || rec.record().code == ZE_NO_IMPROVEMENT);
            EXPECT_LE(norm2(fvec), std::max(1e-8, 2 * r.fnorm));
        }
    }
}

// The caller's-Jacobian tests rest on the derivatives in the problem table. A mistake there is
// reported here by problem name instead of surfacing as odd evaluation counts elsewhere.
TEST(HybridSolver, TheTestJacobiansAgreeWithTheirValues) {
    for (const auto &p : c05test::problems()) {
        SCOPED_TRACE(p.name);
        start(p);
        std::vector<double> x = p.x0, fvec(p.n), fjac(p.n * p.n);
        for (double &v : x) v += 0.01;  // away from symmetric points
        Recorder rec;
        c05zbc(p.n, x.data(), fvec.data(), fjac.data(), p.n, fun6, rec.fail());
        EXPECT_EQ(rec.record().code, 0);
    }
}

TEST(HybridSolver, OneUnknown) {
    static const c05test::Problem cube{"cube",
                                       1,
                                       [](int, const double *x, double *f, double *j, int) {
                                           // Each output is optional because the callbacks ask for
                                           // one part at a time. At the start x = 5 the value is
                                           // 117 and the derivative 75, so a full Newton step goes
                                           // to 5 - 117/75 = 3.44.
                                           if (f) f[0] = x[0] * x[0] * x[0] - 8.0;
                                           if (j) j[0] = 3.0 * x[0] * x[0];
                                       },
                                       {5.0},
                                       {2.0}};
    start(cube);
    double x = 5.0, fv;
    Recorder rec;
    c05nbc(1, &x, &fv, fun4, 1e-12, rec.fail());
    EXPECT_EQ(rec.record().code, 0);
    EXPECT_NEAR(x, 2.0, 1e-11);
    // Both the session and x are reset, since the first solve left x at the root and its calls in
    // the log.
    start(cube);
    x = 5.0;
    double fj;
    c05pbc(1, &x, &fv, &fj, 1, fun6, 1e-12, rec.fail());
    EXPECT_EQ(rec.record().code, 0);
    EXPECT_NEAR(x, 2.0, 1e-11);
    EXPECT_EQ(std::fabs(fj), 1.0);  // Q of a 1 by 1 matrix
}

TEST(HybridSolver, StartingAtAZeroTakesOneJacobianAndOneTrialStep) {
    const auto &p = c05test::problems()[0];  // Rosenbrock, zero at (1, 1)
    start(p);
    std::vector<double> x = {1.0, 1.0}, fvec(2);
    Recorder rec;
    c05nbc(2, x.data(), fvec.data(), fun4, 1e-10, rec.fail());
    EXPECT_EQ(rec.record().code, 0);
    // One value at the start, one displaced point for each of the two columns, then the trial
    // step. The residual is zero, so that step has zero length and ends the run.
    EXPECT_EQ(g.flags, (std::vector<Integer>{1, 2, 2, 1}));
    // Exact equality also shows that each component displaced for a difference is put back to its
    // saved value, without a rounding error from adding and subtracting.
    EXPECT_EQ(x, (std::vector<double>{1.0, 1.0}));
    start(p);
    std::vector<double> fjac(4);
    c05pbc(2, x.data(), fvec.data(), fjac.data(), 2, fun6, 1e-10, rec.fail());
    EXPECT_EQ(rec.record().code, 0);
    // The whole matrix comes from a single call with userflag 2, so the log is one entry shorter
    // than in the difference form.
    EXPECT_EQ(g.flags, (std::vector<Integer>{1, 2, 1}));
}

TEST(HybridSolver, EndConditions) {
    // Lives for the whole test so that it covers every solver call. The last line expects it to
    // have collected nothing, because errors go through the fail record that is passed in.
    BoxCapture boxes;
    const auto &rosen = c05test::problems()[0];
    // xtol = 0: success needs a zero residual (reached on Rosenbrock) or a
    // zero step; otherwise the radius reaches the precision limit.
    {
        start(rosen);
        std::vector<double> x = rosen.x0, fvec(2);
        Recorder rec;
        c05nbc(2, x.data(), fvec.data(), fun4, 0.0, rec.fail());
        EXPECT_EQ(rec.record().code, 0);
        EXPECT_EQ(fvec, (std::vector<double>{0.0, 0.0}));
        const auto &hv = c05test::problems()[4];  // helical valley
        start(hv);
        x = hv.x0;
        // This problem has three unknowns, so fvec has to grow from two elements before its
        // pointer is passed on.
        fvec.assign(3, 0.0);
        c05nbc(3, x.data(), fvec.data(), fun4, 0.0, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_XTOL_TOO_SMALL);
        // The recorder is shared with the run before, so the newest entry is the one to look at.
        EXPECT_EQ(rec.calls().back().text,
                  "ZE_XTOL_TOO_SMALL:\n  No further improvement in the solution is possible.\n"
                  "  xtol is too small: xtol = 0.00000e+00");
        EXPECT_NEAR(x[0], 1.0, 1e-12);
        EXPECT_LT(norm2(fvec), 1e-12);
    }
    // No real solution: x^2 + 1 = 0 stalls at x = 0.
    static const c05test::Problem none{"none",
                                       1,
                                       [](int, const double *x, double *f, double *j, int) {
                                           // |f| has its minimum of 1 at x = 0, where the
                                           // derivative 2x vanishes. From x = 3 a Newton step goes
                                           // to 3 - 10/6 = 1.33, and later steps can't bring the
                                           // residual below 1.
                                           if (f) f[0] = x[0] * x[0] + 1.0;
                                           if (j) j[0] = 2.0 * x[0];
                                       },
                                       {3.0},
                                       {}};
    for (int driver = 0; driver < 2; ++driver) {
        start(none);
        double x = 3.0, fv, fj;
        Recorder rec;
        if (driver == 0)
            c05nbc(1, &x, &fv, fun4, 1e-10, rec.fail());
        else
            c05pbc(1, &x, &fv, &fj, 1, fun6, 1e-10, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.record().code, ZE_NO_IMPROVEMENT);
        EXPECT_EQ(rec.calls()[0].text,
                  "ZE_NO_IMPROVEMENT:\n  The iteration is not making good progress.\n"
                  "  Consider restarting the calculation from a different starting point.");
        // The tolerance is loose because f is flat there: moving x from 0 to 1e-3 changes f by
        // only 1e-6.
        EXPECT_NEAR(x, 0.0, 1e-3);
        // Exact equality holds because this is the same expression as in the problem, evaluated at
        // the returned x. It fails if x and fv come from different iterates.
        EXPECT_EQ(fv, x * x + 1.0);
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(HybridSolver, EvaluationLimit) {
    // Powell's badly scaled system needs more than 100(n+1) = 300 value calls
    // of the caller's-Jacobian form from a far start.
    static const c05test::Problem far{"far", 2, c05test::powell_badly_scaled, {0.0, 1.0}, {}};
    // With the core the limit is set freely; the count can pass it by at most one Jacobian.
    for (Integer limit : {3, 5, 10, 17}) {
        start(far);
        // r holds a packed triangle of n(n+1)/2 = 3 elements, and w is cut into four work vectors
        // of n = 2 elements each.
        std::vector<double> x = far.x0, fvec(2), fjac(4), r(3), qtf(2), w(8), xs = {1.0, 1.0};
        // Start values that no run returns, so the checks below can't pass on variables the core
        // never wrote.
        Integer status = 99, nf = -1;
        c05ncs(fun4, 2, x.data(), fvec.data(), kXtol, limit, 1, 1, 0.0, xs.data(), 2, 100.0, 0,
               &status, &nf, fjac.data(), 2, r.data(), qtf.data(), w.data(), w.data() + 2,
               w.data() + 4, w.data() + 6);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(nf, g.value_calls);
        EXPECT_GE(nf, limit);
        // With limit 3, the starting value, two Jacobian columns and the first trial already make
        // 4 calls. The count is compared with the limit between steps, not inside a Jacobian.
        EXPECT_LE(nf, limit + 2);
        // x and fvec are the last accepted iterate and its values.
        std::vector<double> f(2);
        far.eval(2, x.data(), f.data(), nullptr, 0);
        EXPECT_EQ(f, fvec);
    }
    for (Integer limit : {2, 6}) {
        start(far);
        std::vector<double> x = far.x0, fvec(2), fjac(4), r(3), qtf(2), w(8), xs = {1.0, 1.0};
        Integer status = 99, nf = -1, nj = -1;
        c05pcz(fun6, 2, x.data(), fvec.data(), fjac.data(), 2, kXtol, limit, xs.data(), 2, 100.0, 0,
               &status, &nf, &nj, r.data(), qtf.data(), w.data(), w.data() + 2, w.data() + 4,
               w.data() + 6);
        EXPECT_EQ(status, 2);
        // Jacobian calls are counted apart in nj, so nothing carries the count past the limit.
        // With limit 2 the run is the starting value and one trial.
        EXPECT_EQ(nf, limit);  // one value call per trial step
        EXPECT_EQ(nf, g.value_calls);
        EXPECT_EQ(nj, g.jac_calls);
    }
}

TEST(HybridSolver, DriverReportsTheEvaluationLimit) {
    // 1/(1 + x^2) = 0 has no solution: every step makes good progress
    // towards infinity and the iteration runs into the limit.
    static const c05test::Problem fading{"fading",
                                         2,
                                         [](int n, const double *x, double *f, double *j, int td) {
                                             for (int i = 0; i < n; ++i) {
                                                 const double d = 1.0 + x[i] * x[i];
                                                 if (f) f[i] = 1.0 / d;
                                                 if (j) {
                                                     // Row i, column i. The line after it clears the
                                                     // other column of the row, 1 - i, which covers the
                                                     // matrix only because n is 2.
                                                     j[i * td + i] = -2.0 * x[i] / (d * d);
                                                     j[i * td + 1 - i] = 0.0;
                                                 }
                                             }
                                         },
                                         {1.0, 1.0},
                                         {}};
    for (int driver = 0; driver < 2; ++driver) {
        start(fading);
        std::vector<double> x = fading.x0, fvec(2), fjac(4);
        Recorder rec;
        if (driver == 0)
            c05nbc(2, x.data(), fvec.data(), fun4, 1e-10, rec.fail());
        else
            c05pbc(2, x.data(), fvec.data(), fjac.data(), 2, fun6, 1e-10, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.record().code, ZE_TOO_MANY_FUNC_EVAL);
        EXPECT_EQ(rec.calls()[0].text,
                  std::string("ZE_TOO_MANY_FUNC_EVAL:\n  There have been at least ") +
                      (driver == 0 ? "200*(n+1)" : "100*(n+1)") +
                      " calls of the function f.\n"
                      "  Consider restarting the calculation from the final point held in x.");
        // With n = 2 the limits are 200 * 3 = 600 and 100 * 3 = 300. This run lands on them
        // exactly, with no Jacobian in progress to push the count further.
        EXPECT_EQ(g.value_calls, driver == 0 ? 600 : 300);
        // A Newton step takes x to x + (1 + x^2)/(2x), from 1 to 2 and then by a factor of about
        // 1.5 each time, so x keeps growing until the limit ends the run.
        EXPECT_GT(x[0], 1e20);
        std::vector<double> f(2);
        fading.eval(2, x.data(), f.data(), nullptr, 0);
        EXPECT_EQ(f, fvec);
    }
}

TEST(HybridCore, LaterEndConditionsOverrideTheEvaluationLimit) {
    // x^2 + 1 = 0 stalls at x = 0 and ends for slow progress; with the
    // evaluation limit set to the count reached then, both conditions hold
    // after the same step and the slow progress is what is reported.
    static const c05test::Problem none{"none",
                                       1,
                                       [](int, const double *x, double *f, double *j, int) {
                                           if (f) f[0] = x[0] * x[0] + 1.0;
                                           if (j) j[0] = 2.0 * x[0];
                                       },
                                       {3.0},
                                       {}};
    // Runs the core afresh with a given limit and returns its status, with the evaluation count in
    // nf. One unknown needs a band of 0 below and 0 above, and one element for each work vector.
    auto run = [](Integer limit, Integer *nf) {
        start(none);
        double x = 3.0, fvec, fjac, r, qtf, w[4], xs = 1.0;
        Integer status = 0;
        c05ncs(fun4, 1, &x, &fvec, kXtol, limit, 0, 0, 0.0, &xs, 2, 100.0, 0, &status, nf, &fjac, 1,
               &r, &qtf, w, w + 1, w + 2, w + 3);
        return status;
    };
    Integer nf = 0;
    // The limit is far out of reach, so nf becomes the count at which slow progress ends the run
    // by itself.
    const Integer slow = run(10000, &nf);
    ASSERT_TRUE(slow == 4 || slow == 5) << slow;
    Integer nf2 = 0;
    // With the limit equal to that count both conditions hold at once, and the status must still
    // be the slow-progress one, not 2.
    EXPECT_EQ(run(nf, &nf2), slow);
    EXPECT_EQ(nf2, nf);
    // One evaluation fewer stops the run before slow progress is established, so the limit is what
    // gets reported.
    EXPECT_EQ(run(nf - 1, &nf2), 2);
}

TEST(HybridSolver, UserStop) {
    const auto &p = c05test::problems()[0];  // Rosenbrock
    struct Case {
        int stop_at;  // number of the call that sets the flag
        // The names follow the call order of this two-unknown system: call 1 evaluates the start,
        // calls 2 and 3 the displaced columns, call 4 the first trial point.
        const char *where;
    } cases[] = {{1, "first"},
                 {2, "jacobian column 0"},
                 {3, "jacobian column 1"},
                 {4, "first trial"},
                 {9, "later"}};
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.where);
        start(p);
        g.stop_at = cs.stop_at;
        // A negative flag ends the run, and its value must come back unchanged in errnum and in
        // the message.
        g.stop_flag = -7;
        std::vector<double> x = p.x0, fvec = {kNaN, kNaN};
        Recorder rec;
        c05nbc(2, x.data(), fvec.data(), fun4, kXtol, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.record().code, ZE_USER_STOP);
        EXPECT_EQ(rec.record().errnum, -7);
        EXPECT_EQ(rec.calls()[0].text,
                  "ZE_USER_STOP:\n  User requested termination, user flag value = -7");
        // The stopping call is the last one: nothing is evaluated after it.
        EXPECT_EQ(static_cast<int>(g.flags.size()), cs.stop_at);
        const Integer flag = g.flags.back();  // what the stopping call was asked for
        // Decided from the recorded flag and not from stop_at, because call 9 may fall in a
        // Jacobian or in a trial step.
        if (flag == 2) {
            // The component displaced for the stopping call stays displaced.
            EXPECT_EQ(x, g.points.back());
            int moved = 0;
            for (int j = 0; j < 2; ++j) {
                // points[0] is the starting point. Comparing with it is meaningful only up to call
                // 3, since later Jacobians are taken at an iterate that has already moved.
                if (x[j] != g.points[0][j] && cs.stop_at <= 3) ++moved;
            }
            if (cs.stop_at <= 3) {
                // One component, also for call 3: column 0 was restored before column 1 was
                // displaced.
                EXPECT_EQ(moved, 1);
            }
        } else if (cs.stop_at > 1) {
            // The last accepted iterate and its values.
            std::vector<double> f(2);
            p.eval(2, x.data(), f.data(), nullptr, 0);
            EXPECT_EQ(f, fvec);
            // The stop came during the first trial, so that point is discarded and x is still the
            // start.
            if (cs.stop_at == 4) {
                EXPECT_EQ(x, p.x0);
            }
        } else {
            EXPECT_EQ(x, p.x0);  // fvec is as the function left it
        }
    }
    // The caller's-Jacobian form: stop in the Jacobian call.
    start(p);
    // Call 2 is the whole Jacobian in this form. No component is displaced for it, so x must equal
    // the start exactly.
    g.stop_at = 2;
    g.stop_flag = -3;
    std::vector<double> x = p.x0, fvec(2), fjac(4);
    Recorder rec;
    c05pbc(2, x.data(), fvec.data(), fjac.data(), 2, fun6, kXtol, rec.fail());
    EXPECT_EQ(rec.record().code, ZE_USER_STOP);
    EXPECT_EQ(rec.record().errnum, -3);
    EXPECT_EQ(x, p.x0);
}

TEST(HybridSolver, ArgumentErrorsAndAllocation) {
    BoxCapture boxes;
    const auto &p = c05test::problems()[0];
    // td is used only when driver is 1. The row with td = 1 and xtol = -1 breaks two rules at once
    // and fixes the order: tdfjac is reported before xtol.
    struct Case {
        int driver;
        Integer n, td;
        double xtol;
        Integer code;
        const char *text;
    } cases[] = {
        {0, 0, 0, 1e-8, ZE_INT_ARG_LE,
         "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 0: n = 0."},
        {1, -2, 0, 1e-8, ZE_INT_ARG_LE,
         "ZE_INT_ARG_LE:\n  On entry, n must not be less than or equal to 0: n = -2."},
        {0, 2, 0, -1.0, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, xtol must not be less than 0.0: xtol = -1."},
        {1, 2, 1, -1.0, ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry tdfjac =  1 while n =  2.\n  These parameters must satisfy "
         "tdfjac >= n"},
        {1, 2, 2, -0.5, ZE_REAL_ARG_LT,
         "ZE_REAL_ARG_LT:\n  On entry, xtol must not be less than 0.0: xtol = -0.5."},
    };
    for (const auto &cs : cases) {
        start(p);
        Recorder rec;
        // A leftover value, to show that an argument error resets errnum to 0 and does not leave
        // the old number in place.
        rec.record().errnum = 4;
        // Null arrays are passed on purpose: the arguments have to be rejected before any array is
        // read or written.
        if (cs.driver == 0)
            c05nbc(cs.n, nullptr, nullptr, fun4, cs.xtol, rec.fail());
        else
            c05pbc(cs.n, nullptr, nullptr, nullptr, cs.td, fun6, cs.xtol, rec.fail());
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, cs.code);
        EXPECT_EQ(rec.calls()[0].text, cs.text);
        EXPECT_EQ(rec.calls()[0].routine, cs.driver == 0 ? "c05nbc" : "c05pbc");
        EXPECT_EQ(rec.record().errnum, 0);
        EXPECT_TRUE(g.flags.empty());
    }
    for (int driver = 0; driver < 2; ++driver) {
        start(p);
        std::vector<double> x = p.x0, fvec = {5.0, 6.0}, fjac(4, 8.0);
        Recorder rec;
        {
            // The vectors above are built before this object exists, and its scope closes before
            // the checks, so only allocations made during the solver call can be hit.
            AllocationFailure fail_first(1);
            if (driver == 0)
                c05nbc(2, x.data(), fvec.data(), fun4, kXtol, rec.fail());
            else
                c05pbc(2, x.data(), fvec.data(), fjac.data(), 2, fun6, kXtol, rec.fail());
        }
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].code, ZE_ALLOC_FAIL);
        EXPECT_EQ(rec.calls()[0].text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
        // Memory is obtained before the first evaluation, so a failure leaves x and fvec as the
        // caller set them.
        EXPECT_TRUE(g.flags.empty());
        EXPECT_EQ(x, p.x0);
        EXPECT_EQ(fvec, (std::vector<double>{5.0, 6.0}));
    }
    // xtol = 0 is accepted.
    start(p);
    std::vector<double> x = p.x0, fvec(2);
    Recorder rec;
    c05nbc(2, x.data(), fvec.data(), fun4, 0.0, rec.fail());
    EXPECT_NE(rec.record().code, ZE_REAL_ARG_LT);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(HybridCore, ScaleMonitoringAndBand) {
    const auto &p = c05test::problems()[0];
    // A non-positive scale with scale_mode 2: nothing is done, status stays 1.
    {
        start(p);
        // The second scale factor is zero, which is enough for rejection when the caller supplies
        // the scale.
        std::vector<double> x = p.x0, fvec(2), fjac(4), r(3), qtf(2), w(8), xs = {1.0, 0.0};
        Integer status = 42, nf = 42;
        c05ncs(fun4, 2, x.data(), fvec.data(), kXtol, 100, 1, 1, 0.0, xs.data(), 2, 100.0, 0,
               &status, &nf, fjac.data(), 2, r.data(), qtf.data(), w.data(), w.data() + 2,
               w.data() + 4, w.data() + 6);
        // status and nf are both overwritten although no evaluation takes place.
        EXPECT_EQ(status, 1);
        EXPECT_EQ(nf, 0);
        EXPECT_TRUE(g.flags.empty());
        // With monitoring, the final monitoring call is still made.
        c05ncs(fun4, 2, x.data(), fvec.data(), kXtol, 100, 1, 1, 0.0, xs.data(), 2, 100.0, 3,
               &status, &nf, fjac.data(), 2, r.data(), qtf.data(), w.data(), w.data() + 2,
               w.data() + 4, w.data() + 6);
        // The first run logged nothing, so the single 0 comes from the second run, whose only
        // difference is the monitoring interval of 3.
        EXPECT_EQ(g.flags, std::vector<Integer>{0});
    }
    // Monitoring every third iterate, and internal scaling on a badly scaled system.
    {
        const auto &bs = c05test::problems()[2];
        start(bs);
        // fjac has 2 rows of stride 3, matching the 3 passed as its row length. The negative scale
        // factors would be rejected in mode 2; in mode 1 the core replaces them with its own,
        // hence the positive values expected afterwards.
        std::vector<double> x = bs.x0, fvec(2), fjac(6), r(3), qtf(2), w(8), xs(2, -5.0);
        Integer status = 42, nf = 0;
        c05ncs(fun4, 2, x.data(), fvec.data(), kXtol, 2000, 1, 1, 0.0, xs.data(), 1, 100.0, 3,
               &status, &nf, fjac.data(), 3, r.data(), qtf.data(), w.data(), w.data() + 2,
               w.data() + 4, w.data() + 6);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(nf, g.value_calls);
        // More than one, so there were monitoring calls during the iteration besides the final
        // one.
        EXPECT_GT(g.monitor_calls, 1);
        EXPECT_EQ(g.flags.back(), 0);
        EXPECT_NEAR(x[0] * x[1], 1e-4, 1e-12);
        EXPECT_GT(xs[0], 0.0);
        EXPECT_GT(xs[1], 0.0);
    }
    // Broyden banded (5 below, 1 above) with a banded difference Jacobian:
    // seven calls per Jacobian instead of ten.
    {
        const auto &bb = c05test::problems()[11];
        start(bb);
        const int n = bb.n;
        // With n = 10, r needs 10 * 11 / 2 = 55 elements and w four vectors of 10.
        std::vector<double> x = bb.x0, fvec(n), fjac(n * n), r(n * (n + 1) / 2), qtf(n), w(4 * n),
                            xs(n, 1.0);
        Integer status = 42, nf = 0;
        c05ncs(fun4, n, x.data(), fvec.data(), kXtol, 2000, 5, 1, 0.0, xs.data(), 2, 100.0, 0,
               &status, &nf, fjac.data(), n, r.data(), qtf.data(), w.data(), w.data() + n,
               w.data() + 2 * n, w.data() + 3 * n);
        EXPECT_EQ(status, 0);
        EXPECT_LT(norm2(fvec), 1e-8);
        int run = 0, longest = 0;
        for (Integer f : g.flags) {
            // Length of the current unbroken stretch of Jacobian calls. The trial step between two
            // Jacobians arrives with flag 1 and resets it, so the longest stretch is the cost of
            // one Jacobian.
            run = f == 2 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        // 5 below plus 1 above plus the diagonal is 7. Columns seven apart share no row and can be
        // displaced together: 0 with 7, 1 with 8, 2 with 9, and 3 to 6 alone.
        EXPECT_EQ(longest, 7);
        EXPECT_EQ(nf, g.value_calls);
    }
}

TEST(HybridCore, StopAtAMonitoringCallIsFollowedByTheFinalOne) {
    const auto &p = c05test::problems()[0];
    for (int form = 0; form < 2; ++form) {
        start(p);
        g.stop_at = 4;  // value, two Jacobian columns (or one Jacobian call and a monitor), ...
        g.stop_flag = -11;
        std::vector<double> x = p.x0, fvec(2), fjac(4), r(3), qtf(2), w(8), xs = {1.0, 1.0};
        Integer status = 0, nf = 0, nj = 0;
        if (form == 0)
            c05ncs(fun4, 2, x.data(), fvec.data(), kXtol, 100, 1, 1, 0.0, xs.data(), 2, 100.0, 1,
                   &status, &nf, fjac.data(), 2, r.data(), qtf.data(), w.data(), w.data() + 2,
                   w.data() + 4, w.data() + 6);
        else
            c05pcz(fun6, 2, x.data(), fvec.data(), fjac.data(), 2, kXtol, 100, xs.data(), 2, 100.0,
                   1, &status, &nf, &nj, r.data(), qtf.data(), w.data(), w.data() + 2, w.data() + 4,
                   w.data() + 6);
        EXPECT_EQ(status, -11);
        // In the first form call 4 is the monitoring call after the Jacobian. In the second form
        // it is the first trial, as the Jacobian took one call. Either way a closing monitoring
        // call follows, and it must not replace the user's -11 in status.
        const std::vector<Integer> want =
            form == 0 ? std::vector<Integer>{1, 2, 2, 0, 0} : std::vector<Integer>{1, 2, 0, 1, 0};
        EXPECT_EQ(g.flags, want);
    }
}

}  // namespace

namespace {

// The standard systems from 3, 10 and 100 times their standard starting
// points. The counts pin this solver's own run (the evaluations of f, and of
// the Jacobian for the six-argument form): a changed acceptance or update
// rule changes them even where the solution stays. The final points are
// checked against scipy's run of the same method and settings
// (tests/data/c05_hybrid_scaled.py), whose counts differ by a few calls
// from ours on some problems.
TEST(HybridSolver, ScaledStartingPointsKeepTheirEvaluationCounts) {
    struct Pin {
        const char *name;
        double scale;
        // Includes the displaced points of the difference Jacobians, while pb_calls leaves
        // Jacobian calls out. Where both forms take the same path the counts fit together:
        // Rosenbrock from 3 x0 has 11 + 2 * 2 = 15.
        int nb_calls;
        Integer nb_code;
        int pb_calls, pb_jac_calls;
        // Kept apart from nb_code because the two forms may end differently, as
        // powell_badly_scaled from 100 x0 does.
        Integer pb_code;
    };
    const Pin pins[] = {
        {"rosenbrock", 3.0, 15, 0, 11, 2, 0},
        {"rosenbrock", 10.0, 10, 0, 7, 1, 0},
        {"rosenbrock", 100.0, 9, 0, 7, 1, 0},
        {"powell_singular", 3.0, 140, 70, 125, 7, 70},
        {"powell_singular", 10.0, 130, 70, 137, 9, 70},
        {"powell_singular", 100.0, 187, 70, 147, 10, 70},
        {"powell_badly_scaled", 3.0, 144, 0, 136, 4, 0},
        {"powell_badly_scaled", 10.0, 12, 0, 10, 1, 0},
        {"powell_badly_scaled", 100.0, 12, 0, 11, 2, 70},
        {"wood", 3.0, 158, 0, 72, 6, 0},
        {"wood", 10.0, 241, 0, 202, 8, 0},
        {"wood", 100.0, 392, 0, 386, 35, 0},
        {"helical_valley", 3.0, 51, 0, 30, 7, 0},
        {"helical_valley", 10.0, 31, 0, 20, 4, 0},
        {"helical_valley", 100.0, 40, 0, 38, 8, 0},
        {"brown_almost_linear", 3.0, 31, 0, 10, 1, 0},
        {"brown_almost_linear", 10.0, 31, 0, 11, 2, 0},
        {"brown_almost_linear", 100.0, 38, 0, 17, 2, 0},
        {"discrete_bvp", 3.0, 18, 0, 8, 1, 0},
        {"discrete_bvp", 10.0, 19, 0, 9, 1, 0},
        {"discrete_bvp", 100.0, 52, 0, 42, 1, 0},
        {"discrete_integral", 3.0, 18, 0, 8, 1, 0},
        {"discrete_integral", 10.0, 19, 0, 9, 1, 0},
        {"discrete_integral", 100.0, 39, 0, 19, 2, 0},
        {"trigonometric", 3.0, 79, 0, 39, 4, 0},
        {"trigonometric", 10.0, 84, 0, 34, 5, 0},
        {"trigonometric", 100.0, 84, 0, 44, 4, 0},
        {"variably_dimensioned", 3.0, 25, 0, 15, 1, 0},
        {"variably_dimensioned", 10.0, 47, 0, 25, 1, 0},
        {"variably_dimensioned", 100.0, 75, 0, 38, 2, 0},
        {"broyden_tridiagonal", 3.0, 36, 0, 26, 1, 0},
        {"broyden_tridiagonal", 10.0, 59, 0, 49, 1, 0},
        {"broyden_tridiagonal", 100.0, 42, 0, 22, 2, 0},
        {"broyden_banded", 3.0, 39, 0, 19, 2, 0},
        {"broyden_banded", 10.0, 45, 0, 25, 2, 0},
        {"broyden_banded", 100.0, 58, 0, 38, 2, 0},
    };
    // scipy's final points where it converged: name and scale -> x.
    std::map<std::pair<std::string, double>, std::vector<double>> peer;
    {
        std::ifstream in(std::string(ZOR_TEST_DATA_DIR) + "/c05_hybrid_scaled.txt");
        ASSERT_TRUE(in.good());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream is(line);
            std::string name;
            double scale, fnorm;
            int n, status, nfev;
            is >> name >> scale >> n >> status >> nfev >> fnorm;
            std::vector<double> x(n);
            for (double &v : x) is >> v;
            // Status 1 alone is not enough: a run can report convergence with a residual that is
            // not small, and such a point is no yardstick.
            if (status == 1 && fnorm < 1e-6) peer[{name, scale}] = x;
        }
    }
    std::map<std::string, const c05test::Problem *> by_name;
    for (const auto &p : c05test::problems()) by_name[p.name] = &p;
    for (const Pin &pin : pins) {
        SCOPED_TRACE(testing::Message() << pin.name << " from " << pin.scale << " x0");
        const c05test::Problem &p = *by_name.at(pin.name);
        std::vector<double> x0 = p.x0;
        for (double &v : x0) v *= pin.scale;
        const auto it = peer.find({pin.name, pin.scale});
        // Both runs solved the system: the same root, except where the system
        // has several and the two runs took different ones (Brown's almost
        // linear system from 100 x0: (a, ..., a, a^(1-n)) with a about 0.979
        // here, 1 for scipy).
        const bool several_roots = std::string(pin.name) == "brown_almost_linear";
        const auto same_point = [&](const std::vector<double> &x, const std::vector<double> &f,
                                    Integer code) {
            // Points are compared only if the peer has one, this run ended with code 0 and its
            // residual is small. Otherwise the counts and codes remain the only checks.
            if (it == peer.end() || code != 0 || norm2(f) > 1e-6) return;
            if (several_roots) {
                // Compares the components before the last with the first one and leaves out the
                // last, which differs by design. For n = 4 that is components 1 and 2 against
                // component 0.
                for (int j = 1; j + 1 < p.n; ++j) EXPECT_NEAR(x[j], x[0], 1e-9) << j;
                return;
            }
            for (int j = 0; j < p.n; ++j)
                EXPECT_NEAR(x[j], it->second[j], 1e-6 * (1 + std::fabs(it->second[j]))) << j;
        };
        {
            start(p);
            std::vector<double> x = x0, fvec(p.n, kNaN);
            Recorder rec;
            c05nbc(p.n, x.data(), fvec.data(), fun4, kXtol, rec.fail());
            // Equality, unlike the factor-of-two window against the reference counts: a single
            // extra trial step fails here.
            EXPECT_EQ(g.value_calls, pin.nb_calls);
            EXPECT_EQ(rec.record().code, pin.nb_code);
            same_point(x, fvec, rec.record().code);
        }
        {
            start(p);
            std::vector<double> x = x0, fvec(p.n, kNaN), fjac(p.n * p.n);
            Recorder rec;
            c05pbc(p.n, x.data(), fvec.data(), fjac.data(), p.n, fun6, kXtol, rec.fail());
            EXPECT_EQ(g.value_calls, pin.pb_calls);
            EXPECT_EQ(g.jac_calls, pin.pb_jac_calls);
            EXPECT_EQ(rec.record().code, pin.pb_code);
            same_point(x, fvec, rec.record().code);
        }
    }
}

}  // namespace
