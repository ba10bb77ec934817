// The bound minimisers' runs in other units: the caller's objective seen
// through z = x / u, and the quasi-Newton factors carried between x and z.
#include <cmath>
#include <cstddef>

#include "optim/bounds/bound_kernels.h"

namespace {

// The units in force for the run on this thread.
thread_local const zor::optim::UnitsInForce *t_units = nullptr;

}  // namespace

// Keeps pointers, not copies, so u and x must outlive the object. The units in force before are
// saved in outer_, which lets runs nest; objects must therefore end in reverse order, on the
// thread that made them.
zor::optim::UnitsInForce::UnitsInForce(Zor_ObjFun objfun, const double u[], double x[]) noexcept
    : objfun_(objfun), u_(u), x_(x), outer_(t_units) {
    t_units = this;
}

zor::optim::UnitsInForce::~UnitsInForce() { t_units = outer_; }

// Finds its units through t_units, so it needs a live object on the calling thread. Each call
// overwrites the caller's x with the trial point. With u = 10, z = 0.3 gives x = 3, and a slope of
// 2 in x becomes 20 in z.
void zor::optim::UnitsInForce::objective(Integer n, const double z[], double *objf, double g[], Zor_Comm *comm) {
    const UnitsInForce *const in = t_units;
    for (Integer i = 0; i < n; ++i) in->x_[i] = z[i] * in->u_[i];
    // Read before the call, since the objective may change comm->flag, for instance to ask for a
    // stop.
    const Integer flag = comm->flag;
    if (flag == 3)
        for (Integer i = 0; i < n; ++i) g[i] *= in->u_[i];
    in->objfun_(n, in->x_, objf, g, comm);
    if (flag == 2)
        for (Integer i = 0; i < n; ++i) g[i] *= in->u_[i];
}

// With H = L D L^T, scaling by u multiplies d_r by u_r^2 and l_rc by u_r/u_c; to_z false divides
// instead. For u_r = 4 and u_c = 2 the factors are 16 and 2.
void zor::optim::factors_in_units(Integer n, const Integer state[], const double u[], double hesd[], double hesl[],
                                  bool to_z, Integer scratch[]) noexcept {
    // scratch inverts state: position p - 1 yields its variable. Out-of-range, repeated or skipped
    // positions return before any factor changes.
    Integer k = 0;
    for (Integer i = 0; i < n; ++i) scratch[i] = -1;
    for (Integer i = 0; i < n; ++i) {
        const Integer p = state[i];
        if (p < 1) continue;
        if (p > n || scratch[p - 1] >= 0) return;
        scratch[p - 1] = i;
        ++k;
    }
    for (Integer p = 0; p < k; ++p)
        if (scratch[p] < 0) return;
    for (Integer r = 0; r < k; ++r) {
        const double ur = u[scratch[r]];
        hesd[r] = to_z ? hesd[r] * ur * ur : hesd[r] / (ur * ur);
        for (Integer c = 0; c < r; ++c) {
            const double q = ur / u[scratch[c]];
            double &l = hesl[packed_at(r + 1, c + 1)];
            l = to_z ? l * q : l / q;
        }
    }
}

double zor::optim::length_in_units(Integer n, const double p[], const double unit[]) noexcept {
    double ss = 0.0;
    for (Integer i = 0; i < n; ++i) ss += (p[i] * unit[i]) * (p[i] * unit[i]);
    return std::sqrt(ss);
}

void zor::optim::report_in_units(Integer n, const double x[], double f, const double g[], const Integer state[],
                                 double gnorm, double cond, double alpha, double xdiff, double xdiff_x,
                                 const double unit[], bool common, double shown[], const Zor_E04_Options &options,
                                 Zor_PrintFile *pf, Zor_Comm *comm) {
    if (unit == nullptr) {
        e04jbh(n, x, f, g, gnorm, cond, alpha, xdiff, options, pf, comm);
        return;
    }
    double *const xs = shown, *const gs = shown + n;
    double gfree = 0.0;
    for (Integer i = 0; i < n; ++i) {
        xs[i] = x[i] * unit[i];
        gs[i] = g[i] / unit[i];
        if (state[i] > 0) gfree += gs[i] * gs[i];
    }
    // A common unit rescales both norms directly; differing units need the free-gradient sum and
    // the caller's xdiff_x.
    if (common) {
        e04jbh(n, xs, f, gs, gnorm / unit[0], cond, alpha, xdiff * unit[0], options, pf, comm);
        return;
    }
    e04jbh(n, xs, f, gs, std::sqrt(gfree), cond, alpha, xdiff_x, options, pf, comm);
}
