/* Zorvane chapter m01: sorting, ranking and searching. */
#ifndef ZORVANE_M01_H
#define ZORVANE_M01_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_M01_H */
