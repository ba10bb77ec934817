/* Zorvane chapter s20: special functions. */
#ifndef ZORVANE_S20_H
#define ZORVANE_S20_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Fresnel S(x) */
ZOR_API double s20acc(double x);
/* Fresnel C(x) */
ZOR_API double s20adc(double x);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S20_H */
