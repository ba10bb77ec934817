/* Zorvane chapter s11: special functions. */
#ifndef ZORVANE_S11_H
#define ZORVANE_S11_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_S11_H */
