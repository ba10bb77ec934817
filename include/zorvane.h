/** @file
 * Zorvane: the whole public interface. */
#ifndef ZORVANE_H
#define ZORVANE_H

#include "zorvane/types.h"

/* Library frame and utilities */
#include "zorvane/a00.h"
#include "zorvane/a02.h"
#include "zorvane/m01.h"
#include "zorvane/p01.h"
#include "zorvane/x02.h"
#include "zorvane/x03.h"
#include "zorvane/x04.h"
#include "zorvane/x05.h"

/* Random numbers */
#include "zorvane/g05.h"

/* Vector and matrix kernels */
#include "zorvane/f06.h"

/* Dense linear algebra */
#include "zorvane/f01.h"
#include "zorvane/f02.h"
#include "zorvane/f03.h"
#include "zorvane/f04.h"
#include "zorvane/f07.h"

/* Zeros of polynomials */
#include "zorvane/c02.h"
/* Fourier transforms */
#include "zorvane/c06.h"
/* Roots of nonlinear equations */
#include "zorvane/c05.h"
/* Minimisation */
#include "zorvane/e04.h"

/* Quadrature */
#include "zorvane/d01.h"

/* Ordinary differential equations */
#include "zorvane/d02.h"

/* Special functions */
#include "zorvane/s01.h"
#include "zorvane/s07.h"
#include "zorvane/s10.h"
#include "zorvane/s11.h"
#include "zorvane/s13.h"
#include "zorvane/s14.h"
#include "zorvane/s15.h"
#include "zorvane/s17.h"
#include "zorvane/s18.h"
#include "zorvane/s19.h"
#include "zorvane/s20.h"
#include "zorvane/s21.h"

/* Statistics */
#include "zorvane/g01.h"

/* Interpolation and fitting */
#include "zorvane/e01.h"
#include "zorvane/e02.h"

/* Correlation and smoothing */
#include "zorvane/g02.h"
#include "zorvane/g10.h"

/* Robust estimation */
#include "zorvane/g07.h"

/* The transportation problem */
#include "zorvane/h03.h"

/* Time-series analysis, state-space systems and the Kalman filter */
#include "zorvane/g13.h"

#endif /* ZORVANE_H */
