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

#include "linalg/hessenberg.h"
#include "zorvane/f01.h"
#include "zorvane/f06.h"

namespace {

// Element (i, j), both numbered from 1.
inline double &el(double a[], Integer td, Integer i, Integer j) noexcept {
    return a[static_cast<std::ptrdiff_t>(i - 1) * td + (j - 1)];
}

inline double el(const double a[], Integer td, Integer i, Integer j) noexcept {
    return a[static_cast<std::ptrdiff_t>(i - 1) * td + (j - 1)];
}

}  // namespace

namespace zor {

void balance_exchange(Integer m, double a[], Integer tda, double scale[], Integer last,
                      Integer first, Integer n, Integer j) noexcept {
    scale[m - 1] = static_cast<double>(j);
    if (j == m) return;
    for (Integer i = 1; i <= last; ++i) std::swap(el(a, tda, i, j), el(a, tda, i, m));
    for (Integer i = first; i <= n; ++i) std::swap(el(a, tda, j, i), el(a, tda, m, i));
}

}  // namespace zor

extern "C" ZOR_API void f01atc(Integer n, Integer radix, double a[], Integer tda, Integer *low,
                               Integer *high, double scale[]) {
    // radix squared in 64 bits: a large radix must not overflow the product.
    const double b2 = static_cast<double>(static_cast<std::int64_t>(radix) * radix);
    Integer k = 1;
    Integer l = n;

    // Rows with no off-diagonal element in columns 1..l go to the bottom,
    // the highest-numbered first.
    while (l >= 1) {
        Integer found = 0;
        for (Integer j = l; j >= 1; --j) {
            double r = 0.0;
            for (Integer i = 1; i <= l; ++i)
                if (i != j) r += std::fabs(el(a, tda, j, i));
            if (r == 0.0) {
                found = j;
                break;
            }
        }
        if (found == 0) break;
        zor::balance_exchange(l, a, tda, scale, l, 1, n, found);
        --l;
    }

    // Columns with no off-diagonal element in rows k..l go to the left, the
    // lowest-numbered first.
    while (k <= l) {
        Integer found = 0;
        for (Integer j = k; j <= l; ++j) {
            double c = 0.0;
            for (Integer i = k; i <= l; ++i)
                if (i != j) c += std::fabs(el(a, tda, i, j));
            if (c == 0.0) {
                found = j;
                break;
            }
        }
        if (found == 0) break;
        zor::balance_exchange(k, a, tda, scale, l, k, n, found);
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
                c += std::fabs(el(a, tda, j, i));
                r += std::fabs(el(a, tda, i, j));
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
                for (Integer j = k; j <= n; ++j) el(a, tda, i, j) *= g;
                for (Integer j = 1; j <= l; ++j) el(a, tda, j, i) *= f;
            }
        }
    }
}

extern "C" ZOR_API void f01akc(Integer n, Integer low, Integer high, double a[], Integer tda,
                               Integer pivot[]) {
    const Integer k = low;
    const Integer l = high;
    if (k + 1 > l) return;
    for (Integer j = k + 1; j <= n; ++j) {
        if (j <= l) {
            // Pivot: the first of the largest magnitudes in column j-1.
            Integer m = j;
            double x = 0.0;
            for (Integer i = j; i <= l; ++i) {
                if (std::fabs(el(a, tda, i, j - 1)) > std::fabs(x)) {
                    x = el(a, tda, i, j - 1);
                    m = i;
                }
            }
            pivot[j - 1] = m;
            if (m != j) {
                for (Integer i = k; i <= n; ++i) std::swap(el(a, tda, m, i), el(a, tda, j, i));
                for (Integer i = 1; i <= l; ++i) std::swap(el(a, tda, i, m), el(a, tda, i, j));
            }
            if (x != 0.0 && j < l) {
                for (Integer i = j + 1; i <= l; ++i) el(a, tda, i, j - 1) /= x;
                f06pac(Zor_NoTrans, l, l - j, 1.0, &el(a, tda, 1, j + 1), tda,
                       &el(a, tda, j + 1, j - 1), tda, 1.0, &el(a, tda, 1, j), tda);
            }
        }
        f06pjc(Zor_Lower, Zor_NoTrans, Zor_UnitDiag, j - k, &el(a, tda, k + 1, k), tda,
               &el(a, tda, k + 1, j), tda);
        if (j < l) {
            f06pac(Zor_NoTrans, l - j, j - k, -1.0, &el(a, tda, j + 1, k), tda,
                   &el(a, tda, k + 1, j), tda, 1.0, &el(a, tda, j + 1, j), tda);
        }
    }
}

extern "C" ZOR_API void f01apc(Integer n, Integer low, Integer high, const Integer pivot[],
                               const double a[], Integer tda, double v[], Integer tdv) {
    const Integer k = low;
    const Integer l = high;
    for (Integer i = 1; i <= n; ++i)
        for (Integer j = 1; j <= n; ++j) el(v, tdv, i, j) = (i == j) ? 1.0 : 0.0;
    for (Integer i = l; i >= k + 1; --i) {
        for (Integer j = k + 1; j <= i - 1; ++j) el(v, tdv, i, j) = el(a, tda, i, j - 1);
        const Integer p = pivot[i - 1];
        if (p != i)
            for (Integer j = k + 1; j <= l; ++j) std::swap(el(v, tdv, i, j), el(v, tdv, p, j));
    }
}

extern "C" ZOR_API void f01auc(Integer n, Integer low, Integer high, Integer m,
                               const double scale[], double z[], Integer tdz) {
    if (m <= 0) return;
    const Integer k = low;
    const Integer l = high;
    for (Integer i = k; i <= l; ++i) {
        const double s = scale[i - 1];
        for (Integer j = 1; j <= m; ++j) el(z, tdz, i, j) *= s;
    }
    auto undo = [&](Integer i) {
        const Integer p = static_cast<Integer>(scale[i - 1]);
        if (p != i)
            for (Integer j = 1; j <= m; ++j) std::swap(el(z, tdz, i, j), el(z, tdz, p, j));
    };
    for (Integer i = k - 1; i >= 1; --i) undo(i);
    for (Integer i = l + 1; i <= n; ++i) undo(i);
}
