/* Zorvane chapter s14: special functions. */
#ifndef ZORVANE_S14_H
#define ZORVANE_S14_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S14_H */
