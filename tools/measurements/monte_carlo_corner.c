/* d01gbc on Genz's discontinuous corner integrand in two dimensions,
   exp(c1 x1 + c2 x2) where x1 <= u1 and x2 <= u2, else 0, over [0, 1]^2, for
   d01.h's figures: seeds 1 to 400 of g05cbc, method 1, maxcls 200000, eps
   1e-3 and 1e-2, *mincls 0, 20000 and 50000. For each it prints how many
   calls succeeded, how many of those lie more than 3 eps off the exact
   value (with the range in units of eps) and the mean number of calls; with
   an argument, seed 186's results too. Not part of the build; from a build
   directory:
     cc -std=c99 -O2 -I../include ../tools/measurements/monte_carlo_corner.c \
        -L. -lzorvane -Wl,-rpath,. -lm -o monte_carlo_corner && ./monte_carlo_corner v */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <zorvane.h>

static const double c1 = 0.44616327940987954, c2 = 3.8538367205901203;
static const double u1 = 0.08510103902007404, u2 = 0.3508758231609097;

static double f(Integer n, const double x[]) {
    (void)n;
    return x[0] <= u1 && x[1] <= u2 ? exp(c1 * x[0] + c2 * x[1]) : 0.0;
}

int main(int argc, char **argv) {
    int verbose = argc > 1;
    const double exact = expm1(c1 * u1) / c1 * (expm1(c2 * u2) / c2);
    const double a[2] = {0.0, 0.0}, b[2] = {1.0, 1.0};
    const double epss[2] = {1e-3, 1e-2};
    const Integer mins[3] = {0, 20000, 50000};
    printf("exact %.15g\n", exact);
    for (int m = 0; m < 3; ++m)
        for (int e = 0; e < 2; ++e) {
            int ok = 0, off = 0;
            double lo = 1e300, hi = 0.0;
            long calls = 0;
            for (Integer seed = 1; seed <= 400; ++seed) {
                g05cbc(seed);
                Integer mincls = mins[m];
                double result = 0, relerr = 0, *ws = NULL;
                ZorError fail = {0};
                fail.print = FALSE;
                d01gbc(2, f, 1, 0, a, b, &mincls, 200000, epss[e], &result, &relerr, &ws, &fail);
                free(ws);
                calls += mincls;
                if (fail.code != 0) continue;
                ++ok;
                double r = fabs(result - exact) / (epss[e] * exact);
                if (verbose && seed == 186)
                    printf("  seed 186 eps %g mincls %d: %.15g relerr %.2g calls %d (%.3g eps off)\n", epss[e],
                           (int)mins[m], result, relerr, (int)mincls, r);
                if (r > 3.0) {
                    ++off;
                    if (r < lo) lo = r;
                    if (r > hi) hi = r;
                }
            }
            printf("mincls %6d eps %g: %3d of 400 succeed, %3d of them beyond 3 eps", (int)mins[m], epss[e], ok, off);
            if (off) printf(" (%.1f to %.1f eps)", lo, hi);
            printf("; mean calls %.0f\n", calls / 400.0);
        }
    return 0;
}
