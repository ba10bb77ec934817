/* Zorvane chapter s19: special functions. */
#ifndef ZORVANE_S19_H
#define ZORVANE_S19_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ber x */
ZOR_API double s19aac(double x, ZorError *fail);
/* bei x */
ZOR_API double s19abc(double x, ZorError *fail);
/* ker x */
ZOR_API double s19acc(double x, ZorError *fail);
/* kei x */
ZOR_API double s19adc(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S19_H */
