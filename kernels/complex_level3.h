// Shared pieces of the complex matrix-matrix kernels: the constants every
// comparison is made against, the side option test, op() of an element and
// the beta step of a row. Their matrices are zor::Matrix<Complex> (and
// Matrix<const Complex>) of frame/matrix.h.
//
// Every complex operation of these kernels goes through zor::cx (the
// library's complex arithmetic, bit for bit what the a02 routines return);
// only whole Complex values are copied directly.
#pragma once

#include "frame/complex.h"
#include "frame/matrix.h"
#include "kernels/matrix_operands.h"

namespace zor {

// The kernels' zero, beside cx::kOne; comparisons with either are exact in
// both parts (cx::eq, cx::ne), so -0.0 counts as zero.
inline constexpr Complex kZero{0.0, 0.0};

// op(e) of a stored element: conj(e) for the conjugate transpose, else e.
inline Complex op(Complex e, bool conj) noexcept { return conj ? cx::conj(e) : e; }

// Row part [j0, j1) of row r: zeros (not read) when beta is zero, else
// beta*r, every element multiplied (beta one included).
inline void fill_or_scale(Complex *r, idx j0, idx j1, Complex beta) noexcept {
    if (cx::eq(beta, kZero)) {
        for (idx j = j0; j < j1; ++j) r[j] = kZero;
    } else {
        for (idx j = j0; j < j1; ++j) r[j] = cx::mul(beta, r[j]);
    }
}

}  // namespace zor
