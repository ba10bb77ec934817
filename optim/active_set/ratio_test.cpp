// The ratio test of the active-set solvers: the step along a search
// direction to the constraint that blocks it, in two passes, so that among
// the constraints reached nearly together the best-conditioned one joins
// the working set.
#include <cmath>

#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

namespace {

using zor::optim::set_traced;
using zor::optim::trace;

// What the two passes need of constraint j (1-based).
struct Candidate {
    double value = 0.0, ap = 0.0, atp = 0.0;
    bool usable = false;  // a pivot above tolpiv
    bool down = false;    // moving down (ap < 0), not already below its lower bound
    bool up = false;      // moving up (ap > 0), not already above its upper bound
};

Candidate candidate(Integer j, Integer n, Integer is, const double anorm[], const double ad[],
                    const double ax[], const double d[], const double x[], double tolpiv) {
    Candidate c;
    if (j <= n) {
        c.value = x[j - 1];
        c.ap = d[j - 1];
        c.atp = std::fabs(c.ap);
    } else {
        const Integer i = j - n;
        c.value = ax[i - 1];
        c.ap = ad[i - 1];
        c.atp = std::fabs(c.ap) / (1.0 + anorm[i - 1]);
    }
    c.usable = c.atp > tolpiv;
    c.down = c.usable && c.ap < 0.0 && is != -2;
    c.up = c.usable && c.ap > 0.0 && is != -1;
    return c;
}

}  // namespace

extern "C" ZOR_API void e04mfs(Zor_Boolean firstv, Integer n, Integer nclin, const Integer state[],
                               double bigalf, double bigbnd, double pnorm, Zor_Boolean *hitlow,
                               Zor_Boolean *move, Zor_Boolean *onbnd, Zor_Boolean *unbndd,
                               double *alfa, double *alfap, Integer *jadd, const double anorm[],
                               const double ad[], const double ax[], const double bl[],
                               const double bu[], const double featol[],
                               const double featol_base[], const double d[], const double x[],
                               Zor_AntiCycling *ac, const debug_ctl *dbg) {
    const Integer nctotl = n + nclin;
    const double tolpiv = std::pow(x02ajc(), 0.9) * pnorm;
    const bool tables = set_traced(dbg, 3);

    // Pass 1: the largest step that keeps every constraint within its
    // tolerance, and the largest pivot of the violated ones.
    double step1 = bigalf, atpmxi = 0.0;
    // The constraint that set step1 last. Its tolerance can vanish in the
    // rounding of a far point's value (featol below eps |value|), so that
    // step1 |ap| falls an ulp short of its exact distance in pass 2; it is
    // reached within step1 all the same.
    Integer jlimit = 0;
    if (tables) {
        trace("\n e04mfs entered.  Pass 1.\n");
        trace("    j   js       featol         res            ap");
        trace("            alfap          atpmxi\n");
    }
    for (Integer j = 1; j <= nctotl; ++j) {
        const Integer is = state[j - 1];
        if (is > 0) continue;
        const Candidate c = candidate(j, n, is, anorm, ad, ax, d, x, tolpiv);
        double res = c.usable ? 0.0 : -1.0;
        if (c.down && bl[j - 1] > -bigbnd) {
            res = c.value - bl[j - 1] + featol[j - 1];
            if (step1 * std::fabs(c.ap) > res) {
                step1 = res / std::fabs(c.ap);
                jlimit = j;
            }
            if (is == -1) atpmxi = c.atp > atpmxi ? c.atp : atpmxi;
        } else if (c.up && bu[j - 1] < bigbnd) {
            res = bu[j - 1] - c.value + featol[j - 1];
            if (step1 * c.ap > res) {
                step1 = res / c.ap;
                jlimit = j;
            }
            if (is == -2) atpmxi = c.atp > atpmxi ? c.atp : atpmxi;
        }
        if (tables)
            trace("%5ld %4ld %14.5e %14.5e %14.5e %15.7e %15.7e\n", j - 1, is, featol[j - 1], res,
                  c.ap, step1, atpmxi);
    }
    *alfap = step1;

    // Pass 2: the exact steps.
    atpmxi = 0.001 * atpmxi;
    double alfai = firstv != FALSE ? bigalf : 0.0, atpmxf = 0.0;
    Integer jhitf = 0, jhiti = 0;
    double aphitf = 0.0, aphiti = 0.0;
    if (tables) {
        trace("\n                  Pass 2.\n");
        trace("    j   js       featol         res            ap");
        trace("        jhitf     atpmxf     jhiti      alfai\n");
    }
    for (Integer j = 1; j <= nctotl; ++j) {
        const Integer is = state[j - 1];
        if (is > 0) continue;
        const Candidate c = candidate(j, n, is, anorm, ad, ax, d, x, tolpiv);
        const double aap = std::fabs(c.ap);
        double res = c.usable ? 0.0 : -1.0;
        // A constraint the step may reach.
        bool hit = false;
        if (c.down && bl[j - 1] > -bigbnd) {
            res = c.value - bl[j - 1];
            hit = true;
        } else if (c.up && bu[j - 1] < bigbnd) {
            res = bu[j - 1] - c.value;
            hit = true;
        }
        if (hit && c.atp > atpmxf && (step1 * aap >= res || j == jlimit)) {
            atpmxf = c.atp;
            jhitf = j;
            aphitf = c.ap;
        }
        // A violated constraint that becomes satisfied.
        bool sat = false;
        if (c.down && is == -1) {
            res = c.value - bu[j - 1];
            sat = true;
        } else if (c.up && is == -2) {
            res = bl[j - 1] - c.value;
            sat = true;
        }
        if (sat) {
            if (firstv != FALSE) {
                if (alfai * aap >= res) {
                    alfai = res / aap;
                    jhiti = j;
                    aphiti = c.ap;
                }
            } else if (c.atp >= atpmxi && alfai * aap < res) {
                alfai = res / aap;
                jhiti = j;
                aphiti = c.ap;
            }
        }
        if (tables)
            trace("%5ld %4ld %14.5e %14.5e %14.5e %4ld %15.7e %4ld %15.7e\n", j - 1, is,
                  featol[j - 1], res, c.ap, jhitf, atpmxf, jhiti, alfai);
    }

    *jadd = 0;
    *unbndd = FALSE;
    double ap = 0.0;
    if (jhitf > 0) {
        *jadd = jhitf;
        *hitlow = aphitf < 0.0 ? TRUE : FALSE;
        ap = aphitf;
    }
    if (jhiti > 0 && alfai <= step1) {
        *jadd = jhiti;
        *hitlow = aphiti > 0.0 ? TRUE : FALSE;
        ap = aphiti;
    }
    // No constraint blocks the step (a violated one beyond alfap alone
    // names none either).
    if (*jadd == 0) *unbndd = TRUE;
    if (*unbndd == FALSE) {
        const Integer j = *jadd;
        const double bound = *hitlow != FALSE ? bl[j - 1] : bu[j - 1];
        if (std::fabs(bound) >= bigbnd) {
            *unbndd = TRUE;
        } else {
            const double value = j <= n ? x[j - 1] : ax[j - n - 1];
            const double alfmin = ac->tol_step * featol_base[j - 1] / std::fabs(ap);
            const double alfa0 = (bound - value) / ap;
            *alfa = alfmin > alfa0 ? alfmin : alfa0;
            *onbnd = *alfa == alfa0 ? TRUE : FALSE;
            *move = alfmin <= alfa0 ? TRUE : FALSE;
            if (*move == FALSE) ++ac->zero_steps;
        }
    }
    if (*unbndd != FALSE) {
        *alfa = bigalf;
        *move = TRUE;
        *onbnd = FALSE;
        if (set_traced(dbg, 1)) {
            trace("\n e04mfs\n   Unbounded step.\n");
            trace("jhit = %1ld   alfa = %15.4e\n", *jadd, *alfa);
        }
    }
}
