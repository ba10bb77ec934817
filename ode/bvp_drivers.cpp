// The two-point boundary-value drivers (d02gac known end values, d02gbc the
// linear problem, d02rac general conditions with continuation), their common
// engine d02raz, the rank test of linear conditions d02gbz and the
// comparison of condition classes compare_d02gbc.
//
// Each driver checks its arguments, sizes one real and one Integer
// workspace for the caller's mnp, and hands them to d02raz, which lays them
// out and runs the finite-difference core on them. The core works on the
// sections in place: nothing outside the engine reads the workspace, so no
// second image of it is kept.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "frame/alloc.h"
#include "frame/report.h"
#include "ode/bvp_evaluate.h"
#include "ode/bvp_layout.h"
#include "zorvane/d02.h"
#include "zorvane/m01.h"
#include "zorvane/x02.h"

namespace {

using zor::ode::BvpLayout;

// Turns three ways of stating a boundary-value problem into one engine call, and the engine's
// integer status back into a ZorError. The drivers clear the error record, reject bad arguments,
// prepare mesh, conditions and workspace, call d02raz, map its status, and record success if
// nothing was reported. The engine expects the conditions ordered left-end, mixed, right-end,
// described by two counts. d02gac gets these counts from its flags and d02gbc by classifying and
// sorting its rows, while d02rac takes them from its caller.
constexpr Integer kSizes = 1;       // engine: inconsistent sizes
// Lies, like kSizes, in a gap of the kBvp statuses (2 to 4 and 6 to 10), so one status argument
// carries both sets. No driver has a case for these two: they fall to the default branch and
// become ZE_INTERNAL_ERROR, since the drivers have already checked the sizes.
constexpr Integer kShortWork = 5;   // engine: workspace too short

// Lengths of the engine workspace for kind, n and mnp points, when both fit
// an Integer.
bool engine_lengths(Integer kind, Integer n, Integer mnp, Integer *lw, Integer *liw) {
    // bvp_layout counts in size_t, so a length above the Integer range is still exact here and can
    // be refused before the narrowing casts. The outputs are written only on success.
    BvpLayout L{};
    if (!zor::ode::bvp_layout(kind, n, mnp, &L)) return false;
    constexpr std::size_t top = static_cast<std::size_t>(std::numeric_limits<Integer>::max());
    if (L.lw > top || L.liw > top) return false;
    *lw = static_cast<Integer>(L.lw);
    *liw = static_cast<Integer>(L.liw);
    return true;
}

// The workspace of one driver call, zero-filled: the engine's lw reals and
// liw Integers for the caller's mnp after the driver's own extra_real
// reals and before its extra_int Integers. False (nothing held) when the
// lengths do not fit an Integer or an allocation fails.
struct DriverWork {
    // Passed on to d02raz as the usable lengths. They exclude the driver's extra elements, so the
    // pointer given as w must have lw reals left behind it.
    Integer lw = 0, liw = 0;
    // The buffers own the memory that the driver's section pointers point into, so those pointers
    // are valid only while the DriverWork lives.
    zor::Buffer<double> rw;
    zor::Buffer<Integer> iw;
};

bool driver_work(Integer kind, Integer n, Integer mnp, std::size_t extra_real, std::size_t extra_int,
                 DriverWork *out) {
    if (!engine_lengths(kind, n, mnp, &out->lw, &out->liw)) return false;
    out->rw = zor::Buffer<double>(static_cast<std::size_t>(out->lw) + extra_real);
    out->iw = zor::Buffer<Integer>(static_cast<std::size_t>(out->liw) + extra_int);
    if (!out->rw.ok() || !out->iw.ok()) return false;
    // Clears the driver's extra sections as well as the engine's, so the class, map and estimate
    // arrays start at zero too.
    std::fill(out->rw.data(), out->rw.data() + out->rw.size(), 0.0);
    std::fill(out->iw.data(), out->iw.data() + out->iw.size(), 0);
    return true;
}

// The first i (1-based, i >= 2) with x[i-1] not above x[i-2], or 0.
Integer first_not_increasing(const double *x, Integer np) {
    for (Integer i = 1; i < np; ++i) {
        // The negated comparison makes a NaN point count as not increasing. For x = 0, 2, 2, 3 the
        // result is 3, the 1-based position of the second 2.
        if (!(x[i] > x[i - 1])) return i + 1;
    }
    return 0;
}

void report_not_increasing(ZorError *fail, const char *name, const double *x, Integer i) {
    // i is the 1-based position of the later point
    zor::report(fail, name, ZE_NOT_STRICTLY_INCREASING, "x", "x", i, x[i - 1], "x", i - 1, x[i - 2]);
}

// The common checks of d02gac and d02gbc: false after a report.
bool check_driver_args(ZorError *fail, const char *name, Integer neq, double a, double b, Integer mnp, Integer np,
                       double tol) {
    // Tests run in a fixed order and stop at the first failure, so one call makes at most one
    // report. The tests on tol and on b > a are negated so that NaN fails them.
    if (neq < 2) {
        zor::report(fail, name, ZE_INT_ARG_LT, "neq", "2", "neq", neq);
    } else if (!(tol > 0.0)) {
        zor::report(fail, name, ZE_REAL_ARG_LE, "tol", "0.0", "tol", tol);
    } else if (mnp < 32) {
        zor::report(fail, name, ZE_INT_ARG_LT, "mnp", "32", "mnp", mnp);
    } else if (!(b > a)) {
        zor::report(fail, name, ZE_2_REAL_ARG_LE, "b", b, "a", a, "b", "a");
    } else if (np != 0 && (np < 4 || np > mnp)) {
        // np = 0 asks the driver to supply a starting mesh and so skips the range test. With mnp =
        // 40, np may be 0 or 4 to 40, while 3 and 41 are refused.
        zor::report(fail, name, ZE_INT_RANGE_CONS_2, "np", np, "mnp", mnp, "np", "4 <= np <= mnp", "np = 0");
    } else {
        return true;
    }
    return false;
}

// The engine status of d02gac and d02gbc as a report.
void report_known_status(ZorError *fail, const char *name, Integer status) {
    // Takes the codes that can arise without continuation. Anything else, including the engine's
    // own size codes, is an internal error because the arguments were checked beforehand.
    switch (status) {
    case 0: break;
    case zor::ode::kBvpNeedsFinerMesh: zor::report(fail, name, ZE_CONV_MESH); break;
    case zor::ode::kBvpNoConvergence: zor::report(fail, name, ZE_CONV_MESH_INIT); break;
    case zor::ode::kBvpStalled: zor::report(fail, name, ZE_CONV_ROUNDOFF); break;
    case zor::ode::kBvpAllocFailed: zor::report(fail, name, ZE_ALLOC_FAIL); break;
    default: zor::report(fail, name, ZE_INTERNAL_ERROR); break;
    }
}

void finish(ZorError *fail, const char *name) {
    // Success is recorded only while the code is still 0, so an earlier report survives. This
    // relies on the driver having called clear_code on entry.
    if (fail != nullptr && fail->code == 0) zor::report_success(fail, name);
}

}  // namespace

extern "C" {

// Sort callback for the row classes, giving ascending order. It compares instead of subtracting,
// because a difference of two Integers could overflow.
ZOR_API Integer compare_d02gbc(const void *p, const void *q) {
    const Integer a = *static_cast<const Integer *>(p);
    const Integer b = *static_cast<const Integer *>(q);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Tests whether the n rows of the n x 2n matrix (c | d) are linearly independent, working on
// scaled copies in P and Q. The result is 0 for independent rows, r > 0 when row r is left without
// a pivot, and -r when row r gave a pivot but was reduced to rounding level. On return tags holds
// the 1-based row numbers, negative for rows used as pivots.
ZOR_API void d02gbz(const double c[], const double d[], Integer n, double P[], double Q[], Integer *result,
                    double tags[]) {
    *result = 0;
    if (n < 1) return;
    const std::size_t nn = static_cast<std::size_t>(n);
    // The rows are scaled to a largest magnitude of 1, so an absolute threshold of ten times the
    // machine precision works as a relative one.
    const double tiny = 10.0 * x02ajc();
    for (std::size_t i = 0; i < nn; ++i) {
        tags[i] = static_cast<double>(i + 1);
        double s = 0.0;
        for (std::size_t j = 0; j < nn; ++j) {
            s = std::max(s, std::fabs(c[i * nn + j]));
            s = std::max(s, std::fabs(d[i * nn + j]));
        }
        // a zero row stays zero (it can never be a pivot)
        for (std::size_t j = 0; j < nn; ++j) {
            // The scale s is taken over both halves of the row, so c and d are divided by the same
            // number and the condition keeps its meaning.
            P[i * nn + j] = s > 0.0 ? c[i * nn + j] / s : c[i * nn + j];
            Q[i * nn + j] = s > 0.0 ? d[i * nn + j] / s : d[i * nn + j];
        }
    }
    // Gaussian elimination over the columns of one half; rows already used
    // as pivots carry negative tags. With first set, the other half Q is
    // reduced over all its columns; otherwise only right of the pivot.
    auto eliminate = [&](double *H, bool first) {
        // Pivot rows stay where they are and are only marked through their tags, so the row number
        // found at the end is still the caller's.
        for (std::size_t k = 0; k < nn; ++k) {
            std::size_t piv = nn;
            double big = 0.0;
            for (std::size_t i = 0; i < nn; ++i) {
                // Picks the largest entry among the unused rows. The strict comparison keeps the
                // first of equal candidates and leaves piv at nn when the column has nothing but
                // zeros there.
                if (tags[i] > 0.0 && std::fabs(H[i * nn + k]) > big) big = std::fabs(H[i * nn + k]), piv = i;
            }
            // A column without a pivot uses up no row, so its rows remain available for later
            // columns and for the pass over the other half.
            if (piv == nn) continue;
            tags[piv] = -tags[piv];
            const double pv = H[piv * nn + k];
            for (std::size_t i = 0; i < nn; ++i) {
                if (!(tags[i] > 0.0) || H[i * nn + k] == 0.0) continue;
                const double mult = H[i * nn + k] / pv;
                // Set to exact zero, since a rounding residue here could later pass for a nonzero
                // entry.
                H[i * nn + k] = 0.0;
                for (std::size_t j = k + 1; j < nn; ++j) H[i * nn + j] -= mult * H[piv * nn + j];
                if (first) {
                    // The same row operation must reach Q, or the second pass would work on rows
                    // that no longer belong to the reduced P.
                    for (std::size_t j = 0; j < nn; ++j) Q[i * nn + j] -= mult * Q[piv * nn + j];
                }
            }
        }
    };
    auto first_unused = [&]() -> Integer {
        for (std::size_t i = 0; i < nn; ++i) {
            if (tags[i] > 0.0) return static_cast<Integer>(i + 1);
        }
        return 0;
    };
    // For n = 2 with c rows (1, 0), (0, 0) and d rows (0, 0), (1, 0), this pass uses row 1. Row 2
    // is left over and finds its pivot in Q, so the result is 0. Were row 2 instead twice row 1,
    // scaling would make them equal, elimination would leave zeros, and the result would be 2.
    eliminate(P, true);
    if (first_unused() != 0) {
        eliminate(Q, false);
        const Integer r = first_unused();
        if (r != 0) {
            *result = r;
            return;
        }
    }
    // All rows have pivots here, but any nonzero entry qualifies as one. With d zero and c rows
    // (1, 0) and (1, 1e-16), the second row reduces to (0, 1e-16), still gives a pivot, and is
    // reported as -2.
    for (std::size_t i = 0; i < nn; ++i) {
        bool small = true;
        for (std::size_t j = 0; j < nn && small; ++j) {
            small = std::fabs(P[i * nn + j]) < tiny && std::fabs(Q[i * nn + j]) < tiny;
        }
        if (small) {
            *result = -static_cast<Integer>(i + 1);
            return;
        }
    }
}

// Checks the sizes, works out how many mesh points the given workspace can hold, and runs d02ray
// with that number in place of mnp. It reports through status alone. For workspaces sized by
// driver_work the number comes out as mnp itself.
ZOR_API void d02raz(Integer n, Integer mnp, Integer *np, Integer numbeg, Integer nummix, const double *a,
                    const double *b, double tol, double x[], double y[], Integer nrowy, double est[],
                    Zor_BvpFcnFn fcnk, Zor_BvpCondFn g, Zor_BvpEpsFn fcn, Zor_BvpLinearFn fcnf,
                    Zor_BvpLinearFn fcng, Zor_BvpEpsFn jacobf, Zor_BvpCondJacFn jacobg, Zor_BvpEpsFn jaceps,
                    Zor_BvpCondFn jacgep, double fbuf[], double gbuf[], double ga[], double gb[],
                    const double gam[], const double u[], const double v[], double w[], const Integer *lw,
                    Integer iw[], Integer liw, double *deleps, Integer reserved1, Integer reserved2, Integer init,
                    const Integer *kind, Integer *status, Zor_User *user) {
    (void)reserved1, (void)reserved2;
    *status = 0;
    const Integer k = *kind;
    if (n < 1 || *np < 4 || *np > mnp || numbeg < 0 || numbeg >= n || nummix < 0 || numbeg + nummix < 1 ||
        numbeg + nummix > n || mnp < 32 || k < zor::ode::kBvpLinear || k > zor::ode::kBvpDiffJacobians) {
        *status = kSizes;
        return;
    }
    // usable points from the lengths, in 64 bits
    const int64_t n64 = n;
    // These counts mirror bvp_layout and must change with it. Per point there are three n x n
    // blocks, six n-vectors (five for the linear kind, where corr and grad share one) and two
    // scalars. The fixed part is factwk with 2 n^2 and bcres, dyinc and yscale with n each.
    const int64_t per_w = 3 * n64 * n64 + (k == zor::ode::kBvpLinear ? 5 : 6) * n64 + 2;
    const int64_t rest_w = static_cast<int64_t>(*lw) - 2 * n64 * n64 - 3 * n64;
    // The fixed Integer part is permwk with n and, for differenced Jacobians, igrp 2n+1, icolp n+1
    // and irow n^2. Each point takes 2n+1 more for colperm, rowperm and nadd.
    const int64_t rest_i = static_cast<int64_t>(liw) - (zor::ode::bvp_differences(k) ? n64 * n64 + 4 * n64 + 2 : n64);
    const int64_t mw = rest_w < 0 ? -1 : rest_w / per_w;
    const int64_t mi = rest_i < 0 ? -1 : rest_i / (2 * n64 + 1);
    int64_t M = mnp;
    // With n = 2, kind 2 and mnp = 40, a point takes 26 reals and the fixed part 14. If lw is
    // 1000, then (1000 - 14) / 26 gives 37 usable points, provided liw allows as many. The run
    // goes ahead with fewer points as long as they cover the current mesh and the minimum of 32.
    if (mw < mnp || mi < mnp) {
        M = std::min(mw, mi);
        if (M < *np || M < 32) {
            *status = kShortWork;
            return;
        }
    }
    const Integer m = static_cast<Integer>(M);
    BvpLayout L{};
    // The sections are placed for m, not mnp, and the layout's own totals are compared with the
    // given lengths before any pointer is formed.
    if (!zor::ode::bvp_layout(k, n, m, &L) || L.lw > static_cast<std::size_t>(*lw) ||
        L.liw > static_cast<std::size_t>(liw)) {
        *status = kShortWork;
        return;
    }
    const zor::ode::BvpSections s = zor::ode::bvp_sections(L, k, w, iw);
    // With fewer usable points than mnp the core sees y with row stride m:
    // close the rows up before and open them out again after.
    const std::size_t stride = static_cast<std::size_t>(mnp), mm = static_cast<std::size_t>(m);
    const std::size_t rows = static_cast<std::size_t>(nrowy);
    if (mm < stride) {
        // Row 0 is already in place. Later rows move towards lower addresses, so ascending order
        // reads each value before it is overwritten.
        for (std::size_t j = 1; j < rows; ++j) {
            for (std::size_t i = 0; i < mm; ++i) y[j * mm + i] = y[j * stride + i];
        }
    }
    // The product n * m cannot overflow, because the Integer workspace, whose length was just
    // checked, holds two sections of that size.
    Integer nbig = n * m, n2 = 2 * n;
    d02ray(n, m, np, numbeg, nummix, &nbig, &n2, a, b, tol, x, y, nrowy, est, fcnk, g, fcn, fcnf, fcng, jacobf,
           jacobg, jaceps, jacgep, fbuf, gbuf, ga, gb, gam, u, v, s.bcres, s.monitor, s.diagblk, s.coupblk, s.border,
           s.rhs, s.defect, s.fval, s.hmesh, s.corr, s.grad, s.factwk, s.solvewk, s.dyinc, s.yscale, s.colperm,
           s.rowperm, s.nadd, s.permwk, deleps, 0, 0, init, &k, s.igrp, 2 * n + 1, s.irow, s.icolp, n + 1, status,
           user);
    if (mm < stride) {
        // Runs from the last row and last element backwards, since values now move to higher
        // addresses. This is done whatever the status, so the caller gets y back with stride mnp.
        // Entries beyond the first m of a row are not restored.
        for (std::size_t j = rows; j-- > 1;) {
            for (std::size_t i = mm; i-- > 0;) y[j * stride + i] = y[j * mm + i];
        }
    }
}

// Solves y' = f(x, y) where neq of the 2 neq end values are known. For component j, u[2j] and
// u[2j+1] are the left and right values, and a zero in v at the same place marks the value as
// known. The other entries of u serve as estimates for the starting y.
ZOR_API void d02gac(Integer neq, Zor_BvpFcnFn fcn, double a, double b, const double u[], const Integer v[],
                    Integer mnp, Integer *np, double x[], double y[], double tol, Zor_User *user, ZorError *fail) {
    static const char *const name = "d02gac";
    zor::clear_code(fail);
    if (!check_driver_args(fail, name, neq, a, b, mnp, *np, tol)) return;
    Integer nl = 0, nr = 0;
    for (Integer j = 0; j < neq; ++j) {
        nl += v[2 * j] == 0 ? 1 : 0;
        nr += v[2 * j + 1] == 0 ? 1 : 0;
    }
    if (nl == neq) {
        zor::report(fail, name, ZE_LF_B_VAL, nl, neq);
        return;
    }
    if (nr == neq) {
        zor::report(fail, name, ZE_RT_B_VAL, nr, neq);
        return;
    }
    // A first-order system of neq equations needs exactly neq conditions. With neq = 3, two known
    // left values call for one known right value.
    if (nl + nr != neq) {
        zor::report(fail, name, ZE_LFRT_B_VAL, nl, nr, neq);
        return;
    }
    if (*np == 0) {
        *np = 4;
        for (Integer i = 0; i < 3; ++i) x[i] = a + i * (b - a) / 3.0;
        x[3] = b;  // the end exactly, whatever the rounding of (b - a)
    } else {
        if (x[0] != a) {
            zor::report(fail, name, ZE_LF_B_MESH, a, x[0]);
            return;
        }
        // The ends are compared exactly, so the caller must store a and b themselves in the mesh,
        // not values recomputed with rounding.
        if (x[*np - 1] != b) {
            zor::report(fail, name, ZE_RT_B_MESH, b, x[*np - 1]);
            return;
        }
        if (const Integer i = first_not_increasing(x, *np); i != 0) {
            report_not_increasing(fail, name, x, i);
            return;
        }
    }
    const std::size_t stride = static_cast<std::size_t>(mnp);
    for (Integer i = 0; i < *np; ++i) {
        for (Integer j = 0; j < neq; ++j) {
            // Straight line between the two end values of the component. With a = 0, b = 3 and end
            // values 1 and 7, the point x = 1 gets (2 * 1 + 1 * 7) / 3 = 3.
            y[static_cast<std::size_t>(j) * stride + i] = ((b - x[i]) * u[2 * j] + (x[i] - a) * u[2 * j + 1]) / (b - a);
        }
    }
    const Integer kind = zor::ode::kBvpKnownEnds;
    const std::size_t n = static_cast<std::size_t>(neq), n2 = n * n;
    // est n, ga and gb n^2 each, the flags 2n, then the engine's lw
    DriverWork wk;
    if (!driver_work(kind, neq, mnp, 3 * n + 2 * n2, 0, &wk)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double *est = wk.rw.data(), *ga = est + n, *gb = ga + n2, *vd = gb + n2, *w = vd + 2 * n;
    // The engine takes its flags as doubles. The zero test matches the one used for counting nl,
    // so the engine finds as many left-end rows as it is told to expect.
    for (std::size_t j = 0; j < 2 * n; ++j) vd[j] = v[j] == 0 ? 0.0 : 1.0;
    double deleps = 0.0;
    Integer status = 0;
    // init is 1 even when np was 0, because mesh and starting y have been filled in above. nummix
    // is 0, since a known end value involves one end only.
    d02raz(neq, mnp, np, nl, 0, &a, &b, tol, x, y, neq, est, fcn, nullptr, nullptr, nullptr, nullptr, nullptr,
           nullptr, nullptr, nullptr, nullptr, nullptr, ga, gb, nullptr, u, vd, w, &wk.lw, wk.iw.data(), wk.liw, &deleps, 0, 0,
           1, &kind, &status, user);
    report_known_status(fail, name, status);
    finish(fail, name);
}

// Solves y' = F(x) y + g(x) with conditions c y(a) + d y(b) = gam. The rows of c, d and gam may be
// reordered in place, and they stay reordered on return, also when the mesh is rejected
// afterwards.
ZOR_API void d02gbc(Integer neq, Zor_BvpLinearFn fcnf, Zor_BvpLinearFn fcng, double a, double b, double c[],
                    double d[], double gam[], Integer mnp, Integer *np, double x[], double y[], double tol,
                    Zor_User *user, ZorError *fail) {
    static const char *const name = "d02gbc";
    zor::clear_code(fail);
    if (!check_driver_args(fail, name, neq, a, b, mnp, *np, tol)) return;
    const Integer kind = zor::ode::kBvpLinear;
    const std::size_t n = static_cast<std::size_t>(neq), n2 = n * n;
    // est n, F n^2, g n, P and Q n^2 each, tags n, then the engine's lw;
    // Integers: the engine's liw, the row classes and two position maps
    DriverWork wk;
    zor::Buffer<uint32_t> rank;
    // rank is allocated only after the main workspace succeeded, and either failure gives the same
    // report.
    if (!driver_work(kind, neq, mnp, 3 * n + 3 * n2, 3 * n, &wk) || !(rank = zor::Buffer<uint32_t>(n)).ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    std::fill(rank.data(), rank.data() + n, 0u);
    double *est = wk.rw.data(), *fb = est + n, *gv = fb + n2, *P = gv + n, *Q = P + n2, *tags = Q + n2, *w = tags + n;
    Integer *cls = wk.iw.data() + wk.liw, *row_at = cls + n, *pos_of = row_at + n;

    // row classes: 1 c only, 2 both, 3 d only, 0 neither
    for (std::size_t i = 0; i < n; ++i) {
        bool inc = false, ind = false;
        for (std::size_t j = 0; j < n; ++j) {
            inc = inc || c[i * n + j] != 0.0;
            ind = ind || d[i * n + j] != 0.0;
        }
        cls[i] = inc ? (ind ? 2 : 1) : (ind ? 3 : 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (cls[i] == 0) {
            zor::report(fail, name, ZE_BOUND_COND_ROW, static_cast<Integer>(i + 1));
            return;
        }
    }
    // Counts the nonzero columns of c and d together. The rank of (c | d) cannot exceed this
    // count, so fewer than neq already proves the conditions dependent.
    Integer cols = 0;
    for (std::size_t j = 0; j < n; ++j) {
        bool inc = false, ind = false;
        for (std::size_t i = 0; i < n; ++i) {
            inc = inc || c[i * n + j] != 0.0;
            ind = ind || d[i * n + j] != 0.0;
        }
        cols += (inc ? 1 : 0) + (ind ? 1 : 0);
    }
    if (cols < neq) {
        zor::report(fail, name, ZE_BOUND_COND_COL, cols);
        return;
    }
    Integer r = 0;
    d02gbz(c, d, neq, P, Q, &r, tags);
    if (r > 0) {
        zor::report(fail, name, ZE_BOUND_COND_LC, r);
        return;
    }
    if (r < 0) {
        zor::report(fail, name, ZE_BOUND_COND_NLC, -r);
        return;
    }
    Integer nl = 0, nm = 0;
    for (std::size_t i = 0; i < n; ++i) nl += cls[i] == 1 ? 1 : 0, nm += cls[i] == 2 ? 1 : 0;
    // If every row is mixed, there is nothing to sort. Otherwise rows that all concern the same
    // end are refused, as the engine needs numbeg < neq and numbeg + nummix >= 1.
    if (nm != neq) {
        if (nl == neq || nl + nm == 0) {
            zor::report(fail, name, ZE_BOUND_COND_MAT);
            return;
        }
        // The sort gets a record of its own, so a failure there reaches the caller as this
        // driver's internal error.
        ZorError sort_fail = zor::quiet_record();
        m01dsc(cls, static_cast<uint32_t>(n), static_cast<Integer>(sizeof(Integer)), compare_d02gbc,
               Zor_SortAscending, rank.data(), &sort_fail);
        if (sort_fail.code != 0) {
            zor::report(fail, name, ZE_INTERNAL_ERROR);
            return;
        }
        // Put the row of rank i at position i, following where earlier
        // swaps have moved the rows: row_at[p] is the original row now at p,
        // pos_of[r] the position of original row r.
        for (std::size_t i = 0; i < n; ++i) row_at[i] = pos_of[i] = static_cast<Integer>(i);
        // The classes are no longer needed once nl and nm are counted, so cls is reused for the
        // inverse of rank. Classes 3, 1, 2 have ranks 2, 0, 1, and cls becomes 1, 2, 0.
        for (std::size_t i = 0; i < n; ++i) cls[rank[i]] = static_cast<Integer>(i);  // original row of rank i
        for (std::size_t i = 0; i < n; ++i) {
            // In that example, step 0 swaps positions 0 and 1, which moves original row 0 to
            // position 1. Step 1 swaps positions 1 and 2, and step 2 finds row 0 already at
            // position 2. Without pos_of, step 2 would look for row 0 where it no longer is.
            const std::size_t p = static_cast<std::size_t>(pos_of[cls[i]]);
            if (p == i) continue;
            std::swap_ranges(c + i * n, c + i * n + n, c + p * n);
            std::swap_ranges(d + i * n, d + i * n + n, d + p * n);
            std::swap(gam[i], gam[p]);
            const Integer moved = row_at[i];
            row_at[p] = moved, pos_of[moved] = static_cast<Integer>(p);
            row_at[i] = cls[i], pos_of[cls[i]] = static_cast<Integer>(i);
        }
    }
    Integer init = 1;
    // Unlike d02gac, no mesh or starting y is filled in here. init = 0 tells the engine so, and
    // the interval reaches it through a and b.
    if (*np == 0) {
        *np = 4;
        init = 0;
    } else {
        const bool left = x[0] != a, right = x[*np - 1] != b;
        if (left) zor::report(fail, name, ZE_LF_B_MESH, a, x[0]);
        if (right) zor::report(fail, name, ZE_RT_B_MESH, b, x[*np - 1]);
        if (left || right) return;
        if (const Integer i = first_not_increasing(x, *np); i != 0) {
            report_not_increasing(fail, name, x, i);
            return;
        }
    }
    double deleps = 0.0;
    Integer status = 0;
    d02raz(neq, mnp, np, nl, nm, &a, &b, tol, x, y, neq, est, nullptr, nullptr, nullptr, fcnf, fcng, nullptr,
           nullptr, nullptr, nullptr, fb, gv, c, d, gam, nullptr, nullptr, w, &wk.lw, wk.iw.data(), wk.liw, &deleps, 0, 0,
           init, &kind, &status, user);
    report_known_status(fail, name, status);
    finish(fail, name);
}

// Solves a system with general end conditions g, optionally by continuation in a parameter eps.
// Jacobians come either from the caller, jacobf and jacobg together, or from differences. deleps
// is both input and output.
ZOR_API void d02rac(Integer neq, double *deleps, Zor_BvpEpsFn fcn, Integer numbeg, Integer nummix, Zor_BvpCondFn g,
                    Zor_MeshInitKind init, Integer mnp, Integer *np, double x[], double y[], double tol,
                    double abt[], Zor_BvpEpsFn jacobf, Zor_BvpCondJacFn jacobg, Zor_BvpEpsFn jaceps,
                    Zor_BvpCondFn jacgep, Zor_User *user, ZorError *fail) {
    static const char *const name = "d02rac";
    zor::clear_code(fail);
    const Integer n = neq;
    if (neq < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "neq", "1", "neq", neq);
        return;
    }
    if (!(tol > 0.0)) {
        zor::report(fail, name, ZE_REAL_ARG_LE, "tol", "0.0", "tol", tol);
        return;
    }
    if (mnp < 32) {
        zor::report(fail, name, ZE_INT_ARG_LT, "mnp", "32", "mnp", mnp);
        return;
    }
    if (*np < 4 || *np > mnp) {
        zor::report(fail, name, ZE_INT_RANGE_CONS, "np", *np, "mnp", mnp, "np", "4 <= np <= mnp");
        return;
    }
    if (numbeg < 0 || numbeg >= n) {
        zor::report(fail, name, ZE_INT_RANGE_CONS, "numbeg", numbeg, "neq", n, "numbeg", "0 <= numbeg < neq");
        return;
    }
    if (nummix < 0 || nummix > n - numbeg) {
        zor::report(fail, name, ZE_INT_RANGE_CONS, "nummix", nummix, "neq-numbeg", n - numbeg, "nummix",
                    "0 <= nummix <= neq-numbeg");
        return;
    }
    if (numbeg == 0 && nummix == 0) {
        zor::report(fail, name, ZE_2_INT_ARG_ZERO, "numbeg", "nummix");
        return;
    }
    if (init != Zor_GivenInitMesh && init != Zor_DefInitMesh) {
        zor::report(fail, name, ZE_BAD_PARAM, "init");
        return;
    }
    if (init == Zor_DefInitMesh) {
        // For a default mesh only the two end points of x are read, so the points between them
        // need not be set.
        if (!(x[*np - 1] > x[0])) {
            zor::report(fail, name, ZE_2_REAL_ARG_LE, "x[np-1]", x[*np - 1], "x[0]", x[0], "x[np-1]", "x[0]");
            return;
        }
    } else if (const Integer i = first_not_increasing(x, *np); i != 0) {
        report_not_increasing(fail, name, x, i);
        return;
    }
    // Continuation is requested by a deleps strictly between 0 and 1. The callback checks below
    // depend on this, so deleps is normalised only after them and the reports show the caller's
    // value.
    const bool cont = *deleps > 0.0 && *deleps < 1.0;
    const bool jf = jacobf != nullptr, jg = jacobg != nullptr;
    const bool anyeps = jaceps != nullptr || jacgep != nullptr, botheps = jaceps != nullptr && jacgep != nullptr;
    if (jf != jg) {
        zor::report(fail, name, ZE_INVALID_FUN_JAC);
        return;
    }
    if (!jf && cont && anyeps) {
        zor::report(fail, name, ZE_INVALID_FUN_NO_JAC_CONT, *deleps);
        return;
    }
    if (jf && !cont && anyeps) {
        zor::report(fail, name, ZE_INVALID_FUN_JAC_NO_CONT, *deleps);
        return;
    }
    // With the caller's Jacobians, continuation also needs the eps derivatives of both the
    // equations and the conditions.
    if (jf && cont && !botheps) {
        zor::report(fail, name, ZE_INVALID_FUN_JAC_CONT, *deleps);
        return;
    }
    // Written so that NaN, like any value outside [0, 1), becomes 0, which means no continuation.
    if (!(*deleps >= 0.0 && *deleps < 1.0)) *deleps = 0.0;

    const Integer kind = jf ? zor::ode::kBvpGivenJacobians : zor::ode::kBvpDiffJacobians;
    const std::size_t n2 = static_cast<std::size_t>(neq) * static_cast<std::size_t>(neq);
    DriverWork wk;  // the two n x n buffers jacobg fills, then the engine's lw
    if (!driver_work(kind, neq, mnp, 2 * n2, 0, &wk)) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double *ga = wk.rw.data(), *gb = ga + n2, *w = gb + n2;
    // Copies of the ends, because x itself is handed to the engine as a writable array.
    const double a = x[0], b = x[*np - 1];
    const Integer flag = init == Zor_GivenInitMesh ? 1 : 0;
    Integer status = 0;
    d02raz(neq, mnp, np, numbeg, nummix, &a, &b, tol, x, y, neq, abt, nullptr, g, fcn, nullptr, nullptr, jacobf,
           jacobg, jaceps, jacgep, nullptr, nullptr, ga, gb, nullptr, nullptr, nullptr, w, &wk.lw, wk.iw.data(), wk.liw, deleps,
           0, 0, flag, &kind, &status, user);
    switch (status) {
    case 0: break;
    case zor::ode::kBvpNeedsFinerMesh: zor::report(fail, name, ZE_CONV_MESH); break;
    case zor::ode::kBvpNoConvergence: zor::report(fail, name, ZE_CONV_CONT); break;
    case zor::ode::kBvpStalled: zor::report(fail, name, ZE_CONV_ROUNDOFF); break;
    // This status and kBvpStepTooSmall belong to continuation. With deleps 0 they do not fit the
    // request and are reported as internal errors.
    case zor::ode::kBvpNoEpsDependence:
        zor::report(fail, name, *deleps == 0.0 ? ZE_INTERNAL_ERROR : ZE_CONV_CONT_DEP);
        break;
    case zor::ode::kBvpZeroCondition: zor::report(fail, name, ZE_CONV_JACOBG); break;
    case zor::ode::kBvpStepTooSmall:
        zor::report(fail, name, *deleps == 0.0 ? ZE_INTERNAL_ERROR : ZE_CONV_CONT_DELEPS);
        break;
    case zor::ode::kBvpAllocFailed: zor::report(fail, name, ZE_ALLOC_FAIL); break;
    default: zor::report(fail, name, ZE_INTERNAL_ERROR); break;
    }
    finish(fail, name);
}

}  // extern "C"
