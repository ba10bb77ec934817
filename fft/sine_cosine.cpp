// Sine and cosine transforms (c06hac, c06hbc) and quarter-wave sine and
// cosine transforms (c06hcc, c06hdc) of many sequences, each one real or
// Hermitian transform of m sequences of length n between a pre-processing
// and a post-processing step. W below is the transformed work array of one
// sequence: after the real driver Re W_k = w[k] (k <= n/2) and
// Im W_k = w[n-k] (0 < k < n/2); after the Hermitian driver W_t = w[t].
#include <cmath>
#include <cstddef>

#include "fft/many_common.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/c06.h"

namespace zor::fft {
namespace {

using std::size_t;

constexpr double kPi = 3.141592653589793;

// Clears the code, checks m, n and the table (stopping at the first
// failure) and allocates the work array of m n doubles. False after a
// reported failure.
bool start(ZorError *fail, const char *name, Integer m, Integer n, const double trig[], Scratch<double> &w) {
    if (m < 1) {
        report(fail, name, ZE_INT_ARG_LT, "m", "1", "m", m);
        return false;
    }
    if (n < 1) {
        report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return false;
    }
    if (!trig_matches(trig, n)) {
        report(fail, name, ZE_C06_NOT_TRIG, "n", "trig", "trig");
        return false;
    }
    w.take(static_cast<size_t>(m) * static_cast<size_t>(n));
    if (!w.ok()) {
        report(fail, name, ZE_ALLOC_FAIL);
        return false;
    }
    return true;
}

// The real transform of the m sequences of w (forward), or the Hermitian
// transform of their conjugates (backward). False after a reported
// allocation failure, with the caller's data untouched.
bool transform(ZorError *fail, const char *name, double *w, Integer m, Integer n, const double trig[],
               bool backward) {
    Integer fac[kMaxManyFactors], nfac = 0;
    Integer status = 0;
    if (backward) {
        ZorError own = quiet_record();
        c06gqc(m, n, w, &own);
        c06_factorise(n, &nfac, fac);
        c06fqx(w, m, n, fac, nfac, trig, &status);
    } else {
        c06_factorise(n, &nfac, fac);
        c06fpx(w, m, n, fac, nfac, trig, &status);
    }
    if (status == ZE_ALLOC_FAIL) {
        report(fail, name, ZE_ALLOC_FAIL);
        return false;
    }
    return true;
}

void finish(ZorError *fail, const char *name) {
    if (fail != nullptr && fail->code == ZE_NOERROR) report_success(fail, name);
}

}  // namespace
}  // namespace zor::fft

using std::size_t;

extern "C" ZOR_API void c06hac(Integer m, Integer n, double x[], const double trig[], ZorError *fail) {
    static const char kName[] = "c06hac";
    zor::clear_code(fail);
    zor::Scratch<double> w;
    if (!zor::fft::start(fail, kName, m, n, trig, w)) return;
    const size_t sm = static_cast<size_t>(m), sn = static_cast<size_t>(n), stride = sn - 1;
    if (n > 1) {
        const double theta = zor::fft::kPi / static_cast<double>(n);
        // x_j of sequence i at x[i (n-1) + j - 1]; x_0 = x_n = 0 are not stored.
        for (size_t i = 0; i < sm; ++i) w[i * sn] = 0.0;
        for (size_t j = 1; j < sn; ++j) {
            const double s = std::sin(static_cast<double>(j) * theta);
            for (size_t i = 0; i < sm; ++i) {
                const double a = x[i * stride + j - 1], b = x[i * stride + (sn - j) - 1];
                w[i * sn + j] = s * (a + b) + 0.5 * (a - b);
            }
        }
        if (!zor::fft::transform(fail, kName, w.data(), m, n, trig, false)) return;
        const double s = std::sqrt(2.0);
        size_t K = (sn - 1) / 2;
        if (sn % 2 == 1) --K;
        for (size_t i = 0; i < sm; ++i) {
            const double *W = w.data() + i * sn;
            auto out = [&](size_t k) -> double & { return x[i * stride + k - 1]; };  // result of index k
            out(1) = W[0] / s;
            for (size_t k = 1; k <= K; ++k) {
                out(2 * k) = -s * W[sn - k];
                out(2 * k + 1) = out(2 * k - 1) + s * W[k];
            }
            if (sn % 2 == 1) out(sn - 1) = -s * W[sn - (sn - 1) / 2];
        }
    }
    zor::fft::finish(fail, kName);
}

extern "C" ZOR_API void c06hbc(Integer m, Integer n, double x[], const double trig[], ZorError *fail) {
    static const char kName[] = "c06hbc";
    zor::clear_code(fail);
    zor::Scratch<double> w;
    if (!zor::fft::start(fail, kName, m, n, trig, w)) return;
    const size_t sm = static_cast<size_t>(m), sn = static_cast<size_t>(n), stride = sn + 1;
    const double theta = zor::fft::kPi / static_cast<double>(n);
    for (size_t i = 0; i < sm; ++i) w[i * sn] = (x[i * stride + sn] + x[i * stride]) * 0.5;
    for (size_t j = 1; j < sn; ++j) {
        const double s = std::sin(static_cast<double>(j) * theta);
        for (size_t i = 0; i < sm; ++i) {
            const double a = x[i * stride + j], b = x[i * stride + sn - j];
            w[i * sn + j] = (b + a) * 0.5 - s * (a - b);
        }
    }
    // The result of index 1 is a direct sum over the data; it is formed only
    // once the transform has succeeded, so that x is untouched on failure.
    if (!zor::fft::transform(fail, kName, w.data(), m, n, trig, false)) return;
    const double s = std::sqrt(2.0), scale_1 = std::sqrt(static_cast<double>(n));
    for (size_t i = 0; i < sm; ++i) {
        double *xi = x + i * stride;
        double c = 0.5 * xi[0] + 0.0;
        for (size_t j = 1; j < sn; ++j) c = std::cos(static_cast<double>(j) * theta) * xi[j] + c;
        c = c - 0.5 * xi[sn];
        const double *W = w.data() + i * sn;
        xi[0] = s * W[0];
        xi[1] = c * s / scale_1;
        for (size_t k = 1; 2 * k < sn; ++k) {
            xi[2 * k] = s * W[k];
            xi[2 * k + 1] = xi[2 * k - 1] - s * W[sn - k];
        }
        if (sn % 2 == 0) xi[sn] = s * W[sn / 2];
    }
    zor::fft::finish(fail, kName);
}

namespace {

// The checks and set-up shared by the quarter-wave transforms: the
// direction first, then sizes, table and work array.
bool quarter_start(ZorError *fail, const char *name, Integer direct, Integer m, Integer n, const double trig[],
                   zor::Scratch<double> &w) {
    zor::clear_code(fail);
    if (direct != Zor_ForwardTransform && direct != Zor_BackwardTransform) {
        zor::report(fail, name, ZE_BAD_PARAM, "direct");
        return false;
    }
    return zor::fft::start(fail, name, m, n, trig, w);
}

}  // namespace

extern "C" ZOR_API void c06hcc(Zor_TransformDirection direct, Integer m, Integer n, double x[], const double trig[],
                               ZorError *fail) {
    static const char kName[] = "c06hcc";
    zor::Scratch<double> w;
    if (!quarter_start(fail, kName, direct, m, n, trig, w)) return;
    const size_t sm = static_cast<size_t>(m), sn = static_cast<size_t>(n);
    const double theta = zor::fft::kPi / (2.0 * static_cast<double>(n));
    // X(i, j) is x_j (j = 1..n) of sequence i.
    auto X = [&](size_t i, size_t j) -> double & { return x[i * sn + j - 1]; };
    if (direct == Zor_ForwardTransform) {
        for (size_t i = 0; i < sm; ++i) w[i * sn] = X(i, sn);
        for (size_t j = 1; j < sn; ++j) {
            const double c = std::cos(static_cast<double>(j) * theta), s = std::sin(static_cast<double>(j) * theta);
            for (size_t i = 0; i < sm; ++i) {
                const double a = X(i, j), b = X(i, sn - j);
                w[i * sn + j] = (b + a) * c + (a - b) * s;
            }
        }
        if (!zor::fft::transform(fail, kName, w.data(), m, n, trig, false)) return;
        for (size_t i = 0; i < sm; ++i) {
            const double *W = w.data() + i * sn;
            X(i, 1) = 0.5 * W[0];
            for (size_t k = 1; 2 * k < sn; ++k) {
                X(i, 2 * k) = -0.5 * (W[sn - k] + W[k]);
                X(i, 2 * k + 1) = 0.5 * (W[k] - W[sn - k]);
            }
            if (sn % 2 == 0) X(i, sn) = -0.5 * W[sn / 2];
        }
    } else {
        for (size_t i = 0; i < sm; ++i) {
            double *W = w.data() + i * sn;
            W[0] = 2.0 * X(i, 1);
            for (size_t k = 1; 2 * k < sn; ++k) {
                W[k] = X(i, 2 * k + 1) - X(i, 2 * k);
                W[sn - k] = -X(i, 2 * k + 1) - X(i, 2 * k);
            }
            if (sn % 2 == 0) W[sn / 2] = -2.0 * X(i, sn);
        }
        if (!zor::fft::transform(fail, kName, w.data(), m, n, trig, true)) return;
        for (size_t j = 1; j < sn; ++j) {
            const double c = std::cos(static_cast<double>(j) * theta), s = std::sin(static_cast<double>(j) * theta);
            for (size_t i = 0; i < sm; ++i) {
                const double a = w[i * sn + j], b = w[i * sn + sn - j];
                X(i, j) = 0.5 * ((a - b) * c + (b + a) * s);
            }
        }
        for (size_t i = 0; i < sm; ++i) X(i, sn) = w[i * sn];
    }
    zor::fft::finish(fail, kName);
}

extern "C" ZOR_API void c06hdc(Zor_TransformDirection direct, Integer m, Integer n, double x[], const double trig[],
                               ZorError *fail) {
    static const char kName[] = "c06hdc";
    zor::Scratch<double> w;
    if (!quarter_start(fail, kName, direct, m, n, trig, w)) return;
    const size_t sm = static_cast<size_t>(m), sn = static_cast<size_t>(n);
    const double theta = zor::fft::kPi / (2.0 * static_cast<double>(n));
    // X(i, j) is x_j (j = 0..n-1) of sequence i.
    auto X = [&](size_t i, size_t j) -> double & { return x[i * sn + j]; };
    if (direct == Zor_ForwardTransform) {
        for (size_t i = 0; i < sm; ++i) w[i * sn] = X(i, 0);
        for (size_t j = 1; j < sn; ++j) {
            const double c = std::cos(static_cast<double>(j) * theta), s = std::sin(static_cast<double>(j) * theta);
            for (size_t i = 0; i < sm; ++i) {
                const double a = X(i, j), b = X(i, sn - j);
                w[i * sn + j] = (a - b) * c + (b + a) * s;
            }
        }
        if (!zor::fft::transform(fail, kName, w.data(), m, n, trig, false)) return;
        for (size_t i = 0; i < sm; ++i) {
            const double *W = w.data() + i * sn;
            X(i, 0) = 0.5 * W[0];
            for (size_t k = 1; 2 * k < sn; ++k) {
                X(i, 2 * k - 1) = 0.5 * (W[k] - W[sn - k]);
                X(i, 2 * k) = 0.5 * (W[sn - k] + W[k]);
            }
            if (sn % 2 == 0) X(i, sn - 1) = 0.5 * W[sn / 2];
        }
    } else {
        for (size_t i = 0; i < sm; ++i) {
            double *W = w.data() + i * sn;
            W[0] = 2.0 * X(i, 0);
            for (size_t k = 1; 2 * k < sn; ++k) {
                W[k] = X(i, 2 * k - 1) + X(i, 2 * k);
                W[sn - k] = X(i, 2 * k) - X(i, 2 * k - 1);
            }
            if (sn % 2 == 0) W[sn / 2] = 2.0 * X(i, sn - 1);
        }
        if (!zor::fft::transform(fail, kName, w.data(), m, n, trig, true)) return;
        for (size_t i = 0; i < sm; ++i) X(i, 0) = w[i * sn];
        for (size_t j = 1; j < sn; ++j) {
            const double c = std::cos(static_cast<double>(j) * theta), s = std::sin(static_cast<double>(j) * theta);
            for (size_t i = 0; i < sm; ++i) {
                const double a = w[i * sn + j], b = w[i * sn + sn - j];
                X(i, j) = 0.5 * ((a - b) * s + (b + a) * c);
            }
        }
    }
    zor::fft::finish(fail, kName);
}
