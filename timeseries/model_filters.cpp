// The pieces of the multi-input model: its counts (g13ajy, g13bex, g13bez),
// the lists of its parameters (g13bem), gathering and joining arrays (g13aez,
// g13bek), the transfer-function filter of an input (g13bel) and the ARMA
// recursions of the noise with their derivatives (g13aeu).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "timeseries/model_setup.h"
#include "zorvane/g13.h"

namespace zor::timeseries {
namespace {

// a(t) = v(t) - phi_1 v(t - 1) - ... - phi_p v(t - p)
//        + theta_1 a(t - 1) + ... + theta_q a(t - q),
// terms before the start left out: the non-seasonal pass.
void nonseasonal_pass(const double phi[], Integer p, const double theta[], Integer q, const double v[], Integer n,
                      double a[]) {
    for (Integer t = 0; t < n; ++t) {
        double sum = v[t];
        for (Integer j = 1; j <= p && j <= t; ++j) sum -= phi[j - 1] * v[t - j];
        for (Integer j = 1; j <= q && j <= t; ++j) sum += theta[j - 1] * a[t - j];
        a[t] = sum;
    }
}

// out(t) = in(t) + theta_1 out(t - lag) + ... + theta_m out(t - m lag): the
// moving-average recursion at one lag, terms before the start left out.
void ma_recursion(const double theta[], Integer m, int64_t lag, const double in[], Integer n, double out[]) {
    for (Integer t = 0; t < n; ++t) {
        double sum = in[t];
        for (Integer j = 1; j <= m && j * lag <= t; ++j) sum += theta[j - 1] * out[t - j * lag];
        out[t] = sum;
    }
}

}  // namespace
}  // namespace zor::timeseries

extern "C" ZOR_API void g13ajy(const Integer mr[7], Integer *p, Integer *d, Integer *q, Integer *bigp, Integer *bigd,
                               Integer *bigq, Integer *s, int64_t *npd, int64_t *ndd, int64_t *nqd, int64_t *narima) {
    *p = mr[0];
    *d = mr[1];
    *q = mr[2];
    *bigp = mr[3];
    *bigd = mr[4];
    *bigq = mr[5];
    *s = mr[6];
    const int64_t s64 = mr[6];
    *npd = mr[0] + s64 * mr[3];
    *ndd = mr[1] + s64 * mr[4];
    *nqd = mr[2] + s64 * mr[5];
    *narima = static_cast<int64_t>(mr[0]) + mr[2] + mr[3] + mr[5];
}

extern "C" ZOR_API void g13bex(const Integer mt[], Integer nin, Integer i, Integer *b, Integer *nw, Integer *nd,
                               Integer *r, int64_t *npar, int64_t *nomega, int64_t *npre) {
    const std::ptrdiff_t block = nin;
    *b = mt[i];
    *nw = mt[block + i];
    *nd = mt[2 * block + i];
    *r = mt[3 * block + i];
    if (*r == 1) {
        *npar = 1;
        *nomega = 1;
        *npre = 0;
        return;
    }
    *nomega = static_cast<int64_t>(*nw) + 1;
    *npar = *nomega + *nd;
    *npre = *r == 3 ? std::max(static_cast<int64_t>(*b) + *nw, static_cast<int64_t>(*nd)) : 0;
}

extern "C" ZOR_API void g13bez(const Integer mr[7], const Integer mt[], Integer nin, Integer n, int64_t *k,
                               int64_t *nw, int64_t *next, int64_t *npre_sum) {
    const int64_t s = mr[6];
    int64_t largest = 0, sum = 0;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, o, dl, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &o, &dl, &r, &npar, &nomega, &npre);
        largest = std::max(largest, npre);
        sum += npre;
    }
    *k = std::max(mr[2] + s * mr[5], largest);
    *nw = n - (mr[1] + s * mr[4]);
    *next = *k + *nw;
    *npre_sum = sum;
}

extern "C" ZOR_API void g13bem(const Integer mr[7], const Integer mt[], Integer nin, Zor_Boolean cfixed,
                               Integer kind[], Integer series[], int64_t pos[], int64_t *nlist, int64_t *ninternal) {
    const zor::timeseries::InternalLayout l = zor::timeseries::internal_layout(mr, mt, nin, cfixed != FALSE);
    *ninternal = l.length;

    int64_t j = 0;
    auto add = [&](Integer kd, Integer ser, int64_t at) {
        kind[j] = kd;
        series[j] = ser;
        pos[j] = at;
        ++j;
    };
    // phi, theta, sphi, stheta: print kinds 1 to 4, the internal list's
    // last group in the same order.
    g13bey(mr, kind, series, nullptr, nullptr, &j);
    for (int64_t m = 0; m < j; ++m) pos[m] = l.at_arima + m;
    int64_t next_kind1 = l.at_kind1, next_transfer = l.at_transfer;
    for (Integer i = 0; i < nin; ++i) {
        Integer b, o, dl, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &o, &dl, &r, &npar, &nomega, &npre);
        if (r == 1) {
            add(5, i + 1, next_kind1++);
            continue;
        }
        for (int64_t m = 0; m < nomega; ++m) add(6, i + 1, next_transfer++);
        for (int64_t m = nomega; m < npar; ++m) add(7, i + 1, next_transfer++);
    }
    if (!cfixed) add(8, 0, l.at_const);
    *nlist = j;
}

extern "C" ZOR_API void g13aez(const double phi[], Integer p, const double theta[], Integer q, const double sphi[],
                               Integer bigp, const double stheta[], Integer bigq, double out[]) {
    std::ptrdiff_t at = 0;
    for (Integer i = 0; i < p; ++i) out[at++] = phi[i];
    for (Integer i = 0; i < q; ++i) out[at++] = theta[i];
    for (Integer i = 0; i < bigp; ++i) out[at++] = sphi[i];
    for (Integer i = 0; i < bigq; ++i) out[at++] = stheta[i];
}

extern "C" ZOR_API void g13bek(const double a[], Integer na, const double b[], Integer nb, double out[]) {
    // b first: out may be a with b's place inside a's old values.
    if (nb > 0) std::memmove(out + (na > 0 ? na : 0), b, static_cast<std::size_t>(nb) * sizeof(double));
    if (na > 0) std::memmove(out, a, static_cast<std::size_t>(na) * sizeof(double));
}

extern "C" ZOR_API void g13bel(Integer r, Integer b, Integer nw, Integer nd, const double par[], const double x[],
                               Integer incx, Integer n, const double xpre[], double z[]) {
    const std::ptrdiff_t stride = incx;
    if (r == 1) {
        for (Integer t = 0; t < n; ++t) z[t] = par[0] * x[t * stride];
        return;
    }
    const int64_t npre = r == 3 ? std::max(static_cast<int64_t>(b) + nw, static_cast<int64_t>(nd)) : 0;
    const int64_t len = npre + n;
    // The extended series: the pre-period values, then the observations.
    auto e = [&](int64_t t) { return t < npre ? xpre[t] : x[(t - npre) * stride]; };
    const double *delta = par + static_cast<std::ptrdiff_t>(nw) + 1;
    for (int64_t t = 0; t < len; ++t) {
        double sum = 0.0;
        for (int64_t j = 0; j <= nw; ++j) {
            const int64_t at = t - b - j;
            if (at < 0) break;
            sum = j == 0 ? par[0] * e(at) : sum - par[j] * e(at);
        }
        for (int64_t j = 1; j <= nd && j <= t; ++j) sum += delta[j - 1] * z[t - j];
        z[t] = sum;
    }
}

extern "C" ZOR_API void g13aeu(Integer mode, const double par[], const Integer mr[7], const double w[], Integer n,
                               double u[], double a[], double d[], double work[]) {
    using zor::timeseries::ma_recursion;
    using zor::timeseries::nonseasonal_pass;
    const Integer p = mr[0], q = mr[2];
    const int64_t s = mr[6];
    // Without a period there is no seasonal part.
    const Integer bigp = s > 0 ? mr[3] : 0, bigq = s > 0 ? mr[5] : 0;
    const double *phi = par, *theta = phi + p, *sphi = theta + q, *stheta = sphi + mr[3];
    const std::ptrdiff_t rows = n;
    switch (mode) {
    case 0:
        for (Integer t = 0; t < n; ++t) {
            double sum = w[t];
            for (Integer j = 1; j <= bigp && j * s <= t; ++j) sum -= sphi[j - 1] * w[t - j * s];
            for (Integer j = 1; j <= bigq && j * s <= t; ++j) sum += stheta[j - 1] * u[t - j * s];
            u[t] = sum;
        }
        nonseasonal_pass(phi, p, theta, q, u, n, a);
        return;
    case 1:  // d a / d phi_j: -u(t - j) through 1 / (1 - theta B)
    case 2:  // d a / d theta_j: a(t - j) through 1 / (1 - theta B)
        for (Integer j = 1; j <= (mode == 1 ? p : q); ++j) {
            double *dj = d + (j - 1) * rows;
            for (Integer t = 0; t < n; ++t) {
                double sum = t >= j ? (mode == 1 ? -u[t - j] : a[t - j]) : 0.0;
                for (Integer i = 1; i <= q && i <= t; ++i) sum += theta[i - 1] * dj[t - i];
                dj[t] = sum;
            }
        }
        return;
    case 3:  // d u / d sphi_j: -w(t - j s) through 1 / (1 - stheta B^s)
    case 4:  // d u / d stheta_j: u(t - j s) through 1 / (1 - stheta B^s)
        for (Integer j = 1; j <= (mode == 3 ? bigp : bigq); ++j) {
            const int64_t lag = j * s;
            for (Integer t = 0; t < n; ++t) work[t] = t >= lag ? (mode == 3 ? -w[t - lag] : u[t - lag]) : 0.0;
            ma_recursion(stheta, bigq, s, work, n, work);
            // then the non-seasonal pass, as for the residuals themselves
            nonseasonal_pass(phi, p, theta, q, work, n, d + (j - 1) * rows);
        }
        return;
    default:
        return;
    }
}
