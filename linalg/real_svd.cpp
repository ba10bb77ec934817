// Singular value decompositions of a real upper triangular matrix and of a
// real general matrix.
//
// A triangular R is reduced to bidiagonal form by plane rotations, R =
// Q_t B P_t^T (f02swc): step t folds row t beyond its super-diagonal into
// the super-diagonal by right rotations, passes them through the trailing
// triangle (each fill below the diagonal removed at once by a left
// rotation) and keeps each right rotation as its tangent in the element it
// zeroed. f02sxc rebuilds those rotations to form P_t^T or apply it; the
// bidiagonal QR iteration (f02syc) finishes R = Q S P^T. A general matrix
// is first reduced to a triangle by Householder QR (m >= n) or RQ (m < n).
// f02wuc and f02wec run the drivers of svd_driver.h, which the complex
// decompositions share.
//
// Inner routines report into records of the caller's own; any failure of
// theirs is reported under the caller's name, and the caller stops there.
// Rows and columns are numbered from 1 in this file (A(i, j) is
// a[(i-1) tda + (j-1)]).
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "linalg/real_svd.h"
#include "linalg/svd_driver.h"
#include "zorvane/f02.h"
#include "zorvane/f06.h"

extern "C" void f02swc(Integer n, double a[], Integer tda, double d[], double e[], Integer ncoly,
                       double y[], Integer tdy, Zor_Boolean wantq, double q[], Integer tdq,
                       ZorError *fail) {
    static const char name[] = "f02swc";
    if (zor::linalg::reduction_arguments_bad(name, n, tda, ncoly, "ncoly", tdy, "tdy", wantq, tdq,
                                             fail))
        return;
    if (n == 0) {
        zor::report_success(fail, name);
        return;
    }
    const auto A = zor::Matrix<double>::from_one(a, tda);
    const auto Q = zor::Matrix<double>::from_one(q, tdq);
    const auto Y = zor::Matrix<double>::from_one(y, tdy);

    // During step t the rotation in plane (j, j+1) has its cosine in e_j
    // and its sine in d_j (elements j-1).
    for (Integer t = 1; t <= n - 2; ++t) {
        const Integer len = n - t - 1;  // planes (t+1, t+2) .. (n-1, n)
        double *const c = e + t;
        double *const s = d + t;
        f06fqc(Zor_VariablePivot, Zor_Backward, len, A.ptr(t, t + 1), A.ptr(t, t + 2), 1, c, s);
        f06qtc(Zor_RightSide, n - t, 1, n - t, c, s, A.ptr(t + 1, t + 1), tda);
        if (ncoly > 0)
            f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Backward, n - t, ncoly, 1, n - t, c, s,
                   Y.ptr(t + 1, 1), tdy);
        if (wantq) {
            // Kept where Q's own elements go only when Q is formed.
            for (Integer j = t + 1; j <= n - 1; ++j) {
                Q(t, j + 1) = e[j - 1];
                Q(j + 1, t) = d[j - 1];
            }
        }
    }

    if (wantq) {
        // Q_t = G(1)^T ... G(n-2)^T, accumulated from the last step: the
        // transposed rotations of step t act on rows t+1 .. n, in the order
        // opposite to the one they were made in.
        if (n > 1) {
            Q(n, n) = 1.0;
            Q(n - 1, n) = 0.0;
            Q(n, n - 1) = 0.0;
        }
        for (Integer t = n - 2; t >= 1; --t) {
            Q(t + 1, t + 1) = 1.0;
            Q(t, t + 1) = 0.0;
            for (Integer j = t + 1; j <= n - 1; ++j) {
                d[j - 1] = Q(t, j + 1);
                e[j - 1] = -Q(j + 1, t);
                Q(t, j + 1) = 0.0;
                Q(j + 1, t) = 0.0;
            }
            Q(t + 1, t) = 0.0;
            f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Forward, n - t, n - t, 1, n - t, d + t, e + t,
                   Q.ptr(t + 1, t + 1), tdq);
        }
        Q(1, 1) = 1.0;
    }

    for (Integer i = 1; i <= n; ++i) d[i - 1] = A(i, i);
    for (Integer i = 1; i <= n - 1; ++i) e[i - 1] = A(i, i + 1);
    zor::report_success(fail, name);
}

namespace {
// The steps of forming P_t^T whose rotations are held together, and the
// rows of the block they are applied to at a time.
constexpr std::size_t kFormSteps = 16;
constexpr Integer kFormRows = 16;
}  // namespace

extern "C" void f02sxc(Integer n, double a[], Integer tda, Integer ncoly, double y[], Integer tdy,
                       ZorError *fail) {
    static const char name[] = "f02sxc";
    if (zor::linalg::triangle_arguments_bad(name, n, tda, ncoly, "ncoly", tdy, "tdy", false, fail))
        return;
    if (n == 0) {
        zor::report_success(fail, name);
        return;
    }
    const std::size_t len = static_cast<std::size_t>(n) - 1;
    // Forming P_t^T holds the rotations of up to kFormSteps steps at once
    // (see below); applying them to y takes one step's.
    const std::size_t slots = ncoly > 0 ? 1 : kFormSteps;
    zor::Buffer<double> work(len > 0 ? 2 * len * slots : 1);
    if (!work.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double *const c = work.data();  // plane (j, j+1) at element j-1
    double *const s = c + len;
    const auto A = zor::Matrix<double>::from_one(a, tda);

    if (ncoly > 0) {
        // P_t^T y takes the steps in the order they were made.
        const auto Y = zor::Matrix<double>::from_one(y, tdy);
        for (Integer t = 1; t <= n - 2; ++t) {
            for (Integer j = t + 1; j <= n - 1; ++j) f06bcc(A(t, j + 1), &c[j - 1], &s[j - 1]);
            f06qxc(Zor_LeftSide, Zor_VariablePivot, Zor_Backward, n - t, ncoly, 1, n - t, c + t, s + t,
                   Y.ptr(t + 1, 1), tdy);
        }
        zor::report_success(fail, name);
        return;
    }

    // P_t^T = S(n-2) ... S(1), S(t) the rotations of step t; accumulated
    // from the right starting with the last step, each rotation rebuilt
    // from the negated tangent, which gives its transpose. Step t first
    // sets row t and column t (and reads its tangents from row t), then
    // rotates rows t+1 .. n within columns t+1 .. n. Neither part of a
    // step touches what the rotations of the steps after it in the batch
    // (whose rows and columns lie beyond their own t) read or write, so a
    // batch of steps sets its rows and columns first; its rotations then
    // go to a block of kFormRows rows at a time, each row taking every
    // step of the batch in order while the block stays in cache. A
    // rotation from the right changes each row by itself, so every element
    // meets the same operations in the same order.
    if (n > 1) {
        A(n, n) = 1.0;
        A(n - 1, n) = 0.0;
        A(n, n - 1) = 0.0;
    }
    const Integer batch = static_cast<Integer>(kFormSteps);
    for (Integer top = n - 2; top >= 1; top -= batch) {
        const Integer low = top - batch + 1 > 1 ? top - batch + 1 : 1;
        for (Integer t = top; t >= low; --t) {
            double *const ct = c + 2 * len * static_cast<std::size_t>(top - t);
            double *const st = ct + len;
            A(t + 1, t + 1) = 1.0;
            A(t, t + 1) = 0.0;
            for (Integer j = t + 1; j <= n - 1; ++j) {
                f06bcc(-A(t, j + 1), &ct[j - 1], &st[j - 1]);
                A(t, j + 1) = 0.0;
            }
            f06fbc(n - t, 0.0, A.ptr(t + 1, t), tda);
        }
        for (Integer r0 = low + 1; r0 <= n; r0 += kFormRows) {
            const Integer r1 = r0 + kFormRows - 1 < n ? r0 + kFormRows - 1 : n;
            for (Integer t = top; t >= low; --t) {
                const Integer first = r0 > t + 1 ? r0 : t + 1;
                if (first > r1) continue;
                const double *const ct = c + 2 * len * static_cast<std::size_t>(top - t);
                const double *const st = ct + len;
                f06qxc(Zor_RightSide, Zor_VariablePivot, Zor_Forward, r1 - first + 1, n - t, 1,
                       n - t, ct + t, st + t, A.ptr(first, t + 1), tda);
            }
        }
    }
    A(1, 1) = 1.0;
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f02wuc(Integer n, double a[], Integer tda, Integer ncolb, double b[],
                               Integer tdb, Zor_Boolean wantq, double q[], Integer tdq,
                               double sv[], Zor_Boolean wantp, Integer *iter, double e[],
                               Integer *failinfo, ZorError *fail) {
    zor::linalg::svd_of_triangle(n, a, tda, ncolb, b, tdb, wantq, q, tdq, sv, wantp, iter,
                                 e, failinfo, fail);
}

extern "C" ZOR_API void f02wec(Integer m, Integer n, double a[], Integer tda, Integer ncolb,
                               double b[], Integer tdb, Zor_Boolean wantq, double q[],
                               Integer tdq, double sv[], Zor_Boolean wantp, double pt[],
                               Integer tdpt, Integer *iter, double e[], Integer *failinfo,
                               ZorError *fail) {
    zor::linalg::svd_of_general(m, n, a, tda, ncolb, b, tdb, wantq, q, tdq, sv, wantp, pt,
                                tdpt, iter, e, failinfo, fail);
}
