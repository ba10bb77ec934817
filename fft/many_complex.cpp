// Complex transforms of many sequences (c06frc, driver c06frx) and the
// two-dimensional complex transform (c06fuc).
//
// The passes are self-sorting: the pass for factor f, with A the product of
// the factors done and B = n/(A f) the product of those to come, reads
// in(p, q, v) = in[(p B + q) V + v] and writes
// out(q, j, v) = out[(q f + j) V + v] = t(j, q) sum_p in(p, q, v) w_f^(p j),
// V = A m, t(j, q) = exp(-2 pi i j q/(f B)) from the table. Data enter in the
// interleaved layout (element t of sequence s at t m + s) and leave in
// natural order in the same layout.
#include <cmath>
#include <cstddef>

#include "fft/many_common.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/c06.h"

extern "C" ZOR_API void c06frx(double x[], double y[], Integer m, Integer n, const Integer fac[], Integer nfac,
                               const double trig[], Integer *status) {
    using namespace zor::fft::many;
    using std::size_t;
    const size_t sm = static_cast<size_t>(m), sn = static_cast<size_t>(n);
    // m n fits a 64-bit size; the byte count is checked by the allocator.
    zor::Scratch<double> wr(sm * sn);
    if (!wr.ok()) {
        *status = ZE_ALLOC_FAIL;
        return;
    }
    zor::Scratch<double> wi(sm * sn);
    if (!wi.ok()) {
        *status = ZE_ALLOC_FAIL;
        return;
    }
    if (n == 1) return;
    kManyComplexEngine.in_use().run(x, y, sm, sn, sn, size_t{1}, fac, nfac, trig, wr.data(), wi.data());
}

extern "C" ZOR_API void c06frc(Integer m, Integer n, double x[], double y[], const double trig[],
                               ZorError *fail) {
    static const char kName[] = "c06frc";
    if (!zor::fft::many_checks(fail, kName, m, n, trig)) return;
    Integer fac[zor::fft::kMaxManyFactors], nfac = 0;
    zor::fft::c06_factorise(n, &nfac, fac);
    Integer status = 0;
    c06frx(x, y, m, n, fac, nfac, trig, &status);
    if (status == ZE_ALLOC_FAIL) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    zor::report_success(fail, kName);
}

extern "C" ZOR_API void c06fuc(Integer m, Integer n, double x[], double y[], const double trigm[],
                               const double trign[], ZorError *fail) {
    using namespace zor::fft::many;
    using std::size_t;
    static const char kName[] = "c06fuc";
    bool bad = false;
    if (m < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "m", "1", "m", m);
        bad = true;
    }
    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        bad = true;
    }
    if (!bad) {
        if (!zor::fft::trig_matches(trigm, m)) {
            zor::report(fail, kName, ZE_C06_NOT_TRIG, "m", "trigm", "trigm");
            bad = true;
        }
        if (!zor::fft::trig_matches(trign, n)) {
            zor::report(fail, kName, ZE_C06_NOT_TRIG, "n", "trign", "trign");
            bad = true;
        }
    }
    if (bad) return;

    const size_t sm = static_cast<size_t>(m), sn = static_cast<size_t>(n);
    zor::Scratch<double> wr(sm * sn);
    if (!wr.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    zor::Scratch<double> wi(sm * sn);
    if (!wi.ok()) {
        zor::report(fail, kName, ZE_ALLOC_FAIL);
        return;
    }
    Integer facm[zor::fft::kMaxManyFactors], nfacm = 0, facn[zor::fft::kMaxManyFactors], nfacn = 0;
    zor::fft::c06_factorise(m, &nfacm, facm);
    zor::fft::c06_factorise(n, &nfacn, facn);

    // Rows: m sequences of length n, element b of row a at a n + b. Columns:
    // n sequences of length m, element a of column b at a n + b.
    if (n > 1) kManyComplexEngine.in_use().run(x, y, sm, sn, sn, size_t{1}, facn, nfacn, trign, wr.data(), wi.data());
    if (m > 1) kManyComplexEngine.in_use().run(x, y, sn, sm, size_t{1}, sn, facm, nfacm, trigm, wr.data(), wi.data());
    zor::report_success(fail, kName);
}
