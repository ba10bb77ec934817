/* Initial-value problems: a stiff system through the simple BDF driver
 * d02ejc with output at chosen points, and a Runge-Kutta integration step
 * by step (d02pvc, d02pdc) with values between the steps from the pair's
 * interpolant (d02pxc).
 *
 * The stiff system
 *     y1' = -1000 (y1 - cos t) - sin t,   y1(0) = 1,
 *     y2' = -y2,                          y2(0) = 1,
 * has the solution y1 = cos t, y2 = exp(-t); the first equation's time
 * constant is 1/1000, so an explicit method would need steps of about 1e-3
 * all the way, while the BDF driver's steps grow to the scale of cos t.
 * The oscillator y'' = -y, y(0) = 0, y'(0) = 1 has y = sin t, y' = cos t.
 *
 * The callbacks reach the caller's data through Zor_User, a struct the
 * caller defines and the library passes on unread. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

struct Zor_User {
    double next;    /* the next output point */
    double step;    /* the spacing of the output points */
    double max_err; /* the largest error seen at an output point */
    int calls;      /* evaluations of f */
};

static void stiff_f(Integer neq, double t, const double y[], double yp[], Zor_User *user) {
    (void)neq;
    yp[0] = -1000.0 * (y[0] - cos(t)) - sin(t);
    yp[1] = -y[1];
    ++user->calls;
}

static void stiff_jac(Integer neq, double t, const double y[], double pw[], Zor_User *user) {
    (void)t;
    (void)y;
    (void)user;
    pw[0 * neq + 0] = -1000.0; /* row 0: d f1 / d y1; d f1 / d y2 = 0 is left cleared */
    pw[1 * neq + 1] = -1.0;
}

/* Called at the start and then at every point it names in *xsol. */
static void stiff_out(Integer neq, double *xsol, const double y[], Zor_User *user) {
    const double t = *xsol;
    const double err = fmax(fabs(y[0] - cos(t)), fabs(y[1] - exp(-t)));
    (void)neq;
    printf("  t = %4.1f  y1 = %12.9f (cos t %12.9f)  y2 = %12.9f (exp(-t) %12.9f)\n", t, y[0], cos(t), y[1],
           exp(-t));
    if (err > user->max_err) user->max_err = err;
    *xsol = t + user->step;
}

static void oscillator(Integer neq, double t, const double y[], double yp[], Zor_User *user) {
    (void)neq;
    (void)t;
    yp[0] = y[1];
    yp[1] = -y[0];
    ++user->calls;
}

int main(void) {
    ZorError fail;
    int status = 0;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;

    {
        Zor_User user = {0.0, 1.0, 0.0, 0};
        double t = 0.0, y[2] = {1.0, 1.0};
        printf("stiff system by d02ejc, tol 1e-8 (mixed error control):\n");
        d02ejc(2, stiff_f, stiff_jac, &t, y, 5.0, 1e-8, Zor_Mixed, stiff_out, NULL, &user, &fail);
        if (fail.code != ZE_NOERROR) { printf("d02ejc: %s\n", fail.message); return 1; }
        printf("  reached t = %g with %d evaluations of f; largest error %.1e\n", t, user.calls, user.max_err);
        if (t != 5.0 || user.max_err > 1e-6) status = 2;
    }

    {
        const double y0[2] = {0.0, 1.0}, thres[2] = {1e-8, 1e-8};
        const double tend = 6.0;
        double tnow = 0.0, ynow[2], ypnow[2], max_err = 0.0, twant = 0.25;
        Zor_RKState comm;
        Zor_User user = {0.0, 0.0, 0.0, 0};
        int steps = 0;

        memset(&comm, 0, sizeof comm);
        d02pvc(2, 0.0, y0, tend, 1e-8, thres, Zor_RK_4_5, Zor_RK_OneStep, FALSE, 0.0, &comm, &fail);
        if (fail.code != ZE_NOERROR) { printf("d02pvc: %s\n", fail.message); return 1; }
        printf("oscillator by d02pdc, 5(4) pair, tol 1e-8, values every 0.25 from d02pxc:\n");
        while (tnow < tend) {
            d02pdc(2, oscillator, &tnow, ynow, ypnow, &comm, &user, &fail);
            if (fail.code != ZE_NOERROR) { printf("d02pdc: %s\n", fail.message); d02ppc(&comm); return 1; }
            ++steps;
            /* Every output point the step passed, from its interpolant. */
            while (twant <= tnow) {
                double yw[2], ypw[2];
                d02pxc(2, twant, Zor_SolDer, 2, yw, ypw, oscillator, &comm, &user, &fail);
                if (fail.code != ZE_NOERROR) { printf("d02pxc: %s\n", fail.message); d02ppc(&comm); return 1; }
                if (fabs(yw[0] - sin(twant)) > max_err) max_err = fabs(yw[0] - sin(twant));
                if (fabs(yw[1] - cos(twant)) > max_err) max_err = fabs(yw[1] - cos(twant));
                if (fmod(twant, 1.0) == 0.0)
                    printf("  t = %4.2f  y = %12.9f (sin t %12.9f)  y' = %12.9f (cos t %12.9f)\n", twant, yw[0],
                           sin(twant), yw[1], cos(twant));
                twant += 0.25;
            }
        }
        printf("  %d steps, %d evaluations of f; largest error at the output points %.1e\n", steps, user.calls,
               max_err);
        d02ppc(&comm);
        if (max_err > 1e-6) status = 3;
    }
    return status;
}
