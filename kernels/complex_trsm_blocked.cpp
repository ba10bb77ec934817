// The complex left-side triangular solve in column strips, bit for bit the
// defined loops.
//
// Row i of the solution takes, element by element,
//   x := B(i,j)*alpha (unless alpha is one),
//   x := x - op(A)(i,k)*X(k,j) for every k of the row's range in ascending
//        order, skipped where the stored element of A is zero,
//   x := x*(1/op(A)(i,i)) when the diagonal is not unit,
// the rows running from the far end when the range lies above the row. The
// chains of different columns never meet, so the solve can run one strip of
// columns at a time, through all the rows: the strip's rows, packed in real
// and imaginary parts, stay in the caches while each row reads the rows of
// its range, where the plain loops stream whole rows of B from memory for
// every row. Every chain keeps its terms, its skips and its order.
#include "kernels/complex_trsm_blocked.h"

#include <algorithm>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "kernels/complex_solve_tiles.h"

namespace zor {

bool ztrsm_left_strips(bool upper, bool notrans, bool conj, bool nonunit, idx m, idx n,
                       Complex alpha, const Complex *a, idx tda, Complex *b, idx tdb) noexcept {
    const ComplexSolveTiles &tiles = kComplexSolveTiles.in_use();
    const idx sw = tiles.sw;
    // Short ranges or narrow strips gain nothing over the row loops.
    if (m < 8 || n < sw) return false;
    const bool above = upper == notrans;  // the range of row i is i+1 .. m-1
    const idx stride = 2 * sw;
    Scratch<double> strip(static_cast<std::size_t>(m * stride));
    // Transposed: column i of A, op applied, copied into one contiguous run
    // per row (row i's range at off(i)); untransposed rows are read in place.
    const idx packed_len = notrans ? 0 : m * (m - 1) / 2;
    Scratch<Complex> packed(static_cast<std::size_t>(packed_len));
    Scratch<Complex> recip(static_cast<std::size_t>(nonunit ? m : 0));
    if (!strip.ok() || !packed.ok() || !recip.ok()) return false;
    auto range = [&](idx i, idx &k0, idx &k1) {
        k0 = above ? i + 1 : 0;
        k1 = above ? m : i;
    };
    auto offset = [&](idx i) { return above ? i * (m - 1) - i * (i - 1) / 2 : i * (i - 1) / 2; };
    auto op = [&](Complex e) { return conj ? cx::conj(e) : e; };
    if (!notrans)
        for (idx i = 0; i < m; ++i) {
            idx k0, k1;
            range(i, k0, k1);
            Complex *dst = packed.data() + offset(i);
            for (idx k = k0; k < k1; ++k) dst[k - k0] = op(a[k * tda + i]);
        }
    if (nonunit)
        for (idx i = 0; i < m; ++i) recip[i] = cx::div(cx::kOne, op(a[i * tda + i]));
    const bool scale = cx::ne(alpha, cx::kOne) != 0;
    double *const s = strip.data();
    for (idx j0 = 0; j0 < n; j0 += sw) {
        const idx w = std::min(sw, n - j0);
        for (idx step = 0; step < m; ++step) {
            const idx i = above ? m - 1 - step : step;
            double *x = s + i * stride;
            Complex *bi = b + i * tdb + j0;
            for (idx jj = 0; jj < w; ++jj) {
                const Complex v = scale ? cx::mul(bi[jj], alpha) : bi[jj];
                x[jj] = v.re;
                x[sw + jj] = v.im;
            }
            for (idx jj = w; jj < sw; ++jj) x[jj] = x[sw + jj] = 0.0;
            idx k0, k1;
            range(i, k0, k1);
            const Complex *t = notrans ? a + i * tda + k0 : packed.data() + offset(i);
            tiles.strip_row(x, s + k0 * stride, stride, t, k1 - k0);
            if (nonunit) {
                const Complex r = recip[i];
                for (idx jj = 0; jj < w; ++jj) {
                    const Complex v = cx::mul(Complex{x[jj], x[sw + jj]}, r);
                    x[jj] = v.re;
                    x[sw + jj] = v.im;
                }
            }
            for (idx jj = 0; jj < w; ++jj) bi[jj] = Complex{x[jj], x[sw + jj]};
        }
    }
    return true;
}

}  // namespace zor
