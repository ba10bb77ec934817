// The crash of the active-set solvers: the first working set, chosen from
// the caller's statuses (warm start) or from the bounds and constraints
// that x nearly satisfies (cold start).
#include <cmath>
#include <cstddef>

#include "frame/matrix.h"
#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"

namespace {

using zor::optim::set_traced;
using zor::optim::trace;

}  // namespace

extern "C" ZOR_API void e04mft(Integer start, Zor_Boolean vertex, Integer nclin, Integer nctotl,
                               Integer *nactiv, Integer *nartif, Integer *nfree, Integer n,
                               Integer lda, Integer state[], Integer kactiv[], Integer kx[],
                               double bigbnd, double crash_tol, const double a[], double ax[],
                               const double bl[], const double bu[], const double featol[],
                               double x[], double xcopy[], double colsum[], const debug_ctl *dbg) {
    const auto A = zor::Matrix<const double>::from_one(a, lda);
    if (set_traced(dbg, 1)) {
        trace("\n e04mft:\n");
        trace("start = ");
        trace(start == Zor_Cold ? "Cold" : (start == Zor_Warm ? "Warm" : (start == Zor_Hot ? "Hot" : "Illegal value")));
        trace("  nclin = %1ld nctotl = %1ld\n", nclin, nctotl);
    }
    // x onto the bounds it violates by more than the tolerance.
    for (Integer j = 1; j <= n; ++j) {
        const double b1 = bl[j - 1], b2 = bu[j - 1];
        if (b1 > -bigbnd && x[j - 1] < b1 - featol[j - 1]) x[j - 1] = b1;
        if (b2 < bigbnd && x[j - 1] > b2 + featol[j - 1]) x[j - 1] = b2;
    }
    for (Integer j = 0; j < n; ++j) xcopy[j] = x[j];
    if (set_traced(dbg, 2)) e04mfn("e04mft", "variables before crash", xcopy, n);

    *nfree = n;
    *nactiv = 0;
    *nartif = 0;
    const bool cold = start == Zor_Cold;
    if (cold) {
        for (Integer j = 0; j < nctotl; ++j) state[j] = bl[j] == bu[j] ? 3 : 0;
    } else {
        for (Integer j = 0; j < nctotl; ++j) {
            if (state[j] < 0 || state[j] > 3) state[j] = 0;
            // A status that does not fit these bounds (an equality whose
            // bounds now differ, or a bound that is infinite: a previous
            // run on other bounds) names the bound x would be put on; that
            // bound as an ordinary one, which the iteration may release,
            // or none when it is infinite. An equality held as status 3
            // could never leave the working set.
            const Integer is = state[j];
            if (is == 0 || (is == 3 && bl[j] == bu[j] && bl[j] > -bigbnd && bu[j] < bigbnd)) continue;
            // The bound each status puts x on: bl for 1, bu for 2, and for
            // 3 bu on a variable, bl on a general constraint.
            const bool lower = is == 1 || (is == 3 && j >= n);
            const bool finite = lower ? bl[j] > -bigbnd : bu[j] < bigbnd;
            state[j] = finite ? (lower ? 1 : 2) : 0;
        }
    }

    // The constraints given a positive status, while the working set has room.
    for (Integer j = 1; j <= nctotl; ++j) {
        if (*nactiv == *nfree) state[j - 1] = 0;
        const Integer is = state[j - 1];
        if (is <= 0) continue;
        if (j <= n) {
            --*nfree;
            x[j - 1] = is == 1 ? bl[j - 1] : bu[j - 1];
        } else {
            kactiv[*nactiv] = j - n;
            ++*nactiv;
        }
    }

    if (cold) {
        // Bounds that x nearly meets, from the last variable down; the upper
        // bound wins when both are near.
        for (Integer j = n; j >= 1 && *nactiv < *nfree; --j) {
            if (state[j - 1] != 0) continue;
            const double b1 = bl[j - 1], b2 = bu[j - 1];
            Integer is = 0;
            if (b1 > -bigbnd && x[j - 1] - b1 <= (1.0 + std::fabs(b1)) * crash_tol) is = 1;
            if (b2 < bigbnd && b2 - x[j - 1] <= (1.0 + std::fabs(b2)) * crash_tol) is = 2;
            if (is == 0) continue;
            state[j - 1] = is;
            x[j - 1] = is == 1 ? b1 : b2;
            --*nfree;
        }
        // General constraints that x nearly meets, the closest first, one
        // per pass.
        if (nclin > 0 && *nactiv < *nfree) {
            for (Integer i = 1; i <= nclin; ++i)
                if (state[n + i - 1] <= 0) ax[i - 1] = f06eac(n, A.row(i), 1, x, 1);
            bool added = true;
            while (added && *nactiv < *nfree) {
                added = false;
                Integer imin = 0, ismin = 0;
                double resmin = crash_tol;
                for (Integer i = 1; i <= nclin; ++i) {
                    const Integer j = n + i;
                    if (state[j - 1] != 0) continue;
                    const double b1 = bl[j - 1], b2 = bu[j - 1];
                    const double resl = b1 > -bigbnd ? std::fabs(ax[i - 1] - b1) / (1.0 + std::fabs(b1))
                                                     : 2.0 * crash_tol;
                    const double resu = b2 < bigbnd ? std::fabs(ax[i - 1] - b2) / (1.0 + std::fabs(b2))
                                                    : 2.0 * crash_tol;
                    const double res = resl < resu ? resl : resu;
                    if (res < resmin) {
                        resmin = res;
                        imin = i;
                        ismin = resu < resl ? 2 : 1;
                    }
                }
                if (imin > 0) {
                    added = true;
                    kactiv[*nactiv] = imin;
                    ++*nactiv;
                    state[n + imin - 1] = ismin;
                }
            }
        }
    }

    // Temporary bounds on the free variables least involved in the chosen
    // general constraints, until the null space is empty.
    if (vertex != FALSE && *nactiv < *nfree) {
        for (Integer j = 1; j <= n; ++j) {
            if (state[j - 1] != 0) continue;
            double sum = 0.0;
            for (Integer i = 1; i <= nclin; ++i)
                if (state[n + i - 1] > 0) sum += std::fabs(A(i, j));
            colsum[j - 1] = sum;
        }
        while (*nactiv < *nfree) {
            Integer jmin = 0;
            double cmin = 0.0;
            for (Integer j = 1; j <= n; ++j) {
                if (state[j - 1] != 0) continue;
                if (jmin == 0 || colsum[j - 1] < cmin) {
                    jmin = j;
                    cmin = colsum[j - 1];
                }
            }
            if (jmin == 0) break;
            state[jmin - 1] = 4;
            ++*nartif;
            --*nfree;
        }
    }

    // kx: the free variables in increasing order, then the fixed ones.
    Integer k = 0;
    for (Integer j = 1; j <= n; ++j)
        if (state[j - 1] <= 0) kx[k++] = j;
    for (Integer j = 1; j <= n; ++j)
        if (state[j - 1] > 0) kx[k++] = j;

    if (set_traced(dbg, 1)) {
        trace("\n e04mft:\n   Working set selected ...\n");
        trace("nfixed = %1ld  *nactiv = %1ld *nartif = %1ld\n", n - *nfree, *nactiv, *nartif);
    }
    if (set_traced(dbg, 2)) e04mfn("e04mft", "variables after  crash", x, n);
}
