// The probes of the local searches of the minimisers under simple bounds:
// the first probe along a pattern of unit steps, the second pattern
// orthogonal to it, and the room along a direction before a bound.
#include <cmath>
#include <cstddef>

#include "optim/bounds/bound_kernels.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace optim = zor::optim;

namespace {

// Rooms of the local searches never exceed this.
constexpr double kRoomCap = 1.0e6;

// num/den for den > 0 when it cannot overflow; false (and q untouched)
// otherwise.
bool safe_quotient(double num, double den, double &q) noexcept {
    if (den >= 1.0 || x02alc() * den > std::fabs(num)) {
        q = num / den;
        return true;
    }
    return false;
}

}  // namespace

extern "C" ZOR_API void e04kbu(Integer n, Integer nfree, double ftol, const double x[], const double bl[],
                               const double bu[], const Integer state[], Zor_ObjFun objfun, double *h,
                               double *f, Integer *nf, double s[], double xt[], double gt[], Integer *last,
                               Integer *fail, Zor_Comm *comm) {
    *fail = 5;
    const double f0 = *f;
    const double tolf = (std::fabs(f0) + 1.0) * ftol;
    const double h0 = *h;
    double dmin = kRoomCap, other = 0.0;
    for (Integer i = 0; i < n; ++i) {
        if (state[i] <= 0) {
            s[i] = 0.0;
            continue;
        }
        const double dl = x[i] - bl[i], du = bu[i] - x[i];
        s[i] = du >= dl ? 1.0 : -1.0;
        const double room = du >= dl ? du : dl;
        other = du >= dl ? dl : du;
        // The step to the other side goes to its bound, but never farther
        // than any room: an infinite bound there (or one beyond the cap) is
        // never stepped to.
        if (!(other <= kRoomCap)) other = kRoomCap;
        *last = i + 1;
        if (room < dmin) dmin = room;
    }
    // One free variable whose preferred side is too short or uphill: try the
    // other bound, unless even the first step does not fit there.
    bool other_side = false;
    if (*h > dmin) {
        if (nfree > 1) return;
        other_side = true;
    }
    for (;;) {
        if (other_side) {
            if (h0 > other) return;
            *h = -other;
            other_side = false;
        }
        // A step to a bound, found from a difference, can carry a
        // coordinate a rounding past it.
        const double t = optim::fitted_step(n, x, s, bl, bu, *h);
        for (Integer i = 0; i < n; ++i) xt[i] = x[i] + t * s[i];
        ++comm->nf;
        objfun(n, xt, f, gt, comm);
        ++*nf;
        if (comm->flag < 0) return;
        if (std::fabs(*f - f0) < tolf) {
            if (*h < 0.0) return;
            *h *= 5.0;
            if (*h <= dmin) continue;
            if (nfree > 1) return;
            other_side = true;
            continue;
        }
        if (nfree == 1 && *h > 0.0 && *f > f0) {
            other_side = true;
            continue;
        }
        if (!(nfree == 1 && *f > f0)) *fail = 0;
        return;
    }
}

extern "C" ZOR_API void e04kbt(Integer n, Integer nfree, double *h, const double bl[], const double bu[],
                               const Integer state[], const double x[], double s[], double *rf, double *rb,
                               Integer *fail) {
    *fail = 0;
    // Signs alternate over the free variables; with an odd count the last two
    // keep one sign and share the weights w and 1 - w, which makes the sum of
    // the products with the first pattern vanish.
    Integer c = nfree % 2 == 0 ? -1 : 0;
    const Integer m = nfree - nfree % 2;
    double w = 0.3579, sign = 1.0;
    double fwd = kRoomCap, bwd = kRoomCap;
    for (Integer i = 0; i < n; ++i) {
        if (state[i] <= 0) continue;
        ++c;
        double v = s[i] * sign;
        if (c < m) {
            sign = -sign;
        } else {
            v *= w;
            w = 1.0 - w;
        }
        s[i] = v;
        // A missing bound leaves the room on its side at the cap.
        const double ahead = v > 0.0 ? bu[i] : bl[i], behind = v > 0.0 ? bl[i] : bu[i];
        if (!optim::absent_ahead(v, bl[i], bu[i])) {
            const double a = (ahead - x[i]) / v;
            if (a < fwd) fwd = a;
        }
        if (!optim::absent_ahead(-v, bl[i], bu[i])) {
            const double b = (x[i] - behind) / v;
            if (b < bwd) bwd = b;
        }
    }
    *rf = fwd;
    *rb = bwd;
    const double eps = x02ajc();
    double scale;
    if (bwd > fwd) {
        if (bwd < eps) {
            *fail = 5;
            return;
        }
        if (bwd < *h) *h = bwd;
        scale = -*h;
        safe_quotient(bwd, *h, *rf);
        safe_quotient(fwd, *h, *rb);
    } else {
        if (fwd < eps) {
            *fail = 5;
            return;
        }
        if (fwd < *h) *h = fwd;
        scale = *h;
        safe_quotient(fwd, *h, *rf);
        safe_quotient(bwd, *h, *rb);
    }
    for (Integer i = 0; i < n; ++i) s[i] *= scale;
}

extern "C" ZOR_API void e04kbs(Integer n, const double x[], const double bl[], const double bu[],
                               const Integer state[], const double p[], double xout[], double *rf,
                               double *rb) {
    const double eps = x02ajc();
    *rf = kRoomCap;
    *rb = kRoomCap;
    for (Integer i = 0; i < n; ++i) {
        if (state[i] <= 0) continue;
        xout[i] = x[i];
        const double ap = std::fabs(p[i]);
        // Every bound that is there limits the room, far ones included (the
        // cap keeps the room finite where none is near).
        if (ap < eps) continue;
        double dl = kRoomCap, du = kRoomCap;  // a missing bound leaves its side at the cap
        if (!optim::lower_absent(bl[i], bu[i])) safe_quotient(x[i] - bl[i], ap, dl);
        if (!optim::upper_absent(bl[i], bu[i])) safe_quotient(bu[i] - x[i], ap, du);
        const double fwd = p[i] > 0.0 ? du : dl;
        const double bwd = p[i] > 0.0 ? dl : du;
        if (fwd < *rf) *rf = fwd;
        if (bwd < *rb) *rb = bwd;
    }
}
