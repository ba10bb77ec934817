// Matrix layout utilities: the in-place change from column order to row
// order (f01crc), and the gathers, scatters and block copies between
// row-major matrices and contiguous vectors (f01brg ... f01brj).
//
// f01crc moves each element once by following the cycles of the position
// permutation. The element that ends at position p of an m by n matrix
// comes from src(p) = (p mod n) m + floor(p/n); with k = m n - 1 this is
// p m mod k for 0 < p < k, and src(k - p) = k - src(p), so each cycle is
// walked together with its companion through k - p, two elements in hand.
// A flag per position marks what has moved; the count of fixed points
// (gcd(m - 1, n - 1) + 1) tells when everything has. Positions and sizes
// are 64-bit throughout.
#include <cstddef>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/f01.h"

namespace {

using idx = std::int64_t;

// Column c (from 0) of rows 0 .. rows-1 of a row-major matrix.
template <class T>
void gather(const T *a, Integer col, Integer nrow, Integer tda, T *v, Integer count) {
    if (nrow < 1 || count < 1) return;  // nrow divides count: nothing to move without rows
    const Integer q = count / nrow, r = count % nrow;
    const idx first = static_cast<idx>(col) - 1;
    const zor::Matrix<const T> A(a, tda);
    const zor::Matrix<T> V(v, nrow);  // column c of a becomes row c of V
    for (Integer c = 0; c < q; ++c)
        for (Integer i = 0; i < nrow; ++i) V(c, i) = A(i, first + c);
    for (Integer i = 0; i < r; ++i) V(q, i) = A(i, first + q);
}

template <class T>
void scatter(T *a, Integer col, Integer nrow, Integer tda, const T *v, Integer count) {
    if (nrow < 1 || count < 1) return;
    const Integer q = count / nrow, r = count % nrow;
    const idx first = static_cast<idx>(col) - 1;
    const zor::Matrix<T> A(a, tda);
    const zor::Matrix<const T> V(v, nrow);  // row c of V goes to column c of a
    for (Integer c = 0; c < q; ++c)
        for (Integer i = 0; i < nrow; ++i) A(i, first + c) = V(c, i);
    for (Integer i = 0; i < r; ++i) A(i, first + q) = V(q, i);
}

}  // namespace

extern "C" ZOR_API void f01brg(const double a[], Integer col, Integer nrow, Integer tda,
                               double v[], Integer count) {
    gather(a, col, nrow, tda, v, count);
}

extern "C" ZOR_API void f01brh(double a[], Integer col, Integer nrow, Integer tda,
                               const double v[], Integer count) {
    scatter(a, col, nrow, tda, v, count);
}

extern "C" ZOR_API void f01brk(const Integer a[], Integer col, Integer nrow, Integer tda,
                               Integer v[], Integer count) {
    gather(a, col, nrow, tda, v, count);
}

extern "C" ZOR_API void f01brl(Integer a[], Integer col, Integer nrow, Integer tda,
                               const Integer v[], Integer count) {
    scatter(a, col, nrow, tda, v, count);
}

extern "C" ZOR_API void f01bri(const double v[], double a[], Integer nrow, Integer ncol,
                               Integer order, Integer tda) {
    (void)order;  // the callers' matrix order; the copy needs only nrow and ncol
    const zor::Matrix<double> A(a, tda);
    const zor::Matrix<const double> V(v, ncol);
    for (Integer i = 0; i < nrow; ++i)
        for (Integer j = 0; j < ncol; ++j) A(i, j) = V(i, j);
}

extern "C" ZOR_API void f01brj(double v[], const double a[], Integer nrow, Integer ncol,
                               Integer order, Integer tda) {
    (void)order;
    const zor::Matrix<const double> A(a, tda);
    const zor::Matrix<double> V(v, ncol);
    for (Integer i = 0; i < nrow; ++i)
        for (Integer j = 0; j < ncol; ++j) V(i, j) = A(i, j);
}

extern "C" ZOR_API void f01crc(double a[], Integer m, Integer n, ZorError *fail) {
    static const char *const name = "f01crc";
    zor::clear_code(fail);
    if (m < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "m", "1", "m", m);
        return;
    }
    if (n < 1) {
        zor::report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    const idx mn = static_cast<idx>(m) * n;
    zor::Buffer<Integer> moved(static_cast<std::size_t>(mn));
    if (!moved.ok()) {
        zor::report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    for (idx p = 0; p < mn; ++p) moved[p] = 0;
    if (m < 2 || n < 2) return;  // the two layouts coincide
    if (m == n) {
        for (idx i = 0; i + 1 < n; ++i)
            for (idx j = i + 1; j < n; ++j) {
                const double t = a[j * n + i];
                a[j * n + i] = a[i * n + j];
                a[i * n + j] = t;
            }
        return;
    }

    const idx k = mn - 1;
    idx count = 2;  // positions 0 and k
    if (m >= 3 && n >= 3) {
        idx x = m - 1, y = n - 1;
        while (y != 0) {
            const idx r = x % y;
            x = y;
            y = r;
        }
        count = x + 1;  // the positions the permutation leaves in place
    }
    auto src = [&](idx p) { return (p % n) * m + p / n; };

    idx i = 1, im = m;
    for (;;) {
        // One cycle with its companion.
        const double b = a[i], c = a[k - i];
        idx i1 = i, i1c = k - i;
        for (;;) {
            const idx i2 = src(i1), i2c = k - i2;
            moved[i1] = 2;
            moved[i1c] = 2;
            count += 2;
            if (i2 == i) {
                a[i1] = b;
                a[i1c] = c;
                break;
            }
            if (i2 == k - i) {  // the cycle runs into its companion
                a[i1] = c;
                a[i1c] = b;
                break;
            }
            a[i1] = a[i2];
            a[i1c] = a[i2c];
            i1 = i2;
            i1c = i2c;
        }
        if (count >= mn) return;
        // The next start: a position neither fixed nor moved.
        for (;;) {
            const idx limit = k - i;
            ++i;
            if (i > limit) {
                // Every cycle meets the first half, so this means the count
                // of fixed points was wrong: not a success.
                if (fail != nullptr) fail->errnum = static_cast<Integer>(-i);
                zor::report(fail, name, ZE_INTERNAL_ERROR);
                return;
            }
            im += m;
            if (im > k) im -= k;
            if (im != i && moved[i] == 0) break;
        }
    }
}
