/* Zorvane chapter x03: inner products. */
#ifndef ZORVANE_X03_H
#define ZORVANE_X03_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif



#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_X03_H */
