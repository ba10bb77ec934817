// The least-squares minimiser with the caller's Jacobian: minima of test
// problems against an independent solver with both searches, its counts,
// requests and check of the Jacobian, options, listing, outcomes and
// failures, and the projections and update of its second-order term.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "optim/lsq_problems.h"
#include "support/capture.h"
#include "support/check_order.h"
#include "support/reference_table.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using zor::test::Recorder;

// The problem the function below evaluates, and what it saw.
struct Log {
    // Must be set before the first call, since resjac reads the problem through it without a test
    // for null.
    const zor::test::LsqTestProblem *pb = nullptr;
    // Calls are numbered from 1 because the count goes up before it is compared, so stop_at = 0
    // never matches and asks for no stop.
    int calls = 0, stop_at = 0;
    double jac_scale = 1.0;  // a wrong Jacobian when not 1
    std::vector<Integer> flags, firsts, nfs, tdjs;
    std::vector<Vec> xs;
};
// Global because the callback takes no pointer to a test's own data. GbRun::go replaces it at the
// start of a run, so the counts describe the latest run alone and must be read before another
// go().
Log g_log;

// Plays the caller's function. On entry comm->flag is the request: 0 for residuals alone, 1 for
// the Jacobian alone, 2 for both. The request, counters and x are logged before comm->flag can be
// overwritten below.
void resjac(Integer m, Integer n, const double x[], double fvec[], double fjac[], Integer tdj, Zor_Comm *comm) {
    ++g_log.calls;
    g_log.flags.push_back(comm->flag);
    g_log.firsts.push_back(comm->first);
    g_log.nfs.push_back(comm->nf);
    g_log.tdjs.push_back(tdj);
    // A copy of the point is kept, because x points to storage that the minimiser goes on
    // changing.
    g_log.xs.emplace_back(x, x + n);
    if (comm->flag != 1) g_log.pb->res(x, fvec);
    if (comm->flag != 0) {
        g_log.pb->jac(x, fjac, tdj);
        // Element i * tdj is the first in row i, so the scale touches only the first column. The
        // other columns stay right, and the check has to notice one bad column.
        for (Integer i = 0; i < m; ++i) fjac[i * tdj] *= g_log.jac_scale;
    }
    // The stop is set after the outputs are filled, so the call itself is complete and only the
    // negative flag ends the run. The tests expect this -4 back in errnum.
    if (g_log.calls == g_log.stop_at) comm->flag = -4;
}

int count_flag(Integer flag) {
    int k = 0;
    for (Integer f : g_log.flags) k += f == flag;
    return k;
}

// A file that can't be opened gives an empty string, so a missing listing shows up as a failed
// text comparison in the calling test.
std::string slurp(const char *name) {
    std::ifstream in(name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void set_outfile(Zor_E04_Options &o, const char *name) { std::snprintf(o.outfile, sizeof o.outfile, "%s", name); }

// One call of e04gbc on a problem.
struct GbRun {
    // A reference, so the problem must outlive the run. The tests pass namespace constants or
    // entries looked up by name.
    const zor::test::LsqTestProblem &pb;
    Vec x, fvec, fjac;
    Integer tdj;
    // A sum of squares can't be negative, so finding -1 after a call proves that the minimiser
    // never wrote the result.
    double fsumsq = -1.0;
    Zor_E04_Options o;
    Zor_Comm comm{};
    Recorder rec;
    // extra_tdj widens the rows of fjac beyond n. The fill of -5.0 then shows a write into the
    // padding: with n = 2 and extra_tdj = 1, elements 2, 5, 8 and so on must keep it.
    explicit GbRun(const zor::test::LsqTestProblem &p, Integer extra_tdj = 0)
        : pb(p), x(p.x0, p.x0 + p.n), fvec(p.m), fjac(p.m * (p.n + extra_tdj), -5.0), tdj(p.n + extra_tdj) {
        e04xxc(&o);
        o.list = FALSE;
        o.print_level = Zor_NoPrint;
    }
    ~GbRun() { e04xzc(&o, "all", nullptr); }
    // Resets the log but not x, comm or the options. A second go() on the same object therefore
    // starts from the point where the first one ended.
    Integer go(bool with_options = true, int stop_at = 0, double jac_scale = 1.0) {
        g_log = Log{};
        g_log.pb = &pb;
        g_log.stop_at = stop_at;
        g_log.jac_scale = jac_scale;
        e04gbc(pb.m, pb.n, resjac, x.data(), &fsumsq, fvec.data(), fjac.data(), tdj, with_options ? &o : nullptr,
               &comm, rec.fail());
        return rec.record().code;
    }
};

const zor::test::LsqTestProblem &problem(const char *name) { return *zor::test::find_lsq_problem(name); }

// f = A x - c, and n = 1: F = (x - 1)^2 + (x^2 - 4)^2.
const double kA[5][2] = {{1.0, 0.5}, {0.0, 2.0}, {-1.0, 1.0}, {3.0, 0.25}, {0.5, -1.5}};
const double kC[5] = {1.0, -2.0, 0.5, 4.0, 0.3};
void linear(const double x[], double f[]) {
    for (int i = 0; i < 5; ++i) f[i] = kA[i][0] * x[0] + kA[i][1] * x[1] - kC[i];
}
void linear_jac(const double[], double j[], Integer t) {
    // Row i starts at i * t, where t may be larger than 2, so only the first two elements of a row
    // are written.
    for (int i = 0; i < 5; ++i) j[i * t] = kA[i][0], j[i * t + 1] = kA[i][1];
}
const zor::test::LsqTestProblem kLinear{"linear", 5, 2, linear, {5.0, -3.0}, linear_jac};
void cubic(const double x[], double f[]) {
    f[0] = x[0] - 1.0;
    f[1] = x[0] * x[0] - 4.0;
}
void cubic_jac(const double x[], double j[], Integer t) {
    j[0] = 1.0;
    // With one variable the second row starts at t, so this is the derivative of the second
    // residual and not a second column.
    j[t] = 2.0 * x[0];
}
const zor::test::LsqTestProblem kCubic{"cubic", 2, 1, cubic, {3.0}, cubic_jac};

// ---- minima ----

// The minima of scipy.optimize.least_squares from the same starting points
// (tests/data/least_squares_reference.py), with either search and with or
// without the check of the Jacobian. Runs may end with the warning
// ZW_COND_MIN at the minimum (see the minimiser's documentation).
TEST(LsqDerivMinimiser, MinimaOfTestProblemsAgreeWithAnIndependentSolver) {
    const auto rows = zor::test::read_reference_table("least_squares_reference.txt");
    ASSERT_EQ(rows.size(), 8u);
    for (Integer minlin : {Zor_Lin_Deriv, Zor_Lin_NoDeriv}) {
        for (const auto &row : rows) {
            SCOPED_TRACE(row.text(0) + (minlin == Zor_Lin_Deriv ? " deriv" : " noderiv"));
            const auto *pb = zor::test::find_lsq_problem(row.text(0));
            ASSERT_NE(pb, nullptr);
            const Integer m = pb->m, n = pb->n;
            // One padding column, to prove that rows of fjac are addressed by tdj and not by n.
            GbRun r(*pb, 1);
            r.o.max_iter = 1000;
            r.o.minlin = minlin;
            const bool checked = minlin == Zor_Lin_Deriv;  // the check is on by default
            if (!checked) r.o.deriv_check = FALSE;
            const Integer code = r.go();
            EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN) << code;
            // A row holds the solution from column 3, then the minimum, then the singular values.
            // For n = 2 that is x in columns 3 and 4, F in 5 and s in 6 and 7.
            const double fref = row.real(3 + n);
            EXPECT_NEAR(r.fsumsq, fref, 1e-10 * (1.0 + fref));
            for (Integer j = 0; j < n; ++j)
                EXPECT_NEAR(r.x[j], row.real(3 + j), 1e-6 * (1.0 + std::fabs(row.real(3 + j))));
            // The error allowed is relative to the first reference singular value for all of them,
            // so a tiny one is not held to its own relative accuracy.
            for (Integer j = 0; j < n; ++j) EXPECT_NEAR(r.o.s[j], row.real(4 + n + j), 1e-6 * row.real(4 + n));
            // fvec and fjac are the caller's at the final x; fjac's columns
            // times v have the lengths s, v is orthonormal.
            Vec f(m), jac(m * (n + 1), -5.0);
            // Evaluated again by the same functions at the same x, so the comparisons below can
            // demand exact equality. They would fail if the arrays still belonged to a rejected
            // trial point.
            pb->res(r.x.data(), f.data());
            pb->jac(r.x.data(), jac.data(), n + 1);
            double ff = 0.0;
            for (Integer i = 0; i < m; ++i) {
                EXPECT_EQ(r.fvec[i], f[i]);
                ff += f[i] * f[i];
                for (Integer j = 0; j < n; ++j) EXPECT_EQ(r.fjac[i * r.tdj + j], jac[i * r.tdj + j]);
                EXPECT_EQ(r.fjac[i * r.tdj + n], -5.0);
            }
            EXPECT_DOUBLE_EQ(r.fsumsq, ff);
            const double *v = r.o.v;
            for (Integer k = 0; k < n; ++k) {
                double len = 0.0;
                for (Integer i = 0; i < m; ++i) {
                    double t = 0.0;
                    // Element j of column k of v is at j * tdv + k. With J = U S V^T, the product
                    // J v_k is s_k u_k, whose length is s_k.
                    for (Integer j = 0; j < n; ++j) t += r.fjac[i * r.tdj + j] * v[j * r.o.tdv + k];
                    len += t * t;
                }
                EXPECT_NEAR(std::sqrt(len), r.o.s[k], 1e-12 * r.o.s[0]);
                for (Integer k2 = 0; k2 < n; ++k2) {
                    double dot = 0.0;
                    for (Integer j = 0; j < n; ++j) dot += v[j * r.o.tdv + k] * v[j * r.o.tdv + k2];
                    EXPECT_NEAR(dot, k == k2 ? 1.0 : 0.0, 1e-13);
                }
            }
            EXPECT_GT(r.o.iter, 0);
            // comm counts every call; the options' count leaves out the
            // check (whose first call stands for the start) and the
            // Jacobian-only calls after successful value-only searches.
            EXPECT_EQ(r.comm.nf, g_log.calls);
            const int check_calls = checked ? 3 : 0;
            // With the check, 20 calls give 20 - 3 + 1 = 18. Without it, 20 calls of which 6 ask
            // for the Jacobian alone give 14.
            EXPECT_EQ(r.o.nf, g_log.calls - check_calls + (checked ? 1 : 0) - count_flag(1));
            if (minlin == Zor_Lin_Deriv) {
                EXPECT_EQ(count_flag(0), 0);
                EXPECT_EQ(count_flag(1), 0);
            } else {
                // Searches ask for residuals, the accepted point for its
                // Jacobian alone.
                EXPECT_GT(count_flag(0), 0);
                EXPECT_GT(count_flag(1), 0);
                // The one request for both is the evaluation at the start, since the check is off
                // in this branch.
                EXPECT_EQ(count_flag(2), 1);
            }
        }
    }
}

TEST(LsqDerivMinimiser, LinearFitAndOneVariable) {
    // Sums for the normal equations (A^T A) x = A^T c, solved below by Cramer's rule as a result
    // independent of the minimiser.
    double m00 = 0, m01 = 0, m11 = 0, r0 = 0, r1 = 0;
    for (int i = 0; i < 5; ++i) {
        m00 += kA[i][0] * kA[i][0], m01 += kA[i][0] * kA[i][1], m11 += kA[i][1] * kA[i][1];
        r0 += kA[i][0] * kC[i], r1 += kA[i][1] * kC[i];
    }
    // The sums are m00 = 11.25, m01 = -0.5 and m11 = 7.5625, so det is about 84.83. It is well
    // away from zero and the divisions below are accurate.
    const double det = m00 * m11 - m01 * m01;
    // F' is -9.5 at 1.5 and 25.5 at 2.5, so the bracket holds a sign change. The first midpoint,
    // 2, gives F' = 2 and moves hi there. 200 halvings are far more than a double can resolve.
    double lo = 1.5, hi = 2.5;  // the root of F' = 4x^3 - 14x - 2 near 2
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (4 * mid * mid * mid - 14 * mid - 2 > 0 ? hi : lo) = mid;
    }
    for (Integer minlin : {Zor_Lin_Deriv, Zor_Lin_NoDeriv}) {
        SCOPED_TRACE(minlin);
        GbRun r(kLinear);
        r.o.minlin = minlin;
        const Integer code = r.go();
        ASSERT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN) << code;
        EXPECT_NEAR(r.x[0], (m11 * r0 - m01 * r1) / det, 1e-9);
        EXPECT_NEAR(r.x[1], (m00 * r1 - m01 * r0) / det, 1e-9);

        GbRun c(kCubic);
        c.o.minlin = minlin;
        const Integer ccode = c.go();
        EXPECT_TRUE(ccode == ZE_NOERROR || ccode == ZW_COND_MIN) << ccode;
        EXPECT_NEAR(c.x[0], lo, 1e-7);
        // An orthonormal 1 by 1 matrix can only be 1 or -1, and either sign is a valid
        // decomposition.
        EXPECT_EQ(std::fabs(c.o.v[0]), 1.0);
        // The Jacobian is the single column (1, 2x), so its singular value is the column's length,
        // about 4.1 near x = 2.
        EXPECT_NEAR(c.o.s[0], std::hypot(1.0, 2.0 * c.x[0]), 1e-12);
        // The check makes two calls for n = 1.
        EXPECT_EQ(c.o.nf, g_log.calls - 2 + 1 - count_flag(1));
    }
}

// ---- counts, requests, the check of the Jacobian ----

TEST(LsqDerivMinimiser, IterationLimitCountsAndRequests) {
    // max_iter = 0 with the check: its three calls (x, then two trial
    // points with trailing dimension n), and nothing evaluated again.
    GbRun r(problem("rosenbrock"), 2);
    r.o.max_iter = 0;
    EXPECT_EQ(r.go(), ZW_TOO_MANY_ITER);
    EXPECT_EQ(r.rec.calls().back().text, "ZW_TOO_MANY_ITER:\n  The maximum number of iterations, 0, have been performed.");
    EXPECT_EQ(r.o.iter, 0);
    // The options count one evaluation where comm counts three, because the first call of the
    // check also serves as the evaluation at the start.
    EXPECT_EQ(r.o.nf, 1);
    EXPECT_EQ(r.comm.nf, 3);
    EXPECT_EQ(g_log.flags, (std::vector<Integer>{2, 2, 2}));
    EXPECT_EQ(g_log.firsts, (std::vector<Integer>{TRUE, FALSE, FALSE}));
    EXPECT_EQ(g_log.nfs, (std::vector<Integer>{1, 2, 3}));
    EXPECT_EQ(g_log.tdjs, (std::vector<Integer>{4, 2, 2}));
    EXPECT_EQ(g_log.xs[0], (Vec{-1.2, 1.0}));
    // The residuals at (-1.2, 1) have sizes 10 * |1 - 1.44| = 4.4 and 1 + 1.2 = 2.2, so F = 19.36
    // + 4.84 = 24.2.
    EXPECT_DOUBLE_EQ(r.fsumsq, 4.4 * 4.4 + 2.2 * 2.2);
    EXPECT_EQ(r.fjac[0], 24.0);
    // Index 4 is the start of the second row, because this run has n = 2 and two padding columns.
    EXPECT_EQ(r.fjac[4], -1.0);

    // Without the check: one call at the start.
    GbRun u(problem("rosenbrock"));
    u.o.max_iter = 0;
    u.o.deriv_check = FALSE;
    EXPECT_EQ(u.go(), ZW_TOO_MANY_ITER);
    EXPECT_EQ(u.o.nf, 1);
    EXPECT_EQ(g_log.flags, (std::vector<Integer>{2}));

    // A few iterations with either search.
    for (Integer minlin : {Zor_Lin_Deriv, Zor_Lin_NoDeriv}) {
        GbRun r3(problem("rosenbrock"));
        r3.o.max_iter = 3;
        r3.o.minlin = minlin;
        EXPECT_EQ(r3.go(), ZW_TOO_MANY_ITER);
        EXPECT_EQ(r3.o.iter, 3);
        // Exact equality ties fsumsq to the residuals returned with it. A sum kept from another
        // point would fail even if it were close.
        EXPECT_EQ(r3.fsumsq, r3.fvec[0] * r3.fvec[0] + r3.fvec[1] * r3.fvec[1]);
        EXPECT_EQ(r3.comm.nf, g_log.calls);
    }
}

TEST(LsqDerivMinimiser, StopRequests) {
    // Inside the check (calls 1 to 3), then at the start of the searches
    // and later, with either search.
    for (Integer minlin : {Zor_Lin_Deriv, Zor_Lin_NoDeriv}) {
        for (int at : {1, 2, 3, 4, 6, 9}) {
            SCOPED_TRACE(at);
            GbRun r(problem("box3d"));
            r.o.minlin = minlin;
            // A value that differs from the flag, so the test below shows that errnum is really
            // overwritten with -4.
            r.rec.record().errnum = 77;
            EXPECT_EQ(r.go(true, at), ZE_USER_STOP);
            EXPECT_EQ(r.rec.record().errnum, -4);
            ASSERT_EQ(r.rec.calls().size(), 1u);
            EXPECT_EQ(r.rec.calls().back().text, "ZE_USER_STOP:\n  User requested termination, user flag value = -4");
            EXPECT_EQ(r.fsumsq, -1.0);
            // No further evaluation may follow the call that asked to stop.
            EXPECT_EQ(g_log.calls, at);
            if (at <= 3) {
                // The check evaluates at trial points of its own, yet a stop during it must leave
                // the caller's x exactly at the start.
                EXPECT_EQ(r.x, (Vec{0.0, 10.0, 20.0}));
            }
        }
    }
}

TEST(LsqDerivMinimiser, AWrongJacobianIsFoundBeforeAnyIteration) {
    // The first column 1 % off, then with a sign changed.
    for (double scale : {1.01, -1.0}) {
        GbRun r(problem("bard"));
        r.o.max_iter = 100;
        EXPECT_EQ(r.go(true, 0, scale), ZE_DERIV_ERRORS);
        ASSERT_EQ(r.rec.calls().size(), 1u);
        EXPECT_EQ(r.rec.calls()[0].routine, "e04gbc");
        EXPECT_EQ(r.rec.calls()[0].text,
                  "ZE_DERIV_ERRORS:\n  Large errors were found in the derivatives of the objective function.");
        // The check's three calls and the eleven that measure the rounding
        // of the sum of squares (two difference tables) before the error is
        // reported.
        EXPECT_EQ(g_log.calls, 3 + 11);
        EXPECT_EQ(r.x, (Vec{1.0, 1.0, 1.0}));
        // The output still has its initial value, so the failure is reported before any result is
        // written.
        EXPECT_EQ(r.fsumsq, -1.0);
        EXPECT_EQ(r.o.iter, 0);
        // The same Jacobian unchecked: the iteration runs on it.
        GbRun u(problem("bard"));
        u.o.deriv_check = FALSE;
        u.o.max_iter = 2;
        // The return code is not tested, since a run on a wrong Jacobian may end in several ways.
        // What matters is that no derivative error is raised once the check is off.
        u.go(true, 0, scale);
        EXPECT_NE(u.rec.record().code, ZE_DERIV_ERRORS);
        EXPECT_GT(g_log.calls, 1);
    }
}

// ---- options ----

TEST(LsqDerivMinimiserOptions, OrderOfTheChecks) {
    // Each entry of bad spoils one argument or option, and the index follows the order in which
    // the checks are expected. When adding a check, put it at its place and raise the count.
    zor::test::expect_record_check_order({
        {"e04gbc", 13,
         [](zor::test::BadArgs bad, ZorError *fail) {
             Zor_E04_Options o;
             e04xxc(&o);
             if (bad[3]) o.check_word1 = 0;
             if (bad[4]) o.print_level = Zor_Iter_Long;
             if (bad[5]) o.minlin = 2;
             if (bad[6]) o.max_iter = -1;
             if (bad[7]) o.optim_tol = 1.0;
             if (bad[8]) o.linesearch_tol = 1.0;
             // The rule broken here is step_max >= optim_tol, so the case relies on the tolerance
             // in force being larger than 1e-9.
             if (bad[9]) o.step_max = 1e-9;
             if (bad[10]) set_outfile(o, "stdin");
             // 11: allocation of s (made to fail), 12: tdv.
             Vec s(2), v(4);
             // With the caller's s and v in place the library has no need to allocate them, so
             // only case 11, which clears s, depends on memory.
             o.s = s.data();
             o.v = v.data();
             o.tdv = bad[12] ? 1 : 2;
             const Integer n = bad[0] ? 0 : 2;
             const Integer m = bad[1] ? 1 : 3;
             const Integer tdj = bad[2] ? 1 : 2;
             if (bad[11]) {
                 // Makes the first allocation fail for as long as the object lives. The call must
                 // therefore sit inside this block, ahead of the common call below.
                 zor::test::AllocationFailure no_memory(1);
                 o.s = nullptr;
                 e04gbc(m, n, nullptr, nullptr, nullptr, nullptr, nullptr, tdj, &o, nullptr, fail);
                 return;
             }
             // Null function and arrays are enough here, because the call is meant to end in a
             // check before they are used.
             e04gbc(m, n, nullptr, nullptr, nullptr, nullptr, nullptr, tdj, &o, nullptr, fail);
         }},
    });
}

TEST(LsqDerivMinimiserOptions, TextsOfTheFailures) {
    struct Case {
        const char *what;
        void (*set)(Zor_E04_Options &);
        Integer code;
        std::string text;
    };
    const Case cases[] = {
        {"minlin", [](Zor_E04_Options &o) { o.minlin = -3; }, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter options.minlin had an illegal value."},
        {"step_max caller's",
         [](Zor_E04_Options &o) {
             // Both values are plausible alone, and only their relation is broken: 0.25 < 0.5.
             o.optim_tol = 0.5;
             o.step_max = 0.25;
         },
         ZE_2_REAL_ARG_LT,
         "ZE_2_REAL_ARG_LT:\n  On entry options.step_max = 0.25 while options.optim_tol = 0.5.\n  These parameters "
         "must satisfy step_max >= optim_tol"},
        {"tdv not set",
         [](Zor_E04_Options &o) {
             // Static because the record keeps the pointer after the lambda returns. tdv is left
             // at its unset marker, -11111, which the expected text prints.
             static double v[4];
             o.v = v;
         },
         ZE_2_INT_ARG_LT,
         "ZE_2_INT_ARG_LT:\n  On entry options.tdv = -11111 while n =  2.\n  These parameters must satisfy "
         "tdv >= n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Zor_E04_Options o;
        e04xxc(&o);
        o.list = FALSE;
        c.set(o);
        // A byte copy to compare with after the call, to show that a rejected call leaves the
        // caller's record alone.
        const Zor_E04_Options before = o;
        Recorder rec;
        e04gbc(3, 2, nullptr, nullptr, nullptr, nullptr, nullptr, 2, &o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, c.text);
        // The tdv failure is left out because s is allocated before tdv is tested, so by then the
        // record has already changed. The e04xzc call below releases that s.
        if (c.code != ZE_2_INT_ARG_LT) {
            EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
        }
        e04xzc(&o, "all", nullptr);
    }
}

TEST(LsqDerivMinimiserOptions, MergedValuesInTheListing) {
    const zor::test::WorkInTempDir dir("zor_gbc");
    struct Case {
        const char *what;
        bool one_variable;
        Integer minlin;
        double linesearch_tol;
        Zor_Boolean deriv_check;
        const char *search, *tol, *check;
    };
    // The markers -11111, -11111.0 and -111 mean that the option is not set. The tolerance becomes
    // 0.9 with the derivative search, 0.5 with the value-only one and 0 for one variable with
    // either; a caller's 0.3 stands. A deriv_check of 7 is listed as TRUE.
    const Case cases[] = {
        {"defaults", false, -11111, -11111.0, -111, "..Zor_Lin_Deriv", "9.00e-01", " TRUE"},
        {"value-only search", false, Zor_Lin_NoDeriv, -11111.0, 7, "Zor_Lin_NoDeriv", "5.00e-01", " TRUE"},
        {"caller's tolerance wins", false, Zor_Lin_NoDeriv, 0.3, FALSE, "Zor_Lin_NoDeriv", "3.00e-01", "FALSE"},
        {"one variable", true, Zor_Lin_NoDeriv, -11111.0, TRUE, "Zor_Lin_NoDeriv", "0.00e+00", " TRUE"},
        {"one variable, derivatives", true, Zor_Lin_Deriv, -11111.0, TRUE, "..Zor_Lin_Deriv", "0.00e+00", " TRUE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GbRun r(c.one_variable ? kCubic : problem("rosenbrock"));
        r.o.list = TRUE;
        // No iterations are needed, since only the listing and the calls of the check are
        // examined.
        r.o.max_iter = 0;
        if (c.minlin != -11111) r.o.minlin = c.minlin;
        if (c.linesearch_tol != -11111.0) r.o.linesearch_tol = c.linesearch_tol;
        if (c.deriv_check != -111) r.o.deriv_check = c.deriv_check;
        // Removes the listing of the previous case, so that the text read below can only come from
        // this run.
        std::remove("l.txt");
        set_outfile(r.o, "l.txt");
        r.go();
        const std::string text = slurp("l.txt");
        // Searching backwards from position 0 tests for a prefix, so nothing may come before the
        // heading.
        EXPECT_EQ(text.rfind("\nParameters to e04gbc\n", 0), 0u) << text;
        EXPECT_NE(text.find(std::string("minlin...") ), std::string::npos) << text;
        EXPECT_NE(text.find(c.search), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("linesearch_tol.......... ") + c.tol + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("deriv_check.............    ") + c.check + "\n"), std::string::npos)
            << text;
        EXPECT_EQ(text.find("outfile"), std::string::npos);  // not listed without reports
        // The check runs unless switched off.
        EXPECT_EQ(r.comm.nf, std::string(c.check) == "FALSE" ? 1 : (c.one_variable ? 2 : 3));
        EXPECT_EQ(r.o.minlin, c.minlin == -11111 ? r.o.minlin : c.minlin);  // the caller's record keeps its values
        EXPECT_EQ(std::string(r.o.routine_name), "e04gbc");
    }
}

TEST(LsqDerivMinimiserOptions, NullRecordsListingAndReport) {
    const zor::test::WorkInTempDir dir("zor_gbc");
    // Set up by hand because GbRun always passes a comm, and this test needs both records null.
    // resjac reads comm->flag, so the library has to supply a record of its own.
    g_log = Log{};
    g_log.pb = &problem("rosenbrock");
    Vec x{-1.2, 1.0}, fvec(2), fjac(4);
    double f = 0.0;
    Recorder rec;
    e04gbc(2, 2, resjac, x.data(), &f, fvec.data(), fjac.data(), 2, nullptr, nullptr, rec.fail());
    EXPECT_TRUE(rec.record().code == ZE_NOERROR || rec.record().code == ZW_COND_MIN);
    EXPECT_NEAR(x[0], 1.0, 1e-7);
    // With null options the report goes to this default name in the working directory, which is
    // why the test runs in a temporary one.
    const std::string text = slurp("e04gbce.r");
    EXPECT_EQ(text.rfind("\nParameters to e04gbc\n", 0), 0u) << text;
    for (const char *part :
         {"Number of residuals...........  2    Number of variables...........  2\n", "..Zor_Lin_Deriv",
          "linesearch_tol.......... 9.00e-01\n", "max_iter................       50\n", "Zor_Soln_Iter",
          "deriv_check.............     TRUE\n", "outfile.................e04gbce.r\n", "\nMemory allocation:\n",
          "s.......................      Zor\n",
          "v.......................      Zor    tdv.....................        2\n", "Results from e04gbc:",
          "Final solution:", "Final sum of squares ="}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

TEST(LsqDerivMinimiserOptions, CallersArraysAndRenewedLibraryArrays) {
    GbRun r(problem("bard"));
    r.o.max_iter = 2;
    EXPECT_EQ(r.go(), ZW_TOO_MANY_ITER);
    // The owner field equals the pointer when the library allocated the array, which is how its
    // memory is told from a caller's.
    EXPECT_EQ(r.o.s, r.o.s_owner);
    EXPECT_EQ(r.o.v, r.o.v_owner);
    EXPECT_EQ(r.o.tdv, 3);
    // The caller's v with its tdv in place of the library's.
    Vec v(3 * 5, -3.0);
    // The library's v is released before the pointer is replaced, otherwise the record would lose
    // its only working reference to it. s stays the library's, so the next run mixes both kinds.
    e04xzc(&r.o, "v", nullptr);
    r.o.v = v.data();
    r.o.tdv = 5;
    r.o.max_iter = 100;
    const Integer code = r.go();
    EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN) << code;
    EXPECT_EQ(r.o.v, v.data());
    EXPECT_EQ(r.o.tdv, 5);
    for (int i = 0; i < 3; ++i) {
        // Columns 3 and 4 are padding, because n = 3 and tdv = 5, and they must keep the fill
        // value.
        EXPECT_EQ(v[i * 5 + 3], -3.0);
        EXPECT_EQ(v[i * 5 + 4], -3.0);
    }
    double col = 0.0;
    for (int i = 0; i < 3; ++i) col += v[i * 5] * v[i * 5];
    EXPECT_NEAR(col, 1.0, 1e-13);
    // The memory belongs to the local vector, so the record lets go of it before GbRun's
    // destructor calls e04xzc on all arrays.
    r.o.v = nullptr;
}

TEST(LsqDerivMinimiser, AllocationFailuresAreReportedAndLeakNothing) {
    // s, v, the check's workspace (its code comes back under e04gbc), the
    // workspace and the decompositions' services, in turn.
    const zor::test::WorkInTempDir dir("zor_gbc");
    for (bool with_options : {false, true}) {
        int failures = 0;
        for (long nth = 1; nth <= 30; ++nth) {
            SCOPED_TRACE(nth);
            GbRun r(problem("rosenbrock"));
            r.o.max_iter = 3;
            Integer code;
            {
                // Kept in its own block so that the forced failure is over before the expectations
                // and the destructor run, which may allocate too.
                zor::test::AllocationFailure no_memory(nth);
                code = r.go(with_options);
            }
            EXPECT_TRUE(code == ZE_ALLOC_FAIL || code == ZW_TOO_MANY_ITER) << code;
            if (code == ZE_ALLOC_FAIL) {
                ++failures;
                EXPECT_EQ(r.rec.calls().back().routine, "e04gbc");
                EXPECT_EQ(r.rec.calls().back().text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
            }
        }
        // Four allocations come from s, v, the check's workspace and the main one, and three from
        // the decomposition in each of three iterations: at least 13 distinct places must fail.
        EXPECT_GE(failures, 4 + 3 * 3);
    }
}

// ---- the second-order term ----

// The packed upper triangle by columns: (i, j), i <= j, at i + j(j+1)/2.
double packed(const Vec &bq, int i, int j) {
    // Only the upper triangle is stored, so a pair below the diagonal is read from its mirror
    // image.
    if (i > j) std::swap(i, j);
    // For example (1, 2) is at 1 + 2 * 3 / 2 = 4, and a 3 by 3 matrix fills places 0 to 5.
    return bq[i + j * (j + 1) / 2];
}

TEST(LsqSecondOrderTerm, ProjectionsOntoTheTrailingVectors) {
    // B (3 by 3) against sums written out; v an orthogonal matrix by
    // columns with tdv 4.
    const Vec bq{2.0, -1.0, 3.0, 0.5, 0.25, -4.0};
    const double c = std::cos(0.6), s = std::sin(0.6);
    // The factors 0.6 and 0.8 keep the columns orthonormal, since 0.36 + 0.64 = 1. The 9s are
    // padding that would spoil the sums if tdv were ignored.
    const Vec v{c, -s, 0, 9, s * 0.6, c * 0.6, -0.8, 9, s * 0.8, c * 0.8, 0.6, 9};
    const Vec p{0.3, -0.1, 0.2};
    // Forms a^T B b by the full double sum. The vectors come in as functions of the row, so a
    // column of v and p can be used alike.
    auto quad = [&](auto a, auto b) {
        double t = 0;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) t += a(r) * packed(bq, r, k) * b(k);
        return t;
    };
    // Grade 0 projects onto all three columns, while grade 3 leaves none and must write nothing.
    for (Integer grade : {0, 1, 2, 3}) {
        SCOPED_TRACE(grade);
        const Integer nr = 3 - grade;
        Vec l(3, -7.0), d(3, -7.0), b(3, -7.0), w(3);
        e04hey(3, nr, grade, v.data(), 4, p.data(), l.data(), d.data(), b.data(), bq.data(), w.data());
        // k is captured by value because the inner lambda outlives the parameter of the outer one.
        auto col = [&](Integer k) { return [&, k](int r) { return v[r * 4 + grade + k]; }; };
        Integer pos = 0;
        for (Integer i = 0; i < nr; ++i) {
            EXPECT_NEAR(d[i], quad(col(i), col(i)), 1e-14) << i;
            EXPECT_NEAR(b[i], quad(col(i), [&](int r) { return p[r]; }), 1e-14) << i;
            // l holds the part below the diagonal row by row: (1, 0), (2, 0), (2, 1). With grade 1
            // only the first of these exists.
            for (Integer k = 0; k < i; ++k) EXPECT_NEAR(l[pos++], quad(col(i), col(k)), 1e-14) << i << k;
        }
        // The fill of -7.0 beyond the nr(nr - 1)/2 entries in use shows that nothing is written
        // past them.
        for (Integer k = pos; k < 3; ++k) EXPECT_EQ(l[k], -7.0);
        for (Integer k = nr; k < 3; ++k) EXPECT_EQ(d[k], -7.0);
    }
}

TEST(LsqSecondOrderTerm, UpdateSatisfiesTheSecantCondition) {
    // After the update, 2 (J^T J + B) alpha p = y, and B stays symmetric.
    const Integer m = 4, n = 3, tdj = 5;
    const Vec fjac{1.0, 0.5, 0.0, 9, 9, -1.0, 2.0, 0.3, 9, 9, 0.2, 0.1, 1.5, 9, 9, 0.7, -0.4, 0.9, 9, 9};
    // Here y = g - gold = (0.3, -0.2, 0.4) and y.p = 0.2, so the update has a usable curvature
    // along p.
    const Vec p{0.4, -0.2, 0.1}, gold{1.0, -2.0, 0.5}, g{1.3, -2.2, 0.9};
    const double alpha = 0.75;
    Vec bq{0.5, 0.1, 0.3, -0.2, 0.05, 0.4}, w(m + 2 * n);
    const Vec b0 = bq;
    e04gbz(m, n, bq.data(), alpha, p.data(), g.data(), gold.data(), fjac.data(), tdj, w.data());
    // Guards against an update that is skipped, as it is in the degenerate cases further down.
    EXPECT_NE(bq, b0);
    for (int r = 0; r < n; ++r) {
        double t = 0.0;
        for (int k = 0; k < n; ++k) {
            double jtj = 0.0;
            for (int i = 0; i < m; ++i) jtj += fjac[i * tdj + r] * fjac[i * tdj + k];
            t += 2.0 * (jtj + packed(bq, r, k)) * alpha * p[k];
        }
        EXPECT_NEAR(t, g[r] - gold[r], 1e-13) << r;
    }

    // No change in the gradient along p (y.p = 0), a zero step (z.p = 0),
    // and a curvature whose reciprocal overflows: B stays as it was.
    struct Case {
        const char *what;
        Vec p, g;
        double alpha;
    };
    // In the first case y = (0, 1, 0) is orthogonal to p. In the third, alpha = 1e-310 is so small
    // that a reciprocal of that order exceeds the largest double, about 1.8e308.
    const Case cases[] = {
        {"y.p = 0", {1.0, 0.0, 0.0}, {1.0, -1.0, 0.5}, 0.5},
        {"p = 0", {0.0, 0.0, 0.0}, {2.0, -1.0, 0.5}, 1.0},
        {"1/sigma1 overflows", {1.0, 0.0, 0.0}, {1.3, -2.2, 0.9}, 1e-310},
        {"NaN", {1.0, 0.0, 0.0}, {NAN, -2.0, 0.5}, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // B is restored each time, so that a change made in one case can't hide or cause a failure
        // in the next.
        bq = b0;
        e04gbz(m, n, bq.data(), c.alpha, c.p.data(), c.g.data(), gold.data(), fjac.data(), tdj, w.data());
        EXPECT_EQ(bq, b0);
    }
}

// ---- the wrapper ----

TEST(LsqDerivMinimiser, WrapperPassesEveryRequest) {
    g_log = Log{};
    g_log.pb = &problem("expfit");
    Vec x{0.7, 0.3}, fvec(5, -1.0), fjac(10, -1.0);
    Zor_Comm comm{};
    // The wrapper is called without the minimiser, so the test sets first itself. The wrapper has
    // to clear it after one call and count nf up from zero.
    comm.first = TRUE;
    // Starts with the Jacobian alone, to show that the wrapper passes the flag on as given and
    // doesn't turn the first request into one for both.
    for (Integer flag : {1, 0, 2}) {
        comm.flag = flag;
        e04gbx(5, 2, resjac, x.data(), fvec.data(), fjac.data(), 2, &comm);
    }
    EXPECT_EQ(g_log.flags, (std::vector<Integer>{1, 0, 2}));
    EXPECT_EQ(g_log.firsts, (std::vector<Integer>{TRUE, FALSE, FALSE}));
    EXPECT_EQ(g_log.nfs, (std::vector<Integer>{1, 2, 3}));
    EXPECT_EQ(comm.nf, 3);
    EXPECT_EQ(comm.first, FALSE);
}

}  // namespace
