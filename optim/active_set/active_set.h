// What the files of the active-set engine share inside the library: the
// trace switches and writer, the dependence test of a new general
// constraint, and the additions to the working set with the routine name
// the solver carries down for its warnings.
#pragma once

#include <cstddef>

#include "frame/print_messages.h"
#include "frame/report.h"
#include "zorvane/e04.h"
#include "zorvane/x04.h"

namespace zor::optim {

// Whether a trace of the working-set family at level digit k (1..5) is on.
inline bool set_traced(const debug_ctl *dbg, int k) noexcept {
    return dbg != nullptr && dbg->set_trace != FALSE && dbg->set_levels[k - 1] > 0;
}

// Whether an iteration trace at level digit k (1..5) is on.
inline bool iter_traced(const debug_ctl *dbg, int k) noexcept {
    return dbg != nullptr && dbg->iter_trace != FALSE && dbg->iter_levels[k - 1] > 0;
}

// Formats a text and appends it to the debug trace file.
template <class... A>
void trace(const char *fmt, A... args) noexcept {
    if constexpr (sizeof...(A) == 0) {
        x04aaz(fmt);
    } else {
        char buf[kReportBufferSize];
        format_text(buf, sizeof buf, fmt, args...);
        x04aaz(buf);
    }
}

// Formats message msg of the optimisation table and writes it to a report
// channel of the solvers' printed reports.
template <class... A>
void print_report(Zor_PrintFile *file, E04PrintMessage msg, A... args) noexcept {
    if constexpr (sizeof...(A) == 0) {
        x04baz(file, nullptr, msg, nullptr);
    } else {
        char buf[kReportBufferSize];
        format_text(buf, sizeof buf, e04_print_messages[msg], args...);
        x04baz(file, buf, msg, nullptr);
    }
}

// The outcome of the dependence test of a general constraint whose
// transformed row has its null-space part in w(1..nz).
struct Dependence {
    double dtnew = 0.0;  // norm of the null-space part
    double dtmax = 0.0;  // the diagonal sizes T would have with the row
    double dtmin = 0.0;
    double cond = 0.0;   // the condition estimate
    bool dependent = false;
};

// empty: no general constraint is in the working set yet, so the estimate
// is asize/dtnew; otherwise the ratio of the extreme diagonal sizes with
// the candidate. A failed guarded quotient counts as dependent.
Dependence dependence_test(Integer nz, const double w[], bool empty, const tqsize &tq,
                           double condmx) noexcept;

// The addition of one bound or general constraint (e04nfr), with the name
// under which its warning is reported passed in by the caller.
void add_to_working_set(Zor_Boolean *unitq, Zor_Boolean rset, Integer *inform, Integer ifix,
                        Integer iadd, Integer jadd, Integer *tfirst, Integer nactiv, Integer nz,
                        Integer nfree, Integer nrz, Integer ngq, Integer n, Integer lda,
                        Integer ldq, Integer ldr, Integer ldt, Integer kx[], double condmx,
                        double *rzz, const double a[], double r[], double t[], double gq[],
                        double q[], double wrk[], double c[], double s[], tqsize *tq,
                        const debug_ctl *dbg, const char *routine, ZorError *fail) noexcept;

// The bulk addition (e04nfq), likewise.
void add_list_to_working_set(Zor_Boolean *unitq, Zor_Boolean vertex, Integer k1, Integer k2,
                             Integer *tfirst, Integer *nactiv, Integer *nartif, Integer *nz,
                             Integer *nfree, Integer *nrejtd, Integer ngq, Integer n, Integer ldq,
                             Integer lda, Integer ldt, Integer state[], Integer kactiv[],
                             Integer kx[], const double a[], double t[], double gq[], double q[],
                             double wrk[], double c[], double s[], tqsize *tq,
                             const debug_ctl *dbg, const char *routine, ZorError *fail) noexcept;

// The routine name a warning of an exported routine is reported under: the
// text the solver left in the record's message field, copied out before the
// report overwrites that field, or fallback without a record.
struct WarningName {
    char text[kReportBufferSize];
    WarningName(const ZorError *fail, const char *fallback) noexcept;
};

// One call of the Hessian product: comm's flag 0 and nf + 1 before it,
// first cleared after it. False when the caller's function asked to stop
// (a negative flag).
bool hessian_product(Zor_QPHessFun qphess, Integer n, Integer jthcol, const double h[],
                     Integer tdh, const double x[], double hx[], Zor_Comm *comm) noexcept;

}  // namespace zor::optim
