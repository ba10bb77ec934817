#!/usr/bin/env python3
"""The smoothing bicubic spline on a grid beside scipy, run by hand on the
same machine: e02dcc through ctypes against
scipy.interpolate.RectBivariateSpline(x, y, z, kx=3, ky=3, s=s) on the same
data (200 x 200 and 1000 x 1000 grids on [0, 10]^2 of sin(x) cos(y) with
Gaussian noise of 0.1, s = mx my 0.01, the noise level, nxest = mx + 4,
nyest = my + 4). Times a cold start and a sequence of decreasing s (4s, 2s,
s); ours runs the sequence as warm starts, the peer as cold fits (its
wrapper has no warm start). Prints the best of several repeats and the
ratio ours / peer.

    python3 bench/smoothing_grid_scipy.py build/libzorvane.so
"""
import ctypes
import sys
import timeit

import numpy as np
from scipy.interpolate import RectBivariateSpline

lib = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "build/libzorvane.so")
D = ctypes.POINTER(ctypes.c_double)
I = ctypes.c_int32


class Spline2(ctypes.Structure):
    _fields_ = [("nx", I), ("lamda", D), ("ny", I), ("mu", D), ("c", D), ("init1", I), ("init2", I)]


class Comm(ctypes.Structure):
    _fields_ = [("flag", I), ("first", I), ("nf", I), ("it_prt", I), ("sol_prt", I), ("g_prt", I),
                ("new_lm", I), ("work", D), ("iwork", ctypes.POINTER(I)), ("qp_info", ctypes.c_void_p),
                ("caller_data", ctypes.c_void_p * 3)]


libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]


def ptr(a):
    return a.ctypes.data_as(D)


def best(call, repeat):
    return min(timeit.repeat(call, number=1, repeat=repeat))


def ours(x, y, f, svals):
    mx, my = len(x), len(y)
    sp, comm, rss = Spline2(), Comm(), ctypes.c_double()
    for i, s in enumerate(svals):
        lib.e02dcc(I(0 if i == 0 else 1), I(mx), ptr(x), I(my), ptr(y), ptr(f), ctypes.c_double(s),
                   I(mx + 4), I(my + 4), ctypes.byref(rss), ctypes.byref(comm), ctypes.byref(sp), None)
    knots = (sp.nx, sp.ny)
    for p in (sp.lamda, sp.mu, sp.c, comm.work):
        libc.free(ctypes.cast(p, ctypes.c_void_p))
    libc.free(ctypes.cast(comm.iwork, ctypes.c_void_p))
    return knots, rss.value


def peer(x, y, f, svals):
    for s in svals:
        sp = RectBivariateSpline(x, y, f, kx=3, ky=3, s=s)
    tx, ty = sp.get_knots()
    return (len(tx), len(ty)), sp.get_residual()


rng = np.random.default_rng(7)
print("grid        case        ours (s)   scipy (s)   ratio   knots ours / scipy")
for m, repeat in ((200, 5), (1000, 2)):
    x = np.linspace(0.0, 10.0, m)
    y = np.linspace(0.0, 10.0, m)
    f = np.ascontiguousarray(np.sin(x)[:, None] * np.cos(y)[None, :] + 0.1 * rng.standard_normal((m, m)))
    s = m * m * 0.01
    for name, svals in (("cold", [s]), ("warm seq", [4 * s, 2 * s, s])):
        a = best(lambda: ours(x, y, f, svals), repeat)
        b = best(lambda: peer(x, y, f, svals), repeat)
        ka, _ = ours(x, y, f, svals)
        kb, _ = peer(x, y, f, svals)
        print(f"{m}x{m:<6d} {name:<10s} {a:10.4f} {b:10.4f} {a / b:8.2f}   {ka} / {kb}")
