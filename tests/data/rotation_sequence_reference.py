#!/usr/bin/env python3
"""Reference values for sequences of plane rotations applied to a matrix,
computed by the reference LAPACK routine dlasr (Debian's liblapack, called
through ctypes) on the rows or columns k1..k2 of a random matrix.

dlasr uses the same rotation (c, s): (v_p, v_q) -> (c*v_p + s*v_q,
c*v_q - s*v_p), the same pivots (variable, top, bottom) and directions, and
A := P*A on the left, A := A*P' on the right, so the sub-matrix it is given
is the part of A that the rotations k1..k2-1 touch.

Writes rotation_sequence_reference.txt beside this script. Each case is
three lines:
    side pivot direct m n k1 k2
    c_1 .. c_(k2-k1) s_1 .. s_(k2-k1)          (rotations k1..k2-1)
    a (m*n, row-major) expected (m*n, row-major)
side 0 left / 1 right, pivot 0 bottom / 1 top / 2 variable, direct 0
forward / 1 backward. Values are written with repr(), which round-trips.
Run by hand: /usr/bin/python3 tests/data/rotation_sequence_reference.py
"""
import ctypes
import math
import os
import random

import numpy as np

LAPACK = ctypes.CDLL("/usr/lib/x86_64-linux-gnu/lapack/liblapack.so.3")


def dlasr(side, pivot, direct, a, c, s):
    """a is a Fortran-ordered float64 array, changed in place."""
    m, n = a.shape
    ch = lambda v: ctypes.c_char(v.encode())
    i = lambda v: ctypes.byref(ctypes.c_int(v))
    dp = lambda arr: arr.ctypes.data_as(ctypes.POINTER(ctypes.c_double))
    c = np.ascontiguousarray(c, dtype=np.float64)
    s = np.ascontiguousarray(s, dtype=np.float64)
    LAPACK.dlasr_(ctypes.byref(ch(side)), ctypes.byref(ch(pivot)), ctypes.byref(ch(direct)),
                  i(m), i(n), dp(c), dp(s), dp(a), i(max(1, m)),
                  ctypes.c_size_t(1), ctypes.c_size_t(1), ctypes.c_size_t(1))


def main():
    rng = random.Random(20240607)
    lines = []
    shapes = [(5, 4, 1, 5), (6, 7, 2, 5), (4, 9, 1, 2), (7, 3, 3, 7)]
    for side in (0, 1):
        for pivot in (0, 1, 2):
            for direct in (0, 1):
                for (m, n, k1, k2) in shapes:
                    if side == 1:
                        m, n = n, m
                    nrot = k2 - k1
                    ang = [rng.uniform(-math.pi, math.pi) for _ in range(nrot)]
                    c = [math.cos(t) for t in ang]
                    s = [math.sin(t) for t in ang]
                    a = np.array([[rng.uniform(-4, 4) for _ in range(n)] for _ in range(m)])
                    out = np.asfortranarray(a.copy())
                    if side == 0:
                        sub = np.asfortranarray(out[k1 - 1:k2, :])
                    else:
                        sub = np.asfortranarray(out[:, k1 - 1:k2])
                    dlasr("LR"[side], "BTV"[pivot], "FB"[direct], sub, c, s)
                    if side == 0:
                        out[k1 - 1:k2, :] = sub
                    else:
                        out[:, k1 - 1:k2] = sub
                    lines.append(f"{side} {pivot} {direct} {m} {n} {k1} {k2}")
                    lines.append(" ".join(repr(v) for v in c + s))
                    lines.append(" ".join(repr(float(v)) for v in
                                          list(a.ravel()) + list(np.asarray(out).ravel())))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "rotation_sequence_reference.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
