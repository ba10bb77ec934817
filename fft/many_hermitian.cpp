// Hermitian transforms of many sequences (c06fqc, driver c06fqx), and the
// conjugation (c06gqc) and full complex form (c06gsc) of many Hermitian
// sequences.
//
// The passes mirror those of the real driver: the pass for factor f, with P
// the product of the factors done (taken from the start of the list) and
// L = n/(f P) of those to come, V = P m, reads one Hermitian spectrum Y of
// length f L at slot s = in[s V + v] and writes the f spectra of length L
//   W_j(q) = exp(-2 pi i j q/(f L)) sum_j' Y(j' L + q) exp(-2 pi i j j'/f)
// at out(q, j, v) = out[(q f + j) V + v]. Every spectrum is in half-complex
// packing with its entry 0 and, for an even length, its middle entry holding
// half their values; the final factor 2/sqrt(n) undoes that.
#include <cmath>
#include <cstddef>

#include "fft/many_common.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/c06.h"

extern "C" ZOR_API void c06fqx(double x[], Integer m, Integer n, const Integer fac[], Integer nfac,
                               const double trig[], Integer *status) {
    using namespace zor::fft::many;
    using std::size_t;
    const size_t sm = static_cast<size_t>(m), sn = static_cast<size_t>(n);
    // m n fits a 64-bit size; the byte count is checked by the allocator.
    zor::Scratch<double> w(sm * sn);
    if (!w.ok()) {
        *status = ZE_ALLOC_FAIL;
        return;
    }
    if (n == 1) return;
    hermitian_engine(sn).run(x, sm, sn, fac, nfac, trig, w.data());
}

extern "C" ZOR_API void c06fqc(Integer m, Integer n, double x[], const double trig[], ZorError *fail) {
    static const char kName[] = "c06fqc";
    if (!zor::fft::many_checks(fail, kName, m, n, trig)) return;
    zor::fft::run_many_driver(c06fqx, fail, kName, m, n, x, trig);
}

extern "C" ZOR_API void c06gqc(Integer m, Integer n, double x[], ZorError *fail) {
    static const char kName[] = "c06gqc";
    if (!zor::fft::many_checks(fail, kName, m, n)) return;
    const size_t sm = static_cast<size_t>(m), sn = static_cast<size_t>(n);
    for (size_t i = 0; i < sm; ++i) {
        double *s = x + i * sn;
        for (size_t j = sn / 2 + 1; j < sn; ++j) s[j] = -s[j];
    }
    zor::report_success(fail, kName);
}

extern "C" ZOR_API void c06gsc(Integer m, Integer n, const double x[], double u[], double v[], ZorError *fail) {
    static const char kName[] = "c06gsc";
    if (!zor::fft::many_checks(fail, kName, m, n)) return;
    const size_t sm = static_cast<size_t>(m), sn = static_cast<size_t>(n);
    for (size_t i = 0; i < sm; ++i) {
        const double *s = x + i * sn;
        double *ur = u + i * sn, *vi = v + i * sn;
        ur[0] = s[0];
        vi[0] = 0.0;
        for (size_t j = 1; 2 * j < sn; ++j) {
            ur[j] = s[j];
            vi[j] = s[sn - j];
            ur[sn - j] = s[j];
            vi[sn - j] = -vi[j];
        }
        if (sn % 2 == 0) {
            ur[sn / 2] = s[sn / 2];
            vi[sn / 2] = 0.0;
        }
    }
    zor::report_success(fail, kName);
}
