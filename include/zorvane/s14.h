/* Zorvane chapter s14: special functions. */
#ifndef ZORVANE_S14_H
#define ZORVANE_S14_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

ZOR_API double s14aac(double x, ZorError *fail);
ZOR_API double s14abc(double x, ZorError *fail);
ZOR_API void s14bac(double a, double x, double tol, double *p, double *q, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S14_H */
