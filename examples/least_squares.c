/* Rank-deficient least squares with f04jgc.
 *
 * The straight line y = alpha + beta t through four points, with a third
 * column that is the sum of the first two: A = [1, t, 1 + t], so A has rank
 * 2 and the least-squares solutions form a line. f04jgc finds the numerical
 * rank and returns the one of minimal norm. By hand: the ordinary fit of
 * y = (6, 8, 11, 12) at t = 1..4 is alpha = 4, beta = 2.1; the minimal-norm
 * x has x3 = (alpha + beta)/3, x1 = alpha - x3, x2 = beta - x3, that is
 * (59/30, 1/15, 61/30), and the residuals (-0.1, -0.2, 0.7, -0.4) give
 * sigma = sqrt(0.70 / (m - rank)) = sqrt(0.35). */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

#define M 4
#define NV 3

int main(void) {
    double a[M * NV], b[M] = {6.0, 8.0, 11.0, 12.0}, work[2 * NV + 1];
    const double want[NV] = {59.0 / 30.0, 1.0 / 15.0, 61.0 / 30.0};
    double sigma = 0.0;
    Integer rank = 0;
    Zor_Boolean svd = FALSE;
    ZorError fail;
    int i;

    for (i = 0; i < M; ++i) {
        double t = i + 1.0;
        a[i * NV + 0] = 1.0;
        a[i * NV + 1] = t;
        a[i * NV + 2] = 1.0 + t;
    }
    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    /* tol 1e-10: singular values below 1e-10 times the largest count as 0. */
    f04jgc(M, NV, a, NV, b, 1e-10, &svd, &sigma, &rank, work, 2 * NV + 1, &fail);
    if (fail.code != ZE_NOERROR) { printf("f04jgc: %s\n", fail.message); return 1; }

    printf("rank %ld (singular value path: %s)\n", (long)rank, svd ? "yes" : "no");
    printf("x = %.15f %.15f %.15f\n", b[0], b[1], b[2]);
    printf("    (exact %.15f %.15f %.15f)\n", want[0], want[1], want[2]);
    printf("sigma = %.15f (exact %.15f)\n", sigma, sqrt(0.35));
    if (rank != 2 || !svd) return 2;
    for (i = 0; i < NV; ++i)
        if (fabs(b[i] - want[i]) > 1e-12) return 3;
    if (fabs(sigma - sqrt(0.35)) > 1e-13) return 4;
    return 0;
}
