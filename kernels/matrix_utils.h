// Internal pieces of the real and complex matrix utilities that other
// kernels and chapters build on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zorvane/types.h"

namespace zor {

// True when the m rows of width n at a (row stride tda) and those at b
// (row stride tdb) share no byte, and neither matrix overlaps itself.
template <class T>
bool separate(const T *a, Integer tda, const T *b, Integer tdb, std::ptrdiff_t m,
              std::ptrdiff_t n) noexcept {
    if (tda < n || tdb < n) return false;
    const auto pa = reinterpret_cast<std::uintptr_t>(a);
    const auto pb = reinterpret_cast<std::uintptr_t>(b);
    const auto ea = pa + static_cast<std::uintptr_t>((m - 1) * tda + n) * sizeof(T);
    const auto eb = pb + static_cast<std::uintptr_t>((m - 1) * tdb + n) * sizeof(T);
    return ea <= pb || eb <= pa;
}

// The interchanges of f06qkc on a matrix of elements of type T (double or
// Complex); number(j) is the 1-based row (left side) or column (right side)
// that row or column j is exchanged with. With P = I(1)I(2)...I(n):
// b := P*b or P'*b (left, across k columns) or b*P or b*P' (right, across
// k rows). Does nothing for n < 1, k < 1 or a side or trans outside 0, 1.
template <class T, class Number>
void interchange(Integer side, Integer trans, Integer n, Number number, Integer k, T b[],
                 Integer tdb) {
    if (n < 1 || k < 1) return;
    if (side != Zor_LeftSide && side != Zor_RightSide) return;
    if (trans != Zor_NoTrans && trans != Zor_Trans) return;
    const std::ptrdiff_t td = tdb;
    // Left with NoTrans and right with Trans take the interchanges from n
    // down to 1, the other two from 1 up to n.
    const bool down = (side == Zor_LeftSide) == (trans == Zor_NoTrans);
    if (side == Zor_LeftSide) {
        for (Integer t = 0; t < n; ++t) {
            const Integer j = down ? n - t : t + 1;
            const Integer p = number(j);
            if (p == j) continue;
            T *x = b + (j - 1) * td;
            T *y = b + (p - 1) * td;
            for (Integer col = 0; col < k; ++col) {
                const T v = x[col];
                x[col] = y[col];
                y[col] = v;
            }
        }
        return;
    }
    // Column interchanges act on each row on its own; taking the rows one at
    // a time keeps the accesses within a row.
    for (Integer i = 1; i <= k; ++i) {
        T *row = b + (i - 1) * td;
        for (Integer t = 0; t < n; ++t) {
            const Integer j = down ? n - t : t + 1;
            const Integer p = number(j);
            if (p == j) continue;
            const T v = row[j - 1];
            row[j - 1] = row[p - 1];
            row[p - 1] = v;
        }
    }
}

// The interchanges of f06qkc with the row or column numbers given as
// Integers.
void permute_matrix_by_index(Integer side, Integer trans, Integer n, const Integer perm[],
                             Integer k, double b[], Integer tdb) noexcept;

// f06qkc on a complex matrix: the numbers in perm (doubles) are truncated
// toward zero, and each interchange exchanges both parts of the elements.
void permute_complex_matrix(Integer side, Integer trans, Integer n, const double perm[],
                            Integer k, Complex b[], Integer tdb) noexcept;

// The replacement rule of the largest-element and one-norm scans: a strictly
// larger value replaces the running one, and so does a NaN, which then stays,
// so that invalid data never yields a finite norm.
inline bool replaces_norm(double v, double value) noexcept { return v > value || v != v; }

}  // namespace zor
