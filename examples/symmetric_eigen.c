/* Eigenvalues and eigenvectors of a real symmetric matrix with f02abc.
 *
 * f02abc reads the lower triangle of a (the strict upper triangle may hold
 * anything) and returns the eigenvalues in ascending order in r, with the
 * orthonormal eigenvector of r[k] in column k of v. For the second
 * difference matrix below the eigenvalues are 2 - sqrt 2, 2 and 2 + sqrt 2,
 * and the program checks A v_k = r[k] v_k and V^T V = I. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

#define N 3

int main(void) {
    /* Lower triangle given; the 99s above the diagonal are never read. */
    const double a[N * N] = {
         2.0, 99.0, 99.0,
        -1.0,  2.0, 99.0,
         0.0, -1.0,  2.0,
    };
    const double sym[N * N] = {2.0, -1.0, 0.0, -1.0, 2.0, -1.0, 0.0, -1.0, 2.0};
    const double want[N] = {2.0 - sqrt(2.0), 2.0, 2.0 + sqrt(2.0)};
    double r[N], v[N * N];
    ZorError fail;
    int i, j, k;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    f02abc(N, a, N, r, v, N, &fail);
    if (fail.code != ZE_NOERROR) { printf("f02abc: %s\n", fail.message); return 1; }

    for (k = 0; k < N; ++k) {
        double res = 0.0;
        printf("lambda %d = %.15f (exact %.15f), vector (%.6f, %.6f, %.6f)\n", k, r[k], want[k],
               v[0 * N + k], v[1 * N + k], v[2 * N + k]);
        if (fabs(r[k] - want[k]) > 1e-14) return 2;
        for (i = 0; i < N; ++i) {
            double av = 0.0;
            for (j = 0; j < N; ++j) av += sym[i * N + j] * v[j * N + k];
            res = fmax(res, fabs(av - r[k] * v[i * N + k]));
        }
        if (res > 1e-14) return 3;
        for (j = 0; j < N; ++j) {
            double dot = 0.0;
            for (i = 0; i < N; ++i) dot += v[i * N + k] * v[i * N + j];
            if (fabs(dot - (j == k ? 1.0 : 0.0)) > 1e-14) return 4;
        }
    }
    return 0;
}
