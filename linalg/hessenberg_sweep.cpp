// The scalar parts of the QR sweep's updates (one step on one row, a run
// from a later step on one row) and the recording of runs into the log.
//
// Where both operands of a product or sum are NaN, the result keeps the
// first one's sign and payload: the right-hand update has the element
// first in its product with x and the scalar first in every other product,
// and the x-term first in the sum (as the body of the wide forms,
// linalg/hessenberg_sweep_body.h).
#include "linalg/hessenberg_sweep.h"

#include <cstddef>

namespace zor::linalg {
namespace {

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
inline double mul(double a, double b) {
    __asm__("mulsd %1, %0" : "+x"(a) : "x"(b));
    return a;
}
inline double add(double a, double b) {
    __asm__("addsd %1, %0" : "+x"(a) : "x"(b));
    return a;
}
#else
inline double mul(double a, double b) { return a * b; }
inline double add(double a, double b) { return a + b; }
#endif

inline void right3(double &c0, double &c1, double &c2, double x, double y, double z, double q,
                   double rv) {
    double pp = add(mul(c0, x), mul(y, c1));
    pp = add(pp, mul(z, c2));
    c2 = c2 - mul(rv, pp);
    c1 = c1 - mul(q, pp);
    c0 = c0 - pp;
}
inline void right2(double &c0, double &c1, double x, double y, double q) {
    const double pp = add(mul(c0, x), mul(y, c1));
    c1 = c1 - mul(q, pp);
    c0 = c0 - pp;
}

}  // namespace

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

}  // namespace zor::linalg
