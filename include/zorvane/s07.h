/* Zorvane chapter s07: special functions. */
#ifndef ZORVANE_S07_H
#define ZORVANE_S07_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S07_H */
