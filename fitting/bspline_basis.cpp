// B-spline tools shared by the bicubic routines: interval searches, the
// values of the non-zero B-splines at a point, the knot check and the check
// of a set of abscissae against a range.
//
// Every order and range test is written so that a NaN fails it, and the
// searches stop within the knot array whatever x is.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "zorvane/e01.h"
#include "zorvane/e02.h"

extern "C" ZOR_API void e01dau(Integer n, const double t[], double x, Integer *j) {
    Integer lo = 1, hi = n;
    while (hi - lo > 1) {
        const Integer mid = lo + (hi - lo) / 2;
        if (x < t[mid - 1])
            hi = mid;
        else
            lo = mid;
    }
    *j = lo;
}

extern "C" ZOR_API void e01dap(Integer n, const double t[], double x, Integer *l) {
    const Integer start = *l;
    Integer lo, hi;
    std::int64_t step = 1;
    if (x < t[start - 1]) {
        // Gallop down until a knot at or below x, or the first knot.
        hi = start;
        for (;;) {
            lo = static_cast<Integer>(std::max<std::int64_t>(start - step, 1));
            if (t[lo - 1] <= x || lo == 1) break;
            hi = lo;
            step *= 2;
        }
    } else {
        // Gallop up until a knot above x, or the last knot; a NaN stops
        // there too.
        lo = start;
        for (;;) {
            hi = static_cast<Integer>(std::min<std::int64_t>(start + step, n));
            if (x < t[hi - 1] || hi == n) break;
            lo = hi;
            step *= 2;
        }
    }
    Integer j = 1;
    e01dau(hi - lo + 1, t + (lo - 1), x, &j);
    *l = j + lo - 1;
}

extern "C" ZOR_API void e01dat(Integer r, const double t[], double x, double b[]) {
    // t and b 1-based in the recurrence: T(i) = t[i-1], B(i) = b[i-1].
    if (r == 1) {
        b[0] = 1.0;
        return;
    }
    double save = 0.0;
    for (Integer j = r; j >= 2; --j) {
        const Integer i2 = j + r - 1;
        const double temp = b[j - 2] / (t[i2 - 1] - t[j - 1]);
        b[j - 1] = (x - t[j - 1]) * temp + (t[i2] - x) * save;
        save = temp;
    }
    b[0] = (t[r] - x) * save;
}

extern "C" ZOR_API void e01dav(Integer k, const double t[], double x, double b[]) {
    for (Integer r = 1; r <= k; ++r) e01dat(r, t + (k - r), x, b);
}

extern "C" ZOR_API void e01dax(double a, double b, Integer n, const double x[], const double w[],
                               Integer wstride, Integer *first, Integer *count, Integer *distinct,
                               Integer *flag) {
    const std::ptrdiff_t ws = wstride;
    Integer f = n + 1;
    for (Integer i = 0; i < n; ++i)
        if (w[i * ws] != 0.0) {
            f = i + 1;
            break;
        }
    *first = f;
    *flag = 0;
    if (f > n) {
        *count = 0;
        *distinct = 0;
        return;
    }
    for (Integer i = f - 1; i < n; ++i)
        if (w[i * ws] != 0.0 && !(a <= x[i] && x[i] <= b)) {
            *flag = 1;
            return;
        }
    Integer cnt = 0, dist = 0;
    double prev = 0.0;
    for (Integer i = f - 1; i < n; ++i) {
        if (w[i * ws] == 0.0) continue;
        if (cnt == 0)
            dist = 1;
        else if (x[i] < prev)
            *flag = 2;
        else if (x[i] > prev)
            ++dist;
        prev = x[i];
        ++cnt;
    }
    *count = cnt;
    if (*flag == 0) *distinct = dist;
}

extern "C" ZOR_API void e02dfw(Integer n, double tmin, double tmax, const double t[], Integer nt,
                               Integer *result) {
    if (n < 8 || !(tmax > tmin) || nt < n) {
        *result = 1;
        return;
    }
    *result = 0;
    if (n == 8) return;
    if (!(t[4] > tmin)) {
        *result = -1;
        return;
    }
    if (!(tmax > t[n - 5])) {
        *result = -2;
        return;
    }
    for (Integer i = 1; i < n; ++i)
        if (!(t[i] >= t[i - 1])) {
            *result = i;
            return;
        }
}

extern "C" ZOR_API void e02dfv(Integer n, const double t[], double tmax, double x, Integer *l) {
    if (n == 0 || x < t[0]) {
        *l = 0;
        return;
    }
    if (x == tmax) {
        Integer k = n;
        while (k > 0 && t[k - 1] == tmax) --k;
        *l = k;
        return;
    }
    if (x >= t[n - 1]) {
        *l = n;
        return;
    }
    Integer g = std::clamp<Integer>(*l, 1, n - 1);
    if (!(t[g - 1] <= x && x < t[g])) e01dap(n, t, x, &g);
    *l = g;
}

extern "C" ZOR_API void e02dfx(Integer k, Integer n, const double t[], double tmax, Integer npts,
                               const double pts[], Integer idx[], Integer *ncols, Integer cols[]) {
    Integer l = 0, prev = -k, count = 0;
    for (Integer i = 0; i < npts; ++i) {
        e02dfv(n - k, t + k, tmax, pts[i], &l);
        idx[i] = l;
        if (l != prev) {
            const Integer fresh = std::min(l - prev, k);
            for (Integer q = l + k - fresh + 1; q <= l + k; ++q) cols[count++] = q;
            prev = l;
        }
    }
    *ncols = count;
}
