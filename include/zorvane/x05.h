/** @file
 * Chapter x05: the clock.
 */
#ifndef ZORVANE_X05_H
#define ZORVANE_X05_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The calendar time in seconds since the epoch, narrowed to an Integer; -1
 * when the clock cannot be read. Used to seed the random-number generators
 * non-repeatably.
 */
ZOR_API Integer x05aac(void);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_X05_H */
