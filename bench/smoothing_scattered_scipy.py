#!/usr/bin/env python3
"""The smoothing bicubic spline on scattered data beside scipy, run by hand
on the same machine: e02ddc through ctypes against FITPACK's scattered-data
smoothing as scipy ships it (the wrapper behind scipy.interpolate.bisplrep,
called directly so that its warm start keeps its work array) on the same
data: m = 2000 and 10 000 points of sin(3x) cos(2y) (smooth) and of
sin(9x) cos(7y) (rough, many more knots) on [0,1] x [0,2] with Gaussian
noise of 0.1, nxest = nyest = 20 and 40, rank tolerance
sqrt(1.111307226797642e-16) on both sides. Times a cold start at s = m 0.01
(the noise level) and a sequence 4s, 2s, s (a cold start, then warm starts
on both sides). Prints the best of several repeats and the ratio
ours / peer, with the knots each side ends with.

    python3 bench/smoothing_scattered_scipy.py build/libzorvane.so
"""
import ctypes
import sys
import timeit

import numpy as np
from scipy.interpolate import _fitpack

lib = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "build/libzorvane.so")
D = ctypes.POINTER(ctypes.c_double)
I = ctypes.c_int32
EPS = np.sqrt(1.111307226797642e-16)


class Spline2(ctypes.Structure):
    _fields_ = [("nx", I), ("lamda", D), ("ny", I), ("mu", D), ("c", D), ("init1", I), ("init2", I)]


libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]


def ptr(a):
    return a.ctypes.data_as(D)


def best(call):
    return min(timeit.repeat(call, number=1, repeat=3))


def ours(x, y, f, w, svals, ne):
    m = len(x)
    sp, rss, rank, warm = Spline2(), ctypes.c_double(), I(), ctypes.c_double()
    for i, s in enumerate(svals):
        lib.e02ddc(I(0 if i == 0 else 1), I(m), ptr(x), ptr(y), ptr(f), ptr(w), ctypes.c_double(s), I(ne),
                   I(ne), ctypes.byref(rss), ctypes.byref(rank), ctypes.byref(warm), ctypes.byref(sp), None)
    knots = (sp.nx, sp.ny)
    for p in (sp.lamda, sp.mu, sp.c):
        libc.free(ctypes.cast(p, ctypes.c_void_p))
    return knots, rss.value


def peer(x, y, f, w, svals, ne):
    kx = ky = 3
    m = len(x)
    u = v = ne - 4
    km = 4
    bx, by = kx * v + ky + 1, ky * u + kx + 1
    b1, b2 = bx, bx + v - ky
    if bx > by:
        b1, b2 = by, by + u - kx
    lwrk1 = u * v * (2 + b1 + b2) + 2 * (u + v + km * (m + ne) + ne - kx - ky) + b2 + 1
    lwrk2 = u * v * (b2 + 1) + b2
    tx, ty, wrk = np.array([0.0]), np.array([0.0]), np.array([], float)
    for i, s in enumerate(svals):
        tx, ty, c, o = _fitpack._surfit(x, y, f, w, x.min(), x.max(), y.min(), y.max(), kx, ky, 0 if i == 0 else 1,
                                        s, EPS, tx, ty, ne, ne, wrk, lwrk1, lwrk2)
        wrk = o["wrk"]
    return (len(tx), len(ty)), o["fp"]


rng = np.random.default_rng(7)
print("data   m      nest  case        ours (s)   peer (s)   ratio   knots ours / peer")
for (data, a1, a2), m in [(d, m) for d in (("smooth", 3, 2), ("rough", 9, 7)) for m in (2000, 10_000)]:
    x = rng.uniform(0.0, 1.0, m)
    y = rng.uniform(0.0, 2.0, m)
    f = np.sin(a1 * x) * np.cos(a2 * y) + 0.1 * rng.standard_normal(m)
    w = np.ones(m)
    s = m * 0.01
    for ne in (20, 40):
        for name, svals in (("cold", [s]), ("warm seq", [4 * s, 2 * s, s])):
            a = best(lambda: ours(x, y, f, w, svals, ne))
            b = best(lambda: peer(x, y, f, w, svals, ne))
            ka, _ = ours(x, y, f, w, svals, ne)
            kb, _ = peer(x, y, f, w, svals, ne)
            print(f"{data:<6s} {m:<6d} {ne:<5d} {name:<10s} {a:10.4f} {b:10.4f} {a / b:8.2f}   {ka} / {kb}")
