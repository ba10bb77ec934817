/* Every public header, compiled as C99 with warnings as errors. */
#include "zorvane.h"

int zor_headers_c99_compiled(void) { return ZE_ALLOC_FAIL + ZOR_CHECK_WORD1 + (int)sizeof(ZorError); }
