/** @file
 * Chapter p01: the error exit, through which every routine reports.
 */
#ifndef ZORVANE_P01_H
#define ZORVANE_P01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Reports code under the name routine: the one road of every report of the library.
 *
 * When code is not 0 and fail is null or asks to print, shows the error or
 * warning box (title and text on standard error); with a null record a
 * further "Program Aborted" box follows. With a record it stores code, calls
 * the record's handler (for code 0 too) and copies the text into message,
 * cut to 511 characters. Never ends the process.
 *
 * @param text  the full message, or null for code's own table text.
 * @param code  the code to report, 0 for success.
 * @param routine  the reporting routine's code.
 * @param fail  the caller's record, or null.
 */
ZOR_API void p01acc(const char *text, Integer code, const char *routine, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_P01_H */
