/** @file
 * Chapter a00: identification of the library. */
#ifndef ZORVANE_A00_H
#define ZORVANE_A00_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Shows the about box. */
ZOR_API void a00aac(void);
/** Writes the implementation banner to an open stream. */
ZOR_API void a00abc(FILE *stream);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_A00_H */
