// Speed of the special functions beside Boost.Math (double-precision
// policy: no promotion to long double) and GSL, where they are installed.
// Each case evaluates one function over a fixed vector of arguments spread
// across its domain; the counter t/eval is the time per evaluation.
//
// To add a function: give it an argument set (a Domain below or a new
// generator) and register its cases with ZOR_BENCH1/2/3/4 and, where they
// exist, BOOST_BENCH*/GSL_BENCH*.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "bench/argument_sets.h"
#include "zorvane/s01.h"
#include "zorvane/s07.h"
#include "zorvane/s10.h"
#include "zorvane/s11.h"
#include "zorvane/s14.h"
#include "zorvane/s15.h"
#include "zorvane/s21.h"

#if __has_include(<boost/math/special_functions.hpp>)
#define ZOR_BENCH_BOOST 1
#include <boost/math/distributions/normal.hpp>
#include <boost/math/special_functions.hpp>
#endif

#if defined(ZOR_BENCH_GSL) && __has_include(<gsl/gsl_sf.h>)
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf.h>
#else
#undef ZOR_BENCH_GSL
#endif

namespace {

using zor::bench::Arg;
using zor::bench::run;

std::vector<Arg> make(std::initializer_list<zor::bench::Range> ranges) { return zor::bench::make(ranges, 7); }

// Argument sets, one per domain.
const std::vector<Arg> &dom_log1p() { static auto v = make({{-0.99, 10.0}}); return v; }
const std::vector<Arg> &dom_tan() { static auto v = make({{-100.0, 100.0}}); return v; }
const std::vector<Arg> &dom_hyp() { static auto v = make({{-20.0, 20.0}}); return v; }
const std::vector<Arg> &dom_atanh() { static auto v = make({{-0.999, 0.999}}); return v; }
const std::vector<Arg> &dom_acosh() { static auto v = make({{1.0, 1e6, true}}); return v; }
const std::vector<Arg> &dom_gamma() { static auto v = make({{0.01, 170.0}}); return v; }
const std::vector<Arg> &dom_lgamma() { static auto v = make({{1e-3, 1e8, true}}); return v; }
const std::vector<Arg> &dom_erf() { static auto v = make({{-6.0, 6.0}}); return v; }
const std::vector<Arg> &dom_erfc() { static auto v = make({{-6.0, 26.0}}); return v; }
const std::vector<Arg> &dom_ndtr() { static auto v = make({{-37.0, 8.0}}); return v; }
const std::vector<Arg> &dom_incgamma() { static auto v = make({{0.1, 1e3, true}, {0.05, 1.5e3, true}}); return v; }
const std::vector<Arg> &dom_carlson() {
    static auto v = make({{1e-3, 1e3, true}, {1e-3, 1e3, true}, {1e-3, 1e3, true}, {1e-3, 1e3, true}});
    return v;
}

// One case: family (zor, boost, gsl), function label, domain, expression in a.
#define SF_BENCH(family, label, dom, expr)                                             \
    static void BM_##family##_##label(benchmark::State &state) {                       \
        run(state, dom(), [](const double *a) { (void)a; return static_cast<double>(expr); }); \
    }                                                                                  \
    BENCHMARK(BM_##family##_##label)

// Routines with an error record are timed with a null record (allowed; no
// success report is made) and, for one of them, with a quiet record, which
// adds the success report through the error exit.
ZorError *const g_none = nullptr;
ZorError g_quiet = [] { ZorError e{}; e.print = FALSE; return e; }();

double incgamma_p(const double *a) {
    double p, q;
    s14bac(a[0], a[1], 0.0, &p, &q, g_none);
    return p;
}

}  // namespace

SF_BENCH(zor, log1p, dom_log1p, s01bac(a[0], g_none));
SF_BENCH(zor, tan, dom_tan, s07aac(a[0], g_none));
SF_BENCH(zor, tanh, dom_hyp, s10aac(a[0]));
SF_BENCH(zor, sinh, dom_hyp, s10abc(a[0], g_none));
SF_BENCH(zor, cosh, dom_hyp, s10acc(a[0], g_none));
SF_BENCH(zor, atanh, dom_atanh, s11aac(a[0], g_none));
SF_BENCH(zor, asinh, dom_hyp, s11abc(a[0]));
SF_BENCH(zor, acosh, dom_acosh, s11acc(a[0], g_none));
SF_BENCH(zor, tgamma, dom_gamma, s14aac(a[0], g_none));
SF_BENCH(zor, lgamma, dom_lgamma, s14abc(a[0], g_none));
SF_BENCH(zor, ndtr, dom_ndtr, s15abc(a[0]));
SF_BENCH(zor, ndtrc, dom_ndtr, s15acc(a[0]));
SF_BENCH(zor, erfc, dom_erfc, s15adc(a[0]));
SF_BENCH(zor, erf, dom_erf, s15aec(a[0]));
SF_BENCH(zor, gamma_p, dom_incgamma, incgamma_p(a));
SF_BENCH(zor, rc, dom_carlson, s21bac(a[0], a[1], g_none));
SF_BENCH(zor, rf, dom_carlson, s21bbc(a[0], a[1], a[2], g_none));
SF_BENCH(zor, rd, dom_carlson, s21bcc(a[0], a[1], a[2], g_none));
SF_BENCH(zor, log1p_with_record, dom_log1p, s01bac(a[0], &g_quiet));
SF_BENCH(zor, rj, dom_carlson, s21bdc(a[0], a[1], a[2], a[3], g_none));

// The C library's own, for the elementary functions.
SF_BENCH(libm, log1p, dom_log1p, std::log1p(a[0]));
SF_BENCH(libm, tan, dom_tan, std::tan(a[0]));
SF_BENCH(libm, tanh, dom_hyp, std::tanh(a[0]));
SF_BENCH(libm, sinh, dom_hyp, std::sinh(a[0]));
SF_BENCH(libm, cosh, dom_hyp, std::cosh(a[0]));
SF_BENCH(libm, atanh, dom_atanh, std::atanh(a[0]));
SF_BENCH(libm, asinh, dom_hyp, std::asinh(a[0]));
SF_BENCH(libm, acosh, dom_acosh, std::acosh(a[0]));
SF_BENCH(libm, tgamma, dom_gamma, std::tgamma(a[0]));
SF_BENCH(libm, lgamma, dom_lgamma, std::lgamma(a[0]));
SF_BENCH(libm, erfc, dom_erfc, std::erfc(a[0]));
SF_BENCH(libm, erf, dom_erf, std::erf(a[0]));

#ifdef ZOR_BENCH_BOOST
namespace {
using DoublePolicy = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
const DoublePolicy kPol;
const boost::math::normal_distribution<double, DoublePolicy> kNormal;
}  // namespace
SF_BENCH(boost, log1p, dom_log1p, boost::math::log1p(a[0], kPol));
SF_BENCH(boost, atanh, dom_atanh, boost::math::atanh(a[0], kPol));
SF_BENCH(boost, asinh, dom_hyp, boost::math::asinh(a[0], kPol));
SF_BENCH(boost, acosh, dom_acosh, boost::math::acosh(a[0], kPol));
SF_BENCH(boost, tgamma, dom_gamma, boost::math::tgamma(a[0], kPol));
SF_BENCH(boost, lgamma, dom_lgamma, boost::math::lgamma(a[0], kPol));
SF_BENCH(boost, ndtr, dom_ndtr, boost::math::cdf(kNormal, a[0]));
SF_BENCH(boost, ndtrc, dom_ndtr, boost::math::cdf(boost::math::complement(kNormal, a[0])));
SF_BENCH(boost, erfc, dom_erfc, boost::math::erfc(a[0], kPol));
SF_BENCH(boost, erf, dom_erf, boost::math::erf(a[0], kPol));
SF_BENCH(boost, gamma_p, dom_incgamma, boost::math::gamma_p(a[0], a[1], kPol));
SF_BENCH(boost, rc, dom_carlson, boost::math::ellint_rc(a[0], a[1], kPol));
SF_BENCH(boost, rf, dom_carlson, boost::math::ellint_rf(a[0], a[1], a[2], kPol));
SF_BENCH(boost, rd, dom_carlson, boost::math::ellint_rd(a[0], a[1], a[2], kPol));
SF_BENCH(boost, rj, dom_carlson, boost::math::ellint_rj(a[0], a[1], a[2], a[3], kPol));
#endif

#ifdef ZOR_BENCH_GSL
namespace {
const auto kGslOff = gsl_set_error_handler_off();
}  // namespace
SF_BENCH(gsl, log1p, dom_log1p, gsl_sf_log_1plusx(a[0]));
SF_BENCH(gsl, tgamma, dom_gamma, gsl_sf_gamma(a[0]));
SF_BENCH(gsl, lgamma, dom_lgamma, gsl_sf_lngamma(a[0]));
SF_BENCH(gsl, ndtr, dom_ndtr, gsl_cdf_ugaussian_P(a[0]));
SF_BENCH(gsl, ndtrc, dom_ndtr, gsl_cdf_ugaussian_Q(a[0]));
SF_BENCH(gsl, erfc, dom_erfc, gsl_sf_erfc(a[0]));
SF_BENCH(gsl, erf, dom_erf, gsl_sf_erf(a[0]));
SF_BENCH(gsl, gamma_p, dom_incgamma, gsl_sf_gamma_inc_P(a[0], a[1]));
SF_BENCH(gsl, rc, dom_carlson, gsl_sf_ellint_RC(a[0], a[1], GSL_PREC_DOUBLE));
SF_BENCH(gsl, rf, dom_carlson, gsl_sf_ellint_RF(a[0], a[1], a[2], GSL_PREC_DOUBLE));
SF_BENCH(gsl, rd, dom_carlson, gsl_sf_ellint_RD(a[0], a[1], a[2], GSL_PREC_DOUBLE));
SF_BENCH(gsl, rj, dom_carlson, gsl_sf_ellint_RJ(a[0], a[1], a[2], a[3], GSL_PREC_DOUBLE));
#endif
