/* Zorvane chapter s10: special functions. */
#ifndef ZORVANE_S10_H
#define ZORVANE_S10_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

ZOR_API double s10aac(double x);
ZOR_API double s10abc(double x, ZorError *fail);
ZOR_API double s10acc(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S10_H */
