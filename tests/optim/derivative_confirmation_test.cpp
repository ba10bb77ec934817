// The derivative checks confirm a failed forward-difference comparison
// before they report a derivative error.
//
// The forward difference of F along a direction at the fixed step
// sqrt(eps) errs by h/2 times the curvature of F (large where a parameter
// of 3e-4 multiplies data of 800, as in NIST's Misra1d from its second
// start) and by the rounding of F over h (1e4 where F is 1e12, as in
// Brown's badly scaled function). Right derivatives at such points must
// pass e04yac, e04hcc (and so e04gbc, e04kbc) and e04dgc's check at the
// start, and derivatives wrong by 1 % in one element must still fail; a
// check that passes at once keeps its three evaluations, and a clear
// error on a nearly linear function is reported without more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "optim/nist_problems.h"
#include "support/capture.h"
#include "support/temp_dir.h"
#include "zorvane/e04.h"

namespace {

using Vec = std::vector<double>;
using zor::test::NistProblem;
using zor::test::Recorder;

// ---- two badly scaled functions of Moré, Garbow and Hillstrom, as
// residuals: Brown's (x1 - 1e6, x2 - 2e-6, x1 x2 - 2) and Powell's
// (1e4 x1 x2 - 1, exp(-x1) + exp(-x2) - 1.0001).
enum class Mgh { Brown, Powell };

struct Spoil {
    int row = -1, col = 0;   // a Jacobian element times factor
    int grad = -1;           // or a gradient element times factor
    double factor = 1.0;
};

struct MghState {
    Mgh fn = Mgh::Brown;
    Spoil spoil;
    int calls = 0, stop_at = 0;
};
MghState g_mgh;

Integer mgh_m(Mgh fn) { return fn == Mgh::Brown ? 3 : 2; }

void mgh_residuals(const double x[], double r[], double jac[/* m x 2 */]) {
    if (g_mgh.fn == Mgh::Brown) {
        r[0] = x[0] - 1e6;
        r[1] = x[1] - 2e-6;
        r[2] = x[0] * x[1] - 2.0;
        const double j[6] = {1.0, 0.0, 0.0, 1.0, x[1], x[0]};
        std::copy(j, j + 6, jac);
    } else {
        const double e0 = std::exp(-x[0]), e1 = std::exp(-x[1]);
        r[0] = 1e4 * x[0] * x[1] - 1.0;
        r[1] = e0 + e1 - 1.0001;
        const double j[4] = {1e4 * x[1], 1e4 * x[0], -e0, -e1};
        std::copy(j, j + 4, jac);
    }
    if (g_mgh.spoil.row >= 0) jac[g_mgh.spoil.row * 2 + g_mgh.spoil.col] *= g_mgh.spoil.factor;
}

void mgh_resjac(Integer m, Integer, const double x[], double fvec[], double fjac[], Integer tdj, Zor_Comm *comm) {
    ++g_mgh.calls;
    double jac[6];
    mgh_residuals(x, fvec, jac);
    if (comm->flag != 0)
        for (Integer i = 0; i < m; ++i)
            for (Integer j = 0; j < 2; ++j) fjac[i * tdj + j] = jac[i * 2 + j];
    if (g_mgh.calls == g_mgh.stop_at) comm->flag = -4;
}

// F = sum r_i^2 with its gradient 2 J^T r.
void mgh_objective(Integer, const double x[], double *objf, double g[], Zor_Comm *comm) {
    ++g_mgh.calls;
    const Integer m = mgh_m(g_mgh.fn);
    double r[3], jac[6];
    mgh_residuals(x, r, jac);
    double f = 0.0;
    for (Integer i = 0; i < m; ++i) f += r[i] * r[i];
    *objf = f;
    for (Integer j = 0; j < 2; ++j) {
        double s = 0.0;
        for (Integer i = 0; i < m; ++i) s += jac[i * 2 + j] * r[i];
        g[j] = 2.0 * s;
        if (g_mgh.spoil.grad == j) g[j] *= g_mgh.spoil.factor;
    }
    if (g_mgh.calls == g_mgh.stop_at) comm->flag = -4;
}

struct MghStart {
    Mgh fn;
    double x0, x1;
    const char *name;
};
const MghStart kMghStarts[] = {{Mgh::Brown, 1.0, 1.0, "Brown (1, 1)"},
                               {Mgh::Brown, 10.0, 10.0, "Brown (10, 10)"},
                               {Mgh::Brown, 100.0, 100.0, "Brown (100, 100)"},
                               {Mgh::Powell, 0.0, 10.0, "Powell (0, 10)"},
                               {Mgh::Powell, 0.0, 100.0, "Powell (0, 100)"}};

// ---- the NIST problems through the caller's function of e04gbc and e04yac.
struct NistState {
    const NistProblem *p = nullptr;
    Spoil spoil;
    int calls = 0;
};
NistState g_nist;

void nist_resjac(Integer, Integer, const double x[], double fvec[], double fjac[], Integer tdj, Zor_Comm *comm) {
    ++g_nist.calls;
    zor::test::nist_residuals(*g_nist.p, x, fvec, comm->flag == 0 ? nullptr : fjac, tdj);
    if (comm->flag != 0 && g_nist.spoil.row >= 0) fjac[g_nist.spoil.row * tdj + g_nist.spoil.col] *= g_nist.spoil.factor;
}

// The row whose term J_ij r_i of the gradient is largest in column j at x.
int leading_row(const NistProblem &p, const Vec &x, int j) {
    Vec f(p.m()), jac(static_cast<std::size_t>(p.m() * p.n()));
    zor::test::nist_residuals(p, x.data(), f.data(), jac.data(), p.n());
    int best = 0;
    for (int i = 1; i < p.m(); ++i)
        if (std::fabs(jac[i * p.n() + j] * f[i]) > std::fabs(jac[best * p.n() + j] * f[best])) best = i;
    return best;
}

struct YacRun {
    Integer code = -1;
    Integer nf = 0;
    Vec fvec, fjac;
};

YacRun run_yac(Integer m, Integer n, Zor_LsqResJacFun fn, Vec x) {
    YacRun r;
    r.fvec.assign(m, 0.0);
    r.fjac.assign(static_cast<std::size_t>(m * n), 0.0);
    Zor_Comm comm{};
    Recorder rec;
    e04yac(m, n, fn, x.data(), r.fvec.data(), r.fjac.data(), n, &comm, rec.fail());
    r.code = rec.record().code;
    r.nf = comm.nf;
    return r;
}

// ---- e04yac

TEST(DerivativeConfirmation, JacobianCheckPassesRightJacobiansTheForwardTestRefuses) {
    const NistProblem misra = zor::test::read_nist_problem("Misra1d");
    g_nist = NistState{};
    g_nist.p = &misra;
    // From its first start the forward test passes: three evaluations, as
    // ever.
    YacRun r = run_yac(misra.m(), misra.n(), nist_resjac, misra.start1);
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_EQ(r.nf, 3);
    // From the second its curvature fails the forward test (by 81 against an
    // allowance of 73 along the first direction); the confirmation passes
    // it. fvec and fjac are those at x.
    r = run_yac(misra.m(), misra.n(), nist_resjac, misra.start2);
    EXPECT_EQ(r.code, ZE_NOERROR);
    EXPECT_GT(r.nf, 3);
    Vec f(misra.m()), jac(static_cast<std::size_t>(misra.m() * misra.n()));
    zor::test::nist_residuals(misra, misra.start2.data(), f.data(), jac.data(), misra.n());
    EXPECT_EQ(r.fvec, f);
    EXPECT_EQ(r.fjac, jac);

    // F of 1e12 (Brown) and a curvature of 2e12 along x1 (Powell from
    // (0, 100)): right Jacobians pass.
    for (const MghStart &s : kMghStarts) {
        g_mgh = MghState{};
        g_mgh.fn = s.fn;
        const YacRun b = run_yac(mgh_m(s.fn), 2, mgh_resjac, {s.x0, s.x1});
        EXPECT_EQ(b.code, ZE_NOERROR) << s.name;
    }
}

TEST(DerivativeConfirmation, JacobianWrongByOnePercentInOneElementIsReported) {
    const NistProblem misra = zor::test::read_nist_problem("Misra1d");
    // d r_i / d b2 of the row that weighs most, 1 % off: from the second
    // start (strong curvature) the differences confirm the error; from the
    // first (nearly linear over the step) it is reported at once, after the
    // usual three evaluations.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const Vec &x = start == 1 ? misra.start1 : misra.start2;
        g_nist = NistState{};
        g_nist.p = &misra;
        g_nist.spoil = Spoil{leading_row(misra, x, 1), 1, -1, 1.01};
        const YacRun r = run_yac(misra.m(), misra.n(), nist_resjac, x);
        EXPECT_EQ(r.code, ZE_DERIV_ERRORS);
        if (start == 1) {
            EXPECT_EQ(r.nf, 3);
        } else {
            EXPECT_GT(r.nf, 3);
        }
    }
    // Brown at (1, 1): d r1 / d x1 1 % off, where the rounding of F (1e12)
    // alone swamps the forward difference.
    g_mgh = MghState{};
    g_mgh.spoil = Spoil{0, 0, -1, 1.01};
    EXPECT_EQ(run_yac(3, 2, mgh_resjac, {1.0, 1.0}).code, ZE_DERIV_ERRORS);
    // Powell from (0, 100): d r1 / d x2 1 % off.
    g_mgh = MghState{};
    g_mgh.fn = Mgh::Powell;
    g_mgh.spoil = Spoil{0, 0, -1, 1.01};
    EXPECT_EQ(run_yac(2, 2, mgh_resjac, {0.0, 100.0}).code, ZE_DERIV_ERRORS);
}

TEST(DerivativeConfirmation, StopRequestsInsideAConfirmation) {
    // Powell from (0, 100) fails the forward test along both directions:
    // calls 4 and later are the confirmation's.
    for (int at : {4, 5, 9}) {
        SCOPED_TRACE(at);
        g_mgh = MghState{};
        g_mgh.fn = Mgh::Powell;
        g_mgh.stop_at = at;
        Vec x{0.0, 100.0}, fvec(2), fjac(4);
        Recorder rec;
        e04yac(2, 2, mgh_resjac, x.data(), fvec.data(), fjac.data(), 2, nullptr, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_USER_STOP);
        EXPECT_EQ(rec.record().errnum, -4);
        EXPECT_EQ(g_mgh.calls, at);

        g_mgh.calls = 0;
        double f = 0.0, g[2];
        Recorder rec2;
        e04hcc(2, mgh_objective, x.data(), &f, g, nullptr, rec2.fail());
        EXPECT_EQ(rec2.record().code, ZE_USER_STOP);
        EXPECT_EQ(rec2.record().errnum, -4);
        EXPECT_EQ(g_mgh.calls, at);
    }
}

// ---- e04hcc and the minimisers that run a check at the start

TEST(DerivativeConfirmation, GradientCheckAtBadlyScaledPoints) {
    for (const MghStart &s : kMghStarts) {
        SCOPED_TRACE(s.name);
        const Vec x{s.x0, s.x1};
        double f = 0.0;
        Vec g(2);
        g_mgh = MghState{};
        g_mgh.fn = s.fn;
        Zor_Comm comm{};
        Recorder rec;
        e04hcc(2, mgh_objective, x.data(), &f, g.data(), &comm, rec.fail());
        EXPECT_EQ(rec.record().code, ZE_NOERROR);
        // f and g are those at x, not at a trial point.
        double f0 = 0.0;
        Vec g0(2);
        mgh_objective(2, x.data(), &f0, g0.data(), &comm);
        EXPECT_EQ(f, f0);
        EXPECT_EQ(g, g0);
        // Each gradient element 1 % off is reported.
        for (int j = 0; j < 2; ++j) {
            g_mgh.spoil = Spoil{-1, 0, j, 1.01};
            Recorder bad;
            e04hcc(2, mgh_objective, x.data(), &f, g.data(), nullptr, bad.fail());
            // The elements of size 2e5 to 2e6, that is; 1 % of the others
            // (2e3 at most: -200 and 1980 for Brown at (100, 100) and
            // (10, 10), below 1e-5 elsewhere) moves g.d by less than the
            // allowance, about 1e-4 |g.d|, and passes.
            const bool visible = std::fabs(g0[j]) > 1e4;
            EXPECT_EQ(bad.record().code, visible ? ZE_DERIV_ERRORS : ZE_NOERROR) << j;
        }
    }
}

TEST(DerivativeConfirmation, BoundMinimiserRunsFromBadlyScaledStarts) {
    for (const MghStart &s : kMghStarts)
        for (bool bounded : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (bounded ? " with bounds" : ""));
            g_mgh = MghState{};
            g_mgh.fn = s.fn;
            Vec x{s.x0, s.x1}, g(2), bl{0.0, 0.0}, bu{2e6, 1e3};
            double f = 0.0;
            Zor_E04_Options o;
            e04xxc(&o);
            o.print_level = Zor_NoPrint;
            o.list = FALSE;
            Recorder rec;
            e04kbc(2, mgh_objective, bounded ? Zor_BoundsGiven : Zor_BoundsNone, bl.data(), bu.data(), x.data(),
                   &f, g.data(), &o, nullptr, rec.fail());
            EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS);
            EXPECT_GT(o.iter, 0);
            e04xzc(&o, "all", nullptr);
        }
}

// The monitor's view of e04dgc's check.
Zor_GradCheckState g_seen_check;
void keep_check(const Zor_MonitorState *st, Zor_Comm *comm) {
    if (comm->g_prt && st->gcheck != nullptr) g_seen_check = *st->gcheck;
}

TEST(DerivativeConfirmation, ConjugateGradientCheckAtPowellsBadlyScaledStart) {
    // From (0, 100) the forward difference errs by 1.7 times the slope
    // (curvature 2e12 along x1, step 7e-6): the check confirms the gradient.
    zor::test::WorkInTempDir here;
    for (double factor : {1.0, 0.1}) {
        SCOPED_TRACE(factor);
        g_mgh = MghState{};
        g_mgh.fn = Mgh::Powell;
        g_mgh.spoil = Spoil{-1, 0, 0, factor};  // 0.1: d F / d x1 ten times too small
        Vec x{0.0, 100.0}, g(2);
        double f = 0.0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        o.print_fun = keep_check;
        g_seen_check = Zor_GradCheckState{};
        Zor_Comm comm{};
        Recorder rec;
        e04dgc(2, mgh_objective, x.data(), &f, g.data(), &o, &comm, rec.fail());
        if (factor == 1.0) {
            EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS);
            EXPECT_GT(o.iter, 0);
            // The report shows the confirmed estimate of the slope.
            EXPECT_EQ(g_seen_check.g_error, 0);
            EXPECT_EQ(g_seen_check.obj_ok, TRUE);
            EXPECT_NEAR(g_seen_check.obj_fd_approx, g_seen_check.obj_dir_deriv,
                        1e-6 * std::fabs(g_seen_check.obj_dir_deriv));
        } else {
            EXPECT_EQ(rec.record().code, ZE_DERIV_ERRORS);
            EXPECT_EQ(o.iter, 0);
            EXPECT_EQ(g_seen_check.g_error, ZE_DERIV_ERRORS);
        }
        e04xzc(&o, "all", nullptr);
    }
}

// ---- e04gbc on the seven NIST starts that the forward test refused.
TEST(DerivativeConfirmation, LeastSquaresRunsFromTheNistStartsWithTheCheck) {
    const struct {
        const char *name;
        int start;
        double tol;  // relative error of the parameters against the certified values
    } runs[] = {{"Misra1d", 2, 1e-8},  {"Kirby2", 1, 1e-9},  {"Kirby2", 2, 1e-9}, {"Hahn1", 1, 2e-6},
                {"Hahn1", 2, 1e-5},    {"Nelson", 2, 3e-7},  {"Roszman1", 2, 1e-7}};
    for (const auto &run : runs) {
        SCOPED_TRACE(std::string(run.name) + " from start " + std::to_string(run.start));
        const NistProblem p = zor::test::read_nist_problem(run.name);
        g_nist = NistState{};
        g_nist.p = &p;
        struct Result {
            Vec x, fvec;
            double fsumsq = 0.0;
            Integer code = -1, iter = 0, nf = 0;
        } with[2];
        for (int check = 0; check < 2; ++check) {
            Result &r = with[check];
            r.x = run.start == 1 ? p.start1 : p.start2;
            r.fvec.assign(p.m(), 0.0);
            Vec fjac(static_cast<std::size_t>(p.m() * p.n()));
            Zor_E04_Options o;
            e04xxc(&o);
            o.print_level = Zor_NoPrint;
            o.list = FALSE;
            if (check == 0) o.deriv_check = FALSE;
            Recorder rec;
            e04gbc(p.m(), p.n(), nist_resjac, r.x.data(), &r.fsumsq, r.fvec.data(), fjac.data(), p.n(), &o,
                   nullptr, rec.fail());
            r.code = rec.record().code;
            r.iter = o.iter;
            r.nf = o.nf;
            e04xzc(&o, "all", nullptr);
        }
        // With the check (the default) the run is the one without it.
        EXPECT_NE(with[1].code, ZE_DERIV_ERRORS);
        EXPECT_EQ(with[1].code, with[0].code);
        EXPECT_EQ(with[1].x, with[0].x);
        EXPECT_EQ(with[1].fsumsq, with[0].fsumsq);
        EXPECT_EQ(with[1].iter, with[0].iter);
        EXPECT_EQ(with[1].nf, with[0].nf);
        // And it reaches the certified values (Hahn1 from its second start
        // ends at the iteration limit, 2.7e-6 away).
        for (Integer j = 0; j < p.n(); ++j)
            EXPECT_NEAR(with[1].x[j], p.certified[j], run.tol * std::fabs(p.certified[j])) << "b" << j + 1;
        EXPECT_NEAR(with[1].fsumsq, p.certified_rss, 1e-9 * p.certified_rss);
    }
    // And from the badly scaled starts of Brown's and Powell's functions.
    for (const MghStart &s : kMghStarts) {
        g_mgh = MghState{};
        g_mgh.fn = s.fn;
        const Integer m = mgh_m(s.fn);
        Vec x{s.x0, s.x1}, fvec(m), fjac(static_cast<std::size_t>(m * 2));
        double fsumsq = 0.0;
        Zor_E04_Options o;
        e04xxc(&o);
        o.print_level = Zor_NoPrint;
        o.list = FALSE;
        Recorder rec;
        e04gbc(m, 2, mgh_resjac, x.data(), &fsumsq, fvec.data(), fjac.data(), 2, &o, nullptr, rec.fail());
        EXPECT_NE(rec.record().code, ZE_DERIV_ERRORS) << s.name;
        EXPECT_GT(o.iter, 0) << s.name;
        e04xzc(&o, "all", nullptr);
    }
}

}  // namespace
