// The conjugate-gradient iteration: the main loop, its line search, the
// convergence test, the first step, the BFGS update applied to a vector,
// the diagonal preconditioner and the reports.
//
// No matrix is formed. The direction is -H g, where H is D^-1 updated by at
// most two BFGS pairs: the steps and gradient changes accumulated since the
// cycle began, then the last step and change. A cycle restarts after n - 1
// iterations, when the last iteration gained little against the cycle so far,
// or when the accumulated pair loses positive curvature. The order of the
// floating-point operations follows the formulas as written.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/report.h"
#include "optim/options/minimiser_scheme.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"
#include "zorvane/x04.h"

namespace {

namespace optim = zor::optim;

// Appends one formatted text to the debug trace file.
template <class... A>
void trace_text(const char *fmt, A... args) noexcept {
    char text[256];
    zor::format_text(text, sizeof text, fmt, args...);
    x04aaz(text);
}

// A vector to the debug trace file: five "%16.8g" to a line.
void trace_vector(const char *title, Integer n, const double v[]) noexcept {
    // The title goes out first, so the caller puts its own line end in it.
    x04aaz(title);
    for (Integer i = 0; i < n; ++i) {
        trace_text("%16.8g", v[i]);
        // One test covers both line ends, so n = 7 gives lines of five and two values, and n = 5
        // ends with a single line break.
        if (i % 5 == 4 || i == n - 1) x04aaz("\n");
    }
}

// Iteration debug_iter itself is traced; the ones before it are silent even with debug on.
bool tracing(Zor_Boolean debug, Integer iter, Integer debug_iter) noexcept {
    return debug != FALSE && iter >= debug_iter;
}

bool prints_iterations(Zor_PrintLevel level) noexcept { return level == Zor_Iter || level == Zor_Soln_Iter; }
bool prints_solution(Zor_PrintLevel level) noexcept { return level == Zor_Soln || level == Zor_Soln_Iter; }

// v_i / d_i for every i.
void divide(Integer n, const double v[], const double d[], double out[]) noexcept {
    for (Integer i = 0; i < n; ++i) out[i] = v[i] / d[i];
}

// One report of e04dgt under the print flag given, cleared afterwards.
void report_with(Zor_Boolean Zor_Comm::*flag, Zor_PrintLevel level, double alpha, double f, double gnorm,
                 const double g[], const double x[], double xnorm, double xk_norm, Integer n, Integer status,
                 const Zor_E04_Options *options, Zor_PrintFile *file, Zor_Comm *comm) noexcept {
    // The member pointer lets one helper raise either it_prt or sol_prt, which e04dgt tests. The
    // flag has to be down again before the next report: at level Zor_Soln_Iter an it_prt left up
    // would make the final report repeat an iteration row.
    comm->*flag = TRUE;
    e04dgt(level, alpha, f, gnorm, g, x, xnorm, xk_norm, n, status, options, file, comm);
    comm->*flag = FALSE;
}

}  // namespace

// A gradient norm below epsaf, the noise level of f, is enough alone. Otherwise the fall in f, the
// step length and the gradient must all be small together, since any one can be small far from a
// minimum. The terms 1 + |f| and 1 + xnorm make the tests relative for large values and absolute
// near zero. The fall is signed, so a rise in f also counts as a small change.
extern "C" ZOR_API Zor_Boolean e04dgv(double f, double fold, double alpha, double pnorm, double sqrt_tol,
                                      double cbrt_tol, double optim_tol, double xnorm, double gnorm,
                                      double epsaf) {
    if (gnorm < epsaf) return TRUE;
    const bool small_change = fold - f < optim_tol * (1.0 + std::fabs(f));
    const bool short_step = alpha * pnorm < sqrt_tol * (1.0 + xnorm);
    const bool small_gradient = gnorm <= cbrt_tol * (1.0 + std::fabs(f));
    return small_change && short_step && small_gradient ? TRUE : FALSE;
}

// First trial step of a line search. A parabola with slope gtp at 0 whose minimum lies d below f
// has that minimum at -2d / gtp; with gtp = -8 and d = 1 this is 0.25. It is used only when it is
// at most 1: d = 10 would give 2.5, so the step stays 1. With no estimate set d is 0 and the step
// is 1 as well. alpha_max caps the result in each case.
extern "C" ZOR_API double e04dgw(double f, double f_est, double gtp, double alpha_max) {
    const double eps = x02ajc();
    const double d = optim::real_set(f_est) ? std::fabs(f - f_est) : 0.0;
    double alpha = 1.0;
    // Together the two tests imply that gtp is negative, so the division never meets a zero slope.
    if (-2.0 * d >= gtp && d >= eps) alpha = -2.0 * d / gtp;
    return alpha < alpha_max ? alpha : alpha_max;
}

// Applies a BFGS-updated inverse Hessian to a vector u without forming a matrix. The caller
// supplies v = H u, w = H y, sy = s.y, yhy = y.w, a = s.u and b = w.u; gamma scales H. For u = y,
// a is sy, b is yhy and v is w, so c1 becomes 1, c2 becomes -gamma and the result is s, as the
// secant condition demands. sy must not be zero.
extern "C" ZOR_API void e04dgx(Integer n, double gamma, const double s[], const double v[], const double w[],
                               double sy, double yhy, double a, double b, double out[], Integer iter,
                               Zor_Boolean debug, Integer debug_iter) {
    const double c1 = ((gamma * yhy / sy + 1.0) * a - gamma * b) / sy;
    const double c2 = -gamma * a / sy;
    // out may be v: each element is read before it is written.
    for (Integer i = 0; i < n; ++i) out[i] = gamma * v[i] + c1 * s[i] + c2 * w[i];
    if (tracing(debug, iter, debug_iter)) trace_vector("e04dgx: n element vector hjp1v is\n", n, out);
}

// Updates the diagonal preconditioner with the diagonal of the BFGS formula for the Hessian
// itself, then bounds the ratio of its largest to its smallest entry, because e04dgz divides by
// these entries.
extern "C" ZOR_API void e04dgy(Integer n, double d[], const double d_old[], double alpha, const double p[],
                               const double y[], const double g_old[], Integer iter, Zor_Boolean debug,
                               Integer debug_iter) {
    const double eps = x02ajc();
    const double cmax = 0.01 / (eps * std::sqrt(static_cast<double>(n)));
    double hmin = cmax, hmax = 0.0;
    const double yp = f06eac(n, y, 1, p, 1);
    const double gp = f06eac(n, g_old, 1, p, 1);
    for (Integer i = 0; i < n; ++i) {
        // With s = alpha p and the old matrix taking p to -g_old, the term lost in the BFGS update
        // turns into g_old squared over gp. On a descent direction gp is negative, so this term
        // subtracts: 1 + 0.5 - 2 gives -0.5, and the old entry 1 is then kept.
        double t = y[i] * y[i] / (alpha * yp) + g_old[i] * g_old[i] / gp + d_old[i];
        if (t < 0.0) t = d_old[i];
        if (t > hmax) hmax = t;
        if (t < hmin) hmin = t;
        d[i] = t;
    }
    // Entries below eps times the largest are raised to that level, and hmin follows so that the
    // ratio test below sees the new range.
    const double floor = hmax * eps;
    if (floor >= hmin) {
        hmin = floor;
        for (Integer i = 0; i < n; ++i)
            if (d[i] < floor) d[i] = floor;
    }
    if (hmax / hmin > cmax) {
        // The power is chosen so that the ratio becomes cmax while the entries keep their order: a
        // ratio of 1e15 with cmax 1e12 gives the power 0.8, and 1e15 to the 0.8 is 1e12.
        const double power = std::log(cmax) / std::log(hmax / hmin);
        for (Integer i = 0; i < n; ++i) d[i] = std::pow(d[i], power);
    }
    if (tracing(debug, iter, debug_iter)) trace_vector("e04dgy: n element vector hnew is\n", n, d);
}

// Line search along p from x_save. e04ucj or e04uck proposes a step in alpha, this routine
// evaluates objfun there, and the next call judges the values and proposes again until done is
// set. On a normal end alpha, objf and gtp describe the best step, x is the point there and g its
// gradient when gradients are in use.
extern "C" ZOR_API void e04dgu(Zor_Boolean debug, Integer debug_iter, Integer iter, Zor_Boolean fonly,
                               Zor_ObjFun objfun, Integer n, const double *alfmax_ptr, double alfmax,
                               double *epsaf, double f_prec, double linesearch_tol, double pnorm, double xnorm,
                               const double p[], double *alpha, double *objf, double *gtp, double g[],
                               double x[], Integer *status, Integer *nf, double w[], const double x_save[],
                               Zor_Comm *comm) {
    static_cast<void>(alfmax_ptr);  // the same value as alfmax
    const double eps = x02ajc();
    comm->first = FALSE;
    double ftry = 0.0, gtry = 0.0;
    for (Integer i = 0; i < n; ++i) w[i] = 0.0;

    const double f = *objf;
    *epsaf = (1.0 + std::fabs(f)) * f_prec;

    const double epsr = std::pow(eps, 0.8);
    // tolabs is the step that moves x by epsr * (1 + xnorm) in norm, or alfmax if even that moves
    // less. The test also keeps a zero pnorm away from the division.
    double tolabs = alfmax;
    Zor_Boolean ifail = FALSE;
    if (alfmax * pnorm > epsr * (1.0 + xnorm)) tolabs = f06blc(epsr * (1.0 + xnorm), pnorm, &ifail);
    const double tolrel = eps > epsr ? eps : epsr;
    // 1 / rmax is the step at which the first component of x moves by epsr relative to 1 + |x_i|.
    // tolmin takes it when it is shorter than tolabs. For a zero p, rmax stays 0 and the product
    // test avoids dividing by it.
    double rmax = 0.0;
    for (Integer i = 0; i < n; ++i) {
        const double r = std::fabs(p[i]) / (epsr * (1.0 + std::fabs(x_save[i])));
        if (r > rmax) rmax = r;
    }
    double tolmin = tolabs;
    if (tolabs * rmax > 1.0) tolmin = 1.0 / rmax;

    const double f0 = f, g0 = *gtp;
    const Zor_Boolean trace = tracing(debug, iter, debug_iter) ? TRUE : FALSE;
    // The flag tells objfun what is wanted: 0 for the value alone, 2 for the value and gradient. A
    // negative value coming back asks for a stop.
    comm->flag = fonly != FALSE ? 0 : 2;
    Zor_Boolean first = TRUE, done = FALSE, imprvd = FALSE;
    double xtry = 0.0, alfbst = 0.0, fbest = f0, gbest = g0;
    // The search keeps its progress here between calls, so the state must live outside the loop.
    Zor_LineSearchState state{};

    // The search routine is called before the first evaluation, while ftry and gtry are only zeros
    // and first is TRUE.
    for (;;) {
        if (fonly != FALSE) {
            e04ucj(trace, &done, &first, &imprvd, status, alfmax, 0.0, *epsaf, linesearch_tol, &xtry, ftry, f0, g0,
                   &tolabs, tolrel, tolmin, alpha, &alfbst, &fbest, &state);
        } else {
            e04uck(trace, &done, &first, &imprvd, status, alfmax, *epsaf, linesearch_tol, &xtry, ftry, gtry, f0,
                   g0, &tolabs, tolrel, tolmin, alpha, &alfbst, &fbest, &gbest, &state);
            // w holds the gradient at the trial just judged. It has to be saved now, before the
            // next objfun call overwrites it, and before the test of done, or an improvement found
            // by the last trial would be lost.
            if (imprvd != FALSE) f06efc(n, w, 1, g, 1);
        }
        if (done != FALSE) break;
        // Each trial starts from x_save rather than from the previous x, so rounding does not
        // build up over the trials.
        for (Integer i = 0; i < n; ++i) x[i] = x_save[i] + *alpha * p[i];
        comm->nf += 1;
        *nf += 1;
        objfun(n, x, &ftry, w, comm);
        // A stop leaves objf and gtp at their entry values; e04dgz sees the negative flag and
        // returns too.
        if (comm->flag < 0) return;
        if (fonly == FALSE) gtry = f06eac(n, w, 1, p, 1);
    }

    *alpha = alfbst;
    *objf = fbest;
    *gtp = gbest;
    // If the last trial was not an improvement, x still stands at that trial and must be moved
    // back to the best step.
    if (imprvd == FALSE)
        for (Integer i = 0; i < n; ++i) x[i] = x_save[i] + *alpha * p[i];
}

// Prints only what both a flag in comm and the print level ask for. A print function in options
// replaces the built-in output entirely, for either kind of report.
extern "C" ZOR_API void e04dgt(Zor_PrintLevel print_level, double alpha, double f, double gnorm, const double g[],
                               const double x[], double xnorm, double xk_norm, Integer n, Integer status,
                               const Zor_E04_Options *options, Zor_PrintFile *file, Zor_Comm *comm) {
    const bool iteration = comm->it_prt != FALSE && prints_iterations(print_level);
    const bool solution = comm->sol_prt != FALSE && print_level != Zor_NoPrint;
    if (!iteration && !solution) return;

    if (options->print_fun != nullptr) {
        Zor_MonitorState st;
        e04paz(&st);
        st.n = n;
        // The state carries the run's own x and g, not copies, so a print function must treat them
        // as read-only.
        st.x = const_cast<double *>(x);
        st.f = f;
        st.g = const_cast<double *>(g);
        st.step = alpha;
        st.xk_norm = xk_norm;
        st.iter = options->iter;
        st.nf = options->nf;
        options->print_fun(&st, comm);
        return;
    }

    Zor_PrintFile &out = *file;
    if (iteration) {
        // Iteration 0 brings the title and headings, and its row has no step length or step norm
        // because no step has been taken.
        if (options->iter == 0) {
            optim::print_message(out, zor::ZM_OPT_RES, options->routine_name);
            optim::print_message(out, zor::ZM_ITER_RES);
            optim::print_message(out, zor::ZM_ITER_HEADINGS);
            optim::print_message(out, zor::ZM_INIT_ITER_VALS, options->iter, options->nf, f, gnorm, xnorm);
        } else {
            optim::print_message(out, zor::ZM_ITER_VALS, options->iter, options->nf, f, gnorm, xnorm, xk_norm,
                                 alpha);
        }
    }
    if (solution) {
        // At level Zor_Soln_Iter the title was already printed with iteration 0.
        if (print_level == Zor_Soln) optim::print_message(out, zor::ZM_OPT_RES, options->routine_name);
        optim::print_message(out, zor::ZM_SOLN_RES);
        optim::print_message(out, zor::ZM_SOLN_HEADINGS);
        for (Integer i = 0; i < n; ++i) optim::print_message(out, zor::ZM_SOLN_VALS, i + 1, x[i], g[i]);
        optim::print_message(out, zor::ZM_OBJ_VALUE, f);
        optim::print_message(out, zor::ZM_EXIT_ITER_NUM, options->iter, options->nf);
        // A status outside 0 to 6, such as 8 for a start with a negligible gradient, prints no
        // closing message here.
        if (status == 0)
            optim::print_message(out, zor::ZM_SOLN_FOUND);
        else if (status >= 1 && status <= 6)
            optim::print_message(out, zor::ZM_WARNING);
    }
}

// Each pass of the loop negates p, searches along it, tests for convergence, updates the diagonal
// d and builds the next H g in p. Status 3 means the iteration limit, 6 a function value that is
// not finite, 8 a negligible gradient at the start and 9 a print failure; other values come from
// the line search.
extern "C" ZOR_API void e04dgz(Integer n, double x[], double *xnorm, Zor_ObjFun objfun, Integer max_iter,
                               double max_line_step, Integer *status, const double *optim_tol, double f_prec,
                               double *objf, Integer debug_iter, Zor_PrintLevel print_level,
                               double linesearch_tol, Zor_Boolean debug, double f_est, double s[], double y[],
                               double d[], double d_old[], double s_acc[], double y_acc[], double g_old[],
                               double hg[], double hy[], double p[], double hy_acc[], double x_save[],
                               double g[], double w[], Zor_E04_Options *options, Zor_PrintFile *file,
                               Zor_Comm *comm) {
    const double eps = x02ajc();
    // A reference, so the reports that read options->iter see the current count.
    Integer &iter = options->iter;
    *status = 0;
    iter = 0;
    // The first iteration always restarts, so the accumulated pair is never
    // read before it is set; clearing it keeps every word defined.
    for (Integer i = 0; i < n; ++i) s_acc[i] = y_acc[i] = 0.0;

    // Every return hands the final gradient to the caller's array, which
    // holds the start of each line search until then.
    struct FinalGradient {
        Integer n;
        const double *g;
        double *out;
        // Runs at the return, so it copies g as it is then, not as it was when the object was
        // made.
        ~FinalGradient() { f06efc(n, g, 1, out, 1); }
    } final_gradient{n, g, x_save};

    comm->flag = 2;
    comm->nf += 1;
    // Unlike iter, this count is added to and not reset, so it goes on from the caller's value.
    options->nf += 1;
    objfun(n, x, objf, g, comm);
    comm->first = FALSE;
    if (comm->flag < 0) return;

    double f = *objf;
    double gtg = f06eac(n, g, 1, g, 1);
    double epsaf = (1.0 + std::fabs(f)) * f_prec;
    // For optim_tol = 1e-12 the step is held to 1e-6 and the gradient to 1e-4.
    const double sqrt_tol = std::sqrt(*optim_tol);
    const double cbrt_tol = std::pow(*optim_tol, 1.0 / 3.0);
    // Makes the first iteration satisfy the restart test below. After a restart icycle is 1, so
    // with n = 5 three iterations may use the accumulated pair before the next restart.
    Integer icycle = n - 1;
    double thetaq = 0.05;
    // alpha and step_norm describe the last iteration for the final report.
    double alpha = 0.0, step_norm = 0.0, pnorm = 0.0, gnorm = std::sqrt(gtg);
    *xnorm = f06ejc(n, x, 1);

    if (gtg < epsaf) {
        *status = 8;
    } else {
        // The first direction is steepest descent. p is stored as +g, as the later code stores +H
        // g, and the top of the loop turns the sign; gtp already has the sign of the descent
        // direction.
        f06efc(n, g, 1, p, 1);
        double gtp = -gtg;
        pnorm = gnorm;
        double fdiff = 0.0, fstart = f;
        bool converged = false;

        while (!converged && iter < max_iter && *status == 0) {
            for (Integer i = 0; i < n; ++i) p[i] = -p[i];
            const double fold = f;
            // The search replaces g, so the old gradient is kept for y and for the diagonal
            // update.
            f06efc(n, g, 1, g_old, 1);
            // eps keeps the quotient defined when pnorm is zero.
            alpha = e04dgw(f, f_est, gtp, max_line_step / (eps + pnorm));

            if (tracing(debug, iter, debug_iter)) {
                x04aaz("e04dgz:\n");
                trace_text("  iter = %2ld  icycle = %2ld  epsaf = %16.8e", iter, icycle, epsaf);
                trace_text("  thetaq = %16.8e\n", thetaq);
                trace_text("  gtg = %16.8g  pnorm = %16.8e gnorm = %16.8e\n", gtg, pnorm, gnorm);
            }

            if (iter == 0 && prints_iterations(print_level)) {
                report_with(&Zor_Comm::it_prt, print_level, 0.0, f, gnorm, g, x, f06ejc(n, x, 1), 0.0, n,
                            *status, options, file, comm);
                if (file->error != 0) {
                    *status = 9;
                    return;
                }
                // A stop asked for by the print function is honoured here:
                // the search below would set the flag again.
                if (comm->flag < 0) return;
            }

            *xnorm = f06ejc(n, x, 1);
            pnorm = f06ejc(n, p, 1);
            Zor_Boolean ifail = FALSE;
            // Turns the limit on the length of a move into a limit on alpha: a limit of 10 with
            // pnorm 4 allows alpha up to 2.5.
            double alfmax = f06blc(max_line_step, pnorm, &ifail);
            f06efc(n, x, 1, x_save, 1);

            e04dgu(debug, debug_iter, iter, FALSE, objfun, n, &alfmax, alfmax, &epsaf, f_prec, linesearch_tol,
                   pnorm, *xnorm, p, &alpha, objf, &gtp, g, x, status, &options->nf, w, x_save, comm);
            ++iter;
            step_norm = alpha * pnorm;

            f = *objf;
            epsaf = (1.0 + std::fabs(f)) * f_prec;
            gtg = f06eac(n, g, 1, g, 1);
            gnorm = f06ejc(n, g, 1);
            *xnorm = f06ejc(n, x, 1);

            if (prints_iterations(print_level)) {
                // The report comes before the tests of flag and status, so an iteration whose
                // search failed is still shown.
                report_with(&Zor_Comm::it_prt, print_level, alpha, f, gnorm, g, x, *xnorm, step_norm, n,
                            *status, options, file, comm);
                if (file->error != 0) {
                    *status = 9;
                    return;
                }
            }
            if (comm->flag < 0) return;
            // Search results 1 to 3 are tolerated and cleared, and the iteration goes on; anything
            // higher ends the run and stays as the status.
            if (*status > 3) break;
            *status = 0;

            converged = e04dgv(f, fold, alpha, pnorm, sqrt_tol, cbrt_tol, *optim_tol, *xnorm, gnorm, epsaf) != FALSE;
            if (converged) break;

            const double fdiff_prev = fdiff;
            fdiff = fold - f;
            // After a restart icycle is 1 here, and fdiff is the gain of the step that the restart
            // produced. If that gain is more than twice the one before, the threshold doubles and
            // restarts come sooner; if it is less than half, the threshold halves. Gains of 1 and
            // then 3 take 0.05 to 0.1.
            if (icycle == 1) {
                if (2.0 * fdiff_prev < fdiff) thetaq *= 2.0;
                if (fdiff_prev / 2.0 > fdiff) thetaq /= 2.0;
            }

            for (Integer i = 0; i < n; ++i) {
                y[i] = g[i] - g_old[i];
                s[i] = alpha * p[i];
            }
            // e04dgy reads the old diagonal while it writes the new one. Nothing above sets d, so
            // the caller must supply the starting diagonal.
            f06efc(n, d, 1, d_old, 1);
            e04dgy(n, d, d_old, alpha, p, y, g_old, iter, debug, debug_iter);

            const double ys = f06eac(n, y, 1, s, 1);
            const double gs = f06eac(n, g, 1, s, 1);
            const double c = f06eac(n, y_acc, 1, s_acc, 1);

            // The middle test compares the last gain with the whole fall since the cycle began:
            // with thetaq 0.05 and a fall of 10, a gain of 0.3 is below 0.5 and restarts. c is the
            // curvature of the accumulated pair; at zero or below, the update would divide by zero
            // or lose positive definiteness.
            if (icycle == n - 1 || fdiff < thetaq * (fstart - f) || c <= 0.0) {
                if (tracing(debug, iter, debug_iter)) x04aaz("e04dgz: A new cycle is starting.\n");
                divide(n, g, d, hg);
                divide(n, y, d, hy);
                e04dgx(n, 1.0, s, hg, hy, ys, f06eac(n, y, 1, hy, 1), gs, f06eac(n, g, 1, hy, 1), p, iter, debug,
                       debug_iter);
                // p is still +H g here, hence the minus sign; the top of the loop negates p
                // itself.
                gtp = -f06eac(n, g, 1, p, 1);
                pnorm = f06ejc(n, p, 1);
                gnorm = f06ejc(n, g, 1);
                // The accumulated pair starts again from the last step alone.
                f06efc(n, s, 1, s_acc, 1);
                f06efc(n, y, 1, y_acc, 1);
                fstart = f;
                icycle = 1;
            } else {
                divide(n, g, d, hg);
                divide(n, y, d, hy);
                divide(n, y_acc, d, hy_acc);
                const double yhy_acc = f06eac(n, y_acc, 1, hy_acc, 1);
                // The accumulated pair first corrects both H g and H y in place. The last pair is
                // applied after that, and its products with hy must be taken from the corrected
                // vector, so these three calls cannot change order.
                e04dgx(n, 1.0, s_acc, hg, hy_acc, c, yhy_acc, f06eac(n, g, 1, s_acc, 1),
                       f06eac(n, g, 1, hy_acc, 1), hg, iter, debug, debug_iter);
                e04dgx(n, 1.0, s_acc, hy, hy_acc, c, yhy_acc, f06eac(n, y, 1, s_acc, 1),
                       f06eac(n, y, 1, hy_acc, 1), hy, iter, debug, debug_iter);
                e04dgx(n, 1.0, s, hg, hy, ys, f06eac(n, y, 1, hy, 1), gs, f06eac(n, g, 1, hy, 1), p, iter, debug,
                       debug_iter);
                gtp = -f06eac(n, g, 1, p, 1);
                pnorm = f06ejc(n, p, 1);
                // The last step joins the sums only now. Added earlier, it would be counted twice,
                // once in the accumulated pair and once as the last pair.
                f06ecc(n, 1.0, s, 1, s_acc, 1);
                f06ecc(n, 1.0, y, 1, y_acc, 1);
                ++icycle;
            }
        }
        // Converging on the last permitted iteration is a success, not a limit reached.
        if (!converged && iter >= max_iter) *status = 3;
    }
    // A value that is not finite is no minimum: the point cannot be
    // improved upon, and that is what the run reports.
    if (*status == 0 && !(std::fabs(f) <= x02alc())) *status = 6;

    if (prints_solution(print_level)) {
        report_with(&Zor_Comm::sol_prt, print_level, iter > 0 ? alpha : 0.0, f, gnorm, g, x, *xnorm, step_norm, n,
                    *status, options, file, comm);
        // A failure to print replaces whatever status the minimisation gave.
        if (file->error != 0) *status = 9;
    }
}
