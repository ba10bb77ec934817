// The active-set bookkeeping of the minimisers under simple bounds: the
// check of a warm start, the two tests that put a free variable on a bound
// (before and after a step), deleting a position from the packed factors,
// gathering the free components, resetting the factors and checking the
// difference intervals.
#include <cmath>
#include <cstddef>

#include "optim/bounds/bound_kernels.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"

namespace optim = zor::optim;

namespace {

// After the variable at position jfix has left the free list (nfree already
// counts it out): later positions move down by one.
void renumber_after(Integer n, Integer nfree, Integer jfix, Integer state[]) noexcept {
    if (jfix > nfree) return;
    for (Integer i = 0; i < n; ++i)
        if (state[i] > jfix) --state[i];
}

// The free words (>= 0) are exactly the positions 1..nfree, each once. seen
// is scratch of n Integers.
bool free_positions_complete(Integer n, Integer nfree, const Integer state[], Integer seen[]) noexcept {
    for (Integer k = 0; k < nfree; ++k) seen[k] = 0;
    for (Integer i = 0; i < n; ++i) {
        const Integer s = state[i];
        if (s < 0) continue;
        if (s < 1 || s > nfree || seen[s - 1] != 0) return false;
        seen[s - 1] = 1;
    }
    return true;
}

}  // namespace

extern "C" ZOR_API void e04jbz(Integer n, double tol, const double x[], const double bl[],
                               const double bu[], Integer *nfree, Integer *nequal, Integer state[],
                               Integer *status, Integer iw[]) {
    for (Integer i = 0; i < n; ++i) {
        if (bl[i] - x[i] > optim::lower_gap(tol, bl[i], bu[i]) ||
            x[i] - bu[i] > optim::upper_gap(tol, bl[i], bu[i])) {
            *status = -1;
            return;
        }
    }
    if (*status != 2 && *status != 3) return;
    Integer nf = 0, ne = 0;
    for (Integer i = 0; i < n; ++i) {
        const double t = optim::lower_gap(tol, bl[i], bu[i]), tu = optim::upper_gap(tol, bl[i], bu[i]);
        // Bounds together as the classification finds them: within the gap
        // of the lower bound, or of the upper one where the lower is missing
        // (a NaN gap, both missing, never is).
        const bool apart = std::isnan(t) ? !(bu[i] - bl[i] <= tu) : bu[i] - bl[i] > t;
        if (apart) {
            if (state[i] >= 0) {
                ++nf;
                continue;
            }
        } else {
            if (state[i] >= 0 && *status > 0) {
                *status = -*status;
                if (*status == -3) return;
            }
            ++ne;
            state[i] = -3;
        }
        // A variable whose bounds came together is checked against those of
        // them that are there.
        const Integer s = state[i];
        bool held = true;
        if (s != -1 && !(!apart && std::isnan(t))) held = std::fabs(x[i] - bl[i]) <= t;
        if (held && s != -2 && !(!apart && std::isnan(tu))) held = std::fabs(x[i] - bu[i]) <= tu;
        if (!held) {
            *status = -3;
            return;
        }
    }
    // Positions outside 1..nfree, or repeated, would reach outside the packed
    // vectors and factors: such a state is not taken.
    if (*status > 0 && !free_positions_complete(n, nf, state, iw)) {
        *status = -3;
        return;
    }
    *nfree = nf;
    *nequal = ne;
}

extern "C" ZOR_API void e04jbv(Integer n, Integer *nfree, double *alpha_max, double tol, double tiny,
                               Integer state[], double x[], const double bl[], const double bu[],
                               double p[], Integer *jfix, double *cond_limit) {
    double best = *alpha_max;
    *jfix = 0;
    for (Integer i = 0; i < n; ++i) {
        if (std::fabs(p[i]) < tiny) continue;
        Zor_Boolean guard = 0;
        double r;
        // A missing bound neither holds the variable nor limits the step.
        if (optim::absent_ahead(p[i], bl[i], bu[i])) continue;
        if (p[i] > 0.0) {
            const double d = bu[i] - x[i];
            r = f06blc(d, p[i], &guard);
            if (d <= optim::upper_gap(tol, bl[i], bu[i])) {
                x[i] = bu[i];
                *jfix = state[i];
                state[i] = -1;
                p[i] = 0.0;
                break;
            }
        } else {
            const double d = x[i] - bl[i];
            r = -f06blc(d, p[i], &guard);
            if (d <= optim::lower_gap(tol, bl[i], bu[i])) {
                x[i] = bl[i];
                *jfix = state[i];
                state[i] = -2;
                p[i] = 0.0;
                break;
            }
        }
        if (r < best) best = r;
    }
    if (*jfix == 0) {
        *alpha_max = best;
        return;
    }
    --*nfree;
    *cond_limit = optim::cond_limit(*nfree);
    renumber_after(n, *nfree, *jfix, state);
}

extern "C" ZOR_API void e04jbs(Integer n, double tol, Integer *nfree, Integer state[], double x[],
                               const double bl[], const double bu[], const double p[], Integer *jfix,
                               double *cond_limit, Integer *moved) {
    *moved = 0;
    *jfix = 0;
    for (Integer i = 0; i < n; ++i) {
        if (state[i] <= 0) continue;
        const bool up = p[i] > 0.0;
        const double b = up ? bu[i] : bl[i];
        const double d = up ? bu[i] - x[i] : x[i] - bl[i];
        const double t = up ? optim::upper_gap(tol, bl[i], bu[i]) : optim::lower_gap(tol, bl[i], bu[i]);
        if (!(d <= t)) continue;  // a missing bound (t NaN) is never reached
        if (d >= 10.0 * tol * t) *moved = 1;
        x[i] = b;
        *jfix = state[i];
        state[i] = up ? -1 : -2;
        --*nfree;
        *cond_limit = optim::cond_limit(*nfree);
        renumber_after(n, *nfree, *jfix, state);
        return;
    }
}

extern "C" ZOR_API void e04jbu(Integer m, Integer k, double hesl[], double hesd[], Integer *lhl,
                               double w[], Integer *fail) {
    *fail = 0;
    *lhl = static_cast<Integer>(optim::packed_length(m));
    if (m > 0 && k <= m) {
        const double dk = hesd[k - 1];
        for (Integer j = 0; j < k - 1; ++j) w[j] = 0.0;
        // Rows before k stay. New row j (from 1, j = k..m) is old row j + 1
        // without its element in column k; each new row ends before the old
        // row it comes from begins, so front to back works in place.
        for (Integer j = k; j <= m; ++j) {
            hesd[j - 1] = hesd[j];
            const std::size_t from = optim::packed_at(j + 1, 1);
            const std::size_t to = j > 1 ? optim::packed_at(j, 1) : 0;
            w[j - 1] = hesl[from + static_cast<std::size_t>(k) - 1];
            std::size_t out = to;
            for (Integer c = 1; c <= j; ++c)
                if (c != k) hesl[out++] = hesl[from + static_cast<std::size_t>(c) - 1];
        }
        e04kbr(m, dk, w, hesd, hesl, fail);
        if (*fail != 0) return;
    }
    hesd[m] = 0.0;
    if (m >= 1) {
        const std::size_t from = optim::packed_at(m + 1, 1);
        for (Integer c = 0; c < m; ++c) hesl[from + static_cast<std::size_t>(c)] = 0.0;
    }
}

extern "C" ZOR_API void e04jbr(Integer m, Integer k, double *sum, double a[], double b[]) {
    *sum -= a[k - 1] * b[k - 1];
    for (Integer j = k; j <= m; ++j) {
        a[j - 1] = a[j];
        b[j - 1] = b[j];
    }
}

extern "C" ZOR_API void e04jby(Integer n, Integer nfree, const Integer state[], const double g[],
                               double gfree[], double *norm2) {
    for (Integer i = 0; i < n; ++i)
        if (state[i] > 0) gfree[state[i] - 1] = g[i];
    *norm2 = f06eac(nfree, gfree, 1, gfree, 1);
}

extern "C" ZOR_API void e04jbx(Integer nfree, double hesd[], Integer n, double hesl[], double *ratio) {
    for (Integer i = 0; i < n; ++i) hesd[i] = i < nfree ? 1.0 : 0.0;
    const std::size_t len = optim::packed_length(n);
    for (std::size_t i = 0; i < len; ++i) hesl[i] = 0.0;
    *ratio = 1.0;
}

extern "C" ZOR_API void e04jbp(Integer n, const double x[], const double delta[], double *dmin,
                               Integer *bad) {
    *dmin = 1.0e6;
    *bad = 0;
    for (Integer i = 0; i < n; ++i) {
        // Written so that a NaN interval fails too.
        if (!(x[i] + delta[i] > x[i])) {
            if (*bad == 0) *bad = i + 1;
        } else if (delta[i] < *dmin) {
            *dmin = delta[i];
        }
    }
}
