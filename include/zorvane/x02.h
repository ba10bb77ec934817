/** @file
 * Chapter x02: machine constants.
 *
 * The constants the library's own tolerances use; they take no arguments and
 * cannot fail.
 */
#ifndef ZORVANE_X02_H
#define ZORVANE_X02_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The machine precision of the library's tolerances,
 * 2^-53 (1 + 2^-10) = 1.111307226797642e-16, slightly above the unit
 * roundoff so that comparisons with it are safe.
 */
ZOR_API double x02ajc(void);
/**
 * The smallest positive normalised double, 2^-1022 = 2.2250738585072014e-308.
 */
ZOR_API double x02akc(void);
/**
 * The largest finite double, (2 - 2^-52) 2^1023 = 1.7976931348623157e308.
 */
ZOR_API double x02alc(void);
/**
 * The safe-range constant, 2^-1022, the smallest positive normalised double:
 * every double of at least this magnitude has a finite reciprocal (so do the
 * subnormals down to just above 2^-1024, 1/2^-1023 = 2^1023 for one), and
 * 1/x02amc() = 2^1022 leaves room to spare.
 */
ZOR_API double x02amc(void);
/**
 * The constant 2^30 = 1073741824; exported for callers, not used inside the
 * library.
 */
ZOR_API double x02ahc(void);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_X02_H */
