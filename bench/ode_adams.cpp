// The Adams integration routine d02qfc (no event functions) on the
// Arenstorf orbit over one period and on a chain of 100 coupled
// oscillators, beside GSL's variable-order Adams method (msadams) when GSL
// is installed. Each case reports the achieved error (against the closing
// orbit, or against a tight reference solution) and the evaluations of f,
// so that speeds are compared at equal achieved accuracy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "zorvane/d02.h"

#ifdef ZOR_BENCH_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>
#endif

namespace {

// Integrates two smooth initial value problems with one integrator per benchmark and reports the
// final error and the number of right-hand-side calls as counters. Each right-hand side is a
// template argument, so the run templates and their callbacks serve both problems. The callbacks
// add to the shared g_evaluations, which is zeroed before each integration and read straight
// after, so the counters describe the last iteration alone. The benchmark argument is the negative
// decimal exponent of the tolerance, and the GSL runs use the same arguments and the same error
// measure.
constexpr double kMu = 0.012277471;
constexpr double kPeriod = 17.0652165601579625588917206249;
// Position in the first two entries, velocity in the last two. The orbit closes after kPeriod, so
// this vector is also passed as the exact end solution.
const std::vector<double> kArenstorf0 = {0.994, 0.0, 0.0, -2.00158510637908252240537862224};

long g_evaluations = 0;

void arenstorf(const double *y, double *yp) {
    const double mu1 = 1.0 - kMu;
    // The squared distance to the power 1.5 is the distance cubed. d1 belongs to the body of mass
    // mu1 at (-kMu, 0), d2 to the one of mass kMu at (mu1, 0).
    const double d1 = std::pow((y[0] + kMu) * (y[0] + kMu) + y[1] * y[1], 1.5);
    const double d2 = std::pow((y[0] - mu1) * (y[0] - mu1) + y[1] * y[1], 1.5);
    yp[0] = y[2];
    yp[1] = y[3];
    // The terms y[0] + 2 y[3], and y[1] - 2 y[2] below, come from the rotating frame; the rest is
    // gravity.
    yp[2] = y[0] + 2.0 * y[3] - mu1 * (y[0] + kMu) / d1 - kMu * (y[0] - mu1) / d2;
    yp[3] = y[1] - 2.0 * y[2] - mu1 * y[1] / d1 - kMu * y[1] / d2;
}

// 100 unit masses on unit springs with fixed ends: x'' = x_(i-1) - 2 x_i + x_(i+1).
constexpr int kMasses = 100;
constexpr double kChainEnd = 10.0;
void chain(const double *y, double *yp) {
    for (int i = 0; i < kMasses; ++i) {
        const double left = i > 0 ? y[i - 1] : 0.0, right = i + 1 < kMasses ? y[i + 1] : 0.0;
        yp[i] = y[kMasses + i];
        yp[kMasses + i] = left - 2.0 * y[i] + right;
    }
}
std::vector<double> chain_start() {
    std::vector<double> y(2 * kMasses, 0.0);
    // A pure third mode at rest. The kick added to one mass then spreads over the other modes, so
    // the solution is not a single cosine.
    for (int i = 0; i < kMasses; ++i) y[i] = std::sin(3.0 * (i + 1) * M_PI / (kMasses + 1)) * 0.1;
    y[kMasses / 2] += 0.05;
    return y;
}
// The chain is linear: its exact solution through the normal modes.
std::vector<double> chain_exact(double t) {
    const std::vector<double> y0 = chain_start();
    std::vector<double> y(2 * kMasses, 0.0);
    // Makes the sampled sines orthonormal, so plain dot products give the modal amplitudes a and
    // b.
    const double scale = std::sqrt(2.0 / (kMasses + 1));
    for (int k = 1; k <= kMasses; ++k) {
        // Positive for k = 1 to 100 (about 0.031 at k = 1), so the division b / w below is
        // defined.
        const double w = 2.0 * std::sin(k * M_PI / (2.0 * (kMasses + 1)));
        double a = 0.0, b = 0.0;
        for (int i = 0; i < kMasses; ++i) {
            const double s = scale * std::sin(k * (i + 1) * M_PI / (kMasses + 1));
            a += s * y0[i];
            b += s * y0[kMasses + i];
        }
        const double c = std::cos(w * t), sn = std::sin(w * t);
        for (int i = 0; i < kMasses; ++i) {
            const double s = scale * std::sin(k * (i + 1) * M_PI / (kMasses + 1));
            // Each mode solves q'' = -w^2 q with q(0) = a and q'(0) = b; the next line adds its
            // time derivative.
            y[i] += s * (a * c + b / w * sn);
            y[kMasses + i] += s * (-a * w * sn + b * c);
        }
    }
    return y;
}

using Rhs = void (*)(const double *, double *);
template <Rhs F>
void zor_fcn(Integer, double, const double y[], double yp[], Zor_User *) {
    ++g_evaluations;
    F(y, yp);
}

double max_diff(const std::vector<double> &a, const std::vector<double> &b) {
    double e = 0.0;
    // The length comes from a, so b must have at least as many entries.
    for (std::size_t i = 0; i < a.size(); ++i) e = std::max(e, std::fabs(a[i] - b[i]));
    return e;
}

template <Rhs F>
void run_zorvane(benchmark::State &state, const std::vector<double> &y0, double tend,
                 const std::vector<double> &exact) {
    // An argument of 6 gives 1e-6.
    const double tol = std::pow(10.0, -static_cast<double>(state.range(0)));
    const Integer n = static_cast<Integer>(y0.size());
    std::vector<double> y;
    long evaluations = 0;
    for (auto _ : state) {
        // Options and start kind are set anew in each iteration, so every run is a fresh start;
        // setup and the closing d02qyc call are part of the measured time.
        Zor_AdamsOptions opt{};
        Zor_StartKind kind = Zor_NewStart;
        Zor_Boolean alter_g = FALSE;
        d02qwc(&kind, n, FALSE, &tol, &tol, FALSE, FALSE, 0.0, 0.0, 1000000, 0, &alter_g, FALSE, &opt, nullptr);
        // The integrator overwrites y with the solution, so it must be restored before each run.
        y = y0;
        double t = 0.0;
        g_evaluations = 0;
        d02qfc(n, zor_fcn<F>, &t, y.data(), tend, nullptr, nullptr, &opt, nullptr);
        evaluations = g_evaluations;
        d02qyc(&opt);
    }
    state.counters["error"] = max_diff(y, exact);
    state.counters["f_evals"] = static_cast<double>(evaluations);
}

void BM_Zorvane_Arenstorf(benchmark::State &s) { run_zorvane<arenstorf>(s, kArenstorf0, kPeriod, kArenstorf0); }
// The start and exact vectors are evaluated as arguments, before the timed loop begins.
void BM_Zorvane_Chain(benchmark::State &s) { run_zorvane<chain>(s, chain_start(), kChainEnd, chain_exact(kChainEnd)); }
BENCHMARK(BM_Zorvane_Arenstorf)->DenseRange(6, 12, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zorvane_Chain)->DenseRange(6, 12, 2)->Unit(benchmark::kMicrosecond);

#ifdef ZOR_BENCH_GSL
template <Rhs F>
int gsl_fcn(double, const double y[], double yp[], void *) {
    ++g_evaluations;
    F(y, yp);
    return GSL_SUCCESS;
}

template <Rhs F>
void run_gsl(benchmark::State &state, const std::vector<double> &y0, double tend, const std::vector<double> &exact) {
    const double tol = std::pow(10.0, -static_cast<double>(state.range(0)));
    gsl_odeiv2_system sys = {gsl_fcn<F>, nullptr, y0.size(), nullptr};
    std::vector<double> y;
    long evaluations = 0;
    for (auto _ : state) {
        gsl_odeiv2_driver *d =
            gsl_odeiv2_driver_alloc_standard_new(&sys, gsl_odeiv2_step_msadams, 1e-6, tol, tol, 1.0, 0.0);
        // Zero lifts the limit on the number of steps.
        gsl_odeiv2_driver_set_nmax(d, 0);
        y = y0;
        double t = 0.0;
        g_evaluations = 0;
        gsl_odeiv2_driver_apply(d, &t, tend, y.data());
        evaluations = g_evaluations;
        gsl_odeiv2_driver_free(d);
    }
    state.counters["error"] = max_diff(y, exact);
    state.counters["f_evals"] = static_cast<double>(evaluations);
}

void BM_GslMsadams_Arenstorf(benchmark::State &s) { run_gsl<arenstorf>(s, kArenstorf0, kPeriod, kArenstorf0); }
void BM_GslMsadams_Chain(benchmark::State &s) { run_gsl<chain>(s, chain_start(), kChainEnd, chain_exact(kChainEnd)); }
BENCHMARK(BM_GslMsadams_Arenstorf)->DenseRange(6, 12, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GslMsadams_Chain)->DenseRange(6, 12, 2)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
