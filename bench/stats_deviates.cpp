// Speed of the beta, gamma and t deviates beside GSL's inverse cumulative
// distribution functions, where GSL is installed, on the same argument
// vectors. The counter t/eval is the time per evaluation.
//
// The beta and gamma deviates run at full precision (tol = 0, as GSL's
// inverses do). The t deviate is split by route: 1 < df < 3 runs the beta
// deviate, df >= 3 Hill's approximation without refinement.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>

#include "bench/argument_sets.h"
#include "zorvane/g01.h"

#if defined(ZOR_BENCH_GSL) && __has_include(<gsl/gsl_cdf.h>)
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_errno.h>
#else
#undef ZOR_BENCH_GSL
#endif

namespace {

using zor::bench::Arg;
using zor::bench::run;

std::vector<Arg> make(std::initializer_list<zor::bench::Range> ranges) { return zor::bench::make(ranges, 17); }

// Beta: (p, a, b); gamma: (p, a); t: (p, df).
const std::vector<Arg> &dom_beta() {
    static auto v = make({{0.001, 0.999}, {0.5, 50.0, true}, {0.5, 50.0, true}});
    return v;
}
const std::vector<Arg> &dom_gamma() {
    static auto v = make({{0.001, 0.999}, {0.5, 100.0, true}});
    return v;
}
const std::vector<Arg> &dom_t_beta() {
    static auto v = make({{0.001, 0.999}, {1.0001, 2.9999}});
    return v;
}
const std::vector<Arg> &dom_t_hill() {
    static auto v = make({{0.001, 0.999}, {3.0, 1000.0, true}});
    return v;
}

#define DEVIATE_BENCH(family, label, dom, expr)                                                     \
    static void BM_##family##_##label(benchmark::State &state) {                                    \
        run(state, dom(), [](const double *a) { (void)a; return static_cast<double>(expr); });      \
    }                                                                                               \
    BENCHMARK(BM_##family##_##label)

}  // namespace

// The routines are timed with a null record: no success report is made.
DEVIATE_BENCH(zor, beta, dom_beta, g01fec(a[0], a[1], a[2], 0.0, nullptr));
DEVIATE_BENCH(zor, gamma, dom_gamma, g01ffc(a[0], a[1], 1.0, 0.0, nullptr));
DEVIATE_BENCH(zor, t_beta, dom_t_beta, g01fbc(Zor_TailLower, a[0], a[1], nullptr));
DEVIATE_BENCH(zor, t_hill, dom_t_hill, g01fbc(Zor_TailLower, a[0], a[1], nullptr));

#ifdef ZOR_BENCH_GSL
namespace {
const auto kGslOff = gsl_set_error_handler_off();
}  // namespace
DEVIATE_BENCH(gsl, beta, dom_beta, gsl_cdf_beta_Pinv(a[0], a[1], a[2]));
DEVIATE_BENCH(gsl, gamma, dom_gamma, gsl_cdf_gamma_Pinv(a[0], a[1], 1.0));
DEVIATE_BENCH(gsl, t_beta, dom_t_beta, gsl_cdf_tdist_Pinv(a[0], a[1]));
DEVIATE_BENCH(gsl, t_hill, dom_t_hill, gsl_cdf_tdist_Pinv(a[0], a[1]));
#endif
