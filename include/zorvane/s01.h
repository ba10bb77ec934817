/* Zorvane chapter s01: special functions. */
#ifndef ZORVANE_S01_H
#define ZORVANE_S01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

ZOR_API double s01bac(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S01_H */
