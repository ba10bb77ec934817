// The two step-length searches of the conjugate-gradient minimiser, one
// digested function value per call (reverse communication): e04uck with
// slopes and cubic fits, e04ucj with function values and parabolic fits.
//
// Both share one frame: an interval [a, b] around the best step alfbst,
// kept relative to alfbst (every relative quantity shifts by -xtry when the
// best point moves), extrapolation while the interval is open, a polynomial
// step accepted only inside the safeguarded bounds, trials kept at least tol
// away from the ends, and the same end tests (15 values at most). The twins
// differ on purpose in many small rules (the decrease test for short steps,
// which end a non-improving trial at xtry = 0 sets, which end a move sets,
// the safeguards); each is marked where it happens. Comparisons and the
// order of cases are part of the definitions: they are written as the rules
// read, not simplified.
#include <cmath>

#include "frame/report.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"
#include "zorvane/x04.h"

namespace {

// Appends formatted texts to the debug trace file when asked; each text is
// written as it stands, without a line end of its own.
class Trace {
public:
    explicit Trace(bool on) : on_(on) {}
    bool on() const { return on_; }

    template <class... A>
    void put(const char *fmt, A... args) const {
        if (!on_) return;
        char text[256];
        zor::format_text(text, sizeof text, fmt, args...);
        x04aaz(text);
    }
    void flag(bool value, const char *if_true, const char *if_false) const {
        if (on_) x04aaz(value ? if_true : if_false);
    }
    // Every call's trace ends with this line, whatever its outcome.
    void separator() const {
        if (on_) x04aaz("_________________________________________________________\n");
    }

private:
    bool on_;
};

// The sufficient-decrease expression at step alfa with value f there.
double decrease(double f, double alfa, double oldf, double oldg) {
    return f - oldf - 0.0001 * alfa * oldg;
}

// Whether (alfa, f) lowers f enough: the sufficient-decrease test beyond
// alfuzz, the plain change of f up to it. Short steps must not rise by more
// than epsaf in the search with slopes, and must fall by epsaf in the search
// with values only (short_bound is epsaf or -epsaf).
bool lowered(double alfa, double f, double oldf, double oldg, double alfuzz, double epsaf,
             double short_bound) {
    if (alfa > alfuzz) return decrease(f, alfa, oldf, oldg) <= epsaf;
    return f - oldf <= short_bound;
}

// The geometric step of length d from one point towards another at distance
// daux: 5 d (0.1 + d/daux) / 11 when daux >= d, else the geometric mean of
// the two halved (each root taken on its own).
double geometric_step(double d, double daux) {
    if (daux >= d) return 5.0 * d * (0.1 + d / daux) / 11.0;
    return 0.5 * std::sqrt(d) * std::sqrt(daux);
}

// The set-up of the first call, shared by both searches once it is known
// that the search goes on.
void start_interval(double alfmax, double epsaf, double oldg, double tolabs, double tolrel,
                    Zor_LineSearchState *st) {
    st->braktd = FALSE;
    st->extrap = FALSE;
    st->wset = FALSE;
    st->nsamea = 0;
    st->nsameb = 0;
    st->alfuzz = alfmax;
    if (-2.0 * epsaf > 0.0001 * oldg * alfmax) st->alfuzz = -2.0 * epsaf / (0.0001 * oldg);
    st->tolmax = tolabs + tolrel * alfmax;
    st->a = 0.0;
    st->b = alfmax + st->tolmax;
    st->factor = 5.0;
}

// The start of every later call: counts, and while the interval is open its
// upper end follows alfmax (tolabs may have shrunk).
void count_call(double alfmax, double tolabs, double tolrel, double alfbst, Zor_LineSearchState *st) {
    st->nfeval += 1;
    st->nsamea += 1;
    st->nsameb += 1;
    if (!st->braktd) {
        st->tolmax = tolabs + tolrel * alfmax;
        st->b = alfmax - alfbst + st->tolmax;
    }
}

// Places the trial xtry (relative) as the step alfa: never within tol of an
// end of the interval, or at exactly alfmax once the interval is open up to
// there. The search with values only also moves a step shorter than tol out
// to tol.
void place_trial(bool values_only, double alfmax, double tol, double *xtry, double *alfa, double alfbst,
                 Zor_LineSearchState *st) {
    *alfa = alfbst + *xtry;
    if (st->braktd || *alfa < alfmax - st->tolmax) {
        const double sign_tol = (st->a + st->b) / 2.0 <= 0.0 ? -tol : tol;
        if (*xtry <= st->a + tol || *xtry >= st->b - tol) *xtry = sign_tol;
        if (values_only && std::fabs(*xtry) < tol) *xtry = sign_tol;
        *alfa = alfbst + *xtry;
    } else {
        st->braktd = TRUE;
        *xtry = alfmax - alfbst;
        *alfa = alfmax;
    }
}

// The end of the search without convergence tests to consult for a moved
// best point: statuses 4 to 7 for a search that never improved on the start.
// below_alfmin is the search with values only asking whether the interval's
// upper end fell below alfmin.
Integer unmoved_status(double oldg, double alfmax, double tolmin, bool below_alfmin,
                       const Zor_LineSearchState *st) {
    if (oldg >= 0.0 || alfmax < tolmin) return 7;
    if (st->crampd) return 4;
    if (below_alfmin) return 5;
    return 6;
}

// The step the interpolation proposes, (s/q) xw, replaces the safeguarded
// one when it lies within [lo, hi]; a step shorter than tol becomes 0. The
// test is made multiplied out by q; when an infinite value of f has made s
// and q infinite it can hold for a quotient that is no number at all, and
// such a step is refused: the safeguarded one stands.
void accept_fit(double s, double q, double lo, double hi, double tol, const Trace &trace,
                Zor_LineSearchState *st, double *xtry) {
    if (q == 0.0) return;
    if (q < 0.0) {
        s = -s;
        q = -q;
    }
    const double sx = s * st->xw;
    if (lo * q <= sx && sx <= hi * q) {
        const double fit = std::fabs(sx) >= tol * q ? (s / q) * st->xw : 0.0;
        if (std::isnan(fit)) return;
        *xtry = fit;
        trace.put("Polynomial fit accepted, xtry = %22.14e\n", *xtry);
    }
}

}  // namespace

extern "C" ZOR_API void e04uck(Zor_Boolean debug, Zor_Boolean *done, Zor_Boolean *first, Zor_Boolean *imprvd,
                               Integer *status, double alfmax, double epsaf, double eta, double *xtry,
                               double ftry, double gtry, double oldf, double oldg, double *tolabs,
                               double tolrel, double tolmin, double *alfa, double *alfbst, double *fbest,
                               double *gbest, Zor_LineSearchState *st) {
    const Trace trace(debug != 0);
    double tol;

    if (*first != 0) {
        *first = FALSE;
        *imprvd = FALSE;
        st->rtmin = std::sqrt(x02amc());
        st->nfeval = 0;
        *alfbst = 0.0;
        *fbest = oldf;
        *gbest = oldg;
        st->crampd = *tolabs >= alfmax;
        *done = alfmax <= tolmin || oldg >= 0.0;
        st->moved = FALSE;
        if (*done != 0) {
            *status = unmoved_status(oldg, alfmax, tolmin, false, st);
            trace.separator();
            return;
        }
        start_interval(alfmax, epsaf, oldg, *tolabs, tolrel, st);
        tol = *tolabs;
        *xtry = *alfa;
        trace.put("\nalfmax = %22.14e  oldf = %22.14e  oldg = %16.8e", alfmax, oldf, oldg);
        trace.put("  tolabs = %16.8e\n", *tolabs);
        trace.put("st->alfuzz = %22.14e  epsaf = %22.14e", st->alfuzz, epsaf);
        trace.put("                      tolrel = %16.8e\n", tolrel);
        trace.flag(st->crampd != 0, "st->crampd = TRUE\n", "st->crampd = FALSE\n");
        trace.put("\n");
        place_trial(false, alfmax, tol, xtry, alfa, *alfbst, st);
        trace.separator();
        return;
    }

    *imprvd = FALSE;
    count_call(alfmax, *tolabs, tolrel, *alfbst, st);

    // Improvement: f falls by epsaf, or stays within epsaf with a slope no
    // larger in magnitude; and the trial lowers f enough from the start.
    const bool closef = std::fabs(ftry - *fbest) <= epsaf;
    bool better = ftry - *fbest <= -epsaf;
    if (closef) better = std::fabs(gtry) <= std::fabs(*gbest);
    better = better && lowered(*alfa, ftry, oldf, oldg, st->alfuzz, epsaf, epsaf);
    *imprvd = better ? TRUE : FALSE;
    trace.put("\n*alfa = %22.14e  ftry = %22.14e   gtry = %16.8e", *alfa, ftry, gtry);
    trace.put("  ctry = %16.8e\n\n", decrease(ftry, *alfa, oldf, oldg));

    if (!better) {
        // The trial becomes an end (a trial at 0 the lower one) and, unless
        // it lies beyond w while extrapolating and is clearly worse, the new w.
        if (*xtry > 0.0) {
            st->b = *xtry;
            st->nsameb = 0;
            st->braktd = TRUE;
        } else {
            st->a = *xtry;
            st->nsamea = 0;
        }
        if (!(st->wset != 0 && st->extrap != 0 && ftry > st->fw + epsaf)) {
            st->xw = *xtry;
            st->fw = ftry;
            st->gw = gtry;
            st->wset = TRUE;
            st->extrap = FALSE;
        }
    } else {
        // The trial becomes the best point, the old best point w; the new
        // best point is itself an end when its slope points back.
        const double m = *xtry;
        st->fw = *fbest;
        *fbest = ftry;
        st->gw = *gbest;
        *gbest = gtry;
        *alfbst = *alfa;
        st->moved = TRUE;
        st->a = st->a - m;
        st->b = st->b - m;
        st->xw = -m;
        st->wset = TRUE;
        st->extrap = (st->xw < 0.0 && *gbest < 0.0) || (st->xw > 0.0 && *gbest > 0.0);
        if (gtry > 0.0) {
            st->b = 0.0;
            st->nsameb = 0;
            st->braktd = TRUE;
        } else {
            st->a = 0.0;
            st->nsamea = 0;
        }
    }

    tol = *alfbst * tolrel + *tolabs;
    const bool lowered_best = lowered(*alfbst, *fbest, oldf, oldg, st->alfuzz, epsaf, epsaf);
    const bool conv1 = st->b - st->a <= tol + tol;
    const bool conv2 = st->moved != 0 && lowered_best && std::fabs(*gbest) <= eta * std::fabs(oldg);

    if (trace.on()) {
        trace.put("st->a = %22.14e  st->b = %22.14e", st->a + *alfbst, st->b + *alfbst);
        trace.put("  st->b - st->a = %16.8e", st->b - st->a);
        trace.put("  tol = %16.8e\n", tol);
        trace.put("st->nsamea = %1ld  st->nsameb = %1ld", st->nsamea, st->nsameb);
        trace.flag(st->braktd != 0, "  st->braktd = TRUE", "  st->braktd = FALSE");
        trace.flag(closef, "  closef = TRUE\n", "  closef = FALSE\n");
        trace.flag(better, "imprvd = TRUE", "imprvd = FALSE");
        trace.flag(conv1, "  conv1 = TRUE", "  conv1 = FALSE");
        trace.flag(conv2, "  conv2 = TRUE", "  conv2 = FALSE");
        trace.flag(st->extrap != 0, "  st->extrap = TRUE\n", "  st->extrap = FALSE\n");
        trace.put("albst = %22.14e", *alfbst);
        trace.put("  fbest = %22.14e", *fbest);
        trace.put("  gbest = %22.14e", *gbest);
        trace.put("  cbest = %16.8e\n", decrease(*fbest, *alfbst, oldf, oldg));
        trace.put("alfaw = %22.14e", st->xw + *alfbst);
        trace.put("  st->fw = %22.14e", st->fw);
        trace.put("  st->gw = %22.14e\n", st->gw);
    }

    *done = FALSE;
    if (st->nfeval >= 15) {
        *done = TRUE;
    } else if (conv1 || conv2) {
        if (st->moved != 0) {
            *done = TRUE;
        } else {
            // Nothing beat the start within this tolerance: try a finer one.
            tol = tol / 10.0;
            *tolabs = tol;
            if (std::fabs(st->fw - oldf) <= epsaf || tol <= tolmin) *done = TRUE;
        }
    }
    if (*done != 0) {
        if (st->moved != 0)
            *status = (conv1 || conv2) ? (*alfa == alfmax ? 2 : 1) : 3;
        else
            *status = unmoved_status(oldg, alfmax, tolmin, false, st);
        trace.separator();
        return;
    }

    // The next trial: a parabola through the two slopes when the values
    // were too close to tell apart, else the cubic through best and w.
    const double xmidpt = 0.5 * (st->a + st->b);
    double s = 0.0, q = 0.0;
    if (closef) {
        trace.put("Parabola\n");
        s = *gbest;
        q = *gbest - st->gw;
    } else {
        trace.put("Cubic\n");
        const double z = 3.0 * (*fbest - st->fw) / st->xw + st->gw + *gbest;
        const double absz = std::fabs(z);
        const double r = std::sqrt(std::fabs(*gbest)) * std::sqrt(std::fabs(st->gw));
        bool root = true;
        double d = 0.0;
        if (r <= st->rtmin) {
            d = absz;
        } else if (st->gw != 0.0 && *gbest != 0.0 && (st->gw < 0.0) != (*gbest < 0.0)) {
            // sqrt(z^2 + r^2) without overflow.
            const double big = absz > r ? absz : r;
            const double small = absz > r ? r : absz;
            double ssq = 1.0;
            if (!(small < st->rtmin * big)) {
                const double t = small / big;
                ssq = 1.0 + t * t;
            }
            d = f06bmc(big, ssq);
        } else if (absz < r) {
            root = false;  // the cubic has no minimiser
        } else {
            d = std::sqrt(absz + r) * std::sqrt(absz - r);
        }
        if (root) {
            if (st->xw < 0.0) d = -d;
            s = *gbest - z - d;
            q = *gbest - st->gw - (d + d);
        }
    }

    // The safeguarded step and the bounds the fit must respect.
    double lo = st->a, hi = st->b;
    if (st->braktd == 0) {
        *xtry = -st->factor * st->xw;
        hi = *xtry;
        if (*alfbst + *xtry < alfmax) st->factor = 5.0 * st->factor;
    } else if (st->extrap == 0) {
        *xtry = xmidpt;
        trace.put("Bisection, xmidpt = %22.14e\n", xmidpt);
        if (st->nsamea < 3 && st->nsameb < 3) {
            st->factor = 1.0;
        } else {
            // One end has not moved for three calls: shorten the fit.
            st->factor = st->factor / 5.0;
            s = st->factor * s;
        }
    } else {
        const double daux = std::fabs(st->xw);
        const double dtry = st->b - st->a;
        *xtry = geometric_step(dtry, daux);
        if (st->xw > 0.0) *xtry = -*xtry;
        trace.put("Geo. bisection.\n");
        trace.put("xtry = %22.14e, daux = %22.14e, dtry = %22.14e\n", *xtry, daux, dtry);
        if (*xtry <= 0.0)
            lo = *xtry;
        else
            hi = *xtry;
    }
    accept_fit(s, q, lo, hi, tol, trace, st, xtry);

    place_trial(false, alfmax, tol, xtry, alfa, *alfbst, st);
    trace.separator();
}

extern "C" ZOR_API void e04ucj(Zor_Boolean debug, Zor_Boolean *done, Zor_Boolean *first, Zor_Boolean *imprvd,
                               Integer *status, double alfmax, double alfmin, double epsaf, double eta,
                               double *xtry, double ftry, double oldf, double oldg, double *tolabs,
                               double tolrel, double tolmin, double *alfa, double *alfbst, double *fbest,
                               Zor_LineSearchState *st) {
    const Trace trace(debug != 0);
    double tol;

    if (*first != 0) {
        *first = FALSE;
        *imprvd = FALSE;
        st->nfeval = 0;
        *alfbst = 0.0;
        *fbest = oldf;
        st->crampd = *tolabs >= alfmax;
        *done = alfmax <= tolmin || oldg >= 0.0;
        st->moved = FALSE;
        if (*done != 0) {
            // The alfmin test below reads the interval's upper end: give it
            // the value a search that went on would start with.
            st->tolmax = *tolabs + tolrel * alfmax;
            st->b = alfmax + st->tolmax;
            *status = unmoved_status(oldg, alfmax, tolmin, *alfbst + st->b < alfmin, st);
            trace.separator();
            return;
        }
        start_interval(alfmax, epsaf, oldg, *tolabs, tolrel, st);
        st->vset = FALSE;
        tol = *tolabs;
        *xtry = *alfa;
        st->fa = oldf;
        trace.put("\nalfmax = %22.14e\n", alfmax);
        trace.put("oldf = %22.14e\n", oldf);
        trace.put("oldg = %16.8e\n", oldg);
        trace.put("tolabs = %16.8e\n", *tolabs);
        trace.put("st->alfuzz = %22.14e\n", st->alfuzz);
        trace.put("epsaf = %22.14e\n", epsaf);
        trace.put("tolrel = %16.8e\n", tolrel);
        trace.flag(st->crampd != 0, "st->crampd = TRUE\n", "st->crampd = FALSE\n");
        trace.put("\n");
        place_trial(true, alfmax, tol, xtry, alfa, *alfbst, st);
        trace.separator();
        return;
    }

    *imprvd = FALSE;
    count_call(alfmax, *tolabs, tolrel, *alfbst, st);

    // closer: the trial lies between the best point and w.
    const bool closer = st->wset != 0 && ((0.0 < *xtry && *xtry <= st->xw) || (st->xw <= *xtry && *xtry < 0.0));
    const bool better = lowered(*alfa, ftry, oldf, oldg, st->alfuzz, epsaf, -epsaf) && ftry <= *fbest - epsaf;
    *imprvd = better ? TRUE : FALSE;
    trace.put("\nalfa = %22.14e\n", *alfa);
    trace.put("ftry = %22.14e\n", ftry);
    trace.put("ctry = %16.8e\n", decrease(ftry, *alfa, oldf, oldg));

    if (!better) {
        // The trial becomes an end (a trial at 0 the upper one), then takes
        // the place of w or v by the first case that applies.
        if (*xtry >= 0.0) {
            st->b = *xtry;
            st->nsameb = 0;
            st->braktd = TRUE;
        } else {
            st->a = *xtry;
            st->fa = ftry;
            st->nsamea = 0;
        }
        if (st->wset == 0) {
            st->xw = *xtry;
            st->fw = ftry;
            st->wset = TRUE;
        } else if (ftry <= st->fw + epsaf) {
            st->xv = st->xw;
            st->fv = st->fw;
            st->vset = TRUE;
            st->xw = *xtry;
            st->fw = ftry;
            if (st->moved != 0) st->extrap = closer ? TRUE : FALSE;
        } else if (st->moved == 0) {
            st->xw = *xtry;
            st->fw = ftry;
        } else if (!(st->vset != 0 && st->extrap != 0 && ftry > st->fv + epsaf)) {
            if (st->vset != 0 && closer) {
                st->xw = st->xv;
                st->fw = st->fv;
            }
            st->xv = *xtry;
            st->fv = ftry;
            st->vset = TRUE;
        }
    } else {
        // The trial becomes the best point, the old best point w and the old
        // w v; the old best point is the end on the side the move came from.
        const double m = *xtry;
        if (st->wset != 0) {
            st->xv = st->xw - m;
            st->fv = st->fw;
            st->vset = TRUE;
        }
        st->xw = -m;
        st->fw = *fbest;
        st->wset = TRUE;
        *fbest = ftry;
        *alfbst = *alfa;
        st->moved = TRUE;
        st->a = st->a - m;
        st->b = st->b - m;
        st->extrap = closer ? FALSE : TRUE;
        if (m < 0.0) {
            st->b = st->xw;
            st->nsameb = 0;
            st->braktd = TRUE;
        } else {
            st->a = st->xw;
            st->fa = st->fw;
            st->nsamea = 0;
        }
    }

    tol = *alfbst * tolrel + *tolabs;
    const bool lowered_best = lowered(*alfbst, *fbest, oldf, oldg, st->alfuzz, epsaf, -epsaf);
    const double reach = std::fabs(st->a) > st->b ? std::fabs(st->a) : st->b;
    const bool conv1 = reach <= tol + tol;
    const bool conv2 =
        st->moved != 0 && lowered_best && std::fabs(st->fa - *fbest) <= eta * st->a * oldg;
    const bool closef = st->vset != 0 && std::fabs(*fbest - st->fv) <= epsaf;
    const bool conv3 = closef && (lowered_best || (st->moved == 0 && st->b <= st->alfuzz));

    if (trace.on()) {
        trace.put("st->a = %22.14e\n", st->a + *alfbst);
        trace.put("st->b = %22.14e\n", st->b + *alfbst);
        trace.put("st->b - st->a = %16.8e\n", st->b - st->a);
        trace.put("tol = %16.8e\n", tol);
        trace.put("st->nsamea = %3ld\n", st->nsamea);
        trace.put("st->nsameb = %3ld\n", st->nsameb);
        trace.flag(st->braktd != 0, "st->braktd = TRUE\n", "st->braktd = FALSE\n");
        trace.flag(closef, "closef = TRUE\n", "closef = FALSE\n");
        trace.flag(better, "imprvd = TRUE\n", "imprvd = FALSE\n");
        trace.flag(conv1, "conv1 = TRUE\n", "conv1 = FALSE\n");
        trace.flag(conv2, "conv2 = TRUE\n", "conv2 = FALSE\n");
        trace.flag(conv3, "conv3 = TRUE\n", "conv3 = FALSE\n");
        trace.flag(st->extrap != 0, "st->extrap = TRUE\n", "st->extrap = FALSE\n");
        trace.put("albst = %22.14e\n", *alfbst);
        trace.put("fbest = %22.14e\n", *fbest);
        trace.put("cbe = %16.8e\n", decrease(*fbest, *alfbst, oldf, oldg));
        trace.put("alfaw = %22.14e\n", st->xw + *alfbst);
        trace.put("st->fw = %22.14e\n", st->fw);
        if (st->vset != 0) {
            trace.put("alfav = %22.14e\n", st->xv + *alfbst);
            trace.put("st->fv = %22.14e\n", st->fv);
        }
    }

    const bool converged = conv1 || conv2 || conv3;
    *done = FALSE;
    if (st->nfeval >= 15) {
        *done = TRUE;
    } else if (*alfbst + st->b <= alfmin) {
        *done = TRUE;
    } else if (converged) {
        if (st->moved != 0) {
            *done = TRUE;
        } else {
            tol = tol / 10.0;
            *tolabs = tol;
            if (std::fabs(st->fw - oldf) <= epsaf || tol <= tolmin) *done = TRUE;
        }
    }

    // The next trial is worked out (and traced) even when the search ends;
    // it is placed only when the search goes on.
    const double xmidpt = 0.5 * (st->a + st->b);
    double s = 0.0, q = 0.0;
    st->gw = (st->fw - *fbest) / st->xw;
    if (st->vset != 0 && st->moved != 0) {
        trace.put("Parabolic fit, 3 points\n");
        const double gv = (st->fv - *fbest) / st->xv;
        s = gv - (st->xv / st->xw) * st->gw;
        q = 2.0 * (gv - st->gw);
    } else {
        trace.put("Parabolic fit, 2 points\n");
        s = st->moved == 0 ? oldg : oldg - 2.0 * st->gw;
        q = 2.0 * (oldg - st->gw);
    }

    double lo = st->a, hi = st->b;
    if (st->braktd == 0) {
        *xtry = -st->factor * st->xw;
        hi = *xtry;
        if (*alfbst + *xtry < alfmax) st->factor = 5.0 * st->factor;
    } else if (st->vset == 0 || st->moved == 0) {
        *xtry = st->extrap != 0 ? -st->xw : st->xw / 10.0;
        trace.put("Exponent reduced, trial point = %22.14e\n", *xtry);
    } else {
        // A geometric step towards an end: away from w when extrapolating,
        // else towards the far side of the middle, or towards an end that
        // has not moved for three calls.
        double e;
        if (st->extrap != 0) {
            e = st->xw < 0.0 ? st->b : st->a;
        } else {
            if (st->nsamea >= 3 || st->nsameb >= 3) {
                st->factor = st->factor / 5.0;
                s = st->factor * s;
            } else {
                st->factor = 1.0;
            }
            e = xmidpt > 0.0 ? st->b : st->a;
            if (st->nsamea >= 3) e = st->a;
            if (st->nsameb >= 3) e = st->b;
        }
        const double dtry = std::fabs(e);
        const double daux = (st->b - st->a) - dtry;
        *xtry = geometric_step(dtry, daux);
        if (e < 0.0) *xtry = -*xtry;
        trace.put("Geo. bisection.\n");
        trace.put("xtry = %22.14e, daux = %22.14e, dtry = %22.14e\n", *xtry, daux, dtry);
        if (st->extrap != 0) {
            if (*xtry > 0.0)
                hi = *xtry;
            else
                lo = *xtry;
        }
    }
    accept_fit(s, q, lo, hi, tol, trace, st, xtry);

    if (*done != 0) {
        if (st->moved != 0) {
            if (converged)
                *status = *alfa == alfmax ? 2 : 1;
            else
                *status = *alfbst + st->b < alfmin ? 5 : 3;
        } else {
            *status = unmoved_status(oldg, alfmax, tolmin, *alfbst + st->b < alfmin, st);
        }
        trace.separator();
        return;
    }
    place_trial(true, alfmax, tol, xtry, alfa, *alfbst, st);
    trace.separator();
}
