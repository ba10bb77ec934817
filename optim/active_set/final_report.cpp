// The end of a linear or quadratic programming run: the multipliers in the
// caller's lambda, and the final table with its summary, printed or handed
// to the caller's print function.
#include <cmath>
#include <cstring>

#include "frame/print_messages.h"
#include "frame/report.h"
#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/x04.h"

namespace {

using zor::E04PrintMessage;

// Ends a solver run in two stages: the compact multipliers of the working set are spread into a
// full-length lambda, then the result is reported. lambda is filled first because both the printed
// table and the caller's function read it. A null options->print_fun sends the table and its
// summary to printfile; otherwise one monitoring record that points at the same arrays is handed
// over. Print levels without a final solution skip the report, yet lambda is still set.
template <class... A>
void print(Zor_PrintFile *file, E04PrintMessage msg, A... args) noexcept {
    zor::optim::print_report(file, msg, args...);
}

// The two characters that show status c: positions 2(c+2) and 2(c+2)+1
// (from 0) of the status text after its name.
const char *status_tag(Integer c) noexcept {
    // Status -2 reads offset 0 and status 4 offset 12. The result points into the message text, so
    // it is not cut off after two characters.
    if (c < -2 || c > 4) return "  ";
    const char *text = std::strchr(zor::e04_print_messages[zor::ZM_FINAL_STATUS], ':') + 2;
    return text + 2 * (c + 2);
}

}  // namespace

extern "C" ZOR_API void e04mfk(Integer outcome, const char *prob, double objf, Integer numinf,
                               Integer nfree, Integer n, Integer nclin, Integer nctotl,
                               double bigbnd, Integer nactiv, const Integer state[],
                               const Integer kactiv[], const Integer kx[], const double ax[],
                               const double bl[], const double bu[], double lambda[],
                               const double mult[], const double x[],
                               const Zor_E04_Options *options, Zor_PrintFile *printfile,
                               Zor_Comm *comm) {
    for (Integer j = 0; j < nctotl; ++j) lambda[j] = 0.0;
    // mult holds the general constraints in reverse working-set order: with nactiv = 3, kactiv[0]
    // takes mult[2]. Constraints outside the working set keep the zero set above.
    for (Integer k = 1; k <= nactiv; ++k) lambda[n + kactiv[k - 1] - 1] = mult[nactiv - k];
    const Integer nz = nfree - nactiv;
    // The index nz + k - 1 starts at nfree, the first fixed variable in kx. With n = 5, nfree = 3
    // and nactiv = 2, kx[3] and kx[4] take mult[2] and mult[3].
    for (Integer k = nactiv + 1; k <= nactiv + n - nfree; ++k) lambda[kx[nz + k - 1] - 1] = mult[k - 1];

    if (comm != nullptr) comm->sol_prt = TRUE;
    const Zor_PrintLevel level = options->print_level;
    if (level != Zor_NoPrint && level != Zor_Iter && level != Zor_Iter_Long) {
        if (options->print_fun == nullptr) {
            print(printfile, zor::ZM_SOLN_RES);
            print(printfile, zor::ZM_QP_VAR_HEAD);
            for (Integer j = 1; j <= nctotl; ++j) {
                if (j == n + 1) print(printfile, zor::ZM_QP_LCON_HEAD);
                const bool variable = j <= n;
                print(printfile, variable ? zor::ZM_QP_V : zor::ZM_QP_L);
                const Integer index = variable ? j : j - n;
                const double value = variable ? x[j - 1] : ax[j - n - 1];
                const double b1 = bl[j - 1], b2 = bu[j - 1];
                const double r1 = value - b1, r2 = b2 - value;
                // The residual is the signed distance to the nearer bound, negative when that
                // bound is violated; a tie takes the lower one. A value of 3 between 1 and 10
                // gives 2, and 0.5 gives -0.5.
                const double res = std::fabs(r2) < std::fabs(r1) ? r2 : r1;
                const char *tag = status_tag(state[j - 1]);
                const bool low = b1 > -bigbnd, up = b2 < bigbnd;
                if (!low && !up)
                    print(printfile, zor::ZM_NO_BOUND, index, tag, value, lambda[j - 1], res);
                else if (!low)
                    print(printfile, zor::ZM_UP_BOUND, index, tag, value, b2, lambda[j - 1], res);
                else if (!up)
                    print(printfile, zor::ZM_LOW_BOUND, index, tag, value, b1, lambda[j - 1], res);
                else
                    print(printfile, zor::ZM_BOTH_BOUND, index, tag, value, b1, b2, lambda[j - 1], res);
            }
            print(printfile, zor::ZM_EXIT_ITER, options->iter);
            if (outcome >= 0 && outcome <= 6) {
                if (outcome == 0) print(printfile, zor::ZM_FEASIBLE);
                if (outcome == 1) print(printfile, zor::ZM_OPT_SOLN, prob);
                if (numinf == 0 && options->prob != Zor_FP)
                    print(printfile, zor::ZM_FINAL_OBJ, prob, objf);
                // With infeasibilities left, objf is printed as their sum, not as an objective.
                if (numinf > 0)
                    print(printfile, outcome == 5 ? zor::ZM_MIN_SUMINF : zor::ZM_FINAL_SUMINF, objf);
            }
        } else {
            Zor_MonitorState st;
            e04paz(&st);
            st.n = n;
            // The record holds pointers, not copies, and the casts drop const only to fit its
            // fields.
            st.x = const_cast<double *>(x);
            st.f = objf;
            st.state = const_cast<Integer *>(state);
            st.iter = options->iter;
            st.nclin = nclin;
            st.nnonlin = 0;
            st.ax = const_cast<double *>(ax);
            st.lambda = lambda;
            st.bl = const_cast<double *>(bl);
            st.bu = const_cast<double *>(bu);
            st.endstate = outcome;
            options->print_fun(&st, comm);
        }
    }
    if (comm != nullptr) comm->sol_prt = FALSE;
}
