// ARMA(p, q) series with normal innovations, continued across calls through
// a reference vector the caller keeps.
//
// The autoregressive part x(t) = sum phi_i x(t-i) + a(t) is generated and
// the moving-average part applied on output: w(t) = mean + x(t) -
// sum theta_j x(t-j). A first call checks stationarity by stepping the
// coefficients down to partial autocorrelations (Durbin-Levinson): every
// step needs |rho| < 1, seen as a product of the factors 1 - rho^2 that
// stays positive. The same steps give the conditional variances with which
// the first p values are drawn, so the series starts in its stationary
// distribution; stepping back up restores the coefficients and adds the
// conditional means.
//
// Layout of r (K = max(p, q + 1) + p + q + 1, K + p + q + 5 entries):
//   [0, p)        work space, afterwards phi again
//   [p, K - 2]    circular buffer of the last values of x
//   K - 1         buffer position of the newest x
//   K             the check value -11111.0
//   K + 1         p;  K + 2 ..: phi;  then q;  theta;  mean;  vara
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "frame/report.h"
#include "random/generator.h"

namespace {
constexpr double kCheckValue = -11111.0;
}

extern "C" ZOR_API void g05hac(Zor_Boolean start, Integer p, Integer q, const double phi[], const double theta[],
                               double mean, double vara, Integer n, double w[], double r[], ZorError *fail) {
    zor::clear_code(fail);
    if (p < 0) {
        zor::report(fail, "g05hac", ZE_INT_ARG_LT, "p", "0", "p", p);
        return;
    }
    if (q < 0) {
        zor::report(fail, "g05hac", ZE_INT_ARG_LT, "q", "0", "q", q);
        return;
    }
    if (!(vara > 0.0 && vara <= DBL_MAX)) {  // NaN and an infinite variance fail too
        zor::report(fail, "g05hac", ZE_REAL_ARG_LE, "vara", "0.0", "vara", vara);
        return;
    }
    if (n < 1) {
        zor::report(fail, "g05hac", ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    const int64_t np = p, nq = q;
    const int64_t big_m = np > nq + 1 ? np : nq + 1;
    const int64_t k_end = big_m + np + nq + 1;  // K
    const int64_t last = k_end - 2;             // the buffer's last position
    const double sd = std::sqrt(vara);
    int64_t pos_newest;
    if (start != 0) {
        for (int64_t i = 0; i < np; ++i) r[i] = phi[i];
        double v = 1.0;
        int64_t pos = 2 * np + nq - 1;
        for (int64_t k = np - 1; k >= 0; --k) {
            const double rho = r[k];
            const double d = 1.0 - rho * rho;
            v = d * v;
            const int64_t h = k / 2;
            if (k % 2 == 1) r[h] = (rho + 1.0) * r[h] / d;
            for (int64_t l = 0; l < h; ++l) {
                const double f = r[l], g = r[k - 1 - l];
                r[l] = (rho * g + f) / d;
                r[k - 1 - l] = (rho * f + g) / d;
            }
            if (!(v > 0.0)) {  // a NaN coefficient makes v NaN: not stationary either
                zor::report(fail, "g05hac", ZE_STATIONARITY);
                return;
            }
            r[pos] = g05ddc(0.0, sd / std::sqrt(v));
            --pos;
        }
        ++pos;
        for (int64_t j = 0; j <= np - 2; ++j) {
            ++pos;
            for (int64_t l = 0; l <= j; ++l) r[pos] = r[pos] + r[l] * r[pos - 1 - l];
            const double rho = r[j + 1];
            if (j % 2 == 0) r[j / 2] = (1.0 - rho) * r[j / 2];
            for (int64_t l = 0; l < (j + 1) / 2; ++l) {
                const double f = r[l], g = r[j - l];
                r[l] = f - rho * g;
                r[j - l] = g - rho * f;
            }
        }
        ++pos;
        for (int64_t j = pos; j <= last; ++j) {
            double e = g05ddc(0.0, sd);
            for (int64_t l = 0; l < np; ++l) e = e + r[j - 1 - l] * phi[l];
            r[j] = e;
        }
        pos_newest = last;
    } else {
        if (r[k_end] != kCheckValue) {
            zor::report(fail, "g05hac", ZE_START_P_Q);
            return;
        }
        if (r[k_end + 1] != p || r[k_end + np + 2] != q || r[k_end + np + nq + 3] != mean ||
            r[k_end + np + nq + 4] != vara) {
            zor::report(fail, "g05hac", ZE_REF_VEC);
            return;
        }
        for (int64_t i = 0; i < np; ++i) {
            if (phi[i] != r[k_end + 2 + i]) {
                zor::report(fail, "g05hac", ZE_REF_VEC);
                return;
            }
        }
        for (int64_t i = 0; i < nq; ++i) {
            if (theta[i] != r[k_end + np + 3 + i]) {
                zor::report(fail, "g05hac", ZE_REF_VEC);
                return;
            }
        }
        // Only a position inside the buffer can have been stored; the double
        // is tested before it is converted.
        const double stored = r[k_end - 1];
        if (!(stored >= static_cast<double>(np) && stored < static_cast<double>(k_end - 1))) {
            zor::report(fail, "g05hac", ZE_REF_VEC);
            return;
        }
        pos_newest = static_cast<int64_t>(stored);
    }
    int64_t pp = pos_newest;
    for (Integer i = 0; i < n; ++i) {
        double e = g05ddc(0.0, sd);
        int64_t m = pp;
        for (int64_t l = 0; l < np; ++l) {
            e = r[m] * phi[l] + e;
            if (--m < np) m = last;
        }
        if (++pp > last) pp = np;
        r[pp] = e;
        double y = e + mean;
        m = pp;
        for (int64_t l = 0; l < nq; ++l) {
            if (--m < np) m = last;
            y = y - r[m] * theta[l];
        }
        w[i] = y;
    }
    r[k_end - 1] = static_cast<double>(pp);
    r[k_end] = kCheckValue;
    r[k_end + 1] = p;
    for (int64_t i = 0; i < np; ++i) r[k_end + 2 + i] = phi[i];
    r[k_end + np + 2] = q;
    for (int64_t i = 0; i < nq; ++i) r[k_end + np + 3 + i] = theta[i];
    r[k_end + np + nq + 3] = mean;
    r[k_end + np + nq + 4] = vara;
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, "g05hac");
}
