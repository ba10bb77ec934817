// Stationarity and invertibility tests of the model's operators: one
// polynomial (g13aex), the four ARIMA groups (g13aey) and the denominators
// of the inputs' transfer functions (g13ber).
#include <cmath>
#include <cstddef>

#include "zorvane/g13.h"
#include "zorvane/x02.h"

extern "C" ZOR_API Integer g13aex(const double c[], Integer k, double delta, double work[]) {
    if (k <= 0) return 1;
    const double tol = std::fabs(delta) * x02ajc();
    for (Integer j = 0; j < k; ++j) work[j] = c[j];
    // work[j - 1] holds c_j of the current order m.
    Integer result = 1;
    for (Integer m = k; m >= 1; --m) {
        const double a = work[m - 1];
        const double size = std::fabs(a);
        if (!(size <= 1.0 + tol)) return -1;  // outside, or NaN
        if (size >= 1.0 - tol) {
            // A root on the unit circle: the polynomial must be symmetric
            // (c_j = -a c_(m-j)); the test goes on with its derivative.
            result = 0;
            if (m == 1) return result;
            for (Integer j = 1; j < m; ++j)
                if (std::fabs(work[j - 1] + a * work[m - j - 1]) >= static_cast<double>(m) * tol) return -1;
            for (Integer j = 1; j < m; ++j)
                work[j - 1] = static_cast<double>(m - j) * work[j - 1] / static_cast<double>(m);
            continue;
        }
        // One order down: c_j <- (c_j + a c_(m-j)) / (1 - a^2), in pairs.
        const double denom = 1.0 - a * a;
        for (Integer j = 1; j < m - j; ++j) {
            const double cj = work[j - 1], cmj = work[m - j - 1];
            work[j - 1] = (cj + a * cmj) / denom;
            work[m - j - 1] = (cmj + a * cj) / denom;
        }
        if ((m - 1) % 2 == 1) work[m / 2 - 1] = (1.0 + a) * work[m / 2 - 1] / denom;
    }
    return result;
}

extern "C" ZOR_API Integer g13aey(const double par[], const Integer mr[7], double delta, double work[]) {
    // phi and sphi may lie on the boundary; theta and stheta must be inside.
    const Integer sizes[4] = {mr[0], mr[2], mr[3], mr[5]};
    const Integer least[4] = {0, 1, 0, 1};
    const double *group = par;
    for (int g = 0; g < 4; ++g) {
        if (sizes[g] > 0 && g13aex(group, sizes[g], delta, work) < least[g]) return 10;
        group += sizes[g];
    }
    return 0;
}

extern "C" ZOR_API Integer g13ber(const double tfpar[], Integer tdtf, const Integer mt[], Integer nin, double delta,
                                  double work[]) {
    for (Integer i = 0; i < nin; ++i) {
        Integer b, nw, nd, r;
        int64_t npar, nomega, npre;
        g13bex(mt, nin, i, &b, &nw, &nd, &r, &npar, &nomega, &npre);
        if (r == 1 || nd < 1) continue;
        const double *row = tfpar + static_cast<std::ptrdiff_t>(i) * tdtf;
        if (g13aex(row + nomega, nd, delta, work) == -1) return 3;
    }
    return 0;
}
