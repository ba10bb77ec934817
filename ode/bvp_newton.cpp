// The Newton layer of the two-point boundary-value solvers: the damped
// Newton iteration on a fixed mesh (d02rav) and the Newton matrix, its
// gradient, factorisation and solve (d02rau).
//
// The unknowns are ordered point by point, the equations are the left-end
// conditions, n trapezoidal relations per interval and the remaining
// conditions; the matrix is kept in the almost block-diagonal storage of
// the block solver. Blocks, rows and columns are counted from 1 in the
// loops, as the placement of the matrix is described; the solution array y
// holds component j of point k at y[(j-1) m + k-1] (n rows of stride m),
// and the values of one point are gathered into a contiguous vector for
// every callback and scattered back after it.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "ode/bvp_evaluate.h"
#include "ode/bvp_layout.h"
#include "zorvane/d02.h"
#include "zorvane/f01.h"
#include "zorvane/x02.h"

namespace {

using Index = std::ptrdiff_t;
using zor::ode::kBvpGivenJacobians;
using zor::ode::kBvpKnownEnds;
using zor::ode::kBvpLinear;


// Bounds of the iteration.
constexpr Integer kMaxSteps = 15;
constexpr double kLambdaMin = 1.0 / 256.0;

// The values of point k (from 1) of y, n rows of stride m, into v and back.
void gather_point(const double *y, Index k, Integer n, Integer m, double *v) {
    f01brg(y, static_cast<Integer>(k), n, m, v, n);
}
void scatter_point(double *y, Index k, Integer n, Integer m, const double *v) {
    f01brh(y, static_cast<Integer>(k), n, m, v, n);
}

// The sum of squares of v[0..len), scaled by the largest magnitude.
double scaled_sum_of_squares(const double *v, Index len) {
    double big = 0.0;
    for (Index i = 0; i < len; ++i) big = std::max(big, std::fabs(v[i]));
    if (big == 0.0) return 0.0;
    double sum = 0.0;
    for (Index i = 0; i < len; ++i) {
        const double r = v[i] / big;
        sum += r * r;
    }
    return big * big * sum;
}

// Blocks of n x n stored one below the other: element (r, c) of block k,
// all counted from 1.
struct Blocks {
    zor::Matrix<double> a;
    Index n;
    Blocks(double *p, Index n_) : a(zor::Matrix<double>::from_one(p, n_)), n(n_) {}
    double &operator()(Index k, Index r, Index c) const { return a((k - 1) * n + r, c); }
};

// What d02rau works with, gathered once.
struct Problem {
    Integer n;
    Index np, p, q;
    const double *x;
    double *y;
    Integer m;
    Zor_BvpFcnFn fcnk;
    Zor_BvpCondFn g;
    Zor_BvpEpsFn fcn;
    Zor_BvpCondJacFn jacobg;
    Zor_BvpEpsFn jacobf;
    const double *v;
    Zor_BvpLinearFn fcnf;
    double *ga, *gb;
    Integer kind;
    double eps;
    const double *yscale;
    Integer *igrp;
    Integer lenigrp;
    double *dyinc;
    const Integer *irow;
    Integer *icolp;
    Integer lenicolp;
    const double *fval, *bcres;
    double *solvewk;
    Zor_User *user;
};

// The per-call buffers of a matrix build, cleared when taken.
struct BuildBuffers {
    double *vars;   // n: the variables the difference routine perturbs
    double *pa;     // n: values at one point (or the left end) for a callback
    double *pb;     // n: values at the right end for a callback
    double *fw;     // 2n: perturbed function values and the routine's copy
    double *fjac;   // n x n: difference Jacobian, column after column
    double *cbuf;   // n x n: the Jacobian handed to a callback
};

// Differences the n functions eval writes into w[0..n) with respect to
// the values of point col, perturbed in place in y while eval runs. The
// Jacobian comes back column after column in bb.fjac. Returns the
// difference routine's info.
template <class Eval>
Integer difference_jacobian(const Problem &P, const BuildBuffers &bb, Index col, const double *f0, Eval eval) {
    const Integer n = P.n;
    const Index nn = n;
    gather_point(P.y, col, n, P.m, bb.vars);
    const double macheps = x02ajc();
    const Integer adapt = 1;
    Integer state = 1;
    Integer info = 0;
    for (;;) {
        d02rar(n, n, P.irow, static_cast<Integer>(nn * nn), P.icolp, P.lenicolp, P.dyinc, bb.vars, f0,
               P.yscale, 10.0, 100.0, 1000.0, &macheps, &macheps, &adapt, bb.fjac, P.igrp, P.lenigrp, bb.fw,
               2 * n, P.solvewk, &state, &info);
        if (state == 0) break;
        scatter_point(P.y, col, n, P.m, bb.vars);
        eval(bb.fw);
    }
    scatter_point(P.y, col, n, P.m, bb.vars);
    return info;
}

// Row-major dst[i][j] = the column-after-column src (i, j).
void transpose_into(const double *src, double *dst, Index n) {
    for (Index i = 0; i < n; ++i) {
        for (Index j = 0; j < n; ++j) dst[i * n + j] = src[j * n + i];
    }
}

// The condition Jacobians ga, gb. Returns 0 or a status.
Integer condition_jacobians(const Problem &P, const BuildBuffers &bb) {
    const Integer n = P.n;
    const Index nn = n;
    const Index n2 = nn * nn;
    if (P.kind == kBvpLinear) return 0;
    std::fill(P.ga, P.ga + n2, 0.0);
    std::fill(P.gb, P.gb + n2, 0.0);
    if (P.kind == kBvpKnownEnds) {
        // One row per known value, the left-end ones first; never more
        // than n rows, whatever the flags say.
        Index r = 0;
        for (Index j = 0; j < nn && r < nn; ++j) {
            if (P.v[2 * j] == 0.0) P.ga[r++ * nn + j] = 1.0;
        }
        for (Index j = 0; j < nn && r < nn; ++j) {
            if (P.v[2 * j + 1] == 0.0) P.gb[r++ * nn + j] = 1.0;
        }
        return 0;
    }
    if (P.kind == kBvpGivenJacobians) {
        gather_point(P.y, 1, n, P.m, bb.pa);
        gather_point(P.y, P.np, n, P.m, bb.pb);
        P.jacobg(n, P.eps, bb.pa, bb.pb, P.ga, P.gb, P.user);
        scatter_point(P.y, 1, n, P.m, bb.pa);
        scatter_point(P.y, P.np, n, P.m, bb.pb);
    } else {
        auto conditions = [&](double *w) {
            gather_point(P.y, 1, n, P.m, bb.pa);
            gather_point(P.y, P.np, n, P.m, bb.pb);
            P.g(n, P.eps, bb.pa, bb.pb, w, P.user);
            scatter_point(P.y, 1, n, P.m, bb.pa);
            scatter_point(P.y, P.np, n, P.m, bb.pb);
        };
        if (difference_jacobian(P, bb, 1, P.bcres, conditions) != 0) return zor::ode::kBvpDifferenceFailed;
        transpose_into(bb.fjac, P.ga, nn);
        if (difference_jacobian(P, bb, P.np, P.bcres, conditions) != 0) return zor::ode::kBvpDifferenceFailed;
        transpose_into(bb.fjac, P.gb, nn);
    }
    // Every condition must depend on the end it concerns.
    for (Index r = 0; r < nn; ++r) {
        const bool left = r < P.p;
        const bool mixed = !left && r < P.p + P.q;
        bool nonzero = false;
        for (Index j = 0; j < nn; ++j) {
            if ((left || mixed) && P.ga[r * nn + j] != 0.0) nonzero = true;
            if (!left && P.gb[r * nn + j] != 0.0) nonzero = true;
        }
        if (!nonzero) return zor::ode::kBvpZeroCondition;
    }
    return 0;
}

// J_k = df/dy at point k into block k of coupblk. Returns 0 or a status.
Integer point_jacobian(const Problem &P, const BuildBuffers &bb, Index k, double *jk) {
    const Integer n = P.n;
    const Index nn = n;
    const double xk = P.x[k - 1];
    switch (P.kind) {
        case kBvpLinear:
            std::fill(bb.cbuf, bb.cbuf + nn * nn, 0.0);
            if (P.fcnf != nullptr) P.fcnf(n, xk, bb.cbuf, P.user);
            std::copy(bb.cbuf, bb.cbuf + nn * nn, jk);
            return 0;
        case kBvpGivenJacobians:
            std::fill(bb.cbuf, bb.cbuf + nn * nn, 0.0);
            gather_point(P.y, k, n, P.m, bb.pa);
            P.jacobf(n, xk, P.eps, bb.pa, bb.cbuf, P.user);
            scatter_point(P.y, k, n, P.m, bb.pa);
            std::copy(bb.cbuf, bb.cbuf + nn * nn, jk);
            return 0;
        default: {
            auto f = [&](double *w) {
                gather_point(P.y, k, n, P.m, bb.pa);
                if (P.kind == kBvpKnownEnds) {
                    P.fcnk(n, xk, bb.pa, w, P.user);
                } else {
                    P.fcn(n, xk, P.eps, bb.pa, w, P.user);
                }
                scatter_point(P.y, k, n, P.m, bb.pa);
            };
            if (difference_jacobian(P, bb, k, P.fval + (k - 1) * nn, f) != 0) return zor::ode::kBvpDifferenceFailed;
            transpose_into(bb.fjac, jk, nn);
            return 0;
        }
    }
}

// Places the rows of the Newton matrix. On entry block k of coupblk holds
// J_k; the rows are formed interval by interval in an order that reads
// every row of J_k before it is overwritten.
void assemble(const Problem &P, double *diagblk, double *coupblk, double *border, Index tdc,
              const double *hmesh) {
    const Index n = P.n, np = P.np, p = P.p, q = P.q;
    const Blocks D(diagblk, n), C(coupblk, n);
    auto unit = [](Index c, Index i) { return c == i ? 1.0 : 0.0; };
    for (Index r = 1; r <= p; ++r) {
        for (Index c = 1; c <= n; ++c) D(1, r, c) = P.ga[(r - 1) * n + c - 1];
    }
    for (Index k = 1; k < np; ++k) {
        const double half = hmesh[k - 1] / 2.0;
        for (Index i = 1; i <= n - p; ++i) {
            for (Index c = 1; c <= n; ++c) D(k, p + i, c) = -half * C(k, i, c) - unit(c, i);
        }
        for (Index i = 1; i <= p; ++i) {
            for (Index c = 1; c <= n; ++c) D(k + 1, i, c) = -half * C(k + 1, n - p + i, c) + unit(c, n - p + i);
        }
        for (Index i = 1; i <= p; ++i) {
            for (Index c = 1; c <= n; ++c) C(k, i, c) = -half * C(k, n - p + i, c) - unit(c, n - p + i);
        }
        for (Index i = 1; i <= n - p; ++i) {
            for (Index c = 1; c <= n; ++c) C(k, p + i, c) = -half * C(k + 1, i, c) + unit(c, i);
        }
    }
    for (Index r = p + 1; r <= n; ++r) {
        for (Index c = 1; c <= n; ++c) D(np, r, c) = P.gb[(r - 1) * n + c - 1];
    }
    for (Index l = 1; l <= q; ++l) {
        for (Index c = 1; c <= n; ++c) border[(l - 1) * tdc + c - 1] = P.ga[(p + l - 1) * n + c - 1];
    }
}

// grad = A^T b with the unfactorised matrix.
void gradient(const Problem &P, double *diagblk, double *coupblk, const double *border, Index tdc, const double *b,
              double *grad) {
    const Index n = P.n, np = P.np, p = P.p, q = P.q;
    const Blocks D(diagblk, n), C(coupblk, n);
    for (Index k = 1; k <= np; ++k) {
        for (Index i = 1; i <= n; ++i) {
            double s = 0.0;
            for (Index j = 1; j <= n; ++j) s += D(k, j, i) * b[(k - 1) * n + j - 1];
            if (k < np) {
                for (Index j = 1; j <= p; ++j) s += C(k, j, i) * b[k * n + j - 1];
            }
            if (k > 1) {
                for (Index j = 1; j <= n - p; ++j) s += C(k - 1, p + j, i) * b[(k - 2) * n + p + j - 1];
            }
            if (k == 1) {
                for (Index l = 1; l <= q; ++l) s += border[(l - 1) * tdc + i - 1] * b[(np - 1) * n + p + l - 1];
            }
            grad[(k - 1) * n + i - 1] = s;
        }
    }
}

// Builds the Newton matrix at y. Returns 0 or a status.
Integer build(const Problem &P, double *diagblk, double *coupblk, double *border, Index tdc, const double *hmesh) {
    const Index nn = P.n;
    zor::Scratch<double> work(static_cast<std::size_t>(2 * nn * nn + 5 * nn));
    if (!work.ok()) return zor::ode::kBvpAllocFailed;
    std::fill(work.data(), work.data() + work.size(), 0.0);
    BuildBuffers bb;
    bb.vars = work.data();
    bb.pa = bb.vars + nn;
    bb.pb = bb.pa + nn;
    bb.fw = bb.pb + nn;
    bb.fjac = bb.fw + 2 * nn;
    bb.cbuf = bb.fjac + nn * nn;
    for (Index k = 1; k <= P.np; ++k) {
        const Integer st = point_jacobian(P, bb, k, coupblk + (k - 1) * nn * nn);
        if (st != 0) return st;
        if (k == 1) {
            const Integer stc = condition_jacobians(P, bb);
            if (stc != 0) return stc;
        }
    }
    assemble(P, diagblk, coupblk, border, tdc, hmesh);
    return 0;
}

}  // namespace

extern "C" ZOR_API void d02rau(Integer n, const Integer *np, Integer numbeg, Integer nummix, const double x[],
                               double y[], Integer nrowy, Zor_BvpFcnFn fcnk, Zor_BvpCondFn g, Zor_BvpEpsFn fcn,
                               Zor_BvpCondJacFn jacobg, Zor_BvpEpsFn jacobf, const double v[],
                               Zor_BvpLinearFn fcnf, double ga[], double gb[], double diagblk[],
                               double coupblk[], double border[], const Integer *reuse, Integer *fail,
                               Integer rowperm[], Integer colperm[], double dx[], const double b[],
                               const Integer *kind, Integer *tdc, Integer m, const Integer *n2,
                               const double hmesh[], double grad[], double factwk[], Integer permwk[],
                               double solvewk[], const double *eps, const double yscale[], Integer igrp[],
                               Integer lenigrp, double dyinc[], const Integer irow[], Integer icolp[],
                               Integer lenicolp, const double fval[], const double bcres[], Integer *status,
                               Integer reserved, Zor_User *user) {
    (void)nrowy;
    (void)n2;
    (void)reserved;
    *fail = 0;
    Integer npts = *np;
    if (*reuse == 0) {
        const Problem P{n,     npts,   numbeg, nummix, x,      y,    m,      fcnk,   g,       fcn,
                        jacobg, jacobf, v,     fcnf,   ga,     gb,   *kind,  *eps,   yscale,  igrp,
                        lenigrp, dyinc, irow,  icolp,  lenicolp, fval, bcres, solvewk, user};
        const Integer st = build(P, diagblk, coupblk, border, *tdc, hmesh);
        if (st != 0) {
            *status = st;
            return;
        }
        if (*kind != kBvpLinear) gradient(P, diagblk, coupblk, border, *tdc, b, grad);
        d02rat(diagblk, coupblk, border, n, &npts, numbeg, nummix, rowperm, colperm, fail, permwk, factwk, tdc,
               0, 0);
        if (*fail != 0) return;
    }
    d02ras(diagblk, coupblk, border, b, n, &npts, numbeg, nummix, rowperm, colperm, dx, tdc, m, solvewk, fail);
}

extern "C" ZOR_API void d02rav(Integer n, const Integer *np, Integer numbeg, Integer nummix, double bcres[],
                               double ga[], double gb[], const double x[], double y[], Integer nrowy,
                               double diagblk[], double coupblk[], double border[], Zor_BvpFcnFn fcnk,
                               Zor_BvpCondFn g, Zor_BvpEpsFn fcn, Zor_BvpLinearFn fcnf, Zor_BvpLinearFn fcng,
                               Zor_BvpEpsFn jacobf, Zor_BvpCondJacFn jacobg, double fbuf[], double gbuf[],
                               const double gam[], const double u[], const double v[], Integer *status,
                               const double *toln, Integer rowperm[], Integer colperm[], double rhs[],
                               double defect[], Integer *tdc, Integer m, const Integer *n2, double fval[],
                               const double hmesh[], const double corr[], double grad[], double factwk[],
                               Integer permwk[], double solvewk[], Integer reserved1, Integer reserved2,
                               const Integer *kind, const double *eps, const Integer *level, Integer *nit,
                               Integer *reuse, const double yscale[], Integer igrp[], Integer lenigrp,
                               double dyinc[], const Integer irow[], Integer icolp[], Integer lenicolp,
                               Zor_User *user) {
    (void)reserved1;
    (void)reserved2;
    const Index nn = n, npts = *np, p = numbeg, M = m;
    const Index N = nn * npts;
    const Integer kd = *kind;
    const double ep = *eps;
    const double tol = *toln;

    zor::Scratch<double> work(static_cast<std::size_t>(2 * nn));
    if (!work.ok()) {
        *status = zor::ode::kBvpAllocFailed;
        return;
    }
    double *pa = work.data();  // values at one point, or at the left end
    double *pb = pa + nn;      // values at the right end
    std::fill(pa, pa + 2 * nn, 0.0);
    std::fill(rhs, rhs + N, 0.0);
    *nit = 0;

    // y := y + a dy at every point.
    auto move = [&](double a) {
        for (Index k = 0; k < npts; ++k) {
            for (Index j = 0; j < nn; ++j) y[j * M + k] += a * rhs[k * nn + j];
        }
    };
    auto yv = [&](Index j, Index k) { return y[j * M + k]; };  // component j, point k, from 0

    const zor::ode::BvpFunctions fns{kd, n, fcnk, g, fcn, fcnf, fcng, fbuf, gbuf, ga, gb, gam, u, v, user};
    double phi = 0.0, rnorm = 0.0;
    // f at every point, the conditions, -F into defect, phi and its root.
    auto evaluate = [&] {
        zor::ode::bvp_evaluate(fns, *np, x, y, m, ep, pa, pb, fval, bcres);
        for (Index i = 0; i < p; ++i) defect[i] = -bcres[i];
        for (Index k = 1; k < npts; ++k) {
            const double half = hmesh[k - 1] / 2.0;
            for (Index i = 0; i < nn; ++i) {
                const double fk = fval[(k - 1) * nn + i], fk1 = fval[k * nn + i];
                const double G = yv(i, k) - yv(i, k - 1) - half * (fk + fk1) - corr[(k - 1) * nn + i];
                defect[p + (k - 1) * nn + i] = -G;
            }
        }
        for (Index i = p; i < nn; ++i) defect[(npts - 1) * nn + i] = -bcres[i];
        phi = scaled_sum_of_squares(defect, p);
        for (Index k = 1; k < npts; ++k) phi += scaled_sum_of_squares(defect + p + (k - 1) * nn, nn);
        phi += scaled_sum_of_squares(defect + (npts - 1) * nn + p, nn - p);
        rnorm = std::sqrt(phi);
    };

    double lambda = 1.0, dlam = 1.0, phi_old = 1e20, phi_last = 1e20, slope = 0.0;
    // Ends the call after a failed decrease: back to the previous trial
    // point when its residual is within 100 tolN, else no convergence.
    auto final_decision = [&] {
        if (std::sqrt(phi_last) < 100.0 * tol) {
            move(-dlam);
            *status = zor::ode::kBvpStalled;
            if (ep >= 1.0) *reuse = 1;
        } else {
            *status = zor::ode::kBvpNoConvergence;
        }
    };

    for (;;) {
        evaluate();
        const bool first_step = *nit == 0 && (ep == 0.0 || ep == 1.0);
        if (!first_step) {
            if (rnorm <= tol) {
                if (ep >= 1.0) *reuse = 1;
                return;
            }
            const bool decreased = phi_old - phi >= 0.5 * lambda * slope && *nit < kMaxSteps;
            const bool first_on_level = *level > 0 && *nit == 1;
            if (!decreased && !first_on_level) {
                if (*nit == kMaxSteps) {
                    final_decision();
                    return;
                }
                if (*reuse != 0 || kd == kBvpLinear) {
                    // No halving: a NaN residual counts as above 100 tolN.
                    if (rnorm <= 100.0 * tol) {
                        move(-dlam);
                        *status = zor::ode::kBvpStalled;
                        if (ep >= 1.0) *reuse = 1;
                    } else {
                        *status = zor::ode::kBvpNoConvergence;
                    }
                    return;
                }
                const double lam2 = lambda / 2.0;
                if (lam2 < kLambdaMin || phi_last < phi) {
                    final_decision();
                    return;
                }
                phi_last = phi;
                dlam = lam2 - lambda;
                lambda = lam2;
                move(dlam);
                continue;
            }
        }

        // Newton step: dy from A dy = -F into rhs.
        Integer fail = 0;
        Integer st = 0;
        d02rau(n, np, numbeg, nummix, x, y, nrowy, fcnk, g, fcn, jacobg, jacobf, v, fcnf, ga, gb, diagblk,
               coupblk, border, reuse, &fail, rowperm, colperm, rhs, defect, kind, tdc, m, n2, hmesh, grad, factwk,
               permwk, solvewk, eps, yscale, igrp, lenigrp, dyinc, irow, icolp, lenicolp, fval, bcres, &st, 0,
               user);
        if (st != 0) {
            *status = st;
            return;
        }
        if (fail != 0) {
            // An exactly singular matrix gives no correction.
            *status = zor::ode::kBvpNoConvergence;
            return;
        }
        phi_old = phi;
        slope = 1e-10;
        lambda = 1.0;
        if (*reuse == 0 && kd != kBvpLinear) {
            const double dd = scaled_sum_of_squares(rhs, N);
            const double gg = scaled_sum_of_squares(grad, N);
            double s = 0.0;
            for (Index i = 0; i < N; ++i) s += rhs[i] * grad[i];
            // A zero correction with the residual within tolN means y
            // already solves the equations: the (empty) step is taken and
            // the next evaluation finds convergence.
            if (dd == 0.0 && !(rnorm <= tol)) {
                final_decision();
                return;
            }
            // For an exact Newton step dy . grad equals phi.
            if (s <= 0.0 || std::fabs(s - phi) > 0.1 * phi) {
                std::copy(grad, grad + N, rhs);
                slope = gg;
            } else {
                slope = s;
            }
        }
        move(1.0);
        ++*nit;
    }
}

namespace zor::ode {

void bvp_evaluate(const BvpFunctions &P, Integer np, const double *x, double *y, Integer m, double eps, double *pa,
                  double *pb, double *fval, double *bcres) {
    const Integer n = P.n;
    const Index nn = n, npts = np, M = m;
    auto yv = [&](Index j, Index k) { return y[j * M + k]; };  // component j, point k, from 0
    if (P.kind == kBvpLinear) {
        for (Index k = 1; k <= npts; ++k) {
            std::fill(P.fbuf, P.fbuf + nn * nn, 0.0);
            if (P.fcnf != nullptr) P.fcnf(n, x[k - 1], P.fbuf, P.user);
            std::fill(P.gbuf, P.gbuf + nn, 0.0);
            if (P.fcng != nullptr) P.fcng(n, x[k - 1], P.gbuf, P.user);
            for (Index i = 0; i < nn; ++i) {
                double s = 0.0;
                for (Index j = 0; j < nn; ++j) s += P.fbuf[i * nn + j] * yv(j, k - 1);
                fval[(k - 1) * nn + i] = P.gbuf[i] + s;
            }
        }
        for (Index i = 0; i < nn; ++i) {
            double s = 0.0;
            for (Index j = 0; j < nn; ++j) s += P.ga[i * nn + j] * yv(j, 0) + P.gb[i * nn + j] * yv(j, npts - 1);
            bcres[i] = s - P.gam[i];
        }
        return;
    }
    for (Index k = 1; k <= npts; ++k) {
        gather_point(y, k, n, m, pa);
        if (P.kind == kBvpKnownEnds) {
            P.fcnk(n, x[k - 1], pa, fval + (k - 1) * nn, P.user);
        } else {
            P.fcn(n, x[k - 1], eps, pa, fval + (k - 1) * nn, P.user);
        }
        scatter_point(y, k, n, m, pa);
    }
    if (P.kind == kBvpKnownEnds) {
        // The known values, the left-end ones first (never more than n,
        // whatever the flags say).
        Index r = 0;
        for (Index j = 0; j < nn && r < nn; ++j) {
            if (P.v[2 * j] == 0.0) bcres[r++] = yv(j, 0) - P.u[2 * j];
        }
        for (Index j = 0; j < nn && r < nn; ++j) {
            if (P.v[2 * j + 1] == 0.0) bcres[r++] = yv(j, npts - 1) - P.u[2 * j + 1];
        }
    } else {
        gather_point(y, 1, n, m, pa);
        gather_point(y, npts, n, m, pb);
        P.g(n, eps, pa, pb, bcres, P.user);
        scatter_point(y, 1, n, m, pa);
        scatter_point(y, npts, n, m, pb);
    }
}

}  // namespace zor::ode
