// The unit-stride loops of the vector kernels and the left-side rotation
// sequences, as one family of entry points per instruction-set level
// (frame/isa.h). The bodies are in kernels/vector_loops_body.h, compiled
// once per level by kernels/vector_loops_{sse2,avx2}.cpp; the AVX-512 row
// runs the AVX2 loops, the widest these loops were ever built for.
//
// Every loop gives each element exactly the operations of the scalar loop
// it replaces, so the level changes no result bit.
#pragma once

#include <cstddef>

#include "frame/isa.h"
#include "zorvane/types.h"

namespace zor {

// Columns a rotation-sequence loop carries at most.
inline constexpr std::ptrdiff_t kRotationLanes = 128;

struct VectorLoops {
    // y := x*alpha + y; x := alpha*x; x := -x; y := x*alpha; x := x*d;
    // x <-> y; the plane rotation (x, y) := (c*x + s*y, c*y - s*x).
    void (*axpy)(std::ptrdiff_t n, double alpha, const double *x, double *y);
    void (*scale)(std::ptrdiff_t n, double alpha, double *x);
    void (*negate)(std::ptrdiff_t n, double *x);
    void (*copy_scaled)(std::ptrdiff_t n, double alpha, const double *x, double *y);
    void (*diag_scale)(std::ptrdiff_t n, const double *d, double *x);
    void (*swap)(std::ptrdiff_t n, double *x, double *y);
    void (*rot)(std::ptrdiff_t n, double *x, double *y, double c, double s);
    // Adds x to the scaled sum of squares (scale, sumsq).
    void (*ssq)(std::ptrdiff_t n, const double *x, double &scale, double &sumsq);
    // Index (1-based) of the first largest |x_i|, n >= 2.
    Integer (*amax)(std::ptrdiff_t n, const double *x);
    // Complex y := y + alpha*x (a plain loop: y may overlap x) and x := alpha*x.
    void (*zaxpy)(std::ptrdiff_t n, Complex alpha, const Complex *x, Complex *y);
    void (*zscale)(std::ptrdiff_t n, Complex alpha, Complex *x);
    // Left-side rotation sequences on w <= kRotationLanes columns of a
    // row-major matrix (base: row 1 at the block's first column), rotations
    // k1 .. k2-1 with variable, top and bottom pivots.
    void (*left_variable_forward)(double *base, Integer tda, const double *c, const double *s,
                                  Integer k1, Integer k2, std::ptrdiff_t w);
    void (*left_variable_backward)(double *base, Integer tda, const double *c, const double *s,
                                   Integer k1, Integer k2, std::ptrdiff_t w);
    void (*left_top)(double *base, Integer tda, const double *c, const double *s, Integer k1,
                     Integer k2, bool forward, std::ptrdiff_t w);
    void (*left_bottom)(double *base, Integer tda, const double *c, const double *s, Integer k1,
                        Integer k2, bool forward, std::ptrdiff_t w);
    // y := y - x*alpha (x and y apart), the row step of the left-side solves.
    void (*sub_scaled)(std::ptrdiff_t n, double alpha, const double *x, double *y);
    // Complex y := y - t*x (x and y apart), the row step of the complex
    // solves, each element as cx::sub(y, cx::mul(t, x)).
    void (*zsub_scaled)(std::ptrdiff_t n, Complex t, const Complex *x, Complex *y);
};

template <>
const VectorLoops LevelRow<VectorLoops, 0>::entries;
template <>
const VectorLoops LevelRow<VectorLoops, 1>::entries;

inline constexpr LevelTable<VectorLoops> kVectorLoops = {
    {&LevelRow<VectorLoops, 0>::entries, &LevelRow<VectorLoops, 1>::entries,
     &LevelRow<VectorLoops, 1>::entries}};

// The loops of the level in force.
inline const VectorLoops &vector_loops() noexcept { return kVectorLoops.in_use(); }

}  // namespace zor
