// Two pieces of the derivative checks: the fixed test directions and the
// gradient of a sum of squares. Other chapters' checks rely on their results
// bit for bit, so the order of every operation below is fixed.
#include <cstddef>

#include "zorvane/e04.h"

extern "C" ZOR_API void e04hcz(Integer n, double x[], double y[]) {
    if (n < 1) return;  // no element to fill
    double t = 0.5726;
    y[0] = t;
    double omt = 1.0 - t;
    x[0] = omt * omt;
    double s1 = t * t;
    double s2 = x[0] * t;
    if (n < 2) {
        x[0] = 0.0;
        return;
    }
    // y: a sequence in [0.1, 1) of repeated squares lifted by 0.88 when they
    // fall below 0.1; x: (1 - y)^2, then made orthogonal to y.
    for (Integer i = 1; i < n; ++i) {
        t = t * t;
        if (t < 0.1) t = t + 0.88;
        omt = 1.0 - t;
        const double d = omt * omt;
        x[i] = d;
        y[i] = t;
        s1 += t * t;
        s2 += t * d;
    }
    const double r = s1 / s2;
    const double q = 1.0 / (r + 1.0);
    for (Integer i = 0; i < n; ++i) x[i] = (y[i] - x[i] * r) * q;
}

extern "C" ZOR_API void e04hez(Integer m, Integer n, const double fvec[], const double fjac[],
                               Integer tdj, double g[]) {
    for (Integer j = 0; j < n; ++j) {
        double s = 0.0;
        for (Integer i = 0; i < m; ++i)
            s += fjac[static_cast<std::ptrdiff_t>(i) * tdj + j] * fvec[i];
        g[j] = s + s;
    }
}
