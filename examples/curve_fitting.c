/* Curve fitting: a smoothing cubic spline through noisy data (e02bec,
 * evaluated by e02bbc) and a monotone piecewise cubic interpolant (e01bec,
 * evaluated by e01bfc).
 *
 * The smoothing spline: 41 points of sin(x) on [0, 2 pi] with a fixed
 * disturbance of size 0.05 and unit weights. Asked for a residual sum of
 * squares s equal to the disturbance's own sum of squares, the fit returns
 * rss within 0.001 s of s, with far fewer knots than points, and lies
 * close to sin(x) between the points.
 *
 * The monotone interpolant: data that rise in a step. An ordinary cubic
 * spline through them overshoots at both corners; the slopes of e01bec
 * keep the interpolant non-decreasing, and it passes through every point
 * exactly. On data from a straight line it is the line itself. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zorvane.h"

#define M 41

int main(void) {
    const double pi = 3.14159265358979323846;
    ZorError fail;
    int status = 0;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;

    {
        double x[M], y[M], w[M], s = 0.0, rss, max_dev = 0.0;
        Zor_Comm warm;
        Zor_Spline spline;
        int i;
        memset(&warm, 0, sizeof warm);
        memset(&spline, 0, sizeof spline);
        for (i = 0; i < M; ++i) {
            const double noise = 0.05 * sin(7.3 * i + 1.0);
            x[i] = 2.0 * pi * i / (M - 1);
            y[i] = sin(x[i]) + noise;
            w[i] = 1.0;
            s += noise * noise;
        }
        e02bec(Zor_Cold, M, x, y, w, s, M + 4, &rss, &warm, &spline, &fail);
        if (fail.code != ZE_NOERROR) { printf("e02bec: %s\n", fail.message); return 1; }
        printf("smoothing spline: s = %.6f, rss = %.6f, %ld knots (%d points)\n", s, rss, (long)spline.n, M);
        /* Between the points, the spline against the curve the data came from. */
        for (i = 0; i <= 200; ++i) {
            const double xi = 2.0 * pi * i / 200.0;
            double v;
            e02bbc(xi, &v, &spline, &fail);
            if (fail.code != ZE_NOERROR) { printf("e02bbc: %s\n", fail.message); return 1; }
            if (fabs(v - sin(xi)) > max_dev) max_dev = fabs(v - sin(xi));
        }
        printf("largest distance from sin(x) on a fine grid %.4f (disturbance 0.05)\n", max_dev);
        if (fabs(rss - s) > 0.001 * s || max_dev > 0.05) status = 2;
        free(warm.work);
        free(warm.iwork);
        free(spline.lamda);
        free(spline.c);
    }

    {
        const double x[8] = {0, 1, 2, 3, 4, 5, 6, 7}, f[8] = {0, 0, 0, 1, 5, 6, 6, 6};
        double d[8], px[71], pf[71], line[8], dl[8], pl[71];
        int i, monotone = 1, exact = 1;
        e01bec(8, x, f, d, &fail);
        if (fail.code != ZE_NOERROR) { printf("e01bec: %s\n", fail.message); return 1; }
        for (i = 0; i <= 70; ++i) px[i] = 0.1 * i;
        e01bfc(8, x, f, d, 71, px, pf, &fail);
        if (fail.code != ZE_NOERROR) { printf("e01bfc: %s\n", fail.message); return 1; }
        printf("monotone interpolant of a step:\n");
        for (i = 0; i <= 70; ++i) {
            if (i > 0 && pf[i] < pf[i - 1]) monotone = 0;
            if (i % 10 == 0 && pf[i] != f[i / 10]) exact = 0;
            if (i % 5 == 0 && i >= 20 && i <= 50) printf("  P(%.1f) = %.6f\n", px[i], pf[i]);
        }
        printf("  non-decreasing on the grid: %s; through every point: %s\n", monotone ? "yes" : "no",
               exact ? "yes" : "no");
        if (!monotone || !exact) status = 3;

        for (i = 0; i < 8; ++i) line[i] = 2.0 * x[i] + 1.0;
        e01bec(8, x, line, dl, &fail);
        e01bfc(8, x, line, dl, 71, px, pl, &fail);
        if (fail.code != ZE_NOERROR) { printf("e01bec/e01bfc: %s\n", fail.message); return 1; }
        for (i = 0; i <= 70; ++i)
            if (fabs(pl[i] - (2.0 * px[i] + 1.0)) > 1e-14 * (2.0 * px[i] + 1.0)) status = 4;
        printf("interpolant of 2x + 1: P(3.7) = %.15f (8.4)\n", pl[37]);
    }
    return status;
}
