/* A C caller of the shared library: the error record, a handler and the
 * machine constants, through the public headers alone. */
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

static int handler_calls = 0;

static void handler(const char *text, Integer code, const char *routine) {
    (void)text;
    (void)code;
    (void)routine;
    ++handler_calls;
}

int main(void) {
    ZorError fail;
    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    fail.handler = handler;
    p01acc(NULL, ZE_ALLOC_FAIL, "c_link", &fail);
    if (fail.code != ZE_ALLOC_FAIL || handler_calls != 1) return 1;
    if (strcmp(fail.message, "ZE_ALLOC_FAIL:\n  Memory allocation failed.") != 0) return 2;
    if (x02ajc() != 0x1.004p-53 || x02amc() != x02akc()) return 3;
    {
        /* Complex values pass and return by value across the C boundary. */
        Complex p = a02ccc(a02bac(1.0, 2.0), a02bac(3.0, 4.0));
        double hi = 0.0, lo = 0.0;
        const double a[2] = {1.0, 1e-17}, b[2] = {1.0, 1.0};
        if (p.re != -5.0 || p.im != 10.0 || a02dbc(a02bac(3.0, 4.0)) != 5.0) return 4;
        x03aac(a, 2, b, 2, 2, 1, 1, 0.0, 0.0, &hi, &lo, TRUE, NULL);
        if (hi != 1.0 || lo != 1e-17) return 5;
    }
    {
        /* The version string agrees with its three numbers. */
        char v[32];
        snprintf(v, sizeof v, "%d.%d.%d", ZORVANE_VERSION_MAJOR, ZORVANE_VERSION_MINOR,
                 ZORVANE_VERSION_PATCH);
        if (strcmp(v, ZORVANE_VERSION_STRING) != 0) return 6;
    }
    printf("c_link: ok\n");
    return 0;
}
