/* Zorvane chapter s13: special functions. */
#ifndef ZORVANE_S13_H
#define ZORVANE_S13_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S13_H */
