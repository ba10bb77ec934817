/* C := alpha A B + beta C with f06yac, on row-major matrices.
 *
 * Element (i, j) of a matrix with trailing dimension tda is a[i * tda + j].
 * Here A is 2 x 3 held in a 2 x 4 array (tda = 4, the last column unused),
 * B is 3 x 2 and C is 2 x 2. Argument errors (a negative dimension, a
 * trailing dimension too small) are reported by position in a message box
 * on standard error and leave C untouched. */
#include <stdio.h>

#include "zorvane.h"

int main(void) {
    const double a[2 * 4] = {1.0, 2.0, 3.0, -99.0, /* row 0 of A, then padding */
                             4.0, 5.0, 6.0, -99.0};
    const double b[3 * 2] = {7.0, 8.0, 9.0, 10.0, 11.0, 12.0};
    double c[2 * 2] = {1.0, 1.0, 1.0, 1.0};
    const double want[4] = {58.0 + 0.5, 64.0 + 0.5, 139.0 + 0.5, 154.0 + 0.5};
    int i, j;

    /* C := 1.0 * A B + 0.5 * C */
    f06yac(Zor_NoTrans, Zor_NoTrans, 2, 2, 3, 1.0, a, 4, b, 2, 0.5, c, 2);

    for (i = 0; i < 2; ++i) {
        for (j = 0; j < 2; ++j) printf(" %8.2f", c[i * 2 + j]);
        printf("\n");
    }
    for (i = 0; i < 4; ++i)
        if (c[i] != want[i]) return 1;
    return 0;
}
