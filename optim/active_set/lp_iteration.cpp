// The linear programming iteration: the active-set loop over phase 1 (the
// sum of infeasibilities) and phase 2 (the objective), and the main routine
// that builds the first working set and restarts the loop after a reset.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "frame/alloc.h"
#include "frame/inner_product.h"
#include "frame/matrix.h"
#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

using zor::optim::iter_traced;
using zor::optim::is;

double dot(Integer n, const double a[], const double b[]) noexcept {
    double s = 0.0;
    for (Integer j = 0; j < n; ++j) s += a[j] * b[j];
    return s;
}

// The factor s with which the gradient of constraint i is s times that of
// constraint j (0-based in the joint numbering: e_j for a bound, row j - n
// of a otherwise), up to rounding (their cosine within 1e-12 of +-1); 0
// where they are not parallel.
double multiple_of(Integer i, Integer j, Integer n, const double a[], Integer lda, const double anorm[]) noexcept {
    if (i < n && j < n) return 0.0;
    if (i >= n && j >= n) {
        if (anorm[i - n] <= 0.0 || anorm[j - n] <= 0.0) return 0.0;
        const double *ai = a + static_cast<std::size_t>(i - n) * lda;
        const double *aj = a + static_cast<std::size_t>(j - n) * lda;
        const double cosine = dot(n, ai, aj) / (anorm[i - n] * anorm[j - n]);
        if (std::fabs(cosine) < 1.0 - 1e-12) return 0.0;
        return cosine * anorm[i - n] / anorm[j - n];
    }
    // A row against a bound: the row's entry of that variable carries it.
    const Integer row = i >= n ? i - n : j - n, var = i >= n ? j : i;
    if (anorm[row] <= 0.0) return 0.0;
    const double entry = a[static_cast<std::size_t>(row) * lda + static_cast<std::size_t>(var)];
    if (std::fabs(entry / anorm[row]) < 1.0 - 1e-12) return 0.0;
    return i >= n ? entry : 1.0 / entry;
}

// The size of the terms the reduced gradient of the linear phase is formed
// from, which sets its rounding level: the weighted rows of the violated
// constraints (1 for a bound) in phase 1, the costs in phase 2 (0 when
// there is no objective).
double linear_gradient_scale(Integer n, Integer nclin, Integer numinf, const Integer state[],
                             const double wtinf[], const double anorm[], const double cq[],
                             bool lp) noexcept {
    double g = 0.0;
    if (numinf > 0) {
        for (Integer j = 0; j < n + nclin; ++j)
            if (state[j] == -1 || state[j] == -2) g += wtinf[j] * (j < n ? 1.0 : anorm[j - n]);
    } else if (lp) {
        g = f06ejc(n, cq, 1);
    }
    return g;
}

// Whether the general rows of the working set are dependent to working
// precision: T (upper triangular, order na, rows td apart) with each row
// scaled to unit length has an estimated condition (1-norm, the estimator of
// Hager and Higham: a few solves with T and T') at or beyond 0.1 / eps, so
// that multipliers computed with it are wrong in their leading digit and
// their signs decide nothing. Where they are, *drop is the row (1..na) with
// the largest coefficient in the near-dependence found (the largest
// component of (D^-1 T)^-T s), the one the others come closest to
// reproducing. len, y and z are work of length na.
bool dependent_rows(Integer na, const double t[], Integer td, double len[], double y[], double z[],
                    Integer *drop) noexcept {
    *drop = 0;
    if (na < 2) return false;
    const auto T = zor::Matrix<const double>::from_one(t, td);
    // The row lengths D (largest entries) and the 1-norm of D^-1 T.
    for (Integer i = 1; i <= na; ++i) {
        double l = 0.0;
        for (Integer k = i; k <= na; ++k) l = std::fmax(l, std::fabs(T(i, k)));
        if (!(l > 0.0)) return false;
        len[i - 1] = l;
    }
    double norm = 0.0;
    for (Integer j = 1; j <= na; ++j) {
        double col = 0.0;
        for (Integer i = 1; i <= j; ++i) col += std::fabs(T(i, j)) / len[i - 1];
        norm = std::fmax(norm, col);
    }
    // (D^-1 T)^-1 v = T^-1 D v and (D^-1 T)^-T v = D T^-T v.
    for (Integer i = 0; i < na; ++i) y[i] = len[i] / static_cast<double>(na);
    f06pjc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, na, t, td, y, 1);
    double est = 0.0;
    for (Integer i = 0; i < na; ++i) est += std::fabs(y[i]);
    Integer last = 0;
    for (int pass = 0; pass < 5 && std::isfinite(est); ++pass) {
        for (Integer i = 0; i < na; ++i) z[i] = y[i] >= 0.0 ? 1.0 : -1.0;
        f06pjc(Zor_Upper, Zor_Trans, Zor_NonUnitDiag, na, t, td, z, 1);
        Integer jmax = 1;
        double zmax = -1.0;
        for (Integer i = 0; i < na; ++i) {
            z[i] *= len[i];
            if (std::fabs(z[i]) > zmax) {
                zmax = std::fabs(z[i]);
                jmax = i + 1;
            }
        }
        *drop = jmax;
        if (jmax == last) break;
        last = jmax;
        for (Integer i = 0; i < na; ++i) y[i] = i + 1 == jmax ? len[i] : 0.0;
        f06pjc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, na, t, td, y, 1);
        double next = 0.0;
        for (Integer i = 0; i < na; ++i) next += std::fabs(y[i]);
        if (!(next > est)) break;
        est = next;
    }
    return !(norm * est < 0.1 / x02ajc());
}

}  // namespace

// A step longer than inf_step counts as unbounded, unless the point itself
// lies farther out (a far start): the steps back from it are not.
double zor::optim::step_cap(double inf_step, Integer n, const double x[]) noexcept {
    const double reach = 2.0 * f06ejc(n, x, 1);
    return reach > inf_step ? reach : inf_step;
}

bool zor::optim::add_blocking_constraint(Zor_Boolean *unitq, Zor_Boolean rset, Integer jadd, Zor_Boolean hitlow,
                                         double alfa, Integer *tfirst, Integer n, Integer lda, Integer *nactiv,
                                         Integer *nfree, Integer *nz, Integer *nrz, Integer ngq, Integer state[],
                                         Integer kactiv[], Integer kx[], double *rzz, const double a[],
                                         const double bl[], const double bu[], double x[], double w[],
                                         const Zor_LPLayout *layout, tqsize *tq, const debug_ctl *dbg,
                                         ZorError *fail) noexcept {
    const Integer ldq = layout->ldq, ldr = layout->ldr;
    const Integer j = jadd - 1;
    state[j] = bl[j] == bu[j] ? 3 : (hitlow != FALSE ? 1 : 2);
    Integer ifix = 0, iadd = 0;
    if (jadd <= n) {
        if (alfa >= 0.0) x[j] = hitlow != FALSE ? bl[j] : bu[j];
        for (Integer k = 1; k <= *nfree; ++k)
            if (kx[k - 1] == jadd) ifix = k;
    } else {
        iadd = jadd - n;
    }
    Integer inform = 0;
    double *rt = w + layout->rt;
    e04nfr(unitq, rset, &inform, ifix, iadd, jadd, tfirst, *nactiv, *nz, *nfree, *nrz, ngq, n, lda, ldq, ldr, ldr, kx,
           1.0 / x02amc(), rzz, a, rt, rt, w + layout->gq, w + layout->gqw, w + layout->q, w + layout->wrk,
           w + layout->d, w + layout->mult, tq, dbg, fail);
    if (jadd > n && inform == 1) {
        // Judged dependent: the factors were left alone, so the constraint
        // stays out of the working set.
        state[j] = 0;
        return false;
    }
    *nz -= 1;
    *nrz -= 1;
    if (jadd <= n) {
        *nfree -= 1;
    } else {
        kactiv[*nactiv] = iadd;
        *nactiv += 1;
    }
    return true;
}

Integer zor::optim::after_step(Integer n, Integer nclin, Integer numinf, Integer state[], const double a[],
                               Integer lda, double ax[], const double bl[], const double bu[], double featol[],
                               const double featol_base[], double x[], double step_length,
                               const Zor_E04_Options *options, Zor_AntiCycling *ac, Zor_IterReport *events,
                               const debug_ctl *dbg) noexcept {
    for (Integer k = 0; k < n + nclin; ++k) featol[k] += ac->tol_step * featol_base[k];
    Integer nviol = 0;
    const bool long_step = x02ajc() * step_length > 0.01 * options->ftol;
    if (long_step && nclin > 0) f06pac(Zor_NoTrans, nclin, n, 1.0, a, lda, x, 1, 0.0, ax, 1);
    if (long_step || options->iter % options->fcheck == 0) {
        e04mfq(n, nclin, state, options->inf_bound, &nviol, &events->refine_j, &events->refine_err, ax, bl, bu,
               featol, x, dbg);
        if (nviol > 0) events->refine_flag = TRUE;
    }
    if (ac->reset_freq > 0 && options->iter % ac->reset_freq == 0) {
        Integer nmoved = 0;
        e04mfr("End of cycle", n, nclin, &nmoved, options->iter, numinf, state, bl, bu, featol, featol_base, x, ac);
        events->nmoved = nmoved;
        if (nmoved > 0) events->moved_flag = TRUE;
        nviol += nmoved;
    }
    return nviol;
}

extern "C" ZOR_API void e04mfz(const char *prob, char *msg, Zor_Boolean ngq2, Zor_Boolean rset, Zor_Boolean *unitq,
                               Integer itmax, Integer jinf, Integer *nviol, Integer n, Integer nclin, Integer lda,
                               Integer *nactiv, Integer *nfree, Integer *nrz, Integer *nz, Integer state[],
                               Integer kactiv[], Integer kx[], Zor_ActiveSetReport report, double *objf,
                               Integer *numinf, double *xnorm, const double a[], double ax[], const double bl[],
                               const double bu[], const double cvec[], double featol[],
                               const double featol_base[], double x[], Zor_E04_Options *options, double w[],
                               tqsize *tq, const Zor_LPLayout *layout, Zor_AntiCycling *ac, Zor_LPStep *step,
                               Zor_IterReport *events, Zor_PrintFile *printfile, Zor_Comm *comm,
                               const debug_ctl *dbg, ZorError *fail) {
    zor::optim::lp_iteration(prob, msg, ngq2, rset, unitq, itmax, jinf, nviol, n, nclin, lda, nactiv, nfree, nrz, nz,
                             state, kactiv, kx, report, objf, numinf, xnorm, a, ax, bl, bu, cvec, featol, featol_base,
                             x, options, w, tq, layout, ac, step, events, printfile, comm, dbg, fail, nullptr);
}

void zor::optim::lp_iteration(const char *prob, char *msg, Zor_Boolean ngq2, Zor_Boolean rset, Zor_Boolean *unitq,
                              Integer itmax, Integer jinf, Integer *nviol, Integer n, Integer nclin, Integer lda,
                              Integer *nactiv, Integer *nfree, Integer *nrz, Integer *nz, Integer state[],
                              Integer kactiv[], Integer kx[], Zor_ActiveSetReport report, double *objf,
                              Integer *numinf, double *xnorm, const double a[], double ax[], const double bl[],
                              const double bu[], const double cvec[], double featol[], const double featol_base[],
                              double x[], Zor_E04_Options *options, double w[], tqsize *tq,
                              const Zor_LPLayout *layout, Zor_AntiCycling *ac, Zor_LPStep *step,
                              Zor_IterReport *events, Zor_PrintFile *printfile, Zor_Comm *comm, const debug_ctl *dbg,
                              ZorError *fail, ResumeWatch *watch) noexcept {
    const Zor_PrintLevel entry_level = options->print_level;
    const Integer ngq = ngq2 != FALSE ? 2 : 1;
    const bool lp = is(prob, "LP") || is(prob, "lp");
    const Integer ldq = layout->ldq, ldr = layout->ldr, ldt = layout->ldr;
    double *anorm = w + layout->anorm, *ad = w + layout->ad, *d = w + layout->d, *gq = w + layout->gq;
    double *cq = w + layout->cq, *mult = w + layout->mult, *rt = w + layout->rt, *q = w + layout->q;
    double *wtinf = w + layout->wtinf, *wrk = w + layout->wrk, *gqw = w + layout->gqw;
    const double bigbnd = options->inf_bound;
    const double eps = x02ajc();
    const double dinky_factor = std::pow(eps, 0.8);
    const double far_cap_factor = std::pow(eps, 0.2);

    if (options->iter == 0) {
        step->jadd = 0;
        step->jdel = 0;
        step->jdel_state = 0;
        step->alfa = 0.0;
    }
    *nviol = 0;
    Integer nopt = 0;
    Zor_Boolean firstv = FALSE;
    double rzz = 1.0;
    const double condrz = 0.0;
    Integer jtiny = 0;
    Integer tfirst = 1;

    double suminf = 0.0;
    // The gradient of the current phase in the Q basis, and the value.
    auto phase_gradient = [&]() {
        e04mfh(n, nclin, lda, state, bigbnd, numinf, &suminf, bl, bu, a, featol, gq, x, wtinf);
        if (*numinf > 0)
            e04nbw(6, n, *nz, *nfree, ldq, *unitq, kx, gq, q, wrk);
        else if (lp)
            std::memcpy(gq, cq, static_cast<std::size_t>(n) * sizeof(double));
    };
    auto objective = [&]() { *objf = (*numinf == 0 && lp) ? dot(n, cvec, x) : suminf; };
    // Whether constraint i (0-based), outside the working set, is a
    // multiple of constraint j (1-based) sitting on the bound that
    // releasing j pushes it across (j's value falling, or rising): -2 when
    // it goes below its lower bound, -1 above its upper one, 0 otherwise;
    // s gets the multiple.
    auto pushed_across = [&](Integer i, Integer j, bool falls, double *s) -> Integer {
        if (state[i] != 0 || i == j - 1) return 0;
        // Only a constraint on one of its bounds can be pushed across it
        // at once (looked at first: it is cheap).
        const double v = i < n ? x[i] : ax[i - n];
        const bool on_lower = bl[i] > -bigbnd && v - bl[i] <= featol[i];
        const bool on_upper = bu[i] < bigbnd && bu[i] - v <= featol[i];
        if (!on_lower && !on_upper) return 0;
        *s = multiple_of(i, j - 1, n, a, lda, anorm);
        if (*s == 0.0) return 0;
        if (falls == (*s > 0.0)) return on_lower ? -2 : 0;
        return on_upper ? -1 : 0;
    };
    // The constraint of the working set to release into infeasibility,
    // among those whose multiplier (in mult, from the scan) pays for it:
    // releasing constraint j by a unit costs its own violation (weight 1)
    // and that of every constraint outside the working set that is a
    // multiple s of it and sits on the bound it would be pushed across
    // (|s| each), so the multiplier must exceed 1 + dinky and those. A
    // row stated twice is otherwise released onto its own copy, which
    // blocks the step at once, and the two take turns without end. The
    // largest gain wins, the first of equals; none, jbig 0.
    auto release_candidate = [&](double dinky, Integer *jbig, Integer *kbig, double *big) {
        double best = dinky + 1.0;
        *jbig = 0;
        for (Integer k = 1; k <= n - *nz; ++k) {
            const Integer j = k <= *nactiv ? n + kactiv[*nactiv - k] : kx[*nz + k - 1];
            const Integer is = state[j - 1];
            double r = mult[k - 1];
            if (is == 2) r = -r;
            if (is == 3) r = std::fabs(r);
            if (is == 4) r = -std::fabs(r);
            double gain = r / wtinf[j - 1];
            if (!(gain > best)) continue;
            // Released below its lower bound when its multiplier is
            // positive (its value falls), above its upper one otherwise.
            const bool falls = mult[k - 1] > 0.0;
            for (Integer i = 0; i < n + nclin; ++i) {
                double s = 0.0;
                if (pushed_across(i, j, falls, &s) != 0) gain -= std::fabs(s) * wtinf[i];
            }
            if (gain > best) {
                best = gain;
                *jbig = j;
                *kbig = k;
                *big = mult[k - 1];
            }
        }
    };
    phase_gradient();
    objective();

    // Whether a step was taken since the watch last looked at the working
    // set (the pass's first working set counts as one).
    bool stepped = true;
    std::strcpy(msg, "      ");
    while (is(msg, "      ")) {
        const double gznorm = *nz > 0 ? f06ejc(*nz, gq, 1) : 0.0;
        const double grznrm = *nz == *nrz ? gznorm : (*nrz > 0 ? f06ejc(*nrz, gq, 1) : 0.0);
        const double gfnorm = (*nfree > 0 && *nactiv > 0) ? f06ejc(*nfree, gq, 1) : gznorm;

        Zor_Boolean overflow = FALSE;
        const double condt = *nactiv > 0 ? f06blc(tq->dtmax, tq->dtmin, &overflow) : 1.0;
        auto call_report = [&]() {
            report(prob, &events->heading_flag, rset, options->print_level, step->jdel_state, &step->jdel,
                   step->jadd, n, nclin, *nactiv, *nfree, *nz, *nrz, ldr, ldr, state, step->alfa, condrz, condt,
                   rzz, gznorm, *numinf, suminf, nopt, *objf, step->min_lm, ax, rt, rt, x, kx, kactiv, mult, gq,
                   wrk, events, options, printfile, comm);
        };
        if (events->line_flag != FALSE) {
            comm->it_prt = TRUE;
            call_report();
            comm->it_prt = FALSE;
            step->jdel = 0;
            step->jadd = 0;
            step->alfa = 0.0;
        }

        // The unit of the objective: 1, or the size of the costs when they
        // are smaller (not all zero), so that the multipliers of an LP whose
        // costs are scaled down are measured against their own size, not
        // against 1 (an LP's solution does not depend on the units of its
        // objective). Phase 1 does not depend on the costs.
        const double gscale = linear_gradient_scale(n, nclin, *numinf, state, wtinf, anorm, cq, lp);
        const double unit = *numinf == 0 && gscale > 0.0 && gscale < 1.0 ? gscale : 1.0;
        double dinky;
        if (*numinf > 0) {
            dinky = dinky_factor * std::fabs(suminf);
        } else {
            // The scaled multipliers (a row's times its norm) and the reduced
            // gradient are in the units of the costs per unit of x, whatever
            // the scale of the rows: the size of the rows in the working set
            // (the diagonal of T) does not enter, so that a row times 2^k
            // leaves the decisions as they were, and multipliers far above
            // the rounding of the costs are not taken for zero where the
            // rows are large.
            double m = unit + std::fabs(*objf);
            if (gfnorm > m) m = gfnorm;
            dinky = dinky_factor * m;
        }
        // At a far start the objective (or the sum of infeasibilities) is
        // far larger than the gradient it comes from, and dinky with it:
        // it is kept below eps^0.2 of the size of the gradient's terms (at
        // least the unit), so that a reduced gradient or a multiplier of
        // that size is never taken for zero.
        const double dinky_cap = far_cap_factor * (gscale > unit ? gscale : unit);
        if (dinky > dinky_cap) dinky = dinky_cap;
        if (iter_traced(dbg, 1)) {
            zor::optim::trace("\ne04mfz:\n");
            zor::optim::trace("grznrm = %11.2e  dinky = %11.2e\n", grznrm, dinky);
        }

        // The multipliers of the working set at x into mult, for an ending
        // that leaves without a scan of its own: since the last scan mult
        // has served the factor updates as work space.
        auto final_multipliers = [&]() {
            Integer count = 0, jsml = 0, ksml = 0, jtny = 0, jbig = 0, kbig = 0;
            double trulam = 0.0, smllst = -dinky, tinyst = dinky, biggst = dinky + 1.0, bigmult = 0.0;
            e04mfm(n, lda, ldt, *nactiv, *nfree, *nz, state, kactiv, kx, -dinky, &count, *numinf, &trulam, &smllst,
                   &jsml, &ksml, &tinyst, &jtny, jinf, &bigmult, &biggst, &jbig, &kbig, a, anorm, gq, mult, rt,
                   wtinf, dbg);
        };

        if (watch != nullptr && watch->active && stepped) {
            stepped = false;
            if (watch->progressed(*objf, *numinf)) {
                watch->active = false;
            } else if (watch->infeasible == (*numinf > 0) && watch->met_before(state, n + nclin)) {
                // A cycle: the pass ends with the ending it resumed.
                watch->cycled = true;
                final_multipliers();
                std::strcpy(msg, watch->text);
                break;
            }
        }

        if (*numinf == 0 && !lp) {
            std::strcpy(msg, "feasbl");
            for (Integer k = 0; k < *nactiv + n - *nfree; ++k) mult[k] = 0.0;
        } else if (grznrm <= dinky) {
            // Look for a constraint to delete or release.
            nopt = 0;
            step->jdel = 0;
            const double tolm = -dinky;
            double smllst = -dinky, tinyst = dinky, biggst = dinky + 1.0;
            double trulam = 0.0, bigmult = 0.0;
            Integer jsmlst = 0, ksmlst = 0, jbigst = 0, kbigst = 0;
            e04mfm(n, lda, ldt, *nactiv, *nfree, *nz, state, kactiv, kx, tolm, &nopt, *numinf, &trulam, &smllst,
                   &jsmlst, &ksmlst, &tinyst, &jtiny, jinf, &bigmult, &biggst, &jbigst, &kbigst, a, anorm, gq, mult,
                   rt, wtinf, dbg);
            if (*nz > *nrz) e04mfl(*nrz, *nz, tolm, &nopt, *numinf, &trulam, &smllst, &jsmlst, &tinyst, &jtiny, gq, dbg);
            comm->new_lm = TRUE;
            call_report();
            comm->new_lm = FALSE;

            Integer kdel = 0;
            if (jsmlst != 0) {
                step->min_lm = trulam;
                step->jdel = jsmlst;
                if (jsmlst > 0) {
                    kdel = ksmlst;
                    step->jdel_state = state[jsmlst - 1];
                    state[jsmlst - 1] = 0;
                }
            } else if (*numinf > 0 && jbigst > 0) {
                release_candidate(dinky, &jbigst, &kbigst, &bigmult);
                if (jbigst > 0) {
                    step->jdel = jbigst;
                    kdel = kbigst;
                    step->jdel_state = state[jbigst - 1];
                    // Its multiples on the bound it is pushed across go
                    // with it (the gain has paid for them): left as
                    // satisfied, the first would block the step at once.
                    for (Integer i = 0; i < n + nclin; ++i) {
                        double s = 0.0;
                        const Integer side = pushed_across(i, jbigst, bigmult > 0.0, &s);
                        if (side == 0) continue;
                        state[i] = side;
                        *numinf += 1;
                    }
                    state[jbigst - 1] = bigmult <= 0.0 ? -1 : -2;
                    step->min_lm = bigmult;
                    firstv = TRUE;
                    *numinf += 1;
                }
            }
            if (step->jdel != 0) {
                e04nfp(*unitq, tfirst, n, nactiv, nfree, ngq, nz, nrz, lda, ldq, ldt, step->jdel, kdel, kactiv, kx,
                       a, rt, gq, gqw, q, d, mult, tq);
                if (rset != FALSE) e04mfy(*nrz, ldr, rt, 1.0);
                events->line_flag = FALSE;
            } else {
                std::strcpy(msg, *numinf > 0 ? "infeas" : "optiml");
                // An optimum claimed on a working set whose rows are
                // dependent to working precision is unfounded: its
                // multipliers mean nothing, and its vertex is not
                // determined. The row the others nearly reproduce leaves,
                // and the search goes on from the working set of full rank.
                Integer kdrop = 0;
                const double *tfront = rt + static_cast<std::ptrdiff_t>(tfirst - 1) * ldt + *nz;
                if (*numinf == 0 && dependent_rows(*nactiv, tfront, ldt, ad, d, wrk, &kdrop)) {
                    std::strcpy(msg, "      ");
                    step->jdel = n + kactiv[*nactiv - kdrop];
                    step->jdel_state = state[step->jdel - 1];
                    step->min_lm = 0.0;
                    state[step->jdel - 1] = 0;
                    e04nfp(*unitq, tfirst, n, nactiv, nfree, ngq, nz, nrz, lda, ldq, ldt, step->jdel, kdrop, kactiv,
                           kx, a, rt, gq, gqw, q, d, mult, tq);
                    if (rset != FALSE) e04mfy(*nrz, ldr, rt, 1.0);
                    events->line_flag = FALSE;
                }
            }
        } else if (options->iter >= itmax) {
            final_multipliers();
            std::strcpy(msg, "itnlim");
        } else {
            events->line_flag = TRUE;
            options->iter += 1;
            for (Integer k = 0; k < *nrz; ++k) d[k] = -gq[k];
            const double pnorm = f06ejc(*nrz, d, 1);
            e04nbw(1, n, *nrz, *nfree, ldq, *unitq, kx, d, q, wrk);
            if (nclin > 0) f06pac(Zor_NoTrans, nclin, n, 1.0, a, lda, d, 1, 0.0, ad, 1);
            if (iter_traced(dbg, 2)) {
                e04mfn("e04mfz", "     d", d, n);
                e04mfn("e04mfz", "    Ad", ad, nclin);
            }
            overflow = FALSE;
            const double bigalf = f06blc(zor::optim::step_cap(options->inf_step, n, x), pnorm, &overflow);
            Zor_Boolean hitlow = FALSE, move = FALSE, onbnd = FALSE, unbndd = FALSE;
            double alfa = 0.0, alfap = 0.0;
            Integer jadd = 0;
            e04mfs(firstv, n, nclin, state, bigalf, bigbnd, pnorm, &hitlow, &move, &onbnd, &unbndd, &alfa, &alfap,
                   &jadd, anorm, ad, ax, bl, bu, featol, featol_base, d, x, ac, dbg);
            if (unbndd != FALSE) {
                final_multipliers();
                std::strcpy(msg, "unbndd");
            } else {
                step->alfa = alfa;
                step->jadd = jadd;
                for (Integer j = 0; j < n; ++j) x[j] += alfa * d[j];
                for (Integer i = 0; i < nclin; ++i) ax[i] += alfa * ad[i];
                *xnorm = f06ejc(n, x, 1);
                zor::optim::add_blocking_constraint(unitq, rset, jadd, hitlow, alfa, &tfirst, n, lda, nactiv, nfree,
                                                    nz, nrz, ngq, state, kactiv, kx, &rzz, a, bl, bu, x, w, layout,
                                                    tq, dbg, fail);
                *nviol = zor::optim::after_step(n, nclin, *numinf, state, a, lda, ax, bl, bu, featol, featol_base,
                                                x, alfa * pnorm, options, ac, events, dbg);
                stepped = true;
                if (*nviol > 0) {
                    std::strcpy(msg, "resetx");
                } else if (*numinf != 0) {
                    phase_gradient();
                    objective();
                } else {
                    objective();
                }
            }
        }
    }

    if (lp && is(msg, "optiml")) {
        bool weak = *nz > *nrz || jtiny != 0;
        for (Integer j = 0; j < n && !weak; ++j)
            if (state[j] == 4) weak = true;
        if (weak) std::strcpy(msg, "weak  ");
    }
    if (is(msg, "unbndd") && *numinf > 0) std::strcpy(msg, "infeas");
    options->print_level = entry_level;
}

void zor::optim::ResumeWatch::start(const char *msg, Integer outcome_sent_back, double objf, Integer numinf,
                                    double ftol) noexcept {
    active = true;
    margin = ftol * (1.0 + std::fabs(objf));
    cycled = false;
    outcome = outcome_sent_back;
    std::strncpy(text, msg, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    value = objf;
    infeasible = numinf > 0;
    nseen = 0;
}

bool zor::optim::ResumeWatch::progressed(double objf, Integer numinf) const noexcept {
    if (infeasible && numinf == 0) return true;
    if (infeasible != (numinf > 0)) return false;
    return objf < value - margin;
}

bool zor::optim::ResumeWatch::met_before(const Integer state[], Integer nctotl) noexcept {
    // FNV-1a over the statuses: the working set and the violated
    // constraints with their sides.
    std::uint64_t h = 14695981039346656037ull;
    for (Integer j = 0; j < nctotl; ++j) {
        h ^= static_cast<std::uint32_t>(state[j]);
        h *= 1099511628211ull;
    }
    const Integer kept = nseen < kKept ? nseen : kKept;
    for (Integer k = 0; k < kept; ++k)
        if (seen[k] == h) return true;
    seen[nseen % kKept] = h;
    nseen += 1;
    return false;
}

void zor::optim::RunStart::begin(Integer n, Integer nclin, const double a[], Integer lda, const double bl[],
                                 const double bu[], const double cvec[], double ax[], double x[],
                                 double featol[], Integer state[], Zor_Boolean vertex, Zor_Boolean cq,
                                 const Zor_LPLayout *layout, double w[], Integer iw[], const debug_ctl *dbg,
                                 const Zor_E04_Options *options, ZorError *fail) noexcept {
    const Integer nctotl = n + nclin;
    Integer *kactiv = iw + layout->kactiv, *kx = iw + layout->kx;
    double *featol_base = w + layout->featol_base, *anorm = w + layout->anorm, *d = w + layout->d;
    double *gq = w + layout->gq, *cqv = w + layout->cq, *mult = w + layout->mult, *rt = w + layout->rt;
    double *q = w + layout->q, *wtinf = w + layout->wtinf, *wrk = w + layout->wrk, *gqw = w + layout->gqw;
    const Integer ldq = layout->ldq, ldt = layout->ldr;

    this->a = a;
    this->lda = lda;
    costs = cq != FALSE ? cvec : nullptr;
    this->ax = ax;
    this->w = w;
    this->iw = iw;
    this->layout = layout;
    bigbnd = options->inf_bound;
    ftol = options->ftol;
    refined_at = -1;
    rule_refined_at = -1;
    resumes_refined = false;
    watch = ResumeWatch{};
    swaps = 0;
    raises = 0;
    met = true;
    events = Zor_IterReport{};
    events.title_flag = TRUE;
    events.heading_flag = TRUE;
    events.line_flag = TRUE;
    step = Zor_LPStep{};
    ac = Zor_AntiCycling{};
    ac.reset_freq = options->reset_ftol;
    for (Integer j = 0; j < nctotl; ++j) featol_base[j] = options->ftol;
    Integer nmoved = 0;
    e04mfr("Initialize anti-cycling variables", n, nclin, &nmoved, options->iter, 0, state, bl, bu, featol,
           featol_base, x, &ac);

    tq = tqsize{};
    tq.dtmax = 1.0;
    tq.dtmin = 1.0;
    for (Integer i = 0; i < nclin; ++i) anorm[i] = f06ejc(n, a + static_cast<std::size_t>(i) * lda, 1);
    tq.asize = 0.0;
    for (Integer i = 0; i < nclin; ++i)
        if (anorm[i] > tq.asize) tq.asize = anorm[i];
    for (Integer j = 0; j < nctotl; ++j) wtinf[j] = 1.0;  // equal base tolerances

    nactiv = 0;
    nfree = 0;
    Integer nartif = 0;
    const Integer start = options->start == Zor_Warm ? 1 : 0;
    warm_feasible = start == 1;
    for (Integer j = 0; j < nctotl && warm_feasible; ++j)
        if (state[j] < 0) warm_feasible = false;
    e04mft(start, vertex, nclin, nctotl, &nactiv, &nartif, &nfree, n, lda, state, kactiv, kx, options->inf_bound,
           options->crash_tol, a, ax, bl, bu, featol, x, wrk, d, dbg);
    unitq = TRUE;
    nz = nfree;
    if (nactiv > 0) {
        const Integer k2 = nactiv;
        nactiv = 0;
        Integer tfirst = k2 + 1, nrejtd = 0;
        e04nfq(&unitq, vertex, 1, k2, &tfirst, &nactiv, &nartif, &nz, &nfree, &nrejtd, 0, n, ldq, lda, ldt, state,
               kactiv, kx, a, rt, gq, gqw, q, wrk, d, mult, &tq, dbg, fail);
    }
    if (cq != FALSE) {
        std::memcpy(cqv, cvec, static_cast<std::size_t>(n) * sizeof(double));
        e04nbw(6, n, nz, nfree, ldq, unitq, kx, cqv, q, wrk);
    }
}

void zor::optim::RunStart::lp_pass(const char *prob, char *msg, Zor_Boolean cq, Zor_Boolean rset, Integer limit,
                                   Integer *nviol, Integer n, Integer nclin, const double a[], Integer lda,
                                   const double bl[], const double bu[], const double cvec[], double ax[],
                                   double x[], double *objf, Integer *numinf, Integer *nrz, double *xnorm,
                                   double featol[], Integer state[], double w[], Integer iw[],
                                   const Zor_LPLayout *layout, Zor_E04_Options *options, Zor_PrintFile *printfile,
                                   Zor_Comm *comm, const debug_ctl *dbg, ZorError *fail) noexcept {
    Integer *kactiv = iw + layout->kactiv, *kx = iw + layout->kx;
    Integer inform = 0, jmax = 0;
    double errmax = 0.0;
    // The point a warm start of a linear kind from a feasible ending (no
    // constraint marked violated) was given, its fixed variables on the
    // bounds that hold them, kept beside the one e04mfj makes of it.
    const bool warm_start = linear_kind && warm_feasible && options->iter == 0 && !resumes_refined;
    zor::Buffer<double> given;
    if (warm_start) {
        given = zor::Buffer<double>(static_cast<std::size_t>(n));
        if (given.ok()) {
            std::memcpy(given.data(), x, static_cast<std::size_t>(n) * sizeof(double));
            for (Integer k = nfree; k < n; ++k) {
                const Integer j = kx[k] - 1;
                if (state[j] == 1) given.data()[j] = bl[j];
                if (state[j] == 2 || state[j] == 3) given.data()[j] = bu[j];
            }
        }
    }
    e04mfj(&inform, unitq, nclin, nactiv, nfree, nz, n, layout->ldq, lda, layout->ldr, state, kactiv, kx, &jmax,
           &errmax, xnorm, a, ax, bl, bu, featol, w + layout->rt, x, w + layout->q, w + layout->d, w + layout->wrk);
    events.unsatisfied_flag = inform != 0 ? TRUE : FALSE;
    met = inform == 0;
    // A pass that resumes from a point refined onto its working set at an
    // ending: where e04mfj, whose residuals are formed in working
    // precision, could not meet the working set to its tolerances (rows
    // whose rounding exceeds them), it may have moved x off the refined
    // point by that rounding times the conditioning; x is refined again.
    if (resumes_refined && !met) {
        refine(n, state, bl, bu, x);
        *xnorm = f06ejc(n, x, 1);
        if (nclin > 0) f06pac(Zor_NoTrans, nclin, n, 1.0, a, lda, x, 1, 0.0, ax, 1);
    }
    // Where e04mfj could not meet the working set of such a start to the
    // working tolerances (rows whose rounding exceeds them) while the point
    // given meets the rule (every constraint, the working set's included),
    // the run starts from that point, and the constraints that the working
    // tolerances, at values formed in working precision, find off their
    // bounds there take what the rule allows them, as at an infeasible
    // ending the rule finds feasible. Otherwise the run left the point it
    // was started from, an optimum of an earlier run, for a feasibility
    // phase that chased the rounding of the rows, up to the limit.
    if (warm_start && !met && given.ok()) {
        double sum = 0.0;
        const double *x0 = given.data();
        if (violations(n, nclin, bl, bu, x0, &sum) == 0 && !off_working_set(n, nclin, state, bl, bu, x0)) {
            std::memcpy(x, x0, static_cast<std::size_t>(n) * sizeof(double));
            *xnorm = f06ejc(n, x, 1);
            if (nclin > 0) f06pac(Zor_NoTrans, nclin, n, 1.0, a, lda, x, 1, 0.0, ax, 1);
            raise_rounded(n, nclin, state, bl, bu, featol, x, true);
        }
    }
    resumes_refined = false;
    *nviol = 0;
    // The ending the watch has just started over, at x back on its working
    // set (the working set and the multipliers it was judged with): c'x
    // there for a feasible ending of an LP, the value it was judged with
    // otherwise.
    if (judged.pending) {
        if (judged.numinf == 0 && (is(prob, "LP") || is(prob, "lp"))) judged.objf = dot(n, cvec, x);
        hold(n, nclin, state, x);
    }
    zor::optim::lp_iteration(prob, msg, cq, rset, &unitq, limit, 0, nviol, n, nclin, lda, &nactiv, &nfree, nrz, &nz,
                             state, kactiv, kx, e04nfs, objf, numinf, xnorm, a, ax, bl, bu, cvec, featol,
                             w + layout->featol_base, x, options, w, &tq, layout, &ac, &step, &events, printfile,
                             comm, dbg, fail, watch.active ? &watch : nullptr);
}

void zor::optim::RunStart::finish(Integer outcome, const char *prob, double objf, Integer numinf, Integer n,
                                  Integer nclin, const Integer state[], const Integer iw[], const double ax[],
                                  const double bl[], const double bu[], double featol[], const double w[],
                                  const Zor_LPLayout *layout, const double x[], Zor_E04_Options *options,
                                  Zor_PrintFile *printfile, Zor_Comm *comm) noexcept {
    e04mfk(outcome, prob, objf, numinf, nfree, n, nclin, n + nclin, options->inf_bound, nactiv, state,
           iw + layout->kactiv, iw + layout->kx, ax, bl, bu, featol, w + layout->mult, x, options, printfile, comm);
    options->unitq = unitq;
    options->nfree = nfree;
    options->nactiv = nactiv;
}

bool zor::optim::RunStart::Judged::reserve(Integer n, Integer nclin) noexcept {
    if (reals.size() > 0) return true;
    const std::size_t un = static_cast<std::size_t>(n), ut = un + static_cast<std::size_t>(nclin);
    reals = zor::Buffer<double>(2 * un);
    ints = zor::Buffer<Integer>(ut + 2 * un);
    if (reals.ok() && ints.ok()) return true;
    reals = zor::Buffer<double>();
    ints = zor::Buffer<Integer>();
    return false;
}

bool zor::optim::RunStart::send_back(const char *msg, Integer outcome, double objf, Integer numinf, Integer n,
                                     Integer nclin) noexcept {
    if (!judged.reserve(n, nclin)) return false;
    watch.start(msg, outcome, objf, numinf, ftol);
    judged.numinf = numinf;
    judged.objf = objf;
    judged.pending = true;
    return true;
}

void zor::optim::RunStart::hold(Integer n, Integer nclin, const Integer state[], const double x[]) noexcept {
    const std::size_t un = static_cast<std::size_t>(n), ut = un + static_cast<std::size_t>(nclin);
    double *r = judged.reals.data();
    Integer *k = judged.ints.data();
    std::memcpy(r, x, un * sizeof(double));
    std::memcpy(r + un, w + layout->mult, un * sizeof(double));
    std::memcpy(k, state, ut * sizeof(Integer));
    std::memcpy(k + ut, iw + layout->kactiv, un * sizeof(Integer));
    std::memcpy(k + ut + un, iw + layout->kx, un * sizeof(Integer));
    judged.nactiv = nactiv;
    judged.nfree = nfree;
    judged.nz = nz;
    judged.unitq = unitq;
    judged.pending = false;
}

double zor::optim::RunStart::judged_value(Integer j, Integer n, const double x[], double *magnitude) const noexcept {
    if (j < n) {
        *magnitude = std::fabs(x[j]);
        return x[j];
    }
    const double *row = a + static_cast<std::size_t>(j - n) * lda;
    double v = 0.0, lo = 0.0;
    zor::dot_double_length(row, x, n, 1, 1, 0.0, 0.0, &v, &lo);
    *magnitude = 0.0;
    for (Integer k = 0; k < n; ++k) *magnitude += std::fabs(row[k] * x[k]);
    return v;
}

double zor::optim::RunStart::allowance(double magnitude) const noexcept {
    return ftol + 8.0 * x02ajc() * magnitude;
}

double zor::optim::RunStart::beyond(Integer j, Integer n, const double bl[], const double bu[], const double x[],
                                   double *off, Integer *side) const noexcept {
    double magnitude = 0.0;
    const double v = judged_value(j, n, x, &magnitude);
    *off = 0.0;
    Integer where = 0;
    if (bl[j] > -bigbnd && bl[j] - v > 0.0) {
        *off = bl[j] - v;
        where = -2;
    } else if (bu[j] < bigbnd && v - bu[j] > 0.0) {
        *off = v - bu[j];
        where = -1;
    }
    if (side != nullptr) *side = where;
    if (std::isnan(v)) return v;
    return *off - allowance(magnitude);
}

bool zor::optim::RunStart::raise_rounded(Integer n, Integer nclin, const Integer state[], const double bl[],
                                         const double bu[], double featol[], const double x[],
                                         bool at_start) noexcept {
    if (raises >= n + nclin) return false;
    double sum = 0.0;
    if (violations(n, nclin, bl, bu, x, &sum) > 0) return false;
    double *base = w + layout->featol_base;
    bool raised = false;
    for (Integer j = 0; j < n + nclin; ++j) {
        const Integer is = state[j];
        if (!at_start && is != -1 && is != -2) continue;
        const double v = j < n ? x[j] : f06eac(n, a + static_cast<std::size_t>(j - n) * lda, 1, x, 1);
        double seen = 0.0;
        if (!at_start) {
            seen = is == -2 ? bl[j] - v : v - bu[j];
        } else {
            // The distance the iterations see: off the bound it is held on
            // (the check after a step uses the stored A x), or beyond a
            // bound (the feasibility phase forms the row anew).
            const double stored = j < n ? x[j] : ax[j - n];
            if (is == 1 || is == 2 || is == 3) {
                const double b = is == 1 ? bl[j] : bu[j];
                seen = std::fmax(std::fabs(b - v), std::fabs(b - stored));
            } else if (is != 4) {
                if (bl[j] > -bigbnd) seen = std::fmax(seen, std::fmax(bl[j] - v, bl[j] - stored));
                if (bu[j] < bigbnd) seen = std::fmax(seen, std::fmax(v - bu[j], stored - bu[j]));
            }
            if (!(seen > featol[j])) continue;
        }
        double magnitude = 0.0;
        judged_value(j, n, x, &magnitude);
        double target = allowance(magnitude);
        // The feasibility phase forms a row's value in working precision,
        // which can lie beyond the bound by more than the allowance where
        // the value formed in double length does not: then the tolerance
        // takes that excess and the rounding of any working-precision value
        // of the row (n + 1 eps sum |a_k x_k|), so that the phase counts
        // the constraint met at this point as the rule does.
        if (seen > target) target = seen + (n + 1) * x02ajc() * magnitude;
        if (!(featol[j] < target)) continue;
        // The least working tolerance (tol_start times the base) meets it.
        if (base[j] < target / ac.tol_start) base[j] = target / ac.tol_start;
        featol[j] = target;
        raised = true;
    }
    if (raised) raises += 1;
    return raised;
}

bool zor::optim::RunStart::refine(Integer n, const Integer state[], const double bl[], const double bu[],
                                  double x[]) noexcept {
    const Integer *kactiv = iw + layout->kactiv, *kx = iw + layout->kx;
    const Integer ldt = layout->ldr;
    const double *t = w + layout->rt + nz;  // T(1, nz + 1), upper triangular
    double *p = w + layout->d, *work = w + layout->wrk;
    double *r = w + layout->gqw, *before = w + layout->gqw + n;
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(double);
    const double eps = x02ajc();
    bool changed = false;
    for (Integer k = nfree; k < n; ++k) {
        const Integer j = kx[k] - 1;
        const double b = state[j] == 1 ? bl[j] : (state[j] == 2 || state[j] == 3 ? bu[j] : x[j]);
        if (x[j] != b) changed = true;
        x[j] = b;
    }
    if (nactiv == 0) return changed;
    double dmax = 0.0, dmin = 0.0;
    f06flc(nactiv, t, ldt + 1, &dmax, &dmin);
    if (!(dmin > 0.0)) return changed;
    double last = INFINITY;
    int kept = 0;
    for (int pass = 0;; ++pass) {
        // r = b - a_i x over the general constraints of the working set, in
        // the order of the rows of T, each formed in double length, and the
        // largest of them in units of its row's rounding at x.
        double worst = 0.0;
        for (Integer k = 1; k <= nactiv; ++k) {
            const Integer i = kactiv[k - 1] - 1;
            const Integer is = state[n + i];
            const double b = is == 2 || is == 3 ? bu[n + i] : bl[n + i];
            const double *row = a + static_cast<std::size_t>(i) * lda;
            double hi = 0.0, lo = 0.0;
            zor::dot_double_length(row, x, n, 1, 1, -b, 0.0, &hi, &lo);
            double magnitude = 0.0;
            for (Integer c = 0; c < n; ++c) magnitude += std::fabs(row[c] * x[c]);
            r[nactiv - k] = -hi;
            const double units = std::fabs(hi) / (eps * magnitude + DBL_MIN);
            if (!(units <= worst)) worst = units;
        }
        if (pass > 0 && !(worst < last)) {
            // The last correction left x no closer: undone.
            std::memcpy(x, before, bytes);
            kept -= 1;
            break;
        }
        if (!(worst > 1.0) || pass == kRefinements) break;
        last = worst;
        std::memcpy(before, x, bytes);
        // x + Y T^-1 r, the correction of e04mfj.
        f06pjc(Zor_Upper, Zor_NoTrans, Zor_NonUnitDiag, nactiv, t, ldt, r, 1);
        for (Integer k = 0; k < n; ++k) p[k] = 0.0;
        for (Integer k = 0; k < nactiv; ++k) p[nz + k] = r[k];
        e04nbw(2, n, nz, nfree, layout->ldq, unitq, kx, p, w + layout->q, work);
        // Residuals of worst roundings moving x by more than kSingular
        // relative per rounding show the working set singular to working
        // precision (its condition beyond kSingular / eps): there the
        // vertex is not determined, and the correction, as inaccurate as
        // it is large, would carry x away from where the ending was judged
        // (and c'x with it). Such a correction is not made.
        double pmax = 0.0, xmax = 0.0;
        for (Integer k = 0; k < n; ++k) {
            pmax = std::fmax(pmax, std::fabs(p[k]));
            xmax = std::fmax(xmax, std::fabs(x[k]));
        }
        if (xmax > 0.0 && !(pmax <= kSingular * worst * xmax)) break;
        for (Integer k = 0; k < n; ++k) x[k] += p[k];
        kept += 1;
    }
    return changed || kept > 0;
}

zor::optim::RunStart::Refined zor::optim::RunStart::refine_ending(Integer n, Integer nclin, Integer iter,
                                                                  const Integer state[], const double bl[],
                                                                  const double bu[], double x[],
                                                                  double *objf) noexcept {
    rule_refined_at = iter;
    if (!refine(n, state, bl, bu, x)) return Refined::unchanged;
    if (nclin > 0) f06pac(Zor_NoTrans, nclin, n, 1.0, a, lda, x, 1, 0.0, ax, 1);
    double sum = 0.0;
    if (violations(n, nclin, bl, bu, x, &sum) > 0) return Refined::violated;
    if (costs != nullptr) *objf = dot(n, costs, x);
    return Refined::met;
}

bool zor::optim::RunStart::go_on_refined() noexcept {
    watch.active = false;
    resumes_refined = true;
    return false;
}

bool zor::optim::RunStart::go_on_refined(Integer n, Integer nclin, Integer state[], const double bl[],
                                         const double bu[], double featol[], const double x[]) noexcept {
    mark_violated(n, nclin, state, bl, bu, nullptr, x);
    swap_copy(n, nclin, state, bl, bu, featol, w + layout->featol_base);
    return go_on_refined();
}

bool zor::optim::RunStart::off_working_set(Integer n, Integer nclin, const Integer state[], const double bl[],
                                          const double bu[], const double x[]) const noexcept {
    for (Integer j = n; j < n + nclin; ++j) {
        double off = 0.0;
        if (state[j] > 0 && !(beyond(j, n, bl, bu, x, &off) <= 0.0)) return true;
    }
    return false;
}

Integer zor::optim::RunStart::violations(Integer n, Integer nclin, const double bl[], const double bu[],
                                         const double x[], double *sum) const noexcept {
    Integer count = 0;
    *sum = 0.0;
    for (Integer j = 0; j < n + nclin; ++j) {
        double off = 0.0;
        if (beyond(j, n, bl, bu, x, &off) <= 0.0) continue;  // a NaN counts as violated
        count += 1;
        *sum += off;
    }
    return count;
}

void zor::optim::RunStart::mark_violated(Integer n, Integer nclin, Integer state[], const double bl[],
                                         const double bu[], const double featol[], const double x[]) const noexcept {
    for (Integer j = 0; j < n + nclin; ++j) {
        if (state[j] > 0) continue;
        state[j] = 0;
        if (featol == nullptr) {
            double off = 0.0;
            Integer side = 0;
            if (!(beyond(j, n, bl, bu, x, &off, &side) <= 0.0)) state[j] = side;
            continue;
        }
        const double v = j < n ? x[j] : ax[j - n];
        if (bl[j] > -bigbnd && bl[j] - v > featol[j])
            state[j] = -2;
        else if (bu[j] < bigbnd && v - bu[j] > featol[j])
            state[j] = -1;
    }
}

bool zor::optim::RunStart::swap_copy(Integer n, Integer nclin, Integer state[], const double bl[],
                                     const double bu[], double featol[], double featol_base[]) noexcept {
    if (swaps >= nclin) return false;
    Integer *kactiv = iw + layout->kactiv;
    const double *anorm = w + layout->anorm;
    const double least = ac.tol_start;  // the working tolerances never fall below this share of the base
    for (Integer j = n; j < n + nclin; ++j) {
        if (state[j] != -1 && state[j] != -2) continue;
        const double bj = state[j] == -1 ? bu[j] : bl[j];
        for (Integer k = 0; k < nactiv; ++k) {
            const Integer i = kactiv[k] - 1;
            // a_j = s a_i: x on the copy's bound bj puts row i at bj / s,
            // which must lie within ftol of its bound.
            const double s = multiple_of(j, n + i, n, a, lda, anorm);
            if (s == 0.0) continue;
            const double bi = state[n + i] == 1 ? bl[n + i] : bu[n + i];
            const double off = std::fabs(bj / s - bi);
            if (off > ftol) continue;
            // Beyond row i's least working tolerance, its tolerances are
            // raised so that the least of them meets that distance: the
            // iterations then take row i as met while the copy holds x
            // there. Endings are judged with ftol all the same.
            if (off > least * featol_base[n + i]) {
                featol_base[n + i] = off / least;
                featol[n + i] = std::fmax(featol[n + i], off);
            }
            state[n + i] = 0;
            state[j] = bl[j] == bu[j] ? 3 : (state[j] == -1 ? 2 : 1);
            kactiv[k] = j - n + 1;
            // The row of T that belongs to the working set's entry k, times s.
            double *t = w + layout->rt + static_cast<std::size_t>(nactiv - 1 - k) * layout->ldr + nz;
            for (Integer c = 0; c < nactiv; ++c) t[c] *= s;
            f06flc(nactiv, w + layout->rt + nz, layout->ldr + 1, &tq.dtmax, &tq.dtmin);
            swaps += 1;
            return true;
        }
    }
    return false;
}

bool zor::optim::RunStart::restore(Integer *numinf, double *objf, Integer n, Integer nclin, Integer state[],
                                   const double bl[], const double bu[], double x[]) noexcept {
    const std::size_t un = static_cast<std::size_t>(n), ut = un + static_cast<std::size_t>(nclin);
    const double *r = judged.reals.data();
    const Integer *k = judged.ints.data();
    // Every constraint at the point kept, those of the working set
    // included, by the rule every ending is judged by.
    if (nclin > 0) f06pac(Zor_NoTrans, nclin, n, 1.0, a, lda, r, 1, 0.0, ax, 1);
    double sum = 0.0;
    const bool outside = violations(n, nclin, bl, bu, r, &sum) > 0;
    if (outside != (judged.numinf > 0)) {
        if (nclin > 0) f06pac(Zor_NoTrans, nclin, n, 1.0, a, lda, x, 1, 0.0, ax, 1);
        return false;
    }
    std::memcpy(x, r, un * sizeof(double));
    std::memcpy(w + layout->mult, r + un, un * sizeof(double));
    std::memcpy(state, k, ut * sizeof(Integer));
    std::memcpy(iw + layout->kactiv, k + ut, un * sizeof(Integer));
    std::memcpy(iw + layout->kx, k + ut + un, un * sizeof(Integer));
    nactiv = judged.nactiv;
    nfree = judged.nfree;
    nz = judged.nz;
    unitq = judged.unitq;
    *numinf = judged.numinf;
    *objf = judged.objf;
    if (judged.numinf > 0) {
        // The sum of infeasibilities there: the violations of the
        // constraints the ending was judged with (status -2 below, -1
        // above), at the values formed anew.
        *numinf = 0;
        *objf = 0.0;
        for (Integer j = 0; j < n + nclin; ++j) {
            if (state[j] != -1 && state[j] != -2) continue;
            const double v = j < n ? x[j] : ax[j - n];
            *numinf += 1;
            *objf += state[j] == -2 ? bl[j] - v : v - bu[j];
        }
    }
    return true;
}

bool zor::optim::RunStart::ends(const char *msg, Integer nviol, Integer *numinf, double *objf, Integer n,
                                Integer nclin, Integer iter, Integer state[], const double bl[], const double bu[],
                                double featol[], const double featol_base[], double x[],
                                Integer *outcome) noexcept {
    static const struct {
        const char *text;
        Integer outcome;
        bool at_once;
    } kEnds[] = {{"itnlim", 6, true}, {"Rz2big", 7, true}, {"optiml", 1, false}, {"feasbl", 0, false},
                 {"deadpt", 2, false}, {"weak  ", 3, false}, {"unbndd", 4, false}, {"infeas", 5, false}};
    for (const auto &e : kEnds) {
        if (!is(msg, e.text)) continue;
        *outcome = e.outcome;
        if (nclin > 0) f06pac(Zor_NoTrans, nclin, n, 1.0, a, lda, x, 1, 0.0, ax, 1);
        // A resumed pass without progress: its cycle, or the limit in the
        // phase of the ending it resumed, ends the run at that ending's
        // point, with its outcome where that point is feasible.
        if (watch.active && (watch.cycled || (e.outcome == 6 && watch.infeasible == (*numinf > 0)))) {
            if (restore(numinf, objf, n, nclin, state, bl, bu, x)) {
                *outcome = watch.outcome;
                return true;
            }
            // That point is not as judged (a feasible ending's point violates
            // a constraint by more than its tolerance, or an infeasible
            // one's violates none): nothing stands for the ending, and the
            // run goes on from here as any other, unwatched.
            watch.active = false;
            // On a cycle, a row violated here may be a copy of a row of the
            // working set, which then takes that row's place as below.
            if (e.outcome != 6) {
                mark_violated(n, nclin, state, bl, bu, featol, x);
                swap_copy(n, nclin, state, bl, bu, featol, w + layout->featol_base);
            }
            return e.outcome == 6;
        }
        if (e.at_once) return true;
        // An ending whose point lies off its working set by more than the
        // rule allows was decided at a point the working set does not hold
        // (the rounding of the steps and of e04mfj's corrections, times the
        // conditioning of the working set): x is refined onto the working
        // set (once at an iteration count). An optimum (or a feasible point)
        // whose refined point meets the rule is judged there without the
        // check, whose working-precision values could not show it met;
        // otherwise the run goes on from the refined point.
        const bool claim = e.outcome == 0 || e.outcome == 1 || e.outcome == 3;
        bool refined_now = false;
        if (nviol == 0 && linear_kind && e.outcome != 4 && iter != rule_refined_at &&
            off_working_set(n, nclin, state, bl, bu, x)) {
            const Refined r = refine_ending(n, nclin, iter, state, bl, bu, x, objf);
            if (r == Refined::violated && claim) return go_on_refined(n, nclin, state, bl, bu, featol, x);
            if (r != Refined::unchanged && !claim) {
                // An infeasible ending whose refined point meets the rule:
                // the tolerances of the constraints found violated are
                // raised there, as at any infeasible ending the rule finds
                // feasible (below); otherwise the feasibility phase, which
                // sees them violated at its working tolerances, leaves the
                // point again and can go round between it and a working
                // set whose vertex the rule refuses up to the limit.
                if (r == Refined::met && e.outcome == 5) raise_rounded(n, nclin, state, bl, bu, featol, x);
                return go_on_refined();
            }
            refined_now = r == Refined::met;
        }
        // The constraints at the values formed anew; a violation means x
        // goes back onto its working set before the outcome is decided (no
        // trace: the check's trace belongs to the iterations).
        Integer nfound = 0;
        if (met && iter != refined_at && !refined_now) {
            e04mfq(n, nclin, state, bigbnd, &nfound, &events.refine_j, &events.refine_err, ax, bl, bu, featol, x,
                   nullptr);
            if (nfound > 0) {
                events.refine_flag = TRUE;
                refined_at = iter;
            }
        }
        // An ending that claims a solution (an optimum, or a feasible point
        // for a feasible-point problem) is accepted without the check where
        // x could not be put back on its working set at the start of the
        // pass, or where the check has already sent an ending back at this
        // iteration count. It is judged all the same, by the rule every
        // ending is judged by (beyond): a constraint off its bounds by more
        // than ftol and the rounding of its value makes it no solution, and
        // the run ends not feasible there, with the count and the sum of
        // those violations (the constraints outside the working set marked
        // -2 below, -1 above).
        if (nviol == 0 && nfound == 0 && claim) {
            double sum = 0.0;
            Integer nout = violations(n, nclin, bl, bu, x, &sum);
            // x may lie off the vertex (or the face) of its working set by
            // the rounding of the steps and of e04mfj's corrections times
            // the conditioning of the working set: refined there (once at
            // an iteration count), it is judged anew; where the refined
            // point still violates a constraint, the run goes on from it.
            if (nout > 0 && linear_kind && iter != rule_refined_at) {
                const Refined r = refine_ending(n, nclin, iter, state, bl, bu, x, objf);
                if (r == Refined::violated) return go_on_refined(n, nclin, state, bl, bu, featol, x);
                if (r == Refined::met) nout = 0;
            }
            if (nout > 0) {
                mark_violated(n, nclin, state, bl, bu, nullptr, x);
                *outcome = 5;
                *numinf = nout;
                *objf = sum;
                return true;
            }
        }
        // An apparent end: the anti-cycling reset at the optimum may move
        // variables off their bounds, and then the run goes on.
        Integer nmoved = 0;
        e04mfr("Optimal", n, nclin, &nmoved, iter, *numinf, state, bl, bu, featol, featol_base, x, &ac);
        events.nmoved = nmoved;
        if (nmoved > 0) events.moved_flag = TRUE;
        const bool accepted = nviol == 0 && nfound == 0 && nmoved == 0;
        // A row that the feasibility phase leaves violated may be a copy of
        // a row of the working set (its multiple, up to rounding) whose
        // bounds lie a little apart from that row's: x on the row's bound
        // misses the copy's, and the phase cannot move off that bound in
        // the copy's direction. Where meeting the copy moves the row off its
        // bound by no more than ftol, the copy takes the row's place in the
        // working set and the run goes on from there, unwatched (the row is
        // then met within its tolerance, raised to that distance where
        // needed): the problem is not infeasible to ftol.
        if (accepted && e.outcome == 5 && swap_copy(n, nclin, state, bl, bu, featol, w + layout->featol_base)) {
            watch.active = false;
            return false;
        }
        // An infeasible ending whose point the rule finds feasible (every
        // constraint within ftol and its rounding of its bounds) was
        // refused by the working tolerances alone, which make no allowance
        // for the rounding of a row's value: a row of 1e8 cannot be formed
        // closer than 1.5e-8. The violated constraints' tolerances are
        // raised to what the rule allows them and the run goes on from
        // there, unwatched.
        if (accepted && e.outcome == 5 && raise_rounded(n, nclin, state, bl, bu, featol, x)) {
            watch.active = false;
            return false;
        }
        // The first ending sent back starts the watch, and the next pass
        // keeps its point once x is back on its working set; one sent back
        // again without progress since keeps the watch and that point.
        if (!accepted && watch_resumed && !watch.active) send_back(msg, e.outcome, *objf, *numinf, n, nclin);
        return accepted;
    }
    return false;
}

extern "C" ZOR_API void e04mfg(const char *prob, Integer n, Integer nclin, const double a[], Integer lda,
                               const double bl[], const double bu[], const double cvec[], double ax[], double x[],
                               double *objf, double featol[], Integer state[], Zor_Boolean vertex, Zor_Boolean lp,
                               const Zor_LPLayout *layout, double w[], Integer iw[], const debug_ctl *dbg,
                               Zor_E04_Options *options, Zor_Comm *comm, Zor_PrintFile *printfile,
                               ZorError *fail, Integer *outcome) {
    const double *featol_base = w + layout->featol_base;
    zor::optim::RunStart r;
    r.watch_resumed = true;
    r.linear_kind = true;
    r.begin(n, nclin, a, lda, bl, bu, cvec, ax, x, featol, state, vertex, lp, layout, w, iw, dbg, options, fail);
    Integer numinf = 0;
    Integer nrz = 0;
    char msg[8];
    double xnorm = 0.0;
    *outcome = 6;
    for (;;) {
        Integer nviol = 0;
        r.lp_pass(prob, msg, lp, FALSE, options->max_iter, &nviol, n, nclin, a, lda, bl, bu, cvec, ax, x, objf,
                  &numinf, &nrz, &xnorm, featol, state, w, iw, layout, options, printfile, comm, dbg, fail);
        if (r.ends(msg, nviol, &numinf, objf, n, nclin, options->iter, state, bl, bu, featol, featol_base, x,
                   outcome))
            break;
    }

    r.finish(*outcome, prob, *objf, numinf, n, nclin, state, iw, ax, bl, bu, featol, w, layout, x, options, printfile,
             comm);
}

extern "C" ZOR_API void e04mfv(Zor_Boolean lp, Integer n, Integer nclin, Zor_LPLayout *layout) {
    const std::size_t un = static_cast<std::size_t>(n), ut = un + static_cast<std::size_t>(nclin);
    const std::size_t uc = static_cast<std::size_t>(nclin);
    std::size_t i = layout->liwork;
    layout->kactiv = i;
    layout->kx = i + un;
    layout->liwork = i + 2 * un;
    std::size_t p = layout->lwork;
    auto take = [&](std::size_t &slot, std::size_t len) {
        slot = p;
        p += len;
    };
    take(layout->featol_base, ut);
    take(layout->anorm, uc);
    take(layout->ad, uc);
    take(layout->d, ut);
    take(layout->gq, un);
    take(layout->cq, lp != FALSE ? un : 0);
    take(layout->mult, un);
    take(layout->rt, static_cast<std::size_t>(layout->ldr) * static_cast<std::size_t>(layout->ncolr));
    take(layout->q, nclin > 0 ? static_cast<std::size_t>(layout->ldq) * static_cast<std::size_t>(layout->ldq) : 0);
    take(layout->wtinf, ut);
    take(layout->wrk, ut);
    take(layout->gqw, 2 * un);
    layout->lwork = p;
}
