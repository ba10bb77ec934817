/* A nonlinear two-point boundary-value problem by d02gac:
 *     y'' = (3/2) y^2 on [0, 1], y(0) = 4, y(1) = 1,
 * written as the system y1' = y2, y2' = 1.5 y1^2. Its solution
 * y = 4 / (1 + x)^2 (y' = -8 / (1 + x)^3) is checked on the final mesh.
 *
 * The two known values are marked in v; the slopes at the two ends are
 * only estimates (deliberately rough) from which the finite-difference
 * method starts, by linear interpolation between the ends. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

static void fcn(Integer neq, double x, const double y[], double f[], Zor_User *user) {
    (void)neq;
    (void)x;
    (void)user;
    f[0] = y[1];
    f[1] = 1.5 * y[0] * y[0];
}

#define MNP 64

int main(void) {
    /* u[2j] is y_j at a, u[2j+1] at b; v marks the known ones with 0. */
    const double u[4] = {4.0, 1.0, -6.0, -2.0};
    const Integer v[4] = {0, 0, 1, 1};
    double x[MNP], y[2 * MNP], max_err = 0.0;
    Integer np = 0, i;
    ZorError fail;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    d02gac(2, fcn, 0.0, 1.0, u, v, MNP, &np, x, y, 1e-6, NULL, &fail);
    if (fail.code != ZE_NOERROR) { printf("d02gac: %s\n", fail.message); return 1; }

    printf("final mesh of %ld points\n     x          y       4/(1+x)^2       y'     -8/(1+x)^3\n", (long)np);
    for (i = 0; i < np; ++i) {
        const double e0 = 4.0 / ((1.0 + x[i]) * (1.0 + x[i]));
        const double e1 = -8.0 / ((1.0 + x[i]) * (1.0 + x[i]) * (1.0 + x[i]));
        const double err = fmax(fabs(y[i] - e0), fabs(y[MNP + i] - e1));
        if (err > max_err) max_err = err;
        if (i % 4 == 0 || i == np - 1)
            printf("%6.3f %12.8f %12.8f %12.8f %12.8f\n", x[i], y[i], e0, y[MNP + i], e1);
    }
    printf("largest error on the mesh %.1e (tol 1e-6)\n", max_err);
    return max_err <= 1e-5 ? 0 : 2;
}
