// The estimated variance-covariance matrix of a least-squares solution from
// the singular values and right singular vectors that the minimiser left in
// its options record.
#include <cmath>
#include <cstdint>

#include "frame/report.h"
#include "optim/lsq/lsq_blocks.h"
#include "zorvane/e04.h"
#include "zorvane/f04.h"
#include "zorvane/x02.h"

namespace {

constexpr const char *kName = "e04ycc";

}  // namespace

extern "C" ZOR_API void e04ycc(Integer job, Integer m, Integer n, double fsumsq, double cj[],
                               Zor_E04_Options *options, ZorError *fail) {
    zor::clear_code(fail);
    if (!zor::optim::lsq_sizes_ok(fail, kName, m, n, nullptr)) return;
    if (job < -1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "job", "-1", "job", job);
        return;
    }
    if (job > n) {
        zor::report(fail, kName, ZE_2_INT_ARG_GT, "job", job, "n", n, "job", "n");
        return;
    }
    if (!(fsumsq >= 0.0)) {  // a NaN too
        zor::report(fail, kName, ZE_REAL_ARG_LT, "fsumsq", "0.0", "fsumsq", fsumsq);
        return;
    }
    // The record of a completed fit: initialised, with its arrays.
    if (options == nullptr || options->check_word1 != ZOR_CHECK_WORD1 ||
        options->check_word2 != ZOR_CHECK_WORD2) {
        zor::report(fail, kName, ZE_OPT_NOT_INIT);
        return;
    }
    if (options->s == nullptr) {
        zor::report(fail, kName, ZE_NULL_ARRAY, "options.s");
        return;
    }
    if (options->v == nullptr) {
        zor::report(fail, kName, ZE_NULL_ARRAY, "options.v");
        return;
    }
    const Integer tdv = options->tdv;
    if (tdv < n) {
        zor::report(fail, kName, ZE_2_INT_ARG_LT, "options.tdv", tdv, "n", n, "tdv", "n");
        return;
    }
    const double *s = options->s;
    double *v = options->v;

    e04gdv(n, v, tdv);  // row j now holds the singular vector of s[j]
    const double floor = 10.0 * x02ajc() * s[0];
    Integer k = 0;
    while (k < n && s[k] > floor) ++k;
    if (k < 1) {
        e04gdv(n, v, tdv);
        zor::report(fail, kName, ZE_SINGULAR_VALUES);
        return;
    }
    const double sigma = m == k ? 0.0 : std::sqrt(fsumsq / static_cast<double>(m - k));
    ZorError inner = zor::quiet_record();
    f04yac(job, n, sigma, v, tdv, TRUE, k, s, cj, &inner);
    if (inner.code == ZE_ALLOC_FAIL) {  // nothing was written
        e04gdv(n, v, tdv);
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    if (inner.code != ZE_NOERROR && inner.code != ZE_C_OVERFLOW) {
        // Every other refusal of the inner routine comes before it writes
        // anything: v goes back as it was and the failure is passed on.
        e04gdv(n, v, tdv);
        zor::report_inner(fail, kName, inner);
        return;
    }
    if (job == -1) {
        // The upper triangle holds K: mirror it into the lower one.
        for (Integer i = 1; i < n; ++i)
            for (Integer j = 0; j < i; ++j)
                v[static_cast<std::int64_t>(i) * tdv + j] = v[static_cast<std::int64_t>(j) * tdv + i];
    } else {
        e04gdv(n, v, tdv);
    }
    if (inner.code == ZE_C_OVERFLOW) {
        // An element of K is not finite (singular values below about
        // sigma 1e-154): say so rather than report success.
        zor::report(fail, kName, ZE_C_OVERFLOW);
        return;
    }
    if (k < n) {
        zor::report(fail, kName, ZW_LIN_DEPEND, k);
        if (fail != nullptr) fail->errnum = k;
        return;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, kName);
}
