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

// w elements of a row of B into a strip row x, times d when scale; the
// columns past w hold zeros. A full strip goes through the level's loop.
void pack_row(const ComplexSolveTiles &tiles, double *x, const Complex *b, idx w, Complex d,
              bool scale) {
    const idx sw = tiles.sw;
    if (w == sw) return tiles.strip_pack(x, b, d, scale);
    for (idx jj = 0; jj < w; ++jj) {
        const Complex v = scale ? cx::mul(b[jj], d) : b[jj];
        x[jj] = v.re;
        x[sw + jj] = v.im;
    }
    for (idx jj = w; jj < sw; ++jj) x[jj] = x[sw + jj] = 0.0;
}

// Strip row x times d when scale (kept in x), then its first w elements
// back into B.
void unpack_row(const ComplexSolveTiles &tiles, Complex *b, double *x, idx w, Complex d,
                bool scale) {
    const idx sw = tiles.sw;
    if (w == sw) return tiles.strip_unpack(b, x, d, scale);
    for (idx jj = 0; jj < w; ++jj) {
        Complex v{x[jj], x[sw + jj]};
        if (scale) {
            v = cx::mul(v, d);
            x[jj] = v.re;
            x[sw + jj] = v.im;
        }
        b[jj] = v;
    }
}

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
        for (idx k = k0; k < k1 && !z; ++k)
            z = cx::eq(notrans ? a[i * tda + k] : a[k * tda + i], zero) != 0;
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
    // Rows are grouped in tiles only when they run from the top: rows
    // i0 .. i0+R-1 then begin with the same terms, those of rows 0 .. i0-1,
    // and only then take the terms of the group's earlier rows. From the far
    // end each row begins with the row solved just before it, so rows run
    // one by one.
    const idx tile_rows = above ? 1 : tiles.rows_per_tile;
    for (idx j0 = 0; j0 < n; j0 += sw) {
        const idx w = std::min(sw, n - j0);
        for (idx step = 0; step < m; step += tile_rows) {
            const idx rb = std::min(tile_rows, m - step);
            const bool tiled = rb == tiles.rows_per_tile && rb > 1 && step > 0;
            for (idx r = 0; r < rb; ++r) {
                const idx i = above ? m - 1 - step - r : step + r;
                pack_row(tiles, s + i * stride, b + i * tdb + j0, w, alpha, scale);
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
                unpack_row(tiles, b + i * tdb + j0, x, w, nonunit ? recip[i] : cx::kOne, nonunit);
            }
        }
    }
    return true;
}

bool ztrmm_left_strips(bool upper, bool notrans, bool conj, bool nonunit, idx m, idx n,
                       Complex alpha, const Complex *a, idx tda, Complex *b, idx tdb) noexcept {
    const ComplexSolveTiles &tiles = kComplexSolveTiles.in_use();
    const idx sw = tiles.sw, tr = tiles.rows_per_tile;
    const idx terms = m * (m - 1) / 2;
    if (m < 8 || n < sw || terms > kMaxCopiedTerms) return false;
    const bool above = upper == notrans;  // the range of row i is i+1 .. m-1
    const idx stride = 2 * sw;
    Scratch<double> strip(static_cast<std::size_t>(m * stride));
    Scratch<double> acc(static_cast<std::size_t>(tr * stride));
    // Row i's multipliers op(e)*alpha over its range from off(i), with a flag
    // for each zero e, whose term is skipped.
    Scratch<Complex> mult(static_cast<std::size_t>(terms));
    Scratch<unsigned char> skip(static_cast<std::size_t>(terms));
    Scratch<bool> has_skip(static_cast<std::size_t>(m));
    Scratch<Complex> diag(static_cast<std::size_t>(m));
    if (!strip.ok() || !acc.ok() || !mult.ok() || !skip.ok() || !has_skip.ok() || !diag.ok())
        return false;
    auto op = [&](Complex e) { return conj ? cx::conj(e) : e; };
    auto range = [&](idx i, idx &k0, idx &k1) {
        k0 = above ? i + 1 : 0;
        k1 = above ? m : i;
    };
    auto offset = [&](idx i) { return above ? i * (m - 1) - i * (i - 1) / 2 : i * (i - 1) / 2; };
    const Complex zero{0.0, 0.0};
    for (idx i = 0; i < m; ++i) {
        idx k0, k1;
        range(i, k0, k1);
        Complex *mi = mult.data() + offset(i);
        unsigned char *si = skip.data() + offset(i);
        bool any = false;
        for (idx k = k0; k < k1; ++k) {
            const Complex e = notrans ? a[i * tda + k] : a[k * tda + i];
            const bool z = cx::eq(e, zero) != 0;
            mi[k - k0] = z ? zero : cx::mul(op(e), alpha);
            si[k - k0] = z;
            any = any || z;
        }
        has_skip[i] = any;
        diag[i] = nonunit ? cx::mul(alpha, op(a[i * tda + i])) : alpha;
    }
    double *const s = strip.data();
    // Terms [h0, h1) of row i's range, from its first row k0 + h0.
    auto row_terms = [&](double *x, idx i, idx h0, idx h1) {
        idx k0, k1;
        range(i, k0, k1);
        tiles.strip_row_add(x, s + (k0 + h0) * stride, stride, mult.data() + offset(i) + h0,
                            has_skip[i] ? skip.data() + offset(i) + h0 : nullptr, h1 - h0);
    };
    for (idx j0 = 0; j0 < n; j0 += sw) {
        const idx w = std::min(sw, n - j0);
        for (idx i = 0; i < m; ++i) pack_row(tiles, s + i * stride, b + i * tdb + j0, w, cx::kOne, false);
        // Rows in groups of tr: rows i0 .. i0+tr-1 share the terms of the rows
        // outside the group, which come first in their chains when the range
        // lies below (rows 0 .. i0-1) and last when it lies above.
        for (idx i0 = 0; i0 < m; i0 += tr) {
            const idx rb = std::min(tr, m - i0);
            bool tiled = rb == tr && tr > 1 && (above ? i0 + tr < m : i0 > 0);
            // Each row starts as B(i,j)*d from B, whose rows are written only
            // after their own group.
            for (idx r = 0; r < rb; ++r) {
                const idx i = i0 + r;
                tiled = tiled && !has_skip[i];
                pack_row(tiles, acc.data() + r * stride, b + i * tdb + j0, w, diag[i],
                         cx::ne(diag[i], cx::kOne) != 0);
            }
            const Complex *t[kStripTileMaxRows];
            if (!tiled) {
                for (idx r = 0; r < rb; ++r) {
                    idx k0, k1;
                    range(i0 + r, k0, k1);
                    row_terms(acc.data() + r * stride, i0 + r, 0, k1 - k0);
                }
            } else if (!above) {
                for (idx r = 0; r < rb; ++r) t[r] = mult.data() + offset(i0 + r);
                tiles.strip_tile_add(acc.data(), stride, s, stride, t, i0);
                for (idx r = 0; r < rb; ++r) row_terms(acc.data() + r * stride, i0 + r, i0, i0 + r);
            } else {
                // Row i0+r: first its terms inside the group (rows i0+r+1 ..
                // i0+tr-1), then those of rows i0+tr .. m-1 with the others.
                const idx inside = tr - 1;
                for (idx r = 0; r < rb; ++r) {
                    row_terms(acc.data() + r * stride, i0 + r, 0, inside - r);
                    t[r] = mult.data() + offset(i0 + r) + (inside - r);
                }
                tiles.strip_tile_add(acc.data(), stride, s + (i0 + tr) * stride, stride, t,
                                     m - i0 - tr);
            }
            for (idx r = 0; r < rb; ++r)
                unpack_row(tiles, b + (i0 + r) * tdb + j0, acc.data() + r * stride, w, cx::kOne,
                           false);
        }
    }
    return true;
}

}  // namespace zor
