/* The regularised incomplete gamma ratios P(a, x) and Q(a, x) with s14bac,
 * and what its error record says about a rejected argument.
 *
 * Routines that can fail take a ZorError* last. Clear the record, set print
 * to FALSE to read failures from the record instead of seeing them on
 * standard error, and look at code (0 after success) and message. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

int main(void) {
    ZorError fail;
    double p = 0.0, q = 0.0;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;

    /* P(1, x) = 1 - exp(-x). */
    s14bac(1.0, 2.0, 1e-14, &p, &q, &fail);
    printf("P(1, 2) = %.15f  Q(1, 2) = %.15f  code %ld\n", p, q, (long)fail.code);
    if (fail.code != ZE_NOERROR || fabs(p - (1.0 - exp(-2.0))) > 1e-15) return 1;

    /* a must be positive: the record holds the code and the full text. */
    s14bac(-1.0, 2.0, 1e-14, &p, &q, &fail);
    printf("s14bac(-1, 2): code %ld\n%s\n", (long)fail.code, fail.message);
    if (fail.code != ZE_REAL_ARG_LE) return 2;
    return 0;
}
