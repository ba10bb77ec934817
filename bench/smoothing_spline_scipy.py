#!/usr/bin/env python3
"""The smoothing cubic spline beside scipy, run by hand on the same machine:
e02bec through ctypes against scipy.interpolate.splrep(x, y, k=3, s=s) on the
same data (m = 10^4 and 10^5 points of sin(x) with Gaussian noise of 0.1, s
= m 0.01, the noise level, nest = m + 4). Times a cold start and a sequence
of decreasing s (4s, 2s, s); ours runs the sequence as warm starts, the
peer as cold fits, since scipy's own warm start (task=1) does not pass the
previous number of knots back in. Prints the best of several repeats and
the ratio ours / peer.

    python3 bench/smoothing_spline_scipy.py build/libzorvane.so
"""
import ctypes
import sys
import timeit

import numpy as np
from scipy.interpolate import splrep

lib = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "build/libzorvane.so")
D = ctypes.POINTER(ctypes.c_double)
I = ctypes.c_int32


class Spline(ctypes.Structure):
    _fields_ = [("n", I), ("lamda", D), ("c", D), ("init1", I), ("init2", I)]


class Comm(ctypes.Structure):
    _fields_ = [("flag", I), ("first", I), ("nf", I), ("it_prt", I), ("sol_prt", I), ("g_prt", I),
                ("new_lm", I), ("work", D), ("iwork", ctypes.POINTER(I)), ("qp_info", ctypes.c_void_p),
                ("caller_data", ctypes.c_void_p * 3)]


libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]


def ptr(a):
    return a.ctypes.data_as(D)


def best(call):
    return min(timeit.repeat(call, number=1, repeat=5))


def ours(x, y, w, svals):
    m = len(x)
    sp, comm, rss = Spline(), Comm(), ctypes.c_double()
    for i, s in enumerate(svals):
        lib.e02bec(I(0 if i == 0 else 1), I(m), ptr(x), ptr(y), ptr(w), ctypes.c_double(s), I(m + 4),
                   ctypes.byref(rss), ctypes.byref(comm), ctypes.byref(sp), None)
    n = sp.n
    for p in (sp.lamda, sp.c, comm.work):
        libc.free(ctypes.cast(p, ctypes.c_void_p))
    libc.free(ctypes.cast(comm.iwork, ctypes.c_void_p))
    return n, rss.value


def peer(x, y, w, svals):
    for s in svals:
        tck, fp, ier, _ = splrep(x, y, w=w, k=3, s=s, full_output=1)
    return len(tck[0]), fp


rng = np.random.default_rng(7)
print("m      case        ours (s)   scipy (s)   ratio   knots ours/scipy")
for m in (10_000, 100_000):
    x = np.sort(rng.uniform(0.0, 100.0, m))
    x = np.unique(x)
    m = len(x)
    y = np.sin(x) + 0.1 * rng.standard_normal(m)
    w = np.ones(m)
    s = m * 0.01
    for name, svals in (("cold", [s]), ("warm seq", [4 * s, 2 * s, s])):
        a = best(lambda: ours(x, y, w, svals))
        b = best(lambda: peer(x, y, w, svals))
        na, _ = ours(x, y, w, svals)
        nb, _ = peer(x, y, w, svals)
        print(f"{m:<6d} {name:<10s} {a:10.4f} {b:10.4f} {a / b:8.2f}   {na}/{nb}")
