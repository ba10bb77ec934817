/* Zorvane chapter s18: special functions. */
#ifndef ZORVANE_S18_H
#define ZORVANE_S18_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S18_H */
