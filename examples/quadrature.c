/* Adaptive quadrature with d01ajc, and a parameter passed to the integrand
 * re-entrantly.
 *
 * The integrand of d01ajc is a plain double f(double x): there is no
 * user-data pointer. A thread-local pointer, set just before the call,
 * carries the parameter; calls in other threads have their own. Here
 * f(x) = exp(-alpha x^2) on [0, 1], whose integral is
 * sqrt(pi / alpha) erf(sqrt alpha) / 2 (erf from the C library), for two
 * values of alpha. d01ajc hands back the list of sub-intervals it used in
 * four arrays the caller frees. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zorvane.h"

/* C11's _Thread_local; compilers accept it in C99 mode too. */
static _Thread_local const double *params;

static double gaussian(double x) { return exp(-params[0] * x * x); }

int main(void) {
    const double alphas[2] = {1.0, 20.0};
    const double pi = 3.14159265358979323846;
    ZorError fail;
    int k;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    for (k = 0; k < 2; ++k) {
        double result = 0.0, abserr = 0.0;
        const double exact = 0.5 * sqrt(pi / alphas[k]) * erf(sqrt(alphas[k]));
        Zor_QuadProgress qp;

        memset(&qp, 0, sizeof qp);
        params = &alphas[k];
        d01ajc(gaussian, 0.0, 1.0, 0.0, 1e-12, 200, &result, &abserr, &qp, &fail);
        if (fail.code != ZE_NOERROR) { printf("d01ajc: %s\n", fail.message); return 1; }
        printf("alpha %4.1f: integral %.15f (exact %.15f), error estimate %.1e, "
               "%ld sub-intervals, %ld calls\n",
               alphas[k], result, exact, abserr, (long)qp.num_subint, (long)qp.fun_count);
        free(qp.sub_int_beg_pts);
        free(qp.sub_int_end_pts);
        free(qp.sub_int_result);
        free(qp.sub_int_error);
        if (fabs(result - exact) > 1e-12 * exact || abserr > 1e-12 * exact) return 2;
    }
    return 0;
}
