// Every public header, compiled as C++17 with warnings as errors.
#include "zorvane.h"

int zor_headers_cxx17_compiled() { return ZE_ALLOC_FAIL + ZOR_CHECK_WORD2 + static_cast<int>(sizeof(ZorError)); }
