// Speed of the integrals, Bessel, Airy and Kelvin functions, beside
// Boost.Math (double policy: no promotion to long double) and GSL where they
// are installed. Each case evaluates one function over a fixed vector of
// 1024 arguments spread across its domain; the rate is per evaluation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "zorvane/s13.h"
#include "zorvane/s17.h"
#include "zorvane/s18.h"
#include "zorvane/s19.h"
#include "zorvane/s20.h"

#if __has_include(<boost/math/special_functions/bessel.hpp>)
#define ZOR_BENCH_BOOST 1
#include <boost/math/special_functions/airy.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/expint.hpp>
#endif

#if defined(ZOR_BENCH_GSL) && __has_include(<gsl/gsl_sf.h>)
#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf.h>
#else
#undef ZOR_BENCH_GSL
#endif

namespace {

// n arguments over [lo, hi]: evenly spaced when linear, else evenly in log.
std::vector<double> spread(double lo, double hi, bool log_scale, int n = 1024) {
    // Taking the midpoint of each of n equal cells keeps the arguments strictly inside the
    // interval. For [-50, 50] and n = 1024 the two points nearest the middle are about -0.049 and
    // 0.049, so zero itself is not evaluated. The log form needs lo > 0.
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) {
        const double s = (i + 0.5) / n;
        v[i] = log_scale ? std::exp(std::log(lo) + (std::log(hi) - std::log(lo)) * s) : lo + (hi - lo) * s;
    }
    // interleave so that consecutive calls fall in different ranges
    std::vector<double> out;
    // Each k takes the indices with remainder k modulo 8, giving 0, 8, 16, ..., 1016, then 1, 9,
    // ... Every value appears exactly once, for any n, and neighbours within a pass are eight
    // cells apart.
    for (int k = 0; k < 8; ++k)
        for (int i = k; i < n; i += 8) out.push_back(v[i]);
    return out;
}

// Every library is called through the same std::function, so the call overhead is shared by all
// rows. It is built once per run call, before the timed loop. Summing uses every result, and one
// DoNotOptimize per pass keeps the compiler from dropping the calls.
void run(benchmark::State &state, const std::function<double(double)> &f, const std::vector<double> &xs) {
    for (auto _ : state) {
        double s = 0.0;
        for (double x : xs) s += f(x);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xs.size()));
}

// With log_scale set, lo must be positive because spread takes its logarithm.
struct Domain {
    double lo, hi;
    bool log_scale;
};

// Takes a plain function pointer. The lambda holds its own copy of xs, since the benchmark runs
// after this function has returned.
void add(const std::string &name, const char *who, Domain d, double (*f)(double)) {
    const auto xs = spread(d.lo, d.hi, d.log_scale);
    benchmark::RegisterBenchmark((name + "/" + who).c_str(),
                                 [f, xs](benchmark::State &s) { run(s, f, xs); });
}

// The counterpart of add for callables that do not match its pointer type, such as lambdas that
// capture a policy.
template <class F>
void add_fn(const std::string &name, const char *who, Domain d, F f) {
    const auto xs = spread(d.lo, d.hi, d.log_scale);
    benchmark::RegisterBenchmark((name + "/" + who).c_str(), [f, xs](benchmark::State &s) { run(s, f, xs); });
}

// Adapts a routine with an error argument to the one-argument signature add expects. As F is a
// template parameter, each routine gets its own ordinary function whose address can be passed,
// with nothing to capture.
template <double (*F)(double, ZorError *)>
double with_record(double x) {
    return F(x, nullptr);
}

#ifdef ZOR_BENCH_BOOST
using boost_double = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
#endif

int register_all() {
#ifdef ZOR_BENCH_GSL
    // GSL's default handler aborts the program on an error such as underflow, which would end the
    // whole run, so it is switched off before any case can execute.
    gsl_set_error_handler_off();
#endif
    // The libraries share these ranges, so rows with the same function name are evaluated at
    // identical arguments.
    const Domain e1{1e-3, 100.0, true}, sici{1e-2, 1e3, true}, fresnel{-20.0, 20.0, false};
    // Y0 and Y1, like K0 and K1 below, are singular at zero, so their ranges start at 0.01, while
    // J0 and J1 also take negative arguments.
    const Domain j{-50.0, 50.0, false}, y{0.01, 50.0, false}, airy{-30.0, 30.0, false};
    const Domain k{0.01, 50.0, false}, i{-50.0, 50.0, false}, berbei{-40.0, 40.0, false}, kerkei{0.01, 50.0, false};

    add("E1", "zorvane", e1, with_record<s13aac>);
    add("Ci", "zorvane", sici, with_record<s13acc>);
    add("Si", "zorvane", sici, s13adc);
    add("FresnelS", "zorvane", fresnel, s20acc);
    add("FresnelC", "zorvane", fresnel, s20adc);
    add("J0", "zorvane", j, with_record<s17aec>);
    add("J1", "zorvane", j, with_record<s17afc>);
    add("Y0", "zorvane", y, with_record<s17acc>);
    add("Y1", "zorvane", y, with_record<s17adc>);
    add("Ai", "zorvane", airy, with_record<s17agc>);
    add("Bi", "zorvane", airy, with_record<s17ahc>);
    add("AiPrime", "zorvane", airy, with_record<s17ajc>);
    add("BiPrime", "zorvane", airy, with_record<s17akc>);
    add("K0", "zorvane", k, with_record<s18acc>);
    add("K1", "zorvane", k, with_record<s18adc>);
    add("K0scaled", "zorvane", k, with_record<s18ccc>);
    add("K1scaled", "zorvane", k, with_record<s18cdc>);
    add("I0", "zorvane", i, with_record<s18aec>);
    add("I1", "zorvane", i, with_record<s18afc>);
    add("I0scaled", "zorvane", i, s18cec);
    add("I1scaled", "zorvane", i, s18cfc);
    add("ber", "zorvane", berbei, with_record<s19aac>);
    add("bei", "zorvane", berbei, with_record<s19abc>);
    add("ker", "zorvane", kerkei, with_record<s19acc>);
    add("kei", "zorvane", kerkei, with_record<s19adc>);

#ifdef ZOR_BENCH_BOOST
    namespace bm = boost::math;
    const boost_double pol;
    // The first argument is the order, so expint(1, x) is E1; likewise cyl_neumann(0, x) below is
    // Y0.
    add_fn("E1", "boost", e1, [pol](double x) { return bm::expint(1, x, pol); });
    add_fn("J0", "boost", j, [pol](double x) { return bm::cyl_bessel_j(0, x, pol); });
    add_fn("J1", "boost", j, [pol](double x) { return bm::cyl_bessel_j(1, x, pol); });
    add_fn("Y0", "boost", y, [pol](double x) { return bm::cyl_neumann(0, x, pol); });
    add_fn("Y1", "boost", y, [pol](double x) { return bm::cyl_neumann(1, x, pol); });
    add_fn("Ai", "boost", airy, [pol](double x) { return bm::airy_ai(x, pol); });
    add_fn("Bi", "boost", airy, [pol](double x) { return bm::airy_bi(x, pol); });
    add_fn("AiPrime", "boost", airy, [pol](double x) { return bm::airy_ai_prime(x, pol); });
    add_fn("BiPrime", "boost", airy, [pol](double x) { return bm::airy_bi_prime(x, pol); });
    add_fn("K0", "boost", k, [pol](double x) { return bm::cyl_bessel_k(0, x, pol); });
    add_fn("K1", "boost", k, [pol](double x) { return bm::cyl_bessel_k(1, x, pol); });
    add_fn("I0", "boost", i, [pol](double x) { return bm::cyl_bessel_i(0, x, pol); });
    add_fn("I1", "boost", i, [pol](double x) { return bm::cyl_bessel_i(1, x, pol); });
#endif

#ifdef ZOR_BENCH_GSL
    add("E1", "gsl", e1, gsl_sf_expint_E1);
    add("Ci", "gsl", sici, gsl_sf_Ci);
    add("Si", "gsl", sici, gsl_sf_Si);
    add("J0", "gsl", j, gsl_sf_bessel_J0);
    add("J1", "gsl", j, gsl_sf_bessel_J1);
    add("Y0", "gsl", y, gsl_sf_bessel_Y0);
    add("Y1", "gsl", y, gsl_sf_bessel_Y1);
    // GSL's Airy functions take a precision mode as a second argument, so they need a wrapper and
    // go through add_fn.
    add_fn("Ai", "gsl", airy, [](double x) { return gsl_sf_airy_Ai(x, GSL_PREC_DOUBLE); });
    add_fn("Bi", "gsl", airy, [](double x) { return gsl_sf_airy_Bi(x, GSL_PREC_DOUBLE); });
    add_fn("AiPrime", "gsl", airy, [](double x) { return gsl_sf_airy_Ai_deriv(x, GSL_PREC_DOUBLE); });
    add_fn("BiPrime", "gsl", airy, [](double x) { return gsl_sf_airy_Bi_deriv(x, GSL_PREC_DOUBLE); });
    add("K0", "gsl", k, gsl_sf_bessel_K0);
    add("K1", "gsl", k, gsl_sf_bessel_K1);
    add("K0scaled", "gsl", k, gsl_sf_bessel_K0_scaled);
    add("K1scaled", "gsl", k, gsl_sf_bessel_K1_scaled);
    add("I0", "gsl", i, gsl_sf_bessel_I0);
    add("I1", "gsl", i, gsl_sf_bessel_I1);
    add("I0scaled", "gsl", i, gsl_sf_bessel_I0_scaled);
    add("I1scaled", "gsl", i, gsl_sf_bessel_I1_scaled);
#endif
    return 0;
}

// Initialising this constant performs the registration during static initialisation, before main
// looks for benchmarks to run. The value itself is of no interest; register_all returns an int
// only to make this possible.
const int registered = register_all();

}  // namespace
