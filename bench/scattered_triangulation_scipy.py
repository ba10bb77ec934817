#!/usr/bin/env python3
"""The build of the triangulation interpolant beside scipy, in one run on
the same machine: e01sac (Zor_Triang: Delaunay triangulation and gradient
estimation) through ctypes against scipy's CloughTocher2DInterpolator
build (its Delaunay triangulation and gradient estimation) on the same n
uniform random points of the unit square (the scatter of
bench/scattered_triangulation.cpp), n = 1e3, 1e4, 1e5. Prints the best of
several repeats, the ratio ours / peer, and the growth exponent of each
side from one size to the next.

    python3 bench/scattered_triangulation_scipy.py build/libzorvane.so
"""
import ctypes
import math
import sys
import time

import numpy as np
from scipy.interpolate import CloughTocher2DInterpolator

lib = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "build/libzorvane.so")
dp = ctypes.POINTER(ctypes.c_double)
lib.e01sac.argtypes = [ctypes.c_int32, ctypes.c_int32, dp, dp, dp, ctypes.c_void_p, ctypes.c_void_p,
                       ctypes.c_void_p]
lib.e01szc.argtypes = [ctypes.c_void_p]


def scatter(n):
    """The 64-bit LCG of the C++ benchmark, top 53 bits."""
    state = 7 + n
    mask = (1 << 64) - 1
    vals = np.empty(2 * n)
    for i in range(2 * n):
        state = (state * 6364136223846793005 + 1442695040888963407) & mask
        vals[i] = (state >> 11) * 2.0 ** -53
    x = vals[0::2].copy()
    y = vals[1::2].copy()
    return x, y, np.sin(3 * x) + y * y


def ours(x, y, f):
    comm = ctypes.create_string_buffer(256)
    t0 = time.perf_counter()
    lib.e01sac(0, len(x), x.ctypes.data_as(dp), y.ctypes.data_as(dp), f.ctypes.data_as(dp), comm, None, None)
    t = time.perf_counter() - t0
    lib.e01szc(comm)
    return t


def peer(x, y, f):
    pts = np.column_stack([x, y])
    t0 = time.perf_counter()
    CloughTocher2DInterpolator(pts, f)
    return time.perf_counter() - t0


prev = None
for n in (1000, 10000, 100000):
    x, y, f = scatter(n)
    reps = 7 if n < 100000 else 3
    a = min(ours(x, y, f) for _ in range(reps))
    b = min(peer(x, y, f) for _ in range(reps))
    line = f"n={n:6d}  e01sac {a * 1e3:9.2f} ms  CloughTocher {b * 1e3:9.2f} ms  ratio {a / b:5.2f}"
    if prev is not None:
        k = math.log10(n / prev[0])
        line += f"  growth n^{math.log10(a / prev[1]) / k:.2f} vs n^{math.log10(b / prev[2]) / k:.2f}"
    print(line)
    prev = (n, a, b)
