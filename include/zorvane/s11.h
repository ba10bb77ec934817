/* Zorvane chapter s11: special functions. */
#ifndef ZORVANE_S11_H
#define ZORVANE_S11_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

ZOR_API double s11aac(double x, ZorError *fail);
ZOR_API double s11abc(double x);
ZOR_API double s11acc(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S11_H */
