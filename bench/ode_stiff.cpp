// The stiff integrator's reverse-communication driver d02nmc (the caller's
// loop serving its requests, as a program would write it) on Robertson's
// kinetics to t = 4e5, van der Pol with mu = 1000 to t = 3000 and a 1-D
// Brusselator on 100 points (n = 200, full matrix) to t = 10, beside GSL's
// BDF method (msbdf, analytic Jacobian) when GSL is installed. Each case
// reports its achieved error at the end point (against the reference
// values of tests/data/stiff_reference.txt, or for the Brusselator against
// a run of our own integrator at 1e-12), the steps, the evaluations of g and
// the Jacobians formed, so that speeds are compared at equal accuracy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "zorvane/d02.h"

#ifdef ZOR_BENCH_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_odeiv2.h>
#endif

namespace {

// Solves three stiff systems, each described by a Problem that holds its right-hand side,
// Jacobian, start, end time and reference solution. problem() builds the table once, and building
// the Brusselator entry itself runs zor_run at a tight tolerance to get the reference. The
// benchmarks therefore fetch their Problem before the timed loop, then zero the shared counters in
// each iteration, integrate, and copy the counts out. Both integrators hand an Outcome to
// report(), so their counters are computed alike.
struct Problem {
    int n;
    void (*g)(const double *y, double *f);
    void (*jac)(const double *y, double *j);  // row-major dg/dy
    std::vector<double> y0;
    double tend;
    std::vector<double> reference;  // solution at tend
};

// zor_run and the GSL callbacks only add to these, so the caller must zero them before a run.
long g_evals = 0, g_jacs = 0;

// The three rates sum to zero, so y[0] + y[1] + y[2] keeps its starting value of 1.
void rober(const double *y, double *f) {
    f[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
    f[1] = 0.04 * y[0] - 1e4 * y[1] * y[2] - 3e7 * y[1] * y[1];
    f[2] = 3e7 * y[1] * y[1];
}
void rober_jac(const double *y, double *j) {
    // Listed row by row; each column sums to zero, as the conserved total requires.
    const double r[9] = {-0.04, 1e4 * y[2], 1e4 * y[1], 0.04, -1e4 * y[2] - 6e7 * y[1], -1e4 * y[1],
                         0.0,   6e7 * y[1], 0.0};
    std::copy(r, r + 9, j);
}

constexpr double kMu = 1000.0;
void vdp(const double *y, double *f) {
    f[0] = y[1];
    f[1] = kMu * (1.0 - y[0] * y[0]) * y[1] - y[0];
}
void vdp_jac(const double *y, double *j) {
    j[0] = 0.0;
    j[1] = 1.0;
    // Row 1, column 0: the derivative of the damping term with respect to y[0], less 1 from the
    // restoring term.
    j[2] = -2.0 * kMu * y[0] * y[1] - 1.0;
    j[3] = kMu * (1.0 - y[0] * y[0]);
}

// u' = 1 + u^2 v - 4 u + a (u_(i-1) - 2 u_i + u_(i+1)) / dx^2,
// v' = 3 u - u^2 v + a (...) / dx^2, a = 1/50, ends u = 1, v = 3; y holds
// u_1, v_1, u_2, v_2, ...
constexpr int kPoints = 100;
constexpr double kAlpha = 1.0 / 50.0;
// a / dx^2 with dx = 1/101, so 0.02 * 10201 = 204.02.
constexpr double kDiff = kAlpha * (kPoints + 1) * (kPoints + 1);
void bruss(const double *y, double *f) {
    for (int i = 0; i < kPoints; ++i) {
        const double u = y[2 * i], v = y[2 * i + 1];
        // The end points are not unknowns; a missing neighbour takes the fixed boundary value, 1
        // for u and 3 for v.
        const double ul = i > 0 ? y[2 * i - 2] : 1.0, ur = i + 1 < kPoints ? y[2 * i + 2] : 1.0;
        const double vl = i > 0 ? y[2 * i - 1] : 3.0, vr = i + 1 < kPoints ? y[2 * i + 3] : 3.0;
        f[2 * i] = 1.0 + u * u * v - 4.0 * u + kDiff * (ul - 2.0 * u + ur);
        f[2 * i + 1] = 3.0 * u - u * u * v + kDiff * (vl - 2.0 * v + vr);
    }
}
void bruss_jac(const double *y, double *j) {
    const int n = 2 * kPoints;
    // At most four entries of each row are set below, so the rest must be cleared first.
    std::fill(j, j + static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < kPoints; ++i) {
        const double u = y[2 * i], v = y[2 * i + 1];
        const int ru = 2 * i, rv = 2 * i + 1;
        j[ru * n + ru] = 2.0 * u * v - 4.0 - 2.0 * kDiff;
        j[ru * n + rv] = u * u;
        j[rv * n + ru] = 3.0 - 2.0 * u * v;
        j[rv * n + rv] = -u * u - 2.0 * kDiff;
        if (i > 0) {
            // Two columns to the left is the same component at the previous point. The first point
            // has no such column, because its neighbour is a constant.
            j[ru * n + ru - 2] = kDiff;
            j[rv * n + rv - 2] = kDiff;
        }
        if (i + 1 < kPoints) {
            j[ru * n + ru + 2] = kDiff;
            j[rv * n + rv + 2] = kDiff;
        }
    }
}
std::vector<double> bruss_start() {
    std::vector<double> y(2 * kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // Interior points only, from 1/101 to 100/101; the profile meets the boundary values u = 1
        // and v = 3 at both ends.
        const double x = (i + 1.0) / (kPoints + 1);
        y[2 * i] = 1.0 + std::sin(2.0 * M_PI * x);
        y[2 * i + 1] = 3.0;
    }
    return y;
}

struct Outcome {
    std::vector<double> y;
    long steps = 0;
    int ifail = 0;
};

// The caller's loop around d02nmc.
Outcome zor_run(const Problem &p, double tol, bool analytic) {
    const Integer n = p.n;
    const std::size_t nn = static_cast<std::size_t>(n) * n;
    // The sizes must agree with the calls below: ysave has the 6 columns passed to both d02nvc and
    // d02nmc, and wkjac has n * (n + 1) entries.
    std::vector<double> rwork(50 + 4 * static_cast<std::size_t>(n)), ysave(6 * static_cast<std::size_t>(n)),
        wkjac(nn + n), ydot(n), pw(nn);
    Outcome out;
    out.y = p.y0;
    double con[6] = {0, 0, 0, 0, 0, 0};
    Integer f1 = 0, f2 = 0;
    // Both setup calls write into rwork and must come before the first d02nmc call.
    d02nvc(n, 6, 5, "Newton", 0, con, 0.0, 0.0, 0.0, 0.0, 0, 0, "Average", rwork.data(), &f1);
    d02nsc(n, n, analytic ? "Analytic" : "Numerical", n * (n + 1), rwork.data(), &f2);
    Zor_StiffState state{};
    std::vector<Integer> inform(9);
    Integer jacpvt[1] = {0};
    Integer imon = 0, inln = 0, ires = 0, irevcm = 0, ifail = 0;
    double t = 0.0;
    const double rtol[1] = {tol}, atol[1] = {tol};
    // These point into rwork, so values of g written through them are already where the driver
    // reads them.
    double *resid = rwork.data() + 50 + 2 * n, *acor = rwork.data() + 50 + n;
    // The driver returns whenever it needs something and resumes on the next call, so t, y, the
    // work arrays, irevcm and state must live outside the loop and stay untouched between calls.
    // irevcm = 0 ends the integration, whether it succeeded or not.
    for (;;) {
        d02nmc(n, n, &t, p.tend, out.y.data(), ydot.data(), rwork.data(), rtol, atol, 1, inform.data(), ysave.data(),
               6, wkjac.data(), n * (n + 1), jacpvt, 1, &imon, &inln, &ires, &irevcm, 1, 0, &ifail, &state);
        if (irevcm == 0) break;
        // Requests 1 and 3 want g in resid, while request 4 wants it in acor.
        if (irevcm == 1 || irevcm == 3) {
            p.g(out.y.data(), resid);
            ++g_evals;
        } else if (irevcm == 4) {
            p.g(out.y.data(), acor);
            ++g_evals;
        } else if (irevcm == 8) {
            p.jac(out.y.data(), pw.data());
            ++g_jacs;
            // The driver wants the iteration matrix I + f J rather than J itself. The two factors
            // are read from rwork at each request, as they belong to the current state of the
            // integration.
            const double f = -rwork[15] * rwork[19];
            // Scales and transposes: pw is row-major, wkjac column-major. With n = 3, the entry in
            // row 0, column 2 moves from pw[2] to wkjac[6].
            for (Integer j = 0; j < n; ++j)
                for (Integer i = 0; i < n; ++i)
                    wkjac[static_cast<std::size_t>(j) * n + i] = f * pw[static_cast<std::size_t>(i) * n + j];
            for (Integer i = 0; i < n; ++i) wkjac[static_cast<std::size_t>(i) * n + i] += 1.0;
        }
    }
    // Without request 8 the branch above counts nothing, so the driver's own count is used.
    if (!analytic) g_jacs += inform[3];
    out.steps = inform[1];
    out.ifail = ifail;
    return out;
}

Problem make(int which) {
    switch (which) {
    case 0:
        return {3, rober, rober_jac, {1.0, 0.0, 0.0}, 4e5, {0.004938274520998145, 1.984994087961782e-08, 0.9950617056290596}};
    case 1: return {2, vdp, vdp_jac, {2.0, 0.0}, 3000.0, {-1.510606936745203, 0.0011783800007287117}};
    default: {
        Problem p{2 * kPoints, bruss, bruss_jac, bruss_start(), 10.0, {}};
        // zor_run does not read p.reference, so it can run while that is still empty.
        p.reference = zor_run(p, 1e-12, true).y;
        return p;
    }
    }
}

const Problem &problem(int which) {
    // The first call builds all three entries, including the tight Brusselator run, whichever is
    // asked for. The entries then stay in place, so references and pointers to them remain valid.
    static const Problem p[3] = {make(0), make(1), make(2)};
    return p[which];
}

// Largest error relative to max(|reference|, 1e-3 max |reference|).
double error_of(const Problem &p, const std::vector<double> &y) {
    // The floor keeps tiny components from dominating. For Robertson big is about 0.995, so y[1],
    // near 2e-8, is judged against about 1e-3 instead of its own size.
    double big = 0.0, e = 0.0;
    for (double r : p.reference) big = std::max(big, std::fabs(r));
    for (int i = 0; i < p.n; ++i)
        e = std::max(e, std::fabs(y[i] - p.reference[i]) / std::max(std::fabs(p.reference[i]), 1e-3 * big));
    return e;
}

// Indexed by the same number as make(), so the order must match its cases.
const char *const kNames[3] = {"robertson", "vanderpol", "brusselator"};

void report(benchmark::State &state, const Problem &p, const Outcome &o, long evals, long jacs) {
    state.counters["error"] = error_of(p, o.y);
    state.counters["steps"] = static_cast<double>(o.steps);
    state.counters["evals"] = static_cast<double>(evals);
    state.counters["jacobians"] = static_cast<double>(jacs);
    // Only success or failure is shown; ifail holds the driver's ifail or the GSL status.
    state.counters["failed"] = o.ifail == 0 ? 0.0 : 1.0;
}

void BM_Zorvane(benchmark::State &state) {
    const Problem &p = problem(static_cast<int>(state.range(0)));
    const double tol = std::pow(10.0, -static_cast<double>(state.range(1)));
    const bool analytic = state.range(2) != 0;
    Outcome o;
    long evals = 0, jacs = 0;
    for (auto _ : state) {
        // Zeroed for each iteration, so the reported counts are those of one integration and not a
        // sum.
        g_evals = g_jacs = 0;
        o = zor_run(p, tol, analytic);
        evals = g_evals;
        jacs = g_jacs;
        benchmark::DoNotOptimize(o.y.data());
    }
    state.SetLabel(kNames[state.range(0)]);
    report(state, p, o, evals, jacs);
}

#ifdef ZOR_BENCH_GSL
// params carries the Problem, so one pair of callbacks serves all three systems.
int gsl_f(double, const double y[], double f[], void *params) {
    ++g_evals;
    static_cast<const Problem *>(params)->g(y, f);
    return GSL_SUCCESS;
}
int gsl_jac(double, const double y[], double *dfdy, double dfdt[], void *params) {
    ++g_jacs;
    const Problem &p = *static_cast<const Problem *>(params);
    // GSL also stores dfdy row-major, so the matrix is written directly, without a transpose.
    p.jac(y, dfdy);
    // None of the systems depends explicitly on t.
    std::fill(dfdt, dfdt + p.n, 0.0);
    return GSL_SUCCESS;
}

void BM_GslMsbdf(benchmark::State &state) {
    const Problem &p = problem(static_cast<int>(state.range(0)));
    const double tol = std::pow(10.0, -static_cast<double>(state.range(1)));
    Outcome o;
    long evals = 0, jacs = 0;
    for (auto _ : state) {
        g_evals = g_jacs = 0;
        // The params field is a plain void pointer, hence the cast; the callbacks only read the
        // Problem.
        gsl_odeiv2_system sys = {gsl_f, gsl_jac, static_cast<std::size_t>(p.n), const_cast<Problem *>(&p)};
        gsl_odeiv2_driver *d = gsl_odeiv2_driver_alloc_y_new(&sys, gsl_odeiv2_step_msbdf, 1e-6, tol, tol);
        o.y = p.y0;
        double t = 0.0;
        o.ifail = gsl_odeiv2_driver_apply(d, &t, p.tend, o.y.data());
        // The step count lives in the driver and must be read before it is freed.
        o.steps = static_cast<long>(d->n);
        gsl_odeiv2_driver_free(d);
        evals = g_evals;
        jacs = g_jacs;
        benchmark::DoNotOptimize(o.y.data());
    }
    state.SetLabel(kNames[state.range(0)]);
    report(state, p, o, evals, jacs);
}
#endif

// problem, -log10(tol), analytic Jacobian
void zor_args(benchmark::internal::Benchmark *b) {
    // Twelve cases: three problems, two tolerances, and the analytic Jacobian before the numerical
    // one.
    for (int p = 0; p < 3; ++p)
        for (int tol : {6, 8})
            for (int a : {1, 0}) b->Args({p, tol, a});
}
BENCHMARK(BM_Zorvane)->Apply(zor_args)->Unit(benchmark::kMillisecond);
#ifdef ZOR_BENCH_GSL
// There is no Jacobian argument here, since the GSL runs always supply the analytic one.
void gsl_args(benchmark::internal::Benchmark *b) {
    for (int p = 0; p < 3; ++p)
        for (int tol : {6, 7, 8, 9}) b->Args({p, tol});
}
BENCHMARK(BM_GslMsbdf)->Apply(gsl_args)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
