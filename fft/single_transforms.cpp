// Transforms of one sequence: real, Hermitian and complex, the conjugates,
// and circular convolution and correlation. All run in place without
// workspace; the scale factor is 1/sqrt(n).
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "fft/single_dispatch.h"
#include "frame/report.h"
#include "zorvane/c06.h"

namespace zor::fft1 {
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
    typedef double v2d __attribute__((vector_size(16)));
    int e = 0;
    const bool power_of_two = std::frexp(s, &e) == 0.5;
    const double inv = 1.0 / s;
    std::size_t i = 0;
    if (power_of_two) {
        for (; i + 2 <= n; i += 2) {
            v2d v;
            std::memcpy(&v, x + i, sizeof v);
            v *= inv;
            std::memcpy(x + i, &v, sizeof v);
        }
        for (; i < n; ++i) x[i] *= inv;
    } else {
        for (; i + 2 <= n; i += 2) {
            v2d v;
            std::memcpy(&v, x + i, sizeof v);
            v /= s;
            std::memcpy(x + i, &v, sizeof v);
        }
        for (; i < n; ++i) x[i] /= s;
    }
}

// A path forced by a test, or null.
std::atomic<const PassDrivers *> forced_drivers{nullptr};

bool supported(PassIsa isa) {
    switch (isa) {
    case PassIsa::avx512: return __builtin_cpu_supports("avx512f");
    case PassIsa::avx2: return __builtin_cpu_supports("avx2");
    default: return true;
    }
}

const PassDrivers &drivers_for(PassIsa isa) {
    switch (isa) {
    case PassIsa::avx512: return kDriversAvx512;
    case PassIsa::avx2: return kDriversAvx2;
    default: return kDriversSse2;
    }
}

}  // namespace

const PassDrivers &pass_drivers() {
    if (const PassDrivers *f = forced_drivers.load(std::memory_order_relaxed)) return *f;
    // Four lanes where AVX2 exists. The eight-lane path is not chosen on its
    // own: with the short spans of most passes its lanes fall back to single
    // butterflies, and it measured slower than four lanes at every length
    // benchmarked; it stays available (and tested) for forced use.
    static const PassDrivers *const chosen = [] {
        __builtin_cpu_init();
        if (supported(PassIsa::avx2)) return &kDriversAvx2;
        return &kDriversSse2;
    }();
    return *chosen;
}

bool force_pass_isa(PassIsa isa) {
    __builtin_cpu_init();
    if (!supported(isa)) return false;
    forced_drivers.store(isa == PassIsa::automatic ? nullptr : &drivers_for(isa), std::memory_order_relaxed);
    return true;
}

}  // namespace zor::fft1

extern "C" ZOR_API void c06eaw(double x[], Integer n, const Integer fac[]) {
    zor::fft1::pass_drivers().real(x, static_cast<std::size_t>(n), fac);
}

extern "C" ZOR_API void c06ebw(double x[], Integer n, const Integer fac[]) {
    zor::fft1::pass_drivers().herm(x, static_cast<std::size_t>(n), fac);
}

extern "C" ZOR_API void c06ecw(double x[], double y[], Integer n, const Integer fac[]) {
    zor::fft1::pass_drivers().complex(x, y, static_cast<std::size_t>(n), fac);
}

extern "C" ZOR_API void c06eac(Integer n, double x[], ZorError *fail) {
    static const char kName[] = "c06eac";
    if (n < 2) {
        zor::report(fail, kName, ZE_INT_ARG_LE, "n", "1", "n", n);
        return;
    }
    zor::fft1::Factors f;
    if (!zor::fft1::factorise(n, &f, fail, kName)) return;
    c06eay(x, n, f.sym, f.sqprod, f.sqfree);
    c06eaw(x, n, f.fac);
    zor::fft1::divide_all(x, static_cast<std::size_t>(n), std::sqrt(static_cast<double>(n)));
    zor::report_success(fail, kName);
}

extern "C" ZOR_API void c06ebc(Integer n, double x[], ZorError *fail) {
    static const char kName[] = "c06ebc";
    if (n < 2) {
        zor::report(fail, kName, ZE_INT_ARG_LE, "n", "1", "n", n);
        return;
    }
    zor::fft1::Factors f;
    if (!zor::fft1::factorise(n, &f, fail, kName)) return;
    c06ebw(x, n, f.fac);
    c06eay(x, n, f.sym, f.sqprod, f.sqfree);
    zor::fft1::divide_all(x, static_cast<std::size_t>(n), std::sqrt(static_cast<double>(n)));
    zor::report_success(fail, kName);
}

extern "C" ZOR_API void c06ecc(Integer n, double x[], double y[], ZorError *fail) {
    static const char kName[] = "c06ecc";
    if (n < 2) {
        zor::report(fail, kName, ZE_INT_ARG_LE, "n", "1", "n", n);
        return;
    }
    zor::fft1::Factors f;
    if (!zor::fft1::factorise(n, &f, fail, kName)) return;
    c06ecw(x, y, n, f.fac);
    c06ecy(x, y, n, f.sym, f.sqprod, f.sqfree);
    const double s = std::sqrt(static_cast<double>(n));
    zor::fft1::divide_all(x, static_cast<std::size_t>(n), s);
    zor::fft1::divide_all(y, static_cast<std::size_t>(n), s);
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
    zor::fft1::Factors f;
    if (!zor::fft1::factorise(n, &f, fail, kName)) return;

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
    // give n times the result.
    c06ebw(x, n, f.fac);
    c06eay(x, n, f.sym, f.sqprod, f.sqfree);

    zor::fft1::divide_all(x, static_cast<std::size_t>(n), static_cast<double>(n));
    zor::fft1::divide_all(y, static_cast<std::size_t>(n), std::sqrt(static_cast<double>(n)));
    zor::report_success(fail, kName);
}
