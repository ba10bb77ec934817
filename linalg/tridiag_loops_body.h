// The passes of the tridiagonalisation for the level that frame/isa_unit.h
// opened; included only by linalg/tridiag_loops_*.cpp, one file per level.
// Defines that level's row of linalg/tridiag_loops.h.
//
// Each element gets the operations of the plain kernels it stands for, in
// their order and with their operands in their order; independent elements
// are grouped so that the compiler can use vector instructions, and the
// sums that must stay sequential (a row's dot product in the symmetric
// product) run as several independent chains side by side.
#pragma once

#ifndef ZOR_ISA_NS
#error "linalg/tridiag_loops_body.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include "frame/lane_transpose.h"
#include "frame/pinned_ops.h"
#include "frame/simd.h"
#include "linalg/tridiag_loops.h"

namespace zor::linalg::ZOR_ISA_NS {
namespace {

using std::ptrdiff_t;
constexpr int W = ZOR_ISA_WIDTH;
using V = VecOf<W>::type;

// x*y and x + y with x as the first operand, through mul_first and
// add_first (frame/pinned_ops.h): where two NaNs meet the result is x's.
// The plain kernels' compiled code fixes which operand comes first in each
// of their operations (noted at each use below).
using zor::ZOR_ISA_NS::add_first;
using zor::ZOR_ISA_NS::mul_first;
using zor::ZOR_ISA_NS::splat;
using zor::ZOR_ISA_NS::transpose;  // frame/lane_transpose.h

// Rows of the symmetric product whose dot products run side by side, and
// columns taken per block of the rectangle left of those rows.
constexpr int kRows = W == 8 ? 16 : 8;
constexpr int kCols = 8;
static_assert(kCols % W == 0, "a block of columns is whole vectors");

// One element of the rank-2 update, as f06prc's compiled loop forms it:
// ((u*t1) + a) + (q*t2).
template <class T>
ZOR_INLINE T rank2_element(T a, T u, T q, T t1, T t2) {
    return add_first(add_first(mul_first(u, t1), a), mul_first(q, t2));
}

// A(r, 0 .. r) := (A + u*(-1*q_r)) + q*(-1*u_r), skipped when u_r and q_r
// are both zero (f06prc's row with alpha = -1; its multipliers are q_r*alpha
// and u_r*alpha).
inline void update_row(ptrdiff_t r, double *__restrict ar, const double *__restrict u,
                       const double *__restrict q) {
    const double ur = u[r], qr = q[r];
    if (ur == 0.0 && qr == 0.0) return;
    const double t1 = mul_first(qr, -1.0);
    const double t2 = mul_first(ur, -1.0);
    const V t1v = splat(t1), t2v = splat(t2);
    ptrdiff_t c = 0;
    for (; c + W <= r + 1; c += W) {
        V av, uv, qv;
        load(av, ar + c);
        load(uv, u + c);
        load(qv, q + c);
        store(ar + c, rank2_element(av, uv, qv, t1v, t2v));
    }
    for (; c <= r; ++c) ar[c] = rank2_element(ar[c], u[c], q[c], t1, t2);
}

void update_rows(ptrdiff_t r0, ptrdiff_t r1, double *a, ptrdiff_t tda, const double *u,
                 const double *q) {
    for (ptrdiff_t r = r0; r < r1; ++r) update_row(r, a + r * tda, u, q);
}

// The symmetric product's rows r0 .. r0+G-1 (rows[k] is row r0+k), with
// f06pcc's compiled operand order: t1 = x_r*alpha, y(c) := (t1*a) + y(c),
// t2 := t2 + (a*x_c), y(r) := (t2*alpha) + ((t1*a(r, r)) + y(r)). y(c) for
// c < r0 takes the group's terms in row order, each row's dot product t2[k]
// its terms in column order; then the triangle of the group row by row.
template <int G>
void product_group(ptrdiff_t r0, double *const *rows, const double *__restrict x, double alpha,
                   double *__restrict y) {
    double t1[G], t2[G];
#pragma GCC unroll 16
    for (int k = 0; k < G; ++k) {
        t1[k] = mul_first(x[r0 + k], alpha);
        t2[k] = 0.0;
    }
    ptrdiff_t c = 0;
#if ZOR_ISA_WIDTH == 8
    if constexpr (G == kRows) {
        // Eight lanes: the products of eight rows are turned so that a
        // vector holds one column's products of eight rows, and each group
        // of eight rows keeps its dot products in the lanes of one vector,
        // taking the columns in order.
        constexpr int NG = G / 8;
        V acc[NG];
#pragma GCC unroll 4
        for (int g = 0; g < NG; ++g) acc[g] = splat(0.0);
        for (; c + kCols <= r0; c += kCols) {
            V yv, xv;
            load(yv, y + c);
            load(xv, x + c);
            V p[G];
#pragma GCC unroll 16
            for (int k = 0; k < G; ++k) {
                V ak;
                load(ak, rows[k] + c);
                yv = add_first(mul_first(splat(t1[k]), ak), yv);
                p[k] = mul_first(ak, xv);
            }
            store(y + c, yv);
#pragma GCC unroll 4
            for (int g = 0; g < NG; ++g) {
                const V *q = p + 8 * g;
                // Column j of the block: lanes are the rows.
                V col[8] = {q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]};
                transpose(col);
                V a = acc[g];
#pragma GCC unroll 8
                for (int j = 0; j < 8; ++j) a = add_first(a, col[j]);
                acc[g] = a;
            }
        }
#pragma GCC unroll 16
        for (int k = 0; k < G; ++k) t2[k] = acc[k / 8][k % 8];
    }
#elif ZOR_ISA_WIDTH == 4
    if constexpr (G == kRows) {
        // Four lanes: the same with 4 x 4 blocks, two groups of four rows,
        // a block of eight columns being two vectors.
        constexpr int NG = G / 4;
        V acc[NG];
#pragma GCC unroll 4
        for (int g = 0; g < NG; ++g) acc[g] = splat(0.0);
        for (; c + kCols <= r0; c += kCols) {
            V p[G][2];
#pragma GCC unroll 2
            for (int h = 0; h < 2; ++h) {
                V yv, xv;
                load(yv, y + c + 4 * h);
                load(xv, x + c + 4 * h);
#pragma GCC unroll 16
                for (int k = 0; k < G; ++k) {
                    V ak;
                    load(ak, rows[k] + c + 4 * h);
                    yv = add_first(mul_first(splat(t1[k]), ak), yv);
                    p[k][h] = mul_first(ak, xv);
                }
                store(y + c + 4 * h, yv);
            }
#pragma GCC unroll 4
            for (int g = 0; g < NG; ++g) {
                V a = acc[g];
#pragma GCC unroll 2
                for (int h = 0; h < 2; ++h) {
                    // Column j of the 4 x 4 block: lanes are the rows.
                    V col[4] = {p[4 * g][h], p[4 * g + 1][h], p[4 * g + 2][h], p[4 * g + 3][h]};
                    transpose(col);
#pragma GCC unroll 4
                    for (int j = 0; j < 4; ++j) a = add_first(a, col[j]);
                }
                acc[g] = a;
            }
        }
#pragma GCC unroll 16
        for (int k = 0; k < G; ++k) t2[k] = acc[k / 4][k % 4];
    }
#else
    if constexpr (G == kRows) {
        V t1v[G];
#pragma GCC unroll 16
        for (int k = 0; k < G; ++k) t1v[k] = splat(t1[k]);
        for (; c + kCols <= r0; c += kCols) {
#pragma GCC unroll 8
            for (int v = 0; v < kCols; v += W) {
                V yv;
                load(yv, y + c + v);
#pragma GCC unroll 16
                for (int k = 0; k < G; ++k) {
                    V ak;
                    load(ak, rows[k] + c + v);
                    yv = add_first(mul_first(t1v[k], ak), yv);
                }
                store(y + c + v, yv);
            }
#pragma GCC unroll 8
            for (int j = 0; j < kCols; ++j) {
                const double xc = x[c + j];
#pragma GCC unroll 16
                for (int k = 0; k < G; ++k) t2[k] = add_first(t2[k], mul_first(rows[k][c + j], xc));
            }
        }
    }
#endif
    for (; c < r0; ++c) {
        double yc = y[c];
        const double xc = x[c];
#pragma GCC unroll 16
        for (int k = 0; k < G; ++k) {
            const double ak = rows[k][c];
            yc = add_first(mul_first(t1[k], ak), yc);
            t2[k] = add_first(t2[k], mul_first(ak, xc));
        }
        y[c] = yc;
    }
#pragma GCC unroll 16
    for (int k = 0; k < G; ++k) {
        const double *ak = rows[k];
        const ptrdiff_t r = r0 + k;
        for (ptrdiff_t cc = r0; cc < r; ++cc) {
            const double aij = ak[cc];
            y[cc] = add_first(mul_first(t1[k], aij), y[cc]);
            t2[k] = add_first(t2[k], mul_first(aij, x[cc]));
        }
        y[r] = add_first(mul_first(t2[k], alpha), add_first(mul_first(t1[k], ak[r]), y[r]));
    }
}

void update_product(ptrdiff_t m, double *a, ptrdiff_t tda, const double *uo, const double *qo,
                    const double *x, double alpha, double *y) {
    ptrdiff_t r0 = 0;
    while (r0 < m) {
        const int g = m - r0 >= kRows ? kRows : 1;
        double *rows[kRows];
        for (int k = 0; k < g; ++k) {
            rows[k] = a + (r0 + k) * tda;
            if (uo != nullptr) update_row(r0 + k, rows[k], uo, qo);
        }
        if (alpha != 0.0) {
            if (g == kRows) {
                product_group<kRows>(r0, rows, x, alpha, y);
            } else {
                product_group<1>(r0, rows, x, alpha, y);
            }
        }
        r0 += g;
    }
}

// One reflection on w columns of rows 0 .. i-1 of z (zb: row 0 at the
// block's first column), with the compiled orders of f06pac's transposed
// loop (s = u_k*alpha, wv := (z*s) + wv) and f06pmc's (t = u_k*(-1),
// z := (wv*t) + z). NV vectors of columns are held in registers when the
// block is whole (NV > 0); otherwise wv is the work array.
template <int NV>
void reflect_columns(ptrdiff_t i, ptrdiff_t w, double *zb, ptrdiff_t tdz, const double *u,
                     double alpha, double *wv) {
    if constexpr (NV > 0) {
        V acc[NV];
#pragma GCC unroll 16
        for (int v = 0; v < NV; ++v) acc[v] = splat(0.0);
        if (alpha != 0.0) {
            for (ptrdiff_t k = 0; k < i; ++k) {
                const double uk = u[k];
                if (uk == 0.0) continue;
                const V sv = splat(mul_first(uk, alpha));
                const double *zr = zb + k * tdz;
#pragma GCC unroll 16
                for (int v = 0; v < NV; ++v) {
                    V zv;
                    load(zv, zr + v * W);
                    acc[v] = add_first(mul_first(zv, sv), acc[v]);
                }
            }
        }
        for (ptrdiff_t k = 0; k < i; ++k) {
            const double uk = u[k];
            if (uk == 0.0) continue;
            const V tv = splat(mul_first(uk, -1.0));
            double *zr = zb + k * tdz;
#pragma GCC unroll 16
            for (int v = 0; v < NV; ++v) {
                V zv;
                load(zv, zr + v * W);
                store(zr + v * W, add_first(mul_first(acc[v], tv), zv));
            }
        }
    } else {
        for (ptrdiff_t c = 0; c < w; ++c) wv[c] = 0.0;
        if (alpha != 0.0) {
            for (ptrdiff_t k = 0; k < i; ++k) {
                const double uk = u[k];
                if (uk == 0.0) continue;
                const double s = mul_first(uk, alpha);
                const double *zr = zb + k * tdz;
                for (ptrdiff_t c = 0; c < w; ++c) wv[c] = add_first(mul_first(zr[c], s), wv[c]);
            }
        }
        for (ptrdiff_t k = 0; k < i; ++k) {
            const double uk = u[k];
            if (uk == 0.0) continue;
            const double t = mul_first(uk, -1.0);
            double *zr = zb + k * tdz;
            for (ptrdiff_t c = 0; c < w; ++c) zr[c] = add_first(mul_first(wv[c], t), zr[c]);
        }
    }
}

// The steps i = i0 .. n-1 on a whole block of columns (every column of it
// taking part, none of them set or cleared by these steps), the rank-1
// update of step i-1 and the product of step i in one pass over the rows:
// row k takes the update first and is then read by the product, as the
// plain order has it, since each column's values depend only on that
// column. Rows 0 .. i-2 take both, row i-1 only the product.
template <int NV>
void reflect_whole_block(ptrdiff_t i0, ptrdiff_t n, double *zb, ptrdiff_t tdz, const double *up,
                         const double *h) {
    V pend[NV];
    const double *pu = nullptr;  // u of the update waiting, if any
    ptrdiff_t prows = 0;         // its rows
    for (ptrdiff_t i = i0; i < n; ++i) {
        const double hi = h[i];
        const double *u = up + i * (i - 1) / 2;
        V acc[NV];
#pragma GCC unroll 16
        for (int v = 0; v < NV; ++v) acc[v] = splat(0.0);
        const bool reflect = hi != 0.0;
        const double alpha = reflect ? 1.0 / hi : 0.0;
        const bool sum = reflect && alpha != 0.0;
        for (ptrdiff_t k = 0; k < prows; ++k) {
            double *zr = zb + k * tdz;
            V zv[NV];
#pragma GCC unroll 16
            for (int v = 0; v < NV; ++v) load(zv[v], zr + v * W);
            const double pk = pu[k];
            if (pk != 0.0) {
                const V tv = splat(mul_first(pk, -1.0));
#pragma GCC unroll 16
                for (int v = 0; v < NV; ++v) {
                    zv[v] = add_first(mul_first(pend[v], tv), zv[v]);
                    store(zr + v * W, zv[v]);
                }
            }
            const double uk = u[k];
            if (sum && uk != 0.0) {
                const V sv = splat(mul_first(uk, alpha));
#pragma GCC unroll 16
                for (int v = 0; v < NV; ++v) acc[v] = add_first(mul_first(zv[v], sv), acc[v]);
            }
        }
        if (sum) {
            for (ptrdiff_t k = prows; k < i; ++k) {
                const double uk = u[k];
                if (uk == 0.0) continue;
                const V sv = splat(mul_first(uk, alpha));
                const double *zr = zb + k * tdz;
#pragma GCC unroll 16
                for (int v = 0; v < NV; ++v) {
                    V zv;
                    load(zv, zr + v * W);
                    acc[v] = add_first(mul_first(zv, sv), acc[v]);
                }
            }
        }
        if (reflect) {
#pragma GCC unroll 16
            for (int v = 0; v < NV; ++v) pend[v] = acc[v];
            pu = u;
            prows = i;
        } else {
            prows = 0;
        }
    }
    for (ptrdiff_t k = 0; k < prows; ++k) {
        const double pk = pu[k];
        if (pk == 0.0) continue;
        const V tv = splat(mul_first(pk, -1.0));
        double *zr = zb + k * tdz;
#pragma GCC unroll 16
        for (int v = 0; v < NV; ++v) {
            V zv;
            load(zv, zr + v * W);
            store(zr + v * W, add_first(mul_first(pend[v], tv), zv));
        }
    }
}

// Steps of the formation of Q on columns c0 .. c1-1, as described in
// linalg/tridiag_loops.h. A whole block runs its steps after c1 in
// reflect_whole_block.
void form_q_columns(ptrdiff_t n, double *z, ptrdiff_t tdz, ptrdiff_t c0, ptrdiff_t c1,
                    const double *up, const double *h, double *work) {
    const bool whole = c1 - c0 == kQColumns;
    for (ptrdiff_t i = c0 > 1 ? c0 : 1; i < n; ++i) {
        if (whole && i > c1) {
            reflect_whole_block<kQColumns / W>(i, n, z + c0, tdz, up, h);
            return;
        }
        if (i - 1 >= c0 && i - 1 < c1) {
            z[(n - 1) * tdz + i - 1] = z[(i - 1) * tdz + i - 1];
            z[(i - 1) * tdz + i - 1] = 1.0;
        }
        const ptrdiff_t ce = c1 < i ? c1 : i;
        const double hi = h[i];
        if (ce > c0 && hi != 0.0) {
            const ptrdiff_t w = ce - c0;
            const double *u = up + i * (i - 1) / 2;
            if (w == kQColumns) {
                reflect_columns<kQColumns / W>(i, w, z + c0, tdz, u, 1.0 / hi, work);
            } else {
                reflect_columns<0>(i, w, z + c0, tdz, u, 1.0 / hi, work);
            }
        }
        if (i >= c0 && i < c1)
            for (ptrdiff_t k = 0; k < i; ++k) z[k * tdz + i] = 0.0;
    }
}

}  // namespace
}  // namespace zor::linalg::ZOR_ISA_NS

namespace zor {

template <>
const linalg::TridiagLoops LevelRow<linalg::TridiagLoops, ZOR_ISA_LEVEL>::entries = {
    linalg::ZOR_ISA_NS::update_product, linalg::ZOR_ISA_NS::update_rows,
    linalg::ZOR_ISA_NS::form_q_columns};

}  // namespace zor
