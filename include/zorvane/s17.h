/* Zorvane chapter s17: special functions. */
#ifndef ZORVANE_S17_H
#define ZORVANE_S17_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* J0(x) */
ZOR_API double s17aec(double x, ZorError *fail);
/* J1(x) */
ZOR_API double s17afc(double x, ZorError *fail);
/* Y0(x) */
ZOR_API double s17acc(double x, ZorError *fail);
/* Y1(x) */
ZOR_API double s17adc(double x, ZorError *fail);
/* Ai(x) */
ZOR_API double s17agc(double x, ZorError *fail);
/* Bi(x) */
ZOR_API double s17ahc(double x, ZorError *fail);
/* Ai'(x) */
ZOR_API double s17ajc(double x, ZorError *fail);
/* Bi'(x) */
ZOR_API double s17akc(double x, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S17_H */
