/* Zorvane chapter s17: special functions. */
#ifndef ZORVANE_S17_H
#define ZORVANE_S17_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S17_H */
