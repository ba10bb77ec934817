#!/usr/bin/env python3
"""Bicubic splines beside scipy, run by hand on the same machine: e02dfc
through ctypes against scipy.interpolate.bisplev on the same spline and grid
(40 x 40 interior knots; outputs of 1000 x 1000 and 1 x 10^6 points), and
e01dac against RectBivariateSpline(s=0) on 500 x 500 data. Prints the best
of several repeats and the ratio ours / peer.

    python3 bench/bicubic_scipy.py build/libzorvane.so
"""
import ctypes
import sys
import timeit

import numpy as np
from scipy.interpolate import RectBivariateSpline, bisplev

lib = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "build/libzorvane.so")
D = ctypes.POINTER(ctypes.c_double)


class Spline2d(ctypes.Structure):
    _fields_ = [("nx", ctypes.c_int32), ("lamda", D), ("ny", ctypes.c_int32), ("mu", D), ("c", D),
                ("init1", ctypes.c_int32), ("init2", ctypes.c_int32)]


def ptr(a):
    return a.ctypes.data_as(D)


def best(call):
    return min(timeit.repeat(call, number=1, repeat=5))


rng = np.random.default_rng(1)
lamda = np.r_[[0.0] * 4, np.linspace(0, 1, 42)[1:-1], [1.0] * 4]
mu = lamda.copy()
c = rng.uniform(-1, 1, (len(lamda) - 4) * (len(mu) - 4))
s = Spline2d(len(lamda), ptr(lamda), len(mu), ptr(mu), ptr(c), 0, 0)
for mx, my in ((1000, 1000), (1, 1_000_000)):
    x = np.linspace(0, 1, mx) if mx > 1 else np.array([0.3])
    y = np.linspace(0, 1, my)
    ff = np.empty(mx * my)
    ours = best(lambda: lib.e02dfc(mx, my, ptr(x), ptr(y), ptr(ff), ctypes.byref(s), None))
    peer = best(lambda: bisplev(x, y, (lamda, mu, c, 3, 3)))
    ref = np.asarray(bisplev(x, y, (lamda, mu, c, 3, 3))).ravel()
    print("e02dfc %d x %d: %.4f s, bisplev %.4f s, ratio %.2f, max diff %.1e"
          % (mx, my, ours, peer, ours / peer, np.max(np.abs(ff - ref))))

m = 500
x = np.sort(rng.uniform(0, 1, m))
y = np.sort(rng.uniform(0, 1, m))
f = rng.uniform(-1, 1, m * m)
libc = ctypes.CDLL(None)


def fit():
    t = Spline2d()
    lib.e01dac(m, m, ptr(x), ptr(y), ptr(f), ctypes.byref(t), None)
    for p in (t.lamda, t.mu, t.c):
        libc.free(p)


ours = best(fit)
peer = best(lambda: RectBivariateSpline(x, y, f.reshape(m, m), kx=3, ky=3, s=0))
print("e01dac %d x %d: %.4f s, RectBivariateSpline %.4f s, ratio %.2f" % (m, m, ours, peer, ours / peer))
