// Changes of the free set of the minimisers under simple bounds: admitting
// a variable, compressing to the free variables, classifying from scratch,
// expanding a bound kind, scattering a packed vector, and the release of
// held variables (multiplier test, its significance test, the tags and the
// trial moves off the bounds).
#include <cmath>
#include <cstddef>

#include "optim/bounds/bound_kernels.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace optim = zor::optim;

extern "C" ZOR_API void e04kbv(Integer j, const double g[], Integer *nfree, Integer state[], double gf[],
                               double *gfnorm2, double hesd[], Integer *nhesl, double *condlim,
                               double *ratio) {
    const Integer k = ++*nfree;
    state[j - 1] = k;
    hesd[k - 1] = 1.0;
    *nhesl = static_cast<Integer>(optim::packed_length(k));
    gf[k - 1] = g[j - 1];
    *gfnorm2 = f06eac(k, gf, 1, gf, 1);
    *condlim = optim::cond_limit(k);
    e04kbz(k, *condlim, hesd, ratio);
}

extern "C" ZOR_API void e04lbx(Integer n, Integer state[], const double a[], const double b[],
                               const double l[], double a_f[], double b_f[], double l_f[],
                               Integer *count) {
    // The full L is packed by rows over all n variables: row i (from 1) holds
    // i - 1 elements. The output never overtakes the input, so both may be
    // one array.
    Integer c = 0;
    std::size_t in = 0, m = 0;
    for (Integer i = 1; i <= n; ++i) {
        if (state[i - 1] < 0) {
            in += static_cast<std::size_t>(i - 1);
            continue;
        }
        state[i - 1] = c + 1;
        a_f[c] = a[i - 1];
        b_f[c] = b[i - 1];
        ++c;
        for (Integer j = 1; j < i; ++j, ++in)
            if (state[j - 1] > 0) l_f[m++] = l[in];
    }
    *count = static_cast<Integer>(m);
}

extern "C" ZOR_API void e04lby(Integer n, double tol, double x[], const double bl[], const double bu[],
                               Integer *nfree, Integer state[], Integer *nequal) {
    *nfree = 0;
    *nequal = 0;
    for (Integer i = 0; i < n; ++i) {
        // NaN for a missing bound, which never holds a variable.
        const double tl = optim::lower_gap(tol, bl[i], bu[i]);
        const double tu = optim::upper_gap(tol, bl[i], bu[i]);
        if (x[i] - bl[i] <= tl) {
            x[i] = bl[i];
            state[i] = -2;
            if (bu[i] - bl[i] <= tl) {
                state[i] = -3;
                ++*nequal;
            }
        } else if (bu[i] - x[i] <= tu) {
            x[i] = bu[i];
            state[i] = -1;
            if (bu[i] - bl[i] <= tu) {
                state[i] = -3;
                ++*nequal;
            }
        } else {
            state[i] = ++*nfree;
        }
    }
}

extern "C" ZOR_API void e04lbz(Integer n, Integer kind, double *big, double bl[], double bu[]) {
    if (kind <= 0) return;
    constexpr double kBig = 1.0e10;
    *big = kBig;
    for (Integer i = 0; i < n; ++i) {
        if (kind == 2) {
            bl[i] = 0.0;
            bu[i] = kBig;
        } else if (kind == 3) {
            bl[i] = bl[0];
            bu[i] = bu[0];
        } else {
            bl[i] = -kBig;
            bu[i] = kBig;
        }
    }
}

extern "C" ZOR_API void e04lbv(Integer n, const Integer state[], const double a[], double scale,
                               double out[]) {
    for (Integer i = 0; i < n; ++i) out[i] = state[i] < 0 ? 0.0 : scale * a[state[i] - 1];
}

extern "C" ZOR_API void e04lbu(Integer n, Integer *count, Integer state[]) {
    *count = 0;
    for (Integer i = 0; i < n; ++i)
        if (state[i] < -3) state[i] += 3;
}

extern "C" ZOR_API void e04lbt(Integer n, Integer nfree, double tol, const Integer state[],
                               const double g[], double best, Integer *jmin) {
    double threshold = tol;
    if (nfree >= 1) {
        double ss = 0.0;
        for (Integer i = 0; i < n; ++i)
            if (state[i] >= 0) ss += g[i] * g[i];
        threshold = std::sqrt(ss) / nfree;
    }
    if (std::fabs(best) <= threshold) *jmin = 0;
}

extern "C" ZOR_API void e04kbx(Integer n, Integer nfree, double tol, Integer state[], const double g[],
                               Zor_Boolean *none, Integer *jmin, Integer *count) {
    *count = 0;
    *jmin = 0;
    double best = -tol;
    for (Integer i = 0; i < n; ++i) {
        if (state[i] != -1 && state[i] != -2) continue;
        // v < 0: moving into the interior lowers f.
        const double v = state[i] == -1 ? -g[i] : g[i];
        if (v > tol) continue;
        ++*count;
        state[i] -= 3;
        if (v < best) {
            best = v;
            *jmin = i + 1;
        }
    }
    *none = *count == 0 ? 1 : 0;
    if (*jmin > 0) e04lbt(n, nfree, tol, state, g, best, jmin);
    if (*jmin > 0) e04lbu(n, count, state);
}

namespace zor::optim {

void trial_moves(Integer n, Integer *count, Integer *nf, Zor_ObjFun objfun, double f, double x[], Integer state[],
                 const double bl[], const double bu[], const double g[], double gw[], Integer *found,
                 Zor_Comm *comm) {
    const double eps = x02ajc(), h = std::pow(eps, 0.25);
    // The move of variable i into the interior: (|x_i| + 1) h times scale,
    // no farther than the other bound.
    const auto move_of = [&](Integer i, double scale) {
        double step = (std::fabs(x[i]) + 1.0) * h * scale;
        if (state[i] == -4) step = -step;  // held at the upper bound: move down
        const double xi = x[i];
        if (bl != nullptr && !absent_ahead(step, bl[i], bu[i])) {
            const double other = step < 0.0 ? bl[i] : bu[i];
            if (std::fabs(other - xi) < std::fabs(step)) step = other - xi;
            while (step != 0.0 && (step < 0.0 ? xi + step < bl[i] : xi + step > bu[i]))
                step = std::nextafter(step, 0.0);
        }
        return step;
    };
    // f at x with x_i moved by step: 1 lower than f, 0 not, -1 stop (x_i
    // put back unless lower).
    const auto try_move = [&](Integer i, double step) {
        const double xi = x[i];
        x[i] = xi + step;
        ++comm->nf;
        double ft = 0.0;
        objfun(n, x, &ft, gw, comm);
        comm->first = 0;
        ++*nf;
        if (comm->flag < 0) {
            // The caller hands x back as the last accepted point.
            x[i] = xi;
            return -1;
        }
        if (ft < f) return 1;
        x[i] = xi;
        return 0;
    };
    Integer remaining = *count;
    *found = 0;
    int outcome = 0;
    for (Integer i = 0; i < n; ++i) {
        if (state[i] >= -3) continue;
        --remaining;
        outcome = try_move(i, move_of(i, 1.0));
        if (outcome != 0) {
            if (outcome > 0) *found = i + 1;
            break;
        }
        if (remaining == 0) break;
    }
    // With the gradient known, a variable whose multiplier says that f
    // falls into the interior is tried again with shorter moves: the first
    // move is on the scale of 1 + |x_i| and can overshoot a minimum that
    // lies much closer to the bound where the variables are small. The
    // moves shrink by tenths while the decrease the gradient predicts for
    // them stays above the rounding of f.
    if (g != nullptr && outcome == 0) {
        const double floor = 100.0 * eps * (1.0 + std::fabs(f));
        for (Integer i = 0; i < n && outcome == 0; ++i) {
            if (state[i] >= -3) continue;
            for (double scale = 0.1; outcome == 0; scale *= 0.1) {
                const double step = move_of(i, scale);
                if (!(std::fabs(g[i] * step) > floor) || x[i] + step == x[i]) break;
                outcome = try_move(i, step);
                if (outcome > 0) *found = i + 1;
            }
        }
    }
    e04lbu(n, count, state);
}

}  // namespace zor::optim

extern "C" ZOR_API void e04kbw(Integer n, Integer *count, Integer *nf, Zor_ObjFun objfun, double f,
                               double x[], Integer state[], double gw[], Integer *found, Zor_Comm *comm) {
    optim::trial_moves(n, count, nf, objfun, f, x, state, nullptr, nullptr, nullptr, gw, found, comm);
}
