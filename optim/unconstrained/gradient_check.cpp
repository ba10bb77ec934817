// Verification of the caller's derivatives at one point: the evaluation at
// the point, the check of the objective gradient and of the constraint
// Jacobian (along one direction, then element by element), and the state
// that holds the results.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "optim/slope_confirmation.h"
#include "optim/unconstrained/gradient_check.h"
#include "zorvane/e04.h"
#include "zorvane/f06.h"
#include "zorvane/x02.h"

namespace zor::optim {

const char *diagnosis_text(Integer outcome) noexcept {
    static const char *const texts[] = {"", "Constant?", "Linear or odd?", "Too nonlinear?", "Small derivative?"};
    return outcome >= 1 && outcome <= 4 ? texts[outcome] : "";
}

void reset_component(Zor_GradCheckComponent *c, const char *comment) noexcept {
    c->checked = FALSE;
    c->dx = 0.0;
    c->fd_approx = 0.0;
    c->itns = 0;
    c->ok = FALSE;
    std::memset(c->comment, 0, sizeof c->comment);
    std::strncpy(c->comment, comment, sizeof c->comment - 1);
    c->const_zero = FALSE;
    c->rel_err = 0.0;
}

Integer e04xa_alloc_check_state(Integer n, Integer ncnln, Zor_GradCheckState *st) noexcept {
    const std::size_t nn = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::size_t njac = 0;
    if (ncnln > 0 && !size_product(static_cast<std::size_t>(ncnln), nn, &njac)) return 0;
    Zor_GradCheckComponent *f = nn > 0 ? alloc_array<Zor_GradCheckComponent>(nn) : nullptr;
    Zor_GradCheckComponent *jac = njac > 0 ? alloc_array<Zor_GradCheckComponent>(njac) : nullptr;
    Zor_FdInterval *iv = nn > 0 ? alloc_array<Zor_FdInterval>(nn) : nullptr;
    if ((nn > 0 && (f == nullptr || iv == nullptr)) || (njac > 0 && jac == nullptr)) {
        raw_free(f);
        raw_free(jac);
        raw_free(iv);
        return 0;
    }
    for (std::size_t j = 0; j < nn; ++j) reset_component(&f[j], "Structure f_comp[i] not used");
    if (jac != nullptr) std::memset(static_cast<void *>(jac), 0, njac * sizeof *jac);
    if (iv != nullptr) std::memset(static_cast<void *>(iv), 0, nn * sizeof *iv);

    // Everything after the six header words: counts, results, reserved fields.
    st->n_obj_unset = 0;
    st->n_jac_unset = 0;
    st->n_obj_const = 0;
    st->n_jac_const = 0;
    st->deriv_level = -1;
    st->deriv_level_in = -1;
    st->reserved1 = 0;
    st->obj_dir_deriv = 0.0;
    st->obj_fd_approx = 0.0;
    st->obj_ok = FALSE;
    st->reserved2 = 0.0;
    st->reserved3 = 0;
    st->jac_ncols = 0;
    st->reserved4 = 0.0;
    st->reserved5 = 0.0;
    st->jac_ok = FALSE;
    st->jac_max_err = 0.0;
    st->jac_max_row = 0;
    st->f_comp = f;
    st->jac_comp = jac;
    st->intervals = iv;
    return 1;
}

bool element_fits(double s, double bl, double bu, double xj, double bigbnd) noexcept {
    return !(s < 0.0 && bl > -bigbnd && xj + s < bl) && !(s > 0.0 && bu < bigbnd && xj + s > bu);
}

double box_element(double element, double bl, double bu, double xj, double bigbnd) noexcept {
    const double step = element * unit_step(bl, bu, xj, bigbnd);
    const auto fits = [&](double s) { return element_fits(s, bl, bu, xj, bigbnd); };
    if (fits(step)) return step;
    return fits(-step) ? -step : 0.0;
}

namespace {

// fitted_forward_interval along sign dx (sign 1 or -1).
double fitted_interval(Integer n, const double x[], const double dx[], double sign, const double bl[],
                       const double bu[], double bigbnd, double h) noexcept {
    for (Integer j = 0; j < n; ++j) {
        const double s = sign * dx[j];
        if (s > 0.0 && bu[j] < bigbnd) h = std::fmin(h, (bu[j] - x[j]) / s);
        if (s < 0.0 && bl[j] > -bigbnd) h = std::fmin(h, (bl[j] - x[j]) / s);
    }
    const auto inside = [&](double t) {
        for (Integer j = 0; j < n; ++j) {
            const double v = x[j] + t * (sign * dx[j]);
            if ((bu[j] < bigbnd && v > bu[j]) || (bl[j] > -bigbnd && v < bl[j])) return false;
        }
        return true;
    };
    for (int k = 0; k < 8 && h > 0.0 && !inside(h); ++k) h = std::nextafter(h, 0.0);
    return h;
}

}  // namespace

double fitted_forward_interval(Integer n, const double x[], const double dx[], const double bl[],
                               const double bu[], double bigbnd, double h) noexcept {
    return fitted_interval(n, x, dx, 1.0, bl, bu, bigbnd, h);
}

SlopeRoom fitted_room(Integer n, const double x[], const double dx[], const double bl[], const double bu[],
                      double bigbnd) noexcept {
    const double inf = std::numeric_limits<double>::infinity();
    return {fitted_interval(n, x, dx, 1.0, bl, bu, bigbnd, inf) / 4.0,
            fitted_interval(n, x, dx, -1.0, bl, bu, bigbnd, inf) / 4.0};
}

}  // namespace zor::optim

namespace {

using zor::optim::kDerivUnset;
using zor::optim::fitted_forward_interval;
using zor::optim::kLargeDerivError;

// The direction of the simple checks: (-0.9)^j / n, scaled to the room
// towards the farther bound when one lies within 1 (see box_element).
double simple_step(Integer j, Integer n, double bl, double bu, double xj, double bigbnd) noexcept {
    return zor::optim::box_element(std::pow(-0.9, j) / n, bl, bu, xj, bigbnd);
}

// The first trial interval of an element check and its first guess of the
// forward interval: 10 hopt0 away from the nearer bound (the search cuts
// it, and every later one, to the room up to the bound ahead).
void first_interval(double bl, double bu, double xj, double bigbnd, double f_prec, double *h,
                    double *hopt0) noexcept {
    *hopt0 = 2.0 * (1.0 + std::fabs(xj)) * std::sqrt(f_prec);
    *h = 10.0 * *hopt0;
    if (zor::optim::bound_steps(bl, bu, xj, bigbnd).downwards()) *h = -*h;
}

// The bound ahead of the first interval h of an element check, in *edge;
// false when the room up to it is narrower than the smallest interval the
// search would try (a variable at its bound, or with both bounds at x_j):
// the element is then not checked and x_j never moves.
bool room_ahead(double bl, double bu, double xj, double bigbnd, double f_prec, double h, double *edge) noexcept {
    *edge = zor::optim::bound_ahead(h, bl, bu, bigbnd);
    const double fit = zor::optim::fit_interval(xj, h, *edge);
    return fit != 0.0 && std::fabs(fit) >= zor::optim::smallest_interval(h, f_prec);
}

// Whether a search can judge the caller's element elem. One that the bound
// cut short and that never met an interval where the forward difference
// rose above the noise of f ("Constant?", estimate 0) cannot fail an
// element whose own change over the longest interval allowed stays below
// that noise too (its forward difference would not have been accepted
// either): such an element, unless it passes against 0 anyway, is left
// unchecked rather than reported wrong.
bool search_judges(const zor::optim::ElementSearch &s, double elem, double tol) noexcept {
    if (!s.limited || s.inform != 1) return true;
    const double a = std::fabs(elem);
    return 0.05 * std::fabs(s.hlimit) * a >= s.epsa || a / (1.0 + a) <= tol;
}

// Fills the record of a checked element from its interval search.
void fill_record(Zor_GradCheckComponent *c, const zor::optim::ElementSearch &s, double err, double elem,
                 double tol) noexcept {
    const double tiny = std::pow(x02ajc(), 0.8);
    c->checked = TRUE;
    c->dx = s.hopt;
    c->fd_approx = s.cdest;
    c->itns = s.iter;
    c->ok = err <= tol ? TRUE : FALSE;
    std::memset(c->comment, 0, sizeof c->comment);
    std::strncpy(c->comment, zor::optim::diagnosis_text(s.inform), sizeof c->comment - 1);
    c->rel_err = err;
    c->const_zero = (s.inform == 1 && std::fabs(elem) < tiny && c->ok) ? TRUE : FALSE;
}

}  // namespace

extern "C" ZOR_API void e04xax(Integer n, double bigbnd, double f_prec, double tol, double sqrt_f_prec,
                               const double *objf, double xnorm, Zor_GradCheckObjFun objfun, const double bl[],
                               const double bu[], const double gradu[], double g[], double dx[], double x[],
                               double xnew[], Zor_GradCheckHeader header, const Integer trace[], Zor_Comm *comm,
                               Integer *inform, Zor_GradCheckState *st) {
    *inform = 0;
    const Integer level = header.verify_grad;
    if (level != Zor_SimpleCheck && level != Zor_CheckObj && level != Zor_CheckObjCon) return;
    comm->first = FALSE;
    const double fx = *objf;
    // g holds the caller's gradient again on every return.
    auto restore_g = [&]() {
        for (Integer j = 0; j < n; ++j) g[j] = gradu[j];
    };

    // Along one direction.
    Integer nchecked = 0;
    for (Integer j = 0; j < n; ++j) {
        if (gradu[j] == kDerivUnset) {
            dx[j] = 0.0;
        } else {
            dx[j] = simple_step(j, n, bl[j], bu[j], x[j], bigbnd);
            ++nchecked;
        }
    }
    if (nchecked == 0) return;
    const double gdx = f06eac(n, g, 1, dx, 1);
    const double h = fitted_forward_interval(n, x, dx, bl, bu, bigbnd, (1.0 + xnorm) * sqrt_f_prec);
    for (Integer j = 0; j < n; ++j) xnew[j] = x[j] + h * dx[j];
    double f1;
    comm->flag = 0;
    comm->nf += 1;
    objfun(n, xnew, &f1, g, comm);
    restore_g();
    if (comm->flag < 0) return;
    Zor_Boolean fail = FALSE;
    double gdiff = (f1 - fx) / h;
    double err = f06blc(std::fabs(gdiff - gdx), 1.0 + std::fabs(gdx), &fail);
    bool large = !(err < 0.9);  // a NaN error too
    if (large && level == Zor_SimpleCheck) {
        // A large error is confirmed before it counts (see
        // optim/slope_confirmation.h), with the allowance of the verdict,
        // agreement counting where the differences know the slope within
        // the tolerance of obj_ok, f_prec as the precision of f, and tables
        // that stay within the bounds. An element-wise check replaces this
        // verdict and needs none.
        bool bounded = false;
        for (Integer j = 0; j < n; ++j) bounded = bounded || (dx[j] != 0.0 && (bl[j] > -bigbnd || bu[j] < bigbnd));
        const zor::optim::SlopeRoom room =
            bounded ? zor::optim::fitted_room(n, x, dx, bl, bu, bigbnd) : zor::optim::SlopeRoom{};
        const double allowed = 0.9 * (1.0 + std::fabs(gdx));
        double estimate = 0.0;
        const zor::optim::SlopeVerdict verdict = zor::optim::confirm_slope(
            n, x, dx, gradu, gdx, zor::optim::ForwardTrial{h, fx, f1}, allowed, tol * (1.0 + std::fabs(gdx)),
            std::fmax(f_prec, zor::optim::full_precision_noise()), room, xnew,
            [&](const double *at, double *value) {
                comm->flag = 0;
                comm->nf += 1;
                objfun(n, at, value, g, comm);
                return comm->flag >= 0;
            },
            &estimate);
        restore_g();
        if (verdict == zor::optim::SlopeVerdict::stopped) return;
        if (verdict == zor::optim::SlopeVerdict::agrees) {
            gdiff = estimate;
            err = f06blc(std::fabs(gdiff - gdx), 1.0 + std::fabs(gdx), &fail);
            large = false;
        }
        // Where f's noise hid the slope at every step the confirmation
        // could take, the slope is not settled: no error, and not passed
        // either (obj_ok stays FALSE with the forward difference shown).
        if (verdict == zor::optim::SlopeVerdict::unsettled) large = false;
    }
    if (large) *inform = kLargeDerivError;
    st->obj_ok = err <= tol ? TRUE : FALSE;
    st->obj_dir_deriv = gdx;
    st->obj_fd_approx = gdiff;

    if (level != Zor_CheckObj && level != Zor_CheckObjCon) return;

    // Element by element: its verdict replaces the simple one.
    *inform = 0;
    for (Integer j = 0; j < n; ++j) zor::optim::reset_component(&st->f_comp[j], "Structure f_comp[j] not used");
    const bool debug = zor::optim::trace_on(trace);
    for (Integer col = header.obj_start; col <= header.obj_stop; ++col) {
        const Integer j = col - 1;
        if (gradu[j] == kDerivUnset) continue;
        const double gj = gradu[j];
        double hh, hopt0, edge;
        first_interval(bl[j], bu[j], x[j], bigbnd, f_prec, &hh, &hopt0);
        if (!room_ahead(bl[j], bu[j], x[j], bigbnd, f_prec, hh, &edge)) continue;
        zor::optim::ElementSearch s;
        const bool go = zor::optim::search_element(debug, fx, f_prec, hh, hopt0, edge, x[j],
                                                   [&](double *f) {
                                                       comm->nf += 1;
                                                       objfun(n, x, f, g, comm);
                                                       return comm->flag >= 0;
                                                   },
                                                   s);
        if (!go) {
            restore_g();
            return;
        }
        if (!search_judges(s, gj, tol)) continue;
        double e = f06blc(std::fabs(s.cdest - gj), 1.0 + std::fabs(gj), &fail);
        bool large_element = !(e < 0.9);
        if (large_element) {
            // A large error is confirmed along the element's own axis, into
            // the room the search had, as the simple check confirms its
            // own: f's rounding (large where |f| is) can leave the search
            // no interval where the difference rises above it.
            for (Integer i = 0; i < n; ++i) dx[i] = 0.0;
            const double sign = hh < 0.0 ? -1.0 : 1.0;
            dx[j] = sign;
            const double step = s.hopt != 0.0 ? std::fabs(s.hopt) : std::fabs(hopt0);
            // A quarter of the room up to the bound ahead and back to the
            // one behind (see fitted_room).
            zor::optim::SlopeRoom room;
            if (std::isfinite(edge) && std::fabs(edge) < bigbnd) room.ahead = std::fabs(edge - x[j]) / 4.0;
            const double behind = zor::optim::bound_ahead(-sign, bl[j], bu[j], bigbnd);
            if (std::isfinite(behind) && std::fabs(behind) < bigbnd) room.behind = std::fabs(x[j] - behind) / 4.0;
            const double allowed = 0.9 * (1.0 + std::fabs(gj));
            double estimate = 0.0;
            const zor::optim::SlopeVerdict verdict = zor::optim::confirm_slope(
                n, x, dx, gradu, sign * gj,
                zor::optim::ForwardTrial{step, fx, std::numeric_limits<double>::quiet_NaN()}, allowed,
                tol * (1.0 + std::fabs(gj)), std::fmax(f_prec, zor::optim::full_precision_noise()), room, xnew,
                [&](const double *at, double *value) {
                    comm->nf += 1;
                    objfun(n, at, value, g, comm);
                    return comm->flag >= 0;
                },
                &estimate);
            if (verdict == zor::optim::SlopeVerdict::stopped) {
                restore_g();
                return;
            }
            if (verdict == zor::optim::SlopeVerdict::agrees) {
                s.cdest = sign * estimate;
                e = f06blc(std::fabs(s.cdest - gj), 1.0 + std::fabs(gj), &fail);
            }
            // Differences that agree with the element of the opposite sign,
            // a large error, show it whatever the confirmation's allowance
            // admits or its rounding hides: a slope turned round is never
            // right.
            const bool turned = !(e < 0.9) && s.cdest * gj < 0.0 &&
                                std::fabs(s.cdest + gj) <= 0.1 * (1.0 + std::fabs(gj));
            large_element = verdict == zor::optim::SlopeVerdict::differs || turned;
        }
        if (large_element) *inform = kLargeDerivError;
        fill_record(&st->f_comp[j], s, e, gj, tol);
    }
    restore_g();
}

extern "C" ZOR_API void e04xaw(Integer deriv_level, Integer n, Integer ncnln, Integer tdcjacu, Integer tdcjac,
                               double bigbnd, double f_prec, double tol, double sqrt_f_prec, double xnorm,
                               Zor_GradCheckConFun confun, Integer needc[], const double bl[], const double bu[],
                               const double conf[], double conf1[], double cjacu[], double cjac[], double conf2[],
                               double dx[], double xnew[], double x[], double y[], Zor_GradCheckHeader header,
                               const Integer trace[], Zor_Comm *comm, Integer *inform, Zor_GradCheckState *st) {
    const zor::Matrix<double> CJ(cjac, tdcjac), CU(cjacu, tdcjacu);
    const zor::Matrix<Zor_GradCheckComponent> JC(st->jac_comp, n);
    *inform = 0;
    const Integer level = header.verify_grad;
    if (ncnln <= 0 || (level != Zor_SimpleCheck && level != Zor_CheckCon && level != Zor_CheckObjCon)) return;
    comm->first = FALSE;

    // Along one direction, over the columns without an unset element.
    Integer ncols = 0;
    for (Integer j = 0; j < n; ++j) {
        bool unset = false;
        for (Integer i = 0; i < ncnln; ++i) unset = unset || CU(i, j) == kDerivUnset;
        if (unset) {
            dx[j] = 0.0;
        } else {
            dx[j] = simple_step(j, n, bl[j], bu[j], x[j], bigbnd);
            ++ncols;
        }
    }
    st->jac_ncols = ncols;
    if (ncols > 0) {
        // cdx in conf2, the discrepancies in xnew.
        f06pac(Zor_NoTrans, ncnln, n, 1.0, cjac, tdcjac, dx, 1, 0.0, conf2, 1);
        const double h = fitted_forward_interval(n, x, dx, bl, bu, bigbnd, (1.0 + xnorm) * sqrt_f_prec);
        for (Integer j = 0; j < n; ++j) y[j] = x[j] + h * dx[j];
        for (Integer i = 0; i < ncnln; ++i) needc[i] = 1;
        comm->flag = 0;
        confun(ncnln, n, tdcjac, needc, y, conf1, cjac, comm);
        if (comm->flag < 0) return;
        for (Integer i = 0; i < ncnln; ++i) xnew[i] = (conf1[i] - conf[i]) / h - conf2[i];
        const Integer imax = f06jlc(ncnln, xnew, 1) - 1;
        const double err = std::fabs(xnew[imax]) / (std::fabs(conf2[imax]) + 1.0);
        st->jac_ok = err <= tol ? TRUE : FALSE;
        if (!(err < 0.9)) *inform = kLargeDerivError;  // a NaN error too
        st->jac_max_err = err;
        st->jac_max_row = imax;
    }

    if (level != Zor_CheckCon && level != Zor_CheckObjCon) return;

    // Element by element: its verdict replaces the simple one.
    if (deriv_level == 3) {
        // Which elements the caller sets: evaluate over the sentinel.
        f06qhc(Zor_GeneralMatrix, ncnln, n, kDerivUnset, kDerivUnset, cjac, tdcjac);
        for (Integer i = 0; i < ncnln; ++i) needc[i] = 1;
        comm->first = FALSE;
        comm->flag = 2;
        confun(ncnln, n, tdcjac, needc, x, conf1, cjac, comm);
        if (comm->flag < 0) return;
    }
    for (Integer i = 0; i < ncnln; ++i) needc[i] = 0;
    comm->flag = 0;
    // Every record starts unchecked, as the objective check resets its own:
    // an element skipped below (no room, or a search that cannot judge it)
    // must not keep the verdict of an earlier call.
    for (Integer i = 0; i < ncnln; ++i)
        for (Integer j = 0; j < n; ++j) zor::optim::reset_component(&JC(i, j), "");
    const bool debug = zor::optim::trace_on(trace);
    double emax = 0.0;
    for (Integer col = header.con_start; col <= header.con_stop; ++col) {
        const Integer j = col - 1;
        for (Integer i = 0; i < ncnln; ++i) {
            if (CJ(i, j) == kDerivUnset) continue;
            const double cij = CU(i, j);
            double hh, hopt0, edge;
            first_interval(bl[j], bu[j], x[j], bigbnd, f_prec, &hh, &hopt0);
            if (!room_ahead(bl[j], bu[j], x[j], bigbnd, f_prec, hh, &edge)) continue;
            needc[i] = 1;
            zor::optim::ElementSearch s;
            const bool go = zor::optim::search_element(debug, conf[i], f_prec, hh, hopt0, edge, x[j],
                                                       [&](double *f) {
                                                           confun(ncnln, n, tdcjac, needc, x, conf1, cjac, comm);
                                                           *f = conf1[i];
                                                           return comm->flag >= 0;
                                                       },
                                                       s);
            if (!go) return;
            needc[i] = 0;
            if (!search_judges(s, cij, tol)) continue;
            const double e = std::fabs(s.cdest - cij) / (1.0 + std::fabs(cij));
            if (e > emax || e != e) emax = e;  // a NaN error stays the largest
            fill_record(&JC(i, j), s, e, cij, tol);
        }
    }
    *inform = !(emax < 0.9) ? kLargeDerivError : 0;
    f06qfc(Zor_GeneralMatrix, ncnln, n, cjac, tdcjac, cjacu, tdcjacu);
}

extern "C" ZOR_API void e04ucy(Integer *deriv_level, Integer *nfun, Integer *ngrad, Integer tdcjacu,
                               Integer tdcjac, Integer n, Integer ncnln, Zor_GradCheckConFun confun,
                               Zor_GradCheckObjFun objfun, Integer needc[], double bigbnd, double f_prec,
                               double cdint, double fdint, double sqrt_f_prec, double *fdnorm, double *objf,
                               double xnorm, const double bl[], const double bu[], double conf[], double conf1[],
                               double conf2[], double cjacu[], double cjac[], double dx[], double gradu[],
                               double g[], double hforwd[], double hcntrl[], double x[], double xnew[], double y[],
                               Zor_Comm *comm, Zor_FdControl *fdctl, const Integer trace[],
                               Zor_GradCheckHeader header, Integer *inform, Zor_GradCheckState *st) {
    const zor::Matrix<double> CJ(cjac, tdcjac);
    *inform = 0;
    fdctl->n_jac_unset = 0;
    fdctl->n_obj_unset = 0;

    if (ncnln > 0) {
        const bool jac_open = *deriv_level == 0 || *deriv_level == 1;
        if (jac_open) f06qhc(Zor_GeneralMatrix, ncnln, n, kDerivUnset, kDerivUnset, cjac, tdcjac);
        for (Integer i = 0; i < ncnln; ++i) needc[i] = 1;
        comm->flag = 2;
        confun(ncnln, n, tdcjac, needc, x, conf, cjac, comm);
        if (comm->flag < 0) return;
        f06qfc(Zor_GeneralMatrix, ncnln, n, cjac, tdcjac, cjacu, tdcjacu);
        if (jac_open) {
            Integer unset = 0;
            for (Integer i = 0; i < ncnln; ++i)
                for (Integer j = 0; j < n; ++j) unset += CJ(i, j) == kDerivUnset ? 1 : 0;
            fdctl->n_jac_unset = unset;
            if (comm->first && unset == 0) *deriv_level += 2;
        }
    }

    const bool grad_open = *deriv_level == 0 || *deriv_level == 2;
    if (grad_open)
        for (Integer j = 0; j < n; ++j) g[j] = kDerivUnset;
    comm->flag = 2;
    comm->nf += 1;
    objfun(n, x, objf, g, comm);
    if (comm->flag < 0) return;
    for (Integer j = 0; j < n; ++j) gradu[j] = g[j];
    if (grad_open) {
        Integer unset = 0;
        for (Integer j = 0; j < n; ++j) unset += g[j] == kDerivUnset ? 1 : 0;
        fdctl->n_obj_unset = unset;
        if (comm->first && unset == 0) *deriv_level += 1;
    }
    comm->first = FALSE;
    *nfun += 1;
    *ngrad += 1;

    Integer inform_con = 0, inform_obj = 0;
    if (header.verify_grad != Zor_NoCheck) {
        const double tol = std::pow(x02ajc(), 0.3);
        if (static_cast<long long>(ncnln) * n - fdctl->n_jac_unset > 0) {
            e04xaw(*deriv_level, n, ncnln, tdcjacu, tdcjac, bigbnd, f_prec, tol, sqrt_f_prec, xnorm, confun, needc,
                   bl, bu, conf, conf1, cjacu, cjac, conf2, dx, xnew, x, y, header, trace, comm, &inform_con, st);
            if (comm->flag < 0) return;
        }
        if (fdctl->n_obj_unset < n) {
            e04xax(n, bigbnd, f_prec, tol, sqrt_f_prec, objf, xnorm, objfun, bl, bu, gradu, g, dx, x, xnew, header,
                   trace, comm, &inform_obj, st);
            if (comm->flag < 0) return;
        }
    }

    if (fdctl->n_obj_unset + fdctl->n_jac_unset > 0) {
        e04xay(deriv_level, n, ncnln, tdcjacu, tdcjac, bigbnd, f_prec, fdnorm, *objf, confun, objfun, needc, bl, bu,
               conf, conf1, conf2, cjacu, cjac, gradu, g, hforwd, hcntrl, x, y, fdctl, trace, comm, st);
        if (comm->flag < 0) return;
        if (fdctl->interval_src > 0) {
            e04uds(0, tdcjacu, tdcjac, n, ncnln, bigbnd, cdint, fdint, fdnorm, *objf, confun, objfun, needc, bl, bu,
                   conf, conf1, conf2, cjacu, cjac, gradu, g, hforwd, hcntrl, x, comm, *fdctl);
            if (comm->flag < 0) return;
        }
    }

    if (inform_con == kLargeDerivError || inform_obj == kLargeDerivError) *inform = kLargeDerivError;
    st->n_obj_unset = fdctl->n_obj_unset;
    st->n_jac_unset = fdctl->n_jac_unset;
}

extern "C" ZOR_API void e04xcp(Zor_GradCheckState *st) {
    if (st == nullptr) return;
    zor::raw_free(st->f_comp);
    st->f_comp = nullptr;
    zor::raw_free(st->jac_comp);
    st->jac_comp = nullptr;
    zor::raw_free(st->intervals);
    st->intervals = nullptr;
}
