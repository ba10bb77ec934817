// The plane rotation of the scattered-data smoothing fit and its
// rank-deficient solver, and their band storage.
//
// A pivot p is rotated into a diagonal element d with r = sqrt(d^2 + p^2)
// (computed without overflow by the generator, which gets the magnitudes),
// cos = |d|/r with the sign of d (+ only for d > 0) and sin = |p|/r with the
// sign of p; d becomes r. The pair (u from the row being eliminated, v from
// the triangle) becomes v' = cos v + sin u, u' = cos u - sin v, which is
// f06epc called with cos and -sin, the row first.
#pragma once

#include <cmath>
#include <cstdint>

#include "zorvane/f06.h"

namespace zor::fitting {

inline void rotation_into(double p, double *d, double *cos, double *sin) noexcept {
    double a = std::fabs(*d), b = std::fabs(p), c = 0.0, s = 0.0;
    f06aac(&a, &b, &c, &s);
    *cos = *d > 0.0 ? c : -c;
    *sin = p > 0.0 ? s : -s;
    *d = a;
}

// Upper triangular band storage with w band rows of length len: R(i, j),
// 0 <= i <= j <= i+w-1, at (w-1+i-j)*len + j; band row w-1 the diagonal, a
// step of 1-len along a row and of -len up a column.
struct Band {
    double *a;
    std::int64_t w, len;
    double &at(std::int64_t i, std::int64_t j) const { return a[(w - 1 + i - j) * len + j]; }
};

}  // namespace zor::fitting
