// The complex triangular solve and product in strips, bit for bit the
// defined loops. The left side is described here; the right-side forms, at
// the end, run the same steps on strips of rows of B.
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
#include "kernels/complex_triangular_strips.h"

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

namespace {

// The strip loop of a solve of order `order` whose unknowns are the rows of
// a strip (rows of B, or columns of B for the right side), `width` chains
// each: pack(x, i, j0, w) loads row i's chains j0 .. j0+w-1 into strip row
// x, alpha applied; unpack(x, i, j0, w) applies the diagonal and stores
// them back. Row i's multipliers over its range start at terms_of(i); skips[i]
// says whether one of them may be zero (and is then skipped).
template <class TermsOf, class Pack, class Unpack>
void solve_in_strips(const ComplexSolveTiles &tiles, idx order, idx width, bool above,
                     double *s, TermsOf &&terms_of, const bool *skips, Pack &&pack,
                     Unpack &&unpack) {
    const idx sw = tiles.sw, stride = 2 * sw;
    auto range = [&](idx i, idx &k0, idx &k1) {
        k0 = above ? i + 1 : 0;
        k1 = above ? order : i;
    };
    // Rows are grouped in tiles only when they run from the top: rows
    // i0 .. i0+R-1 then begin with the same terms, those of rows 0 .. i0-1,
    // and only then take the terms of the group's earlier rows. From the far
    // end each row begins with the row solved just before it, so rows run
    // one by one.
    const idx tile_rows = above ? 1 : tiles.rows_per_tile;
    for (idx j0 = 0; j0 < width; j0 += sw) {
        const idx w = std::min(sw, width - j0);
        for (idx step = 0; step < order; step += tile_rows) {
            const idx rb = std::min(tile_rows, order - step);
            const bool tiled = rb == tiles.rows_per_tile && rb > 1 && step > 0;
            for (idx r = 0; r < rb; ++r) {
                const idx i = above ? order - 1 - step - r : step + r;
                pack(s + i * stride, i, j0, w);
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
                const idx i = above ? order - 1 - step - r : step + r;
                double *x = s + i * stride;
                idx k0, k1;
                range(i, k0, k1);
                tiles.strip_row(x, s + (k0 + done) * stride, stride, terms_of(i) + done,
                                k1 - k0 - done, skips[i]);
                unpack(x, i, j0, w);
            }
        }
    }
}

// Offset of row i's range in a triangle of order m copied row after row.
idx copied_offset(bool above, idx m, idx i) {
    return above ? i * (m - 1) - i * (i - 1) / 2 : i * (i - 1) / 2;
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
    Scratch<double> strip(static_cast<std::size_t>(m * 2 * sw));
    // Transposed: column i of A, op applied, copied into one contiguous run
    // per row; untransposed rows are read in place.
    const idx packed_len = notrans ? 0 : m * (m - 1) / 2;
    Scratch<Complex> packed(static_cast<std::size_t>(packed_len));
    Scratch<Complex> recip(static_cast<std::size_t>(nonunit ? m : 0));
    Scratch<bool> skips(static_cast<std::size_t>(m));
    if (!strip.ok() || !packed.ok() || !recip.ok() || !skips.ok()) return false;
    auto op = [&](Complex e) { return conj ? cx::conj(e) : e; };
    const Complex zero{0.0, 0.0};
    for (idx i = 0; i < m; ++i) {
        const idx k0 = above ? i + 1 : 0, k1 = above ? m : i;
        if (!notrans) {
            Complex *dst = packed.data() + copied_offset(above, m, i);
            for (idx k = k0; k < k1; ++k) dst[k - k0] = op(a[k * tda + i]);
        }
        if (nonunit) recip[i] = cx::div(cx::kOne, op(a[i * tda + i]));
        // Rows whose range holds a zero multiplier run the steps that test each.
        bool z = false;
        for (idx k = k0; k < k1 && !z; ++k)
            z = cx::eq(notrans ? a[i * tda + k] : a[k * tda + i], zero) != 0;
        skips[i] = z;
    }
    const bool scale = cx::ne(alpha, cx::kOne) != 0;
    auto terms_of = [&](idx i) {
        return notrans ? a + i * tda + (above ? i + 1 : 0)
                       : packed.data() + copied_offset(above, m, i);
    };
    auto pack = [&](double *x, idx i, idx j0, idx w) {
        pack_row(tiles, x, b + i * tdb + j0, w, alpha, scale);
    };
    auto unpack = [&](double *x, idx i, idx j0, idx w) {
        unpack_row(tiles, b + i * tdb + j0, x, w, nonunit ? recip[i] : cx::kOne, nonunit);
    };
    solve_in_strips(tiles, m, n, above, strip.data(), terms_of, skips.data(), pack, unpack);
    return true;
}

bool ztrsm_right_trans_strips(bool upper, bool conj, bool nonunit, idx m, idx n, Complex alpha,
                              const Complex *a, idx tda, Complex *b, idx tdb) noexcept {
    const ComplexSolveTiles &tiles = kComplexSolveTiles.in_use();
    const idx sw = tiles.sw;
    if (n < 8 || m < sw) return false;
    if (conj && n * (n - 1) / 2 > kMaxCopiedTerms) return false;
    const bool above = upper;  // column j's range is j+1 .. n-1
    Scratch<double> strip(static_cast<std::size_t>(n * 2 * sw));
    // Conjugate transpose: row j of A conjugated, copied; otherwise read in place.
    Scratch<Complex> packed(static_cast<std::size_t>(conj ? n * (n - 1) / 2 : 0));
    Scratch<Complex> recip(static_cast<std::size_t>(nonunit ? n : 0));
    // These chains skip nothing.
    Scratch<bool> skips(static_cast<std::size_t>(n));
    if (!strip.ok() || !packed.ok() || !recip.ok() || !skips.ok()) return false;
    auto op = [&](Complex e) { return conj ? cx::conj(e) : e; };
    for (idx j = 0; j < n; ++j) {
        const idx k0 = above ? j + 1 : 0, k1 = above ? n : j;
        if (conj) {
            Complex *dst = packed.data() + copied_offset(above, n, j);
            for (idx k = k0; k < k1; ++k) dst[k - k0] = cx::conj(a[j * tda + k]);
        }
        if (nonunit) recip[j] = cx::div(cx::kOne, op(a[j * tda + j]));
        skips[j] = false;
    }
    auto terms_of = [&](idx j) {
        return conj ? packed.data() + copied_offset(above, n, j) : a + j * tda + (above ? j + 1 : 0);
    };
    // Strip row j holds column j of B over rows i0 .. i0+w-1, each times
    // alpha (always: the chain starts from B(i,j)*alpha).
    auto pack = [&](double *x, idx j, idx i0, idx w) {
        for (idx ii = 0; ii < w; ++ii) {
            const Complex v = cx::mul(b[(i0 + ii) * tdb + j], alpha);
            x[ii] = v.re;
            x[sw + ii] = v.im;
        }
        for (idx ii = w; ii < sw; ++ii) x[ii] = x[sw + ii] = 0.0;
    };
    auto unpack = [&](double *x, idx j, idx i0, idx w) {
        for (idx ii = 0; ii < w; ++ii) {
            Complex v{x[ii], x[sw + ii]};
            if (nonunit) {
                v = cx::mul(v, recip[j]);
                x[ii] = v.re;
                x[sw + ii] = v.im;
            }
            b[(i0 + ii) * tdb + j] = v;
        }
    };
    solve_in_strips(tiles, n, m, above, strip.data(), terms_of, skips.data(), pack, unpack);
    return true;
}

bool ztrsm_right_notrans_strips(bool upper, bool nonunit, idx m, idx n, Complex alpha,
                                const Complex *a, idx tda, Complex *b, idx tdb) noexcept {
    const ComplexSolveTiles &tiles = kComplexSolveTiles.in_use();
    const idx sw = tiles.sw;
    if (n < 8 || m < sw || n * (n - 1) / 2 > kMaxCopiedTerms) return false;
    const idx stride = 2 * sw;
    // Columns in the order they are solved: position p is column col(p).
    auto col = [&](idx p) { return upper ? p : n - 1 - p; };
    Scratch<double> strip(static_cast<std::size_t>(n * stride));
    Scratch<std::uint64_t> masks(static_cast<std::size_t>(n * sw));
    // The multipliers of position p: A(col(q), col(p)) for q = 0 .. p-1.
    Scratch<Complex> terms(static_cast<std::size_t>(n * (n - 1) / 2));
    if (!strip.ok() || !masks.ok() || !terms.ok()) return false;
    for (idx p = 0; p < n; ++p) {
        Complex *dst = terms.data() + p * (p - 1) / 2;
        for (idx q = 0; q < p; ++q) dst[q] = a[col(q) * tda + col(p)];
    }
    const bool scale = cx::ne(alpha, cx::kOne) != 0;
    const Complex zero{0.0, 0.0};
    double *const s = strip.data();
    const idx tr = tiles.rows_per_tile;
    for (idx i0 = 0; i0 < m; i0 += sw) {
        const idx w = std::min(sw, m - i0);
        for (idx p = 0; p < n; ++p) {
            const idx j = col(p);
            double *x = s + p * stride;
            // Positions p0 .. p0+tr-1, loaded together at p0, begin with the
            // same terms (positions 0 .. p0-1), taken by the tile.
            const idx p0 = p - p % tr;
            const bool tiled = tr > 1 && p0 > 0 && p0 + tr <= n;
            if (!tiled || p == p0) {
                for (idx q = p; q < (tiled ? p0 + tr : p + 1); ++q) {
                    double *xq = s + q * stride;
                    const idx jq = col(q);
                    for (idx ii = 0; ii < w; ++ii) {
                        const Complex v = b[(i0 + ii) * tdb + jq];
                        const Complex u = scale ? cx::mul(v, alpha) : v;
                        xq[ii] = u.re;
                        xq[sw + ii] = u.im;
                    }
                    for (idx ii = w; ii < sw; ++ii) xq[ii] = xq[sw + ii] = 0.0;
                }
                if (tiled) {
                    const Complex *t[kStripTileMaxRows];
                    for (idx r = 0; r < tr; ++r) t[r] = terms.data() + (p0 + r) * (p0 + r - 1) / 2;
                    tiles.strip_tile_masked(x, stride, s, stride, t, masks.data(), sw, p0, false);
                }
            }
            const idx done = tiled ? p0 : 0;
            tiles.strip_row_masked(x, s + done * stride, stride,
                                   terms.data() + p * (p - 1) / 2 + done, masks.data() + done * sw,
                                   sw, p - done);
            // A zero element is left as it is and passes nothing on; the
            // others are divided by the diagonal and then pass themselves on.
            std::uint64_t *mk = masks.data() + p * sw;
            const Complex d = a[j * tda + j];
            for (idx ii = 0; ii < w; ++ii) {
                Complex v{x[ii], x[sw + ii]};
                const bool z = cx::eq(v, zero) != 0;
                mk[ii] = z ? ~std::uint64_t{0} : 0;
                if (!z && nonunit) {
                    v = cx::div(v, d);
                    x[ii] = v.re;
                    x[sw + ii] = v.im;
                }
                b[(i0 + ii) * tdb + j] = v;
            }
            for (idx ii = w; ii < sw; ++ii) mk[ii] = ~std::uint64_t{0};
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

bool ztrmm_right_trans_strips(bool upper, bool conj, bool nonunit, idx m, idx n, Complex alpha,
                              const Complex *a, idx tda, Complex *b, idx tdb) noexcept {
    const ComplexSolveTiles &tiles = kComplexSolveTiles.in_use();
    const idx sw = tiles.sw, tr = tiles.rows_per_tile;
    if (n < 8 || m < sw) return false;
    if (conj && n * (n - 1) / 2 > kMaxCopiedTerms) return false;
    const bool above = upper;  // column j's range is j+1 .. n-1
    const idx stride = 2 * sw;
    Scratch<double> strip(static_cast<std::size_t>(n * stride));
    Scratch<double> acc(static_cast<std::size_t>(tr * stride));
    // Conjugate transpose: row j of A conjugated, copied; otherwise read in place.
    Scratch<Complex> packed(static_cast<std::size_t>(conj ? n * (n - 1) / 2 : 0));
    if (!strip.ok() || !acc.ok() || !packed.ok()) return false;
    auto range = [&](idx j, idx &k0, idx &k1) {
        k0 = above ? j + 1 : 0;
        k1 = above ? n : j;
    };
    if (conj)
        for (idx j = 0; j < n; ++j) {
            idx k0, k1;
            range(j, k0, k1);
            Complex *dst = packed.data() + copied_offset(above, n, j);
            for (idx k = k0; k < k1; ++k) dst[k - k0] = cx::conj(a[j * tda + k]);
        }
    auto terms_of = [&](idx j) {
        return conj ? packed.data() + copied_offset(above, n, j) : a + j * tda + (above ? j + 1 : 0);
    };
    double *const s = strip.data();
    // Terms [h0, h1) of column j's range, none skipped.
    auto col_terms = [&](double *x, idx j, idx h0, idx h1) {
        idx k0, k1;
        range(j, k0, k1);
        tiles.strip_row_add(x, s + (k0 + h0) * stride, stride, terms_of(j) + h0, nullptr, h1 - h0);
    };
    for (idx i0 = 0; i0 < m; i0 += sw) {
        const idx w = std::min(sw, m - i0);
        // Strip row j: column j of B over rows i0 .. i0+w-1, as it was.
        for (idx j = 0; j < n; ++j) {
            double *x = s + j * stride;
            for (idx ii = 0; ii < w; ++ii) {
                const Complex v = b[(i0 + ii) * tdb + j];
                x[ii] = v.re;
                x[sw + ii] = v.im;
            }
            for (idx ii = w; ii < sw; ++ii) x[ii] = x[sw + ii] = 0.0;
        }
        // Columns in groups of tr, as the left product groups its rows.
        for (idx j0 = 0; j0 < n; j0 += tr) {
            const idx rb = std::min(tr, n - j0);
            const bool tiled = rb == tr && tr > 1 && (above ? j0 + tr < n : j0 > 0);
            // Each chain starts as B(i,j), times op(A)(j,j) when nonunit.
            for (idx r = 0; r < rb; ++r) {
                const idx j = j0 + r;
                const double *o = s + j * stride;
                double *x = acc.data() + r * stride;
                const Complex d = conj ? cx::conj(a[j * tda + j]) : a[j * tda + j];
                for (idx ii = 0; ii < sw; ++ii) {
                    Complex v{o[ii], o[sw + ii]};
                    if (nonunit && ii < w) v = cx::mul(v, d);
                    x[ii] = v.re;
                    x[sw + ii] = v.im;
                }
            }
            const Complex *t[kStripTileMaxRows];
            if (!tiled) {
                for (idx r = 0; r < rb; ++r) {
                    idx k0, k1;
                    range(j0 + r, k0, k1);
                    col_terms(acc.data() + r * stride, j0 + r, 0, k1 - k0);
                }
            } else if (!above) {
                for (idx r = 0; r < rb; ++r) t[r] = terms_of(j0 + r);
                tiles.strip_tile_add(acc.data(), stride, s, stride, t, j0);
                for (idx r = 0; r < rb; ++r) col_terms(acc.data() + r * stride, j0 + r, j0, j0 + r);
            } else {
                const idx inside = tr - 1;
                for (idx r = 0; r < rb; ++r) {
                    col_terms(acc.data() + r * stride, j0 + r, 0, inside - r);
                    t[r] = terms_of(j0 + r) + (inside - r);
                }
                tiles.strip_tile_add(acc.data(), stride, s + (j0 + tr) * stride, stride, t,
                                     n - j0 - tr);
            }
            // Each element closes as s*alpha.
            for (idx r = 0; r < rb; ++r) {
                const double *x = acc.data() + r * stride;
                for (idx ii = 0; ii < w; ++ii)
                    b[(i0 + ii) * tdb + j0 + r] = cx::mul(Complex{x[ii], x[sw + ii]}, alpha);
            }
        }
    }
    return true;
}

bool ztrmm_right_notrans_strips(bool upper, bool nonunit, idx m, idx n, Complex alpha,
                                const Complex *a, idx tda, Complex *b, idx tdb) noexcept {
    const ComplexSolveTiles &tiles = kComplexSolveTiles.in_use();
    const idx sw = tiles.sw;
    if (n < 8 || m < sw || n * (n - 1) / 2 > kMaxCopiedTerms) return false;
    const idx stride = 2 * sw;
    // Column j's multipliers B(i,j)*alpha sit at position pos(j), so that
    // each element's terms, in the order the columns pass them on (j falling
    // for upper, rising for lower), lie at rising positions: those of
    // column k at positions first(k) .. n-1.
    auto pos = [&](idx j) { return upper ? n - 1 - j : j; };
    auto first = [&](idx k) { return upper ? n - k : k + 1; };
    Scratch<double> strip(static_cast<std::size_t>(n * stride));
    Scratch<std::uint64_t> masks(static_cast<std::size_t>(n * sw));
    const idx tr = tiles.rows_per_tile;
    Scratch<double> acc(static_cast<std::size_t>(tr * stride));
    // Column k's multipliers A(j,k) in that order, from off(k).
    Scratch<Complex> terms(static_cast<std::size_t>(n * (n - 1) / 2));
    if (!strip.ok() || !masks.ok() || !acc.ok() || !terms.ok()) return false;
    // Column k has k terms (upper) or n-1-k (lower); the runs are laid out
    // from the column with none up.
    auto off = [&](idx k) { return upper ? k * (k - 1) / 2 : (n - 1 - k) * (n - 2 - k) / 2; };
    for (idx k = 0; k < n; ++k) {
        Complex *dst = terms.data() + off(k);
        for (idx p = first(k); p < n; ++p) {
            const idx j = upper ? n - 1 - p : p;
            dst[p - first(k)] = a[j * tda + k];
        }
    }
    const Complex zero{0.0, 0.0};
    double *const s = strip.data();
    for (idx i0 = 0; i0 < m; i0 += sw) {
        const idx w = std::min(sw, m - i0);
        // Every column's multipliers, and a mask of the zero elements, which
        // pass nothing on.
        for (idx j = 0; j < n; ++j) {
            double *tj = s + pos(j) * stride;
            std::uint64_t *mk = masks.data() + pos(j) * sw;
            for (idx ii = 0; ii < w; ++ii) {
                const Complex v = b[(i0 + ii) * tdb + j];
                const Complex t = cx::mul(v, alpha);
                tj[ii] = t.re;
                tj[sw + ii] = t.im;
                mk[ii] = cx::eq(v, zero) ? ~std::uint64_t{0} : 0;
            }
            for (idx ii = w; ii < sw; ++ii) {
                tj[ii] = tj[sw + ii] = 0.0;
                mk[ii] = ~std::uint64_t{0};
            }
        }
        // Columns in groups of tr: each element first takes the terms of the
        // group's own columns that reach it, one row at a time, then the
        // terms of every column outside the group, which all the group's
        // elements share, through the tile.
        for (idx k0 = 0; k0 < n; k0 += tr) {
            const idx rb = std::min(tr, n - k0);
            // The shared run starts after the group's last own position.
            const idx shared = upper ? n - k0 : k0 + tr;
            const bool tiled = rb == tr && tr > 1 && shared < n;
            for (idx r = 0; r < rb; ++r) {
                const idx k = k0 + r;
                // Element (i,k) starts from its own column's step: t*A(k,k) or
                // t, or the element itself where it is zero.
                const double *tk = s + pos(k) * stride;
                const std::uint64_t *mk = masks.data() + pos(k) * sw;
                const Complex d = a[k * tda + k];
                double *x = acc.data() + r * stride;
                for (idx ii = 0; ii < sw; ++ii) {
                    Complex v;
                    if (ii >= w) {
                        v = zero;
                    } else if (mk[ii] != 0) {
                        v = b[(i0 + ii) * tdb + k];
                    } else {
                        const Complex t{tk[ii], tk[sw + ii]};
                        v = nonunit ? cx::mul(t, d) : t;
                    }
                    x[ii] = v.re;
                    x[sw + ii] = v.im;
                }
                const idx f = first(k), last = tiled ? shared : n;
                tiles.strip_row_masked_add(x, s + f * stride, stride, terms.data() + off(k),
                                           masks.data() + f * sw, sw, last - f);
            }
            if (tiled) {
                const Complex *t[kStripTileMaxRows];
                for (idx r = 0; r < rb; ++r) t[r] = terms.data() + off(k0 + r) + (shared - first(k0 + r));
                tiles.strip_tile_masked(acc.data(), stride, s + shared * stride, stride, t,
                                        masks.data() + shared * sw, sw, n - shared, true);
            }
            for (idx r = 0; r < rb; ++r) {
                const double *x = acc.data() + r * stride;
                for (idx ii = 0; ii < w; ++ii)
                    b[(i0 + ii) * tdb + k0 + r] = Complex{x[ii], x[sw + ii]};
            }
        }
    }
    return true;
}

}  // namespace zor
