// Transforms of one sequence: real, Hermitian and complex, the conjugates,
// and circular convolution and correlation. All run in place without
// workspace; the scale factor is 1/sqrt(n).
//
// These routines do not clear the caller's code at entry: every path that
// returns with a record passed ends in a report (a failure, or success with
// code 0), so the record always describes the call.
#include <cmath>
#include <cstddef>

#include "fft/single_levels.h"
#include "frame/report.h"
#include "frame/simd.h"
#include "zorvane/c06.h"

namespace zor::fft::single {
namespace {

// The factorisation of one call, as c06eaz returns it.
struct Factors {
    Integer fac[21], sym[21], sqfree[21], sqprod;
};

// Largest prime factor and largest factor count of the transforms of one
// sequence; the power of two into which runs of 2s are merged.
constexpr Integer kMaxPrime = 19;
constexpr Integer kMaxCount = 20;
constexpr Integer kMaxPow2 = 8;

// Factorises n (n >= 2). On failure reports it under name and returns false.
bool factorise(Integer n, Factors *f, ZorError *fail, const char *name) {
    Integer status = 0;
    c06eaz(n, kMaxPrime, kMaxPow2, f->fac, f->sym, &f->sqprod, f->sqfree, &status);
    if (status == ZE_C06_FACTOR_GT) {
        report(fail, name, ZE_C06_FACTOR_GT);
        return false;
    }
    if (status == ZE_C06_TOO_MANY_FACTORS) {
        report(fail, name, ZE_C06_TOO_MANY_FACTORS, kMaxCount);
        return false;
    }
    return true;
}

// Divides x[0..n-1] by s > 0, two elements at a time. When s is a power of
// two its reciprocal is exact and x / s and x * (1 / s) are the same
// correctly rounded number, so the multiplication is used.
void divide_all(double *x, std::size_t n, double s) {
    using v2d = VecOf<2>::type;
    int e = 0;
    const bool power_of_two = std::frexp(s, &e) == 0.5;
    const double inv = 1.0 / s;
    std::size_t i = 0;
    if (power_of_two) {
        for (; i + 2 <= n; i += 2) {
            v2d v;
            load(v, x + i);
            v *= inv;
            store(x + i, v);
        }
        for (; i < n; ++i) x[i] *= inv;
    } else {
        for (; i + 2 <= n; i += 2) {
            v2d v;
            load(v, x + i);
            v /= s;
            store(x + i, v);
        }
        for (; i < n; ++i) x[i] /= s;
    }
}

}  // namespace
}  // namespace zor::fft::single

// The pass routines run the passes of the level chosen: the tables of entry
// points per level and the choice between their rows are in
// fft/single_levels.h, the rows in fft/single_<kind>_<level>.cpp.
extern "C" ZOR_API void c06eaw(double x[], Integer n, const Integer fac[]) {
    zor::fft::single::single_passes(zor::fft::single::kSingleRealPasses).passes(x, static_cast<std::size_t>(n), fac);
}

extern "C" ZOR_API void c06ebw(double x[], Integer n, const Integer fac[]) {
    zor::fft::single::single_passes(zor::fft::single::kSingleHermPasses).passes(x, static_cast<std::size_t>(n), fac);
}

extern "C" ZOR_API void c06ecw(double x[], double y[], Integer n, const Integer fac[]) {
    zor::fft::single::single_passes(zor::fft::single::kSingleComplexPasses).passes(x, y, static_cast<std::size_t>(n), fac);
}

extern "C" ZOR_API void c06eac(Integer n, double x[], ZorError *fail) {
    static const char kName[] = "c06eac";
    if (n < 2) {
        zor::report(fail, kName, ZE_INT_ARG_LE, "n", "1", "n", n);
        return;
    }
    zor::fft::single::Factors f;
    if (!zor::fft::single::factorise(n, &f, fail, kName)) return;
    c06eay(x, n, f.sym, f.sqprod, f.sqfree);
    // The last pass divides its outputs by the scale as it stores them.
    zor::fft::single::single_passes(zor::fft::single::kSingleRealPasses)
        .scaled(x, static_cast<std::size_t>(n), f.fac, std::sqrt(static_cast<double>(n)));
    zor::report_success(fail, kName);
}

extern "C" ZOR_API void c06ebc(Integer n, double x[], ZorError *fail) {
    static const char kName[] = "c06ebc";
    if (n < 2) {
        zor::report(fail, kName, ZE_INT_ARG_LE, "n", "1", "n", n);
        return;
    }
    zor::fft::single::Factors f;
    if (!zor::fft::single::factorise(n, &f, fail, kName)) return;
    // The scale is applied by the last pass; the digit reversal only moves
    // the scaled values.
    zor::fft::single::single_passes(zor::fft::single::kSingleHermPasses)
        .scaled(x, static_cast<std::size_t>(n), f.fac, std::sqrt(static_cast<double>(n)));
    c06eay(x, n, f.sym, f.sqprod, f.sqfree);
    zor::report_success(fail, kName);
}

extern "C" ZOR_API void c06ecc(Integer n, double x[], double y[], ZorError *fail) {
    static const char kName[] = "c06ecc";
    if (n < 2) {
        zor::report(fail, kName, ZE_INT_ARG_LE, "n", "1", "n", n);
        return;
    }
    zor::fft::single::Factors f;
    if (!zor::fft::single::factorise(n, &f, fail, kName)) return;
    // The scale is applied by the last pass; the digit reversal only moves
    // the scaled values.
    const auto un = static_cast<std::size_t>(n);
    zor::fft::single::single_complex_passes(un).scaled(x, y, un, f.fac, std::sqrt(static_cast<double>(n)));
    c06ecy(x, y, n, f.sym, f.sqprod, f.sqfree);
    zor::report_success(fail, kName);
}

extern "C" ZOR_API void c06gbc(Integer n, double x[], ZorError *fail) {
    static const char kName[] = "c06gbc";
    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    for (Integer k = n / 2 + 1; k < n; ++k) x[k] = -x[k];
    zor::report_success(fail, kName);
}

extern "C" ZOR_API void c06gcc(Integer n, double y[], ZorError *fail) {
    static const char kName[] = "c06gcc";
    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    for (Integer k = 0; k < n; ++k) y[k] = -y[k];
    zor::report_success(fail, kName);
}

extern "C" ZOR_API void c06ekc(Zor_ConvolutionOp Operation, Integer n, double x[], double y[], ZorError *fail) {
    static const char kName[] = "c06ekc";
    if (Operation != Zor_Convolution && Operation != Zor_Correlation) {
        zor::report(fail, kName, ZE_BAD_PARAM, "Operation");
        return;
    }
    if (n < 2) {
        zor::report(fail, kName, ZE_INT_ARG_LE, "n", "1", "n", n);
        return;
    }
    zor::fft::single::Factors f;
    if (!zor::fft::single::factorise(n, &f, fail, kName)) return;

    // Unscaled forward transforms of both sequences.
    c06eay(x, n, f.sym, f.sqprod, f.sqfree);
    c06eaw(x, n, f.fac);
    c06eay(y, n, f.sym, f.sqprod, f.sqfree);
    c06eaw(y, n, f.fac);

    // y receives the product P (X Y or conj(X) Y), x its conjugate.
    const Integer h = (n + 1) / 2;
    for (Integer k = 1; k < h; ++k) {
        const Integer j = n - k;
        const double xr = x[k], xi = x[j], yr = y[k], yi = y[j];
        if (Operation == Zor_Convolution) {
            y[k] = yr * xr - yi * xi;
            y[j] = yr * xi + xr * yi;
        } else {
            y[k] = yi * xi + yr * xr;
            y[j] = xr * yi - yr * xi;
        }
        x[k] = y[k];
        x[j] = -y[j];
    }
    y[0] = y[0] * x[0];
    x[0] = y[0];
    if (2 * h == n) {
        y[n / 2] = y[n / 2] * x[n / 2];
        x[n / 2] = y[n / 2];
    }

    // The Hermitian passes with the negative exponent applied to conj(P)
    // give n times the result: their last pass divides by n, and the digit
    // reversal only moves the quotients.
    zor::fft::single::single_passes(zor::fft::single::kSingleHermPasses)
        .scaled(x, static_cast<std::size_t>(n), f.fac, static_cast<double>(n));
    c06eay(x, n, f.sym, f.sqprod, f.sqfree);

    zor::fft::single::divide_all(y, static_cast<std::size_t>(n), std::sqrt(static_cast<double>(n)));
    zor::report_success(fail, kName);
}
