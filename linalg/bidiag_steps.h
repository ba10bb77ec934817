// The steps of the bidiagonal QR iteration, which work on the diagonal d
// and super-diagonal e alone and hand their rotations back in arrays, so
// that the one driver (bidiag_driver.h) runs them for the real (f02syc) and
// the complex (f02uyc) vector matrices alike. Defined in bidiag_svd.cpp.
//
// Bidiagonal elements and planes are numbered from 1: d_i is d[i-1], e_i =
// B(i, i+1) is e[i-1]. A rotation (c, s) maps a pair (u, v) to
// (c u + s v, -s u + c v). Rotation arrays are laid out as f06qxc reads
// them: entry k at element k-1, entry i of an adjacent-plane sequence for
// plane (i, i+1), entry j-1 of a top-pivot sequence for plane (t, j), entry
// j of a bottom-pivot sequence for plane (j, m).
#pragma once

#include "zorvane/types.h"

namespace zor::linalg {

// Where the bottom-up split test of the block 1 .. k stopped: l = 0 when
// nothing is negligible; otherwise diagonal tells whether the negligible
// element is d_l (true; l = k for d_k) or e_l (false).
struct BidiagSplit {
    bool diagonal;
    Integer l;
};

// Scans d_k, then e_j and d_j for j = k-1 down to 1, for the first
// negligible element: |x| <= eps * (its neighbours' size) or all of them
// below tiny = x02akc()/x02ajc(). Writes nothing. Needs k >= 2.
BidiagSplit bidiag_split_test(Integer k, const double d[], const double e[]) noexcept;

// With d_k negligible: removes e_(k-1) by right rotations in planes (j, k),
// j = k-1 down to 1, chasing the fill up column k. When store is set the
// rotations go into c, s as bottom-pivot entries j.
void bidiag_zero_last_column(Integer k, double d[], double e[], bool store, double c[],
                             double s[]) noexcept;

// With d_l negligible, l < k: removes the rest of row l by left rotations
// in planes (l, j), j = l+1 .. k. When store is set the rotations go into
// c, s as top-pivot entries j-1 (the sine negated, the pair being taken as
// (row l, row j)).
void bidiag_zero_row(Integer l, Integer k, double d[], double e[], bool store, double c[],
                     double s[]) noexcept;

// The first rotation of a sweep over the block l .. k, shifted by the
// eigenvalue of the trailing 2 x 2 block of B B^T nearer d_k^2; takes
// d_l, e_l, d_(k-1), d_k and e_(k-1).
void bidiag_shift(double dl, double el, double dkm1, double dk, double ekm1, double *c,
                  double *s) noexcept;

// One implicit-shift QR sweep over the block l .. k (l < k) starting from
// the rotation (c, s): left and right rotations in planes (i, i+1),
// i = l .. k-1, stored as adjacent-plane entries i when asked for.
void bidiag_qr_sweep(Integer l, Integer k, double d[], double e[], double c, double s,
                     bool store_left, double cl[], double sl[], bool store_right, double cr[],
                     double sr[]) noexcept;

}  // namespace zor::linalg
