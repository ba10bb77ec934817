// The adaptive finite-difference Jacobian of the boundary-value solvers
// (d02rar): a sparse m x n Jacobian estimated by reverse communication, with
// columns whose patterns share no row perturbed together and each column's
// increment moved, sweep by sweep, towards a balance of truncation and
// rounding error.
//
// The loops count rows, columns, groups and list positions from 1; the
// arrays are 0-based in memory and reached through the accessors below.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "zorvane/d02.h"

namespace {

using Index = std::ptrdiff_t;

// What one evaluation carries from a request to the caller's next call. Only
// one evaluation runs at a time in the whole process, so it lives here.
struct Zor_FdJacState {
    Integer group;    // current group; 0 while no evaluation is in progress
    Integer first;    // first list position of the current group
    Integer last;     // last list position of the current group
    Integer nfev;     // function evaluations made in this evaluation
    Integer sweep;    // sweep number
    Integer more;     // non-zero: another sweep is needed
    Integer np1;      // n + 1
    Integer groups1;  // number of groups + 1, read from ngrp at every start
};

Zor_FdJacState g_state{};

// The largest number of sweeps of one evaluation; from the sixth sweep on, a
// column whose increment went down an odd number of times is accepted.
constexpr Integer kMaxSweeps = 60;
constexpr Integer kPatientSweeps = 6;

// A view of the arguments with 1-based accessors.
struct Args {
    Index m, n;
    const Integer *indrow;
    Integer *jpntr;
    double *h, *x;
    const double *f0, *typx;
    double bl, bu, br, u1, u2;
    bool adapt;
    double *fjac;
    Integer *ngrp;
    double *w, *errf;

    Integer row(Index k) const { return indrow[k - 1]; }
    Integer &ptr(Index j) const { return jpntr[j - 1]; }
    Index begin(Index j) const { return std::abs(jpntr[j - 1]); }
    Index end(Index j) const { return std::abs(jpntr[j]); }  // one past the last entry of column j
    double &H(Index j) const { return h[j - 1]; }
    double &X(Index j) const { return x[j - 1]; }
    double F0(Index i) const { return f0[i - 1]; }
    double &J(Index k) const { return fjac[k - 1]; }
    Integer &G(Index g) const { return ngrp[g - 1]; }
    Index column(Index pos) const { return ngrp[n + pos]; }  // ngrp[n+1+pos], from 1
    double &W(Index i) const { return w[i - 1]; }
    double &E(Index j) const { return errf[j - 1]; }
    double typ(Index j) const { return typx[0] > 0.0 ? typx[j - 1] : -typx[0]; }

    // h rounded so that x + h and x differ by exactly the stored increment.
    double rounded(Index j, double hj) const {
        const double ax = std::fabs(X(j));
        return (hj + ax) - ax;
    }
};

// The argument checks of a start: 1 for bad lengths, 2 for a bad pattern.
// Besides the documented length and pattern conditions, m and n must be at
// least 1 and the pointers must keep every column inside indrow (first
// pointer at least 1, none decreasing, the last within lenrow): otherwise a
// column would be read outside indrow and fjac.
Integer check_arguments(const Args &a, Index lenrow, Index lenjp, Index lenng, Index lenw) {
    if (a.m < 1 || a.n < 1 || lenrow < 1 || lenjp < a.n + 1 || lenng < 2 * a.n + 1 || lenw < a.n + a.m) {
        return 1;
    }
    if (a.ptr(1) < 1) return 2;
    for (Index j = 1; j <= a.n; ++j) {
        if (a.ptr(j + 1) < a.ptr(j)) return 2;
    }
    if (static_cast<Index>(a.ptr(a.n + 1)) - 1 > lenrow) return 2;
    for (Index k = 1; k <= static_cast<Index>(a.ptr(a.n + 1)) - 1; ++k) {
        if (a.row(k) < 1 || a.row(k) > a.m) return 2;
    }
    return 0;
}

// Greedy grouping in column order: a column joins the current group when
// none of its rows is taken yet. Columns without pattern entries join none.
void build_groups(const Args &a) {
    for (Index g = 2; g <= a.n + 1; ++g) a.G(g) = 0;
    for (Index j = 1; j <= a.n; ++j) a.W(a.m + j) = 0.0;
    Index pos = 1;
    for (Index g = 1; g <= a.n + 1; ++g) {
        a.G(g) = static_cast<Integer>(pos);
        for (Index i = 1; i <= a.m; ++i) a.W(i) = 0.0;
        bool placed = false;
        for (Index j = 1; j <= a.n; ++j) {
            if (a.W(a.m + j) != 0.0 || a.end(j) <= a.begin(j)) continue;
            bool clash = false;
            for (Index k = a.begin(j); k < a.end(j) && !clash; ++k) clash = a.W(a.row(k)) != 0.0;
            if (clash) continue;
            for (Index k = a.begin(j); k < a.end(j); ++k) a.W(a.row(k)) = 1.0;
            a.G(a.n + 1 + pos) = static_cast<Integer>(j);
            ++pos;
            a.W(a.m + j) = 1.0;
            placed = true;
        }
        if (!placed) return;
    }
}

// Number of groups + 1 of the grouping held in ngrp: the group starts are
// ngrp[1] < ngrp[2] < ... up to the first entry that does not increase (0
// after a build) or leaves the list. Zero groups when ngrp[1] is no position.
Integer count_groups(const Args &a) {
    if (a.G(1) < 1 || a.G(1) > a.n + 1) return 1;
    Index g = 1;
    while (g + 1 <= a.n + 1 && a.G(g + 1) > a.G(g) && a.G(g + 1) <= a.n + 1) ++g;
    return static_cast<Integer>(g);
}

// Whether every list position of the groups names a column 1 .. n.
bool groups_valid(const Args &a, Integer groups1) {
    for (Index pos = a.G(1); pos < a.G(groups1); ++pos) {
        if (a.column(pos) < 1 || a.column(pos) > a.n) return false;
    }
    return true;
}

void begin_sweep(const Args &a) {
    ++g_state.sweep;
    for (Index j = 1; j <= a.n; ++j) a.E(j) = 1.0;
    g_state.more = 0;
}

// Finds the first group from g on with a column whose increment is positive,
// makes it current and perturbs its columns by +h (dir 1) or -h (dir -1).
// False when no such group is left.
bool launch(const Args &a, Index g, int dir) {
    for (; g < g_state.groups1; ++g) {
        const Index first = a.G(g);
        const Index last = a.G(g + 1) - 1;
        bool live = false;
        for (Index pos = first; pos <= last && !live; ++pos) live = a.H(a.column(pos)) > 0.0;
        if (!live) continue;
        g_state.group = static_cast<Integer>(g);
        g_state.first = static_cast<Integer>(first);
        g_state.last = static_cast<Integer>(last);
        for (Index pos = first; pos <= last; ++pos) {
            const Index j = a.column(pos);
            if (dir > 0) {
                a.H(j) = std::fabs(a.H(j));
                a.X(j) = a.X(j) + a.H(j);
            } else {
                a.X(j) = a.X(j) - a.H(j);
            }
        }
        return true;
    }
    return false;
}

// The forward quotients of the current group from F at x + h in w[1..m].
void take_forward(const Args &a) {
    ++g_state.nfev;
    for (Index pos = g_state.first; pos <= g_state.last; ++pos) {
        const Index j = a.column(pos);
        a.X(j) = a.W(a.m + j);
        for (Index k = a.begin(j); k < a.end(j); ++k) {
            const Index i = a.row(k);
            a.J(k) = (a.W(i) - a.F0(i)) / a.H(j);
        }
    }
}

// The central differences of the current group from F at x - h in w[1..m],
// with the ratio of the truncation estimate to the rounding estimate.
void take_backward(const Args &a) {
    ++g_state.nfev;
    for (Index pos = g_state.first; pos <= g_state.last; ++pos) a.X(a.column(pos)) = a.W(a.m + a.column(pos));
    for (Index pos = g_state.first; pos <= g_state.last; ++pos) {
        const Index j = a.column(pos);
        const double hj = a.H(j);
        const double ax = std::fabs(a.X(j));
        for (Index k = a.begin(j); k < a.end(j); ++k) {
            const Index i = a.row(k);
            const double db = (a.F0(i) - a.W(i)) / hj;
            const double dmax = std::max(std::fabs(a.J(k)), std::fabs(db));
            const double fav = (std::fabs(a.W(i)) + std::fabs(a.J(k) * hj + a.F0(i))) / 2.0;
            double r = a.u1 * ((ax + hj) * dmax + fav) / hj;
            if (r == 0.0) r = 1.0;
            a.J(k) = (a.J(k) + db) / 2.0;
            const double d = db - a.J(k);
            a.E(j) = std::max(a.E(j), std::fabs(d / r));
        }
    }
}

// Moves every column not yet accepted towards an error ratio of bu and
// accepts the columns that have settled.
void adapt_increments(const Args &a) {
    for (Index j = 1; j <= a.n; ++j) {
        if (!(a.H(j) >= 0.0)) continue;
        const double hold = a.H(j);
        const double e = a.E(j);
        const double ax = std::fabs(a.X(j));
        bool accept = false;
        bool decide = true;
        if (e >= a.bl) {
            a.H(j) = a.rounded(j, std::max(std::sqrt(a.bu / e) * hold, std::max(a.u1 * ax, a.u2 * a.typ(j))));
            if (a.H(j) < hold) a.ptr(j) = -a.ptr(j);
            if (e <= a.br) {
                accept = true;
                decide = false;
            }
        } else {
            a.H(j) = a.rounded(j, std::min(std::sqrt(a.bu / e) * hold, a.typ(j)));
        }
        if (decide) {
            if (std::fabs(hold / a.H(j) - 1.0) <= 0.001) {
                accept = true;
            } else if (g_state.sweep < kPatientSweeps || a.ptr(j) >= 0) {
                g_state.more = 1;
            } else {
                accept = true;
            }
        }
        if (accept) a.H(j) = -a.H(j);
    }
}

void finish(const Args &a, Integer *state, Integer *info) {
    for (Index j = 1; j <= a.n; ++j) {
        a.ptr(j) = std::abs(a.ptr(j));
        a.H(j) = std::fabs(a.H(j));
    }
    a.W(1) = static_cast<double>(g_state.nfev);
    a.W(2) = static_cast<double>(g_state.groups1 - 1);
    g_state.group = 0;
    *state = 0;
    *info = 0;
}

}  // namespace

extern "C" ZOR_API void d02rar(Integer m, Integer n, const Integer indrow[], Integer lenrow, Integer jpntr[],
                               Integer lenjp, double h[], double x[], const double f0[], const double typx[],
                               double bl, double bu, double br, const double *u1, const double *u2,
                               const Integer *adapt, double fjac[], Integer ngrp[], Integer lenng, double w[],
                               Integer lenw, double errf[], Integer *state, Integer *info) {
    if (*state < 1 || *state > 3 || (*state != 1 && g_state.group == 0)) {
        *state = 0;
        *info = 1;
        return;
    }
    const Args a{m, n, indrow, jpntr, h, x, f0, typx, bl, bu, br, *u1, *u2, *adapt != 0, fjac, ngrp, w, errf};

    bool forward = true;
    Index g = 1;
    if (*state == 1) {
        g_state.nfev = 0;
        g_state.np1 = n + 1;
        const Integer bad = check_arguments(a, lenrow, lenjp, lenng, lenw);
        if (bad != 0) {
            g_state.group = 0;
            *state = 0;
            *info = bad;
            return;
        }
        if (a.G(1) == 0) build_groups(a);
        const Integer groups1 = count_groups(a);
        if (!groups_valid(a, groups1)) {
            g_state.group = 0;
            *state = 0;
            *info = 2;
            return;
        }
        g_state.groups1 = groups1;
        for (Index j = 1; j <= a.n; ++j) {
            if (a.adapt) {
                const double t = a.typ(j);
                const double hj = std::max(std::max(std::min(a.H(j), t), a.u2 * t), a.u1 * std::fabs(a.X(j)));
                a.H(j) = a.rounded(j, hj);
            }
            a.W(a.m + j) = a.X(j);
        }
        g_state.sweep = 0;
        begin_sweep(a);
    } else if (*state == 2) {
        take_forward(a);
        g = g_state.group + 1;
    } else {
        take_backward(a);
        forward = false;
        g = g_state.group + 1;
    }

    for (;;) {
        if (forward) {
            if (launch(a, g, 1)) {
                *state = 2;
                *info = 0;
                return;
            }
            if (!a.adapt) break;
            forward = false;
            g = 1;
            continue;
        }
        if (launch(a, g, -1)) {
            *state = 3;
            *info = 0;
            return;
        }
        adapt_increments(a);
        if (g_state.more == 0 || g_state.sweep >= kMaxSweeps) break;
        begin_sweep(a);
        forward = true;
        g = 1;
    }
    finish(a, state, info);
}
