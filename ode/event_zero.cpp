// The zero finder of the Adams event search. It runs by reverse
// communication: every call either asks for g at a new abscissa c or ends
// with a result code, and everything it remembers sits in the caller's
// Zor_EventRootState. With a sign change in the interval it is a
// safeguarded secant method with bisection that watches |g| so that a pole
// is not taken for a root; without one it halves towards the smallest |g|
// and decides whether g touches zero there.
#include <algorithm>
#include <cmath>
#include <utility>

#include "zorvane/d02.h"

namespace {

// +1 for x > 0, -1 otherwise (zero counts as negative).
double sgn(double x) { return x > 0.0 ? 1.0 : -1.0; }

constexpr Integer kMaxEvaluations = 500;

}  // namespace

extern "C" ZOR_API void d02qft(double *b, double *fb, double *c, double *fc, double re, double ae, Integer *iflag,
                               Zor_EventRootState *st) {
    Zor_EventRootState &s = *st;
    if (*iflag >= 0) {
        s.ic = 0;
        s.width = std::fabs(*b - *c);
        const double scale = std::max(std::fabs(*b), std::fabs(*c));
        s.relwidth = scale > 0.0 ? s.width / scale : 0.0;
        s.dir = sgn(*c - *b);
        s.a = *b;
        s.fa = *fb;
        s.kount = 0;
        s.kblock = 0;
        s.p = *c;
        s.fp = *fc;
        s.fmax0 = std::max(std::fabs(*fb), std::fabs(*fc));
        s.fmin0 = std::min(std::fabs(*fb), std::fabs(*fc));
        s.flast = s.fmax0;
        s.avgmin = s.fmin0;
        s.avgmax = s.fmin0;
        s.fsum = 0.0;
        s.half = 0.0;
        s.nstall = 0;
        s.ngrow = 0;
        s.notdecay = 0;
        s.bracketed = sgn(*fb) != sgn(*fc) ? 1 : 0;
        s.mode = 1;
        // Defined from the start, so that the first search iteration never
        // decides on values left over from another search.
        s.side_cb = *c - *b;
        s.side_ca = *c - s.a;
    } else {
        // Block test: |g| growing block after block means a pole.
        s.fsum += std::fabs(*fc);
        if (s.kount >= s.kblock + 5) {
            s.kblock = s.kount;
            const double mean = s.fsum / 5.0;
            s.ngrow = mean <= 2.0 * s.avgmax ? 0 : s.ngrow + 1;
            if (s.ngrow >= 5) {
                *iflag = 5;
                return;
            }
            s.avgmax = std::max(s.avgmax, mean);
            s.notdecay = mean <= s.avgmin / 2.0 ? 0 : 1;
            s.avgmin = std::min(s.avgmin, mean);
            s.fsum = 0.0;
        }
        const double gnew = *fc;
        if (sgn(*fc) != sgn(*fb)) {
            s.bracketed = 1;
            s.p = *c;
        } else if (sgn(s.fa) != sgn(*fb)) {
            *b = s.a;
            *fb = s.fa;
            s.bracketed = 1;
            s.p = *c;
        } else {
            s.bracketed = 0;
            if (std::fabs(*fc) > std::fabs(s.fa)) {
                // The new point is worse than the previous one.
                if (sgn(*c - *b) == sgn(*c - s.a)) {
                    s.p = *c;
                    s.fp = *fc;
                    std::swap(*c, s.a);
                    std::swap(*fc, s.fa);
                    s.mode = 1;
                } else {
                    *b = *c;
                    *fb = *fc;
                    *c = s.a;
                    *fc = s.fa;
                    s.a = *b;
                    s.fa = *fb;
                    s.mode = 0;
                }
                s.side_cb = *c - *b;
                s.side_ca = *c - s.a;
            } else if (sgn(s.side_cb) == sgn(s.side_ca)) {
                // The previous iterate becomes the far end and the new,
                // better point the partner: with the old partner kept, the
                // half-length could vanish on the spot (p = b).
                s.mode = 0;
                *b = s.a;
                *fb = s.fa;
                s.p = *c;
                s.fp = *fc;
            } else {
                s.mode = 1;
                s.p = s.a;
                s.fp = s.fa;
            }
            // Stall test, while the interval is not yet tiny against |c|.
            if (s.stall_tol * std::fabs(*c) < std::fabs(s.half)) {
                s.nstall = std::fabs(gnew) < 0.99 * s.flast ? 0 : s.nstall + 1;
                if (s.nstall >= 4) {
                    *iflag = 4;
                    return;
                }
                s.flast = std::fabs(gnew);
            }
        }
    }

    // c becomes the better point.
    if (std::fabs(*fb) < std::fabs(*fc)) {
        s.a = *c;
        s.fa = *fc;
        *c = *b;
        *fc = *fb;
        *b = s.a;
        *fb = s.fa;
        s.p = *c;
        s.fp = *fc;
    }
    s.half = (*b - s.p) / 2.0;
    const double tol = re * std::fabs(*c) + ae;
    if (std::fabs(s.half) <= tol) {
        if (s.bracketed != 0) {
            if (std::fabs(*fc) <= s.fmax0) {
                *iflag = 1;
                if (sgn(*c - *b) != s.dir) {
                    std::swap(*b, *c);
                    std::swap(*fb, *fc);
                }
            } else {
                *iflag = 5;
            }
        } else {
            s.relwidth = std::max(10.0, 1.0e10 * std::min(1.0, 2.0 * s.relwidth));
            *iflag = s.relwidth * std::fabs(*fc) <= s.fmin0 && s.notdecay == 0 ? 3 : 4;
        }
        return;
    }
    if (*fc == 0.0) {
        *iflag = 2;
        return;
    }
    if (s.kount >= kMaxEvaluations) {
        *iflag = 6;
        return;
    }
    bool bisect = false;
    if (s.bracketed != 0) {
        double pp = (*c - s.a) * *fc;
        double qq = s.fa - *fc;
        if (pp < 0.0) {
            pp = -pp;
            qq = -qq;
        }
        s.a = *c;
        s.fa = *fc;
        s.ic += 1;
        if (s.ic >= 4) {
            if (8.0 * std::fabs(s.half) >= s.width) {
                bisect = true;
            } else {
                s.ic = 0;
                s.width = std::fabs(s.half);
            }
        }
        if (!bisect) {
            const double toward = s.half <= 0.0 ? -1.0 : 1.0;
            if (pp <= std::fabs(qq) * tol) {
                *c += toward * tol;
            } else if (pp < s.half * qq) {
                *c += pp / qq;
            } else if (1000.0 * std::fabs(*fc) <= std::fabs(*fb)) {
                *c += toward * std::max(tol, std::fabs(s.half) / 100.0);
            } else {
                bisect = true;
            }
        }
    } else {
        s.a = *c;
        s.fa = *fc;
        if (s.mode == 0 && s.p != *c) {
            *c += (s.p - *c) / 2.0;
        } else {
            bisect = true;
        }
    }
    if (bisect) *c += (*b - *c) / 2.0;
    *iflag = -1;
    s.kount += 1;
}
