// What the files of the active-set engine share inside the library: the
// trace switches and writer, the dependence test of a new general
// constraint, and the additions to the working set with the routine name
// the solver carries down for its warnings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/alloc.h"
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

// A status text of the iterations ("optiml", "feasbl", ...) is text.
inline bool is(const char *msg, const char *text) noexcept { return std::strcmp(msg, text) == 0; }

// "TRUE" or "FALSE", as the traces write a switch.
inline const char *truth(bool b) noexcept { return b ? "TRUE" : "FALSE"; }

// The length beyond which a step counts as unbounded: inf_step, or twice
// |x| when x lies farther out than that (the steps back from a far start
// are bounded).
double step_cap(double inf_step, Integer n, const double x[]) noexcept;

// The constraint jadd (1-based, joint numbering) that blocked a step of
// length alfa enters the working set by the rules of e04nfr: its state
// (3 for equal bounds, else 1 or 2 by hitlow), a bound sets its variable
// exactly on it. A general constraint judged dependent keeps state 0 and
// leaves the lists, counts and factors as they were (false then).
bool add_blocking_constraint(Zor_Boolean *unitq, Zor_Boolean rset, Integer jadd, Zor_Boolean hitlow, double alfa,
                             Integer *tfirst, Integer n, Integer lda, Integer *nactiv, Integer *nfree,
                             Integer *nz, Integer *nrz, Integer ngq, Integer state[], Integer kactiv[],
                             Integer kx[], double *rzz, const double a[], const double bl[], const double bu[],
                             double x[], double w[], const Zor_LPLayout *layout, tqsize *tq,
                             const debug_ctl *dbg, ZorError *fail) noexcept;

// After a step: the working tolerances grow, every fcheck iterations the
// constraints are checked for violations and every reset_freq iterations
// the anti-cycling procedure resets (its moved variables count as
// violations). Returns the count of violations.
//
// A step of length alfa pnorm whose rounding (eps times it) reaches a
// hundredth of ftol, as from a far start, can leave x off its working set
// by more than the tolerances: then A x is formed anew (a, lda) and the
// constraints are checked at once.
Integer after_step(Integer n, Integer nclin, Integer numinf, Integer state[], const double a[], Integer lda,
                   double ax[], const double bl[], const double bu[], double featol[], const double featol_base[],
                   double x[], double step_length, const Zor_E04_Options *options, Zor_AntiCycling *ac,
                   Zor_IterReport *events, const debug_ctl *dbg) noexcept;

// The watch over the passes that resume an ending the final check sent
// back (a constraint found violated at A x formed anew, or a variable moved
// off its bound by the reset at the optimum). That ending is kept unless
// the resumed iterations make progress: the phase's objective (c'x, or the
// sum of infeasibilities) falling below its value at the ending by more
// than a rounding-sized margin, or a feasible point after an infeasible
// ending. Without progress a working set met again after a step is a
// cycle, which ends the pass with that ending's text at once; so does the
// iteration limit. The main routine then decides from the ending's own
// point (RunStart::ends), never from the point the cycle reached.
// Progress ends the watch: the run goes on as any other, and an ending
// sent back later starts a new one.
struct ResumeWatch {
    static constexpr int kKept = 32;  // working sets remembered, newest first overwritten last
    bool active = false;              // an ending was sent back and nothing has progressed since
    bool cycled = false;              // the pass ended on a working set met again
    Integer outcome = 0;              // the ending's outcome and final text
    char text[8] = {};
    double value = 0.0;       // the objective of its phase there
    double margin = 0.0;      // progress: a fall below value by more than this
    bool infeasible = false;  // it ended infeasible (numinf > 0)
    std::uint64_t seen[kKept] = {};
    Integer nseen = 0;

    // Starts the watch over the ending (msg, outcome) with the value objf
    // at numinf; clears the working sets remembered. The margin is ftol
    // relative to 1 + |objf|: a real step clears it, while the steps of a
    // cycle (of the anti-cycling procedure's minimum length) and the move
    // back onto the working set change the value by rounding-sized amounts.
    void start(const char *msg, Integer outcome_sent_back, double objf, Integer numinf, double ftol) noexcept;
    // Whether the value objf at numinf is progress against the ending.
    bool progressed(double objf, Integer numinf) const noexcept;
    // Remembers the working set of these statuses (nctotl); true when it
    // was remembered before.
    bool met_before(const Integer state[], Integer nctotl) noexcept;
};

// The linear iteration of e04mfz, watched while it resumes an ending that
// the final check sent back (watch not null): a working set met again
// without progress ends it with that ending's text (msg), the multipliers
// of the working set formed at x. e04mfz runs it unwatched.
void lp_iteration(const char *prob, char *msg, Zor_Boolean ngq2, Zor_Boolean rset, Zor_Boolean *unitq, Integer itmax,
                  Integer jinf, Integer *nviol, Integer n, Integer nclin, Integer lda, Integer *nactiv, Integer *nfree,
                  Integer *nrz, Integer *nz, Integer state[], Integer kactiv[], Integer kx[],
                  Zor_ActiveSetReport report, double *objf, Integer *numinf, double *xnorm, const double a[],
                  double ax[], const double bl[], const double bu[], const double cvec[], double featol[],
                  const double featol_base[], double x[], Zor_E04_Options *options, double w[], tqsize *tq,
                  const Zor_LPLayout *layout, Zor_AntiCycling *ac, Zor_LPStep *step, Zor_IterReport *events,
                  Zor_PrintFile *printfile, Zor_Comm *comm, const debug_ctl *dbg, ZorError *fail,
                  ResumeWatch *watch) noexcept;

// What the main routines of the linear and quadratic solvers share: the
// records of one run, its start and the test of its end.
struct RunStart {
    Zor_IterReport events{};
    Zor_LPStep step{};
    Zor_AntiCycling ac{};
    tqsize tq{};
    Integer nactiv = 0, nfree = 0, nz = 0;
    Zor_Boolean unitq = TRUE;
    // The constraint matrix and the values A x of the run (set by begin),
    // which every ending forms anew, and the infinite bound.
    const double *a = nullptr;
    Integer lda = 0;
    double *ax = nullptr;
    double bigbnd = 0.0;
    double ftol = 0.0;
    // The iteration count at the last ending that sent x back onto its
    // working set (-1 before any), and whether e04mfj met the working set
    // to its tolerances at the start of the last pass.
    Integer refined_at = -1;
    bool met = true;
    // The watch over resumed passes of the linear iteration, kept by the
    // main routines that ask for it (watch_resumed): the linear solver and
    // the linear kinds of the quadratic one.
    bool watch_resumed = false;
    ResumeWatch watch{};
    // A linear kind (an LP, or a feasible-point problem of either solver),
    // set by the main routines: its endings are judged at x refined onto
    // the working set (refine). costs (set by begin) are cvec for an LP,
    // null otherwise: objf = c'x at a refined optimum.
    bool linear_kind = false;
    const double *costs = nullptr;
    // The ending the watch keeps: x back on the working set it was judged
    // with (state, kactiv, kx and the counts), its multipliers (mult) and
    // its numinf and objf (c'x at that x for a feasible ending of an LP).
    // Taken by the pass that resumes the ending (pending until then). The
    // run that the watch ends returns this point, never the one its
    // resumed pass stopped at.
    struct Judged {
        zor::Buffer<double> reals;  // x (n), then mult (n)
        zor::Buffer<Integer> ints;  // state (n + nclin), kactiv (n), kx (n)
        Integer nactiv = 0, nfree = 0, nz = 0, numinf = 0;
        Zor_Boolean unitq = TRUE;
        double objf = 0.0;
        bool pending = false;
        // The memory for a point of n variables and nclin constraints
        // (once per run); false when it cannot be had.
        bool reserve(Integer n, Integer nclin) noexcept;
    } judged{};
    // The workspace of the run (set by begin), where the working-set
    // lists and the multipliers live.
    double *w = nullptr;
    Integer *iw = nullptr;
    const Zor_LPLayout *layout = nullptr;

    // The base tolerances, the anti-cycling state, the row norms and the
    // weights; the crash and the factors of its working set; cq = Q'cvec
    // when cq is TRUE.
    void begin(Integer n, Integer nclin, const double a[], Integer lda, const double bl[], const double bu[],
               const double cvec[], double ax[], double x[], double featol[], Integer state[],
               Zor_Boolean vertex, Zor_Boolean cq, const Zor_LPLayout *layout, double w[], Integer iw[],
               const debug_ctl *dbg, const Zor_E04_Options *options, ZorError *fail) noexcept;

    // One pass of the linear iteration: x moved onto the working set
    // (e04mfj), then e04mfz with the limit, rset and the cq flag.
    void lp_pass(const char *prob, char *msg, Zor_Boolean cq, Zor_Boolean rset, Integer limit, Integer *nviol,
                 Integer n, Integer nclin, const double a[], Integer lda, const double bl[], const double bu[],
                 const double cvec[], double ax[], double x[], double *objf, Integer *numinf, Integer *nrz,
                 double *xnorm, double featol[], Integer state[], double w[], Integer iw[],
                 const Zor_LPLayout *layout, Zor_E04_Options *options, Zor_PrintFile *printfile, Zor_Comm *comm,
                 const debug_ctl *dbg, ZorError *fail) noexcept;

    // The final report and multipliers (e04mfk, into featol), and the
    // final unitq, nfree and nactiv into options.
    void finish(Integer outcome, const char *prob, double objf, Integer numinf, Integer n, Integer nclin,
                const Integer state[], const Integer iw[], const double ax[], const double bl[], const double bu[],
                double featol[], const double w[], const Zor_LPLayout *layout, const double x[],
                Zor_E04_Options *options, Zor_PrintFile *printfile, Zor_Comm *comm) noexcept;

    // The outcome of the final text msg ("itnlim" and "Rz2big" end the run
    // at once; "optiml", "feasbl", "deadpt", "weak  ", "unbndd" and
    // "infeas" after the anti-cycling reset at the optimum moved no
    // variable and no violation was found). True when the run ends.
    //
    // At every ending A x is formed anew from x into ax: the values carried
    // from step to step (ax + alfa Ad) drift from A x over many steps, by
    // far more than the tolerances on badly scaled or degenerate problems.
    // Before an ending of the second group is accepted, the constraints are
    // checked at those values (e04mfq); a violation, such as a row of the
    // working set off its bound by more than its tolerance, sends the run
    // round again, so that e04mfj puts x back on the working set and the
    // iteration decides the outcome from there. Not when the last pass
    // began with a working set that e04mfj could not meet to the
    // tolerances (far out, where the rounding of A x exceeds them), nor
    // twice at one iteration count: such an ending is accepted as it is.
    //
    // With watch_resumed, an ending sent back starts the watch (objf its
    // value), and the pass that resumes it keeps its point once e04mfj has
    // put x back on the working set (hold). While the watch holds, the pass
    // that it ended on a cycle, or that reached the iteration limit in the
    // phase of that ending, ends the run at the point kept where that point
    // is as the ending was judged (restore): with its outcome, working set,
    // multipliers, numinf and objf. Otherwise the watch ends and the run
    // goes on from where the pass stopped as any other (the limit ending it
    // with outcome 6 there). Where the memory for the point cannot be had
    // the watch does not start, and the resumed passes run unwatched.
    bool ends(const char *msg, Integer nviol, Integer *numinf, double *objf, Integer n, Integer nclin, Integer iter,
              Integer state[], const double bl[], const double bu[], double featol[],
              const double featol_base[], double x[], Integer *outcome) noexcept;

    // The point kept (x, A x formed anew into ax, state, the lists, mult,
    // the counts, numinf and objf) in place of the current one, where its
    // constraints, the working set's included, are met by the rule every
    // ending is judged by (beyond) after a feasible ending, or some are not
    // after an infeasible one; after an infeasible one numinf and objf are
    // then the count and the sum of the violations, at A x formed anew, of
    // the constraints its statuses hold violated (-2 below, -1 above).
    // False, with nothing changed, where the point is not so.
    bool restore(Integer *numinf, double *objf, Integer n, Integer nclin, Integer state[], const double bl[],
                 const double bu[], double x[]) noexcept;

    // The rule every ending is judged by: a constraint is violated where
    // its value at x lies beyond a bound by more than ftol plus eight
    // roundings of its terms (8 eps sum |a_k x_k|; |x_j| for a bound), the
    // value of a row formed in double length, so that the judgment does
    // not depend on the rounding of A x, on the working tolerances or on
    // how the run reached x. beyond returns the distance beyond the bounds
    // (off, and side -2 below, -1 above, 0 within) less that allowance:
    // positive (or NaN) where violated.
    double judged_value(Integer j, Integer n, const double x[], double *magnitude) const noexcept;
    double allowance(double magnitude) const noexcept;
    double beyond(Integer j, Integer n, const double bl[], const double bu[], const double x[], double *off,
                  Integer *side = nullptr) const noexcept;

    // x moved onto the constraints of the working set by iterative
    // refinement: the fixed variables onto their bounds, then at most
    // kRefinements corrections x + Y T^-1 r (as e04mfj makes them), r = b -
    // a_i x over the general constraints of the working set formed in
    // double length, until every residual lies within its row's rounding at
    // x (eps sum |a_k x_k|); a correction that leaves the largest residual
    // in those units no smaller is undone and ends the refinement. The work
    // arrays d, wrk and the gq work copy serve as scratch. True where x
    // changed. The working-precision residuals of e04mfj cannot resolve a
    // row whose rounding exceeds the working tolerance (terms near 1e8 and
    // beyond), and its corrections then move x by that rounding times the
    // conditioning of the working set. A correction larger than
    // kSingular |x| times the largest residual in those units (the working
    // set singular to working precision, its condition beyond kSingular /
    // eps) is not made: it would move x far from the point the ending was
    // judged at, by an amount the rounding alone decides.
    static constexpr int kRefinements = 3;
    static constexpr double kSingular = 1e-3;
    bool refine(Integer n, const Integer state[], const double bl[], const double bu[], double x[]) noexcept;
    // The iteration count of the last ending refined (-1 before any): an
    // ending is refined once at an iteration count.
    Integer rule_refined_at = -1;
    // The point of the ending at iteration count iter refined (refine):
    // unchanged, or met (every constraint met by the rule there; A x formed
    // anew into ax, objf = c'x for an LP) or violated (A x formed anew).
    enum class Refined { unchanged, met, violated };
    Refined refine_ending(Integer n, Integer nclin, Integer iter, const Integer state[], const double bl[],
                          const double bu[], double x[], double *objf) noexcept;
    // The run goes on from a point refined at an ending (no watch; false
    // for ends): the next pass refines x again where e04mfj cannot meet its
    // working set. With the point, after an optimum whose refined point
    // violates the rule: the constraints outside the working set marked by
    // the rule (mark_violated), and a violated copy of a row of the working
    // set put in that row's place as after an infeasible ending (swap_copy),
    // since the vertex of that row misses the copy's bound.
    bool go_on_refined() noexcept;
    bool go_on_refined(Integer n, Integer nclin, Integer state[], const double bl[], const double bu[],
                       double featol[], const double x[]) noexcept;
    bool resumes_refined = false;
    // A warm start whose statuses mark no constraint violated (set by
    // begin): the start of an ending that was feasible.
    bool warm_feasible = false;
    // Whether a general constraint of the working set is violated at x by
    // the rule (x off its working set by more than the rule allows).
    bool off_working_set(Integer n, Integer nclin, const Integer state[], const double bl[], const double bu[],
                         const double x[]) const noexcept;

    // The count of the constraints violated at x by that rule, and in sum
    // the sum of their distances beyond their bounds.
    Integer violations(Integer n, Integer nclin, const double bl[], const double bu[], const double x[],
                       double *sum) const noexcept;

    // Where the rule finds no constraint violated at x, the working
    // tolerances of the constraints marked violated (-1, -2) are raised to
    // their allowances (their bases so that the least working tolerance
    // meets it) for the rest of the run; where a row's value formed in
    // working precision, as the feasibility phase forms it, lies beyond
    // the bound by more than that, to that excess plus (n + 1) eps sum
    // |a_k x_k|. at_start (the start of a warm pass): the same for every
    // constraint that the iterations would find off its bounds at its
    // working tolerance instead, a constraint of the working set off the
    // bound it holds, any other beyond a bound (its value formed in working
    // precision, both as the feasibility phase forms it and as stored in
    // A x). At most n + nclin times in a run; false where nothing was
    // raised.
    bool raise_rounded(Integer n, Integer nclin, const Integer state[], const double bl[], const double bu[],
                       double featol[], const double x[], bool at_start = false) noexcept;
    Integer raises = 0;

    // Puts a violated row (state -1 or -2) in place of a row of the working
    // set it is a multiple of, where x on its bound moves that row off its
    // own by no more than ftol; the rows of T follow. Where that distance
    // exceeds the row's least working tolerance (tol_start times its base),
    // its base (featol_base, for the rest of the run) and its working
    // tolerance (featol) are raised so that the least meets it; violations
    // still holds it to ftol. At most nclin times in a run; false where
    // there is no such pair.
    bool swap_copy(Integer n, Integer nclin, Integer state[], const double bl[], const double bu[],
                   double featol[], double featol_base[]) noexcept;
    Integer swaps = 0;  // rows so put in place of their copies in this run

    // The constraints at x (the rows' values in ax) outside the working set
    // marked by their side where they are off their bounds by more than
    // their tolerances (-2 below, -1 above), 0 otherwise; with featol null,
    // where the judgment's rule (beyond) finds them violated.
    void mark_violated(Integer n, Integer nclin, Integer state[], const double bl[], const double bu[],
                       const double featol[], const double x[]) const noexcept;

    // Starts the watch over the ending (msg, outcome) sent back with objf
    // at numinf, its point to be kept by the next pass. False, no watch,
    // when the memory for the point cannot be had.
    bool send_back(const char *msg, Integer outcome, double objf, Integer numinf, Integer n, Integer nclin) noexcept;
    // Keeps x with state, the lists and mult of the run's workspace and the
    // counts of the run as the ending's point (judged's memory reserved).
    void hold(Integer n, Integer nclin, const Integer state[], const double x[]) noexcept;
};

// The QP iteration of e04nfz, told by the main routine whether this phase
// resumes one that ended "resetx" before taking a step (stalled): a step
// refused again there along a flat direction of small positive curvature
// ends at the minimum along it (e04nfz itself runs with stalled FALSE).
void qp_phase(const char *prob, char *msg, Zor_Boolean cq_flag, Zor_Boolean *unitq, Integer itmax,
              Zor_Boolean stalled, Integer *nviol, Integer n, Integer nclin, Integer lda, Integer tdh,
              Integer *nactiv, Integer *nfree, Integer *nrz, Integer *nz, Integer state[], Integer kactiv[],
              Integer kx[], Zor_QPHessFun qphess, Zor_ActiveSetReport report, double *objf, double *xnorm,
              double *hsize, const double a[], double ax[], const double bl[], const double bu[],
              const double cvec[], double featol[], const double featol_base[], const double h[], double x[],
              Zor_E04_Options *options, double w[], tqsize *tq, const Zor_LPLayout *layout, Zor_AntiCycling *ac,
              Zor_LPStep *step, Zor_IterReport *events, Zor_PrintFile *printfile, Zor_Comm *comm,
              const debug_ctl *dbg, ZorError *fail);

}  // namespace zor::optim
