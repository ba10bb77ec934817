// The iteration report of the linear and quadratic programming solvers:
// pending event messages, the iteration line, the x/Ax table and the
// multiplier table, or the monitoring record for the caller's function.
#include <cstring>

#include "frame/print_messages.h"
#include "frame/report.h"
#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/x04.h"

namespace {

using zor::E04PrintMessage;

// Reports one iteration, either by filling a monitoring record for options->print_fun or by
// printing in three steps: pending events, the iteration line with its optional tables, and the
// multipliers. The two routes exclude each other, and both consume the flags in events, so that an
// event is not reported again at the next call. comm->it_prt and comm->new_lm switch the printed
// line and multiplier table, while print_level sets how much detail they carry. Table cells are
// first formatted as fixed-width text, so an absent value can be replaced by blanks without
// shifting the columns.
template <class... A>
void print(Zor_PrintFile *file, E04PrintMessage msg, A... args) noexcept {
    zor::optim::print_report(file, msg, args...);
}

// The letter of status k (0..5): position 2k of the status text after its
// name; a status outside that range shows a blank.
const char *status_letter(Integer k) noexcept {
    // The added 2 skips the colon and the space after it, so k = 3 reads offset 6 of the letters.
    // The pointer runs on into the rest of the text; only the blank is a one-character string.
    if (k < 0 || k > 5) return " ";
    return std::strchr(zor::e04_print_messages[zor::ZM_STATUS], ':') + 2 + 2 * k;
}

// These two levels add the x/Ax table to the iteration line and are the only ones that print
// multipliers.
bool full_levels(Zor_PrintLevel level) noexcept {
    return level == Zor_Soln_Iter_Const || level == Zor_Soln_Iter_Full;
}

// One formatted table cell, returned by value so that several cells can be alive in the same print
// call. The text has room for 39 characters and the terminator.
struct Field {
    char text[40];
};

template <class... A>
Field field(const char *fmt, A... args) noexcept {
    Field f;
    zor::format_text(f.text, sizeof f.text, fmt, args...);
    return f;
}

// count must lie between 0 and 39, since the terminator is written at text[count]. It has to equal
// the width of the format it stands in for, or the columns move.
Field blanks(int count) noexcept {
    Field f;
    std::memset(f.text, ' ', static_cast<std::size_t>(count));
    f.text[count] = '\0';
    return f;
}

}  // namespace

extern "C" ZOR_API void e04nfs(const char *prob, Zor_Boolean *heading_flag, Zor_Boolean rset,
                               Zor_PrintLevel print_level, Integer jdel_state, Integer *jdel,
                               Integer jadd, Integer n, Integer nclin, Integer nactiv, Integer nfree,
                               Integer nz, Integer nrz, Integer ldr, Integer ldt, const Integer state[],
                               double alfa, double condrz, double condt, double rzz, double grznrm,
                               Integer numinf, double suminf, Integer nopt, double objf, double min_lm,
                               const double ax[], const double r[], const double rt[], const double x[],
                               const Integer kx[], const Integer kactiv[], const double mult[],
                               const double gq[], double work[], Zor_IterReport *events,
                               const Zor_E04_Options *options, Zor_PrintFile *printfile, Zor_Comm *comm) {
    // Without a comm neither the iteration line nor the multiplier table is printed; pending
    // events still are.
    const bool it_prt = comm != nullptr && comm->it_prt != FALSE;
    const bool new_lm = comm != nullptr && comm->new_lm != FALSE;
    const bool quiet = print_level == Zor_NoPrint;
    // Zor_Soln silences the iteration output but, unlike Zor_NoPrint, still lets some event
    // messages through.
    const bool short_quiet = quiet || print_level == Zor_Soln;
    const Integer nfixed = n - nfree;
    const Integer nart = nz - nrz;
    // While any constraint is violated the reported value is the sum of infeasibilities; the
    // objective takes its place once numinf is 0.
    const double value = numinf < 1 ? objf : suminf;
    // T's first element: row 1, column nz + 1 of RT.
    const double *t = rt + nz;
    // T and R are stored by rows, so a step down the diagonal is one row plus one column: with ldt
    // = 10, i = 3 reads t[22]. The cast makes the product a std::size_t, wide enough for large
    // arrays.
    const auto t_diag = [&](Integer i) { return t[static_cast<std::size_t>(i - 1) * ldt + (i - 1)]; };
    const auto r_diag = [&](Integer i) { return r[static_cast<std::size_t>(i - 1) * ldr + (i - 1)]; };

    // A caller's function replaces all printing. This branch returns early and leaves
    // *heading_flag and *jdel as they were.
    if (options->print_fun != nullptr) {
        if (!short_quiet) {
            Zor_MonitorState st;
            e04paz(&st);
            st.iter = options->iter;
            st.n = n;
            st.nclin = nclin;
            // A negative *jdel marks an artificial constraint and is shown as nart + 1: with nz =
            // 5 and nrz = 3 the record gets 3. The printing route makes the same change in *jdel
            // itself.
            st.jdel = *jdel < 0 ? nart + 1 : *jdel;
            st.jadd = jadd;
            st.step = alfa;
            st.ninf = numinf;
            st.f = value;
            st.nbnd = nfixed;
            st.nlin = nactiv;
            // Without general constraints in the working set T has no elements, so the record gets
            // a null pointer.
            st.lp_data1 = nactiv >= 1 ? const_cast<double *>(t) : nullptr;
            st.lp_data2 = ldt;
            // R and its condition figures are handed over only when R is set and has at least one
            // column; otherwise these fields stay as e04paz left them.
            if (rset != FALSE && nrz > 0) {
                st.qp_cols = TRUE;
                st.lp_data3 = const_cast<double *>(r);
                st.lp_data4 = ldr;
                st.cond_rz = condrz;
                st.rzz = rzz;
            }
            st.nart = nart;
            st.nrz = nrz;
            st.norm_gz = grznrm;
            st.nopt = nopt;
            st.min_lm = min_lm;
            st.cond_t = condt;
            st.x = const_cast<double *>(x);
            st.ax = const_cast<double *>(ax);
            st.state = const_cast<Integer *>(state);
            st.lp_data5 = const_cast<Integer *>(kx + nfree);
            if (comm != nullptr && comm->iwork != nullptr) {
                // kactiv is reversed here because mult stores these multipliers backwards;
                // afterwards entry k of iwork belongs to mult[k]. iwork needs room for nactiv
                // entries.
                for (Integer k = 0; k < nactiv; ++k) comm->iwork[k] = kactiv[nactiv - 1 - k];
                st.lp_data6 = comm->iwork;
            }
            if (comm != nullptr && comm->work != nullptr) {
                // The fixed variables come first in work, then the general constraints. With
                // nfixed = 2 and nactiv = 3, work[0..1] takes mult[3..4] and work[2..4] takes
                // mult[0..2]. The first part matches lp_data5, the second lp_data6.
                for (Integer k = 0; k < nfixed; ++k) comm->work[k] = mult[nactiv + k];
                for (Integer k = 0; k < nactiv; ++k) comm->work[nfixed + k] = mult[k];
                st.lambda = comm->work;
            }
            // The multipliers of the artificial constraints.
            st.lp_data7 = const_cast<double *>(gq + nrz);
            // The flags are copied before the clearing below, so the caller's function still sees
            // the events of this iteration.
            st.events.refine_flag = events->refine_flag;
            st.events.refine_j = events->refine_j;
            st.events.refine_err = events->refine_err;
            st.events.moved_flag = events->moved_flag;
            st.events.nmoved = events->nmoved;
            st.events.feasible_flag = events->feasible_flag;
            st.events.unsatisfied_flag = events->unsatisfied_flag;
            st.events.title_flag = events->title_flag;
            options->print_fun(&st, comm);
        }
        // Clearing happens even when the print level suppressed the call, so old events do not
        // pile up for a later one.
        events->refine_flag = FALSE;
        events->moved_flag = FALSE;
        events->unsatisfied_flag = FALSE;
        events->feasible_flag = FALSE;
        events->title_flag = FALSE;
        return;
    }

    // 1. The pending events.
    if (events->title_flag != FALSE && !short_quiet) {
        // title_flag is cleared only once the title is printed, so a quiet call leaves it pending.
        // The other events are dropped whether or not they were shown.
        print(printfile, zor::ZM_OPT_RES, options->routine_name);
        events->title_flag = FALSE;
    }
    if (events->unsatisfied_flag != FALSE && !quiet) print(printfile, zor::ZM_NOT_SATISFY);
    events->unsatisfied_flag = FALSE;
    if (events->moved_flag != FALSE && !quiet) print(printfile, zor::ZM_MOVED, options->iter, events->nmoved);
    events->moved_flag = FALSE;
    if (events->refine_flag != FALSE && !quiet)
        print(printfile, zor::ZM_REFACTOR, events->refine_err, events->refine_j);
    events->refine_flag = FALSE;
    if (events->feasible_flag != FALSE && !short_quiet) print(printfile, zor::ZM_ITER_FEASIBLE, options->iter);
    events->feasible_flag = FALSE;

    // 2. The iteration line.
    if (it_prt && !short_quiet) {
        // Both formats for this cell give 15 characters, 4 + 1 + 10 or 5 + 10, so the blanks match
        // them.
        Field lm = blanks(15);
        const char *del_letter = " ";
        // Zero means that no constraint left the working set, which leaves the letter and the
        // multiplier blank.
        if (*jdel != 0) {
            lm = nopt < 1 ? field("     %10.2e", min_lm) : field("%4ld %10.2e", nopt, min_lm);
            if (*jdel > 0) {
                del_letter = status_letter(jdel_state);
            } else {
                // A negative *jdel is an artificial constraint: it takes letter 5, and *jdel is
                // overwritten with nart + 1, which the caller sees after the return.
                del_letter = status_letter(5);
                *jdel = nart + 1;
            }
        }
        Field crz = blanks(8), frzz = blanks(9);
        if (rset != FALSE && nrz > 0) {
            crz = field("%8.1e", condrz);
            // A factor of exactly 1 is left blank.
            if (rzz != 1.0) frzz = field("%9.1e", rzz);
        }
        // jadd counts from 1 through the variables and then the general constraints, the same
        // order as state; 0 means nothing was added.
        const char *add_letter = jadd == 0 ? " " : status_letter(state[jadd - 1]);
        const bool fp = options->prob == Zor_FP;
        const bool qp = std::strcmp(prob, "QP") == 0 || std::strcmp(prob, "qp") == 0;
        const bool full = full_levels(print_level);

        if (print_level == Zor_Iter || print_level == Zor_Soln_Iter) {
            // *heading_flag is cleared after the line, so the heading appears once until the
            // caller sets the flag again.
            if (*heading_flag != FALSE) print(printfile, fp ? zor::ZM_ITER_HEAD_FP_SHORT : zor::ZM_ITER_HEAD_SHORT);
            print(printfile, zor::ZM_ITER_VALUES_SHORT, options->iter, *jdel, del_letter, jadd, add_letter, alfa,
                  numinf, value, nfixed, nactiv, nart, nrz, grznrm);
        }
        if (full) print(printfile, zor::ZM_ITERATION_PROB, prob, options->iter);
        if (print_level == Zor_Iter_Long || print_level == Zor_Soln_Iter_Long || full) {
            // The full levels print tables between iteration lines, so their heading is repeated
            // each time.
            const bool head = *heading_flag != FALSE || full;
            if (qp) {
                if (head) print(printfile, zor::ZM_ITER_HEAD_QP_LONG);
                print(printfile, zor::ZM_ITER_VALUES_QP_LONG, options->iter, *jdel, del_letter, jadd, add_letter,
                      alfa, numinf, value, nfixed, nactiv, nart, nrz, grznrm, lm.text, condt, crz.text, frzz.text);
            } else {
                if (head) print(printfile, fp ? zor::ZM_ITER_HEAD_FP_LONG : zor::ZM_ITER_HEAD_LP_LONG);
                print(printfile, zor::ZM_ITER_VALUES_LP_LONG, options->iter, *jdel, del_letter, jadd, add_letter,
                      alfa, numinf, value, nfixed, nactiv, nart, nrz, grznrm, lm.text, condt);
            }
        }
        if (full) {
            const bool has_rz = rset != FALSE && nrz >= 1;
            // Layout 3, x and Ax only, serves Zor_Soln_Iter_Const. The fuller level picks by
            // content: with nclin = 3, nactiv = 2 and no R it is 2, which adds the diagonal of T;
            // without general constraints it is 6 or 4.
            int layout = 3;
            if (print_level == Zor_Soln_Iter_Full) {
                if (nclin >= 1)
                    layout = nactiv >= 1 ? (has_rz ? 1 : 2) : (has_rz ? 5 : 3);
                else
                    layout = has_rz ? 6 : 4;
            }
            static constexpr E04PrintMessage titles[] = {zor::ZM_X_TITLE_1, zor::ZM_X_TITLE_2, zor::ZM_X_TITLE_3,
                                                         zor::ZM_X_TITLE_4, zor::ZM_X_TITLE_5, zor::ZM_X_TITLE_6};
            print(printfile, titles[layout - 1]);
            // The first nactiv entries of work are overwritten as scratch space.
            for (Integer i = 1; i <= nactiv; ++i) work[i - 1] = t_diag(i);
            // x and Ax share rows, so the table runs to the longer of the two and the shorter
            // column ends in blanks.
            const Integer lines = n > nclin ? n : nclin;
            for (Integer i = 1; i <= lines; ++i) {
                const Field xc = i <= n ? field("%14.5e %4ld", x[i - 1], state[i - 1]) : blanks(19);
                const Field ac = i <= nclin ? field("%14.5e %4ld", ax[i - 1], state[n + i - 1]) : blanks(19);
                const Field tc = i <= nactiv ? field("%14.5e", work[i - 1]) : blanks(14);
                const Field rc = has_rz && i <= nrz ? field("%14.5e", r_diag(i)) : blanks(14);
                switch (layout) {
                    case 1: print(printfile, zor::ZM_X_VALUES_1, i, xc.text, ac.text, tc.text, rc.text); break;
                    case 2: print(printfile, zor::ZM_X_VALUES_2, i, xc.text, ac.text, tc.text); break;
                    case 3: print(printfile, zor::ZM_X_VALUES_3, i, xc.text, ac.text); break;
                    case 4: print(printfile, zor::ZM_X_VALUES_4, i, xc.text); break;
                    // Layout 5 reuses the row format of layout 1 with the T column blanked; the
                    // temporary lives until the print call has finished.
                    case 5: print(printfile, zor::ZM_X_VALUES_1, i, xc.text, ac.text, blanks(14).text, rc.text); break;
                    default: print(printfile, zor::ZM_X_VALUES_6, i, xc.text, rc.text); break;
                }
            }
            print(printfile, zor::ZM_END_LINE);
        }
        *heading_flag = FALSE;
    }

    // 3. The multiplier table.
    if (new_lm && full_levels(print_level) && (nfixed > 0 || nactiv > 0 || nart > 0)) {
        const bool b = nfixed > 0, l = nactiv > 0, a = nart > 0;
        int k;
        // k picks the headings by which columns have entries. With general constraints in the
        // problem, fixed variables and artificial constraints but nothing from kactiv give 3; with
        // nclin = 0 the same case gives 8.
        if (nclin >= 1)
            k = b ? (l ? (a ? 1 : 2) : (a ? 3 : 5)) : (l ? (a ? 4 : 7) : 6);
        else
            k = b ? (a ? 8 : 9) : 10;
        print(printfile, zor::ZM_MULT_TITLE);
        // Adding k - 1 to the first enumerator relies on the ten messages of each family standing
        // in consecutive order in E04PrintMessage.
        print(printfile, static_cast<E04PrintMessage>(zor::ZM_CONSTRAINT_1 + k - 1));
        print(printfile, static_cast<E04PrintMessage>(zor::ZM_CONSTRAINT_LINE_1 + k - 1));
        print(printfile, static_cast<E04PrintMessage>(zor::ZM_MULTIPLIER_1 + k - 1));
        Integer lines = nfixed > nactiv ? nfixed : nactiv;
        if (nart > lines) lines = nart;
        for (Integer i = 1; i <= lines; ++i) {
            // The fixed variables' multipliers follow the nactiv general ones in mult, in the
            // order of kx from nfree on.
            const Field bc = i <= nfixed ? field("%4ld  %11.2e", kx[nfree + i - 1], mult[nactiv + i - 1]) : blanks(17);
            // These multipliers run backwards against kactiv: with nactiv = 3, row 1 shows
            // mult[2].
            const Field lc = i <= nactiv ? field(" %4ld  %11.2e", kactiv[i - 1], mult[nactiv - i]) : blanks(18);
            // The artificial constraints' multipliers are gq(nrz+1..nz).
            const Field ac = i <= nart ? field("%11.2e", gq[nrz + i - 1]) : blanks(11);
            // Headings 8 to 10 belong to problems without general constraints, so their rows omit
            // the middle cell.
            if (k <= 7)
                print(printfile, zor::ZM_MULT_VALUES_1, bc.text, lc.text, ac.text);
            else
                print(printfile, zor::ZM_MULT_VALUES_2, bc.text, ac.text);
        }
    }
}
