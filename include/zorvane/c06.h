/* Zorvane chapter c06: Fourier transforms. */
#ifndef ZORVANE_C06_H
#define ZORVANE_C06_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_C06_H */
