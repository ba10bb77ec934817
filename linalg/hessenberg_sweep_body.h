// The QR sweep's wide updates, compiled once per instruction-set level:
// the left-hand update of three rows, and runs of right-hand steps on rows
// laid across lanes. Every operation names which operand comes first (the
// one whose NaN a result keeps where two meet): in the left-hand update the
// product of a reflection scalar comes first in the first sum and pp*x in
// the last product; in the right-hand update the element comes first in its
// product with x, the scalar in every other product, the x-term in the sum.
#pragma once

#ifndef ZOR_ISA_NS
#error "linalg/hessenberg_sweep_body.h is compiled once per level: include frame/isa_unit.h first"
#endif

#include "frame/lane_transpose.h"
#include "frame/pinned_ops.h"

namespace zor::linalg::ZOR_ISA_NS {
namespace {

constexpr int W = ZOR_ISA_WIDTH;
using Vec = typename VecOf<W>::type;

// Four vectors of rows at a time: enough independent work to cover the
// latency of one step's chain.
constexpr int kVectors = 4;
constexpr int kLanes = kVectors * W;
static_assert(kLanes <= kSweepLanesMax, "the lanes of a level fit the work space");

// Products and sums with their operands in the plain loops' order, so that
// of two NaNs the same one survives (frame/pinned_ops.h).
using zor::ZOR_ISA_NS::add_first;
using zor::ZOR_ISA_NS::mul_first;
using zor::ZOR_ISA_NS::splat;

ZOR_INLINE Vec vload(const double *p) {
    Vec v;
    load(v, p);
    return v;
}

// One right-hand step on a row or on lanes of rows (T double or Vec).
template <class T>
ZOR_INLINE void right3(T &c0, T &c1, T &c2, T x, T y, T z, T q, T rv) {
    T pp = add_first(mul_first(c0, x), mul_first(y, c1));
    pp = add_first(pp, mul_first(z, c2));
    c2 = c2 - mul_first(rv, pp);
    c1 = c1 - mul_first(q, pp);
    c0 = c0 - pp;
}
template <class T>
ZOR_INLINE void right2(T &c0, T &c1, T x, T y, T q) {
    const T pp = add_first(mul_first(c0, x), mul_first(y, c1));
    c1 = c1 - mul_first(q, pp);
    c0 = c0 - pp;
}

template <class T>
ZOR_INLINE void left3(T &h0, T &h1, T &h2, T x, T y, T z, T q, T rv) {
    T pp = add_first(mul_first(q, h1), h0);
    pp = add_first(pp, mul_first(rv, h2));
    h2 = h2 - mul_first(z, pp);
    h1 = h1 - mul_first(y, pp);
    h0 = h0 - mul_first(pp, x);
}
template <class T>
ZOR_INLINE void left2(T &h0, T &h1, T x, T y, T q) {
    const T pp = add_first(mul_first(q, h1), h0);
    h1 = h1 - mul_first(y, pp);
    h0 = h0 - mul_first(pp, x);
}

void left(double h0[], double h1[], double h2[], Integer count, double x, double y, double z,
          double q, double rv) {
    Integer j = 0;
    if (h2 != nullptr) {
        const Vec vx = splat(x), vy = splat(y), vz = splat(z), vq = splat(q), vr = splat(rv);
        for (; j + W <= count; j += W) {
            Vec a = vload(h0 + j), b = vload(h1 + j), c = vload(h2 + j);
            left3(a, b, c, vx, vy, vz, vq, vr);
            store(h0 + j, a);
            store(h1 + j, b);
            store(h2 + j, c);
        }
        for (; j < count; ++j) left3(h0[j], h1[j], h2[j], x, y, z, q, rv);
    } else {
        const Vec vx = splat(x), vy = splat(y), vq = splat(q);
        for (; j + W <= count; j += W) {
            Vec a = vload(h0 + j), b = vload(h1 + j);
            left2(a, b, vx, vy, vq);
            store(h0 + j, a);
            store(h1 + j, b);
        }
        for (; j < count; ++j) left2(h0[j], h1[j], x, y, q);
    }
}

// Rows taken together: their elements are laid across lanes (w[c*kLanes +
// j] is column lo+c of row j) so that one step runs on all of them at once,
// each lane by the scalar sequence. Steps on consecutive columns pass their
// last two columns on in registers; a step whose column does not follow
// stores them. S gives each step's column, kind and scalars.
template <class S>
void lanes(const S &s, Integer from, Integer to, double w[], Integer lo) {
    Integer t = from;
    while (t < to) {
        if (s.kind(t) == 0) {
            ++t;
            continue;
        }
        std::ptrdiff_t c = s.col(t) - lo;
        Vec a[kVectors], b[kVectors];
#pragma GCC unroll 8
        for (int j = 0; j < kVectors; ++j) {
            a[j] = vload(w + c * kLanes + j * W);
            b[j] = vload(w + (c + 1) * kLanes + j * W);
        }
        for (;;) {
            const Vec x = splat(s.x(t)), y = splat(s.y(t)), q = splat(s.q(t));
            if (s.kind(t) == 3) {
                const Vec z = splat(s.z(t)), rv = splat(s.rv(t));
#pragma GCC unroll 8
                for (int j = 0; j < kVectors; ++j) {
                    Vec cc = vload(w + (c + 2) * kLanes + j * W);
                    right3(a[j], b[j], cc, x, y, z, q, rv);
                    store(w + c * kLanes + j * W, a[j]);
                    a[j] = b[j];
                    b[j] = cc;
                }
                ++t;
                ++c;
                if (t < to && s.kind(t) != 0 && s.col(t) - lo == c) continue;
            } else {
#pragma GCC unroll 8
                for (int j = 0; j < kVectors; ++j) right2(a[j], b[j], x, y, q);
                ++t;
            }
#pragma GCC unroll 8
            for (int j = 0; j < kVectors; ++j) {
                store(w + c * kLanes + j * W, a[j]);
                store(w + (c + 1) * kLanes + j * W, b[j]);
            }
            break;
        }
    }
}

// Rows 0..kLanes-1 of base (row stride stride), columns 0..width-1, laid
// across the lanes of w (column c at w + c*kLanes), and back, by square
// blocks turned over in registers (frame/lane_transpose.h).
using zor::ZOR_ISA_NS::tile_in;
using zor::ZOR_ISA_NS::tile_out;

// Steps from..to-1 of s on rows 0..nrows-1 of a, columns lo..lo+width-1
// holding every column they touch.
template <class S>
void rows_of(const S &s, Integer from, Integer to, double a[], Integer td, Integer nrows,
             Integer lo, Integer width, double w[]) {
    const std::ptrdiff_t stride = td;
    Integer i = 0;
    for (; i + kLanes <= nrows; i += kLanes) {
        double *base = a + i * stride + (lo - 1);
        tile_in<kVectors, 1>(base, stride, 0, width, w);
        lanes(s, from, to, w, lo);
        tile_out<kVectors, 1>(base, stride, 0, width, w);
    }
    // Rows past the last full set: as many as there are, the other lanes
    // zero (their results are dropped).
    if (nrows > i) {
        const int m = static_cast<int>(nrows - i);
        double *base = a + i * stride + (lo - 1);
        for (Integer c = 0; c < width; ++c)
            for (int j = 0; j < kLanes; ++j) w[c * kLanes + j] = j < m ? base[j * stride + c] : 0.0;
        lanes(s, from, to, w, lo);
        for (Integer c = 0; c < width; ++c)
            for (int j = 0; j < m; ++j) base[j * stride + c] = w[c * kLanes + j];
    }
}

struct RunSteps {
    const SweepRun &r;
    int kind(Integer t) const { return r.kind[t]; }
    std::ptrdiff_t col(Integer t) const { return r.first + t; }
    double x(Integer t) const { return r.x[t]; }
    double y(Integer t) const { return r.y[t]; }
    double z(Integer t) const { return r.z[t]; }
    double q(Integer t) const { return r.q[t]; }
    double rv(Integer t) const { return r.rv[t]; }
};

struct LogSteps {
    const double *rec;
    const double *at(Integer t) const { return rec + static_cast<std::ptrdiff_t>(t) * kLogFields; }
    int kind(Integer t) const { return static_cast<int>(at(t)[1]); }
    std::ptrdiff_t col(Integer t) const { return static_cast<std::ptrdiff_t>(at(t)[0]); }
    double x(Integer t) const { return at(t)[2]; }
    double y(Integer t) const { return at(t)[3]; }
    double z(Integer t) const { return at(t)[4]; }
    double q(Integer t) const { return at(t)[5]; }
    double rv(Integer t) const { return at(t)[6]; }
};

// The columns past first that a run touches: first+count, and first+count+1
// when its last step has three elements.
Integer run_width(const SweepRun &run) {
    return run.count + (run.kind[run.count - 1] == 3 ? 2 : 1);
}

void rows(const SweepRun &run, double a[], Integer td, Integer nrows) {
    alignas(64) double w[(kSweepRun + 2) * kLanes];
    rows_of(RunSteps{run}, 0, run.count, a, td, nrows, run.first, run_width(run), w);
}

// Lane j of w (row i+j of a triangle) takes steps from i+j+1 on: steps
// i+1..to-1 on every lane, each lane keeping its old columns until its own
// first step.
void lanes_staggered(const RunSteps &s, Integer i, Integer to, double w[], Integer lo) {
    using Mask = typename LaneBits<Vec>::type;
    for (Integer t = i + 1; t < to; ++t) {
        const int kind = s.kind(t);
        if (kind == 0) continue;
        const std::ptrdiff_t c = s.col(t) - lo;
        const Vec x = splat(s.x(t)), y = splat(s.y(t)), q = splat(s.q(t));
        const Vec z = splat(s.z(t)), rv = splat(s.rv(t));
        for (int v = 0; v < kVectors; ++v) {
            Mask on{};
            for (int e = 0; e < W; ++e) on[e] = (i + v * W + e + 1 <= t) ? -1 : 0;
            double *p0 = w + c * kLanes + v * W;
            double *p1 = p0 + kLanes;
            const Vec a0 = vload(p0), b0 = vload(p1);
            Vec a = a0, b = b0;
            if (kind == 3) {
                double *p2 = p1 + kLanes;
                const Vec c0 = vload(p2);
                Vec cc = c0;
                right3(a, b, cc, x, y, z, q, rv);
                store(p2, on ? cc : c0);
            } else {
                right2(a, b, x, y, q);
            }
            store(p0, on ? a : a0);
            store(p1, on ? b : b0);
        }
    }
}

// Row i (from 0) takes steps i+1..count-1: a set of kLanes rows from row i
// takes steps i+1 .. i+kLanes-1 staggered, then the rest together; the
// last set is padded with zero lanes.
void triangle(const SweepRun &run, double a[], Integer td) {
    const std::ptrdiff_t stride = td;
    alignas(64) double w[(kSweepRun + 2) * kLanes];
    const RunSteps s{run};
    const Integer nrows = run.count - 1;
    const Integer top = run_width(run);  // columns first .. first+top-1
    for (Integer i = 0; i < nrows; i += kLanes) {
        const int m = static_cast<int>(nrows - i < kLanes ? nrows - i : kLanes);
        // Columns first+i+1 .. first+top-1 of rows i .. i+m-1.
        const Integer lo = run.first + i + 1;
        const Integer width = top - (i + 1);
        double *base = a + i * stride + (lo - 1);
        for (Integer c = 0; c < width; ++c)
            for (int j = 0; j < kLanes; ++j) w[c * kLanes + j] = j < m ? base[j * stride + c] : 0.0;
        const Integer common = i + kLanes < run.count ? i + kLanes : run.count;
        lanes_staggered(s, i, common, w, lo);
        lanes(s, common, run.count, w, lo);
        for (Integer c = 0; c < width; ++c)
            for (int j = 0; j < m; ++j) base[j * stride + c] = w[c * kLanes + j];
    }
}

void right_step(double c[], double x, double y, double z, double q, double rv, bool three) {
    if (three)
        right3(c[0], c[1], c[2], x, y, z, q, rv);
    else
        right2(c[0], c[1], x, y, q);
}

void log(const StepLog &log, double a[], Integer td, Integer nrows, double work[]) {
    rows_of(LogSteps{log.rec}, 0, log.count, a, td, nrows, log.lo, log.hi - log.lo + 1, work);
}

}  // namespace
}  // namespace zor::linalg::ZOR_ISA_NS

namespace zor {
template <>
const linalg::SweepKernels LevelRow<linalg::SweepKernels, ZOR_ISA_LEVEL>::entries = {
    linalg::ZOR_ISA_NS::left, linalg::ZOR_ISA_NS::rows, linalg::ZOR_ISA_NS::triangle,
    linalg::ZOR_ISA_NS::log, linalg::ZOR_ISA_NS::right_step};
}  // namespace zor
