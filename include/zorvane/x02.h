/** @file
 * Chapter x02: machine constants. */
#ifndef ZORVANE_X02_H
#define ZORVANE_X02_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The machine precision used by every tolerance: 2^-53 (1 + 2^-10). */
ZOR_API double x02ajc(void);
/** The smallest positive normalised double, 2^-1022. */
ZOR_API double x02akc(void);
/** The largest finite double. */
ZOR_API double x02alc(void);
/** The safe-range constant 2^-1022: its reciprocal is finite. */
ZOR_API double x02amc(void);
/** 2^30. */
ZOR_API double x02ahc(void);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_X02_H */
