/** @file
 * Chapter x05: the clock. */
#ifndef ZORVANE_X05_H
#define ZORVANE_X05_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The calendar time in seconds. */
ZOR_API Integer x05aac(void);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_X05_H */
