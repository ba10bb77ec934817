/* Zorvane: the whole public interface. */
#ifndef ZORVANE_H
#define ZORVANE_H

#include "zorvane/types.h"
#include "zorvane/a00.h"
#include "zorvane/p01.h"
#include "zorvane/x02.h"
#include "zorvane/x04.h"
#include "zorvane/x05.h"

#endif /* ZORVANE_H */
