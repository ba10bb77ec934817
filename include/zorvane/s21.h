/* Zorvane chapter s21: special functions. */
#ifndef ZORVANE_S21_H
#define ZORVANE_S21_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S21_H */
