#!/usr/bin/env python3
"""Beta deviates of a small first parameter beside a larger second one,
where the deviate x lies at most 1/2 but b x beyond 1/2 (out of the reach
of the lower tail's power series), written to g01fec_beyond_series_ref.txt
beside this script (tests/stats/deviates_test.cpp).

For a in {0.01, 0.05, 0.1, 0.2, 0.24}, b in {2, 5, 10, 30, 100, 300} and p
from 0.3 to 0.999, the x with I_x(a, b) = p, solved in mpmath at 50 digits
(bisection, then the secant method, on ln I_x(a, b) - ln p in ln x, I
from mpmath's regularised betainc); a point is kept when x <= 1/2 < b x.

Rows: beta p a b x
Run from the repository root:
    python3 tests/data/g01fec_beyond_series_ref.py
"""
import os

import mpmath as mp

mp.mp.dps = 50
rows = []
for a in (0.01, 0.05, 0.1, 0.2, 0.24):
    for b in (2.0, 5.0, 10.0, 30.0, 100.0, 300.0):
        for p in (0.3, 0.5, 0.7, 0.9, 0.95, 0.99, 0.999):
            A, B, P = mp.mpf(a), mp.mpf(b), mp.mpf(p)
            f = lambda u: mp.log(mp.betainc(A, B, 0, mp.e ** u, regularized=True)) - mp.log(P)
            lo, hi = mp.mpf(-700), mp.mpf(0)
            for _ in range(40):
                mid = (lo + hi) / 2
                lo, hi = (mid, hi) if f(mid) < 0 else (lo, mid)
            u = mp.findroot(f, (lo, hi), solver="secant", tol=mp.mpf(10) ** -80)
            x = mp.e ** u
            if x <= 0.5 < b * x:
                rows.append("beta %r %r %r %s" % (p, a, b, mp.nstr(x, 20)))

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "g01fec_beyond_series_ref.txt"), "w") as out:
    out.write("# Made by g01fec_beyond_series_ref.py: beta p a b x, x <= 1/2 < b x\n")
    out.write("\n".join(rows) + "\n")
