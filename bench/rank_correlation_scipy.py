#!/usr/bin/env python3
"""scipy's kendalltau + spearmanr on the data of bench/rank_correlation.cpp.

Run by hand beside bench_rank_correlation; prints milliseconds per call of
the two together (best of several repeats).
"""
import time

import numpy as np
from scipy import stats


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


for n in (1000, 10000, 100000):
    for ties in (0, 1):
        x, y = make_data(n, ties)
        reps = max(3, int(2e5 // n))
        best = float("inf")
        for _ in range(5):
            t0 = time.perf_counter()
            for _ in range(reps):
                tau = stats.kendalltau(x, y)[0]
                rho = stats.spearmanr(x, y)[0]
            best = min(best, (time.perf_counter() - t0) / reps)
        print(f"scipy n={n} ties={ties}: {best * 1e3:.3f} ms  (tau {tau:.15f}, rho {rho:.15f})")
