// The quadratic programming phase: the layout of the work of a run, the
// null-space iteration on the reduced Hessian, and the main routine that
// runs the feasibility phase and the quadratic phase until a final state
// holds.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "optim/active_set/active_set.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace {

using zor::optim::is;
using zor::optim::iter_traced;
using zor::optim::truth;

// objf = cvec'x (when there is a linear term) + x'Hx/2 and gq = Q'(Hx) + cq
// from one Hessian product into hx. False when the caller asked to stop.
bool objective_and_gradient(Zor_QPHessFun qphess, bool linear, Integer n, Integer nz, Integer nfree,
                            Integer ldq, Zor_Boolean unitq, const Integer kx[], const double cvec[],
                            const double h[], Integer tdh, const double x[], double hx[], double gq[],
                            const double cq[], const double q[], double wrk[], double *objf,
                            Zor_Comm *comm) noexcept {
    *objf = linear ? f06eac(n, cvec, 1, x, 1) : 0.0;
    if (!zor::optim::hessian_product(qphess, n, 0, h, tdh, x, hx, comm)) return false;
    *objf += 0.5 * f06eac(n, x, 1, hx, 1);
    std::memcpy(gq, hx, static_cast<std::size_t>(n) * sizeof(double));
    e04nbw(6, n, nz, nfree, ldq, unitq, kx, gq, q, wrk);
    if (linear)
        for (Integer j = 0; j < n; ++j) gq[j] += cq[j];
    return true;
}

// A point of the quadratic phase that the reduced-gradient test takes for a
// minimum of the current subspace is still far from it when the step to
// that minimum, with Rz positive definite, would lower the objective by
// more than sqrt(eps) of its size: the test compares the gradient with the
// objective, which grows with the square of the distance from a far start
// while the gradient grows with the distance alone. An objective that is
// not finite (x'Hx overflowing at such a start) is never a minimum.

// Whether the minimum of the quadratic on the first nrz directions of Z
// lies far from x: half the square of |Rz^-T gz| (the decrease of the
// objective at that minimum) against objsize, or an objective that is not
// finite. y holds nrz reals of scratch.
bool far_from_subspace_minimum(Integer nrz, Integer ldr, const double rt[], const double gq[], double objf,
                               double objsize, double y[]) noexcept {
    if (!std::isfinite(objf)) return true;
    for (Integer i = 0; i < nrz; ++i) {
        if (!std::isfinite(gq[i])) return false;
        y[i] = gq[i];
    }
    f06pjc(Zor_Upper, Zor_Trans, Zor_NonUnitDiag, nrz, rt, ldr, y, 1);
    double scale = 0.0;
    for (Integer i = 0; i < nrz; ++i) scale = std::fmax(scale, std::fabs(y[i]));
    if (!(scale > 0.0) || !std::isfinite(scale)) return !(scale == 0.0);
    // 0.5 |y|^2 > kFarDecrease objsize, with y scaled so that its square
    // cannot overflow.
    double sum = 0.0;
    for (Integer i = 0; i < nrz; ++i) {
        const double t = y[i] / scale;
        sum += t * t;
    }
    return 0.5 * sum * scale > std::sqrt(x02ajc()) * (objsize / scale);
}

}  // namespace

extern "C" ZOR_API void e04nft(Zor_Boolean cq, Integer n, Integer nclin, Zor_LPLayout *layout) {
    e04mfv(cq, n, nclin, layout);
    layout->hx = layout->lwork;
    layout->lwork += static_cast<std::size_t>(n);
}

void zor::optim::qp_phase(const char *prob, char *msg, Zor_Boolean cq_flag, Zor_Boolean *unitq,
                          Integer itmax, Zor_Boolean stalled, Integer *nviol, Integer n, Integer nclin,
                          Integer lda, Integer tdh, Integer *nactiv, Integer *nfree, Integer *nrz, Integer *nz,
                          Integer state[], Integer kactiv[], Integer kx[], Zor_QPHessFun qphess,
                          Zor_ActiveSetReport report, double *objf, double *xnorm, double *hsize,
                          const double a[], double ax[], const double bl[], const double bu[],
                          const double cvec[], double featol[], const double featol_base[],
                          const double h[], double x[], Zor_E04_Options *options, double w[],
                          tqsize *tq, const Zor_LPLayout *layout, Zor_AntiCycling *ac,
                          Zor_LPStep *step, Zor_IterReport *events, Zor_PrintFile *printfile,
                          Zor_Comm *comm, const debug_ctl *dbg, ZorError *fail){
    const bool linear = cq_flag != FALSE;
    const Integer ngq = linear ? 2 : 1;
    const Integer ldq = layout->ldq, ldr = layout->ldr, ldt = layout->ldr;
    double *anorm = w + layout->anorm, *ad = w + layout->ad, *d = w + layout->d, *gq = w + layout->gq;
    double *cq = w + layout->cq, *mult = w + layout->mult, *rt = w + layout->rt, *q = w + layout->q;
    double *wrk = w + layout->wrk, *gqw = w + layout->gqw, *hx = w + layout->hx;
    double *wtinf = w + layout->wtinf;
    const double bigbnd = options->inf_bound;
    const double eps = x02ajc();
    const double dinky_factor = std::pow(eps, 0.8);
    const double deadpt_limit = std::pow(eps, 0.9);
    // The unit of the objective (hsize below 1 at entry: costs, gradient
    // and curvature of that size) takes the place of 1 in the zero tests,
    // so that the outcome does not depend on the scale of the objective.
    const double unit = *hsize < 1.0 ? *hsize : 1.0;

    Integer tfirst = 1, irefn = 0, nopt = 0, jdsave = 0, issave = 0;
    *nviol = 0;
    Zor_Boolean posdef = TRUE, singlr = FALSE, renewr = FALSE;
    bool unitgz = false, delreg = false, unit_step_pd = false;
    double rzz = 1.0;
    // A run that met a point far from its subspace minimum (a far start)
    // ends its unit steps only once they stop shrinking or reach rounding
    // level; the lengths of the last two unit steps.
    bool far_run = false;
    double last_step = 0.0, prev_step = 0.0;

    std::strcpy(msg, "      ");
    while (is(msg, "      ")) {
        const double gznorm = *nz > 0 ? f06ejc(*nz, gq, 1) : 0.0;
        const double grznrm = *nz == *nrz ? gznorm : (*nrz > 0 ? f06ejc(*nrz, gq, 1) : 0.0);
        const double gfnorm = (*nfree > 0 && *nactiv > 0) ? f06ejc(*nfree, gq, 1) : gznorm;
        const double objsize = unit + std::fabs(*objf);
        double dsize = *nactiv > 0 ? unit * tq->dtmax : 0.0;
        if (objsize > dsize) dsize = objsize;
        if (gfnorm > dsize) dsize = gfnorm;
        const double dinky = dinky_factor * dsize;
        unitgz = unit_step_pd && grznrm <= dinky;
        if (iter_traced(dbg, 1)) {
            zor::optim::trace("\ne04nfz:\n   unitgz = ");
            zor::optim::trace(truth(unitgz));
            zor::optim::trace(" irefn = %1ld  grznrm = %9.2e  dinky = %9.2e\n", irefn, grznrm, dinky);
        }
        bool convpt = grznrm <= dinky;
        // Far from the minimum on the subspace (from a far start, where one
        // unit step leaves an error of the start's rounding): step on
        // towards it, even after unit steps in a row.
        const bool far = (convpt || irefn > 1) && posdef != FALSE && *nrz > 0 &&
                         far_from_subspace_minimum(*nrz, ldr, rt, gq, *objf, objsize, d);
        if (far) {
            convpt = false;
            unitgz = false;
            far_run = true;
        }
        // Unit steps from a far start that still shrink geometrically and
        // are above rounding level go on.
        const bool shrinking =
            far_run && last_step < 0.5 * prev_step && last_step > dinky_factor * (1.0 + *xnorm);

        auto call_report = [&](double condrz, double condt) {
            report(prob, &events->heading_flag, TRUE, options->print_level, step->jdel_state, &step->jdel,
                   step->jadd, n, nclin, *nactiv, *nfree, *nz, *nrz, ldr, ldt, state, step->alfa, condrz, condt,
                   rzz, grznrm, 0, 0.0, nopt, *objf, step->min_lm, ax, rt, rt, x, kx, kactiv, mult, gq, wrk,
                   events, options, printfile, comm);
        };
        Zor_Boolean overflow = FALSE;
        double condrz = 1.0;
        if (*nrz > 0) {
            double dmax = 0.0, dmin = 0.0;
            f06flc(*nrz, rt, ldr + 1, &dmax, &dmin);
            condrz = f06blc(dmax, dmin, &overflow);
        }
        overflow = FALSE;
        const double condt = *nactiv > 0 ? f06blc(tq->dtmax, tq->dtmin, &overflow) : 1.0;
        if (events->line_flag != FALSE) {
            comm->it_prt = TRUE;
            call_report(condrz, condt);
            comm->it_prt = FALSE;
            step->jdel = 0;
            step->jadd = 0;
            step->alfa = 0.0;
        }

        // The multipliers of the working set at x into mult, the constraint
        // (or the direction of Z outside Rz, negative) whose multiplier lies
        // farthest below tolm into jsmlst, its position into ksmlst, its
        // multiplier into trulam; the count of those below tolm into nopt.
        double trulam = 0.0;
        Integer jsmlst = 0, ksmlst = 0;
        auto scan_multipliers = [&](double tolm) {
            double smllst = tolm, tinyst = dinky, biggst = dinky + 1.0, bigmult = 0.0;
            Integer jtiny = 0, jbigst = 0, kbigst = 0;
            e04mfm(n, lda, ldt, *nactiv, *nfree, *nz, state, kactiv, kx, tolm, &nopt, 0, &trulam, &smllst,
                   &jsmlst, &ksmlst, &tinyst, &jtiny, 0, &bigmult, &biggst, &jbigst, &kbigst, a, anorm, gq, mult,
                   rt, wtinf, dbg);
            if (*nrz < *nz)
                e04mfl(*nrz, *nz, tolm, &nopt, 0, &trulam, &smllst, &jsmlst, &tinyst, &jtiny, gq, dbg);
        };

        // Stationary on the subspace of Rz, whose last direction is flat
        // (zero curvature to rounding): no step along it can lower the
        // objective, so x is a minimum on the subspace, weak, and the
        // multipliers decide as at a strict one; only those clearly of the
        // wrong sign (below -flat_tol) count, since a flat direction leaves
        // the others free to be zero. Stationary here means to the rounding
        // level of the gradient's terms, H x and c (|gq| + |cq| bounds |H x|),
        // as well as to dinky: far out along a direction of descent dinky
        // grows with the objective, and a slope of 1 would pass for 0.
        bool flat_min = false;
        double flat_tol = dinky;
        if (convpt && posdef == FALSE && singlr != FALSE) {
            const double gscale = f06ejc(n, gq, 1) + (linear ? f06ejc(n, cq, 1) : 0.0);
            if (dinky_factor * gscale < flat_tol) flat_tol = dinky_factor * gscale;
            flat_min = grznrm <= flat_tol;
        }
        if ((convpt && posdef != FALSE) || (irefn > 1 && !far && !shrinking) || flat_min) {
            // A minimum on the current subspace, or two unit steps in a
            // row: look at the multipliers.
            nopt = 0;
            step->jdel = 0;
            scan_multipliers(flat_min ? -flat_tol : dinky);
            comm->new_lm = TRUE;
            call_report(condrz, condt);
            comm->new_lm = FALSE;

            if (nopt == 0 && posdef != FALSE) {
                std::strcpy(msg, "optiml");
                continue;
            }
            if (nopt == 0 && flat_min) {
                // A weak minimum (for a convex objective; a point of the
                // optimality conditions in any case).
                std::strcpy(msg, "deadpt");
                continue;
            }
            if (flat_min && jsmlst != 0) {
                // The flat direction goes back outside Rz, leaving an
                // ordinary Cholesky factor for the direction the deletion
                // brings in.
                *nrz -= 1;
                posdef = TRUE;
                singlr = FALSE;
                renewr = FALSE;
                rzz = 1.0;
            }
            step->min_lm = trulam;
            step->jdel = jsmlst;
            if (jsmlst != 0 && *nrz >= options->max_df) {
                std::strcpy(msg, "Rz2big");
                continue;
            }
            if (jsmlst != 0) {
                Integer kdel = 0;
                if (jsmlst > 0) {
                    kdel = ksmlst;
                    const Integer old = state[jsmlst - 1];
                    step->jdel_state = old;
                    state[jsmlst - 1] = 0;
                    delreg = old != 4;
                    if (delreg) {
                        jdsave = jsmlst;
                        issave = old;
                    }
                } else {
                    // A direction of Z outside Rz is no constraint.
                    delreg = false;
                }
                e04nfp(*unitq, tfirst, n, nactiv, nfree, ngq, nz, nrz, lda, ldq, ldt, jsmlst, kdel, kactiv, kx, a,
                       rt, gq, gqw, q, d, mult, tq);
                renewr = TRUE;
                e04nfy(&singlr, &posdef, &renewr, *unitq, n, *nrz, *nfree, ldq, tdh, ldr, kx, hsize, &rzz,
                       options->rank_tol, qphess, h, rt, q, hx, wrk, comm, dbg);
                if (comm->flag < 0) return;
                irefn = 0;
                unit_step_pd = false;
                events->line_flag = FALSE;
                continue;
            }
        }

        if (options->iter >= itmax) {
            scan_multipliers(-dinky);
            std::strcpy(msg, "itnlim");
            continue;
        }
        events->line_flag = TRUE;
        options->iter += 1;

        double pnorm = 0.0, gtp = 0.0;
        e04nfv(delreg ? TRUE : FALSE, posdef, convpt ? TRUE : FALSE, unitgz ? TRUE : FALSE, *unitq, n, nclin,
               *nfree, lda, ldq, ldr, *nrz, issave, jdsave, kx, &pnorm, &gtp, a, ad, d, gq, rt, q, wrk, dbg);

        overflow = FALSE;
        double bigalf = f06blc(zor::optim::step_cap(options->inf_step, n, x), pnorm, &overflow);
        // With Rz positive definite the unit step ends at the minimum on
        // the subspace, a finite point however long the step (from a far
        // start): inf_step bounds only directions without curvature.
        if (posdef != FALSE && !(bigalf > 2.0)) bigalf = 2.0;
        Zor_Boolean hitlow = FALSE, move = FALSE, onbnd = FALSE, unbndd = FALSE;
        double alfa = 0.0, alfap = 0.0;
        Integer jadd = 0;
        e04mfs(FALSE, n, nclin, state, bigalf, bigbnd, pnorm, &hitlow, &move, &onbnd, &unbndd, &alfa, &alfap,
               &jadd, anorm, ad, ax, bl, bu, featol, featol_base, d, x, ac, dbg);
        const bool unit_step = alfap > 1.0 && posdef != FALSE;
        if (unit_step) {
            alfa = 1.0;
            jadd = 0;
            irefn += 1;
            prev_step = last_step;
            last_step = pnorm;
        } else {
            prev_step = last_step = 0.0;
            irefn = 0;
            if (unbndd != FALSE) {
                // The multipliers of the final working set, for the report
                // (mult has served the factor updates since the last scan).
                scan_multipliers(-dinky);
                std::strcpy(msg, "unbndd");
                continue;
            }
        }

        const double objchg =
            posdef != FALSE ? (1.0 - 0.5 * alfa) * alfa * gtp : alfa * gtp + 0.5 * alfa * alfa * rzz;
        if (convpt && singlr != FALSE && objchg >= -deadpt_limit * objsize) {
            // The multipliers of the final working set at x: since the last
            // scan mult has served the factor updates of the steps as work
            // space.
            scan_multipliers(-dinky);
            std::strcpy(msg, "deadpt");
            continue;
        }
        if (objchg >= dinky_factor * objsize) {
            // Along a direction taken as flat whose curvature rzz is small
            // but positive the objective falls only as far as its minimum
            // along d, alfa = -gtp/rzz; a long step to a far constraint
            // overshoots it. The first time, the phase restarts with the
            // factors formed afresh (rounding in them can do this too); met
            // again in the phase that restart began, the curvature is real
            // and the step ends at that minimum, adding no constraint.
            if (!(stalled != FALSE && posdef == FALSE && gtp < 0.0 && rzz > 0.0)) {
                std::strcpy(msg, "resetx");
                continue;
            }
            alfa = -gtp / rzz;
            jadd = 0;
        }
        step->alfa = alfa;
        step->jadd = jadd;
        for (Integer j = 0; j < n; ++j) x[j] += alfa * d[j];
        for (Integer i = 0; i < nclin; ++i) ax[i] += alfa * ad[i];
        *xnorm = f06ejc(n, x, 1);
        unit_step_pd = unit_step;

        if (jadd > 0 && zor::optim::add_blocking_constraint(unitq, TRUE, jadd, hitlow, alfa, &tfirst, n, lda, nactiv,
                                                            nfree, nz, nrz, ngq, state, kactiv, kx, &rzz, a, bl,
                                                            bu, x, w, layout, tq, dbg, fail) &&
            posdef == FALSE) {
            // Rz lost a column: is the rest positive definite?
            e04nfy(&singlr, &posdef, &renewr, *unitq, n, *nrz, *nfree, ldq, tdh, ldr, kx, hsize, &rzz,
                   options->rank_tol, qphess, h, rt, q, hx, wrk, comm, dbg);
            if (comm->flag < 0) return;
        }
        *nviol = zor::optim::after_step(n, nclin, 0, state, a, lda, ax, bl, bu, featol, featol_base, x,
                                        alfa * pnorm, options, ac, events, dbg);
        if (*nviol > 0) {
            std::strcpy(msg, "resetx");
        } else if (!objective_and_gradient(qphess, linear, n, *nz, *nfree, ldq, *unitq, kx, cvec, h, tdh, x, hx, gq,
                                           cq, q, wrk, objf, comm)) {
            return;
        }
    }
}

// The QP iteration as exported: a phase that is not told of a stall.
extern "C" ZOR_API void e04nfz(const char *prob, char *msg, Zor_Boolean cq_flag, Zor_Boolean *unitq,
                               Integer itmax, Integer *nviol, Integer n, Integer nclin, Integer lda, Integer tdh,
                               Integer *nactiv, Integer *nfree, Integer *nrz, Integer *nz, Integer state[],
                               Integer kactiv[], Integer kx[], Zor_QPHessFun qphess, Zor_ActiveSetReport report,
                               double *objf, double *xnorm, double *hsize, const double a[], double ax[],
                               const double bl[], const double bu[], const double cvec[], double featol[],
                               const double featol_base[], const double h[], double x[], Zor_E04_Options *options,
                               double w[], tqsize *tq, const Zor_LPLayout *layout, Zor_AntiCycling *ac,
                               Zor_LPStep *step, Zor_IterReport *events, Zor_PrintFile *printfile, Zor_Comm *comm,
                               const debug_ctl *dbg, ZorError *fail) {
    zor::optim::qp_phase(prob, msg, cq_flag, unitq, itmax, FALSE, nviol, n, nclin, lda, tdh, nactiv, nfree, nrz, nz,
                         state, kactiv, kx, qphess, report, objf, xnorm, hsize, a, ax, bl, bu, cvec, featol,
                         featol_base, h, x, options, w, tq, layout, ac, step, events, printfile, comm, dbg, fail);
}

extern "C" ZOR_API void e04nfg(const char *prob, Integer n, Integer nclin, const double a[], Integer lda,
                               const double bl[], const double bu[], const double cvec[], double ax[],
                               const double h[], Integer tdh, Zor_QPHessFun qphess, double x[], double *objf,
                               double featol[], Integer state[], Zor_Boolean vertex, Zor_Boolean cq_flag,
                               const Zor_LPLayout *layout, double w[], Integer iw[], const debug_ctl *dbg,
                               Zor_E04_Options *options, Zor_Comm *comm, Zor_PrintFile *printfile,
                               ZorError *fail, Integer *outcome) {
    const bool qp = is(prob, "QP");
    const bool linear = cq_flag != FALSE;
    const Integer ngq = linear ? 2 : 1;
    Integer *kactiv = iw + layout->kactiv, *kx = iw + layout->kx;
    double *featol_base = w + layout->featol_base, *gq = w + layout->gq;
    double *cq = w + layout->cq, *rt = w + layout->rt, *q = w + layout->q;
    double *wrk = w + layout->wrk, *hx = w + layout->hx;
    const Integer ldq = layout->ldq, ldr = layout->ldr;

    zor::optim::RunStart r;
    r.watch_resumed = !qp;
    r.linear_kind = !qp;
    r.begin(n, nclin, a, lda, bl, bu, cvec, ax, x, featol, state, vertex, cq_flag, layout, w, iw, dbg, options,
            fail);
    Zor_Boolean rset = FALSE;
    Integer limit = options->fmax_iter;
    Integer numinf = 0, nrz = 0;
    // A QP phase has run: the next one resumes it and counts on towards its
    // limit, whether the last ended "resetx" or with an ending that the
    // final check sent back (constraints violated at A x formed anew, or
    // variables off their bounds): an unbounded direction whose far point
    // the check finds violated ended the same way again and again, a fresh
    // limit each time, without end. Stalled: the last ended "resetx"
    // without a step.
    bool resumed = false, stalled = false;
    char msg[8];
    double xnorm = 0.0;
    *outcome = 6;
    for (;;) {
        Integer nviol = 0;
        r.lp_pass(prob, msg, cq_flag, rset, limit, &nviol, n, nclin, a, lda, bl, bu, cvec, ax, x, objf, &numinf, &nrz,
                  &xnorm, featol, state, w, iw, layout, options, printfile, comm, dbg, fail);
        if (qp && is(msg, "feasbl")) {
            r.events.feasible_flag = TRUE;
            rset = TRUE;
            // A phase that resumes another keeps its limit: restarts that
            // make no progress (the same step refused again, the same
            // violations after it, or the same ending sent back) would
            // renew it for ever.
            if (!resumed) {
                const Integer remaining = INT32_MAX - options->iter;
                limit = options->max_iter < remaining ? options->iter + options->max_iter : INT32_MAX;
            }
            if (!objective_and_gradient(qphess, linear, n, r.nz, r.nfree, ldq, r.unitq, kx, cvec, h, tdh, x, hx, gq,
                                        cq, q, wrk, objf, comm))
                return;
            // hsize starts at the unit of the objective: 1, or the size of
            // the costs and of the gradient at the feasible point when both
            // are below 1, raised by the curvature of the first null space
            // (1 when nothing of the objective's size is known).
            const double gsize = std::fmax(linear ? f06ejc(n, cvec, 1) : 0.0, f06ejc(n, gq, 1));
            double hsize = std::fmin(gsize, 1.0);
            e04nfx(r.unitq, qphess, options->max_df, n, ngq, &nrz, r.nz, r.nfree, ldq, tdh, ldr, kx, &hsize,
                   options->rank_tol, gq, h, rt, q, wrk, hx, comm, dbg);
            if (comm->flag < 0) return;
            if (!(hsize > 0.0)) hsize = 1.0;
            zor::optim::qp_phase(prob, msg, cq_flag, &r.unitq, limit, stalled ? TRUE : FALSE, &nviol, n, nclin, lda, tdh, &r.nactiv,
                   &r.nfree, &nrz, &r.nz, state, kactiv, kx, qphess, e04nfs, objf, &xnorm, &hsize, a, ax, bl, bu,
                   cvec, featol, featol_base, h, x, options, w, &r.tq, layout, &r.ac, &r.step, &r.events, printfile,
                   comm, dbg, fail);
            if (comm->flag < 0) return;
            resumed = true;
            stalled = is(msg, "resetx") && nviol == 0;
        }
        if (r.ends(msg, nviol, &numinf, objf, n, nclin, options->iter, state, bl, bu, featol, featol_base, x,
                   outcome))
            break;
    }

    r.finish(*outcome, prob, *objf, numinf, n, nclin, state, iw, ax, bl, bu, featol, w, layout, x, options, printfile,
             comm);
}
