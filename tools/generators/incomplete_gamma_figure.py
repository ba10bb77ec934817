#!/usr/bin/env python3
"""Measures s14bac's smaller ratio against its stated figure, 16 + 2|E|
units of 2^-52, at random points: a log-uniform in [10, 2e4] and x/a
log-uniform in [0.05, 20]. E is a ln x - x - ln Gamma(a + 1), and in the
uniform region (a >= 20, 0.7a <= x <= 1.4a) 4a (y - ln(1 + y)) with
y = (x - a)/a, as the header states. References are 60-digit values of
tests/data/incomplete_gamma_ratio.gamma_tails; points whose smaller ratio
lies below the normal doubles are left out.

It calls the built shared library through ctypes; run by hand from the
repository root after a build (a few minutes per 10,000 points):

    python3 tools/generators/incomplete_gamma_figure.py build/libzorvane.so

It prints the number of points, how many exceed the figure and 1.4 times
it, and the twelve largest ratios of error to figure with their arguments.
The header's figures come from the seeds and counts of SETS.
"""
import ctypes
import os
import random
import sys

import mpmath as mp

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "data"))
from incomplete_gamma_ratio import gamma_tails  # noqa: E402

mp.mp.dps = 60
UNIT = mp.mpf(2) ** -52
TINY = mp.mpf(2) ** -1022
SETS = ((7, 30000), (21, 60000), (22, 60000), (31, 60000), (32, 60000))  # (seed, draws)


def measure(s14bac, a, x):
    p_ref, q_ref = gamma_tails(a, x)
    which, v = (0, p_ref) if p_ref < q_ref else (1, q_ref)
    if v < TINY:
        return None
    p, q = ctypes.c_double(), ctypes.c_double()
    s14bac(a, x, 0.0, ctypes.byref(p), ctypes.byref(q), None)
    got = p.value if which == 0 else q.value
    err = abs((mp.mpf(got) - v) / v) / UNIT
    if a >= 20 and 0.7 * a <= x and x / 1.4 <= a:
        y = (mp.mpf(x) - a) / a
        e = 4 * a * (y - mp.log1p(y))
    else:
        e = mp.mpf(a) * mp.log(x) - x - mp.loggamma(mp.mpf(a) + 1)
    return float(err), float(16 + 2 * abs(e)), "PQ"[which]


def main():
    lib = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "build/libzorvane.so")
    s14bac = lib.s14bac
    s14bac.argtypes = [ctypes.c_double] * 3 + [ctypes.POINTER(ctypes.c_double)] * 2 + [ctypes.c_void_p]
    results = []
    for seed, draws in SETS:
        rnd = random.Random(seed)
        for _ in range(draws):
            a = 10 * 2e3 ** rnd.random()
            x = a * 0.05 * 400 ** rnd.random()
            m = measure(s14bac, a, x)
            if m is not None:
                err, fig, which = m
                results.append((err / fig, a, x, which, err, fig))
    results.sort(reverse=True)
    print("%d points, %d beyond the figure, %d beyond 1.4 times it"
          % (len(results), sum(r[0] > 1 for r in results), sum(r[0] > 1.4 for r in results)))
    for ratio, a, x, which, err, fig in results[:12]:
        print("%.3f  %s(%r, %r): %.1f units, figure %.1f" % (ratio, which, a, x, err, fig))


if __name__ == "__main__":
    main()
