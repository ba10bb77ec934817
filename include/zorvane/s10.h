/* Zorvane chapter s10: special functions. */
#ifndef ZORVANE_S10_H
#define ZORVANE_S10_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S10_H */
