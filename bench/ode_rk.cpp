// Work and precision of the Runge-Kutta range integration (d02pcc) with
// each pair, on the Kepler problem (n = 4, one period of an orbit of
// eccentricity 0.5) and on a chain of 100 coupled oscillators with fixed
// ends (n = 200, a mix of three normal modes), both with a cheap f and a
// closed-form solution, ten output points each.
//
// Each case reports as counters the evaluations of f, the achieved global
// error (largest |y_i - exact_i|/max(1, |exact_i|) over the outputs) and
// the time per evaluation. Where GSL is installed its driver
// (gsl_odeiv2_driver_apply) runs beside the 5(4) pair with rkf45 and beside
// the 8(7) pair with rk8pd, at the same requested tolerance (epsabs =
// epsrel = tol, our thresholds 1). bench/ode_rk_scipy.py gives scipy's
// RK23 counts and errors on the same problems (table
// bench/ode_rk_scipy.txt) for the 3(2) pair, compared by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "zorvane/d02.h"

#if defined(ZOR_BENCH_GSL) && __has_include(<gsl/gsl_odeiv2.h>)
#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>
#else
#undef ZOR_BENCH_GSL
#endif

namespace {

long g_evals = 0;

constexpr double kEcc = 0.5;
constexpr int kChain = 100;
// Normal modes of the chain: sin(i k pi/(N+1)) with frequency 2 sin(k pi/(2(N+1))).
constexpr int kModes[3] = {1, 7, 40};
constexpr double kAmps[3] = {1.0, 0.5, 0.1};

void kepler(const double y[], double yp[]) {
    const double r = std::hypot(y[0], y[1]);
    const double r3 = r * r * r;
    yp[0] = y[2];
    yp[1] = y[3];
    yp[2] = -y[0] / r3;
    yp[3] = -y[1] / r3;
}

void chain(const double y[], double yp[]) {
    const double *x = y;
    const double *v = y + kChain;
    for (int i = 0; i < kChain; ++i) {
        const double left = i > 0 ? x[i - 1] : 0.0, right = i + 1 < kChain ? x[i + 1] : 0.0;
        yp[i] = v[i];
        yp[kChain + i] = left - 2.0 * x[i] + right;
    }
}

std::vector<double> chain_exact(double t) {
    std::vector<double> y(2 * kChain, 0.0);
    for (int m = 0; m < 3; ++m) {
        const double w = 2.0 * std::sin(kModes[m] * M_PI / (2.0 * (kChain + 1)));
        for (int i = 0; i < kChain; ++i) {
            const double s = kAmps[m] * std::sin((i + 1) * kModes[m] * M_PI / (kChain + 1));
            y[i] += s * std::cos(w * t);
            y[kChain + i] -= s * w * std::sin(w * t);
        }
    }
    return y;
}

struct Problem {
    const char *name;
    int n;
    double tend;
    void (*f)(const double *, double *);
    std::vector<double> (*exact)(double);  // null: Kepler, checked at the end only
};

const Problem kProblems[] = {
    {"kepler", 4, 2.0 * M_PI, kepler, nullptr},
    {"chain100", 2 * kChain, 20.0, chain, chain_exact},
};
const double kTols[] = {1e-4, 1e-6, 1e-8, 1e-10};

std::vector<double> start(const Problem &p) {
    if (p.exact) return p.exact(0.0);
    return {1.0 - kEcc, 0.0, 0.0, std::sqrt((1.0 + kEcc) / (1.0 - kEcc))};
}

// The weighted error at output t; Kepler is known only at the end of its period.
double error_at(const Problem &p, double t, const double *y) {
    std::vector<double> ex;
    if (p.exact) {
        ex = p.exact(t);
    } else if (t == p.tend) {
        ex = start(p);
    } else {
        return 0.0;
    }
    double e = 0.0;
    for (int i = 0; i < p.n; ++i) e = std::max(e, std::fabs(y[i] - ex[i]) / std::max(1.0, std::fabs(ex[i])));
    return e;
}

const Problem *g_problem = nullptr;

void zf(Integer, double, const double y[], double yp[], Zor_User *) {
    ++g_evals;
    g_problem->f(y, yp);
}

void Range(benchmark::State &state, Zor_RK_method method) {
    const Problem &p = kProblems[state.range(0)];
    const double tol = kTols[state.range(1)];
    g_problem = &p;
    state.SetLabel(p.name);
    const std::vector<double> y0 = start(p);
    const std::vector<double> thres(p.n, 1.0);
    std::vector<double> y(p.n), yp(p.n), ymax(p.n);
    double err = 0.0;
    long evals = 0;
    Integer code = 0;
    for (auto _ : state) {
        Zor_RKState comm{};
        ZorError fail{};
        g_evals = 0;
        err = 0.0;
        d02pvc(p.n, 0.0, y0.data(), p.tend, tol, thres.data(), method, Zor_RK_Range, FALSE, 0.0, &comm, &fail);
        for (int k = 1; k <= 10 && fail.code == 0; ++k) {
            const double tw = k == 10 ? p.tend : p.tend * k / 10.0;
            double tgot;
            do {
                d02pcc(p.n, zf, tw, &tgot, y.data(), yp.data(), ymax.data(), &comm, nullptr, &fail);
            } while (fail.code == ZW_RK_TOO_MANY);
            err = std::max(err, error_at(p, tgot, y.data()));
        }
        code = fail.code;
        evals = g_evals;
        d02ppc(&comm);
    }
    state.counters["tol"] = tol;
    state.counters["evals"] = static_cast<double>(evals);
    state.counters["error"] = err;
    state.counters["code"] = code;
    state.counters["s_per_eval"] = benchmark::Counter(
        static_cast<double>(evals), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Args(benchmark::internal::Benchmark *b) {
    for (int p = 0; p < 2; ++p)
        for (int t = 0; t < static_cast<int>(std::size(kTols)); ++t) b->Args({p, t});
}

BENCHMARK_CAPTURE(Range, rk23, Zor_RK_2_3)->Apply(Args);
BENCHMARK_CAPTURE(Range, rk45, Zor_RK_4_5)->Apply(Args);
BENCHMARK_CAPTURE(Range, rk78, Zor_RK_7_8)->Apply(Args);

#ifdef ZOR_BENCH_GSL
int gf(double, const double y[], double dydt[], void *) {
    ++g_evals;
    g_problem->f(y, dydt);
    return GSL_SUCCESS;
}

void GslDriver(benchmark::State &state, const gsl_odeiv2_step_type *type) {
    const Problem &p = kProblems[state.range(0)];
    const double tol = kTols[state.range(1)];
    g_problem = &p;
    state.SetLabel(p.name);
    const std::vector<double> y0 = start(p);
    std::vector<double> y(p.n);
    gsl_odeiv2_system sys = {gf, nullptr, static_cast<std::size_t>(p.n), nullptr};
    double err = 0.0;
    long evals = 0;
    int status = 0;
    for (auto _ : state) {
        gsl_odeiv2_driver *d = gsl_odeiv2_driver_alloc_y_new(&sys, type, 1e-3 * p.tend, tol, tol);
        g_evals = 0;
        err = 0.0;
        y = y0;
        double t = 0.0;
        for (int k = 1; k <= 10; ++k) {
            const double tw = k == 10 ? p.tend : p.tend * k / 10.0;
            status = gsl_odeiv2_driver_apply(d, &t, tw, y.data());
            if (status != GSL_SUCCESS) break;
            err = std::max(err, error_at(p, t, y.data()));
        }
        evals = g_evals;
        gsl_odeiv2_driver_free(d);
    }
    state.counters["tol"] = tol;
    state.counters["evals"] = static_cast<double>(evals);
    state.counters["error"] = err;
    state.counters["code"] = status;
    state.counters["s_per_eval"] = benchmark::Counter(
        static_cast<double>(evals), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(GslDriver, rkf45, gsl_odeiv2_step_rkf45)->Apply(Args);
BENCHMARK_CAPTURE(GslDriver, rk8pd, gsl_odeiv2_step_rk8pd)->Apply(Args);
#endif

}  // namespace
