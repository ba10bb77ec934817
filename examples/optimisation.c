/* Minimisation under simple bounds (e04kbc), a linear program (e04mfc) and
 * a quadratic program (e04nfc), each with a solution known in closed form.
 *
 * - Rosenbrock's function 100 (x2 - x1^2)^2 + (1 - x1)^2 with x1 <= 0.5:
 *   on the bound x1 = 0.5 the function is least at x2 = x1^2 = 0.25, where
 *   it is (1 - 0.5)^2 = 0.25 (its free minimum (1, 1) lies outside).
 * - Maximise 3 x + 2 y subject to x + y <= 4, x + 3 y <= 6, 0 <= x <= 3,
 *   y >= 0, posed as the minimum of -3 x - 2 y: the vertex (3, 1), value 11.
 * - Minimise (x1^2 + x2^2) / 2 subject to x1 + x2 >= 1: the point of the
 *   line nearest the origin, (1/2, 1/2), value 1/4.
 *
 * Every minimiser writes a report to a file in the working directory unless
 * told otherwise; print_level Zor_NoPrint with list FALSE (and, for the
 * minimisers that check derivatives, print_gcheck FALSE) keeps it quiet.
 * Arrays the library attaches to the options record are released by
 * e04xzc. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

static void rosenbrock(Integer n, const double x[], double *objf, double g[], Zor_Comm *comm) {
    const double a = x[1] - x[0] * x[0], b = 1.0 - x[0];
    (void)n;
    *objf = 100.0 * a * a + b * b;
    if (comm->flag != 0) { /* the gradient is wanted too */
        g[0] = -400.0 * a * x[0] - 2.0 * b;
        g[1] = 200.0 * a;
    }
}

static Zor_E04_Options quiet_options(void) {
    Zor_E04_Options o;
    e04xxc(&o);
    o.print_level = Zor_NoPrint;
    o.list = FALSE;
    o.print_gcheck = FALSE;
    return o;
}

int main(void) {
    ZorError fail;
    int status = 0;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;

    {
        double x[2] = {-1.2, 1.0}, g[2], objf;
        double bl[2] = {-10.0, -10.0}, bu[2] = {0.5, 10.0};
        Zor_E04_Options o = quiet_options();
        Zor_Comm comm;
        memset(&comm, 0, sizeof comm);
        /* With the local search on (the default), probes about the final
         * point that find nothing significantly lower end the run with the
         * warning ZW_LOCAL_SEARCH, x being the best point found; here the
         * iteration's own convergence test ends it. */
        o.local_search = FALSE;
        e04kbc(2, rosenbrock, Zor_BoundsGiven, bl, bu, x, &objf, g, &o, &comm, &fail);
        if (fail.code != ZE_NOERROR) { printf("e04kbc: %s\n", fail.message); e04xzc(&o, "all", NULL); return 1; }
        printf("bounded Rosenbrock: x = (%.8f, %.8f), f = %.10f (0.5, 0.25, 0.25) after %ld iterations\n", x[0],
               x[1], objf, (long)o.iter);
        e04xzc(&o, "all", NULL);
        if (fabs(x[0] - 0.5) > 1e-6 || fabs(x[1] - 0.25) > 1e-6 || fabs(objf - 0.25) > 1e-9) status = 2;
    }

    {
        /* Variables x, y, then the two general constraints. */
        const double a[2 * 2] = {1.0, 1.0, 1.0, 3.0};
        const double bl[4] = {0.0, 0.0, -1e25, -1e25}, bu[4] = {3.0, 1e25, 4.0, 6.0};
        const double c[2] = {-3.0, -2.0};
        double x[2] = {0.0, 0.0}, objf;
        Zor_E04_Options o = quiet_options();
        Zor_Comm comm;
        memset(&comm, 0, sizeof comm);
        e04mfc(2, 2, a, 2, bl, bu, c, x, &objf, &o, &comm, &fail);
        if (fail.code != ZE_NOERROR) { printf("e04mfc: %s\n", fail.message); e04xzc(&o, "all", NULL); return 1; }
        printf("linear program: x = (%g, %g), 3x + 2y = %g (3, 1, 11)\n", x[0], x[1], -objf);
        e04xzc(&o, "all", NULL);
        if (fabs(x[0] - 3.0) > 1e-12 || fabs(x[1] - 1.0) > 1e-12 || fabs(objf + 11.0) > 1e-12) status = 3;
    }

    {
        /* H = I (the upper triangle is read), no linear term. */
        const double a[2] = {1.0, 1.0};
        const double bl[3] = {-1e25, -1e25, 1.0}, bu[3] = {1e25, 1e25, 1e25};
        const double h[4] = {1.0, 0.0, 0.0, 1.0};
        double x[2] = {2.0, -3.0}, objf;
        Zor_E04_Options o = quiet_options();
        Zor_Comm comm;
        memset(&comm, 0, sizeof comm);
        o.prob = Zor_QP1;
        e04nfc(2, 1, a, 2, bl, bu, NULL, h, 2, NULL, x, &objf, &o, &comm, &fail);
        if (fail.code != ZE_NOERROR) { printf("e04nfc: %s\n", fail.message); e04xzc(&o, "all", NULL); return 1; }
        printf("quadratic program: x = (%.12f, %.12f), objective %.12f (0.5, 0.5, 0.25)\n", x[0], x[1], objf);
        e04xzc(&o, "all", NULL);
        if (fabs(x[0] - 0.5) > 1e-12 || fabs(x[1] - 0.5) > 1e-12 || fabs(objf - 0.25) > 1e-12) status = 4;
    }
    return status;
}
