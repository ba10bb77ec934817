/* Zorvane chapter s07: special functions. */
#ifndef ZORVANE_S07_H
#define ZORVANE_S07_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

ZOR_API double s07aac(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S07_H */
