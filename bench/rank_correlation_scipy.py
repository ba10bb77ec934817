#!/usr/bin/env python3
"""g02brc beside scipy's kendalltau + spearmanr, in one run on the same
machine, on the data of bench/rank_correlation.cpp (continuous, and with
100 distinct values: long runs of ties), n = 1e3, 1e4, 1e5. Prints the best
of several repeats of each side, the ratio ours / peer, and the growth
exponent of each side from one size to the next.

    python3 bench/rank_correlation_scipy.py build/libzorvane.so
"""
import ctypes
import math
import sys
import time

import numpy as np
from scipy import stats

lib = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "build/libzorvane.so")
dp = ctypes.POINTER(ctypes.c_double)
lib.g02brc.argtypes = [ctypes.c_int32, ctypes.c_int32, dp, ctypes.c_int32, ctypes.c_void_p, ctypes.c_void_p, dp,
                       ctypes.c_int32, ctypes.c_void_p]


def make_data(n, ties):
    s = 20261215
    mask = (1 << 64) - 1
    x = np.empty(n)
    y = np.empty(n)
    for i in range(n):
        s = (s * 6364136223846793005 + 1442695040888963407) & mask
        a = (s >> 11) * (1.0 / 9007199254740992.0)
        s = (s * 6364136223846793005 + 1442695040888963407) & mask
        b = 0.5 * a + (s >> 11) * (1.0 / 9007199254740992.0)
        if ties:
            a, b = np.floor(a * 100.0), np.floor(b * 100.0)
        x[i], y[i] = a, b
    return x, y


def best_of(call, n):
    reps = max(3, int(2e5 // n))
    best = float("inf")
    for _ in range(5):
        t0 = time.perf_counter()
        for _ in range(reps):
            out = call()
        best = min(best, (time.perf_counter() - t0) / reps)
    return best, out


for ties in (0, 1):
    prev = None
    for n in (1000, 10000, 100000):
        x, y = make_data(n, ties)
        rows = np.ascontiguousarray(np.column_stack([x, y]))
        corr = np.empty(4)

        def ours():
            lib.g02brc(n, 2, rows.ctypes.data_as(dp), 2, None, None, corr.ctypes.data_as(dp), 2, None)
            return corr[1], corr[2]

        def peer():
            return stats.kendalltau(x, y)[0], stats.spearmanr(x, y)[0]

        a, (rho, tau) = best_of(ours, n)
        b, (ptau, prho) = best_of(peer, n)
        line = (f"ties={ties} n={n:6d}  g02brc {a * 1e3:8.3f} ms  scipy {b * 1e3:8.3f} ms  ratio {a / b:5.2f}"
                f"  |tau - tau'| {abs(tau - ptau):.1e}  |rho - rho'| {abs(rho - prho):.1e}")
        if prev is not None:
            k = math.log10(n / prev[0])
            line += f"  growth n^{math.log10(a / prev[1]) / k:.2f} vs n^{math.log10(b / prev[2]) / k:.2f}"
        print(line)
        prev = (n, a, b)
