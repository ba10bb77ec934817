/* A first look at the library: its banner, the machine constants and an
 * error reported into a record with a handler. */
#include <stdio.h>
#include <string.h>

#include "zorvane.h"

static void show(const char *text, Integer code, const char *routine) {
    printf("handler: %s reported code %ld\n", routine, (long)code);
    (void)text;
}

int main(void) {
    ZorError fail;

    a00abc(stdout);
    printf("machine precision     x02ajc = %.16e\n", x02ajc());
    printf("smallest normalised   x02akc = %.16e\n", x02akc());
    printf("largest finite        x02alc = %.16e\n", x02alc());

    memset(&fail, 0, sizeof fail);
    fail.print = FALSE;
    fail.handler = show;
    p01acc(NULL, ZE_ALLOC_FAIL, "demo", &fail);
    printf("record: code %ld, message:\n%s\n", (long)fail.code, fail.message);
    return 0;
}
