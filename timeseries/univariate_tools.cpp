// Tools for one series: differencing (g13aac), mean, variance and
// autocorrelations with the portmanteau statistic (g13abc), and partial
// autocorrelations by the Durbin-Levinson recursion (g13acc).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/compensated_sum.h"
#include "frame/report.h"
#include "zorvane/g13.h"
#include "zorvane/x02.h"

extern "C" ZOR_API void g13aac(const double x[], Integer nx, Integer nd, Integer nds, Integer ns, double xd[],
                               Integer *nxd, ZorError *fail) {
    static const char *const name = "g13aac";
    zor::clear_code(fail);
    if (nd < 0) return zor::report(fail, name, ZE_INT_ARG_LT, "nd", "0", "nd", nd);
    if (nds < 0) return zor::report(fail, name, ZE_INT_ARG_LT, "nds", "0", "nds", nds);
    if (ns < 0) return zor::report(fail, name, ZE_INT_ARG_LT, "ns", "0", "ns", ns);
    if (ns == 0 && nds > 0) return zor::report(fail, name, ZE_2_INT_ARG_CONS, "ns", ns, "nds", nds, "ns>0", "nds>0");

    // The lost length nd + nds ns can pass the Integer range.
    const int64_t lost = static_cast<int64_t>(nd) + static_cast<int64_t>(nds) * ns;
    const int64_t m64 = static_cast<int64_t>(nx) - lost;
    *nxd = static_cast<Integer>(m64 < INT32_MIN ? INT32_MIN : m64 > INT32_MAX ? INT32_MAX : m64);
    if (m64 < 1) return zor::report(fail, name, ZE_2_INT_ARG_LE, "nx", nx, "nd+(nds * ns)", lost, "nx", "nd+(nds * ns)");

    for (Integer i = 0; i < nx; ++i) xd[i] = x[i];
    // Each pass shortens the series and leaves, just beyond the new length,
    // the last value(s) of the series it worked on.
    Integer m = nx;
    for (Integer pass = 0; pass < nd; ++pass) {
        --m;
        for (Integer i = 0; i < m; ++i) xd[i] = xd[i + 1] - xd[i];
    }
    for (Integer pass = 0; pass < nds; ++pass) {
        m -= ns;
        for (Integer i = 0; i < m; ++i) xd[i] = xd[i + ns] - xd[i];
    }
    *nxd = m;
    zor::report_success(fail, name);
}

extern "C" ZOR_API void g13abc(const double x[], Integer nx, Integer nk, double *xm, double *xv, double r[],
                               double *stat, ZorError *fail) {
    static const char *const name = "g13abc";
    zor::clear_code(fail);
    if (nx < 2) return zor::report(fail, name, ZE_INT_ARG_LE, "nx", "1", "nx", nx);
    if (nk < 1) return zor::report(fail, name, ZE_INT_ARG_LE, "nk", "0", "nk", nk);
    if (nk >= nx) return zor::report(fail, name, ZE_2_INT_ARG_LE, "nx", nx, "nk", nk, "nx", "nk");

    *stat = 0.0;
    // The series is worked on times 2^-e, e the exponent of its largest
    // magnitude (frexp; 0 when that is 0, infinite or NaN), so that every
    // value lies below 1 in magnitude: a power of two changes no bit of a
    // normal number, the sums of squares and products below can neither
    // overflow nor underflow where the results are representable, and a
    // series times any power of two gives the same code, r and stat, with
    // xm and xv scaled. The values are practically identical when the
    // standard deviation is at most 2 eps times the largest magnitude.
    double top = 0.0;
    for (Integer i = 0; i < nx; ++i) top = std::fmax(top, std::fabs(x[i]));  // fmax passes NaN by
    int e = 0;
    const bool finite = top <= std::numeric_limits<double>::max();
    if (finite) std::frexp(top, &e);
    e = std::max(e, -1020);  // a series of denormals is brought below 1/2, not into [1/2, 1)
    const double scale = std::ldexp(1.0, -e);  // exact, 2^-1024 as a denormal included
    const auto value = [&](Integer i) { return e == 0 ? x[i] : x[i] * scale; };
    const double top_scaled = finite ? top * scale : 0.0;  // an infinity is no scale

    // Two passes: a first mean m1 about x[0] (values that are all equal give
    // that value), then the sums of the deviations d = x - m1 and of their
    // squares, carried with their rounding errors, give the mean
    // m = m1 + sum d / nx and S = sum d^2 - (sum d)^2 / nx exactly from
    // deviations rounded once each. A mean updated value by value carries
    // the rounding of |m| at every step, and S with it, which the length and
    // the order of the data then magnify.
    const double count = static_cast<double>(nx);
    const double x0 = value(0);
    zor::CompensatedSum shifted;
    for (Integer i = 1; i < nx; ++i) shifted.add(value(i) - x0);
    const double m1 = x0 + shifted.value() / count;
    zor::CompensatedSum s1, s2;
    for (Integer i = 0; i < nx; ++i) {
        const double d = value(i) - m1;
        s1.add(d);
        s2.add(d * d);
    }
    const double delta = s1.value() / count;
    const double m = m1 + delta;
    const double s = s2.value() - delta * s1.value();
    const double variance = s / static_cast<double>(nx - 1);
    *xm = std::ldexp(m, e);
    *xv = std::ldexp(variance, 2 * e);
    const double eps = x02ajc();
    if (variance <= 4.0 * eps * eps * top_scaled * top_scaled)
        return zor::report(fail, name, ZE_TIME_SERIES_IDEN, "x");

    // The autocovariances about m from the products of the deviations about
    // m1: with delta = m - m1, the sum over i < nx - k of
    // (d_i - delta)(d_(i+k) - delta) is P_k + delta (H_k + T_k) -
    // (nx + k) delta^2, H_k and T_k the sums of the first and of the last k
    // deviations. Deviations about m itself would each carry the rounding
    // of m (eps |m|), which does not cancel from the products.
    double sum = 0.0;
    for (Integer k = 1; k <= nk; ++k) {
        zor::CompensatedSum c;
        for (Integer i = 0; i < nx - k; ++i) c.add((value(i) - m1) * (value(i + k) - m1));
        double ends = 0.0;
        for (Integer i = 0; i < k; ++i) ends += (value(i) - m1) + (value(nx - 1 - i) - m1);
        const double ck = (c.value() + delta * ends) - (count + static_cast<double>(k)) * delta * delta;
        r[k - 1] = ck / s;
        sum += r[k - 1] * r[k - 1];
    }
    *stat = static_cast<double>(nx) * sum;
    zor::report_success(fail, name);
}

extern "C" ZOR_API void g13acc(const double r[], Integer nk, Integer nl, double p[], double v[], double ar[],
                               Integer *nvl, ZorError *fail) {
    static const char *const name = "g13acc";
    zor::clear_code(fail);
    if (nk < 1) return zor::report(fail, name, ZE_INT_ARG_LE, "nk", "0", "nk", nk);
    if (nl < 1) return zor::report(fail, name, ZE_INT_ARG_LE, "nl", "0", "nl", nl);
    if (nk < nl) return zor::report(fail, name, ZE_2_INT_ARG_LT, "nk", nk, "nl", nl, "nk", "nl");

    *nvl = 0;
    // Written so that a NaN fails: it is no autocorrelation.
    if (!(std::fabs(r[0]) < 1.0)) return zor::report(fail, name, ZE_INVALID_AUTOCO_COEF);
    for (Integer i = 0; i < nl; ++i) p[i] = v[i] = ar[i] = 0.0;
    *nvl = 1;
    ar[0] = p[0] = r[0];
    v[0] = (1.0 - r[0]) * (1.0 + r[0]);
    for (Integer k = 1; k < nl; ++k) {
        double s = 0.0;
        for (Integer j = 0; j < k; ++j) s += ar[j] * r[k - 1 - j];
        const double phi = (r[k] - s) / v[k - 1];
        if (!(std::fabs(phi) < 1.0)) return zor::report(fail, name, ZE_CORR_NOT_POS_DEF);
        ++*nvl;
        ar[k] = p[k] = phi;
        v[k] = (1.0 - phi) * (1.0 + phi) * v[k - 1];
        // a_j <- a_j - phi a_(k-1-j), in pairs from both ends; the middle
        // coefficient of an odd k is its own partner.
        for (Integer j = 0; j < k / 2; ++j) {
            const Integer i = k - 1 - j;
            const double aj = ar[j], ai = ar[i];
            ar[j] = aj - phi * ai;
            ar[i] = ai - phi * aj;
        }
        if (k % 2 == 1) ar[(k - 1) / 2] *= 1.0 - phi;
    }
    zor::report_success(fail, name);
}
