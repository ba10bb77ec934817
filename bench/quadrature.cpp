// Integrand counts and bookkeeping cost of the adaptive integrators
// (d01ajc, d01akc, d01alc, d01amc, d01aqc, d01apc, d01anc, d01asc).
//
// Each Counts case runs one integrator on one standard integrand at one
// relative tolerance (epsabs 0, limit 200) and reports fun_count,
// num_subint and the code as counters; bench/quadrature_counts.py prints
// scipy.integrate.quad's neval and last for the same problems (QUADPACK's
// methods of d01ajc, d01alc and d01amc), to be compared by hand.
//
// Bookkeeping is the time per bisection with a cheap integrand (two rule
// applications and the list upkeep), run to the limit. Where GSL
// is installed its qags and qag (61-point) run beside them as the peers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "zorvane/d01.h"

#if defined(ZOR_BENCH_GSL) && __has_include(<gsl/gsl_integration.h>)
#include <gsl/gsl_errno.h>
#include <gsl/gsl_integration.h>
#else
#undef ZOR_BENCH_GSL
#endif

namespace {

// An integrand with its finite range. The table entries are lambdas without captures, so they
// convert to the plain function pointer f that the integrators take; one that captured a variable
// would not compile here.
struct Problem {
    const char *name;
    double (*f)(double);
    double a, b;
};

// Rows are picked by index through state.range(0). The three entries with a logarithm or root have
// no guard at x = 0, where they give NaN or an infinity, so they suit rules that do not sample the
// end points. The peak reaches 1e4 at x = 0.3 and falls to half of that 0.01 away, which forces
// local refinement.
const Problem kProblems[] = {
    {"exp", [](double x) { return std::exp(x); }, 0.0, 1.0},
    {"sqrt_log", [](double x) { return std::sqrt(x) * std::log(x); }, 0.0, 1.0},
    {"inv_sqrt", [](double x) { return 1.0 / std::sqrt(x); }, 0.0, 1.0},
    {"log_over_sqrt", [](double x) { return std::log(x) / std::sqrt(x); }, 0.0, 1.0},
    {"peak", [](double x) { return 1.0 / ((x - 0.3) * (x - 0.3) + 1e-4); }, 0.0, 1.0},
    {"runge", [](double x) { return 1.0 / (1.0 + 25.0 * x * x); }, -1.0, 1.0},
    {"cos_100_sin", [](double x) { return std::cos(100.0 * std::sin(x)); }, 0.0, 3.141592653589793},
};
// Shared by the count benchmarks below, which index it with state.range(1). CountArgs and
// ProblemArgs take its size, so a new tolerance adds a row to each problem without other edits.
const double kTolerances[] = {1e-4, 1e-6, 1e-8, 1e-10, 1e-12};

using Driver = void (*)(double (*)(double), double, double, double, double, Integer, double *,
                        double *, Zor_QuadProgress *, ZorError *);

// Releases the four arrays an integrator call leaves in qp, and must run once after each call or
// every iteration leaks them. The scalar fields stay as they were, which lets callers read
// fun_count and num_subint after the timing loop. The pointers are not reset, so a second call
// without an integration in between would free them twice.
void free_progress(Zor_QuadProgress &qp) {
    std::free(qp.sub_int_beg_pts);
    std::free(qp.sub_int_end_pts);
    std::free(qp.sub_int_result);
    std::free(qp.sub_int_error);
}

// The integrator comes in as d from BENCHMARK_CAPTURE, so one body serves any routine with the
// Driver signature. Routines that need extra arguments, such as break points or weights, have
// their own functions below.
void Counts(benchmark::State &state, Driver d) {
    const Problem &p = kProblems[state.range(0)];
    const double epsrel = kTolerances[state.range(1)];
    state.SetLabel(p.name);
    // Declared outside the loop because the counters are read from it after the last iteration.
    Zor_QuadProgress qp{};
    ZorError fail{};
    for (auto _ : state) {
        double result, abserr;
        // With the absolute tolerance at 0 the relative one alone decides when to stop, unless the
        // limit of 200 sub-intervals is reached first.
        d(p.f, p.a, p.b, 0.0, epsrel, 200, &result, &abserr, &qp, &fail);
        benchmark::DoNotOptimize(result);
        free_progress(qp);
    }
    state.counters["epsrel"] = epsrel;
    state.counters["fun_count"] = qp.fun_count;
    state.counters["num_subint"] = qp.num_subint;
    // A run that misses its tolerance is still reported, with its code beside the counts, instead
    // of ending the benchmark.
    state.counters["code"] = fail.code;
}

// Registers the full cross product, problem index first and tolerance index second, the order in
// which Counts and GslCounts read them. Seven problems at five tolerances give 35 rows.
void CountArgs(benchmark::internal::Benchmark *b) {
    for (int p = 0; p < static_cast<int>(std::size(kProblems)); ++p)
        for (int t = 0; t < static_cast<int>(std::size(kTolerances)); ++t) b->Args({p, t});
}

// A saw tooth with 1000 kinks: cheap, and hard enough everywhere that the
// bisection runs to the limit.
double saw(double x) {
    // At x = 0.00025, t is 0.25 and the result is |0.25 - 0.5| = 0.25. The value runs between 0 at
    // half-integer t and 0.5 at integer t, where both sides meet, so the function is continuous
    // and only its slope jumps.
    const double t = 1000.0 * x;
    return std::fabs(t - std::floor(t) - 0.5);
}

void Bookkeeping(benchmark::State &state, Driver d) {
    const auto limit = static_cast<Integer>(state.range(0));
    Zor_QuadProgress qp{};
    ZorError fail{};
    for (auto _ : state) {
        double result, abserr;
        // The relative tolerance of 1e-12 is far too tight for this integrand, so the limit is
        // what ends the run and the work per call stays fixed.
        d(saw, 0.0, 1.0, 0.0, 1e-12, limit, &result, &abserr, &qp, &fail);
        benchmark::DoNotOptimize(result);
        free_progress(qp);
    }
    // Starting from one interval, each bisection adds one, so 100 sub-intervals mean 99
    // bisections.
    state.counters["bisections"] = qp.num_subint - 1;
    // The flags multiply the value by the iteration count, divide by the time and invert, which
    // leaves seconds per bisection. For example, 99 bisections over 1000 iterations in 0.0198 s
    // are 5e6 per second, shown as 200 ns. The time includes the integrand calls and the freeing
    // of the arrays.
    state.counters["t/bisection"] = benchmark::Counter(
        static_cast<double>(qp.num_subint - 1),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Infinite ranges (d01amc) and break points (d01alc), same counters.
struct InfiniteProblem {
    const char *name;
    double (*f)(double);
    // In the table, 0 goes with a range from bound up to infinity and 2 with the whole line, where
    // bound is just set to 0.
    Integer boundinf;
    double bound;
};
// The last entry is singular at its own bound, x = 1, on top of the infinite range; its exact
// value is sqrt(pi)/e, about 0.652.
const InfiniteProblem kInfinite[] = {
    {"exp_0_inf", [](double x) { return std::exp(-x); }, 0, 0.0},
    {"gauss_line", [](double x) { return std::exp(-x * x); }, 2, 0.0},
    {"lorentz_0_inf", [](double x) { return 1.0 / (1.0 + x * x); }, 0, 0.0},
    {"exp_over_sqrt_1_inf", [](double x) { return std::exp(-x) / std::sqrt(x - 1.0); }, 0, 1.0},
};

// Same steps as Counts, but d01amc takes boundinf and bound in place of a and b, so it does not
// fit Driver.
void InfiniteCounts(benchmark::State &state) {
    const InfiniteProblem &p = kInfinite[state.range(0)];
    const double epsrel = kTolerances[state.range(1)];
    state.SetLabel(p.name);
    Zor_QuadProgress qp{};
    ZorError fail{};
    for (auto _ : state) {
        double result, abserr;
        d01amc(p.f, p.boundinf, p.bound, 0.0, epsrel, 200, &result, &abserr, &qp, &fail);
        benchmark::DoNotOptimize(result);
        free_progress(qp);
    }
    state.counters["epsrel"] = epsrel;
    state.counters["fun_count"] = qp.fun_count;
    state.counters["num_subint"] = qp.num_subint;
    state.counters["code"] = fail.code;
}

struct BreakProblem {
    const char *name;
    double (*f)(double);
    double a, b;
    // Holds at most two break points, of which the first npoints are meant. Unused places are
    // filled with 0.0, as in sqrt_log_third, so npoints must be kept in step with the list.
    double points[2];
    Integer npoints;
};
const BreakProblem kBreaks[] = {
    {"kink_jump", [](double x) { return 1.0 / std::sqrt(std::fabs(x - 0.3)) + (x > 0.7 ? 1.0 : 0.0); },
     0.0, 1.0, {0.3, 0.7}, 2},
    {"sqrt_log_third",
     [](double x) {
         const double d = std::fabs(x - 1.0 / 3.0);
         // At d = 0 the product would be 0 times minus infinity, which is NaN; the limit is 0, so
         // that is returned.
         return d == 0.0 ? 0.0 : std::sqrt(d) * std::log(d);
     },
     0.0, 1.0, {1.0 / 3.0, 0.0}, 1},
    {"abs_cos", [](double x) { return std::fabs(std::cos(x)); }, 0.0, 6.0, {1.5707963267948966, 4.71238898038469}, 2},
};

void BreakCounts(benchmark::State &state) {
    const BreakProblem &p = kBreaks[state.range(0)];
    const double epsrel = kTolerances[state.range(1)];
    state.SetLabel(p.name);
    Zor_QuadProgress qp{};
    ZorError fail{};
    for (auto _ : state) {
        double result, abserr;
        d01alc(p.f, p.a, p.b, p.npoints, p.points, 0.0, epsrel, 200, &result, &abserr, &qp, &fail);
        benchmark::DoNotOptimize(result);
        free_progress(qp);
    }
    state.counters["epsrel"] = epsrel;
    state.counters["fun_count"] = qp.fun_count;
    state.counters["num_subint"] = qp.num_subint;
    state.counters["code"] = fail.code;
}

// Weighted integrands: Cauchy principal values (d01aqc) and end-point
// weights (d01apc), same counters.
struct CauchyProblem {
    const char *name;
    double (*f)(double);
    // c is the pole. The factor 1/(x - c) belongs to the integrator and is not part of f, so
    // cauchy_exp stands for the principal value of exp(x)/(x - 0.5) over (-1, 1). Keep c strictly
    // between a and b.
    double a, b, c;
};
// In cauchy_rational the denominator has its own zero near x = -1.063, just outside the range; at
// the end x = -1 it is 1.
const CauchyProblem kCauchy[] = {
    {"cauchy_exp", [](double x) { return std::exp(x); }, -1.0, 1.0, 0.5},
    {"cauchy_rational", [](double x) { return 1.0 / (5.0 * x * x * x + 6.0); }, -1.0, 5.0, 0.0},
    {"cauchy_sqrt", [](double x) { return std::sqrt(x); }, 0.0, 1.0, 0.3},
    {"cauchy_lorentz", [](double x) { return 1.0 / (1.0 + 16.0 * x * x); }, -2.0, 2.0, 0.1},
    {"cauchy_sin10", [](double x) { return std::sin(10.0 * x); }, 0.0, 2.0, 1.3},
};

void CauchyCounts(benchmark::State &state) {
    const CauchyProblem &p = kCauchy[state.range(0)];
    const double epsrel = kTolerances[state.range(1)];
    state.SetLabel(p.name);
    Zor_QuadProgress qp{};
    ZorError fail{};
    for (auto _ : state) {
        double result, abserr;
        d01aqc(p.f, p.a, p.b, p.c, 0.0, epsrel, 200, &result, &abserr, &qp, &fail);
        benchmark::DoNotOptimize(result);
        free_progress(qp);
    }
    state.counters["epsrel"] = epsrel;
    state.counters["fun_count"] = qp.fun_count;
    state.counters["num_subint"] = qp.num_subint;
    state.counters["code"] = fail.code;
}

struct AlgProblem {
    const char *name;
    double (*f)(double);
    // Exponents of the weight (x - a)^alfa (b - x)^beta, which the integrator applies and f leaves
    // out. Both must be above -1 for the integral to exist; the -0.9 in alg_sin10 comes close.
    double a, b, alfa, beta;
    // Selects the logarithms in the weight: 0 none, 1 log(x - a), 2 log(b - x), 3 both.
    Integer wt_func;
};
const AlgProblem kAlg[] = {
    {"alg_exp", [](double x) { return std::exp(x); }, 0.0, 2.0, -0.5, 0.3, 0},
    {"alg_exp_logb", [](double x) { return std::exp(x); }, 0.0, 2.0, -0.5, 0.3, 2},
    {"alg_exp_log", [](double x) { return std::exp(x); }, 0.0, 2.0, -0.5, 0.3, 3},
    {"alg_lorentz_log", [](double x) { return 1.0 / (1.0 + 16.0 * x * x); }, -1.0, 1.0, 0.0, 0.0, 3},
    {"alg_sin10", [](double x) { return std::sin(10.0 * x); }, 0.0, 1.0, 1.5, -0.9, 0},
    {"alg_cos_loga", [](double x) { return std::cos(x); }, -1.0, 1.0, 0.2, -0.7, 1},
};

void AlgCounts(benchmark::State &state) {
    const AlgProblem &p = kAlg[state.range(0)];
    const double epsrel = kTolerances[state.range(1)];
    state.SetLabel(p.name);
    Zor_QuadProgress qp{};
    ZorError fail{};
    for (auto _ : state) {
        double result, abserr;
        d01apc(p.f, p.a, p.b, p.alfa, p.beta, p.wt_func, 0.0, epsrel, 200, &result, &abserr, &qp,
               &fail);
        benchmark::DoNotOptimize(result);
        free_progress(qp);
    }
    state.counters["epsrel"] = epsrel;
    state.counters["fun_count"] = qp.fun_count;
    state.counters["num_subint"] = qp.num_subint;
    state.counters["code"] = fail.code;
}

// Oscillatory weights on a finite range (d01anc) and Fourier integrals
// (d01asc, absolute tolerance epsrel used as epsabs, 50 cycles of at most
// 50 sub-intervals), same counters.
struct OscProblem {
    const char *name;
    double (*f)(double);
    // omega is the frequency of the sine or cosine weight, which f leaves out. FourierCounts uses
    // this struct too but passes no b, as its range runs from a to infinity.
    double a, b, omega;
    // 0 selects the cosine weight and 1 the sine.
    Integer wt_func;
};
// The two integrands singular at 0 return 0 there, so a rule that samples the end point gets a
// finite value. With omega = 10 pi the first has five full periods on its range; the last has
// about 95.
const OscProblem kOsc[] = {
    {"osc_log_sin", [](double x) { return x > 0.0 ? std::log(x) : 0.0; }, 0.0, 1.0, 31.41592653589793, 1},
    {"osc_lorentz_cos", [](double x) { return 1.0 / (1.0 + x * x); }, -3.0, 5.0, 30.0, 0},
    {"osc_inv_sqrt_cos", [](double x) { return x > 0.0 ? 1.0 / std::sqrt(x) : 0.0; }, 0.0, 2.0, 50.0, 0},
    {"osc_lorentz_sin", [](double x) { return 1.0 / (1.0 + x * x); }, -1.0, 2.0, 200.0, 1},
};

void OscCounts(benchmark::State &state) {
    const OscProblem &p = kOsc[state.range(0)];
    const double epsrel = kTolerances[state.range(1)];
    state.SetLabel(p.name);
    Zor_QuadProgress qp{};
    ZorError fail{};
    for (auto _ : state) {
        double result, abserr;
        d01anc(p.f, p.a, p.b, p.omega, p.wt_func, 0.0, epsrel, 200, &result, &abserr, &qp, &fail);
        benchmark::DoNotOptimize(result);
        free_progress(qp);
    }
    state.counters["epsrel"] = epsrel;
    state.counters["fun_count"] = qp.fun_count;
    state.counters["num_subint"] = qp.num_subint;
    state.counters["code"] = fail.code;
}

// b is a filler 0.0 here. The first entry has the exact value 1/2.
const OscProblem kFourierProblems[] = {
    {"fourier_exp_cos", [](double x) { return std::exp(-x); }, 0.0, 0.0, 1.0, 0},
    {"fourier_lorentz_cos", [](double x) { return 1.0 / (1.0 + x * x); }, 0.0, 0.0, 2.0, 0},
    {"fourier_inv_sqrt_cos", [](double x) { return x > 0.0 ? 1.0 / std::sqrt(x) : 0.0; }, 0.0, 0.0, 1.0, 0},
    {"fourier_exp_sin", [](double x) { return std::exp(-x); }, 1.0, 0.0, 2.5, 1},
};

void FourierCounts(benchmark::State &state) {
    const OscProblem &p = kFourierProblems[state.range(0)];
    // The same table as elsewhere, but used as an absolute tolerance and reported as epsabs, so
    // these rows do not compare directly with the relative ones.
    const double epsabs = kTolerances[state.range(1)];
    state.SetLabel(p.name);
    // A different record from the one free_progress takes, with three arrays per interval, hence
    // the separate frees in the loop.
    Zor_QuadSubProgress qp{};
    ZorError fail{};
    for (auto _ : state) {
        double result, abserr;
        d01asc(p.f, p.a, p.omega, p.wt_func, 50, 50, epsabs, &result, &abserr, &qp, &fail);
        benchmark::DoNotOptimize(result);
        std::free(qp.interval_error);
        std::free(qp.interval_result);
        std::free(qp.interval_flag);
    }
    state.counters["epsabs"] = epsabs;
    state.counters["fun_count"] = qp.fun_count;
    state.counters["intervals"] = qp.intervals;
    state.counters["code"] = fail.code;
}

// Apply takes a plain function, so the table size has to be a template argument. N must be the
// size of the table the benchmark indexes: a larger one would read past its end, a smaller one
// would skip problems. Four problems give 20 rows.
template <std::size_t N>
void ProblemArgs(benchmark::internal::Benchmark *b) {
    for (int p = 0; p < static_cast<int>(N); ++p)
        for (int t = 0; t < static_cast<int>(std::size(kTolerances)); ++t) b->Args({p, t});
}

#ifdef ZOR_BENCH_GSL
// GSL's adaptive integrators on the same problems: qags (21-point rule with
// extrapolation, the peer of d01ajc) and qag with the 61-point rule (the
// peer of d01akc). Their integrand calls are counted through the wrapper.
long g_gsl_calls = 0;
// Set by GslCounts before its loop, since gsl_wrap ignores its parameter pointer. Being plain
// globals, this and the call counter suit a single benchmark thread.
double (*g_gsl_f)(double) = nullptr;
double gsl_wrap(double x, void *) {
    ++g_gsl_calls;
    return g_gsl_f(x);
}

void GslCounts(benchmark::State &state, bool qag61) {
    const Problem &p = kProblems[state.range(0)];
    const double epsrel = kTolerances[state.range(1)];
    state.SetLabel(p.name);
    // GSL's default handler aborts the program on an error, such as a tolerance that is not
    // reached. With it off, the status is returned and reported as a counter.
    gsl_set_error_handler_off();
    // The workspace must hold at least as many intervals as the limit passed below, so the two
    // values of 200 go together.
    gsl_integration_workspace *w = gsl_integration_workspace_alloc(200);
    gsl_function fn{gsl_wrap, nullptr};
    g_gsl_f = p.f;
    int status = 0;
    long calls = 0;
    for (auto _ : state) {
        double result, abserr;
        // Reset for each run, so that calls holds the count of one integration and not a running
        // total.
        g_gsl_calls = 0;
        status = qag61 ? gsl_integration_qag(&fn, p.a, p.b, 0.0, epsrel, 200, GSL_INTEG_GAUSS61, w, &result,
                                             &abserr)
                       : gsl_integration_qags(&fn, p.a, p.b, 0.0, epsrel, 200, w, &result, &abserr);
        calls = g_gsl_calls;
        benchmark::DoNotOptimize(result);
    }
    state.counters["epsrel"] = epsrel;
    state.counters["fun_count"] = static_cast<double>(calls);
    // The workspace keeps the interval count of the last run, so it is read before the free below.
    state.counters["num_subint"] = static_cast<double>(w->size);
    state.counters["status"] = status;
    gsl_integration_workspace_free(w);
}

void GslBookkeeping(benchmark::State &state, bool qag61) {
    const auto limit = static_cast<std::size_t>(state.range(0));
    gsl_set_error_handler_off();
    gsl_integration_workspace *w = gsl_integration_workspace_alloc(limit);
    // Calls saw directly, without the counting of gsl_wrap, so no counter upkeep enters the time
    // per bisection.
    gsl_function fn{[](double x, void *) { return saw(x); }, nullptr};
    for (auto _ : state) {
        double result, abserr;
        if (qag61)
            gsl_integration_qag(&fn, 0.0, 1.0, 0.0, 1e-12, limit, GSL_INTEG_GAUSS61, w, &result, &abserr);
        else
            gsl_integration_qags(&fn, 0.0, 1.0, 0.0, 1e-12, limit, w, &result, &abserr);
        benchmark::DoNotOptimize(result);
    }
    state.counters["bisections"] = static_cast<double>(w->size - 1);
    state.counters["t/bisection"] = benchmark::Counter(
        static_cast<double>(w->size - 1), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    gsl_integration_workspace_free(w);
}
#endif

}  // namespace

#ifdef ZOR_BENCH_GSL
// The counts repeat exactly from run to run, so a single iteration is enough; the times of these
// rows come from one call only.
BENCHMARK_CAPTURE(GslCounts, qags, false)->Apply(CountArgs)->Iterations(1);
BENCHMARK_CAPTURE(GslCounts, qag61, true)->Apply(CountArgs)->Iterations(1);
// The argument is the interval limit. The iteration count is left to the library here, because the
// time is the result; two limits show whether the cost per bisection grows with the list.
BENCHMARK_CAPTURE(GslBookkeeping, qags, false)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(GslBookkeeping, qag61, true)->Arg(100)->Arg(1000);
#endif

// The template argument names the same table that the benchmark function indexes; keep the two
// together when adding a problem.
BENCHMARK(InfiniteCounts)->Apply(ProblemArgs<std::size(kInfinite)>)->Iterations(1);
BENCHMARK(BreakCounts)->Apply(ProblemArgs<std::size(kBreaks)>)->Iterations(1);
BENCHMARK(CauchyCounts)->Apply(ProblemArgs<std::size(kCauchy)>)->Iterations(1);
BENCHMARK(AlgCounts)->Apply(ProblemArgs<std::size(kAlg)>)->Iterations(1);
BENCHMARK(OscCounts)->Apply(ProblemArgs<std::size(kOsc)>)->Iterations(1);
BENCHMARK(FourierCounts)->Apply(ProblemArgs<std::size(kFourierProblems)>)->Iterations(1);

// The first d01ajc is the case name in the output, the second the function passed as d.
BENCHMARK_CAPTURE(Counts, d01ajc, d01ajc)->Apply(CountArgs)->Iterations(1);
BENCHMARK_CAPTURE(Counts, d01akc, d01akc)->Apply(CountArgs)->Iterations(1);
BENCHMARK_CAPTURE(Bookkeeping, d01ajc, d01ajc)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(Bookkeeping, d01akc, d01akc)->Arg(100)->Arg(1000);
