// Pieces every dense factorisation of this folder shares: workspace counts,
// the argument checks of the solves, the reciprocal row norm and the scaled
// determinant d1 * 2^id.
//
// The determinant of an LU or Cholesky factorisation is the running product
// of its pivots. It is held as a mantissa d1 and an exponent id, a multiple
// of 4, and d1 is brought back into [1/16, 1) by powers of 16 after every
// pivot, so the product neither overflows nor underflows however large the
// matrix. Multiplying by 16 or 1/16 is exact, so the normalisation never
// changes the value d1 * 2^id.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstddef>

#include "frame/alloc.h"
#include "frame/matrix.h"
#include "frame/report.h"
#include "zorvane/f06.h"
#include "zorvane/types.h"

namespace zor::linalg {

// The element count of a workspace for order n; 0 for a size the routine
// will reject, so no absurd request reaches the allocator.
inline std::size_t count(Integer n) noexcept { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// The argument checks the solves share, in their order: n >= 1, tda >= n,
// nrhs >= 1, tdb >= nrhs. Reports the first failure under name; true when
// every check passes.
inline bool check_system(ZorError *fail, const char *name, Integer n, Integer tda, Integer nrhs,
                         Integer tdb) noexcept {
    if (n < 1) {
        report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        return false;
    }
    if (tda < n) {
        report(fail, name, ZE_2_INT_ARG_LT, "tda", tda, "n", n, "tda", "n");
        return false;
    }
    if (nrhs < 1) {
        report(fail, name, ZE_INT_ARG_LT, "nrhs", "1", "nrhs", nrhs);
        return false;
    }
    if (tdb < nrhs) {
        report(fail, name, ZE_2_INT_ARG_LT, "tdb", tdb, "nrhs", nrhs, "tdb", "nrhs");
        return false;
    }
    return true;
}

// The same for a solve whose solution has an array of its own: then also
// tdx >= nrhs.
inline bool check_system(ZorError *fail, const char *name, Integer n, Integer tda, Integer nrhs,
                         Integer tdb, Integer tdx) noexcept {
    if (!check_system(fail, name, n, tda, nrhs, tdb)) return false;
    if (tdx < nrhs) {
        report(fail, name, ZE_2_INT_ARG_LT, "tdx", tdx, "nrhs", nrhs, "tdx", "nrhs");
        return false;
    }
    return true;
}

// Brings d1 into [1/16, 1), moving id by 4 per factor of 16. A d1 that is
// not finite (an infinity in the matrix, or an overflow during elimination)
// or exactly zero (an underflowed product) cannot be brought into range and
// is left as it is, with id as far as it got.
inline void normalise_det(double &d1, Integer &id) noexcept {
    if (!std::isfinite(d1)) return;
    while (std::fabs(d1) >= 1.0) {
        d1 *= 0.0625;
        id += 4;
    }
    while (d1 != 0.0 && std::fabs(d1) < 0.0625) {
        d1 *= 16.0;
        id -= 4;
    }
}

// The complex form: the part of d1 of larger magnitude (the imaginary part
// on a tie) is brought into [1/16, 1) and the other part scaled with it. A
// larger part that is not finite or is zero is left as it is.
inline void normalise_det(Complex &d1, Integer &id) noexcept {
    double m = std::fabs(d1.re) <= std::fabs(d1.im) ? d1.im : d1.re;
    if (!std::isfinite(m)) return;
    while (std::fabs(m) >= 1.0) {
        m *= 0.0625;
        d1.re *= 0.0625;
        d1.im *= 0.0625;
        id += 4;
    }
    while (m != 0.0 && std::fabs(m) < 0.0625) {
        m *= 16.0;
        d1.re *= 16.0;
        d1.im *= 16.0;
        id -= 4;
    }
}

// The reciprocal Euclidean norm of a row of n elements (stride inc) whose
// plain sum of squares, summed by the caller, is plain_sum. The plain sum is
// used whenever it is a finite normal number, so rows in the normal range
// keep every bit. Where the squares overflow it (entries above about 1e154)
// or underflow it to zero or a subnormal value (every entry below about
// 1e-154), the reciprocal is formed from the scaled sum of squares as
// (1/scale)/sqrt(sumsq), which never forms a square of an entry. Returns 0
// only for a row of zeros. A row whose norm lies below 1/DBL_MAX (about
// 5.6e-309, entries deep in the subnormal range) has no finite reciprocal
// and gets +Inf.
inline double reciprocal_row_norm(Integer n, const double *row, Integer inc,
                                  double plain_sum) noexcept {
    if (!(plain_sum < DBL_MIN) && plain_sum != HUGE_VAL) return 1.0 / std::sqrt(plain_sum);
    double scale = 0.0, sumsq = 1.0;
    f06fjc(n, row, inc, &scale, &sumsq);
    if (scale == 0.0) return 0.0;
    return (1.0 / scale) / std::sqrt(sumsq);
}

// The size and power-of-two scaling of a real or complex element, for the
// rescaled solve below.
inline double magnitude(double v) noexcept { return std::fabs(v); }
inline double magnitude(const Complex &v) noexcept {
    return std::fmax(std::fabs(v.re), std::fabs(v.im));
}
inline double scaled(double v, int e) noexcept { return std::ldexp(v, e); }
inline Complex scaled(const Complex &v, int e) noexcept {
    return Complex{std::ldexp(v.re, e), std::ldexp(v.im, e)};
}

// A solve with finite factors of a finite right-hand side may overflow on
// the way (the forward substitution adds b_i and l_ij y_j, each near the
// top of the range) although the solution is representable. The column x
// (n elements at stride incx) has just been solved from b (stride incb) by
// solve(), which solves x in place; when x is not finite but b is, x is
// solved again from b 2^-e, e the exponent of max |b_i|, and scaled back by
// 2^e. Powers of two are exact away from the subnormal range (elements of
// b more than 2^1022 below the largest may lose low bits there, far below
// the largest's last bit), and a column that was finite is never touched. Returns false when x is still not finite (the
// solution itself overflows, or the factors hold NaN or Inf); a b that is
// not finite is left to give what it gives and returns true.
template <class T, class Solve>
bool rescue_overflowed_solve(Integer n, const T *b, std::ptrdiff_t incb, T *x, std::ptrdiff_t incx,
                             Solve &&solve) {
    bool finite = true;
    for (Integer i = 0; i < n; ++i) finite = finite && magnitude(x[i * incx]) <= DBL_MAX;
    if (finite) return true;
    double big = 0.0;
    for (Integer i = 0; i < n; ++i) {
        const double m = magnitude(b[i * incb]);
        if (!(m <= DBL_MAX)) return true;
        if (m > big) big = m;
    }
    if (big == 0.0) return false;
    const int e = std::ilogb(big);
    for (Integer i = 0; i < n; ++i) x[i * incx] = scaled(b[i * incb], -e);
    solve();
    finite = true;
    for (Integer i = 0; i < n; ++i) {
        x[i * incx] = scaled(x[i * incx], e);
        finite = finite && magnitude(x[i * incx]) <= DBL_MAX;
    }
    return finite;
}

// Solves the nrhs columns of b (n rows, trailing dimension tdb, already in
// the order of the factorisation's interchanges) one at a time in place,
// solve(column) solving the column that starts at column with stride tdb.
// Each column is kept while it is solved, so that a solve overflowing on
// the way is made again from it scaled by a power of two (above). This
// takes one scratch request of n elements; without it the columns are
// solved once, as they are, and nothing is reported.
template <class T, class SolveColumn>
void solve_columns_rescued(Integer n, Integer nrhs, T *b, Integer tdb, SolveColumn &&solve) {
    const Matrix<T> B(b, tdb);
    Scratch<T> kept(count(n));
    for (Integer j = 0; j < nrhs; ++j) {
        const auto solve_j = [&] { solve(b + j); };
        if (!kept.ok()) {
            solve_j();
            continue;
        }
        for (Integer i = 0; i < n; ++i) kept[i] = B(i, j);
        solve_j();
        rescue_overflowed_solve(n, kept.data(), 1, b + j, tdb, solve_j);
    }
}

}  // namespace zor::linalg
