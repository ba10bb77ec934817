// The printed report of the minimisers under simple bounds: one line per
// iteration, and for the fullest level and the final solution a table of
// x, g and the state of each variable.
#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"

extern "C" ZOR_API void e04jbh(Integer n, const double x[], double f, const double g[], double gnorm,
                               double cond, double step, double xdiff, Zor_E04_Options options,
                               Zor_PrintFile *pf, Zor_Comm *comm) {
    if (options.print_fun != nullptr) {
        Zor_MonitorState st;
        e04paz(&st);
        st.n = n;
        st.x = const_cast<double *>(x);
        st.f = f;
        st.g = const_cast<double *>(g);
        st.gpj_norm = gnorm;
        st.cond = cond;
        st.step = step;
        st.xk_norm = xdiff;
        st.state = options.state;
        st.iter = options.iter;
        st.nf = options.nf;
        st.local_search = options.local_search;
        options.print_fun(&st, comm);
        return;
    }
    namespace optim = zor::optim;
    Zor_PrintFile &out = *pf;
    const double xnorm = f06ejc(n, x, 1);
    const Zor_PrintLevel level = options.print_level;
    if (level == Zor_Soln && !comm->sol_prt) return;
    // The copy's local_search field says here that a local search was made.
    if (options.local_search && level != Zor_Soln) optim::print_message(out, zor::ZM_LOCAL_SEARCH_DONE);
    if (comm->sol_prt) optim::print_message(out, zor::ZM_SOLN_RES);
    const Integer iter = options.iter, nf = options.nf;
    if (iter == 0) {
        optim::print_message(out, zor::ZM_OPT_RES, options.routine_name);
        optim::print_message(out, zor::ZM_ITER_RES);
        optim::print_message(out, zor::ZM_ITER_HEADINGS_QN_1);
        optim::print_message(out, zor::ZM_INIT_ITER_VALS_QN_1, iter, nf, f, gnorm, xnorm, cond);
    } else {
        if (level == Zor_Soln_Iter_Full || level == Zor_Soln) optim::print_message(out, zor::ZM_ITER_HEADINGS_QN_1);
        optim::print_message(out, zor::ZM_ITER_VALS_QN_1, iter, nf, f, gnorm, xnorm, xdiff, step, cond);
    }
    if (level != Zor_Soln_Iter_Full && !comm->sol_prt) return;
    optim::print_message(out, zor::ZM_ITER_HEADINGS_QN_2);
    for (Integer i = 0; i < n; ++i) {
        optim::print_message(out, zor::ZM_ITER_VALS_QN_2, static_cast<Integer>(i + 1), x[i], g[i]);
        const Integer s = options.state[i];
        zor::E04PrintMessage text = zor::ZM_END_LINE;  // a tag never stands in a report: end the line
        if (s >= 1) text = zor::ZM_FREE;
        else if (s == -1) text = zor::ZM_UPPER;
        else if (s == -2) text = zor::ZM_LOWER;
        else if (s == -3) text = zor::ZM_CONST;
        optim::print_message(out, text);
    }
}
