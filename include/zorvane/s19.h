/* Zorvane chapter s19: special functions. */
#ifndef ZORVANE_S19_H
#define ZORVANE_S19_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S19_H */
