/* Random deviates from chapter g05, with the generator's state saved and
 * restored.
 *
 * g05cbc starts a repeatable sequence: after g05cbc(0) the first number is
 * 0.7951240249182501 (the chapter's documentation gives it). g05cfc saves
 * the state in 9 Integers and 4 doubles; g05cgc restores it, so the
 * numbers drawn after a restore repeat those drawn after the save, bit for
 * bit. The mean of 100000 normal deviates with mean 5 and standard
 * deviation 2 lies within 4 standard errors (4 * 2 / sqrt(100000)) of 5. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zorvane.h"

#define NDEV 100000

int main(void) {
    Integer istate[9];
    double xstate[4], first[5], again[5], u, mean = 0.0;
    double *dev;
    ZorError fail;
    int i;

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;

    g05cbc(0);
    u = g05cac();
    printf("after g05cbc(0): %.16f (documented 0.7951240249182501)\n", u);
    if (u != 0.7951240249182501) return 1;

    g05cfc(istate, xstate);
    for (i = 0; i < 5; ++i) first[i] = g05ddc(0.0, 1.0);
    g05cgc(istate, xstate, &fail);
    if (fail.code != ZE_NOERROR) { printf("g05cgc: %s\n", fail.message); return 2; }
    for (i = 0; i < 5; ++i) again[i] = g05ddc(0.0, 1.0);
    printf("normal deviates after the save:    %.6f %.6f %.6f %.6f %.6f\n", first[0], first[1],
           first[2], first[3], first[4]);
    printf("normal deviates after the restore: %.6f %.6f %.6f %.6f %.6f\n", again[0], again[1],
           again[2], again[3], again[4]);
    if (memcmp(first, again, sizeof first) != 0) return 3;

    dev = malloc(NDEV * sizeof *dev);
    if (dev == NULL) return 4;
    g05fdc(5.0, 2.0, NDEV, dev);
    for (i = 0; i < NDEV; ++i) mean += dev[i];
    mean /= NDEV;
    free(dev);
    printf("mean of %d deviates N(5, 2^2): %.4f\n", NDEV, mean);
    if (fabs(mean - 5.0) > 4.0 * 2.0 / sqrt((double)NDEV)) return 5;
    return 0;
}
