// The factoriser and the trigonometric table shared by the transforms of
// many sequences.
//
// Table for length n (2n doubles): trig[0..n-2] the cosines and trig[n..2n-2]
// the negated sines of the twiddle angles, one block per factor in list
// order; trig[n-1] and trig[2n-1] hold n. The block of factor f, with A the
// product of the factors before it and B = n/(A f) of those after it,
// starts at n - f B and holds entry (j-1) B + q for the angle 2 pi j q/(f B),
// j = 1..f-1, q = 0..B-1; for f >= 7 the q = 0 entries hold 2 pi j/f, the
// roots of unity of the general pass.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fft/many_common.h"
#include "frame/report.h"
#include "zorvane/c06.h"

namespace zor::fft {

void c06_factorise(Integer n, Integer *nfac, Integer fac[]) {
    Integer count = 0;
    if (n == 1) {
        fac[0] = 1;
        *nfac = 1;
        return;
    }
    Integer rest = n;
    // 6, 4, 2, 3, 5, then 7, 11, 13, 17, 19, 23, 25, ... (steps 4, 2, 4, 2).
    static const Integer kFirst[] = {6, 4, 2, 3, 5};
    for (Integer d : kFirst) {
        while (rest % d == 0) {
            fac[count++] = d;
            rest /= d;
        }
    }
    // Once d * d exceeds the cofactor no divisor below it is left, so the
    // cofactor is itself the last (prime) factor: the list is the one the
    // climb to the largest prime would give.
    std::int64_t d = 7;
    Integer step = 4;
    while (rest > 1) {
        if (d * d > rest) {
            fac[count++] = rest;
            break;
        }
        while (rest % d == 0) {
            fac[count++] = static_cast<Integer>(d);
            rest /= static_cast<Integer>(d);
        }
        d += step;
        step = 6 - step;
    }
    *nfac = count;
}

bool many_checks(ZorError *fail, const char *name, Integer m, Integer n) {
    bool ok = true;
    if (m < 1) {
        report(fail, name, ZE_INT_ARG_LT, "m", "1", "m", m);
        ok = false;
    }
    if (n < 1) {
        report(fail, name, ZE_INT_ARG_LT, "n", "1", "n", n);
        ok = false;
    }
    return ok;
}

bool many_checks(ZorError *fail, const char *name, Integer m, Integer n, const double trig[]) {
    if (!many_checks(fail, name, m, n)) return false;
    if (!trig_matches(trig, n)) {
        report(fail, name, ZE_C06_NOT_TRIG, "n", "trig", "trig");
        return false;
    }
    return true;
}

void run_many_driver(ManyDriver driver, ZorError *fail, const char *name, Integer m, Integer n, double x[],
                     const double trig[]) {
    Integer fac[kMaxManyFactors], nfac = 0;
    c06_factorise(n, &nfac, fac);
    Integer status = 0;
    driver(x, m, n, fac, nfac, trig, &status);
    if (status == ZE_ALLOC_FAIL) {
        report(fail, name, ZE_ALLOC_FAIL);
        return;
    }
    report_success(fail, name);
}

}  // namespace zor::fft

extern "C" ZOR_API void c06gzc(Integer n, double trig[], ZorError *fail) {
    static const char kName[] = "c06gzc";
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, kName, ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    Integer fac[zor::fft::kMaxManyFactors], nfac = 0;
    zor::fft::c06_factorise(n, &nfac, fac);

    const std::size_t len = static_cast<std::size_t>(n);
    double theta = 6.283185307179586 / static_cast<double>(n);
    std::int64_t B = n;
    std::size_t i = 0;
    for (Integer k = 0; k < nfac; ++k) {
        const std::int64_t f = fac[k];
        if (f == 1) break;  // n = 1: no angle
        B /= f;
        const std::size_t s = i;
        for (std::int64_t j = 1; j < f; ++j)
            for (std::int64_t q = 0; q < B; ++q) trig[i++] = static_cast<double>(q * j) * theta;
        if (f >= 7) {
            for (std::int64_t j = 1; j < f; ++j)
                trig[s + static_cast<std::size_t>((j - 1) * B)] = static_cast<double>(B * j) * theta;
        }
        theta = static_cast<double>(f) * theta;
    }
    for (std::size_t t = 0; t + 1 < len; ++t) {
        trig[len + t] = -std::sin(trig[t]);
        trig[t] = std::cos(trig[t]);
    }
    trig[len - 1] = static_cast<double>(n);
    trig[2 * len - 1] = static_cast<double>(n);
    zor::report_success(fail, kName);
}
