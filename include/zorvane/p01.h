/** @file
 * Chapter p01: the error exit. */
#ifndef ZORVANE_P01_H
#define ZORVANE_P01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Reports code under the name routine: shows a message box when the code is
 * not 0 and fail is null or asks to print, stores the code, calls the
 * record's handler and copies the text into the record. A null text stands
 * for the code's own table text. Never ends the process. */
ZOR_API void p01acc(const char *text, Integer code, const char *routine, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_P01_H */
