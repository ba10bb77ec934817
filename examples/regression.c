/* A linear regression with standard errors (g02dac), updated by one more
 * observation (g02dcc) and estimated again (g02ddc).
 *
 * y = a + b x over eight observations, then a ninth. For one explanatory
 * variable the estimates and their standard errors have closed forms, which
 * the program computes beside the library's:
 *     b = Sxy / Sxx,  a = ybar - b xbar,  s^2 = rss / (n - 2),
 *     se(b) = sqrt(s^2 / Sxx),  se(a) = sqrt(s^2 (1/n + xbar^2 / Sxx)).
 *
 * The tolerance of the rank decision is judged against the columns as
 * given. Here they are the constant and x from 1 to 9, of one scale (the
 * condition estimate of R is about 12), so it measures only how near they
 * come to dependence, and TOL = 1e-10 would set aside only columns
 * dependent to within that: the example's fit is full rank, which the
 * program checks from svd and rank (code 0 alone does not say so). For
 * columns far from the origin beside a small spread, such as Unix times,
 * or of very different magnitudes, centre or scale them by powers of two
 * first, or pass 0 for a model known to be of full rank. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

#define NMAX 9
#define IP 2
#define TOL 1e-10

/* The closed forms over the first n observations. */
static void closed_form(int n, const double x[], const double y[], double est[2], double se[2]) {
    double xbar = 0.0, ybar = 0.0, sxx = 0.0, sxy = 0.0, rss = 0.0;
    int i;
    for (i = 0; i < n; ++i) xbar += x[i] / n, ybar += y[i] / n;
    for (i = 0; i < n; ++i) sxx += (x[i] - xbar) * (x[i] - xbar), sxy += (x[i] - xbar) * (y[i] - ybar);
    est[1] = sxy / sxx;
    est[0] = ybar - est[1] * xbar;
    for (i = 0; i < n; ++i) rss += (y[i] - est[0] - est[1] * x[i]) * (y[i] - est[0] - est[1] * x[i]);
    se[1] = sqrt(rss / (n - 2) / sxx);
    se[0] = sqrt(rss / (n - 2) * (1.0 / n + xbar * xbar / sxx));
}

/* Whether a fit came by the full-rank road with every parameter kept. */
static int full_rank(Zor_Boolean svd, Integer rank) { return svd == FALSE && rank == IP; }

static int agree(const double got[2], const double want[2]) {
    return fabs(got[0] - want[0]) <= 1e-12 * fabs(want[0]) && fabs(got[1] - want[1]) <= 1e-12 * fabs(want[1]);
}

int main(void) {
    const double x[NMAX] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0};
    const double y[NMAX] = {2.9, 5.1, 7.2, 8.8, 11.1, 13.0, 14.8, 17.2, 19.3};
    const Integer sx[1] = {1};
    double rss, df, b[IP], se[IP], cov[IP * (IP + 1) / 2], res[NMAX], h[NMAX];
    double q[NMAX * (IP + 1)], p[IP * (IP + 2)], work[IP * IP + 5 * (IP - 1)], want_b[2], want_se[2];
    Zor_Boolean svd;
    Integer rank;
    ZorError fail;
    int status = 0;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;

    /* The first eight observations: x is 8 by 1 (row stride 1). */
    g02dac(Zor_MeanInclude, 8, x, 1, 1, sx, IP, y, NULL, &rss, &df, b, se, cov, res, h, q, IP + 1, &svd, &rank,
           p, TOL, work, &fail);
    if (fail.code != ZE_NOERROR) { printf("g02dac: %s\n", fail.message); return 1; }
    printf("8 observations: %s (rank %d)\n", full_rank(svd, rank) ? "full rank" : "rank-deficient", (int)rank);
    if (!full_rank(svd, rank)) status = 4;
    closed_form(8, x, y, want_b, want_se);
    printf("8 observations: a = %.10f (se %.6f), b = %.10f (se %.6f), rss %.6f, df %g\n", b[0], se[0], b[1], se[1],
           rss, df);
    printf("  closed forms:  a = %.10f (se %.6f), b = %.10f (se %.6f)\n", want_b[0], want_se[0], want_b[1],
           want_se[1]);
    if (!agree(b, want_b) || !agree(se, want_se)) status = 2;

    /* The ninth observation, row 9 of x, added to R and c = Q^T y. */
    g02dcc(Zor_AddObservation, Zor_MeanInclude, 1, sx, q, IP + 1, IP, x, NMAX, 1, 9, y[8], NULL, &rss, &fail);
    if (fail.code != ZE_NOERROR) { printf("g02dcc: %s\n", fail.message); return 1; }
    g02ddc(9, IP, q, IP + 1, &rss, &df, b, se, cov, &svd, &rank, p, TOL, &fail);
    if (fail.code != ZE_NOERROR) { printf("g02ddc: %s\n", fail.message); return 1; }
    printf("9 observations: %s (rank %d)\n", full_rank(svd, rank) ? "full rank" : "rank-deficient", (int)rank);
    if (!full_rank(svd, rank)) status = 5;
    closed_form(9, x, y, want_b, want_se);
    printf("9 observations: a = %.10f (se %.6f), b = %.10f (se %.6f), rss %.6f, df %g\n", b[0], se[0], b[1], se[1],
           rss, df);
    printf("  closed forms:  a = %.10f (se %.6f), b = %.10f (se %.6f)\n", want_b[0], want_se[0], want_b[1],
           want_se[1]);
    if (!agree(b, want_b) || !agree(se, want_se)) status = 3;
    return status;
}
