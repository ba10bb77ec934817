/** @file
 * Chapter a00: identification of the library.
 */
#ifndef ZORVANE_A00_H
#define ZORVANE_A00_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Shows the about box: the library's name and implementation as a message box (on standard error).
 */
ZOR_API void a00aac(void);
/**
 * Writes the implementation banner (the library's name, version and
 * platform) to an open stream, one line at a time.
 *
 * @param[in] stream  an open stream to write to (not checked for null).
 */
ZOR_API void a00abc(FILE *stream);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_A00_H */
