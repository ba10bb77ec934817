// The estimator's printed iteration and final reports, or the caller's print
// function in their place (g13bfx).
#include <cstring>

#include "frame/print_messages.h"
#include "frame/report.h"
#include "zorvane/g13.h"
#include "zorvane/x04.h"

namespace {

// Formats entry msg of the time-series print table, whole, and writes it.
template <class... A>
void print(Zor_PrintFile *file, zor::G13PrintMessage msg, A... args) {
    // Without arguments x04baz gets only the message number and a null text; otherwise the text is
    // formatted here first and handed over with the number.
    if constexpr (sizeof...(A) == 0) {
        zor::check_or_die(zor::g13_print_messages[msg], nullptr, 0);  // no conversion to fill
        x04baz(file, nullptr, msg, nullptr);
    } else {
        char text[zor::kReportBufferSize];
        zor::format_text(text, sizeof text, zor::g13_print_messages[msg], args...);
        x04baz(file, text, msg, nullptr);
    }
}

// The series form and the plain form of each print kind 1 to 8.
constexpr zor::G13PrintMessage kSeriesForm[9] = {
    zor::ZM_CONST_SER, zor::ZM_PHI_SER,      zor::ZM_THETA_SER, zor::ZM_SPHI_SER,  zor::ZM_STHETA_SER,
    zor::ZM_OMEGA_SI_SER, zor::ZM_OMEGA_SER, zor::ZM_DELTA_SER, zor::ZM_CONST_SER};
// Both tables are indexed by kind, in the numbering g13bey and g13ben write: 1 to 4 the ARMA
// groups, 5 to 7 the inputs' parameters, 8 the constant. Entry 0 is filler that iteration_report
// skips, so a new kind needs a row in both tables and a wider range test there.
constexpr zor::G13PrintMessage kPlainForm[9] = {
    zor::ZM_CONST_G13,   zor::ZM_PHI,      zor::ZM_THETA,     zor::ZM_SPHI,     zor::ZM_STHETA,
    zor::ZM_OMEGA_SI,    zor::ZM_OMEGA,    zor::ZM_DELTA_G13, zor::ZM_CONST_G13};

bool prints_iterations(Zor_PrintLevel level) {
    return level == Zor_Iter || level == Zor_Soln_Iter || level == Zor_Soln_Iter_Full;
}

bool prints_solution(Zor_PrintLevel level) {
    return level == Zor_Soln || level == Zor_Soln_Iter || level == Zor_Soln_Iter_Full;
}

void iteration_report(const Zor_G13_MonitorState &st, Zor_PrintLevel level, Zor_PrintFile *file) {
    print(file, zor::ZM_ITC_S_D, st.iter, st.rss, st.objf);
    if (level != Zor_Soln_Iter_Full) return;
    for (Integer i = 0; i < st.npara; ++i) {
        // This test must come before kind[i] and series[i] are read, as those lists have nparest
        // entries. With npara = 5 and nparest = 4, the value at index 4 is printed as the
        // constant.
        if (i >= st.nparest) {  // the fixed constant: not in the lists
            print(file, zor::ZM_CONST_G13, st.para[i]);
            continue;
        }
        // Kinds outside 1 to 8 become 0, which keeps the lookup inside the nine-entry tables.
        const Integer kind = st.kind[i] >= 1 && st.kind[i] <= 8 ? st.kind[i] : 0;
        if (kind == 0) continue;  // no such kind: nothing to label it with
        // Series numbers count from 1; 0 marks a parameter of the noise model, printed without a
        // series.
        if (st.series[i] > 0) {
            print(file, kSeriesForm[kind], st.series[i], st.para[i]);
        } else {
            print(file, kPlainForm[kind], st.para[i]);
        }
    }
}

void final_report(const Zor_G13_MonitorState &st, Zor_PrintFile *file) {
    print(file, zor::ZM_G13BEC_ITER, st.iter);
    print(file, zor::ZM_G13BEC_SOLN_TITLE);
    for (Integer i = 0; i < st.npara; ++i) print(file, zor::ZM_G13BEC_SOLN, i + 1, st.para[i], st.sd[i]);
    print(file, zor::ZM_G13BEC_RESD, st.rss);
    print(file, zor::ZM_G13BEC_FUNCT_VAL, st.objf);
    print(file, zor::ZM_G13BEC_DF, st.df);
}

}  // namespace

// Report 1 is the iteration report and 2 the final one. A print_fun replaces both and is called at
// any level that is not silent, even one whose built-in output would leave that report out.
extern "C" ZOR_API void g13bfx(Integer report, const Zor_G13_MonitorState *st, Zor_PrintLevel print_level,
                               void (*print_fun)(const Zor_G13_MonitorState *st, Zor_Comm *comm), Zor_Comm *comm,
                               Zor_PrintFile *file) {
    if (report != 1 && report != 2) return;
    if (print_level == Zor_NoPrint || print_level == -1) return;
    if (print_fun != nullptr) {
        Zor_Comm local;
        if (comm == nullptr) {
            std::memset(&local, 0, sizeof local);
            comm = &local;
        }
        // Both flags are written on each call, so a comm that is used again carries none over from
        // the previous report.
        comm->it_prt = report == 1 ? TRUE : FALSE;
        comm->sol_prt = report == 2 ? TRUE : FALSE;
        print_fun(st, comm);
        return;
    }
    if (report == 1 && prints_iterations(print_level)) iteration_report(*st, print_level, file);
    if (report == 2 && prints_solution(print_level)) final_report(*st, file);
}
