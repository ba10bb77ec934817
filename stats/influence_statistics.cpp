// Influence statistics of the residuals of a regression fit: the
// standardised and studentised residuals, Cook's distance and Atkinson's T
// (g02fac).
#include <cmath>
#include <cstddef>

#include "frame/report.h"
#include "zorvane/g02.h"

// Turns each of the first nres residuals and its leverage into a row of four doubles in infl,
// which must hold 4 * nres. The scalar arguments are checked first, but h[i] and the size of
// res[i] only when their row is reached, so an error there leaves the earlier rows written.
extern "C" ZOR_API void g02fac(Integer n, Integer ip, Integer nres, const double res[], const double h[], double rms,
                               double infl[], ZorError *fail) {
    constexpr const char *kName = "g02fac";
    zor::clear_code(fail);
    if (ip < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "ip", "1", "ip", ip);
    // Keeps d = n - ip at 2 or more, so d - 1 below stays positive.
    if (n <= ip + 1) return zor::report(fail, kName, ZE_2_INT_ARG_LE, "n", n, "ip+1", ip + 1, "n", "ip+1");
    if (!(rms > 0.0)) return zor::report(fail, kName, ZE_REAL_ARG_LE, "rms", "0.0e0", "rms", rms);
    if (nres < 1) return zor::report(fail, kName, ZE_INT_ARG_LT, "nres", "1", "nres", nres);
    if (nres > n) return zor::report(fail, kName, ZE_2_INT_ARG_LT, "n", n, "nres", nres, "n", "nres");

    const double d = static_cast<double>(n - ip), p = static_cast<double>(ip);
    const double fac = std::sqrt(d / p);
    for (Integer i = 0; i < nres; ++i) {
        double *row = infl + 4 * static_cast<std::size_t>(i);
        // A zero residual gives a zero row before h[i] is looked at, so a leverage of 1 passes
        // here.
        if (res[i] == 0.0) {
            row[0] = row[1] = row[2] = row[3] = 0.0;
            continue;
        }
        const double hi = h[i];
        if (!(hi > 0.0 && hi < 1.0)) {
            char name[32];
            zor::format_text(name, sizeof name, "h[%2ld]", i);
            if (!(hi > 0.0)) return zor::report(fail, kName, ZE_REAL_ARG_LE, name, "0.0e0", name, hi);
            return zor::report(fail, kName, ZE_REAL_ARG_GE, name, "1.0e0", name, hi);
        }
        const double v = rms * (1.0 - hi);
        const double r = res[i] / std::sqrt(v);
        const double q = res[i] * res[i] / v;
        // q is r squared; at q >= d the root below would divide by zero or turn negative. The
        // negated test also catches NaN.
        if (!(d - q > 0.0)) {
            char name[32];
            zor::format_text(name, sizeof name, "res[%2ld]", i);
            return zor::report(fail, kName, ZE_RESID_LARG, name, res[i], "rms", rms);
        }
        const double t = r * std::sqrt((d - 1.0) / (d - q));
        row[0] = r;
        row[1] = t;
        // With d = 8, p = 2, rms = 1, hi = 0.2 and a residual of 0.8, q is 0.8 and this gives 0.1.
        row[2] = hi * q / ((1.0 - hi) * p);
        row[3] = std::sqrt(hi / (1.0 - hi)) * fac * t;
    }
    zor::report_success(fail, kName);
}
