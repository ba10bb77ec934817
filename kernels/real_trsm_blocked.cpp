// Triangular solves by panels: the left side in the orders that take the
// nearest solved rows first (upper untransposed, lower transposed), and the
// right side in every order, the three that take the farthest columns
// first by blocks of columns (see trsm_right_far_blocked_sized).
//
// Left: row i is defined as B(i,:)*alpha when alpha != 1, then minus
// B(l,:)*op(A)(i,l) for l = i+1, i+2, ..., m-1 in that order (a term
// skipped when op(A)(i,l) == 0), then times 1/A(i,i) when the diagonal is
// not unit. Its first term needs row i+1 final, so the rows run one after
// another as in the loops; the columns are independent, and the work is cut
// by them. Row by row over all of B, every row streams every row below it
// from memory; here a panel of a few vectors of columns is packed for all
// rows from i on and stays in the second-level cache while its rows are
// solved (kernels/real_trsm_panel.h), and the rows are taken in slabs so
// that the transposed order packs its rows of op(A) a slab at a time.
// Every element still takes its terms in the loops' order, one rounded
// product and one rounded difference each.
//
// Each row still streams the panel's rows below it from the second-level
// cache, one vector load per product and difference: that bandwidth, not
// the arithmetic, bounds these solves.
#include "kernels/real_trsm_blocked.h"

#include <algorithm>
#include <cstring>

#include "frame/alloc.h"
#include "kernels/gemm_tiles.h"
#include "kernels/real_gemm_blocked.h"
#include "kernels/real_trsm_panel.h"

namespace zor {
namespace {

constexpr idx kSlabRows = 256;              // rows solved per slab
constexpr idx kPanelBytes = 1024 * 1024;    // packed panel, in the second-level cache
constexpr idx kRightMaxOrder = 4096;        // largest order whose triangle is packed whole
constexpr idx kRightBlock = 64;             // columns per block of the farthest-first right orders
constexpr idx kMaxPanelLanes = kTrsmPanelMaxVectors * 8;  // 8 doubles a vector at the widest
constexpr idx kRightBlockedMin = 128;       // order from which those orders run by blocks

// The most vectors per panel of `rows` rows that keeps it within kPanelBytes.
int panel_vectors_for(idx rows, idx width) {
    int nv = kTrsmPanelMaxVectors;
    while (nv > 1 && rows * nv * width * static_cast<idx>(sizeof(double)) > kPanelBytes) nv /= 2;
    return nv;
}

// The solved rows of B packed for trsm_right_update_packed: the element of
// row i at position t (and, when flagged, whether its terms are skipped);
// the rows that pad the last micro-panel hold 0, skipped.
struct PackedRows {
    idx mr, rows, ldq;
    Scratch<double> q;
    Scratch<unsigned char> s;
    PackedRows(idx m, idx n, bool flagged)
        : mr(trsm_packed_rows()),
          rows((m + mr - 1) / mr * mr),
          ldq(n),
          q(static_cast<std::size_t>(rows * n)),
          s(flagged ? static_cast<std::size_t>(rows * n) : 0) {}
    bool ok() const { return q.ok() && s.ok(); }
    idx at(idx i, idx t) const { return (i / mr * ldq + t) * mr + i % mr; }
    // at(i0 + lane, 0) for lane < lanes, so that a panel's rows are stored
    // without a division per element (at(i, t) = at(i, 0) + t*mr).
    void row_starts(idx i0, idx lanes, idx *start) const {
        for (idx lane = 0; lane < lanes; ++lane) start[lane] = at(i0 + lane, 0);
    }
    void pad(idx m) {
        for (idx i = m; i < rows; ++i)
            for (idx t = 0; t < ldq; ++t) {
                q[at(i, t)] = 0.0;
                if (s.size() > 0) s[at(i, t)] = 1;
            }
    }
};

// Rows of B solved at a time by the blocked right-side solves: their packed
// copy (a double and a flag per element) within kChunkBytes, so that it
// stays in the kept scratch space (a fresh allocation per call faulted its
// pages in at order 2000), in whole panels of the widest level; the rows of
// B are independent, and each keeps its operations whatever the chunk.
constexpr idx kChunkBytes = 8 * 1024 * 1024;
idx right_row_chunk(idx m, idx n, idx given) {
    if (given > 0) return std::min(given, m);
    const idx most = std::max(kChunkBytes / (9 * std::max<idx>(n, 1)) / kMaxPanelLanes * kMaxPanelLanes,
                              kMaxPanelLanes);
    // Chunks of like size: m = 1000 as two of 512 rows, not 896 and 104.
    const idx pieces = (m + most - 1) / most;
    const idx even = ((m + pieces - 1) / pieces + kMaxPanelLanes - 1) / kMaxPanelLanes * kMaxPanelLanes;
    return std::min(even, m);
}

// A block of B to a panel and back, in tiles of 8 rows by 8 columns, so
// that neither side touches more than a few cache lines at a time whatever
// B's row stride (a power of two put a column's elements in one cache set).
// Panel row r, lane l is B(i0 + l, c0 + r*dir), for r < cols and l < lanes;
// the lanes past lanes hold 0.
void panel_in(const double *b, idx tdb, idx i0, idx lanes, idx c0, idx dir, idx cols, idx nr,
              double *xp) {
    for (idx r8 = 0; r8 < cols; r8 += 8) {
        const idx r9 = std::min<idx>(r8 + 8, cols);
        for (idx l8 = 0; l8 < lanes; l8 += 8) {
            const idx l9 = std::min<idx>(l8 + 8, lanes);
            for (idx lane = l8; lane < l9; ++lane) {
                const double *src = b + (i0 + lane) * tdb + c0;
                for (idx r = r8; r < r9; ++r) xp[r * nr + lane] = src[r * dir];
            }
        }
        for (idx r = r8; r < r9; ++r)
            for (idx lane = lanes; lane < nr; ++lane) xp[r * nr + lane] = 0.0;
    }
}

// The solved panel back to B and, when packed is not null, to the packed
// rows (positions p0 on), with the skip flags of mask (no bit set: skipped)
// when mask is not null.
void panel_out(const double *xp, const double *mask, idx nr, idx i0, idx lanes, idx c0, idx dir,
               idx cols, double *b, idx tdb, PackedRows *packed, idx p0) {
    idx start[kMaxPanelLanes];
    if (packed != nullptr) packed->row_starts(i0, lanes, start);
    for (idx r8 = 0; r8 < cols; r8 += 8) {
        const idx r9 = std::min<idx>(r8 + 8, cols);
        for (idx l8 = 0; l8 < lanes; l8 += 8) {
            const idx l9 = std::min<idx>(l8 + 8, lanes);
            for (idx lane = l8; lane < l9; ++lane) {
                double *dst = b + (i0 + lane) * tdb + c0;
                for (idx r = r8; r < r9; ++r) dst[r * dir] = xp[r * nr + lane];
                if (packed == nullptr) continue;
                const idx mr = packed->mr;
                double *q = packed->q.data() + start[lane] + p0 * mr;
                for (idx r = r8; r < r9; ++r) q[r * mr] = xp[r * nr + lane];
                if (mask != nullptr) {
                    unsigned char *f = packed->s.data() + start[lane] + p0 * mr;
                    for (idx r = r8; r < r9; ++r) f[r * mr] = mask[r * nr + lane] == 0.0;
                }
            }
        }
    }
}

}  // namespace

bool trsm_left_nearest_blocked_sized(bool upper, bool notrans, bool nonunit, idx m, idx n,
                                     double alpha, const double *a, idx tda, double *b, idx tdb,
                                     idx slab_rows, int panel_vectors) noexcept {
    if (upper != notrans || m < 1 || n < 1) return false;
    const RealTrsmPanels &k = kRealTrsmPanels.in_use();
    const idx w = k.width;
    const idx nv_max = std::clamp(panel_vectors, 1, kTrsmPanelMaxVectors);
    const idx slab = std::max<idx>(slab_rows, 1);
    Scratch<double> x(static_cast<std::size_t>(m * nv_max * w));
    Scratch<double> rdiag(nonunit ? static_cast<std::size_t>(m) : 0);
    // The transposed order reads op(A)(i,l) = A(l,i) down a column: a slab of
    // those rows is packed, row i of the slab at a stride of the rows from
    // the slab on.
    Scratch<double> packed(notrans ? 0 : static_cast<std::size_t>(std::min(slab, m) * m));
    Scratch<unsigned char> has_zero(static_cast<std::size_t>(std::min(slab, m)));
    if (!x.ok() || !rdiag.ok() || !packed.ok() || !has_zero.ok()) return false;
    if (nonunit)
        for (idx i = 0; i < m; ++i) rdiag[i] = 1.0 / a[i * tda + i];

    for (idx s1 = m; s1 > 0; s1 -= slab) {
        const idx s0 = std::max<idx>(0, s1 - slab);
        const idx total = m - s0, solve = s1 - s0;
        // e(i,l) of the slab, both relative to row s0.
        const double *e = a + s0 * tda + s0;
        idx ers = tda;
        if (!notrans) {
            double *pe = packed.data();
            for (idx l = 1; l < total; ++l) {
                const double *al = a + (s0 + l) * tda + s0;
                const idx top = std::min(l, solve);
                for (idx i = 0; i < top; ++i) pe[i * total + l] = al[i];
            }
            e = pe;
            ers = total;
        }
        for (idx i = 0; i < solve; ++i) {
            bool z = false;
            for (idx l = i + 1; l < total; ++l) z |= e[i * ers + l] == 0.0;
            has_zero[i] = z;
        }
        for (idx j0 = 0; j0 < n; j0 += nv_max * w) {
            const idx cols = std::min(nv_max * w, n - j0);
            const idx nv = (cols + w - 1) / w, nr = nv * w;
            double *xp = x.data();
            // Rows s0 .. m-1 of the panel's columns, zeros past its width.
            for (idx r = 0; r < total; ++r) {
                double *dst = xp + r * nr;
                std::memcpy(dst, b + (s0 + r) * tdb + j0, sizeof(double) * cols);
                for (idx c = cols; c < nr; ++c) dst[c] = 0.0;
            }
            TrsmPanelArgs args{};
            args.solve = solve, args.total = total, args.x = xp, args.e = e, args.ers = ers;
            args.has_zero = has_zero.data();
            args.rdiag = nonunit ? rdiag.data() + s0 : nullptr;
            args.alpha = alpha;
            k.step[kPanelLeftNear][nv - 1](args);
            for (idx r = 0; r < solve; ++r)
                std::memcpy(b + (s0 + r) * tdb + j0, xp + r * nr, sizeof(double) * cols);
        }
    }
    return true;
}

bool trsm_left_nearest_blocked(bool upper, bool notrans, bool nonunit, idx m, idx n,
                               double alpha, const double *a, idx tda, double *b,
                               idx tdb) noexcept {
    if (m < 8) return false;
    return trsm_left_nearest_blocked_sized(upper, notrans, nonunit, m, n, alpha, a, tda, b, tdb,
                                           kSlabRows,
                                           panel_vectors_for(m, kRealTrsmPanels.in_use().width));
}

// The right side: row i of B is solved on its own, column after column, so
// a panel holds a few vectors of rows of B, transposed (panel row r is
// column c(r) of those rows), and runs the columns as the left side runs its
// rows:
//   transposed, upper: column j := B(i,j)*alpha minus B(i,l)*A(j,l) for
//       l = j+1 .. n-1, then divided by A(j,j); j from n-1 down (nearest
//       first, kPanelRightNear, A's rows read in place);
//   transposed, lower: the same over l = 0 .. j-1, j from 0 up (farthest
//       first, kPanelRightFar);
//   untransposed: B scaled by alpha, then each column j in turn, unless
//       B(i,j) is 0, divided by A(j,j) and its multiples by A(j,l) taken
//       from the columns l after it (upper: j from 0 up) or before it
//       (lower: j from n-1 down). Column l so takes the terms of the
//       columns before it in their order: farthest first, the lower order
//       with columns counted from the end (c(r) = n-1-r), A's columns packed
//       as rows of a triangle, and a row's zero noted lane by lane
//       (kPanelRightFarMasked).
bool trsm_right_blocked_sized(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                              const double *a, idx tda, double *b, idx tdb,
                              int panel_vectors) noexcept {
    if (m < 1 || n < 1 || (notrans && n > kRightMaxOrder)) return false;
    const RealTrsmPanels &k = kRealTrsmPanels.in_use();
    const idx w = k.width;
    const idx nv_max = std::clamp(panel_vectors, 1, kTrsmPanelMaxVectors);
    const int kind = notrans ? kPanelRightFarMasked : upper ? kPanelRightNear : kPanelRightFar;
    const bool reversed = notrans && !upper;
    auto col = [&](idx r) { return reversed ? n - 1 - r : r; };
    const std::size_t panel = static_cast<std::size_t>(n * nv_max * w);
    Scratch<double> x(panel);
    Scratch<double> mask(notrans ? panel : 0);
    Scratch<unsigned char> lane_zero(notrans ? static_cast<std::size_t>(n) : 0);
    Scratch<double> diag(nonunit ? static_cast<std::size_t>(n) : 0);
    Scratch<double> packed(notrans ? static_cast<std::size_t>(n * (n - 1) / 2) : 0);
    if (!x.ok() || !mask.ok() || !lane_zero.ok() || !diag.ok() || !packed.ok()) return false;
    if (nonunit)
        for (idx r = 0; r < n; ++r) diag[r] = a[col(r) * tda + col(r)];
    if (notrans) {
        // Row r of the triangle: A(c(j), c(r)) for j < r.
        double *pe = packed.data();
        for (idx j = 0; j + 1 < n; ++j) {
            const double *arow = a + col(j) * tda;
            for (idx r = j + 1; r < n; ++r) pe[r * (r - 1) / 2 + j] = arow[col(r)];
        }
    }
    for (idx i0 = 0; i0 < m; i0 += nv_max * w) {
        const idx lanes = std::min(nv_max * w, m - i0);
        const idx nv = (lanes + w - 1) / w, nr = nv * w;
        double *xp = x.data();
        panel_in(b, tdb, i0, lanes, col(0), reversed ? -1 : 1, n, nr, xp);
        TrsmPanelArgs args{};
        args.solve = n, args.total = n, args.x = xp;
        args.e = notrans ? packed.data() : a;
        args.ers = notrans ? 0 : tda;
        args.tri = notrans;
        args.diag = nonunit ? diag.data() : nullptr;
        args.alpha = alpha;
        args.mask = mask.data();
        args.lane_zero = lane_zero.data();
        args.lanes = lanes;
        k.step[kind][nv - 1](args);
        panel_out(xp, nullptr, nr, i0, lanes, col(0), reversed ? -1 : 1, n, b, tdb, nullptr, 0);
    }
    return true;
}

// The transposed lower order by blocks of columns. Column j's chain takes
// the columns before it from the first on: for a block of columns
// [j0, j1), the terms of columns 0 .. j0-1 come first in every chain, and
// they are an update of the block by the columns already solved
// (trsm_right_update_packed: B(i,j)*alpha first, then minus X(i,l)*A(j,l),
// l ascending, in the loops' operand order). The block's own columns then run
// as a panel of kPanelRightFar over the block alone, chains from column j0
// on; its scaling by alpha is then a product by 1 (alpha was taken in the
// update: a value that an operation made is kept whole by a product by 1).
bool trsm_right_far_blocked_sized(bool nonunit, idx m_all, idx n, double alpha, const double *a,
                                  idx tda, double *b_all, idx tdb, idx block, int panel_vectors,
                                  idx row_chunk) noexcept {
    if (m_all < 1 || n < 1) return false;
    const idx chunk = right_row_chunk(m_all, n, row_chunk);
    const RealTrsmPanels &k = kRealTrsmPanels.in_use();
    const idx w = k.width;
    const idx nv_max = std::clamp(panel_vectors, 1, kTrsmPanelMaxVectors);
    const idx jb = std::min(std::max<idx>(block, 1), n);
    Scratch<double> x(static_cast<std::size_t>(jb * nv_max * w));
    Scratch<double> diag(nonunit ? static_cast<std::size_t>(n) : 0);
    PackedRows packed(chunk, n, false);
    const GemmPlan pl = trsm_right_update_plan(chunk, jb, n);
    GemmPackSpace gw(pl, kRealGemmTiles.in_use().mr, 1);
    if (!x.ok() || !diag.ok() || !packed.ok() || !gw.ok()) return false;
    if (nonunit)
        for (idx r = 0; r < n; ++r) diag[r] = a[r * tda + r];
    for (idx ic = 0; ic < m_all; ic += chunk) {
    const idx m = std::min(chunk, m_all - ic);
    double *const b = b_all + ic * tdb;
    packed.pad(m);
    for (idx j0 = 0; j0 < n; j0 += jb) {
        const idx cols = std::min(jb, n - j0);
        if (j0 > 0)
            trsm_right_update_packed(pl, gw, m, cols, j0, packed.q.data(), nullptr, n,
                                     a + j0 * tda, 1, tda, alpha, b + j0, tdb);
        for (idx i0 = 0; i0 < m; i0 += nv_max * w) {
            const idx lanes = std::min(nv_max * w, m - i0);
            const idx nv = (lanes + w - 1) / w, nr = nv * w;
            double *xp = x.data();
            panel_in(b, tdb, i0, lanes, j0, 1, cols, nr, xp);
            TrsmPanelArgs args{};
            args.solve = cols, args.total = cols, args.x = xp;
            args.e = a + j0 * tda + j0;
            args.ers = tda;
            args.diag = nonunit ? diag.data() + j0 : nullptr;
            args.alpha = j0 == 0 ? alpha : 1.0;
            args.lanes = lanes;
            k.step[kPanelRightFar][nv - 1](args);
            panel_out(xp, nullptr, nr, i0, lanes, j0, 1, cols, b, tdb, &packed, j0);
        }
    }
    }
    return true;
}

// The untransposed orders by blocks of columns, taken in the loops' order
// (position r is column c(r) = r when upper, n-1-r when lower). Column
// c(r) takes the terms of the columns at positions before it, farthest
// first, each skipped where that column's element was 0 before its
// division: for a block of positions [r0, r1), those of positions
// 0 .. r0-1 are an update of the block (trsm_right_update_packed: B
// scaled by alpha unless alpha is 1, then minus A(c(t),j)*X(i,c(t)) in the
// loops' operand order), its skips read from flags noted as each block was
// solved; the block's own positions then run as a kPanelRightFarMasked
// panel over the block alone, whose masks give the next flags.
bool trsm_right_notrans_blocked_sized(bool upper, bool nonunit, idx m_all, idx n, double alpha,
                                      const double *a, idx tda, double *b_all, idx tdb, idx block,
                                      int panel_vectors, idx row_chunk) noexcept {
    if (m_all < 1 || n < 1) return false;
    const idx chunk = right_row_chunk(m_all, n, row_chunk);
    const RealTrsmPanels &k = kRealTrsmPanels.in_use();
    const idx w = k.width;
    const idx nv_max = std::clamp(panel_vectors, 1, kTrsmPanelMaxVectors);
    const idx jb = std::min(std::max<idx>(block, 1), n);
    auto col = [&](idx r) { return upper ? r : n - 1 - r; };
    const std::size_t panel = static_cast<std::size_t>(jb * nv_max * w);
    Scratch<double> x(panel), mask(panel);
    Scratch<unsigned char> lane_zero(static_cast<std::size_t>(jb));
    Scratch<double> diag(nonunit ? static_cast<std::size_t>(jb) : 0);
    Scratch<double> tri(static_cast<std::size_t>(jb * (jb - 1) / 2 + 1));
    // X(i, c(t)) by position, flagged where it was 0 before its division.
    PackedRows packed(chunk, n, true);
    const GemmPlan pl = trsm_right_update_plan(chunk, jb, n);
    GemmPackSpace gw(pl, kRealGemmTiles.in_use().mr, 1);
    if (!x.ok() || !mask.ok() || !lane_zero.ok() || !diag.ok() || !tri.ok() || !packed.ok() ||
        !gw.ok())
        return false;
    for (idx ic = 0; ic < m_all; ic += chunk) {
    const idx m = std::min(chunk, m_all - ic);
    double *const b = b_all + ic * tdb;
    packed.pad(m);
    for (idx r0 = 0; r0 < n; r0 += jb) {
        const idx cols = std::min(jb, n - r0);
        if (r0 > 0) {
            // The block's columns in memory order: [c0, c0 + cols); term t
            // of column j is A(c(t), j).
            const idx c0 = upper ? r0 : n - r0 - cols;
            trsm_right_update_packed(pl, gw, m, cols, r0, packed.q.data(), packed.s.data(), n,
                                     upper ? a + c0 : a + (n - 1) * tda + c0, upper ? tda : -tda, 1,
                                     alpha, b + c0, tdb);
        }
        // Row r of the block's triangle: A(c(r0+j), c(r0+r)) for j < r.
        for (idx j = 0; j + 1 < cols; ++j) {
            const double *arow = a + col(r0 + j) * tda;
            for (idx r = j + 1; r < cols; ++r) tri[r * (r - 1) / 2 + j] = arow[col(r0 + r)];
        }
        if (nonunit)
            for (idx r = 0; r < cols; ++r) diag[r] = a[col(r0 + r) * tda + col(r0 + r)];
        for (idx i0 = 0; i0 < m; i0 += nv_max * w) {
            const idx lanes = std::min(nv_max * w, m - i0);
            const idx nv = (lanes + w - 1) / w, nr = nv * w;
            double *xp = x.data();
            panel_in(b, tdb, i0, lanes, col(r0), upper ? 1 : -1, cols, nr, xp);
            TrsmPanelArgs args{};
            args.solve = cols, args.total = cols, args.x = xp;
            args.e = tri.data();
            args.tri = true;
            args.diag = nonunit ? diag.data() : nullptr;
            args.alpha = r0 == 0 ? alpha : 1.0;
            args.mask = mask.data();
            args.lane_zero = lane_zero.data();
            args.lanes = lanes;
            k.step[kPanelRightFarMasked][nv - 1](args);
            panel_out(xp, mask.data(), nr, i0, lanes, col(r0), upper ? 1 : -1, cols, b, tdb, &packed,
                      r0);
        }
    }
    }
    return true;
}

bool trsm_right_blocked(bool upper, bool notrans, bool nonunit, idx m, idx n, double alpha,
                        const double *a, idx tda, double *b, idx tdb) noexcept {
    if (m < 4 || n < 8) return false;
    if (!upper && !notrans && n >= kRightBlockedMin && m >= 16 &&
        trsm_right_far_blocked_sized(nonunit, m, n, alpha, a, tda, b, tdb, kRightBlock,
                                     panel_vectors_for(kRightBlock, kRealTrsmPanels.in_use().width), 0))
        return true;
    if (notrans && n >= kRightBlockedMin && m >= 16 &&
        trsm_right_notrans_blocked_sized(upper, nonunit, m, n, alpha, a, tda, b, tdb, kRightBlock,
                                         panel_vectors_for(kRightBlock, kRealTrsmPanels.in_use().width), 0))
        return true;
    return trsm_right_blocked_sized(upper, notrans, nonunit, m, n, alpha, a, tda, b, tdb,
                                    panel_vectors_for(n, kRealTrsmPanels.in_use().width));
}

}  // namespace zor
