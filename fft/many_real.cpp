// Real transforms of many sequences (c06fpc, driver c06fpx).
//
// The pass for factor f, with P the product of the factors done (taken from
// the end of the list) and L = n/(f P) of those to come, V = L m, reads f
// half-complex spectra Z_j of length P at in(q, j, v) = in[(q f + j) V + v]
// and writes the half-complex spectrum of length f P
//   Y(K) = sum_j exp(-2 pi i j K/(f P)) Z_j(K mod P)
// at slot s = out[s V + v]. Half-complex packing of a spectrum Y of length N:
// slot k holds Re Y(k) for k <= N/2, slot N-k holds Im Y(k) for 0 < k < N/2.
#include <cmath>
#include <cstddef>

#include "fft/many_common.h"
#include "frame/alloc.h"
#include "frame/report.h"
#include "zorvane/c06.h"

extern "C" ZOR_API void c06fpx(double x[], Integer m, Integer n, const Integer fac[], Integer nfac,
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
    kManyRealEngine.in_use().run(x, sm, sn, fac, nfac, trig, w.data());
}

extern "C" ZOR_API void c06fpc(Integer m, Integer n, double x[], const double trig[], ZorError *fail) {
    static const char kName[] = "c06fpc";
    if (!zor::fft::many_checks(fail, kName, m, n, trig)) return;
    zor::fft::run_many_driver(c06fpx, fail, kName, m, n, x, trig);
}
