// The minimisers on hostile objectives: the linear and quadratic programs
// with NaN or infinite costs or Hessian entries, the Jacobian check of the
// equation solvers fed NaN, and the bound minimisers on an objective that
// falls to -Inf inside the bounds. Every call ends in bounded time, and a
// non-finite or plainly wrong answer never comes with a success report.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "optim/active_set_solvers.h"
#include "zorvane/c05.h"
#include "zorvane/e04.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::nan("");
constexpr double kSub = 4.9406564584124654e-324 * 1024;  // a subnormal

// ---- a run in a child process under an alarm: a call that never returns
// shows as a failed run, not as a hung suite.

struct Ended {
    bool returned = false;
    Integer code = -1;
    double objf = 0.0, x[2] = {0, 0};
};

template <class F>
Ended in_child(F &&call, unsigned seconds = 20) {
    int fd[2];
    if (pipe(fd) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        alarm(seconds);
        Ended e = call();
        e.returned = true;
        const ssize_t w = write(fd[1], &e, sizeof e);
        _exit(w == static_cast<ssize_t>(sizeof e) ? 0 : 1);
    }
    close(fd[1]);
    Ended e;
    const ssize_t r = read(fd[0], &e, sizeof e);
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (r != static_cast<ssize_t>(sizeof e) || !WIFEXITED(status)) return {};
    return e;
}

// ---- the linear and quadratic programs: x0 + x1 >= 1, x0 - x1 <= 2,
// -10 <= x <= 10, costs c = (1, 2), H = 2 I (upper triangle read).

struct Program {
    double a[4] = {1, 1, 1, -1};
    double bl[4] = {-10, -10, 1, -1e25}, bu[4] = {10, 10, 1e25, 2};
    double c[2] = {1, 2}, h[4] = {2, 0, 0, 2};
};

Ended run_lp(const Program &p) {
    Program q = p;
    Ended e;
    zor::test::SolverOptions o;
    ZorError fail = zor::test::quiet_error();
    e04mfc(2, 2, q.a, 2, q.bl, q.bu, q.c, e.x, &e.objf, &o.o, nullptr, &fail);
    e.code = fail.code;
    return e;
}

Ended run_qp(const Program &p, Zor_QPProblem kind) {
    Program q = p;
    Ended e;
    zor::test::SolverOptions o;
    o.o.prob = kind;
    ZorError fail = zor::test::quiet_error();
    e04nfc(2, 2, q.a, 2, q.bl, q.bu, q.c, q.h, 2, nullptr, e.x, &e.objf, &o.o, nullptr, &fail);
    e.code = fail.code;
    return e;
}

// A cost that is NaN or infinite is refused before anything is computed,
// as a missing cost vector is; before, NaN ended as "unbounded" with a NaN
// objective and an infinite cost as "optimal, not unique" (e04mfc) or as a
// success with objf = +-Inf (e04nfc).
TEST(HostilePrograms, NonFiniteCostsRefused) {
    for (const double v : {kNan, kInf, -kInf}) {
        for (int pos = 0; pos < 2; ++pos) {
            Program p;
            p.c[pos] = v;
            const Ended lp = in_child([&] { return run_lp(p); });
            ASSERT_TRUE(lp.returned) << "e04mfc c[" << pos << "] = " << v;
            EXPECT_EQ(lp.code, ZE_CVEC_NULL) << "e04mfc c[" << pos << "] = " << v;
            EXPECT_EQ(lp.x[0], 0.0);
            EXPECT_EQ(lp.x[1], 0.0);
            for (const Zor_QPProblem kind : {Zor_LP, Zor_QP2, Zor_QP4}) {
                const Ended qp = in_child([&] { return run_qp(p, kind); });
                ASSERT_TRUE(qp.returned) << "e04nfc kind " << kind << " c[" << pos << "] = " << v;
                EXPECT_EQ(qp.code, ZE_CVEC_NULL) << "e04nfc kind " << kind << " c[" << pos << "] = " << v;
                EXPECT_EQ(qp.x[0], 0.0);
                EXPECT_EQ(qp.x[1], 0.0);
            }
        }
    }
}

// An entry of h that the default product reads (the upper triangle for
// Zor_QP1/Zor_QP2, the upper trapezoid of R for Zor_QP3/Zor_QP4) that is
// NaN or infinite is refused as a missing h is; before, these ended as
// "unbounded", "too many iterations" or "dead point" with a NaN or
// infinite objective.
TEST(HostilePrograms, NonFiniteHessianRefused) {
    for (const double v : {kNan, kInf, -kInf}) {
        for (const int pos : {0, 1, 3}) {
            for (const Zor_QPProblem kind : {Zor_QP1, Zor_QP2, Zor_QP3, Zor_QP4}) {
                Program p;
                p.h[pos] = v;
                const Ended qp = in_child([&] { return run_qp(p, kind); });
                ASSERT_TRUE(qp.returned) << "kind " << kind << " h[" << pos << "] = " << v;
                EXPECT_EQ(qp.code, ZE_H_NULL) << "kind " << kind << " h[" << pos << "] = " << v;
                EXPECT_EQ(qp.x[0], 0.0);
                EXPECT_EQ(qp.x[1], 0.0);
            }
        }
    }
}

// What is not read stays ordinary data: the lower triangle of h, the costs
// of the kinds without a linear term, and subnormal or huge finite costs.
TEST(HostilePrograms, UnreadOrFiniteValuesAreOrdinary) {
    for (const double v : {kNan, kInf, -kInf}) {
        // min x0^2 + x1^2 + x0 + 2 x1 on x0 + x1 >= 1: x = (3/4, 1/4),
        // value 15/8.
        Program p;
        p.h[2] = v;
        const Ended qp = in_child([&] { return run_qp(p, Zor_QP2); });
        ASSERT_TRUE(qp.returned) << v;
        EXPECT_EQ(qp.code, ZE_NOERROR) << v;
        EXPECT_NEAR(qp.x[0], 0.75, 1e-12);
        EXPECT_NEAR(qp.x[1], 0.25, 1e-12);
        EXPECT_NEAR(qp.objf, 1.875, 1e-12);
        // min x0^2 + x1^2 on x0 + x1 >= 1: x = (1/2, 1/2), value 1/2; the
        // costs are not read.
        Program r;
        r.c[0] = v;
        const Ended q1 = in_child([&] { return run_qp(r, Zor_QP1); });
        ASSERT_TRUE(q1.returned) << v;
        EXPECT_EQ(q1.code, ZE_NOERROR) << v;
        EXPECT_NEAR(q1.x[0], 0.5, 1e-12);
        EXPECT_NEAR(q1.x[1], 0.5, 1e-12);
        EXPECT_NEAR(q1.objf, 0.5, 1e-12);
        // A feasible point needs no costs.
        const Ended fp = in_child([&] { return run_qp(r, Zor_FP); });
        ASSERT_TRUE(fp.returned) << v;
        EXPECT_EQ(fp.code, ZE_NOERROR) << v;
    }
    for (const double v : {kSub, 1e300}) {
        Program p;
        p.c[1] = v;
        const Ended lp = in_child([&] { return run_lp(p); });
        ASSERT_TRUE(lp.returned) << v;
        EXPECT_NE(lp.code, ZE_CVEC_NULL) << v;
        Program q;
        q.h[1] = v;
        const Ended qp = in_child([&] { return run_qp(q, Zor_QP2); });
        ASSERT_TRUE(qp.returned) << v;
        EXPECT_NE(qp.code, ZE_H_NULL) << v;
    }
}

}  // namespace

namespace {

// ---- an objective that falls to -Inf inside the bounds: f = -(x0 + x1)
// on [0, 1]^2, -Inf where x0 + x1 > 3/2. The minimiser with function values
// walks into the -Inf region, where its local search finds no change
// between -Inf and -Inf; before, that ended as ZW_LOCAL_SEARCH with
// objf = -Inf. An evaluation budget stops a run that would not end.

long g_evals = 0;
constexpr long kEvalBudget = 20000000;

void falls_to_minus_inf(Integer, const double x[], double *objf, double g[], Zor_Comm *comm) {
    if (++g_evals > kEvalBudget) {
        std::fprintf(stderr, "objective called more than %ld times: the minimiser does not end\n", kEvalBudget);
        std::abort();
    }
    *objf = x[0] + x[1] > 1.5 ? -kInf : -(x[0] + x[1]);
    if (comm->flag == 2) g[0] = g[1] = -1.0;
}

Ended run_bound_minimiser(double x0) {
    Ended e;
    double bl[2] = {0, 0}, bu[2] = {1, 1}, g[2];
    e.x[0] = x0;
    e.x[1] = 0.9 - x0 / 2;
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    Zor_Comm comm{};
    ZorError fail = zor::test::quiet_error();
    g_evals = 0;
    e04jbc(2, falls_to_minus_inf, Zor_BoundsGiven, bl, bu, e.x, &e.objf, g, &o, &comm, &fail);
    e04xzc(&o, "all", nullptr);
    e.code = fail.code;
    return e;
}

TEST(HostileBoundObjective, MinusInfinityNeverEndsAsALocalSearchWarning) {
    // Starts from (s, 0.9 - s/2) along a line across the box: some runs end
    // in the -Inf region, others earlier; none may end as a success or as
    // ZW_LOCAL_SEARCH with a value that is not finite.
    int non_finite = 0;
    for (int k = 1; k < 40; ++k) {
        const double s = k / 40.0;
        const Ended e = in_child([s] { return run_bound_minimiser(s); });
        ASSERT_TRUE(e.returned) << "start " << s;
        if (std::isfinite(e.objf)) continue;
        ++non_finite;
        EXPECT_EQ(e.objf, -kInf) << "start " << s;
        EXPECT_NE(e.code, ZE_NOERROR) << "start " << s;
        EXPECT_NE(e.code, ZW_LOCAL_SEARCH) << "start " << s;
        EXPECT_TRUE(e.code == ZW_COND_MIN || e.code == ZW_TOO_MANY_ITER || e.code == ZE_CANCEL_ERR ||
                    e.code == ZE_CHOLESKY_OVERFLOW)
            << "start " << s << " code " << e.code;
    }
    // The runs that reach the -Inf region are what this test is about.
    EXPECT_GT(non_finite, 0);
}

}  // namespace

namespace {

// ---- a caller's Hessian product that is not finite: the default product
// with one element replaced by a NaN or an infinity (in every product, or
// only in the full products jthcol = 0). Before, an infinite element could
// end as a success with objf = -Inf.

double g_bad_product = 0.0;
int g_bad_mode = 0;

void spoilt_product(Integer n, Integer jthcol, const double h[], Integer tdh, const double x[], double hx[],
                    Zor_Comm *comm) {
    e04nfu(n, jthcol, h, tdh, x, hx, comm);
    if (g_bad_mode == 0)
        hx[0] = g_bad_product;
    else if (g_bad_mode == 1)
        hx[1] = g_bad_product;
    else if (g_bad_mode == 2 && jthcol == 0)
        hx[0] = g_bad_product;
}

TEST(HostilePrograms, NonFiniteCallerProductNeverEndsInSuccess) {
    for (const double v : {kNan, kInf, -kInf}) {
        for (int mode = 0; mode < 3; ++mode) {
            for (const Zor_QPProblem kind : {Zor_QP1, Zor_QP2}) {
                g_bad_product = v;
                g_bad_mode = mode;
                const Ended e = in_child([kind] {
                    Program q;
                    Ended r;
                    zor::test::SolverOptions o;
                    o.o.prob = kind;
                    ZorError fail = zor::test::quiet_error();
                    e04nfc(2, 2, q.a, 2, q.bl, q.bu, q.c, q.h, 2, spoilt_product, r.x, &r.objf, &o.o, nullptr,
                           &fail);
                    r.code = fail.code;
                    return r;
                });
                ASSERT_TRUE(e.returned) << v << " mode " << mode << " kind " << kind;
                if (!std::isfinite(e.objf)) {
                    EXPECT_NE(e.code, ZE_NOERROR) << v << " mode " << mode << " kind " << kind;
                }
                if (e.code == ZE_NOERROR) {
                    EXPECT_TRUE(std::isfinite(e.objf)) << v << " mode " << mode << " kind " << kind;
                }
            }
        }
    }
    // The caller's exact product gives the closed-form minimum: x = (3/4,
    // 1/4), value 15/8, as the default product does.
    g_bad_mode = 3;
    const Ended e = in_child([] {
        Program q;
        Ended r;
        zor::test::SolverOptions o;
        ZorError fail = zor::test::quiet_error();
        e04nfc(2, 2, q.a, 2, q.bl, q.bu, q.c, q.h, 2, spoilt_product, r.x, &r.objf, &o.o, nullptr, &fail);
        r.code = fail.code;
        return r;
    });
    ASSERT_TRUE(e.returned);
    EXPECT_EQ(e.code, ZE_NOERROR);
    EXPECT_NEAR(e.objf, 1.875, 1e-12);
}

}  // namespace
