/* Surfaces from scattered data: an interpolant on a Delaunay triangulation
 * (e01sac with Zor_Triang, evaluated by e01sbc) and a smoothing bicubic
 * spline (e02ddc, evaluated by e02dec).
 *
 * 100 points scattered over the unit square by a fixed low-discrepancy
 * sequence carry values of f(x, y) = exp(-((x - 0.4)^2 + (y - 0.6)^2) / 0.1).
 * - The interpolant passes through every data value (within 10 units of
 *   2^-53 of it, the bound e01sbc states) and,
 *   away from the edges of the square, where the triangles are long and
 *   thin, lies within a few thousandths of f.
 * - The smoothing spline, given the same values plus a fixed disturbance
 *   of size 0.01 and a smoothing factor s equal to the disturbance's sum of
 *   squares, returns a residual sum of squares rss within 0.001 s of s and
 *   stays near f. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zorvane.h"

#define M 100

static double bump(double x, double y) { return exp(-((x - 0.4) * (x - 0.4) + (y - 0.6) * (y - 0.6)) / 0.1); }

int main(void) {
    double x[M], y[M], f[M];
    ZorError fail;
    int i, status = 0;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    /* The two-dimensional additive recurrence of the plastic number: points
     * spread evenly over the square, corners included. */
    for (i = 0; i < M; ++i) {
        x[i] = fmod(0.5 + i * 0.7548776662466927, 1.0);
        y[i] = fmod(0.5 + i * 0.5698402909980532, 1.0);
        f[i] = bump(x[i], y[i]);
    }
    x[0] = 0.0, y[0] = 0.0, x[1] = 1.0, y[1] = 0.0, x[2] = 0.0, y[2] = 1.0, x[3] = 1.0, y[3] = 1.0;
    for (i = 0; i < 4; ++i) f[i] = bump(x[i], y[i]);

    {
        /* The interpolant on a 13 by 13 grid over [0.2, 0.8]^2. */
        Zor_ScatComm comm;
        double px[169], py[169], pf[169], max_err = 0.0, at_data[M];
        int k = 0, j;
        for (i = 0; i <= 12; ++i)
            for (j = 0; j <= 12; ++j, ++k) {
                px[k] = 0.2 + 0.05 * i;
                py[k] = 0.2 + 0.05 * j;
            }
        e01sac(Zor_Triang, M, x, y, f, &comm, NULL, &fail);
        if (fail.code != ZE_NOERROR) { printf("e01sac: %s\n", fail.message); return 1; }
        e01sbc(&comm, 169, px, py, pf, &fail);
        if (fail.code == ZE_NOERROR) e01sbc(&comm, M, x, y, at_data, &fail);
        if (fail.code != ZE_NOERROR) { printf("e01sbc: %s\n", fail.message); e01szc(&comm); return 1; }
        for (k = 0; k < 169; ++k)
            if (fabs(pf[k] - bump(px[k], py[k])) > max_err) max_err = fabs(pf[k] - bump(px[k], py[k]));
        for (i = 0; i < M; ++i)
            if (fabs(at_data[i] - f[i]) > 10 * 0x1p-53 * fabs(f[i])) status = 2;
        printf("triangulation interpolant: F(0.4, 0.6) = %.6f (f = 1), largest error on the grid %.2e\n",
               pf[4 * 13 + 8], max_err);
        printf("  at the data points it returns the data values%s\n", status == 2 ? " only approximately" : "");
        if (max_err > 0.01) status = 3;
        e01szc(&comm);
    }

    {
        double noisy[M], w[M], s = 0.0, rss, lsq_sum, val[121], max_err = 0.0;
        double gx[11], gy[11];
        Integer rank;
        Zor_2dSpline spline;
        memset(&spline, 0, sizeof spline);
        for (i = 0; i < M; ++i) {
            const double noise = 0.01 * sin(3.7 * i + 0.3);
            noisy[i] = f[i] + noise;
            w[i] = 1.0;
            s += noise * noise;
        }
        e02ddc(Zor_Cold, M, x, y, noisy, w, s, 20, 20, &rss, &rank, &lsq_sum, &spline, &fail);
        if (fail.code != ZE_NOERROR) { printf("e02ddc: %s\n", fail.message); return 1; }
        for (i = 0; i <= 10; ++i) gx[i] = gy[i] = 0.1 * i;
        for (i = 0; i < 121; ++i) {
            double v;
            e02dec(1, &gx[i / 11], &gy[i % 11], &v, &spline, &fail);
            if (fail.code != ZE_NOERROR) { printf("e02dec: %s\n", fail.message); return 1; }
            val[i] = v;
            if (fabs(v - bump(gx[i / 11], gy[i % 11])) > max_err) max_err = fabs(v - bump(gx[i / 11], gy[i % 11]));
        }
        printf("smoothing spline: s = %.6e, rss = %.6e, %ld by %ld knots, rank %ld; S(0.4, 0.6) = %.4f\n", s, rss,
               (long)spline.nx, (long)spline.ny, (long)rank, val[4 * 11 + 6]);
        printf("  largest distance from f on the grid %.3f\n", max_err);
        if (fabs(rss - s) > 0.001 * s || max_err > 0.1) status = 4;
        free(spline.lamda);
        free(spline.mu);
        free(spline.c);
    }
    return status;
}
