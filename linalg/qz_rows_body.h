// The band steps of linalg/qz_rows.h for one instruction-set level: the
// translation unit that includes this has opened its level
// (frame/isa_unit.h).
#include "frame/pinned_ops.h"

namespace zor::ZOR_ISA_NS {
namespace {

using QzV = VecOf<ZOR_ISA_WIDTH>::type;
constexpr int kQzW = ZOR_ISA_WIDTH;

// x*y and x+y keeping x's NaN where two NaNs meet (the first source operand
// of the instruction): mul_first and add_first of frame/pinned_ops.h.

// Vectors side by side per column: independent chains of dependent
// transformations, so that each one's latency is hidden by the others.
constexpr int kQzG = 4;
constexpr int kQzRows = kQzG * kQzW;

// A pair on the kQzG vectors of rows at p: t = w y2 + y1 (the weight first
// in its product where WeightFirst, the element first otherwise), then
// y1 + g1 t and y2 + t g2.
template <bool WeightFirst>
ZOR_INLINE void qz_pair(double *p, QzV w, QzV g1, QzV g2) {
#pragma GCC unroll 4
    for (int v = 0; v < kQzG; ++v) {
        double *q = p + v * kQzW;
        QzV y1, y2;
        load(y2, q);
        load(y1, q + kQzRows);
        const QzV t = add_first(WeightFirst ? mul_first(w, y2) : mul_first(y2, w), y1);
        store(q + kQzRows, add_first(mul_first(g1, t), y1));
        store(q, add_first(mul_first(t, g2), y2));
    }
}

template <bool WeightFirst>
ZOR_INLINE void qz_ops(const linalg::ColumnOpArgs &a, double *buf) {
    for (std::size_t s = 0; s < a.count; ++s) {
        const linalg::ColumnOp &op = a.ops[s];
        double *p = buf + static_cast<std::ptrdiff_t>(op.c - a.c0) * kQzRows;
        const QzV w = splat(op.w), g1 = splat(op.g1), g2 = splat(op.g2);
        if (op.kind == linalg::kOpTriple) {
            const QzV w3 = splat(op.w3), g3 = splat(op.g3);
#pragma GCC unroll 4
            for (int v = 0; v < kQzG; ++v) {
                double *q = p + v * kQzW;
                QzV y1, y2, y3;
                load(y3, q);
                load(y2, q + kQzRows);
                load(y1, q + 2 * kQzRows);
                const QzV p2 = WeightFirst ? mul_first(w, y2) : mul_first(y2, w);
                const QzV p3 = WeightFirst ? mul_first(w3, y3) : mul_first(y3, w3);
                const QzV t = add_first(add_first(p2, y1), p3);
                store(q + 2 * kQzRows, add_first(mul_first(g1, t), y1));
                store(q + kQzRows, add_first(mul_first(g2, t), y2));
                store(q, add_first(mul_first(t, g3), y3));
            }
        } else if (op.kind == linalg::kOpPairColumn) {
            qz_pair<true>(p, w, g1, g2);
        } else {
            qz_pair<false>(p, w, g1, g2);
        }
    }
}

// The band, kQzRows rows at a time: its columns c0..c1 copied into buf
// with the rows side by side (rows past the band's end hold zeros, never
// copied back), every transformation applied in order, the columns copied
// back.
void qz_band(const linalg::ColumnOpArgs &a) {
    const std::ptrdiff_t nc = a.c1 - a.c0 + 1;
    for (Integer r0 = 0; r0 < a.rows; r0 += kQzRows) {
        const int lanes = a.rows - r0 < kQzRows ? static_cast<int>(a.rows - r0) : kQzRows;
        for (int q = 0; q < kQzRows; ++q) {
            if (q < lanes) {
                const double *row = a.first + (r0 + q) * a.td;
                for (std::ptrdiff_t c = 0; c < nc; ++c) a.buf[c * kQzRows + q] = row[c];
            } else {
                for (std::ptrdiff_t c = 0; c < nc; ++c) a.buf[c * kQzRows + q] = 0.0;
            }
        }
        if (a.weight_first)
            qz_ops<true>(a, a.buf);
        else
            qz_ops<false>(a, a.buf);
        for (int q = 0; q < lanes; ++q) {
            double *row = a.first + (r0 + q) * a.td;
            for (std::ptrdiff_t c = 0; c < nc; ++c) row[c] = a.buf[c * kQzRows + q];
        }
    }
}

}  // namespace
}  // namespace zor::ZOR_ISA_NS

namespace zor {

template <>
const linalg::QzRowSteps LevelRow<linalg::QzRowSteps, ZOR_ISA_LEVEL>::entries = {
    ZOR_ISA_NS::kQzRows, ZOR_ISA_NS::qz_band};

}  // namespace zor
