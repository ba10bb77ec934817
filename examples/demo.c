/* A first look at the library: a machine constant, one routine from
 * several chapters, an error reported into a record with a handler, and
 * last the library's banner. */
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

static void show(const char *text, Integer code, const char *routine) {
    (void)text;
    if (code != ZE_NOERROR) printf("  handler: %s reported code %ld\n", routine, (long)code);
}

int main(void) {
    ZorError fail;
    double v[6] = {3.0, -1.0, 4.0, 1.5, -9.0, 2.0};
    double a[6] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}; /* 2 x 3, row by row */
    double x[3] = {1.0, 1.0, 1.0};
    double y[2] = {0.0, 0.0};
    double re[4] = {1.0, 2.0, 3.0, 4.0}, im[4] = {0.0, 0.0, 0.0, 0.0};
    Complex q;
    int i;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    fail.handler = show;

    printf("machine precision x02ajc = %.16e\n", x02ajc());

    /* m01: sort in place */
    m01cac(v, 6, Zor_SortAscending, &fail);
    printf("m01cac sorted:");
    for (i = 0; i < 6; ++i) printf(" %g", v[i]);
    printf("\n");

    /* a02: complex quotient */
    q = a02cdc(a02bac(1.0, 2.0), a02bac(3.0, -4.0));
    printf("a02cdc (1+2i)/(3-4i) = (%g, %g)\n", q.re, q.im);

    /* f06: y = A x */
    f06pac(Zor_NoTrans, 2, 3, 1.0, a, 3, x, 1, 0.0, y, 1);
    printf("f06pac A*x = (%g, %g)\n", y[0], y[1]);

    /* s15, s17: special functions */
    printf("s15aec erf(0.5) = %.15f\n", s15aec(0.5));
    printf("s17aec J0(2.0) = %.15f\n", s17aec(2.0, &fail));

    /* c06: complex Fourier transform of 4 points, scaled by 1/sqrt(n) */
    c06ecc(4, re, im, &fail);
    printf("c06ecc:");
    for (i = 0; i < 4; ++i) printf(" (%g, %g)", re[i], im[i]);
    printf("\n");

    /* An error: the record receives the code and the text. */
    m01cac(v, 0, Zor_SortAscending, &fail);
    printf("m01cac with n = 0: code %ld, message:\n%s\n", (long)fail.code, fail.message);

    /* a00: which library computed all this. */
    printf("\n");
    a00abc(stdout);
    return 0;
}
