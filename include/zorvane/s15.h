/* Zorvane chapter s15: special functions. */
#ifndef ZORVANE_S15_H
#define ZORVANE_S15_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

ZOR_API double s15abc(double x);
ZOR_API double s15acc(double x);
ZOR_API double s15adc(double x);
ZOR_API double s15aec(double x);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S15_H */
