/* Zorvane chapter f06: vector and matrix kernels. */
#ifndef ZORVANE_F06_H
#define ZORVANE_F06_H

#include "zorvane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Real vector kernels ---- */


/* ---- Real plane rotations and elementary reflections ---- */


/* ---- Kernel argument errors and real matrix-vector products ---- */


/* ---- Real triangular matrix-vector products and solves ---- */


/* ---- Real rank-one and rank-two updates ---- */


/* ---- Real matrix-matrix kernels ---- */


/* ---- Real matrix utilities and rotation sequences ---- */


/* ---- Updates of real triangular factors ---- */


/* ---- Complex vector kernels ---- */


/* ---- Complex plane rotations and elementary reflections ---- */


/* ---- Complex matrix-vector products ---- */


/* ---- Complex triangular matrix-vector products and solves ---- */


/* ---- Complex rank-one and rank-two updates ---- */


/* ---- Complex matrix utilities and rotation sequences ---- */


/* ---- Complex matrix-matrix kernels ---- */


/* ---- Complex rank-k and rank-2k updates and the symmetric product ---- */


#ifdef __cplusplus
}
#endif

#endif /* ZORVANE_F06_H */
