/* A univariate ARIMA model: estimation (g13bec with one series, no inputs)
 * and forecasts with their standard errors (g13bjc).
 *
 * The series: 200 values of the AR(1) process w_t - c = phi (w_{t-1} - c)
 * + a_t with phi = 0.6, c = 10 and unit normal shocks a_t from a fixed
 * generator in this program. The model w_t - c = phi (w_{t-1} - c) + a_t
 * (p = 1, nothing else; para = phi, then the constant c) is fitted by
 * exact likelihood; the estimates land within a few standard deviations of
 * 0.6 and 10.
 *
 * For an AR(1) the forecasts and their errors have closed forms, which the
 * program checks: h steps ahead of the last value w_n the forecast is
 * c + phi^h (w_n - c) and its standard error
 * sigma sqrt(1 + phi^2 + ... + phi^(2(h-1))), sigma^2 the residual
 * variance g13bjc returns in rmsxy.
 *
 * Signs: the moving-average polynomial is 1 - theta_1 B - ..., so a
 * theta here is the negative of the coefficient in the 1 + theta_1 B + ...
 * convention of some other packages. The estimator writes a report to the
 * file g13bece.r in the working directory unless print_level is
 * Zor_NoPrint (and the option listing unless list is FALSE). */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

#define N 200
#define NF 5

/* Unit normal deviates by Box and Muller from a small linear congruential
 * generator: enough for an example, and the same on every machine. */
static unsigned long long state = 12345u;
static double uniform(void) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return ((double)(state >> 11) + 0.5) / 9007199254740992.0;
}
static double normal(void) {
    const double pi = 3.14159265358979323846;
    return sqrt(-2.0 * log(uniform())) * cos(2.0 * pi * uniform());
}

int main(void) {
    const Zor_ArimaOrder model = {1, 0, 0, 0, 0, 0, 0};
    double w[N + NF], para[2] = {0.0, 0.0}, sd[2], rss, objf, df;
    double rmsxy[1], fva[NF], fsd[NF];
    const Integer mrx[7] = {0, 0, 0, 0, 0, 0, 0};
    const double parx[1] = {0.0};
    Zor_G13_Options options;
    ZorError fail;
    int t, h, status = 0;

    w[0] = 10.0 + normal() / sqrt(1.0 - 0.36);
    for (t = 1; t < N; ++t) w[t] = 10.0 + 0.6 * (w[t - 1] - 10.0) + normal();
    for (t = N; t < N + NF; ++t) w[t] = 0.0; /* rows for the horizon; not read */

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    g13bxc(&options);
    options.criteria = Zor_Exact;
    options.print_level = Zor_NoPrint;
    options.list = FALSE;

    g13bec(&model, 1, NULL, para, 2, N, w, 1, sd, &rss, &objf, &df, &options, &fail);
    if (fail.code != ZE_NOERROR) { printf("g13bec: %s\n", fail.message); g13xzc(&options); return 1; }
    printf("AR(1) by exact likelihood: phi = %.4f (sd %.4f), constant = %.4f (sd %.4f), rss %.3f, df %g, %ld "
           "iterations\n",
           para[0], sd[0], para[1], sd[1], rss, df, (long)options.iter);
    if (fabs(para[0] - 0.6) > 4.0 * sd[0] || fabs(para[1] - 10.0) > 4.0 * sd[1]) status = 2;

    g13bjc(&model, 1, NULL, para, 2, N, NF, w, 1, rmsxy, mrx, 1, parx, 1, 1, fva, fsd, &options, &fail);
    if (fail.code != ZE_NOERROR) { printf("g13bjc: %s\n", fail.message); g13xzc(&options); return 1; }
    printf("residual variance %.4f; last value %.4f\n  h  forecast    (closed form)   std error   (closed form)\n",
           rmsxy[0], w[N - 1]);
    {
        double phi_h = 1.0, sum = 0.0;
        for (h = 1; h <= NF; ++h) {
            sum += phi_h * phi_h;
            phi_h *= para[0];
            {
                const double want = para[1] + phi_h * (w[N - 1] - para[1]);
                const double want_sd = sqrt(rmsxy[0] * sum);
                printf("  %d %10.6f  %10.6f     %10.6f  %10.6f\n", h, fva[h - 1], want, fsd[h - 1], want_sd);
                if (fabs(fva[h - 1] - want) > 1e-10 * fabs(want) || fabs(fsd[h - 1] - want_sd) > 1e-10 * want_sd)
                    status = 3;
            }
        }
    }
    g13xzc(&options);
    return status;
}
