// Tools for one series: differencing (g13aac), mean, variance and
// autocorrelations with the portmanteau statistic (g13abc), and partial
// autocorrelations by the Durbin-Levinson recursion (g13acc).
#include <cmath>
#include <cstdint>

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
    // Updating mean and sum of squares: m_i = m_(i-1) + d / (i + 1),
    // S_i = S_(i-1) + i d^2 / (i + 1), with d the deviation from m_(i-1).
    double m = x[0], s = 0.0;
    for (Integer i = 1; i < nx; ++i) {
        const double d = x[i] - m;
        const double e = d / static_cast<double>(i + 1);
        m += e;
        s += static_cast<double>(i) * e * d;
    }
    *xm = m;
    *xv = s / static_cast<double>(nx - 1);
    const double eps = x02ajc();
    if (*xv <= 4.0 * eps * eps) return zor::report(fail, name, ZE_TIME_SERIES_IDEN, "x");

    double sum = 0.0;
    for (Integer k = 1; k <= nk; ++k) {
        double c = 0.0;
        for (Integer i = 0; i < nx - k; ++i) c += (x[i] - m) * (x[i + k] - m);
        r[k - 1] = c / s;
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
