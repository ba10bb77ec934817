// The printed report of the least-squares minimisers: one line per line
// search, the full table of x, g and the singular values for the fullest
// level, and the final solution with the residuals.
#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"

// F is recomputed from fvec, so the value reported always matches the residuals passed in. options
// comes by value, and its grade, iter and nf must be set by the caller beforehand, as must the
// print flags in comm.
extern "C" ZOR_API void e04fch(Integer m, Integer n, const double x[], const double fvec[],
                               const double fjac[], Integer tdj, const double g[], double step,
                               double dxnorm, Zor_E04_Options options, Zor_PrintFile *printfile,
                               Zor_Comm *comm) {
    const double f = f06eac(m, fvec, 1, fvec, 1);
    // A caller's print_fun replaces all the printing below, whatever the print_level.
    if (options.print_fun != nullptr) {
        Zor_MonitorState st;
        e04paz(&st);
        st.m = m;
        st.n = n;
        // The record points at the live arrays of the iteration, so anything print_fun writes
        // through it changes the run.
        st.x = const_cast<double *>(x);
        st.f = f;
        st.fvec = const_cast<double *>(fvec);
        st.g = const_cast<double *>(g);
        st.fjac = const_cast<double *>(fjac);
        st.tdfjac = tdj;
        st.step = step;
        st.xk_norm = dxnorm;
        st.s = options.s;
        st.grade = options.grade;
        st.iter = options.iter;
        st.nf = options.nf;
        options.print_fun(&st, comm);
        return;
    }
    namespace optim = zor::optim;
    Zor_PrintFile &out = *printfile;
    const double gnorm = f06ejc(n, g, 1);
    const double xnorm = f06ejc(n, x, 1);
    const Integer iter = options.iter, nf = options.nf;
    // These lines are chosen by print_level, not by it_prt; at Zor_Soln both blocks are skipped
    // and only the solution is printed.
    if (options.print_level == Zor_Iter || options.print_level == Zor_Soln_Iter) {
        // Title and headings appear once, because e04gdq raises iter after failed searches too. No
        // search has been made at iter 0, so step and dxnorm are left out.
        if (iter == 0) {
            optim::print_message(out, zor::ZM_OPT_RES, options.routine_name);
            optim::print_message(out, zor::ZM_ITER_RES);
            optim::print_message(out, zor::ZM_ITER_HEADINGS);
            optim::print_message(out, zor::ZM_INIT_ITER_VALS, Integer{0}, nf, f, gnorm, xnorm);
        } else {
            optim::print_message(out, zor::ZM_ITER_VALS, iter, nf, f, gnorm, xnorm, dxnorm, step);
        }
    }
    if (options.print_level == Zor_Soln_Iter_Full) {
        if (iter == 0) {
            optim::print_message(out, zor::ZM_OPT_RES, options.routine_name);
            optim::print_message(out, zor::ZM_ITER_RES);
            optim::print_message(out, zor::ZM_ITER_HEADINGS_LSQ_1);
            optim::print_message(out, zor::ZM_INIT_ITER_VALS_LSQ_1, Integer{0}, nf, f, gnorm,
                                 xnorm, options.grade);
        } else {
            // The headings are repeated at each iteration because the table of x, g and s
            // separates one summary line from the next.
            optim::print_message(out, zor::ZM_ITER_HEADINGS_LSQ_1);
            optim::print_message(out, zor::ZM_ITER_VALS_LSQ_1, iter, nf, f, gnorm, xnorm, dxnorm,
                                 step, options.grade);
        }
        optim::print_message(out, zor::ZM_ITER_HEADINGS_LSQ_2);
        for (Integer i = 0; i < n; ++i)
            optim::print_message(out, zor::ZM_ITER_VALS_LSQ_2, x[i], g[i], options.s[i]);
    }
    // e04gdq clears sol_prt before its reports, which keeps the solution for the final call from
    // lsq_iterate.
    if (comm->sol_prt) {
        optim::print_message(out, zor::ZM_SOLN_RES);
        optim::print_message(out, zor::ZM_SOLN_HEADINGS_LSQ);
        for (Integer i = 0; i < n; ++i)
            optim::print_message(out, zor::ZM_SSQ_SOLN_VALS, x[i], g[i], fvec[i]);
        // m is at least n, so the first n residuals share rows with x and g and the rest stand
        // alone: m = 5 and n = 2 give two full rows, then three single values.
        for (Integer i = n; i < m; ++i) optim::print_message(out, zor::ZM_1_D_VAL, fvec[i]);
        optim::print_message(out, zor::ZM_SSQ_VALUE, f);
    }
}
