// The anti-cycling procedure of the active-set solvers: the working
// feasibility tolerances start at half the base tolerances, grow a little
// with every iteration (the solver adds tol_step times the base) and are
// set back at the end of each cycle and at an apparent optimum.
#include <cmath>

#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/x02.h"

extern "C" ZOR_API void e04mfr(const char *job, Integer n, Integer nclin, Integer *nmoved,
                               Integer iter, Integer numinf, const Integer state[],
                               const double bl[], const double bu[], double featol[],
                               const double featol_base[], const double x[], Zor_AntiCycling *ac) {
    *nmoved = 0;
    const Integer nctotl = n + nclin;
    const char letter = job[0];
    if (letter == 'I' || letter == 'i') {
        ac->zero_steps = 0;
        ac->last_reset = 0;
        ac->opt_resets[0] = 0;
        ac->opt_resets[1] = 0;
        ac->tol_start = 0.5;
        ac->tol_step = ac->reset_freq < 9999999 ? (0.99 - 0.5) / ac->reset_freq : 0.0;
        for (Integer j = 0; j < nctotl; ++j) featol[j] = 0.5 * featol_base[j];
        return;
    }
    if (letter == 'O' || letter == 'o') {
        const int k = numinf > 0 ? 0 : 1;
        if (ac->last_reset == iter || ac->opt_resets[k] >= 2) return;
        ++ac->opt_resets[k];
    }
    for (Integer j = 0; j < nctotl; ++j) featol[j] = ac->tol_start * featol_base[j];
    ac->last_reset = iter;
    const double tolz = std::pow(x02ajc(), 0.6);
    for (Integer j = 1; j <= n; ++j) {
        const Integer is = state[j - 1];
        if (is < 1 || is > 3) continue;
        const double b = is == 1 ? bl[j - 1] : bu[j - 1];
        if (std::fabs(x[j - 1] - b) > tolz) ++*nmoved;
    }
}
