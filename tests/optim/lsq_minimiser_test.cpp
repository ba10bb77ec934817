// The least-squares minimiser with residual values only: minima of test
// problems against an independent solver, its counts, options, listing,
// outcomes and failures, and its difference estimates.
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
#include "support/outcome.h"
#include "support/reference_table.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using Vec = std::vector<double>;
using zor::test::Recorder;

// The problem the residual function below evaluates, and what it saw.
struct Log {
    const zor::test::LsqTestProblem *pb = nullptr;
    int calls = 0, stop_at = 0;
    std::vector<Integer> flags, firsts, nfs;
    std::vector<Vec> xs;
};
Log g_log;

void residuals(Integer m, Integer n, const double x[], double fvec[], Zor_Comm *comm) {
    ++g_log.calls;
    g_log.flags.push_back(comm->flag);
    g_log.firsts.push_back(comm->first);
    g_log.nfs.push_back(comm->nf);
    g_log.xs.emplace_back(x, x + n);
    g_log.pb->res(x, fvec);
    (void)m;
    if (g_log.calls == g_log.stop_at) comm->flag = -4;
}

std::string slurp(const char *name) {
    std::ifstream in(name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void set_outfile(Zor_E04_Options &o, const char *name) { std::snprintf(o.outfile, sizeof o.outfile, "%s", name); }

// One call of e04fcc on a problem.
struct FcRun {
    const zor::test::LsqTestProblem &pb;
    Vec x, fvec, fjac;
    Integer tdj;
    double fsumsq = -1.0;
    Zor_E04_Options o;
    Zor_Comm comm{};
    Recorder rec;
    explicit FcRun(const zor::test::LsqTestProblem &p, Integer extra_tdj = 0)
        : pb(p), x(p.x0, p.x0 + p.n), fvec(p.m), fjac(p.m * (p.n + extra_tdj), -5.0), tdj(p.n + extra_tdj) {
        e04xxc(&o);
        o.list = FALSE;
        o.print_level = Zor_NoPrint;
    }
    ~FcRun() { e04xzc(&o, "all", nullptr); }
    Integer go(bool with_options = true, int stop_at = 0) {
        g_log = Log{};
        g_log.pb = &pb;
        g_log.stop_at = stop_at;
        e04fcc(pb.m, pb.n, residuals, x.data(), &fsumsq, fvec.data(), fjac.data(), tdj,
               with_options ? &o : nullptr, &comm, rec.fail());
        return rec.record().code;
    }
};

const zor::test::LsqTestProblem &problem(const char *name) { return *zor::test::find_lsq_problem(name); }

// A linear problem f = A x - c: the difference Jacobian is A up to rounding.
const double kA[5][2] = {{1.0, 0.5}, {0.0, 2.0}, {-1.0, 1.0}, {3.0, 0.25}, {0.5, -1.5}};
const double kC[5] = {1.0, -2.0, 0.5, 4.0, 0.3};
void linear(const double x[], double f[]) {
    for (int i = 0; i < 5; ++i) f[i] = kA[i][0] * x[0] + kA[i][1] * x[1] - kC[i];
}
const zor::test::LsqTestProblem kLinear{"linear", 5, 2, linear, {5.0, -3.0}};
// n = 1: F = (x - 1)^2 + (x^2 - 4)^2.
void cubic(const double x[], double f[]) {
    f[0] = x[0] - 1.0;
    f[1] = x[0] * x[0] - 4.0;
}
const zor::test::LsqTestProblem kCubic{"cubic", 2, 1, cubic, {3.0}};

// ---- minima ----

// The minima found by scipy.optimize.least_squares from the same starting
// points (tests/data/least_squares_reference.py). Several runs end with the
// warning ZW_COND_MIN at the minimum: near it the search cannot move x by
// less than its accuracy, about sqrt(eps) |x|, so a last short step that
// the step test wants is never taken.
TEST(LsqMinimiser, MinimaOfTestProblemsAgreeWithAnIndependentSolver) {
    const auto rows = zor::test::read_reference_table("least_squares_reference.txt");
    ASSERT_EQ(rows.size(), 8u);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text(0));
        const auto *pb = zor::test::find_lsq_problem(row.text(0));
        ASSERT_NE(pb, nullptr);
        const Integer m = pb->m, n = pb->n;
        ASSERT_EQ(row.integer(1), m);
        ASSERT_EQ(row.integer(2), n);
        FcRun r(*pb, 1);
        r.o.max_iter = 1000;
        const Integer code = r.go();
        EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN) << code;
        const double fref = row.real(3 + n);
        EXPECT_NEAR(r.fsumsq, fref, 1e-10 * (1.0 + fref));
        for (Integer j = 0; j < n; ++j) EXPECT_NEAR(r.x[j], row.real(3 + j), 1e-6 * (1.0 + std::fabs(row.real(3 + j))));
        // Singular values of the Jacobian at x, within the accuracy of the
        // differences.
        for (Integer j = 0; j < n; ++j) EXPECT_NEAR(r.o.s[j], row.real(4 + n + j), 1e-6 * row.real(4 + n));
        // fsumsq, fvec and fjac belong to the final x; fjac's columns times
        // the vectors of v have the lengths s, and v is orthonormal.
        Vec f(m);
        pb->res(r.x.data(), f.data());
        double ff = 0.0;
        for (Integer i = 0; i < m; ++i) {
            EXPECT_EQ(r.fvec[i], f[i]);
            ff += f[i] * f[i];
        }
        EXPECT_DOUBLE_EQ(r.fsumsq, ff);
        const double *v = r.o.v;
        for (Integer k = 0; k < n; ++k) {
            double len = 0.0;
            for (Integer i = 0; i < m; ++i) {
                double t = 0.0;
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
        EXPECT_LE(r.o.grade, n);
        // comm's count is every call of the residuals. The counted
        // evaluations come to the same: n per pass for the difference
        // Jacobian of the point (evaluated at the start or after the search
        // before), every search and second-difference evaluation, one after
        // each failed search.
        EXPECT_EQ(r.comm.nf, g_log.calls);
        EXPECT_EQ(r.o.nf, r.comm.nf);
    }
}

TEST(LsqMinimiser, LinearFitAndOneVariable) {
    FcRun r(kLinear);
    const Integer lin_code = r.go();
    ASSERT_TRUE(lin_code == ZE_NOERROR || lin_code == ZW_COND_MIN);
    // Normal equations.
    double m00 = 0, m01 = 0, m11 = 0, r0 = 0, r1 = 0;
    for (int i = 0; i < 5; ++i) {
        m00 += kA[i][0] * kA[i][0], m01 += kA[i][0] * kA[i][1], m11 += kA[i][1] * kA[i][1];
        r0 += kA[i][0] * kC[i], r1 += kA[i][1] * kC[i];
    }
    const double det = m00 * m11 - m01 * m01;
    EXPECT_NEAR(r.x[0], (m11 * r0 - m01 * r1) / det, 1e-9);
    EXPECT_NEAR(r.x[1], (m00 * r1 - m01 * r0) / det, 1e-9);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_NEAR(r.fjac[i * 2 + j], kA[i][j], 1e-7);
    EXPECT_EQ(r.o.nf, r.comm.nf);

    // n = 1: the root of F' = 4x^3 - 14x - 2 near 2.
    double lo = 1.5, hi = 2.5;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (4 * mid * mid * mid - 14 * mid - 2 > 0 ? hi : lo) = mid;
    }
    FcRun c(kCubic);
    const Integer code = c.go();
    EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN);
    EXPECT_NEAR(c.x[0], lo, 1e-7);
    EXPECT_EQ(std::fabs(c.o.v[0]), 1.0);
    EXPECT_NEAR(c.o.s[0], std::hypot(1.0, 2.0 * c.x[0]), 1e-7);
}

// ---- counts, flags and stop requests ----

TEST(LsqMinimiser, IterationLimitCountsAndFlags) {
    // max_iter = 0: no search; the start with its difference Jacobian.
    FcRun r(problem("rosenbrock"));
    r.o.max_iter = 0;
    EXPECT_EQ(r.go(), ZW_TOO_MANY_ITER);
    EXPECT_EQ(r.rec.calls().back().text, "ZW_TOO_MANY_ITER:\n  The maximum number of iterations, 0, have been performed.");
    EXPECT_EQ(r.o.iter, 0);
    EXPECT_EQ(r.o.nf, 3);
    EXPECT_EQ(r.comm.nf, 3);
    EXPECT_DOUBLE_EQ(r.fsumsq, 4.4 * 4.4 + 2.2 * 2.2);
    EXPECT_EQ(r.x, (Vec{-1.2, 1.0}));
    // first only at the first call; comm's count before each call; the
    // residuals at x (flag 2), then the two columns with x[j] raised by
    // (|x[j]| + 1) sqrt(eps).
    ASSERT_EQ(g_log.calls, 3);
    const double h = std::sqrt(x02ajc());
    EXPECT_EQ(g_log.firsts, (std::vector<Integer>{TRUE, FALSE, FALSE}));
    EXPECT_EQ(g_log.nfs, (std::vector<Integer>{1, 2, 3}));
    EXPECT_EQ(g_log.flags, (std::vector<Integer>{2, 2, 2}));
    EXPECT_EQ(g_log.xs[1], (Vec{-1.2 + 2.2 * h, 1.0}));
    EXPECT_EQ(g_log.xs[2], (Vec{-1.2, 1.0 + 2.0 * h}));
    // Jacobian at the start: (-20 x0, 10; -1, 0).
    EXPECT_NEAR(r.fjac[0], 24.0, 1e-6);
    EXPECT_NEAR(r.fjac[1], 10.0, 1e-6);
    EXPECT_NEAR(r.fjac[2], -1.0, 1e-6);
    EXPECT_EQ(r.fjac[3], 0.0);

    // A few iterations: every search evaluation asks for residuals only.
    FcRun r3(problem("rosenbrock"));
    r3.o.max_iter = 3;
    EXPECT_EQ(r3.go(), ZW_TOO_MANY_ITER);
    EXPECT_EQ(r3.o.iter, 3);
    EXPECT_EQ(r3.fsumsq, r3.fvec[0] * r3.fvec[0] + r3.fvec[1] * r3.fvec[1]);
}

TEST(LsqMinimiser, StopRequests) {
    const auto &pb = problem("box3d");
    // At the start, inside the first difference Jacobian, in a search, later.
    for (int at : {1, 2, 3, 5, 9, 20}) {
        SCOPED_TRACE(at);
        FcRun r(pb);
        r.rec.record().errnum = 77;
        EXPECT_EQ(r.go(true, at), ZE_USER_STOP);
        EXPECT_EQ(r.rec.record().errnum, -4);
        EXPECT_EQ(r.rec.calls().back().text, "ZE_USER_STOP:\n  User requested termination, user flag value = -4");
        EXPECT_EQ(r.fsumsq, -1.0);
        EXPECT_EQ(g_log.calls, at);
        // A stop inside a difference Jacobian leaves x as it was.
        if (at <= 4) {
            EXPECT_EQ(r.x, (Vec{0.0, 10.0, 20.0}));
        }
    }
}

// ---- options ----

TEST(LsqMinimiserOptions, OrderOfTheChecks) {
    zor::test::expect_record_check_order({
        {"e04fcc", 12,
         [](zor::test::BadArgs bad, ZorError *fail) {
             Zor_E04_Options o;
             e04xxc(&o);
             if (bad[3]) o.check_word1 = 0;
             if (bad[4]) o.print_level = Zor_Iter_Long;
             if (bad[5]) o.max_iter = -1;
             if (bad[6]) o.optim_tol = 1.0;
             if (bad[7]) o.linesearch_tol = 1.0;
             if (bad[8]) o.step_max = 1e-9;
             if (bad[9]) set_outfile(o, "stdin");
             // 10: allocation of s (made to fail), 11: tdv.
             Vec s(2), v(4);
             o.s = s.data();
             o.v = v.data();
             o.tdv = bad[11] ? 1 : 2;
             const Integer n = bad[0] ? 0 : 2;
             const Integer m = bad[1] ? 1 : 3;
             const Integer tdj = bad[2] ? 1 : 2;
             if (bad[10]) {
                 zor::test::AllocationFailure no_memory(1);
                 o.s = nullptr;
                 e04fcc(m, n, nullptr, nullptr, nullptr, nullptr, nullptr, tdj, &o, nullptr, fail);
                 return;
             }
             e04fcc(m, n, nullptr, nullptr, nullptr, nullptr, nullptr, tdj, &o, nullptr, fail);
         }},
    });
}

TEST(LsqMinimiserOptions, TextsOfTheFailures) {
    const double eps = x02ajc();
    struct Case {
        const char *what;
        void (*set)(Zor_E04_Options &);
        Integer code;
        std::string text;
    };
    char floor_text[64], root_text[200];
    std::snprintf(floor_text, sizeof floor_text, "%.2e", 10.0 * eps);
    std::snprintf(root_text, sizeof root_text,
                  "ZE_2_REAL_ARG_LT:\n  On entry options.step_max = 1e-09 while options.optim_tol = %g.\n  These "
                  "parameters must satisfy step_max >= optim_tol",
                  std::sqrt(eps));
    const Case cases[] = {
        {"print_level", [](Zor_E04_Options &o) { o.print_level = Zor_Soln_Iter_Long; }, ZE_BAD_PARAM,
         "ZE_BAD_PARAM:\n  On entry parameter options.print_level had an illegal value."},
        {"max_iter", [](Zor_E04_Options &o) { o.max_iter = -2; }, ZE_INVALID_INT_RANGE_1,
         "ZE_INVALID_INT_RANGE_1:\n  Value -2 given to options.max_iter not valid.\n  Correct range is max_iter >=  0."},
        {"optim_tol", [](Zor_E04_Options &o) { o.optim_tol = 1e-16; }, ZE_INVALID_REAL_RANGE_EF,
         std::string("ZE_INVALID_REAL_RANGE_EF:\n  Value 1.00e-16 given to options.optim_tol not valid.\n  Correct range is ") +
             floor_text + " <= optim_tol < 1.0."},
        {"linesearch_tol", [](Zor_E04_Options &o) { o.linesearch_tol = -0.1; }, ZE_INVALID_REAL_RANGE_FF,
         "ZE_INVALID_REAL_RANGE_FF:\n  Value -1.00e-01 given to options.linesearch_tol not valid.\n  Correct range "
         "is 0.0 <= linesearch_tol < 1.0."},
        // Below sqrt(eps) when optim_tol is not set, else below optim_tol.
        {"step_max default", [](Zor_E04_Options &o) { o.step_max = 1e-9; }, ZE_2_REAL_ARG_LT, root_text},
        {"step_max caller's",
         [](Zor_E04_Options &o) {
             o.optim_tol = 0.5;
             o.step_max = 0.25;
         },
         ZE_2_REAL_ARG_LT,
         "ZE_2_REAL_ARG_LT:\n  On entry options.step_max = 0.25 while options.optim_tol = 0.5.\n  These parameters "
         "must satisfy step_max >= optim_tol"},
        {"check word", [](Zor_E04_Options &o) { o.check_word2 = 0; }, ZE_OPT_NOT_INIT,
         "ZE_OPT_NOT_INIT:\n  The options structure has not been initialised using e04xxc."},
        {"stdin", [](Zor_E04_Options &o) { set_outfile(o, "stdin"); }, ZE_NOT_APPEND_FILE,
         "ZE_NOT_APPEND_FILE:\n  Cannot open file stdin for appending."},
        // The caller's v without tdv: the value that means not set.
        {"tdv not set",
         [](Zor_E04_Options &o) {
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
        const Zor_E04_Options before = o;
        Recorder rec;
        e04fcc(3, 2, nullptr, nullptr, nullptr, nullptr, nullptr, 2, &o, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, c.code);
        ASSERT_EQ(rec.calls().size(), 1u);
        EXPECT_EQ(rec.calls()[0].text, c.text);
        if (c.code != ZE_2_INT_ARG_LT) {
            EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
        }
        e04xzc(&o, "all", nullptr);
    }
}

TEST(LsqMinimiserOptions, MergedValuesAndArrays) {
    // step_max equal to optim_tol is accepted; the caller's values are used.
    FcRun r(problem("bard"));
    r.o.optim_tol = 1e-6;
    r.o.step_max = 1e-6;
    r.o.max_iter = 2;
    EXPECT_EQ(r.go(), ZW_TOO_MANY_ITER);
    EXPECT_EQ(std::string(r.o.routine_name), "e04fcc");
    // The library's arrays stay attached with their owner copies and tdv.
    EXPECT_NE(r.o.s, nullptr);
    EXPECT_EQ(r.o.s, r.o.s_owner);
    EXPECT_EQ(r.o.v, r.o.v_owner);
    EXPECT_EQ(r.o.tdv, 3);
    // Each step was at most step_max long.
    Vec prev(problem("bard").x0, problem("bard").x0 + 3);
    double moved = 0.0;
    for (int j = 0; j < 3; ++j) moved += (r.x[j] - prev[j]) * (r.x[j] - prev[j]);
    EXPECT_LE(std::sqrt(moved), 2e-6 * (1 + 1e-12));

    // A second run on the record renews the library's arrays; the
    // caller's own v with its tdv is used in place and never freed.
    Vec v(3 * 5, -3.0);
    e04xzc(&r.o, "v", nullptr);  // the caller gives the library's v back first
    r.o.v = v.data();
    r.o.tdv = 5;
    r.o.max_iter = 50;
    r.o.step_max = r.o.optim_tol = -11111.0;  // not set
    const Integer code = r.go();
    EXPECT_TRUE(code == ZE_NOERROR || code == ZW_COND_MIN) << code;
    EXPECT_EQ(r.o.v, v.data());
    EXPECT_EQ(r.o.tdv, 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v[i * 5 + 3], -3.0);
        EXPECT_EQ(v[i * 5 + 4], -3.0);
    }
    double col = 0.0;
    for (int i = 0; i < 3; ++i) col += v[i * 5] * v[i * 5];
    EXPECT_NEAR(col, 1.0, 1e-13);
    r.o.v = nullptr;
}

TEST(LsqMinimiserOptions, NullRecordsListingAndReport) {
    const zor::test::WorkInTempDir dir("zor_fcc");
    g_log = Log{};
    g_log.pb = &problem("rosenbrock");
    Vec x{-1.2, 1.0}, fvec(2), fjac(4);
    double f = 0.0;
    Recorder rec;
    e04fcc(2, 2, residuals, x.data(), &f, fvec.data(), fjac.data(), 2, nullptr, nullptr, rec.fail());
    EXPECT_TRUE(rec.record().code == ZE_NOERROR || rec.record().code == ZW_COND_MIN);
    const std::string text = slurp("e04fcce.r");
    EXPECT_EQ(text.rfind("\nParameters to e04fcc\n", 0), 0u) << text;
    for (const char *part :
         {"Number of residuals...........  2    Number of variables...........  2\n",
          "linesearch_tol.......... 5.00e-01\n", "step_max................ 1.00e+05",
          "max_iter................       50\n", "print_level...", "Zor_Soln_Iter",
          "outfile.................e04fcce.r\n", "\nMemory allocation:\n",
          "s.......................      Zor\n",
          "v.......................      Zor    tdv.....................        2\n",
          "Results from e04fcc:", "Final solution:", "Final sum of squares ="}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

TEST(LsqMinimiserOptions, ListingOfTheCallersArrays) {
    const zor::test::WorkInTempDir dir("zor_fcc");
    FcRun r(problem("rosenbrock"));
    Vec s(2), v(2 * 4);
    r.o.s = s.data();
    r.o.v = v.data();
    r.o.tdv = 4;
    r.o.list = TRUE;
    r.o.print_level = Zor_NoPrint;
    set_outfile(r.o, "l.txt");
    r.go();
    const std::string text = slurp("l.txt");
    EXPECT_NE(text.find("s.......................     User\n"), std::string::npos) << text;
    EXPECT_NE(text.find("v.......................     User    tdv.....................        4\n"),
              std::string::npos);
    EXPECT_EQ(text.find("outfile"), std::string::npos);  // not listed without reports
    EXPECT_EQ(text.find("Results from"), std::string::npos);
    EXPECT_EQ(r.o.s, s.data());
    r.o.s = r.o.v = nullptr;
}

TEST(LsqMinimiser, AllocationFailuresAreReportedAndLeakNothing) {
    // s, v, the workspace and the decompositions' services, in turn; with
    // and without an options record (whose reports go to the default file).
    const zor::test::WorkInTempDir dir("zor_fcc");
    for (bool with_options : {false, true}) {
        int failures = 0;
        for (long nth = 1; nth <= 30; ++nth) {
            SCOPED_TRACE(nth);
            FcRun r(problem("rosenbrock"));
            r.o.max_iter = 3;
            Integer code;
            {
                zor::test::AllocationFailure no_memory(nth);
                code = r.go(with_options);
            }
            EXPECT_TRUE(code == ZE_ALLOC_FAIL || code == ZW_TOO_MANY_ITER) << code;
            if (code == ZE_ALLOC_FAIL) {
                ++failures;
                EXPECT_EQ(r.rec.calls().back().text, "ZE_ALLOC_FAIL:\n  Memory allocation failed.");
            }
        }
        EXPECT_GE(failures, 3 + 3 * 3);
    }
}

// ---- difference estimates ----

TEST(LsqDifferences, ForwardDifferenceJacobian) {
    // Against the exact Jacobian of the exponential fit; x restored exactly.
    g_log = Log{};
    g_log.pb = &problem("expfit");
    Vec x{0.7, 0.3}, fvec(5), fjac(5 * 3, -1.0), work(5);
    zor::test::lsq_expfit(x.data(), fvec.data());
    Zor_Comm comm{};
    comm.work = work.data();
    comm.first = TRUE;
    e04fcx(5, 2, residuals, x.data(), fvec.data(), fjac.data(), 3, &comm);
    EXPECT_EQ(x, (Vec{0.7, 0.3}));
    EXPECT_EQ(comm.nf, 2);
    EXPECT_EQ(comm.first, FALSE);
    for (int i = 0; i < 5; ++i) {
        const double t = i + 1.0, e = std::exp(0.3 * t);
        EXPECT_NEAR(fjac[i * 3], e, 1e-7 * e);
        EXPECT_NEAR(fjac[i * 3 + 1], 0.7 * t * e, 1e-6 * t * t * e);
        EXPECT_EQ(fjac[i * 3 + 2], -1.0);
    }
    // The wrapper: a Jacobian-only request skips the residuals.
    Vec fvec2 = fvec, fjac2(5 * 3, -1.0);
    comm.flag = 1;
    e04fcw(5, 2, residuals, x.data(), fvec2.data(), fjac2.data(), 3, &comm);
    EXPECT_EQ(comm.nf, 4);
    EXPECT_EQ(fjac2, fjac);
    comm.flag = 0;
    e04fcw(5, 2, residuals, x.data(), fvec2.data(), fjac2.data(), 3, &comm);
    EXPECT_EQ(comm.nf, 5);
    EXPECT_EQ(fvec2, fvec);
    // A stop in the second column restores x and leaves that column.
    g_log.calls = 0;
    g_log.stop_at = 2;
    Vec fjac3(5 * 3, -1.0);
    comm.flag = 2;
    e04fcx(5, 2, residuals, x.data(), fvec.data(), fjac3.data(), 3, &comm);
    EXPECT_EQ(comm.flag, -4);
    EXPECT_EQ(x, (Vec{0.7, 0.3}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fjac3[i * 3], fjac[i * 3]);
        EXPECT_EQ(fjac3[i * 3 + 1], -1.0);
    }
}

void res_wrapper(Integer m, Integer n, Zor_LsqResFun f, double x[], double fvec[], double fjac[], Integer tdj,
                 Zor_Comm *comm) {
    e04fcw(m, n, f, x, fvec, fjac, tdj, comm);
}

TEST(LsqDifferences, SecondDifferencesOfTheSecondOrderTerm) {
    // The exponential fit with n = 3 (a three-parameter model a exp(b t) +
    // c t) has B = sum f_i Hess(f_i) known in closed form.
    struct Three {
        static void res(const double x[], double f[]) {
            static const double y[6] = {2.0, 1.0, 4.0, 3.0, 6.0, 5.0};
            for (int i = 0; i < 6; ++i) {
                const double t = 0.5 * (i + 1.0);
                f[i] = x[0] * std::exp(x[1] * t) + x[2] * t * t - y[i];
            }
        }
    };
    const zor::test::LsqTestProblem three{"three", 6, 3, Three::res, {0.8, 0.4, -0.2}};
    g_log = Log{};
    g_log.pb = &three;
    const Vec x{0.8, 0.4, -0.2};
    Vec fvec(6);
    Three::res(x.data(), fvec.data());
    double f = 0.0;
    for (double e : fvec) f += e * e;
    // B: only the (a, b) block is non-zero.
    double b00 = 0, b01 = 0, b11 = 0;
    for (int i = 0; i < 6; ++i) {
        const double t = 0.5 * (i + 1.0), e = std::exp(x[1] * t);
        b01 += fvec[i] * t * e;
        b11 += fvec[i] * x[0] * t * t * e;
    }
    const double bm[3][3] = {{b00, b01, 0}, {b01, b11, 0}, {0, 0, 0}};
    // v: an orthogonal matrix by columns (tdv 4), p a direction.
    const double c = std::cos(0.6), s = std::sin(0.6);
    const Vec v{c, -s, 0, 9, s * 0.6, c * 0.6, -0.8, 9, s * 0.8, c * 0.8, 0.6, 9};
    const Vec p{0.3, -0.1, 0.2};
    auto quad = [&](auto a, auto b) {
        double t = 0;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) t += a(r) * bm[r][k] * b(k);
        return t;
    };
    const lsq_evaluator ev{1, res_wrapper, residuals, nullptr, nullptr};
    for (Integer grade : {0, 1}) {
        SCOPED_TRACE(grade);
        const Integer nr = 3 - grade;
        Vec l(3, -7.0), d(3, -7.0), b(3, -7.0), w(6 * 3 + 6 + 3);
        Zor_Comm comm{};
        g_log.calls = 0;
        e04fcy(6, 3, nr, x02ajc(), &ev, grade, x.data(), fvec.data(), f, grade == 0 ? TRUE : FALSE, v.data(), 4,
               p.data(), l.data(), d.data(), b.data(), w.data(), &comm);
        const int evaluations = 2 * nr + nr * (nr - 1) / 2 + (grade > 0 ? nr + 1 : 0);
        EXPECT_EQ(g_log.calls, evaluations);
        EXPECT_EQ(comm.nf, evaluations);
        for (int flag : g_log.flags) EXPECT_EQ(flag, 0);
        auto col = [&](Integer k) { return [&, k](int r) { return v[r * 4 + grade + k]; }; };
        const double tol = 1e-3 * (1.0 + std::fabs(b11));
        Integer pos = 0;
        for (Integer i = 0; i < nr; ++i) {
            EXPECT_NEAR(d[i], quad(col(i), col(i)), tol) << i;
            EXPECT_NEAR(b[i], grade == 0 ? 0.0 : quad(col(i), [&](int r) { return p[r]; }), tol) << i;
            for (Integer k = 0; k < i; ++k) EXPECT_NEAR(l[pos++], quad(col(i), col(k)), tol) << i << k;
        }
        for (Integer k = pos; k < 3; ++k) EXPECT_EQ(l[k], -7.0);
    }
}

}  // namespace
