/* A caller that defines functions of its own under names the library
 * exports: `compare`, a common name in C programs, and the machine
 * precision `x02ajc`, which a program ported from elsewhere may carry.
 * Linked against the shared library, the program's definitions must not
 * take the place of the library's own calls: the library's routines give
 * their own results and never call the program's functions. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zorvane.h"

static int own_compare_calls = 0;
static int own_epsilon_calls = 0;

/* The program's comparison: it orders nothing. */
Integer compare(const void *a, const void *b) {
    (void)a;
    (void)b;
    ++own_compare_calls;
    return 0;
}

/* The program's idea of the machine precision: far too coarse. */
double x02ajc(void) {
    ++own_epsilon_calls;
    return 0.25;
}

static double square(double x) { return x * x; }

int main(void) {
    ZorError fail;
    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;

    /* Kendall's tau and Spearman's coefficient of two opposite rankings:
     * both -1, whatever the program's `compare` does. */
    {
        double x[10];
        double corr[4] = {0.0, 0.0, 0.0, 0.0};
        Integer i;
        for (i = 0; i < 5; ++i) {
            x[2 * i] = (double)(i + 1);
            x[2 * i + 1] = (double)(5 - i);
        }
        g02brc(5, 2, x, 2, NULL, NULL, corr, 2, &fail);
        if (fail.code != 0) {
            printf("g02brc: code %d\n", (int)fail.code);
            return 1;
        }
        /* corr holds Spearman's coefficient above the diagonal and
         * Kendall's tau below it. */
        if (corr[1] != -1.0 || corr[2] != -1.0) {
            printf("g02brc: rho %g, tau %g (both should be -1)\n", corr[1], corr[2]);
            return 2;
        }
    }

    /* A quadrature routine that takes the machine precision from x02ajc:
     * the integral of x^2 over [0, 1] to full accuracy. */
    {
        double result = 0.0, abserr = 0.0;
        Zor_QuadProgress qp;
        memset(&qp, 0, sizeof qp);
        d01akc(square, 0.0, 1.0, 0.0, 1e-13, 200, &result, &abserr, &qp, &fail);
        free(qp.sub_int_beg_pts);
        free(qp.sub_int_end_pts);
        free(qp.sub_int_result);
        free(qp.sub_int_error);
        if (fail.code != 0 || fabs(result - 1.0 / 3.0) > 1e-15) {
            printf("d01akc: code %d, result %.17g\n", (int)fail.code, result);
            return 3;
        }
    }

    if (own_compare_calls != 0 || own_epsilon_calls != 0) {
        printf("the library called the program's functions: compare %d times, x02ajc %d times\n",
               own_compare_calls, own_epsilon_calls);
        return 4;
    }
    return 0;
}
