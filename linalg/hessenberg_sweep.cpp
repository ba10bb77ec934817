// The recording of the QR sweep's runs into the log of the vector matrix
// (the updates themselves are in linalg/hessenberg_sweep_body.h).
#include "linalg/hessenberg_sweep.h"

#include <cstddef>

namespace zor::linalg {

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
