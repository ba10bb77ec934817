/* Zeros of a polynomial with c02agc and a nonlinear system with c05nbc.
 *
 * p(z) = z^3 - 6 z^2 + 11 z - 6 = (z - 1)(z - 2)(z - 3): coefficients from
 * the leading one down. The system x0^2 + x1^2 = 2, x0 = x1 has the
 * solution (1, 1) next to the starting point (2, 0.5). c05nbc calls f with
 * userflag 1 at an iterate or trial point and 2 inside its difference
 * Jacobian (x then has components displaced); f fills fvec either way, and
 * could stop the solver by setting userflag negative. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

static void circle_and_diagonal(Integer n, const double x[], double fvec[], Integer *userflag) {
    (void)n;
    (void)userflag;
    fvec[0] = x[0] * x[0] + x[1] * x[1] - 2.0;
    fvec[1] = x[0] - x[1];
}

int main(void) {
    const double p[4] = {1.0, -6.0, 11.0, -6.0};
    Complex z[3];
    double x[2] = {2.0, 0.5}, fvec[2];
    ZorError fail;
    int i, found[3] = {0, 0, 0};

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    c02agc(3, p, TRUE, z, &fail);
    if (fail.code != ZE_NOERROR) { printf("c02agc: %s\n", fail.message); return 1; }
    for (i = 0; i < 3; ++i) {
        int root = (int)lround(z[i].re);
        printf("zero %d: (%.15f, %.15f)\n", i, z[i].re, z[i].im);
        if (root < 1 || root > 3 || fabs(z[i].re - root) > 1e-13 || z[i].im != 0.0) return 2;
        found[root - 1] = 1;
    }
    if (!found[0] || !found[1] || !found[2]) return 3;

    c05nbc(2, x, fvec, circle_and_diagonal, sqrt(x02ajc()), &fail);
    if (fail.code != ZE_NOERROR) { printf("c05nbc: %s\n", fail.message); return 4; }
    printf("c05nbc: x = (%.15f, %.15f), f = (%.1e, %.1e)\n", x[0], x[1], fvec[0], fvec[1]);
    if (fabs(x[0] - 1.0) > 1e-10 || fabs(x[1] - 1.0) > 1e-10) return 5;
    return 0;
}
