// The operands of the matrix kernels, real and complex: vector views under
// the start rule, the option tests, and the positions of a(i,j) in the
// full, band and packed storage forms.
//
// Every position is formed in 64 bits: i*tda + j, k*incx and the packed
// offsets i*(2n-i-1)/2 + j overflow 32 bits well inside usable sizes.
#pragma once

#include <cstddef>

#include "kernels/start_rule.h"
#include "zorvane/types.h"

namespace zor {

using idx = std::ptrdiff_t;

// Logical element k of a vector with a non-unit increment: base points at
// logical element 0, so a negative increment walks backwards from there.
template <class T>
struct StridedVec {
    T *base;
    idx inc;
    T &operator[](idx k) const { return base[k * inc]; }
};

// The same for increment 1, indexing the array directly.
template <class T>
struct UnitVec {
    T *base;
    T &operator[](idx k) const { return base[k]; }
};

// Logical element 0 of a vector of len elements with increment inc under
// the start rule (start_offset, kernels/start_rule.h); x itself for an empty
// vector. The early return for an increment of 0 or more gives what
// start_offset would; written out, the kernels that take these views keep
// the instruction order they were measured with, down to the sign a NaN
// takes where two NaNs meet.
template <class T>
T *vector_origin(T *x, Integer len, Integer inc) noexcept {
    if (inc >= 0 || len <= 0) return x;
    return x + start_offset(len, inc);
}

// Calls f with a view of one vector: a direct view for increment 1, a
// strided one otherwise. Both visit the same elements in the same order.
template <class T, class F>
void with_vector(T *x, Integer len, Integer inc, F &&f) {
    if (inc == 1) {
        f(UnitVec<T>{x});
    } else {
        f(StridedVec<T>{vector_origin(x, len, inc), static_cast<idx>(inc)});
    }
}

// The same for two vectors: direct views only when both increments are 1.
template <class T, class U, class F>
void with_vectors(T *x, Integer lenx, Integer incx, U *y, Integer leny, Integer incy, F &&f) {
    if (incx == 1 && incy == 1) {
        f(UnitVec<T>{x}, UnitVec<U>{y});
    } else {
        f(StridedVec<T>{vector_origin(x, lenx, incx), static_cast<idx>(incx)},
          StridedVec<U>{vector_origin(y, leny, incy), static_cast<idx>(incy)});
    }
}

inline bool bad_trans(Integer trans) noexcept {
    return trans != Zor_NoTrans && trans != Zor_Trans && trans != Zor_ConjTrans;
}
inline bool bad_uplo(Integer uplo) noexcept { return uplo != Zor_Upper && uplo != Zor_Lower; }
inline bool bad_diag(Integer diag) noexcept { return diag != Zor_UnitDiag && diag != Zor_NonUnitDiag; }
inline bool bad_side(Integer side) noexcept { return side != Zor_LeftSide && side != Zor_RightSide; }

// The smallest trailing dimension of a full matrix with n columns.
inline Integer min_trailing(Integer n) noexcept { return n > 1 ? n : 1; }

// Start of row i in a triangle packed row by row (a(i,j) at start + j).
inline idx packed_upper_row(idx n, idx i) noexcept { return i * (2 * n - i - 1) / 2; }
inline idx packed_lower_row(idx i) noexcept { return i * (i + 1) / 2; }

// The checks every triangular kernel starts with: the position of the first
// invalid option or order, or 0.
inline Integer triangular_option_error(Integer uplo, Integer trans, Integer diag,
                                       Integer n) noexcept {
    if (bad_uplo(uplo)) return 1;
    if (bad_trans(trans)) return 2;
    if (bad_diag(diag)) return 3;
    if (n < 0) return 4;
    return 0;
}

// Positions of a(i,j) in the row-wise storage forms.
struct FullPos {
    idx tda;
    idx operator()(idx i, idx j) const { return i * tda + j; }
};
struct BandUpperPos {  // diagonal at position 0 of its row
    idx tda;
    idx operator()(idx i, idx j) const { return i * tda + j - i; }
};
struct BandLowerPos {  // diagonal at position k of its row
    idx tda, k;
    idx operator()(idx i, idx j) const { return i * tda + k + j - i; }
};
struct PackedRowUpperPos {
    idx n;
    idx operator()(idx i, idx j) const { return packed_upper_row(n, i) + j; }
};
struct PackedRowLowerPos {
    idx operator()(idx i, idx j) const { return packed_lower_row(i) + j; }
};

}  // namespace zor
