// Balancing of a real general matrix and its reduction to upper Hessenberg
// form by stabilised elementary similarities, with the matrix of those
// similarities and the undoing of the balancing on a set of vectors.
//
// Rows and columns are numbered from 1 here, as the balancing record and the
// pivot record hold 1-based numbers: element (i, j) of a is
// a[(i-1)*tda + (j-1)]. None of these routines checks its arguments or
// allocates anything.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "frame/matrix.h"
#include "linalg/hessenberg.h"
#include "zorvane/f01.h"
#include "zorvane/f06.h"

namespace zor::linalg {

void balance_exchange(Integer m, double a[], Integer tda, double scale[], Integer last,
                      Integer first, Integer n, Integer j) noexcept {
    scale[m - 1] = static_cast<double>(j);
    if (j == m) return;
    const auto A = zor::Matrix<double>::from_one(a, tda);
    for (Integer i = 1; i <= last; ++i) std::swap(A(i, j), A(i, m));
    for (Integer i = first; i <= n; ++i) std::swap(A(j, i), A(m, i));
}

}  // namespace zor::linalg

extern "C" ZOR_API void f01atc(Integer n, Integer radix, double a[], Integer tda, Integer *low,
                               Integer *high, double scale[]) {
    // radix squared in 64 bits: a large radix must not overflow the product.
    const double b2 = static_cast<double>(static_cast<std::int64_t>(radix) * radix);
    Integer k = 1;
    Integer l = n;

    const auto A = zor::Matrix<double>::from_one(a, tda);
    // Rows with no off-diagonal element in columns 1..l go to the bottom,
    // the highest-numbered first.
    while (l >= 1) {
        Integer found = 0;
        for (Integer j = l; j >= 1; --j) {
            double r = 0.0;
            for (Integer i = 1; i <= l; ++i)
                if (i != j) r += std::fabs(A(j, i));
            if (r == 0.0) {
                found = j;
                break;
            }
        }
        if (found == 0) break;
        zor::linalg::balance_exchange(l, a, tda, scale, l, 1, n, found);
        --l;
    }

    // Columns with no off-diagonal element in rows k..l go to the left, the
    // lowest-numbered first.
    while (k <= l) {
        Integer found = 0;
        for (Integer j = k; j <= l; ++j) {
            double c = 0.0;
            for (Integer i = k; i <= l; ++i)
                if (i != j) c += std::fabs(A(i, j));
            if (c == 0.0) {
                found = j;
                break;
            }
        }
        if (found == 0) break;
        zor::linalg::balance_exchange(k, a, tda, scale, l, k, n, found);
        ++k;
    }

    *low = k;
    *high = l;
    for (Integer i = k; i <= l; ++i) scale[i - 1] = 1.0;

    // Scaling sweeps by powers of the radix. A radix below 2 cannot change
    // any norm, and its loops would never end: no sweep is made then.
    if (radix < 2) return;
    const double rdx = static_cast<double>(radix);
    bool changed = true;
    while (changed) {
        changed = false;
        for (Integer i = k; i <= l; ++i) {
            double c = 0.0;
            double r = 0.0;
            for (Integer j = k; j <= l; ++j) {
                if (j == i) continue;
                c += std::fabs(A(j, i));
                r += std::fabs(A(i, j));
            }
            // An infinite or NaN sum (or one that overflowed) admits no
            // factor, and the loops below would not end on it: the index
            // keeps its factor.
            if (!std::isfinite(c) || !std::isfinite(r)) continue;
            double g = r / rdx;
            double f = 1.0;
            const double s = c + r;
            while (c < g) {
                f = rdx * f;
                c = c * b2;
            }
            // c can overflow above when r is near the top of the range;
            // then radix * r overflows too and the loop below would not end.
            if (!std::isfinite(c)) continue;
            g = rdx * r;
            while (c >= g) {
                f = f / rdx;
                c = c / b2;
            }
            if ((c + r) / f < 0.95 * s) {
                g = 1.0 / f;
                scale[i - 1] = scale[i - 1] * f;
                changed = true;
                for (Integer j = k; j <= n; ++j) A(i, j) *= g;
                for (Integer j = 1; j <= l; ++j) A(j, i) *= f;
            }
        }
    }
}

extern "C" ZOR_API void f01akc(Integer n, Integer low, Integer high, double a[], Integer tda,
                               Integer pivot[]) {
    const Integer k = low;
    const Integer l = high;
    if (k + 1 > l) return;
    const auto A = zor::Matrix<double>::from_one(a, tda);
    for (Integer j = k + 1; j <= n; ++j) {
        if (j <= l) {
            // Pivot: the first of the largest magnitudes in column j-1.
            Integer m = j;
            double x = 0.0;
            for (Integer i = j; i <= l; ++i) {
                if (std::fabs(A(i, j - 1)) > std::fabs(x)) {
                    x = A(i, j - 1);
                    m = i;
                }
            }
            pivot[j - 1] = m;
            if (m != j) {
                for (Integer i = k; i <= n; ++i) std::swap(A(m, i), A(j, i));
                for (Integer i = 1; i <= l; ++i) std::swap(A(i, m), A(i, j));
            }
            if (x != 0.0 && j < l) {
                for (Integer i = j + 1; i <= l; ++i) A(i, j - 1) /= x;
                f06pac(Zor_NoTrans, l, l - j, 1.0, A.ptr(1, j + 1), tda,
                       A.ptr(j + 1, j - 1), tda, 1.0, A.ptr(1, j), tda);
            }
        }
        f06pjc(Zor_Lower, Zor_NoTrans, Zor_UnitDiag, j - k, A.ptr(k + 1, k), tda,
               A.ptr(k + 1, j), tda);
        if (j < l) {
            f06pac(Zor_NoTrans, l - j, j - k, -1.0, A.ptr(j + 1, k), tda,
                   A.ptr(k + 1, j), tda, 1.0, A.ptr(j + 1, j), tda);
        }
    }
}

extern "C" ZOR_API void f01apc(Integer n, Integer low, Integer high, const Integer pivot[],
                               const double a[], Integer tda, double v[], Integer tdv) {
    const Integer k = low;
    const Integer l = high;
    const auto V = zor::Matrix<double>::from_one(v, tdv);
    const auto A = zor::Matrix<const double>::from_one(a, tda);
    for (Integer i = 1; i <= n; ++i)
        for (Integer j = 1; j <= n; ++j) V(i, j) = (i == j) ? 1.0 : 0.0;
    for (Integer i = l; i >= k + 1; --i) {
        for (Integer j = k + 1; j <= i - 1; ++j) V(i, j) = A(i, j - 1);
        const Integer p = pivot[i - 1];
        if (p != i)
            for (Integer j = k + 1; j <= l; ++j) std::swap(V(i, j), V(p, j));
    }
}

extern "C" ZOR_API void f01auc(Integer n, Integer low, Integer high, Integer m,
                               const double scale[], double z[], Integer tdz) {
    if (m <= 0) return;
    const Integer k = low;
    const Integer l = high;
    const auto Z = zor::Matrix<double>::from_one(z, tdz);
    for (Integer i = k; i <= l; ++i) {
        const double s = scale[i - 1];
        for (Integer j = 1; j <= m; ++j) Z(i, j) *= s;
    }
    auto undo = [&](Integer i) {
        const Integer p = static_cast<Integer>(scale[i - 1]);
        if (p != i)
            for (Integer j = 1; j <= m; ++j) std::swap(Z(i, j), Z(p, j));
    };
    for (Integer i = k - 1; i >= 1; --i) undo(i);
    for (Integer i = l + 1; i <= n; ++i) undo(i);
}
