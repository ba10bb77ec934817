/* A real linear system A x = b three ways: f04arc in one call, f03afc for
 * the LU factors and the determinant, and f04aec for a solution refined to
 * working accuracy.
 *
 * A is the 4 x 4 matrix below, stored row by row (element (i, j) at
 * a[i*4 + j]); b = A (1, 2, 3, 4)^T, so the solution is x = (1, 2, 3, 4)
 * and det(A) = 12 (by expansion). f03afc gives the determinant scaled as
 * d1 * 2^id, d1 in [1/16, 1) in magnitude. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

#define N 4

static const double amat[N * N] = {
    2.0,  1.0, 0.0, 1.0,
    1.0,  3.0, 1.0, 0.0,
    0.0,  1.0, 4.0, 1.0,
    1.0, -1.0, 1.0, 2.0,
};

static int close_to(const double *x, const double *want, int n, double tol) {
    int i;
    for (i = 0; i < n; ++i)
        if (fabs(x[i] - want[i]) > tol * (1.0 + fabs(want[i]))) return 0;
    return 1;
}

int main(void) {
    const double want[N] = {1.0, 2.0, 3.0, 4.0};
    double a[N * N], b[N], x[N], lu[N * N], r[N];
    Integer pivot[N], id = 0;
    double d1 = 0.0, det;
    ZorError fail;
    int i, j;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    for (i = 0; i < N; ++i) {
        b[i] = 0.0;
        for (j = 0; j < N; ++j) b[i] += amat[i * N + j] * want[j];
    }

    /* 1. One call: a is overwritten by its factors. */
    memcpy(a, amat, sizeof a);
    f04arc(N, a, N, b, x, &fail);
    if (fail.code != ZE_NOERROR) { printf("f04arc: %s\n", fail.message); return 1; }
    printf("f04arc x   = %.15f %.15f %.15f %.15f\n", x[0], x[1], x[2], x[3]);
    if (!close_to(x, want, N, 1e-13)) return 2;

    /* 2. The determinant from the LU factorisation. */
    memcpy(a, amat, sizeof a);
    f03afc(N, a, N, pivot, &d1, &id, &fail);
    if (fail.code != ZE_NOERROR) { printf("f03afc: %s\n", fail.message); return 3; }
    det = ldexp(d1, (int)id);
    printf("f03afc det = %.15f * 2^%ld = %.15f (exact: 12)\n", d1, (long)id, det);
    if (fabs(det - 12.0) > 1e-12) return 4;

    /* 3. Refined to working accuracy. f04aec checks no arguments: n >= 1
     *    and every trailing dimension at least the row length are ours to
     *    ensure. a is only read; lu receives the factors, r the residuals. */
    f04aec(N, 1, amat, N, b, 1, x, 1, lu, N, r, 1, &fail);
    if (fail.code != ZE_NOERROR) { printf("f04aec: %s\n", fail.message); return 5; }
    printf("f04aec x   = %.15f %.15f %.15f %.15f\n", x[0], x[1], x[2], x[3]);
    if (!close_to(x, want, N, 1e-15)) return 6;
    return 0;
}
