// Exponent and scaling utilities of the polynomial zero finders.
//
// c02agx reads the base-2 exponent E of x (|x| = f 2^E, 1/2 <= f < 1) and
// fills the caller's Zor_FloatModel; c02agy multiplies by 2^e in factors that
// are each a normalised power of 2, so that no factor overflows or
// underflows on its own; c02agr sets an exponent; c02ags tests for zero.
//
// The exponent is defined by a logarithm estimate e0 = trunc(log2|x| + 1)
// corrected down by at most one. For every finite non-zero double that
// estimate, once corrected, is exactly the exponent frexp returns (the tests
// compare the two forms over all binades and random values), so frexp is
// used. Zero, values at or beyond the largest finite double and NaN are
// handled before any conversion to an Integer.
#include <cmath>
#include <cstdint>

#include "zeros/polynomial_search.h"
#include "zorvane/c02.h"
#include "zorvane/x02.h"

namespace zor::zeros {

double scale_pow2(double x, std::int64_t e, const Zor_FloatModel *fm) noexcept {
    // Whole steps of 2^1023 up or 2^-1022 down, then one power of 2 that is
    // a normalised double. The exponent is 64-bit, so any Integer exponent,
    // and any difference of two, is carried without overflow; the extreme
    // Integers take about two million steps.
    const std::int64_t up = fm->up_limit;
    const std::int64_t down = fm->down_limit;
    while (e > up) {
        x = x * fm->up_factor;
        e -= up;
    }
    while (e < down) {
        x = x * fm->tiny;
        e -= down;
    }
    // 2^e with down <= e <= up: exact.
    const double p = std::ldexp(1.0, static_cast<int>(e));
    return x * p;
}

}  // namespace zor::zeros

extern "C" ZOR_API Integer c02agx(double x, Zor_FloatModel *fm) {
    fm->tiny = x02akc();
    fm->huge = x02alc();
    fm->eps = x02ajc();
    fm->base = 2;
    fm->base_eps = (1.0 - fm->eps) * static_cast<double>(fm->base);
    fm->up_factor = fm->huge / fm->base_eps;
    fm->emin = -1021;
    fm->emax = 1024;
    fm->down_limit = fm->emin - 1;
    fm->up_limit = fm->emax - 1;

    if (x == 0.0) return 0;
    const double ax = std::fabs(x);
    if (!(ax < fm->huge)) return fm->emax;  // the largest finite, infinities and NaN
    int e = 0;
    (void)std::frexp(ax, &e);
    return e;
}

extern "C" ZOR_API double c02agy(double x, Integer e, const Zor_FloatModel *fm) {
    return zor::zeros::scale_pow2(x, e, fm);
}

extern "C" ZOR_API double c02agr(double x, Integer k, Zor_FloatModel *fm) {
    const std::int64_t ex = c02agx(x, fm);
    return zor::zeros::scale_pow2(x, static_cast<std::int64_t>(k) - ex, fm);
}

extern "C" ZOR_API Integer c02ags(double x) { return x == 0.0 ? 1 : 0; }
