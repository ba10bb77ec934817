/* Zorvane chapter x04: string utilities and printed output. */
#ifndef ZORVANE_X04_H
#define ZORVANE_X04_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Upper-cases the ASCII letters of a terminated string in place. */
ZOR_API void x04bbz(char *s);
/* Lower-cases the ASCII letters of a terminated string in place. */
ZOR_API void x04bcz(char *s);

#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_X04_H */
