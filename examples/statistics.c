/* Distribution functions, a deviate, a rank correlation, a robust estimate
 * of location and scale, and a resistant smooth (g01, g02, g07, g10).
 *
 * Every printed value has a closed form, given beside it:
 * - the chi-squared upper tail at x with 2 degrees of freedom is exp(-x/2);
 * - Student's t with 1 degree of freedom is the Cauchy distribution, so
 *   P(T >= 1) = 1/4 and the deviate of P(T <= t) = 3/4 is tan(pi/4) = 1;
 * - x = (1, 2, 3, 4, 5) against y = (2, 1, 4, 3, 5): of the 10 pairs, 8 are
 *   concordant and 2 discordant, so Kendall's tau is (8 - 2)/10 = 0.6, and
 *   the rank differences (-1, 1, -1, 1, 0) give Spearman's coefficient
 *   1 - 6 * 4 / (5 * 24) = 0.8;
 * - the sample (3, 1, 100, 2, 4) has median 3 and median absolute deviation
 *   1 (deviations 0, 1, 1, 2, 97), whatever the outlier's size;
 * - the smooth and rough parts of a series add up to the series. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

static int close_to(double got, double want, double tol) { return fabs(got - want) <= tol * fabs(want); }

int main(void) {
    ZorError fail;
    int status = 0;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;

    {
        const double chi = g01ecc(Zor_TailUpper, 3.0, 2.0, &fail);
        const double t_tail = g01ebc(Zor_TailUpper, 1.0, 1.0, &fail);
        const double t_dev = g01fbc(Zor_TailLower, 0.75, 1.0, &fail);
        printf("chi-squared P(X >= 3 | df 2) = %.10f (exp(-1.5) = %.10f)\n", chi, exp(-1.5));
        printf("t P(T >= 1 | df 1) = %.6f (0.25), deviate of 0.75 = %.12f (1)\n", t_tail, t_dev);
        /* The chi-squared tail comes from the incomplete gamma function to a
         * tolerance of 5e-6; the t tail below 20 degrees of freedom from the
         * beta probabilities to 1e-5. */
        if (!close_to(chi, exp(-1.5), 1e-5) || !close_to(t_tail, 0.25, 1e-5) || !close_to(t_dev, 1.0, 1e-12))
            status = 1;
    }

    {
        /* Two variables in the columns of a row-major 5 by 2 array. */
        const double x[10] = {1, 2, 2, 1, 3, 4, 4, 3, 5, 5};
        double corr[4];
        g02brc(5, 2, x, 2, NULL, NULL, corr, 2, &fail);
        if (fail.code != ZE_NOERROR) { printf("g02brc: %s\n", fail.message); return 1; }
        /* Spearman's coefficient above the diagonal, Kendall's tau below. */
        printf("Kendall's tau %.15f (0.6), Spearman's rho %.15f (0.8)\n", corr[2], corr[1]);
        if (!close_to(corr[2], 0.6, 1e-15) || !close_to(corr[1], 0.8, 1e-15)) status = 2;
    }

    {
        const double x[5] = {3, 1, 100, 2, 4};
        double sorted[5], median, mad, sigma;
        g07dac(5, x, sorted, &median, &mad, &sigma, &fail);
        if (fail.code != ZE_NOERROR) { printf("g07dac: %s\n", fail.message); return 1; }
        printf("median %g (3), mad %g (1), sigma %.10f (1/0.67449 = 1.4826022185)\n", median, mad, sigma);
        if (median != 3.0 || mad != 1.0 || !close_to(sigma, 1.482602218505176, 1e-15)) status = 3;
    }

    {
        /* A slow rise with two isolated spikes: the "4253H, twice" smooth
         * passes them by, and they show in the rough part. */
        double y[15], smooth[15], rough[15];
        int i;
        for (i = 0; i < 15; ++i) y[i] = 0.5 * i;
        y[4] += 20.0;
        y[10] -= 15.0;
        g10cac(Zor_4253H, 15, y, smooth, rough, &fail);
        if (fail.code != ZE_NOERROR) { printf("g10cac: %s\n", fail.message); return 1; }
        printf("  i      y   smooth    rough\n");
        for (i = 0; i < 15; ++i) {
            printf("%3d %6.2f %8.3f %8.3f\n", i, y[i], smooth[i], rough[i]);
            if (fabs(smooth[i] + rough[i] - y[i]) > 1e-12) status = 4;
        }
        if (!(rough[4] > 15.0) || !(rough[10] < -10.0)) status = 5;
    }
    return status;
}
