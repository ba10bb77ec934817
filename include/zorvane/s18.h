/* Zorvane chapter s18: special functions. */
#ifndef ZORVANE_S18_H
#define ZORVANE_S18_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* K0(x) */
ZOR_API double s18acc(double x, ZorError *fail);
/* K1(x) */
ZOR_API double s18adc(double x, ZorError *fail);
/* e^x K0(x) */
ZOR_API double s18ccc(double x, ZorError *fail);
/* e^x K1(x) */
ZOR_API double s18cdc(double x, ZorError *fail);
/* I0(x) */
ZOR_API double s18aec(double x, ZorError *fail);
/* I1(x) */
ZOR_API double s18afc(double x, ZorError *fail);
/* e^-|x| I0(x) */
ZOR_API double s18cec(double x);
/* e^-|x| I1(x) */
ZOR_API double s18cfc(double x);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S18_H */
