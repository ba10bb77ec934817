#!/usr/bin/env python3
"""The build of the triangulation interpolant beside scipy, in one run on
the same machine: e01sac (Zor_Triang: Delaunay triangulation and gradient
estimation) through ctypes against scipy's CloughTocher2DInterpolator
build (its Delaunay triangulation and gradient estimation) on the same n
uniform random points of the unit square (the scatter of
bench/scattered_triangulation.cpp), n = 1e3, 1e4, 1e5; then the
triangulation alone, e01say against scipy.spatial.Delaunay, on the data
sets of the C++ benchmark (uniform, the rotated lattice, the integer grid,
five rings), n = 2e4, 2e5 and 1e6 (up to the optional second argument);
and on grids in the order of rasters (the integer grid row after row and
column after column, the grid turned by 0.01 rad row after row) beside the
same nodes in a random order, the grids of the C++ benchmark, n = 2e4 and
2e5, with the ratio of the ordered grid's time to the shuffled one's.
Prints the best of several repeats (for the triangulations alone the
processor time of this process, both sides single-threaded, so that other
work on a shared machine counts less), the ratio ours / peer, and the growth
exponent of each side from one size to the next. Run it on one core:

    taskset -c 3 python3 bench/scattered_triangulation_scipy.py build/libzorvane.so [max_n]
"""
import ctypes
import math
import sys
import time

import numpy as np
from scipy.interpolate import CloughTocher2DInterpolator
from scipy.spatial import Delaunay

lib = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "build/libzorvane.so")
dp = ctypes.POINTER(ctypes.c_double)
lib.e01sac.argtypes = [ctypes.c_int32, ctypes.c_int32, dp, dp, dp, ctypes.c_void_p, ctypes.c_void_p,
                       ctypes.c_void_p]
lib.e01szc.argtypes = [ctypes.c_void_p]
ip = ctypes.POINTER(ctypes.c_int32)
lib.e01say.argtypes = [ctypes.c_int32, dp, dp, ip, ip, ip]
MAX_N = int(float(sys.argv[2])) if len(sys.argv) > 2 else 1000000
PEER_LIMIT = 600.0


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


def lcg_order(count):
    """0..count-1 shuffled as the C++ benchmark does (LCG from 11, top bits)."""
    order = list(range(count))
    state = 11
    mask = (1 << 64) - 1
    for i in range(count - 1, 0, -1):
        state = (state * 6364136223846793005 + 1442695040888963407) & mask
        j = (state >> 33) % (i + 1)
        order[i], order[j] = order[j], order[i]
    return order


def cells(n):
    s = 1
    while s * s < n:
        s += 1
    order = lcg_order(s * s)[:n]
    return [c % s for c in order], [c // s for c in order]


def rotated_lattice(n):
    u, v = cells(n)
    c, sn = math.cos(0.3), math.sin(0.3)
    return (np.array([c * a - sn * b for a, b in zip(u, v)]), np.array([sn * a + c * b for a, b in zip(u, v)]))


def integer_grid(n):
    u, v = cells(n)
    return np.array(u, dtype=float), np.array(v, dtype=float)


def rings(n):
    per = n // 5
    order = lcg_order(n)
    r = [1 + c // per for c in order]
    a = [6.283185307179586 * (c % per) / per for c in order]
    return (np.array([ri * math.cos(ai) for ri, ai in zip(r, a)]), np.array([ri * math.sin(ai) for ri, ai in zip(r, a)]))


def raster(n, angle, by_columns, shuffle):
    """The square grid of the C++ benchmark (spacing 1), turned by angle,
    row after row or column after column, or those nodes shuffled."""
    rows = max(2, round(math.sqrt(n)))
    columns = max(2, n // rows)
    outer, inner = (columns, rows) if by_columns else (rows, columns)
    c, s = math.cos(angle), math.sin(angle)
    xs, ys = [], []
    for a in range(outer):
        for b in range(inner):
            u, v = (a, b) if by_columns else (b, a)
            xs.append(c * u - s * v)
            ys.append(s * u + c * v)
    if shuffle:
        order = lcg_order(len(xs))
        xs, ys = [xs[k] for k in order], [ys[k] for k in order]
    return np.array(xs, dtype=float), np.array(ys, dtype=float)


def uniform(n):
    x, y, _ = scatter(n)
    return x, y


def ours_say(x, y):
    n = len(x)
    adj = np.zeros(6 * n, dtype=np.int32)
    end = np.zeros(n, dtype=np.int32)
    ier = ctypes.c_int32(0)
    t0 = time.process_time()
    lib.e01say(n, x.ctypes.data_as(dp), y.ctypes.data_as(dp), adj.ctypes.data_as(ip), end.ctypes.data_as(ip),
               ctypes.byref(ier))
    t = time.process_time() - t0
    assert ier.value == 0
    return t


def peer_delaunay(x, y):
    pts = np.column_stack([x, y])
    t0 = time.process_time()
    Delaunay(pts)
    return time.process_time() - t0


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

for name, data in (("uniform", uniform), ("rotated lattice", rotated_lattice), ("integer grid", integer_grid),
                   ("rings", rings)):
    runs = []  # (n, ours, peer or None)
    for n in (20000, 200000, 1000000):
        if n > MAX_N:
            break
        x, y = data(n)
        reps = 5 if n < 200000 else 3 if n < 1000000 else 1
        a = min(ours_say(x, y) for _ in range(reps))
        line = f"{name:15s} n={n:7d}  e01say {a * 1e3:10.1f} ms"
        # The peer once where it takes long, and not at all where its growth
        # so far (n^2 from one size) puts it beyond PEER_LIMIT seconds.
        timed = [(m, b) for m, _, b in runs if b is not None]
        projected = 0.0
        if timed:
            growth = 2.0
            if len(timed) > 1:
                growth = max(1.0, math.log(timed[-1][1] / timed[-2][1]) / math.log(timed[-1][0] / timed[-2][0]))
            projected = timed[-1][1] * (n / timed[-1][0]) ** growth
        b = None
        if projected <= PEER_LIMIT:
            b = peer_delaunay(x, y)
            if b < 10:
                b = min([b] + [peer_delaunay(x, y) for _ in range(reps - 1)])
            line += f"  Delaunay {b * 1e3:10.1f} ms  ratio {a / b:5.2f}"
        else:
            line += f"  Delaunay not run (about {projected:.0f} s at its growth so far)"
        if runs:
            m, am, bm = runs[-1]
            k = math.log10(n / m)
            line += f"  growth n^{math.log10(a / am) / k:.2f}"
            if b is not None and bm is not None:
                line += f" vs n^{math.log10(b / bm) / k:.2f}"
        print(line, flush=True)
        runs.append((n, a, b))

for name, angle, by_columns in (("grid by rows", 0.0, False), ("grid by columns", 0.0, True),
                                ("turned by rows", 0.01, False)):
    prev = None
    for n in (20000, 200000):
        if n > MAX_N:
            break
        reps = 5 if n < 200000 else 3
        times = []
        for shuffle in (False, True):
            x, y = raster(n, angle, by_columns, shuffle)
            times.append((min(ours_say(x, y) for _ in range(reps)), min(peer_delaunay(x, y) for _ in range(reps))))
        (a, b), (sa, sb) = times
        line = (f"{name:15s} n={len(x):7d}  e01say {a * 1e3:8.1f} ms (shuffled {sa * 1e3:8.1f}, ratio {a / sa:4.2f})"
                f"  Delaunay {b * 1e3:8.1f} ms (shuffled {sb * 1e3:8.1f})  ours/peer {a / b:4.2f} and shuffled {sa / sb:4.2f}")
        if prev is not None:
            k = math.log10(n / prev[0])
            line += f"  growth n^{math.log10(a / prev[1]) / k:.2f} (shuffled n^{math.log10(sa / prev[2]) / k:.2f})"
        print(line, flush=True)
        prev = (n, a, sa)
