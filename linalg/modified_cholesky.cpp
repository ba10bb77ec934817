// The pieces the optimisers build their Newton and Gauss-Newton steps from:
// the modified Cholesky factorisation G + E = L D L^T (f01bqc), its solve
// (f04aqc), the variance-covariance matrix of a least-squares fit (f04yac)
// and the guarded triangular solve behind it (f04yay).
//
// Method of f01bqc. The factorisation runs column by column. Column j first
// finishes row j of L from the updated elements c_jk held in place and forms
// the pivot candidate dj; a candidate below the threshold delta is raised to
// max(|dj|, delta) (a raise, recorded in E and in irow); then the column
// below the diagonal is updated and its largest element cmax bounds the
// pivot from below by cmax^2/bound, which keeps every element of L D^(1/2)
// at most sqrt(bound) in size. Only the first kind of raise counts as E not
// being zero. Every sum is taken as a running subtraction in ascending k,
// the order the optimisers' expected values are made with.
//
// Packed strict lower triangle: element (i, j), i > j, at i(i-1)/2 + j.
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/f01.h"
#include "zorvane/f04.h"
#include "zorvane/f06.h"

namespace {

using std::ptrdiff_t;

// Position of (i, j), i > j, in the packed strict lower triangle.
inline ptrdiff_t packed(Integer i, Integer j) noexcept {
    return static_cast<ptrdiff_t>(i) * (i - 1) / 2 + j;
}

}  // namespace

extern "C" ZOR_API void f01bqc(Integer n, double *tol, double l[], double d[], Integer *irow,
                               ZorError *fail) {
    static const char *const name = "f01bqc";
    const double e = *tol;
    const ptrdiff_t nl = static_cast<ptrdiff_t>(n) * (n - 1) / 2;
    double offmax = 0.0, diagmax = 0.0;
    for (ptrdiff_t k = 0; k < nl; ++k) offmax = std::fmax(offmax, std::fabs(l[k]));
    for (Integer j = 0; j < n; ++j) diagmax = std::fmax(diagmax, std::fabs(d[j]));
    const double bound = std::fmax(std::fmax(diagmax, offmax / n), e);
    double delta = e * std::fmax(offmax, diagmax);
    if (delta < e) delta = e;

    *irow = 0;
    double largest = 0.0;
    bool raised = false;
    for (Integer j = 0; j < n; ++j) {
        double *lj = l + packed(j, 0);  // row j: c_jk on entry, l_jk on exit
        double dj = d[j];
        for (Integer k = 0; k < j; ++k) {
            const double c = lj[k];
            lj[k] = c / d[k];
            dj = dj - lj[k] * c;
        }
        double t = dj;
        if (dj < delta) {
            t = std::fmax(std::fabs(dj), delta);
            const double raise = t - dj;
            if (raise >= largest) {
                largest = raise;
                *irow = j;
            }
            raised = true;
        }
        double cmax = 0.0;
        for (Integer i = j + 1; i < n; ++i) {
            double *li = l + packed(i, 0);  // row i still holds c_ik
            double c = li[j];
            for (Integer k = 0; k < j; ++k) c = c - li[k] * lj[k];
            li[j] = c;
            cmax = std::fmax(cmax, std::fabs(c));
        }
        const double floor = cmax * cmax / bound;
        d[j] = floor > t ? floor : t;
    }
    *tol = delta;
    if (raised) {
        zor::report(fail, name, ZE_MATRIX_NOT_ZERO, *irow);
        return;
    }
    zor::report_success(fail, name);
}

extern "C" ZOR_API void f04aqc(Integer n, const double l[], const double d[], const double b[],
                               double x[]) {
    for (Integer i = 0; i < n; ++i) {
        const double *li = l + packed(i, 0);
        double s = b[i];
        for (Integer k = 0; k < i; ++k) s = s - li[k] * x[k];
        x[i] = s;
    }
    for (Integer i = n - 1; i >= 0; --i) {
        double s = x[i] / d[i];
        // From (n-1, i) up to (i+1, i): the position falls by j - 1 each step.
        ptrdiff_t pos = packed(n - 1, i);
        for (Integer j = n - 1; j > i; --j) {
            s = s - l[pos] * x[j];
            pos -= j - 1;
        }
        x[i] = s;
    }
}

extern "C" ZOR_API void f04yay(Integer job, Integer n, const double a[], Integer tda, double b[],
                               Integer *ifail) {
    if (n < 1 || tda < n || job < -2 || job > 2) {
        *ifail = 1;
        return;
    }
    const bool from_bottom = job == 1 || job == -2;
    Integer first = -1;  // the first non-zero element met
    if (from_bottom) {
        for (Integer i = n - 1; i >= 0 && first < 0; --i)
            if (b[i] != 0.0) first = i;
    } else {
        for (Integer i = 0; i < n && first < 0; ++i)
            if (b[i] != 0.0) first = i;
    }
    *ifail = 0;
    if (first < 0) return;

    Zor_Boolean over = FALSE;
    const zor::Matrix<const double> A(a, tda);
    auto divide = [&](Integer i) {
        b[i] = f06blc(b[i], A(i, i), &over);
        if (over) *ifail = i + 2;
        return over == FALSE;
    };
    switch (job) {
    case 0:
        for (Integer i = first; i < n; ++i)
            if (!divide(i)) return;
        break;
    case 1:
        for (Integer i = first; i >= 0; --i) {
            if (!divide(i)) return;
            f06ecc(i, -b[i], A.ptr(0, i), tda, b, 1);
        }
        break;
    case 2:
        for (Integer i = first; i < n; ++i) {
            if (!divide(i)) return;
            f06ecc(n - 1 - i, -b[i], A.ptr(i + 1, i), tda, b + i + 1, 1);
        }
        break;
    case -1:
        for (Integer i = first; i < n; ++i) {
            b[i] = b[i] - f06eac(i, A.ptr(0, i), tda, b, 1);
            if (!divide(i)) return;
        }
        break;
    default:  // -2
        for (Integer i = first; i >= 0; --i) {
            b[i] = b[i] - f06eac(n - 1 - i, A.ptr(i + 1, i), tda, b + i + 1, 1);
            if (!divide(i)) return;
        }
        break;
    }
}

extern "C" ZOR_API void f04yac(Integer job, Integer p, double sigma, double a[], Integer tda,
                               Zor_Boolean svd, Integer rank, const double s[], double c[],
                               ZorError *fail) {
    static const char *const name = "f04yac";
    zor::clear_code(fail);
    const bool use_svd = svd != FALSE;
    if (p < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "p", "1", "p", p);
        return;
    }
    if (tda < p) {
        zor::report(fail, name, ZE_INT_ARG_LT, "tda", "p", "tda", tda);
        return;
    }
    if (job < -1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "job", "-1", "job", job);
        return;
    }
    if (job > p) {
        zor::report(fail, name, ZE_INT_ARG_GT, "job", "p", "job", job);
        return;
    }
    if (!(sigma >= 0.0)) {  // NaN fails too
        zor::report(fail, name, ZE_REAL_ARG_LT, "sigma", "0.0", "sigma", sigma);
        return;
    }
    if (use_svd && rank < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "rank", "1", "rank", rank);
        return;
    }
    if (use_svd && rank > p) {
        zor::report(fail, name, ZE_INT_ARG_GT, "rank", "p", "rank", rank);
        return;
    }
    zor::Buffer<double> work(static_cast<std::size_t>(p));
    if (!work.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    double *w = work.data();

    const zor::Matrix<double> A(a, tda);
    if (sigma == 0.0) {
        if (job == -1) {
            for (Integer j = 0; j < p; ++j)
                for (Integer i = 0; i <= j; ++i) A(i, j) = 0.0;
        } else {
            for (Integer i = 0; i < p; ++i) c[i] = 0.0;
        }
        zor::report_success(fail, name);
        return;
    }
    if (use_svd) {
        for (Integer k = 0; k < rank; ++k)
            if (s[k] == 0.0) {
                zor::report(fail, name, ZE_SVD_ZERO, k + 1, k);
                return;
            }
    }

    Integer ifail = 0;
    // w := sigma e_j over its first j + 1 elements, then U^-1 w by the
    // guarded solve with the leading part of U.
    auto solve_unit_column = [&](Integer j) {
        for (Integer i = 0; i < j; ++i) w[i] = 0.0;
        w[j] = sigma;
        f04yay(1, j + 1, a, tda, w, &ifail);
        return ifail == 0;
    };

    if (job == -1 && !use_svd) {
        // S = sigma U^-1, column by column from the right.
        for (Integer j = p - 1; j >= 0; --j) {
            if (!solve_unit_column(j)) {
                zor::report(fail, name, ZE_C_OVERFLOW);
                return;
            }
            for (Integer i = 0; i <= j; ++i) A(i, j) = w[i];
        }
        // Cov = S S^T into the upper triangle.
        for (Integer j = 0; j < p; ++j) {
            for (Integer i = 0; i <= j; ++i) w[i] = A(i, j);
            for (Integer i = 0; i < j; ++i) f06ecc(i + 1, w[i], w, 1, a + i, tda);
            f06fdc(j + 1, w[j], w, 1, a + j, tda);
        }
    } else if (job == -1) {
        for (Integer k = 0; k < rank; ++k) w[k] = sigma / s[k];
        for (Integer j = 0; j < p; ++j) f06fcc(rank, w, 1, a + j, tda);
        for (Integer jj = p - 1; jj >= 0; --jj) {
            for (Integer k = 0; k < rank; ++k) w[k] = A(k, jj);
            for (Integer i = 0; i < jj; ++i) A(i, jj) = f06eac(rank, a + i, tda, w, 1);
            A(jj, jj) = f06eac(rank, w, 1, w, 1);
        }
    } else if (job == 0 && !use_svd) {
        for (Integer i = 0; i < p; ++i) c[i] = 0.0;
        bool overflow = false;
        for (Integer j = 0; j < p; ++j) {
            if (!solve_unit_column(j)) {
                overflow = true;
                continue;
            }
            for (Integer i = 0; i <= j; ++i) c[i] = c[i] + w[i] * w[i];
        }
        if (overflow) {
            zor::report(fail, name, ZE_C_OVERFLOW);
            return;
        }
    } else if (job == 0) {
        for (Integer i = 0; i < p; ++i) {
            for (Integer k = 0; k < rank; ++k) w[k] = A(k, i) / s[k];
            double scale = 0.0, sumsq = 1.0;
            f06fjc(rank, w, 1, &scale, &sumsq);
            c[i] = scale * sigma * sumsq * (scale * sigma);
        }
    } else if (!use_svd) {
        for (Integer i = 0; i < p; ++i) c[i] = 0.0;
        c[job - 1] = sigma * sigma;
        f04yay(-1, p, a, tda, c, &ifail);
        if (ifail == 0) f04yay(1, p, a, tda, c, &ifail);
        if (ifail != 0) {
            zor::report(fail, name, ZE_C_OVERFLOW);
            return;
        }
    } else {
        for (Integer k = 0; k < rank; ++k) {
            const double r = sigma / s[k];
            w[k] = r * A(k, job - 1) * r;
        }
        for (Integer i = 0; i < p; ++i) c[i] = f06eac(rank, a + i, tda, w, 1);
    }
    // The solves stay finite for a U or s down to about 1/sqrt(DBL_MAX)
    // times sigma, but the squares of Cov overflow already: the result is
    // checked as a whole (NaN in U or s ends here too).
    bool finite = true;
    if (job == -1) {
        for (Integer j = 0; j < p; ++j)
            for (Integer i = 0; i <= j; ++i) finite = finite && std::isfinite(A(i, j));
    } else {
        for (Integer i = 0; i < p; ++i) finite = finite && std::isfinite(c[i]);
    }
    if (!finite) {
        zor::report(fail, name, ZE_C_OVERFLOW);
        return;
    }
    zor::report_success(fail, name);
}
