// Speed of the distribution probabilities and deviates beside GSL's
// cumulative distribution functions and their inverses, where GSL is
// installed. Each case evaluates one routine over a fixed vector of
// arguments spread across its domain; the counter t/eval is the time per
// evaluation.
//
// The beta probabilities sum a series whose length grows with the
// parameters near the mean: the cases split small (0.5 to 50) and large
// (50 to 5e4) parameters, so the growth shows beside GSL's continued
// fraction.
//
// The beta, gamma and t deviates beside GSL's inverses: the beta and gamma
// deviates at full precision (tol = 0, as GSL's inverses work), the t
// deviate split by route (1 < df < 3 runs the beta deviate, df >= 3 Hill's
// approximation without refinement).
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

std::vector<Arg> make(std::initializer_list<zor::bench::Range> ranges) { return zor::bench::make(ranges, 11); }

// Beta: (x, a, b).
const std::vector<Arg> &dom_beta_small() {
    static auto v = make({{0.001, 0.999}, {0.5, 50.0, true}, {0.5, 50.0, true}});
    return v;
}
const std::vector<Arg> &dom_beta_large() {
    static auto v = make({{0.001, 0.999}, {50.0, 5e4, true}, {50.0, 5e4, true}});
    return v;
}
// Chi-squared: (x, df); t: (t, df) on both routes; normal deviate: (p).
const std::vector<Arg> &dom_chi2() { static auto v = make({{0.01, 200.0}, {0.5, 100.0, true}}); return v; }
const std::vector<Arg> &dom_t_beta() { static auto v = make({{-10.0, 10.0}, {1.0, 19.9}}); return v; }
const std::vector<Arg> &dom_t_hill() { static auto v = make({{-10.0, 10.0}, {20.0, 1e4, true}}); return v; }
const std::vector<Arg> &dom_ndtri() { static auto v = make({{1e-20, 0.9999999, true}}); return v; }
// Deviates: beta (p, a, b), gamma (p, a), t (p, df) on both routes.
const std::vector<Arg> &dom_beta_inv() {
    static auto v = make({{0.001, 0.999}, {0.5, 50.0, true}, {0.5, 50.0, true}});
    return v;
}
const std::vector<Arg> &dom_gamma_inv() { static auto v = make({{0.001, 0.999}, {0.5, 100.0, true}}); return v; }
const std::vector<Arg> &dom_t_inv_beta() { static auto v = make({{0.001, 0.999}, {1.0001, 2.9999}}); return v; }
const std::vector<Arg> &dom_t_inv_hill() { static auto v = make({{0.001, 0.999}, {3.0, 1000.0, true}}); return v; }

#define DIST_BENCH(family, label, dom, expr)                                                        \
    static void BM_##family##_##label(benchmark::State &state) {                                    \
        run(state, dom(), [](const double *a) { (void)a; return static_cast<double>(expr); });      \
    }                                                                                               \
    BENCHMARK(BM_##family##_##label)

// The routines are timed with a null record: no success report is made.
double beta_lower(const double *a) {
    double p, q, pdf;
    g01eec(a[0], a[1], a[2], 0.0, &p, &q, &pdf, nullptr);
    return p;
}

}  // namespace

DIST_BENCH(zor, beta_small, dom_beta_small, beta_lower(a));
DIST_BENCH(zor, beta_large, dom_beta_large, beta_lower(a));
DIST_BENCH(zor, chi2, dom_chi2, g01ecc(Zor_TailLower, a[0], a[1], nullptr));
DIST_BENCH(zor, t_beta, dom_t_beta, g01ebc(Zor_TailLower, a[0], a[1], nullptr));
DIST_BENCH(zor, t_hill, dom_t_hill, g01ebc(Zor_TailLower, a[0], a[1], nullptr));
DIST_BENCH(zor, ndtri, dom_ndtri, g01cec(a[0], nullptr));
DIST_BENCH(zor, beta_inv, dom_beta_inv, g01fec(a[0], a[1], a[2], 0.0, nullptr));
DIST_BENCH(zor, gamma_inv, dom_gamma_inv, g01ffc(a[0], a[1], 1.0, 0.0, nullptr));
DIST_BENCH(zor, t_inv_beta, dom_t_inv_beta, g01fbc(Zor_TailLower, a[0], a[1], nullptr));
DIST_BENCH(zor, t_inv_hill, dom_t_inv_hill, g01fbc(Zor_TailLower, a[0], a[1], nullptr));

#ifdef ZOR_BENCH_GSL
namespace {
const auto kGslOff = gsl_set_error_handler_off();
}  // namespace
DIST_BENCH(gsl, beta_small, dom_beta_small, gsl_cdf_beta_P(a[0], a[1], a[2]));
DIST_BENCH(gsl, beta_large, dom_beta_large, gsl_cdf_beta_P(a[0], a[1], a[2]));
DIST_BENCH(gsl, chi2, dom_chi2, gsl_cdf_chisq_P(a[0], a[1]));
DIST_BENCH(gsl, t_beta, dom_t_beta, gsl_cdf_tdist_P(a[0], a[1]));
DIST_BENCH(gsl, t_hill, dom_t_hill, gsl_cdf_tdist_P(a[0], a[1]));
DIST_BENCH(gsl, ndtri, dom_ndtri, gsl_cdf_ugaussian_Pinv(a[0]));
DIST_BENCH(gsl, beta_inv, dom_beta_inv, gsl_cdf_beta_Pinv(a[0], a[1], a[2]));
DIST_BENCH(gsl, gamma_inv, dom_gamma_inv, gsl_cdf_gamma_Pinv(a[0], a[1], 1.0));
DIST_BENCH(gsl, t_inv_beta, dom_t_inv_beta, gsl_cdf_tdist_Pinv(a[0], a[1]));
DIST_BENCH(gsl, t_inv_hill, dom_t_inv_hill, gsl_cdf_tdist_Pinv(a[0], a[1]));
#endif
