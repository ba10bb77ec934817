#!/usr/bin/env python3
"""Peer timings for bench_random, run by hand on the same machine:
numpy's Generator(PCG64) random() and standard_normal() for 10^6 numbers a
call, reported as nanoseconds per number (best of several repeats).

    python3 bench/random_numpy.py
"""
import timeit

import numpy as np

N = 1_000_000
gen = np.random.Generator(np.random.PCG64(1))
for name, call in [("random", lambda: gen.random(N)),
                   ("standard_normal", lambda: gen.standard_normal(N))]:
    best = min(timeit.repeat(call, number=10, repeat=7)) / 10
    print("%-16s %.2f ns per number" % (name, best / N * 1e9))
