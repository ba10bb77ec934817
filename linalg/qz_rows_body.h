// The band steps of linalg/qz_rows.h for one instruction-set level: the
// translation unit that includes this has opened its level
// (frame/isa_unit.h).
namespace zor::ZOR_ISA_NS {
namespace {

using QzV = VecOf<ZOR_ISA_WIDTH>::type;
constexpr int kQzW = ZOR_ISA_WIDTH;

ZOR_INLINE QzV qz_splat(double e) {
    QzV v;
    for (int q = 0; q < kQzW; ++q) v[q] = e;
    return v;
}

// x*y and x+y keeping x's NaN where two NaNs meet (the first source operand
// of the instruction). Built with clang, the per-level files compile for the
// baseline and keep the plain form.
ZOR_INLINE QzV qz_mul(QzV x, QzV y) {
#if defined(__clang__)
    return x * y;
#elif ZOR_ISA_LEVEL == 2
    QzV p;
    __asm__("vmulpd %2, %1, %0" : "=v"(p) : "v"(x), "v"(y));
    return p;
#elif ZOR_ISA_LEVEL == 1
    QzV p;
    __asm__("vmulpd %2, %1, %0" : "=x"(p) : "x"(x), "x"(y));
    return p;
#else
    QzV p = x;
    __asm__("mulpd %1, %0" : "+x"(p) : "x"(y));
    return p;
#endif
}
ZOR_INLINE QzV qz_add(QzV x, QzV y) {
#if defined(__clang__)
    return x + y;
#elif ZOR_ISA_LEVEL == 2
    QzV p;
    __asm__("vaddpd %2, %1, %0" : "=v"(p) : "v"(x), "v"(y));
    return p;
#elif ZOR_ISA_LEVEL == 1
    QzV p;
    __asm__("vaddpd %2, %1, %0" : "=x"(p) : "x"(x), "x"(y));
    return p;
#else
    QzV p = x;
    __asm__("addpd %1, %0" : "+x"(p) : "x"(y));
    return p;
#endif
}

// Vectors side by side per column: independent chains of dependent
// transformations, so that each one's latency is hidden by the others.
constexpr int kQzG = 4;
constexpr int kQzRows = kQzG * kQzW;

template <bool WeightFirst>
ZOR_INLINE void qz_ops(const linalg::ColumnOpArgs &a, double *buf) {
    for (std::size_t s = 0; s < a.count; ++s) {
        const linalg::ColumnOp &op = a.ops[s];
        double *p = buf + static_cast<std::ptrdiff_t>(op.c - a.c0) * kQzRows;
        const QzV w = qz_splat(op.w), g1 = qz_splat(op.g1), g2 = qz_splat(op.g2);
        if (op.kind == linalg::kOpTriple) {
            const QzV w3 = qz_splat(op.w3), g3 = qz_splat(op.g3);
#pragma GCC unroll 4
            for (int v = 0; v < kQzG; ++v) {
                double *q = p + v * kQzW;
                QzV y1, y2, y3;
                load(y3, q);
                load(y2, q + kQzRows);
                load(y1, q + 2 * kQzRows);
                const QzV p2 = WeightFirst ? qz_mul(w, y2) : qz_mul(y2, w);
                const QzV p3 = WeightFirst ? qz_mul(w3, y3) : qz_mul(y3, w3);
                const QzV t = qz_add(qz_add(p2, y1), p3);
                store(q + 2 * kQzRows, qz_add(qz_mul(g1, t), y1));
                store(q + kQzRows, qz_add(qz_mul(g2, t), y2));
                store(q, qz_add(qz_mul(t, g3), y3));
            }
        } else if (op.kind == linalg::kOpPairColumn) {
#pragma GCC unroll 4
            for (int v = 0; v < kQzG; ++v) {
                double *q = p + v * kQzW;
                QzV y1, y2;
                load(y2, q);
                load(y1, q + kQzRows);
                const QzV t = qz_add(qz_mul(w, y2), y1);
                store(q + kQzRows, qz_add(qz_mul(g1, t), y1));
                store(q, qz_add(qz_mul(t, g2), y2));
            }
        } else {
#pragma GCC unroll 4
            for (int v = 0; v < kQzG; ++v) {
                double *q = p + v * kQzW;
                QzV y1, y2;
                load(y2, q);
                load(y1, q + kQzRows);
                const QzV t = qz_add(qz_mul(y2, w), y1);
                store(q + kQzRows, qz_add(qz_mul(g1, t), y1));
                store(q, qz_add(qz_mul(t, g2), y2));
            }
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
