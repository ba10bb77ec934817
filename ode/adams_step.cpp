// The variable-order, variable-step Adams predictor-corrector step and its
// starting step size.
//
// Neither routine calls the derivative function: each returns a request
// code to its driver and is entered again with the same code once the
// value is in place, so every quantity that lives across a request is kept
// in the caller's record. The method and its quantities are counted from 1
// here as in its usual statement; item i of an array sits at index i-1,
// and column i of phi starts at phi[(i-1) n].
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "zorvane/d02.h"
#include "zorvane/x02.h"

namespace {

// |a| with the sign of s, s = 0 counting as positive.
double sign_of(double a, double s) noexcept { return s >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// |a|, negative when d <= 0.
double sign_pos_only(double a, double d) noexcept { return d > 0.0 ? std::fabs(a) : -std::fabs(a); }

// The error-estimate constants of orders 1..13, as the method states them
// (rounded, not the exact fractions).
constexpr double kGstr[13] = {0.5,    0.0833, 0.0417,  0.0264,  0.0188,  0.0143, 0.0114,
                              0.00936, 0.00789, 0.00679, 0.00592, 0.00524, 0.00468};

// 1-based views of the step's arrays.
struct Views {
    // These point into the caller's arrays, so a Views object owns nothing and is built afresh at
    // each entry. The accessors do not check their index: item 0 or column 0 would lie before the
    // array.
    double *alpha, *beta, *psi, *v, *w, *sig, *g, *gi;
    Integer *iv;
    double *phi;
    std::size_t n;
    double &A(int i) const { return alpha[i - 1]; }
    double &B(int i) const { return beta[i - 1]; }
    double &PSI(int i) const { return psi[i - 1]; }
    double &V(int i) const { return v[i - 1]; }
    double &W(int i) const { return w[i - 1]; }
    double &SIG(int i) const { return sig[i - 1]; }
    double &G(int i) const { return g[i - 1]; }
    double &GI(int i) const { return gi[i - 1]; }
    Integer &IV(int i) const { return iv[i - 1]; }
    double *col(int i) const { return phi + static_cast<std::size_t>(i - 1) * n; }
};

// Block 1: the coefficients of the step, formed only as far as they change
// since the last step (the v, w, iv, ivc, kgi and gi of earlier steps are
// taken over after an order change).
void coefficients(const Views &a, Zor_AdamsStepWork &sw, Integer k, double h, double hold, Integer kold,
                  Integer *ns, Integer *ivc, Integer *kgi, Integer *kprev) noexcept {
    // The neighbours of k are stored before the early return below, because the later entries with
    // requests 6 and 7 read them from the record.
    sw.kp1 = k + 1;
    sw.kp2 = k + 2;
    sw.km1 = k - 1;
    sw.km2 = k - 2;
    const Integer kp1 = sw.kp1, kp2 = sw.kp2;
    // ns counts the steps taken in a row with the same size, this one included, and stops growing
    // once it exceeds kold. After a change of size it goes to 0 and straight on to 1.
    if (h != hold) *ns = 0;
    if (*ns <= kold) *ns = *ns + 1;
    const Integer ns_ = *ns, nsp1 = ns_ + 1;
    // With k = 2 and ns = 3, for example, the coefficients up to order k already belong to equal
    // steps, so nothing has to be formed again.
    if (k < ns_) return;

    a.B(ns_) = 1.0;
    a.A(ns_) = 1.0 / static_cast<double>(ns_);
    double temp1 = h * static_cast<double>(ns_);
    a.SIG(nsp1) = 1.0;
    // The old PSI(i - 1) is saved before it is overwritten, since B needs the ratio of new to old.
    // With ns = 1, k = 2, h = 0.1 and an old PSI(1) of 0.2, B(2) = 0.5, A(2) = 0.1/0.3, SIG(3) =
    // 2/3 and PSI(2) ends as 0.3.
    for (Integer i = nsp1; i <= k; ++i) {
        const double temp2 = a.PSI(i - 1);
        a.PSI(i - 1) = temp1;
        a.B(i) = a.B(i - 1) * a.PSI(i - 1) / temp2;
        temp1 = temp2 + h;
        a.A(i) = h / temp1;
        a.SIG(i + 1) = static_cast<double>(i) * a.A(i) * a.SIG(i);
    }
    a.PSI(k) = temp1;

    // A first step at a new size restarts the table from 1/(q(q+1)) and empties the iv list, whose
    // entries refer to the old table.
    if (ns_ <= 1) {
        for (Integer q = 1; q <= k; ++q) {
            a.V(q) = 1.0 / static_cast<double>(q * (q + 1));
            a.W(q) = a.V(q);
        }
        *ivc = 0;
        *kgi = 0;
        if (k != 1) {
            *kgi = 1;
            // The interpolant reads gi[kold - 1] as its divisor when kold <= kgi; beyond kgi it
            // rebuilds the value from w, alpha and iv. So gi and kgi must be kept in step with
            // each other.
            a.GI(1) = a.W(2);
        }
    } else {
        // After a rise in order, V(k) and some entries below it have not followed the latest
        // steps. They are brought up to date here, before the regular update reads them.
        if (k > *kprev) {
            Integer jv;
            if (*ivc == 0) {
                jv = 1;
                a.V(k) = 1.0 / static_cast<double>(k * kp1);
                a.W(k) = a.V(k);
                if (k == 2) {
                    *kgi = 1;
                    a.GI(1) = a.W(2);
                }
            } else {
                // The newest iv entry tells how far the stored values had come, and is then
                // dropped. An entry of 4 at k = 4 gives jv = 1, so with ns = 3 only V(3) is
                // updated.
                jv = kp1 - a.IV(*ivc);
                *ivc = *ivc - 1;
            }
            for (Integer j = jv; j <= ns_ - 2; ++j) {
                const Integer i = k - j;
                a.V(i) = a.V(i) - a.A(j + 1) * a.V(i + 1);
                a.W(i) = a.V(i);
                if (i == 2) {
                    *kgi = ns_ - 1;
                    a.GI(*kgi) = a.W(2);
                }
            }
        }
        const Integer limit1 = kp1 - ns_;
        const double temp5 = a.A(ns_);
        // q must rise: V(q) needs the value V(q + 1) had before this step's update.
        for (Integer q = 1; q <= limit1; ++q) {
            a.V(q) = a.V(q) - temp5 * a.V(q + 1);
            a.W(q) = a.V(q);
        }
        a.G(nsp1) = a.W(1);
        if (limit1 != 1) {
            *kgi = ns_;
            a.GI(*kgi) = a.W(2);
        }
        a.W(limit1 + 1) = a.V(limit1 + 1);
        // When the order has dropped, the entries above limit1 + 1 stop being updated. Their
        // position is noted so that a later rise in order can resume from there.
        if (k < kold) {
            *ivc = *ivc + 1;
            a.IV(*ivc) = limit1 + 2;
        }
    }
    *kprev = k;
    // Each pass shortens the valid part of W by one and leaves the next G in W(1). With ns = 1, k
    // = 2 and A(2) = 1/2, G(3) = 1/2 - 1/2 * 1/6 = 5/12. G(1) and G(2) are the constants d02qfq
    // stores.
    for (Integer i = ns_ + 2; i <= kp1; ++i) {
        const Integer limit2 = kp2 - i;
        const double temp6 = a.A(i - 1);
        for (Integer q = 1; q <= limit2; ++q) a.W(q) = a.W(q) - temp6 * a.W(q + 1);
        a.G(i) = a.W(1);
    }
}

// Block 2: the prediction, and the request for f at the predicted point.
void predict(const Views &a, Zor_AdamsStepWork &sw, Integer k, Integer ns, Zor_Boolean nornd, double h,
             const double y[], double p[], double *x, double *xold, Integer *ksteps) noexcept {
    const std::size_t n = a.n;
    const Integer kp1 = k + 1, kp2 = k + 2;
    *ksteps = *ksteps + 1;
    // B is 1 for the first ns columns, so only the later ones need rescaling to the new spacing.
    for (Integer i = ns + 1; i <= k; ++i) {
        const double temp1 = a.B(i);
        double *c = a.col(i);
        for (std::size_t l = 0; l < n; ++l) c[l] = temp1 * c[l];
    }
    double *ckp1 = a.col(kp1), *ckp2 = a.col(kp2);
    // The old column k + 1 is saved in column k + 2, where request 7 needs it to form the next
    // higher difference. The zero left in column k + 1 lets the loop below, and its reversal after
    // a rejection, treat column k like the others.
    for (std::size_t l = 0; l < n; ++l) {
        ckp2[l] = ckp1[l];
        ckp1[l] = 0.0;
        p[l] = 0.0;
    }
    // Running from k down, each column enters p with its own value and only then takes on the sum
    // of the columns above it. Column 1 ends as the derivative extrapolated to the new point,
    // which the error test compares with f.
    for (Integer j = 1; j <= k; ++j) {
        const Integer i = kp1 - j;
        const double temp2 = a.G(i);
        double *ci = a.col(i), *cip1 = a.col(i + 1);
        for (std::size_t l = 0; l < n; ++l) {
            p[l] = p[l] + temp2 * ci[l];
            ci[l] = ci[l] + cip1[l];
        }
    }
    if (nornd == FALSE) {
        double *c15 = a.col(15), *c16 = a.col(16);
        for (std::size_t l = 0; l < n; ++l) {
            // Column 15 carries the rounding error of the last accepted step into this sum. Column
            // 16 keeps the error made in adding tau to y, for the corrector to remove.
            const double tau = h * p[l] - c15[l];
            p[l] = y[l] + tau;
            c16[l] = (p[l] - y[l]) - tau;
        }
    } else {
        for (std::size_t l = 0; l < n; ++l) p[l] = y[l] + h * p[l];
    }
    *xold = *x;
    *x = *x + h;
    sw.absh = std::fabs(h);
}

}  // namespace

// The largest magnitude in v, and 0 when n < 1. A NaN entry leaves m as it was, because std::max
// keeps its first argument when the comparison is false.
extern "C" ZOR_API double d02qfn(const double v[], Integer n) {
    double m = 0.0;
    for (Integer i = 0; i < n; ++i) m = std::max(m, std::fabs(v[i]));
    return m;
}

// The starting step. Every quantity is scaled by the weights (order 1), so
// the step aims at a local error of about one weight unit.
extern "C" ZOR_API void d02qfp(Integer *request, Integer neq, double *treq, double b, const double y[],
                               const double yprime[], const double wt[], Integer m, double u, double big,
                               double spy[], double pv[], double yp[], double sf[], double *h,
                               Zor_AdamsOptions *opt) {
    (void)m;  // the weights already carry the order-1 scaling
    // The estimate takes one value of f at a shifted time (request 3), then two or three at a
    // perturbed y (request 4, and 5 for the second). Between entries its state lives in this
    // record and in spy, pv, yp and sf, so these must be left alone until the request returns to 0
    // and h holds the step.
    Zor_AdamsStepWork &s = opt->step_work;
    const std::size_t n = static_cast<std::size_t>(neq);
    const Integer req = *request;

    if (req == 3) {
        // sf holds f at the shifted time with y unchanged, so the weighted difference divided by
        // |da| measures how fast f changes with t alone.
        for (std::size_t j = 0; j < n; ++j) {
            spy[j] = sf[j] / wt[j];
            yp[j] = yprime[j] / wt[j];
            pv[j] = spy[j] - yp[j];
        }
        const double pvnorm = d02qfn(pv, neq);
        s.start_dfdxb = big;
        if (pvnorm < big * std::fabs(s.start_da)) s.start_dfdxb = pvnorm / std::fabs(s.start_da);
        const double ypnorm = d02qfn(yp, neq);
        s.start_fbnd = std::max(ypnorm, d02qfn(spy, neq));
        // A zero derivative gives no direction in which to move y, so the weights serve as the
        // first perturbation instead.
        if (ypnorm == 0.0) {
            s.start_kind = 2;
            for (std::size_t j = 0; j < n; ++j) {
                spy[j] = yprime[j];
                yp[j] = wt[j];
            }
        } else {
            s.start_kind = 1;
            for (std::size_t j = 0; j < n; ++j) {
                spy[j] = yprime[j];
                yp[j] = yprime[j];
            }
        }
        s.start_dfdub = 0.0;
        // One equation gets two perturbations, larger systems three.
        s.start_lk = std::min(neq + 1, 3);
        s.start_count = 0;
    } else if (req == 4 || req == 5) {
        // The difference must be taken at the same time as the new value: request 5 was evaluated
        // at a + da, as sf was, and request 4 at a, as yprime was. Only the effect of y then
        // remains.
        const double *base = req == 4 ? yprime : sf;
        for (std::size_t j = 0; j < n; ++j) {
            pv[j] = yp[j] - base[j];
            yp[j] = yp[j] / wt[j];
        }
        s.start_fbnd = std::max(s.start_fbnd, d02qfn(yp, neq));
        const double d = d02qfn(pv, neq);
        bool done = false;
        if (d != 0.0) {
            // start_delf was taken before f overwrote yp, so scale is the size of the change made
            // to y.
            const double scale = s.start_delf * std::fabs(s.start_dely);
            // Comparing by a product avoids the division when d/scale would reach big. The
            // estimate then stays at big and further perturbations are pointless.
            if (scale * big <= d) {
                s.start_dfdub = big;
                done = true;
            } else {
                s.start_dfdub = std::max(s.start_dfdub, d / scale);
            }
        }
        if (!done && s.start_count == s.start_lk) done = true;
        if (done) {
            // This bounds the second derivative along the solution: the change of f with t plus
            // its change with y times the size of f.
            const double ydpb = s.start_dfdxb + s.start_dfdub * s.start_fbnd;
            double hs = s.start_absdx;
            if (ydpb != 0.0 || s.start_fbnd != 0.0) {
                if (ydpb == 0.0) {
                    if (s.start_fbnd * s.start_absdx > 1.0) hs = 1.0 / s.start_fbnd;
                } else {
                    // The step solves hs * hs * ydpb / 2 = 1, unless the whole interval is
                    // shorter. For ydpb = 200, sq is 10 and hs becomes 0.1.
                    const double sq = std::sqrt(ydpb / 2.0);
                    if (sq * s.start_absdx > 1.0) hs = 1.0 / sq;
                }
            }
            // This limit keeps dfdub * hs at or below 1. The minimum on the next line comes last
            // and may lengthen the step again, so that it does not vanish in the rounding of a.
            if (s.start_dfdub * hs > 1.0) hs = 1.0 / s.start_dfdub;
            hs = std::max(hs, 100.0 * u * std::fabs(s.start_a));
            // At a = 0 the minimum above is 0 too, so a last resort is taken from the end point b.
            if (hs == 0.0) hs = u * std::fabs(b);
            *h = sign_pos_only(hs, s.start_dx);
            *treq = s.start_a;
            *request = 0;
            return;
        }
        // The final perturbation is sized from y and the weights; the one before it follows the
        // change in f just observed.
        const bool last = s.start_count == s.start_lk - 1;
        s.start_kind = last ? 4 : 3;
        for (std::size_t j = 0; j < n; ++j) {
            double dy;
            if (last) {
                dy = std::max(s.start_relper * std::fabs(y[j]), wt[j]);
            } else {
                dy = pv[j] != 0.0 ? std::fabs(pv[j]) : std::max(d, wt[j]);
            }
            // spy carries the signs of the derivative from one perturbation to the next. A
            // component that was 0 takes its sign from the newest value of f.
            if (spy[j] == 0.0) spy[j] = yp[j];
            if (spy[j] != 0.0) dy = sign_of(dy, spy[j]);
            yp[j] = dy;
        }
    } else {
        // A new estimate from *treq towards b.
        s.start_a = *treq;
        s.start_dx = b - s.start_a;
        s.start_absdx = std::fabs(s.start_dx);
        s.start_relper = std::pow(u, 0.375);
        s.start_ynorm = d02qfn(y, neq);
        const double absa = std::fabs(s.start_a);
        // The shift in t is small against a, but well above its rounding. With u near 1.1e-16,
        // start_relper is about 1e-6, so a = 2 and dx = 1 give da of about 2e-6; a = 0 gives 0 and
        // is handled below.
        double da = std::max(std::min(s.start_relper * absa, s.start_absdx), 100.0 * u * absa);
        da = sign_pos_only(da, s.start_dx);
        if (da == 0.0) da = s.start_relper * s.start_dx;
        s.start_da = da;
        *treq = s.start_a + da;
        *request = 3;
        return;
    }

    // The next perturbation of y along yp.
    s.start_count = s.start_count + 1;
    s.start_delf = d02qfn(yp, neq);
    double dely;
    if (s.start_kind == 1 || s.start_kind == 3) {
        dely = s.start_dx;
        const double target = s.start_relper * s.start_ynorm;
        // A perturbation too small against y would drown in rounding, so it is enlarged to
        // start_relper times the norm of y, or to big when yp is nearly zero.
        if (s.start_delf * std::fabs(dely) < target) {
            dely = s.start_delf * big > target ? target / s.start_delf : big;
            dely = sign_of(dely, s.start_dx);
        }
        // Each pass can only shorten dely, so in the end no component of y moves by more than its
        // weight, apart from rounding.
        for (std::size_t j = 0; j < n; ++j) {
            if (std::fabs(yp[j] * dely) > wt[j]) dely = sign_of(wt[j] / yp[j], s.start_dx);
        }
    } else {
        // For kinds 2 and 4, yp already holds the full displacement, so only the direction of
        // integration is applied.
        dely = sign_of(1.0, s.start_dx);
    }
    s.start_dely = dely;
    for (std::size_t j = 0; j < n; ++j) pv[j] = y[j] + dely * yp[j];
    // The second perturbation is evaluated at a + da, so the dependence on y is sampled at more
    // than one time.
    if (s.start_count == 2) {
        *treq = s.start_a + s.start_da;
        *request = 5;
    } else {
        *treq = s.start_a;
        *request = 4;
    }
}

// An accepted step passes through requests 6 and 7 and ends with request 0, h and k then being
// proposals for the next step. A rejected one goes through request 8 and back to 6 with a shorter
// step. The very first step runs requests 3 to 5 before that. A return with request 0 and crash
// set means no step was made and h or eps was raised for another try.
extern "C" ZOR_API void d02qfq(Integer *request, double *treq, Integer neqf, double y[], double *x, double *h,
                               double *eps, const double wt[], Zor_Boolean *start, double *hold, Integer *k,
                               Integer *kold, Integer *crash, double phi[], double p[], double yp[],
                               double psi[], double alpha[], double beta[], double sig[], double v[],
                               double w[], double g[], Zor_Boolean *phase1, Integer *ns, Zor_Boolean *nornd,
                               Integer *ksteps, double twou, double fouru, double *xold, Integer *kprev,
                               Integer *ivc, Integer iv[], Integer *kgi, double gi[], Integer *nsucc,
                               Integer *nfail, Zor_AdamsOptions *opt) {
    Zor_AdamsStepWork &sw = opt->step_work;
    const std::size_t n = static_cast<std::size_t>(neqf);
    const Views a{alpha, beta, psi, v, w, sig, g, gi, iv, phi, n};
    const Integer req = *request;

    // Which stage to run: a new step, the rest of the first step's set-up,
    // the error test, the update, or the repetition of a rejected step.
    if (req == 6) {
        const Integer k_ = *k, kp1 = sw.kp1, km1 = sw.km1, km2 = sw.km2;
        double s2 = 0.0, s1 = 0.0, s0 = 0.0;
        const double *c1 = a.col(1);
        const double *ck = a.col(k_);
        // At order 1 there is no column k - 1. The tests on km2 below keep this pointer and the
        // lower-order estimates unused there.
        const double *ckm1 = km1 >= 1 ? a.col(km1) : nullptr;
        for (std::size_t l = 0; l < n; ++l) {
            const double temp3 = 1.0 / wt[l];
            // The correction: f at the predicted point minus the derivative extrapolated there.
            // Adding column k or k - 1 to it gives the differences for the lower orders.
            const double temp4 = yp[l] - c1[l];
            if (km2 > 0) {
                const double e = (ckm1[l] + temp4) * temp3;
                s2 += e * e;
            }
            if (km2 >= 0) {
                const double e = (ck[l] + temp4) * temp3;
                s1 += e * e;
            }
            const double e = temp4 * temp3;
            s0 += e * e;
        }
        const double absh = sw.absh;
        if (km2 > 0) sw.erkm2 = absh * a.SIG(km1) * sw.gstr[km2 - 1] * std::sqrt(s2);
        if (km2 >= 0) sw.erkm1 = absh * a.SIG(k_) * sw.gstr[km1 - 1] * std::sqrt(s1);
        const double temp5 = absh * std::sqrt(s0);
        // err decides acceptance, while erk, erkm1 and erkm2 estimate the error at orders k, k - 1
        // and k - 2 for choosing the order. At k = 1 the factor is 1 - 0.5 = 0.5.
        sw.err = temp5 * (a.G(k_) - a.G(kp1));
        sw.erk = temp5 * a.SIG(kp1) * sw.gstr[k_ - 1];
        sw.knew = k_;
        // At order 2 the order drops only if the lower estimate is at most half of erk. From order
        // 3 on, both lower estimates must be no larger than erk. Order 1 cannot drop.
        if (km2 == 0 && sw.erkm1 <= 0.5 * sw.erk) sw.knew = km1;
        if (km2 > 0 && std::max(sw.erkm1, sw.erkm2) <= sw.erk) sw.knew = km1;

        // A NaN error fails this comparison, so the step is treated as rejected.
        if (sw.err <= *eps) {
            *kold = k_;
            *hold = *h;
            *nsucc = *nsucc + 1;
            const double temp1 = *h * a.G(kp1);
            if (*nornd == FALSE) {
                const double *c16 = a.col(16);
                double *c15 = a.col(15);
                for (std::size_t l = 0; l < n; ++l) {
                    const double temp3 = y[l];
                    // The rounding error of the prediction is subtracted here, and the error of
                    // this addition goes to column 15 for the next step.
                    const double rho = temp1 * (yp[l] - c1[l]) - c16[l];
                    y[l] = p[l] + rho;
                    c15[l] = (y[l] - p[l]) - rho;
                    // p takes the solution at the start of the step, which the interpolation needs
                    // beside the new y.
                    p[l] = temp3;
                }
            } else {
                for (std::size_t l = 0; l < n; ++l) {
                    const double temp3 = y[l];
                    y[l] = p[l] + temp1 * (yp[l] - c1[l]);
                    p[l] = temp3;
                }
            }
            *treq = *x;
            *request = 7;
        } else {
            *nfail = *nfail + 1;
            *treq = *xold;
            *request = 8;
        }
        return;
    }

    if (req == 7) {
        const Integer k_ = *k, kp1 = sw.kp1, kp2 = sw.kp2, km1 = sw.km1;
        double *c1 = a.col(1), *ckp1 = a.col(kp1), *ckp2 = a.col(kp2);
        for (std::size_t l = 0; l < n; ++l) {
            // yp now holds f at the corrected y. Column k + 2 must be formed before anything
            // reuses it, as it still holds the old column k + 1 that predict saved.
            ckp1[l] = yp[l] - c1[l];
            ckp2[l] = ckp1[l] - ckp2[l];
        }
        // Adding the new difference to every column turns the extrapolated values into those at
        // the new point; column 1 becomes yp itself.
        for (Integer i = 1; i <= k_; ++i) {
            double *ci = a.col(i);
            for (std::size_t l = 0; l < n; ++l) ci[l] = ci[l] + ckp1[l];
        }
        double erkp1 = 0.0;
        // The starting phase raises the order and doubles the step each time. It ends for good
        // when a lower order looks better, at order 12, or on a rejection. The limit of 12 also
        // keeps column k + 2 clear of columns 15 and 16.
        if (sw.knew == km1 || k_ == 12) *phase1 = FALSE;
        if (*phase1 != FALSE) {
            *k = kp1;
            sw.erk = erkp1;
        } else if (sw.knew == km1) {
            *k = km1;
            sw.erk = sw.erkm1;
        } else if (kp1 <= *ns) {
            double s = 0.0;
            for (std::size_t l = 0; l < n; ++l) {
                const double e = ckp2[l] / wt[l];
                s += e * e;
            }
            // This estimate makes sense only after k + 1 equal steps, hence the test on ns; until
            // then the order can fall but not rise.
            erkp1 = sw.absh * sw.gstr[kp1 - 1] * std::sqrt(s);
            // At order 1 there is no lower order to weigh, and a rise must at least halve the
            // estimated error.
            if (k_ == 1) {
                if (!(erkp1 >= 0.5 * sw.erk)) {
                    *k = kp1;
                    sw.erk = erkp1;
                }
            } else if (sw.erkm1 <= std::min(sw.erk, erkp1)) {
                *k = km1;
                sw.erk = sw.erkm1;
            } else if (!(erkp1 >= sw.erk || k_ == 12)) {
                *k = kp1;
                sw.erk = erkp1;
            }
        }
        double hnew = *h + *h;
        // two[*k] is 2 to the power k + 1 for the order just chosen, the factor by which doubling
        // the step raises the error. At k = 3 the step doubles only if 16 erk fits in half of eps.
        if (!(*phase1 != FALSE || sw.p5eps >= sw.erk * sw.two[*k])) {
            hnew = *h;
            if (!(sw.p5eps >= sw.erk)) {
                // The step shrinks to between 0.5 and 0.9 of its size. With p5eps/erk = 0.5 and k
                // = 3, the fourth root gives about 0.84.
                const double r = std::pow(sw.p5eps / sw.erk, 1.0 / static_cast<double>(*k + 1));
                hnew = sw.absh * std::max(0.5, std::min(0.9, r));
                hnew = sign_of(std::max(hnew, fouru * std::fabs(*x)), *h);
            }
        }
        *h = hnew;
        *request = 0;
        return;
    }

    if (req == 8) {
        *phase1 = FALSE;
        *x = *xold;
        const Integer k_ = *k;
        // This reverses predict. i must rise, because column i + 1 has to be still in its summed
        // state when it is subtracted; then the scaling by B is undone.
        for (Integer i = 1; i <= k_; ++i) {
            const double b = a.B(i);
            double *ci = a.col(i);
            const double *cip1 = a.col(i + 1);
            for (std::size_t l = 0; l < n; ++l) ci[l] = (ci[l] - cip1[l]) / b;
        }
        // PSI(i) was formed as the old PSI(i - 1) plus h, so taking h off and shifting down
        // restores the old values.
        for (Integer i = 2; i <= k_; ++i) a.PSI(i - 1) = a.PSI(i) - *h;
        sw.ifail = sw.ifail + 1;
        double temp2 = 0.5;
        // The first two rejections halve the step at the order the error test chose. From the
        // third on the order is 1, and from the fourth the step may shrink faster: p5eps/erk =
        // 0.01 gives a factor of 0.1.
        if (sw.ifail >= 3) {
            sw.knew = 1;
            if (sw.ifail > 3 && sw.p5eps < 0.25 * sw.erk) temp2 = std::sqrt(sw.p5eps / sw.erk);
        }
        *h = temp2 * *h;
        *k = sw.knew;
        *ns = 0;
        // Too short a step ends the rejections: below a rounding of x, and
        // below the smallest normal number where x is 0 and no rounding
        // bounds it. A NaN step or x (from NaN data) ends them at once.
        if (!(std::fabs(*h) >= fouru * std::fabs(*x)) || !(std::fabs(*h) >= x02amc())) {
            *crash = TRUE;
            *h = sign_of(fouru * std::fabs(*x), *h);
            *eps = *eps + *eps;
            *request = 0;
            return;
        }
    } else {
        if (req == 3 || req == 4 || req == 5) {
            // The first step's starting step size is on its way.
            d02qfp(request, neqf, treq, *x + *h, y, yp, wt, 1, sw.u, sw.big, a.col(3), a.col(4), a.col(5),
                   a.col(6), h, opt);
            // The estimate borrows columns 3 to 6 of phi. That is possible only here, before the
            // first step has put differences in them.
            if (*request != 0) return;
            // The first step's set-up, once its step size is known.
            *hold = 0.0;
            *k = 1;
            *kold = 0;
            *kprev = 0;
            *start = FALSE;
            *phase1 = TRUE;
            *nornd = TRUE;
            // When the tolerance lies within a factor of 100 of the rounding level of y, the
            // rounding errors are carried along. Column 15 then has to start at zero.
            if (sw.p5eps <= 100.0 * sw.rlev) {
                *nornd = FALSE;
                double *c15 = a.col(15);
                for (std::size_t l = 0; l < n; ++l) c15[l] = 0.0;
            }
        } else {
            // A new step.
            *crash = TRUE;
            // crash is already set, so this early return tells the driver that h was too short
            // against x and has been raised. The negated test also catches a NaN.
            if (!(std::fabs(*h) >= fouru * std::fabs(*x))) {
                *h = sign_of(fouru * std::fabs(*x), *h);
                *request = 0;
                return;
            }
            sw.p5eps = 0.5 * *eps;
            double s = 0.0;
            for (std::size_t l = 0; l < n; ++l) {
                const double e = y[l] / wt[l];
                s += e * e;
            }
            sw.rlev = twou * std::sqrt(s);
            // Half of eps must not fall below the rounding level of y in units of the weights. The
            // suggested eps is slightly above twice that level, so that it passes this test when y
            // is unchanged.
            if (sw.p5eps < sw.rlev) {
                *eps = 2.0 * sw.rlev * (1.0 + fouru);
                *request = 0;
                return;
            }
            *crash = FALSE;
            a.G(1) = 1.0;
            a.G(2) = 0.5;
            a.SIG(1) = 1.0;
            if (*start != FALSE) {
                double t = 1.0;
                for (int i = 0; i < 13; ++i) {
                    t = t + t;
                    sw.two[i] = t;
                    sw.gstr[i] = kGstr[i];
                }
                // The history starts as f at the initial point with no differences. Column 2 has
                // to be zero because the first prediction copies it into column 3.
                double *c1 = a.col(1), *c2 = a.col(2);
                for (std::size_t l = 0; l < n; ++l) {
                    c1[l] = yp[l];
                    c2[l] = 0.0;
                }
                sw.u = x02ajc();
                // The root leaves room to multiply big by moderate numbers without overflow.
                sw.big = std::sqrt(1.0 / x02amc());
                *request = 0;
                *treq = *x;
                d02qfp(request, neqf, treq, *x + *h, y, yp, wt, 1, sw.u, sw.big, a.col(3), a.col(4),
                       a.col(5), a.col(6), h, opt);
                return;  // always a request for f first
            }
        }
        // Rejections are counted per step. A repeated step reaches the code below without passing
        // here, so its count goes on.
        sw.ifail = 0;
    }

    // The prediction uses the B, G and ns that this call settles, so the order of the two calls is
    // fixed.
    coefficients(a, sw, *k, *h, *hold, *kold, ns, ivc, kgi, kprev);
    predict(a, sw, *k, *ns, *nornd, *h, y, p, x, xold, ksteps);
    *treq = *x;
    *request = 6;
}
