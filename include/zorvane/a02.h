/* Zorvane chapter a02: complex arithmetic. */
#ifndef ZORVANE_A02_H
#define ZORVANE_A02_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_A02_H */
