// The finite-difference core of the two-point boundary-value solvers
// (d02ray): the trapezoidal rule on a non-uniform mesh, solved by the Newton
// layer, raised in order by deferred corrections, with an error estimate
// from the next correction, mesh selection by a monitor of the truncation
// error, insertion of points by interpolation, and continuation in eps.
//
// The run is a cycle of steps (set-up, new mesh, solve, continuation step,
// next correction, fall-back, mesh selection, error estimate, insertion);
// the loop below moves between them as a state machine. Points, intervals
// and components are counted from 1 in the formulas; the solution array y
// holds component j of point i at y[(j-1) m + i-1], and the mesh sections
// hold one entry per interval ((i-1)n + j for interval i, component j).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "ode/bvp_evaluate.h"
#include "ode/bvp_layout.h"
#include "zorvane/d02.h"
#include "zorvane/f01.h"
#include "zorvane/x02.h"

namespace {

using Index = std::ptrdiff_t;
using zor::ode::kBvpGivenJacobians;
using zor::ode::kBvpLinear;


constexpr Integer kMaxLevel = 20;    // levels 0 .. 19
constexpr Integer kTableLength = 50;
constexpr Integer kMaxInsert = 70;   // points inserted at most in one pass

enum class Step { NewMesh, Solve, Continuation, NextCorrection, FallBack, MeshSelect, Count, NoInsert, Estimate, Insert };

}  // namespace

extern "C" ZOR_API void d02ray(Integer n, Integer m, Integer *np, Integer numbeg, Integer nummix, Integer *nbig,
                               const Integer *n2, const double *a, const double *b, double tol, double x[],
                               double y[], Integer nrowy, double est[], Zor_BvpFcnFn fcnk, Zor_BvpCondFn g,
                               Zor_BvpEpsFn fcn, Zor_BvpLinearFn fcnf, Zor_BvpLinearFn fcng, Zor_BvpEpsFn jacobf,
                               Zor_BvpCondJacFn jacobg, Zor_BvpEpsFn jaceps, Zor_BvpCondFn jacgep, double fbuf[],
                               double gbuf[], double ga[], double gb[], const double gam[], const double u[],
                               const double v[], double bcres[], double monitor[], double diagblk[],
                               double coupblk[], double border[], double rhs[], double defect[], double fval[],
                               double hmesh[], double corr[], double grad[], double factwk[], double solvewk[],
                               double dyinc[], double yscale[], Integer colperm[], Integer rowperm[],
                               Integer nadd[], Integer permwk[], double *deleps, Integer reserved1,
                               Integer reserved2, Integer init, const Integer *kind, Integer igrp[],
                               Integer lenigrp, Integer irow[], Integer icolp[], Integer lenicolp, Integer *status,
                               Zor_User *user) {
    (void)reserved1;
    (void)reserved2;
    const Index nn = n, M = m, p = numbeg;
    const Integer kd = *kind;
    const double macheps = x02ajc();
    const double sqrt_eps = std::sqrt(macheps);
    *status = 0;

    // 1. Set-up: the local vectors and the coefficient table.
    zor::Buffer<double> local(static_cast<std::size_t>(2 * nn + 5 * kTableLength));
    zor::Buffer<Integer> rows(static_cast<std::size_t>(nn));
    if (!local.ok() || !rows.ok()) {
        *status = zor::ode::kBvpAllocFailed;
        return;
    }
    std::fill(local.data(), local.data() + local.size(), 0.0);
    double *pa = local.data();        // values at one point, or at the left end
    double *pb = pa + nn;             // values at the right end
    double *expansion = pb + nn;      // the trapezoidal rule's error expansion
    double *unit = expansion + kTableLength;  // the first unit vector
    double *wins = unit + kTableLength;       // interpolation weights of an insertion
    double *wz = wins + kTableLength;         // scaled abscissae
    double *ww = wz + kTableLength;           // weights inside the estimate
    for (Index i = 0; i < nn; ++i) rows[i] = static_cast<Integer>(i + 1);
    for (Integer j = 1; j <= 20; ++j) {
        expansion[2 * j] = -(static_cast<double>(j) / (2 * j + 1)) * std::pow(0.5, 2 * j - 1);
    }
    unit[0] = 1.0;

    const double tolmin = std::max(1e-4 * tol, 10.0 * macheps);
    double eps = *deleps == 0.0 ? 1.0 : 0.0;

    // 2. Initial mesh and approximation.
    Index npts = *np;
    auto Y = [&](Index j, Index i) -> double & { return y[(j - 1) * M + i - 1]; };  // from 1
    if (init == 0) {
        x[0] = *a;
        x[npts - 1] = *b;
        for (Index i = 2; i < npts; ++i) x[i - 1] = *a + (i - 1) * (*b - *a) / (npts - 1);
    }
    if (init == 0 || kd == kBvpLinear) {
        for (Index j = 1; j <= nn; ++j) {
            for (Index i = 1; i <= npts; ++i) Y(j, i) = 0.0;
        }
    }
    double hmax = 0.0;
    auto intervals = [&] {
        hmax = 0.0;
        for (Index i = 1; i < npts; ++i) {
            hmesh[i - 1] = x[i] - x[i - 1];
            hmax = std::max(hmax, hmesh[i - 1]);
        }
    };
    intervals();

    // 3. The difference-Jacobian data: the full n x n pattern, column after
    // column, its grouping to be built, and the increments.
    double eps_inc = sqrt_eps;            // increment of the eps differences
    Integer eps_cols[2] = {1, n + 1};     // one column holding every row
    Integer eps_groups[3] = {0, 0, 0};    // grouping, built at the first use
    const double eps_typ = 1.0;
    if (zor::ode::bvp_differences(kd)) {
        for (Index j = 1; j <= nn; ++j) {
            yscale[j - 1] = std::max(1.0, std::fabs(Y(j, 1)));
            dyinc[j - 1] = sqrt_eps * yscale[j - 1];
        }
        for (Index i = 0; i < nn; ++i) icolp[i] = static_cast<Integer>(i * nn + 1);
        icolp[nn] = static_cast<Integer>(nn * nn + 1);
        for (Index c = 0; c < nn; ++c) {
            for (Index i = 0; i < nn; ++i) irow[c * nn + i] = static_cast<Integer>(i + 1);
        }
        igrp[0] = 0;
    }

    const zor::ode::BvpFunctions fns{kd, n, fcnk, g, fcn, fcnf, fcng, fbuf, gbuf, ga, gb, gam, u, v, user};

    // 4. Level 0 and the first Newton tolerance.
    Integer k = 0;
    double toln = std::max(0.1 * hmax * hmax, tolmin);
    double toln_kept = toln;
    double prev = 1e20, fac = 0.8;
    Integer pass = 3, npfb = 1;
    double ftarget = 0.07, tcap = 1e10;
    const Index meshlim = std::max(M - 16, (9 * M) / 10);
    Integer reuse = 0, iterations = 0;
    double c = 0.0, r = 1.5, ymax = 0.0, e = 0.5;
    std::int64_t sum = 0;
    const double *const table0 = expansion;

    auto np_int = [&] { return static_cast<Integer>(npts); };
    // The level-kk estimate of the truncation error divided by h into
    // defect; false when the mesh has too few points for it.
    auto estimate = [&](Integer kk) {
        double coef[kTableLength];
        std::copy(table0, table0 + kTableLength, coef);
        Integer flag = 0;
        d02rax(kk, 2, 2, np_int() - 1, n, coef, x, m, fval, defect, nbig, wz, ww, &flag);
        return flag == 0;
    };
    // After a level is dropped: defect = h estimate(k) - corr, or -corr at
    // level 0.
    auto difference_to_level = [&] {
        if (k > 0) {
            estimate(k);
            for (Index i = 1; i < npts; ++i) {
                for (Index j = 0; j < nn; ++j) {
                    const Index at = (i - 1) * nn + j;
                    defect[at] = hmesh[i - 1] * defect[at] - corr[at];
                }
            }
        } else {
            for (Index at = 0; at < (npts - 1) * nn; ++at) defect[at] = -corr[at];
        }
    };
    auto add_defect_to_corr = [&] {
        for (Index at = 0; at < (npts - 1) * nn; ++at) corr[at] = corr[at] + defect[at];
    };
    auto newton = [&] {
        d02rav(n, np, numbeg, nummix, bcres, ga, gb, x, y, nrowy, diagblk, coupblk, border, fcnk, g, fcn, fcnf, fcng,
               jacobf, jacobg, fbuf, gbuf, gam, u, v, status, &toln, rowperm, colperm, rhs, defect, nbig, m, n2, fval,
               hmesh, corr, grad, factwk, permwk, solvewk, 0, 0, kind, &eps, &k, &iterations, &reuse, yscale, igrp,
               lenigrp, dyinc, irow, icolp, lenicolp, user);
    };
    // Derivatives with respect to eps by differences (kind 4) of the n
    // functions eval writes into w, base values f0, into out.
    auto eps_difference = [&](const double *f0, double *out, auto eval) {
        const Integer adapt = 1;
        Integer state = 1, info = 0;
        double xe = eps;
        double *w = factwk;  // n+1 doubles between the calls
        for (;;) {
            d02rar(n, 1, rows.data(), n, eps_cols, 2, &eps_inc, &xe, f0, &eps_typ, 10.0, 100.0, 1000.0, &macheps,
                   &macheps, &adapt, out, eps_groups, 3, w, n + 1, solvewk, &state, &info);
            if (state == 0) break;
            eval(xe, w);
        }
        return info;
    };

    Step step = Step::NewMesh;
    bool from_new_mesh = false;
    for (;;) {
        switch (step) {
            case Step::NewMesh:
                // 5. A new mesh: corrections of the current level on it.
                prev = 1e20;
                fac = 0.8;
                reuse = 0;
                std::fill(corr, corr + npts * nn, 0.0);
                if (k > 0) {
                    zor::ode::bvp_evaluate(fns, np_int(), x, y, m, eps, pa, pb, fval, bcres);
                    estimate(k);
                    for (Index i = 1; i < npts; ++i) {
                        for (Index j = 0; j < nn; ++j) {
                            corr[(i - 1) * nn + j] = hmesh[i - 1] * defect[(i - 1) * nn + j];
                        }
                    }
                }
                from_new_mesh = true;
                step = Step::Solve;
                break;

            case Step::Solve:
                // 6. Solve; the solves of a continuation use tolN >= 1.
                if (from_new_mesh && eps < 1.0) {
                    toln_kept = toln;
                    toln = std::max(toln, 1.0);
                }
                from_new_mesh = false;
                newton();
                if (*status == zor::ode::kBvpNoConvergence || *status == zor::ode::kBvpDifferenceFailed || *status == zor::ode::kBvpZeroCondition ||
                    *status == zor::ode::kBvpAllocFailed) {
                    return;
                }
                step = eps < 1.0 ? Step::Continuation : Step::NextCorrection;
                break;

            case Step::Continuation: {
                // 7a. Derivatives with respect to eps into fval and bcres.
                if (kd == kBvpGivenJacobians) {
                    for (Index i = 1; i <= npts; ++i) {
                        double *out = fval + (i - 1) * nn;
                        std::fill(out, out + nn, 0.0);
                        if (jaceps != nullptr) {
                            f01brg(y, static_cast<Integer>(i), n, m, pa, n);
                            jaceps(n, x[i - 1], eps, pa, out, user);
                            f01brh(y, static_cast<Integer>(i), n, m, pa, n);
                        }
                    }
                    std::fill(bcres, bcres + nn, 0.0);
                    if (jacgep != nullptr) {
                        f01brg(y, 1, n, m, pa, n);
                        f01brg(y, np_int(), n, m, pb, n);
                        jacgep(n, eps, pa, pb, bcres, user);
                        f01brh(y, 1, n, m, pa, n);
                        f01brh(y, np_int(), n, m, pb, n);
                    }
                } else {
                    for (Index i = 1; i <= npts; ++i) {
                        const Integer col = static_cast<Integer>(i);
                        auto f_at = [&](double e_at, double *out) {
                            f01brg(y, col, n, m, pa, n);
                            fcn(n, x[i - 1], e_at, pa, out, user);
                            f01brh(y, col, n, m, pa, n);
                        };
                        f_at(eps, est);
                        if (eps_difference(est, fval + (i - 1) * nn, f_at) != 0) {
                            *status = zor::ode::kBvpDifferenceFailed;
                            return;
                        }
                    }
                    auto g_at = [&](double e_at, double *out) {
                        f01brg(y, 1, n, m, pa, n);
                        f01brg(y, np_int(), n, m, pb, n);
                        g(n, e_at, pa, pb, out, user);
                        f01brh(y, 1, n, m, pa, n);
                        f01brh(y, np_int(), n, m, pb, n);
                    };
                    g_at(eps, est);
                    if (eps_difference(est, bcres, g_at) != 0) {
                        *status = zor::ode::kBvpDifferenceFailed;
                        return;
                    }
                }
                // 7b. The right-hand side of the tangent system.
                bool all_zero = true;
                for (Index j = 0; j < p; ++j) rhs[j] = -bcres[j];
                for (Index i = 1; i < npts; ++i) {
                    for (Index j = 0; j < nn; ++j) {
                        rhs[p + (i - 1) * nn + j] =
                            (fval[i * nn + j] + fval[(i - 1) * nn + j]) * hmesh[i - 1] / 2.0;
                    }
                }
                for (Index j = p; j < nn; ++j) rhs[(npts - 1) * nn + j] = -bcres[j];
                for (Index at = 0; at < npts * nn; ++at) all_zero = all_zero && rhs[at] == 0.0;
                if (all_zero) {
                    *status = zor::ode::kBvpNoEpsDependence;
                    return;
                }
                // 7c. The tangent dy/deps with the factors of the last solve.
                Integer fail = 0;
                Integer npl = np_int();
                d02ras(diagblk, coupblk, border, rhs, n, &npl, numbeg, nummix, rowperm, colperm, rhs, nbig, m,
                       solvewk, &fail);
                // 7d. The step: doubled after an easy solve, else shrunk.
                if (iterations <= 1) {
                    *deleps = 2.0 * *deleps;
                } else {
                    *deleps = *deleps / (iterations - 1);
                    if (*deleps < sqrt_eps) {
                        *status = zor::ode::kBvpStepTooSmall;
                        return;
                    }
                }
                // 7e. Predictor.
                for (Index i = 1; i <= npts; ++i) {
                    for (Index j = 1; j <= nn; ++j) Y(j, i) = Y(j, i) + *deleps * rhs[(i - 1) * nn + j - 1];
                }
                eps = std::min(eps + *deleps, 1.0);
                if (eps >= 1.0) {
                    toln = toln_kept;
                } else {
                    toln = std::max(toln, 1.0);
                }
                step = Step::Solve;
                break;
            }

            case Step::NextCorrection:
                // 8. The correction of the next level and its change.
                if (estimate(k + 1)) {
                    for (Index i = 1; i < npts; ++i) {
                        for (Index j = 0; j < nn; ++j) {
                            const Index at = (i - 1) * nn + j;
                            const double q = hmesh[i - 1] * defect[at];
                            defect[at] = corr[at] - q;
                            corr[at] = q;
                        }
                    }
                    step = pass > 12 ? Step::Estimate : Step::MeshSelect;
                } else {
                    step = Step::FallBack;
                }
                break;

            case Step::FallBack:
                // 9. Fall back to a lower level and a stricter target.
                if (*status == zor::ode::kBvpStalled) return;
                if (npts > meshlim) {
                    *status = zor::ode::kBvpNeedsFinerMesh;
                    return;
                }
                toln = std::max(0.001 * prev, tolmin);
                tcap = std::min(0.01 * prev, 1.0);
                pass = 0;
                npfb = np_int();
                ftarget = 1.0;
                if (k > 0) {
                    add_defect_to_corr();
                    k = k - 1;
                    difference_to_level();
                }
                step = Step::MeshSelect;
                break;

            case Step::MeshSelect:
                // 10a, b. The monitor and the target.
                ++pass;
                r = 1.5;
                e = 1.0 / (2 * k + 2);
                ymax = 0.0;
                for (Index i = 1; i < npts; ++i) {
                    double big = 0.0;
                    for (Index j = 1; j <= nn; ++j) {
                        ymax = std::max(ymax, std::fabs(Y(j, i)));
                        big = std::max(big, std::fabs(defect[(i - 1) * nn + j - 1]));
                    }
                    monitor[i - 1] = std::pow(big / hmesh[i - 1], e);
                }
                if (pass < 2 || npfb < 2) {
                    const double t = std::max(std::min(ftarget * ymax, tcap), tol);
                    tcap = t;
                    c = std::pow(t, e);
                }
                step = Step::Count;
                break;

            case Step::Count: {
                // 10c. Points per interval. Each count is formed in double
                // and bounded by the largest Integer (a NaN monitor counts
                // as that bound), and their total is kept in 64 bits, so
                // no conversion overflows and the total cannot wrap.
                sum = 0;
                for (Index i = 1; i < npts; ++i) {
                    const double want = monitor[i - 1] / c - 0.33;
                    const double bound = 2147483647.0;
                    nadd[i - 1] = want < bound ? static_cast<Integer>(std::trunc(want)) : INT32_MAX;
                    sum += nadd[i - 1];
                }
                const std::int64_t small = (4 * npts) / 100;
                const std::int64_t room = std::min<std::int64_t>(M - npts, kMaxInsert);
                if (sum <= small || room <= 0) {
                    step = Step::NoInsert;
                } else if (sum <= room) {
                    step = Step::Insert;
                } else if (r < 1.09) {
                    step = Step::NoInsert;
                } else {
                    r = r - 0.1;
                    c = c * (static_cast<double>(npts) + static_cast<double>(sum)) /
                        std::min(static_cast<double>(npts + room), r * static_cast<double>(npts));
                }
                break;
            }

            case Step::NoInsert:
                // 10d. Doubling, the error estimate, a wider growth bound,
                // a lower level, or no room left.
                if (npfb == 1 && r < 1.5 && 2 * npts - 1 <= M) {
                    std::fill(nadd, nadd + npts - 1, 1);
                    pass = 0;
                    step = Step::Insert;
                } else if (npfb < npts) {
                    step = Step::Estimate;
                } else if (r >= 1.45) {
                    r = 1.4;
                    c = c * (static_cast<double>(npts) + static_cast<double>(sum)) /
                        std::min(static_cast<double>(M), 1.4 * static_cast<double>(npts));
                    step = Step::Count;
                } else if (k > 0) {
                    k = k - 1;
                    pass = 0;
                    add_defect_to_corr();
                    difference_to_level();
                    step = Step::MeshSelect;
                } else if (2 * npts - 1 > M) {
                    *status = zor::ode::kBvpNeedsFinerMesh;
                    return;
                } else {
                    std::fill(nadd, nadd + npts - 1, 1);
                    pass = 0;
                    step = Step::Insert;
                }
                break;

            case Step::Estimate: {
                // 11. The error of the level-k solution from the change the
                // next correction makes, solved with the current factors.
                std::fill(rhs, rhs + npts * nn, 0.0);
                for (Index at = 0; at < (npts - 1) * nn; ++at) rhs[p + at] = defect[at];
                const Integer solve_only = 1;
                Integer fail = 0;
                Integer st = 0;
                d02rau(n, np, numbeg, nummix, x, y, nrowy, fcnk, g, fcn, jacobg, jacobf, v, fcnf, ga, gb, diagblk,
                       coupblk, border, &solve_only, &fail, rowperm, colperm, rhs, rhs, kind, nbig, m, n2, hmesh, grad,
                       factwk, permwk, solvewk, &eps, yscale, igrp, lenigrp, dyinc, irow, icolp, lenicolp, fval, bcres,
                       &st, 0, user);
                if (st != 0) {
                    *status = st;
                    return;
                }
                pass = 15;
                double err = 0.0;
                for (Index j = 0; j < nn; ++j) {
                    double big = 0.0;
                    // NaN is kept (std::max would drop it), so a NaN
                    // estimate never passes for one within tol
                    for (Index i = 1; i <= npts; ++i) {
                        const double e = std::fabs(rhs[(i - 1) * nn + j]);
                        if (!(e <= big)) big = e;
                    }
                    est[j] = big;
                    if (!(big <= err)) err = big;
                }
                if (err <= tol) return;
                if (k + 1 >= kMaxLevel) {
                    step = Step::MeshSelect;
                } else if (err <= 0.1 * prev || err <= fac * prev) {
                    if (!(err <= 0.1 * prev)) fac = fac / 2.0;
                    prev = err;
                    toln = std::max(0.001 * err, tolmin);
                    k = k + 1;
                    step = Step::Solve;
                } else {
                    step = Step::FallBack;
                }
                break;
            }

            case Step::Insert: {
                // 12. New points: the old values into rhs, the new abscissae
                // into corr, the values by interpolation through 2k+3 old
                // points (or copied where an interval keeps its points).
                const Index old_np = npts;
                for (Index i = 1; i <= old_np; ++i) {
                    for (Index j = 1; j <= nn; ++j) rhs[(i - 1) * nn + j - 1] = Y(j, i);
                }
                sum = 0;
                for (Index i = 1; i < old_np; ++i) sum += nadd[i - 1];
                corr[0] = *a;
                Index at = 1;  // new point at + 1
                const Integer L = 2 * k + 3;
                for (Index i = 1; i < old_np; ++i) {
                    const Integer mi = nadd[i - 1];
                    for (Integer q = 1; q <= mi + 1; ++q) {
                        const double t = x[i - 1] + q * hmesh[i - 1] / (mi + 1);
                        corr[at] = t;
                        if (mi == 0) {
                            for (Index j = 1; j <= nn; ++j) Y(j, at + 1) = rhs[i * nn + j - 1];
                        } else {
                            Integer s = k + 2;
                            if (i > old_np - (k + 3)) s = static_cast<Integer>(i - old_np + L);
                            if (i <= k + 2) s = static_cast<Integer>(i);
                            const Integer iv = static_cast<Integer>(i);
                            d02raw(&iv, &L, &s, wins, unit, x, m, t, ww);
                            const Index first = i - s;  // points first+1 .. first+L
                            for (Index j = 1; j <= nn; ++j) {
                                double val = 0.0;
                                for (Index qq = 1; qq <= L; ++qq) val += wins[qq - 1] * rhs[(first + qq - 1) * nn + j - 1];
                                Y(j, at + 1) = val;
                            }
                        }
                        ++at;
                    }
                }
                npts = old_np + sum;
                *np = np_int();
                for (Index j = 1; j <= nn; ++j) Y(j, npts) = rhs[(old_np - 1) * nn + j - 1];
                for (Index i = 2; i < npts; ++i) x[i - 1] = corr[i - 1];
                x[npts - 1] = *b;
                intervals();
                if (std::fabs(tcap - ftarget * ymax) < 1e-5) tcap = 1e10;
                if (pass > 4) pass = 15;
                reuse = 0;
                step = Step::NewMesh;
                break;
            }
        }
    }
}
