/* The spectrum of a real signal with c06eac, unpacked from Hermitian storage.
 *
 * c06eac overwrites n real values x(j) with z(k) = (1/sqrt(n)) sum_j x(j)
 * exp(-2 pi i j k / n), k = 0 .. n-1, stored in the same n doubles: the real
 * parts of z(0) .. z(n/2) first, then the imaginary parts of z((n-1)/2) down
 * to z(1) from the end, x[n-k] = Im z(k). The rest follow from
 * z(n-k) = conj(z(k)). The signal here is 3 + 2 cos(2 pi 3 j / n)
 * + sin(2 pi 5 j / n), so z(0) = 3 sqrt(n), z(3) = sqrt(n) and
 * z(5) = -i sqrt(n)/2. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

#define N 16

int main(void) {
    const double pi = 3.14159265358979323846;
    double x[N];
    ZorError fail;
    int j, k;

    for (j = 0; j < N; ++j)
        x[j] = 3.0 + 2.0 * cos(2.0 * pi * 3.0 * j / N) + sin(2.0 * pi * 5.0 * j / N);

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    c06eac(N, x, &fail);
    if (fail.code != ZE_NOERROR) {
        printf("c06eac failed:\n%s\n", fail.message);
        return 1;
    }

    printf("  k      Re z(k)      Im z(k)\n");
    for (k = 0; k < N; ++k) {
        /* Unpack z(k) from Hermitian storage. */
        const int h = k <= N / 2 ? k : N - k; /* z(k) = conj(z(h)) when k > n/2 */
        const double re = x[h];
        double im = (h == 0 || 2 * h == N) ? 0.0 : x[N - h];
        if (k > N / 2) im = -im;
        printf("%3d %12.6f %12.6f\n", k, fabs(re) < 5e-15 ? 0.0 : re, fabs(im) < 5e-15 ? 0.0 : im);
    }
    /* z(0) = 3 sqrt(16) = 12, z(3) = z(13)* = 4, z(5) = -2i, z(11) = +2i. */
    if (fabs(x[0] - 12.0) > 1e-12 || fabs(x[3] - 4.0) > 1e-12 || fabs(x[N - 5] + 2.0) > 1e-12) return 2;
    return 0;
}
