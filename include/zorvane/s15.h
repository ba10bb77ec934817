/* Zorvane chapter s15: special functions. */
#ifndef ZORVANE_S15_H
#define ZORVANE_S15_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S15_H */
