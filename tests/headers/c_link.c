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
    printf("c_link: ok\n");
    return 0;
}
