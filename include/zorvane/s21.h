/* Zorvane chapter s21: special functions. */
#ifndef ZORVANE_S21_H
#define ZORVANE_S21_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

ZOR_API double s21bac(double x, double y, ZorError *fail);
ZOR_API double s21bbc(double x, double y, double z, ZorError *fail);
ZOR_API double s21bcc(double x, double y, double z, ZorError *fail);
ZOR_API double s21bdc(double x, double y, double z, double r, ZorError *fail);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S21_H */
