// Stiffness diagnosis of the Runge-Kutta suite.
//
// An explicit pair on a stiff problem is held to steps whose size times the
// dominant eigenvalue of the Jacobian stays inside the pair's stability
// region, and such a step fails often. After many failures the one-step
// routine asks d02pdv, which estimates the dominant eigenvalue of h_avg J by
// a power iteration on difference quotients (no Jacobian is formed): a real
// eigenvalue shows as a converging Rayleigh quotient, a complex pair as
// iterates that obey a two-term recurrence. The diagnosis is "stiff" only
// when the estimate is sure, lies in the left half-plane near the real axis
// and reaches 0.9 of the stability radius; every doubtful case gives no
// diagnosis.
//
// The vectors of the test are vectors of the work array whose contents the
// next attempt recomputes: the local error estimate (start vector and
// iterates), stage slots 1 to 3 (products) and the scratch vector
// (perturbed argument).
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "ode/rk_state.h"
#include "zorvane/d02.h"

namespace {

using zor::ode::work_vector;

double modulus(const Complex &z) noexcept { return std::hypot(z.re, z.im); }

double distance(const Complex &a, const Complex &b) noexcept { return std::hypot(a.re - b.re, a.im - b.im); }

// Least-squares coefficients (alpha, beta) of u2 + alpha u1 + beta u0 = 0
// from the inner products of the three iterates; false when the normal
// equations are singular.
bool fit_recurrence(double p00, double p01, double p11, double p02, double p12, double *alpha,
                    double *beta) noexcept {
    const double det = p00 * p11 - p01 * p01;
    if (det == 0.0) return false;
    *alpha = (p01 * p02 - p00 * p12) / det;
    *beta = (p01 * p12 - p11 * p02) / det;
    return true;
}

// to := from divided by its weighted norm sqrt(qq) (to may be from).
void copy_normalised(Integer neq, const double *from, double qq, double *to) noexcept {
    const double norm = std::sqrt(qq);
    for (Integer i = 0; i < neq; ++i) to[i] = from[i] / norm;
}

}  // namespace

extern "C" ZOR_API double d02pdq(const double u[], const double v[], const double weight[], Integer n) {
    double sum = 0.0;
    for (Integer i = 0; i < n; ++i) sum += (u[i] / weight[i]) * (v[i] / weight[i]);
    return sum;
}

extern "C" ZOR_API void d02pds(double alpha, double beta, Complex *root1, Complex *root2) {
    const double half = alpha / 2.0;
    const double disc = half * half - beta;
    if (disc == 0.0) {
        *root1 = {-half, 0.0};
        *root2 = {-half, 0.0};
    } else if (disc > 0.0) {
        // The root of larger size without cancellation, the other from the
        // product of the roots.
        const double r = half > 0.0 ? -half - std::sqrt(disc) : -half + std::sqrt(disc);
        *root1 = {r, 0.0};
        *root2 = {beta / r, 0.0};
    } else {
        const double im = std::sqrt(-disc);
        *root1 = {-half, im};
        *root2 = {-half, -im};
    }
}

extern "C" ZOR_API void d02pdr(double ww, double uw, double uu, double *rold, double *rho, Complex *root1,
                               Complex *root2, Zor_Boolean *converged) {
    const double r = uw / uu;
    *rho = std::fabs(r);
    const double det = uu * ww - uw * uw;
    const bool parallel = det == 0.0 || std::fabs(det / uu) <= 1e-6 * ww;
    *converged = parallel && std::fabs(r - *rold) <= 0.001 * *rho ? TRUE : FALSE;
    if (*converged) {
        *root1 = {r, 0.0};
        *root2 = {0.0, 0.0};
    }
    *rold = r;
}

extern "C" ZOR_API void d02pdt(Integer neq, const double q[], double h_avg, double t, const double y[],
                               Zor_RKUserFn f, const double yp[], const double weight[], double scale, double qq,
                               double z[], double *zz, double vtemp[], Zor_RKState *comm, Zor_User *user) {
    const double s = scale / std::sqrt(qq);
    for (Integer i = 0; i < neq; ++i) vtemp[i] = y[i] + s * q[i];
    f(neq, t, vtemp, z, user);
    ++comm->step_state.n_eval;
    for (Integer i = 0; i < neq; ++i) z[i] = (z[i] - yp[i]) * (h_avg / s);
    *zz = d02pdq(z, z, weight, neq);
}

// Each product is checked for a zero norm as soon as it is formed: a
// vanishing product (a Jacobian that annihilates the iterate) would make
// the next perturbation scale/0 and hand f an infinite argument, and the
// next quotients 0/0. The iteration then knows nothing more: no diagnosis.
extern "C" ZOR_API void d02pdu(Integer neq, Zor_RKUserFn f, double t, const double y[], double h, double h_avg,
                               double tend, Integer max_eval, const double weight[], const double yp[],
                               double q0[], Zor_Boolean *unsure, Zor_Boolean *stif, double q1[], double q2[],
                               double q3[], double vtemp[], Zor_RKState *comm, Zor_User *user) {
    const Zor_RKMethodConsts &consts = comm->consts;
    *stif = FALSE;
    *unsure = FALSE;
    // A step far from the average says the average is not the step that
    // the problem allows; a range that is nearly done is not worth a switch.
    const double ratio = h / h_avg;
    if (std::fabs(ratio) > 5.0 || std::fabs(ratio) < 0.2) return;
    if (std::fabs((tend - t) / h_avg) * consts.cost <= static_cast<double>(max_eval)) return;
    *unsure = TRUE;

    double scale = std::sqrt(d02pdq(y, y, weight, neq)) * comm->mach.sqrt_eps;
    double q0q0 = d02pdq(q0, q0, weight, neq);
    if (scale == 0.0) {
        scale = std::sqrt(q0q0) * comm->mach.sqrt_eps;
        if (scale == 0.0) return;
    }
    if (q0q0 == 0.0) {
        for (Integer i = 0; i < neq; ++i) q0[i] = 1.0;
        q0q0 = d02pdq(q0, q0, weight, neq);
    }
    copy_normalised(neq, q0, q0q0, q0);
    q0q0 = 1.0;

    // q := h_avg J p, with <q, q> and <p, q>; false when q vanishes.
    auto product = [&](const double *p, double pp, double *q, double *qq, double *pq) {
        d02pdt(neq, p, h_avg, t, y, f, yp, weight, scale, pp, q, qq, vtemp, comm, user);
        *pq = d02pdq(p, q, weight, neq);
        return *qq != 0.0;
    };

    double rold = 0.0, rho = 0.0;
    Complex root1{0.0, 0.0}, root2{0.0, 0.0};
    for (Integer pass = 1;; ++pass) {
        Zor_Boolean converged = FALSE;
        double q1q1, q0q1, q2q2, q1q2, q3q3, q2q3;
        if (!product(q0, q0q0, q1, &q1q1, &q0q1) || std::sqrt(q1q1) > 1e10 * std::sqrt(q0q0)) return;
        if (pass == 1) {
            rold = q0q1 / q0q0;
            if (std::fabs(rold) < comm->mach.cbrt_eps) {
                *unsure = FALSE;
                return;
            }
        } else {
            d02pdr(q1q1, q0q1, q0q0, &rold, &rho, &root1, &root2, &converged);
            if (converged) break;
        }

        if (!product(q1, q1q1, q2, &q2q2, &q1q2)) return;
        d02pdr(q2q2, q1q2, q1q1, &rold, &rho, &root1, &root2, &converged);
        if (converged) break;

        const double q0q2 = d02pdq(q0, q2, weight, neq);
        double alpha1, beta1;
        const bool fit1 = fit_recurrence(q0q0, q0q1, q1q1, q0q2, q1q2, &alpha1, &beta1);
        if (fit1) {
            if (!product(q2, q2q2, q3, &q3q3, &q2q3)) return;
            d02pdr(q3q3, q2q3, q2q2, &rold, &rho, &root1, &root2, &converged);
            if (converged) break;

            const double q1q3 = d02pdq(q1, q3, weight, neq);
            double alpha2, beta2;
            if (fit_recurrence(q1q1, q1q2, q2q2, q1q3, q2q3, &alpha2, &beta2)) {
                const double res = std::fabs(q3q3 + alpha2 * alpha2 * q2q2 + beta2 * beta2 * q1q1 +
                                             2.0 * alpha2 * q2q3 + 2.0 * beta2 * q1q3 +
                                             2.0 * alpha2 * beta2 * q1q2);
                if (res <= 1e-6 * q3q3) {
                    Complex r1, r2;
                    d02pds(alpha1, beta1, &r1, &r2);
                    d02pds(alpha2, beta2, &root1, &root2);
                    rho = modulus(root1);
                    if (std::min(distance(root1, r1), distance(root1, r2)) <= 0.001 * rho) break;
                }
            }
        }
        if (pass >= consts.stiff_iter_limit) return;
        // The next pass starts from the last product this pass formed: q3,
        // or q2 when a singular first fit ended the pass before q3.
        if (fit1) {
            copy_normalised(neq, q3, q3q3, q0);
        } else {
            copy_normalised(neq, q2, q2q2, q0);
        }
        q0q0 = 1.0;
    }

    // The verdict on the dominant estimate root1 (rho = |root1|).
    rho = modulus(root1);
    if (root1.re > 0.0) {
        *unsure = FALSE;
        return;
    }
    if (modulus(root2) >= 0.9 * rho && root2.re > 0.0) {
        *unsure = FALSE;
        return;
    }
    if (std::fabs(root1.im) > std::fabs(root1.re) * consts.stiff_tan) return;
    *unsure = FALSE;
    *stif = rho >= 0.9 * consts.stab_radius ? TRUE : FALSE;
}

extern "C" ZOR_API void d02pdv(Integer neq, Zor_RKUserFn f, double h_avg, Integer *n_fail_stiff, Integer max_eval,
                               double work[], Integer *outcome, Zor_RKState *comm, Zor_User *user, char msg[]) {
    (void)work;  // the vectors are found through comm, whose array this is
    (void)msg;   // the step reports the table text of its own code
    const Integer ok = comm->step_state.n_steps_ok;
    if (ok < 10 || (ok - 10) % 40 != 0) return;
    const bool many_failures = *n_fail_stiff >= 10;
    *n_fail_stiff = 0;
    if (!many_failures) return;

    const Zor_RKWorkIndex &ix = comm->index;
    const double *thres = work_vector(comm, ix.ix_thres);
    const double *y = work_vector(comm, ix.ix_y);
    const double *yold = work_vector(comm, ix.ix_yold);
    double *weight = work_vector(comm, ix.ix_weight);
    for (Integer i = 0; i < neq; ++i) weight[i] = std::max(thres[i], 0.5 * (std::fabs(y[i]) + std::fabs(yold[i])));
    double *slot1 = work_vector(comm, ix.ix_stages);
    const std::ptrdiff_t n = neq;
    Zor_Boolean unsure, stif;
    d02pdu(neq, f, comm->step_state.t, y, comm->step_state.h, h_avg, comm->problem.tend, max_eval, weight,
           work_vector(comm, ix.ix_yp), work_vector(comm, ix.ix_errest), &unsure, &stif, slot1, slot1 + n,
           slot1 + 2 * n, work_vector(comm, ix.ix_scratch), comm, user);
    if (!unsure && stif) *outcome = 4;
}
