// Safeguarded minimisation of f along a direction, one step per call by
// reverse communication: e04abz with function values and parabolas, e04bbz
// with values and slopes and cubics. Used by the line searches of the
// least-squares and bound minimisers.
//
// A search phase keeps a bracket [a, b] around the best step (relative to
// it: every relative quantity shifts by -xtry when the best point moves),
// tries an interpolated step when it lies strictly inside the safeguard's
// limits and is shorter than half the step before last, else a safeguarded
// one (bisection, extrapolation by 4, a geometric step). A final phase then
// checks the sufficient decrease of the best step and shrinks it by 0.5,
// 0.25, 0.0625, ... (each factor the square of the one before) down to
// tolabs until the decrease holds. Comparisons and the order of cases are
// part of the definitions and are written as the rules read.
#include <cmath>

#include "zorvane/e04.h"

namespace {

// The geometric step towards the end sb, ratio being -(the other distance)/sb.
double geometric_step(double sb, double ratio) {
    if (ratio >= 1.0) return 5.0 * sb * (0.1 + 1.0 / ratio) / 11.0;
    return 0.5 * sb * std::sqrt(ratio);
}

// Turns the fit into the form p/q with q >= 0, keeps the step before last in
// r for the length test, and makes this call's step the next one's previous
// step (an extrapolation that stopped at its limit does not count).
void orient_fit(double *p, double *q, double *r, double *prevstep, double step, double hilim, double bracket) {
    if (*q > 0.0)
        *p = -*p;
    else
        *q = -*q;
    *r = *prevstep;
    if (!(step == hilim && bracket <= 0.0)) *prevstep = step;
}

// Takes the interpolated step p/q when it lies strictly inside (lo, hilim)
// and is shorter than half the step before last (r); a step that lands
// within tol of an end becomes tol towards the middle's side. Returns
// whether it was taken.
bool take_fit(double p, double q, double r, double lo, double hilim, double a, double b, double xm, double tol,
              double *step) {
    if (!(std::fabs(p) < std::fabs(r * q / 2.0) && lo * q < p && p < hilim * q)) return false;
    *step = p / q;
    if ((*step - a) / 2.0 < tol || (b - *step) / 2.0 < tol) *step = xm <= 0.0 ? -tol : tol;
    return true;
}

// Lowers the limits to the safeguarded step: it becomes the lower limit
// when it points back, the upper one otherwise.
void limit_to(double step, double *lo, double *hilim) {
    if (step <= 0.0)
        *lo = step;
    else
        *hilim = step;
}

}  // namespace

extern "C" ZOR_API void e04abz(double tolrel, double tolabs, double eta, double alfmin, double alfmax, double *xtry,
                               double *ftry, double oldg, double *alfbst, double *fbest, double *xw, double *fw,
                               double *xv, double *fv, double *a, double *fa, double *b, double *oldf, double *hilim,
                               double *room, double *prevstep, double *step, double *bracket, double *factor,
                               double *sdslope, double *etaslope, double *tol, Integer *state, Integer *code) {
    const Integer entry = *state;
    bool place = false;

    if (entry == 4 || entry == 5) {
        // The final phase: a check at the largest step (entry 5), then the
        // decrease check below.
    } else if (entry == 2 || entry == 3) {
        // Digest the value at the trial.
        if (*ftry <= *fbest) {
            if (*xtry < 0.0) {
                *b = 0.0;
                *bracket = 1.0;
            } else {
                *a = 0.0;
                *fa = *fbest;
                if (*xv == *xw && *ftry == *fbest) *bracket = 1.0;
            }
            *xv = *xw;
            *fv = *fw;
            *fw = *fbest;
            *fbest = *ftry;
            *alfbst = *alfbst + *xtry;
            *a = *a - *xtry;
            *b = *b - *xtry;
            *xv = *xv - *xtry;
            *xw = -*xtry;
            *room = *room - *xtry;
            *tol = std::fabs(*alfbst) * tolrel + tolabs;
        } else {
            if (*xtry < 0.0) {
                *a = *xtry;
                *fa = *ftry;
            } else {
                *b = *xtry;
                *bracket = 1.0;
            }
            if (*ftry <= *fw || *xw == 0.0) {
                *xv = *xw;
                *fv = *fw;
                *xw = *xtry;
                *fw = *ftry;
            } else {
                *xv = *xtry;
                *fv = *ftry;
            }
        }

        const double xm = (*a + *b) / 2.0;
        const bool small = std::fabs(xm) / 2.0 <= *tol - (*b - *a) / 4.0;
        const bool below = *alfbst + *b <= alfmin;
        const bool accurate = *fa - *fbest <= *etaslope * std::fabs(*a) && *fbest < *oldf &&
                              (std::fabs(*alfbst - alfmax) > *tol || *bracket < 0.0);
        if (small || below || accurate) {
            // End of the search phase: the final phase starts at once.
            *step = *bracket;
            *bracket = *alfbst;
            *factor = 0.5;
            *ftry = *fbest;
            if (*alfbst == 0.0) *alfbst = tolabs;
        } else {
            // The parabola: on the first step through best, w and the slope
            // at the start, later through best, w and v.
            double p = 0.0, q = 0.0, r = 0.0;
            if (std::fabs(*prevstep) > *tol) {
                if (entry == 2) {
                    q = 2.0 * ((*fw - *fbest) - *xw * oldg);
                    if (*alfbst == 0.0)
                        p = *xw * *xw * oldg;
                    else
                        p = *xw * (2.0 * (*fbest - *fw) + *xw * oldg);
                } else {
                    const double r1 = (*fv - *fbest) * *xw;
                    const double r2 = (*fw - *fbest) * *xv;
                    p = *xw * r1 - *xv * r2;
                    q = 2.0 * (r2 - r1);
                }
                orient_fit(&p, &q, &r, prevstep, *step, *hilim, *bracket);
            }

            // The safeguarded step: bisection while nothing has improved,
            // extrapolation while the bracket is open, a geometric step
            // inside it.
            double lo = *a;
            *hilim = *b;
            if (*a == *alfbst) {
                *step = xm;
            } else {
                if (*bracket <= 0.0) {
                    *step = -4.0 * *a;
                    if (*step >= *room) *step = *room;
                } else {
                    double sa = *a, sb = *b;
                    if (std::fabs(*b) <= *tol || (*xw > 0.0 && std::fabs(*a) > *tol)) {
                        sa = *b;
                        sb = *a;
                    }
                    *step = geometric_step(sb, -sa / sb);
                }
                const bool opposite = (*xw < 0.0 && *xv > 0.0) || (*xw > 0.0 && *xv < 0.0);
                if (!opposite) limit_to(*step, &lo, hilim);
            }
            if (!take_fit(p, q, r, lo, *hilim, *a, *b, xm, *tol, step)) *prevstep = xm > 0.0 ? *b : *a;
            *state = 3;
            place = true;
        }
    } else {
        // First call.
        *code = 2;
        *tol = tolabs;
        if (!(*xtry > 0.0 && alfmax / 2.0 > tolabs && oldg <= 0.0)) return;
        *code = 1;
        *alfbst = 0.0;
        *xw = 0.0;
        *a = 0.0;
        *xv = 0.0;
        *oldf = *ftry;
        *fbest = *ftry;
        *fw = *ftry;
        *fv = *ftry;
        *fa = *ftry;
        *step = *xtry;
        *bracket = -1.0;
        *room = alfmax;
        *b = std::fabs(*room) * tolrel + *room + tolabs;
        *hilim = *b;
        *prevstep = 2.0 * *b;
        *sdslope = -0.0001 * oldg;
        *etaslope = -eta * oldg;
        *state = 2;
        place = true;
    }

    if (place) {
        if (*step >= *room) {
            *step = *room;
            *room = (*room - *tol) / (1.0 + tolrel);
        }
        *xtry = *step;
        if (std::fabs(*step) < *tol) *xtry = *step <= 0.0 ? -*tol : *tol;
        *code = 1;
        return;
    }

    // Final phase. Near the largest step in a closed bracket the best step
    // is evaluated once more (at exactly alfmax when the room is used up and
    // the other points lie below) before the decrease check.
    if (entry != 4) {
        if (std::fabs(*alfbst - alfmax) < *tol && *alfbst != tolabs) {
            if (*room < 0.0 && *xw < 0.0 && *xv < 0.0) *alfbst = alfmax;
            if (*step >= 0.0) {
                *xtry = 0.0;
                *state = 4;
                *code = 1;
                return;
            }
        }
    }
    if (*alfbst + *b <= alfmin) {
        *code = 4;
    } else if (*oldf - *ftry > *sdslope * *alfbst) {
        *fbest = *ftry;
        *code = 0;
    } else if (*alfbst == tolabs) {
        *code = 3;
    } else {
        *alfbst = *factor * *bracket;
        *factor = *factor * *factor;
        if (*alfbst < tolabs) *alfbst = tolabs;
        *xtry = 0.0;
        *state = 5;
        *code = 1;
    }
}

extern "C" ZOR_API void e04bbz(double tolrel, double tolabs, double eta, double alfmax, double *xtry, double *ftry,
                               double *gtry, double *alfbst, double *fbest, double *gbest, double *xw, double *fw,
                               double *gw, double *a, double *b, double *oldf, double *hilim, double *room,
                               double *prevstep, double *step, double *bracket, double *factor, double *sdslope,
                               double *etaslope, double *tol, Integer *state, Integer *code) {
    const Integer entry = *state;
    bool place = false;

    if (entry == 3 || entry == 4) {
        // The final phase: a check at the largest step (entry 4), then the
        // decrease check below.
    } else if (entry == 2) {
        // Digest the value and slope at the trial; an improving trial is
        // itself an end of the bracket, on the side its slope points to.
        if (*ftry <= *fbest) {
            *fw = *fbest;
            *fbest = *ftry;
            *gw = *gbest;
            *gbest = *gtry;
            *alfbst = *alfbst + *xtry;
            *a = *a - *xtry;
            *b = *b - *xtry;
            *xw = -*xtry;
            *room = *room - *xtry;
            *tol = std::fabs(*alfbst) * tolrel + tolabs;
            if (*gtry > 0.0) {
                *b = 0.0;
                *bracket = 1.0;
            } else {
                *a = 0.0;
            }
        } else {
            if (*xtry >= 0.0) {
                *b = *xtry;
                *bracket = 1.0;
            } else {
                *a = *xtry;
            }
            *xw = *xtry;
            *fw = *ftry;
            *gw = *gtry;
        }

        const double xm = (*a + *b) / 2.0;
        const bool small = std::fabs(xm) / 2.0 <= *tol - (*b - *a) / 4.0;
        const bool accurate = std::fabs(*gbest) <= *etaslope && *fbest < *oldf &&
                              (std::fabs(*alfbst - alfmax) > *tol || *bracket < 0.0);
        if (small || accurate) {
            *step = *bracket;
            *bracket = *alfbst;
            *factor = 0.5;
            *ftry = *fbest;
            *gtry = *gbest;
            if (*alfbst == 0.0) *alfbst = tolabs;
        } else {
            // The cubic through the best point and w, both with slopes.
            double p = 0.0, q = 0.0, r = 0.0;
            if (std::fabs(*prevstep) > *tol) {
                const double z = 3.0 * (*fbest - *fw) / *xw + *gw + *gbest;
                double sc = std::fabs(z);
                if (std::fabs(*gw) > sc) sc = std::fabs(*gw);
                if (std::fabs(*gbest) > sc) sc = std::fabs(*gbest);
                double disc = 0.0;
                if (sc != 0.0) disc = (z / sc) * (z / sc) - (*gbest / sc) * (*gw / sc);
                if (!(disc < 0.0)) {
                    double w = sc * std::sqrt(disc);
                    if (*xw < 0.0) w = -w;
                    p = (*gbest - z - w) * *xw;
                    q = (*gw - *gbest) + 2.0 * w;
                    orient_fit(&p, &q, &r, prevstep, *step, *hilim, *bracket);
                }
            }

            // The safeguarded step: bisection, unless the bracket is open
            // (extrapolate) or the best point is an end with w outside the
            // bracket (a geometric step towards the other end).
            double lo = *a;
            *hilim = *b;
            *step = xm;
            if (*bracket <= 0.0) {
                *step = -4.0 * *xw;
                if (*step > *room) *step = *room;
                limit_to(*step, &lo, hilim);
            } else if ((*a == 0.0 && *xw < 0.0) || (*b == 0.0 && *xw > 0.0)) {
                const double sb = *a == 0.0 ? *b : *a;
                *step = geometric_step(sb, -*xw / sb);
                limit_to(*step, &lo, hilim);
            }
            if (!take_fit(p, q, r, lo, *hilim, *a, *b, xm, *tol, step)) *prevstep = *b - *a;
            place = true;
        }
    } else {
        // First call.
        *code = 2;
        *tol = tolabs;
        if (!(*xtry > 0.0 && alfmax / 2.0 > tolabs && *gtry <= 0.0)) return;
        *code = 1;
        *alfbst = 0.0;
        *xw = 0.0;
        *a = 0.0;
        *oldf = *ftry;
        *fbest = *ftry;
        *fw = *ftry;
        *gbest = *gtry;
        *gw = *gtry;
        *step = *xtry;
        *bracket = -1.0;
        *room = alfmax;
        *b = std::fabs(*room) * tolrel + *room + tolabs;
        *hilim = *b;
        *prevstep = *b;
        *sdslope = -0.0001 * *gtry;
        *etaslope = -eta * *gtry;
        *state = 2;
        place = true;
    }

    if (place) {
        if (*step >= *room) {
            *step = *room;
            *room = *room - (std::fabs(alfmax) * tolrel + tolabs) / (1.0 + tolrel);
        }
        *xtry = *step;
        if (std::fabs(*step) < *tol) *xtry = *step < 0.0 ? -*tol : *tol;
        *code = 1;
        return;
    }

    if (entry != 3) {
        if (std::fabs(*alfbst - alfmax) < *tol && *alfbst != tolabs) {
            if (*room < 0.0 && *gbest < 0.0) *alfbst = alfmax;
            if (*step >= 0.0) {
                *xtry = 0.0;
                *state = 3;
                *code = 1;
                return;
            }
        }
    }
    if (*oldf - *ftry > *sdslope * *alfbst) {
        *fbest = *ftry;
        *gbest = *gtry;
        *code = 0;
    } else if (*alfbst == tolabs) {
        *code = 3;
    } else {
        *alfbst = *factor * *bracket;
        *factor = *factor * *factor;
        if (*alfbst < tolabs) *alfbst = tolabs;
        *xtry = 0.0;
        *state = 4;
        *code = 1;
    }
}
