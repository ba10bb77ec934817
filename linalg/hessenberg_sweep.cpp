// The QR sweep's reflections applied to rows of H and of the vector matrix:
// the left-hand update of three rows over a range of columns, and the
// right-hand update of many rows by a recorded run of steps.
//
// Where both operands of a product or sum are NaN, the result keeps the
// first one's sign and payload, and which operand comes first is part of the
// result. The forms below name that order for every operation: in the
// left-hand update the product of a reflection scalar comes first in the
// first sum and pp*x in the last product; in the right-hand update the
// element comes first in its product with x and the scalar in every other
// product.
#include "linalg/hessenberg_sweep.h"

#include <cstddef>
#include <cstring>

namespace zor::linalg {
namespace {

using V2 = double __attribute__((vector_size(16)));

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
inline double mul(double a, double b) {
    __asm__("mulsd %1, %0" : "+x"(a) : "x"(b));
    return a;
}
inline double add(double a, double b) {
    __asm__("addsd %1, %0" : "+x"(a) : "x"(b));
    return a;
}
inline V2 mul(V2 a, V2 b) {
    __asm__("mulpd %1, %0" : "+x"(a) : "x"(b));
    return a;
}
inline V2 add(V2 a, V2 b) {
    __asm__("addpd %1, %0" : "+x"(a) : "x"(b));
    return a;
}
#else
template <class T>
inline T mul(T a, T b) {
    return a * b;
}
template <class T>
inline T add(T a, T b) {
    return a + b;
}
#endif

inline V2 load2(const double *p) {
    V2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store2(double *p, V2 v) { std::memcpy(p, &v, sizeof v); }
inline V2 splat2(double a) { return V2{a, a}; }

// One right-hand step on a row or on lanes of rows (T double or V2).
template <class T>
inline void right3(T &c0, T &c1, T &c2, T x, T y, T z, T q, T rv) {
    T pp = add(mul(c0, x), mul(y, c1));
    pp = add(pp, mul(z, c2));
    c2 = c2 - mul(rv, pp);
    c1 = c1 - mul(q, pp);
    c0 = c0 - pp;
}
template <class T>
inline void right2(T &c0, T &c1, T x, T y, T q) {
    const T pp = add(mul(c0, x), mul(y, c1));
    c1 = c1 - mul(q, pp);
    c0 = c0 - pp;
}

template <class T>
inline void left3(T &h0, T &h1, T &h2, T x, T y, T z, T q, T rv) {
    T pp = add(mul(q, h1), h0);
    pp = add(pp, mul(rv, h2));
    h2 = h2 - mul(z, pp);
    h1 = h1 - mul(y, pp);
    h0 = h0 - mul(pp, x);
}
template <class T>
inline void left2(T &h0, T &h1, T x, T y, T q) {
    const T pp = add(mul(q, h1), h0);
    h1 = h1 - mul(y, pp);
    h0 = h0 - mul(pp, x);
}

}  // namespace

void sweep_left(double h0[], double h1[], double h2[], Integer count, double x, double y,
                double z, double q, double rv) noexcept {
    Integer j = 0;
    if (h2 != nullptr) {
        const V2 vx = splat2(x), vy = splat2(y), vz = splat2(z), vq = splat2(q),
                 vr = splat2(rv);
        for (; j + 2 <= count; j += 2) {
            V2 a = load2(h0 + j), b = load2(h1 + j), c = load2(h2 + j);
            left3(a, b, c, vx, vy, vz, vq, vr);
            store2(h0 + j, a);
            store2(h1 + j, b);
            store2(h2 + j, c);
        }
        for (; j < count; ++j) left3(h0[j], h1[j], h2[j], x, y, z, q, rv);
    } else {
        const V2 vx = splat2(x), vy = splat2(y), vq = splat2(q);
        for (; j + 2 <= count; j += 2) {
            V2 a = load2(h0 + j), b = load2(h1 + j);
            left2(a, b, vx, vy, vq);
            store2(h0 + j, a);
            store2(h1 + j, b);
        }
        for (; j < count; ++j) left2(h0[j], h1[j], x, y, q);
    }
}

void sweep_right_step(double c[], double x, double y, double z, double q, double rv,
                      bool three) noexcept {
    if (three)
        right3(c[0], c[1], c[2], x, y, z, q, rv);
    else
        right2(c[0], c[1], x, y, q);
}

void sweep_row(const SweepRun &run, Integer from, double row[]) noexcept {
    for (Integer t = from; t < run.count; ++t) {
        const unsigned char kind = run.kind[t];
        if (kind == 0) continue;
        double *c = row + (run.first + t - 1);
        if (kind == 3)
            right3(c[0], c[1], c[2], run.x[t], run.y[t], run.z[t], run.q[t], run.rv[t]);
        else
            right2(c[0], c[1], run.x[t], run.y[t], run.q[t]);
    }
}

namespace {

// Rows taken together: their elements are laid across lanes (w[c*kLanes +
// j] is column lo+c of row j) so that one step runs on all of them at once,
// each lane by the scalar sequence. Steps on consecutive columns pass their
// last two columns on in registers; a step whose column does not follow
// stores them. S gives each step's column, kind and scalars.
constexpr int kLanes = kLogLanes;

template <class S>
void lanes(const S &s, Integer from, Integer to, double w[], Integer lo) noexcept {
    constexpr int P = kLanes / 2;
    Integer t = from;
    while (t < to) {
        if (s.kind(t) == 0) {
            ++t;
            continue;
        }
        std::ptrdiff_t c = s.col(t) - lo;
        V2 a[P], b[P];
#pragma GCC unroll 8
        for (int j = 0; j < P; ++j) {
            a[j] = load2(w + c * kLanes + 2 * j);
            b[j] = load2(w + (c + 1) * kLanes + 2 * j);
        }
        for (;;) {
            const V2 x = splat2(s.x(t)), y = splat2(s.y(t)), q = splat2(s.q(t));
            if (s.kind(t) == 3) {
                const V2 z = splat2(s.z(t)), rv = splat2(s.rv(t));
#pragma GCC unroll 8
                for (int j = 0; j < P; ++j) {
                    V2 cc = load2(w + (c + 2) * kLanes + 2 * j);
                    right3(a[j], b[j], cc, x, y, z, q, rv);
                    store2(w + c * kLanes + 2 * j, a[j]);
                    a[j] = b[j];
                    b[j] = cc;
                }
                ++t;
                ++c;
                if (t < to && s.kind(t) != 0 && s.col(t) - lo == c) continue;
            } else {
#pragma GCC unroll 8
                for (int j = 0; j < P; ++j) right2(a[j], b[j], x, y, q);
                ++t;
            }
#pragma GCC unroll 8
            for (int j = 0; j < P; ++j) {
                store2(w + c * kLanes + 2 * j, a[j]);
                store2(w + (c + 1) * kLanes + 2 * j, b[j]);
            }
            break;
        }
    }
}

// Steps from..to-1 of s on rows 0..nrows-1 of a, columns lo..lo+width-1
// holding every column they touch; rows left over after the last full set
// of lanes go one by one.
template <class S>
void rows(const S &s, Integer from, Integer to, double a[], Integer td, Integer nrows,
          Integer lo, Integer width, double w[]) noexcept {
    const std::ptrdiff_t stride = td;
    Integer i = 0;
    for (; i + kLanes <= nrows; i += kLanes) {
        double *base = a + i * stride + (lo - 1);
        for (int j = 0; j < kLanes; ++j)
            for (Integer c = 0; c < width; ++c) w[c * kLanes + j] = base[j * stride + c];
        lanes(s, from, to, w, lo);
        for (int j = 0; j < kLanes; ++j)
            for (Integer c = 0; c < width; ++c) base[j * stride + c] = w[c * kLanes + j];
    }
    for (; i < nrows; ++i) {
        double *row = a + i * stride;
        for (Integer t = from; t < to; ++t) {
            const int kind = s.kind(t);
            if (kind == 0) continue;
            double *c = row + (s.col(t) - 1);
            if (kind == 3)
                right3(c[0], c[1], c[2], s.x(t), s.y(t), s.z(t), s.q(t), s.rv(t));
            else
                right2(c[0], c[1], s.x(t), s.y(t), s.q(t));
        }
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

}  // namespace

// The columns past first that a run touches: first+count, and first+count+1
// when its last step has three elements.
static Integer run_width(const SweepRun &run) noexcept {
    return run.count + (run.kind[run.count - 1] == 3 ? 2 : 1);
}

void sweep_rows(const SweepRun &run, double a[], Integer td, Integer nrows) noexcept {
    if (run.count == 0) return;
    alignas(64) double w[(kSweepRun + 2) * kLanes];
    rows(RunSteps{run}, 0, run.count, a, td, nrows, run.first, run_width(run), w);
}

void sweep_triangle(const SweepRun &run, double a[], Integer td) noexcept {
    // Row i (from 0) takes steps i+1..count-1: in sets of kLanes rows, each
    // row first takes alone the steps before the set's last row's first,
    // then the set takes the rest together.
    if (run.count < 2) return;
    const std::ptrdiff_t stride = td;
    alignas(64) double w[(kSweepRun + 2) * kLanes];
    const RunSteps s{run};
    Integer i = 0;
    const Integer nrows = run.count - 1;
    for (; i + kLanes <= nrows; i += kLanes) {
        const Integer common = i + kLanes;  // the first step of the set's last row
        for (int j = 0; j < kLanes - 1; ++j)
            rows(s, i + j + 1, common, a + (i + j) * stride, td, 1, 1, 0, w);
        if (common < run.count)
            rows(s, common, run.count, a + i * stride, td, kLanes, run.first + common,
                 run_width(run) - common, w);
    }
    for (; i < nrows; ++i) rows(s, i + 1, run.count, a + i * stride, td, 1, 1, 0, w);
}

void log_run(StepLog &log, const SweepRun &run) noexcept {
    for (Integer t = 0; t < run.count; ++t) {
        const unsigned char kind = run.kind[t];
        if (kind == 0) continue;
        const Integer k = run.first + t;
        const Integer top = k + (kind == 3 ? 2 : 1);
        if (log.count == 0) {
            log.lo = k;
            log.hi = top;
        } else {
            if (k < log.lo) log.lo = k;
            if (top > log.hi) log.hi = top;
        }
        double *r = log.rec + static_cast<std::ptrdiff_t>(log.count) * kLogFields;
        r[0] = static_cast<double>(k);
        r[1] = static_cast<double>(kind);
        r[2] = run.x[t];
        r[3] = run.y[t];
        r[4] = run.z[t];
        r[5] = run.q[t];
        r[6] = run.rv[t];
        ++log.count;
    }
}

void apply_log(StepLog &log, double a[], Integer td, Integer nrows, double work[]) noexcept {
    if (log.count == 0) return;
    rows(LogSteps{log.rec}, 0, log.count, a, td, nrows, log.lo, log.hi - log.lo + 1, work);
    log.count = 0;
}

}  // namespace zor::linalg
