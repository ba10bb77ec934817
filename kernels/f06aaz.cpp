// The argument-error reporter of the matrix kernels.
#include "frame/report.h"
#include "zorvane/f06.h"

// Reports an invalid argument of a matrix kernel by its position, through a
// record of its own that asks for the box. Nothing of the report reaches the
// kernel's caller: the record is discarded on return.
extern "C" ZOR_API void f06aaz(const char *name, Integer position) {
    ZorError local{};
    local.code = ZE_NOERROR;
    local.print = TRUE;
    local.handler = nullptr;
    local.errnum = 0;
    zor::report(&local, name, ZE_F06_BAD_PARAM, position);
}
