// Random permutations (a forward Fisher-Yates shuffle, n - 1 uniforms) and
// samples without replacement that keep the population order (selection
// sampling, n uniforms).
#include "frame/report.h"
#include "random/generator.h"

using zor::random::next_uniform;

// Shuffles in place whatever the caller put in perm; n = 1 succeeds without drawing.
extern "C" ZOR_API void g05ehc(Integer perm[], Integer n, ZorError *fail) {
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, "g05ehc", ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (n >= 2) {
        double a = 1.0;
        for (Integer i = 2; i <= n; ++i) {
            a += 1.0;
            // Here a equals i, so j falls in 1..i: for i = 3 a uniform of 0.7 gives 2.1, cut to 2,
            // hence j = 3 and the entry stays put.
            Integer j = static_cast<Integer>(next_uniform() * a) + 1;
            if (j > i) j = i;
            const Integer t = perm[j - 1];
            perm[j - 1] = perm[i - 1];
            perm[i - 1] = t;
        }
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, "g05ehc");
}

extern "C" ZOR_API void g05ejc(const Integer population[], Integer n, Integer sample[], Integer m,
                               ZorError *fail) {
    zor::clear_code(fail);
    if (n < 1) {
        zor::report(fail, "g05ejc", ZE_INT_ARG_LT, "n", "1", "n", n);
        return;
    }
    if (m < 1) {
        zor::report(fail, "g05ejc", ZE_INT_ARG_LT, "m", "1", "m", m);
        return;
    }
    if (m > n) {
        zor::report(fail, "g05ejc", ZE_2_INT_ARG_GT, "m", m, "n", n, "m", "n");
        return;
    }
    double big_m = m, big_n = n;
    Integer k = 0;
    for (Integer i = 0; i < n; ++i) {
        // Still wanted over still left: with m = 2, n = 5 the first entry needs u <= 2/5, the next
        // 1/4 or 2/4. Equal counts accept every draw, so m entries are found; at big_m = 0 only u
        // = 0 could pass and overrun sample, so uniforms must stay positive.
        if (next_uniform() * big_n <= big_m) {
            sample[k++] = population[i];
            big_m -= 1.0;
        }
        big_n -= 1.0;
    }
    if (fail != nullptr && fail->code == ZE_NOERROR) zor::report_success(fail, "g05ejc");
}
