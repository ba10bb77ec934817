// The complex left-side triangular solve and product in column strips, bit
// for bit the defined loops.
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
//
// The product forms row i from the rows of B as they were:
//   x := B(i,j)*d with d = alpha*op(A)(i,i), or alpha for a unit diagonal
//        (unless d is one),
//   x := x + (op(A)(i,k)*alpha)*B(k,j) for every k of the range in ascending
//        order, skipped where the stored element of A is zero.
// A strip of B is packed whole before any of its rows is written, so every
// row reads the original values, as the plain loops' row order ensures.
#include "kernels/complex_trsm_blocked.h"

#include <algorithm>
#include <cstdint>

#include "frame/alloc.h"
#include "frame/complex.h"
#include "kernels/complex_solve_tiles.h"

namespace zor {
namespace {

// Most terms of op(A) copied out of A (the transposed solve's rows, the
// product's multipliers): 4M, 64 MiB of complex values, about 0.6 times A
// itself at the largest order that fits (m near 2900); a larger triangle
// stays with the plain loops rather than take a second copy of that size.
constexpr idx kMaxCopiedTerms = idx{1} << 22;

}  // namespace

bool ztrsm_left_strips(bool upper, bool notrans, bool conj, bool nonunit, idx m, idx n,
                       Complex alpha, const Complex *a, idx tda, Complex *b, idx tdb) noexcept {
    const ComplexSolveTiles &tiles = kComplexSolveTiles.in_use();
    const idx sw = tiles.sw;
    // Short ranges or narrow strips gain nothing over the row loops.
    if (m < 8 || n < sw) return false;
    if (!notrans && m * (m - 1) / 2 > kMaxCopiedTerms) return false;
    const bool above = upper == notrans;  // the range of row i is i+1 .. m-1
    const idx stride = 2 * sw;
    Scratch<double> strip(static_cast<std::size_t>(m * stride));
    // Transposed: column i of A, op applied, copied into one contiguous run
    // per row (row i's range at off(i)); untransposed rows are read in place.
    const idx packed_len = notrans ? 0 : m * (m - 1) / 2;
    Scratch<Complex> packed(static_cast<std::size_t>(packed_len));
    Scratch<Complex> recip(static_cast<std::size_t>(nonunit ? m : 0));
    Scratch<bool> skips(static_cast<std::size_t>(m));
    if (!strip.ok() || !packed.ok() || !recip.ok() || !skips.ok()) return false;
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
    // Rows whose range holds a zero multiplier run the steps that test each.
    const Complex zero{0.0, 0.0};
    for (idx i = 0; i < m; ++i) {
        idx k0, k1;
        range(i, k0, k1);
        bool z = false;
        for (idx k = k0; k < k1 && !z; ++k) z = cx::eq(notrans ? a[i * tda + k] : a[k * tda + i], zero);
        skips[i] = z;
    }
    const bool scale = cx::ne(alpha, cx::kOne) != 0;
    double *const s = strip.data();
    // Multipliers of row i from the start of its range.
    auto terms_of = [&](idx i) {
        idx k0, k1;
        range(i, k0, k1);
        return notrans ? a + i * tda + k0 : packed.data() + offset(i);
    };
    // Rows are grouped by tiles only when they run from the top: rows
    // i0 .. i0+R-1 then begin with the same terms, those of rows 0 .. i0-1.
    const idx tile_rows = above ? 1 : tiles.rows_per_tile;
    for (idx j0 = 0; j0 < n; j0 += sw) {
        const idx w = std::min(sw, n - j0);
        for (idx step = 0; step < m; step += tile_rows) {
            const idx rb = std::min(tile_rows, m - step);
            const bool tiled = rb == tiles.rows_per_tile && rb > 1 && step > 0;
            for (idx r = 0; r < rb; ++r) {
                const idx i = above ? m - 1 - step - r : step + r;
                double *x = s + i * stride;
                const Complex *bi = b + i * tdb + j0;
                for (idx jj = 0; jj < w; ++jj) {
                    const Complex v = scale ? cx::mul(bi[jj], alpha) : bi[jj];
                    x[jj] = v.re;
                    x[sw + jj] = v.im;
                }
                for (idx jj = w; jj < sw; ++jj) x[jj] = x[sw + jj] = 0.0;
            }
            idx done = 0;  // terms taken by the tile
            if (tiled) {
                const Complex *t[kStripTileMaxRows];
                bool z = false;
                for (idx r = 0; r < rb; ++r) {
                    t[r] = terms_of(step + r);
                    z = z || skips[step + r];
                }
                tiles.strip_tile(s + step * stride, stride, s, stride, t, step, z);
                done = step;
            }
            for (idx r = 0; r < rb; ++r) {
                const idx i = above ? m - 1 - step - r : step + r;
                double *x = s + i * stride;
                idx k0, k1;
                range(i, k0, k1);
                tiles.strip_row(x, s + (k0 + done) * stride, stride, terms_of(i) + done,
                                k1 - k0 - done, skips[i]);
                if (nonunit) {
                    const Complex rc = recip[i];
                    for (idx jj = 0; jj < w; ++jj) {
                        const Complex v = cx::mul(Complex{x[jj], x[sw + jj]}, rc);
                        x[jj] = v.re;
                        x[sw + jj] = v.im;
                    }
                }
                Complex *bi = b + i * tdb + j0;
                for (idx jj = 0; jj < w; ++jj) bi[jj] = Complex{x[jj], x[sw + jj]};
            }
        }
    }
    return true;
}

bool ztrmm_left_strips(bool upper, bool notrans, bool conj, bool nonunit, idx m, idx n,
                       Complex alpha, const Complex *a, idx tda, Complex *b, idx tdb) noexcept {
    const ComplexSolveTiles &tiles = kComplexSolveTiles.in_use();
    const idx sw = tiles.sw;
    const idx terms = m * (m - 1) / 2;
    if (m < 8 || n < sw || terms > kMaxCopiedTerms) return false;
    const bool above = upper == notrans;  // the range of row i is i+1 .. m-1
    const idx stride = 2 * sw;
    Scratch<double> strip(static_cast<std::size_t>(m * stride));
    Scratch<double> acc(static_cast<std::size_t>(stride));
    // Per row, the terms taken: their multipliers op(e)*alpha and rows k.
    Scratch<Complex> mult(static_cast<std::size_t>(terms));
    Scratch<std::uint32_t> rows(static_cast<std::size_t>(terms));
    Scratch<idx> first(static_cast<std::size_t>(m + 1));
    Scratch<Complex> diag(static_cast<std::size_t>(m));
    if (!strip.ok() || !acc.ok() || !mult.ok() || !rows.ok() || !first.ok() || !diag.ok())
        return false;
    auto op = [&](Complex e) { return conj ? cx::conj(e) : e; };
    const Complex zero{0.0, 0.0};
    idx pos = 0;
    for (idx i = 0; i < m; ++i) {
        first[i] = pos;
        const idx k0 = above ? i + 1 : 0, k1 = above ? m : i;
        for (idx k = k0; k < k1; ++k) {
            const Complex e = notrans ? a[i * tda + k] : a[k * tda + i];
            if (cx::eq(e, zero)) continue;
            mult[pos] = cx::mul(op(e), alpha);
            rows[pos] = static_cast<std::uint32_t>(k);
            ++pos;
        }
        diag[i] = nonunit ? cx::mul(alpha, op(a[i * tda + i])) : alpha;
    }
    first[m] = pos;
    double *const s = strip.data();
    double *const x = acc.data();
    for (idx j0 = 0; j0 < n; j0 += sw) {
        const idx w = std::min(sw, n - j0);
        for (idx i = 0; i < m; ++i) {
            double *si = s + i * stride;
            const Complex *bi = b + i * tdb + j0;
            for (idx jj = 0; jj < w; ++jj) {
                si[jj] = bi[jj].re;
                si[sw + jj] = bi[jj].im;
            }
            for (idx jj = w; jj < sw; ++jj) si[jj] = si[sw + jj] = 0.0;
        }
        for (idx i = 0; i < m; ++i) {
            const double *si = s + i * stride;
            const Complex d = diag[i];
            const bool scale = cx::ne(d, cx::kOne) != 0;
            for (idx jj = 0; jj < w; ++jj) {
                const Complex v{si[jj], si[sw + jj]};
                const Complex u = scale ? cx::mul(v, d) : v;
                x[jj] = u.re;
                x[sw + jj] = u.im;
            }
            for (idx jj = w; jj < sw; ++jj) x[jj] = x[sw + jj] = 0.0;
            tiles.strip_row_add(x, s, stride, mult.data() + first[i], rows.data() + first[i],
                                first[i + 1] - first[i]);
            Complex *bi = b + i * tdb + j0;
            for (idx jj = 0; jj < w; ++jj) bi[jj] = Complex{x[jj], x[sw + jj]};
        }
    }
    return true;
}

}  // namespace zor
