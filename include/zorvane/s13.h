/* Zorvane chapter s13: special functions. */
#ifndef ZORVANE_S13_H
#define ZORVANE_S13_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* E1(x), x > 0 */
ZOR_API double s13aac(double x, ZorError *fail);
/* Ci(x), x > 0 */
ZOR_API double s13acc(double x, ZorError *fail);
/* Si(x) */
ZOR_API double s13adc(double x);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S13_H */
